/*
 * Creates and edits the classes of a learning-management course: it gathers the form's values into
 * one parameter map, posts it and reports a successful outcome through signals before closing the
 * form. saveDraft and publish meet in submitClass, which admits one save at a time, waits for the
 * school lookup and the reading of the last choices, and then dispatches to the create or the
 * update request. Both requests share the same parameter builder. m_submitting is set for the
 * whole span of a save and keeps the OK button off until the resulting future has ended, whether
 * it finished or was cancelled.
 */
#include "lmscreateclassservicemodel.h"

#include "Model/CreateClassModel/createclassrequests.h"
#include "lessoneditbase/lastclassmodeselecthelper.h"
#include "lessoneditbase/lastlessonlengthselecthelper.h"
#include "lessoneditbase/seatresolution.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/cookiemanager.h"
#include "NuvUtils/httpclient.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/responsepod.h"
#include "NuvWidgets/custommessageboxpod.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvwebview.h"
#include "WebProxyEngine/webproxyerror.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QUrl>
#include <QUrlQuery>

const char LMSCreateClassServiceModel::kCreatePath[] = "lms/app/activity/class/create";
const char LMSCreateClassServiceModel::kUpdatePath[] = "lms/app/activity/class/update";

namespace {

// Values of the request's option parameters.
const char kOff[] = "0";
const char kOn[] = "1";
// "isAutoOnstage": 2 on, 1 off; "recordType": 2 both recordings, 1 the scene only.
const char kAutoOnstageOn[] = "2";
const char kAutoOnstageOff[] = "1";
const char kRecordBoth[] = "2";
const char kRecordSceneOnly[] = "1";
// The display-seats option that shows the seats.
constexpr int kDisplaySeatsShown = 1;
// Fixed values of the grading parameters the form does not offer.
const char kMaxScore[] = "99";
const char kNoAbilities[] = "[]";
// Member roles travel as their low 8 bits.
constexpr quint64 kRoleMask = 0xFF;

const char kLessonLengthKey[] = "lessonLength";
const char kDisplaySeatsKey[] = "displaySeats";
const char kAutoStageKey[] = "studentsAutoStage";
const char kAllowReportsKey[] = "allowStudentsViewReports";
const char kOmoStationBroadcastKey[] = "omoStationBroadcast";

QString flag(bool on)
{
    return QLatin1String(on ? kOn : kOff);
}

// The unit name as the page writes it into its address: percent-encoded twice.
QString unitNameFromPageUrl(const QString &pageUrl)
{
    // Undoes both encodings in turn: "A%2520B" becomes "A%20B" and then "A B". An address without
    // the item gives an empty name.
    const QUrl url(pageUrl, QUrl::TolerantMode);
    const QUrlQuery query(url.query());
    const QString once = QUrl::fromPercentEncoding(query.queryItemValue(QStringLiteral("unitName")).toUtf8());
    return QUrl::fromPercentEncoding(once.toUtf8());
}


} // namespace

LMSCreateClassServiceModel::LMSCreateClassServiceModel(quint64 schoolId, quint64 courseId, quint64 classId,
                                                       const QString &pageUrl, NuvWebView *webView,
                                                       QObject *parent)
    : CreateClassServiceModel(parent)
    , m_webView(webView)
    , m_pagePath(QUrl(pageUrl, QUrl::TolerantMode).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString())
{
    m_classType = EnClassTypeKeTang;
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
    // Taken from the full address, since m_pagePath has lost the query that carries the name.
    m_unitName = unitNameFromPageUrl(pageUrl);
}

LMSCreateClassServiceModel::~LMSCreateClassServiceModel()
{
    qCInfo(nuvCourseLog) << "destroy " << m_classType << m_schoolId << m_courseId << m_pagePath;
}

NuvWebView *LMSCreateClassServiceModel::webView() const
{
    return m_webView.data();
}

