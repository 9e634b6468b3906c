/*
 * Wraps the subclass's form in the shared frame, passes on its readiness, and refits the form's
 * height on each resize; setTopPartView has to come before initUI.
 */
#include "commoncreateclassbuilderviewnew.h"

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include <QLabel>
#include <QResizeEvent>

CommonCreateClassBuilderViewNew::CommonCreateClassBuilderViewNew(QWidget *parent)
    : LoadingViewBase(parent)
{
}

CommonCreateClassBuilderViewNew::~CommonCreateClassBuilderViewNew() = default;

CreateClassBottomButtonGroup *CommonCreateClassBuilderViewNew::getBottomButtonGroup() const
{
    return m_frame.bottomButtonGroup;
}

LMSCreateClassLeftPartViewNew *CommonCreateClassBuilderViewNew::topPartView() const
{
    return m_topPartView;
}

QFuture<void> CommonCreateClassBuilderViewNew::getUIInitializedFuture()
{
    return m_ready.future();
}

void CommonCreateClassBuilderViewNew::setTopPartView(LMSCreateClassLeftPartViewNew *topPart)
{
    m_topPartView = topPart;
}

void CommonCreateClassBuilderViewNew::initUI()
{
    m_frame = buildCreateClassFrame(this, m_topPartView, qtTrId("ID_lmsCreateCourse_PublishNow"));
    initUIStyle();
}

void CommonCreateClassBuilderViewNew::initUIStyle()
{
    // With no form to follow, the future is cancelled rather than left pending.
    if (m_topPartView)
        followFormReadiness(this, m_topPartView->getUIInitializedFuture(), m_ready);
    else
        m_ready.cancel();
}

void CommonCreateClassBuilderViewNew::resizeEvent(QResizeEvent *event)
{
    LoadingViewBase::resizeEvent(event);
    fitFormHeight();
}

void CommonCreateClassBuilderViewNew::fitFormHeight()
{
    // A resize can arrive before initUI has built the frame or after the form has gone. The bar's
    // test covers the two lines as well, which come from the same frame. In a 600 pixel view with
    // 1 pixel lines and a bar minimum of 50, the form gets 548.
    if (!m_topPartView || !m_frame.bottomButtonGroup)
        return;
    // The bar's minimum, not its size hint: the bar is laid out taller than it hints.
    m_topPartView->fitToHeight(height() - m_frame.topSplitter->height() - m_frame.bottomSplitter->height()
                               - m_frame.bottomButtonGroup->minimumHeight());
}
