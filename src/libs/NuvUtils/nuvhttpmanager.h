#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class CommonPostParamPod;
class NuvNetworkTask;
namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}
class QObject;
class ResponsePod;

// Posts to the web API for the module's requests. Every post calls its callback exactly once with
// the reply, whatever the outcome (see NuvNetworkResult for the error values), on the thread of the
// post's guard (CommonPostParamPod::m_context, an object of the GUI thread for every caller), and
// not at all once the guard has died. Without a guard the callback runs on the GUI thread.
class NuvHttpManager
{
public:
    using ResponseCallback = std::function<void(QSharedPointer<ResponsePod>)>;
    // Bytes so far and {"upload": bool, "bytesTotal": qlonglong}; runs where the callback runs.
    using ProgressCallback = std::function<void(qulonglong, QVariantMap)>;

    // A form post (url-encoded) of params to the web API base joined with path. Answers the
    // request object, owned by the HTTP layer, which lives until the reply has been handed on.
    static QPointer<QObject> noSetHeaderCommonPost(const QVariantMap &params,
                                                   ResponseCallback callback, const QString &path,
                                                   QSharedPointer<CommonPostParamPod> postParam,
                                                   ProgressCallback progress = ProgressCallback());

    // The path of an operation on the web API: "/api/velunar.api.php?action=<action>", the name
    // percent-encoded. The one place that spells it; join it to the base with CoreEngineUtil::formatUrl.
    static QString apiActionPath(const QString &action);

    // A form post to apiActionPath(action): the requests named after an operation (requestXxx
    // posts action "xxx") are one call of this.
    static QPointer<QObject> postApiAction(const QString &action, const QVariantMap &fields,
                                           ResponseCallback callback,
                                           QSharedPointer<CommonPostParamPod> postParam);

    // The rules of the free trial classroom for the user: a post of action "getFreeMeetingSetting"
    // with the field "uid". The reply's data holds "SID", "MeetingTimeLength", "MaxSeatNum",
    // "RemainingNum", "MonthlyUseNum" and "MaxStudentNum".
    static QPointer<QObject> requestGetFreeMeetingSetting(quint64 uid, ResponseCallback callback,
                                                          QSharedPointer<CommonPostParamPod> postParam);
    // Starts a free trial classroom: a post of action "createFreeMeeting" with the fields "SID"
    // (of the rules' reply), "members" (a JSON array text of {"uid", "account", "nickname"}, the
    // user first) and "roomName". The reply's data holds "SID", "CourseID" and "CID", or, for
    // error number 370, "leftTime" (seconds until the next free classroom may start).
    static QPointer<QObject> requestCreateFreeMeeting(quint64 sid, const QString &membersJson,
                                                      const QString &roomName, ResponseCallback callback,
                                                      QSharedPointer<CommonPostParamPod> postParam);

    // The school's authorisation (its service state): a post of action "getSchoolAuthInfo" with the
    // field "SID". The reply's data holds "SID", "status" and "service_state" as texts.
    static QPointer<QObject> requestGetSchoolAuthInfo(quint64 sid, ResponseCallback callback,
                                                      QSharedPointer<CommonPostParamPod> postParam);

    // The number of students of a course: a post of action "getCourseStudentNum" with the fields
    // "SID" and "courseId" (decimal texts). The reply's data holds "num" (a decimal text).
    static QPointer<QObject> requestGetCourseStudentNum(quint64 sid, quint64 courseId, ResponseCallback callback,
                                                        QSharedPointer<CommonPostParamPod> postParam);
    // Registers members for a meeting: a post of action "addMeetingClassStudent" with the fields
    // "SID", "courseId", "classId" (decimal texts) and "members" (a compact JSON array text of
    // {"uid" (a decimal text), "account", "nickname"}). The reply's data is the array of the
    // members refused. The serial number goes back to the callback with the reply.
    using SerialResponseCallback = std::function<void(const QString &serialNumber, QSharedPointer<ResponsePod>)>;
    static QPointer<QObject> requestAddMeetingClassStudent(quint64 sid, quint64 courseId, quint64 classId,
                                                           const QString &membersJson, const QString &serialNumber,
                                                           SerialResponseCallback callback,
                                                           QSharedPointer<CommonPostParamPod> postParam);
    // Admits a visitor to a lesson: a post of action "addClassVisitor" with the fields "SID",
    // "courseId", "classId" (decimal texts) and "visitor" (the visitor's text as given). The
    // reply's data echoes "SID", "courseId" and "classId".
    static QPointer<QObject> requestAddClassVisitor(quint64 sid, quint64 courseId, quint64 classId,
                                                    const QString &visitorText, ResponseCallback callback,
                                                    QSharedPointer<CommonPostParamPod> postParam);

