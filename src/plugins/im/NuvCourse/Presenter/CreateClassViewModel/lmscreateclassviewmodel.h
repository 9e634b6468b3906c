#pragma once

#include "Model/CreateClassModel/enclassstatus.h"

#include "NuvWidgets/viewmodelbase.h"

#include <QPointer>
#include <QString>

#include <QtGlobal>

class CreateClassViewModel;
class LMSCreateClassServiceModel;
class LMSCreateClassViewNew;
class ModelBase;
class ViewBase;

// The view model of the learning-management create-class dialog: it ties the container (form,
// bottom bar, spinner) to the service model and lets a CreateClassViewModel present the form.
// The bottom bar's buttons save through the model, the model's OK-button state and texts drive
// the bar, and the model's loading hooks drive the container's spinner.
//
// Without a container (a view of another class, or none) nothing is wired: the presenter then
// only loads the model. Without a learning-management service model one of our own is made, a
// child of this view model. GUI thread only.
class LMSCreateClassViewModel : public ViewModelBase
{
    Q_OBJECT
public:
    LMSCreateClassViewModel(ViewBase *view, ModelBase *model, QObject *parent = nullptr);
    ~LMSCreateClassViewModel() override;

    void initByUrl(quint64 schoolId, const QString &url);
    void initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId, quint64 activityId, bool isAddClass,
                           bool isDraft, EnClassStatus classStatus, bool isPublic, quint64 copiedFromActivityId);

    LMSCreateClassViewNew *container() const;
    LMSCreateClassServiceModel *serviceModel() const;
    CreateClassViewModel *presenter() const;

private:
    void wireBottomButtons();
    void wireLoading();

    QPointer<LMSCreateClassViewNew> m_container;
    QPointer<LMSCreateClassServiceModel> m_serviceModel;
    QPointer<CreateClassViewModel> m_presenter;
};
