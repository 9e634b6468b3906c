/*
 * Relays a page's requests to the window that shows it, through two functions the window may set
 * or replace.
 */
#include "websubwindowbridge.h"

WebSubWindowBridge::WebSubWindowBridge(NuvWebView *webView, QObject *parent)
    : GlobalWebBridge(webView, parent)
{
}

WebSubWindowBridge::~WebSubWindowBridge() = default;

void WebSubWindowBridge::setCloseWindwoFunc(const std::function<void()> &func)
{
    m_closeWindowFunc = func;
}

void WebSubWindowBridge::setSetCbKeyDataFunc(const std::function<void(const QString &)> &func)
{
    m_setCbKeyDataFunc = func;
}

void WebSubWindowBridge::closeWindow()
{
    // Sent even when no function is set; directly connected slots run before the function does.
    emit signalCloseWindow();
    if (m_closeWindowFunc)
        m_closeWindowFunc();
}

void WebSubWindowBridge::callSetCbKeyDataFunc(const QString &data) const
{
    // Calling an empty std::function would throw.
    if (m_setCbKeyDataFunc)
        m_setCbKeyDataFunc(data);
}
