/*
 * Loads the form of a course lesson, switches its buttons as the input changes, and sends it as a
 * new lesson or as an edit. Loading applies the school, the setting, the course and, for an
 * existing lesson, its own records in a fixed order, and drops results that belong to an outdated
 * load. Publishing takes one of three routes, each of which fills a request record from the form
 * and passes it to ClassCreateUtils. The reply handlers stop the loading indicator, then close the
 * view on success or show the error and leave it open. The name, start and length of a new lesson
 * are kept in members when it is sent, because the steps after the reply read them there.
 */
#include "lmscreatekejiemodel.h"
#include "lmscreatekejiereplies.h"

#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lastlessonlengthselecthelper.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "WebProxyEngine/webproxyerror.h"
#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The reply's error number of an accepted request.
// The course engine's seat-display field of a lesson whose seats are hidden, and its
// evaluation that the seats are closed.
constexpr qint64 kSeatDisplayClosed = 1;
// The form's display-seats value of shown seats.
constexpr int kSeatsShown = 1;
// Turns the lesson length, held in seconds, into the minutes of the tracking event: 2700 becomes
// 45, and a remainder is dropped by the integer division.
constexpr qint64 kSecsPerMinute = 60;


// Keeps the order of the ids and stores each as a quint64 variant; an empty list gives an empty
// list.
QList<QVariant> uidVariants(const QList<quint64> &uids)
{
    QList<QVariant> list;
    for (quint64 uid : uids)
        list.append(QVariant::fromValue<quint64>(uid));
    return list;
}

} // namespace

// A classId of 0 stands for a lesson that does not exist yet: requestRequiredData then asks for no
// lesson records.
LMSCreateKeJieModel::LMSCreateKeJieModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent)
    : CreateClassServiceModel(parent)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
    // The lesson form is neither a learning-management class nor a public class.
    m_classType = EnClassTypeNone;
}

LMSCreateKeJieModel::~LMSCreateKeJieModel()
{
    qCInfo(nuvCourseLog) << "destroy" << m_schoolId << m_courseId << m_classId;
}

// ---- Loading ------------------------------------------------------------------------------

QFuture<void> LMSCreateKeJieModel::requestRequiredData()
{
    // Taken before any request starts. The callbacks below carry this number and return without
    // touching the form once isFormLoadCurrent no longer accepts it.
    const int generation = beginFormLoad();

    emit signalSaveDraftBtnVisible(true);
    // A new lesson starts with the default button on, an edit with it off until onInputChanged
    // finds something to save.
    emit signalBtnEnableStatusChanged(isAddClass(), EnFromDefault);
    emit signalBtnEnableStatusChanged(true, EnFromSaveDraft);

    startLastSelectionsLoad();
    loadCourseMembers();

    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    courses->getSchoolInfo(m_schoolId, false);
    settings->getShoolSettingInfoAsync(m_schoolId, false);
    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    // The requests are all started before the first answer is awaited, so the nesting further down
    // orders only how results are applied, not when they are fetched.
    const QFuture<NuvEngine::CourseInfoPtr> course = courses->getCourseInfo(m_schoolId, m_courseId, false);
    // Filled only for a non-zero class id. The branch that goes straight to finishFormLoad does
    // not read them.
    QFuture<NuvEngine::LessonInfoPtr> info;
    QFuture<NuvEngine::LessonVodPtr> vod;
    QFuture<NuvEngine::LessonListenerMap> listeners;
    if (m_classId != 0) {
        auto lesson = NuvEngine::SnapshotLessonPtr::create();
        lesson->schoolId = m_schoolId;
        lesson->courseId = m_courseId;
        lesson->lessonId = m_classId;
        // Kept because editKeJie asks the engine for this same lesson again when the edit is sent.
        m_lesson = lesson;
        info = courses->getLessonInfo(lesson);
        vod = courses->getLessonVod(m_schoolId, m_courseId, m_classId);
        listeners = courses->getLessonListeners(m_schoolId, m_courseId, m_classId, false);
    }
    const QFuture<NuvEngine::SchoolInfoPtr> school = courses->getSchoolInfo(m_schoolId, false);
    const QFuture<QSharedPointer<Org::SchoolSettingInfo>> setting =
        settings->getShoolSettingInfoAsync(m_schoolId, false);

    const auto current = [this, generation] { return isFormLoadCurrent(generation); };
    // The nesting fixes the order whatever answer arrives first: school, then setting, then
    // course. Passing this as the context drops the callbacks once the model is destroyed, which
    // makes the captured pointer usable inside them.
    AsyncFuture::observe(school).subscribe(this, [=](const NuvEngine::SchoolInfoPtr &record) {
        if (!current())
            return;
        setSchoolInfo(record);
        AsyncFuture::observe(setting).subscribe(this, [=](const QSharedPointer<Org::SchoolSettingInfo> &value) {
            if (!current())
                return;
            AsyncFuture::observe(course).subscribe(this, [=](const NuvEngine::CourseInfoPtr &courseRecord) {
                if (!current())
                    return;
                setCourseInfo(courseRecord);
                // The setting arrived one level further out but is applied only here, when the
                // school and course records are both in place.
                updateStateFromSchoolSettingInfo(value);
                if (isEditClass())
                    continueWithLesson(generation, info, vod, listeners);
                else
                    finishFormLoad(generation);
            });
        });
    });
    return formLoadFuture();
}

