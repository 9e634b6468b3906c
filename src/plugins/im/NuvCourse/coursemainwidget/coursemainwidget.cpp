/*
 * Switches a page between a lesson calendar and a list of all courses, and carries out what is
 * clicked on a lesson or on the create buttons. A lesson action takes a lesson snapshot, returns
 * at once on a null one, asks an engine for what is missing and shows a window when the answer
 * arrives. Creating a class or public class is a chain: the school list, then a top folder for
 * each wanted school, then the dialog. A sequence number, zero when idle, ties replies and retries
 * to the click that started them. The role of the last lesson acted on is kept as shared state for
 * report replies that bring none.
 */
#include "coursemainwidget.h"
#include "ui_coursemainwidget.h"
#include "coursemainrequests.h"
#include "nuvcourselog/nuvcourselog.h"
#include "LessonEval/summaryafterclassstudent.h"
#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "TrialClassroomCreateDialog/trialclassroomcreatedialog.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "blackboardsaveandshare/summaryafterclassdlg.h"
#include "courseutils/courseutils.h"
#include "createcoursewidget/createcoursewidget.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/classdetailutils.h"
#include "lessoneditbase/lessondetaildialoghelper.h"
#include "lessonreportwidget/lessonreportwidget.h"
#include "publiclessoneditdialog/publiclessoneditdialog.h"
#include "videolistdialog/videolistdialog.h"
#include "NuvCommon/imagepreview.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/coursetrackutil.h"
#include "NuvCourseEngine/lessonevaluateinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonstudyreport.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/iclassroommgr.h"
#include "NuvUtils/lessonrecordinfopod.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvdialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "asyncfuture/asyncfuture.h"
#include "extensionsystem/extension.h"

#include "WebProxyEngine/webproxyerror.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>

using namespace NuvEngine;

namespace {

// Tab switches and lesson buttons share these two event names. The tab_name parameter tells them
// apart, so a new action needs a distinct tab name rather than a new event.
const char AllCoursesEvent[] = "ClassScheduleCardAllCoursesClick";
const char CalendarEvent[] = "ClassScheduleCardCourseCalendarClick";

// Fixed text rather than a translated id, so tracked values stay the same whatever language the
// page shows. The same string also serves as forward_page and current_page, which keeps those
// values equal to the tab name.
QString calendarTabName()
{
    return QStringLiteral("课程日历");
}

QString allCoursesTabName()
{
    return QStringLiteral("全部课程");
}

// Two values only: a type that is not the public one is reported as a standard classroom,
// including types added later.
QString lessonTypeText(quint16 classType)
{
    return classType == ServerProxy::ClassTypePublic ? QStringLiteral("公开课") : QStringLiteral("标准教室");
}

// Only the ended and not-started states are tested; whatever other value arrives is reported as in
// progress.
QString lessonStateText(quint8 state)
{
    if (state == LessonStateEnded)
        return QStringLiteral("已结束");
    if (state == LessonStateNotStarted)
        return QStringLiteral("未开始");
    return QStringLiteral("进行中");
}

// Report addresses carry the user's ticket in their query: logged without it.
QString withoutQuery(const QUrl &url)
{
    // Scheme, host, port and path remain, which is enough to see which page was opened. The
    // fragment and user info go as well, since they can carry credentials just like the query.
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

// Milliseconds since the epoch of the last create click, on the core engine's clock.
qint64 s_createClickTime = 0;

// The summary actions accept these lesson types only.
bool isSummaryLessonType(quint16 type)
{
    // Checked once in withSummaryData, before any request is sent: type 3 goes on, while type 2 or
    // 5 ends there without a message.
    return type == 1 || type == 3 || type == 4 || type == 6;
}

} // namespace

// The order matters: the course utilities come before the form, the form before the connections,
// and the connections before the first tab is checked. The spinner is built last.
CourseMainWidget::CourseMainWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CourseMainWidget)
{
    // The child pages the form builds look the instance up while they are constructed.
    CourseUtils::createInstance(this);
    ui->setupUi(this);

    // Both buttons report to the same handler, which ignores the signal of the button being
    // unchecked, so one switch of tabs is handled once.
    connect(ui->btn_calendar, &QAbstractButton::toggled, this, [this](bool checked) { onPageToggled(checked, true); });
    connect(ui->btn_all, &QAbstractButton::toggled, this, [this](bool checked) { onPageToggled(checked, true); });
    // The handlers are connected by now, so if this changes the button's state it also runs
    // onPageToggled and selects the calendar page.
    ui->btn_calendar->setChecked(true);
    ui->btn_calendar->setUnderLineSize(QSize(64, 2), true);
    ui->btn_all->setUnderLineSize(QSize(64, 2), true);
    ui->btn_calendar->setText(qtTrId("ID_course_LessonCalendar"));
    ui->btn_all->setText(qtTrId("ID_All_AllCourses"));

    setLanguage(NuvSettings::instance()->getUiLocaleLang());

    // The calendar already has a selected date, for which no change signal will come, so the list
    // gets its first date by hand and later ones through the connection.
    ui->widget_list->setDate(ui->widget_calendar->selectedDate());
    connect(ui->widget_calendar, &CalendarWidget::selectedDateChanged, ui->widget_list, &DateLessonListWidget::setDate);

    ui->widget_courseDetail->setEmbedInGroup(false);
    // Qt runs slots of one signal in the order they were connected. The detail page therefore has
    // its new course before the next connection refreshes the playback information; swapped, the
    // refresh would run against the previous course.
    connect(ui->widget_allCourse, &CourseListWidget::signalCourseSelected, ui->widget_courseDetail,
            QOverload<qulonglong, qulonglong>::of(&CourseDetailWidget::setCourse));
    connect(ui->widget_allCourse, &CourseListWidget::signalCourseSelected, ui->widget_courseDetail,
            &CourseDetailWidget::updateCourseVideoPlaybackInfo);

    // Queued, so the handler runs from the event loop after the manager has finished emitting, not
    // in the middle of its work.
    connect(Org::SchoolSettingManager::getInstance(), &Org::SchoolSettingManager::getSchoolSettingFinished, this,
            &CourseMainWidget::onGetSchoolSettingFinished, Qt::QueuedConnection);

    // The service may be absent. Then no start is recorded in m_startsAsked, and onEnterClassroom
    // relies on the course utilities alone to hold back repeated clicks.
    m_classRoomService = Extension::findObject<IClassRoomMgr>();
    if (m_classRoomService) {
        // Any answer ends the wait; a start still under way is then held by CourseUtils.
        connect(m_classRoomService, &IClassRoomMgr::startupClassroomResponse, this,
                [this](quint64, quint64 lessonId, uint) { m_startsAsked.remove(lessonId); });
    }

    // startLoading and stopLoading use the spinner directly, so it has to exist before the page
    // can be used.
    initLoadingWidget();
}

