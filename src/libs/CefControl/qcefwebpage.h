#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// The client's browser page, on Qt WebEngine. Adds to QWebEnginePage what the client's views use:
// a link policy (links handed to the owner as linkClicked instead of being followed), a filter
// that may refuse any navigation before it starts (redirects and sub-frames included), the
// request of a new window handed on as a URL, and one loading-state signal.
class QCefWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    enum OpenLinkPolicy {
        OpenLinkInPage = 0,  // a clicked link loads in this page
        DelegateAllLinks = 1 // a clicked link in the main frame is only reported (linkClicked)
    };
    Q_ENUM(OpenLinkPolicy)

    // Answers whether the navigation may start; url, type and whether it is the main frame's.
    using NavigationFilter = std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)>;

    explicit QCefWebPage(QObject *parent = nullptr);
    ~QCefWebPage() override;

    void setOpenLinkPolicy(OpenLinkPolicy policy);
    OpenLinkPolicy openLinkPolicy() const;

    void setNavigationFilter(const NavigationFilter &filter);

signals:
    void linkClicked(const QUrl &url);
    // window.open and links aimed at a new window: the address asked for; no window is made.
    void newWindowRequested(const QUrl &url);
    void loadingStateChanged(bool isLoading);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;

private:
    OpenLinkPolicy m_openLinkPolicy = OpenLinkInPage;
    NavigationFilter m_filter;
};
