/*
 * Presents the create-class form: it copies the service model's values into the left-part view,
 * sends the user's edits back to the model and runs the choosers for teacher, assistants and
 * students. An init call starts the model first; refill() then waits for its data, and
 * fillDataToView() writes the fields once model and view are ready. Edits travel the other way
 * through the connections made in connectView(), and their handlers refresh just the widgets that
 * depend on the change. View, model or presenter may go while a dialog or a future is pending, so
 * pointers are tested again afterwards.
 */
#include "createclassviewmodel.h"

#include "Model/CreateClassModel/createclassservicemodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "courseutils/courseutils.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCommonEngine/clusterid.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/cookiemanager.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvwebview.h"
#include "NuvWidgets/viewbase.h"
#include "asyncfuture/asyncfuture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The picker tool's mode for choosing among a course's members.
constexpr int kPickerModeCourseMembers = 4;
// Picker selection modes: without limits, or with the limits the presenter sets.
constexpr int kPickerSelectDefault = 0;
constexpr int kPickerSelectCustom = 1;
// How long the class-group window waits before it offers its own close button.
constexpr int kCloseButtonDelayMs = 3000;
const char kStudentCheckStorageKey[] = "course-student-check-callback-data";

// A null member counts as not teaching. Callers rely on this: they run this test first and read
// member->id() only after it has passed.
bool isTeachingIdentity(const NuvEngine::ClusterMemberInfoPtr &member)
{
    return member
           && (member->lessonIdentity() == NuvEngine::ClusterMemberInfo::LessonIdentityTeacher
               || member->lessonIdentity() == NuvEngine::ClusterMemberInfo::LessonIdentityAssistant);
}

// Owns a picker and its frame for one run: the frame is a child of the form, the picker has no
// parent; either may have gone with the form by the time the run ends.
struct PickerRun
{
    std::unique_ptr<ContactsSelectViewModel> picker;
    QPointer<NuvCustomNormalDialog> dialog;

    ~PickerRun()
    {
        // The dialog goes here, before the picker, because members are released after the
        // destructor body. If the form has already taken the dialog along, the QPointer is null
        // and the delete does nothing.
        delete dialog.data();
    }
};

// run.picker must be set before this call, as its widget becomes the dialog's content. The
// picker's OK and Cancel are turned into the dialog's accept and reject, which is how the callers
// tell a confirmed choice from an abandoned one after exec().
void framePicker(PickerRun &run, QWidget *parent, const QString &title)
{
    QWidget *widget = run.picker->getContactsSelectWidget();
    widget->setFixedSize(CreateClassViewModel::PickerWidth, CreateClassViewModel::PickerHeight);
    run.dialog = new NuvCustomNormalDialog(parent, Qt::WindowFlags(), nullptr);
    run.dialog->setTitleText(title);
    run.dialog->setCenterWidget(widget, true);
    QObject::connect(run.picker.get(), &ContactsSelectViewModel::okBtnClicked, run.dialog.data(), &QDialog::accept);
    QObject::connect(run.picker.get(), &ContactsSelectViewModel::cancelBtnClicked, run.dialog.data(),
                     &QDialog::reject);
}

} // namespace

// The four placeholders take the course id, the role, the school id and the folder list, in the
// order in which classGroupPageUrl() passes them.
const char CreateClassViewModel::kClassGroupPath[] =
    "/client/lmsquarne/class-group/?courseId=%1&role=%2&sid=%3&activityType=1&useDefaultGroup=1"
    "&courseFilderIdList=%4&hideSelectAllClass=1&lms=7&isImSubWindow=true";

CreateClassViewModel::CreateClassViewModel(ViewBase *view, ModelBase *model, QObject *parent)
    : ViewModelBase(view, model, parent, nullptr)
{
    m_model = dynamic_cast<CreateClassServiceModel *>(model);
    // A null model or one of another type is replaced, so that the connection below and the init
    // methods have one to work on.
    if (!m_model) {
        // Ours: it goes with this presenter.
        m_model = new CreateClassServiceModel(this);
    }
    // Any other kind of view leaves m_view null; the fill and refresh methods then return without
    // doing anything.
    m_view = qobject_cast<LMSCreateClassLeftPartViewNew *>(view);
    if (m_view)
        connectView();
    // Direct, as the check that reports it runs; the context drops it once this presenter is gone.
    connect(m_model.data(), &CreateClassServiceModel::signalInputInvalid, this,
            [this](EnFromControl from) { showInputInvalidTip(from); }, Qt::DirectConnection);
}

