#pragma once

#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QObject;
class ResponsePod;

// The school's authorisation as the lesson detail dialog reads it: ids and states of the reply's
// data (decimal texts), 0 where the reply has none or fails.
struct LessonDetailSchoolAuth
{
    quint64 schoolId = 0;
    int status = 0;
    int serviceState = 0;
    int networkError = 0;
    int errorNo = 0;
    QString errorString;
};

// The lesson's web-live address; ok false, and no address, when the request failed.
struct LessonDetailWebLive
{
    bool ok = false;
    QString url;
};

// The requests of the lesson detail dialog and the readers of their replies. A reader is a pure
// function of the reply; each request calls its callback once, on the context's thread, and not at
// all once the context has died.
class LessonDetailRequests
{
public:
    using SchoolAuthCallback = std::function<void(const LessonDetailSchoolAuth &)>;
    using WebLiveCallback = std::function<void(const LessonDetailWebLive &)>;
    using ErrorsCallback = std::function<void(int networkError, int errorNo, const QString &errorString)>;

    static LessonDetailSchoolAuth readSchoolAuth(const QSharedPointer<ResponsePod> &reply);
    // A null result counts as a failure.
    static LessonDetailWebLive readWebLive(const std::shared_ptr<NuvNetworkResult> &result);

    // NuvHttpManager::requestGetSchoolAuthInfo, read by readSchoolAuth.
    static void requestSchoolAuth(quint64 schoolId, QObject *context, SchoolAuthCallback callback);
    // A JSON post of {"classId", "region": 0} to "/classroom/app/class/getWebLiveUrl" on the web
    // API base, read by readWebLive.
    static void requestWebLive(quint64 lessonId, QObject *context, WebLiveCallback callback);
    // NuvHttpManager::requestDelCourseClass; the callback gets the reply's error values.
    static void requestDeleteLesson(quint64 schoolId, quint64 courseId, quint64 lessonId, QObject *context,
                                    ErrorsCallback callback);

private:
    LessonDetailRequests() = delete;
};
