#include "nuvhttpresponseparser.h"

#include "nuvjson.h"
#include "nuvnetworkresult.h"
#include "nuvutilslog.h"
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
        qCInfo(nuvUtilsLog) << parser << "network error" << errors.networkError << "errno" << errors.errorNo;
}

// An empty array counts as an empty object: that is how the server writes an empty map.
bool readObject(const QJsonValue &value, QJsonObject &data)
{
    if (value.isObject()) {
        data = value.toObject();
        return true;
    }
    return value.isArray() && value.toArray().isEmpty();
}

bool readArray(const QJsonValue &value, QJsonArray &data)
{
    if (!value.isArray())
        return false;
    data = value.toArray();
    return true;
}

// The parsers of "data": a success whose "data" is not of the kind the caller reads is no
// success, and the callback then gets empty data.
template <typename Data, typename Callback>
void parseData(const char *parser, const QSharedPointer<ResponsePod> &reply,
               const Callback &callback, bool logResult,
               bool (*read)(const QJsonValue &, Data &), const char *missing)
{
    Errors errors = replyErrors(reply);
    Data data;
    if (errors.isSuccess() && !read(reply->getJsonObject().value(QLatin1String("data")), data)) {
        data = Data();
        errors.errorNo = NuvNetworkResult::ErrnoMissingData;
        errors.errorString = QString::fromLatin1(missing);
    }
    log(parser, errors, logResult);
    if (callback)
        callback(data, errors.networkError, errors.errorNo, errors.errorString);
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
    parseData<QJsonObject>("commonParseDataObjectAndErrors", reply, callback, logResult, readObject,
                           "The reply has no data object");
}

void NuvHttpResponseParser::commonParseDataArrayAndErrors(const QSharedPointer<ResponsePod> &reply,
                                                          const DataArrayCallback &callback,
                                                          bool logResult)
{
    parseData<QJsonArray>("commonParseDataArrayAndErrors", reply, callback, logResult, readArray,
                          "The reply has no data array");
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
            if (errorNo.isDouble() && NuvNetworkResult::readErrorNo(errorNo) != 1) {
                errors.errorNo = NuvNetworkResult::readErrorNo(errorNo);
                errors.errorString = errorInfo.value(QLatin1String("error")).toString();
                break;
            }
        }
    }
    log("commonParseErrorsInDataArray", errors, logResult);
    if (callback)
        callback(errors.networkError, errors.errorNo, errors.errorString);
}

void NuvHttpResponseParser::parseRequestGetSchoolAuthInfo(const QSharedPointer<ResponsePod> &reply,
                                                          const JsonBytesCallback &callback)
{
    commonParseDataObjectAndErrors(reply, [callback](const QJsonObject &data, int networkError, int errorNo,
                                                     const QString &errorString) {
        if (callback)
            callback(NuvJson::toJson(data), networkError, errorNo, errorString);
    });
}