CreateClassViewModel::~CreateClassViewModel() = default;

// Simple edits go straight to the model, while those that need a dialog or a refresh of other
// widgets go to a handler. The lambdas test m_model on each call because the model can be
// destroyed while the view still sends signals.
void CreateClassViewModel::connectView()
{
    LMSCreateClassLeftPartViewNew *view = m_view;
    connect(view, &LMSCreateClassLeftPartViewNew::signalClassnameChanged, this, [this](const QString &name) {
        if (m_model)
            m_model->setName(name);
    });
    connect(view, &LMSCreateClassLeftPartViewNew::signalTeacherButtonClicked, this,
            &CreateClassViewModel::onTeacherButtonClicked);
    connect(view, &LMSCreateClassLeftPartViewNew::signalAssistantButtonClicked, this,
            &CreateClassViewModel::onAssistantButtonClicked);
    connect(view, &LMSCreateClassLeftPartViewNew::signalStudentButtonClicked, this,
            &CreateClassViewModel::onStudentButtonClicked);
    connect(view, &LMSCreateClassLeftPartViewNew::signalUnitButtonClicked, this,
            &CreateClassViewModel::onUnitButtonClicked);
    connect(view, &LMSCreateClassLeftPartViewNew::signalSeatNumChanged, this, &CreateClassViewModel::onSeatNumChanged);
    connect(view, &LMSCreateClassLeftPartViewNew::signalTeachModeSelected, this,
            &CreateClassViewModel::onTeachModeSelected);
    connect(view, &LMSCreateClassLeftPartViewNew::signalDurationChanged, this, [this](qulonglong seconds) {
        if (m_model)
            m_model->setLessonDurationFromView(static_cast<qint64>(seconds));
    });
    connect(view, &LMSCreateClassLeftPartViewNew::signalUnitChanged, this, [this](const QString &unitName) {
        if (m_model)
            m_model->setUnitName(unitName);
    });
    connect(view, &LMSCreateClassLeftPartViewNew::signalToggleBtnChecked, this,
            [this](EnFromControl from, bool checked) { onToggleChecked(from, checked); });
    connect(view, &LMSCreateClassLeftPartViewNew::signalStartTimeChanged, this,
            [this](const QDateTime &start, bool useCurrentDefaultTime) {
                if (m_model)
                    m_model->setStartTimeFromView(start, useCurrentDefaultTime);
            });
}

LMSCreateClassLeftPartViewNew *CreateClassViewModel::view() const
{
    return m_view;
}

CreateClassServiceModel *CreateClassViewModel::model() const
{
    return m_model;
}

LMSWebWindow *CreateClassViewModel::classGroupWindow() const
{
    return m_classGroupWindow;
}

// Starts the model on a class given by ids and fills the form when the view's widgets exist. The
// model is started even if there is no view; only the fill depends on one.
void CreateClassViewModel::initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId, quint64 activityId,
                                             bool isAddClass, bool isDraft, EnClassStatus classStatus, bool isPublic,
                                             quint64 copiedFromActivityId)
{
    m_model->initByEditContext(schoolId, courseId, classId, activityId, isAddClass, isDraft, classStatus, isPublic,
                               copiedFromActivityId);
    ViewBase *view = getView();
    if (!view)
        return;
    // The ids are captured by value because the callback can run after this method has returned.
    AsyncFuture::observe(view->getUIInitializedFuture()).subscribe(this, [=] {
        qCInfo(nuvCourseLog).nospace() << "ui ready schoolId: " << schoolId << " courseId: " << courseId
                                       << " classId: " << classId << " activityId: " << activityId
                                       << " isAddClass: " << isAddClass << " isDraft: " << isDraft
                                       << " classStatus: " << int(classStatus) << " isPublic: " << isPublic
                                       << " isCopied: " << copiedFromActivityId;
        refill();
    });
}

