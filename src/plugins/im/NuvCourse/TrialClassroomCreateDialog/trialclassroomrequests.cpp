/*
 * Sends the two trial classroom requests through NuvHttpManager and turns their replies into plain
 * structs. Each request function wraps the caller's callback in a lambda that runs the matching
 * reader on the reply and passes on the result. The readers fill in the error fields first and
 * take the data only if these mean success, so a failed reply leaves the ids and rules at 0. The
 * class keeps no state, and the readers can be used without sending anything.
 */
#include "trialclassroomrequests.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/responsepod.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

// An integer of the reply: a whole JSON number in the int range or a decimal text; 0 otherwise.
int readInt(const QJsonValue &value)
{
    // A JSON number 45 gives 45, while 45.5 and 3000000000 give 0. The range is tested before the
    // cast, because casting a double outside the int range is undefined.
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::floor(number) != number || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return 0;
        return static_cast<int>(number);
    }
    bool ok = false;
    // toString gives an empty string for a missing value or another JSON type, which toInt
    // rejects, so these end as 0 as well. The text "45" gives 45.
    const int number = value.toString().toInt(&ok);
    return ok ? number : 0;
}

} // namespace

TrialClassroomSetting TrialClassroomRequests::readSetting(const QSharedPointer<ResponsePod> &reply)
{
    TrialClassroomSetting setting;
    // The lambda fills a local by reference, so this relies on the parser calling it before it
    // returns.
    NuvHttpResponseParser::commonParseDataObjectAndErrors(
        reply, [&setting](const QJsonObject &data, int networkError, int errorNo, const QString &errorString) {
            setting.networkError = networkError;
            setting.errorNo = errorNo;
            setting.errorString = errorString;
            // isSuccess reads the error fields, so they must be set before this test.
            if (!setting.isSuccess())
                return;
            // The id is 64 bits wide and has its own reader; readInt would turn an id beyond the
            // int range into 0.
            setting.sid = NuvUtils::getIdValue(data.value(QStringLiteral("SID")));
            setting.meetingLengthSecs = readInt(data.value(QStringLiteral("MeetingTimeLength")));
            setting.maxSeats = readInt(data.value(QStringLiteral("MaxSeatNum")));
            setting.remaining = readInt(data.value(QStringLiteral("RemainingNum")));
            setting.monthlyCount = readInt(data.value(QStringLiteral("MonthlyUseNum")));
            setting.maxStudents = readInt(data.value(QStringLiteral("MaxStudentNum")));
        });
    return setting;
}

TrialClassroomCreation TrialClassroomRequests::readCreation(const QSharedPointer<ResponsePod> &reply)
{
    TrialClassroomCreation creation;
    NuvHttpResponseParser::commonParseDataObjectAndErrors(
        reply, [&](const QJsonObject &data, int networkError, int errorNo, const QString &errorString) {
            creation.networkError = networkError;
            creation.errorNo = errorNo;
            creation.errorString = errorString;
            if (creation.isSuccess()) {
                creation.sid = NuvUtils::getIdValue(data.value(QStringLiteral("SID")));
                creation.courseId = NuvUtils::getIdValue(data.value(QStringLiteral("CourseID")));
                creation.classroomId = NuvUtils::getIdValue(data.value(QStringLiteral("CID")));
            } else if (errorNo == kErrNoTooSoon && reply) {
                // The parser hands no data with a refusal; the wait is in the reply's own.
                const QJsonObject refusal = reply->getJsonObject().value(QStringLiteral("data")).toObject();
                // Only the too-early refusal has its wait read. If "data" or "leftTime" is
                // missing, the result is 0.
                creation.leftTimeSecs = readInt(refusal.value(QStringLiteral("leftTime")));
            }
        });
    return creation;
}

// The uid is written as text because a JSON number is commonly read as a double, which is exact
// only up to 2^53: 9007199254740993 would come out as 9007199254740992. The members keep their
// order.
QString TrialClassroomRequests::membersJson(const QVector<TrialClassroomMember> &members)
{
    QJsonArray array;
    for (const TrialClassroomMember &member : members)
        array.append(QJsonObject{{QStringLiteral("uid"), QString::number(member.uid)},
                                 {QStringLiteral("account"), member.account},
                                 {QStringLiteral("nickname"), member.nickname}});
    return NuvUtils::jsonArrayToString(array);
}

void TrialClassroomRequests::requestSetting(quint64 uid, QObject *context, SettingCallback callback)
{
    // The callback is moved into the lambda, which has to keep it until the reply arrives. An
    // empty callback is allowed; the reply is then not read.
    NuvHttpManager::requestGetFreeMeetingSetting(
        uid,
        [callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            if (callback)
                callback(readSetting(reply));
        },
        CommonPostParamPod::guardedBy(context));
}

void TrialClassroomRequests::requestCreation(quint64 sid, const QVector<TrialClassroomMember> &members,
                                             const QString &roomName, QObject *context, CreationCallback callback)
{
    // The member list is turned into text during this call, so the caller's vector need not live
    // until the reply.
    NuvHttpManager::requestCreateFreeMeeting(
        sid, membersJson(members), roomName,
        [callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            if (callback)
                callback(readCreation(reply));
        },
        CommonPostParamPod::guardedBy(context));
}
