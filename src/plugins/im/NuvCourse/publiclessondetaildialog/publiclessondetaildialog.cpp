#include "publiclessondetaildialog.h"

#include "nuvcourselog/nuvcourselog.h"

#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "coursemainwidget/coursemainrequests.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/confereerequests.h"
#include "lessoneditbase/lessondetailrequests.h"
#include "lessoneditbase/cinterbutton.h"
#include "lessoneditbase/cstudentlistwidget.h"
#include "lessoneditbase/lessondetailblocks.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvCommon/publiccoursejoinwidget.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCoreEngine/userschoolpod.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvCourseEngine/schoolinfo.h"
#include "NuvUtils/clickeventfilter.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvpointhandlewidget.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "NuvUtils/responsepod.h"
#include "WebProxyEngine/webproxyerror.h"
#include "WebProxyEngine/webproxyhelper.h"
#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace NuvEngine;

namespace {

const int kLessonNameWidth = 370;
// A row of student tiles with its spacing.
const int kStudentRowHeight = 72;
// Twenty minutes before its start a class can no longer be edited as not started.
const qint64 kEditWindowSecs = 1200;
const int kLessonStatusEnded = 3;
// Only public courses take registrations.
const qint32 kCourseTypePublic = 3;
const qint32 kCourseTypePublicMeeting = 6;
// Entering waits this long at most for the refreshed search record.
const int kReSearchTimeoutMs = 2000;
const QSize kEditWindowSize(578, 720);
// The start watch of the delete buttons wakes at most this often, and looks at the clock again.
const qint64 kStartWatchMaxMs = 3600 * 1000;
// Without the button bar the scene needs this much less height.
const int kButtonBarRoom = 90;
const int kBlockIndent = 5;
// The icon buttons hand the lesson on with this bit added to the opener's from-type.
const int kFromLessonDetail = 1;
const int kIdentityUnauthorized = 2;
const int kIdentityNone = 255;
// The tracking page of the share buttons.
const char kShareForwardPage[] = "公开课详情页";
// A public class can be shared; a lesson of a public course only inside a course of that type.
const quint16 kShareableLessonType = 3;
const quint16 kPublicCourseLessonType = 6;
const quint16 kPublicCourseType = 6;
// How long the e-mail invitation waits for the join widget's address.
const int kMailInvitationWaitMs = 10000;
// The client's own paste handling knows a copy of its own by these 15 bytes.
const char kDesktopMarker[] = "VelCodeDesktop";
const int kDesktopMarkerSize = 15;

struct SceneGeometry
{
    int width;
    int height;
    int barSpacer;
};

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
    SchoolInfoPtr school;
    LessonInfoPtr lesson;
    int arrived = 0;
};

} // namespace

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
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi();
    m_spinner = new WaitingSpinnerWidget(this, true, true);

    CourseEngine *courseEngine = CourseEngine::instance();
    connect(courseEngine, &CourseEngine::signalLessonVodChanged, this, &PublicLessonDetailDialog::onLessonVodChanged);
    connect(ContactsEngine::instance(), &ContactsEngine::updateUserInfo, this,
            &PublicLessonDetailDialog::updateListenerName);
    connect(courseEngine, &CourseEngine::signalRemoveLesson, this, &PublicLessonDetailDialog::onRemoveLesson);
    connect(courseEngine, &CourseEngine::signalLessonInfoChanged, this, &PublicLessonDetailDialog::onUpdateLessonInfo);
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

bool PublicLessonDetailDialog::initLesson(const QSharedPointer<SnapshotLesson> &lesson)
{
    if (!lesson)
        return true;
    const int serial = ++m_loadSerial;
    m_schoolId = lesson->schoolId;
    m_courseId = lesson->courseId;
    m_lessonId = lesson->lessonId;
    m_lesson = lesson;
    CourseEngine *engine = CourseEngine::instance();

    const QFuture<LessonInfoPtr> info = engine->getLessonInfo(lesson);
    AsyncFuture::observe(info).subscribe(this, [this, serial](const LessonInfoPtr &result) {
        if (serial == m_loadSerial && result)
            setLessonInfo(*result);
    });

    // The buttons wait for the school, the lesson and the user's school list.
    auto wait = QSharedPointer<ButtonsWait>::create();
    const auto arrive = [this, serial, wait] {
        if (++wait->arrived < 3 || serial != m_loadSerial)
            return;
        m_schoolServiceType = wait->school ? static_cast<int>(wait->school->serviceType()) : 0;
        const LessonInfo lessonRecord = wait->lesson ? *wait->lesson : LessonInfo();
        m_lessonStatus = CourseEngine::instance()->lessonStatusById(lessonRecord.lessonId);
        setButtons(wait->school ? *wait->school : SchoolInfo(), lessonRecord);
        updateSubjectDisplay();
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

    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    setLessonRole(lesson->role);
    setLessonListener();
    updateMaxCourseMaxStudent();

    const LessonRole role = lesson->effectiveRole();
    m_showPlayBackBtn = false;
    m_showStudyReportBtn = false;
    const CourseInfoPtr course = engine->courseInfo(m_courseId);
    const bool afterClassOpen = course && course->afterClassOpenToAll;
    if ((isLearnerOrTeacherRole(role) || afterClassOpen) && engine->isAfterClass(m_lessonId)) {
        m_showStudyReportBtn = engine->hasStudyReport(m_lessonId);
        const QFuture<LessonVodPtr> vod = engine->getLessonVod(m_schoolId, m_courseId, m_lessonId);
        if (vod.isResultReadyAt(0) && vod.resultAt(0) && vod.resultAt(0)->recordEnabled())
            m_showPlayBackBtn = true;
    }
    AsyncFuture::observe(info).subscribe(this, [this, serial, role](const LessonInfoPtr &result) {
        if (serial != m_loadSerial)
            return;
        m_showKeJianBanShuBtn = KeJianBanShuModel::shouldShowIcon(result, m_lesson);
        const QString report = readsTeachingReportRole(role) ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                                                             : qtTrId("ID_StudyReportNotice_LearningReport");
        m_recordButtonWidget->setVisible(initIconTextWidget(report) >= 1);
    });

    const bool noShare = engine->lessonStatusById(m_lessonId) == kLessonStatusEnded || role == LessonRoleStudent;
    m_bottomSharedButtonWidget->setVisible(!noShare);
    if (m_bottomSharedSpacer)
        m_bottomSharedSpacer->changeSize(1, noShare ? 0 : 21, QSizePolicy::Minimum, QSizePolicy::Minimum);

    CourseMainRequests::requestSchoolList(
        CoreEngine::instance()->getCurrentUid(), this,
        [this, serial](const QVector<CommonPodsNs::SchoolItem> &schools, int networkError, int errorNo,
                       const QString &errorString) {
            if (serial != m_loadSerial) {
                stopLoading();
                return;
            }
            onGetSubSchoolListFinished(schools, networkError, errorNo, errorString);
        });
    showLoading(qtTrId("ID_Loading_Ellipsis"));
    return true;
}

bool PublicLessonDetailDialog::initLesson(const PublicCourseSearchResult &result)
{
    ++m_loadSerial;
    m_lessonInfo = result;
    m_schoolId = result.school.schoolId;
    m_courseId = result.course.courseId;
    m_lessonId = result.lesson.lessonId;
    GlobalStyle::getInstance()->applyCurrentStyle(m_contentWidget, QStringLiteral("QWidget_LessonInfoWidget"));
    setLessonInfo(result.lesson);
    setCourseInfo(result.course);
    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    setLessonRole(static_cast<LessonRole>(result.role));
    setLessonListener();
    updateMaxCourseMaxStudent();
    m_bottomSharedButtonWidget->hide();
    if (m_bottomSharedSpacer)
        m_bottomSharedSpacer->changeSize(1, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    updateEnterButton();
    return true;
}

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
    CoreEngine::instance()->setSchoolList(schools);
    emit signalSubSchoolListGet();
}

// ---- Filling ----

void PublicLessonDetailDialog::setLessonInfo(LessonInfo lesson)
{
    m_lessonName = lesson.name;
    updateLessonName();
    m_startTimeLabel->setText(lesson.startTimeText(1 | 2 | 4 | 8 | 16));
    m_durationLabel->setText(lesson.lengthText());
    const int seats = lesson.seatCount - 1;
    QString seatText = QStringLiteral("1V%1").arg(seats);
    if (lesson.haveSecondaryCamera() && seats == 1)
        seatText = QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_PublicLesson_DualCamera"));
    else if (lesson.resolution() == 1)
        seatText = QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_HD"));
    else if (lesson.resolution() == 2)
        seatText = QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_FHD"));
    m_seatNumberLabel->setText(seatText);
    CourseEngine *engine = CourseEngine::instance();
    m_defaultSeatLabel->setText(engine->displaySeats(lesson.seatDisplay) == 1 ? qtTrId("ID_Display_Seats_Close")
                                                                               : qtTrId("ID_Display_Seats_Open"));
    m_subjectId = engine->subjectId(lesson);
    updateSubjectDisplay();
}

void PublicLessonDetailDialog::setCourseInfo(CourseInfo course)
{
    // Only the never-shown grid section would take the course's name, cover and brief.
    Q_UNUSED(course)
}

void PublicLessonDetailDialog::setLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    const int serial = m_loadSerial;
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(
            this,
            [this, serial](const LessonVodPtr &vod) {
                if (serial == m_loadSerial)
                    onLessonVod(vod);
            },
            [this, serial] {
                if (serial == m_loadSerial)
                    onLessonVod(LessonVodPtr());
            });
}

