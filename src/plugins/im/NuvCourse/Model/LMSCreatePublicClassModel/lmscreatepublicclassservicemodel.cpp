/*
 * Drives the form that creates or edits a public class: it loads what the form shows, decides when
 * the publish button is usable, and sends the create or edit. Loading is a chain, from school list
 * to school to school settings and, for an edit, to the lesson's own data; each step first checks
 * that its load generation is still the current one. Publishing goes from submit() to one of three
 * senders, whose replies end in a finish handler that closes the form or shows an error. The start
 * time sent last is kept for processEnterClass(). Requests and modal boxes can outlast the form,
 * so their callbacks hold guarded pointers to the model.
 */
#include "lmscreatepublicclassservicemodel.h"
#include "lmscreatepublicclassreplies.h"

#include "lessoneditbase/lastclassmodeselecthelper.h"
#include "lessoneditbase/lastschoolinfoselecthelper.h"
#include "lessoneditbase/classcreateutils.h"
#include "nuvcourselog/nuvcourselog.h"

#include "CommEngine/model.h"
#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvContactsEngine/schoolsettingresultcodeinfo.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "WebProxyEngine/webproxyerror.h"
#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The reply's error number of an accepted request.
// The form's display-seats value of shown seats.
constexpr int kSeatsShown = 1;
// The seat numbers whose resolution the saved seat text names.
constexpr int kSeatsOne = 1;
constexpr int kSeatsSix = 6;
constexpr int kResolutionHd = 1;
constexpr int kResolutionFhd = 2;
// A class that starts within this many seconds may be entered right after it was created.
constexpr qint64 kEnterBeforeSecs = 1200;
// The assistant picker's size and modes.
constexpr int kPickerWidth = 598;
constexpr int kPickerHeight = 514;
constexpr int kPickerSelectWidgetModel = 0;
constexpr int kPickerCustomSelect = 1;
constexpr double kMsecsPerSec = 1000.0;

// The seat layout remembered for the next form, in the form of the seat texts ("1V6(HD)").
QString lastSeatText(int seatNum, int resolution, int secondaryResolution)
{
    // Seat number 4 gives "1V4" whatever the resolution; 6 with resolution 1 gives "1V6(HD)", and
    // 1 with resolution 2 gives "1V1(FHD)".
    QString text = QStringLiteral("1V%1").arg(seatNum);
    if (resolution == kResolutionHd && (seatNum == kSeatsOne || seatNum == kSeatsSix))
        text = QStringLiteral("1V%1%2").arg(seatNum).arg(QStringLiteral("(HD)"));
    else if (resolution == kResolutionFhd && (seatNum == kSeatsOne || seatNum == kSeatsSix))
        text = QStringLiteral("1V%1%2").arg(seatNum).arg(QStringLiteral("(FHD)"));
    // This comes last because a second camera replaces the resolution suffix and is not added to
    // it: one seat in HD with a second camera gives "1V1(Dual)".
    if (secondaryResolution != CreateClassModel::CameraSingle && seatNum == kSeatsOne)
        text = QStringLiteral("1V%1%2").arg(seatNum).arg(QStringLiteral("(Dual)"));
    return text;
}

} // namespace

// The setting name given to the last-school helper of each load, before the helper's load() is
// called.
const char LMSCreatePublicClassServiceModel::kLastSchoolSetting[] = "PublicLessonAndCreateCourseLastSelectSchool";

// Only the ids are stored here; requests begin with requestRequiredData(). The helper is created
// at once so that m_lastSchool can be dereferenced before the first load puts its own helper in
// place.
LMSCreatePublicClassServiceModel::LMSCreatePublicClassServiceModel(quint64 schoolId, quint64 courseId, quint64 classId,
                                                                   QObject *parent)
    : CreatePublicClassServiceModel(parent)
    , m_lastSchool(std::make_shared<LastSchoolInfoSelectHelper>())
{
    m_classType = EnClassTypePublicClass;
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
}

LMSCreatePublicClassServiceModel::~LMSCreatePublicClassServiceModel()
{
    qCInfo(nuvCourseLog) << "destroy" << m_schoolId << m_courseId << m_classId;
}

