/*
 * Opens lessons through viewLesson and showLmsLessonDetailWindow against a local web service and
 * checks which window appears, with what title, page address and bridges. viewLesson first waits
 * for the lesson record and then shows either a modal frame or a free web window, and its future
 * finishes afterwards. A modal responder stands in for the user and closes the frames. The
 * engines, the event tracker and the fetch gate are shared by the whole process, so init and
 * cleanup restore them around every row.
 */
#include "lessondetaildialog/lessondetaildialog.h"
#include "lessondetaildialog/lmslessondetailwindow.h"
#include "lessoneditbase/lessondetaildialoghelper.h"
#include "publiclessondetaildialog/publiclessondetaildialog.h"

#include "NuvCommon/classroomclouddiskbridge.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvCommon/clouddiskbridge.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvwebview.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvwebenginetest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QUrlQuery>
#include <QtTest>

using namespace NuvEngine;

namespace {

// These ids are odd and above 2^53, so a double cannot hold them exactly; the school and lesson
// ids also exceed the signed 64-bit range. An id that is narrowed on its way into an address or a
// bridge therefore shows up as a mismatch.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
const quint64 kMe = 9007199254740995ULL;

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Counts the page view events tracked since the last clear. An event with missing, extra or
// different parameters turns the result into -1, so a comparison with 0 or 1 also checks the
// parameters.
int browseEvents()
{
    int count = 0;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        if (event.event == QLatin1String("BrowseCourseSchedulePageView")) {
            if (event.params != QMap<QString, QVariant>{{QStringLiteral("page_name"), QStringLiteral("课节详情")}})
                return -1;
            ++count;
        }
    }
    return count;
}

} // namespace

class TestLessonOpening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routing_data();
    void routing();
    void nothingToOpen_data();
    void nothingToOpen();
    void lmsAddress_data();
    void lmsAddress();
    void lmsBridges();

private:
    // Started once in initTestCase and kept for all tests; init replaces its routes before each
    // row.
    LocalWebService m_service;
};

void TestLessonOpening::initTestCase()
{
    // Test data functions run after this one, so routing_data can already look up titles. Without
    // a catalogue qtTrId returns the id itself.
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(NuvTest::startServiceForPages(m_service));
}

// Runs before every data row, not just once per test function. The engines are emptied before
// signing in, so each row begins as kMe with no courses left from the row before.
void TestLessonOpening::init()
{
    m_service.clearRoutes();
    WebRoutes::registerWebApiRoutes(m_service);
    // Answers requests that have no route of their own, so a web window under test gets a small
    // page with status 200.
    m_service.setDefaultHandler([](const WebRequestRecord &) {
        return WebReply::raw("<html><body>page</body></html>", 200, "text/html");
    });
    courses()->clear();
    ContactsEngine::instance()->reset();
    Org::SchoolSettingManager::getInstance()->reset();
    NuvTest::EngineFixture::signIn(kMe);
    // Cleared last, so that nothing tracked during the set-up is counted by browseEvents.
    NuvTrack::instance()->clear();
}

// Runs after a failed row too. nothingToOpen holds the gate and may return early from a failed
// check, which would otherwise leave later fetches waiting.
void TestLessonOpening::cleanup()
{
    courses()->fetchGate()->setHeld(false);
    courses()->fetchGate()->release();
}

void TestLessonOpening::routing_data()
{
    QTest::addColumn<quint64>("schoolId");
    // Kept apart from courseClassType because the two may disagree: a 3 in either one is enough
    // for the public dialog.
    QTest::addColumn<int>("snapshotType"); // the type the caller's snapshot carries
    QTest::addColumn<int>("courseClassType");
    QTest::addColumn<int>("lmsMarker");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("modal");
    const QString publicTitle = qtTrId("ID_lessoneditbase_PublicCourseDetails");
    QTest::newRow("lesson") << kSchoolId << 1 << 1 << 0 << "LessonDetailDialog"
                            << qtTrId("ID_lessoneditbase_LessonDetails") << true;
    QTest::newRow("type 3, engine says not public") << kSchoolId << 3 << 1 << 0 << "PublicLessonDetailDialog"
                                                    << publicTitle << true;
    QTest::newRow("engine says public") << kSchoolId << 1 << 3 << 0 << "PublicLessonDetailDialog" << publicTitle
                                        << true;
    // Same dialog as the other public rows, but this one school gets the course title. The cast
    // gives the constant the column's exact type, which QTest demands.
    QTest::newRow("public, course-style school")
        << quint64(LessonDetailDialogHelper::kCourseStyleSchoolId) << 3 << 1 << 0 << "PublicLessonDetailDialog"
        << qtTrId("ID_lessoneditbase_CourseDetails") << true;
    // The marker alone changes the outcome compared with the first row. The title stays empty
    // because the non-modal branch doesn't compare it.
    QTest::newRow("learning management") << kSchoolId << 1 << 1 << 1 << "LMSWebWindow" << QString() << false;
}

