#pragma once

#include "Presenter/CreateClassViewModel/createclassviewmodel.h"

class LMSCreateKeJieViewNew;

// The view model of the add and edit lesson form: the create-class presenter bound to the lesson
// form inside the view (its top part). Saving is not built yet; the form is filled and edited as
// the presenter does it.
class LMSCreateKeJieViewModel : public CreateClassViewModel
{
    Q_OBJECT
public:
    LMSCreateKeJieViewModel(LMSCreateKeJieViewNew *view, ModelBase *model, QObject *parent = nullptr);
    ~LMSCreateKeJieViewModel() override;

    LMSCreateKeJieViewNew *lessonView() const;

private:
    QPointer<LMSCreateKeJieViewNew> m_lessonView;
};
