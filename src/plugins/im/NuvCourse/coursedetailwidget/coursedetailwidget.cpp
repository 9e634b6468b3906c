/*
 * Shows the lessons of one course and starts what the user does with them. Setting a course stores
 * its two ids, requests the course record and fills the page with a lesson tree, an empty tip or
 * the embedded detail of a public lesson. Course engine signals then reload the whole course or
 * refresh a single row, after their ids are compared with the stored ones. Clicks come from the
 * delegate and mostly go out again through a shared signal object, some of them with a tracking
 * event. Adding a lesson is a chain of asynchronous steps: permission, lesson count, school
 * setting, form window. Answers can arrive late, so subscribers that touch the page check the
 * course or hold their own guarded pointer.
 */
#include "coursedetailwidget.h"

#include "nuvcourselog/nuvcourselog.h"
#include "ui_coursedetailwidget.h"

#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "coursedetaildelegate/coursedetaildelegate.h"
#include "coursedetailmodel/coursedetailmodel.h"
#include "emptylessontipwidget/emptylessontipwidget.h"
#include "lessoncardpopupwidget/lessoncardpopuparrowwidget.h"
#include "lessoncardpopupwidget/lessonreportpopupwidget.h"
#include "lessoneditbase/classdetailutils.h"
#include "lessoneditbase/lessonformwindows.h"
#include "listenerlistwidget/listenerlistwidget.h"
#include "publiclessondetaildialog/publiclessondetaildialog.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvTouchSupport/nuvgesture.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/iclassroommgr.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/arrowbubbletextbuttonwidget.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "asyncfuture/asyncfuture.h"
#include "extensionsystem/extension.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

using namespace NuvEngine;

// A widget with this object name counts as the main page: fromType and the public lesson detail
// then report FromTypeMainCourseDetail, and with another name FromTypeCourseDetail. The detail
// reads the name once, when it is created, so the name has to be set before a public course is
// first shown.
const char *const CourseDetailWidget::MainPageObjectName = "widget_courseDetail";

namespace {

// The enter button of a lesson stays disabled while the host answers its start with this code.
constexpr uint StartPending = 2;
// Default wait, in milliseconds, for a school setting after an add click before the user is
// warned. setSchoolSettingGuardMs replaces it per widget.
constexpr int GuardTimerMs = 5000;
// A course record of this type is an ordinary course, to which lessons are added.
constexpr qint32 CourseTypeOrdinary = 1;
// The bubble stands this far left of and below the icon's top centre it points at.
constexpr int BubbleArrowOffset = 200;
constexpr int BubbleBelowIcon = 30;
constexpr int BubbleTextWidth = 203;
// The list opens upwards from a row in the lower part of the tree.
constexpr double ListOpensUpwardsFrom = 0.6;

} // namespace

// The model, the delegate and the guard timer are children of this widget and die with it; the
// tree view takes no ownership of the first two. btn_addLesson gets no explicit connection in
// makeConnections, but on_btn_addLesson_clicked follows the naming pattern by which setupUi
// connects slots, so renaming either one can cut that link.
CourseDetailWidget::CourseDetailWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CourseDetailWidget)
{
    m_model = new CourseDetailModel(this);
    m_delegate = new CourseDetailDelegate(this);
    ui->setupUi(this);
    applyFormAdjustments();

    // Single shot, and started by createLesson alone, so one add request leads to at most one late
    // warning. disposeSchoolSetting stops it once a setting is there.
    m_guardTimer = new QTimer(this);
    connect(m_guardTimer, &QTimer::timeout, this, &CourseDetailWidget::onGuardTimeout);
    m_guardTimer->setSingleShot(true);
    m_guardTimer->setInterval(GuardTimerMs);

    m_delegate->setParentView(ui->treeView);
    ui->treeView->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->treeView->setModel(m_model);
    ui->treeView->setItemDelegate(m_delegate);
    NuvGesture::grab(ui->treeView->viewport(), NuvGesture::ViewportPan, nullptr);
    m_model->setParentView(ui->treeView);
    ui->treeView->viewport()->installEventFilter(this);

    // Two stacks are nested: the outer one chooses between no course (page_velunar) and a course
    // (page_detail), the inner one between the empty, public and lesson list pages. setCourse
    // drives the outer, setCourseLessonList the inner.
    ui->stackedWidget_outter->setCurrentWidget(ui->page_velunar);
    ui->stackedWidget->setCurrentWidget(ui->page_empty);
    // The add controls wait for the course record, and the empty tip does not point at a button
    // that is not there.
    ui->btn_addLesson2->hide();
    ui->btn_addLessonWidget->hide();
    ui->btn_addLessonWidget_empty->hide();
    ui->page_empty->setCanAddLesson(false);

    makeConnections();
}

// Deleting ui frees only the generated struct; the widgets it points to are children and go with
// the QWidget base. The pointer is nulled because eventFilter tests it before it reaches for the
// tree view.
CourseDetailWidget::~CourseDetailWidget()
{
    delete ui;
    ui = nullptr;
    if (m_publicLessonDetail)
        m_publicLessonDetail->deleteLater();
}

int CourseDetailWidget::schoolSettingGuardMs() const
{
    return m_guardTimer->interval();
}