CourseMainWidget::~CourseMainWidget()
{
    delete ui;
    // The add-public-class view sits in a window of its own, which would stay open empty.
    delete m_publicClassAddWindow.data();
    // If deleting the window has taken the view with it, the guarded pointer is null by now and
    // this delete does nothing. Otherwise the view is freed here.
    delete m_publicClassAddView.data();
}

// Also called by the constructor, so it may touch only what setupUi has built. The spinner does
// not exist yet at that first call.
void CourseMainWidget::setLanguage(const QLocale &locale)
{
    setLocale(locale);
    ui->widget_calendar->setLanguage(locale);
    ui->widget_list->setLanguage(locale);
    ui->retranslateUi(this);
    // The form's source texts are placeholders: the text ids win.
    ui->btn_calendar->setText(qtTrId("ID_course_LessonCalendar"));
    ui->btn_all->setText(qtTrId("ID_All_AllCourses"));
}

void CourseMainWidget::setServiceType(ServiceType type, bool flag)
{
    m_serviceType = type;
    m_serviceTypeFlag = flag;
}

// The page follows the state of btn_calendar, not the button that sent the signal, so the method
// can also be called without a click to bring the page in line. Pass false for toggled in that
// case, and no click is recorded.
void CourseMainWidget::onPageToggled(bool bChecked, bool toggled)
{
    if (!bChecked)
        return;
    if (ui->btn_calendar->isChecked()) {
        ui->stackedWidget->setCurrentIndex(CalendarPage);
        if (toggled)
            NuvTrack::instance()->track(QLatin1String(CalendarEvent), {{QStringLiteral("tab_name"), calendarTabName()}});
    } else {
        ui->stackedWidget->setCurrentIndex(AllCoursesPage);
        if (toggled)
            NuvTrack::instance()->track(QLatin1String(AllCoursesEvent), {{QStringLiteral("tab_name"), allCoursesTabName()}});
    }
}

// The short form counts as a user's click and records the event.
void CourseMainWidget::onPageToggled(bool bChecked)
{
    onPageToggled(bChecked, true);
}

// fromType is a set of bits, and the course detail bit is tested first: with both bits set, only
// the all-courses event is sent. A source with neither bit records nothing. With calendarToo
// false, as onViewClicked passes it, a click in the date list is left out as well.
void CourseMainWidget::trackPageEvent(int fromType, const QString &tabName, const QString &logWord, bool calendarToo)
{
    const QMap<QString, QVariant> params{{QStringLiteral("tab_name"), tabName}};
    if (fromType & FromMainCourseDetail) {
        NuvTrack::instance()->track(QLatin1String(AllCoursesEvent), params);
        qCInfo(nuvCourseLog).noquote() << "NuvTrack" << AllCoursesEvent << logWord;
    } else if (calendarToo && (fromType & FromDateLessonList)) {
        NuvTrack::instance()->track(QLatin1String(CalendarEvent), params);
        qCInfo(nuvCourseLog).noquote() << "NuvTrack" << CalendarEvent << logWord;
    }
}

// The hold is per lesson: while lesson 5 is starting, a second click on 5 is dropped but one on 6
// goes through. An open summary dialog is closed before that test, so even a dropped click closes
// it.
void CourseMainWidget::onEnterClassroom(const SnapshotLessonPtr &lesson, int fromType)
{
    if (!lesson)
        return;
    if (m_summaryDialog)
        m_summaryDialog->close();
    // A second click while the start is pending would start a second classroom: pending from the
    // click until the service answers, then while it reports the start under way.
    const bool asked = m_classRoomService && m_startsAsked.contains(lesson->lessonId);
    // Two sources are asked because they cover different spans: m_startsAsked the time until the
    // service answers, the course utilities the start that follows. A missing utilities instance
    // holds nothing back.
    if (asked || (CourseUtils::instance() && !CourseUtils::instance()->enterButtonEnabled(lesson->lessonId))) {
        qCInfo(nuvCourseLog) << "enter ignored: the start of lesson" << lesson->lessonId << "is pending";
        return;
    }
    // Without a service nobody would answer, and the lesson could never be entered again.
    if (m_classRoomService)
        m_startsAsked.insert(lesson->lessonId);
    // The id was inserted before this signal on purpose. If the service answers while the signal
    // is still being handled, the response handler finds the id and removes it; inserted
    // afterwards, it would remain and block the lesson.
    emit ImSignalObject::instance()->signalStartupClassroom(lesson->schoolId, lesson->lessonId, lesson->courseId,
                                                             RoomTypeClass, false, QString(),
                                                             QSharedPointer<OpaqueCommonPod>(), true);
    trackPageEvent(fromType, QStringLiteral("上课"), QStringLiteral("EnterClassroom"), true);
}

// The local classroom needs the lesson's name, which the snapshot does not supply here, so the
// start waits for the lesson record. The subscription is bound to this page and ends with it.
void CourseMainWidget::onEnterPrepareClassroom(const SnapshotLessonPtr &lesson, int fromType)
{
    if (!lesson)
        return;
    // The record may still be on its way: continue when it is there, never read a null one.
    AsyncFuture::observe(CourseEngine::instance()->getLessonInfo(lesson))
        .subscribe(this, [this, lesson, fromType](const LessonInfoPtr &info) {
            if (!info) {
                qCWarning(nuvCourseLog) << "prepare: no record of lesson" << lesson->lessonId;
                return;
            }
            emit ImSignalObject::instance()->signalStartupLocalClassroom(lesson->lessonId, lesson->courseId,
                                                                          lesson->schoolId, info->name, RoomTypeLocal,
                                                                          QSharedPointer<OpaqueCommonPod>());
            // Recorded after the start signal, so a click whose record could not be found is not
            // counted as a preparation.
            trackPageEvent(fromType, QStringLiteral("备课"), QStringLiteral("PrepareClass"), true);
        });
}

