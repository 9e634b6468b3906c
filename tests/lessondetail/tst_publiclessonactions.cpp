/*
 * Clicks through the actions of the public lesson dialog: entering, editing, deleting and the icon
 * buttons that hand over to other windows. A test builds a search hit or a lesson record, opens
 * the dialog on it, clicks, and then compares what reached the outside: requests recorded by the
 * local web service, classroom startups and hand-overs seen on the signal bus, and message boxes
 * answered by a responder. Time is set to a fixed moment, and lesson starts are given relative to
 * it. The engines and the bus are shared by all tests, so init() resets them and cleanup()
 * releases held searches and changed clocks.
 */
#include "publiclessondetaildialog/publiclessondetaildialog.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCoreEngine/currentuserpod.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassservicemodel.h"
#include "lessonwindows/lessonformsetup.h"
#include "publicdetailopener.h"
#include "support/busstartups.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace NuvEngine;

namespace {

// Beyond the signed 64-bit range, like kLessonId, so an id that passes through a signed number
// would come out negative.
const quint64 kSchoolId = 18446744073709551557ULL;
// 2^53 + 1, the first whole number a double cannot hold; it would turn into 9007199254740992.
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
const quint64 kMe = 9007199254740995ULL;
// Seconds since the epoch. A startsIn of -60 thus means a start at 1899999940.
const qint64 kNow = 1900000000;
// The key under which the class is searched. Signals that carry another key, such as SN-2, must
// not be taken for this class.
const QString kClassSN = QStringLiteral("SN-1");
const QString kAddStudentAction = QStringLiteral("addClassStudent");
const QString kDeleteAction = QStringLiteral("delCourseClass");
const QString kSchoolListAction = QStringLiteral("getMySchoolList");

CourseEngine *courses()
{
    return CourseEngine::instance();
}

using NuvTest::Startup;

// One icon button's hand-over on the bus.
struct HandOver
{
    // The object name of the button that should cause the signal, so that iconButtons() can
    // compare it with the one clicked.
    QString signal;
    // 0 if the signal came without a lesson record.
    quint64 lessonId;
    int fromType;
    // Also true for the two signals that have no such argument.
    bool podNull;
    // Sampled while the signal is being handled, since a popup has to be hidden by then and a
    // later look could not tell.
    bool dialogVisible;
};

} // namespace

// Tests of entering use openHit(), those of the other actions use open(). Both leave the dialog in
// m_dialog and its outermost widget in m_holder, which cleanup() deletes.
class TestPublicLessonActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterFlows_data();
    void enterFlows();
    void failedRegistrationKeepsTheEnterFlag();
    void meetingReplyForAnotherClass();
    void reSearchIsBounded();
    void reSearchTakesOnlyItsOwnClass();
    void dialogDestroyedDuringReSearch();
    void edit_data();
    void edit();
    void remove_data();
    void remove();
    void removeAfterTheStart();
    void deleteIconGoesAtTheStart_data();
    void deleteIconGoesAtTheStart();
    void iconButtons_data();
    void iconButtons();

private:
    // The search scene's dialog of the hit, shown as the search shows it.
    PublicLessonDetailDialog *openHit(const PublicCourseSearchResult &hit);
    // The lesson's dialog, a popup in its frame or embedded in a page.
    PublicLessonDetailDialog *open(const SnapshotLessonPtr &lesson, PublicLessonDetailDialog::DialogScene scene);
    // startsIn is in seconds from kNow, negative for a lesson that has begun.
    PublicCourseSearchResult searchHit(int role, qint64 startsIn, bool ended, int courseType = 3);
    // Clicks the enter button; a disabled one is the user's click all the same (the enter logic
    // runs for every state).
    static void clickEnter(PublicLessonDetailDialog *dialog);
    QList<WebRequestRecord> posts(const QString &action) const;

    LocalWebService m_service;
    NuvTest::EngineFixture m_fixture{kSchoolId};
    // A guarded pointer, because some tests let the widget be deleted during the run; cleanup()
    // then deletes null, which does nothing.
    QPointer<QWidget> m_holder;
    NuvTest::BusStartups m_bus;
    QList<HandOver> m_handOvers;
    // The key of each successful search, in order of arrival; enterFlows() counts them.
    QStringList m_searches;
    // Read by the bus handlers and turned null when the dialog is deleted, which is how the tests
    // see a popup go.
    QPointer<PublicLessonDetailDialog> m_dialog;
};