void LMSCreateKeJieModel::continueWithLesson(int generation, const QFuture<NuvEngine::LessonInfoPtr> &info,
                                             const QFuture<NuvEngine::LessonVodPtr> &vod,
                                             const QFuture<NuvEngine::LessonListenerMap> &listeners)
{
    // The combined future finishes when all three lookups have finished and is cancelled as soon
    // as one of them is, so a single cancelled lookup ends in failFormLoad and none of the three
    // is applied.
    AsyncFuture::Combinator all = AsyncFuture::combine();
    all << info << vod << listeners;
    AsyncFuture::observe(all.future())
        .subscribe(
            this,
            [=] {
                if (!isFormLoadCurrent(generation))
                    return;
                // result() does not block here, since the combined future reports only after each
                // part has finished. finishFormLoad has to stay last, so that the load is reported
                // complete with all three records applied.
                applyLessonInfo(info.result());
                applyLessonVod(vod.result());
                applyListeners(listeners.result());
                finishFormLoad(generation);
            },
            [this, generation] { failFormLoad(generation); });
}

// Decides the default button anew on each change. A new lesson needs a name, an ended one needs a
// changed playback state or another modification, and the rest need both a modification and a
// name. The name is simplified first, so three spaces count as no name.
void LMSCreateKeJieModel::onInputChanged()
{
    CreateClassModel::onInputChanged();
    const bool named = !getName().simplified().isEmpty();
    if (isAddClass())
        emit signalBtnEnableStatusChanged(named, EnFromDefault);
    else if (isEditEndedClass())
        emit signalBtnEnableStatusChanged(getOpenState() != getLoadedPlaybackState() || isModified(), EnFromDefault);
    else
        emit signalBtnEnableStatusChanged(isModified() && named, EnFromDefault);
    onInputChangedInAddMode();
}

// ---- Publishing ---------------------------------------------------------------------------

QFuture<void> LMSCreateKeJieModel::submit()
{
    return runPublish(
        [this] {
            if (isAddClass())
                return addKeJie();
            // The full edit is for a lesson that has not ended, is not in progress and is not
            // restricted before its start. Any one of these conditions sends the narrower record
            // of editKeJiePlayback instead.
            if (!isEndedClass() && !isEditOngoingClass() && !isEditRestrictedBeforeStart())
                return editKeJie();
            return editKeJiePlayback();
        },
        [this] {
            qCWarning(nuvCourseLog) << "lesson form: the school lookup was cancelled, nothing sent";
            // No request went out, so no reply handler will stop the loading indicator; it has to
            // happen here. The error text is built from an unknown network error, as there is no
            // reply to take one from.
            stopLoading();
            const int networkError = QNetworkReply::UnknownNetworkError;
            showSaveError(isAddClass() ? WebProxyError::convertAddCourseClassError(networkError, 0, QString())
                                       : WebProxyError::convertEditCourseClassError(networkError, 0, QString()));
        });
}

void LMSCreateKeJieModel::closeWindow()
{
    // Does nothing without a parent view. QWidget::close asks the widget through its close event,
    // which may refuse.
    if (QWidget *view = getOnlyUseAsParentView())
        view->close();
}

