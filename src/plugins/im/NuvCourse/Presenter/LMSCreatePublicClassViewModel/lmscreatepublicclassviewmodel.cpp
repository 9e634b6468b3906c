/*
 * Extends the base presenter with the parts only a public class has, and keeps the outer view
 * while the base works on the form inside it. A full fill runs the base's load, waits for the
 * view's interface and the loaded fields, then adds the school list, cover and enable states. A
 * change of school takes a shorter path: the model switches and reinitializes, and the form is
 * refilled without touching the list. Handlers check the guarded model and form again on entry and
 * after each wait, since either may have gone.
 */
#include "lmscreatepublicclassviewmodel.h"

#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassservicemodel.h"
#include "Presenter/CreateClassViewModel/createclassformwiring.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclasstoppartviewnew.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "nuvcourselog/nuvcourselog.h"

#include "asyncfuture/asyncfuture.h"

namespace {

LMSCreatePublicClassViewNew *asPublicView(ViewBase *view)
{
    return qobject_cast<LMSCreatePublicClassViewNew *>(view);
}

// Runs while the base class is being constructed, before m_publicView exists, so it works from the
// raw argument. A null result leaves the base without a form to fill.
ViewBase *formOf(ViewBase *view)
{
    LMSCreatePublicClassViewNew *publicView = asPublicView(view);
    return publicView ? publicView->getTopPartView() : nullptr;
}

} // namespace

LMSCreatePublicClassViewModel::LMSCreatePublicClassViewModel(ViewBase *view, ModelBase *model, QObject *parent)
    : CreateClassViewModel(formOf(view), model, parent)
    , m_publicView(asPublicView(view))
    , m_serviceModel(dynamic_cast<LMSCreatePublicClassServiceModel *>(model))
{
    // The window that holds the form parents the model's boxes and is the one it closes.
    if (m_serviceModel && m_publicView && m_publicView->parentWidget())
        m_serviceModel->setOnlyUseAsParentView(m_publicView->parentWidget());
    wireView();
    CreateClassFormWiring::routeLoading(m_serviceModel, m_publicView);
}

LMSCreatePublicClassViewModel::~LMSCreatePublicClassViewModel() = default;

// Looks the form up afresh on each call, and gives null both when the view has gone and when it
// has no top part, so callers need a single check.
LMSCreatePublicClassTopPartViewNew *LMSCreatePublicClassViewModel::topPart() const
{
    return m_publicView ? m_publicView->getTopPartView() : nullptr;
}

void LMSCreatePublicClassViewModel::wireView()
{
    // The bar is a precondition for everything below, the form's own signals included.
    if (!m_publicView || !m_publicView->getBottomButtonGroup())
        return;
    CreateClassBottomButtonGroup *buttons = m_publicView->getBottomButtonGroup();
    // These connections need no model yet, because both handlers return at once when it is
    // missing.
    if (LMSCreatePublicClassTopPartViewNew *form = topPart()) {
        connect(form, &LMSCreatePublicClassTopPartViewNew::signalCoverImageClicked, this,
                &LMSCreatePublicClassViewModel::onCoverImageClicked);
        connect(form, &LMSCreatePublicClassTopPartViewNew::signalSchoolChanged, this,
                &LMSCreatePublicClassViewModel::onSchoolChanged);
    }
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnPublishClicked, this, [this] {
        if (m_serviceModel)
            m_serviceModel->submit();
    });
    // The draft button is the cancel button of this form.
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnSaveDraftClicked, this, [this] {
        if (m_serviceModel)
            m_serviceModel->closeWindow();
    });
    // From here on the model is the sender, so it must exist.
    if (!m_serviceModel)
        return;
    const QPointer<LMSCreatePublicClassViewNew> view = m_publicView;
    connect(m_serviceModel.data(), &CreatePublicClassServiceModel::signalCoverImageChanged, this,
            [view](const QPixmap &pix, bool isDef) {
                if (view && view->getTopPartView())
                    view->getTopPartView()->onCoverImageChanged(pix, isDef);
            });
    CreateClassFormWiring::followButtonStates(this, m_serviceModel, buttons);
    const QPointer<CreateClassBottomButtonGroup> bar(buttons);
    connect(m_serviceModel.data(), &LMSCreatePublicClassServiceModel::signalOkBtnTextChanged, this,
            [bar](const QString &text) {
                if (bar)
                    bar->setPublishBtnText(text);
            });
}

void LMSCreatePublicClassViewModel::initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId,
                                                      quint64 activityId, bool isAddClass, bool isDraft,
                                                      EnClassStatus classStatus, bool isPublic,
                                                      quint64 copiedFromActivityId)
{
    CreateClassViewModel::initByEditContext(schoolId, courseId, classId, activityId, isAddClass, isDraft, classStatus,
                                            isPublic, copiedFromActivityId);
    // Asked only after the base call, which hands the edit context to the model; before it, the
    // answer would describe the previous state.
    if (m_serviceModel && !m_serviceModel->isAddClass()) {
        if (LMSCreatePublicClassTopPartViewNew *form = topPart())
            form->hideMoreBtnAndShowAll();
    }
}

