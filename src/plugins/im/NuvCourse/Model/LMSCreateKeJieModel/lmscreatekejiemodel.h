#pragma once

#include "Model/CreateClassModel/createclassservicemodel.h"

// The service model of the add and edit lesson form: the create-class service model for one
// lesson of one course (class id 0 while adding). It loads what the form shows through the base;
// publishing the lesson is not built yet, and nothing here reports a lesson as saved.
class LMSCreateKeJieModel : public CreateClassServiceModel
{
    Q_OBJECT
public:
    // The factories pass the form's view as parent, so that the model dies with the view.
    LMSCreateKeJieModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent = nullptr);
    ~LMSCreateKeJieModel() override;
};