    // Deletes a lesson of a course: a post of action "delCourseClass" with the fields "SID",
    // "courseId" and "classId" (decimal texts, so that 64-bit ids arrive exactly).
    static QPointer<QObject> requestDelCourseClass(quint64 sid, quint64 courseId, quint64 classId,
                                                   ResponseCallback callback,
                                                   QSharedPointer<CommonPostParamPod> postParam);

    // Registers students for a lesson: a post of action "addClassStudent" with the fields "SID",
    // "courseId", "classId" (decimal texts) and "studentJson" (WebProxyHelper::makeJson of the
    // students). The extra value goes back to the callback with the reply.
    using ExtraResponseCallback = std::function<void(const QVariant &extra, QSharedPointer<ResponsePod>)>;
    static QPointer<QObject> requestAddClassStudent(const QVariant &extra, quint64 sid, quint64 courseId,
                                                    quint64 classId, const QString &studentJson,
                                                    ExtraResponseCallback callback,
                                                    QSharedPointer<CommonPostParamPod> postParam);

    // Takes members out of a lesson: a post of action "delClassStudent" with the fields "SID",
    // "courseId", "classId" (decimal texts) and "uids" (a JSON array text of decimal uid texts).
    static QPointer<QObject> requestDelClassStudent(quint64 sid, quint64 courseId, quint64 classId,
                                                    const QString &uidsJson, ResponseCallback callback,
                                                    QSharedPointer<CommonPostParamPod> postParam);

    // A school's setting for meetings: a post of action "getSchoolSetting" with the field "SID".
    // The reply's data holds "schoolProperty", "maxSeatNum", "maxMeetingNum" (numbers or decimal
    // texts) and "schoolPrice" ({"1v1".."1v15", "hd_charge", "fhd_charge", "dc_charge"}).
    static QPointer<QObject> requestGetSchoolSetting(quint64 sid, ResponseCallback callback,
                                                     QSharedPointer<CommonPostParamPod> postParam);

    // The signed-in user's schools: a post of action "getMySchoolList" with the field "uid". The
    // reply's data is an array of {"SID", "name", "secondText", "firstNumber", "secondNumber",
    // "thirdNumber"} (ids as decimal texts).
    static QPointer<QObject> requestGetMySchoolList(quint64 uid, ResponseCallback callback,
                                                    QSharedPointer<CommonPostParamPod> postParam);
    // The saved evaluations of a lesson's students: a post of action "getStudentComment" with the
    // fields "SID" and "classId" (decimal texts). The reply's data is keyed by the student's uid in
    // decimal, each value {"starNum", "awardNum"} (decimal texts) and "comment".
    static QPointer<QObject> requestGetStudentComment(quint64 sid, quint64 classId, ResponseCallback callback,
                                                      QSharedPointer<CommonPostParamPod> postParam);
    // Releases the evaluations of a lesson's students: a post of action "updateStudentComment" with
    // the fields "SID", "classId" (decimal texts) and "studentInfo" (the body as given).
    static QPointer<QObject> requestUpdateStudentComment(quint64 sid, quint64 classId, const QString &studentInfo,
                                                         ResponseCallback callback,
                                                         QSharedPointer<CommonPostParamPod> postParam);
    // A student's own rating of a lesson's teacher: a post of action "getTeacherComment" with the
    // fields "SID", "classId" and "uid" (decimal texts). The reply's data holds "starNum" (a
    // decimal text) and "comment", or nothing before the first rating.
    static QPointer<QObject> requestGetTeacherComment(quint64 sid, quint64 classId, quint64 uid,
                                                      ResponseCallback callback,
                                                      QSharedPointer<CommonPostParamPod> postParam);
    // Saves that rating: a post of action "updateTeacherComment" with the fields "SID", "classId",
    // "uid", "starNum" (decimal texts) and "comment".
    static QPointer<QObject> requestUpdateTeacherComment(quint64 sid, quint64 classId, quint64 uid, int starNum,
                                                         const QString &comment, ResponseCallback callback,
                                                         QSharedPointer<CommonPostParamPod> postParam);
    // The cloud-disk top folder of a school: a post of action "getTopFolderId" with the field "SID".
    // The reply's data holds "topFolderId" (a decimal text).
    static QPointer<QObject> requestGetTopFolderId(quint64 sid, ResponseCallback callback,
                                                   QSharedPointer<CommonPostParamPod> postParam);

