/*
 * Joins the dialog's container, its service model and a form presenter during construction, then
 * mostly passes calls along. The constructor settles the container and the model first, because
 * the presenter is built from both and the two wiring steps dereference both. Afterwards the init
 * calls go to the presenter, button clicks go to the model, and the model's signals and loading
 * hooks come back to the bar and the container. All of these are held through QPointer, so each
 * use checks that the object still lives.
 */
#include "lmscreateclassviewmodel.h"

#include "createclassviewmodel.h"

#include "Model/LMSCreateClassModel/lmscreateclassservicemodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvWidgets/viewbase.h"

LMSCreateClassViewModel::LMSCreateClassViewModel(ViewBase *view, ModelBase *model, QObject *parent)
    : ViewModelBase(view, model, parent, nullptr)
    , m_container(qobject_cast<LMSCreateClassViewNew *>(view))
{
    if (view && !m_container)
        qCWarning(nuvCourseLog) << "lms create class view model: the view is not a create-class container";
    // A null model and a model of another class both give null here, so both lead to the
    // replacement below.
    auto *serviceModel = dynamic_cast<LMSCreateClassServiceModel *>(model);
    if (!serviceModel) {
        // Ours: it goes with this view model.
        serviceModel = new LMSCreateClassServiceModel(0, 0, 0, QString(),
                                                      m_container ? m_container->getWebView() : nullptr, this);
    }
    m_serviceModel = serviceModel;
    // A child of this view model, so that it goes with it whoever the parent is.
    m_presenter = new CreateClassViewModel(m_container ? m_container->getLeftPartView() : nullptr,
                                           static_cast<CreateClassModel *>(serviceModel), this);
    // The presenter already exists here, so the init calls still reach it; only the wiring that
    // dereferences the container is skipped.
    if (!m_container)
        return;
    wireBottomButtons();
    wireLoading();
}

LMSCreateClassViewModel::~LMSCreateClassViewModel() = default;

void LMSCreateClassViewModel::wireBottomButtons()
{
    CreateClassBottomButtonGroup *buttons = m_container->getBottomButtonGroup();
    // A container without a bar skips only this step; the constructor still installs the loading
    // hooks.
    if (!buttons)
        return;
    LMSCreateClassServiceModel *model = m_serviceModel;
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnPublishClicked, this, [this] {
        if (m_serviceModel)
            m_serviceModel->publish();
    });
    connect(buttons, &CreateClassBottomButtonGroup::signalBtnSaveDraftClicked, this, [this] {
        if (m_serviceModel)
            m_serviceModel->saveDraft();
    });
    // The connections below have the model as sender and this object as context, so the bar's
    // destruction does not cut them. The guarded copy turns a late signal into a no-op.
    const QPointer<CreateClassBottomButtonGroup> bar(buttons);
    connect(model, &LMSCreateClassServiceModel::signalOkBtnStatusChanged, this, [bar](bool enabled) {
        if (!bar)
            return;
        // One flag drives both buttons: a false disables publishing and saving a draft together.
        bar->setPublishBtnEnabled(enabled);
        bar->setSaveDraftBtnEnabled(enabled);
    });
    connect(model, &LMSCreateClassServiceModel::signalOkBtnTextChanged, this, [bar](const QString &text) {
        if (bar)
            bar->setPublishBtnText(text);
    });
    connect(model, &CreateClassServiceModel::signalSaveDraftBtnVisible, this, [bar](bool visible) {
        if (bar)
            bar->setSaveDraftBtnVisible(visible);
    });
}

void LMSCreateClassViewModel::wireLoading()
{
    // The hooks are plain callables without a context object, so destroying this view model does
    // not disconnect them. They therefore capture a guarded pointer to the container and never
    // this.
    const QPointer<LMSCreateClassViewNew> container = m_container;
    m_serviceModel->setShowLoadingFunc([container](const QString &text) {
        if (container)
            container->showLoading(text);
    });
    m_serviceModel->setStopLoadingFunc([container] {
        if (container)
            container->stopLoading();
    });
}

void LMSCreateClassViewModel::initByUrl(quint64 schoolId, const QString &url)
{
    if (m_presenter)
        m_presenter->initByUrl(schoolId, url);
}

void LMSCreateClassViewModel::initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId,
                                                quint64 activityId, bool isAddClass, bool isDraft,
                                                EnClassStatus classStatus, bool isPublic, quint64 copiedFromActivityId)
{
    if (m_presenter)
        m_presenter->initByEditContext(schoolId, courseId, classId, activityId, isAddClass, isDraft, classStatus,
                                       isPublic, copiedFromActivityId);
}

LMSCreateClassViewNew *LMSCreateClassViewModel::container() const
{
    return m_container;
}

LMSCreateClassServiceModel *LMSCreateClassViewModel::serviceModel() const
{
    return m_serviceModel;
}

CreateClassViewModel *LMSCreateClassViewModel::presenter() const
{
    return m_presenter;
}
