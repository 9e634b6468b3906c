// The lesson-form windows declared in lessoneditbase/lessonformwindows.h: defined here, beside the
// form they build, because the form itself builds on the edit toolkit.
#include "lmscreatekejieviewmodel.h"
#include "lmscreatekejieviewnew.h"

#include "Model/CreateClassModel/enclassstatus.h"
#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lessonformwindows.h"

#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "asyncfuture/asyncfuture.h"

#include <QPointer>
#include <QWidget>

namespace {

const QSize kLessonWindowSize(578, 720);

// The one add-lesson window of the process; null again once that window is destroyed.
QPointer<NuvCustomNormalWindow> &addLessonWindowGuard()
{
    static QPointer<NuvCustomNormalWindow> guard;
    return guard;
}

// Nothing else listens when the model closes the form after a save: the view it serves closes
// then (the add window, or the edit view, whose going closes its window).
void closeParentViewWithModel(LMSCreateKeJieModel *model)
{
    if (QWidget *parentView = model->getOnlyUseAsParentView())
        QObject::connect(model, &ServiceBase::signalViewClosed, parentView, &QWidget::close);
}

} // namespace

void showAddLessonWindow(quint64 schoolId, quint64 courseId, const QString &defaultName,
                         const std::function<void()> &callback)
{
    Q_UNUSED(callback)
    QPointer<NuvCustomNormalWindow> &guard = addLessonWindowGuard();
    if (guard)
        return;
    NuvCustomNormalWindow *window =
        ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), qtTrId("ID_AddLesson_Title"));
    LMSCreateKeJieViewNew *view = createLmsAddLessonView(schoolId, courseId, defaultName, window);
    guard = window;
    window->setFixedSize(kLessonWindowSize);
    showLessonFormWindow(window, view);
}

NuvCustomNormalWindow *currentAddLessonWindow()
{
    return addLessonWindowGuard().data();
}

LMSCreateKeJieViewNew *createLmsAddLessonView(quint64 schoolId, quint64 courseId, const QString &defaultName,
                                              QWidget *parentWindow)
{
    // The form gives a new lesson its default name itself.
    Q_UNUSED(defaultName)
    auto *view = new LMSCreateKeJieViewNew(parentWindow);
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto *model = new LMSCreateKeJieModel(schoolId, courseId, 0, view);
    model->setOnlyUseAsParentView(parentWindow);
    closeParentViewWithModel(model);
    auto *viewModel = new LMSCreateKeJieViewModel(view, model, view);
    viewModel->initByEditContext(schoolId, courseId, 0, 0, true, false, EnClassStatusNone, false, 0);
    return view;
}

LMSCreateKeJieViewNew *createLmsEditLessonView(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                               int classStatus, QWidget *parent)
{
    if (!lesson)
        return nullptr;
    auto *view = new LMSCreateKeJieViewNew(parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto *model = new LMSCreateKeJieModel(lesson->schoolId, lesson->courseId, lesson->lessonId, view);
    model->setOnlyUseAsParentView(view);
    closeParentViewWithModel(model);
    auto *viewModel = new LMSCreateKeJieViewModel(view, model, view);
    viewModel->initByEditContext(lesson->schoolId, lesson->courseId, lesson->lessonId, 0, false, false,
                                 EnClassStatus(classStatus), false, 0);
    return view;
}

void showLessonFormWindow(NuvCustomNormalWindow *window, LMSCreateKeJieViewNew *form)
{
    if (!window)
        return;
    if (!form) {
        window->moveToParentCenterAndShow(kLessonWindowSize);
        return;
    }
    window->setCenterWidget(form);
    // Queued: when the window itself is being destroyed (and the form with it), the call is
    // dropped with the window instead of reaching a window half torn down.
    QObject::connect(
        form, &QObject::destroyed, window,
        [window] {
            window->hide();
            window->close();
        },
        Qt::QueuedConnection);
    const QPointer<NuvCustomNormalWindow> target(window);
    AsyncFuture::observe(form->getUIInitializedFuture())
        .subscribe(
            form,
            [target] {
                if (target)
                    target->moveToParentCenterAndShow(kLessonWindowSize);
            },
            [target] {
                // A form that will never be ready: its window goes, so that nothing waits on it.
                if (target)
                    target->close();
            });
}