// Collects the tracking parameters first and opens the detail view last. Missing contact data
// makes the event less exact but does not keep the lesson from opening.
void CourseMainWidget::onViewClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    if (!lesson)
        return;
    trackPageEvent(fromType, QStringLiteral("课节-元素"), QStringLiteral("classElement"), false);
    // Stored for onLessonReportUrlFinished, which is given a report without a role.
    m_lessonRole = lesson->effectiveRole();

    QMap<QString, QVariant> params;
    params.insert(QStringLiteral("lesson_id"), QVariant::fromValue<quint64>(lesson->lessonId));
    params.insert(QStringLiteral("lesson_type"), lessonTypeText(lesson->lessonType));
    params.insert(QStringLiteral("lesson_state"), lessonStateText(lesson->state));
    // Used as it stands when the class is not found in the contacts.
    QString classRole = QStringLiteral("学生");
    if (const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(ClusterID(lesson->courseId, 0), false)) {
        // The current user may be missing from a class that is known. Identity 0 is then passed
        // together with the owner's id, instead of reading a null member.
        const ClusterMemberInfoPtr member = cluster->getMember(CoreEngine::instance()->getCurrentUid());
        classRole = CourseTrackUtil::getClassRole(member ? member->lessonIdentity() : 0, cluster->ownerUID());
    }
    params.insert(QStringLiteral("class_role"), classRole);
    params.insert(QStringLiteral("user_type"), CourseTrackUtil::getUserType(static_cast<LessonRole>(m_lessonRole)));
    // Here the date list bit is tested first, the reverse of trackPageEvent. A source with neither
    // bit leaves forward_page out of the event.
    if (fromType & FromDateLessonList)
        params.insert(QStringLiteral("forward_page"), calendarTabName());
    else if (fromType & FromMainCourseDetail)
        params.insert(QStringLiteral("forward_page"), allCoursesTabName());
    NuvTrack::instance()->track(QStringLiteral("EnterClassroomInfo"), params);

    // The click may come from a window other than the page's own, so the window under the pointer
    // becomes the parent of the detail view. If the pointer is over none of the application's
    // windows, the page itself is used.
    QWidget *parent = QApplication::topLevelAt(QCursor::pos());
    LessonDetailDialogHelper::viewLesson(lesson, parent ? parent : this, fromType);
}

void CourseMainWidget::onKeJianBanShuClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    Q_UNUSED(fromType)
    if (!lesson)
        return;
    QWidget *mainWindow = NuvUtils::getSettledMainWindow();
    // Every entry of the page asks the access tip first, as the course detail page does.
    if (KeJianBanShuModel::shouldTipYiChuStuCannotWatch(lesson, CourseEngine::instance()->courseInfo(lesson->courseId))) {
        SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_BanJiJieSanOrNiYiLiKaiCanNotViewContent"), mainWindow, 0);
        return;
    }
    ClassDetailUtils::showKeJianBanShuWebPage(lesson->schoolId, lesson->courseId, lesson->lessonId, mainWindow,
                                              mainWindow, 544, 690);
}

// Records the click, then asks for the report and hands the reply to showStudyReport. The click is
// therefore tracked even if no report can be shown.
void CourseMainWidget::onStudyReportClicked(const SnapshotLessonPtr &lesson, int fromType,
                                            const QSharedPointer<OpaqueCommonPod> &pod)
{
    if (!lesson)
        return;
    trackPageEvent(fromType, QStringLiteral("学习报告"), QStringLiteral("StudyReport"), true);
    m_lessonRole = lesson->effectiveRole();
    // A later click may change m_lessonRole before this report arrives: the reply keeps this one.
    const int lessonRole = m_lessonRole;
    QMap<QString, QVariant> params;
    // The same test on the same captured role decides the window title in showStudyReport, so the
    // tracked report type and the title agree.
    const bool teaching = NuvEngine::isTeachingRole(static_cast<LessonRole>(lessonRole));
    params.insert(QStringLiteral("report_type"), teaching ? QStringLiteral("教学报告") : QStringLiteral("学习报告"));
    params.insert(QStringLiteral("user_type"), CourseTrackUtil::getUserType(static_cast<LessonRole>(lessonRole)));
    params.insert(QStringLiteral("lesson_id"), QVariant::fromValue<quint64>(lesson->lessonId));
    params.insert(QStringLiteral("lesson_type"), lessonTypeText(lesson->lessonType));
    // Only the date list is told apart; a click from elsewhere is recorded under the lesson list
    // page.
    params.insert(QStringLiteral("current_page"),
                  (fromType & FromDateLessonList) ? calendarTabName() : QStringLiteral("课节列表页"));
    NuvTrack::instance()->track(QStringLiteral("EnterReport"), params);
    qCInfo(nuvCourseLog) << "NuvTrack EnterReport Teach/StudyReport";

    // A non-zero number in slot 1 selects the request that takes the pod; a null pod or a 0
    // selects the plain one. Slots have no fixed meaning across actions: playbackMessageParent
    // reads an object from slot 1. The pod goes on to showStudyReport in both cases.
    const bool forPod = pod && pod->value(1).toULongLong() != 0;
    const QFuture<LessonStudyReportPtr> future = forPod ? CourseEngine::instance()->lessonStudyReport(lesson, pod)
                                                        : CourseEngine::instance()->lessonStudyReport(lesson);
    AsyncFuture::observe(future).subscribe(this, [this, lesson, pod, lessonRole](const LessonStudyReportPtr &report) {
        showStudyReport(lesson, report, pod, lessonRole);
    });
}

void CourseMainWidget::onStudyReportClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    onStudyReportClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());
}

// No role comes with the report, so the one stored by the latest lesson action is used. The click
// path passes its own copy to showStudyReport instead.
void CourseMainWidget::onLessonReportUrlFinished(const SnapshotLessonPtr &lesson, const LessonStudyReportPtr &report,
                                                 const QSharedPointer<OpaqueCommonPod> &pod)
{
    showStudyReport(lesson, report, pod, m_lessonRole);
}

void CourseMainWidget::onLessonReportUrlFinished(const SnapshotLessonPtr &lesson, const LessonStudyReportPtr &report)
{
    onLessonReportUrlFinished(lesson, report, QSharedPointer<OpaqueCommonPod>());
}

