#pragma once

#include "Presenter/CreateClassViewModel/createclassviewmodel.h"

#include <QPointer>

class LMSCreateKeJieModel;
class LMSCreateKeJieViewNew;

// The view model of the add and edit lesson form: the create-class presenter bound to the lesson
// body of the view, plus the bottom bar (publish, cancel, their states) and the loading overlay
// wired to the lesson model.
class LMSCreateKeJieViewModel : public CreateClassViewModel
{
    Q_OBJECT
public:
    LMSCreateKeJieViewModel(LMSCreateKeJieViewNew *view, ModelBase *model, QObject *parent = nullptr);
    ~LMSCreateKeJieViewModel() override;

    LMSCreateKeJieViewNew *lessonView() const;

private:
    void wireBottomButtons();
    void wireLoading();

    QPointer<LMSCreateKeJieViewNew> m_lessonView;
    QPointer<LMSCreateKeJieModel> m_lessonModel;
};