// Takes the same path as initByEditContext(), except that the model gets an address to work from
// instead of the ids.
void CreateClassViewModel::initByUrl(quint64 schoolId, const QString &url)
{
    m_model->init(schoolId, url);
    ViewBase *view = getView();
    if (!view)
        return;
    // The address's query may carry tokens: the log names its path only.
    const QString path = QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    AsyncFuture::observe(view->getUIInitializedFuture()).subscribe(this, [=] {
        qCInfo(nuvCourseLog).nospace() << "ui ready schoolId: " << schoolId << " url: " << path;
        refill();
    });
}

// The view is ready at this point, but the model's data may not be, so the fill is put off until
// the data future finishes.
void CreateClassViewModel::refill()
{
    if (!m_model)
        return;
    AsyncFuture::observe(m_model->getDataReadyFuture()).subscribe(this, [this] { fillDataToView(); });
}

// Lets the model set up its fields and then copies them to the view. The returned future belongs
// to the field setup alone: it can finish before the widgets are written, so it must not be taken
// as a sign that the form is filled. Without a model a completed future is returned, so a caller
// can observe the result either way.
QFuture<void> CreateClassViewModel::fillDataToView()
{
    if (!m_model)
        return NuvUtils::completedFuture();
    const QPointer<CreateClassServiceModel> model = m_model;
    const QFuture<void> fields = m_model->initializeFields();
    AsyncFuture::observe(fields).subscribe(
        this,
        [this] {
            // The view is fetched and waited for again rather than kept from before, since it may
            // have gone while the model set up its fields.
            ViewBase *view = getView();
            if (!view || !m_model)
                return;
            AsyncFuture::observe(view->getUIInitializedFuture()).subscribe(this, [this] {
                if (!m_model)
                    return;
                fillDataToViewNoInit();
                // Set only after the fields have been written, so that during the fill the model
                // still counts the view as not filled.
                m_model->setViewFilled(true);
                // The fill's own edits left the OK button as for a changed form; the form is
                // untouched now.
                m_model->updateOkBtnStatus();
                qCInfo(nuvCourseLog) << "done fill data to view";
            });
        },
        [model] {
            // A step that gave up never reaches the model's own stop: the spinner is stopped here.
            if (model)
                model->stopLoading();
        });
    return fields;
}

// Copies the model's present values to the widgets in one pass, without asking the model to load
// or compute its fields first. fillDataToView() runs initializeFields() before it; a direct call
// shows whatever the model holds at that moment.
void CreateClassViewModel::fillDataToViewNoInit()
{
    LMSCreateClassLeftPartViewNew *view = m_view;
    if (!view || !view->isValid() || !m_model) {
        qCInfo(nuvCourseLog) << "oops fill data while view is not valid";
        return;
    }
    CreateClassServiceModel *model = m_model;
    view->setClassName(model->getName());
    view->setClassNameEnabled(model->isClassNameEnabled());
    // The start of an ongoing or ended class already lies in the past, so the hour and minute
    // limits are lifted for it.
    view->setDateTimeNoLimitForHourMinute(model->isEditOngoingClass() || model->isEditEndedClass());
    view->setMinimumStartDate(model->getMinStartDate());
    view->setMaximumStartDate(model->getMaxStartDate());
    view->setStartDateTime(model->getStartDateTime());
    view->updateDateTimeText(model->getStartDateTime(), model->isUseCurrentTime());
    view->setDurationRange(model->getMinLessonDuration(), model->getMaxLessonDuration());
    view->setDefaultDuration(static_cast<int>(model->getLessonDuration()), !model->isEditEndedClass(),
                             model->getStartDateTime().toSecsSinceEpoch());
    view->setStartTimeEnabled(model->isStartTimeEnabled());
    view->setDurationEnabled(model->isDurationEnabled());
    view->showDurationBottomLimitedTip(model->isDurationBottomLimitTipShown());
    view->setTeacherText(model->getTeacherName(), model->getTeacherAvatar());
    view->setAssistantText(model->getAssistantNames(), model->getAssistantAvatars());
    view->setStudentText(model->getCourseName(), model->getStudentNames(), model->getStudentAvatars(),
                         model->isAllStudent());
    view->setUnitList(model->getUnitList());
    view->setCurrentUnit(model->getUnitName());
    view->setTeacherEnabled(model->isTeacherEnabled());
    view->setAssistantEnabled(model->isAssistantEnabled());
    view->setStudentEnabled(model->isStudentEnabled());
    view->setUnitEnabled(model->isUnitEnabled());
    view->setDisplaySeatsToggleEnabled(model->isDisplaySeatsEnabled());
    view->setAutoOnStageToggleEnabled(model->isAutoOnstageEnabled());
    view->setAllowStudentViewReportToggleEnabled(model->isAllowCheckEnabled());
    // fillRecordOptionsToView() sets this control again further down, with the school's switch
    // taken into account, and that later value is the one that stays.
    view->setOmoStationBroadcastEnabled(model->isOmoStationBroadcastEnabled());
    view->setRecordingSettingBtnEnabled(model->isRecordingSettingEnabled());
    view->setSeatNumList(model->getUsableSeatDetails(), model->getUnusableSeatDetails());
    view->setCurrentSeatNum(model->getSeatNumText());
    fillSeatNumToView();
    fillRecordOptionsToView();
    afterFillDataToView();
}