void PublicLessonDetailDialog::onLessonVod(const LessonVodPtr &vod)
{
    if (!vod) {
        showRecordingUnknown();
        return;
    }
    m_recordCheckBox->setChecked(vod->recordEnabled());
    m_liveCheckBox->setChecked(vod->liveEnabled());
    m_playbackCheckBox->setChecked(vod->playbackEnabled());
    m_recordCameraEnabled = vod->recordCameraEnabled();
    m_recordTags.webLive->parentWidget()->hide();
    const QString comma = qtTrId("ID_lesson_comm");
    QStringList kinds;
    if (vod->recordEnabled())
        kinds << qtTrId("ID_Classroom_Record");
    if (m_recordCameraEnabled)
        kinds << qtTrId("ID_lesson_OnTheSpotScene");
    m_onlineRecordLabel->parentWidget()->setVisible(!kinds.isEmpty());
    m_onlineRecordLabel->setText(kinds.join(comma));
    m_livePlaybackLabel->parentWidget()->hide();
    QStringList web;
    if (vod->liveEnabled())
        web << qtTrId("ID_lesson_WebLive");
    if (vod->playbackEnabled())
        web << qtTrId("ID_lesson_WebPlayback");
    m_webLiveAndPlaybackLabel->parentWidget()->setVisible(!web.isEmpty());
    if (!web.isEmpty())
        m_webLiveAndPlaybackLabel->setText(web.join(comma));
    m_liveOrPlaybackOn = !web.isEmpty();
    updateLiveSharedWidget();
}

void PublicLessonDetailDialog::showRecordingUnknown()
{
    // And there is no web-live address to offer.
    LessonDetailBlocks::showRecordingUnknown(m_recordTags, m_onlineRecordLabel, m_livePlaybackLabel,
                                             m_webLiveAndPlaybackLabel);
    m_liveOrPlaybackOn = false;
    updateLiveSharedWidget();
}

void PublicLessonDetailDialog::setLessonRole(LessonRole role)
{
    m_isTeachingRole = runsLessonRole(role);
    if (m_isTeachingRole)
        updateStudentNumber();
    if (isStudentRole(role)) {
        for (QWidget *widget : {static_cast<QWidget *>(m_liveUrlLabel), static_cast<QWidget *>(m_copyLiveUrlButton),
                                static_cast<QWidget *>(m_recordCheckBox), static_cast<QWidget *>(m_liveCheckBox),
                                static_cast<QWidget *>(m_playbackCheckBox)})
            widget->hide();
    }
}

void PublicLessonDetailDialog::setLessonListener()
{
    m_pendingListenerItems.clear();
    m_assistantLabel->setText(QString());
    const int serial = m_loadSerial;
    AsyncFuture::observe(CourseEngine::instance()->getLessonListeners(m_schoolId, m_courseId, m_lessonId, false))
        .subscribe(this, [this, serial](const LessonListenerMap &map) {
            if (!map || serial != m_loadSerial)
                return;
            const QList<LessonListenerPtr> students = map->values(LessonRoleStudent);
            m_studentCount = students.size();
            updateStudentNumber();
            fillData(map->values(LessonRoleTeacher), m_teacherLabel);
            fillData(map->values(LessonRoleAssistant), m_assistantLabel);
            if (m_studentListWidget) {
                m_studentListWidget->clearStudents();
                fillData(students, m_studentListWidget);
            }
        });
}

namespace {

// What the names keep clear of the window's right edge (the rows have no right margin).
const int kNamesRightRoom = 30;

// The room the assistants' label has: up to the end of its row, not only its own width, which
// follows its text (the row ends in a stretch): names cut to the label's width would stay cut.
int assistantRoom(const QLabel *label)
{
    const QWidget *row = label->parentWidget();
    const int rowEnd = row ? row->width() - kNamesRightRoom : 0;
    return std::max(label->width(), rowEnd - label->x());
}

} // namespace

QString PublicLessonDetailDialog::shortNames(const QStringList &names, const QFontMetrics &metrics, int width)
{
    width = std::max(0, width);
    // Names that fit are shown whole, without a count of them.
    const QString all = names.join(qtTrId("ID_comma1"));
    if (metrics.horizontalAdvance(all) <= width)
        return all;
    if (names.size() == 1)
        return metrics.elidedText(names.first(), Qt::ElideRight, width);
    const QString count = qtTrId("ID_lesson_Etc").arg(names.size());
    const QString tail = QStringLiteral("  ") + count;
    const QString two = names.mid(0, 2).join(qtTrId("ID_comma1"));
    return metrics.elidedText(two, Qt::ElideRight, width - metrics.horizontalAdvance(tail)) + tail;
}

void PublicLessonDetailDialog::fillData(const QList<LessonListenerPtr> &listeners, QLabel *label)
{
    if (listeners.isEmpty()) {
        label->parentWidget()->hide();
        return;
    }
    label->parentWidget()->show();
    QList<LessonListenerPtr> sorted = listeners;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LessonListenerPtr &a, const LessonListenerPtr &b) { return a->uid < b->uid; });
    CoreEngine *core = CoreEngine::instance();
    QStringList names;
    for (const LessonListenerPtr &listener : qAsConst(sorted)) {
        if (listener->uid == core->getCurrentUid()) {
            names << core->getDisplayName();
            continue;
        }
        const QSharedPointer<UserInfo> user = ContactsEngine::instance()->getUserInfo(listener->uid);
        names << (user ? user->displayName() : QString());
    }
    const QString comma = qtTrId("ID_comma1");
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(names.join(comma).toHtmlEscaped());
    if (label == m_assistantLabel) {
        m_assistantNames = names;
        label->setText(shortNames(names, label->fontMetrics(), assistantRoom(label)));
        return;
    }
    label->setText(names.join(comma));
}

