/*
 * Pairs a web view with its own QCefWebPage and loads addresses, with a Referer header when one is
 * given.
 */
#include "qcefwebview.h"

#include "qcefwebpage.h"

#include <QWebEngineHttpRequest>

QCefWebView::QCefWebView(QWidget *parent)
    : QWebEngineView(parent)
    , m_page(new QCefWebPage(this))
{
    setPage(m_page);
}

QCefWebView::~QCefWebView() = default;

QCefWebPage *QCefWebView::page() const
{
    return m_page;
}

void QCefWebView::load(const QUrl &url, const QString &referrer)
{
    // Without a referrer no header is set, rather than an empty one.
    if (referrer.isEmpty()) {
        QWebEngineView::load(url);
        return;
    }
    QWebEngineHttpRequest request(url);
    request.setHeader(QByteArrayLiteral("Referer"), referrer.toUtf8());
    QWebEngineView::load(request);
}