// Last step of a fill, reached with all the fields above already written; this form has nothing to
// add.
void CreateClassViewModel::afterFillDataToView()
{
}

// Refreshes the label, its tip and the enabled state, but not the selected entry.
// onSeatNumChanged() needs no more than this, because the entry is where its change came from; a
// change from elsewhere also needs fillCurrentSeatNumToView().
void CreateClassViewModel::fillSeatNumToView()
{
    if (!m_view || !m_model)
        return;
    m_view->updateSeatNumLabel(m_model->getSeatNumText(), m_model->getSeatNumRightTip());
    m_view->setSeatNumEnabled(m_model->isSeatNumEnabled());
}

void CreateClassViewModel::fillCurrentSeatNumToView()
{
    if (!m_view || !m_model)
        return;
    m_view->setCurrentSeatNum(m_model->getSeatNumText());
}

// Writes all the option toggles, not just the one the user touched, so that any change the model
// makes to a related option shows up as well.
void CreateClassViewModel::fillRecordOptionsToView()
{
    if (!m_view || !m_model)
        return;
    LMSCreateClassLeftPartViewNew *view = m_view;
    const CreateClassServiceModel *model = m_model;
    // The model keeps these options as numbers, and anything but 0 counts as on: a record type of
    // 2 ticks the box just as 1 does.
    view->setRecordClassroomChecked(model->getRecordType() != 0);
    view->setRecordSceneChecked(model->getRecordState() != 0);
    view->setWebLiveChecked(model->getLiveState() != 0);
    view->setWebPlaybackChecked(model->getOpenState() != 0);
    view->setRecordClassroomToggleEnabled(model->isRecordClassroomEnabled());
    view->setRecordSceneToggleEnabled(model->isRecordSceneEnabled());
    view->setWebLiveToggleEnabled(model->isWebLiveEnabled());
    view->setWebPlaybackToggleEnabled(model->isWebPlaybackEnabled());
    view->setDisplaySeatsChecked(model->getCameraHide() != 0);
    view->setAutoOnStageChecked(model->getIsAutoOnstage() != 0);
    view->setAllowStudentViewReportChecked(model->getIsAllowCheck() != 0);
    // The tip gets true only when both permissions hold; either one missing gives false.
    view->updateLivePlaybackTip(model->isLivePlaybackAllowed() && model->isWebLiveReplayAllowed());
    view->resizeSeatNumPopup(model->getOmoStationBroadcastDefault() != 0);
    // The control is usable only if both the model and the school's switch allow it. The tick
    // below is set regardless, so a broadcast that is on stays visible as on even when it cannot
    // be changed.
    view->setOmoStationBroadcastEnabled(model->isOmoStationBroadcastEnabled() && model->isOmoStationBroadcastSchoolOn());
    view->setOmoStationBroadcastChecked(model->getOmoStationBroadcast() != 0);
}

void CreateClassViewModel::fillAssistantToView()
{
    if (!m_view || !m_model)
        return;
    QStringList names;
    // The names are looked up from the ids the model holds now, in the same order, so the row
    // follows a choice that has just been stored.
    for (quint64 uid : m_model->getAssistants())
        names.append(m_model->getMemberName(uid));
    m_view->setAssistantText(names, m_model->getAssistantAvatars());
    m_view->setAssistantEnabled(m_model->isAllowAddAssistant());
}

