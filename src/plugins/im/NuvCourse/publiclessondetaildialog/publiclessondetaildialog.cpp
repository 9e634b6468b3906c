/*
 * Puts one public lesson on screen, as a popup, embedded in another widget or as a search result.
 * The dialog itself loads the data and tracks state, while its three helpers draw the rows, run
 * the buttons and do the sharing, with most clicks passing through the dialog's slots. Each load
 * takes a new serial number, and answers that come back for an older number are dropped, so a
 * reload can start while earlier requests are still open. Engine signals name the school, course
 * or lesson they concern, and those that match the ids held here lead to a reload, a partial
 * refresh or a close. The helpers must exist before setupUi, and the ids and serial must be set
 * before the setters that read them.
 */
#include "publiclessondetaildialog.h"

#include "publiclessonactions.h"
#include "publiclessondetailrows.h"
#include "publiclessonsharing.h"

#include "nuvcourselog/nuvcourselog.h"

#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "coursemainwidget/coursemainrequests.h"
#include "lessoneditbase/confereerequests.h"
#include "lessoneditbase/lessondetailblocks.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCoreEngine/userschoolpod.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvCourseEngine/schoolinfo.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "asyncfuture/asyncfuture.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace NuvEngine;

namespace {

// Compared with the engine's lesson status in initLesson, where an ended lesson loses its share
// row.
const int kLessonStatusEnded = 3;
// Without the button bar the scene needs this much less height.
const int kButtonBarRoom = 90;

// A popup takes width and height as its fixed size, the other scenes as their minimum. A barSpacer
// of 0 means that no spacer is made above the buttons.
struct SceneGeometry
{
    int width;
    int height;
    int barSpacer;
};

// The popup breaks out of the switch to the last return, which also answers a value outside the
// enum, so every path yields a size.
SceneGeometry geometryOf(PublicLessonDetailDialog::DialogScene scene)
{
    switch (scene) {
    case PublicLessonDetailDialog::SearchScene: return {478, 500, 14};
    case PublicLessonDetailDialog::EmbeddedScene: return {478, 528, 24};
    case PublicLessonDetailDialog::PopupScene: break;
    }
    return {465, 538, 0};
}

// The dialog's own three answers the buttons wait for, per load.
struct ButtonsWait
{
    // Either pointer may still be null when the wait is over; the buttons are then set from a
    // default record.
    SchoolInfoPtr school;
    LessonInfoPtr lesson;
    // Counts answers and not successes: a null record or a failed school list counts too.
    int arrived = 0;
};

} // namespace

