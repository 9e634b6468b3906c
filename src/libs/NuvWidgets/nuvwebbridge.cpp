/*
 * Holds its web view through a guarded pointer, so webView() returns null once the view is
 * destroyed.
 */
#include "nuvwebbridge.h"

#include "nuvwebview.h"

NuvWebBridge::NuvWebBridge(NuvWebView *webView, QObject *parent)
    : QObject(parent)
    , m_webView(webView)
{
}

NuvWebBridge::~NuvWebBridge() = default;

NuvWebView *NuvWebBridge::webView() const
{
    return m_webView;
}