void PublicLessonDetailDialog::fillData(const QList<LessonListenerPtr> &listeners, CStudentListWidget *list)
{
    if (listeners.isEmpty())
        return;
    list->show();
    const CourseInfoPtr course = CourseEngine::instance()->courseInfo(m_courseId);
    const bool firstFlag = course && course->courseType == 1 && m_lesson && m_lesson->role == LessonRoleStudent;
    for (const quint64 uid : LessonDetailBlocks::addStudents(list, listeners, m_courseId, firstFlag, true))
        m_pendingListenerItems.insert(uid, nullptr);
}

void PublicLessonDetailDialog::updateStudentNumber()
{
    m_studentNumberLabel->setText(m_isTeachingRole
                                      ? QStringLiteral("(%1/%2)").arg(m_studentCount).arg(m_courseStudentLimit)
                                      : QStringLiteral("(%1)").arg(m_studentCount));
    m_studentNumberLabel->parentWidget()->show();
}

void PublicLessonDetailDialog::setButtons(SchoolInfo school, LessonInfo lesson)
{
    CoreEngine *core = CoreEngine::instance();
    const quint64 uid = core->getCurrentUid();
    const bool inSchool = uid == m_schoolId || core->getSchools().contains(m_schoolId);
    const bool isGroupOwner = inSchool && uid == lesson.teacherUid;
    const bool haveAuthorized = school.identityCode != kIdentityUnauthorized && school.identityCode != kIdentityNone;
    const bool canManage = isGroupOwner && haveAuthorized;
    m_canManage = canManage;
    qCInfo(nuvCourseLog) << "isGroupOwner" << isGroupOwner << "haveAuthorized" << haveAuthorized << "canManage"
                         << canManage << " theme: " << m_dialogScene;

    // The search scene's bar has neither an ok nor a delete button, only the enter button.
    const bool hasBar = m_okButton && m_deleteButton;
    if (hasBar)
        m_deleteButton->hide();
    m_deleteIconButton->hide();
    m_lessonEditType = LessonEditCloseOnly;
    const qint64 remaining = lesson.startTime - core->getServerTimeSecs();
    // Delete follows the rule of delLesson: a lesson begun ahead of time has started too.
    const bool beforeStart = remaining > 0 && !lessonStarted();
    const bool editWindow = remaining > kEditWindowSecs;
    if (hasBar)
        m_deleteButton->setVisible(beforeStart && canManage);
    m_deleteIconButton->setVisible(beforeStart && canManage);
    if (beforeStart && canManage)
        watchStartForDelete();
    else if (m_deleteStartTimer)
        m_deleteStartTimer->stop();
    setButtonGroupVisible(m_dialogScene == SearchScene);
    if (hasBar)
        m_okButton->show();
    m_editIconButton->show();

    const bool ended = m_lessonStatus == kLessonStatusEnded;
    const bool records = m_recordCheckBox->isChecked() || m_recordCameraEnabled;
    if (canManage && editWindow) {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Edit"));
        m_lessonEditType = LessonEditNotStarted;
    } else if (canManage && !ended && (m_allowLiveAndPlayback || m_allowAddAssistant)) {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Edit"));
        m_lessonEditType = LessonEditEnded;
    } else if (canManage && ended && m_allowAddAssistant && records) {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Edit"));
        m_lessonEditType = LessonEditEnded;
    } else {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Close"));
        m_lessonEditType = LessonEditCloseOnly;
        m_editIconButton->hide();
        if (hasBar && m_dialogScene == EmbeddedScene)
            m_okButton->hide();
        if (!hasBar || !m_deleteButton->isVisibleTo(this))
            setButtonGroupVisible(false);
    }
}

// ---- Loading and state ----

void PublicLessonDetailDialog::showLoading(const QString &text)
{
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

void PublicLessonDetailDialog::setButtonGroupVisible(bool visible)
{
    m_buttonGroupWidget->setVisible(visible);
    if (m_buttonGroupSpacer) {
        m_buttonGroupSpacer->changeSize(1, visible ? 18 : 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout()->invalidate();
    }
    if (m_dialogScene == PopupScene)
        setFixedSize(m_dialogWidth, m_dialogHeight);
    else
        setMinimumSize(m_dialogWidth, visible ? m_dialogHeight : m_dialogHeight - kButtonBarRoom);
}

void PublicLessonDetailDialog::updateMaxCourseMaxStudent()
{
    disposeShoolSettingInfo(Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false));
}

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
    m_allowLiveAndPlayback = info->isAllowLiveAndPlayback();
    m_allowAddAssistant = info->isAllowAddAssistant();
    m_courseStudentLimit = info->getCourseStudentNum();
    updateStudentNumber();
    m_allowWebLiveReplay = info->isAllowWebLiveReplay();
    updateLiveSharedWidget();
    m_subjectInfos = info->getSubjectInfos();
    updateSubjectDisplay();
}

void PublicLessonDetailDialog::updateSubjectDisplay()
{
    m_subjectLabel->parentWidget()->hide();
    if (m_schoolServiceType != 5 || m_subjectId < 0)
        return;
    for (const Org::SchoolSettingInfo::SubjectInfo &subject : qAsConst(m_subjectInfos)) {
        if (subject.id == m_subjectId) {
            m_subjectLabel->setText(subject.name);
            return;
        }
    }
}

void PublicLessonDetailDialog::updateLessonName()
{
    if (!m_lessonNameLabel)
        return;
    const int width = std::max(m_lessonNameLabel->width(), kLessonNameWidth);
    m_lessonNameLabel->setText(m_lessonNameLabel->fontMetrics().elidedText(m_lessonName, Qt::ElideRight, width));
}

void PublicLessonDetailDialog::updateAssistantName()
{
    if (m_assistantNames.isEmpty())
        return;
    m_assistantLabel->setText(shortNames(m_assistantNames, m_assistantLabel->fontMetrics(), assistantRoom(m_assistantLabel)));
}

void PublicLessonDetailDialog::updateLiveSharedWidget()
{
    const bool visible = m_allowWebLiveReplay && m_liveOrPlaybackOn;
    m_liveSharedWidget->setVisible(visible);
    if (!visible)
        return;
    // The overlay belongs to the school list: this answer leaves it alone.
    LessonDetailRequests::requestWebLive(m_lessonId, this, [this](const LessonDetailWebLive &live) {
        if (!live.ok) {
            m_liveSharedWidget->hide();
            return;
        }
        m_liveUrl = live.url;
        LessonDetailBlocks::showLink(m_liveSharedWidget, m_liveUrlLabel, m_liveUrl, m_liveUrlLabel->width());
    });
}

void PublicLessonDetailDialog::copyLiveUrl()
{
    LessonDetailBlocks::copyLink(this, m_liveUrl);
}

// ---- Engine events ----

void PublicLessonDetailDialog::onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    if (schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
        onClose();
}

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
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(this, [this, schoolId, courseId, lessonId](const LessonVodPtr &vod) {
            if (vod && schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
                reloadLesson();
        });
}

void PublicLessonDetailDialog::onLessonUserChanged(quint64 schoolId, quint64 courseId)
{
    if (schoolId != m_schoolId || courseId != m_courseId)
        return;
    setLessonListener();
    updateMaxCourseMaxStudent();
}

