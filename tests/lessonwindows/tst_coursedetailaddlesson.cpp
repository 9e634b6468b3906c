/*
 * Tests adding a lesson from the course detail page, from the visibility of the add buttons to the
 * event tracked for a click. A permitted click fetches the lesson count, makes the default name
 * from it, and then needs the school's setting before a window opens or a box says why not. The
 * tests hold the fetch gates to stop this chain between two steps, change something, and release
 * it. The engines, the settings manager and the tracker are shared by the whole process, so init
 * resets them, and cleanup also opens the gates and cancels pending fetches.
 */
#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "coursedetailwidget/coursedetailwidget.h"
#include "courseutils/courseutils.h"
#include "emptylessontipwidget/emptylessontipwidget.h"
#include "lessoneditbase/lessonformwindows.h"
#include "lmscreatekejieview/lmscreatekejieviewnew.h"

#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

const quint64 kSchoolId = 18446744073709551557ULL;
// One less than kSchoolId. As doubles both round to 2^64, so a comparison made in doubles would
// take an answer for this school as one for the other.
const quint64 kOtherSchoolId = 18446744073709551556ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kOtherCourseId = 9007199254740997ULL;
const quint64 kMe = 9007199254740995ULL;
// A fixed time, so that a course can expire exactly now without the test depending on how fast it
// runs.
const qint64 kNow = 1900000000;
// The page waits 5 s for a school's setting; the tests shorten the wait and keep its order.
const int kProductGuardMs = 5000;
// The timing checks below are calculated from this value, so it can be changed in this one place.
const int kGuardMs = 400;

CourseEngine *courses()
{
    return CourseEngine::instance();
}

Org::SchoolSettingManager *settings()
{
    return Org::SchoolSettingManager::getInstance();
}

// The flag is the school's own permission. It is asked separately from the permissions of the
// course and of the class group.
std::shared_ptr<Org::SchoolSettingInfo> setting(quint64 schoolId, bool allowsAdding)
{
    return std::make_shared<Org::SchoolSettingInfo>(schoolId, QJsonObject{{"allowClientAddClass", allowsAdding}});
}

QList<NuvTrackEventPod> clicksTracked()
{
    QList<NuvTrackEventPod> found;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        // The tracker collects every event since init, so the others are filtered out here.
        if (event.event == QLatin1String("ClickAddClassroom"))
            found.append(event);
    }
    return found;
}

} // namespace

// Adding a lesson from the course detail page: who sees the three add buttons, and what a click
// leads to (the tip, the school's setting and its 5 s guard, the add-lesson window, tracking).
class TestCourseDetailAddLesson : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addControls_data();
    void addControls();
    void staleCourseRecordIgnored();
    void clickFlows_data();
    void clickFlows();
    void lateSettingAfterTheWarning_data();
    void lateSettingAfterTheWarning();
    void lateCountAfterACourseSwitchIgnored();
    void clickTracking_data();
    void clickTracking();

private:
    // The course "Maths" with lessons, its class group with the user as teacher; the page shows it.
    // groupAllows: the class group's own rule for its teachers (-1: it has none).
    void showCourse(int lessons = 4, bool teacherCanAdd = true, int groupAllows = -1);
    CourseDetailWidget *makePage();
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QLatin1String(name)); }
    // Which of the three add controls stand (each may still sit on a page not shown).
    QString shownAddControls() const;
    // The texts of the message boxes answered so far (the windows only shown are not boxes).
    QStringList boxes() const;

    NuvTest::EngineFixture m_fixture{kSchoolId};
    // The owner handed to CourseUtils::createInstance, made anew for each test. cleanup drops it
    // after the page.
    std::unique_ptr<QObject> m_utilsOwner;
    std::unique_ptr<CourseDetailWidget> m_page;
    std::unique_ptr<NuvModalTestResponder> m_responder;
};

void TestCourseDetailAddLesson::initTestCase()
{
    // Also needed by clickFlows_data, which looks up its expected box texts with qtTrId. QtTest
    // runs this function before any data function.
    QVERIFY(NuvTest::installCatalogue());
}