void TestLessonOpening::routing()
{
    QFETCH(quint64, schoolId);
    QFETCH(int, snapshotType);
    QFETCH(int, courseClassType);
    QFETCH(int, lmsMarker);
    QFETCH(QString, windowClass);
    QFETCH(QString, title);
    QFETCH(bool, modal);
    NuvTest::EngineFixture fixture(schoolId);
    fixture.course(kCourseId).classType(courseClassType).add();
    NuvTest::LessonBuilder builder = fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher);
    // Set before add(), so that the engine's record carries the marker; the snapshot passed to
    // viewLesson is made from the result.
    builder.detail().lmsMarker = lmsMarker;
    const SnapshotLessonPtr held = builder.add();
    // A copy of its own lets the caller's lesson type differ from the held one without changing
    // the object that add() returned.
    auto lesson = SnapshotLessonPtr::create(*held);
    lesson->lessonType = quint16(snapshotType);

    NuvModalTestResponder responder;
    // browseEvents never returns -2, so the later comparison with 1 also fails if the answer
    // function was not called. The -1 in fromTypeSeen serves the same way against the expected 16.
    int eventsWhenShown = -2;
    QString shownClass;
    QString shownTitle;
    int fromTypeSeen = -1;
    // Called while the dialog is open, so it records what the user would see at that moment.
    // Returning Rejected then closes the frame, which lets viewLesson go on to finish its future.
    responder.setAnswerFunc([&](QDialog *dialog) {
        eventsWhenShown = browseEvents();
        auto *frame = qobject_cast<NuvCustomNormalDialog *>(dialog);
        if (frame && frame->centerWidget()) {
            shownClass = QString::fromLatin1(frame->centerWidget()->metaObject()->className());
            shownTitle = frame->titleText();
            if (auto *detail = qobject_cast<LessonDetailDialog *>(frame->centerWidget()))
                fromTypeSeen = detail->fromType();
            if (auto *publicDetail = qobject_cast<PublicLessonDetailDialog *>(frame->centerWidget()))
                fromTypeSeen = publicDetail->fromType();
        }
        return int(QDialog::Rejected);
    });
    QWidget parent;
    const QFuture<void> done = LessonDetailDialogHelper::viewLesson(lesson, &parent, 16);
    // The record is on its way: nothing is shown yet, and the future waits.
    QVERIFY(!done.isFinished());
    QCOMPARE(browseEvents(), 0);

    QFutureWatcher<void> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcher<void>::finished);
    watcher.setFuture(done);
    // Runs the event loop until the record has arrived and the window has been dealt with; a plain
    // check here would fail.
    QTRY_VERIFY(done.isFinished());
    // A cancelled future can count as finished too, so this tells a completed opening from a
    // dropped one.
    QVERIFY(!done.isCanceled());
    QCOMPARE(browseEvents(), 1);
    if (modal) {
        // The future finished when the responder closed the frame, and the event came before.
        QCOMPARE(responder.count(), 1);
        QCOMPARE(eventsWhenShown, 1);
        QCOMPARE(shownClass, windowClass);
        QCOMPARE(shownTitle, title);
        QCOMPARE(fromTypeSeen, 16);
        QVERIFY(responder.shownWindows().isEmpty());
    } else {
        // Shown as a window of its own: nothing modal was run.
        QCOMPARE(responder.count(), 1);
        // The responder counts the free window as well, so a count of 1 doesn't separate the two
        // branches; the unanswered entry and the list of shown windows do.
        QVERIFY(!responder.last().m_answered);
        QCOMPARE(responder.shownWindows().size(), 1);
        QWidget *window = responder.shownWindows().first();
        QVERIFY(window);
        QCOMPARE(QString::fromLatin1(window->metaObject()->className()), windowClass);
        QVERIFY(window->parentWidget() == nullptr);
        // Without a parent nobody else owns the window, so this attribute is what frees it when it
        // is closed below.
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        window->close();
    }
}

