/*
 * Sends the three requests of the lesson detail dialog and turns their replies into plain structs
 * or error values. Each request hands its callback to the network layer inside a lambda, which
 * reads the reply and passes the outcome on. The context object goes along with each request and
 * bounds the callback's life; no state is kept here between calls.
 */
#include "lessondetailrequests.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/responsepod.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

LessonDetailSchoolAuth LessonDetailRequests::readSchoolAuth(const QSharedPointer<ResponsePod> &reply)
{
    LessonDetailSchoolAuth auth;
    // The handler writes into the local auth by reference, so the values returned are those it set
    // before the parser came back; whatever it does not set stays 0 or empty.
    NuvHttpResponseParser::commonParseDataObjectAndErrors(
        reply, [&auth](const QJsonObject &data, int networkError, int errorNo, const QString &errorString) {
            // The service writes all three as texts; anything else reads as 0.
            const QJsonValue sid = data.value(QStringLiteral("SID"));
            // The string check comes first, so an SID sent as a JSON number gives 0 and is not
            // converted.
            auth.schoolId = sid.isString() ? NuvUtils::getIdValue(sid) : 0;
            auth.status = data.value(QStringLiteral("status")).toString().toInt();
            auth.serviceState = data.value(QStringLiteral("service_state")).toString().toInt();
            auth.networkError = networkError;
            auth.errorNo = errorNo;
            auth.errorString = errorString;
        });
    return auth;
}

LessonDetailWebLive LessonDetailRequests::readWebLive(const std::shared_ptr<NuvNetworkResult> &result)
{
    LessonDetailWebLive live;
    // The null test must come first: it keeps isSuccess from being called on a missing result, and
    // the address is read only once ok is true.
    live.ok = result && result->isSuccess();
    if (live.ok)
        live.url = result->getDataJsonObject().value(QStringLiteral("url")).toString();
    return live;
}

void LessonDetailRequests::requestSchoolAuth(quint64 schoolId, QObject *context, SchoolAuthCallback callback)
{
    NuvHttpManager::requestGetSchoolAuthInfo(
        schoolId,
        [callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            // Calling an empty std::function throws, so a request made without a callback just
            // drops its reply.
            if (callback)
                callback(readSchoolAuth(reply));
        },
        CommonPostParamPod::guardedBy(context));
}

void LessonDetailRequests::requestWebLive(quint64 lessonId, QObject *context, WebLiveCallback callback)
{
    const QUrl url(NuvUtils::urlSplicing(
        {NuvEngine::CoreEngine::instance()->getWebApiBase(), QStringLiteral("/classroom/app/class/getWebLiveUrl")}));
    const QMap<QString, QVariant> fields{{QStringLiteral("classId"), QVariant::fromValue<quint64>(lessonId)},
                                         {QStringLiteral("region"), 0}};
    NuvNetworkUtil::instance()->getPostByJsonTask(url, fields)->run(
        QPointer<QObject>(context), [callback = std::move(callback)](NuvNetworkTask::ResultPtr result) {
            if (callback)
                callback(readWebLive(result));
        });
}

void LessonDetailRequests::requestDeleteLesson(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                               QObject *context, ErrorsCallback callback)
{
    NuvHttpManager::requestDelCourseClass(
        schoolId, courseId, lessonId,
        [callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            // The parser's first handler has nothing to do here; the caller gets the error values,
            // through callback.
            NuvHttpResponseParser::parseRequestDelCourseClass(reply, [](bool, const QString &) {}, callback);
        },
        CommonPostParamPod::guardedBy(context));
}