void TestCourseDetailAddLesson::init()
{
    courses()->clear();
    // The course engine and the core engine each have a time of their own. Both are set to the
    // same moment.
    courses()->setClock([] { return kNow; });
    CoreEngine::instance()->setServerDateTime(QDateTime::fromSecsSinceEpoch(kNow));
    ContactsEngine::instance()->reset();
    settings()->reset();
    NuvTrack::instance()->clear();
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    m_utilsOwner = std::make_unique<QObject>();
    CourseUtils::createInstance(m_utilsOwner.get());
    m_responder = std::make_unique<NuvModalTestResponder>();
}

void TestCourseDetailAddLesson::cleanup()
{
    // The page goes first, while the engines and CourseUtils it was built with are still there.
    m_page.reset();
    // The window does not belong to the page, so it needs its own deletion. Deleting null does
    // nothing.
    delete currentAddLessonWindow();
    m_responder.reset();
    m_utilsOwner.reset();
    // A gate left held would stop the fetches of the next test, and a fetch left pending could
    // answer into it. Both gates are therefore opened and then cancelled.
    courses()->fetchGate()->setHeld(false);
    courses()->fetchGate()->cancel();
    settings()->fetchGate()->setHeld(false);
    settings()->fetchGate()->cancel();
    courses()->clear();
    // An empty function takes the fixed time away again.
    courses()->setClock({});
}

CourseDetailWidget *TestCourseDetailAddLesson::makePage()
{
    m_page = std::make_unique<CourseDetailWidget>();
    // QVERIFY returns without a value when it fails, which a function with a result cannot do.
    // Calling qVerify directly records the failure and goes on.
    QTest::qVerify(m_page->schoolSettingGuardMs() == kProductGuardMs, "schoolSettingGuardMs() == 5000",
                   "the page waits 5 s for a school's setting", __FILE__, __LINE__);
    // Set before a course is shown or a button clicked, so that a guard started by the test
    // already uses the short time.
    m_page->setSchoolSettingGuardMs(kGuardMs);
    m_page->setObjectName(QStringLiteral("widget_courseDetail"));
    m_page->resize(705, 590);
    // The page is really shown, because the tests check isVisible() and click its buttons.
    m_page->show();
    return m_page.get();
}

void TestCourseDetailAddLesson::showCourse(int lessons, bool teacherCanAdd, int groupAllows)
{
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId).name(QStringLiteral("Maths")).courseType(1);
    // Someone else owns the course, so the buttons appear only because the user teaches in the
    // class group.
    course.detail().ownerUid = kMe + 1;
    course.detail().teacherMayAddLesson = teacherCanAdd;
    course.add();
    // The number of lessons decides the proposed name: 4 lessons lead to "Maths - 5".
    for (int i = 1; i <= lessons; ++i)
        m_fixture.lesson(kCourseId, quint64(i)).role(LessonRoleTeacher).startsIn(3600 * i).listeners({}).add();
    NuvTest::ClusterBuilder group = m_fixture.cluster(kCourseId, kMe + 1);
    group.member(kMe, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone, ClusterMemberInfo::LessonIdentityTeacher);
    // With -1 the attribute is not set at all, which differs from setting it to false: only then
    // does the course record's own rule decide.
    if (groupAllows >= 0)
        group.courseAttributes(groupAllows == 1);
    group.add();
    makePage()->setCourse(kSchoolId, kCourseId);
    // The course record arrives later, from the event loop. After this wait a test can click at
    // once.
    QTRY_COMPARE(shownAddControls(), QStringLiteral("plus, below, empty"));
}

QString TestCourseDetailAddLesson::shownAddControls() const
{
    QStringList shown;
    // isHidden() asks about the control itself. isVisible() would also be false for a control
    // whose page is not the current one, and the lesson list and the empty page are not shown
    // together.
    if (!button("btn_addLesson2")->isHidden())
        shown << QStringLiteral("plus");
    if (!m_page->findChild<QWidget *>(QStringLiteral("btn_addLessonWidget"))->isHidden())
        shown << QStringLiteral("below");
    if (!m_page->findChild<QWidget *>(QStringLiteral("btn_addLessonWidget_empty"))->isHidden())
        shown << QStringLiteral("empty");
    return shown.join(QStringLiteral(", "));
}

