#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/iclassroommgr.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "coursedetailmodel/coursedetailmodel.h"
#include "courselistmodel/courselistmodel.h"
#include "coursemainwidget/coursemainwidget.h"
#include "datelessonmodel/datelessonmodel.h"
#include "extensionsystem/extension.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvwebenginetest.h"
#include "support/webservicebases.h"
#include "lessonreportwidget/lessonreportwidget.h"
#include "CefControl/qcefwebpage.h"
#include "NuvWidgets/nuvwebview.h"
#include "NuvCourseEngine/lessonevaluateinfo.h"
#include "NuvCourseEngine/lessonstudyreport.h"
#include "webservice/localwebservice.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 0x7100000000000011ULL; // beyond 2^53: ids must stay exact
constexpr quint64 Course = 0x7200000000000120ULL;
constexpr quint64 Lesson = 0x7300000000001200ULL;
constexpr quint64 Me = 0x7000000000000021ULL;
constexpr quint64 Other = 0x7000000000000099ULL;

const QString AllCoursesEvent = QStringLiteral("ClassScheduleCardAllCoursesClick");
const QString CalendarEvent = QStringLiteral("ClassScheduleCardCourseCalendarClick");

const NuvTest::EngineFixture fixture(School);

// The host's classroom service, as the test drives it.
class FakeClassRoomMgr : public IClassRoomMgr
{
public:
    void respond(quint64 courseId, quint64 lessonId, uint code)
    {
        emit startupClassroomResponse(courseId, lessonId, code);
    }
};

QStringList eventNames()
{
    QStringList names;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events())
        names << event.event;
    return names;
}

QList<LessonReportWidget *> reportWindows()
{
    QList<LessonReportWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *report = qobject_cast<LessonReportWidget *>(widget); report && report->isVisible())
            found << report;
    }
    return found;
}

QList<NuvTrackEventPod> eventsNamed(const QString &name)
{
    QList<NuvTrackEventPod> found;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        if (event.event == name)
            found << event;
    }
    return found;
}

// The lessons a list of groups shows, group by group.
QList<quint64> shownLessons(const QAbstractItemModel *model, int lessonRole)
{
    QList<quint64> ids;
    for (int g = 0; model && g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        for (int r = 0; r < model->rowCount(group); ++r) {
            if (const auto lesson = model->index(r, 0, group).data(lessonRole).value<SnapshotLessonPtr>())
                ids << lesson->lessonId;
        }
    }
    return ids;
}

// The first cell of a model, at any depth, whose role reads as the text.
QModelIndex cellWith(const QAbstractItemModel *model, int role, const QString &text,
                     const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        for (int c = 0; c < model->columnCount(parent); ++c) {
            if (model->index(r, c, parent).data(role).toString() == text)
                return model->index(r, c, parent);
        }
        const QModelIndex found = cellWith(model, role, text, model->index(r, 0, parent));
        if (found.isValid())
            return found;
    }
    return QModelIndex();
}

void clickCell(QAbstractItemView *view, const QModelIndex &index)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

qint64 at(const QDate &date, int hour)
{
    return QDateTime(date, QTime(hour, 0)).toSecsSinceEpoch();
}

} // namespace

class TestCourseMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void tabClicks_data();
    void tabClicks();
    void hideAndShowKeepTheTab();
    void languageKeepsTheTabTexts();
    void datedListFollowsTheCalendar();
    void enterClassroom_data();
    void enterClassroom();
    void enterIgnoredWhileStartPending();
    void prepareWaitsForTheRecord_data();
    void prepareWaitsForTheRecord();
    void viewTracksTheClickedLesson_data();
    void viewTracksTheClickedLesson();
    void reportFollowsTheClickedLesson();
    void evaluationWindowSize_data();
    void evaluationWindowSize();
    void refusedReports_data();
    void refusedReports();
    // Last: its detail page leaves live connections, on which the abort of a request that the
    // view cases close at once makes Qt warn.
    void detailShowsTheCourseClicked();