void LMSCreateClassServiceModel::setCourseOpData(const QString &data)
{
    // Held unread until a save succeeds; notifyCourseOpResult then hands it back unchanged through
    // sigSetCbKeyData.
    m_courseOpData = data;
}

QFuture<QVariant> LMSCreateClassServiceModel::saveDraft()
{
    // A draft passes the same checks as a published class. The tag decides nothing here but the
    // posted "publishFlag", 0 for a draft and 2 in publish().
    return submitClass(EnPublishTagDraft);
}

QFuture<QVariant> LMSCreateClassServiceModel::publish()
{
    return submitClass(EnPublishTagPublish);
}

bool LMSCreateClassServiceModel::isEditNotStartedOrUnknown() const
{
    // Defined by exclusion, so an edited class with an unexpected status is treated like one that
    // has not started: it gets the full input check and the button rule for such classes.
    return isEditClass() && !isEditOngoingClass() && !isEditEndedClass();
}

// ---- OK button and closing ----------------------------------------------------------------

void LMSCreateClassServiceModel::onInputChanged()
{
    CreateClassModel::onInputChanged();
    updateOkBtnStatus();
    onInputChangedInAddMode();
}

void LMSCreateClassServiceModel::updateOkBtnStatus()
{
    bool enabled = false;
    if (isAddClass()) {
        // simplified() drops surrounding white space, so a name made only of blanks counts as
        // empty. A new class needs a unit name as well, which the edit case below does not ask
        // for.
        enabled = !getName().simplified().isEmpty() && !getUnitName().simplified().isEmpty();
    } else if (isEditNotStartedOrUnknown()) {
        // A draft can be submitted without any change, because publishing it as it stands is
        // already a new state.
        enabled = (isModified() || isDraft()) && !getName().simplified().isEmpty();
    } else {
        emit signalOkBtnTextChanged(qtTrId("ID_lmsCreateCourse_PublishBtnOk"));
        // Compared with the state that was loaded, so switching playback on and back off again
        // does not by itself enable the button.
        enabled = getOpenState() != getLoadedPlaybackState() || isModified();
    }
    // A save in flight keeps both buttons off until its reply (a second click would save twice).
    setOkBtnEnabled(enabled && !m_submitting);
}

void LMSCreateClassServiceModel::setOkBtnEnabled(bool enabled)
{
    m_okBtnEnabled = enabled;
    // Emitted on each call, even when the value is the same as before, so receivers must cope with
    // repeats.
    emit signalOkBtnStatusChanged(enabled);
}

QVariant LMSCreateClassServiceModel::onClose(QVariant value)
{
    // True means that the user may have to be asked first; false closes at once, as after a
    // successful save. The return value is 0 in each case and does not tell whether the form was
    // closed, since an answer to a box comes later.
    const bool ask = value.toBool();
    // A copied class asks even if nothing was typed, because its content exists only in this form
    // until it is saved.
    if (ask && isAddClass() && isCopiedClass()) {
        // The ids and the texts are crossed here: the Ok id carries the Cancel text, and the Save
        // id carries the OK text.
        const auto extra = QSharedPointer<CustomMessageBoxPod>::create(
            QString(), QString(), QVector<int> {NuvMessageBox::Ok, NuvMessageBox::Save},
            QVector<QString> {qtTrId("ID_Cancel"), qtTrId("ID_OK")}, QVector<bool> {false, true});
        auto *box = ThemeMessageBox<1>::createMessageBox(getOnlyUseAsParentView(), qtTrId("ID_Information"),
                                                         qtTrId("ID_LMS_COURSE_TIP_EXIT_EIDT_LOSE_CONTENT"),
                                                         NuvMessageBox::Ok, NuvMessageBox::Ok, extra);
        // Decided by the button's position and not by its id, since NuvMessageBox::Ok is the one
        // labelled Cancel in this box. Testing for Ok would close the form when the user wants to
        // stay.
        connect(box, &NuvMessageBox::buttonClicked, this, [this, box](NuvMessageBox::StandardButton button) {
            if (box->isRightButton(button))
                closeOnce();
        });
        box->open();
        return 0;
    }
    // A new class asks too once the user has typed into the filled form: closing drops the input.
    const bool modifiedEdit = isEditClass() && isModified();
    const bool modifiedAdd = isAddClass() && isViewFilled() && isModified();
    if (ask && (modifiedEdit || modifiedAdd)) {
        auto *box = ThemeMessageBox<1>::createMessageBox(
            getOnlyUseAsParentView(), qtTrId("ID_Information"), qtTrId("ID_LMS_QUIT_WILL_DROP_MODIFIED"),
            NuvMessageBox::StandardButtons(NuvMessageBox::Ok | NuvMessageBox::Cancel), NuvMessageBox::Ok);
        // This box uses the standard ids with their usual meaning, so the id can be tested
        // directly. Any other button keeps the form open.
        connect(box, &NuvMessageBox::buttonClicked, this, [this](NuvMessageBox::StandardButton button) {
            if (button == NuvMessageBox::Ok)
                closeOnce();
        });
        box->open();
        return 0;
    }
    closeOnce();
    return 0;
}

