/*
 * Shows one lesson's details in a fixed-size dialog and offers closing, editing, deleting and the
 * follow-up entries. createDetailDialog builds the widgets and calls initLesson, which starts
 * asynchronous requests whose answers may arrive in any order. The answers leave what they share
 * in members, such as the class status, the manager and teacher flags and the school's limits, and
 * updateButtons and applyEditRule decide the buttons again from those. updateLiveSharedWidget does
 * the same for the web-live link row. Engine signals refresh the same parts later, and onClose
 * takes effect at most once.
 */
#include "lessondetaildialog.h"

#include "nuvcourselog/nuvcourselog.h"

#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/cstudentlistwidget.h"
#include "lessoneditbase/lessondetailblocks.h"
#include "lessoneditbase/lessondetailrequests.h"
#include "lessoneditbase/lessonformwindows.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvCourseEngine/schoolinfo.h"
#include "NuvUtils/clickeventfilter.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvlistwidget.h"
#include "NuvWidgets/nuvscrollarea.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "WebProxyEngine/webproxyerror.h"
#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace NuvEngine;

namespace {

// Pixel widths for the lesson name, the teacher and assistant names and the web-live link; the
// first two are the limits at which the text is elided.
const int kLessonNameWidth = 370;
const int kNamesWidth = 326;
const int kWebLiveLinkWidth = 240;
// Twenty minutes before its start the lesson can no longer be edited as not started.
const qint64 kEditWindowSecs = 1200;
// These three are compared with m_classStatus, which comes from CourseEngine::classStatus. The
// kLessonState values below belong to the snapshot's own state field and serve the tracking event,
// so the two sets are not interchangeable.
const int kClassStatusNotStarted = 1;
const int kClassStatusInProgress = 2;
const int kClassStatusEnded = 3;
const int kLessonStateNotStarted = 1;
const int kLessonStateEnded = 3;
// The dialog's entries hand the lesson on with this bit added to the opener's from-type.
const int kFromLessonDetail = 1;
// Bits of m_fromType, tested with &, so an added kFromLessonDetail does no harm: 16 | 1 = 17 still
// counts as the course calendar.
const int kFromCourseCalendar = 16;
const int kFromAllCourses = 8;
const int kLessonFormWidth = 578;
const int kLessonFormHeight = 720;

} // namespace

// The widgets are built before the signals are connected, because the slots write to labels and
// check boxes without testing them for null.
LessonDetailDialog::LessonDetailDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    // Closing also deletes the dialog, so code that outlives a close, such as a request callback,
    // holds it through a QPointer or uses it as a connection context.
    setAttribute(Qt::WA_DeleteOnClose);
    m_spinner = new WaitingSpinnerWidget(this, true, true);

    CourseEngine *courseEngine = CourseEngine::instance();
    connect(courseEngine, &CourseEngine::signalLessonVodChanged, this, &LessonDetailDialog::onLessonVodChanged);
    connect(ContactsEngine::instance(), &ContactsEngine::updateClusterMemberNicknames, this,
            &LessonDetailDialog::updateListenerName);
    connect(courseEngine, &CourseEngine::signalRemoveLesson, this, &LessonDetailDialog::onRemoveLesson);
    connect(Org::SchoolSettingManager::getInstance(), &Org::SchoolSettingManager::getSchoolSettingFinished, this,
            &LessonDetailDialog::onGetSchoolSettingFinished);
    connect(courseEngine, &CourseEngine::signalCourseUserChanged, this, &LessonDetailDialog::onLessonUserChanged);
}

LessonDetailDialog::~LessonDetailDialog() = default;

// The authorisation reply is compared with m_schoolId, which initLesson sets, so the reply has to
// be handled after initLesson has run. With a null lesson no request is sent and the dialog keeps
// the empty state that setupUi gave it. The caller shows the dialog; it deletes itself on close.
QWidget *LessonDetailDialog::createDetailDialog(const QSharedPointer<SnapshotLesson> &lesson, QWidget *parent)
{
    auto *dialog = new LessonDetailDialog(parent);
    if (lesson)
        dialog->requestSchoolAuthInfo(lesson->schoolId);
    dialog->initLesson(lesson);
    return dialog;
}

void LessonDetailDialog::initFromType(int fromType)
{
    m_fromType = fromType;
}

// Stores the ids, starts the lesson, course, recording and listener requests, and settles what is
// known before their answers come. A null lesson is accepted and leaves the widgets untouched; the
// result is true in both cases, so it does not tell them apart.
bool LessonDetailDialog::initLesson(const QSharedPointer<SnapshotLesson> &lesson)
{
    m_lesson = lesson;
    if (!lesson)
        return true;
    m_schoolId = lesson->schoolId;
    m_courseId = lesson->courseId;
    m_lessonId = lesson->lessonId;

    CourseEngine *engine = CourseEngine::instance();
    // A cached course gives an early manager flag, which the study-report decision below already
    // uses. onCourseInfo replaces it later with a comparison of the owner's uid.
    if (const CourseInfoPtr cached = engine->courseInfo(m_courseId))
        m_isCourseManager = cached->isManager;

    // Date, weekday and time of day.
    m_startTimeLabel->setText(lesson->startTimeText(1 | 2 | 4 | 8 | 16));
    const QFontMetrics metrics(m_lessonNameLabel->font());

    // The future is kept because it is observed twice, here for the labels and the class status
    // and at the end of this method for the entry buttons.
    const QFuture<LessonInfoPtr> info = engine->getLessonInfo(lesson);
    AsyncFuture::observe(info).subscribe(this, [this, metrics](const LessonInfoPtr &result) {
        onLessonInfo(result, metrics);
    });

    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request " << m_courseId;
    AsyncFuture::observe(engine->getCourseInfo(m_schoolId, m_courseId, false))
        .subscribe(this, [this](const CourseInfoPtr &course) { onCourseInfo(course); });

    const QFuture<LessonVodPtr> vod = engine->getLessonVod(m_schoolId, m_courseId, m_lessonId);
    // The second callback is the one for a cancelled request. It passes on a null record, so a
    // cancelled request and an empty answer both end in showRecordingUnknown.
    AsyncFuture::observe(vod).subscribe(
        this, [this](const LessonVodPtr &result) { onLessonVod(result); }, [this] { onLessonVod(LessonVodPtr()); });

    if (isStudentRole(lesson->role)) {
        // The casts give the braced list one common element type; without them the mixed pointer
        // types would not form a list to loop over.
        for (QWidget *widget : {static_cast<QWidget *>(m_recordCheckBox), static_cast<QWidget *>(m_liveCheckBox),
                                static_cast<QWidget *>(m_playbackCheckBox), static_cast<QWidget *>(m_webLiveLinkLabel),
                                static_cast<QWidget *>(m_copyLinkButton), m_settingsWidget, m_settingsCheckBoxWidget})
            widget->hide();
    }

    setLessonListener(lesson);
    updateMaxCourseMaxStudent();
    // The dialog starts with Close whatever the settings step above decided from settings at hand.
    // Later answers may turn it into Edit through updateButtons or applyEditRule.
    m_deleteButton->hide();
    m_okButton->setText(qtTrId("ID_Close"));
    m_okButtonMode = EnOkModeClose;

    const LessonRole role = lesson->effectiveRole();
    const bool roleMaySee = isLearnerOrTeacherRole(role) || m_isCourseManager;
    // The report entry needs three things together: a role that may see it or a course manager, a
    // lesson type that has reports, and an existing report for this lesson.
    if (roleMaySee && ServerProxy::hasStudyReportType(lesson->lessonType) && engine->hasStudyReport(m_lessonId)) {
        m_showStudyReport = true;
        // result() would block the interface on an unfinished future and has nothing to return
        // from a cancelled one, so the recording flags are read only if the answer is already
        // there. Otherwise m_showPlayback keeps its value.
        if (vod.isFinished() && !vod.isCanceled() && vod.resultCount() > 0) {
            const LessonVodPtr flags = vod.result();
            if (flags)
                m_showPlayback = flags->isZhuKeJieHuiFang() || flags->recordEnabled() || flags->recordCameraEnabled();
        }
    }
    // The entries wait for the lesson's record because the blackboard check needs it. The report
    // and playback flags have to be set before this point, since onEntries builds the buttons from
    // them.
    AsyncFuture::observe(info).subscribe(this, [this, role](const LessonInfoPtr &result) { onEntries(result, role); });
    return true;
}