// On a running timer Qt starts the wait afresh with the new interval, so a call during a pending
// add request also moves that request's warning.
void CourseDetailWidget::setSchoolSettingGuardMs(int ms)
{
    m_guardTimer->setInterval(ms);
}

void CourseDetailWidget::applyFormAdjustments()
{
    GlobalStyle *style = GlobalStyle::getInstance();
    ui->label_progress->setText(qtTrId("ID_coursedetail_progress"));
    ui->btn_addLesson_empty->setText(qtTrId("ID_AddLesson"));
    ui->btn_addLesson->setText(qtTrId("ID_AddLesson"));
    style->applyCurrentStyle(this, QStringLiteral("QWidget_CourseDetailWidget"), false);
    for (QPushButton *button : {ui->btn_addLesson, ui->btn_addLesson_empty}) {
        style->applyCurrentFontSize(button, 14, QFont::Normal);
        style->applyCurrentStyle(button, QStringLiteral("QPushButton_IMButton_Style1"));
    }
    style->applyCurrentStyle(ui->label_progress, QStringLiteral("QLabel_BlackTextCr"));
    ui->label_velunar->setFixedHeight(38);
    ui->label_velunar->setStyleSheet(QStringLiteral(
        "background: transparent url(':/common/images/common/icon_blank.svg') center center no-repeat;"));
}

// Engine signals are answered in two ways. Changes that can add, remove, regroup or renumber
// lessons reload the course, because the model groups rows by state and numbers them by start
// time. Changes to one lesson's details go to onUpdateLesson and touch only its row.
void CourseDetailWidget::makeConnections()
{
    connect(m_delegate, &CourseDetailDelegate::enterClicked, this, &CourseDetailWidget::onEnterClassroom);
    connect(m_delegate, &CourseDetailDelegate::prepareClicked, this, &CourseDetailWidget::onEnterPrepareClassroom);
    connect(m_delegate, &CourseDetailDelegate::studyReportClicked, this, &CourseDetailWidget::onStudyReportClicked);
    connect(m_delegate, &CourseDetailDelegate::evaluateClicked, this, &CourseDetailWidget::onEvaluateClicked);
    connect(m_delegate, &CourseDetailDelegate::playbackClicked, this, &CourseDetailWidget::onPlaybackClicked);
    connect(m_delegate, &CourseDetailDelegate::editLessonClicked, this, &CourseDetailWidget::onEditLessonClicked);
    connect(m_delegate, &CourseDetailDelegate::studentClicked, this, &CourseDetailWidget::onShowStudentList);
    connect(m_delegate, &CourseDetailDelegate::keJianBanShuClicked, this,
            &CourseDetailWidget::onKeJianBanShuClicked);
    // The tip is placed relative to the viewport, the widget whose mouse events eventFilter
    // forwards. Updating just the index repaints the row under the pointer without redrawing the
    // whole tree.
    connect(m_delegate, &CourseDetailDelegate::hoverIndex, this,
            [this](const QModelIndex &index, const QPoint &pos, const QString &text, bool isHide) {
                m_arrowTip.update(ui->treeView->viewport(), pos, text, isHide);
                ui->treeView->update(index);
            });
    // qOverload names the five-argument form of the signal. The index is dropped because the
    // bubble is placed by position alone.
    connect(m_delegate,
            qOverload<const QModelIndex &, const QPoint &, const QString &, bool, bool>(
                &CourseDetailDelegate::signalShowKeJianBanShuBubbleTip),
            this, [this](const QModelIndex &, const QPoint &pos, const QString &text, bool isHide, bool teacher) {
                updateBubbleTipWidget(pos, text, isHide, teacher);
            });

    CourseEngine *engine = CourseEngine::instance();
    // Drops the lesson id and leaves the comparison with the shown course to onUpdateCourse, so a
    // signal about another course ends after that check.
    auto reloadForLesson = [this](quint64 schoolId, quint64 courseId, quint64) { onUpdateCourse(schoolId, courseId); };
    connect(engine, &CourseEngine::signalCourseAdded, this, &CourseDetailWidget::onUpdateCourse);
    connect(engine, &CourseEngine::signalLessonAdded, this, reloadForLesson);
    connect(engine, &CourseEngine::signalCourseMasterChanged, this, &CourseDetailWidget::onUpdateCourse);
    connect(engine, &CourseEngine::signalLessonInfoChanged, this, &CourseDetailWidget::onUpdateLesson);
    // A batch is unfolded into single updates, each of which passes the same course and visibility
    // test as a lone signal.
    connect(engine, &CourseEngine::signalLessonsInfoChanged, this, [this](const LessonKeyList &lessons) {
        for (const auto &[school, course, lesson] : lessons)
            onUpdateLesson(school, course, lesson);
    });
    connect(engine, &CourseEngine::signalLessonTicTac, this, &CourseDetailWidget::onUpdateLesson);
    connect(engine, &CourseEngine::signalLessonTimeChanged, this, reloadForLesson);
    connect(engine, &CourseEngine::signalLessonVodChanged, this, &CourseDetailWidget::onUpdateLesson);
    connect(engine, &CourseEngine::signalRemoveCourse, this, &CourseDetailWidget::onCourseRemove);
    connect(engine, &CourseEngine::signalRemoveLesson, this, reloadForLesson);
    connect(engine, &CourseEngine::signalLessonRoleInvalid, this, reloadForLesson);
    connect(engine, &CourseEngine::signalCourseInfoChanged, this, &CourseDetailWidget::onUpdateCourse);
    connect(engine, &CourseEngine::signalLessonPrepare, this, reloadForLesson);
    connect(engine, &CourseEngine::signalLessonStart, this, reloadForLesson);
    connect(engine, &CourseEngine::signalLessonEnd, this, reloadForLesson);
    connect(Org::SchoolSettingManager::getInstance(), &Org::SchoolSettingManager::getSchoolSettingFinished, this,
            &CourseDetailWidget::onGetSchoolSettingFinished);
    // In the course engine a classroom's id is its lesson's id.
    if (IClassRoomMgr *service = Extension::findObject<IClassRoomMgr>()) {
        // A code other than StartPending enables the button again, whether the start worked or
        // failed. The service is looked up once, here, so it has to be registered before this
        // widget is constructed.
        connect(service, &IClassRoomMgr::startupClassroomResponse, this,
                [this](quint64, quint64 classroomId, uint code) {
                    m_model->updateLessonButton(classroomId, code != StartPending);
                });
    }
    connect(ui->btn_addLesson_empty, &QPushButton::clicked, this, &CourseDetailWidget::on_btn_addLesson_clicked);
    connect(ui->btn_addLesson2, &QPushButton::clicked, this, &CourseDetailWidget::on_btn_addLesson_clicked);
}

