#include "qcefwebpage.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(cefControlLog, "nuv.cefcontrol", QtWarningMsg)

namespace {

// Stands in for a window a page asked for: its first navigation is handed to the opener, then it
// goes away. No second browser window ever appears.
class NewWindowCatcherPage : public QWebEnginePage
{
public:
    NewWindowCatcherPage(QCefWebPage *opener, std::function<void(const QUrl &)> onUrl)
        : QWebEnginePage(opener->profile(), opener)
        , m_onUrl(std::move(onUrl))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !m_handed) {
            m_handed = true;
            m_onUrl(url);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(const QUrl &)> m_onUrl;
    bool m_handed = false;
};

// Scheme, host and path only: a query may carry tokens.
QString withoutQuery(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

} // namespace

QCefWebPage::QCefWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::loadStarted, this, [this] { emit loadingStateChanged(true); });
    connect(this, &QWebEnginePage::loadFinished, this, [this] { emit loadingStateChanged(false); });
}

QCefWebPage::~QCefWebPage() = default;

void QCefWebPage::setOpenLinkPolicy(OpenLinkPolicy policy)
{
    m_openLinkPolicy = policy;
}

QCefWebPage::OpenLinkPolicy QCefWebPage::openLinkPolicy() const
{
    return m_openLinkPolicy;
}

void QCefWebPage::setNavigationFilter(const NavigationFilter &filter)
{
    m_filter = filter;
}

bool QCefWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_filter && !m_filter(url, type, isMainFrame))
        return false;
    if (isMainFrame && type == NavigationTypeLinkClicked && m_openLinkPolicy == DelegateAllLinks) {
        emit linkClicked(url);
        return false;
    }
    return true;
}

QWebEnginePage *QCefWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type)
    QPointer<QCefWebPage> self(this);
    return new NewWindowCatcherPage(this, [self](const QUrl &url) {
        if (self)
            emit self->newWindowRequested(url);
    });
}

void QCefWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                           int lineNumber, const QString &sourceId)
{
    // Page output is the page's business: kept out of the warning channel, and without the text
    // (it may carry what a user typed).
    qCDebug(cefControlLog).noquote() << "page console" << int(level) << withoutQuery(QUrl(sourceId))
                                     << lineNumber << message.size() << "chars";
}
