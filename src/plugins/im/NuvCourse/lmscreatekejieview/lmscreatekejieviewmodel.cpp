#include "lmscreatekejieviewmodel.h"

#include "lmscreatekejietoppartviewnew.h"
#include "lmscreatekejieviewnew.h"

#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

LMSCreateKeJieViewModel::LMSCreateKeJieViewModel(LMSCreateKeJieViewNew *view, ModelBase *model, QObject *parent)
    : CreateClassViewModel(view ? view->getTopPartView() : nullptr, model, parent)
    , m_lessonView(view)
    , m_lessonModel(dynamic_cast<LMSCreateKeJieModel *>(model))
{
    wireBottomButtons();
    wireLoading();
}

LMSCreateKeJieViewModel::~LMSCreateKeJieViewModel() = default;

LMSCreateKeJieViewNew *LMSCreateKeJieViewModel::lessonView() const
{
    return m_lessonView;
}

void LMSCreateKeJieViewModel::wireBottomButtons()
{
    if (!m_lessonView || !m_lessonView->getBottomButtonGroup())
        return;
    CreateClassBottomButtonGroup *buttons = m_lessonView->getBottomButtonGroup();
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnPublishClicked, this, [this] {
        if (m_lessonModel)
            m_lessonModel->submit();
    });
    // The draft button is the cancel button of this form.
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnSaveDraftClicked, this, [this] {
        if (m_lessonModel)
            m_lessonModel->closeWindow();
    });
    if (!m_lessonModel)
        return;
    const QPointer<CreateClassBottomButtonGroup> bar(buttons);
    connect(m_lessonModel.data(), &CreateClassServiceModel::signalBtnEnableStatusChanged, this,
            [bar](bool enable, EnFromControl from) {
                if (!bar)
                    return;
                if (from == EnFromDefault)
                    bar->setPublishBtnEnabled(enable);
                else if (from == EnFromSaveDraft)
                    bar->setSaveDraftBtnEnabled(enable);
            });
    connect(m_lessonModel.data(), &CreateClassServiceModel::signalSaveDraftBtnVisible, this, [bar](bool visible) {
        if (bar)
            bar->setSaveDraftBtnVisible(visible);
    });
}

void LMSCreateKeJieViewModel::wireLoading()
{
    if (!m_lessonModel)
        return;
    const QPointer<LMSCreateKeJieViewNew> view = m_lessonView;
    m_lessonModel->setShowLoadingFunc([view](const QString &text) {
        if (view)
            view->showLoading(text);
    });
    m_lessonModel->setStopLoadingFunc([view] {
        if (view)
            view->stopLoading();
    });
}