void PublicLessonDetailDialog::updateListenerName(const std::vector<quint64> &users)
{
    for (const quint64 uid : users) {
        const auto pending = m_pendingListenerItems.find(uid);
        if (pending == m_pendingListenerItems.end())
            continue;
        const QSharedPointer<UserInfo> user = ContactsEngine::instance()->getUserInfo(uid);
        if (!user) {
            qCInfo(nuvCourseLog) << "can not find user info:" << uid;
            continue;
        }
        if (pending.value())
            pending.value()->setText(user->displayName());
        else if (m_studentListWidget)
            m_studentListWidget->updateStudentName(uid, user->displayName());
        m_pendingListenerItems.erase(pending);
    }
}

// ---- Enter ----

bool PublicLessonDetailDialog::isOrder() const
{
    const int role = m_lessonInfo.role;
    return role == LessonRoleStudent || role == LessonRoleAuditor || role == LessonRoleTeacher
           || role == LessonRoleAssistant;
}

bool PublicLessonDetailDialog::isCanEnter() const
{
    return CourseEngine::instance()->canEnterLesson(m_lessonInfo.lesson, m_lessonInfo.role);
}

bool PublicLessonDetailDialog::isEnded() const
{
    return m_lessonInfo.lesson.isEnded();
}

void PublicLessonDetailDialog::updateEnterButton()
{
    if (m_dialogScene != SearchScene)
        return;
    const int role = m_lessonInfo.role;
    QString text = qtTrId("ID_Join");
    bool enabled = true;
    if (isCanEnter()) {
        text = qtTrId("ID_Enter_StartClass");
    } else if (isEnded()) {
        text = qtTrId("ID_MeetingDetail_ended");
        enabled = false;
    } else if (role == LessonRoleTeacher || role == LessonRoleAssistant) {
        text = qtTrId("ID_NotStart");
        enabled = false;
    } else if (isOrder()) {
        text = qtTrId("ID_MeetingDetail_Joined");
        enabled = false;
    }
    m_enterButton->setText(text);
    m_enterButton->setEnabled(enabled);
    m_enterButton->show();
}

// ---- Register and enter ----

void PublicLessonDetailDialog::onEnterButtonClicked()
{
    // The click that started a refresh goes on when it ends; another one waits for nothing.
    if (m_researching)
        return;
    NuvTrack::instance()->setEnterClassForwardPage(QStringLiteral("搜索页面"));
    if (isEnded()) {
        ThemeMessageBox<1>::information(parentWidget(), NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        qtTrId("ID_MeetingDetail_LessonIsEnded"), QMessageBox::Ok);
        return;
    }
    if (isCanEnter()) {
        qCDebug(nuvCourseLog) << "CanEnter";
        reSearch();
        return;
    }
    if (!isOrder()) {
        qCDebug(nuvCourseLog) << "Can not enter, and order";
        order();
    }
}

void PublicLessonDetailDialog::enterAfterReSearch()
{
    if (isOrder()) {
        qCDebug(nuvCourseLog) << "Can enter, and enter";
        enter();
        return;
    }
    qCDebug(nuvCourseLog) << "Can enter, and order";
    m_enterAfterOrder = true;
    order();
}

void PublicLessonDetailDialog::order()
{
    const CourseInfo &course = m_lessonInfo.course;
    if (course.courseType != kCourseTypePublic && course.courseType != kCourseTypePublicMeeting)
        return;
    CoreEngine *core = CoreEngine::instance();
    WebProxyEngine::_tagCourseStudentInfo student;
    student.nickname = core->getNickname();
    student.account = core->getAccount();
    student.uid = core->getCurrentUid();
    ConfereeRequests::requestAdd(QVariant(m_lessonInfo.searchKey), course.schoolId, course.courseId,
                                 m_lessonInfo.lesson.lessonId, {student}, this,
                                 [self = QPointer<PublicLessonDetailDialog>(this)](const ConfereeReply &reply) {
                                     if (self)
                                         self->onRegistered(reply);
                                 });
    showLoading(qtTrId("ID_MeetingDetail_Joining"));
}

void PublicLessonDetailDialog::onRegistered(const ConfereeReply &reply)
{
    stopLoading();
    if (reply.tag.toString() != m_lessonInfo.searchKey)
        return;
    switch (reply.outcome) {
    case ConfereeReply::Failed:
        // The enter flag stays: a later successful registration still enters.
        ThemeMessageBox<1>::warning(parentWidget(), NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    reply.message, QMessageBox::Ok);
        return;
    case ConfereeReply::Noted:
        ThemeMessageBox<1>::information(parentWidget(), NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        reply.message, QMessageBox::Ok);
        return;
    case ConfereeReply::Done:
        registered();
        return;
    }
}

void PublicLessonDetailDialog::onAddMeetingClassStudentFinished(const QJsonArray &jsonDataObject, int networkError,
                                                                int errorNo, const QString &errorString,
                                                                const QString &serialNumber)
{
    stopLoading();
    if (serialNumber != m_lessonInfo.searchKey)
        return;
    const QString text =
        WebProxyError::convertAddMeetingClassStudentError(jsonDataObject, networkError, errorNo, errorString);
    if (text.isEmpty()) {
        registered();
        return;
    }
    ThemeMessageBox<1>::warning(nullptr, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text, QMessageBox::Ok);
}

void PublicLessonDetailDialog::registered()
{
    const QString classSN = m_lessonInfo.searchKey;
    if (m_enterAfterOrder) {
        m_enterAfterOrder = false;
        enter();
    }
    // The engine's search signals tell every listener of the new registration.
    CourseEngine::instance()->searchPublicCourse(classSN);
}

void PublicLessonDetailDialog::enter()
{
    emit ImSignalObject::instance()->signalStartupClassroom(
        m_lessonInfo.course.schoolId, m_lessonInfo.lesson.lessonId, m_lessonInfo.course.courseId, RoomTypeClass,
        false, QString(), QSharedPointer<OpaqueCommonPod>(), true);
}

void PublicLessonDetailDialog::reSearch()
{
    // Outside a search the record is the engine's own: nothing to refresh.
    if (m_dialogScene != SearchScene) {
        enterAfterReSearch();
        return;
    }
    // No nested loop: the dialog may be closed while the search runs. The overlay keeps the user
    // off it, and the first answer for this class, or the timer, goes on with the enter logic.
    showLoading(QString());
    m_researching = true;
    CourseEngine *engine = CourseEngine::instance();
    connect(engine, &CourseEngine::signalSearchPublicCourseOK, this, &PublicLessonDetailDialog::onSearchPublicCourseOK,
            Qt::UniqueConnection);
    connect(engine, &CourseEngine::signalSearchPublicCourseFail, this,
            &PublicLessonDetailDialog::onSearchPublicCourseFail, Qt::UniqueConnection);
    if (!m_searchTimer) {
        m_searchTimer = new QTimer(this);
        m_searchTimer->setInterval(kReSearchTimeoutMs);
        connect(m_searchTimer, &QTimer::timeout, this, &PublicLessonDetailDialog::onTimeout);
    }
    m_searchTimer->start();
    engine->searchPublicCourse(m_lessonInfo.searchKey);
}

void PublicLessonDetailDialog::finishReSearch()
{
    if (!m_researching)
        return;
    m_researching = false;
    CourseEngine *engine = CourseEngine::instance();
    disconnect(engine, &CourseEngine::signalSearchPublicCourseOK, this,
               &PublicLessonDetailDialog::onSearchPublicCourseOK);
    disconnect(engine, &CourseEngine::signalSearchPublicCourseFail, this,
               &PublicLessonDetailDialog::onSearchPublicCourseFail);
    stopLoading();
    enterAfterReSearch();
}

void PublicLessonDetailDialog::onSearchPublicCourseOK(const PublicCourseSearchResult &result)
{
    if (!m_researching || result.searchKey != m_lessonInfo.searchKey)
        return;
    m_lessonInfo = result;
    finishReSearch();
}