void CreateClassViewModel::fillStudentsToView()
{
    if (!m_view || !m_model)
        return;
    m_view->setStudentText(m_model->getCourseName(), m_model->getStudentNames(), m_model->getStudentAvatars(),
                           m_model->isAllStudent());
}

// A new mode can change the seat number without the user touching that control. When the model
// reports true, both the label and the selected entry are therefore refreshed.
void CreateClassViewModel::onTeachModeSelected(int mode)
{
    if (m_model && m_model->updateTechModeFromUI(mode)) {
        fillSeatNumToView();
        fillCurrentSeatNumToView();
    }
}

void CreateClassViewModel::onSeatNumChanged(const QString &text)
{
    if (m_model && m_model->setSeatNumFromText(text))
        fillSeatNumToView();
}

void CreateClassViewModel::onUnitButtonClicked()
{
}

// The control arrives as an int and is cast back to EnFromControl. The toggles are read back from
// the model only when it returns true.
void CreateClassViewModel::onToggleChecked(int from, bool checked)
{
    if (m_model && m_model->setOptionByControl(static_cast<EnFromControl>(from), checked))
        fillRecordOptionsToView();
}

// Runs inside the model's check, through the direct connection made in the constructor. Only the
// start date, the start time and the duration have a tip; any other value is ignored.
void CreateClassViewModel::showInputInvalidTip(int from)
{
    if (!m_view)
        return;
    switch (from) {
    case EnFromStartDate:
        m_view->showStartDateInvalidTip();
        break;
    case EnFromStartTime:
        m_view->showStartTimeInvalidTip();
        break;
    case EnFromDuration:
        m_view->showDurationInvalidTip();
        break;
    default:
        break;
    }
}

// This setter and the two after it write to the model alone. They do not touch the widgets, which
// take the values over at a fill.
void CreateClassViewModel::setMinimumStartDate(const QDate &date)
{
    if (m_model)
        m_model->setMinStartDate(date);
}

void CreateClassViewModel::setMaximumStartDate(const QDate &date)
{
    if (m_model)
        m_model->setMaxStartDate(date);
}

void CreateClassViewModel::setStartDateTime(const QDateTime &start)
{
    if (m_model)
        m_model->setStartDateTime(start);
}

