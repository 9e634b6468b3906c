#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class ResponsePod;
namespace CommonPodsNs {
struct SchoolItem;
}

// Turns a NuvHttpManager reply into the values its caller needs: network error, error number and
// error text, in that order, after the data. A success is network error 0 with error number 1;
// error numbers of broken replies are NuvNetworkResult::EnReplyErrno. Each parser calls its
// callback exactly once, also for a null reply. With logResult the error values (never the body or
// the texts) are written to the log.
class NuvHttpResponseParser
{
public:
    using ErrorsCallback =
        std::function<void(int networkError, int errorNo, const QString &errorString)>;
    using DataObjectCallback = std::function<void(const QJsonObject &data, int networkError,
                                                  int errorNo, const QString &errorString)>;
    using JsonBytesCallback = std::function<void(const QByteArray &data, int networkError, int errorNo,
                                                 const QString &errorString)>;
    using DataArrayCallback = std::function<void(const QJsonArray &data, int networkError,
                                                 int errorNo, const QString &errorString)>;

    static void commonParseOnlyErrors(const QSharedPointer<ResponsePod> &reply,
                                      const ErrorsCallback &callback, bool logResult = false);
    // "data" must be an object on success (an empty array counts as an empty object); anything
    // else fails with ErrnoMissingData.
    static void commonParseDataObjectAndErrors(const QSharedPointer<ResponsePod> &reply,
                                               const DataObjectCallback &callback,
                                               bool logResult = false);
    // "data" must be an array on success; anything else (an object, null) fails with
    // ErrnoMissingData and an empty array.
    static void commonParseDataArrayAndErrors(const QSharedPointer<ResponsePod> &reply,
                                              const DataArrayCallback &callback,
                                              bool logResult = false);
    // For replies whose "data" holds one result per item: after the reply's own error values, the
    // first item whose "error_info" has an "errno" other than 1 gives the error number and text.
    static void commonParseErrorsInDataArray(const QSharedPointer<ResponsePod> &reply,
                                             const ErrorsCallback &callback,
                                             bool logResult = false);

    // The school authorisation reply (NuvHttpManager::requestGetSchoolAuthInfo): its data object as
    // compact JSON bytes ("{}" on failure), then the error values.
    static void parseRequestGetSchoolAuthInfo(const QSharedPointer<ResponsePod> &reply,
                                              const JsonBytesCallback &callback);

    // The saved evaluations of a lesson (NuvHttpManager::requestGetStudentComment): the data object
    // as compact JSON bytes ("{}" on failure), then the error values.
    static void parseRequestGetStudentComment(const QSharedPointer<ResponsePod> &reply,
                                              const JsonBytesCallback &callback);
    // A student's rating of the teacher (NuvHttpManager::requestGetTeacherComment): the data object
    // as compact JSON bytes ("{}" on failure), then the error values.
    static void parseRequestGetTeacherComment(const QSharedPointer<ResponsePod> &reply,
                                              const JsonBytesCallback &callback);

    // The user's schools (NuvHttpManager::requestGetMySchoolList), in the reply's order; empty on
    // failure. An item without a school id fails the whole reply (ErrnoMissingData).
    using SchoolListCallback = std::function<void(const QVector<CommonPodsNs::SchoolItem> &schools,
                                                  int networkError, int errorNo, const QString &errorString)>;
    static void parseRequestGetMySchoolList(const QSharedPointer<ResponsePod> &reply,
                                            const SchoolListCallback &callback);
    // A school's cloud-disk top folder (NuvHttpManager::requestGetTopFolderId); 0 on failure, and a
    // reply without a folder id is a failure (ErrnoMissingData).
    using TopFolderCallback =
        std::function<void(quint64 topFolderId, int networkError, int errorNo, const QString &errorString)>;
    static void parseRequestGetTopFolderId(const QSharedPointer<ResponsePod> &reply,
                                           const TopFolderCallback &callback);

    // The reply of a public class's creation (NuvHttpManager::requestCreatePublicClass): its data
    // object as compact JSON bytes (empty when the data is no object), the extra value as given,
    // then the error values. The SID, name, start and length are what was sent; they go to the
    // log's context only.
    using CreatePublicClassCallback = std::function<void(const QByteArray &data, const QVariant &extra,
                                                         int networkError, int errorNo, const QString &errorString)>;
    static void parseRequestCreatePublicClass(const QSharedPointer<ResponsePod> &reply, const QString &sid,
                                              const QString &className, qint64 startTime, qint64 length,
                                              const QVariant &extra, const CreatePublicClassCallback &callback);

    // The reply of a registration (NuvHttpManager::requestAddClassStudent): the extra value as
    // given, then the error values; the error text is the service's note, also on success.
    using ExtraErrorsCallback = std::function<void(const QVariant &extra, int networkError, int errorNo,
                                                   const QString &errorString)>;
    static void parseRequestAddClassStudent(const QSharedPointer<ResponsePod> &reply, const QVariant &extra,
                                            const ExtraErrorsCallback &callback);

    // A course's number of students (NuvHttpManager::requestGetCourseStudentNum); 0 on failure, and
    // a reply without "num" is a failure (ErrnoMissingData).
    using CountCallback = std::function<void(int count, int networkError, int errorNo, const QString &errorString)>;
    static void parseRequestGetCourseStudentNum(const QSharedPointer<ResponsePod> &reply,
                                                const CountCallback &callback);
    // The reply of a meeting registration (NuvHttpManager::requestAddMeetingClassStudent): the
    // members refused (empty unless the data is an array), the error values, then the serial
    // number as given.
    using RefusedMembersCallback = std::function<void(const QJsonArray &refused, int networkError, int errorNo,
                                                      const QString &errorString, const QString &serialNumber)>;
    static void parseRequestAddMeetingClassStudent(const QSharedPointer<ResponsePod> &reply,
                                                   const QString &serialNumber,
                                                   const RefusedMembersCallback &callback);
    // The reply of a visitor's admission (NuvHttpManager::requestAddClassVisitor): the lesson the
    // service admitted to (the ids it echoes), then the error values. A failed reply names the
    // lesson that was asked for; an accepted one without all three ids is a failure
    // (ErrnoMissingData) for that lesson.
    using LessonIdsCallback = std::function<void(quint64 sid, quint64 courseId, quint64 classId, int networkError,
                                                 int errorNo, const QString &errorString)>;
    static void parseRequestAddClassVisitor(const QSharedPointer<ResponsePod> &reply, quint64 sid, quint64 courseId,
                                            quint64 classId, const LessonIdsCallback &callback);

    // The reply of a lesson's deletion (NuvHttpManager::requestDelCourseClass). On success the
    // deleted callback runs first, with true and the service's text; then, whatever the outcome,
    // the errors callback with the error values.
    using DeletedCallback = std::function<void(bool deleted, const QString &text)>;
    static void parseRequestDelCourseClass(const QSharedPointer<ResponsePod> &reply,
                                           const DeletedCallback &deleted, const ErrorsCallback &errors);

private:
    // The data object as compact JSON bytes ("{}" on failure), then the error values.
    static void parseDataObjectAsBytes(const QSharedPointer<ResponsePod> &reply, const JsonBytesCallback &callback);
};
