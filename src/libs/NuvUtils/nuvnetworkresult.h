#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The outcome of one web request: the transport's verdict and, when the transfer worked, the reply
// of the web API, {"error_info": {"errno": N, "error": "text"}, "data": ...}.
//
// Error values:
// - qtNetworkError(): 0 when the transfer worked, else the QNetworkReply::NetworkError code. An HTTP
//   error status arrives as Qt's code for it (500 gives InternalServerError, 404 ContentNotFoundError),
//   a request without an answer in time as TimeoutError, a refused connection as ConnectionRefusedError,
//   a connection closed before the whole answer as RemoteHostClosedError. The body is not read then,
//   and getErrorNo() is ErrnoNotRead. A reply larger than its limit is cut off with the layer's own
//   ReplyTooLargeError, which is no Qt code; a body shorter than its Content-Length that Qt took
//   for whole gives ReplyCutShortError; a gzip or deflate body that does not inflate gives
//   ProtocolFailure; a request whose guard died, or still under way at exit, OperationCanceledError.
// - getErrorNo(): with the transfer done, "errno" of "error_info" (1 means success), or one of the
//   negative values below when the reply itself is broken. A reply is a success only with
//   qtNetworkError() 0 and getErrorNo() 1 (isSuccess()).
namespace NuvUtils {
// The one success rule of a web request: the transfer worked (network error 0) and the reply's
// "errno" is 1. Everything else is a failure that reaches the user as a message.
constexpr bool isReplySuccess(int networkError, int errorNo) { return networkError == 0 && errorNo == 1; }
} // namespace NuvUtils

class NuvNetworkResult
{
public:
    enum EnReplyErrno {
        ErrnoNotRead = 0,           // transport failed; no reply was read
        ErrnoNotJson = -1,          // the body is not a JSON object
        ErrnoMissingErrorInfo = -2, // no "error_info" object with a numeric "errno"
        ErrnoMissingData = -3,      // "errno" is 1 but the reply has no "data"
        ErrnoNotAnInteger = -4      // "errno" is a number, but no whole number in the int range
    };

    // Transport failures of the layer itself, above Qt's QNetworkReply::NetworkError codes.
    enum EnLayerError {
        ReplyTooLargeError = 1001,  // the reply (after decompression) passed its size limit
        ReplyCutShortError = 1002   // the connection ended before the announced Content-Length
    };

    // "errno" as read from a reply: its value, ErrnoNotAnInteger for a fraction or a number outside
    // the int range, ErrnoMissingErrorInfo when it is no number at all.
    static int readErrorNo(const QJsonValue &errorNo);

    NuvNetworkResult() = default;
    // Error text and body as the transport gave them; the body is parsed when networkError is 0.
    NuvNetworkResult(int networkError, const QString &errorString, int httpStatusCode,
                     const QByteArray &body);

    int qtNetworkError() const { return m_networkError; }
    QString qtErrorString() const { return m_errorString; }
    bool networkSuccess() const { return m_networkError == 0; }
    int httpStatusCode() const { return m_httpStatusCode; }
    QByteArray rawData() const { return m_body; }

    int getErrorNo() const { return m_errorNo; }
    // "error" of "error_info", or what is wrong with the reply; empty when there is nothing to say.
    QString webErrorMsg() const { return m_webErrorMsg; }
    bool isSuccess() const { return NuvUtils::isReplySuccess(m_networkError, m_errorNo); }

    // The whole reply object; empty when none was read.
    QJsonObject getJsonObject() const { return m_json; }
    QJsonValue getDataJsonValue() const;
    // "data" when it is an object (an array), else empty.
    QJsonObject getDataJsonObject() const;
    QJsonArray getDataJsonArray() const;

private:
    void parseBody();

    int m_networkError = 0;
    QString m_errorString;
    int m_httpStatusCode = 0;
    QByteArray m_body;
    int m_errorNo = ErrnoNotRead;
    QString m_webErrorMsg;
    QJsonObject m_json;
};