// Gives the window that dialogs are opened on and that closeWindow() closes. The result is null
// when the model has neither a widget as parent nor a parent view, so a caller must check it
// before use.
QWidget *LMSCreatePublicClassServiceModel::formWindow() const
{
    // The window that holds the view now: a form made without a parent may be put in one later.
    if (auto *view = qobject_cast<QWidget *>(parent()))
        return view->window();
    QWidget *parentView = getOnlyUseAsParentView();
    return parentView ? parentView->window() : nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

QFuture<void> LMSCreatePublicClassServiceModel::requestRequiredData()
{
    // The number marks this load. The continuations below compare it with the current one and
    // return early when a newer load has begun, so late answers cannot overwrite the newer form
    // state.
    const int generation = beginFormLoad();

    // An edit starts with its publish button disabled, since nothing has changed yet, and an add
    // with it enabled; updatePublishButton() takes over from there.
    emit signalSaveDraftBtnVisible(true);
    emit signalBtnEnableStatusChanged(isAddClass(), EnFromDefault);
    emit signalBtnEnableStatusChanged(true, EnFromSaveDraft);
    // An edit's button reads as the lesson form's edit does.
    emit signalOkBtnTextChanged(isAddClass() ? qtTrId("ID_lmsCreateCourse_PublishNow")
                                             : qtTrId("ID_lmsCreateCourse_PublishBtnOk"));

    // The school list is read on the worker pool, into this load's own helper.
    using SchoolList = QList<QPair<QString, quint64>>;
    AsyncFuture::Deferred<SchoolList> schoolList;
    // The worker and the model share the helper, so it stays alive while the worker uses it even
    // if the model is destroyed or a newer load replaces m_lastSchool.
    const std::shared_ptr<LastSchoolInfoSelectHelper> helper = std::make_shared<LastSchoolInfoSelectHelper>();
    m_lastSchool = helper;
    const QPointer<LMSCreatePublicClassServiceModel> guard(this);
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [guard, helper, schoolList]() mutable {
            SchoolList items;
            if (guard) {
                helper->getSchoolListItems(items);
                // The name is set before load(), so that load() works with this form's setting.
                // The guard is tested again because reading the list may take time and the model
                // can go meanwhile.
                helper->setSettingName(QLatin1String(kLastSchoolSetting));
                if (guard)
                    helper->load();
            }
            // The list is completed on every path, empty if the model has gone, so the future
            // never stays open.
            schoolList.complete(items);
        },
        QPointer<QObject>(this));
    startLastSelectionsLoad();

    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const quint64 uid = core->getCurrentUid();
    // The signed-in user enters the member list as the teacher, and the same uid is set as the
    // form's teacher.
    m_members.append(NuvEngine::ClusterMemberInfoPtr::create(uid, core->getDisplayName(),
                                                             NuvEngine::ClusterMemberInfo::IdentityTop,
                                                             NuvEngine::ClusterMemberInfo::LessonIdentityTeacher));
    setTeacherUid(uid);
    qCInfo(nuvCourseLog) << "isSchool " << core->isSchoolAccount() << " curUid " << uid;

    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    QFuture<NuvEngine::CourseInfoPtr> course;
    QFuture<NuvEngine::LessonInfoPtr> info;
    QFuture<NuvEngine::LessonVodPtr> vod;
    QFuture<NuvEngine::LessonListenerMap> listeners;
    // Without a school id the user's own uid stands in: school 0 and uid 42 ask for 42. These two
    // requests leave before the school list is known and their futures are not kept; the school
    // that is finally selected is asked for again below.
    const quint64 askedSchool = m_schoolId != 0 ? m_schoolId : uid;
    courses->getSchoolInfo(askedSchool, false);
    settings->getShoolSettingInfoAsync(askedSchool, isOwnSpace(askedSchool));
    // Only an existing class has a lesson to ask for. These four requests start now, beside the
    // school list, and their answers are used only at the end of the chain.
    if (m_schoolId != 0 && m_classId != 0) {
        auto lesson = NuvEngine::SnapshotLessonPtr::create();
        lesson->schoolId = m_schoolId;
        lesson->courseId = m_courseId;
        lesson->lessonId = m_classId;
        // Kept beyond the load, because editPublicClass() asks the engine for this lesson's record
        // again before it compares the seats.
        m_lesson = lesson;
        info = courses->getLessonInfo(lesson);
        qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
        course = courses->getCourseInfo(m_schoolId, m_courseId, false);
        vod = courses->getLessonVod(m_schoolId, m_courseId, m_classId);
        listeners = courses->getLessonListeners(m_schoolId, m_courseId, m_classId, false);
    }

    const auto current = [this, generation] { return isFormLoadCurrent(generation); };
    // The model is the context of the subscription, so the continuation is not run once the model
    // is destroyed.
    AsyncFuture::observe(schoolList.future()).subscribe(this, [=](const SchoolList &items) {
        if (!current())
            return;
        QList<SchoolEntry> schools;
        for (const auto &item : items)
            schools.append(SchoolEntry{item.first, item.second});
        // Must come before the two requests below: for an add it may change m_schoolId, which both
        // of them use.
        applySchoolList(schools);
        const QFuture<NuvEngine::SchoolInfoPtr> school = courses->getSchoolInfo(m_schoolId, false);
        const QFuture<QSharedPointer<Org::SchoolSettingInfo>> setting =
            settings->getShoolSettingInfoAsync(m_schoolId, isOwnSchool());
        // Both requests are already running here. The nesting orders only how the answers are
        // applied: the school record first, then its settings.
        AsyncFuture::observe(school).subscribe(
            this,
            [=](const NuvEngine::SchoolInfoPtr &record) {
                if (!current())
                    return;
                setSchoolInfo(record);
                AsyncFuture::observe(setting).subscribe(
                    this,
                    [=](const QSharedPointer<Org::SchoolSettingInfo> &value) {
                        if (!current())
                            return;
                        updateStateFromSchoolSettingInfo(value);
                        // An add is complete at this point, as it has no lesson, playback or
                        // participants to wait for.
                        if (isAddClass()) {
                            finishFormLoad(generation);
                            return;
                        }
                        // The participants too: an edit that saved before they came would replace
                        // the class's assistants with none.
                        AsyncFuture::Combinator all = AsyncFuture::combine();
                        // The course is waited for as well, although its result is not read:
                        // applyCourseCover() takes the picture from the engine afterwards. Once
                        // the combined future succeeds, the result() calls below do not block.
                        all << course << info << vod << listeners;
                        AsyncFuture::observe(all.future())
                            .subscribe(
                                this,
                                [=] {
                                    if (!current())
                                        return;
                                    applyCourseCover();
                                    applyLessonInfo(info.result());
                                    applyLessonVod(vod.result());
                                    applyListeners(listeners.result());
                                    finishFormLoad(generation);
                                },
                                [this, generation] { failFormLoad(generation); });
                    },
                    [this, generation] { failFormLoad(generation); });
            },
            [this, generation] { failFormLoad(generation); });
    });
    return formLoadFuture();
}