// The connections made here last for the whole run and append to member lists, which is why init()
// has to clear those lists.
void TestPublicLessonActions::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl | NuvTest::WebBaseUrl);
    NuvNetworkUtil::setTimeoutMs(5000);
    ImSignalObject *bus = ImSignalObject::instance();
    // Makes a handler for the signals with two arguments. The inner lambda copies the name
    // pointer, which stays valid because it points to a string literal.
    const auto record = [this](const char *name) {
        return [this, name](const SnapshotLessonPtr &lesson, int fromType) {
            m_handOvers.append({QString::fromLatin1(name), lesson ? lesson->lessonId : 0, fromType, true,
                                m_dialog && m_dialog->isVisible()});
        };
    };
    // The same for the signals that also carry a pod; only whether it was null is kept.
    const auto recordWithPod = [this](const char *name) {
        return [this, name](const SnapshotLessonPtr &lesson, int fromType, const QSharedPointer<OpaqueCommonPod> &pod) {
            m_handOvers.append({QString::fromLatin1(name), lesson ? lesson->lessonId : 0, fromType, pod.isNull(),
                                m_dialog && m_dialog->isVisible()});
        };
    };
    connect(courses(), &CourseEngine::signalSearchPublicCourseOK, this,
            [this](const PublicCourseSearchResult &result) { m_searches << result.searchKey; });
    connect(bus, &ImSignalObject::signalPlaybackClicked, this, recordWithPod("playBack"));
    connect(bus, &ImSignalObject::signalStudyReportClicked, this, recordWithPod("studyReport"));
    connect(bus, &ImSignalObject::signalKeJianBanShuClicked, this, record("kejianBanShu"));
    connect(bus, &ImSignalObject::signalEvaluateClicked, this, record("kehouPingJia"));
}

// The default routes go in first and the school list route after them. The user and the school are
// set after the engine reset, so that each test starts from the same state.
void TestPublicLessonActions::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    WebRoutes::registerWebApiRoutes(m_service);
    m_service.setRoute(WebRoutes::webApiPath(), kSchoolListAction,
                       WebReply::ok(QJsonArray{QJsonObject{{"SID", QString::number(kSchoolId)}, {"name", "School"}}}));
    NuvTest::EngineFixture::resetEnginesAt(kNow);
    CurrentUserPod me;
    me.uid = kMe;
    me.account = QStringLiteral("13800000000");
    // The accent and the quotes check that the name survives JSON escaping and UTF-8 encoding in
    // the registration request.
    me.nickname = QStringLiteral("Zoë \"Z\"");
    CoreEngine::instance()->setCurrentUser(me);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    m_bus.clear();
    m_handOvers.clear();
    m_searches.clear();
}

// Runs after a failed test too, so a gate left held or a clock moved forward does not reach the
// next one.
void TestPublicLessonActions::cleanup()
{
    courses()->fetchGate()->setHeld(false);
    delete m_holder.data();
    courses()->setClock({});
    CoreEngine::instance()->setServerTimeOffset(0);
}

// The state follows the ended flag alone, not the times, so a caller has to pass a pair that fits:
// with a length of 3600, a start at -60 leaves 3540 seconds to go, while -7200 is an hour past the
// end.
PublicCourseSearchResult TestPublicLessonActions::searchHit(int role, qint64 startsIn, bool ended, int courseType)
{
    PublicCourseSearchResult hit;
    hit.school = m_fixture.school(QStringLiteral("School"));
    hit.course.schoolId = kSchoolId;
    hit.course.courseId = kCourseId;
    hit.course.courseType = courseType;
    hit.lesson.lessonId = kLessonId;
    hit.lesson.name = QStringLiteral("Found");
    hit.lesson.startTime = kNow + startsIn;
    hit.lesson.length = 3600;
    hit.lesson.state = ended ? LessonStateEnded : LessonStateNotStarted;
    hit.searchKey = kClassSN;
    hit.role = role;
    return hit;
}

// Here the holder and the dialog are the same object, as the cast shows. It has no parent, so the
// test owns it: an earlier one is deleted first and cleanup() takes the last.
PublicLessonDetailDialog *TestPublicLessonActions::openHit(const PublicCourseSearchResult &hit)
{
    delete m_holder.data();
    m_holder = PublicLessonDetailDialog::createDetailDialog(hit, nullptr);
    m_dialog = qobject_cast<PublicLessonDetailDialog *>(m_holder.data());
    m_dialog->show();
    return m_dialog;
}

// In this case m_holder is the frame or page around the dialog, so the two pointers can turn null
// at different times.
PublicLessonDetailDialog *TestPublicLessonActions::open(const SnapshotLessonPtr &lesson,
                                                        PublicLessonDetailDialog::DialogScene scene)
{
    m_dialog = NuvTest::openPublicDetail(lesson, scene, m_holder);
    return m_dialog;
}

void TestPublicLessonActions::clickEnter(PublicLessonDetailDialog *dialog)
{
    auto *enter = dialog->findChild<QPushButton *>(QStringLiteral("enterButton"));
    QVERIFY(enter);
    // A simulated mouse click on a disabled button does not lead to clicked(), so the signal is
    // emitted directly in that case.
    if (enter->isEnabled())
        QTest::mouseClick(enter, Qt::LeftButton);
    else
        emit enter->clicked();
}

// Lists the requests of one action received since init() cleared the record; the order and number
// of entries are what the tests count on.
QList<WebRequestRecord> TestPublicLessonActions::posts(const QString &action) const
{
    return m_service.requestsFor(WebRoutes::webApiPath(), action);
}

