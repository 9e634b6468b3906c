/*
 * Loads, holds and edits the data behind a form that creates, copies or edits a class. The edit
 * context is set first; requestRequiredData then applies the school, its setting, the course and
 * the stored class record in that order, because later steps read rules set by earlier ones. A
 * generation number and a done flag let late answers of an older load be dropped. initializeFields
 * relies on that data to fill names, times, members, seats, options and control states. runPublish
 * admits one publish at a time.
 */
#include "createclassservicemodel.h"

#include "createclassrequests.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lastclassmodeselecthelper.h"
#include "lessoneditbase/lastlessonlengthselecthelper.h"
#include "lessoneditbase/seatresolution.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/cookiemanager.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvjson.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/storagemanager.h"
#include "NuvUtils/responsepod.h"
#include "NuvWidgets/nuvmessagebox.h"

#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <vector>

const char CreateClassServiceModel::kStudentPickerStorageKey[] = "course-student-check-callback-data";
const char CreateClassServiceModel::kLmsClassGetPath[] = "lms/app/activity/class/get";
const char CreateClassServiceModel::kLmsClassStudentsPath[] = "lms/app/activity/class/students";
// Starts with a slash because requestSchoolInfos appends it to the web API base; the two paths
// above go through postLms and have none.
const char CreateClassServiceModel::kSchoolInfosPath[] = "/coreapi/app/getSchoolInfos";

namespace {

constexpr int kDefaultLoadTimeoutMs = 30000;
// The course engine's display-seats evaluation of a lesson whose seats are closed, and the
// form's display-seats value of shown seats.
constexpr int kSeatDisplayClosed = 1;
constexpr int kSeatsShown = 1;
// Shared by all models in the process, and atomic so that it can be read and set from different
// threads. A load reads it when its timer starts, so a change affects later loads only.
std::atomic<int> g_loadTimeoutMs {kDefaultLoadTimeoutMs};

// Lengths are in seconds: 900 is 15 minutes, 3600 is one hour and 2400 is 40 minutes.
constexpr int kMinDurationSecs = 900;
// The upper bound when the school setting gives no positive limit, so that the range test in
// updateLessonHour needs no special case.
constexpr int kNoLimitMaxDurationSecs = 60000000;
constexpr int kPublicClassDurationSecs = 3600;
constexpr int kCopiedClassDurationSecs = 2400;
// In minutes, unlike the lengths above.
constexpr int kMinuteStep = 5;
// A copied class or a draft closer than this to now starts at the current time.
constexpr qint64 kStartSoonSecs = 300;
// A start this far in the past is no longer accepted.
constexpr qint64 kStartTimeGraceSecs = 60;
// The table loop counts from 0, so this covers seat numbers 0 to 19.
constexpr int kSeatNumbersOfFullTable = 20;
constexpr int kStudentPickerIdentity = 4;
// The authentication status of a verified school.
constexpr int kVerifiedSchoolStatus = 3;

// Holds the last chosen seat code, whatever its text suggests: saveSeatNumberConfigAsync writes it
// and loadSeatNumberConfig reads it.
const char kLastSeatKey[] = "lessonType";
const char kDisplaySeatsKey[] = "displaySeats";
const char kAutoStageKey[] = "studentsAutoStage";
const char kAllowReportsKey[] = "allowStudentsViewReports";
const char kOmoStationBroadcastKey[] = "omoStationBroadcast";

// Lesson kinds whose member names come with the class group (no fetch flag).
bool isClassGroupLessonKind(int kind)
{
    return kind == 1 || kind == 7 || kind == 8;
}

NuvEngine::ClusterInfoPtr courseCluster(quint64 courseId)
{
    // The result can be null, and the callers test it before use.
    return NuvEngine::ContactsEngine::instance()->getClusterInfo(NuvEngine::ClusterID(courseId, 0), false);
}

quint64 currentUid()
{
    return NuvEngine::CoreEngine::instance()->getCurrentUid();
}

bool isLessonStudent(int lessonIdentity)
{
    // Auditors count as students here, so they also appear among the students that
    // initializeStudents offers.
    return lessonIdentity == NuvEngine::ClusterMemberInfo::LessonIdentityStudent
        || lessonIdentity == NuvEngine::ClusterMemberInfo::LessonIdentityAuditor;
}

bool isLessonTeacher(int lessonIdentity)
{
    return lessonIdentity == NuvEngine::ClusterMemberInfo::LessonIdentityTeacher
        || lessonIdentity == NuvEngine::ClusterMemberInfo::LessonIdentityAssistant;
}

// The account test of the members offered: a user the engine knows whose account still exists.
NuvEngine::UserInfoPtr activeUser(quint64 uid)
{
    NuvEngine::UserInfoPtr user = NuvEngine::ContactsEngine::instance()->getUserInfo(uid, false);
    // Whether an account was closed is judged from its telephone text. An unknown user and a
    // closed account look the same to the caller: both give null.
    if (!user || NuvUtils::isAccountCancellation(user->telephone()))
        return NuvEngine::UserInfoPtr();
    return user;
}

} // namespace

// The base classes start from empty and zero values, which the edit context and the loads fill in
// later. The two helpers are created here so that their pointers are valid before
// startLastSelectionsLoad replaces them.
CreateClassServiceModel::CreateClassServiceModel(QObject *parent)
    : ServiceBase(parent)
    , CreateClassModel(QString(), 0, QDate(), QDate(), 0, {}, 0, {}, 0, 0, 0, 0, 0, 0, QString())
    , SchoolSettingClassTypeBox(QSharedPointer<Org::SchoolSettingInfo>(), EnClassTypeNone)
    , m_lastClassMode(std::make_shared<LastClassModeSelectHelper>())
    , m_lastLessonLength(std::make_shared<LastLessonLengthSelectHelper>())
    , m_loadTimer(new QTimer(this))
{
    m_loadTimer->setSingleShot(true);
    // The generation is read when the timer fires, not when it is connected, so the timeout fails
    // the load that is current at that moment. Starting the timer again for a new load drops the
    // old deadline.
    connect(m_loadTimer, &QTimer::timeout, this, [this] { failRequiredData(m_loadGeneration); });
}

CreateClassServiceModel::~CreateClassServiceModel() = default;

int CreateClassServiceModel::loadTimeoutMs()
{
    return g_loadTimeoutMs.load();
}

void CreateClassServiceModel::setLoadTimeoutMs(int ms)
{
    // Zero or a negative value brings back the default of 30 seconds.
    g_loadTimeoutMs.store(ms > 0 ? ms : kDefaultLoadTimeoutMs);
}

// ---- Edit context -------------------------------------------------------------------------

void CreateClassServiceModel::init(quint64 schoolId, const QString &pageUrl)
{
    m_pageUrl = pageUrl;
    m_schoolId = schoolId;
    // An absent or non-numeric query item reads as 0, and 0 means that there is no such id.
    const QUrlQuery query(QUrl(pageUrl).query());
    const QString activityText = query.queryItemValue(QStringLiteral("activityId"));
    const int processFlag = query.queryItemValue(QStringLiteral("processFlag")).toInt();
    const int publishFlag = query.queryItemValue(QStringLiteral("publishFlag")).toInt();
    m_courseId = query.queryItemValue(QStringLiteral("courseId")).toULongLong();
    m_activityId = activityText.toULongLong();
    m_copiedFromActivityId = query.queryItemValue(QStringLiteral("copiedFromActivityId")).toULongLong();
    // The parsed values only: the page address may carry tokens.
    qCInfo(nuvCourseLog) << "edit context from page, courseId:" << m_courseId << "activityId:" << m_activityId
                         << "copiedFrom:" << m_copiedFromActivityId << "isIng" << (processFlag == 1) << "isReplay"
                         << (processFlag == 2);
    if (m_activityId != 0) {
        m_add = false;
        // A missing publishFlag reads as 0 too, so such a class is edited as a draft.
        m_draft = publishFlag == 0;
        // The page's flag is one lower than the status: processFlag 1, an ongoing class as the log
        // line above has it, becomes status 2, and processFlag 2 becomes status 3.
        m_classStatus = processFlag + 1;
    } else {
        // The copy source plays no part in this choice: a class copied from another is still new
        // while it has no activity id of its own.
        m_add = true;
    }
    // The load comes last because it reads the ids and flags set above.
    requestRequiredData();
}

void CreateClassServiceModel::initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId,
                                                quint64 activityId, bool isAdd, bool isDraft, EnClassStatus status,
                                                bool isPublicClass, quint64 copiedFromActivityId)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
    m_activityId = activityId;
    // A class that has an activity is never new.
    m_add = isAdd && activityId == 0;
    m_draft = isDraft;
    m_classStatus = status;
    m_publicClass = isPublicClass;
    m_copiedFromActivityId = copiedFromActivityId;
    // As in init, the context has to be complete before this call, which decides from it what to
    // request.
    requestRequiredData();
}

// ---- Loading ------------------------------------------------------------------------------