// Sends a complete record: there is no earlier state to compare with, so the display, on-stage and
// broadcast flags are marked as changed unconditionally. The returned future finishes with 0 once
// the reply is handled, on failure too, so it tells when the save ended and not how.
QFuture<QVariant> LMSCreateKeJieModel::addKeJie()
{
    const QString name = getName().simplified();
    const qint64 start = getStartTimeSecs();
    const qint64 length = getLessonDuration();

    CommonPodsNs::_tagCourseRarudOrfo record;
    record.className = name;
    record.startTime = start;
    // The record takes an absolute end instead of a length: a start of 1000 and a length of 2700
    // give 3700.
    record.endTime = start + length;
    record.teacherAccount = ClassCreateUtils::getTelAccount(getTeacherUid());
    record.teacherUid = getTeacherUid();
    record.assistantUids = uidVariants(getAssistants());
    ClassCreateUtils::applySeatChoice(record, getSeatNum(), getSeatNumCode());
    applyRecordingOptions(record);
    record.reservedFlag2 = false;
    record.displaySeatsChanged = true;
    // The form value 1 is sent as 1, any other value as 0.
    record.displaySeats = getCameraHide() == kSeatsShown ? 1 : 0;
    record.autoOnstageChanged = true;
    record.autoOnstage = getIsAutoOnstage() != 0;
    record.omoStationBroadcastChanged = true;
    record.omoStationBroadcast = getOmoStationBroadcast();

    // Written before the request: the next new lesson starts from them, also when this one fails.
    m_lastLessonLength->setLastTimeLength(length);
    m_lastLessonLength->save();
    saveSeatNumberConfigAsync(getSeatNumCode());
    saveOptionChoices();

    // The reply comes later, so tracking and announcing use these copies of what was sent instead
    // of reading the form again.
    m_sentName = name;
    m_sentStart = start;
    m_sentLength = length;
    showLoading(qtTrId("ID_AddLesson"));

    AsyncFuture::Deferred<QVariant> handled;
    // The reply may arrive after the model is gone. It is then not read, but the future is still
    // completed, so that code waiting for it does not hang.
    const QPointer<LMSCreateKeJieModel> self(this);
    ClassCreateUtils::requestAddCourseClass(
        m_schoolId, m_courseId, record,
        [self, handled](int networkError, int, const QString &, const QJsonObject &reply) mutable {
            if (self)
                self->readAddReply(networkError, reply);
            handled.complete(QVariant(0));
        },
        QPointer<QObject>(this));
    return handled.future();
}

// The error number and text are taken from the reply body; the ones the request callback receives
// are ignored. A reply with an empty array is only logged here and then goes through the same
// success check as any other.
void LMSCreateKeJieModel::readAddReply(int networkError, const QJsonObject &reply)
{
    const AddedLessonReply added = LMSCreateKeJieReplies::readAddedLesson(reply);
    if (added.withoutElement)
        qCWarning(nuvCourseLog) << "exception: rarudOrfo array is empty";
    onAddCourseClassFinished(added.classId, networkError, added.errorNo, added.errorText);
}

void LMSCreateKeJieModel::onAddCourseClassFinished(quint64 classId, int networkError, int errorNo,
                                                   const QString &errorText)
{
    stopLoading();
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        // The model may be destroyed while the warning is open, so nothing after this call may
        // touch a member; the return follows at once.
        showSaveError(WebProxyError::convertAddCourseClassError(networkError, errorNo, errorText));
        return;
    }
    closeView();
    // The service took the lesson but named no id: tracking it, or handing a lesson 0 to the
    // engine, would be wrong; the pages learn of it from the engine.
    if (classId == 0)
        return;
    trackAddedLesson(classId);
    announceAddedLesson(classId);
}

void LMSCreateKeJieModel::trackAddedLesson(quint64 classId)
{
    NuvTrack *track = NuvTrack::instance();
    track->track(QStringLiteral("ClickToolsOnTheChatPage"),
                 {{QStringLiteral("class_name"), m_sentName},
                  {QStringLiteral("school_id"), QString::number(m_schoolId)},
                  {QStringLiteral("class_id"), QString::number(classId)},
                  {QStringLiteral("tool_name"), QStringLiteral("添加课节")}});

    QMap<QString, QVariant> params{
        {QStringLiteral("course_id"), QString::number(m_courseId)},
        {QStringLiteral("lesson_id"), QString::number(classId)},
        {QStringLiteral("lesson_name"), m_sentName},
        {QStringLiteral("lesson_type"), QStringLiteral("标准课节")},
        {QStringLiteral("seat_num_str"), getSeatNumCode()},
        {QStringLiteral("set_duration"), QVariant::fromValue<quint64>(static_cast<quint64>(m_sentLength / kSecsPerMinute))},
        {QStringLiteral("teach_mode"), isOnlineClassroomMode() ? QStringLiteral("在线教室") : QStringLiteral("智慧教室")},
        {QStringLiteral("start_time"), QDateTime::fromSecsSinceEpoch(m_sentStart)},
        {QStringLiteral("is_live"), getLiveState() != 0},
        {QStringLiteral("is_playback"), getOpenState() != 0},
    };
    // The recording type is reported as both, scene only or window only. With neither switched on,
    // the key is left out instead of being sent empty.
    const bool scene = getRecordState() != 0;
    const bool window = getRecordType() != 0;
    if (scene && window)
        params.insert(QStringLiteral("record_type"), QStringLiteral("录制现场、录制窗口"));
    else if (scene)
        params.insert(QStringLiteral("record_type"), QStringLiteral("录制现场"));
    else if (window)
        params.insert(QStringLiteral("record_type"), QStringLiteral("录制窗口"));
    track->track(QStringLiteral("CreateClassroomSuccess"), params);
}