// The first four columns describe the hit and replyErrno the service's answer to a registration,
// where 1 means success. The last four say what should follow: registrations posted, classrooms
// started, and the text id of a message box, empty for none.
void TestPublicLessonActions::enterFlows_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<int>("courseType");
    QTest::addColumn<int>("replyErrno");
    QTest::addColumn<int>("registrations");
    QTest::addColumn<int>("startups");
    QTest::addColumn<QString>("box");
    // Unregistered users register first; a registered one enters with the refreshed record.
    // 129: a listener the engine lets in who has not registered for the class.
    QTest::newRow("unregistered, can enter") << 129 << qint64(-60) << false << 3 << 1 << 1 << 1 << QString();
    QTest::newRow("unregistered, type 6, can enter") << 129 << qint64(-60) << false << 6 << 1 << 1 << 1 << QString();
    // Registration is open before the start, but the user is not taken into the classroom.
    QTest::newRow("unregistered, not started") << 0 << qint64(7200) << false << 3 << 1 << 1 << 0 << QString();
    QTest::newRow("registered, can enter") << 1 << qint64(-60) << false << 3 << 1 << 0 << 1 << QString();
    QTest::newRow("ended") << 1 << qint64(-7200) << true << 3 << 1 << 0 << 0
                           << QStringLiteral("ID_MeetingDetail_LessonIsEnded");
    // The lesson is running and the user is unregistered, yet neither a registration nor a startup
    // follows for this type.
    QTest::newRow("course type 5") << 129 << qint64(-60) << false << 5 << 1 << 0 << 0 << QString();
    QTest::newRow("registered, cannot enter") << 1 << qint64(7200) << false << 3 << 1 << 0 << 0 << QString();
    // Any errno but 1 is answered with an error; here the message box appears and the user does
    // not enter.
    QTest::newRow("refused") << 129 << qint64(-60) << false << 3 << 7 << 1 << 0
                             << QStringLiteral("ID_WebProxy_AddClassStudentRefused");
}

