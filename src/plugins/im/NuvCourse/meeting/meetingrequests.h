#pragma once

#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassreplies.h"

#include <QJsonObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QObject;
class ResponsePod;
namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}

// The error values of a meeting reply; success is network error 0 and error number 1.
struct MeetingReplyErrors
{
    int networkError = 0;
    int errorNo = 0;
    QString errorString;
    bool ok() const;
};

// A school's setting for meetings; the numbers are 0 where the reply has none or fails.
struct MeetingSchoolSetting
{
    MeetingReplyErrors errors;
    int schoolProperty = 0;
    int maxSeatNum = 0;
    int maxMeetingNum = 0;
    // "schoolPrice", for the seat charge table.
    QJsonObject prices;
};

// The meeting a creation made; its ids are 0 and the rest empty where the reply has none or fails.
struct MeetingCreated
{
    MeetingReplyErrors errors;
    CreatedPublicClass meeting;
};

// The meeting's size: the course's number of students. A number that admits nobody is no size of
// a meeting: it fails as missing data.
struct MeetingCapacity
{
    MeetingReplyErrors errors;
    int students = 0;
};

// A join of a meeting: the text the user is shown, empty when joined; the serial number it was
// tagged with.
struct MeetingJoin
{
    QString serialNumber;
    QString refusal;
};

// A visitor's admission to the lesson it was asked for.
struct MeetingVisitorAdmission
{
    MeetingReplyErrors errors;
    quint64 schoolId = 0;
    quint64 courseId = 0;
    quint64 lessonId = 0;
};

// The requests of the meeting form and the meeting detail, and the readers of their replies. A
// reader is a pure function of the reply (a null reply counts as a failure); each request calls
// its callback once, on the context's thread, and not at all once the context has died.
class MeetingRequests
{
public:
    using ErrorsCallback = std::function<void(const MeetingReplyErrors &)>;
    using SchoolSettingCallback = std::function<void(const MeetingSchoolSetting &)>;
    using CreatedCallback = std::function<void(const MeetingCreated &)>;
    using CapacityCallback = std::function<void(const MeetingCapacity &)>;
    using JoinCallback = std::function<void(const MeetingJoin &)>;
    using VisitorCallback = std::function<void(const MeetingVisitorAdmission &)>;

    static MeetingReplyErrors readErrors(const QSharedPointer<ResponsePod> &reply);
    static MeetingSchoolSetting readSchoolSetting(const QSharedPointer<ResponsePod> &reply);
    // The school is what was sent, for the log's context only.
    static MeetingCreated readCreated(const QSharedPointer<ResponsePod> &reply, quint64 schoolId);
    static MeetingCapacity readCapacity(const QSharedPointer<ResponsePod> &reply);
    static MeetingJoin readJoin(const QSharedPointer<ResponsePod> &reply, const QString &serialNumber);
    static MeetingVisitorAdmission readVisitorAdmission(const QSharedPointer<ResponsePod> &reply, quint64 schoolId,
                                                        quint64 courseId, quint64 lessonId);

    // NuvHttpManager::requestGetSchoolSetting, read by readSchoolSetting.
    static void requestSchoolSetting(quint64 schoolId, QObject *context, SchoolSettingCallback callback);
    // NuvHttpManager::requestCreatePublicClass without a cover, read by readCreated.
    static void requestCreate(quint64 schoolId, const QString &content, const CommonPodsNs::_tagCourseRarudOrfo &record,
                              QObject *context, CreatedCallback callback);
    // NuvHttpManager::requestEditPublicClass without a cover, read by readErrors.
    static void requestEdit(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &content,
                            const CommonPodsNs::_tagCourseRarudOrfo &record, QObject *context,
                            ErrorsCallback callback);
    // NuvHttpManager::requestEditPublicClassRecording, read by readErrors.
    static void requestEditRecording(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                     const CommonPodsNs::_tagCourseRarudOrfo &record, QObject *context,
                                     ErrorsCallback callback);
    // NuvHttpManager::requestGetCourseStudentNum, read by readCapacity.
    static void requestCapacity(quint64 schoolId, quint64 courseId, QObject *context, CapacityCallback callback);
    // NuvHttpManager::requestAddMeetingClassStudent of the members' JSON, read by readJoin.
    static void requestJoin(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &membersJson,
                            const QString &serialNumber, QObject *context, JoinCallback callback);
    // NuvHttpManager::requestAddClassVisitor, read by readVisitorAdmission.
    static void requestVisitorAdmission(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                        const QString &visitorText, QObject *context, VisitorCallback callback);
    // NuvHttpManager::requestDelCourseClass, read by readErrors.
    static void requestDelete(quint64 schoolId, quint64 courseId, quint64 lessonId, QObject *context,
                              ErrorsCallback callback);

private:
    MeetingRequests() = delete;
};