void TestLessonOpening::nothingToOpen_data()
{
    QTest::addColumn<bool>("nullLesson");
    QTest::newRow("null lesson") << true;
    QTest::newRow("record cancelled") << false;
}

// Both ways of having no record must still finish the future, so that a caller is not left
// waiting, and must show no window and track no page view.
void TestLessonOpening::nothingToOpen()
{
    QFETCH(bool, nullLesson);
    NuvTest::EngineFixture fixture(kSchoolId);
    fixture.course(kCourseId).add();
    const SnapshotLessonPtr lesson = nullLesson ? SnapshotLessonPtr() : fixture.lesson(kCourseId, kLessonId).add();
    NuvModalTestResponder responder;
    // Must come before viewLesson, so that the fetch is caught at the gate and the future is still
    // open when the row cancels it.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonInfo);
    const QFuture<void> done = LessonDetailDialogHelper::viewLesson(lesson, nullptr, 4);
    if (nullLesson) {
        QVERIFY(done.isFinished());
    } else {
        QVERIFY(!done.isFinished());
        courses()->fetchGate()->cancel(CourseEngine::EnFetchLessonInfo);
        QTRY_VERIFY(done.isFinished());
    }
    // Gives a window or event that was posted late the time to appear; without the wait the zero
    // checks below could pass too early.
    QTest::qWait(20);
    QCOMPARE(responder.count(), 0);
    QVERIFY(responder.shownWindows().isEmpty());
    QCOMPARE(browseEvents(), 0);
}

// The rows fix three mappings. States 0 and 1 give processFlag 0, state 2 gives 1, and 3 to 5 give
// 2. Roles 193 and 255 are managers but 200 between them is a student, so a plain range test would
// fail. A teacher becomes a manager in a managed course, and an invalid role makes the same
// teacher a student.
void TestLessonOpening::lmsAddress_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("roleInvalid");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("managedCourse");
    QTest::addColumn<QString>("pageRole");
    QTest::addColumn<QString>("isTeacher");
    QTest::addColumn<QString>("processFlag");
    QTest::newRow("teacher of a managed course") << 3 << false << 1 << true << "manager" << "true" << "0";
    QTest::newRow("teacher") << 3 << false << 2 << false << "teacher" << "true" << "1";
    QTest::newRow("assistant") << 4 << false << 3 << false << "teacher" << "true" << "2";
    QTest::newRow("student") << 1 << false << 1 << false << "student" << "false" << "0";
    QTest::newRow("auditor 130") << 130 << false << 1 << false << "student" << "false" << "0";
    QTest::newRow("manager 193") << 193 << false << 5 << false << "manager" << "true" << "2";
    QTest::newRow("manager 255") << 255 << false << 4 << false << "manager" << "true" << "2";
    QTest::newRow("role 0") << 0 << false << 1 << false << "student" << "false" << "0";
    QTest::newRow("role 200") << 200 << false << 1 << false << "student" << "false" << "0";
    QTest::newRow("teacher, role invalid") << 3 << true << 1 << false << "student" << "false" << "0";
    QTest::newRow("state 0") << 3 << false << 0 << false << "teacher" << "true" << "0";
}

void TestLessonOpening::lmsAddress()
{
    QFETCH(int, role);
    QFETCH(bool, roleInvalid);
    QFETCH(int, state);
    QFETCH(bool, managedCourse);
    QFETCH(QString, pageRole);
    QFETCH(QString, isTeacher);
    QFETCH(QString, processFlag);
    NuvTest::EngineFixture fixture(kSchoolId);
    NuvTest::CourseBuilder course = fixture.course(kCourseId);
    // The flag belongs to the course and not to the lesson, and must be set before add() hands the
    // record over.
    course.detail().isManager = managedCourse;
    course.add();
    // Role, validity and state are changed on a copy, so the address has to follow the snapshot
    // given by the caller and not the lesson added to the engine.
    auto lesson = SnapshotLessonPtr::create(*fixture.lesson(kCourseId, kLessonId).add());
    lesson->role = LessonRole(role);
    lesson->roleInvalid = roleInvalid;
    lesson->state = quint8(state);

    QPointer<LMSWebWindow> window = showLmsLessonDetailWindow(lesson, nullptr);
    QVERIFY(window);
    // The view's address may still be empty when the function returns, so it is read only once it
    // is there.
    QTRY_VERIFY(!window->webView()->url().isEmpty());
    const QUrl url = window->webView()->url();
    QCOMPARE(url.toString(QUrl::RemoveQuery),
             m_service.baseUrl() + QStringLiteral("/client/lms/desktop/classroom/detail"));
    const QUrlQuery query(url);
    // A list and not a map, so the order of the parameters and any repeated one count too. The ids
    // must appear as full decimal text, and lmsOpenFrom is 2 whatever the role.
    const QList<QPair<QString, QString>> expected{{"courseId", QString::number(kCourseId)},
                                                  {"role", pageRole},
                                                  {"processFlag", processFlag},
                                                  {"lmsOpenFrom", "2"},
                                                  {"isTeacher", isTeacher},
                                                  {"bizId", QString::number(kLessonId)}};
    QCOMPARE(query.queryItems(), expected);
    // The window was made without a parent and is not closed here, so the test has to free it.
    delete window.data();
}