void CourseDetailWidget::setEmbedInGroup(bool embed)
{
    Q_UNUSED(embed)
}

// Works on the engine's record and not on m_courseInfo, whose request may still be running. With
// no record yet the answer is false and the course is laid out as an ordinary one; the reload from
// followCourseAdded decides again once the record exists.
bool CourseDetailWidget::isPublicCourse() const
{
    if (m_courseId == 0)
        return false;
    const CourseInfoPtr course = CourseEngine::instance()->courseInfo(m_courseId);
    if (!course)
        return false;
    const bool publicType = course->classType == ServerProxy::ClassTypePublic
                            || course->classType == ServerProxy::ClassTypeMeeting;
    return publicType && course->schoolId != OrdinaryCoursesSchool;
}

// For callers that know only the course id. The school is looked up in the engine, and if it is
// not known yet the call is put off until the engine reports its snapshot complete.
void CourseDetailWidget::setCourse(qulonglong courseId)
{
    if (courseId == 0) {
        ui->stackedWidget_outter->setCurrentWidget(ui->page_velunar);
        return;
    }
    CourseEngine *engine = CourseEngine::instance();
    // The school id is looked up inside the lambda and not captured, since it can still be 0 when
    // the wait begins. If it is 0 even after the snapshot, the two-argument overload shows the
    // blank page.
    auto goOn = [this, courseId] {
        const quint64 schoolId = CourseEngine::instance()->schoolIdOfCourse(courseId);
        if (schoolId == 0)
            qCWarning(nuvCourseLog) << "schoolId is 0 when group set course" << courseId;
        setCourse(schoolId, courseId);
    };
    if (engine->schoolIdOfCourse(courseId) != 0) {
        goOn();
        return;
    }
    AsyncFuture::observe(engine, &CourseEngine::signalSnapshotCompleted).subscribe(this, goOn);
}

// Shows a course, and also serves as the reload after engine signals. The ids must be stored
// before the later steps, because isPublicCourse, showsCourse and the signal slots all read them.
// A zero id switches to the blank page and keeps the stored ids, so a later change signal for that
// course brings it back.
void CourseDetailWidget::setCourse(qulonglong schoolId, qulonglong courseId)
{
    if (schoolId == 0 || courseId == 0) {
        ui->stackedWidget_outter->setCurrentWidget(ui->page_velunar);
        return;
    }
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_delegate->setCourse(schoolId, courseId);
    // The open student list was placed against a row of the tree that is about to be replaced.
    if (m_listenerList)
        m_listenerList->close();
    ui->stackedWidget_outter->setCurrentWidget(ui->page_detail);

    // Every reload while the record is missing would add a wait of its own: the newest replaces it.
    QObject::disconnect(m_courseAddedWait);
    if (!CourseEngine::instance()->courseInfo(courseId))
        followCourseAdded(schoolId, courseId);

    setCourseInfo(schoolId, courseId);
    setCourseLessonList(schoolId, courseId);
    // Hidden on each reload too, until the subscriber in setCourseInfo has worked out the
    // permission for this course and sets their visibility.
    ui->btn_addLesson2->hide();
    ui->btn_addLessonWidget->hide();
    ui->btn_addLessonWidget_empty->hide();
}

// A one-shot wait for the engine to announce exactly this course. The connection is kept in a
// member so that setCourse can drop it when the page moves on or reloads.
void CourseDetailWidget::followCourseAdded(quint64 schoolId, quint64 courseId)
{
    m_courseAddedWait = connect(CourseEngine::instance(), &CourseEngine::signalCourseAdded, this,
                                [this, schoolId, courseId](quint64 addedSchool, quint64 addedCourse) {
                                    if (addedSchool != schoolId || addedCourse != courseId)
                                        return;
                                    // Disconnected before the reload, which may set up a new wait
                                    // in the same member. Qt holds the functor while it runs, so
                                    // the captured ids stay valid after the disconnect.
                                    QObject::disconnect(m_courseAddedWait);
                                    setCourse(schoolId, courseId);
                                });
}