// The helpers are made first because setupUi asks the rows and the actions for their widgets, and
// two of the row signals go straight to the sharing helper.
PublicLessonDetailDialog::PublicLessonDetailDialog(QWidget *parent, DialogScene scene)
    : QDialog(parent)
    , m_dialogScene(scene)
{
    const SceneGeometry geometry = geometryOf(scene);
    m_dialogWidth = geometry.width;
    m_dialogHeight = geometry.height;
    // A dialog made with a parent is a window of its own until a layout takes it: embedded, it is
    // a plain child from the start.
    if (scene == EmbeddedScene)
        setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_StyledBackground);
    // An accepted close also deletes the dialog, so a pointer kept by a caller is no longer valid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_rows = new PublicLessonDetailRows(this, scene);
    m_actions = new PublicLessonActions(this);
    m_sharing = new PublicLessonSharing(this);
    connect(m_rows, &PublicLessonDetailRows::editClicked, this, &PublicLessonDetailDialog::on_okButton_clicked);
    connect(m_rows, &PublicLessonDetailRows::deleteClicked, this, &PublicLessonDetailDialog::on_deleteButton_clicked);
    connect(m_rows, &PublicLessonDetailRows::scanShareClicked, this,
            &PublicLessonDetailDialog::onClickedScanSharedButton);
    connect(m_rows, &PublicLessonDetailRows::linkShareClicked, this, &PublicLessonDetailDialog::onClickedVelLinkButton);
    connect(m_rows, &PublicLessonDetailRows::mailShareClicked, this, &PublicLessonDetailDialog::onClickedEmailButton);
    connect(m_rows, &PublicLessonDetailRows::copyLinkClicked, m_sharing, &PublicLessonSharing::copyLiveLink);
    connect(m_rows, &PublicLessonDetailRows::liveLinkWanted, m_sharing, &PublicLessonSharing::requestLiveLink);
    setupUi();
    m_spinner = new WaitingSpinnerWidget(this, true, true);

    CourseEngine *courseEngine = CourseEngine::instance();
    connect(courseEngine, &CourseEngine::signalLessonVodChanged, this, &PublicLessonDetailDialog::onLessonVodChanged);
    connect(ContactsEngine::instance(), &ContactsEngine::updateUserInfo, this,
            &PublicLessonDetailDialog::updateListenerName);
    connect(courseEngine, &CourseEngine::signalRemoveLesson, this, &PublicLessonDetailDialog::onRemoveLesson);
    connect(courseEngine, &CourseEngine::signalLessonInfoChanged, this, &PublicLessonDetailDialog::onUpdateLessonInfo);
    // One signal can carry many lessons, each key a tuple of school, course and lesson id. Keys of
    // other lessons fall out in onUpdateLessonInfo, so the list needs no filter here.
    connect(courseEngine, &CourseEngine::signalLessonsInfoChanged, this, [this](const LessonKeyList &lessons) {
        for (const auto &key : lessons)
            onUpdateLessonInfo(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    });
    connect(Org::SchoolSettingManager::getInstance(), &Org::SchoolSettingManager::getSchoolSettingFinished, this,
            &PublicLessonDetailDialog::onGetSchoolSettingFinished);
    connect(courseEngine, &CourseEngine::signalCourseUserChanged, this, &PublicLessonDetailDialog::onLessonUserChanged);
}

PublicLessonDetailDialog::~PublicLessonDetailDialog() = default;

QWidget *PublicLessonDetailDialog::createDetailDialog(const QSharedPointer<SnapshotLesson> &lesson, QWidget *parent)
{
    return createDetailDialog(lesson, PopupScene, parent);
}

// The dialog is returned filled or still loading, but not shown; that is left to the caller. A
// null lesson still gives a dialog, only without content.
QWidget *PublicLessonDetailDialog::createDetailDialog(const QSharedPointer<SnapshotLesson> &lesson, DialogScene scene,
                                                      QWidget *parent)
{
    auto *dialog = new PublicLessonDetailDialog(parent, scene);
    dialog->initLesson(lesson);
    return dialog;
}

QWidget *PublicLessonDetailDialog::createDetailDialog(const PublicCourseSearchResult &result, QWidget *parent)
{
    auto *dialog = new PublicLessonDetailDialog(parent, SearchScene);
    dialog->initLesson(result);
    qCDebug(nuvCourseLog) << "ClassSN:" << result.searchKey << "Lesson Role:" << result.role
                          << "Course Id :" << result.course.courseId << "Course Name:" << result.course.name;
    return dialog;
}

void PublicLessonDetailDialog::initFromType(int fromType)
{
    m_fromType = fromType;
}

void PublicLessonDetailDialog::changeContentStyle()
{
    GlobalStyle::getInstance()->applyCurrentStyle(m_contentWidget, QStringLiteral("QWidget_NormalWhiteBg_NoneBorder2"),
                                                  true);
}

