#include "commoncreateclassbuilderviewnew.h"

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>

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
    if (!m_topPartView || !m_frame.bottomButtonGroup)
        return;
    const int room = height() - m_frame.topSplitter->height() - m_frame.bottomSplitter->height()
                     - m_frame.bottomButtonGroup->sizeHint().height();
    if (room <= 0 || room == m_topPartView->height())
        return;
    m_topPartView->setFixedHeight(room);
    // The form's own scrolling page keeps the height it was built with unless told.
    if (auto *page = m_topPartView->findChild<QScrollArea *>(QStringLiteral("scrollArea")))
        page->setFixedHeight(room);
}
