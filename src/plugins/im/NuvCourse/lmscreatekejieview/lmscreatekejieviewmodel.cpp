/*
 * Connects the lesson form to its model on top of what the base view model does with the form's
 * body. Button clicks go to the model as submit or closeWindow, while button states and loading
 * are handed to the shared form wiring.
 */
#include "lmscreatekejieviewmodel.h"

#include "lmscreatekejietoppartviewnew.h"
#include "lmscreatekejieviewnew.h"

#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "Presenter/CreateClassViewModel/createclassformwiring.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

// The view may be null, and a model of another type leaves m_lessonModel null. The wiring runs in
// the body because it needs both members set.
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
    // Without a view or a button group there is nothing to connect.
    if (!m_lessonView || !m_lessonView->getBottomButtonGroup())
        return;
    CreateClassBottomButtonGroup *buttons = m_lessonView->getBottomButtonGroup();
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnPublishClicked, this, [this] {
        if (m_lessonModel)
            m_lessonModel->submit();
    });
    // The draft button is the cancel button of this form.
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnSaveDraftClicked, this, [this] {
        // Tested at each click, so a form without a lesson model ignores the button.
        if (m_lessonModel)
            m_lessonModel->closeWindow();
    });
    CreateClassFormWiring::followButtonStates(this, m_lessonModel, buttons);
}

void LMSCreateKeJieViewModel::wireLoading()
{
    CreateClassFormWiring::routeLoading(m_lessonModel, m_lessonView);
}
