#include "coursemainwidget.h"
#include "ui_coursemainwidget.h"
#include "nuvcourselog.h"
#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "courseutils/courseutils.h"
#include "lessoneditbase/classdetailutils.h"
#include "lessoneditbase/lessondetaildialoghelper.h"
#include "lessonreportwidget/lessonreportwidget.h"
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
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "asyncfuture/asyncfuture.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QStyleOption>

using namespace NuvEngine;

namespace {

const char AllCoursesEvent[] = "ClassScheduleCardAllCoursesClick";
const char CalendarEvent[] = "ClassScheduleCardCourseCalendarClick";

QString calendarTabName()
{
    return QStringLiteral("课程日历");
}

QString allCoursesTabName()
{
    return QStringLiteral("全部课程");
}

QString lessonTypeText(quint16 classType)
{
    return classType == ServerProxy::ClassTypePublic ? QStringLiteral("公开课") : QStringLiteral("标准教室");
}

QString lessonStateText(quint8 state)
{
    if (state == LessonStateEnded)
        return QStringLiteral("已结束");
    if (state == LessonStateNotStarted)
        return QStringLiteral("未开始");
    return QStringLiteral("进行中");
}

bool isTeachingRole(int role)
{
    return role == LessonRoleTeacher || role == LessonRoleAssistant;
}

// Report addresses carry the user's ticket in their query: logged without it.
QString withoutQuery(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

CourseMainWidget::CourseMainWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CourseMainWidget)
{
    // The child pages the form builds look the instance up while they are constructed.
    CourseUtils::createInstance(this);
    ui->setupUi(this);

    connect(ui->btn_calendar, &QAbstractButton::toggled, this, [this](bool checked) { onPageToggled(checked, true); });
    connect(ui->btn_all, &QAbstractButton::toggled, this, [this](bool checked) { onPageToggled(checked, true); });
    ui->btn_calendar->setChecked(true);
    ui->btn_calendar->setUnderLineSize(QSize(64, 2), true);
    ui->btn_all->setUnderLineSize(QSize(64, 2), true);
    ui->btn_calendar->setText(qtTrId("ID_course_LessonCalendar"));
    ui->btn_all->setText(qtTrId("ID_All_AllCourses"));

    setLanguage(NuvSettings::instance()->getUiLocaleLang());

    ui->widget_list->setDate(ui->widget_calendar->selectedDate());
    connect(ui->widget_calendar, &CalendarWidget::selectedDateChanged, ui->widget_list, &DateLessonListWidget::setDate);

    ui->widget_courseDetail->setEmbedInGroup(false);
    connect(ui->widget_allCourse, &CourseListWidget::signalCourseSelected, ui->widget_courseDetail,
            QOverload<qulonglong, qulonglong>::of(&CourseDetailWidget::setCourse));
    connect(ui->widget_allCourse, &CourseListWidget::signalCourseSelected, ui->widget_courseDetail,
            &CourseDetailWidget::updateCourseVideoPlaybackInfo);

    connect(Org::SchoolSettingManager::getInstance(), &Org::SchoolSettingManager::getSchoolSettingFinished, this,
            &CourseMainWidget::onGetSchoolSettingFinished, Qt::QueuedConnection);

    initLoadingWidget();
}

CourseMainWidget::~CourseMainWidget()
{
    delete ui;
    delete m_publicClassAddView.data();
}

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

void CourseMainWidget::onPageToggled(bool bChecked)
{
    onPageToggled(bChecked, true);
}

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

void CourseMainWidget::onEnterClassroom(const SnapshotLessonPtr &lesson, int fromType)
{
    if (!lesson)
        return;
    // A second click while the start is pending would start a second classroom.
    if (CourseUtils::instance() && !CourseUtils::instance()->enterButtonEnabled(lesson->lessonId)) {
        qCInfo(nuvCourseLog) << "enter ignored: the start of lesson" << lesson->lessonId << "is pending";
        return;
    }
    emit ImSignalObject::instance()->signalStartupClassroom(lesson->schoolId, lesson->lessonId, lesson->courseId,
                                                             RoomTypeClass, false, QString(),
                                                             QSharedPointer<OpaqueCommonPod>(), true);
    trackPageEvent(fromType, QStringLiteral("上课"), QStringLiteral("EnterClassroom"), true);
}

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
            trackPageEvent(fromType, QStringLiteral("备课"), QStringLiteral("PrepareClass"), true);
        });
}

