/*
 * Puts a custom title bar, a web view and a waiting spinner together into one window and keeps a
 * few texts for the pages shown in it. The constructor wires the parts; changeToFloatWindow and
 * setEmbedded then reshape the finished window. loadUrl starts the spinner, and either a page's
 * own report through onLoadingStateChange or the view's loadFinished ends it. Key data and
 * course-operation data are set separately but share one signal, so a receiver gets the whole kept
 * state each time.
 */
#include "lmswebwindow.h"

#include "CefControl/qcefwebpage.h"
#include "NuvWidgets/icustomedtitlebar.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvwebview.h"
#include "NuvWidgets/titlebarview.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QBoxLayout>
#include <QEvent>
#include <QJsonValue>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace {

const int kDefaultTitleHeight = 50;

// "<a><separator><b>" as two numbers; false when it is not that.
bool parsePair(const QString &text, QChar separator, int &first, int &second)
{
    // With '*', "800*600" gives 800 and 600. "800" and "1*2*3" fail before the outputs are
    // touched, but "800*x" fails after they are written, so a caller must test the result before
    // using them.
    const QStringList parts = text.split(separator);
    if (parts.size() != 2)
        return false;
    bool firstOk = false;
    bool secondOk = false;
    first = parts.at(0).trimmed().toInt(&firstOk);
    second = parts.at(1).trimmed().toInt(&secondOk);
    return firstOk && secondOk;
}

} // namespace

LMSWebWindow::LMSWebWindow(int theme, QWidget *parent, bool inClassroom, bool deleteOnClose)
    : NuvCustomNormalWindow(parent, nullptr, kDefaultTitleHeight, false)
    , m_theme(theme)
    , m_inClassroom(inClassroom)
{
    setObjectName(QStringLiteral("LMSWebWindow"));
    // With this set, close() also schedules the window's deletion.
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);

    // Close, minimize and maximize only: the page brings its own tools.
    const int buttons = (1 << ICustomedTitleBar::EnCloseButton) | (1 << ICustomedTitleBar::EnMinimizeButton)
                        | (1 << ICustomedTitleBar::EnMaximizeButton);
    // The mask holds one bit per button, at the position of its enum value.
    m_titleBar = new TitleBarView(this, 24, 16, buttons);
    // Lets eventFilter see the double clicks on the title bar.
    m_titleBar->installEventFilter(this);
    // A page's title never widens the window: the label takes the room that is left.
    if (auto *title = m_titleBar->findChild<QLabel *>(QStringLiteral("titleBarTitle"))) {
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (auto *layout = qobject_cast<QBoxLayout *>(m_titleBar->layout())) {
            layout->setStretchFactor(title, 1);
            // A spacer right after the title would share the free width with it; stretch 0 leaves
            // that width to the label.
            const int next = layout->indexOf(title) + 1;
            if (next < layout->count() && layout->itemAt(next)->spacerItem())
                layout->setStretch(next, 0);
        }
    }
    connect(m_titleBar, &ICustomedTitleBar::signalBtnClicked, this, [this](int button, const QVariant &) {
        if (button == ICustomedTitleBar::EnCloseButton) {
            closeWindow();
        } else if (button == ICustomedTitleBar::EnMinimizeButton) {
            showMinimized();
        } else if (button == ICustomedTitleBar::EnMaximizeButton) {
            isMaximized() ? showNormal() : showMaximized();
        }
    });
    setTitleBar(m_titleBar);

    m_webView = new NuvWebView(this);
    setCenterWidget(m_webView);
    connect(m_webView, &QWebEngineView::titleChanged, this, [this](const QString &title) {
        m_titleBar->setTitleText(title);
        setWindowTitle(title);
    });
    m_spinner = new WaitingSpinnerWidget(m_webView, true, false);
    // A page without a bridge never reports its loading itself; a failed load ends it too.
    connect(m_webView->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // A successful load with bridges changes nothing here: the spinner runs on until the page
        // reports through its bridge.
        if (!ok || !m_webView->hasBridges())
            onLoadingStateChange(false);
    });
}

LMSWebWindow::~LMSWebWindow() = default;

void LMSWebWindow::changeToFloatWindow(const QJsonObject &config)
{
    // A key that is missing or of another JSON type takes its default below: 50 for the title
    // height, false for the flags.
    m_config = config;
    m_titleBar->setFixedHeight(config.value(QStringLiteral("titleHeight")).toInt(kDefaultTitleHeight));
    // Application modality wins when both keys are true. Qt applies a new modality only when the
    // window is next shown, so configure before showing.
    if (config.value(QStringLiteral("applicationModality")).toBool(false))
        setWindowModality(Qt::ApplicationModal);
    else if (config.value(QStringLiteral("windowModality")).toBool(false))
        setWindowModality(Qt::WindowModal);
    else
        setWindowModality(Qt::NonModal);
    m_stretchable = config.value(QStringLiteral("windowStretchable")).toBool(false);
    m_banDoubleClickMaximize = config.value(QStringLiteral("banDbclickSwitchNormalMax")).toBool(false);
    if (config.value(QStringLiteral("useNativeCloseButton")).toBool(false)) {
        // Qt hides a window whose flags change; it has to be shown again afterwards, as
        // raiseAndShow does.
        setWindowFlag(Qt::FramelessWindowHint, false);
        m_titleBar->setVisibility(ICustomedTitleBar::EnCloseButton, false);
    }
    int width = 0;
    int height = 0;
    // Both numbers must be positive: "0*600" parses but leaves the size as it was.
    if (parsePair(config.value(QStringLiteral("size")).toString(), QLatin1Char('*'), width, height) && width > 0
        && height > 0)
        resize(width, height);
    if (config.value(QStringLiteral("centerPosition")).toString() == QLatin1String("parent") && parentWidget()) {
        // Uses the size set just above, so the centring has to come after the resize.
        QRect geometry(QPoint(0, 0), size());
        geometry.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(geometry.topLeft());
    }
}