// Fills the labels from the lesson's record and then decides again what depends on it: the student
// count, the buttons and the subject. A null record changes nothing and leaves m_lessonInfoArrived
// unset, so updateButtons goes on holding back the edit rule.
void LessonDetailDialog::onLessonInfo(const LessonInfoPtr &info, const QFontMetrics &metrics)
{
    if (!info)
        return;
    m_lessonNameLabel->setText(metrics.elidedText(info->name, Qt::ElideRight, kLessonNameWidth));
    // The label is set to plain text, but a tooltip may be taken for rich text, so the name is
    // escaped here.
    m_lessonNameLabel->setToolTip(info->name.toHtmlEscaped());
    m_durationLabel->setText(info->lengthText());
    // One seat is left out of the count: a seatCount of 7 is shown as 1V6. The order of the cases
    // matters, as the dual-camera text wins over the resolution texts, but only for a single seat.
    // With a second camera, a seatCount of 2 gives the dual-camera 1V1, while 3 falls through to
    // the HD, FHD or bare 1V2 form.
    const int seats = info->seatCount - 1;
    if (info->haveSecondaryCamera() && seats == 1)
        m_seatLabel->setText(QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_DualCamera")));
    else if (info->resolution() == 1)
        m_seatLabel->setText(QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_HD")));
    else if (info->resolution() == 2)
        m_seatLabel->setText(QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_FHD")));
    else
        m_seatLabel->setText(QStringLiteral("1V%1").arg(seats));

    CourseEngine *engine = CourseEngine::instance();
    // The teacher flag changes the student count from the form (12) to (12/50) and opens the
    // teacher's branch of updateButtons, so the settings are applied once more after it is set.
    if (m_lesson && runsLessonRole(m_lesson->role)) {
        m_isLessonTeacher = true;
        updateMaxCourseMaxStudent();
    }
    m_displaySeatsLabel->setText(engine->displaySeats(*info) == 1 ? qtTrId("ID_Display_Seats_Close")
                                                                  : qtTrId("ID_Display_Seats_Open"));
    m_classStatus = engine->classStatus(info->lessonId);
    m_lessonInfoArrived = true;
    // The class status and the teaching role are known only now: the buttons are decided again
    // (the school-information step below may still turn Close into Edit).
    updateButtons();
    requestSchoolInfo();
    m_subjectId = engine->subjectId(*info);
    updateSubjectDisplay();
}

// Replaces the manager flag taken from the cache by the owner's uid compared with the current
// user's. A null answer leaves the cached flag in force. The buttons depend on both values set
// here, so they are decided again.
void LessonDetailDialog::onCourseInfo(const CourseInfoPtr &course)
{
    if (!course)
        return;
    m_course = course;
    m_isCourseManager = course->ownerUid == CoreEngine::instance()->getCurrentUid();
    m_teacherCanAddLesson = course->teacherCanAddLesson();
    updateButtons();
}

// Takes the recording flags over into the check boxes, the two text rows and the web-live link. A
// null record goes to showRecordingUnknown instead.
void LessonDetailDialog::onLessonVod(const LessonVodPtr &vod)
{
    if (!vod) {
        showRecordingUnknown();
        return;
    }
    // The check boxes are in the section that stays hidden, yet their state counts: applyEditRule
    // reads m_recordCheckBox to learn whether the lesson is recorded.
    m_recordCheckBox->setChecked(vod->recordEnabled());
    m_liveCheckBox->setChecked(vod->liveEnabled());
    m_playbackCheckBox->setChecked(vod->playbackEnabled());
    m_recordCameraEnabled = vod->recordCameraEnabled();
    // The tag row is hidden at this first answer; onLessonVodChanged shows it again when
    // recording, live or playback is on.
    m_recordTags.webLive->parentWidget()->hide();

    QStringList recordKinds;
    if (vod->recordEnabled())
        recordKinds << qtTrId("ID_Classroom_Record");
    if (vod->recordCameraEnabled())
        recordKinds << qtTrId("ID_lesson_OnTheSpotScene");
    // A row with nothing to list disappears. With both classroom recording and the camera on, the
    // two names stand in one line, joined by the translated separator.
    m_onlineRecordLabel->parentWidget()->setVisible(!recordKinds.isEmpty());
    m_onlineRecordLabel->setText(recordKinds.join(qtTrId("ID_lesson_comm")));

    // Two rows carry the live-playback caption. This one is hidden, and the row of
    // m_livePlaybackTextLabel takes its place when live or playback is on.
    m_livePlaybackLabel->parentWidget()->hide();
    QStringList liveKinds;
    if (vod->liveEnabled())
        liveKinds << qtTrId("ID_lesson_WebLive");
    if (vod->playbackEnabled())
        liveKinds << qtTrId("ID_lesson_WebPlayback");
    m_livePlaybackTextLabel->parentWidget()->setVisible(!liveKinds.isEmpty());
    if (!liveKinds.isEmpty())
        m_livePlaybackTextLabel->setText(liveKinds.join(qtTrId("ID_lesson_comm")));
    m_liveOrPlaybackOn = !liveKinds.isEmpty();
    // This comes last because updateLiveSharedWidget reads both m_liveOrPlaybackOn and the
    // visibility of the text row set just above.
    updateLiveSharedWidget();
}

void LessonDetailDialog::showRecordingUnknown()
{
    // And there is no web-live address to offer.
    LessonDetailBlocks::showRecordingUnknown(m_recordTags, m_onlineRecordLabel, m_livePlaybackLabel,
                                             m_livePlaybackTextLabel);
    // Clearing the flag makes updateLiveSharedWidget hide the link row and return without asking
    // for an address.
    m_liveOrPlaybackOn = false;
    updateLiveSharedWidget();
}

// Runs once the lesson's record is there. The blackboard flag must be set before
// initIconTextWidget, which reads it through shouldShowKeJianBanShuBtn. The record may be null,
// hence the test in the log line, and the role was fixed in initLesson; it decides whether the
// report is called a teaching or a learning report.
void LessonDetailDialog::onEntries(const LessonInfoPtr &info, LessonRole role)
{
    m_showBlackboard = KeJianBanShuModel::shouldShowIcon(info, m_lesson);
    qCInfo(nuvCourseLog) << "should show kejian banshu" << m_showBlackboard << (info ? info->lessonId : 0);
    const QString reportText = readsTeachingReportRole(role) ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                                                                      : qtTrId("ID_StudyReportNotice_LearningReport");
    // The area appears only if at least one entry was placed, so no empty gap is left in the page.
    m_recordItemsWidget->setVisible(initIconTextWidget(reportText) >= 1);
}

// Asks for the lesson's people and fills the teacher row, the assistant row and the student list
// from one answer. It runs at start and again from onLessonUserChanged, so a newer request can
// overtake an older one.
void LessonDetailDialog::setLessonListener(const QSharedPointer<SnapshotLesson> &lesson)
{
    if (!lesson)
        return;
    m_lessonId = lesson->lessonId;
    m_teacherListWidget->clear();
    m_assistantListWidget->clear();
    // The course's users may change again before an answer comes: only the answer to the latest
    // request is shown, and it replaces the students shown so far.
    const int request = ++m_listenerRequest;
    AsyncFuture::observe(
        CourseEngine::instance()->getLessonListeners(lesson->schoolId, lesson->courseId, lesson->lessonId, false))
        .subscribe(this, [this, request](const LessonListenerMap &map) {
            // With requests 3 and 4 under way, m_listenerRequest is 4: the answer to 3 is dropped
            // whether it comes before or after the answer to 4.
            if (!map || request != m_listenerRequest)
                return;
            const QList<LessonListenerPtr> students = map->values(LessonRoleStudent);
            m_studentCount = students.size();
            updateStudentNumber();
            // Both lists are kept because updateListenerName needs them to tell whose row a late
            // name belongs to.
            m_teachers = map->values(LessonRoleTeacher);
            m_assistants = map->values(LessonRoleAssistant);
            fillData(m_teachers, m_teacherLabel);
            fillData(m_assistants, m_assistantLabel);
            // The student overload of fillData does not clear and returns at once for an empty
            // list, so without this the students of an earlier answer would stay.
            m_studentList->clearStudents();
            fillData(students, m_studentList);
        });
}

// False for lesson types 1, 7 and 8 and true for the others; a missing lesson counts as type 0 and
// so gives true. All nickname lookups of the dialog use this one answer, so that late names match
// the first ones.
bool LessonDetailDialog::secondNicknameFlag() const
{
    const int type = m_lesson ? m_lesson->lessonType : 0;
    return !(type == 1 || type == 7 || type == 8);
}

// Writes at most two names and a count into the label and all known names into its tooltip. For
// three people named A, B and C the label reads A and B followed by the count text with 3, and the
// tooltip lists all three. An empty list hides the whole row.
void LessonDetailDialog::fillData(const QList<LessonListenerPtr> &listeners, QLabel *label)
{
    if (!label)
        return;
    if (listeners.isEmpty()) {
        label->parentWidget()->hide();
        return;
    }
    // An earlier empty answer may have hidden the row, so it has to be shown again here.
    label->parentWidget()->show();
    std::vector<quint64> uids;
    QList<LessonListenerPtr> sorted;
    for (const LessonListenerPtr &listener : listeners) {
        if (!listener)
            continue;
        uids.push_back(listener->uid);
        sorted.append(listener);
    }
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << m_courseId << "members:" << QVector<quint64>(uids.begin(), uids.end());
    const ContactsEngine::NicknameMap names = ContactsEngine::instance()->getClusterMemberNicknames(
        ClusterID(m_courseId, 0), uids, {}, false, secondNicknameFlag(), false, false, false);
    // Sorting by uid keeps the names in the same order at each refresh, however the answer was
    // ordered; otherwise the two names shown could change without any change of people.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LessonListenerPtr &a, const LessonListenerPtr &b) { return a->uid < b->uid; });
    QStringList all;
    QStringList shortList;
    for (const LessonListenerPtr &listener : sorted) {
        // A person whose nickname is not known yet is left out of both texts; updateListenerName
        // fills the row again when the name arrives.
        const auto found = names.find(listener->uid);
        if (found == names.end())
            continue;
        all << found->second;
        if (shortList.size() < 2)
            shortList << found->second;
    }
    label->setTextFormat(Qt::PlainText);
    const QString comma = qtTrId("ID_comma1");
    label->setToolTip(all.join(comma).toHtmlEscaped());
    const QFontMetrics metrics(label->font());
    // One known name stands alone and may use the full width. The test is on the names found, not
    // on the people, so a group with a single known name takes this branch too.
    if (shortList.size() == 1) {
        label->setText(metrics.elidedText(shortList.first(), Qt::ElideRight, kNamesWidth));
        return;
    }
    // The count is for a group: a lone listener whose name has not come yet shows nothing.
    if (listeners.size() == 1) {
        label->clear();
        return;
    }
    // From here on the row stands for a group. If none of its names is known yet, the name part is
    // empty and the count alone is shown.
    const QString tail = qtTrId("ID_lesson_Etc").arg(listeners.size());
    const QString spaces = QStringLiteral("  ");
    // The width of the count is set aside first, so the ellipsis cuts the names and not the count:
    // a tail with spaces of 60 px leaves 326 - 60 = 266 px for the names.
    const int room = kNamesWidth - metrics.horizontalAdvance(spaces + tail);
    label->setText(metrics.elidedText(shortList.join(comma), Qt::ElideRight, room) + spaces + tail);
}

// Adds the students to those already in the list; the caller clears it first when the list is to
// be replaced.
void LessonDetailDialog::fillData(const QList<LessonListenerPtr> &listeners, CStudentListWidget *list)
{
    if (!list || listeners.isEmpty())
        return;
    list->show();
    const CourseInfoPtr cached = CourseEngine::instance()->courseInfo(m_courseId);
    // True only when a student looks at a lesson of a cached course with courseType 1 and subType
    // 0. A course that is not in the cache gives false.
    const bool firstFlag = cached && cached->courseType == 1 && cached->subType == 0 && m_lesson
                           && m_lesson->role == LessonRoleStudent;
    // The names still missing come with updateClusterMemberNicknames.
    LessonDetailBlocks::addStudents(list, listeners, m_courseId, firstFlag, secondNicknameFlag());
}

// Handles nicknames that arrive after the first fill. The signal is raised for other clusters too,
// so first the id is compared with this course's cluster. Then names for the reported members are
// looked up and passed to the rows they concern.
void LessonDetailDialog::updateListenerName(const ClusterID &id, const std::vector<quint64> &members)
{
    if (!(id == ClusterID(m_courseId, 0)))
        return;
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << m_courseId << "members:" << members.size();
    const ContactsEngine::NicknameMap names = ContactsEngine::instance()->getClusterMemberNicknames(
        id, members, {}, false, secondNicknameFlag(), false, false, false);
    // A teacher's or an assistant's name that came late fills their row.
    const auto named = [&names](const QList<LessonListenerPtr> &listeners) {
        return std::any_of(listeners.cbegin(), listeners.cend(), [&names](const LessonListenerPtr &listener) {
            return listener && names.find(listener->uid) != names.end();
        });
    };
    // The label shows several people in one text, so one new name means building the whole row
    // again; fillData then looks up all of its names, not just the new ones.
    if (named(m_teachers))
        fillData(m_teachers, m_teacherLabel);
    if (named(m_assistants))
        fillData(m_assistants, m_assistantLabel);
    if (!m_studentList)
        return;
    // Students have an entry of their own in the list, so here a single name can be replaced
    // without touching the others.
    for (const auto &entry : names)
        m_studentList->updateStudentName(entry.first, entry.second);
}

// The signal brings only ids, so the recording flags are fetched again. A null answer keeps what
// is shown.
void LessonDetailDialog::onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    if (lessonId != m_lessonId)
        return;
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(this, [this](const LessonVodPtr &vod) {
            if (!vod)
                return;
            m_recordCheckBox->setChecked(vod->recordEnabled());
            m_liveCheckBox->setChecked(vod->liveEnabled());
            m_playbackCheckBox->setChecked(vod->playbackEnabled());
            m_recordCameraEnabled = vod->recordCameraEnabled();
            m_recordTags.onlineRecord->setVisible(vod->recordEnabled());
            m_recordTags.webLive->setVisible(vod->liveEnabled());
            m_recordTags.webPlayback->setVisible(vod->playbackEnabled());
            // The row holding the three tags must be shown along with them, as a visible child in
            // a hidden parent stays unseen. It goes away when all three flags are off.
            m_recordTags.webLive->parentWidget()->setVisible(vod->recordEnabled() || vod->liveEnabled()
                                                     || vod->playbackEnabled());
        });
}

// The signal is about a whole course, so school and course are compared but no lesson. The new
// request in setLessonListener outdates one that may still be running.
void LessonDetailDialog::onLessonUserChanged(quint64 schoolId, quint64 courseId)
{
    if (schoolId != m_schoolId || courseId != m_courseId)
        return;
    setLessonListener(m_lesson);
    updateMaxCourseMaxStudent();
}

// A failed reply, or one for another school, leaves the settings applied so far in force. The
// signal carries no settings, so they are read from the manager.
void LessonDetailDialog::onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo,
                                                    const QString &errorString)
{
    Q_UNUSED(errorString)
    if (schoolId != m_schoolId || !NuvUtils::isReplySuccess(networkError, errorNo))
        return;
    if (const std::shared_ptr<Org::SchoolSettingInfo> setting =
            Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(schoolId, false))
        disposeShoolSettingInfo(setting);
}

void LessonDetailDialog::onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    // Only the removal of this dialog's own lesson is tracked: another lesson's removal says
    // nothing about this one.
    if (schoolId != m_schoolId || courseId != m_courseId || lessonId != m_lessonId)
        return;
    if (m_lesson) {
        trackEditClassroom(QStringLiteral("删除"));
        qCInfo(nuvCourseLog) << "NuvTrack EditClassroom Delete" << m_lesson->lessonId;
    }
    // A deletion started here can reach onClose twice, from this signal and from the reply in
    // onDelCourseClassFinished; the m_closed flag makes the second call do nothing.
    onClose();
}