// Three outcomes: a null report is only logged, an invalid one shows the error text it carries,
// and a valid one opens in a window of its own.
void CourseMainWidget::showStudyReport(const SnapshotLessonPtr &lesson, const LessonStudyReportPtr &report,
                                       const QSharedPointer<OpaqueCommonPod> &pod, int lessonRole)
{
    if (!report) {
        qCWarning(nuvCourseLog) << "bad report ptr";
        return;
    }
    if (!report->reportValid) {
        // Slot 3 may name the widget the message belongs to. With no pod, or no widget in that
        // slot, the box belongs to this page.
        QWidget *parent = pod ? pod->value(3).value<QWidget *>() : nullptr;
        ThemeMessageBox<1>::warning(parent ? parent : this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    report->errorString, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const QUrl url(report->studyReportUrl);
    qCInfo(nuvCourseLog).noquote() << "studyReportUrl--->" << withoutQuery(url);
    auto *window = new LessonReportWidget(lesson, nullptr, false);
    window->loadUrl(url);
    window->showCentered(this->window());
    const bool teaching = NuvEngine::isTeachingRole(static_cast<LessonRole>(lessonRole));
    window->setWindowTitle(teaching ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                                    : qtTrId("ID_ClusterInfoDisplay_LearningReport"));
    // Sent only when a report window was opened, while EnterReport is sent at the click. The
    // difference between the two is the clicks that led to no page.
    NuvTrack::instance()->track(QStringLiteral("BrowseCourseSchedulePageView"),
                                {{QStringLiteral("page_name"),
                                  teaching ? QStringLiteral("教学报告") : QStringLiteral("学习报告")}});
}

// Opens the evaluation web page in two steps: the address is requested here and the reply shown by
// onLessonEvaluateUrlFinished. The summary dialog is a separate path, through onEvaluationClicked.
void CourseMainWidget::onEvaluateClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    Q_UNUSED(fromType)
    if (!lesson)
        return;
    m_lessonRole = lesson->effectiveRole();
    AsyncFuture::observe(CourseEngine::instance()->lessonEvaluateInfo(lesson))
        .subscribe(this, [this, lesson](const LessonEvaluateInfoPtr &info) { onLessonEvaluateUrlFinished(lesson, info); });
}

// A null lesson or reply ends quietly. A reply marked invalid brings its own error text, which is
// shown instead of the page.
void CourseMainWidget::onLessonEvaluateUrlFinished(const SnapshotLessonPtr &lesson, const LessonEvaluateInfoPtr &info)
{
    if (!lesson || !info)
        return;
    if (!info->evaluateValid) {
        ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), info->errorString,
                                    QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const QUrl url(info->evaluateUrl);
    qCInfo(nuvCourseLog).noquote() << "Evaluate URL--->" << withoutQuery(url);
    auto *window = new LessonReportWidget(lesson, nullptr, true);
    window->loadUrl(url);
    window->setWindowTitle(qtTrId("ID_courseevalsingle_AfterClassEvaluation"));
    // The lesson's own role field decides, as the student's page is the smaller one.
    const QSize size = lesson->role == LessonRoleStudent ? QSize(448, 396) : QSize(688, 574);
    window->showFixedSizeCentered(this->window(), size);
}

// A plain QWidget subclass does not draw the background and border of its style sheet by itself.
// Handing PE_Widget to the style does that; without it those rules would have no effect on this
// page.
void CourseMainWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Brings the stacked page in line with the buttons on each show. The false keeps a mere appearance
// of the page from being tracked as a click.
void CourseMainWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onPageToggled(true, false);
}

// The top-level parent is looked up once, during construction, so the spinner belongs to the
// window the page had at that time.
void CourseMainWidget::initLoadingWidget()
{
    m_loadingWidget = new WaitingSpinnerWidget(NuvUtils::getTopLevelParentWidget(this), true, true);
    m_loadingWidget->setInnerRadius(4);
    m_loadingWidget->setLineLength(15);
    m_loadingWidget->setLineWidth(6);
    m_loadingWidget->setBorderRaius(4.0);
    m_loadingWidget->setOpacity(0.5);
}

// Stopping first makes a call during a running spin start afresh with the new text.
void CourseMainWidget::startLoading(QString Text)
{
    m_loadingWidget->stop();
    m_loadingWidget->setText(Text, false);
    m_loadingWidget->start();
}

// Starts are not counted: one call ends the spinner however many times startLoading ran before.
void CourseMainWidget::stopLoading()
{
    m_loadingWidget->stop();
    m_loadingWidget->hide();
    m_loadingWidget->update();
}

// The spinner goes before the box appears, so it does not keep turning behind the message. The
// create sequence is left untouched: a reply that arrives later is still handled.
void CourseMainWidget::loadingTimeOutSlot()
{
    stopLoading();
    ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                qtTrId("ID_course_RequestIsTimeout"), QMessageBox::Ok, QMessageBox::NoButton);
}

// The result of the request does not matter, as the wait is over either way. Settings can be
// fetched for several schools, and only the reply whose school id equals the current user id stops
// the spinner.
void CourseMainWidget::onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo,
                                                   const QString &errorString)
{
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorString)
    if (schoolId == CoreEngine::instance()->getCurrentUid())
        stopLoading();
}

// A negative delay becomes 0, so -5 means a retry on the next pass of the event loop. A retry
// already scheduled keeps its old delay.
void CourseMainWidget::setTopFolderRetryDelay(int msecs)
{
    m_topFolderRetryDelayMs = qMax(0, msecs);
}

// Fetches the listeners, then the lesson record, and calls next with both. It runs next at most
// once, with a record that is not null; the listeners may still be null, so next has to check
// them. Both waits are bound to this page, so next may use it without a guard of its own.
void CourseMainWidget::withSummaryData(const SnapshotLessonPtr &lesson,
                                       std::function<void(const LessonInfoPtr &, const LessonListenerMap &)> next)
{
    if (!lesson)
        return;
    m_lessonRole = lesson->effectiveRole();
    // The role has been stored by now, even for a lesson type that is refused here.
    if (!isSummaryLessonType(lesson->lessonType))
        return;
    AsyncFuture::observe(CourseEngine::instance()->getLessonListeners(lesson->schoolId, lesson->courseId,
                                                                      lesson->lessonId, false))
        .subscribe(this, [this, lesson, next](const LessonListenerMap &listeners) {
            // The record may still be on its way: wait for it rather than read a missing one.
            AsyncFuture::observe(CourseEngine::instance()->getLessonInfo(lesson))
                .subscribe(this, [lesson, listeners, next](const LessonInfoPtr &info) {
                    if (!info) {
                        qCWarning(nuvCourseLog) << "summary: no record of lesson" << lesson->lessonId;
                        return;
                    }
                    next(info, listeners);
                });
        });
}