QFuture<void> CreateClassServiceModel::requestRequiredData()
{
    // Raising the number makes the callbacks of an earlier load stale: they compare the number
    // they captured with this one and return without touching the form.
    const int generation = ++m_loadGeneration;
    m_loadDone = false;
    resetDataReady();
    // Someone still waiting for the previous load gets a cancelled future instead of one that
    // never ends. The fresh deferred then serves this load alone.
    m_requiredDeferred.cancel();
    m_requiredDeferred = AsyncFuture::Deferred<void>();

    emit signalSaveDraftBtnVisible(isAddClass() || isDraft());

    startLastSelectionsLoad();
    // Has to run before the replies are applied: the assistant rule and the choice of teacher for
    // a copied class both read m_teacherTopIdentity, which is set here.
    loadCourseMembers();

    m_classRecordLoaded = false;
    // Only an edited or copied class has a stored record to fetch. continueWithLmsReplies reads
    // the flag later to know whether there are replies to wait for.
    m_lmsRequested = isEditClass() || isCopiedClass();
    if (m_lmsRequested) {
        // Both posts leave now and run beside the engine requests, which saves waiting time. Their
        // replies are applied only after the school setting, whose permissions filter the
        // recording and playback switches.
        m_classReply = requestLmsRarudOrfo();
        m_studentsReply = requestLmsClassStudents();
    }

    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    if (m_schoolInfo && m_lesson) {
        auto ids = NuvEngine::SnapshotLessonPtr::create();
        ids->schoolId = m_schoolId;
        ids->courseId = m_courseId;
        ids->lessonId = m_classId;
        courses->requestLessonInfo(ids);
    }
    const QFuture<NuvEngine::SchoolInfoPtr> school = courses->getSchoolInfo(m_schoolId);
    const QFuture<QSharedPointer<Org::SchoolSettingInfo>> setting =
        Org::SchoolSettingManager::getInstance()->getShoolSettingInfoAsync(m_schoolId, false);
    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    const QFuture<NuvEngine::CourseInfoPtr> course = courses->getCourseInfo(m_schoolId, m_courseId);
    courses->requestLessonInfo(m_schoolId, m_courseId, m_classId);

    // One deadline covers the whole chain, not each request. When it passes, the load fails in the
    // same way as after a cancelled request.
    m_loadTimer->start(loadTimeoutMs());

    // The captured generation ties the failure to this load, so a late cancel of an older request
    // has no effect.
    const auto failed = [this, generation] { failRequiredData(generation); };
    // The requests are already running; the nesting fixes only the order in which their results
    // are applied. Each callback tests the generation again, because a reload or the timeout may
    // have come in between.
    AsyncFuture::observe(school).subscribe(
        this,
        [this, generation, setting, course, failed](const NuvEngine::SchoolInfoPtr &record) {
            if (generation != m_loadGeneration || m_loadDone)
                return;
            setSchoolInfo(record);
            AsyncFuture::observe(setting).subscribe(
                this,
                [this, generation, course](const QSharedPointer<Org::SchoolSettingInfo> &value) {
                    if (generation == m_loadGeneration && !m_loadDone)
                        continueWithCourse(generation, course, value);
                },
                failed);
        },
        failed);
    return m_requiredDeferred.future();
}

void CreateClassServiceModel::startLastSelectionsLoad()
{
    // Each load has helpers of its own, so that a job still running for an earlier load never
    // shares one with the GUI thread.
    m_lastClassMode = std::make_shared<LastClassModeSelectHelper>();
    m_lastLessonLength = std::make_shared<LastLessonLengthSelectHelper>();
    AsyncFuture::Deferred<void> selections;
    // finishRequiredData and initializeTeachMode wait for this future before they go on.
    m_lastSelectionsLoaded = selections.future();
    // The job holds the helpers through shared pointers, so they live until it ends, even when a
    // new load has replaced the members or the model is gone.
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [mode = m_lastClassMode, length = m_lastLessonLength, selections]() mutable {
            mode->load();
            length->load();
            selections.complete();
        },
        QPointer<QObject>(this));
}

void CreateClassServiceModel::loadCourseMembers()
{
    // Course members and the user's identities in the course.
    const quint64 uid = currentUid();
    if (const NuvEngine::ClusterInfoPtr cluster = courseCluster(m_courseId)) {
        m_members = cluster->vaildMmembers();
        if (const NuvEngine::ClusterMemberInfoPtr own = cluster->getMember(uid)) {
            m_ownCourseIdentity = own->identity();
            m_ownLessonIdentity = own->lessonIdentity();
        }
    }
    // The current user is the teacher until a stored record or a listener list names another. This
    // comes before the loop, which looks for that id among the members to learn whether the
    // teacher has the top identity.
    setTeacherUid(uid);
    // qAsConst keeps the range loop from detaching, and so copying, the shared Qt container.
    for (const NuvEngine::ClusterMemberInfoPtr &member : qAsConst(m_members)) {
        if (member->id() == m_teacherUid)
            m_teacherTopIdentity = member->identity() == NuvEngine::ClusterMemberInfo::IdentityTop;
        if (member->identity() == NuvEngine::ClusterMemberInfo::IdentityTop)
            m_topIdentityMembers.insert(member->id());
        else if (member->identity() == NuvEngine::ClusterMemberInfo::IdentityTeacherCandidate)
            m_teacherCandidates.insert(member->id());
    }
}

void CreateClassServiceModel::saveOptionChoices() const
{
    // These four values are the defaults that initializeOptions reads for the next new class.
    NuvSettings *settings = NuvSettings::instance(QString());
    settings->setSetting(QLatin1String(kDisplaySeatsKey), getCameraHide());
    settings->setSetting(QLatin1String(kAutoStageKey), getIsAutoOnstage());
    settings->setSetting(QLatin1String(kAllowReportsKey), getIsAllowCheck());
    settings->setSetting(QLatin1String(kOmoStationBroadcastKey), getOmoStationBroadcast());
}

void CreateClassServiceModel::continueWithCourse(int generation, const QFuture<NuvEngine::CourseInfoPtr> &course,
                                                 const QSharedPointer<Org::SchoolSettingInfo> &setting)
{
    AsyncFuture::observe(course).subscribe(
        this,
        [this, generation, setting](const NuvEngine::CourseInfoPtr &record) {
            if (generation != m_loadGeneration || m_loadDone)
                return;
            // The course goes before the setting, because the assistant rule in
            // updateStateFromSchoolSettingInfo depends on m_teacherMayAddLessons, which
            // setCourseInfo may change.
            setCourseInfo(record);
            updateStateFromSchoolSettingInfo(setting);
            continueWithLmsReplies(generation);
        },
        [this, generation] { failRequiredData(generation); });
}

void CreateClassServiceModel::continueWithLmsReplies(int generation)
{
    // A new class that is no copy has no stored record, so the chain goes straight to its end.
    if (!m_lmsRequested) {
        finishRequiredData(generation);
        return;
    }
    const QFuture<QSharedPointer<ResponsePod>> students = m_studentsReply;
    const auto failed = [this, generation] { failRequiredData(generation); };
    AsyncFuture::observe(m_classReply).subscribe(
        this,
        [this, generation, students, failed](const QSharedPointer<ResponsePod> &reply) {
            if (generation != m_loadGeneration || m_loadDone)
                return;
            readLmsClassRecord(reply);
            // Without a record there is no class to show, so the load fails here and the student
            // list is not applied.
            if (isClassRecordMissing()) {
                failRequiredData(generation);
                return;
            }
            // The students come after the record, because the picker entry written with them uses
            // the class name and the all-students flag taken from the record.
            AsyncFuture::observe(students).subscribe(
                this,
                [this, generation](const QSharedPointer<ResponsePod> &studentsReply) {
                    if (generation != m_loadGeneration || m_loadDone)
                        return;
                    readLmsClassStudents(studentsReply);
                    finishRequiredData(generation);
                },
                failed);
        },
        failed);
}

void CreateClassServiceModel::finishRequiredData(int generation)
{
    // Both inputs must be done; whichever ends last lets the load finish.
    AsyncFuture::Combinator inputs = AsyncFuture::combine();
    inputs << initializeSchoolInfos() << m_lastSelectionsLoaded;
    AsyncFuture::observe(inputs.future()).subscribe(
        this,
        [this, generation] {
            if (generation != m_loadGeneration || m_loadDone)
                return;
            // The flag and the timer come first, so that the deadline can no longer fail a load
            // that has succeeded. The hook runs before the future completes, so that what it sets
            // is in place for those who wait on the future.
            m_loadDone = true;
            m_loadTimer->stop();
            onRequiredDataReady();
            m_requiredDeferred.complete();
            finishDataReady();
        },
        [this, generation] { failRequiredData(generation); });
}