void LMSCreateKeJieModel::announceAddedLesson(quint64 classId)
{
    const std::shared_ptr<Org::SchoolSettingInfo> setting =
        Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false);
    // The engine is told only when the school's setting is available and allows web live replay,
    // and the lesson has live or playback on. Live 0 with playback 1 passes; both at 0 returns
    // here.
    if (!setting || !setting->isAllowWebLiveReplay() || (getLiveState() == 0 && getOpenState() == 0))
        return;
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    NuvEngine::LessonInfo lesson;
    lesson.lessonId = classId;
    lesson.name = m_sentName;
    lesson.startTime = m_sentStart;
    lesson.length = m_sentLength;
    lesson.teacherUid = core->getCurrentUid();
    lesson.teacherName = core->getDisplayName();
    // This field runs opposite to the form's: shown seats, 1 in the form, become 0 here, and any
    // other form value becomes 1.
    lesson.seatDisplay = getCameraHide() == kSeatsShown ? 0 : kSeatDisplayClosed;
    emit NuvEngine::CourseEngine::instance()->signalCreateClassAndKejieOk(m_schoolId, m_courseId, lesson, true, true);
}

// Asks the engine for the lesson's record first, because the seat count stored there decides
// whether the seats are sent as changed. The other fields carry change flags taken from the
// model's own comparisons.
QFuture<QVariant> LMSCreateKeJieModel::editKeJie()
{
    CommonPodsNs::_tagCourseRarudOrfo record;
    // The seat choice is fixed before the lookup and travels in the lambda's copy of the record,
    // while the remaining fields are read from the form when the lookup answers.
    ClassCreateUtils::applySeatChoice(record, getSeatNum(), getSeatNumCode());
    // Continued from the event loop: the engine answers from there, so a wait here would hang.
    const QFuture<NuvEngine::LessonInfoPtr> info = NuvEngine::CourseEngine::instance()->getLessonInfo(m_lesson);
    AsyncFuture::Deferred<QVariant> handled;
    auto send = [this, record, handled](const NuvEngine::LessonInfoPtr &lesson) mutable {
        // Without the lesson's record the seats count as changed.
        record.seatChanged = !lesson || record.seatCount != lesson->seatCount
                             || record.resolution != m_loadedResolution
                             || record.secondaryResolution != m_loadedSecondaryResolution;
        showLoading(qtTrId("ID_lesson_EditLesson"));
        const qint64 start = getStartTimeSecs();
        record.className = getName();
        record.startTime = start;
        record.endTime = start + getLessonDuration();
        record.displaySeatsChanged = isDisplaySeatsChanged();
        record.displaySeats = getCameraHide() == kSeatsShown ? 1 : 0;
        record.autoOnstageChanged = isAutoOnstageChanged();
        record.autoOnstage = getIsAutoOnstage() != 0;
        record.omoStationBroadcastChanged = isOmoStationBroadcastChanged();
        record.omoStationBroadcast = getOmoStationBroadcast();
        record.reservedFlag2 = false;
        // An unchanged teacher is left out, so the record keeps its default teacher fields.
        if (isTeacherChanged()) {
            record.teacherAccount = ClassCreateUtils::getTelAccount(getTeacherUid());
            record.teacherUid = getTeacherUid();
        }
        // The list is filled only when it changed. includeAssistants and assistantsChanged then go
        // out together, and an unchanged list sets neither.
        record.includeAssistants = isAssistantsChanged();
        if (isAssistantsChanged()) {
            record.assistantUids = uidVariants(getAssistants());
            record.assistantsChanged = true;
        }
        applyRecordingOptions(record);
        record.settingsChanged = isModified();
        // Chained to the edit's own future, so the caller's future finishes after the reply has
        // been handled and not merely after the request was sent.
        AsyncFuture::observe(sendEdit(record)).subscribe(this, [handled]() mutable { handled.complete(QVariant(0)); });
    };
    // Both callbacks below need the same lambda, which modifies its captured record. Sharing it
    // through a pointer lets them call it without being mutable themselves.
    auto sendShared = std::make_shared<decltype(send)>(std::move(send));
    // A cancelled lookup does not stop the save: the second callback sends with a null lesson,
    // which takes the path that marks the seats as changed.
    AsyncFuture::observe(info).subscribe(
        this, [sendShared](const NuvEngine::LessonInfoPtr &lesson) { (*sendShared)(lesson); },
        [sendShared] { (*sendShared)(NuvEngine::LessonInfoPtr()); });
    return handled.future();
}

