#include "httpclient.h"

#include "nuvnetworkutil.h"

#include <QCryptographicHash>

namespace {

bool isList(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonObject:
        return true;
    default:
        return false;
    }
}

} // namespace

QString HttpClient::oldFilterOutArrayAndLongStringCalcSignKey(QVariantMap &params)
{
    QByteArray signable;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (isList(it.value()))
            continue;
        const QString text = NuvNetworkUtil::fieldText(it.value());
        if (text.size() > MaxSignedTextLength)
            continue;
        if (!signable.isEmpty())
            signable += '&';
        signable += it.key().toUtf8() + '=' + text.toUtf8();
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(signable, QCryptographicHash::Sha256).toHex());
}
