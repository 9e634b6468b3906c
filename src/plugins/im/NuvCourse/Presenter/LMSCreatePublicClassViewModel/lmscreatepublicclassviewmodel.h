#pragma once

#include "Presenter/CreateClassViewModel/createclassviewmodel.h"

#include <QFuture>
#include <QPixmap>
#include <QPointer>
#include <QString>

class LMSCreatePublicClassServiceModel;
class LMSCreatePublicClassTopPartViewNew;
class LMSCreatePublicClassViewNew;

// The presenter of the create and edit public-class form: the create-class presenter bound to the
// public-class body of the view, plus what a public class adds: the school list and its choice,
// the cover and its picker, the bottom bar (publish, cancel, their states and texts) and the
// loading overlay, all wired to the public-class model. It serves the new look only.
class LMSCreatePublicClassViewModel : public CreateClassViewModel
{
    Q_OBJECT
public:
    // view: an LMSCreatePublicClassViewNew; model: the model part of an
    // LMSCreatePublicClassServiceModel.
    LMSCreatePublicClassViewModel(ViewBase *view, ModelBase *model, QObject *parent = nullptr);
    ~LMSCreatePublicClassViewModel() override;

    // As the base; an edit also shows every row of the form.
    void initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId, quint64 activityId, bool isAddClass,
                           bool isDraft, EnClassStatus classStatus, bool isPublic, quint64 copiedFromActivityId);
    // The base's fill, then the public-class part once the view and the model's data are ready.
    QFuture<void> fillDataToView() override;

private:
    LMSCreatePublicClassTopPartViewNew *topPart() const;
    void wireView();
    void onCoverImageClicked(const QPixmap &pix);
    void onSchoolChanged(const QString &name);
    void initializeSchoolList();
    void initializeCoverImage();
    void initializeEnableStates();
    void fillPublicClassPart(bool withSchoolList);

    QPointer<LMSCreatePublicClassViewNew> m_publicView;
    QPointer<LMSCreatePublicClassServiceModel> m_serviceModel;
};