void CreateClassServiceModel::failRequiredData(int generation)
{
    // The timer and a cancelled request at different stages can report the same failure. The first
    // one ends the load; later ones, and those of an older load, stop here, so the user gets one
    // prompt.
    if (generation != m_loadGeneration || m_loadDone)
        return;
    m_loadDone = true;
    m_loadTimer->stop();
    m_requiredDeferred.cancel();
    stopLoading();
    // The count carries over from one try to the next, as requestRequiredData does not reset it.
    // offerReload uses it to stop offering a retry.
    ++m_failedLoads;
    qCWarning(nuvCourseLog) << "create class: required data did not arrive, schoolId:" << m_schoolId
                            << "courseId:" << m_courseId << "tries:" << m_failedLoads;
    emit signalRequiredDataFailed(m_failedLoads);
    offerReload(m_failedLoads);
}

void CreateClassServiceModel::offerReload(int tries)
{
    // tries includes the failure just seen. Were MaxLoadTries 3, the first and second failures
    // would offer Retry and the third only OK.
    const bool mayRetry = tries < MaxLoadTries;
    const QString text = mayRetry ? qtTrId("ID_createClass_LoadFailedRetry") : qtTrId("ID_createClass_LoadFailed");
    const NuvMessageBox::StandardButtons buttons =
        mayRetry ? NuvMessageBox::StandardButtons(QMessageBox::Retry | QMessageBox::Cancel) : QMessageBox::Ok;
    auto *box = ThemeMessageBox<1>::createMessageBox(getOnlyUseAsParentView(),
                                                     NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text,
                                                     buttons);
    // Anything but Retry, including closing the box, closes the form, which cannot be used without
    // its data.
    connect(box, &QDialog::finished, this, [this, mayRetry](int answer) {
        if (mayRetry && answer == QMessageBox::Retry)
            requestRequiredData();
        else
            closeView();
    });
    // open returns at once and does not block, so the answer arrives later through the finished
    // signal.
    box->open();
}

// Empty at this level. finishRequiredData and finishFormLoad call it just before they complete
// their futures.
void CreateClassServiceModel::onRequiredDataReady()
{
}

// Checks the input, looks up the school and then calls send, with one run at a time: a press
// during a run gets the running future back. The future completes after invalid input, when
// nothing has changed, after send has ended or was cancelled, and after a cancelled lookup. It
// therefore says that the run is over, not that the class was published.
QFuture<void> CreateClassServiceModel::runPublish(const std::function<QFuture<QVariant>()> &send,
                                                 const std::function<void()> &lookupCancelled)
{
    if (m_publishing)
        return m_publish;
    AsyncFuture::Deferred<void> done;
    m_publishing = true;
    m_publish = done.future();
    // The guard opens before the future reports, so that a press made as it ends publishes again.
    auto finish = [this, done]() mutable {
        m_publishing = false;
        done.complete();
    };

    // The start is checked only for a class that has not begun. checkInputValid itself signals
    // which field is wrong, so nothing more is reported here.
    if (isAddClass() || isEditNotStartedClass()) {
        checkInputValid();
        if (!isInputValid()) {
            finish();
            return m_publish;
        }
    }
    // An ended class with the same playback switch as loaded and no other change has nothing to
    // send.
    if (isEditEndedClass() && getOpenState() == getLoadedPlaybackState() && !isModified()) {
        finish();
        return m_publish;
    }

    const QFuture<NuvEngine::SchoolInfoPtr> school = NuvEngine::CourseEngine::instance()->getSchoolInfo(m_schoolId, false);
    AsyncFuture::observe(school).subscribe(
        this,
        [this, finish, send]() mutable {
            // Both ways in which send can end release the guard. Without the cancel handler, a
            // cancelled request would leave m_publishing set, and later presses would only get the
            // old future back.
            AsyncFuture::observe(send()).subscribe(this, [finish]() mutable { finish(); },
                                                   [finish]() mutable { finish(); });
        },
        [finish, lookupCancelled]() mutable {
            // Nothing was sent: the publish ends, so that a later press can try again.
            finish();
            // Called after the guard has opened, so this callback may itself start a new publish.
            lookupCancelled();
        });
    return m_publish;
}

int CreateClassServiceModel::beginFormLoad()
{
    // This load cycle has a generation, done flag, timer and future of its own, apart from those
    // of requestRequiredData. The caller passes the returned number to finishFormLoad or
    // failFormLoad, so that an answer to an older load is recognised.
    const int generation = ++m_formLoadGeneration;
    m_formLoadDone = false;
    resetDataReady();
    m_formLoaded.cancel();
    m_formLoaded = AsyncFuture::Deferred<void>();
    // Created on first use and then kept, so that the timeout is connected once however often the
    // form loads.
    if (!m_formLoadTimer) {
        m_formLoadTimer = new QTimer(this);
        m_formLoadTimer->setSingleShot(true);
        connect(m_formLoadTimer, &QTimer::timeout, this, [this] { failFormLoad(m_formLoadGeneration); });
    }
    // An engine that never answers would leave the form loading for good.
    m_formLoadTimer->start(loadTimeoutMs());
    return generation;
}

void CreateClassServiceModel::finishFormLoad(int generation)
{
    AsyncFuture::Combinator inputs = AsyncFuture::combine();
    inputs << initializeSchoolInfos() << lastSelectionsLoaded();
    // Only completion is handled here. If an input is cancelled instead, the form timer is still
    // running and ends the load through failFormLoad.
    AsyncFuture::observe(inputs.future()).subscribe(this, [this, generation] {
        if (!isFormLoadCurrent(generation))
            return;
        m_formLoadDone = true;
        m_formLoadTimer->stop();
        onRequiredDataReady();
        m_formLoaded.complete();
        finishDataReady();
    });
}

void CreateClassServiceModel::failFormLoad(int generation)
{
    if (!isFormLoadCurrent(generation))
        return;
    // Set before the box opens, so that a late answer of the same load finds it finished and
    // cannot fill the form behind the message.
    m_formLoadDone = true;
    m_formLoadTimer->stop();
    qCWarning(nuvCourseLog) << (isPublicClass() ? "public class form:" : "lesson form:")
                            << "the lesson did not load, schoolId:" << m_schoolId << "courseId:" << m_courseId
                            << "classId:" << m_classId;
    auto *box = ThemeMessageBox<1>::createMessageBox(formPromptParent(), qtTrId("ID_Information"),
                                                     qtTrId("ID_Course_KeJie_DataFailedPleaseRetry"),
                                                     NuvMessageBox::Ok);
    // However the box ends (its OK, or closed): the form cannot go on without the lesson.
    connect(box, &QDialog::finished, this, [this] { closeFailedForm(); });
    box->open();
}

void CreateClassServiceModel::applyRecordingOptions(CommonPodsNs::_tagCourseRarudOrfo &record) const
{
    // The two sides use different names: open state is playback, record type is the window
    // recording and record state is the scene recording. These are the form's own 0 or 1 switches,
    // not the type and state codes of a stored record, which isRecordClassroomOn and
    // isRecordSceneOn decode.
    record.liveEnabled = getLiveState() != 0;
    record.recordWindowEnabled = getRecordType() != 0;
    record.playbackEnabled = getOpenState() != 0;
    record.recordSceneEnabled = getRecordState() != 0;
}

void CreateClassServiceModel::applyLessonInfo(const NuvEngine::LessonInfoPtr &info)
{
    if (!info)
        return;
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    // A snapshot from the engine replaces the lesson held so far. Without one, only the start time
    // of that lesson is brought up to date, so m_lesson must be set by then.
    if (const NuvEngine::SnapshotLessonPtr cached = courses->snapshotLesson(m_classId))
        m_lesson = cached;
    else
        m_lesson->startTime = info->startTime;
    m_name = info->name;
    // The false says that the lesson has a fixed start and does not follow the current time.
    setStartTime(static_cast<quint64>(info->startTime), false);
    setLessonDuration(info->length);
    // The engine's 1 closes the seat display; the form's 1 shows the seats. Not the setters:
    // loaded values are no choice of the user's.
    m_displaySeats = courses->displaySeats(*info) == kSeatDisplayClosed ? 0 : kSeatsShown;
    m_autoOnstage = info->autoOnStage ? 1 : 0;
    m_loadedResolution = info->resolution();
    m_loadedSecondaryResolution = info->secondaryResolution();
    m_resolution = m_loadedResolution;
    m_cameraCode = m_loadedSecondaryResolution;
    // The engine's count is one higher than the number in the seat code: a seatCount of 7 gives 6,
    // shown as 1V6. The resolution and camera values are set before this, because
    // updateSeatNumText takes the suffix of the code from them.
    const int seatNum = info->seatCount - 1;
    setSeatNum(seatNum);
    updateSeatNumText(seatNum);
}