// Sends the narrower edit: name, start and end are not filled in, and the seats are marked as
// unchanged. Despite its name it also carries the teacher and the assistants when the lesson has
// not ended.
QFuture<QVariant> LMSCreateKeJieModel::editKeJiePlayback()
{
    showLoading(qtTrId("ID_lesson_EditLesson"));
    CommonPodsNs::_tagCourseRarudOrfo record;
    // Here the flag reflects only the playback state against the loaded one, unlike in editKeJie,
    // where any modification sets it.
    record.settingsChanged = getOpenState() != getLoadedPlaybackState();
    applyRecordingOptions(record);
    record.displaySeats = getCameraHide() == kSeatsShown ? 1 : 0;
    record.autoOnstage = getIsAutoOnstage() != 0;
    record.reservedFlag1 = false;
    record.seatChanged = false;
    // Both must hold: without a modification the recording options are not marked editable, even
    // where the lesson would permit it.
    record.recordOptionsEditable = isModified() && isRecordOptionsEditable();
    record.includeAssistants = false;
    // For an ended lesson this block is skipped, so a changed teacher or assistant list is not
    // sent.
    if (isModified() && !isEndedClass()) {
        if (isTeacherChanged()) {
            record.teacherAccount = ClassCreateUtils::getTelAccount(getTeacherUid());
            record.teacherUid = getTeacherUid();
        }
        if (isAssistantsChanged()) {
            record.assistantsChanged = true;
            // This route passes the assistants both as text and as a list of ids; editKeJie fills
            // only the list.
            record.assistantUidsText = getAssistantUidsText();
            record.assistantUids = uidVariants(getAssistants());
            record.includeAssistants = true;
        }
    }
    return sendEdit(record);
}

// Shared end of both edit routes. The future finishes with 0 on success and on failure alike, and
// also when the model is gone before the reply, in which case the reply is not evaluated.
QFuture<QVariant> LMSCreateKeJieModel::sendEdit(const CommonPodsNs::_tagCourseRarudOrfo &record)
{
    AsyncFuture::Deferred<QVariant> handled;
    const QPointer<LMSCreateKeJieModel> self(this);
    ClassCreateUtils::requestEditCourseClass(
        m_schoolId, m_courseId, m_classId, record,
        [self, handled](int networkError, int errorNo, const QString &errorText) mutable {
            if (self)
                self->onEditCourseClassFinished(networkError, errorNo, errorText);
            handled.complete(QVariant(0));
        },
        QPointer<QObject>(this));
    return handled.future();
}

// The indicator stops on both outcomes. Only a success closes the view, so a failed edit leaves
// the input in place for another try.
void LMSCreateKeJieModel::onEditCourseClassFinished(int networkError, int errorNo, const QString &errorText)
{
    stopLoading();
    if (NuvUtils::isReplySuccess(networkError, errorNo))
        closeView();
    else
        showSaveError(WebProxyError::convertEditCourseClassError(networkError, errorNo, errorText));
}

bool LMSCreateKeJieModel::showSaveError(const QString &text)
{
    // The box can outlast the model, so the result is read from this guarded pointer and not from
    // a member. A caller that goes on after a false return must not use the model.
    const QPointer<LMSCreateKeJieModel> self(this);
    ThemeMessageBox<1>::warning(getOnlyUseAsParentView(), NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text,
                                NuvMessageBox::Ok, NuvMessageBox::NoButton);
    return !self.isNull();
}