// The click may set off up to three steps: a search that refreshes the record, a registration, and
// the startup of the classroom. The engine is given a record with different school and course ids,
// so the ids in the request and the startup tell which record was used.
void TestPublicLessonActions::enterFlows()
{
    QFETCH(int, role);
    QFETCH(qint64, startsIn);
    QFETCH(bool, ended);
    QFETCH(int, courseType);
    QFETCH(int, replyErrno);
    QFETCH(int, registrations);
    QFETCH(int, startups);
    QFETCH(QString, box);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    const WebReply reply = replyErrno == 1 ? WebReply::ok() : WebReply::error(replyErrno, QStringLiteral("no"));
    // The delay keeps the request open long enough to see the loading overlay and its text.
    m_service.setRoute(WebRoutes::webApiPath(), kAddStudentAction, reply.delayed(300));
    const PublicCourseSearchResult hit = searchHit(role, startsIn, ended, courseType);
    // The refreshed record: the service has moved the lesson to another school's course.
    PublicCourseSearchResult refreshed = hit;
    refreshed.course.schoolId = kSchoolId - 2;
    refreshed.course.courseId = kCourseId + 2;
    // The next search of this class answers with the moved record, while the dialog below still
    // opens on the old one.
    courses()->addPublicCourseSearchResult(refreshed);
    PublicLessonDetailDialog *dialog = openHit(hit);
    clickEnter(dialog);
    if (registrations > 0) {
        QTRY_COMPARE(posts(kAddStudentAction).size(), 1);
        QVERIFY(dialog->isLoading());
        QCOMPARE(dialog->findChild<WaitingSpinnerWidget *>()->text(), qtTrId("ID_MeetingDetail_Joining"));
        const WebRequestRecord post = posts(kAddStudentAction).first();
        // A lesson that has begun is searched again before registering, so the request carries the
        // refreshed ids. In the row that starts in 7200 seconds no search comes first, and the ids
        // are those of the hit.
        const bool canEnter = startsIn < 0;
        const quint64 schoolId = canEnter ? refreshed.course.schoolId : kSchoolId;
        const quint64 courseId = canEnter ? refreshed.course.courseId : kCourseId;
        QCOMPARE(post.fields.value("SID"), QString::number(schoolId));
        QCOMPARE(post.fields.value("courseId"), QString::number(courseId));
        QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
        // The students travel as JSON text inside a form field, so it has to be parsed on its own.
        // The uid is a string there, which keeps all its digits.
        const QJsonArray students = QJsonDocument::fromJson(post.fields.value("studentJson").toUtf8()).array();
        QCOMPARE(students.size(), 1);
        QCOMPARE(students.at(0).toObject(),
                 QJsonObject({{"uid", QString::number(kMe)}, {"nickname", "Zoë \"Z\""}, {"account", "13800000000"}}));
        QTRY_VERIFY(!dialog->isLoading());
    }
    if (startups > 0) {
        QTRY_COMPARE(m_bus.startups.size(), startups);
        const Startup &startup = m_bus.startups.first();
        // The startup has to use the refreshed ids even when a registration came in between.
        QCOMPARE(startup.schoolId, refreshed.course.schoolId);
        QCOMPARE(startup.lessonId, kLessonId);
        QCOMPARE(startup.courseId, refreshed.course.courseId);
        QCOMPARE(startup.roomType, 3);
        QCOMPARE(startup.firstFlag, false);
        QCOMPARE(startup.text, QString());
        QVERIFY(startup.podNull);
        QCOMPARE(startup.lastFlag, true);
    }
    // A successful registration searches the class again, so that every page learns of it.
    const int searchesAfter = (startsIn < 0 && !ended && role != 0 ? 1 : 0)
                              + (registrations > 0 && replyErrno == 1 ? 1 : 0);
    QTRY_COMPARE(m_searches.size(), searchesAfter);
    if (!box.isEmpty())
        QTRY_COMPARE(responder.count(), 1);
    // Nothing more arrives.
    QSignalSpy idle(courses(), &CourseEngine::signalSearchPublicCourseOK);
    courses()->searchPublicCourse(kClassSN);
    QVERIFY(idle.wait(5000));
    QCOMPARE(posts(kAddStudentAction).size(), registrations);
    QCOMPARE(m_bus.startups.size(), startups);
    QCOMPARE(responder.count(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(responder.last().m_text, qtTrId(box.toLatin1().constData()));
    QVERIFY(dialog->isEnabled());
}

// A refused registration must leave the wish to enter pending, so that a later success still opens
// the classroom, but no more than once.
void TestPublicLessonActions::failedRegistrationKeepsTheEnterFlag()
{
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    m_service.setRoute(WebRoutes::webApiPath(), kAddStudentAction, WebReply::error(9, QStringLiteral("full")));
    PublicLessonDetailDialog *dialog = openHit(searchHit(129, -60, false));
    clickEnter(dialog);
    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_text, qtTrId("ID_WebProxy_AddClassStudentRefused"));
    QVERIFY(m_bus.startups.isEmpty());
    // A later successful registration, from the meeting's own reply, still enters.
    QVERIFY(QMetaObject::invokeMethod(dialog, "onAddMeetingClassStudentFinished", Q_ARG(QJsonArray, QJsonArray()),
                                      Q_ARG(int, 0), Q_ARG(int, 1), Q_ARG(QString, QString()),
                                      Q_ARG(QString, kClassSN)));
    // Checked without waiting: the call by name runs the slot directly, and the startup is sent
    // from within it. The argument types named in that call must match the slot's signature, or
    // invokeMethod() returns false.
    QCOMPARE(m_bus.startups.size(), 1);
    QCOMPARE(m_bus.startups.first().lessonId, kLessonId);
    // ... once: the flag was consumed.
    QVERIFY(QMetaObject::invokeMethod(dialog, "onAddMeetingClassStudentFinished", Q_ARG(QJsonArray, QJsonArray()),
                                      Q_ARG(int, 0), Q_ARG(int, 1), Q_ARG(QString, QString()),
                                      Q_ARG(QString, kClassSN)));
    QCOMPARE(m_bus.startups.size(), 1);
}

// A reply that concerns another class may take away the loading overlay but must not show a
// message or start a classroom.
void TestPublicLessonActions::meetingReplyForAnotherClass()
{
    NuvModalTestResponder responder;
    // A minute is far longer than the test runs, so the dialog's own reply cannot be what removes
    // the overlay.
    m_service.setRoute(WebRoutes::webApiPath(), kAddStudentAction, WebReply::ok().delayed(60000));
    PublicLessonDetailDialog *dialog = openHit(searchHit(0, 7200, false));
    clickEnter(dialog);
    QTRY_COMPARE(posts(kAddStudentAction).size(), 1);
    QVERIFY(dialog->isLoading());
    QVERIFY(QMetaObject::invokeMethod(dialog, "onAddMeetingClassStudentFinished", Q_ARG(QJsonArray, QJsonArray()),
                                      Q_ARG(int, 0), Q_ARG(int, 7), Q_ARG(QString, QString()),
                                      Q_ARG(QString, QStringLiteral("SN-2"))));
    // Only the overlay goes.
    QVERIFY(!dialog->isLoading());
    QVERIFY(dialog->isEnabled());
    // The reply carried 7, a failure, but for SN-2, so no box appears.
    QCOMPARE(responder.count(), 0);
    QVERIFY(m_bus.startups.isEmpty());
}

// The refresh before entering must neither block the GUI thread nor wait without end. The search
// is held at the gate, so the dialog has to give up after about two seconds and enter with the
// record it has.
void TestPublicLessonActions::reSearchIsBounded()
{
    const PublicCourseSearchResult hit = searchHit(1, -60, false);
    PublicCourseSearchResult refreshed = hit;
    refreshed.course.courseId = kCourseId + 2;
    // If the search did answer, the startup would carry this course id; finding the old one proves
    // that it did not.
    courses()->addPublicCourseSearchResult(refreshed);
    // Has to be held before the click, which sends the search.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchSearch);
    PublicLessonDetailDialog *dialog = openHit(hit);
    // The GUI thread keeps turning while the search is held.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    clickEnter(dialog);
    // The click must return at once; the wait goes on in the event loop.
    QVERIFY2(clock.elapsed() < 200, QByteArray::number(clock.elapsed()).constData());
    QVERIFY(dialog->isResearching());
    QVERIFY(!dialog->isEnabled());
    // The overlay is up during the refresh but has no text, unlike the one shown while joining.
    QCOMPARE(dialog->findChild<WaitingSpinnerWidget *>()->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_bus.startups.size(), 1, 5000);
    const qint64 waited = clock.elapsed();
    // The lower limit shows that the dialog really waited, the upper one leaves room for the
    // polling of the check above.
    QVERIFY2(waited >= 1850 && waited <= 2300, QByteArray::number(waited).constData());
    // A 20 ms timer could fire about 90 times in 1850 ms; 40 is enough to show that the event loop
    // kept running on a slow machine.
    QVERIFY2(ticks >= 40, QByteArray::number(ticks).constData());
    // The old record: the search never answered.
    QCOMPARE(m_bus.startups.first().courseId, kCourseId);
    QVERIFY(!dialog->isResearching());
    QVERIFY(dialog->isEnabled());
    // The held answer, when it comes, changes nothing.
    QSignalSpy found(courses(), &CourseEngine::signalSearchPublicCourseOK);
    // The late answer brings the refreshed record, which must not cause a second startup.
    courses()->fetchGate()->setHeld(false);
    QVERIFY(found.wait(5000));
    QCOMPARE(m_bus.startups.size(), 1);
}

// While a refresh is under way, results and failures for other classes must not end it. The search
// is held, so the signals emitted here are the only answers the dialog gets.
void TestPublicLessonActions::reSearchTakesOnlyItsOwnClass()
{
    const PublicCourseSearchResult hit = searchHit(1, -60, false);
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchSearch);
    PublicLessonDetailDialog *dialog = openHit(hit);
    QElapsedTimer clock;
    clock.start();
    clickEnter(dialog);
    QVERIFY(dialog->isResearching());
    PublicCourseSearchResult other = hit;
    other.searchKey = QStringLiteral("SN-2");
    // A different course id, so a startup made from the wrong result would be seen.
    other.course.courseId = kCourseId + 5;
    emit courses()->signalSearchPublicCourseOK(other);
    emit courses()->signalSearchPublicCourseFail(QStringLiteral("SN-2"), QStringLiteral("none"));
    QVERIFY(dialog->isResearching());
    QVERIFY(m_bus.startups.isEmpty());
    // A failed search of this class ends the wait at once, with the record as it was.
    emit courses()->signalSearchPublicCourseFail(kClassSN, QStringLiteral("none"));
    // No waiting: the failure signal is handled inside the emit, and the startup is already there
    // when it returns.
    QVERIFY(!dialog->isResearching());
    QCOMPARE(m_bus.startups.size(), 1);
    QCOMPARE(m_bus.startups.first().courseId, kCourseId);
    // Well under the limit of about two seconds, so it was the failure that ended the wait and not
    // the timeout.
    QVERIFY(clock.elapsed() < 1500);
    QVERIFY(dialog->isEnabled());
}