bool CourseDetailWidget::showsCourse(quint64 schoolId, quint64 courseId) const
{
    return schoolId == m_schoolId && courseId == m_courseId;
}

// Requests the course record and, when it arrives, decides whether lessons can be added. The ids
// are captured so that the answer can be compared with the course shown by then.
void CourseDetailWidget::setCourseInfo(quint64 schoolId, quint64 courseId)
{
    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    AsyncFuture::observe(CourseEngine::instance()->getCourseInfo(schoolId, courseId, false))
        .subscribe(this, [this, schoolId, courseId](const CourseInfoPtr &record) {
            // The record of a course shown before must not decide the controls of this one.
            if (!showsCourse(schoolId, courseId))
                return;
            m_courseInfo = record;
            if (m_bubbleTip)
                m_bubbleTip->hide();
            m_delegate->resetBubbleTipPosition();

            // Two gates in turn: expiry, then the user's role. An expireTime of 0 means no expiry,
            // and the boundary counts as expired: with expireTime 1000 and server time 1000 adding
            // is refused. A null record passes this gate and is refused by
            // checkAddLessonPermission.
            bool allowed = true;
            if (record && record->expireTime != 0
                && record->expireTime <= CoreEngine::instance()->getServerTimeSecs())
                allowed = false;
            if (allowed) {
                const ClusterInfoPtr cluster =
                    ContactsEngine::instance()->getClusterInfo(ClusterID(courseId, 0), false);
                // The cluster's setting wins over the course record's, but only if the current
                // user is valid in the cluster and it carries the course attribute. If the record
                // says teachers may add and such a cluster says they may not, teacherCanAdd is
                // false.
                const bool fromCluster = cluster && cluster->isValid(CoreEngine::instance()->getCurrentUid())
                                         && cluster->hasCourseAttr();
                const bool teacherCanAdd = fromCluster ? cluster->teacherCanAddLesson()
                                                       : (record && record->teacherCanAddLesson());
                allowed = checkAddLessonPermission(record, teacherCanAdd);
            }
            ui->btn_addLesson2->setVisible(allowed);
            ui->btn_addLessonWidget->setVisible(allowed);
            ui->btn_addLessonWidget_empty->setVisible(allowed);
            ui->page_empty->setCanAddLesson(allowed);
        });
}

// Decides by role whether the add buttons are visible, and records two facts for later:
// m_teacherNotAllowed for the click and m_mayShare for the bubble text. teacherCanAddLesson does
// not affect the result. A teacher who is not the owner and lacks that right still gets true, sees
// the button, and is told why on clicking; an owner in the same course has m_teacherNotAllowed
// false.
bool CourseDetailWidget::checkAddLessonPermission(const CourseInfoPtr &record, bool teacherCanAddLesson)
{
    if (!record || record->courseType != CourseTypeOrdinary)
        return false;
    const quint64 uid = CoreEngine::instance()->getCurrentUid();
    const ClusterID clusterId(record->courseId, 0);
    const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(clusterId, false);
    // Only a cluster that is known and does not hold the user as valid refuses. A cluster missing
    // from the cache leaves the decision to the roles below.
    if (cluster && !cluster->isValid(uid))
        return false;
    const bool isTeacher = ContactsEngine::instance()->isClusterTeacher(uid, clusterId);
    const bool isOwner = record->ownerUid == uid;
    m_teacherNotAllowed = isTeacher && !isOwner && !teacherCanAddLesson;
    m_mayShare = isTeacher || isOwner;
    return isTeacher || isOwner;
}

