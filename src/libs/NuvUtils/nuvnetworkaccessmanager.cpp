/*
 * Keeps admitted addresses in one set shared by the whole process, adding and looking them up by
 * the same text key.
 */
#include "nuvnetworkaccessmanager.h"

#include <QStringList>

namespace {

QSet<QString> &admitted()
{
    static QSet<QString> urls;
    return urls;
}

QString key(const QUrl &url)
{
    // The query still counts: "/f?id=1#a" matches "/f?id=1" but not "/f?id=2".
    return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

} // namespace

void NuvNetworkAccessManager::addWhilteUrl(const QString &url)
{
    const QUrl parsed(url);
    if (parsed.isValid() && !parsed.isEmpty())
        admitted().insert(key(parsed));
}

bool NuvNetworkAccessManager::isWhiteUrl(const QUrl &url)
{
    return admitted().contains(key(url));
}

QStringList NuvNetworkAccessManager::whiteUrls()
{
    QStringList urls = admitted().values();
    // QSet's order is arbitrary, so sorting makes the list repeatable.
    urls.sort();
    return urls;
}

void NuvNetworkAccessManager::clearWhiteUrls()
{
    admitted().clear();
}