void LMSCreateClassServiceModel::closeOnce()
{
    // An answered box, a finished save and a direct close can all lead here, and only the first
    // one gets through. The flag is set before closeView(), so a call that comes back in while the
    // view is closing returns at once.
    if (m_closed)
        return;
    m_closed = true;
    closeView();
}

bool LMSCreateClassServiceModel::warn(const QString &text)
{
    // The box runs a nested event loop: the dialog, and this model with it, may be gone after it.
    const QPointer<LMSCreateClassServiceModel> self(this);
    ThemeMessageBox<1>::warning(getOnlyUseAsParentView(), NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text,
                                NuvMessageBox::Ok, NuvMessageBox::NoButton);
    // False means that this model is gone. A caller that still needs a member after the box must
    // test the result, as addLesson does before onClose; one that returns straight away can ignore
    // it.
    return !self.isNull();
}

// ---- Submitting ---------------------------------------------------------------------------

QFuture<QVariant> LMSCreateClassServiceModel::submitClass(EnPublishTag tag)
{
    // All the refusals down to the in-flight flag return a finished future and leave that flag as
    // it is. A second save is turned down with false, not queued.
    if (m_submitting) {
        qCInfo(nuvCourseLog) << "lms class: a save is in flight, publishFlag" << tag << "ignored";
        return AsyncFuture::completed(QVariant(false));
    }
    // The form of such an edit holds defaults, not the class: saving would overwrite it.
    if (isClassRecordMissing()) {
        qCInfo(nuvCourseLog) << "lms class: the class record did not load, publishFlag" << tag << "ignored";
        return AsyncFuture::completed(QVariant(false));
    }
    // The input check covers new classes and those not yet started; an ongoing or ended class goes
    // on without it.
    if (isAddClass() || isEditNotStartedOrUnknown()) {
        checkInputValid();
        if (!isInputValid())
            return AsyncFuture::completed(QVariant(false));
    }
    // An ended class with nothing changed counts as saved: the answer is true, no request is sent
    // and the form is not closed here.
    if (isEditEndedClass() && getOpenState() == getLoadedPlaybackState() && !isModified())
        return AsyncFuture::completed(QVariant(true));

    // Set before the waiting below begins, so a click that arrives during the lookups is already
    // refused.
    m_submitting = true;
    setOkBtnEnabled(false);

    // The school lookup only has to have ended; a cancelled one dispatches too.
    AsyncFuture::Deferred<void> schoolLooked;
    AsyncFuture::observe(NuvEngine::CourseEngine::instance()->getSchoolInfo(m_schoolId, false))
        .subscribe(this, [schoolLooked]() mutable { schoolLooked.complete(); },
                   [schoolLooked]() mutable { schoolLooked.complete(); });
    // The last-choice helpers are read on the worker pool while the form loads; they are written
    // here only once that read is over (or never started).
    AsyncFuture::Deferred<void> choicesRead;
    AsyncFuture::observe(lastSelectionsLoaded())
        .subscribe(this, [choicesRead]() mutable { choicesRead.complete(); },
                   [choicesRead]() mutable { choicesRead.complete(); });
    // Waits for both parts in whichever order they end. The tag is fixed by the click, but the
    // form's values are read only after this wait, in dispatchSubmit and the calls below it.
    AsyncFuture::Combinator ready = AsyncFuture::combine();
    ready << schoolLooked.future() << choicesRead.future();
    const QFuture<QVariant> result =
        AsyncFuture::observe(ready.future()).subscribe(this, [this, tag] { return dispatchSubmit(tag); });
    // Attached to both outcomes. Without the second handler a cancelled save would leave
    // m_submitting set, and every later save would be refused.
    AsyncFuture::observe(result).subscribe(this, [this] { endSubmit(); }, [this] { endSubmit(); });
    return result;
}

