/*
 * Turns a page's call about a chosen group into a signal, text unchanged.
 */
#include "webgroupbridge.h"

WebGroupBridge::WebGroupBridge(NuvWebView *webView, QObject *parent)
    : WebSubWindowBridge(webView, parent)
{
}

WebGroupBridge::~WebGroupBridge() = default;

void WebGroupBridge::selectGroup(const QString &groupJson)
{
    emit signalGroupSelected(groupJson);
}