// Lets the user replace the teacher by another teaching member of the course. Without members, or
// when the model does not allow the change, the click ends here with no dialog. A confirmed choice
// is stored in the model first and then shown in the view.
void CreateClassViewModel::onTeacherButtonClicked()
{
    if (!m_model)
        return;
    const QVector<NuvEngine::ClusterMemberInfoPtr> members = m_model->getPickerMembers();
    const quint64 teacherUid = m_model->getTeacherUid();
    qCInfo(nuvCourseLog) << "teacher button clicked";
    if (members.isEmpty() || !m_model->isTeacherTopIdentity() || !m_model->canChangeTeacher())
        return;

    const NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    std::vector<quint64> candidates;
    // The present teacher and the assistants are left out, so nobody is offered who already has a
    // part in this class. With teacher 5, assistant 7, another teacher 9 and student 11 as
    // members, only 9 is offered, provided the contacts engine does not exclude it.
    for (const NuvEngine::ClusterMemberInfoPtr &member : members) {
        if (isTeachingIdentity(member) && member->id() != teacherUid && !m_model->isAssistant(member->id())
            && !contacts->isExcludedTeacherCandidate(member->id()))
            candidates.push_back(member->id());
    }

    const quint64 courseId = m_model->getCourseId();
    // Lives on the stack for the whole run, so the early returns below release the picker and its
    // dialog too.
    PickerRun run;
    run.picker.reset(ContactsSelectViewModel::createContactsSelectTool(
        kPickerModeCourseMembers, NuvEngine::ClusterID(courseId, 0), nullptr, false));
    run.picker->setSingleCourseId(courseId);
    run.picker->setSingleUsers(candidates);
    run.picker->setCustomSelectMode(kPickerSelectDefault);
    run.picker->setSelectedDescText(qtTrId("ID_lmsCreateCourse_SelctedTeachers"));
    run.picker->setNoneContactsLabelText(qtTrId("ID_lmsCreateCourse_NoTeacherInClass"));
    run.picker->setNoSearchResultsText(qtTrId("ID_NoSearchResultsForNow"));
    framePicker(run, m_view, qtTrId("ID_lmsCreateCourse_SelctedTeacherTitle"));

    // Has to be taken before exec(): its event loop may destroy this presenter, and afterwards
    // neither `this` nor a new pointer made from it could be tested.
    const QPointer<CreateClassViewModel> self(this);
    const int result = NuvModal::exec(run.dialog);
    // The form (and this presenter with it) may have gone while the picker was open.
    if (!self || !m_model)
        return;
    std::vector<quint64> chosen = run.picker->getSelectedUsers();
    // Comes after the choice has been copied and before the result is tested, so the picker is
    // cleared on a cancelled run as well.
    run.picker->clearSingleUsers();
    if (result != QDialog::Accepted || chosen.empty())
        return;
    // The form holds one teacher, so from several chosen ids the lowest is taken: 42 and 17 give
    // 17. The empty choice has already returned above, which keeps front() valid.
    std::sort(chosen.begin(), chosen.end());
    const quint64 teacher = chosen.front();
    m_model->setTeacherUid(teacher);
    // Built on its own, not inside the braced list: there the compiler cannot tell that create()
    // has set the pointer before the list's clean-up could destroy it.
    const NuvEngine::ClusterMemberInfoPtr chosenTeacher = NuvEngine::ClusterMemberInfoPtr::create(
        teacher, QString(), NuvEngine::ClusterMemberInfo::IdentityNone,
        NuvEngine::ClusterMemberInfo::LessonIdentityTeacher);
    const QVector<NuvEngine::ClusterMemberInfoPtr> record {chosenTeacher};
    // The picker returns ids only, so the name is looked up through the record built here.
    // value(0) gives an empty text instead of failing if no name comes back.
    const QStringList names = m_model->getMemberNames(record);
    if (m_view)
        m_view->setTeacherText(names.value(0), m_model->getTeacherAvatar());
}

// For a public class the model runs the choice itself; for other classes the picker below offers
// the course's teaching members. Both ways end in fillAssistantToView(), the first only if
// something changed. An ended class keeps its assistants, so the click does nothing there.
void CreateClassViewModel::onAssistantButtonClicked()
{
    if (!m_model)
        return;
    qCInfo(nuvCourseLog) << "assistants allowed" << m_model->isAllowAddAssistant();
    if (!m_model->isAllowAddAssistant() || m_model->isEndedClass())
        return;
    if (m_model->isPublicClass()) {
        const QPointer<CreateClassViewModel> self(this);
        const bool changed = m_model->selectAssistants();
        // self is tested first, because the presenter may go while the model is running the
        // selection.
        if (self && changed)
            fillAssistantToView();
        return;
    }

    const quint64 teacherUid = m_model->getTeacherUid();
    std::vector<quint64> candidates;
    std::vector<quint64> checked;
    // Unlike in the teacher picker, present assistants stay in the list and start ticked, so that
    // unticking takes them off. With teacher 5, assistant 7 and another teacher 9, the candidates
    // are 7 and 9 and only 7 is ticked.
    for (const NuvEngine::ClusterMemberInfoPtr &member : m_model->getPickerMembers()) {
        if (!isTeachingIdentity(member) || member->id() == teacherUid)
            continue;
        candidates.push_back(member->id());
        if (m_model->isAssistant(member->id()))
            checked.push_back(member->id());
    }

    const int maxAssistants = m_model->getMaxAssistantNum();
    PickerRun run;
    run.picker.reset(ContactsSelectViewModel::createContactsSelectTool(kPickerModeCourseMembers,
                                                                       NuvEngine::ClusterID(), nullptr, false));
    run.picker->setSelectedDescText(qtTrId("ID_SelctedAssistants"));
    run.picker->setNoneContactsLabelText(qtTrId("ID_lmsCreateCourse_NoAssistantsInClass"));
    run.picker->setNoSearchResultsText(qtTrId("ID_NoSearchResultsForNow"));
    run.picker->setSingleCourseId(m_model->getCourseId());
    run.picker->setSingleUsers(candidates);
    run.picker->setCheckedUsers(checked);
    run.picker->setCustomSelectMode(kPickerSelectCustom);
    run.picker->setMaxChecked(maxAssistants);
    // An empty choice must be confirmable, as it is the way to remove all assistants. For the same
    // reason only the dialog's result is tested below, not whether anything was chosen.
    run.picker->enabledOkBtnSelectNone();
    run.picker->setInvitationModelSelectingCheck(true);
    run.picker->setToolTip(true, qtTrId("ID_lmsCreateCourse_MaxTeacherNumCanBeSelect").arg(maxAssistants));
    run.picker->beginSingleUsers();
    framePicker(run, m_view, qtTrId("ID_lessonedit_SelectedAssistant1"));

    const QPointer<CreateClassViewModel> self(this);
    const int result = NuvModal::exec(run.dialog);
    if (!self || !m_model)
        return;
    const std::vector<quint64> chosen = run.picker->getSelectedUsers();
    run.picker->clearSingleUsers();
    if (result != QDialog::Accepted)
        return;
    // The answer stands for the complete list, not for additions, because the picker started with
    // the present assistants ticked.
    m_model->setAssistants(QList<quint64>(chosen.cbegin(), chosen.cend()));
    fillAssistantToView();
}