bool LMSCreatePublicClassServiceModel::isOwnSpace(quint64 schoolId) const
{
    // With uid 42, school 42 is the user's own space; for a signed-in school account the same
    // comparison is skipped and the answer is false.
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    return !core->isSchoolAccount() && schoolId == core->getCurrentUid();
}

void LMSCreatePublicClassServiceModel::applySchoolList(const QList<SchoolEntry> &schools)
{
    setSchoolList(schools);
    // An add picks its school here: a single one is taken at once, otherwise the one remembered
    // from last time if the list still has it. An edit keeps the school it was opened with.
    if (isAddClass()) {
        if (schools.size() == 1) {
            m_currentSchoolIndex = 0;
            m_schoolId = schools.first().id;
        } else if (!selectSchoolById(m_lastSchool->getLastSchoolId())) {
            // No school is selected, so the class goes to the user's own space, which carries the
            // user's uid as school id. updatePublishButton() accepts index -1 for an add only in
            // that case.
            m_currentSchoolIndex = -1;
            m_schoolId = NuvEngine::CoreEngine::instance()->getCurrentUid();
        }
    }
    // Worked out last, when m_schoolId has its final value.
    m_ownSchool = isOwnSpace(m_schoolId);
}

void LMSCreatePublicClassServiceModel::applyCourseCover()
{
    // The engine's picture replaces m_cover even when it is null. With a real picture the cover
    // URL is emptied too, because coverBytes() sends the picture only while no URL is set.
    m_cover = NuvEngine::CourseEngine::instance()->courseCover(m_courseId);
    if (!m_cover.isNull())
        setCoverUrl(QString(), false);
}

// ---- Form rules ---------------------------------------------------------------------------

QFuture<void> LMSCreatePublicClassServiceModel::initializeName()
{
    // The returned future completes when the cover or course lookup fails as well, so a missing
    // picture does not hold up the form.
    AsyncFuture::Deferred<void> done;
    if (isAddClass()) {
        NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
        m_name = qtTrId("ID_publiclessonedit_PublicCourse").arg(core->getDisplayName());
        // The default avatar fills in only when no cover was set before, so a picture already
        // chosen is kept.
        if (m_cover.isNull())
            m_cover = AvatarManager::instance()->getClusterAvatar(NuvEngine::ClusterID(), true);
        // The library's random preset takes the cover's place once it is loaded.
        AsyncFuture::observe(coverReadyFuture()).subscribe(this, [done]() mutable { done.complete(); },
                                                           [done]() mutable { done.complete(); });
        return done.future();
    }
    selectSchoolById(m_schoolId);
    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    const QFuture<NuvEngine::CourseInfoPtr> course =
        NuvEngine::CourseEngine::instance()->getCourseInfo(m_schoolId, m_courseId, false);
    AsyncFuture::observe(course).subscribe(
        this,
        [this, done]() mutable {
            const QPixmap cover = NuvEngine::CourseEngine::instance()->courseCover(m_courseId);
            // A null picture leaves the present cover alone here, unlike in applyCourseCover(),
            // which stores it.
            if (!cover.isNull()) {
                m_cover = cover;
                setCoverUrl(QString(), false);
            }
            done.complete();
        },
        [done]() mutable { done.complete(); });
    return done.future();
}