void CourseMainWidget::onEvaluationClicked(const SnapshotLessonPtr &lesson)
{
    withSummaryData(lesson, [this, lesson](const LessonInfoPtr &info, const LessonListenerMap &listeners) {
        showEvaluationSummary(lesson, info, listeners);
    });
}

// A student gets a window for the own evaluation and needs only the number of students. Other
// roles get a dialog listing every student, which is why names are looked up for them alone.
void CourseMainWidget::showEvaluationSummary(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info,
                                             const LessonListenerMap &listeners)
{
    const QList<LessonListenerPtr> students =
        listeners ? listeners->values(LessonRoleStudent) : QList<LessonListenerPtr>();
    if (lesson->effectiveRole() == LessonRoleStudent) {
        auto *own = new SummaryAfterClassStudent(lesson->schoolId, info->lessonId, quint64(students.size()),
                                                 CourseEvalSingle::ShowTypeNormal, nullptr);
        // No pointer to this window is kept here, so it deletes itself when closed.
        own->setWindowModality(Qt::ApplicationModal);
        own->setAttribute(Qt::WA_DeleteOnClose);
        NuvModal::show(own);
        return;
    }
    std::vector<quint64> uids;
    uids.reserve(size_t(students.size()));
    for (const LessonListenerPtr &student : students)
        uids.push_back(student->uid);
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << lesson->courseId << "targets:" << uids.size();
    // One call covers all students rather than one call each. Whether names not yet known are
    // fetched depends on the lesson type.
    const ContactsEngine::NicknameMap nicknames = ContactsEngine::instance()->getClusterMemberNicknames(
        ClusterID(lesson->courseId, 0), uids, {}, false, CourseUtils::nicknamesFetchMissing(lesson->lessonType),
        false, false, false);
    std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> list;
    list.reserve(uids.size());
    // The dialog's list keeps the order of the listeners. A student without a nickname stays in it
    // with an empty name instead of being dropped, so the count below is the true number of
    // students.
    for (quint64 uid : uids) {
        BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA student;
        student.studentUid = uid;
        const auto name = nicknames.find(uid);
        if (name != nicknames.end())
            student.name = name->second;
        // Neutral starting values: nothing is marked and no award or star is given until the
        // dialog changes that.
        student.marked = false;
        student.presentStatus = BlackboardSaveAndShareOrEval::PresenceNone;
        student.awardNum = 0;
        student.starNum = 0;
        list.push_back(student);
    }
    qCInfo(nuvCourseLog) << "students size: " << list.size();
    // The limit is inclusive: exactly MaxEvaluationStudents still opens the dialog, one more does
    // not. Either refusal shows no message. Students have returned above, so the limit does not
    // touch their window.
    if (list.empty() || list.size() > size_t(MaxEvaluationStudents))
        return;
    qCInfo(nuvCourseLog) << "construct eval";
    auto *dialog = new SummaryAfterClassDlg(this);
    dialog->init(lesson->schoolId, lesson->courseId, info->lessonId, info->name, SummaryAfterClassDlg::ModeEvaluation,
                 list);
    runSummaryDialog(dialog);
}

void CourseMainWidget::onWhiteboardClicked(const SnapshotLessonPtr &lesson)
{
    withSummaryData(lesson, [this, lesson](const LessonInfoPtr &info, const LessonListenerMap &listeners) {
        showWhiteboardSummary(lesson, info, listeners);
    });
}

// Both roles need a stored whiteboard picture. Students see it in a preview, other roles open the
// summary dialog in whiteboard mode.
void CourseMainWidget::showWhiteboardSummary(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info,
                                             const LessonListenerMap &listeners)
{
    // The engine is asked again, as it may have dropped the lesson while the listeners and the
    // record were loading.
    const SnapshotLessonPtr held = CourseEngine::instance()->snapshotLesson(info->lessonId);
    if (!held)
        return;
    bool ok = false;
    const QPixmap picture =
        QPixmap::fromImage(CourseEngine::instance()->whiteboardImage(held->schoolId, held->lessonId, ok, true));
    // This also decides for the teacher's side: the dialog is not handed the picture, but without
    // one it would have nothing to be opened for.
    if (picture.isNull())
        return;
    if (lesson->effectiveRole() == LessonRoleStudent) {
        auto *preview = new ImagePreview(true, QString(), 0, QString(), false, false, false, false);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->load(picture);
        preview->raise();
        preview->setMenuType(ImagePreview::MenuWhiteboard);
        if (const QScreen *screen = this->screen()) {
            // Centres the preview on the free area of the page's screen, 30 pixels higher. With an
            // area of 1920x1040 at the origin the centre is (959, 519), raised to (959, 489), so
            // an 800x600 preview lands at (560, 190). With no screen known it stays where it was
            // created.
            QRect geometry(QPoint(0, 0), preview->size());
            geometry.moveCenter(screen->availableGeometry().center() - QPoint(0, 30));
            preview->move(geometry.topLeft());
        }
        NuvModal::show(preview);
        return;
    }
    // Only the ids are filled in; this mode looks up no names. Unlike the evaluation, an empty or
    // long list does not stop the dialog.
    std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> list;
    if (listeners) {
        for (const LessonListenerPtr &student : listeners->values(LessonRoleStudent)) {
            BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA item;
            item.studentUid = student->uid;
            list.push_back(item);
        }
    }
    qCInfo(nuvCourseLog) << "construct eval";
    auto *dialog = new SummaryAfterClassDlg(this);
    dialog->init(lesson->schoolId, lesson->courseId, info->lessonId, info->name, SummaryAfterClassDlg::ModeWhiteboard,
                 list);
    runSummaryDialog(dialog);
}

// Shared by both summary modes and keeps at most one such dialog open. m_summaryDialog is what
// onEnterClassroom uses to close it.
void CourseMainWidget::runSummaryDialog(SummaryAfterClassDlg *dialog)
{
    if (m_summaryDialog)
        m_summaryDialog->close();
    m_summaryDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal without a nested loop: the page goes on, and entering a classroom closes it.
    QPointer<SummaryAfterClassDlg> guard(dialog);
    // Compares before clearing, because an earlier dialog may finish after a newer one has taken
    // its place. Clearing without the test would lose track of the newer one.
    connect(dialog, &QDialog::finished, this, [this, guard] {
        qCInfo(nuvCourseLog) << "close eval";
        if (m_summaryDialog == guard)
            m_summaryDialog = nullptr;
    });
    qCInfo(nuvCourseLog) << "show eval";
    NuvModal::open(dialog);
}