// Checks the objects that the page can call by name, then drives two of them directly in place of
// the page's script. The steps that close the window come last, because the window is gone
// afterwards.
void TestLessonOpening::lmsBridges()
{
    NuvTest::EngineFixture fixture(kSchoolId);
    fixture.course(kCourseId).add();
    const SnapshotLessonPtr lesson = fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).add();
    QPointer<LMSWebWindow> window = showLmsLessonDetailWindow(lesson, nullptr);
    QVERIFY(window);
    QVERIFY(!window->parentWidget());
    QVERIFY(!window->isInClassroom());
    QCOMPARE(window->floatWindowConfig(), QJsonObject({{"size", "1062*700"}}));
    QCOMPARE(window->minimumSize(), QSize(800, 600));

    // After every registration each name keeps its first bridge; "myCourse" is the main one.
    const QHash<QString, QObject *> bridges = window->webView()->bridges();
    // Compared as sets because a QHash has no fixed order; a missing name fails as well as an
    // extra one.
    QCOMPARE(QSet<QString>(bridges.keyBegin(), bridges.keyEnd()),
             QSet<QString>({"lmsWidget", "cloudDisk", "myHomework", "myExam", "group", "myCourse"}));
    auto *main = qobject_cast<LMSBridge *>(bridges.value("lmsWidget"));
    QVERIFY(main);
    QVERIFY(main->isLMSWidget());
    QCOMPARE(main->getSchoolId(), QString::number(kSchoolId));
    QCOMPARE(main->getCourseId(), QString::number(kCourseId));
    // One object under two names, so a call made through myCourse reaches the same bridge as one
    // through lmsWidget.
    QCOMPARE(bridges.value("myCourse"), main);
    // These three must be bridges separate from the main one, and of them only myExam reports
    // itself as the exam bridge. The name is passed as the failure message, since the loop would
    // otherwise hide which one failed.
    for (const char *name : {"myHomework", "myExam", "group"}) {
        auto *other = qobject_cast<LMSBridge *>(bridges.value(name));
        QVERIFY2(other && other != main && !other->isLMSWidget(), name);
        QCOMPARE(other->isMyExam(), qstrcmp(name, "myExam") == 0);
    }
    auto *cloudDisk = qobject_cast<CloudDiskBridge *>(bridges.value("cloudDisk"));
    QVERIFY(cloudDisk);
    // The cast above would also accept a derived class, so this one rules out the classroom
    // variant.
    QVERIFY(!qobject_cast<ClassroomCloudDiskBridge *>(cloudDisk));
    QCOMPARE(cloudDisk->fromType(), WebSubWindowBridge::EnFromCourseWindow);

    // The page's look and loading reach the window through the main bridge.
    QSignalSpy configs(window.data(), &LMSWebWindow::signalLoadConfigReceived);
    main->loadConfig(QJsonObject{{"title", "x"}});
    QCOMPARE(configs.size(), 1);

    // The cloud-disk page keeps data for the window and closes it; the window goes with it.
    cloudDisk->setCbKeyData(QStringLiteral("{\"k\":1}"));
    QCOMPARE(window->cbKeyData(), QStringLiteral("{\"k\":1}"));
    // setCbKeyData was given one argument, so the extra text must stay empty while the data comes
    // through unchanged as raw text.
    QCOMPARE(window->cbKeyExtra(), QString());
    window->show();
    cloudDisk->closeWindow();
    // Deletion may need another turn of the event loop, hence the wait. The QPointer turns null by
    // itself when the window is destroyed, so the test must not delete it again.
    QTRY_VERIFY(window.isNull());
}

NUV_WEBENGINE_TEST_MAIN(TestLessonOpening)
#include "tst_lessonopening.moc"