private:
    std::unique_ptr<CourseMainWidget> makePage();
    QAbstractButton *tab(const char *name) const { return m_page->findChild<QAbstractButton *>(QLatin1String(name)); }
    int currentPage() const { return m_page->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(); }
    // Routes the bus's lesson actions to the page, as the host does.
    void routeBus();

    LocalWebService m_service;
    std::unique_ptr<CourseMainWidget> m_page;
    QList<QObject *> m_poolObjects;
};

void TestCourseMainWidget::initTestCase()
{
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    qRegisterMetaType<QSharedPointer<SnapshotLesson>>();
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    qRegisterMetaType<RoomType>();
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
    QVERIFY(NuvTest::installCatalogue());
}

void TestCourseMainWidget::init()
{
    CourseEngine::instance()->clear();
    ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    NuvSettings::instance()->setUiLang(QStringLiteral("en"));
    fixture.course(Course).name(QStringLiteral("Physics")).add();
    NuvTrack::instance()->clear();
}

void TestCourseMainWidget::cleanup()
{
    m_page.reset();
    // Report windows hold web pages: gone before the next case and before the engine shuts down.
    for (LessonReportWidget *window : reportWindows()) {
        QSignalSpy loaded(window->webView()->page(), &QWebEnginePage::loadFinished);
        loaded.wait(10000);
        delete window;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(200);
    for (QObject *object : qAsConst(m_poolObjects)) {
        Extension::instance()->removeObject(object);
        delete object;
    }
    m_poolObjects.clear();
    CourseEngine::instance()->fetchGate()->setHeld(false);
    CourseEngine::instance()->clear();
    CoreEngine::instance()->setServerTimeOffset(0);
}

std::unique_ptr<CourseMainWidget> TestCourseMainWidget::makePage()
{
    auto page = std::make_unique<CourseMainWidget>();
    page->resize(1280, 760);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

void TestCourseMainWidget::routeBus()
{
    ImSignalObject *bus = ImSignalObject::instance();
    connect(bus, &ImSignalObject::signalEnterClassroom, m_page.get(), &CourseMainWidget::onEnterClassroom);
    connect(bus, &ImSignalObject::signalEnterPrepareClassroom, m_page.get(), &CourseMainWidget::onEnterPrepareClassroom);
    connect(bus, &ImSignalObject::signalViewClicked, m_page.get(), &CourseMainWidget::onViewClicked);
    connect(bus, &ImSignalObject::signalStudyReportClicked, m_page.get(),
            QOverload<const SnapshotLessonPtr &, int, const QSharedPointer<OpaqueCommonPod> &>::of(
                &CourseMainWidget::onStudyReportClicked));
    connect(bus, &ImSignalObject::signalEvaluateClicked, m_page.get(), &CourseMainWidget::onEvaluateClicked);
}

void TestCourseMainWidget::construction()
{
    m_page = makePage();
    QVERIFY(m_page);
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    QVERIFY(tab("btn_calendar")->isChecked());
    QVERIFY(!tab("btn_all")->isChecked());
    QCOMPARE(currentPage(), int(CourseMainWidget::CalendarPage));
    // Words from the catalogue, not the form's placeholders or the ids.
    QCOMPARE(tab("btn_calendar")->text(), QStringLiteral("Lesson calendar"));
    QCOMPARE(tab("btn_all")->text(), QStringLiteral("All courses"));
    // The checked tab's text is bold: it still fits its button, on either tab.
    for (const char *name : {"btn_calendar", "btn_all"}) {
        QFont bold = tab(name)->font();
        bold.setWeight(QFont::Bold);
        QVERIFY2(tab(name)->width() >= QFontMetrics(bold).horizontalAdvance(tab(name)->text()), name);
    }
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursemain-calendar"));
    QTest::mouseClick(tab("btn_all"), Qt::LeftButton);
    QCOMPARE(currentPage(), int(CourseMainWidget::AllCoursesPage));
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursemain-all"));
}

void TestCourseMainWidget::tabClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("tabNames");
    QTest::addColumn<int>("page");

    QTest::newRow("the checked tab") << QStringList{"btn_calendar"} << QStringList() << QStringList()
                                     << int(CourseMainWidget::CalendarPage);
    QTest::newRow("to all courses") << QStringList{"btn_all"} << QStringList{AllCoursesEvent}
                                    << QStringList{QStringLiteral("全部课程")} << int(CourseMainWidget::AllCoursesPage);
    QTest::newRow("there and back") << QStringList{"btn_all", "btn_all", "btn_calendar"}
                                    << QStringList{AllCoursesEvent, CalendarEvent}
                                    << QStringList{QStringLiteral("全部课程"), QStringLiteral("课程日历")}
                                    << int(CourseMainWidget::CalendarPage);
}

void TestCourseMainWidget::tabClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, events);
    QFETCH(QStringList, tabNames);
    QFETCH(int, page);
    m_page = makePage();
    QVERIFY(m_page);
    for (const QString &name : clicks)
        QTest::mouseClick(tab(qPrintable(name)), Qt::LeftButton);
    QCOMPARE(eventNames(), events);
    QStringList sentTabNames;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        QCOMPARE(event.params.keys(), QStringList{QStringLiteral("tab_name")});
        sentTabNames << event.params.value(QStringLiteral("tab_name")).toString();
    }
    QCOMPARE(sentTabNames, tabNames);
    QCOMPARE(currentPage(), page);
}