QFuture<QVariant> LMSCreateClassServiceModel::dispatchSubmit(EnPublishTag tag)
{
    if (isAddClass())
        return addLesson(tag);
    if (isEditNotStartedOrUnknown())
        return editLesson(tag);
    return editPlayback(tag);
}

void LMSCreateClassServiceModel::endSubmit()
{
    // Has to fall before the update, which takes the flag into account; in the other order the
    // button would stay off after a failed save.
    m_submitting = false;
    updateOkBtnStatus();
}

QFuture<QVariant> LMSCreateClassServiceModel::addLesson(EnPublishTag tag)
{
    // These refusals come before showLoading, so there is no loading display to take down on the
    // way out.
    if (getCourseId() == 0)
        return AsyncFuture::completed(QVariant(false));
    // Either the top identity or the right to add lessons is enough. After the warning the form is
    // closed without asking, as the user cannot create anything in it.
    if (!isTeacherTopIdentity() && !isTeacherMayAddLessons()) {
        if (warn(qtTrId("ID_lmsCreateCourse_NoPermissionToAddLesson")))
            onClose(false);
        return AsyncFuture::completed(QVariant(false));
    }
    const std::shared_ptr<Org::SchoolSettingResultCodeInfo> resultCode =
        Org::SchoolSettingManager::getInstance()->getSchoolSettingResultCodeInfo(getSchoolId());
    // Only a result that names an education bureau stops the creation; having no result at all
    // lets it go on. The form stays open here, unlike in the permission case above.
    if (resultCode && resultCode->isEducationBureau()) {
        warn(qtTrId("ID_lmsCreateCourse_EduAccountCannotCreateClass"));
        return AsyncFuture::completed(QVariant(false));
    }

    rememberChoices();
    showLoading(qtTrId("ID_lmsCreateCourse_AddLessonLoadingTitle"));
    // The callbacks return futures, which AsyncFuture unwraps. The outer future therefore ends
    // with the verdict on the server's reply and not as soon as the parameters are ready.
    return AsyncFuture::observe(prepareCourseClassRequest(tag)).subscribe(this, [this](const QVariantMap &params) {
        return AsyncFuture::observe(postCreateCourseClass(params)).subscribe(this, [](bool saved) {
            return QVariant(saved);
        });
    });
}