// Builds the address of the class-group page from the engine's web base. An empty result means
// that there is no usable base, and the caller must then open no window.
QString CreateClassViewModel::classGroupPageUrl(quint64 schoolId, quint64 courseId, const QString &role)
{
    const QString base = NuvEngine::CoreEngine::instance()->getWebBase();
    const QUrl baseUrl(base);
    // The host is tested on its own because a text such as "lms/page" is a valid relative QUrl
    // that has none.
    if (base.isEmpty() || !baseUrl.isValid() || baseUrl.host().isEmpty())
        return QString();
    // The folder list is a JSON array of the course id, written as text so that no digit is lost.
    const QString folders = QStringLiteral("[%1]").arg(courseId);
    // The four values go in with a single arg() call, so a text like %3 inside one of them is not
    // replaced again. For course 12 and school 7 the query gets courseId=12, sid=7 and
    // courseFilderIdList=[12].
    const QString path = QString::fromLatin1(kClassGroupPath)
                             .arg(QString::number(courseId), role, QString::number(schoolId), folders);
    return NuvUtils::urlSplicing({base, path});
}

// Opens the class-group web page in a floating window of its own. The choice is not known when
// this method returns: it comes later as a signal of the bridge, which onClassGroupAnswer() turns
// into the model's student list.
void CreateClassViewModel::onStudentButtonClicked()
{
    if (!m_model)
        return;
    // sender() is set only while a signal is calling this slot. After a direct call it is null,
    // and the window gets no parent.
    auto *sendingView = qobject_cast<QWidget *>(sender());
    QWidget *parent = sendingView ? sendingView->parentWidget() : nullptr;
    const quint64 schoolId = m_model->getSchoolId();
    const quint64 courseId = m_model->getCourseId();
    qCInfo(nuvCourseLog) << "onStudentButtonClicked:" << m_model->getStudents().size();

    // The page is told the signed-in user's own role in the course, never more than that.
    const QString role = std::get<0>(CourseUtils::getCourseRole(courseId, NuvEngine::ClusterTypeCourse));
    const QString address = classGroupPageUrl(schoolId, courseId, role);
    if (address.isEmpty()) {
        qCWarning(nuvCourseLog) << "class group page not opened: no web base";
        return;
    }

    auto *window = new LMSWebWindow(LMSWebWindow::EnThemeLight, parent, false, true);
    window->changeToFloatWindow(QJsonObject {
        {QStringLiteral("size"), QStringLiteral("688*532")},
        {QStringLiteral("windowModality"), true},
        {QStringLiteral("windowStretchable"), true},
        {QStringLiteral("titleHeight"), 50},
        {QStringLiteral("titleWidthCuts"), 60},
        {QStringLiteral("titleMargins"), QStringLiteral("100,250")},
        {QStringLiteral("banDbclickSwitchNormalMax"), false},
    });
    window->webView()->setAcceptDrops(true);

    const QString schoolText = QString::number(schoolId);
    const QString courseText = QString::number(courseId);
    auto *bridge = new LMSBridge(schoolText, courseText, window->webView(), window, true, nullptr);
    bridge->setDealRealTimeUpdate(true);
    bridge->setIsLMSWidget(true);
    window->setIsInClassroom(false);
    window->addWebBridge(bridge, QStringLiteral("lmsWidget"));

    connect(bridge, &LMSBridge::signalLoadingStateChange, window, &LMSWebWindow::onLoadingStateChange);
    connect(bridge, &LMSBridge::signalLoadConfigRecevied, window, &LMSWebWindow::signalLoadConfigReceived);
    connect(bridge, &WebSubWindowBridge::signalCloseWindow, window, &LMSWebWindow::closeWindow);
    // School and course are captured by value, so an answer is handled under the ids its page was
    // opened with. The connection ends with this presenter or with the bridge, whichever goes
    // first.
    connect(bridge, &LMSBridge::signalSetCbKeyData, this,
            [this, schoolId, courseId, bridge](const QString &data, const QString &) {
                onClassGroupAnswer(schoolId, courseId, bridge, data);
            });

    window->reInitializeBizInfo(schoolText, courseText, false);
    window->setTheme(window->theme());
    window->startTimerForCloseBtn(kCloseButtonDelayMs);
    window->setFixedSize(ClassGroupWidth, ClassGroupHeight);
    m_classGroupWindow = window;
    // The page is loaded only after the bridge and its connections are in place, so that its first
    // messages find a receiver.
    window->loadUrl(address);
    NuvModal::show(window);
}