void TestCourseMainWidget::hideAndShowKeepTheTab()
{
    m_page = makePage();
    QVERIFY(m_page);
    QTest::mouseClick(tab("btn_all"), Qt::LeftButton);
    NuvTrack::instance()->clear();
    m_page->hide();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    QCOMPARE(currentPage(), int(CourseMainWidget::AllCoursesPage));
}

void TestCourseMainWidget::languageKeepsTheTabTexts()
{
    m_page = makePage();
    QVERIFY(m_page);
    m_page->setLanguage(QLocale(QLocale::English));
    QCOMPARE(tab("btn_calendar")->text(), QStringLiteral("Lesson calendar"));
    QCOMPARE(tab("btn_all")->text(), QStringLiteral("All courses"));
    QVERIFY(NuvTrack::instance()->events().isEmpty());
}

void TestCourseMainWidget::datedListFollowsTheCalendar()
{
    // The engine's today is another date than the local one: the calendar opens on it unasked.
    const QDate today(2030, 2, 15);
    const QDate picked(2030, 2, 19);
    QVERIFY(QDate::currentDate() != today);
    CoreEngine::instance()->setServerDateTime(QDateTime(today, QTime(9, 30)));
    fixture.lesson(Course, Lesson).startsAt(at(today, 14)).add();
    fixture.lesson(Course, Lesson + 1).startsAt(at(picked, 10)).add();
    m_page = makePage();
    QVERIFY(m_page);
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    const DateLessonModel *dated = m_page->findChild<DateLessonModel *>();
    QTRY_COMPARE(shownLessons(dated, DateLessonModel::SnapshotLessonRole), QList<quint64>{Lesson});

    auto *grid = m_page->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(grid);
    clickCell(grid, cellWith(grid->model(), Qt::DisplayRole, QString::number(picked.day())));

    QTRY_COMPARE(shownLessons(dated, DateLessonModel::SnapshotLessonRole), QList<quint64>{Lesson + 1});
    QCOMPARE(eventNames(), QStringList{CalendarEvent});
    QCOMPARE(NuvTrack::instance()->events().first().params,
             (QMap<QString, QVariant>{{QStringLiteral("tab_name"), QStringLiteral("日期-元素")}}));
}

void TestCourseMainWidget::detailShowsTheCourseClicked()
{
    fixture.course(Course + 1).name(QStringLiteral("Chemistry")).add();
    fixture.lesson(Course, Lesson).startsIn(3600).add();
    fixture.lesson(Course + 1, Lesson + 1).startsIn(3600).add();
    m_page = makePage();
    QVERIFY(m_page);
    QTest::mouseClick(tab("btn_all"), Qt::LeftButton);
    auto *list = m_page->findChild<QTreeView *>(QStringLiteral("listView"));
    QVERIFY(list);
    const CourseDetailModel *detail = m_page->findChild<CourseDetailModel *>();

    for (const quint64 course : {Course + 1, Course}) {
        const QModelIndex row = cellWith(list->model(), CourseListModel::CourseIdRole, QString::number(course));
        QVERIFY(row.isValid());
        clickCell(list, row);
        const quint64 lesson = course == Course ? Lesson : Lesson + 1;
        QTRY_COMPARE(shownLessons(detail, CourseDetailModel::SnapshotLessonRole), QList<quint64>{lesson});
    }
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursemain-detail"));
}