void PublicLessonDetailDialog::onSearchPublicCourseFail(const QString &serialNumber, const QString &errorString)
{
    Q_UNUSED(errorString)
    if (!m_researching || serialNumber != m_lessonInfo.searchKey)
        return;
    // The record stays: entering goes on with what the search had found before.
    finishReSearch();
}

void PublicLessonDetailDialog::onTimeout()
{
    m_searchTimer->stop();
    finishReSearch();
}

// ---- Edit and delete ----

void PublicLessonDetailDialog::on_okButton_clicked()
{
    if (m_lessonEditType != LessonEditNotStarted && m_lessonEditType != LessonEditEnded) {
        onClose();
        return;
    }
    LessonEditType type = m_lessonEditType;
    if (type == LessonEditEnded && m_lessonStatus != kLessonStatusEnded)
        type = LessonEditInProgress;
    const QString title = qtTrId("ID_publiclesson_Edit");
    CourseEngine *engine = CourseEngine::instance();
    if (m_dialogScene == SearchScene) {
        if (const SnapshotLessonPtr lesson = engine->snapshotLesson(m_lessonId)) {
            QWidget *form = PublicLessonEditDialog::createEditDialog(lesson, type, nullptr);
            NuvCustomNormalWindow *window =
                ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), title);
            window->setCenterWidget(form);
            window->moveToParentCenterAndShow(window->sizeHint());
        }
        onClose();
        return;
    }
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (qstrcmp(ancestor->metaObject()->className(), "NuvCustomNormalDialog") == 0) {
            ancestor->hide();
            break;
        }
    }
    onClose();
    const SnapshotLessonPtr lesson = engine->snapshotLesson(m_lessonId);
    if (!lesson)
        return;
    NuvCustomNormalWindow *window =
        ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), title);
    QWidget *form = PublicLessonEditDialog::createEditDialog(lesson, type, window);
    window->setCenterWidget(form);
    auto *publicForm = qobject_cast<LMSCreatePublicClassViewNew *>(form);
    if (!publicForm) {
        window->moveToParentCenterAndShow(window->sizeHint());
        return;
    }
    // A closed popup is going away: the window is shown on behalf of the main window then.
    QObject *context = m_closed ? static_cast<QObject *>(NuvUtils::getSettledMainWindow()) : this;
    const QPointer<NuvCustomNormalWindow> target(window);
    AsyncFuture::observe(publicForm->getUIInitializedFuture()).subscribe(context, [target] {
        if (target)
            target->moveToParentCenterAndShow(kEditWindowSize);
    });
}

void PublicLessonDetailDialog::on_deleteButton_clicked()
{
    ThemeMessageBox<1> *box =
        ThemeMessageBox<1>::createMessageBox(this, qtTrId("ID_Information"), qtTrId("ID_publiclesson_IFdelete"),
                                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    connect(box, &NuvMessageBox::buttonClicked, this, [this](NuvMessageBox::StandardButton button) {
        if (button == QMessageBox::Ok)
            delLesson();
    });
    box->open();
}

bool PublicLessonDetailDialog::delLesson()
{
    if (m_courseId == 0 || m_lessonId == 0)
        return false;
    // The right and the clock are checked again here (the service refuses as well): the confirmation
    // may have been open across the start.
    if (!m_canManage || !m_lesson)
        return false;
    if (lessonStarted()) {
        hideDeleteButtons();
        ThemeMessageBox<1> *box = ThemeMessageBox<1>::createMessageBox(
            this, qtTrId("ID_Information"), qtTrId("ID_publiclesson_DeleteStarted"), QMessageBox::Ok, QMessageBox::Ok);
        box->open();
        return false;
    }
    showLoading(qtTrId("ID_MeetingDetail_DeleteLesson"));
    const QPointer<PublicLessonDetailDialog> self(this);
    LessonDetailRequests::requestDeleteLesson(
        m_schoolId, m_courseId, m_lessonId, this, [self](int networkError, int errorNo, const QString &errorString) {
            if (self)
                self->onDelCourseClassFinished(networkError, errorNo, errorString);
        });
    return true;
}

bool PublicLessonDetailDialog::lessonStarted() const
{
    if (!m_lesson)
        return true;
    return m_lesson->startTime <= CoreEngine::instance()->getServerTimeSecs()
        || CourseEngine::instance()->secondsUntilStart(m_lesson) <= 0;
}

void PublicLessonDetailDialog::watchStartForDelete()
{
    if (!m_lesson)
        return;
    if (!m_deleteStartTimer) {
        m_deleteStartTimer = new QTimer(this);
        m_deleteStartTimer->setSingleShot(true);
        connect(m_deleteStartTimer, &QTimer::timeout, this, [this] {
            if (lessonStarted())
                hideDeleteButtons();
            else
                watchStartForDelete();
        });
    }
    const qint64 left = m_lesson->startTime * 1000 - CoreEngine::instance()->getServerTimeMSecs();
    m_deleteStartTimer->start(int(qBound<qint64>(1, left, kStartWatchMaxMs)));
}

void PublicLessonDetailDialog::hideDeleteButtons()
{
    if (m_deleteStartTimer)
        m_deleteStartTimer->stop();
    if (m_deleteButton)
        m_deleteButton->hide();
    m_deleteIconButton->hide();
}

void PublicLessonDetailDialog::onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString)
{
    Q_UNUSED(errorString)
    stopLoading();
    if (LessonDetailBlocks::lessonDeleted(this, networkError, errorNo))
        onClose();
}

void PublicLessonDetailDialog::onClickedInviteToJoinButton()
{
    if (!m_invitePopup) {
        m_invitePopup = new NuvPointHandleWidget(this, true);
        m_invitePopup->setHasArrow(false, Qt::white);
        m_invitePopup->setCenterWidget(createButtomSharedInsertButtonWidget());
        m_invitePopup->setCenterWidgetSize(200, 100);
    }
    auto *source = qobject_cast<QWidget *>(sender());
    if (!source)
        return;
    const QPoint at = source->parentWidget() ? source->parentWidget()->mapToGlobal(source->pos()) : source->pos();
    m_invitePopup->popup(QPoint(at.x() - 18, at.y() - 122));
}

// ---- The icon buttons hand the lesson to the host ----

void PublicLessonDetailDialog::onClickedRecordButton()
{
    const SnapshotLessonPtr lesson = m_lesson;
    const int fromType = m_fromType | kFromLessonDetail;
    closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalPlaybackClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());
}

void PublicLessonDetailDialog::onClicedReportButton()
{
    const SnapshotLessonPtr lesson = m_lesson;
    const int fromType = m_fromType | kFromLessonDetail;
    closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalStudyReportClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());
}

void PublicLessonDetailDialog::onClicedKeJianBanShuBtn()
{
    const SnapshotLessonPtr lesson = m_lesson;
    const int fromType = m_fromType | kFromLessonDetail;
    closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalKeJianBanShuClicked(lesson, fromType);
}

void PublicLessonDetailDialog::onClicedKeHouPingJiaBtn()
{
    const SnapshotLessonPtr lesson = m_lesson;
    const int fromType = m_fromType | kFromLessonDetail;
    closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalEvaluateClicked(lesson, fromType);
}

void PublicLessonDetailDialog::onClickedVelLinkButton()
{
    NuvTrack::instance()->setQRCodeForwardPage(QString::fromUtf8(kShareForwardPage));
    if (m_invitePopup)
        m_invitePopup->hide();
    withShareableLesson([this](const LessonInfo &lesson) { showShareDialog(lesson, ClusterJoinWidget::LinkTab); });
}

