/*
 * Sends the requests that add people to a lesson or take them out, and turns each raw reply into a
 * ConfereeReply. Both requests wrap the caller's callback in a lambda that checks the context,
 * runs the matching reader and hands on its result. Adding carries a tag there and back, while
 * removing leaves the tag empty.
 */
#include "confereerequests.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "WebProxyEngine/coursestudentinfo.h"
#include "WebProxyEngine/webproxyerror.h"
#include "WebProxyEngine/webproxyhelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

ConfereeReply ConfereeRequests::readAdded(const QSharedPointer<ResponsePod> &reply, const QVariant &tag)
{
    ConfereeReply read;
    // The parser answers at once: it reads, it does not wait.
    NuvHttpResponseParser::parseRequestAddClassStudent(
        reply, tag, [&read](const QVariant &sent, int networkError, int errorNo, const QString &text) {
            read.tag = sent;
            read.networkError = networkError;
            read.errorNo = errorNo;
            // A successful reply that carries a text becomes Noted rather than Done, so its
            // message is still filled in although the request went through. Only Done leaves the
            // message empty.
            if (!NuvUtils::isReplySuccess(networkError, errorNo))
                read.outcome = ConfereeReply::Failed;
            else
                read.outcome = text.isEmpty() ? ConfereeReply::Done : ConfereeReply::Noted;
            if (read.outcome != ConfereeReply::Done)
                read.message = WebProxyError::convertAddClassStudentError(networkError, errorNo, text);
        });
    return read;
}

ConfereeReply ConfereeRequests::readRemoved(const QSharedPointer<ResponsePod> &reply)
{
    // The outcome starts as Failed, so the failure path below needs to set only the codes and the
    // message. The lambda writes to this local by reference, which relies on the parser calling it
    // before returning.
    ConfereeReply read;
    NuvHttpResponseParser::commonParseOnlyErrors(
        reply,
        [&read](int networkError, int errorNo, const QString &text) {
            read.networkError = networkError;
            read.errorNo = errorNo;
            if (NuvUtils::isReplySuccess(networkError, errorNo)) {
                read.outcome = ConfereeReply::Done;
                return;
            }
            read.message = WebProxyError::convertDelClassStudentError(networkError, errorNo, text);
        },
        true);
    return read;
}

void ConfereeRequests::requestAdd(const QVariant &tag, quint64 schoolId, quint64 courseId, quint64 lessonId,
                                  const QVector<Student> &students, QObject *context, Callback callback)
{
    // The students are turned into JSON here, before the call, so the caller's vector need not
    // outlive it.
    NuvHttpManager::requestAddClassStudent(
        tag, schoolId, courseId, lessonId, NuvEngine::WebProxyHelper::makeJson(students),
        [guard = QPointer<QObject>(context), callback = std::move(callback)](const QVariant &sent,
                                                                            QSharedPointer<ResponsePod> reply) {
            // The guard is null from the start when the context is null, so such a caller sends
            // the request but never hears of the reply. The callback is tested too, because
            // calling an empty std::function throws.
            if (guard && callback)
                callback(readAdded(reply, sent));
        },
        CommonPostParamPod::guardedBy(context));
}

void ConfereeRequests::requestRemove(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                     const QList<quint64> &uids, QObject *context, Callback callback)
{
    QJsonArray texts;
    // Ids become decimal strings, so 12 and 34 are sent as ["12","34"]; an empty list is sent as
    // [].
    for (quint64 uid : uids)
        texts.append(QString::number(uid));
    NuvHttpManager::requestDelClassStudent(
        schoolId, courseId, lessonId, QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)),
        [guard = QPointer<QObject>(context), callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            if (guard && callback)
                callback(readRemoved(reply));
        },
        CommonPostParamPod::guardedBy(context));
}