QFuture<void> LMSCreatePublicClassServiceModel::initializeControlStates()
{
    // The base runs first, so that the states it sets in this call cannot switch the school
    // selector back on for an edit.
    const QFuture<void> base = CreatePublicClassServiceModel::initializeControlStates();
    // The school of an existing public class cannot change.
    if (isEditClass())
        setControlEnabled(EnControlSchoolSelector, false);
    return base;
}

QFuture<void> LMSCreatePublicClassServiceModel::reinitializeForSchool()
{
    // Duration, seats and recording options depend on the school, so they are set up again before
    // the controls are refreshed. The future of initializeControlStates() is not waited for; the
    // returned one is already finished.
    initializeDuration();
    initializeSeatNumber();
    clearUnavailableRecordOptions();
    initializeControlStates();
    onInputChangedInAddMode();
    return NuvUtils::completedFuture();
}

void LMSCreatePublicClassServiceModel::onInputChanged()
{
    // The base handles the change first, so the button rule below reads the updated form state.
    CreatePublicClassServiceModel::onInputChanged();
    updatePublishButton();
    onInputChangedInAddMode();
}

void LMSCreatePublicClassServiceModel::updatePublishButton()
{
    // simplified() strips surrounding white space, so a name made only of blanks counts as no
    // name.
    const bool named = !getName().simplified().isEmpty();
    const bool schoolChosen = getCurrentSchoolIndex() >= 0;
    bool enabled = false;
    // An add needs a name and a school, or the own space. An ended class is judged by playback
    // state or other changes alone, with no test of the name. Any other edit needs a change, a
    // name and a selected school.
    if (isAddClass())
        enabled = named && (schoolChosen || isOwnSchool());
    else if (isEditEndedClass())
        enabled = getOpenState() != getLoadedPlaybackState() || isModified();
    else
        enabled = isModified() && named && schoolChosen;
    emit signalBtnEnableStatusChanged(enabled, EnFromDefault);
}

void LMSCreatePublicClassServiceModel::updateOkBtnStatus()
{
    updatePublishButton();
}

// Runs the button rule once more on the filled form, so that an edit nobody has touched ends with
// the button disabled.
void LMSCreatePublicClassServiceModel::onViewFilled()
{
    // The load's own setters ran the rule while the form still counted as modified.
    updatePublishButton();
}

bool LMSCreatePublicClassServiceModel::selectAssistants()
{
    // An ended class keeps its assistants, so no picker opens and false tells the caller that
    // nothing changed.
    if (getClassStatus() == EnClassStatusEnded)
        return false;
    const std::unique_ptr<ContactsSelectViewModel> picker(ContactsSelectViewModel::createContactsSelectTool(
        kPickerSelectWidgetModel, NuvEngine::ClusterID(), nullptr, false));
    QWidget *widget = picker->getContactsSelectWidget();
    widget->setFixedSize(kPickerWidth, kPickerHeight);
    const int maximum = getMaxAssistantNum();
    picker->setSelectedDescText(qtTrId("ID_lessonedit_SelectedAssistant"));
    picker->setNoneContactsLabelText(qtTrId("ID_publiclessonedit_NoFriends"));
    picker->setNoSearchResultsText(qtTrId("ID_NoSearchResults"));
    picker->setCustomSelectMode(kPickerCustomSelect);
    picker->setMaxChecked(maximum);
    picker->setInvitationModelSelectingCheck(true);
    picker->setToolTip(true, qtTrId("ID_lessonedit_AssistantsMAX").arg(maximum));
    picker->setSchoolFilter({m_schoolId});
    // Confirming with nobody checked is allowed; this is how the last assistant can be removed.
    picker->enabledOkBtnSelectNone();
    const QList<quint64> current = getAssistants();
    picker->setCheckedUsers(std::vector<quint64>(current.cbegin(), current.cend()));
    // Paired with clearSingleUsers() after the dialog closes, which must run on cancel too.
    picker->beginSingleUsers();

    // The dialog is a child of the form's window and can be destroyed with it while it is open.
    // The pointer then turns null, and the delete below does nothing.
    QPointer<NuvCustomNormalDialog> dialog = new NuvCustomNormalDialog(formWindow(), Qt::WindowFlags(), nullptr);
    dialog->setTitleText(qtTrId("ID_lessonedit_SelectedAssistant1"));
    dialog->setCenterWidget(widget, true);
    connect(picker.get(), &ContactsSelectViewModel::okBtnClicked, dialog.data(), &QDialog::accept);
    connect(picker.get(), &ContactsSelectViewModel::cancelBtnClicked, dialog.data(), &QDialog::reject);

    // The dialog runs a nested event loop in which the model may be destroyed. After it, only
    // locals are used until self has been tested.
    const QPointer<LMSCreatePublicClassServiceModel> self(this);
    const int answer = NuvModal::exec(dialog);
    // The selection is read before it is cleared and before the dialog takes the picker's widget
    // down with it.
    const std::vector<quint64> chosen = picker->getSelectedUsers();
    picker->clearSingleUsers();
    // The dialog owns the picker's widget now.
    delete dialog.data();
    if (!self || answer != QDialog::Accepted)
        return false;
    // The selection replaces the whole assistant list and is not merged into it, which is why the
    // current assistants were checked beforehand.
    setAssistants(QList<quint64>(chosen.cbegin(), chosen.cend()));
    return true;
}