// Three cases: no pod gives this page, a pod with a widget in slot 1 gives that widget, and a pod
// without one gives null, so the message box has no parent. Null is not replaced by the page.
QWidget *CourseMainWidget::playbackMessageParent(const QSharedPointer<OpaqueCommonPod> &pod)
{
    if (!pod)
        return this;
    return qobject_cast<QWidget *>(pod->value(1).value<QObject *>());
}

// Notes the click with the local recording model, requests the video list and passes the reply on
// with the same pod. Tracking follows the request and does not wait for its outcome.
void CourseMainWidget::onPlaybackClicked(const SnapshotLessonPtr &lesson, int fromType,
                                         const QSharedPointer<OpaqueCommonPod> &pod)
{
    if (!lesson)
        return;
    LocalRecordClassVideoModel::instance().classReplayClicked(lesson->lessonId);
    const quint64 schoolId = lesson->schoolId;
    const quint64 courseId = lesson->courseId;
    const quint64 lessonId = lesson->lessonId;
    CourseMainRequests::requestPlayback(
        schoolId, courseId, lessonId, CoreEngine::instance()->getCurrentUid(), this,
        [this, schoolId, courseId, lessonId, pod](const CoursePlaybackReply &reply) {
            onPlaybackVideoListFinished(schoolId, courseId, lessonId, reply.videos, reply.avoidRecord,
                                        reply.antiRecord, reply.userType, reply.lessonType, reply.errorString, pod,
                                        reply.recordInfo);
        });
    trackPageEvent(fromType, QStringLiteral("回放"), QStringLiteral("Playback"), true);
    // Kept in the tracker for events sent later on, which could not tell by themselves where the
    // playback was started.
    NuvTrack::instance()->setCourseCalendarForwardPage((fromType & FromDateLessonList) ? calendarTabName()
                                                                                       : QStringLiteral("课节列表页"));
}

void CourseMainWidget::onPlaybackClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    onPlaybackClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());
}

// Passes three gates in turn: an error text ends with a message, the local video tip may end it
// silently, and an empty list ends with a notice. Only then does the player open. An error text
// wins even if videos came with it.
void CourseMainWidget::onPlaybackVideoListFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                                   const QVector<WebProxyEngine::VIDEO_DATA_INFO> &vec,
                                                   bool avoidRecord, bool antiRecord, int userType,
                                                   QString lessonType, const QString &errorString,
                                                   QSharedPointer<OpaqueCommonPod> pod,
                                                   QSharedPointer<LessonRecordInfoPod> respPod)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    if (!errorString.isEmpty()) {
        ThemeMessageBox<1>::warning(playbackMessageParent(pod), NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    errorString, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    QPointer<QWidget> messageParent(playbackMessageParent(pod));
    // A null messageParent alone would be ambiguous later. This flag tells a pod whose widget is
    // missing or gone, which gives a box without parent, from no pod at all, which gives this
    // page.
    const bool podGiven = !pod.isNull();
    // The tip may wait for the user, so the lambda copies what it needs: vec is a reference to the
    // caller's data and may be gone by then. The model is also told whether online videos exist.
    AsyncFuture::observe(LocalRecordClassVideoModel::instance().tipLocalVideoIfNeed(lessonId, !vec.isEmpty(), pod))
        .subscribe(this, [=](bool goOn) {
            if (!goOn)
                return;
            if (vec.isEmpty()) {
                // The pod's widget may have gone meanwhile: then the box has no parent.
                QWidget *parent = podGiven ? messageParent.data() : this;
                ThemeMessageBox<1>::warning(parent, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                            qtTrId("ID_course_NoPlaybackAvailable"), QMessageBox::Ok,
                                            QMessageBox::NoButton);
                return;
            }
            // Looked up by id only now, after the wait. It can be null; the log then shows 0 for
            // school and course, and the null is passed on as it is.
            const SnapshotLessonPtr held = CourseEngine::instance()->snapshotLesson(lessonId);
            qCInfo(nuvCourseLog) << "open playback: school" << (held ? held->schoolId : 0) << "course"
                                 << (held ? held->courseId : 0) << "videos" << vec.size();
            VideoListDialog::openPlaybackVideo(held, vec, avoidRecord, antiRecord, userType, lessonType, this, pod,
                                               respPod);
        });
}

// The shorter forms put null pods in place of what is left out. Without a record pod the playback
// request brings no extra record data, and without the first pod messages belong to this page.
void CourseMainWidget::onPlaybackVideoListFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                                   const QVector<WebProxyEngine::VIDEO_DATA_INFO> &vec,
                                                   bool avoidRecord, bool antiRecord, int userType,
                                                   QString lessonType, const QString &errorString,
                                                   QSharedPointer<OpaqueCommonPod> pod)
{
    onPlaybackVideoListFinished(schoolId, courseId, lessonId, vec, avoidRecord, antiRecord, userType, lessonType,
                                errorString, pod, QSharedPointer<LessonRecordInfoPod>());
}

void CourseMainWidget::onPlaybackVideoListFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                                   const QVector<WebProxyEngine::VIDEO_DATA_INFO> &vec,
                                                   bool avoidRecord, bool antiRecord, int userType,
                                                   QString lessonType, const QString &errorString)
{
    onPlaybackVideoListFinished(schoolId, courseId, lessonId, vec, avoidRecord, antiRecord, userType, lessonType,
                                errorString, QSharedPointer<OpaqueCommonPod>(), QSharedPointer<LessonRecordInfoPod>());
}

void CourseMainWidget::onCreateFreeMeeting()
{
    auto *body = new TrialClassroomCreateDialog(nullptr);
    auto *frame = new NuvDialog(body, qtTrId("ID_course_FreeClassroom"), false, true, this);
    // The buttons are in the body but the modal run belongs to the frame. These two links turn the
    // body's choice into the frame's result.
    connect(body, &TrialClassroomCreateDialog::signalAccept, frame, &QDialog::accept);
    connect(body, &TrialClassroomCreateDialog::signalReject, frame, &QDialog::reject);
    NuvModal::execOwned(frame, this);
}