void CreateClassServiceModel::applyLessonVod(const NuvEngine::LessonVodPtr &vod)
{
    if (!vod)
        return;
    // A recording switch stays on only when the school allows that kind of recording, so the
    // school setting has to be applied before this runs.
    setRecordType(isRecordClassroomAllowed() && vod->recordEnabled() ? 1 : 0);
    setRecordState(isRecordTeacherCameraAllowed() && vod->recordCameraEnabled() ? 1 : 0);
    const bool recording = getRecordType() != 0 || getRecordState() != 0;
    // Live and playback need at least one kind of recording. With both recording switches off they
    // become 0, even if the lesson has them enabled.
    m_webLive = vod->liveEnabled() && recording ? 1 : 0;
    m_webPlayback = vod->playbackEnabled() && recording ? 1 : 0;
    // Holds what the lesson itself says, without the recording condition, so it can be 1 while
    // m_webPlayback is 0.
    m_loadedPlaybackState = vod->playbackEnabled() ? 1 : 0;
    m_omoStationBroadcast = vod->omoStationBoradcastEnabled() ? 1 : 0;
}

void CreateClassServiceModel::applyListeners(const NuvEngine::LessonListenerMap &listeners)
{
    if (!listeners)
        return;
    // Past the setters: the was-set flags stay as they are. A load again starts the lists anew.
    m_teachers.clear();
    m_assistants.clear();
    m_students.clear();
    // With several teachers the list keeps them all, while m_teacherUid ends up as the last one
    // visited. Without a teacher the earlier id stays.
    for (const NuvEngine::LessonListenerPtr &teacher : listeners->values(NuvEngine::LessonRoleTeacher)) {
        m_teacherUid = teacher->uid;
        m_teachers.append(teacher->uid);
    }
    for (const NuvEngine::LessonListenerPtr &assistant : listeners->values(NuvEngine::LessonRoleAssistant))
        m_assistants.append(assistant->uid);
    for (const NuvEngine::LessonListenerPtr &student : listeners->values(NuvEngine::LessonRoleStudent))
        m_students.append(student->uid);
}

void CreateClassServiceModel::updateOkBtnStatus()
{
}

void CreateClassServiceModel::setSchoolInfo(const NuvEngine::SchoolInfoPtr &school)
{
    m_schoolInfo = school;
}

void CreateClassServiceModel::setCourseInfo(const NuvEngine::CourseInfoPtr &course)
{
    if (course) {
        m_teacherMayAddLessons = course->teacherCanAddLesson();
        m_courseName = course->name;
    }
    // The cluster is a second source only: it is asked when the course has not granted the right,
    // and not at all for a public class.
    if (m_teacherMayAddLessons || isPublicClass())
        return;
    const NuvEngine::ClusterInfoPtr cluster = courseCluster(m_courseId);
    // The cluster's word counts only when it is valid for the current user and carries course
    // attributes; otherwise the right stays refused.
    if (cluster && cluster->isValid(currentUid()) && cluster->hasCourseAttr())
        m_teacherMayAddLessons = cluster->teacherCanAddLesson();
}

// Copies the school's rules and limits into the model and rebuilds the seat tables. It has to run
// after loadCourseMembers and setCourseInfo, whose results feed the assistant rule, and before a
// stored record is read, as the record's switches are filtered by the permissions set here.
void CreateClassServiceModel::updateStateFromSchoolSettingInfo(const QSharedPointer<Org::SchoolSettingInfo> &setting)
{
    m_schoolSetting = setting;
    // Without a setting, the limits, permissions and seat tables keep their earlier values, and
    // the load still goes on.
    if (!setting) {
        qCWarning(nuvCourseLog) << "no school setting for school" << m_schoolId;
        return;
    }
    m_maxSeatNumber = setting->getMaxSeatNumber();
    m_support1v0 = setting->isSupport1v0();
    m_maxAssistants = setting->getClassAssistantNum();
    m_schoolVerified = setting->getSchoolAuthStatus() == kVerifiedSchoolStatus;
    m_serviceVersion = setting->getSchoolServiceVersion();
    m_seatDetails = setting->getSeatDetailList();
    m_schoolDc = setting->getIsDc();
    m_schoolHd = setting->getIsHd();

    // Assistants need the school's permission, a class that has not ended, and either a teacher
    // with the top identity or a course whose teachers may add lessons.
    if (setting->isAllowAddAssistant() && !isEndedClass())
        m_assistantsAllowed = m_teacherTopIdentity || m_teacherMayAddLessons;
    else
        m_assistantsAllowed = false;
    // For a public class the school's permission alone decides and replaces the result above.
    if (isPublicClass())
        m_assistantsAllowed = setting->isAllowAddAssistant();

    m_recordClassroomAllowed = setting->isAllowRecordClass();
    m_recordSceneAllowed = setting->isAllowRecrdTeacherCamera();
    m_livePlaybackAllowed = setting->isAllowLiveAndPlayback();
    m_webLiveReplayAllowed = setting->isAllowWebLiveReplay();
    m_omoDefault = setting->getOMOStationBroadcastDefault();
    m_omoSchool = setting->getOMOStationBroadcastSchool();
    // Both settings must be non-zero for the broadcast to be on. readLmsClassRecord and
    // initializeOptions test this again, because they run later and write the value anew.
    if (m_omoDefault == 0 || m_omoSchool == 0)
        m_omoStationBroadcast = 0;

    // Cleared so that a reload does not append the same seats twice. The maps filled below do not
    // need this, since inserting an existing key replaces its value.
    m_usableSeats.clear();
    m_unusableSeats.clear();
    m_usableSeatCodes.clear();
    // Enters one seat in a table under its code and returns its three texts: the code, the text to
    // show and the tip on the right.
    const auto tableEntry = [this](const Org::SeatDetailResponsePod &item, QMap<QString, SeatItem> &table) {
        const auto texts = ClassCreateUtils::seatItemRawTxtToTranslationAndRightTipString(item);
        table.insert(std::get<0>(texts), SeatItem {std::get<1>(texts), std::get<2>(texts), item.seatNum});
        return texts;
    };
    // Only usable seats go into the choice lists, but all of them go into m_seatItems, so a stored
    // class whose seat is not usable now still finds its text there.
    for (const Org::SeatDetailResponsePod &item : qAsConst(m_seatDetails)) {
        if (ClassCreateUtils::isSeatItemUsable(item, m_maxSeatNumber, m_schoolDc, m_schoolHd, m_support1v0 ? 1 : 0)) {
            m_usableSeats.append(item);
            m_usableSeatCodes.append(ClassCreateUtils::seatItemTranslationString(item).second);
        } else {
            m_unusableSeats.append(item);
        }
        const auto texts = tableEntry(item, m_seatItems);
        // The way back from the shown text to the code, which setSeatNumFromText needs.
        m_seatCodesByText.insert(std::get<1>(texts), std::get<0>(texts));
    }
    // Every seat count in its plain, HD, full-HD and dual-camera variants, for an ended class.
    static const std::pair<int, int> kVariants[] = {{SeatCameraSingle, SeatResolutionStandard},
                                                    {SeatCameraSingle, SeatResolutionHd},
                                                    {SeatCameraSingle, SeatResolutionFullHd},
                                                    {SeatCameraDual, SeatResolutionFullHd}};
    // Makes 80 entries, 20 seat numbers in 4 variants. setSeatNumFromRawTxt turns to this table
    // when the school's own one lacks the code.
    for (int seats = 0; seats < kSeatNumbersOfFullTable; ++seats) {
        for (const auto &variant : kVariants)
            tableEntry(Org::SeatDetailResponsePod(seats, variant.first, variant.second, QString()), m_allSeatItems);
    }
    m_durationLowerLimitTip = false;
    qCInfo(nuvCourseLog) << "http service version " << m_serviceVersion << "top time limit "
                         << setting->getClassTimeTopLimit();
}

// ---- Learning-management requests ---------------------------------------------------------

void CreateClassServiceModel::addMemberRoleParams(QVariantMap &params) const
{
    const NuvEngine::ClusterInfoPtr cluster = courseCluster(m_courseId);
    // Without the cluster, or without the user in it, the request goes out without the two role
    // fields.
    if (!cluster)
        return;
    if (const NuvEngine::ClusterMemberInfoPtr member = cluster->getMember(currentUid())) {
        params.insert(QStringLiteral("clusterRole"), QString::number(member->identity()));
        params.insert(QStringLiteral("classRole"), QString::number(member->lessonIdentity()));
    }
}

QVariantMap CreateClassServiceModel::lmsFields() const
{
    // A copy asks for the activity it was made from, because the new class has no stored record
    // yet. Ids are sent as decimal text, which keeps all 64 bits.
    QVariantMap fields {
        {QStringLiteral("activityId"), QString::number(isCopiedClass() ? m_copiedFromActivityId : m_activityId)},
        {QStringLiteral("identity"), QStringLiteral("1")},
        {QStringLiteral("SID"), QString::number(m_schoolId)},
        {QStringLiteral("courseId"), QString::number(m_courseId)},
    };
    addMemberRoleParams(fields);
    return fields;
}

QFuture<QSharedPointer<ResponsePod>> CreateClassServiceModel::requestLmsRarudOrfo()
{
    return CreateClassRequests::postLms(QString::fromLatin1(kLmsClassGetPath), lmsFields(), this);
}