void TestCourseMainWidget::enterClassroom_data()
{
    QTest::addColumn<int>("fromType");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("both bits: all courses first") << 24 << QStringList{AllCoursesEvent};
    QTest::newRow("main page detail") << 8 << QStringList{AllCoursesEvent};
    QTest::newRow("dated list") << 16 << QStringList{CalendarEvent};
    QTest::newRow("course detail elsewhere") << 4 << QStringList();
}

void TestCourseMainWidget::enterClassroom()
{
    QFETCH(int, fromType);
    QFETCH(QStringList, events);
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson).role(LessonRoleTeacher).startsIn(60).add();
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();
    QSignalSpy started(ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom);

    emit ImSignalObject::instance()->signalEnterClassroom(lesson, fromType);

    QCOMPARE(started.count(), 1);
    const QList<QVariant> args = started.first();
    QCOMPARE(args.at(0).value<quint64>(), School);
    QCOMPARE(args.at(1).value<quint64>(), Lesson); // the lesson id second,
    QCOMPARE(args.at(2).value<quint64>(), Course); // the course id third
    QCOMPARE(args.at(3).value<RoomType>(), RoomTypeClass);
    QCOMPARE(args.at(4).toBool(), false);
    QCOMPARE(args.at(5).toString(), QString());
    QVERIFY(args.at(6).value<QSharedPointer<OpaqueCommonPod>>().isNull());
    QCOMPARE(args.at(7).toBool(), true);
    QCOMPARE(eventNames(), events);
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events())
        QCOMPARE(event.params.value(QStringLiteral("tab_name")).toString(), QStringLiteral("上课"));
    // Without a classroom service nobody answers: a later click is not held back for ever.
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, fromType);
    QCOMPARE(started.count(), 2);
}

void TestCourseMainWidget::enterIgnoredWhileStartPending()
{
    auto *service = new FakeClassRoomMgr;
    m_poolObjects.append(service);
    Extension::instance()->addObject(service);
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson).role(LessonRoleTeacher).startsIn(60).add();
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();
    QSignalSpy started(ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom);

    // A quick second click, before the host has answered, starts no second classroom either.
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, 16);
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, 16);
    QCOMPARE(started.count(), 1);
    // The host reports the start as under way: a second click starts no second classroom.
    service->respond(Course, Lesson, 2);
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, 16);
    QCOMPARE(started.count(), 1);
    // Once the start is over, the lesson can be entered again.
    service->respond(Course, Lesson, 0);
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, 16);
    QCOMPARE(started.count(), 2);
}

void TestCourseMainWidget::prepareWaitsForTheRecord_data()
{
    QTest::addColumn<int>("fromType");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("dated list") << 16 << QStringList{CalendarEvent};
    QTest::newRow("main page detail") << 8 << QStringList{AllCoursesEvent};
    QTest::newRow("course detail elsewhere") << 4 << QStringList();
}

void TestCourseMainWidget::prepareWaitsForTheRecord()
{
    QFETCH(int, fromType);
    QFETCH(QStringList, events);
    CourseEngine::instance()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonInfo);
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson)
                                         .name(QStringLiteral("Pendulums"))
                                         .role(LessonRoleTeacher)
                                         .startsIn(3600)
                                         .add(CourseEngine::EnSourceRemote);
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();
    NuvTrack::instance()->clear();
    QSignalSpy prepared(ImSignalObject::instance(), &ImSignalObject::signalStartupLocalClassroom);

    emit ImSignalObject::instance()->signalEnterPrepareClassroom(lesson, fromType);
    // The record is still on its way: nothing starts on a missing one.
    QCoreApplication::processEvents();
    QCOMPARE(prepared.count(), 0);
    QVERIFY(eventsNamed(CalendarEvent).isEmpty() && eventsNamed(AllCoursesEvent).isEmpty());

    CourseEngine::instance()->fetchGate()->release(CourseEngine::EnFetchLessonInfo);
    QTRY_COMPARE(prepared.count(), 1);
    const QList<QVariant> args = prepared.first();
    QCOMPARE(args.at(0).value<quint64>(), Lesson);
    QCOMPARE(args.at(1).value<quint64>(), Course);
    QCOMPARE(args.at(2).value<quint64>(), School);
    QCOMPARE(args.at(3).toString(), QStringLiteral("Pendulums"));
    QCOMPARE(args.at(4).value<RoomType>(), RoomTypeLocal);
    QVERIFY(args.at(5).value<QSharedPointer<OpaqueCommonPod>>().isNull());
    QStringList pageEvents;
    for (const QString &name : eventNames()) {
        if (name == CalendarEvent || name == AllCoursesEvent)
            pageEvents << name;
    }
    QCOMPARE(pageEvents, events);
    for (const NuvTrackEventPod &event : eventsNamed(events.value(0)))
        QCOMPARE(event.params.value(QStringLiteral("tab_name")).toString(), QStringLiteral("备课"));
}

