#include "nuvhttpresponseparser.h"

#include "nuvnetworkresult.h"
#include "responsepod.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QNetworkReply>
#include <QtDebug>

namespace {

struct Errors
{
    int networkError = 0;
    int errorNo = NuvNetworkResult::ErrnoNotRead;
    QString errorString;

    bool isSuccess() const { return networkError == 0 && errorNo == 1; }
};

Errors replyErrors(const QSharedPointer<ResponsePod> &reply)
{
    Errors errors;
    if (!reply) {
        // No reply at all is a failed transfer, never a success.
        errors.networkError = QNetworkReply::UnknownNetworkError;
        errors.errorString = QStringLiteral("No reply");
        return errors;
    }
    errors.networkError = reply->m_networkError;
    errors.errorNo = reply->pareseErrorNo();
    errors.errorString = reply->m_errorString;
    return errors;
}

void log(const char *parser, const Errors &errors, bool logResult)
{
    if (logResult)
        qInfo() << parser << "network error" << errors.networkError << "errno" << errors.errorNo;
}

} // namespace

void NuvHttpResponseParser::commonParseOnlyErrors(const QSharedPointer<ResponsePod> &reply,
                                                  const ErrorsCallback &callback, bool logResult)
{
    const Errors errors = replyErrors(reply);
    log("commonParseOnlyErrors", errors, logResult);
    if (callback)
        callback(errors.networkError, errors.errorNo, errors.errorString);
}

void NuvHttpResponseParser::commonParseDataObjectAndErrors(const QSharedPointer<ResponsePod> &reply,
                                                           const DataObjectCallback &callback,
                                                           bool logResult)
{
    Errors errors = replyErrors(reply);
    QJsonObject data;
    if (errors.isSuccess()) {
        const QJsonValue value = reply->getJsonObject().value(QLatin1String("data"));
        if (value.isObject()) {
            data = value.toObject();
        } else if (!(value.isArray() && value.toArray().isEmpty())) {
            errors.errorNo = NuvNetworkResult::ErrnoMissingData;
            errors.errorString = QStringLiteral("The reply has no data object");
        }
    }
    log("commonParseDataObjectAndErrors", errors, logResult);
    if (callback)
        callback(data, errors.networkError, errors.errorNo, errors.errorString);
}

void NuvHttpResponseParser::commonParseErrorsInDataArray(const QSharedPointer<ResponsePod> &reply,
                                                         const ErrorsCallback &callback,
                                                         bool logResult)
{
    Errors errors = replyErrors(reply);
    if (errors.isSuccess()) {
        const QJsonArray items = reply->getDataJsonArray();
        for (const QJsonValue &item : items) {
            const QJsonObject errorInfo = item.toObject().value(QLatin1String("error_info")).toObject();
            const QJsonValue errorNo = errorInfo.value(QLatin1String("errno"));
            if (errorNo.isDouble() && errorNo.toInt() != 1) {
                errors.errorNo = errorNo.toInt();
                errors.errorString = errorInfo.value(QLatin1String("error")).toString();
                break;
            }
        }
    }
    log("commonParseErrorsInDataArray", errors, logResult);
    if (callback)
        callback(errors.networkError, errors.errorNo, errors.errorString);
}