// Starts a full load from a snapshot and may be called again on the same dialog, as reloadLesson
// does. It returns before most of the data has come. The result is true on every path, so it tells
// nothing about success; a null lesson leaves the current content and serial as they were.
bool PublicLessonDetailDialog::initLesson(const QSharedPointer<SnapshotLesson> &lesson)
{
    if (!lesson)
        return true;
    // Callbacks capture this number and compare it with the member when they run. If load 1 still
    // waits when a reload makes the member 2, the late answer finds 1 against 2 and does nothing
    // to the new content.
    const int serial = ++m_loadSerial;
    m_schoolId = lesson->schoolId;
    m_courseId = lesson->courseId;
    m_lessonId = lesson->lessonId;
    m_lesson = lesson;
    CourseEngine *engine = CourseEngine::instance();

    // This one future is observed three times below: for the rows, for the buttons and for the
    // after-class entries.
    const QFuture<LessonInfoPtr> info = engine->getLessonInfo(lesson);
    AsyncFuture::observe(info).subscribe(this, [this, serial](const LessonInfoPtr &result) {
        if (serial == m_loadSerial && result)
            m_rows->showLesson(*result);
    });

    // The buttons wait for the school, the lesson and the user's school list.
    auto wait = QSharedPointer<ButtonsWait>::create();
    // Runs once for each of the three answers, in whatever order they come. The first two raise
    // the count to 1 and 2 and return; the third makes it 3 and sets the buttons if the load is
    // still current. The count belongs to this load alone, so answers of an older load cannot
    // complete it.
    const auto arrive = [this, serial, wait] {
        if (++wait->arrived < 3 || serial != m_loadSerial)
            return;
        // A missing school gives service type 0 here and an empty SchoolInfo below.
        m_rows->setSchoolServiceType(wait->school ? static_cast<int>(wait->school->serviceType()) : 0);
        const LessonInfo lessonRecord = wait->lesson ? *wait->lesson : LessonInfo();
        m_actions->setLessonStatus(CourseEngine::instance()->lessonStatusById(lessonRecord.lessonId));
        m_actions->setButtons(wait->school ? *wait->school : SchoolInfo(), lessonRecord);
        m_rows->updateSubjectDisplay();
    };
    AsyncFuture::observe(engine->getSchoolInfo(m_schoolId, false))
        .subscribe(this, [wait, arrive](const SchoolInfoPtr &school) {
            wait->school = school;
            arrive();
        });
    AsyncFuture::observe(info).subscribe(this, [wait, arrive](const LessonInfoPtr &result) {
        wait->lesson = result;
        arrive();
    });
    // The handle lives on the heap because the lambda needs it to disconnect itself, yet the
    // connection exists only after connect returns. Being one-shot, it counts the school list once
    // per load. A superseded load's connection stays until the next emission, then removes itself,
    // and the serial test in arrive stops it there.
    auto *listGot = new QMetaObject::Connection;
    *listGot = connect(this, &PublicLessonDetailDialog::signalSubSchoolListGet, this, [listGot, arrive] {
        QObject::disconnect(*listGot);
        delete listGot;
        arrive();
    });

    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    AsyncFuture::observe(engine->getCourseInfo(m_schoolId, m_courseId, false))
        .subscribe(this, [this, serial](const CourseInfoPtr &course) {
            if (serial == m_loadSerial && course)
                setCourseInfo(*course);
        });

    // From here on the setters read the ids and the serial from the members, so these must already
    // belong to the new lesson.
    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    m_rows->showRole(lesson->role);
    setLessonListener();
    updateMaxCourseMaxStudent();

    // The entries and the share row go by the effective role, while the role row above shows the
    // plain one.
    const LessonRole role = lesson->effectiveRole();
    bool showPlayback = false;
    bool showStudyReport = false;
    const CourseInfoPtr course = engine->courseInfo(m_courseId);
    // A course that is not known yet counts as not open to all.
    const bool afterClassOpen = course && course->afterClassOpenToAll;
    // After-class entries need a lesson that is over, and a user who is a learner or teacher or a
    // course open to everyone. Another role in a course that is not open gets neither playback nor
    // report, even after class.
    if ((isLearnerOrTeacherRole(role) || afterClassOpen) && engine->isAfterClass(m_lessonId)) {
        showStudyReport = engine->hasStudyReport(m_lessonId);
        const QFuture<LessonVodPtr> vod = engine->getLessonVod(m_schoolId, m_courseId, m_lessonId);
        // Looks only at a result that is ready now and does not wait. A record that comes later is
        // counted by the next load, which onLessonVodChanged can start.
        if (vod.isResultReadyAt(0) && vod.resultAt(0) && vod.resultAt(0)->recordEnabled())
            showPlayback = true;
    }
    // Set before the subscription below, so the two flags are in place when fillEntries runs, even
    // if the lesson record is already there.
    m_actions->setEntries(showPlayback, showStudyReport);
    AsyncFuture::observe(info).subscribe(this, [this, serial, role](const LessonInfoPtr &result) {
        if (serial != m_loadSerial)
            return;
        m_actions->setBoardEntry(KeJianBanShuModel::shouldShowIcon(result, m_lesson));
        const QString report = readsTeachingReportRole(role) ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                                                             : qtTrId("ID_StudyReportNotice_LearningReport");
        // With no entry to show the area is hidden as a whole; one is enough to keep it.
        m_rows->entryArea()->setVisible(m_actions->fillEntries(report) >= 1);
    });

    // Sharing goes away for everyone once the status is 3, and for a student at any status.
    const bool noShare = engine->lessonStatusById(m_lessonId) == kLessonStatusEnded || role == LessonRoleStudent;
    m_rows->setShareRowVisible(!noShare);

    CourseMainRequests::requestSchoolList(
        CoreEngine::instance()->getCurrentUid(), this,
        [this, serial](const QVector<CommonPodsNs::SchoolItem> &schools, int networkError, int errorNo,
                       const QString &errorString) {
            // An outdated reply still takes back its own loading, since each load calls
            // showLoading once and shares the count with the others. Without this, two quick loads
            // would start loading twice and stop it once.
            if (serial != m_loadSerial) {
                stopLoading();
                return;
            }
            onGetSubSchoolListFinished(schools, networkError, errorNo, errorString);
        });
    showLoading(qtTrId("ID_Loading_Ellipsis"));
    return true;
}