void PublicLessonDetailDialog::onClickedEmailButton()
{
    withShareableLesson([this](const LessonInfo &lesson) {
        QPointer<PublicCourseJoinWidget> join =
            new PublicCourseJoinWidget(m_lesson->schoolId, m_lesson->courseId, lesson, this, false, false);
        join->hide();
        // Without an address in time the user is told, rather than left waiting.
        auto *bound = new QTimer(join);
        bound->setSingleShot(true);
        connect(bound, &QTimer::timeout, this, [this, join] {
            if (!join)
                return;
            // The timer is the widget's child and this is its signal: the widget goes later, and
            // an address that still comes sends nothing.
            join->disconnect(this);
            join->deleteLater();
            qCWarning(nuvCourseLog) << "PublicLessonDetailDialog: no invitation address in time";
            ThemeMessageBox<1>::information(this, qtTrId("ID_Information"),
                                            qtTrId("ID_publiclesson_MailInvitationTimeout"), QMessageBox::Ok);
        });
        connect(join, &PublicCourseJoinWidget::onGetUrlFinished, this, [this, join, bound] {
            if (!join)
                return;
            bound->stop();
            sendMailInvitation(join);
        });
        bound->start(kMailInvitationWaitMs);
    });
}

void PublicLessonDetailDialog::onClickedScanSharedButton()
{
    NuvTrack::instance()->setQRCodeForwardPage(QString::fromUtf8(kShareForwardPage));
    withShareableLesson([this](const LessonInfo &lesson) { showShareDialog(lesson, ClusterJoinWidget::QrCodeTab); });
}

void PublicLessonDetailDialog::withShareableLesson(const std::function<void(const LessonInfo &)> &then)
{
    if (!m_lesson)
        return;
    CourseEngine *engine = CourseEngine::instance();
    const CourseInfoPtr course = engine->courseInfo(m_lesson->courseId);
    const qint32 courseType = course ? course->courseType : 0;
    AsyncFuture::observe(engine->getLessonInfo(m_lesson))
        .subscribe(this, [then, courseType](const LessonInfoPtr &lesson) {
            if (lesson && isShareableLesson(*lesson, courseType))
                then(*lesson);
        });
}

bool PublicLessonDetailDialog::isShareableLesson(const LessonInfo &lesson, qint32 courseType)
{
    const quint16 type = lesson.lessonType;
    return type == kShareableLessonType || (type == kPublicCourseLessonType && quint16(courseType) == kPublicCourseType);
}

void PublicLessonDetailDialog::showShareDialog(const LessonInfo &lesson, int tab)
{
    auto *join = new PublicCourseJoinWidget(m_lesson->schoolId, m_lesson->courseId, lesson, this, false, false);
    join->setTabWidgetIndex(tab);
    join->setFixedSize(688, 568);
    auto *dialog = new NuvCustomNormalDialog(NuvCustomNormalDialog::PageDialogType, this);
    dialog->setTitleText(qtTrId("ID_PublicLesson_Sharing_Mode"));
    dialog->setCenterWidget(join, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setCurrentFixSize(688, 624);
    // Nothing of the detail is touched after the modal run: it may be gone by then.
    dialog->exec();
}

void PublicLessonDetailDialog::sendMailInvitation(PublicCourseJoinWidget *join)
{
    const QString title = join->getEmailTitle();
    const QString body = join->getEmailContent();
    join->deleteLater();
    const QString address = QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(title)) +
                            QStringLiteral("&Body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    // The invitation is the user's text and carries a share link: its size only.
    qCInfo(nuvCourseLog) << "PublicLessonDetailDialog: mail invitation, title" << title.size() << "body" << body.size()
                         << "address" << address.size();
    if (!NuvModal::openExternalUrl(QUrl(address, QUrl::TolerantMode)))
        ThemeMessageBox<1>::information(this, qtTrId("ID_Information"), qtTrId("ID_CheckSystemHasDefaultMailClient"),
                                        QMessageBox::Ok);
}

void PublicLessonDetailDialog::copyToClipboard(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("VelCode_Desktop_Format"), QByteArray(kDesktopMarker, kDesktopMarkerSize));
    mime->setText(text);
    QApplication::clipboard()->setMimeData(mime);
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_publiclesson_VelLinkHasBeenCopied"), this, 0);
}

// ---- Events ----

void PublicLessonDetailDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape never closes the detail; a popup takes no keys at all.
    if (m_dialogScene == PopupScene || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PublicLessonDetailDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    updateLessonName();
    updateAssistantName();
}

bool PublicLessonDetailDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_assistantLabel && event->type() == QEvent::Resize)
        updateAssistantName();
    return QDialog::eventFilter(watched, event);
}

void PublicLessonDetailDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateLessonName();
    updateAssistantName();
}

bool PublicLessonDetailDialog::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Found by a search, the detail sits in a frame of its size: rows that arrive later would
    // squeeze the student list to a strip, so the frame grows by what the content lacks. One
    // check per turn of the loop, once the frame's last resize has reached the dialog.
    if (event->type() == QEvent::LayoutRequest && m_dialogScene == SearchScene && !m_frameFitPending) {
        m_frameFitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_frameFitPending = false;
            QWidget *frame = window();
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

    QWidget *grid = createGridLayout();
    m_contentWidget = createContentWidget();
    m_buttonGroupWidget = createButtonGroupLayout();
    mainLayout->addWidget(grid);
    grid->hide();
    mainLayout->addWidget(m_contentWidget);
    const int barSpacer = geometryOf(m_dialogScene).barSpacer;
    if (barSpacer > 0) {
        m_buttonGroupSpacer = new QSpacerItem(1, barSpacer, QSizePolicy::Expanding, QSizePolicy::Fixed);
        mainLayout->addItem(m_buttonGroupSpacer);
    }
    mainLayout->addWidget(m_buttonGroupWidget);
    // The search scene has neither the okButton nor the deleteButton: their slots are connected
    // where the buttons are made, so that no slot goes looking for a missing button.
}

QWidget *PublicLessonDetailDialog::createGridLayout()
{
    // Only the three recording flags of the older grid form are read.
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("scrollArea"));
    auto *layout = new QHBoxLayout(area);
    auto makeBox = [area, layout](const char *name, const char *id) {
        auto *box = new QCheckBox(qtTrId(id), area);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedHeight(24);
        box->setEnabled(false);
        layout->addWidget(box);
        return box;
    };
    m_recordCheckBox = makeBox("recordCheckBox", "ID_PublicLesson_OnlineRecord");
    m_liveCheckBox = makeBox("liveCheckBox", "ID_lesson_WebLive");
    m_playbackCheckBox = makeBox("playbackCheckBox", "ID_lesson_WebPlayback");
    return area;
}

