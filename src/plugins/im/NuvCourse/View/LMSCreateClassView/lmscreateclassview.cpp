/*
 * Assembles the dialog content as nested layouts: a root column holds a line, the content row, a
 * second line and the button bar, and the row holds the form and the web view. The getters lend
 * these widgets to outside code, which connects and fills them; ownership stays in the widget
 * tree. The spinner stays outside the layouts so that it can cover everything. Readiness is passed
 * on from the form's future.
 */
#include "lmscreateclassview.h"

#include "lmscreateclassleftpartview.h"

#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "nuvcourselog/nuvcourselog.h"

#include "asyncfuture/asyncfuture.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/nuvwebview.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const int kWebViewWidth = 334;
const int kWebViewHeight = 579;
const char kSplitterStyle[] = "background-color:#F2F2F2";
} // namespace

LMSCreateClassView::LMSCreateClassView(QWidget *parent)
    : ViewBase(parent)
{
    m_leftPartView = new LMSCreateClassLeftPartView(this);

    // The root widget is created later and so is stacked above the spinner. showLoading()
    // therefore has to raise the spinner, and stopLoading() lowers it again.
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);

    m_rootWidget = new QWidget(this);
    auto *rootLayout = new QVBoxLayout(m_rootWidget);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    m_topSplitter = CommonViewUtils::createLabelFunc(m_rootWidget, QStringLiteral("topSplitter"), 0, 1, false,
                                                     QString());

    m_contentRow = new QWidget(this);
    auto *contentLayout = new QHBoxLayout(m_contentRow);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_webView = new NuvWebView(m_contentRow);
    // Adding the form to this layout makes m_contentRow its parent in place of the view.
    contentLayout->addWidget(m_leftPartView);
    contentLayout->addWidget(m_webView);

    m_bottomSplitter = CommonViewUtils::createLabelFunc(m_rootWidget, QStringLiteral("bottomSplitter"), 0, 1,
                                                        false, QString());
    m_bottomButtonGroup = new CreateClassBottomButtonGroup(m_rootWidget);
    rootLayout->addWidget(m_topSplitter);
    rootLayout->addWidget(m_contentRow);
    rootLayout->addWidget(m_bottomSplitter);
    rootLayout->addWidget(m_bottomButtonGroup);
    m_mainLayout->addWidget(m_rootWidget);

    // Readiness: the container is ready once its form has applied its style sheet.
    m_webView->setFixedSize(kWebViewWidth, kWebViewHeight);
    m_topSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    m_bottomSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    // Subscribed last, so that the view is fully built when it reports ready, even if the form's
    // future has already finished.
    AsyncFuture::observe(m_leftPartView->getUIInitializedFuture()).subscribe(this, [this] {
        finishUIInitialized();
    });
}

LMSCreateClassView::~LMSCreateClassView()
{
    qCInfo(nuvCourseLog) << "LMSCreateClassView destroy";
}

LMSCreateClassLeftPartView *LMSCreateClassView::getLeftPartView() const
{
    return m_leftPartView;
}

NuvWebView *LMSCreateClassView::getWebView() const
{
    return m_webView;
}

CreateClassBottomButtonGroup *LMSCreateClassView::getBottomButtonGroup() const
{
    return m_bottomButtonGroup;
}

void LMSCreateClassView::showLoading(const QString &text)
{
    // The guarded pointer is null once the spinner is deleted; the call then does nothing.
    if (!m_spinner)
        return;
    m_spinner->setText(text, false);
    m_spinner->start();
    m_spinner->raise();
}

void LMSCreateClassView::stopLoading()
{
    if (!m_spinner)
        return;
    m_spinner->stop();
    m_spinner->lower();
}
