/*
 * Sends the class forms' web requests and turns their replies into plain value structs. Each
 * reader starts from a struct of defaults and returns early when there is no reply, so a caller
 * tests a flag or an error value instead of handling null pointers or JSON. postLms wraps a
 * callback-style form post in a future, which lets the form model chain several replies. The
 * functions are static and keep no state between calls.
 */
#include "createclassrequests.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/responsepod.h"
#include "asyncfuture/asyncfuture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

LmsClassRecord CreateClassRequests::readClassRecord(const QSharedPointer<ResponsePod> &reply)
{
    LmsClassRecord record;
    if (!reply)
        return record;
    record.replied = true;
    // Taken before the success test, so that a failed reply also leaves its text for the
    // diagnostics.
    record.responseText =
        NuvUtils::jsonObjectToString(QJsonObject {{QStringLiteral("response"), reply->getJsonObject()}});
    if (!reply->isSuccess())
        return record;
    const QJsonObject data = reply->getDataJsonObject();
    if (data.isEmpty())
        return record;
    record.loaded = true;
    // Times come as ids do: whole seconds above 0, as text or as a number.
    record.startTime = NuvUtils::getIdValue(data.value(QStringLiteral("startTime")));
    record.endTime = NuvUtils::getIdValue(data.value(QStringLiteral("endTime")));
    record.bizId = NuvUtils::getIdValue(data.value(QStringLiteral("bizId")));
    record.publishFlag = data.value(QStringLiteral("publishFlag")).toInt();
    record.name = data.value(QStringLiteral("name")).toString();
    record.teacherUid = NuvUtils::getIdValue(data.value(QStringLiteral("teacherUid")));
    // toArray gives an empty array when the key is absent or holds another type, so the loop then
    // adds nothing.
    for (const QJsonValue &value : data.value(QStringLiteral("assistantUids")).toArray())
        record.assistantUids.append(NuvUtils::getIdValue(value));
    record.unitName = data.value(QStringLiteral("unitName")).toString();
    record.cameraHide = data.value(QStringLiteral("cameraHide")).toInt();
    record.isDc = data.value(QStringLiteral("isDc")).toInt();
    record.isHd = data.value(QStringLiteral("isHd")).toInt();
    // A missing seat count and a count of 0 both read as 0 in the next line. The flag keeps them
    // apart, and the form leaves its seat choice alone when the key is absent.
    record.hasSeatNum = data.contains(QStringLiteral("seatNum"));
    record.seatNum = data.value(QStringLiteral("seatNum")).toInt();
    record.recordType = data.value(QStringLiteral("recordType")).toInt();
    record.recordState = data.value(QStringLiteral("recordState")).toInt();
    record.liveState = data.value(QStringLiteral("liveState")).toInt();
    record.openState = data.value(QStringLiteral("openState")).toInt();
    record.isAllowCheck = data.value(QStringLiteral("isAllowCheck")).toInt();
    record.isAutoOnstage = data.value(QStringLiteral("isAutoOnstage")).toInt();
    record.omoStationBroadcast = data.value(QStringLiteral("omoStationBroadcast")).toInt();
    // toInt gives 0 for a value that is not a number, so such a value reads as false; a number
    // such as 1 reads as true.
    record.allStudents = data.value(QStringLiteral("isAllStudent")).toInt() != 0;
    return record;
}

LmsClassStudents CreateClassRequests::readClassStudents(const QSharedPointer<ResponsePod> &reply)
{
    LmsClassStudents students;
    if (!reply || !reply->isSuccess())
        return students;
    const QJsonArray data = reply->getDataJsonArray();
    if (data.isEmpty())
        return students;
    students.loaded = true;
    for (const QJsonValue &value : data)
        students.studentUids.append(NuvUtils::getIdValue(value.toObject().value(QStringLiteral("studentUid"))));
    return students;
}

LmsCreatedClass CreateClassRequests::readCreatedClass(const QSharedPointer<ResponsePod> &reply)
{
    LmsCreatedClass created;
    if (!reply) {
        created.networkError = -1;
        return created;
    }
    // The error values are copied without a success test, so the caller can tell a network failure
    // from a refusal by the server. The id below is read in both cases.
    created.networkError = reply->m_networkError;
    created.errorNo = reply->pareseErrorNo();
    created.errorString = reply->m_errorString;
    const QJsonObject data = reply->getDataJsonObject();
    if (!data.isEmpty())
        created.classId = NuvUtils::getIdValue(data.value(QStringLiteral("classId")));
    return created;
}

SchoolServiceVersion CreateClassRequests::readServiceVersion(const std::shared_ptr<NuvNetworkResult> &result)
{
    SchoolServiceVersion version;
    if (!result)
        return version;
    version.errorNo = result->getErrorNo();
    version.ok = result->isSuccess();
    if (!version.ok)
        return version;
    const QJsonObject data = result->getDataJsonObject();
    version.named = data.contains(QStringLiteral("serviceVersion"));
    // The way through QVariant turns both a number and a text into a string: 3 and "3" give the
    // same result, whereas QJsonValue::toString would give an empty string for the number.
    version.version = data.value(QStringLiteral("serviceVersion")).toVariant().toString();
    return version;
}

QFuture<QSharedPointer<ResponsePod>> CreateClassRequests::postLms(const QString &path, const QVariantMap &fields,
                                                                  QObject *context)
{
    AsyncFuture::Deferred<QSharedPointer<ResponsePod>> reply;
    // The callback holds a copy of the deferred, and copies share one state, so the returned
    // future can still be completed after this function has ended. A failed reply completes it
    // too; the readers sort out what it means.
    NuvHttpManager::noSetHeaderCommonPost(
        fields, [reply](QSharedPointer<ResponsePod> response) mutable { reply.complete(response); }, path,
        CommonPostParamPod::guardedBy(context));
    return reply.future();
}