void LMSCreateClassServiceModel::rememberChoices()
{
    // Each helper is written right away: the next form reads the stored choices, and a failed
    // request keeps them as well.
    m_lastClassMode->setLastIsNormalClass(isOnlineClassroomMode());
    m_lastClassMode->save();
    m_lastLessonLength->setLastTimeLength(getLessonDuration());
    m_lastLessonLength->save();
    NuvSettings *settings = NuvSettings::instance();
    // The duration is stored a second time under its own key, as an unsigned 64-bit value, besides
    // the helper's copy.
    settings->setSetting(QLatin1String(kLessonLengthKey),
                         QVariant::fromValue<quint64>(static_cast<quint64>(getLessonDuration())));
    saveSeatNumberConfigAsync(getSeatNumCode());
    settings->setSetting(QLatin1String(kDisplaySeatsKey), getCameraHide());
    settings->setSetting(QLatin1String(kAutoStageKey), getIsAutoOnstage());
    settings->setSetting(QLatin1String(kAllowReportsKey), getIsAllowCheck());
    // The key contains the course id, "selectUnitName-42" for course 42, so each course keeps its
    // own last unit name.
    CookieManager::instance()->set(QStringLiteral("selectUnitName-%1").arg(getCourseId()).toStdString(),
                                   getUnitName().toUtf8().toStdString());
    settings->setSetting(QLatin1String(kOmoStationBroadcastKey), getOmoStationBroadcast());
}

QFuture<QVariant> LMSCreateClassServiceModel::editLesson(EnPublishTag tag)
{
    // This and editPlayback send the same complete update. What sets an ongoing or ended class
    // apart are the checks submitClass made before.
    return editClass(tag);
}

QFuture<QVariant> LMSCreateClassServiceModel::editPlayback(EnPublishTag tag)
{
    return editClass(tag);
}

QFuture<QVariant> LMSCreateClassServiceModel::editClass(EnPublishTag tag)
{
    // An update needs both ids. If either is 0, the call ends with false before the loading
    // display appears, and only the log shows why.
    if (getCourseId() == 0 || getClassId() == 0) {
        qCInfo(nuvCourseLog) << "courseId" << getCourseId() << "classId" << getClassId();
        return AsyncFuture::completed(QVariant(false));
    }
    showLoading(qtTrId("ID_lmsCreateCourse_EditLessonLoadingTitle"));
    return AsyncFuture::observe(prepareCourseClassRequest(tag)).subscribe(this, [this](const QVariantMap &params) {
        return AsyncFuture::observe(postUpdateCourseClass(params)).subscribe(this, [](bool saved) {
            return QVariant(saved);
        });
    });
}

// ---- The request --------------------------------------------------------------------------