QFuture<void> LMSCreatePublicClassViewModel::fillDataToView()
{
    auto done = AsyncFuture::deferred<void>();
    // Started before the view is checked, so the model is loaded even when there is no public view
    // and the returned future is cancelled. This future covers the loading step only, not the
    // filling of the form.
    const QFuture<void> fields = CreateClassViewModel::fillDataToView();
    if (!m_publicView) {
        done.cancel();
        return done.future();
    }
    // The two waits are nested, so the public part needs both to finish, in whichever order. If
    // the fields arrive first, the inner subscription finds them finished and runs on; if the
    // interface is ready first, the result stays pending until the fields arrive. Cancelling
    // either one cancels the result.
    AsyncFuture::observe(m_publicView->getUIInitializedFuture())
        .subscribe(
            this,
            [this, fields, done]() mutable {
                AsyncFuture::observe(fields).subscribe(
                    this,
                    [this, done]() mutable {
                        // True because this is the full fill, which also has to supply the school
                        // list.
                        fillPublicClassPart(true);
                        qCInfo(nuvCourseLog) << "done fill data to view";
                        done.complete();
                    },
                    [done]() mutable { done.cancel(); });
            },
            [done]() mutable { done.cancel(); });
    return done.future();
}

void LMSCreatePublicClassViewModel::onCoverImageClicked(const QPixmap &pix)
{
    if (!m_serviceModel)
        return;
    const QPointer<LMSCreatePublicClassViewModel> self(this);
    // The picker is modal: the form may be gone when it returns.
    const bool picked = m_serviceModel->showCoverPicker(pix, -1, -1).toBool();
    // self is tested first: the other operand m_serviceModel is a member, and reading it after
    // this object was destroyed would be invalid.
    if (!self || !picked || !m_serviceModel)
        return;
    // False marks the cover as the user's own choice rather than the default picture.
    if (LMSCreatePublicClassTopPartViewNew *form = topPart())
        form->onCoverImageChanged(m_serviceModel->getCoverImage(), false);
}

void LMSCreatePublicClassViewModel::onSchoolChanged(const QString &name)
{
    if (!m_serviceModel)
        return;
    if (LMSCreatePublicClassTopPartViewNew *form = topPart())
        form->hideAbnormalInfoWidget();
    // Two steps run in sequence, as reinitializing depends on the model having taken the new
    // school. Neither has a cancel handler, so a cancelled step ends the chain and the form keeps
    // its current contents.
    AsyncFuture::observe(m_serviceModel->onSchoolChanged(name)).subscribe(this, [this] {
        if (!m_serviceModel)
            return;
        AsyncFuture::observe(m_serviceModel->reinitializeForSchool()).subscribe(this, [this] {
            if (!m_serviceModel)
                return;
            // The model has just been reinitialized, so the form is filled from it as it is;
            // fillDataToView would load the fields again and rebuild the school list.
            fillDataToViewNoInit();
            // False leaves the list and the choice the user has just made in place.
            fillPublicClassPart(false);
            // Set last, once both fills are done. The base does this itself in fillDataToView,
            // which this path bypasses.
            m_serviceModel->setViewFilled(true);
        });
    });
}

void LMSCreatePublicClassViewModel::initializeSchoolList()
{
    LMSCreatePublicClassTopPartViewNew *form = topPart();
    if (!form || !m_serviceModel)
        return;
    const QStringList names = m_serviceModel->getSchoolNameList();
    form->setSchoolList(names);
    // The index is a position in the list, so the list has to be set first.
    form->setCurrentSelctSchoolIndex(m_serviceModel->getCurrentSchoolIndex());
    form->setSchoolNameInUI(m_serviceModel->getCurrentSchoolName());
    qCInfo(nuvCourseLog) << "school list" << names << "current" << m_serviceModel->getCurrentSchoolName();
}

void LMSCreatePublicClassViewModel::initializeCoverImage()
{
    LMSCreatePublicClassTopPartViewNew *form = topPart();
    if (!form || !m_serviceModel)
        return;
    // While adding, the proposed cover counts as the default picture.
    form->onCoverImageChanged(m_serviceModel->getCoverImage(), m_serviceModel->isAddClass());
}

void LMSCreatePublicClassViewModel::initializeEnableStates()
{
    LMSCreatePublicClassTopPartViewNew *form = topPart();
    if (!form || !m_serviceModel)
        return;
    form->enableChangeCover(m_serviceModel->canChangeCover());
    form->enableSelectSchool(m_serviceModel->canSelectSchool());
}

// Shared by the full fill, which passes true, and the change of school, which passes false. The
// cover and the enable states are refreshed in both cases, because they are read from the model's
// current state.
void LMSCreatePublicClassViewModel::fillPublicClassPart(bool withSchoolList)
{
    if (withSchoolList)
        initializeSchoolList();
    initializeCoverImage();
    initializeEnableStates();
}
