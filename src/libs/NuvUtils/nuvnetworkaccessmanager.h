#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

// The addresses outside the web API that the client's network layer may fetch for the user (file
// downloads a page asked for). Only an address admitted here is transferred. GUI thread only.
class NuvNetworkAccessManager
{
public:
    // Admits the address (compared without its fragment).
    static void addWhilteUrl(const QString &url);
    static bool isWhiteUrl(const QUrl &url);
    static QStringList whiteUrls();
    static void clearWhiteUrls();

private:
    NuvNetworkAccessManager() = delete;
};