void TestCourseMainWidget::viewTracksTheClickedLesson_data()
{
    QTest::addColumn<int>("fromType");
    QTest::addColumn<quint64>("owner");
    QTest::addColumn<int>("identity");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("lessonType");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<bool>("pageEvent");

    const QString forward = QStringLiteral("forward_page");
    QTest::newRow("owner of the group, from the dated list")
        << 16 << Me << int(ClusterMemberInfo::LessonIdentityTeacher) << int(LessonRoleTeacher)
        << int(LessonStateNotStarted) << 1
        << QVariantMap{{"class_role", "班主任"}, {"user_type", "老师"}, {"lesson_state", "未开始"},
                       {"lesson_type", "标准教室"}, {forward, "课程日历"}}
        << false;
    QTest::newRow("teaching member, from the main page detail")
        << 8 << Other << int(ClusterMemberInfo::LessonIdentityTeacher) << int(LessonRoleAssistant)
        << int(LessonStateEnded) << 3
        << QVariantMap{{"class_role", "老师"}, {"user_type", "助教"}, {"lesson_state", "已结束"},
                       {"lesson_type", "公开课"}, {forward, "全部课程"}}
        << true;
    QTest::newRow("both bits: the calendar's forward page, the all-courses event")
        << 24 << Me << int(ClusterMemberInfo::LessonIdentityTeacher) << int(LessonRoleTeacher)
        << int(LessonStateEnded) << 1
        << QVariantMap{{"class_role", "班主任"}, {"user_type", "老师"}, {"lesson_state", "已结束"},
                       {"lesson_type", "标准教室"}, {forward, "课程日历"}}
        << true;
    QTest::newRow("auditor, from the detail page elsewhere: no forward page")
        << 4 << Other << int(ClusterMemberInfo::LessonIdentityAuditor) << int(LessonRoleStudent)
        << int(LessonStateInProgress) << 1
        << QVariantMap{{"class_role", "旁听生"}, {"user_type", "学生"}, {"lesson_state", "进行中"},
                       {"lesson_type", "标准教室"}}
        << false;
    QTest::newRow("no group record") << 16 << quint64(0) << 0 << int(LessonRoleStudent) << int(LessonStateNotStarted) << 1
                                     << QVariantMap{{"class_role", "学生"}, {"user_type", "学生"},
                                                    {"lesson_state", "未开始"}, {"lesson_type", "标准教室"},
                                                    {forward, "课程日历"}}
                                     << false;
}