QFuture<QSharedPointer<ResponsePod>> CreateClassServiceModel::requestLmsClassStudents()
{
    return CreateClassRequests::postLms(QString::fromLatin1(kLmsClassStudentsPath), lmsFields(), this);
}

// Applies the stored record to the form. The order matters in places: the class id comes before
// the lesson lookup, and the resolution before the seat code. The school setting must already be
// applied, since its permissions filter the recording, live and playback switches.
void CreateClassServiceModel::readLmsClassRecord(const QSharedPointer<ResponsePod> &reply)
{
    const LmsClassRecord record = CreateClassRequests::readClassRecord(reply);
    if (!record.replied)
        return;
    // Kept even when the record itself cannot be used, so that a failed load can be diagnosed.
    m_lastClassRecordText = record.responseText;
    if (!record.loaded)
        return;
    m_classRecordLoaded = true;

    const quint64 startTime = record.startTime;
    const quint64 endTime = record.endTime;
    setStartTime(startTime, false);
    m_classId = record.bizId;
    m_publishFlag = record.publishFlag;
    // Looks the lesson up under the class id set two lines above. A draft skips this and keeps
    // m_lesson as it was.
    if (!isDraft())
        m_lesson = NuvEngine::CourseEngine::instance()->snapshotLesson(m_classId);
    if (startTime == 0 || endTime <= startTime) {
        // Without a start, or with an end before it, the span says nothing: the usual length.
        updateLessonHour(-1);
    } else {
        // The end is later than the start here, so the unsigned difference cannot wrap: 1000 to
        // 3400 gives 2400 seconds.
        setLessonDuration(static_cast<qint64>(endTime - startTime));
    }
    // The flag remembers that the record had no start, since the field itself gets the server time
    // and would no longer show it.
    if (startTime == 0) {
        m_startTimeMissing = true;
        setStartTime(static_cast<quint64>(getServerTimeSecs(false)), false);
    }
    setName(record.name);

    const quint64 recordTeacher = record.teacherUid;
    // An edited class keeps its recorded teacher. For a copy, a user with the top identity gets
    // the recorded teacher if that one is still a candidate, and otherwise becomes the teacher;
    // any other user becomes the teacher, with the teacher control switched off.
    if (!isCopiedClass()) {
        setTeacherUid(recordTeacher);
    } else if (m_teacherTopIdentity) {
        setTeacherUid(isTeacherCandidate(recordTeacher) ? recordTeacher : currentUid());
    } else {
        setTeacherUid(currentUid());
        m_controls[EnControlTeacher] = false;
    }

    loadAssistants(record.assistantUids);
    setUnitName(record.unitName);
    // The record says whether to hide, the form whether to show, so the value is turned round: 1
    // gives 0, and anything else, a missing value included, gives 1.
    setCameraHide(record.cameraHide == 1 ? 0 : 1);
    // Comes before the seat code is built below, because the HD, FHD or Dual suffix depends on it.
    setResolutionFromLessonFlags(record.isDc, record.isHd);
    // A record without a seat count keeps the seat option the form would choose anyway.
    if (record.hasSeatNum) {
        // The record counts one seat more than the code: a seatNum of 7 gives 6, as in 1V6.
        setSeatNum(record.seatNum - 1);
        updateSeatNumText(record.seatNum - 1);
    }
    const int recordType = record.recordType;
    const int recordState = record.recordState;
    // Type and state arrive as a pair of codes. The helpers split them into one switch for the
    // classroom and one for the scene, and each is then limited by the school's permission.
    setRecordType(m_recordClassroomAllowed && isRecordClassroomOn(recordType, recordState) ? 1 : 0);
    setRecordState(m_recordSceneAllowed && isRecordSceneOn(recordType, recordState) ? 1 : 0);
    const int liveState = record.liveState;
    const int openState = record.openState;
    setLiveState(m_livePlaybackAllowed && liveState == 1 ? 1 : 0);
    setOpenState(m_livePlaybackAllowed && openState == 1 ? 1 : 0);
    // Keeps what the record says, even where the school's permission has just switched playback
    // off.
    m_loadedPlaybackState = openState == 1 ? 1 : 0;
    setIsAllowCheck(record.isAllowCheck);
    // The record writes 2 for on where the form uses 1; other values read as off.
    setIsAutoOnstage(record.isAutoOnstage == 2 ? 1 : 0);
    int omo = record.omoStationBroadcast;
    // Only a draft or a copy, which is still to be published, is held to the school's present
    // rule. A published class keeps its stored value.
    if ((isDraft() || isCopiedClass()) && (m_omoDefault == 0 || m_omoSchool == 0))
        omo = 0;
    setOmoStationBroadcast(omo);
    m_allStudents = record.allStudents;
}

void CreateClassServiceModel::readLmsClassStudents(const QSharedPointer<ResponsePod> &reply)
{
    const LmsClassStudents students = CreateClassRequests::readClassStudents(reply);
    if (!students.loaded)
        return;
    setStudents(students.studentUids, false);
    // Written only after a list has loaded, so that the student picker starts from the students of
    // this class.
    writeStudentPickerEntry(QVariant(m_allStudents), 0);
}

void CreateClassServiceModel::writeStudentPickerEntry(const QVariant &isAllStudent, int groupId) const
{
    QVariantList uids;
    // The picker gets the uids as text, while buildStudentsJson writes them as numbers, so the two
    // forms cannot be swapped.
    for (quint64 uid : m_students)
        uids.append(QString::number(uid));
    const QVariantMap entry {
        {QStringLiteral("courseName"), m_name},
        {QStringLiteral("courseId"), QString::number(m_courseId)},
        {QStringLiteral("isAllStudent"), isAllStudent},
        {QStringLiteral("selectedNum"), m_students.size()},
        // The exact id: the picker page reads it back as the school's.
        {QStringLiteral("sid"), QVariant::fromValue<quint64>(m_schoolId)},
        {QStringLiteral("identity"), kStudentPickerIdentity},
        {QStringLiteral("groupId"), groupId},
        {QStringLiteral("studentUid"), uids},
    };
    StorageManager::storageSet(QLatin1String(kStudentPickerStorageKey),
                               QString::fromUtf8(NuvJson::toJson(QVariant(QVariantList {entry}))));
}

QString CreateClassServiceModel::getMemberName(quint64 uid) const
{
    // The flag is set only when a lesson is held and its kind is not a class-group one; without a
    // lesson it is false.
    const bool fetchFlag = m_lesson && !isClassGroupLessonKind(m_lesson->lessonType);
    const auto members = NuvEngine::ContactsEngine::instance()->getClusterMembers(
        NuvEngine::ClusterID(m_courseId, 0), std::vector<quint64> {uid}, fetchFlag);
    const auto it = members.find(uid);
    // An unknown member gives an empty text, so callers must expect one.
    return it != members.end() && it->second ? it->second->nickname() : QString();
}

QStringList CreateClassServiceModel::getMemberNames(const QVector<NuvEngine::ClusterMemberInfoPtr> &members) const
{
    std::vector<quint64> uids;
    uids.reserve(static_cast<size_t>(members.size()));
    for (const NuvEngine::ClusterMemberInfoPtr &member : members) {
        if (member)
            uids.push_back(member->id());
    }
    const bool fetchFlag = m_lesson && !isClassGroupLessonKind(m_lesson->lessonType);
    // One call looks up all members at once, rather than one call for each.
    const auto found = NuvEngine::ContactsEngine::instance()->getClusterMembers(NuvEngine::ClusterID(m_courseId, 0),
                                                                               uids, fetchFlag);
    QStringList names;
    // Walks the uids and not the lookup result, so the names keep the order of the members passed
    // in. Members that were not found are left out, so the list can be shorter than the input.
    for (quint64 uid : uids) {
        const auto it = found.find(uid);
        if (it != found.end() && it->second)
            names.append(it->second->nickname());
    }
    return names;
}

// ---- Field steps --------------------------------------------------------------------------

QFuture<void> CreateClassServiceModel::initializeFields()
{
    // Shows the loading state and starts the field steps. Name, teach mode and unit can end later,
    // so the steps between them must not rely on their results. The returned future completes, and
    // the loading state ends, once all of them and the steps after the teach mode are done.
    showLoading(QString());
    const QFuture<void> name = initializeName();
    initializeStartTime();
    initializeDuration();
    initializeExtraStep();
    // For a class that is not public this also finds out whether there is a candidate for
    // assistant, which initializeControlStates reads later.
    initializeStudents();
    initializeAssistants();
    const QFuture<void> teachMode = initializeTeachMode();
    const QFuture<void> unit = initializeUnit();
    // The seat, option and control steps need the teach mode; the result waits for them too.
    const QFuture<void> afterTeachMode = AsyncFuture::observe(teachMode).subscribe(this, [this] {
        // The default seat differs between the smart and the online classroom, so choosing it
        // before the teach mode is known could give the wrong one.
        initializeSeatNumber();
        initializeOptions();
        initializeControlStates();
    });
    AsyncFuture::Combinator all = AsyncFuture::combine();
    all << name << afterTeachMode << unit;
    return AsyncFuture::observe(all.future()).subscribe(this, [this] { stopLoading(); });
}