QJsonObject LMSWebWindow::floatWindowConfig() const
{
    return m_config;
}

bool LMSWebWindow::isStretchable() const
{
    return m_stretchable;
}

NuvWebView *LMSWebWindow::webView() const
{
    return m_webView;
}

bool LMSWebWindow::addWebBridge(QObject *bridge, const QString &name)
{
    return m_webView->addBridge(bridge, name);
}

void LMSWebWindow::loadUrl(const QUrl &url)
{
    // Started before the load, so that the end of the load, however early, finds it running and
    // can stop it.
    m_spinner->start();
    m_webView->load(url);
}

void LMSWebWindow::loadUrl(const QString &url)
{
    loadUrl(QUrl(url));
}

void LMSWebWindow::raiseAndShow(bool maximized)
{
    NuvModal::show(this);
    if (maximized)
        showMaximized();
    raise();
    activateWindow();
}

int LMSWebWindow::theme() const
{
    return m_theme;
}

void LMSWebWindow::setTheme(int theme)
{
    m_theme = theme;
    m_webView->setTheme(theme);
}

void LMSWebWindow::reInitializeBizInfo(const QString &schoolId, const QString &courseId, bool inClassroom)
{
    // Only stored: no signal goes out and the page shown is not reloaded.
    m_bizSchoolId = schoolId;
    m_bizCourseId = courseId;
    m_inClassroom = inClassroom;
}

void LMSWebWindow::startTimerForCloseBtn(int ms)
{
    // The page's header carries its own close control; ours comes back once the page had time.
    m_titleBar->setVisibility(ICustomedTitleBar::EnCloseButton, false);
    // One timer serves all calls, so a later call restarts the wait: 3000 ms asked at 0 and again
    // at 2000 shows the button at 5000.
    if (!m_closeBtnTimer) {
        m_closeBtnTimer = new QTimer(this);
        m_closeBtnTimer->setSingleShot(true);
        connect(m_closeBtnTimer, &QTimer::timeout, this,
                [this] { m_titleBar->setVisibility(ICustomedTitleBar::EnCloseButton, true); });
    }
    // A negative time counts as 0, which shows the button on the next pass of the event loop.
    m_closeBtnTimer->start(qMax(0, ms));
}

bool LMSWebWindow::isCloseBtnShown() const
{
    // Read from the timer, not from the button: false only while a wait is running, true before
    // the first one.
    return !m_closeBtnTimer || !m_closeBtnTimer->isActive();
}

bool LMSWebWindow::isInClassroom() const
{
    return m_inClassroom;
}

void LMSWebWindow::setIsInClassroom(bool inClassroom)
{
    m_inClassroom = inClassroom;
}

void LMSWebWindow::setCbKeyData(const QString &keyData, const QString &extra)
{
    m_cbKeyData = keyData;
    m_cbKeyExtra = extra;
    // Sent on every call, even with equal values; the course-operation texts go along as last set.
    emit signalCbKeyData(QString(), m_cbKeyData, m_cbKeyExtra, m_courseOpData, m_courseOpResponse);
}

void LMSWebWindow::setCourseOpData(const QString &opData, const QString &response)
{
    m_courseOpData = opData;
    m_courseOpResponse = response;
    emit signalCbKeyData(QString(), m_cbKeyData, m_cbKeyExtra, m_courseOpData, m_courseOpResponse);
}

void LMSWebWindow::setEmbedded(bool embedded)
{
    m_embedded = embedded;
    m_titleBar->setVisible(!embedded);
    // Replaces all the flags, including a frame chosen by changeToFloatWindow, and hides a visible
    // window, so the caller shows it again. Qt::Widget makes a child only when there is a parent;
    // without one it stays a top-level window.
    setWindowFlags(embedded ? Qt::Widget : (Qt::Window | Qt::FramelessWindowHint));
}

void LMSWebWindow::closeWindow()
{
    hide();
    // A hidden window still gets its close event. With delete-on-close the object is then due for
    // deletion, so nothing should use it after this.
    close();
}

void LMSWebWindow::onLoadingStateChange(bool loading)
{
    if (loading)
        m_spinner->start();
    else
        m_spinner->stop();
}

bool LMSWebWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is consumed here so that the base class does not act on it as well. With
    // the ban set it goes to the base class like other events.
    if (watched == m_titleBar && event->type() == QEvent::MouseButtonDblClick && !m_banDoubleClickMaximize) {
        isMaximized() ? showNormal() : showMaximized();
        return true;
    }
    return NuvCustomNormalWindow::eventFilter(watched, event);
}
