/*
 * Shows a web page in a frameless window and ties the page to the title bar around it: title text,
 * back button and share button. The constructor does all the wiring; the caller then gives an
 * address to loadUrl and calls one of the two show methods. Links clicked in the page come to
 * openLink, which opens another window of this class or hands the address to the browser. Sharing
 * works from m_loadedUrl, stored by loadUrl, and from m_lesson, which supplies the ids for
 * tracking.
 */
#include "lessonreportwidget.h"

#include "lessonreportbrige.h"
#include "nuvcourselog/nuvcourselog.h"
#include "ui_lessonreportwidget.h"

#include "CefControl/qcefwebpage.h"
#include "NuvCommon/sharetochattool.h"
#include "NuvHomework/webgroupbridge.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/framelessmanager.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvwebview.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QStyle>

LessonReportWidget::LessonReportWidget(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QWidget *parent,
                                       bool hideShare)
    : QWidget(parent)
    , ui(new Ui::LessonReportWidget)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the two ids are copied, into an object of this window's own, so later changes to the
    // caller's lesson do not show here. Without a lesson m_lesson stays null and tracking reports
    // 0 for both ids.
    if (lesson) {
        m_lesson = QSharedPointer<NuvEngine::SnapshotLesson>::create();
        m_lesson->schoolId = lesson->schoolId;
        m_lesson->courseId = lesson->courseId;
    }
    NuvUtils::styleBold(ui->label_filename);

    QAction *back = ui->widget->pageAction(QWebEnginePage::Back);
    ui->btn_back->addAction(back);
    connect(ui->btn_back, &QPushButton::clicked, back, &QAction::trigger);

    connect(ui->btn_share, &QPushButton::clicked, this, &LessonReportWidget::onShareLessonReport);
    ui->btn_share->setVisible(!hideShare);
    ui->separateLineTitle->setVisible(!hideShare);
    if (hideShare)
        ui->widget_title->setStyleSheet(QStringLiteral("border: none;"));

    QCefWebPage *page = ui->widget->webPage();
    QPointer<LessonReportWidget> self(this);
    // The flag is ignored because updateBackButton reads the state of the back action itself.
    connect(page, &QCefWebPage::loadingStateChanged, this, [self](bool) {
        if (self)
            self->updateBackButton();
    });
    connect(page, &QWebEnginePage::loadFinished, this, &LessonReportWidget::loadFinished);
    updateBackButton();

    ui->widget->setTheme(0);
    connect(ui->widget, &QWebEngineView::titleChanged, ui->label_filename, &ElidedLabel::setText);

    page->setOpenLinkPolicy(QCefWebPage::DelegateAllLinks);
    connect(page, &QCefWebPage::linkClicked, this, &LessonReportWidget::openLink);

    // The view does not own its bridges: they go with the window.
    auto *reportBridge = new LessonReportBrige(ui->widget);
    auto *groupBridge = new WebGroupBridge(ui->widget, nullptr);
    reportBridge->setParent(this);
    groupBridge->setParent(this);
    ui->widget->registerObject(reportBridge, QStringLiteral("lessonReport"));
    ui->widget->registerObject(groupBridge, QStringLiteral("group"));

    // windowHandle() is null until the widget has a native window, so this has to come before
    // addWindow.
    FramelessManager::createWindowHandle(this);
    FramelessManager::Options options;
    // The layout has not run yet, so height() would not be the final value here; the maximum
    // height is already set by the form.
    options.titleBarHeight = ui->widget_title->maximumHeight();
    options.banDoubleClickMaximize = false;
    options.resizable = true;
    FramelessManager::addWindow(windowHandle(), options);
}

LessonReportWidget::~LessonReportWidget()
{
    delete ui;
}

NuvWebView *LessonReportWidget::webView() const
{
    return ui->widget;
}

void LessonReportWidget::loadUrl(const QUrl &url)
{
    m_loadedUrl = url;
    ui->widget->load(url, QString());
}

void LessonReportWidget::showCentered(QWidget *target)
{
    if (target) {
        // The target must be a top-level window, whose geometry is in screen coordinates. For a
        // target at (100, 100) of 800x600 and this window at 400x300, the centres are (499, 399)
        // and (199, 149), so the window moves to (320, 270).
        move(target->geometry().center() - rect().center() + QPoint(kShowOffset, kShowOffset));
        connect(target, &QObject::destroyed, this, &QWidget::close);
    }
    NuvModal::show(this);
}

void LessonReportWidget::showFixedSizeCentered(QWidget *target, const QSize &size)
{
    ui->btn_max->hide();
    if (target) {
        // Works from the size passed in, since setFixedSize comes later and rect() still has the
        // old size. With a target at (100, 100) of 800x600 and a size of 400x300 the window lands
        // at (279, 229).
        const QPoint p = target->geometry().center() - QPoint(size.width() / 2, size.height() / 2);
        move(p - QPoint(kShowOffset, kShowOffset));
        connect(target, &QObject::destroyed, this, &QWidget::close);
    }
    setFixedSize(size);
    NuvModal::show(this);
}

void LessonReportWidget::changeEvent(QEvent *event)
{
    // The icon follows the window state, so it is also right when the change did not come from
    // onShowMaximized.
    if (event->type() == QEvent::WindowStateChange)
        updateMaxButtonIcon(windowState() == Qt::WindowMaximized);
}

void LessonReportWidget::onShowMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void LessonReportWidget::openLink(const QUrl &url)
{
    // Only pages of our own services get a window with bridges; the rest go to the browser.
    if (!NuvWebView::isTrustedUrl(url)) {
        NuvModal::openExternalUrl(url);
        return;
    }
    // The new window has no parent and deletes itself on close. It is shown over this one, so it
    // also closes when this one is destroyed.
    auto *next = new LessonReportWidget(m_lesson, nullptr, false);
    next->loadUrl(url);
    next->showCentered(window());
}

void LessonReportWidget::updateMaxButtonIcon(bool isMax)
{
    ui->btn_max->setProperty("maxed", isMax);
    // Style sheet rules that test a property are not applied again when the property changes;
    // taking the style off and putting it back forces that.
    ui->btn_max->style()->unpolish(ui->btn_max);
    ui->btn_max->style()->polish(ui->btn_max);
    ui->btn_max->update();
}

void LessonReportWidget::loadFinished(bool ok)
{
    Q_UNUSED(ok)
    updateBackButton();
}

void LessonReportWidget::updateBackButton()
{
    ui->btn_back->setVisible(ui->widget->pageAction(QWebEnginePage::Back)->isEnabled());
}

void LessonReportWidget::onShareLessonReport()
{
    const QMap<QString, QVariant> params{
        {QStringLiteral("sharing_platform"), QStringLiteral("Velunar")},
        {QStringLiteral("school_id"), m_lesson ? m_lesson->schoolId : 0},
        {QStringLiteral("course_id"), m_lesson ? m_lesson->courseId : 0},
    };
    // Tracked before the address is checked, so a click counts even when nothing is shared.
    NuvTrack::instance()->track(QStringLiteral("ShareTeachingReport"), params);
    qCInfo(nuvCourseLog) << "NuvTrack ShareTeachingReport";
    // The address this window was given, never a page it went on to, and only one of ours.
    if (!NuvWebView::isTrustedUrl(m_loadedUrl)) {
        qCInfo(nuvCourseLog) << "report share: the address is not one of ours, nothing shared";
        return;
    }
    ShareToChatTool::instance()->shareText(m_loadedUrl.toString(), this);
}
