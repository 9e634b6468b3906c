/*
 * Builds the public-class form for a new or an existing class and hands back its view. Both
 * factories go through assemble, which creates the view first because the model and the presenter
 * take it as parent, then starts the presenter with the ids and the status.
 */
#include "publiclessoneditdialog.h"

#include "Model/CreateClassModel/enclassstatus.h"
#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassservicemodel.h"
#include "Presenter/LMSCreatePublicClassViewModel/lmscreatepublicclassviewmodel.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"

#include "NuvCourseEngine/snapshotlesson.h"

namespace {

// The form on its three objects; the model and the presenter are the view's children.
LMSCreatePublicClassViewNew *assemble(quint64 schoolId, quint64 courseId, quint64 classId, bool addFlag,
                                      EnClassStatus status, QWidget *parent)
{
    auto *view = new LMSCreatePublicClassViewNew(parent);
    auto *model = new LMSCreatePublicClassServiceModel(schoolId, courseId, classId, view);
    model->setAddFlag(addFlag);
    model->setOnlyUseAsParentView(parent);
    auto *presenter = new LMSCreatePublicClassViewModel(view, model, view);
    // Class id 0 stands for a class yet to be created, which is what createAddDialog passes.
    const bool add = classId == 0;
    presenter->initByEditContext(schoolId, courseId, classId, 0, add, false, status, true, 0);
    return view;
}

} // namespace

PublicLessonEditDialog::PublicLessonEditDialog()
    : QWidget(nullptr)
{
}

PublicLessonEditDialog::~PublicLessonEditDialog() = default;

QWidget *PublicLessonEditDialog::createAddDialog(QWidget *parent, bool addFlag)
{
    return assemble(0, 0, 0, addFlag, EnClassStatusNone, parent);
}

QWidget *PublicLessonEditDialog::createEditDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                                  LessonEditType type, QWidget *parent)
{
    if (!lesson)
        return nullptr;
    // The cast passes the number on unchanged (LessonEditEnded gives 3), so the two enums must
    // keep the same numbering.
    return assemble(lesson->schoolId, lesson->courseId, lesson->lessonId, true, static_cast<EnClassStatus>(type), parent);
}