// Turns the page's JSON answer into the model's student list and then refreshes the student row.
// If "data" is missing or is not an array, there are no items: the model's students stay as they
// are, and only the row and the page's storage are written.
void CreateClassViewModel::onClassGroupAnswer(quint64 schoolId, quint64 courseId, LMSBridge *bridge,
                                              const QString &data)
{
    if (!m_model)
        return;
    const QJsonArray items = NuvUtils::stringToJsonObject(data).value(QStringLiteral("data")).toArray();
    // The page answers for the course the form edits: only its students are taken.
    const QMap<quint64, QString> courseStudents = m_model->getStudentNameMap();
    // For school 7 and course 12 the key is groupId-7-12, which keeps the group of each course
    // apart. With several items the later group id overwrites the earlier one.
    const std::string cookieKey = QStringLiteral("groupId-%1-%2").arg(schoolId).arg(courseId).toStdString();
    // Declared outside the loop, so ids add up over the items: with 1 and 2 in the first item and
    // 3 in the second, the model gets 1, 2 and then 1, 2, 3.
    QList<quint64> uids;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const int isAllStudent = NuvUtils::getIntValue(item.value(QStringLiteral("isAllStudent")));
        const int groupId = NuvUtils::getIntValue(item.value(QStringLiteral("groupId")));
        CookieManager::instance()->set(cookieKey, QString::number(groupId).toStdString());
        // The flag stands for the whole course, so this item's own uid list is not read.
        if (isAllStudent != 0) {
            m_model->setStudents(uids, true);
            continue;
        }
        for (const QJsonValue &uidValue : item.value(QStringLiteral("studentUid")).toArray()) {
            bool ok = false;
            // Converted through text, so that an id sent as a string keeps all its digits. Text
            // that is not an unsigned number leaves ok false, and that entry is skipped without
            // ending the loop.
            const quint64 uid = uidValue.toVariant().toString().toULongLong(&ok);
            if (!ok || !courseStudents.contains(uid)) {
                qCInfo(nuvCourseLog) << "class group answer: a uid outside the course ignored";
                continue;
            }
            uids.append(uid);
        }
        m_model->setStudents(uids, false);
    }
    // Called once after the loop, so the view shows the final list and none of the steps in
    // between.
    fillStudentsToView();
    // The items are stored as the page sent them, not as filtered above.
    if (bridge)
        bridge->storageSet(QLatin1String(kStudentCheckStorageKey), NuvUtils::jsonArrayToString(items));
}
