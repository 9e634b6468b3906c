/*
 * Stacks a line, the form, a second line and the button bar in one column, and keeps the form's
 * height in step with the window. The constructor creates the form first, because the layout code
 * places it and then waits on its ready future. After that, a resize hands the form the height
 * left over, and callers work with the form and the bar through the getters. The spinner is a
 * sibling of the content, so showing or hiding it also changes the stacking order.
 */
#include "lmscreateclassviewnew.h"

#include "lmscreateclassleftpartviewnew.h"

#include "asyncfuture/asyncfuture.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "nuvcourselog/nuvcourselog.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char kSplitterStyle[] = "background-color:#F2F2F2";
} // namespace

LMSCreateClassViewNew::LMSCreateClassViewNew(QWidget *parent)
    : ViewBase(parent)
{
    m_leftPartView = new LMSCreateClassLeftPartViewNew(LMSCreateClassLeftPartViewNew::ClassForm, this);
    initLayout();
}

LMSCreateClassViewNew::~LMSCreateClassViewNew()
{
    qCInfo(nuvCourseLog) << "destroy";
}

void LMSCreateClassViewNew::initLayout()
{
    // Created before the content widget, the spinner starts below it in the stacking order, which
    // is why showLoading has to raise it.
    m_spinner = new WaitingSpinnerWidget(this, true, true);

    m_rootLayout = CommonViewUtils::createVLayoutFunc(this, 0, 0, 0, 0, 0);
    m_contentWidget = CommonViewUtils::createWidgetFunc(this, QString(), 0, 0, 0, 0, 0, 0);
    m_contentLayout = CommonViewUtils::createVLayoutFunc(m_contentWidget, 0, 0, 0, 0, 0);

    m_topSplitter =
        CommonViewUtils::createLabelFunc(m_contentWidget, QStringLiteral("topSplitter"), 0, 1, false, QString());

    // The holder starts as a child of this view; adding it to the content layout below moves it
    // under the content widget.
    m_formHolder = CommonViewUtils::createWidgetFunc(this, QString(), 0, 0, 0, 0, 0, 0);
    m_formHolderLayout = CommonViewUtils::createHLayoutFunc(m_formHolder, 0, 0, 0, 0, 0);
    m_formHolderLayout->addWidget(m_leftPartView);

    m_bottomSplitter =
        CommonViewUtils::createLabelFunc(m_contentWidget, QStringLiteral("bottomSplitter"), 0, 1, false, QString());
    m_bottomButtonGroup = new CreateClassBottomButtonGroup(m_contentWidget);

    m_contentLayout->addWidget(m_topSplitter);
    m_contentLayout->addWidget(m_formHolder);
    m_contentLayout->addWidget(m_bottomSplitter);
    m_contentLayout->addWidget(m_bottomButtonGroup);
    m_rootLayout->addWidget(m_contentWidget);

    initStyle();
    initReadiness();
}

void LMSCreateClassViewNew::initStyle()
{
    m_topSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    m_bottomSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
}

void LMSCreateClassViewNew::initReadiness()
{
    // The container is ready with its form; the continuation dies with the container.
    AsyncFuture::observe(m_leftPartView->getUIInitializedFuture()).subscribe(this, [this] { finishUIInitialized(); });
}

// For example, with lines of 1 and a bar minimum of 60, a height of 700 leaves the form 638. The
// bar counts with its minimum height, which does not depend on its current geometry.
void LMSCreateClassViewNew::resizeEvent(QResizeEvent *event)
{
    ViewBase::resizeEvent(event);
    // The dialog leaves the form less than its height above the bar: the bar must not cover it.
    m_leftPartView->fitToHeight(height() - m_topSplitter->height() - m_bottomSplitter->height()
                                - m_bottomButtonGroup->minimumHeight());
}

// The form stays owned by this container's widget tree and dies with it, so callers must not
// delete it.
LMSCreateClassLeftPartViewNew *LMSCreateClassViewNew::getLeftPartView() const
{
    return m_leftPartView;
}

CreateClassBottomButtonGroup *LMSCreateClassViewNew::getBottomButtonGroup() const
{
    return m_bottomButtonGroup;
}

NuvWebView *LMSCreateClassViewNew::getWebView() const
{
    return m_webView;
}

void LMSCreateClassViewNew::showLoading(const QString &text)
{
    m_spinner->setText(text, false);
    m_spinner->start();
    m_spinner->raise();
}

void LMSCreateClassViewNew::stopLoading()
{
    m_spinner->stop();
    // Back under the content, the spinner cannot cover the form or take its clicks.
    m_spinner->lower();
}