// Deletes the dialog in the middle of the refresh. Neither the late answer nor the time limit may
// then start a classroom.
void TestPublicLessonActions::dialogDestroyedDuringReSearch()
{
    courses()->addPublicCourseSearchResult(searchHit(1, -60, false));
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchSearch);
    PublicLessonDetailDialog *dialog = openHit(searchHit(1, -60, false));
    // The user closes the search window while the refresh runs.
    QTimer::singleShot(100, dialog, [dialog] { delete dialog; });
    clickEnter(dialog);
    // The holder is the dialog itself here, so its guarded pointer turns null with the deletion.
    QTRY_VERIFY(!m_holder);
    QSignalSpy found(courses(), &CourseEngine::signalSearchPublicCourseOK);
    courses()->fetchGate()->setHeld(false);
    QVERIFY(found.wait(5000));
    QSignalSpy later(courses(), &CourseEngine::signalSearchPublicCourseOK);
    // The delay of 2300 ms goes past the refresh's own limit, so a timeout left behind by the
    // dialog would have fired by the time this search answers.
    QTimer::singleShot(2300, courses(), [] { courses()->searchPublicCourse(kClassSN); });
    QVERIFY(later.wait(5000));
    QVERIFY(m_bus.startups.isEmpty());
}

// editType is what the dialog reports, formStatus the mode of the form it opens. A lesson about to
// start and an ended one share edit type 3, and only the form status, 2 or 3, tells them apart.
void TestPublicLessonActions::edit_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<int>("editType");
    QTest::addColumn<int>("formStatus");
    const int popup = PublicLessonDetailDialog::PopupScene;
    const int embedded = PublicLessonDetailDialog::EmbeddedScene;
    QTest::newRow("popup, not started") << popup << qint64(7200) << false << 1 << 1;
    QTest::newRow("embedded, not started") << embedded << qint64(7200) << false << 1 << 1;
    // Within twenty minutes of the start only what stays open is edited: the form's in-progress mode.
    QTest::newRow("popup, about to start") << popup << qint64(600) << false << 3 << 2;
    QTest::newRow("popup, ended") << popup << qint64(-7200) << true << 3 << 3;
}

