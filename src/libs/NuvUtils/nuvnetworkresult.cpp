/*
 * Turns one finished transfer into the values callers ask for. The constructor stores what the
 * transport gave and runs parseBody() only when the transfer worked, so after a transport failure
 * the reply object stays empty. parseBody() checks from the outside in, JSON object, then error
 * number, then data, and stops at the first failure with its own negative code and text. The data
 * getters read the kept object anew and parse nothing again.
 */
#include "nuvnetworkresult.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

NuvNetworkResult::NuvNetworkResult(int networkError, const QString &errorString,
                                   int httpStatusCode, const QByteArray &body)
    : m_networkError(networkError)
    , m_errorString(errorString)
    , m_httpStatusCode(httpStatusCode)
    , m_body(body)
{
    if (m_networkError == 0)
        parseBody();
}

void NuvNetworkResult::parseBody()
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(m_body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        m_errorNo = ErrnoNotJson;
        m_webErrorMsg = QStringLiteral("The reply is not a JSON object");
        return;
    }
    // Kept before the later checks, so getJsonObject() still shows a reply that fails one of them.
    m_json = doc.object();

    const QJsonValue errorInfo = m_json.value(QLatin1String("error_info"));
    const QJsonValue errorNo = errorInfo.toObject().value(QLatin1String("errno"));
    // toObject() gives an empty object for a value of another type, so the lookup above needs no
    // check of its own.
    if (!errorInfo.isObject() || !errorNo.isDouble()) {
        m_errorNo = ErrnoMissingErrorInfo;
        m_webErrorMsg = QStringLiteral("The reply has no error number");
        return;
    }
    m_errorNo = readErrorNo(errorNo);
    m_webErrorMsg = errorInfo.toObject().value(QLatin1String("error")).toString();

    // A message from the service wins over the built-in text here.
    if (m_errorNo == ErrnoNotAnInteger) {
        if (m_webErrorMsg.isEmpty())
            m_webErrorMsg = QStringLiteral("The reply's error number is no whole number");
        return;
    }

    // A success without its data is unusable for every caller, so it must not count as one.
    if (m_errorNo == 1 && !m_json.contains(QLatin1String("data"))) {
        m_errorNo = ErrnoMissingData;
        m_webErrorMsg = QStringLiteral("The reply has no data");
    }
}

int NuvNetworkResult::readErrorNo(const QJsonValue &errorNo)
{
    if (!errorNo.isDouble())
        return ErrnoMissingErrorInfo;
    // JSON numbers arrive as doubles: 1.0 gives 1, while 1.5 and 2147483648 give
    // ErrnoNotAnInteger. The range is checked before the cast because converting an out-of-range
    // double to int is undefined.
    const double value = errorNo.toDouble();
    // Also false for NaN; the bounds are exact doubles.
    if (!(value >= double(std::numeric_limits<int>::min())
          && value <= double(std::numeric_limits<int>::max()))
        || std::floor(value) != value)
        return ErrnoNotAnInteger;
    return int(value);
}

QJsonValue NuvNetworkResult::getDataJsonValue() const
{
    return m_json.value(QLatin1String("data"));
}

QJsonObject NuvNetworkResult::getDataJsonObject() const
{
    return getDataJsonValue().toObject();
}

QJsonArray NuvNetworkResult::getDataJsonArray() const
{
    return getDataJsonValue().toArray();
}
