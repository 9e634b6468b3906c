#include "lmscreatekejieviewnew.h"

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "asyncfuture/asyncfuture.h"

#include <QLabel>
#include <QVBoxLayout>


namespace {
const char kSplitterStyle[] = "background-color:#F2F2F2";
} // namespace

LMSCreateKeJieViewNew::LMSCreateKeJieViewNew(QWidget *parent)
    : ViewBase(parent)
{
    setObjectName(QStringLiteral("LMSCreateKeJieViewNew"));
    m_topPartView = new LMSCreateClassLeftPartViewNew(LMSCreateClassLeftPartViewNew::LessonForm, this);
    // Taken now: the future stays valid (and is cancelled) when the form goes before it is ready.
    m_formReady = m_topPartView->getUIInitializedFuture();
    AsyncFuture::observe(m_formReady).subscribe(this, [this] { finishUIInitialized(); });

    QVBoxLayout *layout = CommonViewUtils::createVLayoutFunc(this, 0, 0, 0, 0, 0);
    m_topSplitter = CommonViewUtils::createLabelFunc(this, QStringLiteral("topSplitter"), 0, 1, false, QString());
    m_bottomSplitter =
        CommonViewUtils::createLabelFunc(this, QStringLiteral("bottomSplitter"), 0, 1, false, QString());
    m_topSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    m_bottomSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    m_bottomButtonGroup = new CreateClassBottomButtonGroup(this);
    m_bottomButtonGroup->setSaveDraftBtnVisible(false);
    // Clickable, so that the user learns that nothing is saved yet rather than meeting a button
    // that never wakes up.
    m_bottomButtonGroup->setPublishBtnEnabled(true);
    layout->addWidget(m_topSplitter);
    layout->addWidget(m_topPartView, 1);
    layout->addWidget(m_bottomSplitter);
    layout->addWidget(m_bottomButtonGroup);
    connect(m_bottomButtonGroup, &CreateClassBottomButtonGroup::signalBtnPublishClicked, this,
            &LMSCreateKeJieViewNew::onPublishClicked);
}

LMSCreateKeJieViewNew::~LMSCreateKeJieViewNew() = default;

LMSCreateClassLeftPartViewNew *LMSCreateKeJieViewNew::getTopPartView() const
{
    return m_topPartView;
}

CreateClassBottomButtonGroup *LMSCreateKeJieViewNew::getBottomButtonGroup() const
{
    return m_bottomButtonGroup;
}

QFuture<void> LMSCreateKeJieViewNew::getUIInitializedFuture()
{
    return m_formReady;
}

void LMSCreateKeJieViewNew::resizeEvent(QResizeEvent *event)
{
    ViewBase::resizeEvent(event);
    fitFormHeight();
}

void LMSCreateKeJieViewNew::fitFormHeight()
{
    if (!m_topPartView)
        return;
    m_topPartView->fitToHeight(height() - m_topSplitter->height() - m_bottomSplitter->height()
                               - m_bottomButtonGroup->minimumHeight());
}

void LMSCreateKeJieViewNew::onPublishClicked()
{
    // Saving a lesson comes with its own change: the user is told, and nothing is sent.
    ThemeMessageBox<1>::information(this, NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                    qtTrId("ID_lesson_SaveNotBuiltYet"), QMessageBox::Ok, QMessageBox::NoButton);
}