// Opens the edit form from the dialog and checks that one window appears, with the form in the
// expected mode. A popup has to go before the form shows, an embedded dialog stays.
void TestPublicLessonActions::edit()
{
    QFETCH(int, scene);
    QFETCH(qint64, startsIn);
    QFETCH(bool, ended);
    QFETCH(int, editType);
    QFETCH(int, formStatus);
    NuvModalTestResponder responder;
    // Kept until the end of the test; its pointer is cleared in the last line, before the window
    // is destroyed on return.
    const std::unique_ptr<QWidget> mainWindow = LessonFormSetup::showMainWindow();
    m_fixture.course(kCourseId).add();
    LessonFormSetup::teachCourse(m_fixture, kSchoolId, kCourseId, kMe);
    // A school whose classes may gain assistants and live options after the start.
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(
        kSchoolId, QJsonObject{{"allowClientAddClass", true}, {"allowAddAssistant", true}, {"allowLiveAndPlayback", true}}));
    LessonVod vod;
    vod.record = true;
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.role(LessonRoleTeacher).teacher(kMe).startsIn(startsIn).vod(vod, CourseEngine::EnSourceHeld);
    if (ended)
        builder.state(LessonStateEnded);
    const SnapshotLessonPtr lesson = builder.add(CourseEngine::EnSourceHeld);
    const auto sceneValue = PublicLessonDetailDialog::DialogScene(scene);
    PublicLessonDetailDialog *dialog = open(lesson, sceneValue);
    // The edit type is read once loading is done.
    QTRY_VERIFY(!dialog->isLoading());
    QCOMPARE(int(dialog->lessonEditType()), editType);
    // The frame is watched by its own guarded pointer, so that its hiding can be told from the
    // deletion of the dialog inside it.
    const QPointer<QWidget> frame = m_holder.data();
    const auto windows = [] {
        QList<NuvCustomNormalWindow *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<NuvCustomNormalWindow *>(top))
                found << w;
        }
        return found;
    };
    // None may be open beforehand, or the count after the click would not prove that the click
    // opened one.
    QCOMPARE(windows().size(), 0);
    auto *edit = dialog->findChild<QToolButton *>(QStringLiteral("editIconButton"));
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    const bool popup = sceneValue == PublicLessonDetailDialog::PopupScene;
    if (popup) {
        // The popup and its frame go first.
        QVERIFY(!frame->isVisible());
        QTRY_VERIFY(!m_dialog);
    }
    // One click, one window, shown once its form is ready.
    QCOMPARE(windows().size(), 1);
    NuvCustomNormalWindow *opened = windows().first();
    QCOMPARE(opened->windowTitle(), qtTrId("ID_publiclesson_Edit"));
    QTRY_VERIFY(opened->isVisible());
    QCOMPARE(opened->size(), QSize(578, 720));
    auto *form = opened->findChild<LMSCreatePublicClassServiceModel *>();
    QVERIFY(form);
    QCOMPARE(form->getClassStatus(), formStatus);
    NuvTest::saveScreenshot(opened, QStringLiteral("publiclessonactions-edit-") + QString::number(formStatus));
    if (!popup)
        QVERIFY(dialog->isVisible());
    // Counted again after the event loop has run, in case a second window came late.
    QCOMPARE(windows().size(), 1);
    delete opened;
    // Cleared while the main window still exists, so that no pointer to it is left after the
    // return.
    NuvUtils::setSettledMainWindow(nullptr);
}

// The answer is the user's reply to the confirmation, and a replyErrno of 1 is success. stays
// tells whether the dialog is still there afterwards: an embedded one stays even when its lesson
// was deleted.
void TestPublicLessonActions::remove_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("replyErrno");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("warning");
    const int popup = PublicLessonDetailDialog::PopupScene;
    const int embedded = PublicLessonDetailDialog::EmbeddedScene;
    QTest::newRow("popup, deleted") << popup << int(NuvMessageBox::Ok) << 1 << false << QString();
    QTest::newRow("embedded, deleted") << embedded << int(NuvMessageBox::Ok) << 1 << true << QString();
    QTest::newRow("popup, refused") << popup << int(NuvMessageBox::Ok) << 5 << true
                                    << QStringLiteral("ID_WebProxy_DelCourseClassRefused");
    QTest::newRow("popup, cancelled") << popup << int(NuvMessageBox::Cancel) << 1 << true << QString();
}