// Picks one of three pages: the empty tip, the embedded detail for a public course, or the tree
// with its progress bar. In the first two cases the model is not touched and keeps its former rows
// out of sight.
void CourseDetailWidget::setCourseLessonList(quint64 schoolId, quint64 courseId)
{
    const QVector<SnapshotLessonPtr> lessons = CourseEngine::instance()->courseLessons(schoolId, courseId, true);
    if (lessons.isEmpty()) {
        ui->widget_progress->hide();
        ui->stackedWidget->setCurrentWidget(ui->page_empty);
        return;
    }
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(this, QStringLiteral("QWidget_CourseDetailWidget"), true);

    if (isPublicCourse()) {
        style->applyCurrentStyle(this, QStringLiteral("QWidget_NormalWhiteBg_NoneBorder2"), true);
        ui->widget_progress->hide();
        ui->stackedWidget->setCurrentWidget(ui->page_public);
        auto *detail = qobject_cast<PublicLessonDetailDialog *>(m_publicLessonDetail.data());
        // The detail is built on the first public course and reused for later ones, which only
        // call initLesson. The layout belongs in this branch because a widget accepts just one,
        // and page_public outlives the course being shown.
        if (!detail) {
            detail = qobject_cast<PublicLessonDetailDialog *>(PublicLessonDetailDialog::createDetailDialog(
                lessons.first(), PublicLessonDetailDialog::EmbeddedScene, this));
            m_publicLessonDetail = detail;
            detail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            detail->changeContentStyle();
            detail->initFromType(objectName() == QLatin1String(MainPageObjectName) ? FromTypeMainCourseDetail
                                                                                   : FromTypeCourseDetail);
            auto *layout = new QHBoxLayout(ui->page_public);
            layout->setSpacing(0);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(detail);
        }
        ui->gridLayout_courseMainWidget->setContentsMargins(0, 0, 0, 0);
        detail->initLesson(lessons.first());
        return;
    }

    // The public branch sets the same margins to 0, so they have to be restored here when the page
    // changes from a public course to an ordinary one.
    ui->gridLayout_courseMainWidget->setContentsMargins(0, 20, 0, 0);
    ui->widget_progress->show();
    ui->stackedWidget->setCurrentWidget(ui->page_lessons);
    CourseEngine *engine = CourseEngine::instance();
    const int total = lessons.size();
    // Progress counts the lessons that have begun, so those in progress count as well as those
    // closed. With 10 lessons of which 4 have not started, the labels read 6 and 10 and the bar
    // stands at 6 of 10.
    const int notStarted = int(std::count_if(lessons.cbegin(), lessons.cend(), [engine](const SnapshotLessonPtr &l) {
        return engine->lessonStatus(l) == LessonStatusNotStarted;
    }));
    ui->label_progressNum->setNum(total - notStarted);
    ui->label_total->setNum(total);
    // The maximum goes first because QProgressBar ignores a value outside its range: 6 would be
    // lost while the maximum is still 5 from a shorter course. The list is not empty here, so the
    // bar does not get a maximum of 0.
    ui->progressBar->setMaximum(total);
    ui->progressBar->setValue(total - notStarted);
    m_model->setCourse(lessons);
    ui->treeView->scrollToTop();
    // New rows start collapsed in a QTreeView, so this has to follow the model's setCourse or the
    // lessons would stay hidden under their state groups.
    ui->treeView->expandAll();
}

void CourseDetailWidget::updateCourseVideoPlaybackInfo()
{
    RecordProgressInfoManager::instance()->requestPlaybackData(m_schoolId, m_courseId);
}

void CourseDetailWidget::onUpdateCourse(qulonglong schoolId, qulonglong courseId)
{
    if (schoolId == m_schoolId && courseId == m_courseId)
        setCourse(schoolId, courseId);
}

// isVisible is also false while a parent of the page is hidden, so a page in the background skips
// row updates. onUpdateCourse has no such test and reloads even then.
void CourseDetailWidget::onUpdateLesson(qulonglong schoolId, qulonglong courseId, qulonglong lessonId)
{
    if (!ui->page_detail->isVisible() || schoolId != m_schoolId || courseId != m_courseId)
        return;
    m_model->updateLesson(lessonId);
}

void CourseDetailWidget::onCourseRemove(qulonglong schoolId, qulonglong courseId)
{
    // Zero ids take the branch of setCourse that shows the blank page.
    if (schoolId == m_schoolId && courseId == m_courseId)
        setCourse(0, 0);
}

// The sender is the delegate, whose parent is this widget, so the name compared is this widget's
// own. It has to be called within a slot run by the delegate's signal: without a sender the result
// falls back to FromTypeCourseDetail, and giving the delegate another parent would change the
// result.
int CourseDetailWidget::fromType() const
{
    const QObject *from = sender();
    const QObject *owner = from ? from->parent() : nullptr;
    return owner && owner->objectName() == QLatin1String(MainPageObjectName) ? FromTypeMainCourseDetail
                                                                             : FromTypeCourseDetail;
}

void CourseDetailWidget::onEnterClassroom(const SnapshotLessonPtr &lesson)
{
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, fromType());
}

void CourseDetailWidget::onEnterPrepareClassroom(const SnapshotLessonPtr &lesson)
{
    emit ImSignalObject::instance()->signalEnterPrepareClassroom(lesson, fromType());
}

void CourseDetailWidget::onEditLessonClicked(const SnapshotLessonPtr &lesson)
{
    emit ImSignalObject::instance()->signalViewClicked(lesson, fromType());
}

void CourseDetailWidget::onStudyReportClicked(const SnapshotLessonPtr &lesson)
{
    emit ImSignalObject::instance()->signalStudyReportClicked(lesson, fromType(), QSharedPointer<OpaqueCommonPod>());
    trackForClicked(lesson, QStringLiteral("教学报告"));
}

void CourseDetailWidget::onEvaluateClicked(const SnapshotLessonPtr &lesson)
{
    emit ImSignalObject::instance()->signalEvaluateClicked(lesson, fromType());
    trackForClicked(lesson, QStringLiteral("课后评价"));
}

void CourseDetailWidget::onPlaybackClicked(const SnapshotLessonPtr &lesson)
{
    emit ImSignalObject::instance()->signalPlaybackClicked(lesson, fromType(), QSharedPointer<OpaqueCommonPod>());
    trackForClicked(lesson, QStringLiteral("录课回放"));
}