QStringList TestCourseDetailAddLesson::boxes() const
{
    QStringList texts;
    for (const NuvModalRecordPod &record : m_responder->records()) {
        // Only answered records are boxes. Windows that were merely shown are recorded as well and
        // left out here.
        if (record.m_answered)
            texts << record.m_text;
    }
    return texts;
}

void TestCourseDetailAddLesson::addControls_data()
{
    QTest::addColumn<QString>("expiry");       // "never", "past", "now", "later"
    QTest::addColumn<int>("courseType");
    QTest::addColumn<QString>("cluster");      // "none", "member", "left" (the user left it)
    QTest::addColumn<bool>("teacher");         // the user teaches in the class group
    QTest::addColumn<bool>("owner");           // the course record names the user as owner
    QTest::addColumn<bool>("teachersMayAdd");
    QTest::addColumn<bool>("shown");

    QTest::newRow("never expires, teacher") << "never" << 1 << "member" << true << false << true << true;
    // Expiry wins over everything else: the user is teacher and owner here and still gets no
    // buttons.
    QTest::newRow("expired") << "past" << 1 << "member" << true << true << true << false;
    // The expiry second itself already counts as expired.
    QTest::newRow("expires now") << "now" << 1 << "member" << true << true << true << false;
    QTest::newRow("expires later") << "later" << 1 << "member" << true << false << true << true;
    QTest::newRow("course type 2") << "never" << 2 << "member" << true << true << true << false;
    // Leaving the group hides the buttons even from the course's owner, while the next row shows
    // that an owner needs no group at all.
    QTest::newRow("left the class group") << "never" << 1 << "left" << true << true << true << false;
    QTest::newRow("no class group, owner") << "never" << 1 << "none" << false << true << true << true;
    // An owner does not depend on the rule for teachers.
    QTest::newRow("owner, no teacher") << "never" << 1 << "member" << false << true << false << true;
    QTest::newRow("teacher and owner") << "never" << 1 << "member" << true << true << false << true;
    // The rule lets teachers add, but this user is only a student in the group.
    QTest::newRow("neither") << "never" << 1 << "member" << false << false << true << false;
    // The buttons show; a click then tells the teacher (see clickFlows).
    QTest::newRow("teacher, teachers not allowed") << "never" << 1 << "member" << true << false << false << true;
}

void TestCourseDetailAddLesson::addControls()
{
    QFETCH(QString, expiry);
    QFETCH(int, courseType);
    QFETCH(QString, cluster);
    QFETCH(bool, teacher);
    QFETCH(bool, owner);
    QFETCH(bool, teachersMayAdd);
    QFETCH(bool, shown);
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId).courseType(courseType);
    // kMe + 1 stands for any other user.
    course.detail().ownerUid = owner ? kMe : kMe + 1;
    course.detail().teacherMayAddLesson = teachersMayAdd;
    // 0 means the course does not expire. The others lie 60 s before, exactly at and 60 s after
    // the fixed time.
    const QMap<QString, qint64> expiries{{"never", 0}, {"past", kNow - 60}, {"now", kNow}, {"later", kNow + 60}};
    course.detail().expireTime = expiries.value(expiry);
    course.add();
    if (cluster != QLatin1String("none")) {
        const ClusterInfoPtr group =
            m_fixture.cluster(kCourseId, kMe + 1)
                .member(kMe, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone,
                        teacher ? ClusterMemberInfo::LessonIdentityTeacher : ClusterMemberInfo::LessonIdentityStudent)
                .add();
        // The member stays in the group's list and is only marked as no longer valid, so finding
        // the user there is not enough to show the buttons.
        if (cluster == QLatin1String("left"))
            group->getMember(kMe)->setValid(false);
    }
    makePage()->setCourse(kSchoolId, kCourseId);
    // Hidden until the course record has come.
    QCOMPARE(shownAddControls(), QString());
    auto *emptyTip = m_page->findChild<EmptyLessonTipWidget *>(QStringLiteral("page_empty"));
    QVERIFY(!emptyTip->canAddLesson());
    const QString expected = shown ? QStringLiteral("plus, below, empty") : QString();
    // When no buttons are expected this passes at once, since they start hidden. The short wait
    // and second comparison below give the record time to arrive and are the real check for those
    // rows.
    QTRY_COMPARE(shownAddControls(), expected);
    QTest::qWait(20);
    QCOMPARE(shownAddControls(), expected);
    // The tip on the empty page keeps its own flag, which has to agree with the buttons.
    QCOMPARE(emptyTip->canAddLesson(), shown);
    // The row's name becomes part of the file name: "no class group, owner" turns into
    // "no-class-group-owner".
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursedetail-add-%1")
                                              .arg(QString::fromLatin1(QTest::currentDataTag())
                                                       .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                       .remove(QLatin1Char(','))));
}