// Fills the dialog from a search result, which already holds the school, course and lesson, so the
// rows need no request for them. The serial rises here too, which shuts out answers to an earlier
// load. No snapshot is set, so in a new dialog m_lesson stays null, and reloadLesson leaves this
// scene alone.
bool PublicLessonDetailDialog::initLesson(const PublicCourseSearchResult &result)
{
    ++m_loadSerial;
    m_actions->setSearchRecord(result);
    m_schoolId = result.school.schoolId;
    m_courseId = result.course.courseId;
    m_lessonId = result.lesson.lessonId;
    GlobalStyle::getInstance()->applyCurrentStyle(m_contentWidget, QStringLiteral("QWidget_LessonInfoWidget"));
    m_rows->showLesson(result.lesson);
    setCourseInfo(result.course);
    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    m_rows->showRole(static_cast<LessonRole>(result.role));
    setLessonListener();
    updateMaxCourseMaxStudent();
    m_rows->setShareRowVisible(false);
    m_actions->updateEnterButton();
    return true;
}

// Both ways out emit signalSubSchoolListGet, because initLesson counts it as one of its three
// answers. Without it the count would stop at 2 and the buttons would not be set.
void PublicLessonDetailDialog::onGetSubSchoolListFinished(const QVector<CommonPodsNs::SchoolItem> &schoolList,
                                                          int networkError, int errorNo, const QString &errorString)
{
    stopLoading();
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        qCWarning(nuvCourseLog) << "PublicLessonDetailDialog::onGetMySchoolListFinished networkError:" << networkError
                                << errorNo << errorString;
        // The buttons still decide, on the schools already known.
        emit signalSubSchoolListGet();
        return;
    }
    QVector<UserSchoolPod> schools;
    schools.reserve(schoolList.size());
    for (const CommonPodsNs::SchoolItem &item : schoolList)
        schools.append(UserSchoolPod::fromSubSchoolItem(item));
    // The new list must be stored before the signal goes out: the third arrival may set the
    // buttons inside that very emit.
    CoreEngine::instance()->setSchoolList(schools);
    emit signalSubSchoolListGet();
}

// ---- Filling ----

void PublicLessonDetailDialog::setCourseInfo(CourseInfo course)
{
    // Only the never-shown grid section would take the course's name, cover and brief.
    Q_UNUSED(course)
}

