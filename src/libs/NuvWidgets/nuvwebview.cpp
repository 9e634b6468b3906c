#include "nuvwebview.h"

#include "nuvmodal.h"
#include "nuvwidgetslog.h"

#include "CefControl/qcefwebpage.h"
#include "NuvUtils/nuvbaseurls.h"

#include <QColor>
#include <QWebChannel>

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool sameOrigin(const QUrl &url, const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty() || !isWebScheme(base))
        return false;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme == base.scheme().toLower() && url.host().compare(base.host(), Qt::CaseInsensitive) == 0
        && url.port(defaultPort) == base.port(defaultPort);
}

bool isBlank(const QUrl &url)
{
    return url.scheme() == QLatin1String("about")
        && (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
}

// For the log: never the query or fragment, which may carry tokens.
QString origin(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

} // namespace

NuvWebView::NuvWebView(QWidget *parent)
    : QCefWebView(parent)
    , m_channel(new QWebChannel(this))
{
    page()->setNavigationFilter([this](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return acceptNavigation(url, type, isMainFrame);
    });
    connect(page(), &QCefWebPage::newWindowRequested, this, [this](const QUrl &url) {
        if (isWebScheme(url))
            openExternally(url);
    });
    // A second line behind the navigation filter: whatever ends up shown, a page that is not
    // ours never keeps the bridges. The address asked for shows in url() before the filter has
    // ruled on it, and a refused one never loads (the page shown stays), so what the view shows
    // when the load attempt ends decides.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        if (m_attached && !isTrustedUrl(url()) && !isBlank(url()))
            attachBridges(false);
        emit signalPageLoadFinished();
    });
}

NuvWebView::~NuvWebView()
{
    attachBridges(false);
}

bool NuvWebView::addBridge(QObject *bridge, const QString &name)
{
    if (!bridge || name.isEmpty())
        return false;
    if (m_channel->registeredObjects().contains(name)) {
        // The first object under a name stays: a page never finds its bridge swapped.
        qCInfo(nuvWidgetsLog).noquote() << "web view: bridge name" << name << "is taken; the first one stays";
        return false;
    }
    m_channel->registerObject(name, bridge);
    if (isTrustedUrl(url()))
        attachBridges(true);
    return true;
}

QHash<QString, QObject *> NuvWebView::bridges() const
{
    return m_channel->registeredObjects();
}

void NuvWebView::setTheme(int theme)
{
    m_theme = theme;
    page()->setBackgroundColor(theme == 1 ? QColor(QStringLiteral("#1f1f1f")) : QColor(Qt::white));
}

bool NuvWebView::hasBridges() const
{
    return !m_channel->registeredObjects().isEmpty();
}

bool NuvWebView::bridgesAttached() const
{
    return m_attached;
}

bool NuvWebView::isTrustedUrl(const QUrl &url)
{
    if (!isWebScheme(url))
        return false;
    return sameOrigin(url, QUrl(NuvBaseUrls::webBase())) || sameOrigin(url, QUrl(NuvBaseUrls::dynamicCdnBase()));
}

bool NuvWebView::acceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    const bool trusted = isTrustedUrl(url);
    if (isMainFrame) {
        if (trusted) {
            // Before the document exists, so that its scripts find the channel.
            if (hasBridges())
                attachChannelForNewPage();
            else
                attachBridges(false);
            return true;
        }
        // A refused navigation leaves the page shown now (and its bridges) as it is.
        if (isWebScheme(url)) {
            openExternally(url);
            return false;
        }
        // setHtml and about:blank are the client's own; a page cannot navigate the top frame to
        // data: (the engine refuses it), and other schemes never load here.
        const bool programmatic = type == QWebEnginePage::NavigationTypeTyped;
        if (isBlank(url) || (programmatic && url.scheme() == QLatin1String("data"))) {
            attachBridges(false);
            return true;
        }
        qCInfo(nuvWidgetsLog).noquote() << "web view: refused a page of scheme" << url.scheme();
        return false;
    }
    if (trusted || isBlank(url) || !hasBridges())
        return true;
    qCInfo(nuvWidgetsLog).noquote() << "web view: refused a frame of" << origin(url) << "beside bridges";
    return false;
}

void NuvWebView::openExternally(const QUrl &url)
{
    qCInfo(nuvWidgetsLog).noquote() << "web view: opening a page of" << origin(url) << "in the system browser";
    NuvModal::openExternalUrl(url);
    emit externalUrlOpened(url);
}

void NuvWebView::attachChannelForNewPage()
{
    if (m_attached) {
        // A new document gets a channel of its own: the signals the page before subscribed to go
        // with it (one channel keeps a signal connected once, for every page it ever served), so
        // a bridge hears when the new page subscribes.
        auto *fresh = new QWebChannel(this);
        fresh->registerObjects(m_channel->registeredObjects());
        page()->setWebChannel(fresh);
        m_channel->deleteLater();
        m_channel = fresh;
    } else {
        attachBridges(true);
    }
    emit signalPageChannelAttached();
}

void NuvWebView::attachBridges(bool attach)
{
    if (attach == m_attached)
        return;
    m_attached = attach;
    page()->setWebChannel(attach ? m_channel : nullptr);
}