// Collects the lesson, the user's part in it and the page the dialog was opened from, and sends
// them as one EditClassroom event. tabName tells the edit and delete actions apart. Without a
// lesson nothing is sent.
void LessonDetailDialog::trackEditClassroom(const QString &tabName)
{
    if (!m_lesson)
        return;
    QMap<QString, QVariant> params;
    params.insert(QStringLiteral("lesson_id"), QVariant::fromValue<quint64>(m_lesson->lessonId));
    params.insert(QStringLiteral("lesson_type"),
                  m_lesson->lessonType == ServerProxy::ClassTypePublic ? QStringLiteral("公开课") : QStringLiteral("标准教室"));
    const int state = m_lesson->state;
    // States other than 1 and 3 are reported as in progress.
    params.insert(QStringLiteral("lesson_state"), state == kLessonStateEnded        ? QStringLiteral("已结束")
                                                  : state == kLessonStateNotStarted ? QStringLiteral("未开始")
                                                                                    : QStringLiteral("进行中"));
    const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(ClusterID(m_courseId, 0), false);
    // Ownership is taken from the cluster record here, not from m_isCourseManager; if the record
    // is missing the user is reported as a teacher.
    const bool owner = cluster && cluster->ownerUID() == CoreEngine::instance()->getCurrentUid();
    params.insert(QStringLiteral("class_role"), owner ? QStringLiteral("班主任") : QStringLiteral("老师"));
    params.insert(QStringLiteral("user_type"),
                  m_lesson->effectiveRole() == LessonRoleAssistant ? QStringLiteral("助教") : QStringLiteral("老师"));
    // The calendar bit is tested first and wins if both are set. With neither bit the forward_page
    // key is left out.
    if (m_fromType & kFromCourseCalendar)
        params.insert(QStringLiteral("forward_page"), QStringLiteral("课程日历"));
    else if (m_fromType & kFromAllCourses)
        params.insert(QStringLiteral("forward_page"), QStringLiteral("全部课程-课程列表"));
    params.insert(QStringLiteral("tab_name"), tabName);
    NuvTrack::instance()->track(QStringLiteral("EditClassroom"), params);
}