// The first callback takes a finished request, the second one that ended without a result. The
// second passes a null record, so the rows hear of the outcome either way.
void PublicLessonDetailDialog::setLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    const int serial = m_loadSerial;
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(
            this,
            [this, serial](const LessonVodPtr &vod) {
                if (serial == m_loadSerial)
                    m_rows->showVod(vod);
            },
            [this, serial] {
                if (serial == m_loadSerial)
                    m_rows->showVod(LessonVodPtr());
            });
}

// Empties the list at once, so names of the previous lesson do not stand there while the request
// runs; a null answer leaves it empty. The serial separates loads and not calls: two refreshes
// within one load both pass the test.
void PublicLessonDetailDialog::setLessonListener()
{
    m_rows->clearListeners();
    const int serial = m_loadSerial;
    AsyncFuture::observe(CourseEngine::instance()->getLessonListeners(m_schoolId, m_courseId, m_lessonId, false))
        .subscribe(this, [this, serial](const LessonListenerMap &map) {
            if (!map || serial != m_loadSerial)
                return;
            const CourseInfoPtr course = CourseEngine::instance()->courseInfo(m_courseId);
            // True only when the course is known with type 1 and the snapshot has the student
            // role. For a search result without a snapshot it is false.
            const bool lessonScope =
                course && course->courseType == 1 && m_lesson && m_lesson->role == LessonRoleStudent;
            m_rows->showListeners(map, m_courseId, lessonScope);
        });
}

// ---- Loading and state ----

void PublicLessonDetailDialog::showLoading(const QString &text)
{
    // The count is a member shared by all loads, so every call needs its matching stopLoading.
    LessonDetailBlocks::startLoading(this, m_spinner, m_loadingCount, text);
}

void PublicLessonDetailDialog::stopLoading()
{
    LessonDetailBlocks::stopLoading(this, m_spinner, m_loadingCount);
}

bool PublicLessonDetailDialog::isDialogParentWidget() const
{
    return LessonDetailBlocks::frameOf(this) != nullptr;
}

// Acts once, and only inside a frame. Without a frame it returns before m_closed is set, so a
// later call can still close the dialog.
void PublicLessonDetailDialog::onClose()
{
    if (m_closed || !isDialogParentWidget())
        return;
    m_closed = true;
    LessonDetailBlocks::closeWithFrame(this);
}

void PublicLessonDetailDialog::closeIfPopupUIScene()
{
    if (m_dialogScene == PopupScene)
        close();
}

// Works only after setupUi, which makes the bar. A popup keeps its full height without the
// buttons, while the other scenes give up 90: embedded, the minimum height falls from 528 to 438,
// in a search from 500 to 410.
void PublicLessonDetailDialog::setButtonGroupVisible(bool visible)
{
    m_buttonGroupWidget->setVisible(visible);
    // Null in a popup, whose geometry asks for no spacer.
    if (m_buttonGroupSpacer) {
        m_buttonGroupSpacer->changeSize(1, visible ? 18 : 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A layout does not notice changeSize on its own; it has to be invalidated to take the new
        // height.
        layout()->invalidate();
    }
    if (m_dialogScene == PopupScene)
        setFixedSize(m_dialogWidth, m_dialogHeight);
    else
        setMinimumSize(m_dialogWidth, visible ? m_dialogHeight : m_dialogHeight - kButtonBarRoom);
}

// Safe to repeat: when there is no setting to hand yet, the null is skipped, and
// getSchoolSettingFinished leads here again once the school's setting has come.
void PublicLessonDetailDialog::updateMaxCourseMaxStudent()
{
    disposeShoolSettingInfo(Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false));
}

// The manager is shared, so the signal also comes for other schools; those and failed requests
// change nothing.
void PublicLessonDetailDialog::onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo,
                                                          const QString &errorString)
{
    Q_UNUSED(errorString)
    if (schoolId == m_schoolId && NuvUtils::isReplySuccess(networkError, errorNo))
        updateMaxCourseMaxStudent();
}

void PublicLessonDetailDialog::disposeShoolSettingInfo(const std::shared_ptr<Org::SchoolSettingInfo> &info)
{
    if (!info)
        return;
    m_actions->setSchoolRights(info->isAllowLiveAndPlayback(), info->isAllowAddAssistant());
    m_rows->showSchoolSetting(*info);
}