QFuture<void> CreateClassServiceModel::initializeName()
{
    if (isEditOrCopiedClass())
        return NuvUtils::completedFuture();
    qCInfo(nuvCourseLog) << "init default course name schoolId" << m_schoolId << "  courseId" << m_courseId;
    const QFuture<int> count = NuvEngine::CourseEngine::instance()->getLessonCount(m_schoolId, m_courseId);
    return AsyncFuture::observe(count).subscribe(this, [this](int lessons) {
        // The engine's course name is preferred; the cluster's name is used only when that is
        // empty.
        QString courseName = NuvEngine::CourseEngine::instance()->courseName(m_courseId);
        if (courseName.isEmpty()) {
            if (const NuvEngine::ClusterInfoPtr cluster = courseCluster(m_courseId))
                courseName = cluster->name();
        }
        // Numbers on from the lessons already there: a course "Algebra" with 4 lessons gives
        // "Algebra - 5". The two-argument form of arg fills both places in one pass, so a course
        // name that itself contains "%2" stays intact.
        const QString className = QStringLiteral("%1 - %2").arg(courseName, QString::number(lessons + 1));
        qCInfo(nuvCourseLog) << "lms default class name, schoolId" << m_schoolId << "  courseId" << m_courseId;
        setName(className);
        setCourseName(courseName);
    });
}