void CourseMainWidget::onViewClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    if (!lesson)
        return;
    trackPageEvent(fromType, QStringLiteral("课节-元素"), QStringLiteral("classElement"), false);
    m_lessonRole = lesson->effectiveRole();

    QMap<QString, QVariant> params;
    params.insert(QStringLiteral("lesson_id"), QVariant::fromValue<quint64>(lesson->lessonId));
    params.insert(QStringLiteral("lesson_type"), lessonTypeText(lesson->lessonType));
    params.insert(QStringLiteral("lesson_state"), lessonStateText(lesson->state));
    QString classRole = QStringLiteral("学生");
    if (const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(ClusterID(lesson->courseId, 0), false)) {
        const ClusterMemberInfoPtr member = cluster->getMember(CoreEngine::instance()->getCurrentUid());
        classRole = CourseTrackUtil::getClassRole(member ? member->lessonIdentity() : 0, cluster->ownerUID());
    }
    params.insert(QStringLiteral("class_role"), classRole);
    params.insert(QStringLiteral("user_type"), CourseTrackUtil::getUserType(static_cast<LessonRole>(m_lessonRole)));
    if (fromType & FromDateLessonList)
        params.insert(QStringLiteral("forward_page"), calendarTabName());
    else if (fromType & FromMainCourseDetail)
        params.insert(QStringLiteral("forward_page"), allCoursesTabName());
    NuvTrack::instance()->track(QStringLiteral("EnterClassroomInfo"), params);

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
    params.insert(QStringLiteral("report_type"),
                  isTeachingRole(lessonRole) ? QStringLiteral("教学报告") : QStringLiteral("学习报告"));
    params.insert(QStringLiteral("user_type"), CourseTrackUtil::getUserType(static_cast<LessonRole>(lessonRole)));
    params.insert(QStringLiteral("lesson_id"), QVariant::fromValue<quint64>(lesson->lessonId));
    params.insert(QStringLiteral("lesson_type"), lessonTypeText(lesson->lessonType));
    params.insert(QStringLiteral("current_page"),
                  (fromType & FromDateLessonList) ? calendarTabName() : QStringLiteral("课节列表页"));
    NuvTrack::instance()->track(QStringLiteral("EnterReport"), params);
    qCInfo(nuvCourseLog) << "NuvTrack EnterReport Teach/StudyReport";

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

void CourseMainWidget::onLessonReportUrlFinished(const SnapshotLessonPtr &lesson, const LessonStudyReportPtr &report,
                                                 const QSharedPointer<OpaqueCommonPod> &pod)
{
    showStudyReport(lesson, report, pod, m_lessonRole);
}

void CourseMainWidget::onLessonReportUrlFinished(const SnapshotLessonPtr &lesson, const LessonStudyReportPtr &report)
{
    onLessonReportUrlFinished(lesson, report, QSharedPointer<OpaqueCommonPod>());
}

void CourseMainWidget::showStudyReport(const SnapshotLessonPtr &lesson, const LessonStudyReportPtr &report,
                                       const QSharedPointer<OpaqueCommonPod> &pod, int lessonRole)
{
    if (!report) {
        qCWarning(nuvCourseLog) << "bad report ptr";
        return;
    }
    if (!report->reportValid) {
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
    const bool teaching = isTeachingRole(lessonRole);
    window->setWindowTitle(teaching ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                                    : qtTrId("ID_ClusterInfoDisplay_LearningReport"));
    NuvTrack::instance()->track(QStringLiteral("BrowseCourseSchedulePageView"),
                                {{QStringLiteral("page_name"),
                                  teaching ? QStringLiteral("教学报告") : QStringLiteral("学习报告")}});
}

void CourseMainWidget::onEvaluateClicked(const SnapshotLessonPtr &lesson, int fromType)
{
    Q_UNUSED(fromType)
    if (!lesson)
        return;
    m_lessonRole = lesson->effectiveRole();
    AsyncFuture::observe(CourseEngine::instance()->lessonEvaluateInfo(lesson))
        .subscribe(this, [this, lesson](const LessonEvaluateInfoPtr &info) { onLessonEvaluateUrlFinished(lesson, info); });
}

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

void CourseMainWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CourseMainWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onPageToggled(true, false);
}

void CourseMainWidget::initLoadingWidget()
{
    m_loadingWidget = new WaitingSpinnerWidget(NuvUtils::getTopLevelParentWidget(this), true, true);
    m_loadingWidget->setInnerRadius(4);
    m_loadingWidget->setLineLength(15);
    m_loadingWidget->setLineWidth(6);
    m_loadingWidget->setBorderRaius(4.0);
    m_loadingWidget->setOpacity(0.5);
}

void CourseMainWidget::startLoading(QString Text)
{
    m_loadingWidget->stop();
    m_loadingWidget->setText(Text, false);
    m_loadingWidget->start();
}

void CourseMainWidget::stopLoading()
{
    m_loadingWidget->stop();
    m_loadingWidget->hide();
    m_loadingWidget->update();
}

void CourseMainWidget::loadingTimeOutSlot()
{
    stopLoading();
    ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                qtTrId("ID_course_RequestIsTimeout"), QMessageBox::Ok, QMessageBox::NoButton);
}

void CourseMainWidget::onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo,
                                                   const QString &errorString)
{
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorString)
    if (schoolId == CoreEngine::instance()->getCurrentUid())
        stopLoading();
}
