#pragma once

#include <QObject>
#include <QPointer>

class NuvWebView;

// Base of the native objects a page of our own services reaches through its web view (see
// NuvWebView: only such pages get them). A page calls the public slots and Q_INVOKABLE members
// of a bridge and hears its signals; a bridge must treat what a page hands it as untrusted input.
class NuvWebBridge : public QObject
{
    Q_OBJECT
public:
    explicit NuvWebBridge(NuvWebView *webView, QObject *parent = nullptr);
    ~NuvWebBridge() override;

    NuvWebView *webView() const;

private:
    QPointer<NuvWebView> m_webView;
};