void TestCourseDetailAddLesson::staleCourseRecordIgnored()
{
    // The record of the course shown first comes last: it must not give the second course, which
    // the user may not add to, its add buttons.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchCourseInfo);
    NuvTest::CourseBuilder first = m_fixture.course(kCourseId).courseType(1);
    // The user owns the first course, so its record would show the buttons if the page accepted
    // it.
    first.detail().ownerUid = kMe;
    // Added as remote, so its record has to be fetched and waits at the held gate.
    first.add(CourseEngine::EnSourceRemote);
    NuvTest::CourseBuilder second = m_fixture.course(kOtherCourseId).courseType(1);
    // Owned by someone else and without a class group, so this course gives the user no right to
    // add.
    second.detail().ownerUid = kMe + 1;
    second.add();
    makePage()->setCourse(kSchoolId, kCourseId);
    m_page->setCourse(kSchoolId, kOtherCourseId);
    // There is nothing to wait for when buttons must stay hidden, so a fixed time is given here
    // and again after the release.
    QTest::qWait(20);
    QCOMPARE(shownAddControls(), QString());
    courses()->fetchGate()->release(CourseEngine::EnFetchCourseInfo);
    QTest::qWait(50);
    QCOMPARE(shownAddControls(), QString());
}

// The name shows how far a click got: it is made when the lesson count arrives, and that happens
// before the school's setting is judged.
void TestCourseDetailAddLesson::clickFlows_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<int>("lessons");
    QTest::addColumn<QString>("boxText");     // the box shown at once, if any
    QTest::addColumn<bool>("windowOpens");
    QTest::addColumn<QString>("name");        // the proposed lesson name, empty when none was made

    // A teacher without permission is told at once, so no count is fetched and the name stays
    // empty.
    QTest::newRow("teacher not allowed") << "not allowed" << 4
                                         << qtTrId("ID_Course_Create_Kejie_TeacherNotAllowedCreateTip") << false
                                         << QString();
    QTest::newRow("class group does not let teachers add")
        << "group not allowed" << 4 << qtTrId("ID_Course_Create_Kejie_TeacherNotAllowedCreateTip") << false
        << QString();
    QTest::newRow("class group lets teachers add") << "group allows" << 4 << QString() << true
                                                   << QStringLiteral("Maths - 5");
    QTest::newRow("setting at hand") << "at hand" << 4 << QString() << true << QStringLiteral("Maths - 5");
    // The number is the lesson count plus one, so an empty course starts with 1.
    QTest::newRow("setting at hand, no lessons yet") << "at hand" << 0 << QString() << true
                                                     << QStringLiteral("Maths - 1");
    // Both clicks are carried through and tracked, but they share one window.
    QTest::newRow("two quick clicks") << "twice" << 4 << QString() << true << QStringLiteral("Maths - 5");
    // The name is there although no window opens, because the school's refusal comes after the
    // count.
    QTest::newRow("school does not allow") << "not allowed by school" << 4
                                           << qtTrId("ID_ClusterInfo_NotAvailableOnYourSchool") << false
                                           << QStringLiteral("Maths - 5");
    // An answer for another school must not end the wait for this one.
    QTest::newRow("answer for another school") << "other school" << 4 << QString() << false
                                               << QStringLiteral("Maths - 5");
    // Nobody clicked, so an answer that would allow adding must open nothing.
    QTest::newRow("answer with no click waiting") << "no click" << 4 << QString() << false << QString();
}