void CourseMainWidget::onCreateCourse()
{
    startCreateSequence(false);
}

void CourseMainWidget::onCreateOpenClass()
{
    startCreateSequence(true);
}

// Entry of both create buttons. The flag is kept in a member because it is needed again at the
// end, in openDialog, after several replies.
void CourseMainWidget::startCreateSequence(bool openClass)
{
    // A second click while the schools load would start a second sequence and reset its count.
    if (m_createSequence != 0) {
        qCInfo(nuvCourseLog) << "create click ignored: a create entry is loading";
        return;
    }
    // Numbers are not reused. If click 1 fails and click 2 gets number 2, a late reply to the
    // first compares 1 with 2 and is dropped. Counting before storing keeps the number off 0,
    // which means idle.
    m_createSequence = ++m_lastCreateSequence;
    // Taken before the first request, so the wait reported by openDialog covers the school list,
    // the top folders and their retries.
    s_createClickTime = CoreEngine::instance()->getServerTimeMSecs();
    m_createOpenClass = openClass;
    getMySchoolList();
}

// Each way out of the sequence passes here. Zero lets the next click in and also turns away
// replies and retry timers still under way. m_createOpenClass is left alone, as messages and
// openDialog read it afterwards.
void CourseMainWidget::endCreateSequence()
{
    m_createSequence = 0;
    m_storedTopFolders.clear();
    m_topFolderTries.clear();
    stopLoading();
}

void CourseMainWidget::getMySchoolList()
{
    startLoading(qtTrId("ID_Requesting"));
    // A copy, since the member may have moved on when the reply comes. The guarded pointer is
    // tested first in the callback, so a page deleted meanwhile is not read.
    const int sequence = m_createSequence;
    QPointer<CourseMainWidget> self(this);
    CourseMainRequests::requestSchoolList(
        CoreEngine::instance()->getCurrentUid(), this,
        [self, sequence](const QVector<CommonPodsNs::SchoolItem> &schools, int networkError, int errorNo,
                         const QString &errorString) {
            if (self && self->m_createSequence == sequence)
                self->ongetSubSchoolListFinished(schools, networkError, errorNo, errorString);
        });
}

// Sorts the reply into failure, no schools, and schools. Failure and no schools end the sequence
// here; with schools it goes on to the top folders, or straight to the dialog if none is wanted.
void CourseMainWidget::ongetSubSchoolListFinished(QVector<CommonPodsNs::SchoolItem> schoolList, int networkError,
                                                  int errorNo, QString errorString)
{
    Q_UNUSED(errorString)
    // A list the host hands over without a click runs as a sequence of its own.
    if (m_createSequence == 0)
        m_createSequence = ++m_lastCreateSequence;
    CoreEngine *core = CoreEngine::instance();
    const quint64 uid = core->getCurrentUid();
    const bool institution = core->isSchoolAccount();
    qCInfo(nuvCourseLog) << "Recv CourseMainWidget SubSchoolList, count:" << schoolList.size() << uid;
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        // A refusal of the service is a failure too, not an empty list of a personal account.
        endCreateSequence();
        ThemeMessageBox<1>::information(this, qtTrId("ID_Information"),
                                        WebProxyError::networkErrorToString(
                                            networkError, qtTrId("ID_course_GetSubSchoolListFail")),
                                        QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (schoolList.isEmpty()) {
        // Ended before the cases are told apart, so no message or dialog below appears with the
        // spinner still running.
        endCreateSequence();
        const quint8 status = core->getSchoolStatus();
        // For a school account an empty list is judged by its status: 1 and 3 pass, others get the
        // discontinued message.
        if (institution && status != 1 && status != 3) {
            qCWarning(nuvCourseLog) << "CourseMainWidget::CreateClass, school status is invalid:" << status << uid;
            ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                        qtTrId("ID_course_SchoolHasBeenDiscontinued"), QMessageBox::Ok,
                                        QMessageBox::NoButton);
            return;
        }
        // A virtual account gets no dialog in either case. A personal one is told it lacks
        // permission, worded for the button clicked, and a school account ends without a message.
        if (NuvUtils::isVirtualAccount(core->getAccount())) {
            if (!institution) {
                qCInfo(nuvCourseLog) << "CourseMainWidget::CreateClass, Virtual Account is not an institution";
                ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                            m_createOpenClass
                                                ? qtTrId("ID_course_NoPermissionCreatePublicCourse")
                                                : qtTrId("ID_course_CurrentAccountTypeNoPermissionCreateClass"),
                                            QMessageBox::Ok, QMessageBox::NoButton);
            }
            return;
        }
        // What remains is not virtual. A personal account, or a school with status 1, opens the
        // dialog with an empty school list, replacing what an earlier click stored. A school with
        // status 3 ends without a dialog or message.
        if (!institution || status == 1) {
            core->setSchoolList({});
            openDialog();
        }
        return;
    }
    QVector<UserSchoolPod> schools;
    schools.reserve(schoolList.size());
    for (const CommonPodsNs::SchoolItem &item : qAsConst(schoolList)) {
        UserSchoolPod school;
        school.schoolId = item.schoolId;
        school.name = item.name;
        school.secondText = item.secondText;
        // The numbers do not match by name: the third becomes the kind, and the first and second
        // move to secondNumber and thirdNumber. Copying equal names would put them in the wrong
        // fields.
        school.kind = item.thirdNumber;
        school.secondNumber = item.firstNumber;
        school.thirdNumber = item.secondNumber;
        schools.append(school);
    }
    // Stored before the wanted ids are asked for, so the engine answers with the new list in hand.
    core->setSchoolList(schools);
    m_storedTopFolders.clear();
    m_topFolderTries.clear();
    const QVector<quint64> wanted = core->getTopFolderWantedSchoolIds();
    if (wanted.isEmpty()) {
        // Nothing to wait for: the window opens now instead of leaving the spinner running.
        endCreateSequence();
        openDialog();
        return;
    }
    // All requests go out together and may be answered in any order; ongetTopFolderIdFinished
    // decides when the last one is in.
    for (quint64 schoolId : wanted)
        requestGetTopFolderId(schoolId);
}