// Starts the loading state that onSchoolInfoFinished ends. The dialog may be closed and deleted
// before the reply comes, so the callback reaches it through a QPointer.
void LessonDetailDialog::requestSchoolAuthInfo(quint64 schoolId)
{
    showLoading(QString());
    QPointer<LessonDetailDialog> self(this);
    LessonDetailRequests::requestSchoolAuth(schoolId, this, [self](const LessonDetailSchoolAuth &auth) {
        if (self)
            self->onSchoolInfoFinished(auth);
    });
}

void LessonDetailDialog::onSchoolInfoFinished(const LessonDetailSchoolAuth &auth)
{
    // Loading ends before the school is compared, because showLoading was called for this request
    // whatever school the reply names; returning first would leave the spinner's count raised.
    stopLoading();
    if (auth.schoolId != m_schoolId)
        return;
    // Both conditions are needed: status must be 3 and serviceState must not be 2. applyEditRule
    // uses the result only for lessons that have ended.
    m_schoolServiceValid = auth.serviceState != 2 && auth.status == 3;
    qCInfo(nuvCourseLog) << "school authorisation: record" << m_recordCheckBox->isChecked() << "record camera"
                         << m_recordCameraEnabled;
    // Before the lesson's record the class status is unknown and would count as not ended; the
    // school-information step after the record applies the rule with this answer.
    if (m_lessonInfoArrived)
        applyEditRule();
}

// Turns Close into Edit when the rights and the lesson's state allow it, and tells whether it did;
// it does not turn Edit back, which is left to updateButtons. EnOkModeEditNotStarted is already an
// edit mode and is kept. The school must allow live and playback, the lesson must not be of the
// fixed type, and the user must be the course manager or a teacher of the lesson who may add
// lessons.
bool LessonDetailDialog::applyEditRule()
{
    const bool type9 = m_lesson && m_lesson->lessonType == ServerProxy::ClassTypeFixed;
    if (m_okButtonMode == EnOkModeEditNotStarted || !m_allowLiveAndPlayback || type9)
        return false;
    if (!(m_isCourseManager || (m_isLessonTeacher && m_teacherCanAddLesson)))
        return false;
    const bool recorded = m_recordCheckBox->isChecked() || m_recordCameraEnabled;
    // A lesson that has not ended passes at once. One with status 3 passes only with a valid
    // school service and a recording: recorded with a valid service gives Edit, while the same
    // lesson without recording or camera keeps its button.
    if (!((m_schoolServiceValid && recorded) || m_classStatus != kClassStatusEnded))
        return false;
    m_okButton->setText(qtTrId("ID_Edit"));
    m_okButtonMode = EnOkModeEdit;
    return true;
}

// The content of the answer is not used; its arrival is the moment to try the edit rule again with
// whatever the other replies have stored by then. If the rule does not apply, the subject text is
// refreshed instead.
void LessonDetailDialog::requestSchoolInfo()
{
    AsyncFuture::observe(CourseEngine::instance()->getSchoolInfo(m_schoolId, false))
        .subscribe(this, [this](const SchoolInfoPtr &) {
            if (!applyEditRule())
                updateSubjectDisplay();
        });
}

// The authorisation and the deletion can be under way together, and both go through
// m_loadingCount, so a call here needs exactly one stopLoading when its reply comes.
void LessonDetailDialog::showLoading(const QString &text)
{
    LessonDetailBlocks::startLoading(this, m_spinner, m_loadingCount, text);
}

void LessonDetailDialog::stopLoading()
{
    LessonDetailBlocks::stopLoading(this, m_spinner, m_loadingCount);
}

// The close button, the deletion reply and the removal signal all lead here, and the flag lets the
// frame be closed only once.
void LessonDetailDialog::onClose()
{
    if (m_closed)
        return;
    m_closed = true;
    LessonDetailBlocks::closeWithFrame(this);
}

// Loading ends first, whatever the result, so after a failed deletion the dialog is usable again.
// It stays open unless lessonDeleted returns true.
void LessonDetailDialog::onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString)
{
    Q_UNUSED(errorString)
    stopLoading();
    if (LessonDetailBlocks::lessonDeleted(this, networkError, errorNo))
        onClose();
}