// Sends the tracking event for a click in two stages: what is known now is collected at once, then
// the lesson's name is awaited. The ids are thus those of the course shown at the click, even if
// the page moves on before the name arrives.
void CourseDetailWidget::trackForClicked(const SnapshotLessonPtr &lesson, const QString &operationType)
{
    if (!lesson)
        return;
    QMap<QString, QVariant> params;
    params.insert(QStringLiteral("operation_type"), operationType);
    const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(ClusterID(m_courseId, 0), false);
    if (cluster) {
        // class_role is left out of the event when the cluster or the user's membership is not in
        // the cache.
        if (const ClusterMemberInfoPtr member = cluster->getMember(CoreEngine::instance()->getCurrentUid())) {
            params.insert(QStringLiteral("class_role"),
                          CourseTrackUtil::getClassRole(member->lessonIdentity(), cluster->ownerUID()));
        }
    }
    params.insert(QStringLiteral("user_type"), CourseTrackUtil::getUserType(lesson->role));
    params.insert(QStringLiteral("lesson_id"), lesson->lessonId);
    params.insert(QStringLiteral("class_id"), lesson->lessonId);
    params.insert(QStringLiteral("course_id"), m_courseId);
    params.insert(QStringLiteral("school_id"), m_schoolId);
    AsyncFuture::observe(CourseEngine::instance()->getLessonInfo(lesson))
        .subscribe(this, [params](const LessonInfoPtr &info) mutable {
            // A missing record costs only the name; the event is still sent. The lambda is mutable
            // because it adds to its own copy of the parameters. If the widget is destroyed first,
            // the subscription ends and nothing is sent.
            if (info)
                params.insert(QStringLiteral("lesson_name"), info->name);
            NuvTrack::instance()->track(QStringLiteral("ClassLessonList"), params);
        });
}

void CourseDetailWidget::onKeJianBanShuClicked(const SnapshotLessonPtr &lesson)
{
    if (!lesson)
        return;
    QWidget *mainWindow = NuvUtils::getSettledMainWindow();
    // Before the page's own request has answered, the engine's cached record stands in.
    const CourseInfoPtr course = m_courseInfo ? m_courseInfo : CourseEngine::instance()->courseInfo(lesson->courseId);
    // A refused click shows a popup message and returns before the tracking call, so the event
    // counts only clicks that went on to open the page.
    if (KeJianBanShuModel::shouldTipYiChuStuCannotWatch(lesson, course)) {
        SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_BanJiJieSanOrNiYiLiKaiCanNotViewContent"), mainWindow, 0);
        return;
    }
    ClassDetailUtils::showKeJianBanShuWebPage(lesson->schoolId, lesson->courseId, lesson->lessonId,
                                              QPointer<QObject>(mainWindow), mainWindow, 544, 690);
    trackForClicked(lesson, QStringLiteral("板书课件"));
}

void CourseDetailWidget::onShowStudentList(const SnapshotLessonPtr &lesson, QPoint point)
{
    if (!lesson)
        return;
    auto *list = new ListenerListWidget(this);
    m_listenerList = list;
    // The answer belongs to the popup of this click: a later click's popup never gets it, and a
    // popup closed meanwhile (it deletes itself) gets nothing.
    const QPointer<ListenerListWidget> forThisClick(list);
    const quint64 courseId = lesson->courseId;
    AsyncFuture::observe(CourseEngine::instance()->getLessonListeners(lesson->schoolId, lesson->courseId,
                                                                     lesson->lessonId, false))
        .subscribe(this, [forThisClick, courseId](const LessonListenerMap &listeners) {
            if (forThisClick)
                forThisClick->setUserList(courseId, listeners);
        });
    // The list opens straight away with a fresh map and is filled when the request answers, so a
    // slow network does not delay the popup.
    list->setUserList(courseId, LessonListenerMap::create());

    // The point is in viewport coordinates, while the height it is compared with is that of the
    // whole tree view, so it is converted by way of global coordinates. In a tree 500 high the
    // limit is 300: a click at 350 opens the list upwards, one at 250 downwards.
    const QPoint global = ui->treeView->viewport()->mapToGlobal(point);
    const QPoint local = ui->treeView->mapFromGlobal(global);
    const int direction = local.y() > ListOpensUpwardsFrom * ui->treeView->rect().height()
                              ? ListenerListWidget::DirectionAbove
                              : ListenerListWidget::DirectionBelow;
    list->showWidget(global, direction);
}

void CourseDetailWidget::onPlaybackBottonHoverEnter(const SnapshotLessonPtr &lesson, QPoint point,
                                                    bool isDecodeing, int value)
{
    Q_UNUSED(lesson)
    if (!m_lessonCardPopup) {
        m_lessonCardPopup = new LessonCardPopupArrowWidget(this);
        connect(m_lessonCardPopup, &LessonCardPopupArrowWidget::signal_hide, this,
                &CourseDetailWidget::slot_hideLessonCard);
    }
    // The popup is a child of this widget, so the point is converted from tree view to widget
    // coordinates. Progress is set before the popup appears, which keeps the previous lesson's
    // value from showing.
    const QPoint local = mapFromGlobal(ui->treeView->mapToGlobal(point));
    m_lessonCardPopup->setProgressVisible(isDecodeing);
    m_lessonCardPopup->setProgress(value);
    m_lessonCardPopup->popup(local);
}

void CourseDetailWidget::onPlaybackBottonHoverLeave(const SnapshotLessonPtr &lesson)
{
    Q_UNUSED(lesson)
    slot_hideLessonCard();
}