void TestCourseMainWidget::viewTracksTheClickedLesson()
{
    QFETCH(int, fromType);
    QFETCH(quint64, owner);
    QFETCH(int, identity);
    QFETCH(int, role);
    QFETCH(int, state);
    QFETCH(int, lessonType);
    QFETCH(QVariantMap, expected);
    QFETCH(bool, pageEvent);
    if (owner)
        fixture.cluster(Course, owner)
            .member(Me, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone,
                    ClusterMemberInfo::LessonIdentity(identity))
            .add();
    const SnapshotLessonPtr held = fixture.lesson(Course, Lesson)
                                       .role(LessonRole(role))
                                       .state(quint8(state))
                                       .type(lessonType)
                                       .add(CourseEngine::EnSourceHeld);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(QDialog::Rejected);
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();
    NuvTrack::instance()->clear();

    emit ImSignalObject::instance()->signalViewClicked(held, fromType);

    const QList<NuvTrackEventPod> info = eventsNamed(QStringLiteral("EnterClassroomInfo"));
    QCOMPARE(info.size(), 1);
    QVariantMap sent = info.first().params;
    QCOMPARE(sent.take(QStringLiteral("lesson_id")).value<quint64>(), Lesson);
    QCOMPARE(sent, expected);
    const QList<NuvTrackEventPod> page = eventsNamed(AllCoursesEvent);
    QCOMPARE(page.size(), pageEvent ? 1 : 0);
    if (pageEvent)
        QCOMPARE(page.first().params.value(QStringLiteral("tab_name")).toString(), QStringLiteral("课节-元素"));
    QVERIFY(eventsNamed(CalendarEvent).isEmpty());
    // The lesson's detail window was asked for.
    QTRY_VERIFY(responder.count() >= 1);
}

void TestCourseMainWidget::reportFollowsTheClickedLesson()
{
    const SnapshotLessonPtr taught = fixture.lesson(Course, Lesson).role(LessonRoleTeacher).state(LessonStateEnded).add();
    const SnapshotLessonPtr attended =
        fixture.lesson(Course, Lesson + 1).role(LessonRoleStudent).state(LessonStateEnded).add();
    LessonStudyReport report;
    report.reportValid = true;
    report.studyReportUrl = m_service.baseUrl() + QStringLiteral("/report.html?ticket=t");
    CourseEngine::instance()->setLessonStudyReport(Lesson, report);
    LessonEvaluateInfo evaluation;
    evaluation.evaluateValid = true;
    evaluation.evaluateUrl = m_service.baseUrl() + QStringLiteral("/evaluate.html?ticket=t");
    CourseEngine::instance()->setLessonEvaluateInfo(Lesson + 1, evaluation);
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();
    NuvTrack::instance()->clear();
    CourseEngine::instance()->fetchGate()->setHeld(true, CourseEngine::EnFetchReports);

    // The teacher's report is asked for, then, before it comes, a student's evaluation.
    emit ImSignalObject::instance()->signalStudyReportClicked(taught, 16, QSharedPointer<OpaqueCommonPod>());
    emit ImSignalObject::instance()->signalEvaluateClicked(attended, 16);
    const QList<NuvTrackEventPod> entered = eventsNamed(QStringLiteral("EnterReport"));
    QCOMPARE(entered.size(), 1);
    QCOMPARE(entered.first().params.value(QStringLiteral("report_type")).toString(), QStringLiteral("教学报告"));
    QCOMPARE(entered.first().params.value(QStringLiteral("user_type")).toString(), QStringLiteral("老师"));
    QCOMPARE(entered.first().params.value(QStringLiteral("current_page")).toString(), QStringLiteral("课程日历"));
    QCOMPARE(eventsNamed(CalendarEvent).size(), 1);
    QVERIFY(reportWindows().isEmpty());

    CourseEngine::instance()->fetchGate()->release(CourseEngine::EnFetchReports);
    QTRY_COMPARE(reportWindows().size(), 2);
    QStringList titles;
    for (LessonReportWidget *window : reportWindows())
        titles << window->windowTitle();
    titles.sort();
    // The report keeps the role of its own click, not the evaluation's that came after.
    QCOMPARE(titles, (QStringList{QStringLiteral("After-class evaluation"), QStringLiteral("Teaching report")}));
    // Each window opens its record's address, query (the user's ticket) included.
    for (LessonReportWidget *window : reportWindows()) {
        const bool evaluates = window->windowTitle() == QLatin1String("After-class evaluation");
        QCOMPARE(window->loadedUrl(), QUrl(evaluates ? evaluation.evaluateUrl : report.studyReportUrl));
    }
    const QList<NuvTrackEventPod> browsed = eventsNamed(QStringLiteral("BrowseCourseSchedulePageView"));
    QCOMPARE(browsed.size(), 1);
    QCOMPARE(browsed.first().params.value(QStringLiteral("page_name")).toString(), QStringLiteral("教学报告"));
}

