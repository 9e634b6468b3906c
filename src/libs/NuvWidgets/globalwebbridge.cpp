/*
 * Passes the language request to NuvSettings and stored texts to StorageManager, keeping no copy
 * of either. The downloadFiles here only logs, so a window that takes downloads has to override
 * it.
 */
#include "globalwebbridge.h"

#include "nuvwidgetslog.h"

#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/storagemanager.h"

GlobalWebBridge::GlobalWebBridge(NuvWebView *webView, QObject *parent)
    : NuvWebBridge(webView, parent)
{
}

GlobalWebBridge::~GlobalWebBridge() = default;

QString GlobalWebBridge::getLanguage() const
{
    return NuvSettings::instance()->getWebUseLang();
}

void GlobalWebBridge::storageSet(const QString &key, const QString &value)
{
    StorageManager::storageSet(key, value);
}

void GlobalWebBridge::downloadFiles(const QString &urlPath)
{
    Q_UNUSED(urlPath)
    qCInfo(nuvWidgetsLog) << "web bridge: this window takes no downloads";
}