QWidget *PublicLessonDetailDialog::createContentWidget()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    if (m_dialogScene == EmbeddedScene)
        layout->setContentsMargins(35, 0, 0, 47);
    else
        layout->setContentsMargins(25, 30, 0, 16);
    GlobalStyle *style = GlobalStyle::getInstance();

    layout->addWidget(createLeftSpacingWidget(createLessonNameWidget(), kBlockIndent));
    layout->addSpacing(4);
    layout->addWidget(createLeftSpacingWidget(createRecordTagWidget(), kBlockIndent));
    layout->addSpacing(10);

    m_subjectLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("subjectLabel"));
    m_startTimeLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("startTimeLabel"));
    m_durationLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("durationLabel"));
    m_defaultSeatLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("defaultSeatLabel"));
    m_seatNumberLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("seatNumberLabel"));
    m_teacherLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("teacherLabel"));
    m_assistantLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("assistantLabel"));
    m_assistantLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_assistantLabel->installEventFilter(this);
    m_onlineRecordLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("onlineRecordLabel"));
    m_livePlaybackLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("livePlaybackLabel"));
    m_webLiveAndPlaybackLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("webLiveAndPlaybackLabel"));
    m_webLiveAndPlaybackLabel->setText(qtTrId("ID_lesson_LivePlayback"));
    const QList<QPair<const char *, QLabel *>> rows = {
        {"ID_lesson_Subject", m_subjectLabel},           {"ID_lesson_StartTime", m_startTimeLabel},
        {"ID_Duration_lesson", m_durationLabel},         {"ID_lms_ShowDefaultSeat", m_defaultSeatLabel},
        {"ID_MeetingDetail_SeatNumber", m_seatNumberLabel}, {"ID_teacher", m_teacherLabel},
        {"ID_lesson_Assistant", m_assistantLabel},       {"ID_PublicLesson_OnlineRecord", m_onlineRecordLabel},
        {"ID_lesson_LivePlayback", m_livePlaybackLabel}};
    for (const auto &row : rows)
        layout->addWidget(createLeftSpacingWidget(createAppendTagWidget(qtTrId(row.first), row.second, true),
                                                  kBlockIndent));
    auto *webRow = new QHBoxLayout;
    webRow->addWidget(createLeftSpacingWidget(
        createAppendTagWidget(qtTrId("ID_lesson_LivePlayback"), m_webLiveAndPlaybackLabel, true), kBlockIndent));
    webRow->addStretch();
    layout->addLayout(webRow);

    m_liveSharedWidget = new QWidget(content);
    m_liveSharedWidget->setObjectName(QStringLiteral("liveSharedWidget"));
    m_liveUrlLabel = new QLabel(m_liveSharedWidget);
    m_liveUrlLabel->setObjectName(QStringLiteral("liveUrlLabel"));
    m_liveUrlLabel->setTextFormat(Qt::PlainText);
    m_liveUrlLabel->setFixedSize(240, 18);
    m_liveUrlLabel->setStyleSheet(QStringLiteral("color:#4179EB;border:0px;font-size:13px;font-weight:400"));
    m_copyLiveUrlButton = new QPushButton(qtTrId("ID_copylink"), m_liveSharedWidget);
    m_copyLiveUrlButton->setObjectName(QStringLiteral("copyLiveUrlButton"));
    m_copyLiveUrlButton->setStyleSheet(
        QStringLiteral("font-size:12px;font-weight:400;height:17px;color:#009265;border:0px;"));
    connect(m_copyLiveUrlButton, &QPushButton::clicked, this, [this] { copyLiveUrl(); });
    auto *liveLayout = new QHBoxLayout;
    liveLayout->setContentsMargins(0, 0, 0, 0);
    // The address lines up under the values of the rows above. Measured in the link's own 13 px
    // font: before its style sheet is applied the label still has the larger inherited one, and
    // the row then grows past the dialog's edge, over the copy button.
    m_liveUrlLabel->ensurePolished();
    liveLayout->addSpacing(m_liveUrlLabel->fontMetrics().horizontalAdvance(qtTrId("ID_lesson_LivePlayback")) + 8);
    liveLayout->addWidget(m_liveUrlLabel);
    liveLayout->addSpacing(10);
    liveLayout->addWidget(m_copyLiveUrlButton);
    liveLayout->addStretch();
    m_liveSharedWidget->setLayout(liveLayout);
    layout->addWidget(createLeftSpacingWidget(m_liveSharedWidget, kBlockIndent));

    m_recordButtonWidget = createRecordButtonWidget();
    layout->addWidget(createLeftSpacingWidget(m_recordButtonWidget, kBlockIndent));
    m_recordButtonWidget->hide();
    layout->addSpacing(23);

    auto *students = new QWidget(content);
    students->setObjectName(QStringLiteral("studentSection"));
    auto *studentsLayout = new QVBoxLayout(students);
    studentsLayout->setContentsMargins(0, 0, 0, 0);
    studentsLayout->setSpacing(0);
    auto *lineHolder = new QWidget(students);
    lineHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *lineLayout = new QVBoxLayout(lineHolder);
    lineLayout->setSpacing(0);
    lineLayout->setContentsMargins(0, 0, 40, 0);
    auto *line = new QLabel(lineHolder);
    line->setFixedHeight(1);
    style->applyCurrentStyle(line, QStringLiteral("QLabel_SplitLine2"));
    lineLayout->addWidget(line);
    studentsLayout->addWidget(createLeftSpacingWidget(lineHolder, kBlockIndent));
    studentsLayout->addSpacing(23);
    studentsLayout->addWidget(createLeftSpacingWidget(createStudentNumberWidget(), kBlockIndent));
    studentsLayout->addSpacing(16);
    m_studentListWidget = new CStudentListWidget(nullptr);
    m_studentListWidget->setObjectName(QStringLiteral("studentListWidget"));
    m_studentListWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_studentListWidget->setViewMode(QListView::IconMode);
    m_studentListWidget->setResizeMode(QListView::Adjust);
    m_studentListWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->disableOsFocusEffect(m_studentListWidget);
    style->applyCurrentStyle(m_studentListWidget, QStringLiteral("QListView_NoneBorderTransBg2"));
    // The search frame takes its content's height: one row of students always shows, never a strip.
    if (m_dialogScene == SearchScene)
        m_studentListWidget->setMinimumHeight(kStudentRowHeight);
    studentsLayout->addWidget(m_studentListWidget);
    if (m_dialogScene == PopupScene) {
        m_bottomSharedSpacer = new QSpacerItem(1, 21, QSizePolicy::Minimum, QSizePolicy::Minimum);
        studentsLayout->addItem(m_bottomSharedSpacer);
    } else {
        studentsLayout->addSpacing(21);
    }
    layout->addWidget(students);
    m_bottomSharedButtonWidget = createBottomSharedButtonWidget();
    layout->addWidget(createLeftSpacingWidget(m_bottomSharedButtonWidget, kBlockIndent));
    return content;
}

QWidget *PublicLessonDetailDialog::createAppendTagWidget(const QString &title, QWidget *value, bool addStretch)
{
    return LessonDetailBlocks::captionedRow(title, value, addStretch, this);
}

QWidget *PublicLessonDetailDialog::createLeftSpacingWidget(QWidget *widget, int spacing)
{
    // Parentless: the layout it is added to takes it.
    return LessonDetailBlocks::leftSpaced(widget, spacing, nullptr);
}

QWidget *PublicLessonDetailDialog::createLessonNameWidget()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 40, 0);
    layout->setSpacing(12);
    GlobalStyle *style = GlobalStyle::getInstance();
    m_lessonNameLabel = new QLabel(row);
    m_lessonNameLabel->setObjectName(QStringLiteral("lessonNameLabel"));
    style->applyCurrentStyle(m_lessonNameLabel, QStringLiteral("QLabel_IMMainStyle_Title2"));
    style->applyCurrentFontSize(m_lessonNameLabel, 16, QFont::Normal);
    NuvUtils::styleBold(m_lessonNameLabel);
    m_lessonNameLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lessonNameLabel);
    auto makeIcon = [row, layout](const char *name, const char *icon) {
        auto *button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(24, 24);
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("background: transparent;border: none;"));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->hide();
        layout->addWidget(button);
        return button;
    };
    m_deleteIconButton = makeIcon("deleteIconButton", ":/course/images/course/LessonDetailDeleteButton.svg");
    m_editIconButton = makeIcon("editIconButton", ":/course/images/course/LessonDetailEditButton.svg");
    connect(m_deleteIconButton, &QToolButton::clicked, this, &PublicLessonDetailDialog::on_deleteButton_clicked);
    connect(m_editIconButton, &QToolButton::clicked, this, &PublicLessonDetailDialog::on_okButton_clicked);
    return row;
}