void CourseDetailWidget::onStudyReportBottonHoverEnter(const SnapshotLessonPtr &lesson, QPoint point, int value)
{
    Q_UNUSED(lesson)
    if (!m_reportPopup) {
        m_reportPopup = new LessonReportPopupWidget(this);
        connect(m_reportPopup, &LessonReportPopupWidget::signal_hide, this,
                &CourseDetailWidget::slot_hideLessonReportPopup);
    }
    const QPoint local = mapFromGlobal(ui->treeView->mapToGlobal(point));
    m_reportPopup->setProgress(value);
    // The value is the popup's width less 80, for example 220 for a width of 300. It is worked out
    // on each call, so it follows a change in width.
    m_reportPopup->setCutHeadYPos(m_reportPopup->width() - 80);
    m_reportPopup->popup(local);
}

void CourseDetailWidget::onStudyReportBottonHoverLeave(const SnapshotLessonPtr &lesson)
{
    Q_UNUSED(lesson)
    slot_hideLessonReportPopup();
}

void CourseDetailWidget::slot_hideLessonCard()
{
    if (m_lessonCardPopup)
        m_lessonCardPopup->hide();
}

void CourseDetailWidget::slot_hideLessonReportPopup()
{
    if (m_reportPopup)
        m_reportPopup->hide();
}

// Starts adding a lesson. The number of existing lessons is needed for the suggested name, so the
// rest runs when that count arrives.
void CourseDetailWidget::on_btn_addLesson_clicked()
{
    if (m_teacherNotAllowed) {
        ThemeMessageBox<1>::information(this, NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        qtTrId("ID_Course_Create_Kejie_TeacherNotAllowedCreateTip"), QMessageBox::Ok,
                                        QMessageBox::NoButton);
        return;
    }
    // The sender has to be read now, because inside the subscriber it would no longer name the
    // button. Only tracking uses the result.
    const bool fromPlus = sender() == ui->btn_addLesson2;
    const quint64 schoolId = m_schoolId;
    const quint64 courseId = m_courseId;
    AsyncFuture::observe(CourseEngine::instance()->getLessonCount(schoolId, courseId))
        .subscribe(this, [this, schoolId, courseId, fromPlus](int count) {
            // A count that comes after the page moved to another course belongs to no click here.
            if (!showsCourse(schoolId, courseId))
                return;
            const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(ClusterID(courseId, 0), false);
            QString name = CourseEngine::instance()->courseName(courseId);
            if (name.isEmpty() && cluster)
                name = cluster->name();
            qCInfo(nuvCourseLog) << "courseName" << name;
            // The suggested name is the course name plus the next number: a course "Maths" with 4
            // lessons gives "Maths - 5". The cluster's name steps in when the engine has none. If
            // the school setting is already cached, the window or the warning comes from within
            // this call, before the tracking below.
            createLesson(name + QStringLiteral(" - ") + QString::number(count + 1));

            const QString buttonName = fromPlus ? QStringLiteral("加号") : QStringLiteral("添加课节");
            NuvTrack::instance()->setCreateClassroomForwardPage(buttonName);
            const quint64 uid = CoreEngine::instance()->getCurrentUid();
            QString classRole = QStringLiteral("学生");
            if (cluster) {
                if (const ClusterMemberInfoPtr member = cluster->getMember(uid)) {
                    const int identity = member->lessonIdentity();
                    if (identity == ClusterMemberInfo::LessonIdentityTeacher
                        || identity == ClusterMemberInfo::LessonIdentityAssistant)
                        classRole = QStringLiteral("老师");
                    else if (identity == ClusterMemberInfo::LessonIdentityAuditor)
                        classRole = QStringLiteral("旁听生");
                }
                // Tested outside the member lookup and after it, so ownership overrides the
                // member's identity and also applies when the owner has no member entry. With no
                // cluster the role stays at the student default.
                if (cluster->ownerUID() == uid)
                    classRole = QStringLiteral("班主任");
            }
            QMap<QString, QVariant> params;
            params.insert(QStringLiteral("button_name"), buttonName);
            params.insert(QStringLiteral("class_role"), classRole);
            NuvTrack::instance()->track(QStringLiteral("ClickAddClassroom"), params);
            qCInfo(nuvCourseLog) << "NuvTrack ClickAddClassroom:" << uid << fromPlus;
        });
}

// Opens the add window now if the school setting is cached; otherwise onGetSchoolSettingFinished
// carries on. Flag and name are stored before the lookup for that later slot. A second call while
// waiting replaces the name and restarts the guard time.
void CourseDetailWidget::createLesson(const QString &name)
{
    m_guardTimer->stop();
    m_guardTimer->start();
    m_waitingForSchoolSetting = true;
    m_defaultLessonName = name;
    if (const std::shared_ptr<Org::SchoolSettingInfo> setting =
            Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false)) {
        // Lowered before the setting is acted on, so that an answer arriving while the window or
        // warning is up does not start a second one.
        m_waitingForSchoolSetting = false;
        disposeSchoolSetting(setting);
    }
}

// The end of both ways, cached and awaited. The guard stops first, or its warning could appear on
// top of the form. A null setting is treated like a school that does not allow adding.
void CourseDetailWidget::disposeSchoolSetting(const std::shared_ptr<Org::SchoolSettingInfo> &setting)
{
    m_guardTimer->stop();
    if (setting && setting->isAllowClientAddClass()) {
        showAddLessonWindow(m_schoolId, m_courseId, m_defaultLessonName);
        return;
    }
    ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                qtTrId("ID_ClusterInfo_NotAvailableOnYourSchool"), QMessageBox::Ok,
                                QMessageBox::NoButton);
}