void LessonDetailDialog::on_deleteButton_clicked()
{
    // A deleted lesson cannot be brought back: the user confirms first. The confirming button
    // says what it does, and Cancel is the box's highlighted default.
    const QPointer<LessonDetailDialog> self(this);
    // The vectors run in parallel: the first entry of each describes Ok, which gets the delete
    // text, and the second describes Cancel, whose empty text and true flag go with it.
    const auto buttons = QSharedPointer<CustomMessageBoxPod>::create(
        QString(), QString(), QVector<int>{QMessageBox::Ok, QMessageBox::Cancel},
        QVector<QString>{qtTrId("ID_Delete"), QString()}, QVector<bool>{false, true});
    ThemeMessageBox<1> *box = ThemeMessageBox<1>::createMessageBox(
        this, NuvUtils::getMessageBoxTitle(QMessageBox::Question), qtTrId("ID_LessonDetail_DeleteLessonConfirm"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, buttons);
    // The box deletes itself when it ends.
    const int answer = box->exec();
    // exec() runs its own event loop, in which the dialog may be closed and deleted, for example
    // when the lesson is removed elsewhere. The pointer is therefore tested before a member is
    // touched.
    if (!self || answer != QMessageBox::Ok)
        return;
    delLesson();
}

// False means that an id is zero and nothing was sent. True means only that the request has gone
// out; its outcome arrives in onDelCourseClassFinished.
bool LessonDetailDialog::delLesson()
{
    if (m_courseId == 0 || m_lessonId == 0)
        return false;
    showLoading(qtTrId("ID_MeetingDetail_DeleteLesson"));
    const QPointer<LessonDetailDialog> self(this);
    LessonDetailRequests::requestDeleteLesson(
        m_schoolId, m_courseId, m_lessonId, this, [self](int networkError, int errorNo, const QString &errorString) {
            if (self)
                self->onDelCourseClassFinished(networkError, errorNo, errorString);
        });
    return true;
}

// The same button closes or edits, depending on m_okButtonMode. In all modes the dialog is closed,
// and in an edit mode the lesson form is opened after it.
void LessonDetailDialog::on_okButton_clicked()
{
    if (m_lesson) {
        trackEditClassroom(QStringLiteral("编辑"));
        qCInfo(nuvCourseLog) << "NuvTrack EditClassroom Edit" << m_lesson->lessonId;
    }
    // The frame is looked up before onClose, while the dialog is still in it; the form below needs
    // it.
    QWidget *frame = LessonDetailBlocks::frameOf(this);
    const bool edit = m_okButtonMode == EnOkModeEditNotStarted || m_okButtonMode == EnOkModeEdit;
    onClose();
    if (!edit || !m_lesson)
        return;
    // Any class status other than in progress or ended is handed to the form as not started, so
    // the form gets one of three values even if the lesson's record has not arrived.
    const int status = m_classStatus == kClassStatusInProgress ? kClassStatusInProgress
                       : m_classStatus == kClassStatusEnded    ? kClassStatusEnded
                                                               : kClassStatusNotStarted;
    LMSCreateKeJieViewNew *form = createLmsEditLessonView(m_lesson, status, frame);
    // The window is composed with the main window and not with this dialog, which has just been
    // closed.
    NuvCustomNormalWindow *window =
        ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), qtTrId("ID_lesson_EditLesson"));
    window->setFixedSize(kLessonFormWidth, kLessonFormHeight);
    showLessonFormWindow(window, form);
}

void LessonDetailDialog::onClickedRecordButton()
{
    // The lesson is held in a local pointer, so the receivers of the signal keep it whatever
    // happens to the dialog. close() only schedules the deletion, which is why m_fromType can
    // still be read after it.
    const QSharedPointer<SnapshotLesson> lesson = m_lesson;
    close();
    emit ImSignalObject::instance()->signalPlaybackClicked(lesson, m_fromType | kFromLessonDetail,
                                                           QSharedPointer<OpaqueCommonPod>());
}

void LessonDetailDialog::onClicedReportButton()
{
    // As with the recording entry, the dialog closes first, and the added bit tells the receiver
    // that the request came from here.
    const QSharedPointer<SnapshotLesson> lesson = m_lesson;
    close();
    emit ImSignalObject::instance()->signalStudyReportClicked(lesson, m_fromType | kFromLessonDetail,
                                                              QSharedPointer<OpaqueCommonPod>());
}

void LessonDetailDialog::onClicedKeHouPingJiaBtn()
{
    const QSharedPointer<SnapshotLesson> lesson = m_lesson;
    close();
    emit ImSignalObject::instance()->signalEvaluateClicked(lesson, m_fromType | kFromLessonDetail);
}

void LessonDetailDialog::onClicedKeJianBanShuBtn()
{
    // This is asked before closing, because the message appears over this dialog, which then stays
    // open. m_course is null until the course answer has arrived.
    if (KeJianBanShuModel::shouldTipYiChuStuCannotWatch(m_lesson, m_course)) {
        SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_BanJiJieSanOrNiYiLiKaiCanNotViewContent"), this, 0);
        return;
    }
    const QSharedPointer<SnapshotLesson> lesson = m_lesson;
    close();
    emit ImSignalObject::instance()->signalKeJianBanShuClicked(lesson, m_fromType | kFromLessonDetail);
}

// ---- Refreshing ----

void LessonDetailDialog::updateMaxCourseMaxStudent()
{
    // Settings that are not at hand give null and change nothing; they are applied when
    // onGetSchoolSettingFinished reports them.
    if (const std::shared_ptr<Org::SchoolSettingInfo> setting =
            Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false))
        disposeShoolSettingInfo(setting);
}

// Applies the school's settings in an order that matters: a value is stored before the step that
// reads it. The student limit and the live permission come before updateStudentNumber and
// updateButtons, the replay permission before updateLiveSharedWidget, and the subjects before
// updateSubjectDisplay.
void LessonDetailDialog::disposeShoolSettingInfo(const std::shared_ptr<Org::SchoolSettingInfo> &setting)
{
    if (!setting)
        return;
    m_courseStudentLimit = setting->getCourseStudentNum();
    m_allowLiveAndPlayback = setting->isAllowLiveAndPlayback();
    updateStudentNumber();
    updateButtons();
    requestSchoolInfo();
    m_allowWebLiveReplay = setting->isAllowWebLiveReplay();
    updateLiveSharedWidget();
    m_subjectInfos = setting->getSubjectInfos();
    updateSubjectDisplay();
}

// A teacher of the lesson sees the limit as well: 12 students of at most 50 read (12/50), for
// others (12). It is called after a change of the count or of the limit, whichever answer comes
// first.
void LessonDetailDialog::updateStudentNumber()
{
    m_studentCountLabel->setText(m_isLessonTeacher ? QStringLiteral("(%1/%2)").arg(m_studentCount).arg(m_courseStudentLimit)
                                                   : QStringLiteral("(%1)").arg(m_studentCount));
    m_studentCountLabel->parentWidget()->show();
}

// Starts again from Close without Delete and works out both buttons from the stored flags, so it
// can be called after any answer. For a course manager and a lesson not of the fixed type, 1800
// seconds before the start gives Delete and EnOkModeEditNotStarted. At 600 seconds Delete stays,
// but the mode is EnOkModeEdit unless the class has ended. After the start Delete is gone.
void LessonDetailDialog::updateButtons()
{
    m_deleteButton->hide();
    m_okButton->setText(qtTrId("ID_Close"));
    m_okButtonMode = EnOkModeClose;

    const qint64 secs = CourseEngine::instance()->secondsUntilStart(m_lesson, 0);
    const bool notStarted = secs > 0;
    // The comparison is strict: at exactly 1200 seconds the lesson already counts as inside the
    // window.
    const bool beforeEditWindow = secs > kEditWindowSecs;
    const bool type9 = m_lesson && m_lesson->lessonType == ServerProxy::ClassTypeFixed;
    // A manager may act at any time, a teacher only before the start and with the right to add
    // lessons. The fixed type is closed to both. A teacher's Edit after the start can therefore
    // come only from applyEditRule.
    const bool mayManage = m_isCourseManager ? !type9
                                             : (m_isLessonTeacher && m_teacherCanAddLesson && notStarted && !type9);
    m_deleteButton->setVisible(notStarted && mayManage);
    if (beforeEditWindow && mayManage) {
        m_okButton->setText(qtTrId("ID_Edit"));
        m_okButtonMode = EnOkModeEditNotStarted;
    } else if (mayManage && m_classStatus != kClassStatusEnded) {
        m_okButton->setText(qtTrId("ID_Edit"));
        m_okButtonMode = EnOkModeEdit;
    }
    // The school replies may have turned Close into Edit before this reset: their rule holds
    // again, whichever answer came last. Before the lesson's record it waits for that record.
    if (m_lessonInfoArrived)
        applyEditRule();
}