// Deleting runs through a confirmation, a request, and then either the closing of the popup or a
// warning. The row decides where that path ends.
void TestPublicLessonActions::remove()
{
    QFETCH(int, scene);
    QFETCH(int, answer);
    QFETCH(int, replyErrno);
    QFETCH(bool, stays);
    QFETCH(QString, warning);
    NuvModalTestResponder responder;
    // The queued answer goes to the confirmation, which comes first; the default then closes a
    // warning that may follow.
    responder.queueAnswer(answer);
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    m_service.setRoute(WebRoutes::webApiPath(), kDeleteAction,
                       replyErrno == 1 ? WebReply::ok() : WebReply::error(replyErrno, QStringLiteral("no")));
    m_fixture.course(kCourseId).add();
    const SnapshotLessonPtr lesson =
        m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).teacher(kMe).startsIn(7200).add(
            CourseEngine::EnSourceHeld);
    PublicLessonDetailDialog *dialog = open(lesson, PublicLessonDetailDialog::DialogScene(scene));
    QTRY_VERIFY(!dialog->isLoading());
    auto *remove = dialog->findChild<QToolButton *>(QStringLiteral("deleteIconButton"));
    QVERIFY(remove && remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_VERIFY(responder.count() >= 1);
    const NuvModalRecordPod confirm = responder.records().first();
    QCOMPARE(confirm.m_title, qtTrId("ID_Information"));
    QCOMPARE(confirm.m_text, qtTrId("ID_publiclesson_IFdelete"));
    QCOMPARE(confirm.m_buttons.size(), 2);
    // A cancelled confirmation must send nothing, which the count near the end checks.
    const int sent = answer == NuvMessageBox::Ok ? 1 : 0;
    if (sent) {
        QTRY_COMPARE(posts(kDeleteAction).size(), 1);
        const WebRequestRecord post = posts(kDeleteAction).first();
        QCOMPARE(post.fields.value("SID"), QString::number(kSchoolId));
        QCOMPARE(post.fields.value("courseId"), QString::number(kCourseId));
        QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
    }
    if (!stays) {
        // The popup goes with its frame.
        QTRY_VERIFY(!m_dialog);
        // The frame is hidden rather than deleted at this point, so it can still be asked;
        // cleanup() removes it.
        QVERIFY(!m_holder->isVisible());
        return;
    }
    if (sent)
        QTRY_VERIFY(!dialog->isLoading());
    if (!warning.isEmpty()) {
        QTRY_COMPARE(responder.count(), 2);
        QCOMPARE(responder.last().m_text, qtTrId(warning.toLatin1().constData()));
    }
    // Gives a surplus request or box time to arrive before the final counts.
    QTest::qWait(100);
    QVERIFY(m_dialog);
    QVERIFY(dialog->isEnabled());
    QCOMPARE(posts(kDeleteAction).size(), sent);
    QCOMPARE(responder.count(), warning.isEmpty() ? 1 : 2);
}

// The start is checked again after the user confirms, since the dialog may have been open for
// hours. A lesson that has begun by then must not be deleted.
void TestPublicLessonActions::removeAfterTheStart()
{
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    m_service.setRoute(WebRoutes::webApiPath(), kDeleteAction, WebReply::ok());
    m_fixture.course(kCourseId).add();
    const SnapshotLessonPtr lesson =
        m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).teacher(kMe).startsIn(7200).add(
            CourseEngine::EnSourceHeld);
    PublicLessonDetailDialog *dialog = open(lesson, PublicLessonDetailDialog::PopupScene);
    QTRY_VERIFY(!dialog->isLoading());
    auto *remove = dialog->findChild<QToolButton *>(QStringLiteral("deleteIconButton"));
    QVERIFY(remove->isVisible());
    // The dialog was left open; the class has started since.
    courses()->setClock([] { return kNow + 7300; });
    // The lesson starts at kNow + 7200, so both clocks now stand 100 seconds after the start. The
    // engine's clock and the server time are moved together to agree with each other.
    CoreEngine::instance()->setServerDateTime(QDateTime::fromSecsSinceEpoch(kNow + 7300));
    QTest::mouseClick(remove, Qt::LeftButton);
    // The confirmation, then why nothing was deleted.
    QTRY_COMPARE(responder.count(), 2);
    QCOMPARE(responder.records().first().m_text, qtTrId("ID_publiclesson_IFdelete"));
    QCOMPARE(responder.last().m_title, qtTrId("ID_Information"));
    QCOMPARE(responder.last().m_text, qtTrId("ID_publiclesson_DeleteStarted"));
    // The attempt also makes the dialog catch up, and the icon goes.
    QVERIFY(!remove->isVisible());
    QTest::qWait(300);
    QCOMPARE(posts(kDeleteAction).size(), 0);
    QCOMPARE(responder.count(), 2);
    QVERIFY(m_dialog);
    QVERIFY(dialog->isEnabled());
}