// ---- Engine events ----

void PublicLessonDetailDialog::onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    // All three ids must match. The dialog then closes through its frame, so one without a frame
    // stays open.
    if (schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
        onClose();
}

// Runs the whole load again from the engine's current snapshot. If the engine has none, the old
// content stays.
void PublicLessonDetailDialog::reloadLesson()
{
    const SnapshotLessonPtr lesson = CourseEngine::instance()->snapshotLesson(m_lessonId);
    if (lesson && m_dialogScene != SearchScene)
        initLesson(lesson);
}

void PublicLessonDetailDialog::onUpdateLessonInfo(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    if (schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
        reloadLesson();
}

void PublicLessonDetailDialog::onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    if (lessonId != m_lessonId)
        return;
    // The reload waits for this answer, because initLesson counts playback only from a record that
    // is ready at once. The ids are compared again afterwards, as the dialog may have moved to
    // another lesson meanwhile; a null record starts no reload.
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(this, [this, schoolId, courseId, lessonId](const LessonVodPtr &vod) {
            if (vod && schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
                reloadLesson();
        });
}

// The signal names no lesson, so a change anywhere in the course refreshes the listeners and the
// school rights. This is no full load: the serial stays and answers still under way remain valid.
void PublicLessonDetailDialog::onLessonUserChanged(quint64 schoolId, quint64 courseId)
{
    if (schoolId != m_schoolId || courseId != m_courseId)
        return;
    setLessonListener();
    updateMaxCourseMaxStudent();
}

void PublicLessonDetailDialog::updateListenerName(const std::vector<quint64> &users)
{
    m_rows->updateListenerNames(users);
}

// ---- Actions and sharing ----

bool PublicLessonDetailDialog::isResearching() const
{
    return m_actions->isResearching();
}

LessonEditType PublicLessonDetailDialog::lessonEditType() const
{
    return m_actions->editType();
}

void PublicLessonDetailDialog::updateEnterButton()
{
    m_actions->updateEnterButton();
}

void PublicLessonDetailDialog::onEnterButtonClicked()
{
    m_actions->enterClicked();
}

void PublicLessonDetailDialog::onAddClassStudentFinished(const ConfereeReply &reply)
{
    m_actions->onRegistered(reply);
}

void PublicLessonDetailDialog::onAddMeetingClassStudentFinished(const QJsonArray &jsonDataObject, int networkError,
                                                                int errorNo, const QString &errorString,
                                                                const QString &serialNumber)
{
    m_actions->onAddMeetingClassStudentFinished(jsonDataObject, networkError, errorNo, errorString, serialNumber);
}

void PublicLessonDetailDialog::onSearchPublicCourseOK(const PublicCourseSearchResult &result)
{
    m_actions->onSearchPublicCourseOK(result);
}

void PublicLessonDetailDialog::onSearchPublicCourseFail(const QString &serialNumber, const QString &errorString)
{
    m_actions->onSearchPublicCourseFail(serialNumber, errorString);
}

void PublicLessonDetailDialog::onTimeout()
{
    m_actions->onTimeout();
}

// Also reached from the edit link in the rows, so both ways of editing end in the same action.
void PublicLessonDetailDialog::on_okButton_clicked()
{
    m_actions->edit();
}

// Asks through confirmDelete; the outcome of the request comes back in onDelCourseClassFinished.
void PublicLessonDetailDialog::on_deleteButton_clicked()
{
    m_actions->confirmDelete();
}

void PublicLessonDetailDialog::onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString)
{
    Q_UNUSED(errorString)
    m_actions->onDeleteFinished(networkError, errorNo);
}

void PublicLessonDetailDialog::onClickedRecordButton()
{
    m_actions->openPlayback();
}

void PublicLessonDetailDialog::onClicedReportButton()
{
    m_actions->openReport();
}

void PublicLessonDetailDialog::onClicedKeJianBanShuBtn()
{
    m_actions->openBoard();
}