void LessonDetailDialog::updateSubjectDisplay()
{
    // The subject row stays hidden; the name is kept for when the row is shown.
    if (m_subjectId >= 0) {
        // The id comes with the lesson and the names with the school's settings, so this is called
        // after either. A negative id, or one that is not among the subjects, leaves the text as
        // it was.
        for (const Org::SchoolSettingInfo::SubjectInfo &subject : qAsConst(m_subjectInfos)) {
            if (subject.id == m_subjectId) {
                m_subjectLabel->setText(subject.name);
                break;
            }
        }
    }
    m_subjectLabel->parentWidget()->hide();
}

void LessonDetailDialog::updateLiveSharedWidget()
{
    // isVisible() is true only while the parents are shown too, so a call made before the dialog
    // is on screen hides the row, and a later call has to decide it anew. The school's permission
    // and a live or playback flag are needed as well.
    const bool show =
        m_allowWebLiveReplay && m_liveOrPlaybackOn && m_livePlaybackTextLabel->parentWidget()->isVisible();
    m_webLiveLinkRow->setVisible(show);
    if (!show)
        return;
    // The row is already visible while the address is being fetched; onWebLiveAnswer hides it
    // again if the request fails.
    LessonDetailRequests::requestWebLive(m_lessonId, this, [this](const LessonDetailWebLive &live) {
        onWebLiveAnswer(live.ok, live.url);
    });
}

void LessonDetailDialog::onWebLiveAnswer(bool ok, const QString &url)
{
    // The dialog's loading state belongs to the authorisation reply: this answer leaves it alone.
    if (!ok) {
        m_webLiveLinkRow->hide();
        return;
    }
    // The whole address is kept here because copyWebLiveUrl takes it from the member and not from
    // the label.
    m_webLiveUrl = url;
    LessonDetailBlocks::showLink(m_webLiveLinkRow, m_webLiveLinkLabel, m_webLiveUrl, kWebLiveLinkWidth);
}

void LessonDetailDialog::copyWebLiveUrl()
{
    LessonDetailBlocks::copyLink(this, m_webLiveUrl);
}

// ---- Entries ----

bool LessonDetailDialog::shouldShowPlayBackBtn() const
{
    return m_showPlayback;
}

bool LessonDetailDialog::shouldShowKeJianBanShuBtn() const
{
    return m_showBlackboard;
}

bool LessonDetailDialog::shouldShowStudyReportBtn() const
{
    return m_showStudyReport;
}

bool LessonDetailDialog::shouldShowKeHouPingJiaBtn() const
{
    // The evaluation entry is shown unless the background configuration turns it off, as the
    // default is true.
    return NuvSettings::instance(QString())->getBackgroundConfig(QStringLiteral("showClassEvaluation"), true).toBool();
}

// Places the wanted entries in a grid of two columns without gaps and returns their number. If
// only playback is missing, the blackboard goes to (0,0), the report to (0,1), the evaluation to
// (1,0) and the spacer to (1,1), and the result is 3. Nothing removes earlier items, so a second
// run would put new ones over them.
int LessonDetailDialog::initIconTextWidget(const QString &reportText)
{
    // One cell for each of the four place() calls below; a fifth entry needs a larger table, since
    // count is used as the index without a check.
    static const int cells[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    int count = 0;
    auto place = [&](bool shown, const QString &name, const QString &text, const std::function<void()> &action) {
        if (!shown)
            return;
        addIconTextItem(cells[count][0], cells[count][1], name, text, action);
        ++count;
    };
    place(shouldShowPlayBackBtn(), QStringLiteral("playBack"), qtTrId("ID_lesson_RecordVideo"),
          [this] { onClickedRecordButton(); });
    place(shouldShowKeJianBanShuBtn(), QStringLiteral("kejianBanShu"),
          qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_HoverTip"), [this] { onClicedKeJianBanShuBtn(); });
    place(shouldShowStudyReportBtn(), QStringLiteral("studyReport"), reportText, [this] { onClicedReportButton(); });
    place(shouldShowKeHouPingJiaBtn(), QStringLiteral("kehouPingJia"), qtTrId("ID_datelesson_Evaluation"),
          [this] { onClicedKeHouPingJiaBtn(); });
    if (count % 2 == 1) {
        // A lone item keeps half the row.
        m_recordItemsGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum),
                                   cells[count][0], cells[count][1]);
    }
    return count;
}

// The object name is also the name of the picture file: studyReport loads studyReport.svg.
// Renaming an entry without its picture leaves it without an icon.
void LessonDetailDialog::addIconTextItem(int row, int column, const QString &objectName, const QString &text,
                                         const std::function<void()> &action)
{
    HorizontalIconTextView *item = LessonDetailBlocks::iconTextItem(this, objectName, text);
    // The picture of an entry is chosen by its object name.
    item->getIconLabel()->setPixmap(
        QIcon(QStringLiteral(":/course/images/course/lessondetail/%1.svg").arg(objectName))
            .pixmap(QSize(36, 36)));
    m_recordItemsGrid->addWidget(item, row, column);
    // The item is a plain view without a clicked signal of its own use here, so an event filter
    // supplies it. With the dialog as context the action is no longer called once the dialog is
    // gone.
    auto *filter = new ClickEventFilter(item, {}, this);
    connect(filter, &ClickEventFilter::clicked, this, action);
}

// ---- Building ----