void TestPublicLessonActions::deleteIconGoesAtTheStart_data()
{
    QTest::addColumn<bool>("byTheClock");
    QTest::newRow("the start time passes") << true;
    QTest::newRow("the teacher starts early") << false;
}

// Nobody clicks here: the icon has to vanish by itself, either because the start time passes or
// because the lesson's state changes ahead of its time.
void TestPublicLessonActions::deleteIconGoesAtTheStart()
{
    QFETCH(bool, byTheClock);
    NuvModalTestResponder responder;
    m_fixture.course(kCourseId).add();
    // In the clock row the start is one second away, so a clock at kNow + 2 is just past it. In
    // the other row it stays 7200 seconds off, which leaves the state change as the only cause.
    const SnapshotLessonPtr lesson =
        m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).teacher(kMe).startsIn(byTheClock ? 1 : 7200).add(
            CourseEngine::EnSourceHeld);
    PublicLessonDetailDialog *dialog = open(lesson, PublicLessonDetailDialog::EmbeddedScene);
    QTRY_VERIFY(!dialog->isLoading());
    auto *remove = dialog->findChild<QToolButton *>(QStringLiteral("deleteIconButton"));
    QVERIFY(remove->isVisible());
    if (byTheClock) {
        // The clocks stand still until the start has passed; the dialog sees it by itself.
        courses()->setClock([] { return kNow + 2; });
        CoreEngine::instance()->setServerDateTime(QDateTime::fromSecsSinceEpoch(kNow + 2));
    } else {
        courses()->setLessonState(kLessonId, LessonStateInProgress);
    }
    QTRY_VERIFY(!remove->isVisible());
    QTRY_VERIFY(!dialog->isLoading());
    // Checked again once loading is over, so that a reload does not bring the icon back.
    QVERIFY(!remove->isVisible());
    QCOMPARE(responder.count(), 0);
    QCOMPARE(posts(kDeleteAction).size(), 0);
}

void TestPublicLessonActions::iconButtons_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<QString>("button");
    const int popup = PublicLessonDetailDialog::PopupScene;
    const int embedded = PublicLessonDetailDialog::EmbeddedScene;
    // The names are the object names of the buttons and at the same time the labels recorded by
    // the handlers in initTestCase(). A button added here needs a handler with the same name
    // there.
    for (const char *name : {"playBack", "studyReport", "kejianBanShu", "kehouPingJia"}) {
        QTest::addRow("popup, %s", name) << popup << QString::fromLatin1(name);
        QTest::addRow("embedded, %s", name) << embedded << QString::fromLatin1(name);
    }
}

// A button passes the lesson on over the signal bus and does not open anything in the dialog
// itself. The test needs a lesson for which all four buttons are shown, so the record below is
// ended, recorded and has a study report.
void TestPublicLessonActions::iconButtons()
{
    QFETCH(int, scene);
    QFETCH(QString, button);
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.record = true;
    const SnapshotLessonPtr lesson = m_fixture.lesson(kCourseId, kLessonId)
                                         .role(LessonRoleTeacher)
                                         .teacher(kMe + 1)
                                         .startsIn(-7200)
                                         .state(LessonStateEnded)
                                         .attribute(quint64(1) << 47)
                                         .studyReport(true)
                                         .vod(vod, CourseEngine::EnSourceHeld)
                                         .add(CourseEngine::EnSourceHeld);
    const auto sceneValue = PublicLessonDetailDialog::DialogScene(scene);
    PublicLessonDetailDialog *dialog = open(lesson, sceneValue);
    // The dialog is opened with type 4 and the hand-over below must carry 5, in both scenes and
    // for all four buttons.
    dialog->initFromType(4);
    QTRY_VERIFY(!dialog->isLoading());
    QWidget *entry = nullptr;
    // The button is looked up anew on each attempt, because it may not exist or be visible at
    // once.
    QTRY_VERIFY((entry = dialog->findChild<QWidget *>(button)) && entry->isVisible());
    QTest::mouseClick(entry, Qt::LeftButton);
    QTRY_COMPARE(m_handOvers.size(), 1);
    const HandOver &handOver = m_handOvers.first();
    QCOMPARE(handOver.signal, button);
    QCOMPARE(handOver.lessonId, kLessonId);
    QCOMPARE(handOver.fromType, 5);
    QVERIFY(handOver.podNull);
    // A popup is gone before the host acts; an embedded dialog stays.
    const bool popup = sceneValue == PublicLessonDetailDialog::PopupScene;
    // Uses the visibility noted while the signal was handled: false for a popup, true for an
    // embedded dialog.
    QCOMPARE(handOver.dialogVisible, !popup);
    if (popup)
        QTRY_VERIFY(!m_dialog);
    else
        QVERIFY(m_dialog && m_dialog->isVisible());
}

// The class with Q_OBJECT is declared in this source file, so its moc output is included right
// after the main function.
NUV_TEST_MAIN(TestPublicLessonActions)
#include "tst_publiclessonactions.moc"