void CourseMainWidget::requestGetTopFolderId(quint64 schoolId)
{
    // Counted before sending, so the first request is already try 1. A school not yet in the map
    // starts from 0.
    ++m_topFolderTries[schoolId];
    const int sequence = m_createSequence;
    QPointer<CourseMainWidget> self(this);
    CourseMainRequests::requestTopFolderId(
        schoolId, this,
        [self, sequence, schoolId](quint64 topFolderId, int networkError, int errorNo, const QString &errorString) {
            if (self && self->m_createSequence == sequence)
                self->ongetTopFolderIdFinished(schoolId, topFolderId, networkError, errorNo, errorString);
        });
}

// Handles one school's answer: a success may complete the set and open the dialog, a failure is
// tried again or ends the whole sequence. An answer outside a sequence is ignored.
void CourseMainWidget::ongetTopFolderIdFinished(quint64 schoolId, quint64 topFolderId, int networkError, int errorNo,
                                                const QString &errorString)
{
    if (m_createSequence == 0)
        return;
    CoreEngine *core = CoreEngine::instance();
    if (NuvUtils::isReplySuccess(networkError, errorNo)) {
        core->setSchoolTopFolder(schoolId, topFolderId);
        // Distinct schools: a repeated reply for one school must not open the window early.
        m_storedTopFolders.insert(schoolId);
        qCInfo(nuvCourseLog) << "Recv CourseMainWidget GetTopFolderId, SID:" << schoolId
                             << ", CloudDiskID:" << topFolderId << ", Index:" << m_storedTopFolders.size();
        // Asked afresh for each reply and compared by id. With 7 and 9 wanted, two replies for 7
        // still leave 9 missing and the method returns; the reply for 9 completes the set.
        const QVector<quint64> wanted = core->getTopFolderWantedSchoolIds();
        for (quint64 id : wanted) {
            if (!m_storedTopFolders.contains(id))
                return;
        }
        endCreateSequence();
        openDialog();
        return;
    }
    qCWarning(nuvCourseLog) << "CourseMainWidget GetTopFolderId failed, SID:" << schoolId << networkError << errorNo
                            << errorString;
    // The limit counts all tries, the first included: with a limit of 3, the third failure ends
    // it. One school that runs out ends the sequence for all, and answers still on their way are
    // dropped.
    if (m_topFolderTries.value(schoolId) >= MaxTopFolderTries) {
        endCreateSequence();
        ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    WebProxyError::networkErrorToString(networkError,
                                                                        qtTrId("ID_course_GetTopFolderIdFail")),
                                    QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const int sequence = m_createSequence;
    // Only the failed school is asked again; folders already stored remain. The number is tested
    // once more when the timer fires, as another school may have ended the sequence during the
    // delay.
    QTimer::singleShot(m_topFolderRetryDelayMs, this, [this, sequence, schoolId] {
        if (m_createSequence == sequence)
            requestGetTopFolderId(schoolId);
    });
}

// Called after endCreateSequence, so the spinner is gone and a further create click is accepted
// while the window is open. m_createOpenClass chooses which of the two windows is built.
void CourseMainWidget::openDialog()
{
    const qint64 now = CoreEngine::instance()->getServerTimeMSecs();
    // Both times come from the same clock in milliseconds; the result is in seconds with its
    // fraction, so 10000 and 12500 give 2.5.
    const double waited = double(now - s_createClickTime) / 1000.0;
    if (!m_createOpenClass) {
        NuvTrack::instance()->track(QStringLiteral("ModuleTabBtnClick"), {{QStringLiteral("tab_name"), QStringLiteral("创建班级")}});
        NuvTrack::instance()->track(QStringLiteral("LoadingTips"),
                                    {{QStringLiteral("product_mode"), QStringLiteral("基础")},
                                     {QStringLiteral("page_name"), QStringLiteral("首页—创建班级")},
                                     {QStringLiteral("$event_duration"), waited}});
        qCInfo(nuvCourseLog) << "NuvTrack Homepage-CreateClass LoadingTips:" << now << s_createClickTime;
        qCInfo(nuvCourseLog) << "-----------------------0";
        auto *dialog = new NuvCustomNormalDialog(NuvCustomNormalDialog::PageDialogType, this, Qt::WindowFlags(), nullptr, false);
        qCInfo(nuvCourseLog) << "-----------------------1";
        dialog->setCenterWidget(new CreateCourseWidget(dialog, true), true);
        qCInfo(nuvCourseLog) << "-----------------------2";
        dialog->setTitleText(qtTrId("ID_createcourse_AddCourse"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        qCInfo(nuvCourseLog) << "-----------------------3";
        // Window-modal without a nested loop inside the reply's callback.
        NuvModal::open(dialog);
        qCInfo(nuvCourseLog) << "-----------------------4";
        return;
    }
    // One add view at a time. While it exists, a further click opens nothing and sends no tracking
    // event.
    if (m_publicClassAddView)
        return;
    NuvCustomNormalWindow *window =
        ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), qtTrId("ID_CreatePublicCourse"));
    QWidget *view = PublicLessonEditDialog::createAddDialog(window, true);
    // Both guarded pointers are needed: the view's blocks a second one, and the window's lets the
    // destructor close it. They turn null by themselves when the window is closed and deleted.
    m_publicClassAddView = view;
    m_publicClassAddWindow = window;
    window->setCenterWidget(view);
    // The same size is passed to both show calls below; change all three together, or the window
    // is centred for a size it does not have.
    window->setFixedSize(578, 720);
    NuvTrack::instance()->track(QStringLiteral("ModuleTabBtnClick"), {{QStringLiteral("tab_name"), QStringLiteral("创建公开课")}});
    NuvTrack::instance()->track(QStringLiteral("LoadingTips"),
                                {{QStringLiteral("product_mode"), QStringLiteral("基础")},
                                 {QStringLiteral("page_name"), QStringLiteral("首页—创建公开课")},
                                 {QStringLiteral("$event_duration"), waited}});
    qCInfo(nuvCourseLog) << "NuvTrack Homepage-CreatePublicClass LoadingTips:" << now << s_createClickTime;
    // This form fills itself in asynchronously, so its window stays hidden until the form reports
    // that it is ready. The guard covers a window deleted in the meantime. Other views are shown
    // at once.
    if (auto *form = qobject_cast<LMSCreatePublicClassViewNew *>(view)) {
        QPointer<NuvCustomNormalWindow> guard(window);
        AsyncFuture::observe(form->getUIInitializedFuture()).subscribe(this, [guard] {
            if (guard)
                guard->moveToParentCenterAndShow(QSize(578, 720));
        });
    } else {
        window->moveToParentCenterAndShow(QSize(578, 720));
    }
}
