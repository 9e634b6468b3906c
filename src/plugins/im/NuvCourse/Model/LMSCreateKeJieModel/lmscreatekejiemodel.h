#pragma once

#include "Model/CreateClassModel/createclassservicemodel.h"

#include <QFuture>

// The service model of the add and edit lesson form: the create-class service model for one
// lesson of one course (class id 0 while adding).
class LMSCreateKeJieModel : public CreateClassServiceModel
{
    Q_OBJECT
public:
    // The factories pass the form's view as parent, so that the model dies with the view.
    LMSCreateKeJieModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent = nullptr);
    ~LMSCreateKeJieModel() override;

    // The publish button: checks the input and sends the add or edit. While a publish runs, a
    // second press returns the running one's future and sends nothing.
    QFuture<void> submit();
    // The cancel button: closes the model's parent view (the add window, or the edit view).
    void closeWindow();
};