// The argument plays no part, and the result is false whether or not there was a window to close.
QVariant LMSCreatePublicClassServiceModel::onClose(QVariant value)
{
    Q_UNUSED(value)
    closeWindow();
    return QVariant(false);
}

void LMSCreatePublicClassServiceModel::closeWindow()
{
    if (QWidget *window = formWindow())
        window->close();
}

bool LMSCreatePublicClassServiceModel::processEnterClass(quint64 classId)
{
    Q_UNUSED(classId)
    if (isOnlineClassroomMode())
        return false;
    // Compared in server time, so a wrong local clock does not matter. A start 1200 seconds ahead
    // still passes and 1201 does not; a start already past gives a negative value and passes,
    // while a start of 0 means none was sent and is refused.
    const qint64 ahead = m_sentStartTime - NuvEngine::CoreEngine::instance()->getServerTimeSecs();
    if (ahead > kEnterBeforeSecs || m_sentStartTime <= 0) {
        qCInfo(nuvCourseLog) << "processEnterClass" << false;
        return false;
    }
    // An existing Model instance rules out entering, however near the start is.
    if (Model::getInstance()) {
        qCInfo(nuvCourseLog) << "Model::getInstance() is Not Nullptr";
        return false;
    }
    return true;
}

// ---- Publishing ---------------------------------------------------------------------------

QFuture<void> LMSCreatePublicClassServiceModel::submit()
{
    // runPublish() gets two functions: the first picks the request that fits the class's state,
    // the second reports that the publish ended before anything was sent.
    return runPublish(
        [this] {
            if (isAddClass())
                return addPublicClass();
            // The full edit is for a class that has not begun. An ongoing or ended one takes the
            // playback request, which carries no new name, times or cover.
            if (!isEndedClass() && !isEditOngoingClass())
                return editPublicClass();
            return editPublicClassPlayback();
        },
        [this] {
            qCWarning(nuvCourseLog) << "public class form: the school lookup was cancelled, nothing sent";
            stopLoading();
            // There is no reply to take an error from, so a general network error with errorNo 0
            // selects the text.
            const int networkError = QNetworkReply::UnknownNetworkError;
            showSaveError(isAddClass() ? WebProxyError::convertCreatePublicClassError(networkError, 0)
                                       : WebProxyError::convertEditPublicClassError(networkError, 0));
        });
}