// The manager is shared, so answers asked for elsewhere arrive here as well. The school id and the
// waiting flag together let through only an answer that an add click is waiting for.
void CourseDetailWidget::onGetSchoolSettingFinished(qulonglong schoolId, int networkError, int errorNo,
                                                    const QString &errorString)
{
    Q_UNUSED(errorString)
    if (schoolId != m_schoolId || !m_waitingForSchoolSetting)
        return;
    // Lowered on success and failure alike, so one click uses up one answer.
    m_waitingForSchoolSetting = false;
    // A failed answer leaves the guard timer running: its warning tells the user.
    if (!NuvUtils::isReplySuccess(networkError, errorNo))
        return;
    if (const std::shared_ptr<Org::SchoolSettingInfo> setting =
            Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false))
        disposeSchoolSetting(setting);
}

// Runs only if disposeSchoolSetting has not stopped the timer within the guard time.
void CourseDetailWidget::onGuardTimeout()
{
    // The setting is late or failed. The page still waits: a setting that comes later opens the
    // window all the same.
    ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                qtTrId("ID_CreateCourse_ServiceErrorBetterRetry"), QMessageBox::Ok,
                                QMessageBox::NoButton);
}

// Creates the bubble on the first request to show it and reuses it afterwards; a hide request
// before that has nothing to do.
void CourseDetailWidget::updateBubbleTipWidget(const QPoint &pos, const QString &text, bool isHide,
                                               bool teacherForLesson)
{
    Q_UNUSED(text)
    Q_UNUSED(teacherForLesson)
    if (!m_bubbleTip && isHide)
        return;
    if (!m_bubbleTip) {
        auto *bubble = new ArrowBubbleTextButtonWidget(ui->treeView->viewport(), 20, 10, 226, 116, 10,
                                                       QColor(0x4EE06E), ArrowBubbleTextButtonWidget::ArrowTop,
                                                       BubbleArrowOffset, 0, false, 0, 10, QColor());
        m_bubbleTip = bubble;
        connect(bubble, &ArrowBubbleTextButtonWidget::signalBottomBtnClicked, this, [this](QPushButton *) {
            m_model->onClickedNotShowKeJianBanShuBubbleTip();
            if (m_bubbleTip)
                m_bubbleTip->hide();
        });
        bubble->setVerticalSizePolicy(QSizePolicy::Expanding);
        bubble->setObjectName(QStringLiteral("kejieListKeJianBanShuBubble"));
        bubble->setComposedFixedWidth();
        bubble->setRootLayoutContentMargins(16, 22, 16, 12);
        bubble->setBottomBtnText(qtTrId("ID_Ok_d"));
        // Sizing waits until control is back in the event loop, because the height depends on the
        // text, which is set further down in this same call. The member is tested again since the
        // bubble may be gone by then.
        QTimer::singleShot(1, this, [this] {
            if (!m_bubbleTip)
                return;
            m_bubbleTip->adjustHeightByTxtLabelContent(BubbleTextWidth);
            QPushButton *ok = m_bubbleTip->getBottomDefaultBtn();
            ok->setFixedSize(NuvUtils::getTextPixelLength(qtTrId("ID_Ok_d"), ok->font()) + 16, 28);
        });
    }
    // Chosen on each call and not at creation, because m_mayShare is worked out again when a
    // course record arrives.
    m_bubbleTip->setText(m_mayShare ? qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_GeneratedCanViewShare")
                                    : qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_GeneratedCanView"));
    if (isHide) {
        m_bubbleTip->hide();
        return;
    }
    // The arrow was created at the same offset from the left that is subtracted here, so its tip
    // lands on pos.x(). For pos (500, 40) the bubble's corner goes to (300, 70), in viewport
    // coordinates.
    m_bubbleTip->move(pos.x() - BubbleArrowOffset, pos.y() + BubbleBelowIcon);
    m_bubbleTip->show();
    m_bubbleTip->raise();
}

// Once the pointer has left, no further mouse move over the tree would take the tip away.
// hideEvent does the same for a page hidden under a resting pointer.
void CourseDetailWidget::leaveEvent(QEvent *event)
{
    m_arrowTip.hide();
    QWidget::leaveEvent(event);
}

void CourseDetailWidget::hideEvent(QHideEvent *event)
{
    m_arrowTip.hide();
    QWidget::hideEvent(event);
}

// A QWidget subclass does not paint a style sheet background by itself; drawing PE_Widget through
// the style makes it appear.
void CourseDetailWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Watches the tree's viewport to drive hover on the lesson cards, for which it needs just mouse
// moves and the leave event.
bool CourseDetailWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!ui || watched != ui->treeView->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Leave)
        return QWidget::eventFilter(watched, event);

    // Off the lesson cards no row is hovered and the tip goes.
    if (!CommonViewUtils::forwardHoverToDelegate(ui->treeView, event))
        m_arrowTip.hide();
    // The base implementation returns false, so the event is observed and not swallowed, and the
    // tree view still handles it.
    return QWidget::eventFilter(watched, event);
}