void TestCourseDetailAddLesson::clickFlows()
{
    QFETCH(QString, flow);
    QFETCH(int, lessons);
    QFETCH(QString, boxText);
    QFETCH(bool, windowOpens);
    QFETCH(QString, name);
    const bool tip = flow == QLatin1String("not allowed") || flow == QLatin1String("group not allowed");
    // The class group's own rule wins over the course record's.
    if (flow == QLatin1String("group not allowed"))
        showCourse(lessons, true, 0);
    else if (flow == QLatin1String("group allows"))
        showCourse(lessons, false, 1);
    else
        showCourse(lessons, flow != QLatin1String("not allowed"));
    // In these flows the manager already has the setting when the click needs it. In the last
    // branch its gate is held, so the setting stays out of reach.
    if (flow == QLatin1String("at hand") || flow == QLatin1String("twice") || flow == QLatin1String("group allows"))
        settings()->addSchoolSetting(setting(kSchoolId, true));
    else if (flow == QLatin1String("not allowed by school"))
        settings()->addSchoolSetting(setting(kSchoolId, false));
    else
        settings()->fetchGate()->setHeld(true);
    // Held so that the number of requests can be read before any of them is answered.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonCount);

    // A course without lessons shows its empty page, which has a button of its own.
    QPushButton *add = button(lessons > 0 ? "btn_addLesson" : "btn_addLesson_empty");
    QVERIFY(add->isVisible());
    if (flow != QLatin1String("no click"))
        QTest::mouseClick(add, Qt::LeftButton);
    // The count asked for by the first click is still pending, so this click arrives in the middle
    // of the first one.
    if (flow == QLatin1String("twice"))
        QTest::mouseClick(add, Qt::LeftButton);
    if (tip) {
        // Told at once; the lesson count is never asked.
        QCOMPARE(courses()->fetchGate()->pendingCount(CourseEngine::EnFetchLessonCount), 0);
    } else if (flow != QLatin1String("no click")) {
        // A second click asks again and does not join the first request, hence 2.
        QCOMPARE(courses()->fetchGate()->pendingCount(CourseEngine::EnFetchLessonCount),
                 flow == QLatin1String("twice") ? 2 : 1);
    }
    // Lets the held counts arrive, and each click goes on from there.
    courses()->fetchGate()->release(CourseEngine::EnFetchLessonCount);
    QTest::qWait(20);

    if (flow == QLatin1String("other school") || flow == QLatin1String("no click")) {
        // The manager's answer for another school, or for this one when no click waits for it,
        // while this school's setting (which allows adding) is held now.
        settings()->addSchoolSetting(setting(kSchoolId, true));
        const quint64 answered = flow == QLatin1String("other school") ? kOtherSchoolId : kSchoolId;
        // The signal is sent by hand in the manager's place, so the test decides which school the
        // answer names.
        emit settings()->getSchoolSettingFinished(answered, 0, 1, QString());
        QTest::qWait(20);
        // With the other school's answer the page still waits for its own. Without a click it was
        // not waiting to begin with.
        QCOMPARE(m_page->isWaitingForSchoolSetting(), flow == QLatin1String("other school"));
    }

    QCOMPARE(m_page->defaultLessonName(), name);
    // Compares the whole list, so an extra box fails the test as well.
    QCOMPARE(boxes(), boxText.isEmpty() ? QStringList() : QStringList(boxText));
    if (!boxText.isEmpty())
        QCOMPARE(m_responder->last().m_buttons, QList<int>({int(QMessageBox::Ok)}));
    NuvCustomNormalWindow *window = currentAddLessonWindow();
    QCOMPARE(window != nullptr, windowOpens);
    if (window) {
        auto *model = window->findChild<LMSCreateKeJieModel *>();
        QCOMPARE(model->getSchoolId(), kSchoolId);
        QCOMPARE(model->getCourseId(), kCourseId);
        QTRY_VERIFY(window->isVisible());
    }
    if (flow == QLatin1String("at hand") && lessons > 0) {
        // The guard timer stopped when the setting was at hand: no warning follows.
        QTest::qWait(kGuardMs + 300);
        QCOMPARE(boxes(), QStringList());
    }
    // Tracked after the click was carried through (never for the tip).
    QCOMPARE(clicksTracked().size(), flow == QLatin1String("twice") ? 2 : (name.isEmpty() ? 0 : 1));
}