QFuture<void> CreateClassServiceModel::initializeStartTime()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 server = getServerTimeSecs(false);
    // The earlier of the two clocks sets the first day on offer, so that a difference around
    // midnight does not rule out a valid day. With 00:05 on the 2nd here and 23:58 on the 1st at
    // the server, the range starts on the 1st.
    const QDate baseDate = QDateTime::fromSecsSinceEpoch(std::min(now, server)).date();
    setMinStartDate(baseDate);
    setMaxStartDate(baseDate.addYears(2));
    if (isAddClass() && isCopiedClass()) {
        // A copy keeps the start of its source when that lies far enough ahead; otherwise it
        // starts now.
        if (!isStartLaterThan(kStartSoonSecs))
            setStartTime(static_cast<quint64>(now), true);
    } else if (isAddClass()) {
        setStartDateTime(QDateTime::fromSecsSinceEpoch(now));
    } else {
        // An existing class keeps its start. Only a draft whose start is near or already past
        // switches to the current time.
        m_useCurrentTime = false;
        if (isDraft() && !isStartLaterThan(kStartSoonSecs))
            m_useCurrentTime = true;
    }
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeDuration()
{
    // The -1 asks for the last used or the default length. A copied or existing class passes its
    // loaded length through the same call, which also sets the limits and brings the length into
    // range.
    if (isAddClass() && !isCopiedClass())
        updateLessonHour(-1);
    else
        updateLessonHour(getLessonDuration());
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeExtraStep()
{
    // Nothing to do at this level; the finished future lets callers treat it like a step that
    // waits.
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeStudents()
{
    const NuvEngine::ClusterInfoPtr cluster = courseCluster(m_courseId);
    if (!cluster)
        return NuvUtils::completedFuture();
    bool assistantCandidate = false;
    for (const NuvEngine::ClusterMemberInfoPtr &member : cluster->vaildMmembers()) {
        const int lessonIdentity = member->lessonIdentity();
        if (isLessonStudent(lessonIdentity)) {
            if (activeUser(member->id())) {
                const QString nickname = member->nickname();
                // A member without a nickname is listed under the uid, so that no entry is blank.
                m_studentNames.insert(member->id(), nickname.isEmpty() ? QString::number(member->id()) : nickname);
            }
        } else if (isLessonTeacher(lessonIdentity) && member->identity() != NuvEngine::ClusterMemberInfo::IdentityTop) {
            // One teacher or assistant below the top identity with an active account is enough to
            // make the assistant control useful.
            if (activeUser(member->id()))
                assistantCandidate = true;
        }
    }
    if (!isPublicClass())
        m_assistantCandidatesPresent = assistantCandidate;
    // The names gathered above are needed for every kind of class, but an edited or copied one
    // already has its chosen students, and the steps below would add the whole course to them.
    if (isEditOrCopiedClass())
        return NuvUtils::completedFuture();

    // In a new class all active students start out chosen, so the all-students flag is true unless
    // there are none.
    for (auto it = m_studentNames.cbegin(); it != m_studentNames.cend(); ++it)
        m_students.append(it.key());
    m_allStudents = !m_students.isEmpty();
    // The group chosen for this school and course comes from a cookie; a missing or non-numeric
    // value reads as group 0.
    const std::string cookie = CookieManager::instance()->get(
        QStringLiteral("groupId-%1-%2").arg(m_schoolId).arg(m_courseId).toStdString());
    writeStudentPickerEntry(QVariant(1), QString::fromStdString(cookie).toInt());
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeAssistants()
{
    // A copy starts without assistants, even though readLmsClassRecord has just loaded those of
    // its source.
    if (isCopiedClass())
        setAssistants({});
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeTeachMode()
{
    // A worker thread fills the helper, so it is read only after that job's future has completed.
    return AsyncFuture::observe(m_lastSelectionsLoaded).subscribe(this, [this] {
        if (!isAddClass() || isCopiedClass())
            return;
        bool normalClass = true;
        // When the call returns false, the teach mode stays as it was.
        if (m_lastClassMode->getLastIsNormalClass(normalClass))
            m_teachMode = normalClass ? EnTeachModeOnline : EnTeachModeSmart;
    });
}

QFuture<void> CreateClassServiceModel::initializeUnit()
{
    if (isAddClass() && !isCopiedClass()) {
        QString value = QString::fromStdString(
            CookieManager::instance()->get(QStringLiteral("selectUnitName-%1").arg(m_courseId).toStdString()));
        // The order is a name already set, then the cookie for this course, then the translated
        // default.
        if (value.isEmpty())
            value = qtTrId("ID_Launcher_DefaultUnit");
        if (m_unitName.isEmpty())
            m_unitName = value;
    }
    // The unit list is fetched for every class; only the default name above is limited to a new
    // one.
    const QFuture<NuvEngine::UnitInfoList> units = NuvEngine::CourseEngine::instance()->getCourseUnits(
        m_schoolId, m_courseId, QString::number(m_ownCourseIdentity), QString::number(m_ownLessonIdentity));
    return AsyncFuture::observe(units).subscribe(this,
                                                 [this](const NuvEngine::UnitInfoList &list) { setUnitList(list); });
}

QFuture<void> CreateClassServiceModel::initializeSeatNumber()
{
    // A new class passes no code, which leads to the default choice. An edited or copied class
    // tries its own code first.
    updateCurSelectSeatNumFromRawTxt(isEditOrCopiedClass() ? m_seatCode : QString());
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeOptions()
{
    // The stored choices are meant for a new class; here they would overwrite the values loaded
    // with the record.
    if (isEditOrCopiedClass())
        return NuvUtils::completedFuture();
    NuvSettings *settings = NuvSettings::instance();
    // With nothing stored yet, the seats are shown and automatic on-stage is on, while student
    // reports and the broadcast are off.
    m_displaySeats = settings->getSetting(QLatin1String(kDisplaySeatsKey), 1).toInt();
    m_autoOnstage = settings->getSetting(QLatin1String(kAutoStageKey), 1).toInt();
    m_allowCheck = settings->getSetting(QLatin1String(kAllowReportsKey), 0).toInt();
    m_omoStationBroadcast = settings->getSetting(QLatin1String(kOmoStationBroadcastKey), 0).toInt();
    // Automatic on-stage depends on shown seats, so hidden seats switch it off whatever was
    // stored.
    if (m_displaySeats == 0)
        m_autoOnstage = 0;
    if (m_omoDefault == 0 || m_omoSchool == 0)
        m_omoStationBroadcast = 0;
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeControlStates()
{
    const auto disable = [this](std::initializer_list<EnControl> controls) {
        for (EnControl control : controls)
            m_controls[control] = false;
    };
    // The assistant control needs both the permission and at least one candidate to choose from.
    const auto peopleRule = [this] {
        m_controls[EnControlTeacher] = canChangeTeacher();
        m_controls[EnControlAssistant] = m_assistantsAllowed && m_assistantCandidatesPresent;
    };
    const auto recordingRule = [this] {
        m_options[EnOptionRecordClassroom] = m_recordClassroomAllowed;
        m_options[EnOptionRecordScene] = m_recordSceneAllowed;
    };
    // Clears the options as a whole, so a branch that still offers playback has to set it after
    // this call.
    const auto recordingOff = [this] { m_options.fill(false); };
    // Playback is offered only when something is recorded and the school allows it.
    const auto playbackOnlyIfRecorded = [this] {
        m_options[EnOptionWebPlayback] = hasRecording() && m_livePlaybackAllowed;
    };

    // The first branch that matches wins, so a class that starts soon has to be tested before the
    // general case of one not yet started.
    if (isEditEndedClass()) {
        disable({EnControlClassName, EnControlDuration, EnControlStartTime, EnControlTeacher, EnControlAssistant,
                 EnControlStudent, EnControlDisplaySeats, EnControlAutoOnstage, EnControlOmoStationBroadcast,
                 EnControlSeatNum, EnControlRecordingSetting, EnControlOnlineClassroomCard,
                 EnControlSmartClassroomCard, EnControlCover});
        recordingOff();
        playbackOnlyIfRecorded();
    } else if (isEditOngoingClass()) {
        disable({EnControlClassName, EnControlDuration, EnControlStartTime, EnControlDisplaySeats,
                 EnControlAutoOnstage, EnControlOmoStationBroadcast, EnControlSeatNum,
                 EnControlOnlineClassroomCard, EnControlSmartClassroomCard, EnControlCover});
        // The people of a running class can still be changed: students are not in the list above,
        // and teacher and assistants follow the usual rule.
        peopleRule();
        recordingOff();
        playbackOnlyIfRecorded();
    } else if (isAddClass()) {
        peopleRule();
        recordingRule();
        m_controls[EnControlSeatNum] = true;
        updateLiveOptionsAvailability();
    } else if (isDraft()) {
        peopleRule();
        recordingRule();
        updateLiveOptionsAvailability();
    } else if (isEditNotStartedClass() && m_lesson && isStartingSoon()) {
        // Also closes the students and the recording settings, which the branch for a running
        // class leaves alone. Playback can still be changed when something is recorded, and the
        // restricted mark records that this case applies.
        disable({EnControlClassName, EnControlDuration, EnControlStartTime, EnControlStudent, EnControlDisplaySeats,
                 EnControlAutoOnstage, EnControlOmoStationBroadcast, EnControlSeatNum, EnControlRecordingSetting,
                 EnControlOnlineClassroomCard, EnControlSmartClassroomCard, EnControlCover});
        peopleRule();
        m_options[EnOptionRecordClassroom] = false;
        m_options[EnOptionRecordScene] = false;
        m_options[EnOptionWebLive] = false;
        m_controls[EnControlRestrictedBeforeStart] = true;
        m_options[EnOptionWebPlayback] = m_livePlaybackAllowed && hasRecording();
    } else if (isEditNotStartedClass() && m_lesson) {
        peopleRule();
        recordingRule();
        updateLiveOptionsAvailability();
    } else {
        // A class not yet started for which no lesson is held ends up here; its live options are
        // left as they were.
        peopleRule();
        recordingRule();
    }
    // Comes last so that it overrides every branch: a school that is not verified gets no
    // recording, live or playback option.
    if (!m_schoolVerified)
        recordingOff();
    return NuvUtils::completedFuture();
}

QFuture<void> CreateClassServiceModel::initializeSchoolInfos()
{
    // Already finished at this level, so the two load cycles that wait for this step are not held
    // up.
    return NuvUtils::completedFuture();
}

// ---- Seats, durations, inputs -------------------------------------------------------------

bool CreateClassServiceModel::isRecordClassroomOn(int recordType, int recordState)
{
    // Type 0 is the classroom, 1 the scene and 2 both, and the state must be 1. State 1 with type
    // 2 therefore switches on both kinds, and state 0 neither.
    return recordState == 1 && (recordType == 0 || recordType == 2);
}

bool CreateClassServiceModel::isRecordSceneOn(int recordType, int recordState)
{
    return recordState == 1 && (recordType == 1 || recordType == 2);
}

bool CreateClassServiceModel::isWebLiveOn(int liveState, int openState)
{
    Q_UNUSED(openState)
    return liveState == 1;
}

bool CreateClassServiceModel::isWebPlaybackOn(int liveState, int openState)
{
    Q_UNUSED(liveState)
    return openState == 1;
}

bool CreateClassServiceModel::updateTechModeFromUI(int mode)
{
    qCInfo(nuvCourseLog) << "update tech mode" << mode;
    setTeachMode(mode);
    // An edited class keeps its seat. Otherwise the default seat depends on the mode and is chosen
    // again, and the result tells the caller whether that was done.
    if (isEditClass())
        return false;
    updateCurSelectSeatNumFromRawTxt(QString());
    return true;
}

void CreateClassServiceModel::updateLessonHour(qint64 requested)
{
    // Sets the limits and settles the length. A negative request asks for the last used or the
    // default length, 0 does the same but ends at the lower limit, and a positive one is kept when
    // it is in range.
    const qint64 minLen = kMinDurationSecs;
    const auto version = static_cast<Org::SchoolSettingInfo::SchoolServiceVersion>(m_serviceVersion);
    const qint64 defaultLen = isPublicClass() ? kPublicClassDurationSecs
                                              : ClassCreateUtils::getDefaultClassTimeLenByServiceVersionFromHttp(version,
                                                                                                                 false);
    const std::shared_ptr<Org::SchoolSettingInfo> setting =
        Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false);
    const bool useLast = !isPublicClass() && ClassCreateUtils::useLastSelectDuration(version);
    qint64 lastLen = defaultLen;
    if (useLast) {
        // A negative stored length means that none was kept, so the default applies.
        const int stored = m_lastLessonLength->getLastTimeLength();
        lastLen = stored < 0 ? defaultLen : stored;
    }
    // No setting, or a limit of 0 or less, means that the length is practically unbounded.
    qint64 maxLen = kNoLimitMaxDurationSecs;
    if (setting && setting->getClassTimeTopLimit() > 0)
        maxLen = setting->getClassTimeTopLimit();
    const auto inRange = [minLen, &maxLen](qint64 value) { return value >= minLen && value <= maxLen; };

    qint64 result = 0;
    if (requested < 0) {
        // Tries the last used length, then the default, then the longest allowed. With no last
        // length, a default of 2700 and a limit of 1800, the result is 1800.
        result = useLast && inRange(lastLen) ? lastLen : inRange(defaultLen) ? defaultLen : maxLen;
    } else if (requested == 0) {
        result = useLast && inRange(lastLen) ? lastLen : inRange(defaultLen) ? defaultLen : minLen;
    } else if (!inRange(requested)) {
        // While the view is not yet filled, a length out of range becomes the upper limit, and
        // afterwards the lower one. A copy takes 40 minutes instead, if that is allowed.
        result = m_viewFilled ? minLen : maxLen;
        if (isCopiedClass() && inRange(kCopiedClassDurationSecs))
            result = kCopiedClassDurationSecs;
    } else {
        result = requested;
        const qint64 minutes = requested / 60;
        if ((isCopiedClass() || isDraft()) && minutes % kMinuteStep != 0) {
            // Rounds up to the next 5 minutes: 2520 seconds are 42 minutes, 42 / 5 + 1 is 9, and 9
            // steps make 45 minutes or 2700 seconds. If that breaks the limit, the unrounded
            // length stays.
            const qint64 rounded = (minutes / kMinuteStep + 1) * kMinuteStep * 60;
            if (inRange(rounded))
                result = rounded;
        }
    }
    // What has already taken place keeps its real length, even outside the present limits.
    if (isEditEndedClass())
        result = requested;
    qCInfo(nuvCourseLog) << "duration:" << result << " min:" << minLen << " max:" << maxLen << " default:" << requested
                         << " serviceVersionHttp:" << m_serviceVersion << " classStatus:" << m_classStatus
                         << " isDraft:" << m_draft << " isCopied:" << isCopiedClass();
    setMinLessonDuration(static_cast<int>(minLen));
    setMaxLessonDuration(static_cast<int>(maxLen));
    setLessonDuration(result);
}

void CreateClassServiceModel::updateCurSelectSeatNumFromRawTxt(const QString &code)
{
    qCInfo(nuvCourseLog) << "usable seat codes" << m_usableSeatCodes << "code" << code << "edit ended"
                         << isEditEndedClass();
    // A code that is not on offer leads to the default choice. An ended class is exempt, because
    // it has to show the seat it was held with.
    if (!m_usableSeatCodes.contains(code) && !isEditEndedClass()) {
        loadSeatNumberConfig(m_usableSeats, false);
        return;
    }
    setSeatNumFromRawTxt(code, isEditEndedClass());
}

void CreateClassServiceModel::setSeatNumFromRawTxt(const QString &code, bool useAllItems)
{
    // The code is kept even when no table knows it; the text, the tip and the seat number then
    // stay as they were.
    m_seatCode = code;
    auto it = m_seatItems.constFind(code);
    if (it == m_seatItems.cend() && useAllItems) {
        // The full table is used only when the caller asks for it, which
        // updateCurSelectSeatNumFromRawTxt does for an ended class.
        it = m_allSeatItems.constFind(code);
        if (it == m_allSeatItems.cend())
            return;
    } else if (it == m_seatItems.cend()) {
        return;
    }
    m_seatText = it->text;
    m_seatRightTip = it->rightTip;
    setSeatNum(it->seatNum);
}

bool CreateClassServiceModel::setSeatNumFromText(const QString &text)
{
    // The same text means no change, and the false tells the caller that nothing was chosen.
    if (text == m_seatText)
        return false;
    // A text that is not in the map gives an empty code, which is then treated like any other code
    // that is not on offer.
    updateCurSelectSeatNumFromRawTxt(m_seatCodesByText.value(text));
    return true;
}

void CreateClassServiceModel::loadSeatNumberConfig(const QVector<Org::SeatDetailResponsePod> &seats, bool restrict)
{
    if (seats.isEmpty()) {
        qCInfo(nuvCourseLog) << "oops no stage itm";
        return;
    }
    // With restrict set, only a new class gets a default seat, so the loaded seat of an existing
    // one is not replaced.
    if (restrict && !isAddClass())
        return;
    const QString last = NuvSettings::instance()->getSetting(QLatin1String(kLastSeatKey)).toString();
    qCInfo(nuvCourseLog) << "last choose seatnum" << last;
    const QString defaultCode = ClassCreateUtils::getDefaultSeatNumByServiceVersionFromHttp(
        static_cast<Org::SchoolSettingInfo::SchoolServiceVersion>(m_serviceVersion), isSmartClassroomMode());
    QStringList codes;
    QString lastPlain;
    for (const Org::SeatDetailResponsePod &seat : seats) {
        const QString code = ClassCreateUtils::seatItemTranslationString(seat).second;
        codes.append(code);
        // Variants carry a bracket, as in 1V6(HD). Of the codes without one, the last in the list
        // is remembered.
        if (!code.contains(QLatin1Char('(')))
            lastPlain = code;
    }
    // The last used code is preferred, then the default for the service version and the mode, then
    // the last plain code.
    QString chosen = codes.contains(last) ? last : codes.contains(defaultCode) ? defaultCode : lastPlain;
    if (chosen.isEmpty()) {
        qCInfo(nuvCourseLog) << "oops not found match stage itm, use first";
        // The list has at least one code, because an empty seat list returned above.
        chosen = codes.first();
    }
    setSeatNumFromRawTxt(chosen, false);
}

void CreateClassServiceModel::updateSeatNumText(int seatNum)
{
    QString code;
    // Dual camera comes before the resolution and counts only for one seat: seat number 1 gives
    // 1V1(Dual), while 6 in HD gives 1V6(HD) and 6 without either gives 1V6.
    if (m_cameraCode == CameraDual && seatNum == 1)
        code = QStringLiteral("1V%1(%2)").arg(1).arg(QLatin1String("Dual"));
    else if (m_resolution == SeatResolutionHd)
        code = QStringLiteral("1V%1(%2)").arg(seatNum).arg(QLatin1String("HD"));
    else if (m_resolution == SeatResolutionFullHd)
        code = QStringLiteral("1V%1(%2)").arg(seatNum).arg(QLatin1String("FHD"));
    else
        code = QStringLiteral("1V%1").arg(seatNum);
    // Looks in the school's own table only. If the code is not there, m_seatCode still holds it,
    // and initializeSeatNumber can try it again, with the full table for an ended class.
    setSeatNumFromRawTxt(code, false);
}

QFuture<void> CreateClassServiceModel::saveSeatNumberConfigAsync(const QString &code)
{
    qCInfo(nuvCourseLog) << "save seat number" << code << " isOnline" << isOnlineClassroomMode();
    // Nothing is stored while the teach mode is unset, so the earlier choice remains the one
    // offered next time.
    if (!isTeachModeUnset())
        NuvSettings::instance()->setSetting(QLatin1String(kLastSeatKey), code);
    return NuvUtils::completedFuture();
}

void CreateClassServiceModel::setStartTimeFromView(const QDateTime &start, bool useCurrentTime)
{
    setStartTime(static_cast<quint64>(start.toSecsSinceEpoch()), useCurrentTime);
}

bool CreateClassServiceModel::isStartDateValid() const
{
    // Only a start that can still be chosen is tested. A running or ended class, a start at the
    // current time and a disabled start field all count as valid.
    if (isEditOngoingClass() || isEditEndedClass() || m_useCurrentTime || !isStartTimeEnabled())
        return true;
    // Compares days only, so an earlier hour of today passes; isStartTimeValid judges the hour.
    return m_start.date() >= QDateTime::fromSecsSinceEpoch(getServerTimeSecs(false)).date();
}

bool CreateClassServiceModel::isStartTimeValid() const
{
    if (isEditOngoingClass() || isEditEndedClass() || m_useCurrentTime || !isStartTimeEnabled())
        return true;
    // Allows for the time spent on the form: a start at 12:00:00 is accepted up to 12:00:59 and
    // refused from 12:01:00 by the server clock.
    return getServerTimeSecs(false) < getStartTimeSecs() + kStartTimeGraceSecs;
}

void CreateClassServiceModel::checkInputValid()
{
    // Starts as valid, and each failed check clears it. Both checks run, so a start at noon
    // yesterday sends two signals, one for the date and one for the time.
    m_inputValid = true;
    if (!isStartDateValid()) {
        m_inputValid = false;
        emit signalInputInvalid(EnFromStartDate);
    }
    if (!isStartTimeValid()) {
        m_inputValid = false;
        emit signalInputInvalid(EnFromStartTime);
    }
}

QString CreateClassServiceModel::getTeacherName() const
{
    return getMemberName(m_teacherUid);
}

QStringList CreateClassServiceModel::getAssistantNames() const
{
    QStringList names;
    // An unknown assistant gives an empty name and is not skipped, so the names keep the same
    // positions as m_assistants and the avatars.
    for (quint64 uid : m_assistants)
        names.append(getMemberName(uid));
    return names;
}

QStringList CreateClassServiceModel::getStudentNames() const
{
    QStringList names;
    for (quint64 uid : m_students) {
        // The names come from the map that initializeStudents filled, without asking the engine. A
        // chosen student who is not in it is left out, so this list can be shorter than that of
        // the avatars.
        const auto it = m_studentNames.constFind(uid);
        if (it != m_studentNames.cend())
            names.append(it.value());
    }
    return names;
}

QPixmap CreateClassServiceModel::getTeacherAvatar() const
{
    return AvatarManager::instance()->getUserAvatar(m_teacherUid);
}

QList<QPixmap> CreateClassServiceModel::getAssistantAvatars() const
{
    QList<QPixmap> avatars;
    for (quint64 uid : m_assistants)
        avatars.append(AvatarManager::instance()->getUserAvatar(uid));
    return avatars;
}

QList<QPixmap> CreateClassServiceModel::getStudentAvatars() const
{
    QList<QPixmap> avatars;
    for (quint64 uid : m_students)
        avatars.append(AvatarManager::instance()->getUserAvatar(uid));
    return avatars;
}

QString CreateClassServiceModel::buildStudentsJson() const
{
    QVariantList uids;
    // Written as 64-bit numbers and in the order in which the students were chosen.
    for (quint64 uid : m_students)
        uids.append(QVariant::fromValue<quint64>(uid));
    const QVariantMap students {
        {QStringLiteral("courseId"), QVariant::fromValue<quint64>(m_courseId)},
        {QStringLiteral("isAllStudent"), m_allStudents ? 1 : 0},
        {QStringLiteral("groupId"), 0},
        {QStringLiteral("studentUid"), uids},
    };
    return QString::fromUtf8(NuvJson::toJson(QVariant(QVariantList {students})));
}

QFuture<QString> CreateClassServiceModel::requestSchoolInfos(quint64 schoolId)
{
    // Asks the server for the school's service version. The future completes in each case the
    // callback handles, so whoever waits must take an empty text as "not known".
    AsyncFuture::Deferred<QString> version;
    const QUrl url(NuvEngine::CoreEngine::instance()->getWebApiBase() + QLatin1String(kSchoolInfosPath));
    const QMap<QString, QVariant> fields {{QStringLiteral("SID"), QString::number(schoolId)}};
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
        QPointer<QObject>(this), [this, version](const std::shared_ptr<NuvNetworkResult> &result) mutable {
            const SchoolServiceVersion reply = CreateClassRequests::readServiceVersion(result);
            // A failed request completes the future and does not cancel it, so that a step chained
            // to it still runs. The loading state is ended here as well.
            if (!reply.ok) {
                qCWarning(nuvCourseLog) << "school infos request failed, error" << reply.errorNo;
                stopLoading();
                version.complete(QString());
                return;
            }
            // A reply without the field is only logged; the version is then empty, just as after a
            // failure.
            if (!reply.named)
                qCWarning(nuvCourseLog) << "school infos without a service version";
            version.complete(reply.version);
        });
    return version.future();
}
