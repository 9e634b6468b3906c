#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QObject;
class ResponsePod;
namespace NuvEngine {
namespace WebProxyEngine {
struct _tagCourseStudentInfo;
}
} // namespace NuvEngine

// The reply to a registration of members or to their removal, as the windows that add and take
// out conferees act on it.
struct ConfereeReply
{
    enum Outcome {
        Failed, // the service refused, or the reply could not be read
        Noted,  // done, with a note of the service the user is shown
        Done,
    };
    Outcome outcome = Failed;
    // A registration's tag as it was sent, so that a window knows its own reply.
    QVariant tag;
    // The text a user sees: the failure, or the service's note; empty when done.
    QString message;
    int networkError = 0;
    int errorNo = 0;
};

// The requests that add members to a lesson and take them out, and the readers of their replies:
// shared by the meeting form, the meeting detail and the public lesson detail. A reader is a pure
// function of the reply; each request calls its callback once, on the context's thread, and not
// at all once the context has died.
class ConfereeRequests
{
public:
    using Student = NuvEngine::WebProxyEngine::_tagCourseStudentInfo;
    using Callback = std::function<void(const ConfereeReply &)>;

    // A null reply counts as a failure.
    static ConfereeReply readAdded(const QSharedPointer<ResponsePod> &reply, const QVariant &tag);
    // A removal knows no note: a success is done.
    static ConfereeReply readRemoved(const QSharedPointer<ResponsePod> &reply);

    // NuvHttpManager::requestAddClassStudent of the students, read by readAdded with the tag.
    static void requestAdd(const QVariant &tag, quint64 schoolId, quint64 courseId, quint64 lessonId,
                           const QVector<Student> &students, QObject *context, Callback callback);
    // NuvHttpManager::requestDelClassStudent of the users (decimal texts), read by readRemoved.
    static void requestRemove(quint64 schoolId, quint64 courseId, quint64 lessonId, const QList<quint64> &uids,
                              QObject *context, Callback callback);

private:
    ConfereeRequests() = delete;
};
