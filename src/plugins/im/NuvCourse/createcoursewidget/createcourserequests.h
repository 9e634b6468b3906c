#pragma once

#include "NuvUtils/nuvnetworkresult.h"
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QObject;

// What the create-course wizard sends to add a course.
struct AddCourseFields
{
    quint64 schoolId = 0;
    quint64 teacherUid = 0;
    quint64 cloudFolderId = 0;
    QString courseName;
    QString introduction;
    bool allowInitiativeJoin = false;
    QString coverUrl;
    // The course head of the new course, when one was chosen.
    bool hasHead = false;
    QString headImgSrc;
    QString headImgTextColor;
    // The cover picture (PNG bytes), sent as the part "coverImg".
    QByteArray pictureBytes;
    QString pictureFileName;
};

// The add-course reply: the new course's id (0 when none) and the error values. After a failed
// transfer the error number stays 1 and the text is the transport's; the network error tells.
struct AddCourseReply
{
    quint64 courseId = 0;
    int networkError = 0;
    int errorNo = 1;
    QString errorString;

    bool isCreated() const { return courseId > 0 && NuvUtils::isReplySuccess(networkError, errorNo); }
};

// The create-course wizard's request and the reader of its reply.
class CreateCourseRequests
{
public:
    using AddCourseCallback = std::function<void(const AddCourseReply &)>;

    // A null result is a failed transfer.
    static AddCourseReply readAddCourse(const std::shared_ptr<NuvNetworkResult> &result);

    // A multipart post of action "addCourse": the fields as texts (ids in decimal, flags "1"),
    // the tracking context, and the picture. The callback runs once on the context's thread, not at
    // all once the context has died.
    static void requestAddCourse(const AddCourseFields &fields, QObject *context, AddCourseCallback callback);

private:
    CreateCourseRequests() = delete;
};