void LessonDetailDialog::setupUi()
{
    setObjectName(QStringLiteral("LessonDetailDialog"));
    setStyleSheet(LessonDetailBlocks::dialogStyleSheet());
    setFixedSize(458, 600);
    setContentsMargins(0, 0, 0, 0);
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    // The grid section is built first and creates the check boxes and hidden lists that other
    // methods use without a null test, so it must be built although it is not shown.
    NuvScrollArea *grid = createGridLayout();
    QWidget *content = createContentWidget();
    QHBoxLayout *buttons = createButtonGroupLayout();
    // The area was created without a parent; adding it to the layout makes it a child of the
    // dialog, which then deletes it. Once hidden it takes no room.
    mainLayout->addWidget(grid);
    grid->hide();
    mainLayout->addWidget(content);
    mainLayout->addLayout(buttons);
    // Connects on_deleteButton_clicked and on_okButton_clicked to the children with the object
    // names deleteButton and okButton. It has to run after both exist, and renaming a button or a
    // slot alone breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Builds the visible page from top to bottom: name, tags, captioned rows, link, entries and
// students. The texts stay empty until the answers come.
QWidget *LessonDetailDialog::createContentWidget()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    layout->setContentsMargins(25, 29, 0, 16);
    GlobalStyle *style = GlobalStyle::getInstance();

    m_lessonNameLabel = new QLabel(content);
    m_lessonNameLabel->setObjectName(QStringLiteral("lessonNameLabel"));
    style->applyCurrentFontSize(m_lessonNameLabel, 16, QFont::Normal);
    style->applyCurrentStyle(m_lessonNameLabel, QStringLiteral("QLabel_IMMainStyle_Title2"));
    NuvUtils::styleBold(m_lessonNameLabel);
    m_lessonNameLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(createLeftSpacingWidget(m_lessonNameLabel, 5));
    layout->addSpacing(4);
    layout->addWidget(createRecordTagWidget());
    layout->addSpacing(10);

    // Other methods hide or show a row through parentWidget() of its value label. Each of these
    // labels must therefore sit directly in a row of its own; an extra widget in between would be
    // hidden in place of the row.
    m_subjectLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("subjectLabel"));
    m_startTimeLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("startTimeLabel"));
    m_durationLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("durationLabel"));
    m_displaySeatsLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("displaySeatsLabel"));
    m_seatLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("seatLabel"));
    m_teacherLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("teacherLabel"));
    m_teacherLabel->setTextFormat(Qt::PlainText);
    m_assistantLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("assistantLabel"));
    m_assistantLabel->setTextFormat(Qt::PlainText);
    m_onlineRecordLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("onlineRecordLabel"));
    m_livePlaybackLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("livePlaybackLabel"));
    m_livePlaybackTextLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("livePlaybackTextLabel"));
    m_livePlaybackTextLabel->setText(qtTrId("ID_lesson_LivePlayback"));
    // Lesson names and member names come from other users: never rich text.
    for (QLabel *label : {m_subjectLabel, m_startTimeLabel, m_durationLabel, m_displaySeatsLabel, m_seatLabel,
                          m_onlineRecordLabel, m_livePlaybackLabel, m_livePlaybackTextLabel})
        label->setTextFormat(Qt::PlainText);

    // The order of this list is the order on the page. The ids are translated in the loop, so a
    // new row needs only its id and its label.
    const QList<QPair<const char *, QLabel *>> rows = {
        {"ID_lesson_Subject", m_subjectLabel},          {"ID_lesson_StartTime", m_startTimeLabel},
        {"ID_Duration_lesson", m_durationLabel},        {"ID_lms_ShowDefaultSeat", m_displaySeatsLabel},
        {"ID_MeetingDetail_SeatNumber", m_seatLabel},   {"ID_teacher", m_teacherLabel},
        {"ID_lesson_Assistant", m_assistantLabel},      {"ID_lesson_OnlineRecord", m_onlineRecordLabel},
        {"ID_lesson_LivePlayback", m_livePlaybackLabel}};
    for (const auto &row : rows)
        layout->addWidget(createLeftSpacingWidget(createAppendTagWidget(qtTrId(row.first), row.second), 5));
    // This second row with the live-playback caption is the one onLessonVod fills and shows; the
    // one from the list above is hidden there.
    auto *liveRowLayout = new QHBoxLayout;
    liveRowLayout->setContentsMargins(0, 0, 0, 0);
    liveRowLayout->addWidget(
        createLeftSpacingWidget(createAppendTagWidget(qtTrId("ID_lesson_LivePlayback"), m_livePlaybackTextLabel), 5));
    liveRowLayout->addStretch();
    layout->addLayout(liveRowLayout);

    m_webLiveLinkRow = new QWidget(content);
    m_webLiveLinkRow->setObjectName(QStringLiteral("webLiveLinkRow"));
    m_webLiveLinkLabel = new QLabel(m_webLiveLinkRow);
    m_webLiveLinkLabel->setObjectName(QStringLiteral("webLiveLinkLabel"));
    m_webLiveLinkLabel->setTextFormat(Qt::PlainText);
    m_webLiveLinkLabel->setFixedSize(kWebLiveLinkWidth, 18);
    m_webLiveLinkLabel->setStyleSheet(QStringLiteral("color:#4179EB;border:0px;font-size:13px;font-weight:400"));
    m_copyLinkButton = new QPushButton(m_webLiveLinkRow);
    m_copyLinkButton->setObjectName(QStringLiteral("copyLinkButton"));
    m_copyLinkButton->setStyleSheet(
        QStringLiteral("font-size:12px;font-weight:400;height:17px;color:#009265;border:0px;"));
    m_copyLinkButton->setText(qtTrId("ID_copylink"));
    auto *linkLayout = new QHBoxLayout(m_webLiveLinkRow);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    // Measured in the link's own 13 px font: before its style sheet is applied the label still has the
    // larger inherited one, and the row then grows past the dialog's edge, over the copy button.
    m_webLiveLinkLabel->ensurePolished();
    // The indent is the width of the live-playback caption plus 8 px, so a caption of 52 px moves
    // the link 60 px to the right.
    linkLayout->addSpacing(m_webLiveLinkLabel->fontMetrics().horizontalAdvance(qtTrId("ID_lesson_LivePlayback")) + 8);
    linkLayout->addWidget(m_webLiveLinkLabel);
    linkLayout->addSpacing(10);
    linkLayout->addWidget(m_copyLinkButton);
    linkLayout->addStretch();
    layout->addWidget(createLeftSpacingWidget(m_webLiveLinkRow, 5));
    connect(m_copyLinkButton, &QPushButton::clicked, m_copyLinkButton, [this] { copyWebLiveUrl(); });

    QWidget *records = createRecordButtonWidget();
    records->setObjectName(QStringLiteral("recordBtnWidget"));
    layout->addWidget(createLeftSpacingWidget(records, 5));
    m_recordItemsWidget = records;
    // Stays hidden until onEntries knows how many entries there are.
    m_recordItemsWidget->hide();
    layout->addSpacing(23);

    auto *students = new QWidget(content);
    students->setObjectName(QStringLiteral("studentSection"));
    auto *studentsLayout = new QVBoxLayout(students);
    studentsLayout->setContentsMargins(0, 0, 0, 0);
    studentsLayout->setSpacing(0);
    auto *lineHolder = new QWidget(students);
    auto *lineLayout = new QVBoxLayout(lineHolder);
    lineLayout->setSpacing(0);
    lineLayout->setContentsMargins(0, 0, 40, 0);
    lineHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A label of 1 px height with a line style serves as the separator above the students.
    auto *line = new QLabel(lineHolder);
    line->setFixedHeight(1);
    style->applyCurrentStyle(line, QStringLiteral("QLabel_SplitLine2"));
    lineLayout->addWidget(line);
    studentsLayout->addWidget(createLeftSpacingWidget(lineHolder, 5));
    studentsLayout->addSpacing(23);
    studentsLayout->addWidget(createLeftSpacingWidget(createStudentNumberWidget(), 5));
    studentsLayout->addSpacing(10);
    m_studentList = new CStudentListWidget(nullptr);
    m_studentList->setObjectName(QStringLiteral("studentList"));
    // The list is for reading only, so its entries cannot be selected.
    m_studentList->setSelectionMode(QAbstractItemView::NoSelection);
    m_studentList->setViewMode(QListView::IconMode);
    m_studentList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->disableOsFocusEffect(m_studentList);
    style->applyCurrentStyle(m_studentList, QStringLiteral("QListView_NoneBorderTransBg2"));
    studentsLayout->addWidget(m_studentList);
    layout->addWidget(students);
    return content;
}

QWidget *LessonDetailDialog::createAppendTagWidget(const QString &title, QWidget *value)
{
    return LessonDetailBlocks::captionedRow(title, value, true, this);
}

QWidget *LessonDetailDialog::createLeftSpacingWidget(QWidget *widget, int indent)
{
    return LessonDetailBlocks::leftSpaced(widget, indent, this);
}

// Fills m_recordTags, which the recording methods use without a null test, so the row has to be
// built before a recording answer is handled.
QWidget *LessonDetailDialog::createRecordTagWidget()
{
    return LessonDetailBlocks::recordTagRow(this, "ID_lesson_OnlineRecord", m_recordTags);
}

// Sets m_recordItemsGrid, the grid into which addIconTextItem later puts the entries.
QWidget *LessonDetailDialog::createRecordButtonWidget()
{
    return LessonDetailBlocks::recordItemsArea(this, QStringLiteral("centerBtnWidget"), m_recordItemsGrid);
}

// Sets m_studentCountLabel; updateStudentNumber writes to it and shows the row through its parent.
QWidget *LessonDetailDialog::createStudentNumberWidget()
{
    return LessonDetailBlocks::studentNumberRow(this, QStringLiteral("studentCountLabel"), m_studentCountLabel);
}