    // Creates a public class: a post of action "createPublicClass" with the fields "SID",
    // "clientCourseId", "content", "classJson" (makeJson of the record, class id 0) and "coverUrl"
    // (the cover text). Cover bytes that are not empty go as the file part "cover" of a multipart
    // body; without them the form is url-encoded. The reply's data holds "schoolId", "courseId"
    // and "lessonId" (decimal texts), "className", "lessonLength" and "startTime". The trailing
    // value and flag are the client library's and carry nothing here.
    static QPointer<QObject> requestCreatePublicClass(const QByteArray &cover, quint64 sid, quint64 courseId,
                                                      const QString &content,
                                                      const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                      const QVariant &extra, bool flag, const QString &coverText,
                                                      ResponseCallback callback,
                                                      QSharedPointer<CommonPostParamPod> postParam);
    // Edits a public class that has not started: action "editPublicClass" with "SID",
    // "clientCourseId", "clientClassId", "content", "classJson" and "coverUrl"; the cover bytes as
    // for the create.
    static QPointer<QObject> requestEditPublicClass(quint64 sid, quint64 courseId, quint64 classId,
                                                    const QByteArray &cover, const QString &content,
                                                    const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                    const QString &coverText, ResponseCallback callback,
                                                    QSharedPointer<CommonPostParamPod> postParam);
    // Edits the options of a public class in progress or ended: action "editPublicClassPlayback"
    // with "SID", "clientCourseId", "clientClassId" and "classJson".
    static QPointer<QObject> requestEditPublicClassPlayback(quint64 sid, quint64 courseId, quint64 classId,
                                                            const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                            ResponseCallback callback,
                                                            QSharedPointer<CommonPostParamPod> postParam);
    // Edits only the recording options of an ended public class: the same action, with a
    // "classJson" that names "liveEnabled", "recordWindowEnabled" and "playbackEnabled" of the record
    // and nothing else, so that the service keeps every other setting of the class as it is.
    static QPointer<QObject> requestEditPublicClassRecording(quint64 sid, quint64 courseId, quint64 classId,
                                                             const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                             ResponseCallback callback,
                                                             QSharedPointer<CommonPostParamPod> postParam);

    // A class record as the "classJson" text of the add and edit class requests: one object with
    // every field of the record under its own name, plus "classId". Identifiers (classId,
    // teacherUid, assistantUids) are decimal strings, so that no reader rounds them; times are
    // exact integers; flags true/false.
    static QString makeJson(quint64 classId, const CommonPodsNs::_tagCourseRarudOrfo &record);

    // The client's tracking context as compact JSON text (the "statistics" field of posts).
    static QString getTrackJson();
    // The base address of the dynamic service (class files).
    static QString getDynamicCdn();
    // An address made absolute against base: absolute addresses stay as they are, "//host/..."
    // takes the scheme of base, any other address is joined to base with one "/".
    static QString formatStaticUrl(const QString &url, const QString &base);

private:
    NuvHttpManager() = delete;
    // Sends a prepared task under the post parameters' guard, timeout and priority.
    static QPointer<QObject> runPost(const std::shared_ptr<NuvNetworkTask> &task, ResponseCallback callback,
                                     QSharedPointer<CommonPostParamPod> postParam, ProgressCallback progress);
    // A post of the action whose file part is sent only when there are bytes.
    static QPointer<QObject> postApiActionWithFile(const QString &action, const QVariantMap &fields,
                                                   const QString &partName, const QByteArray &bytes,
                                                   ResponseCallback callback,
                                                   QSharedPointer<CommonPostParamPod> postParam);
};