QFuture<LMSCreateClassServiceModel::ClassParams> LMSCreateClassServiceModel::buildCourseClassParams(EnPublishTag tag)
{
    // The form's option and the posted "cameraHide" run in opposite directions: option 1 shows the
    // seats and is sent as "0", any other value is sent as "1".
    const bool seatsShown = getCameraHide() == kDisplaySeatsShown;
    const bool autoOnstage = getIsAutoOnstage() != 0;
    // The names cross over here: getRecordType() tells whether the classroom is recorded and
    // getRecordState() whether the scene is, while the posted "recordState" is on if either of
    // them is.
    const bool recordClassroom = getRecordType() != 0;
    const bool recordScene = getRecordState() != 0;
    const int allowCheck = getIsAllowCheck();
    const QString unitName = getUnitName();
    const int omoStationBroadcast = getOmoStationBroadcast();
    int resolution = SeatResolutionStandard;
    int cameraSetting = 0;
    // "isHd" and "isDc" are the pair it answers (the out-values are the lesson record's codes).
    const QPair<int, int> seat = parseSeatResolution(getSeatNumCode(), resolution, cameraSetting);

    // Both recordings give "2" and the scene alone "1". The classroom alone keeps "0", the same as
    // no recording, so only "recordState" tells those two apart.
    QString recordType = QLatin1String(kOff);
    if (recordClassroom && recordScene)
        recordType = QLatin1String(kRecordBoth);
    else if (recordScene)
        recordType = QLatin1String(kRecordSceneOnly);

    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    // Read once and used for both ends, because a start of "now" could move between two reads. A
    // start of 1000 and a duration of 2700 give an "endTime" of 3700.
    const qint64 startTime = getStartTimeSecs();
    ClassParams params;
    params.insert(QStringLiteral("timeStamp"), QString::number(core->getServerTimeSecs()));
    params.insert(QStringLiteral("courseId"), QString::number(getCourseId()));
    params.insert(QStringLiteral("name"), getName());
    params.insert(QStringLiteral("teacherUid"), QString::number(getTeacherUid()));
    params.insert(QStringLiteral("assistantUids"), getAssistantUidsText());
    params.insert(QStringLiteral("cameraHide"), flag(!seatsShown));
    params.insert(QStringLiteral("isDc"), QString::number(seat.second));
    params.insert(QStringLiteral("isHd"), QString::number(seat.first));
    params.insert(QStringLiteral("isAutoOnstage"), QLatin1String(autoOnstage ? kAutoOnstageOn : kAutoOnstageOff));
    params.insert(QStringLiteral("omoStationBroadcast"), QString::number(omoStationBroadcast));
    // The form's number is one lower than the posted one: 6 is sent as "7".
    params.insert(QStringLiteral("seatNum"), QString::number(getSeatNum() + 1));
    params.insert(QStringLiteral("liveState"), flag(getLiveState() != 0));
    params.insert(QStringLiteral("openState"), flag(getOpenState() != 0));
    params.insert(QStringLiteral("recordState"), flag(recordClassroom || recordScene));
    params.insert(QStringLiteral("recordType"), recordType);
    params.insert(QStringLiteral("startTime"), QString::number(startTime));
    params.insert(QStringLiteral("subjectId"), QString());
    params.insert(QStringLiteral("isAllowCheck"), QString::number(allowCheck));
    params.insert(QStringLiteral("unitName"), unitName);
    params.insert(QStringLiteral("isScore"), QLatin1String(kOff));
    params.insert(QStringLiteral("isAllStudent"), flag(isAllStudent()));
    params.insert(QStringLiteral("maxScore"), QLatin1String(kMaxScore));
    params.insert(QStringLiteral("gradeDisplayId"), QLatin1String(kOff));
    params.insert(QStringLiteral("systemMethodRuleId"), QLatin1String(kOff));
    params.insert(QStringLiteral("systemMethod"), QLatin1String(kOff));
    params.insert(QStringLiteral("abilityIds"), QLatin1String(kNoAbilities));
    params.insert(QStringLiteral("systemGradeRuleId"), QLatin1String(kOff));
    params.insert(QStringLiteral("scoreId"), QLatin1String(kOff));
    params.insert(QStringLiteral("course"), buildStudentsJson());
    params.insert(QStringLiteral("publishFlag"), QString::number(tag));
    params.insert(QStringLiteral("SID"), QString::number(getSchoolId()));
    // The wire contract names the user and the roles; the service authorises from its session.
    params.insert(QStringLiteral("login_uid"), QString::number(core->getCurrentUid()));
    params.insert(QStringLiteral("endTime"), QString::number(startTime + getLessonDuration()));
    appendMemberRoles(params, getCourseId());
    // The id of the class goes along only when editing; a new class gets its id from the reply.
    if (isEditClass())
        params.insert(QStringLiteral("activityId"), QString::number(getClassId()));
    return AsyncFuture::completed(params);
}

void LMSCreateClassServiceModel::appendMemberRoles(ClassParams &params, quint64 courseId) const
{
    // The course id serves as the cluster id. If the cluster or the user's membership in it is not
    // found, both roles are left out and the request is sent without them.
    const NuvEngine::ClusterInfoPtr cluster =
        NuvEngine::ContactsEngine::instance()->getClusterInfo(NuvEngine::ClusterID(courseId, 0), false);
    if (!cluster)
        return;
    const NuvEngine::ClusterMemberInfoPtr member = cluster->getMember(NuvEngine::CoreEngine::instance()->getCurrentUid());
    if (!member)
        return;
    // The mask keeps the lowest eight bits only: an identity of 0x0103 is sent as "3".
    params.insert(QStringLiteral("clusterRole"), QString::number(static_cast<quint64>(member->identity()) & kRoleMask));
    params.insert(QStringLiteral("classRole"),
                  QString::number(static_cast<quint64>(member->lessonIdentity()) & kRoleMask));
}

