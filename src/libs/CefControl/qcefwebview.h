#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineView>

class QCefWebPage;

// The client's browser view, on Qt WebEngine, always showing a QCefWebPage.
class QCefWebView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit QCefWebView(QWidget *parent = nullptr);
    ~QCefWebView() override;

    QCefWebPage *page() const;

    // Loads the address; a non-empty referrer is sent as the request's Referer.
    void load(const QUrl &url, const QString &referrer = QString());

private:
    QCefWebPage *m_page = nullptr;
};