void TestCourseDetailAddLesson::lateSettingAfterTheWarning_data()
{
    QTest::addColumn<bool>("fetchFails");
    QTest::addColumn<bool>("windowOpens");
    // Decided: the retry warning at the guard's end, and the window all the same when the setting
    // comes later.
    QTest::newRow("setting after the warning") << false << true;
    QTest::newRow("setting fails") << true << false;
}

void TestCourseDetailAddLesson::lateSettingAfterTheWarning()
{
    QFETCH(bool, fetchFails);
    QFETCH(bool, windowOpens);
    showCourse();
    // Keeps the setting from arriving, so the click runs into the guard.
    settings()->fetchGate()->setHeld(true);
    // In the first case the held fetch will fail when released, in the second it will deliver a
    // setting that allows adding.
    if (fetchFails)
        settings()->setSchoolSettingFetchError(kSchoolId, 0, 17, QStringLiteral("no"));
    else
        settings()->addSchoolSettingLater(setting(kSchoolId, true));
    QElapsedTimer clock;
    // Started before the click, so the time measured is never shorter than the guard has been
    // running.
    clock.start();
    QTest::mouseClick(button("btn_addLesson2"), Qt::LeftButton);
    // The name shows that the count has arrived and that only the setting is still missing.
    QTRY_COMPARE(m_page->defaultLessonName(), QStringLiteral("Maths - 5"));
    if (fetchFails) {
        // A failed answer shows nothing at once; the guard's warning follows.
        settings()->fetchGate()->release();
        QTest::qWait(20);
        // The failure ends the wait for the setting, but the guard timer goes on and brings the
        // warning later.
        QVERIFY(!m_page->isWaitingForSchoolSetting());
        QCOMPARE(boxes(), QStringList());
    }
    QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, kGuardMs + 2000);
    // Not before the guard's end (a coarse timer may fire up to 5 % early).
    QVERIFY2(clock.elapsed() >= kGuardMs * 95 / 100 - 20, qPrintable(QString::number(clock.elapsed())));
    // The limit above is 360 ms for a guard of 400: 95 % is 380, less 20 for rounding.
    QCOMPARE(m_responder->last().m_text, qtTrId("ID_CreateCourse_ServiceErrorBetterRetry"));
    QCOMPARE(m_responder->last().m_title, NuvUtils::getMessageBoxTitle(QMessageBox::Warning));
    QVERIFY(!currentAddLessonWindow());
    if (!fetchFails) {
        // Puts the release at 480 ms after the start or later, clearly behind the guard's end. If
        // 410 ms have passed, this waits 70 more; if more than 480 have passed, qMax makes it 0.
        QTest::qWait(qMax(0, kGuardMs + kGuardMs / 5 - int(clock.elapsed())));
        settings()->fetchGate()->release();
    }
    QTest::qWait(50);
    QCOMPARE(currentAddLessonWindow() != nullptr, windowOpens);
    // A late setting may open the window, but it must not bring a second box.
    QCOMPARE(boxes().size(), 1);
}

