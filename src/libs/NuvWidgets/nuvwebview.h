#pragma once

#include "CefControl/qcefwebview.h"

#include <QHash>
#include <QString>
#include <QUrl>

class QWebChannel;

// The client's web view. Native bridges (objects a page script reaches through QWebChannel) are
// given only to pages of our own services: a page whose scheme, host and port are those of the
// web base or of the dynamic base. In any view, a page of another address is not loaded: a
// top-level navigation to it opens in the system browser (NuvModal::openExternalUrl), a frame of
// it is refused while the view has bridges, and a new window a page asks for goes to the system
// browser too. Other schemes (file, data, javascript) are not loaded, except about:blank and
// content the client itself sets.
class NuvWebView : public QCefWebView
{
    Q_OBJECT
public:
    enum Theme {
        ThemeLight = 0,
        ThemeDark = 1,
    };
    Q_ENUM(Theme)

    explicit NuvWebView(QWidget *parent = nullptr);
    ~NuvWebView() override;

    // Registers the object under the name for our own pages; the view does not own it. False when
    // the name is taken or empty, or the object is null.
    bool addBridge(QObject *bridge, const QString &name);
    // The same, under the name the report windows use.
    bool registerObject(QObject *bridge, const QString &name) { return addBridge(bridge, name); }
    // The names registered so far and the object of each.
    QHash<QString, QObject *> bridges() const;
    bool hasBridges() const;
    // Whether the page shown now can reach the bridges.
    bool bridgesAttached() const;

    // Whether the address belongs to our own services (see above).
    static bool isTrustedUrl(const QUrl &url);

    // 0 light, 1 dark: the page's background while it loads.
    void setTheme(int theme);
    int theme() const { return m_theme; }
    // The course whose pages the view shows (decimal), kept for the pages' bridges.
    void setCourseId(const QString &courseId) { m_courseId = courseId; }
    QString courseId() const { return m_courseId; }
    QCefWebPage *webPage() const { return page(); }

signals:
    // A top-level navigation that was sent to the system browser instead.
    void externalUrlOpened(const QUrl &url);
    // The end of a load attempt, whether the page loaded or not.
    void signalPageLoadFinished();
    // A page of our own is about to load with the bridges, on a channel of its own: until the page
    // subscribes to a bridge's signal (the bridge hears it as connectNotify), that signal reaches
    // no page.
    void signalPageChannelAttached();

private:
    bool acceptNavigation(const QUrl &url, int type, bool isMainFrame);
    void openExternally(const QUrl &url);
    void attachBridges(bool attach);
    void attachChannelForNewPage();

    QWebChannel *m_channel = nullptr;
    bool m_attached = false;
    int m_theme = 0;
    QString m_courseId;
};