QHBoxLayout *LessonDetailDialog::createButtonGroupLayout()
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QStringLiteral("buttonGroupLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(20, 20, 30, 20);
    layout->addStretch();
    GlobalStyle *style = GlobalStyle::getInstance();
    m_deleteButton = new QPushButton(qtTrId("ID_Delete"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setFixedSize(86, 30);
    style->applyCurrentFontSize(m_deleteButton, 13, QFont::Normal);
    style->applyCurrentStyle(m_deleteButton, QStringLiteral("QPushButton_IMButton_Style3"), true);
    layout->addWidget(m_deleteButton);
    // Hidden until updateButtons finds that the lesson may be deleted, so it does not flash up
    // before the answers come.
    m_deleteButton->hide();
    m_okButton = new QPushButton(qtTrId("ID_Close"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setFixedSize(86, 30);
    // As the default button it is also pressed by Enter, in whichever mode it is at that moment.
    m_okButton->setDefault(true);
    style->applyCurrentFontSize(m_okButton, 13, QFont::Normal);
    style->applyCurrentStyle(m_okButton, QStringLiteral("QPushButton_IMButton_Style1"), true);
    layout->addWidget(m_okButton);
    return layout;
}

// ---- The hidden grid section: built for its check boxes, never shown ----

NuvScrollArea *LessonDetailDialog::createGridLayout()
{
    auto *area = new NuvScrollArea(nullptr, true);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidgetResizable(true);
    area->setMinimumHeight(555);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaContents"));
    auto *layout = new QVBoxLayout(contents);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(17);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(12);
    grid->setContentsMargins(24, 0, 0, 0);
    layout->addLayout(grid);
    layout->addStretch();

    // Each pair holds a caption id and the number that getLeftIconByNumber turns into a picture.
    const QList<QPair<const char *, int>> facts = {{"ID_lesson_LessonName", 2},
                                                   {"ID_lesson_StartTime", 4},
                                                   {"ID_Duration_lesson", 5},
                                                   {"ID_MeetingDetail_SeatNumber", 6}};
    int row = 0;
    for (const auto &fact : facts) {
        grid->addWidget(createLeftWidget(createLeftIconButton(fact.second), createLeftLabel(qtTrId(fact.first))), row,
                        0);
        grid->addLayout(createItemLayout(new QLabel), row, 1);
        ++row;
    }
    // createGroupBox hands its caption label back through a reference; for teachers and assistants
    // it is not needed, so both calls write to this one variable. The labels themselves belong to
    // their boxes.
    QLabel *unusedLabel = nullptr;
    // The boxes span both columns, and row++ moves on after each. setLessonListener clears the
    // teacher and assistant lists created here, so they must exist although they stay out of
    // sight.
    grid->addWidget(createGroupBox(qtTrId("ID_Teacher_Teach"), unusedLabel, m_teacherListWidget, 0), row++, 0, 1, 2);
    grid->addWidget(createGroupBox(qtTrId("ID_lesson_Assistant"), unusedLabel, m_assistantListWidget, 2), row++, 0, 1,
                    2);
    grid->addWidget(createGroupBox(qtTrId("ID_Student"), m_gridStudentLabel, m_gridStudentListWidget, 1), row++, 0, 1,
                    2);
    grid->addLayout(createRecordLayout(), row, 0, 1, 2);
    // The scroll area takes ownership of the contents; their layout has to be in place before this
    // call, or they would not show.
    area->setWidget(contents);
    return area;
}

// Cuts the caption to the label's width of 84 px; with the Spanish interface the full text is
// added as a tooltip.
QLabel *LessonDetailDialog::createLeftLabel(const QString &text)
{
    auto *label = new QLabel;
    label->setFixedSize(84, 30);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 84));
    label->setEnabled(false);
    if (NuvSettings::instance(QString())->getUiLang() == QLatin1String("es"))
        label->setToolTip(text);
    return label;
}

// A disabled tool button serves as a small picture holder that does not react to the mouse.
QToolButton *LessonDetailDialog::createLeftIconButton(int number)
{
    auto *button = new QToolButton;
    button->setEnabled(false);
    button->setStyleSheet(QStringLiteral("QToolButton{ background: transparent; }"));
    button->setFixedSize(14, 14);
    button->setIconSize(QSize(14, 14));
    button->setIcon(QIcon(getLeftIconByNumber(number)));
    return button;
}

// The number is a key agreed with the callers, not an index, and it has gaps. An unknown one gives
// an empty path and so a button without a picture.
QString LessonDetailDialog::getLeftIconByNumber(int number)
{
    switch (number) {
    case 2: return QStringLiteral(":/image/OpenClassName.svg");
    case 4: return QStringLiteral(":/image/OpeningTime.svg");
    case 5: return QStringLiteral(":/image/ClassTimeDuration.svg");
    case 6: return QStringLiteral(":/image/StageNumber.svg");
    case 7: return QStringLiteral(":/image/ClassTeacher.svg");
    case 8: return QStringLiteral(":/image/Settings.svg");
    case 10: return QStringLiteral(":/image/OpenClassStudent.svg");
    case 11: return QStringLiteral(":/image/TeacherAssistant.svg");
    default: return QString();
    }
}

QWidget *LessonDetailDialog::createLeftWidget(QToolButton *icon, QLabel *label)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(label);
    return widget;
}

// The value label has no parent at first; it gets one when the caller adds the returned layout to
// a grid that belongs to a widget.
QHBoxLayout *LessonDetailDialog::createItemLayout(QLabel *value)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(10);
    layout->addWidget(value);
    layout->addStretch();
    return layout;
}

// Returns the box and, through the two references, its caption label and its list, overwriting
// what they pointed to. The box owns both. kind picks only the picture: 0 gives number 7, 1 gives
// 10, and any other value gives 11.
QGroupBox *LessonDetailDialog::createGroupBox(const QString &title, QLabel *&label, QListWidget *&list, int kind)
{
    auto *box = new QGroupBox;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(0);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    label = new QLabel(title);
    label->setFixedWidth(84);
    label->setEnabled(false);
    left->addWidget(createLeftWidget(createLeftIconButton(kind == 0 ? 7 : kind == 1 ? 10 : 11), label));
    left->addStretch();
    layout->addLayout(left);
    layout->addSpacing(5);
    auto *listWidget = new NuvListWidget;
    listWidget->setFixedWidth(410);
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    listWidget->setIconSize(QSize(34, 34));
    listWidget->setViewMode(QListView::IconMode);
    listWidget->setUniformItemSizes(true);
    layout->addWidget(listWidget);
    layout->addStretch();
    list = listWidget;
    return box;
}

QHBoxLayout *LessonDetailDialog::createRecordLayout()
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(10);
    // This widget and the check-box holder below are kept in members because initLesson hides them
    // for students.
    m_settingsWidget = createLeftWidget(createLeftIconButton(8), createLeftLabel(qtTrId("ID_Setting")));
    layout->addWidget(m_settingsWidget);
    m_settingsCheckBoxWidget = new QWidget;
    auto *boxes = new QHBoxLayout(m_settingsCheckBoxWidget);
    boxes->setContentsMargins(0, 0, 0, 0);
    auto makeBox = [](const char *name, const char *id) {
        auto *box = new QCheckBox(qtTrId(id));
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedHeight(30);
        // The boxes are disabled against input, but setChecked still works on them, so they can
        // hold the flags the recording answers bring.
        box->setEnabled(false);
        return box;
    };
    m_recordCheckBox = makeBox("recordCheckBox", "ID_lesson_OnlineRecord");
    m_liveCheckBox = makeBox("liveCheckBox", "ID_lesson_WebLive");
    m_playbackCheckBox = makeBox("playbackCheckBox", "ID_lesson_WebPlayback");
    boxes->addWidget(m_recordCheckBox);
    boxes->addSpacing(20);
    boxes->addWidget(m_liveCheckBox);
    boxes->addSpacing(20);
    boxes->addWidget(m_playbackCheckBox);
    boxes->addStretch();
    layout->addWidget(m_settingsCheckBoxWidget);
    return layout;
}