QWidget *PublicLessonDetailDialog::createRecordTagWidget()
{
    return LessonDetailBlocks::recordTagRow(this, "ID_PublicLesson_OnlineRecord", m_recordTags);
}

QWidget *PublicLessonDetailDialog::createRecordButtonWidget()
{
    return LessonDetailBlocks::recordItemsArea(this, QStringLiteral("recordButtonWidget"), m_iconButtonGrid);
}

QWidget *PublicLessonDetailDialog::createStudentNumberWidget()
{
    return LessonDetailBlocks::studentNumberRow(this, QStringLiteral("studentNumberLabel"), m_studentNumberLabel);
}

QWidget *PublicLessonDetailDialog::createBottomSharedButtonWidget()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("bottomSharedButtonWidget"));
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 40, 0);
    layout->addStretch();
    struct Share
    {
        const char *text;
        const char *icon;
        void (PublicLessonDetailDialog::*slot)();
    };
    const Share shares[] = {
        {"ID_lesson_ScanShared", ":/image/ScanCode.svg", &PublicLessonDetailDialog::onClickedScanSharedButton},
        {"ID_VelLink", ":/image/VelLink.svg", &PublicLessonDetailDialog::onClickedVelLinkButton},
        {"ID_lesson_MailInvitation", ":/image/Email.svg", &PublicLessonDetailDialog::onClickedEmailButton}};
    bool first = true;
    for (const Share &share : shares) {
        auto *button = new CInterButton(nullptr);
        button->setObjectName(QStringLiteral("bottomsharedbutton"));
        // Qt's parser takes no ";" between rules.
        button->setStyleSheet(QStringLiteral("#bottomsharedbutton{background: #FCFCFC;border-radius: 4px;border: 1px "
                                             "solid #E8E8E8;}#interbuttontext{color: #232323;}"));
        button->setSvgIcon(QString::fromLatin1(share.icon));
        const QString text = qtTrId(share.text);
        button->setText(first ? NuvUtils::elidedTextToPixelLength(button, text, button->width() - 50).first : text);
        first = false;
        connect(button, &QPushButton::clicked, this, share.slot);
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

QWidget *PublicLessonDetailDialog::createButtonGroupLayout()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("buttonGroupWidget"));
    auto *layout = new QHBoxLayout(bar);
    layout->setObjectName(QStringLiteral("buttonGroupLayout"));
    layout->setSpacing(10);
    if (m_dialogScene == EmbeddedScene)
        layout->setContentsMargins(0, 0, 0, 0);
    else if (m_dialogScene == SearchScene)
        layout->setContentsMargins(0, 0, 0, 32);
    else
        layout->setContentsMargins(30, 20, 30, 20);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addStretch();
    GlobalStyle *style = GlobalStyle::getInstance();
    auto makeButton = [bar, style](const char *name, const char *look) {
        auto *button = new QPushButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(86, 30);
        style->applyCurrentFontSize(button, 13, QFont::Normal);
        style->applyCurrentStyle(button, QString::fromLatin1(look), true);
        return button;
    };
    if (m_dialogScene == SearchScene) {
        m_enterButton = makeButton("enterButton", "QPushButton_IMButton_Style1");
        m_enterButton->setEnabled(false);
        connect(m_enterButton, &QPushButton::clicked, this, &PublicLessonDetailDialog::onEnterButtonClicked);
        layout->addWidget(m_enterButton);
        layout->addStretch();
        return bar;
    }
    m_deleteButton = makeButton("deleteButton", "QPushButton_IMButton_Style3");
    m_deleteButton->setText(qtTrId("ID_Delete"));
    m_deleteButton->hide();
    connect(m_deleteButton, &QPushButton::clicked, this, &PublicLessonDetailDialog::on_deleteButton_clicked);
    layout->addWidget(m_deleteButton);
    m_okButton = makeButton("okButton", "QPushButton_IMButton_Style1");
    m_okButton->setText(qtTrId("ID_Close"));
    m_okButton->setDefault(true);
    m_okButton->hide();
    connect(m_okButton, &QPushButton::clicked, this, &PublicLessonDetailDialog::on_okButton_clicked);
    layout->addWidget(m_okButton);
    return bar;
}

int PublicLessonDetailDialog::initIconTextWidget(const QString &reportText)
{
    // Rebuilt from scratch each time.
    while (QLayoutItem *item = m_iconButtonGrid->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    static const int cells[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const bool evaluation =
        NuvSettings::instance(QString())->getBackgroundConfig(QStringLiteral("showClassEvaluation"), true).toBool();
    struct Entry
    {
        bool shown;
        const char *name;
        QString text;
        void (PublicLessonDetailDialog::*slot)();
    };
    const Entry entries[] = {
        {m_showPlayBackBtn, "playBack", qtTrId("ID_lesson_RecordVideo"), &PublicLessonDetailDialog::onClickedRecordButton},
        {m_showKeJianBanShuBtn, "kejianBanShu", qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_HoverTip"),
         &PublicLessonDetailDialog::onClicedKeJianBanShuBtn},
        {m_showStudyReportBtn, "studyReport", reportText, &PublicLessonDetailDialog::onClicedReportButton},
        {evaluation, "kehouPingJia", qtTrId("ID_datelesson_Evaluation"), &PublicLessonDetailDialog::onClicedKeHouPingJiaBtn}};
    int count = 0;
    for (const Entry &entry : entries) {
        if (!entry.shown)
            continue;
        HorizontalIconTextView *item =
            LessonDetailBlocks::iconTextItem(this, QString::fromLatin1(entry.name), entry.text);
        m_iconButtonGrid->addWidget(item, cells[count][0], cells[count][1]);
        auto *filter = new ClickEventFilter(item, {}, this);
        connect(filter, &ClickEventFilter::clicked, this, entry.slot);
        ++count;
    }
    if (count % 2 == 1)
        m_iconButtonGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum),
                                  cells[count][0], cells[count][1]);
    return count;
}

QWidget *PublicLessonDetailDialog::createButtomSharedInsertButtonWidget()
{
    auto *widget = new QWidget;
    GlobalStyle::getInstance()->applyCurrentStyle(widget, QStringLiteral("QWidget_NormalWhiteBg2"));
    auto *layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 2, 2, 2);
    struct Invite
    {
        const char *text;
        void (PublicLessonDetailDialog::*slot)();
    };
    const Invite invites[] = {{"ID_VelLink", &PublicLessonDetailDialog::onClickedVelLinkButton},
                              {"ID_lesson_ScanShared", &PublicLessonDetailDialog::onClickedScanSharedButton},
                              {"ID_lesson_MailInvitation", &PublicLessonDetailDialog::onClickedEmailButton}};
    for (const Invite &invite : invites) {
        auto *button = new QPushButton(widget);
        GlobalStyle::getInstance()->applyCurrentStyle(button, QStringLiteral("QPushButton_InvitePopup"));
        GlobalStyle::getInstance()->applyCurrentFontSize(button, 14, QFont::Normal);
        button->setFixedHeight(30);
        const QString text = qtTrId(invite.text);
        button->setText(invite.slot == &PublicLessonDetailDialog::onClickedScanSharedButton
                            ? NuvUtils::elidedTextToPixelLength(button, text, button->width() - 50).first
                            : text);
        connect(button, &QPushButton::clicked, this, invite.slot);
        layout->addWidget(button);
    }
    return widget;
}