QFuture<QVariantMap> LMSCreateClassServiceModel::prepareCourseClassRequest(EnPublishTag tag)
{
    return AsyncFuture::observe(buildCourseClassParams(tag)).subscribe(this, [](const ClassParams &collected) {
        QVariantMap params;
        // Copied into a QVariantMap, the type the posting methods take. The helper below is given
        // the complete map, so a new parameter belongs in buildCourseClassParams; one added after
        // this step would not have passed through it.
        for (auto it = collected.cbegin(); it != collected.cend(); ++it)
            params.insert(it.key(), it.value());
        HttpClient::oldFilterOutArrayAndLongStringCalcSignKey(params);
        return params;
    });
}

QFuture<bool> LMSCreateClassServiceModel::postCreateCourseClass(const QVariantMap &params)
{
    AsyncFuture::Deferred<bool> saved;
    // The reply may arrive after the form was closed. The weak pointer lets the handler return
    // without touching a model that no longer exists.
    const QPointer<LMSCreateClassServiceModel> self(this);
    NuvHttpManager::noSetHeaderCommonPost(
        params,
        [self, saved, params](QSharedPointer<ResponsePod> reply) mutable {
            if (!self)
                return;
            const LmsCreatedClass created = CreateClassRequests::readCreatedClass(reply);
            // The handler gets its own copy of the posted parameters, so later changes in the form
            // cannot alter what is reported as saved.
            saved.complete(self->onAddCourseClassFinished(created.classId, created.networkError, created.errorNo,
                                                          created.errorString, params, reply));
        },
        QString::fromLatin1(kCreatePath),
        CommonPostParamPod::guardedBy(this),
        NuvHttpManager::ProgressCallback());
    return saved.future();
}

QFuture<bool> LMSCreateClassServiceModel::postUpdateCourseClass(const QVariantMap &params)
{
    AsyncFuture::Deferred<bool> saved;
    const QPointer<LMSCreateClassServiceModel> self(this);
    NuvHttpManager::noSetHeaderCommonPost(
        params,
        [self, saved, params](QSharedPointer<ResponsePod> reply) mutable {
            if (!self)
                return;
            // A missing reply becomes network error -1 with error number 0 and an empty text, so
            // the codes can be judged without testing the pointer again.
            const int networkError = reply ? reply->m_networkError : -1;
            const int errorNo = reply ? reply->pareseErrorNo() : 0;
            const QString errorText = reply ? reply->m_errorString : QString();
            saved.complete(self->onEditCourseClassFinished(networkError, errorNo, errorText, params, reply));
        },
        QString::fromLatin1(kUpdatePath),
        CommonPostParamPod::guardedBy(this),
        NuvHttpManager::ProgressCallback());
    return saved.future();
}

// ---- Replies ------------------------------------------------------------------------------

bool LMSCreateClassServiceModel::onAddCourseClassFinished(quint64 classId, int networkError, int errorNo,
                                                          const QString &errorText, const QVariantMap &params,
                                                          const QSharedPointer<ResponsePod> &reply)
{
    qCInfo(nuvCourseLog) << "class created" << classId << networkError << errorNo << errorText;
    // The loading display ends before any box or closing, on success and on failure alike.
    stopLoading();
    // After a failure the form stays open with its input, and endSubmit works out the button
    // again, so the user can try once more.
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        warn(WebProxyError::convertAddCourseClassError(networkError, errorNo, errorText));
        return false;
    }
    // The result is reported while the form is still open; closing comes last, because it may end
    // this model's life.
    notifyCourseOpResult(params, reply);
    // The engine is told of a class it can show: one with an id and with web live or playback.
    if (classId != 0)
        announceCreatedClass(classId, params);
    // False skips the question about unsaved changes, which would otherwise appear because the
    // form still counts as modified.
    onClose(false);
    return true;
}