void PublicLessonDetailDialog::onClicedKeHouPingJiaBtn()
{
    m_actions->openEvaluation();
}

void PublicLessonDetailDialog::onClickedInviteToJoinButton()
{
    // The sender is known only while the slot runs from a signal. A direct call, or a sender that
    // is no widget, hands over null.
    m_sharing->invite(qobject_cast<QWidget *>(sender()));
}

void PublicLessonDetailDialog::onClickedVelLinkButton()
{
    m_sharing->shareLink();
}

void PublicLessonDetailDialog::onClickedEmailButton()
{
    m_sharing->shareByMail();
}

void PublicLessonDetailDialog::onClickedScanSharedButton()
{
    m_sharing->shareQrCode();
}

// ---- Events ----

void PublicLessonDetailDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape never closes the detail; a popup takes no keys at all.
    if (m_dialogScene == PopupScene || event->key() == Qt::Key_Escape) {
        // An ignored key goes on to the parent widget. QDialog's own handling, which rejects the
        // dialog on Escape and clicks the default button on Enter, is not reached.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PublicLessonDetailDialog::resizeEvent(QResizeEvent *event)
{
    // The names are shortened to the width they have, so this must follow each change of size;
    // showEvent does the same for the first display.
    QDialog::resizeEvent(event);
    m_rows->elideNames();
}

void PublicLessonDetailDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_rows->elideNames();
}

bool PublicLessonDetailDialog::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Found by a search, the detail sits in a frame of its size: rows that arrive later would
    // squeeze the student list to a strip, so the frame grows by what the content lacks. One
    // check per turn of the loop, once the frame's last resize has reached the dialog.
    if (event->type() == QEvent::LayoutRequest && m_dialogScene == SearchScene && !m_frameFitPending) {
        // Several layout requests in one turn lead to a single check. The flag is cleared before
        // the frame is resized, so a request caused by that resize can ask for another one.
        m_frameFitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_frameFitPending = false;
            QWidget *frame = window();
            // With a minimum height of 560 and an actual 500, 60 is lacking and the frame grows by
            // 60 at the same width. Zero or less changes nothing, so the frame is not made smaller
            // here. A dialog that is its own window has no frame to grow.
            const int lacking = layout()->minimumSize().height() - height();
            if (lacking > 0 && frame != this)
                frame->resize(frame->width(), frame->height() + lacking);
        });
    }
    return handled;
}

// ---- Building ----

void PublicLessonDetailDialog::setupUi()
{
    setObjectName(QStringLiteral("PublicLessonDetailDialog"));
    setStyleSheet(LessonDetailBlocks::dialogStyleSheet());
    if (m_dialogScene == PopupScene)
        setFixedSize(m_dialogWidth, m_dialogHeight);
    else
        setMinimumSize(m_dialogWidth, m_dialogHeight);
    setContentsMargins(0, 0, 0, 0);
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    // The two pointers kept here are needed later: initLesson styles the content, and
    // setButtonGroupVisible shows or hides the bar.
    QWidget *grid = m_rows->createFlagsArea();
    m_contentWidget = m_rows->createContent();
    m_buttonGroupWidget = m_actions->createButtonBar();
    mainLayout->addWidget(grid);
    // A hidden widget takes no room in the layout, so the content starts at the top.
    grid->hide();
    mainLayout->addWidget(m_contentWidget);
    const int barSpacer = geometryOf(m_dialogScene).barSpacer;
    if (barSpacer > 0) {
        // The layout owns the item once it is added; the member only keeps access to it for
        // setButtonGroupVisible. It starts with the scene's height, 14 or 24, and becomes 18 or 0
        // at the first call there.
        m_buttonGroupSpacer = new QSpacerItem(1, barSpacer, QSizePolicy::Expanding, QSizePolicy::Fixed);
        mainLayout->addItem(m_buttonGroupSpacer);
    }
    mainLayout->addWidget(m_buttonGroupWidget);
    // The search scene has neither the okButton nor the deleteButton: their slots are connected
    // where the buttons are made, so that no slot goes looking for a missing button.
}
