/*
 * Hashes the short plain fields of a form post into a hex key. QVariantMap iterates in key order,
 * so the order in which the caller inserted the fields does not change the result.
 */
#include "httpclient.h"

#include "nuvjson.h"
#include "nuvnetworkutil.h"

#include <QCryptographicHash>

QString HttpClient::oldFilterOutArrayAndLongStringCalcSignKey(QVariantMap &params)
{
    QByteArray signable;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (NuvJson::isContainer(it.value()))
            continue;
        const QString text = NuvNetworkUtil::fieldText(it.value());
        // The length counts UTF-16 units: 1024 are still signed, 1025 are not.
        if (text.size() > MaxSignedTextLength)
            continue;
        if (!signable.isEmpty())
            signable += '&';
        signable += it.key().toUtf8() + '=' + text.toUtf8();
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(signable, QCryptographicHash::Sha256).toHex());
}