void LMSCreateClassServiceModel::announceCreatedClass(quint64 classId, const QVariantMap &params)
{
    const std::shared_ptr<Org::SchoolSettingInfo> setting =
        Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(getSchoolId(), false);
    // Nothing is announced without the school's setting, when that setting does not allow web live
    // and replay, or when both options are off in the form.
    if (!setting || !setting->isAllowWebLiveReplay() || (getLiveState() == 0 && getOpenState() == 0))
        return;
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    NuvEngine::LessonInfo lesson;
    lesson.lessonId = classId;
    lesson.name = getName();
    lesson.teacherUid = core->getCurrentUid();
    lesson.teacherName = core->getDisplayName();
    // The times that were posted: a start "now" moves on while the request runs.
    lesson.startTime = params.value(QStringLiteral("startTime")).toLongLong();
    // Gives back the duration that buildCourseClassParams had added to the start.
    lesson.length = params.value(QStringLiteral("endTime")).toLongLong() - lesson.startTime;
    lesson.attribute = 0;
    emit NuvEngine::CourseEngine::instance()->signalCreateClassAndKejieOk(getSchoolId(), getCourseId(), lesson, true,
                                                                          true);
}

bool LMSCreateClassServiceModel::onEditCourseClassFinished(int networkError, int errorNo, const QString &errorText,
                                                           const QVariantMap &params,
                                                           const QSharedPointer<ResponsePod> &reply)
{
    qCInfo(nuvCourseLog) << "lms class update reply" << networkError << errorNo << errorText;
    // processEditCourseClassResult reads the outcome from these members and not from arguments, so
    // all three have to be set before it is called.
    m_lastNetworkError = networkError;
    m_lastErrorNo = errorNo;
    m_lastErrorText = errorText;
    return processEditCourseClassResult(params, reply);
}

bool LMSCreateClassServiceModel::processEditCourseClassResult(const QVariantMap &params,
                                                              const QSharedPointer<ResponsePod> &reply)
{
    // Follows the same order as a creation: end the loading display, judge the codes, report,
    // close. No class is announced to the engine on this path.
    stopLoading();
    if (!NuvUtils::isReplySuccess(m_lastNetworkError, m_lastErrorNo)) {
        warn(WebProxyError::convertEditCourseClassError(m_lastNetworkError, m_lastErrorNo, m_lastErrorText));
        return false;
    }
    notifyCourseOpResult(params, reply);
    onClose(false);
    return true;
}

void LMSCreateClassServiceModel::notifyCourseOpResult(const QVariantMap &params,
                                                      const QSharedPointer<ResponsePod> &reply)
{
    // The report consists of the posted parameters plus three fields about the reply. Without a
    // reply the status code is 0 and the texts are empty.
    QVariantMap data = params;
    data.insert(QStringLiteral("statusCode"), reply ? reply->m_statusCode : 0);
    data.insert(QStringLiteral("errorString"), reply ? reply->m_errorString : QString());
    data.insert(QStringLiteral("rawResponse"), reply ? QString::fromUtf8(reply->m_responseData) : QString());
    const QString response = reply ? NuvUtils::jsonObjectToString(reply->getDataJsonObject()) : QString();
    // The result goes out first, followed by the string stored by setCourseOpData, with an empty
    // first argument.
    emit sigSetCourseOpData(NuvUtils::variantMapToString(data), response);
    emit sigSetCbKeyData(QString(), m_courseOpData);
}
