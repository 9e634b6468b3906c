#pragma once

#include "Model/CreateClassModel/enclassstatus.h"

#include "NuvWidgets/viewmodelbase.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QString>

#include <QtGlobal>

class CreateClassServiceModel;
class LMSBridge;
class LMSCreateClassLeftPartViewNew;
class LMSWebWindow;
class ModelBase;
class ViewBase;

// The presenter of the create-class forms: it loads the service model, fills the new-style form
// from it once the form's interface is built and the model's data has arrived, copies every edit
// of the form back into the model, opens the teacher and assistant pickers and the class-group
// page on which the students are chosen. The lesson and public-class forms derive from it and
// replace the virtual fill steps.
//
// A view of another class is not wired (the fills have no target then); a model that is not a
// create-class service model is replaced by one of our own, a child of this presenter. Every
// continuation runs with this presenter as context and is dropped once the presenter or the
// form is gone. GUI thread only.
class CreateClassViewModel : public ViewModelBase
{
    Q_OBJECT
public:
    // The class-group page, below the web base; %1 course, %2 role, %3 school, %4 course folders.
    static const char kClassGroupPath[];
    // The size of the class-group window and of the pickers.
    static constexpr int ClassGroupWidth = 688;
    static constexpr int ClassGroupHeight = 532;
    static constexpr int PickerWidth = 598;
    static constexpr int PickerHeight = 514;

    CreateClassViewModel(ViewBase *view, ModelBase *model, QObject *parent = nullptr);
    ~CreateClassViewModel() override;

    // Hand the edit context to the model, then fill the form once it is ready.
    void initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId, quint64 activityId, bool isAddClass,
                           bool isDraft, EnClassStatus classStatus, bool isPublic, quint64 copiedFromActivityId);
    void initByUrl(quint64 schoolId, const QString &url);
    // Waits for the model's data, then fillDataToView.
    void refill();

    // Loads the model's fields, then fills the form (once its interface exists) and marks the
    // model's view as filled. The future is that of the loading step.
    virtual QFuture<void> fillDataToView();
    // Fills the form from the model as it is.
    virtual void fillDataToViewNoInit();
    // Called last by fillDataToViewNoInit.
    virtual void afterFillDataToView();

    // The form's buttons.
    void onTeacherButtonClicked();
    void onAssistantButtonClicked();
    void onStudentButtonClicked();
    void onUnitButtonClicked();
    void onTeachModeSelected(int mode);
    void onSeatNumChanged(const QString &text);

    // Partial fills.
    void fillAssistantToView();
    void fillSeatNumToView();
    void fillCurrentSeatNumToView();
    void fillRecordOptionsToView();

    // Straight to the model.
    void setMinimumStartDate(const QDate &date);
    void setMaximumStartDate(const QDate &date);
    void setStartDateTime(const QDateTime &start);

    // The form, null when the view given was not a new-style form or has gone.
    LMSCreateClassLeftPartViewNew *view() const;
    CreateClassServiceModel *model() const;
    // The class-group window opened last, while it lives.
    LMSWebWindow *classGroupWindow() const;

    // The class-group page's address for the school and course as the role sees them; empty while
    // no web base is configured (the page is only opened on our own web base).
    static QString classGroupPageUrl(quint64 schoolId, quint64 courseId, const QString &role);

private:
    void connectView();
    void showInputInvalidTip(int from);
    void onToggleChecked(int from, bool checked);
    void onClassGroupAnswer(quint64 schoolId, quint64 courseId, LMSBridge *bridge, const QString &data);
    void fillStudentsToView();

    QPointer<LMSCreateClassLeftPartViewNew> m_view;
    QPointer<CreateClassServiceModel> m_model;
    QPointer<LMSWebWindow> m_classGroupWindow;
};
