#pragma once

#include "nuvnetworkresult.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

// One reply of NuvHttpManager, handed to request callbacks. The error values are those of
// NuvNetworkResult: a success is isOk() with pareseErrorNo() 1.
class ResponsePod
{
public:
    ResponsePod() = default;
    explicit ResponsePod(const NuvNetworkResult &result);

    // The transfer worked (network error 0); says nothing about the reply itself.
    bool isOk() const { return m_networkError == 0; }
    bool isSuccess() const { return m_result.isSuccess(); }
    // "errno" of "error_info", or a NuvNetworkResult::EnReplyErrno value.
    int pareseErrorNo() const { return m_result.getErrorNo(); }
    QJsonObject getJsonObject() const { return m_result.getJsonObject(); }
    QJsonObject getDataJsonObject() const { return m_result.getDataJsonObject(); }
    QJsonArray getDataJsonArray() const { return m_result.getDataJsonArray(); }

    int m_networkError = 0;     // QNetworkReply::NetworkError, 0 when the transfer worked
    QString m_errorString;      // the transport's text after a failed transfer, else the reply's
    int m_statusCode = 0;       // HTTP status, 0 without an answer
    QByteArray m_responseData;  // the raw body

private:
    NuvNetworkResult m_result;
};

Q_DECLARE_METATYPE(QSharedPointer<ResponsePod>)
