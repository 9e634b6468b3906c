/*
 * Wraps a form set by the subclass in the shared frame and ties its own ready future to the
 * form's, so setTopPartView has to come before initUI.
 */
#include "commoncreateclassbuilderview.h"

#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"

CommonCreateClassBuilderView::CommonCreateClassBuilderView(QWidget *parent)
    : LoadingViewBase(parent)
{
}

CommonCreateClassBuilderView::~CommonCreateClassBuilderView() = default;

CreateClassBottomButtonGroup *CommonCreateClassBuilderView::getBottomButtonGroup() const
{
    return m_frame.bottomButtonGroup;
}

LMSCreateClassLeftPartView *CommonCreateClassBuilderView::topPartView() const
{
    return m_topPartView;
}

QFuture<void> CommonCreateClassBuilderView::getUIInitializedFuture()
{
    return m_ready.future();
}

void CommonCreateClassBuilderView::setTopPartView(LMSCreateClassLeftPartView *topPart)
{
    m_topPartView = topPart;
}

void CommonCreateClassBuilderView::initUI()
{
    m_frame = buildCreateClassFrame(this, m_topPartView, qtTrId("ID_Create"));
    initUIStyle();
}

// Without a form nothing would ever complete the future, so it is cancelled and its waiters aren't
// left hanging.
void CommonCreateClassBuilderView::initUIStyle()
{
    if (m_topPartView)
        followFormReadiness(this, m_topPartView->getUIInitializedFuture(), m_ready);
    else
        m_ready.cancel();
}