void TestCourseDetailAddLesson::lateCountAfterACourseSwitchIgnored()
{
    // The lesson count of a click on the first course comes after the page moved on: it opens no
    // window (for the course shown now, with the first course's count).
    settings()->addSchoolSetting(setting(kSchoolId, true));
    showCourse();
    // Has no lessons, so a window opened for it with the first course's count would propose the
    // wrong number.
    m_fixture.course(kOtherCourseId).name(QStringLiteral("Physics")).add();
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonCount);
    QTest::mouseClick(button("btn_addLesson"), Qt::LeftButton);
    // The page moves on while the count for the first course is still held.
    m_page->setCourse(kSchoolId, kOtherCourseId);
    courses()->fetchGate()->release(CourseEngine::EnFetchLessonCount);
    QTest::qWait(50);
    QVERIFY(!currentAddLessonWindow());
    // Not even the name may be taken from the late count.
    QCOMPARE(m_page->defaultLessonName(), QString());
    QVERIFY(clicksTracked().isEmpty());
}

// The event carries the name of the button and the user's role in the class, both as the fixed
// Chinese words in the last two columns.
void TestCourseDetailAddLesson::clickTracking_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lessonIdentity");
    QTest::addColumn<bool>("ownsGroup");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("classRole");
    QTest::newRow("plus, teacher") << "btn_addLesson2" << 3 << false << "加号" << "老师";
    // An assistant is reported with the same role word as a teacher.
    QTest::newRow("below the tree, assistant") << "btn_addLesson" << 4 << false << "添加课节" << "老师";
    QTest::newRow("below the tree, auditor") << "btn_addLesson" << 2 << false << "添加课节" << "旁听生";
    QTest::newRow("plus, student") << "btn_addLesson2" << 1 << false << "加号" << "学生";
    // Owning the class group comes before the lesson identity: the identity is 3 as in the first
    // row, but the role word is another.
    QTest::newRow("teacher who owns the group") << "btn_addLesson2" << 3 << true << "加号" << "班主任";
    // The button on the empty page is reported under the same name as the one below the tree.
    QTest::newRow("empty page, owner") << "btn_addLesson_empty" << 0 << true << "添加课节" << "班主任";
}

void TestCourseDetailAddLesson::clickTracking()
{
    QFETCH(QString, button);
    QFETCH(int, lessonIdentity);
    QFETCH(bool, ownsGroup);
    QFETCH(QString, buttonName);
    QFETCH(QString, classRole);
    settings()->addSchoolSetting(setting(kSchoolId, true));
    const bool empty = button == QLatin1String("btn_addLesson_empty");
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId).name(QStringLiteral("Maths")).courseType(1);
    // The user owns the course, so the buttons also show for a student or an auditor and the click
    // can be made.
    course.detail().ownerUid = kMe;
    course.add();
    // The empty page appears only without lessons, so its button needs a course that has none.
    if (!empty)
        m_fixture.lesson(kCourseId, 1).role(LessonRoleTeacher).startsIn(3600).listeners({}).add();
    // The group's owner is separate from the course's owner, and only the former changes the
    // reported role.
    m_fixture.cluster(kCourseId, ownsGroup ? kMe : kMe + 1)
        .member(kMe, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone,
                ClusterMemberInfo::LessonIdentity(lessonIdentity))
        .add();
    makePage()->setCourse(kSchoolId, kCourseId);
    QPushButton *clicked = m_page->findChild<QPushButton *>(button);
    QTRY_VERIFY(clicked->isVisible());
    QTest::mouseClick(clicked, Qt::LeftButton);
    // The event is sent at the end of the click, after the count has arrived, so it has to be
    // waited for.
    QTRY_COMPARE(clicksTracked().size(), 1);
    const QMap<QString, QVariant> expected{{"button_name", buttonName}, {"class_role", classRole}};
    // The whole map is compared, so a further parameter would fail as well.
    QCOMPARE(clicksTracked().first().params, expected);
    // The tracker also keeps the button's name as the page from which the lesson form was reached.
    QCOMPARE(NuvTrack::instance()->createClassroomForwardPage(), buttonName);
    // The window was opened before the event was sent.
    QVERIFY(currentAddLessonWindow());
}

NUV_TEST_MAIN(TestCourseDetailAddLesson)
#include "tst_coursedetailaddlesson.moc"