void TestCourseMainWidget::evaluationWindowSize_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("roleInvalid");
    QTest::addColumn<QSize>("size");

    QTest::newRow("student") << int(LessonRoleStudent) << false << QSize(448, 396);
    QTest::newRow("teacher") << int(LessonRoleTeacher) << false << QSize(688, 574);
    QTest::newRow("auditor") << int(LessonRoleAuditor) << false << QSize(688, 574);
    // The lesson's own role field decides, not the role that the invalid flag turns to none.
    QTest::newRow("student, role invalid") << int(LessonRoleStudent) << true << QSize(448, 396);
    QTest::newRow("teacher, role invalid") << int(LessonRoleTeacher) << true << QSize(688, 574);
}

void TestCourseMainWidget::evaluationWindowSize()
{
    QFETCH(int, role);
    QFETCH(bool, roleInvalid);
    QFETCH(QSize, size);
    const SnapshotLessonPtr lesson =
        fixture.lesson(Course, Lesson).role(LessonRole(role)).roleInvalid(roleInvalid).state(LessonStateEnded).add();
    LessonEvaluateInfo evaluation;
    evaluation.evaluateValid = true;
    evaluation.evaluateUrl = m_service.baseUrl() + QStringLiteral("/evaluate.html");
    CourseEngine::instance()->setLessonEvaluateInfo(Lesson, evaluation);
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();

    emit ImSignalObject::instance()->signalEvaluateClicked(lesson, 8);
    QTRY_COMPARE(reportWindows().size(), 1);
    LessonReportWidget *window = reportWindows().first();
    QCOMPARE(window->size(), size);
    QCOMPARE(window->loadedUrl(), QUrl(evaluation.evaluateUrl));
    QCOMPARE(window->windowTitle(), QStringLiteral("After-class evaluation"));
    // Nothing is tracked for an evaluation.
    QVERIFY(NuvTrack::instance()->events().isEmpty());
}

void TestCourseMainWidget::refusedReports_data()
{
    QTest::addColumn<bool>("evaluation");
    QTest::addColumn<bool>("podParent");

    QTest::newRow("study report, on the page") << false << false;
    QTest::newRow("study report, on the pod's widget") << false << true;
    QTest::newRow("evaluation") << true << false;
}

void TestCourseMainWidget::refusedReports()
{
    QFETCH(bool, evaluation);
    QFETCH(bool, podParent);
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson).role(LessonRoleStudent).state(LessonStateEnded).add();
    const QString refusal = QStringLiteral("<b>No report</b> for this lesson yet");
    LessonStudyReport report;
    report.errorString = refusal;
    CourseEngine::instance()->setLessonStudyReport(Lesson, report);
    LessonEvaluateInfo info;
    info.errorString = refusal;
    CourseEngine::instance()->setLessonEvaluateInfo(Lesson, info);
    NuvModalTestResponder responder;
    QPointer<QWidget> boxParent;
    responder.setAnswerFunc([&boxParent](QDialog *dialog) {
        boxParent = dialog->parentWidget();
        return int(QMessageBox::Ok);
    });
    m_page = makePage();
    QVERIFY(m_page);
    routeBus();
    QWidget holder;
    QSharedPointer<OpaqueCommonPod> pod;
    if (podParent)
        pod = QSharedPointer<OpaqueCommonPod>::create(QVariant::fromValue<quint64>(0), QVariant(),
                                                      QVariant::fromValue<QWidget *>(&holder));

    if (evaluation)
        emit ImSignalObject::instance()->signalEvaluateClicked(lesson, 16);
    else
        emit ImSignalObject::instance()->signalStudyReportClicked(lesson, 16, pod);

    QTRY_COMPARE(responder.count(), 1);
    const NuvModalRecordPod box = responder.last();
    QCOMPARE(box.m_text, refusal);
    QCOMPARE(box.m_buttons, QList<int>{int(QMessageBox::Ok)});
    QCOMPARE(boxParent.data(), podParent ? &holder : static_cast<QWidget *>(m_page.get()));
    QVERIFY(reportWindows().isEmpty());
    QVERIFY(eventsNamed(QStringLiteral("BrowseCourseSchedulePageView")).isEmpty());
}

NUV_WEBENGINE_TEST_MAIN(TestCourseMainWidget)

#include "tst_coursemainwidget.moc"