QFuture<QByteArray> LMSCreatePublicClassServiceModel::coverBytes() const
{
    // With a URL set, or no picture at all, there are no bytes to send. A future already finished
    // with an empty array lets the senders wait in the same way in both cases.
    if (!getCoverUrl().isEmpty() || m_cover.isNull()) {
        QFutureInterface<QByteArray> none(QFutureInterfaceBase::Started);
        none.reportResult(QByteArray());
        none.reportFinished();
        return none.future();
    }
    // A pixmap belongs to the GUI thread; the worker gets the picture (a shared copy).
    return QtConcurrent::run(QThreadPool::globalInstance(), &NuvUtils::courseCoverPng, m_cover.toImage());
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::addPublicClass()
{
    AsyncFuture::Deferred<QVariant> handled;
    const std::shared_ptr<Org::SchoolSettingResultCodeInfo> code =
        Org::SchoolSettingManager::getInstance()->getSchoolSettingResultCodeInfo(m_schoolId);
    // Such a school may not create classes: the user is told, and the future ends with false
    // without a request. When no result code is known, code is null and the create goes on.
    if (code && code->isEducationBureau()) {
        showSaveError(qtTrId("ID_lessonedit_EducationBureauCannotCreateClass"));
        handled.complete(QVariant(false));
        return handled.future();
    }

    // Started before the record is filled, so that the picture can be encoded on a worker
    // meanwhile.
    const QFuture<QByteArray> cover = coverBytes();
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const qint64 start = getStartTimeSecs();
    CommonPodsNs::_tagCourseRarudOrfo record;
    record.className = getName().simplified();
    record.startTime = start;
    // The record holds an end and not a length: a start of 1000 with a duration of 3600 gives
    // 4600. The length handed to the reply parser is taken back from the two, 3600 again.
    record.endTime = start + getLessonDuration();
    record.teacherAccount = core->getAccount();
    // The signed-in user creates the class, whoever the form shows.
    record.teacherUid = core->getCurrentUid();
    record.assistantUidsText = getAssistantUidsText();
    ClassCreateUtils::applySeatChoice(record, getSeatNum(), getSeatNumCode());
    applyRecordingOptions(record);
    // A new class has no loaded values to compare with, so its settings go out marked as changed;
    // editPublicClass() marks them by comparison.
    record.displaySeatsChanged = true;
    record.displaySeats = getCameraHide() == kSeatsShown ? 1 : 0;
    record.autoOnstageChanged = true;
    record.autoOnstage = getIsAutoOnstage() != 0;
    record.omoStationBroadcast = getOmoStationBroadcast();
    record.omoStationBroadcastChanged = true;
    record.reservedFlag2 = false;

    // seatCount is one higher than the number in the seat text, so a seatCount of 7 is remembered
    // as "1V6", plus its suffix.
    saveSeatNumberConfigAsync(lastSeatText(record.seatCount - 1, record.resolution, record.secondaryResolution));
    saveOptionChoices();
    showLoading(qtTrId("ID_Meeting_CreatePublicClass"));

    // The class is created under the user's uid unless a school assistant has a school selected;
    // with uid 42 and school 7, an assistant's request goes out under 7.
    quint64 sid = core->getCurrentUid();
    QString coverText;
    if (core->isSchoolAssistant()) {
        if (m_schoolId != 0)
            sid = m_schoolId;
        coverText = core->getSchoolCoverPaths().value(sid);
        qCInfo(nuvCourseLog) << "PublicLessonEditDialog request SchoolAssistant cloudDiskId:"
                             << core->getSchoolTopFolders().value(sid, 0) << ", SID:" << sid;
    }
    // The order of these two tests sets the priority of the cover. An own picture drops the
    // school's default path, since its bytes are sent instead, and a chosen URL wins over both.
    if (!m_cover.isNull())
        coverText.clear();
    if (!getCoverUrl().isEmpty())
        coverText = getCoverUrl();

    // processEnterClass() measures from this value, so it must be the start that is really sent
    // and not what the form shows later.
    m_sentStartTime = record.startTime;
    const qint64 requestTime = QDateTime::currentMSecsSinceEpoch();
    const QPointer<LMSCreatePublicClassServiceModel> self(this);
    const QString sidText = QString::number(sid);
    const QString className = record.className;
    const qint64 length = record.endTime - record.startTime;
    const qint64 startTime = record.startTime;
    // The record and the values around it are copied into the callbacks, because the form may have
    // closed by the time they run; the model itself is reached only through self.
    const CommonPodsNs::_tagCourseRarudOrfo sent = record;
    const auto post = QSharedPointer<CommonPostParamPod>::create(0, QPointer<QObject>(this), false, false);
    // Sent once the cover is ready, from the event loop; it leaves also when the form has closed
    // by then (the post's guard drops only the reply).
    AsyncFuture::observe(cover).subscribe(QCoreApplication::instance(), [cover, sid, sent, coverText, handled,
                                                                        requestTime, self, sidText, className,
                                                                        startTime, length, post]() mutable {
        NuvHttpManager::requestCreatePublicClass(
            cover.result(), sid, 0, QString(), sent, QVariant(QString()), false, coverText,
            [self, handled, requestTime, sidText, className, startTime, length](
                QSharedPointer<ResponsePod> reply) mutable {
                NuvHttpResponseParser::parseRequestCreatePublicClass(
                    reply, sidText, className, startTime, length, QVariant(QString()),
                    [self, requestTime](const QByteArray &data, const QVariant &extra, int networkError,
                                        int errorNo, const QString &errorText) {
                        if (self)
                            self->onCreatePublicClassFinished(data, extra, networkError, errorNo, errorText,
                                                              requestTime);
                    });
                // True means that the reply was handled, not that the class was created: a refused
                // create ends with true as well, its error being dealt with in
                // onCreatePublicClassFinished().
                handled.complete(QVariant(true));
            },
            post);
    });
    return handled.future();
}

void LMSCreatePublicClassServiceModel::onCreatePublicClassFinished(const QByteArray &data, const QVariant &extra,
                                                                   int networkError, int errorNo,
                                                                   const QString &errorText, qint64 requestTimeMs)
{
    Q_UNUSED(extra)
    Q_UNUSED(errorText)
    stopLoading();
    // After a failure the form stays open with its input, so the user can try again, and nothing
    // below is saved or announced.
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        showSaveError(WebProxyError::convertCreatePublicClassError(networkError, errorNo));
        return;
    }
    // The school and class mode become the next form's defaults only here, so a failed create
    // leaves the earlier ones in place.
    m_lastSchool->saveSelectedSchool(getCurrentSchoolId(), getSchoolIdTextList());
    if (m_lastClassMode)
        m_lastClassMode->save();
    onClose(QVariant(false));

    const CreatedPublicClass created = LMSCreatePublicClassReplies::readCreatedPublicClass(data);

    NuvTrack *track = NuvTrack::instance();
    track->setQRCodeForwardPage(QStringLiteral("创建公开课"));
    // The tracked duration runs from just before the request was prepared for sending until now,
    // in seconds: 2500 milliseconds become 2.5.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    track->track(QStringLiteral("LoadingTips"),
                 {{QStringLiteral("product_mode"), QStringLiteral("基础")},
                  {QStringLiteral("page_name"), QStringLiteral("创建公开课")},
                  {QStringLiteral("$event_duration"), double(now - requestTimeMs) / kMsecsPerSec}});
    qCInfo(nuvCourseLog) << "NuvTrack CreatePublicClass LoadingTips:" << now << requestTimeMs;

    // The service took the class but named none: handing a class 0 to the engine would be
    // wrong; the engine's own push brings the class.
    if (!created.namesTheClass()) {
        qCWarning(nuvCourseLog) << "public class form: the created class came without its ids";
        return;
    }
    // The setting can be null; web replay then counts as not allowed.
    const std::shared_ptr<Org::SchoolSettingInfo> setting =
        Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false);
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    // Ids, name and times come from the service's reply, the teacher from the signed-in user, and
    // the live and playback switches from the form.
    NuvEngine::LessonInfo lesson;
    lesson.lessonId = created.lessonId;
    lesson.name = created.name;
    lesson.teacherUid = core->getCurrentUid();
    lesson.teacherName = core->getDisplayName();
    lesson.webLiveReplayAllowed = setting && setting->isAllowWebLiveReplay();
    lesson.liveOn = getLiveState() != 0;
    lesson.playbackOn = getOpenState() != 0;
    lesson.startTime = created.startTime;
    lesson.length = created.length;
    emit NuvEngine::CourseEngine::instance()->signalCreatePublicLessonOk(created.schoolId, created.courseId, lesson,
                                                                         true, m_addFlag);
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::editPublicClass()
{
    AsyncFuture::Deferred<QVariant> handled;
    // The seat choice is worked out in a record of its own, so it can be compared with the loaded
    // one before a real record is built.
    CommonPodsNs::_tagCourseRarudOrfo seats;
    ClassCreateUtils::applySeatChoice(seats, getSeatNum(), getSeatNumCode());
    // Continued from the event loop: the engine answers from there, so a wait here would hang.
    const QFuture<NuvEngine::LessonInfoPtr> info = NuvEngine::CourseEngine::instance()->getLessonInfo(m_lesson);
    // Both outcomes of the lookup share this one function: success passes the lesson, failure
    // passes null. The future ends in either case once the edit is handled or found needless.
    auto send = std::make_shared<std::function<void(const NuvEngine::LessonInfoPtr &)>>(
        [this, seats, handled](const NuvEngine::LessonInfoPtr &lesson) mutable {
            // Without the class's record the seats count as changed.
            const bool seatChanged = !lesson || seats.seatCount != lesson->seatCount
                                     || seats.resolution != m_loadedResolution
                                     || seats.secondaryResolution != m_loadedSecondaryResolution;
            // Seats are compared apart from isModified(), so a seat difference alone is enough to
            // send. With neither, the publish ends with true and no request leaves.
            if (!seatChanged && !isModified()) {
                handled.complete(QVariant(true));
                return;
            }
            showLoading(qtTrId("ID_Meeting_EditPublicClass"));
            CommonPodsNs::_tagCourseRarudOrfo record;
            // Called before the fields below are assigned, so the values set here are the ones
            // that stay.
            applyRecordingOptions(record);
            const qint64 start = getStartTimeSecs();
            record.className = getName();
            record.startTime = start;
            record.endTime = start + getLessonDuration();
            record.resolution = seats.resolution;
            record.secondaryResolution = seats.secondaryResolution;
            // With a loaded seatCount of 7 and the same choice now, 0 goes out; a change to 2
            // sends 2. The resolutions are filled in either way.
            record.seatCount = seatChanged ? seats.seatCount : 0;
            record.displaySeatsChanged = isDisplaySeatsChanged();
            record.displaySeats = getCameraHide() == kSeatsShown ? 1 : 0;
            record.autoOnstageChanged = isAutoOnstageChanged();
            record.autoOnstage = getIsAutoOnstage() != 0;
            record.omoStationBroadcastChanged = isOmoStationBroadcastChanged();
            record.omoStationBroadcast = getOmoStationBroadcast();
            record.reservedFlag2 = false;
            // The list is filled only together with its changed flag, so an edit that did not
            // touch the assistants does not send them.
            if (isAssistantsChanged()) {
                record.assistantUidsText = getAssistantUidsText();
                record.assistantsChanged = true;
            }
            m_sentStartTime = record.startTime;
            AsyncFuture::observe(sendEdit(record, false))
                .subscribe(this, [handled]() mutable { handled.complete(QVariant(true)); });
        });
    // If the lookup fails, the edit is still sent, with the seats treated as changed because there
    // is no record to compare them with.
    AsyncFuture::observe(info).subscribe(
        this, [send](const NuvEngine::LessonInfoPtr &lesson) { (*send)(lesson); },
        [send] { (*send)(NuvEngine::LessonInfoPtr()); });
    return handled.future();
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::editPublicClassPlayback()
{
    showLoading(qtTrId("ID_Meeting_EditPublicClass"));
    // Name, times and seats keep the record's defaults, and the two flags below mark seats and
    // settings as unchanged.
    CommonPodsNs::_tagCourseRarudOrfo record;
    applyRecordingOptions(record);
    record.seatChanged = false;
    record.settingsChanged = false;
    // Recording options count only when the form was modified and the class still allows them to
    // be edited.
    record.recordOptionsEditable = isModified() && isRecordOptionsEditable();
    record.includeAssistants = false;
    // Assistants can still be changed by this request, and as in the full edit they are sent only
    // when they differ.
    if (isAssistantsChanged()) {
        record.assistantUidsText = getAssistantUidsText();
        record.assistantsChanged = true;
    }
    return sendEdit(record, true);
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::sendEdit(const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                            bool playbackOnly)
{
    AsyncFuture::Deferred<QVariant> handled;
    const QPointer<LMSCreatePublicClassServiceModel> self(this);
    // Both kinds of edit share this reply handler. It reaches the model only through self, and it
    // completes the future whether the service accepted the edit or not.
    auto onReply = [self, handled](QSharedPointer<ResponsePod> reply) mutable {
        NuvHttpResponseParser::commonParseErrorsInDataArray(
            reply,
            [self](int networkError, int errorNo, const QString &errorText) {
                if (self)
                    self->onEditPublicClassFinished(networkError, errorNo, errorText);
            },
            false);
        handled.complete(QVariant(true));
    };
    const auto post = QSharedPointer<CommonPostParamPod>::create(0, QPointer<QObject>(this), false, false);
    // The playback edit has no cover to wait for, so it leaves at once.
    if (playbackOnly) {
        NuvHttpManager::requestEditPublicClassPlayback(m_schoolId, m_courseId, m_classId, record, onReply, post);
    } else {
        const QFuture<QByteArray> cover = coverBytes();
        // Copied now because the request is built later, when the cover is ready and the model may
        // no longer exist.
        const quint64 schoolId = m_schoolId;
        const quint64 courseId = m_courseId;
        const quint64 classId = m_classId;
        const QString coverUrl = getCoverUrl();
        // As for a create: the edit leaves once the cover is ready, whatever became of the form.
        AsyncFuture::observe(cover).subscribe(
            QCoreApplication::instance(), [cover, schoolId, courseId, classId, record, coverUrl, onReply, post]() {
                NuvHttpManager::requestEditPublicClass(schoolId, courseId, classId, cover.result(), QString(), record,
                                                       coverUrl, onReply, post);
            });
    }
    return handled.future();
}

void LMSCreatePublicClassServiceModel::onEditPublicClassFinished(int networkError, int errorNo,
                                                                 const QString &errorText)
{
    Q_UNUSED(errorText)
    stopLoading();
    // Success closes the form; a failure leaves it open with the user's changes behind the error
    // box.
    if (NuvUtils::isReplySuccess(networkError, errorNo))
        onClose(QVariant(false));
    else
        showSaveError(WebProxyError::convertEditPublicClassError(networkError, errorNo));
}

bool LMSCreatePublicClassServiceModel::showSaveError(const QString &text)
{
    // The box runs its own event loop, in which the form and this model can be destroyed. After a
    // false result the caller must touch no member.
    const QPointer<LMSCreatePublicClassServiceModel> self(this);
    ThemeMessageBox<1>::warning(formWindow(), NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text,
                                NuvMessageBox::Ok, NuvMessageBox::Ok);
    return !self.isNull();
}
