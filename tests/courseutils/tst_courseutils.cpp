/*
 * Checks CourseUtils, which answers questions about a course's lessons at once from what is known
 * and sends a signal when the rest arrives. The usual path is to fill the engines, hold a fetch
 * gate, create CourseUtils with makeUtils(), check the incomplete answer, open the gate, then
 * count the signals and ask again. Data set with EnSourceHeld is there from the start, while data
 * set without it has to be fetched. The engines and the object pool are shared between tests, so
 * init() and cleanup() reset them. CourseUtils belongs to the page object and must not be used
 * after that is reset.
 */
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "courseutils/courseutils.h"
#include "extensionsystem/extension.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/iclassroommgr.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <tuple>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 7;
constexpr quint64 Course = 70;
constexpr quint64 Me = 1;

// One answer of the classroom service. In the tests below code 2 disables the lesson's enter
// button, and codes 5 and 0 leave it enabled.
struct StartResponse
{
    quint64 courseId;
    quint64 lessonId;
    uint code;
};

// The host's classroom service, as the test drives it.
class FakeClassRoomMgr : public IClassRoomMgr
{
public:
    // classroomStarts() reads the button state straight after this call, without running the event
    // loop, so CourseUtils has to handle the signal before it returns.
    void respond(const StartResponse &r) { emit startupClassroomResponse(r.courseId, r.lessonId, r.code); }
};

CourseEngine *courses()
{
    return CourseEngine::instance();
}

ContactsEngine *contacts()
{
    return ContactsEngine::instance();
}

const NuvTest::EngineFixture fixture(School);

void addCourse(quint64 courseId, ServerProxy::ClassType type)
{
    fixture.course(courseId).classType(type).add();
}

// Adds the lesson without participants, counts or recording flags. Tests set those separately,
// since whether they are held or fetched is what they are about.
void addLesson(quint64 courseId, quint64 lessonId)
{
    fixture.lesson(courseId, lessonId).startsIn(3600).add();
}

LessonListener listener(quint64 uid, LessonRole role)
{
    return NuvTest::EngineFixture::listener(uid, role);
}

// The course's class group, with each member's nickname known now, later, or never.
enum class Nick { Now, Later, Never };
// Every nickname is "n" plus the uid, so user 101 is "n101". nicks() builds the expected lists by
// the same rule, and the two must be changed together.
void addCluster(quint64 courseId, const QList<std::pair<quint64, Nick>> &members)
{
    NuvTest::ClusterBuilder cluster = fixture.cluster(courseId, Me);
    for (const auto &m : members) {
        const QString nickname = QStringLiteral("n%1").arg(m.first);
        if (m.second == Nick::Now)
            cluster.member(m.first, nickname);
        else if (m.second == Nick::Later)
            cluster.memberNicknameLater(m.first, nickname);
        else
            cluster.memberWithoutNickname(m.first);
    }
    cluster.add();
}

QStringList nicks(std::initializer_list<quint64> uids)
{
    QStringList names;
    for (quint64 uid : uids)
        names.append(QStringLiteral("n%1").arg(uid));
    return names;
}

// Lets queued deliveries and watcher signals run, so that a signal that should not come has had
// its chance to.
void settle()
{
    // Handling one event can post another, so one pass is not enough to show that nothing more
    // comes. It does not wait for time to pass; tests that expect a signal use QTRY_COMPARE first.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// The lesson id is the third argument of listenerListChanged and vodInfoChanged.
// enterButtonEnabledChanged carries it second, so a spy on that signal must not be passed here.
QList<quint64> lessonIdsOf(const QSignalSpy &spy)
{
    QList<quint64> ids;
    for (const QList<QVariant> &args : spy)
        ids.append(args.at(2).toULongLong());
    return ids;
}

} // namespace

// (uid, role) of a lesson's participants, in the order the engine is given them.
using Participants = QList<QPair<quint64, int>>;

// StartResponse is not a declared metatype itself, so Qt does not declare a vector of it on its
// own. Lists of types Qt knows, such as QList<bool>, need no line like this.
Q_DECLARE_METATYPE(QVector<StartResponse>)

class TestCourseUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void instanceFollowsItsPage();
    void classroomStarts_data();
    void classroomStarts();
    void firstClassroomServiceOfThePool();
    void secondInstanceKeepsFollowing();

    void courseRole_data();
    void courseRole();
    void teacherName_data();
    void teacherName();

    void participantOrder_data();
    void participantOrder();
    void studentCountAsksOnce();
    void listenerCountAsksEachTime();
    void countsHeldByTheEngine();
    void cancelledFetchIsAskedAgain();
    void nicknamesNowAndLater_data();
    void nicknamesNowAndLater();
    void nicknameFlagByClassType_data();
    void nicknameFlagByClassType();
    void participantUnderTwoRoles();
    void namesWaitForParticipants();
    void recordingFlags();
    void courseUsersChanged();
    void inClassroomCount();

private:
    CourseUtils *makeUtils();

    std::unique_ptr<QObject> m_page;
    // Objects that cleanup() takes out of the Extension pool and deletes.
    QList<QObject *> m_poolObjects;
};

// Runs once before all tests, because registered types stay known for the whole process. Signal
// spies and queued deliveries need the engines' types registered.
void TestCourseUtils::initTestCase()
{
    ContactsEngine::registerMetaTypes();
    CoreEngine::registerMetaTypes();
}

// Makes the page but no CourseUtils. Each test calls makeUtils() itself, once the pool and the
// engines are in the state it wants CourseUtils to find.
void TestCourseUtils::init()
{
    courses()->clear();
    contacts()->reset();
    NuvTest::EngineFixture::signIn(Me);
    m_page = std::make_unique<QObject>();
}

void TestCourseUtils::cleanup()
{
    // The page goes first and takes CourseUtils with it, while the services it follows and the
    // engines are still there.
    m_page.reset();
    for (QObject *object : qAsConst(m_poolObjects)) {
        // Removed before it is deleted, so the pool never holds a pointer to a dead object.
        Extension::instance()->removeObject(object);
        delete object;
    }
    m_poolObjects.clear();
    courses()->clear();
    contacts()->reset();
}

// Each call makes a new CourseUtils and returns it. The page is its parent, so callers do not
// delete it.
CourseUtils *TestCourseUtils::makeUtils()
{
    CourseUtils::createInstance(m_page.get());
    return CourseUtils::instance();
}

void TestCourseUtils::instanceFollowsItsPage()
{
    // init() has made a page but no CourseUtils; even with the page gone, instance() must answer
    // null rather than fail.
    m_page.reset();
    QCOMPARE(CourseUtils::instance(), nullptr);
    m_page = std::make_unique<QObject>();
    CourseUtils *utils = makeUtils();
    QVERIFY(utils);
    // The page being the parent is what ends the instance in the next step.
    QCOMPARE(utils->parent(), m_page.get());
    // Models that ask after the page is gone get null, not a dead object.
    m_page.reset();
    QCOMPARE(CourseUtils::instance(), nullptr);
}

// The responses are sent one at a time, and enabledAfterEach holds the expected button state after
// each, so the two lists must have the same length. The button checked is that of the lesson
// column, which need not be the lesson that answered.
void TestCourseUtils::classroomStarts_data()
{
    QTest::addColumn<bool>("withService");
    QTest::addColumn<QVector<StartResponse>>("responses");
    QTest::addColumn<quint64>("lesson");
    QTest::addColumn<QList<bool>>("enabledAfterEach");

    QTest::newRow("2 then 5") << true << QVector<StartResponse>{{70, 700, 2}, {70, 700, 5}}
                              << quint64(700) << QList<bool>{false, true};
    // A second code 2 changes nothing, and a single 5 enables the button again. With a counter,
    // two starts would need two ends.
    QTest::newRow("2, 2, 5: a set, not a counter")
        << true << QVector<StartResponse>{{70, 700, 2}, {70, 700, 2}, {70, 700, 5}}
        << quint64(700) << QList<bool>{false, false, true};
    QTest::newRow("code 0 for a lesson never seen")
        << true << QVector<StartResponse>{{71, 710, 0}} << quint64(710) << QList<bool>{true};
    // Lesson 701 is disabled, but the question is about 700: the state is kept per lesson.
    QTest::newRow("another lesson's start leaves this one enabled")
        << true << QVector<StartResponse>{{70, 701, 2}} << quint64(700) << QList<bool>{true};
    QTest::newRow("no classroom service in the pool")
        << false << QVector<StartResponse>{{70, 700, 2}} << quint64(700) << QList<bool>{true};
}

void TestCourseUtils::classroomStarts()
{
    QFETCH(bool, withService);
    QFETCH(QVector<StartResponse>, responses);
    QFETCH(quint64, lesson);
    QFETCH(QList<bool>, enabledAfterEach);

    // The service answers whether or not it is in the pool; only a pooled one is followed.
    auto *service = new FakeClassRoomMgr;
    // Listed before anything is checked, because a failing QCOMPARE leaves the function at once
    // and cleanup() must still find the service to delete it.
    m_poolObjects.append(service);
    if (withService)
        Extension::instance()->addObject(service);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::enterButtonEnabledChanged);
    // Before any answer from the service, a lesson can be entered.
    QVERIFY(utils->enterButtonEnabled(lesson));
    for (int i = 0; i < responses.size(); ++i) {
        service->respond(responses.at(i));
        QCOMPARE(utils->enterButtonEnabled(lesson), enabledAfterEach.at(i));
        if (withService) {
            // Each response sends one signal, even when it changes nothing: for 2, 2, 5 the count
            // goes 1, 2, 3. The last signal must name the course and lesson of that response.
            QCOMPARE(changed.count(), i + 1);
            QCOMPARE(changed.last().at(0).toULongLong(), responses.at(i).courseId);
            QCOMPARE(changed.last().at(1).toULongLong(), responses.at(i).lessonId);
        }
    }
    if (!withService)
        QCOMPARE(changed.count(), 0);
}

// The pool holds a plain object, then two classroom services. The plain object has to be passed
// over, and of the services only the one added first is followed.
void TestCourseUtils::firstClassroomServiceOfThePool()
{
    auto *other = new QObject;
    auto *first = new FakeClassRoomMgr;
    auto *second = new FakeClassRoomMgr;
    m_poolObjects << other << first << second;
    for (QObject *object : qAsConst(m_poolObjects))
        Extension::instance()->addObject(object);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::enterButtonEnabledChanged);
    // The service that should be ignored answers first, while nothing else could have changed the
    // button. A signal or a disabled button here could come only from it.
    second->respond({70, 700, 2});
    QCOMPARE(changed.count(), 0);
    QVERIFY(utils->enterButtonEnabled(700));
    first->respond({70, 700, 2});
    QCOMPARE(changed.count(), 1);
    QVERIFY(!utils->enterButtonEnabled(700));
}

void TestCourseUtils::secondInstanceKeepsFollowing()
{
    auto *service = new FakeClassRoomMgr;
    m_poolObjects.append(service);
    Extension::instance()->addObject(service);

    // Both instances are children of the same page. Creating the second moves instance() to it but
    // leaves the first alive and connected.
    CourseUtils *first = makeUtils();
    CourseUtils *second = makeUtils();
    QVERIFY(first != second);
    QCOMPARE(CourseUtils::instance(), second);
    QSignalSpy firstChanged(first, &CourseUtils::enterButtonEnabledChanged);
    QSignalSpy secondChanged(second, &CourseUtils::enterButtonEnabledChanged);
    // One response reaches both, and each keeps its own record of the lesson, so both buttons are
    // disabled.
    service->respond({70, 700, 2});
    QCOMPARE(firstChanged.count(), 1);
    QCOMPARE(secondChanged.count(), 1);
    QVERIFY(!first->enterButtonEnabled(700));
    QVERIFY(!second->enterButtonEnabled(700));
}

// Identity 255 gives manager on its own. With identity 0 or 1 the lesson identity decides: 3 and 4
// give teacher, 193, 194 and 255 manager, 1 and 2 student. The auditor flag is worked out apart
// from the role: it is set for lesson identity 2 even where the role is manager or unknown.
void TestCourseUtils::courseRole_data()
{
    QTest::addColumn<bool>("withCluster");
    QTest::addColumn<bool>("isMember");
    QTest::addColumn<int>("identity");
    QTest::addColumn<int>("lessonIdentity");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("auditor");

    QTest::newRow("255 is manager whatever the lesson identity")
        << true << true << 255 << 1 << "manager" << false;
    QTest::newRow("255 with auditor lesson identity") << true << true << 255 << 2 << "manager" << true;
    QTest::newRow("1 with 4 is teacher") << true << true << 1 << 4 << "teacher" << false;
    QTest::newRow("0 with 3 is teacher") << true << true << 0 << 3 << "teacher" << false;
    QTest::newRow("0 with 193 is manager") << true << true << 0 << 193 << "manager" << false;
    QTest::newRow("1 with 194 is manager") << true << true << 1 << 194 << "manager" << false;
    QTest::newRow("0 with 255 is manager") << true << true << 0 << 255 << "manager" << false;
    QTest::newRow("0 with 2 is an auditing student") << true << true << 0 << 2 << "student" << true;
    QTest::newRow("1 with 1 is student") << true << true << 1 << 1 << "student" << false;
    QTest::newRow("2 is unknown") << true << true << 2 << 3 << "unknown" << false;
    QTest::newRow("2 auditing is unknown but flagged") << true << true << 2 << 2 << "unknown" << true;
    // The strong values in this row go to user 98 and not to the signed-in user, so they must not
    // count. A cluster without the user gives student, while no cluster at all, in the next row,
    // gives unknown.
    QTest::newRow("not a member: student") << true << false << 255 << 3 << "student" << false;
    QTest::newRow("no cluster record") << false << false << 0 << 0 << "unknown" << false;
}

void TestCourseUtils::courseRole()
{
    QFETCH(bool, withCluster);
    QFETCH(bool, isMember);
    QFETCH(int, identity);
    QFETCH(int, lessonIdentity);
    QFETCH(QString, role);
    QFETCH(bool, auditor);

    // Without the cluster the course has no member record to look in, which is the last data row.
    if (withCluster) {
        // Another member with a teaching identity comes first; only the signed-in user counts.
        fixture.cluster(Course, 99)
            .member(99, QStringLiteral("owner"), ClusterMemberInfo::IdentityTop,
                    ClusterMemberInfo::LessonIdentityTeacher)
            .member(isMember ? Me : 98, QStringLiteral("me"),
                    static_cast<ClusterMemberInfo::Identity>(identity),
                    static_cast<ClusterMemberInfo::LessonIdentity>(lessonIdentity))
            .add();
    }
    // A static question, so this test creates no CourseUtils.
    const auto answer = CourseUtils::getCourseRole(Course, ClusterTypeCourse);
    QCOMPARE(std::get<0>(answer), role);
    QCOMPARE(std::get<1>(answer), auditor);
}

void TestCourseUtils::teacherName_data()
{
    QTest::addColumn<quint64>("teacherUid");
    QTest::addColumn<QString>("expected");

    // The contacts engine knows users 0 and 5, the latter under a name the user gave them.
    QTest::newRow("teacher uid 0 keeps the stored name") << quint64(0) << "Stored";
    QTest::newRow("known teacher") << quint64(5) << "Given name";
    QTest::newRow("unknown teacher keeps the stored name") << quint64(6) << "Stored";
}

void TestCourseUtils::teacherName()
{
    QFETCH(quint64, teacherUid);
    QFETCH(QString, expected);

    // User 0 is registered on purpose: if uid 0 were looked up like any other, the answer would be
    // "Nobody" instead of the stored name.
    contacts()->addUser(NuvTest::EngineFixture::user(0, QStringLiteral("Nobody")));
    // This user has both a nickname and a given name, and the given name is the one expected.
    contacts()->addUser(NuvTest::EngineFixture::user(5, QStringLiteral("Nick"),
                                                     QStringLiteral("Given name")));

    auto lesson = LessonInfoPtr::create();
    lesson->teacherUid = teacherUid;
    lesson->teacherName = QStringLiteral("Stored");
    QCOMPARE(CourseUtils::getTeacherName(lesson), expected);
    // A null lesson gives an empty name rather than a crash.
    QCOMPARE(CourseUtils::getTeacherName(LessonInfoPtr()), QString());
}

// The students column counts role 1 alone and includes the signed-in user: in the second row these
// are 11 and the user, so 2. Auditors are missing from the names but still count as participants.
void TestCourseUtils::participantOrder_data()
{
    QTest::addColumn<Participants>("participants");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("students");

    // The assistant first, then the students (the later one first), the signed-in user last;
    // the auditor is left out.
    QTest::newRow("signed-in teacher, roles 1 1 3 4 2")
        << Participants{{11, 1}, {12, 1}, {Me, 3}, {14, 4}, {15, 2}}
        << nicks({14, 12, 11, Me}) << 2;
    QTest::newRow("signed-in student goes last")
        << Participants{{11, 1}, {Me, 1}, {13, 3}, {14, 4}, {15, 2}}
        << nicks({14, 11, 13, Me}) << 2;
    // Only the first teacher goes to the end and only the first assistant to the front.
    QTest::newRow("two teachers and two assistants")
        << Participants{{21, 3}, {22, 3}, {23, 4}, {24, 4}, {25, 1}}
        << nicks({24, 21, 23, 25, 22}) << 1;
    QTest::newRow("auditors only") << Participants{{31, 2}, {32, 2}} << QStringList()
                                   << 0;
}

void TestCourseUtils::participantOrder()
{
    QFETCH(Participants, participants);
    QFETCH(QStringList, names);
    QFETCH(int, students);

    addCourse(Course, ServerProxy::ClassTypeDoubleTeacher);
    addLesson(Course, 700);
    QList<LessonListener> listeners;
    QList<std::pair<quint64, Nick>> members;
    for (const auto &p : participants) {
        listeners.append(listener(p.first, static_cast<LessonRole>(p.second)));
        // Each nickname is known at once, so a difference in the list can come only from the
        // ordering.
        members.append(std::make_pair(p.first, Nick::Now));
    }
    courses()->setLessonListeners(700, listeners, CourseEngine::EnSourceHeld);
    addCluster(Course, members);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    QCOMPARE(utils->listenerNameList(School, Course, 700), names);
    // Counts the auditors too: the first row has five participants but four names.
    QCOMPARE(utils->listenerCount(School, Course, 700), participants.size());
    QCOMPARE(utils->studentCount(School, Course, 700), students);
    settle();
    // Participants and names were all held, so there was nothing to wait for and no signal may
    // follow.
    QCOMPARE(changed.count(), 0);
}

void TestCourseUtils::studentCountAsksOnce()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    // Set without EnSourceHeld, so these participants have to be fetched and the first answers
    // cannot include them.
    courses()->setLessonListeners(700, {listener(11, LessonRoleStudent),
                                        listener(12, LessonRoleStudent),
                                        listener(13, LessonRoleTeacher)});
    // With the gate held the fetch cannot finish, so the calls below all fall into the same
    // waiting time.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchListeners);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    // The first call marks the lesson as pending and the next four add nothing, so five questions
    // end in one signal.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(utils->studentCount(School, Course, 700), 0);
    // While the participants load, the names wait too.
    QCOMPARE(utils->listenerNameList(School, Course, 700), QStringList());

    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchListeners);
    QTRY_COMPARE(changed.count(), 1);
    // QTRY_COMPARE stops as soon as the count is 1. Letting the remaining events run shows whether
    // a second signal was on its way.
    settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toULongLong(), School);
    QCOMPARE(changed.first().at(1).toULongLong(), Course);
    QCOMPARE(changed.first().at(2).toULongLong(), quint64(700));
    QCOMPARE(utils->studentCount(School, Course, 700), 2);
}

// Unlike studentCount(), each listenerCount() call follows the fetch for itself, so three calls
// lead to three signals for the same lesson.
void TestCourseUtils::listenerCountAsksEachTime()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    courses()->setLessonListeners(700, {listener(11, LessonRoleStudent),
                                        listener(13, LessonRoleTeacher)});
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchListeners);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(utils->listenerCount(School, Course, 700), 0);
    // The first count marked the lesson pending: a student count does not follow it again.
    QCOMPARE(utils->studentCount(School, Course, 700), 0);

    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchListeners);
    // Three, not four: the signals belong to the three listenerCount() calls, and the
    // studentCount() call added none.
    QTRY_COMPARE(changed.count(), 3);
    settle();
    QCOMPARE(changed.count(), 3);
    QCOMPARE(lessonIdsOf(changed), (QList<quint64>{700, 700, 700}));
    QCOMPARE(utils->listenerCount(School, Course, 700), 2);
}

void TestCourseUtils::countsHeldByTheEngine()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    addLesson(Course, 701);
    // Counts the engine holds answer without the participants being loaded.
    courses()->setLessonMemberCounts(700, {{LessonRoleStudent, 7}, {LessonRoleTeacher, 1}},
                                     CourseEngine::EnSourceHeld);
    // Held participants without students: 0 at once, nothing to wait for.
    courses()->setLessonListeners(701, {listener(13, LessonRoleTeacher)},
                                  CourseEngine::EnSourceHeld);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    // Lesson 700 was given no participants, so the 7 can come only from the counts held by the
    // engine.
    QCOMPARE(utils->studentCount(School, Course, 700), 7);
    // A real 0, told apart from a 0 that means "still loading" by the missing signal checked
    // below.
    QCOMPARE(utils->studentCount(School, Course, 701), 0);
    QCOMPARE(utils->listenerCount(School, Course, 701), 1);
    settle();
    QCOMPARE(changed.count(), 0);
}

// A fetch that ends without a result must clear the pending mark. If it stayed, later
// studentCount() calls would keep answering 0 without asking again.
void TestCourseUtils::cancelledFetchIsAskedAgain()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    courses()->setLessonListeners(700, {listener(11, LessonRoleStudent)});
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchListeners);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    QCOMPARE(utils->studentCount(School, Course, 700), 0);
    // Ends the waiting fetch while the gate stays held. A cancelled fetch brought nothing new, so
    // no signal is sent.
    courses()->fetchGate()->cancel(CourseEngine::EnFetchListeners);
    settle();
    QCOMPARE(changed.count(), 0);

    // The lesson is no longer pending, so the next call follows the new fetch.
    QCOMPARE(utils->studentCount(School, Course, 700), 0);
    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchListeners);
    // One signal, from the second request; the cancelled one stays silent even after the gate
    // opens.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(utils->studentCount(School, Course, 700), 1);
}

// The test body is the same for all rows: the class type changes how the contacts engine is asked,
// not which names come back or when.
void TestCourseUtils::nicknamesNowAndLater_data()
{
    QTest::addColumn<int>("classType");

    // Class-group courses (1, 7, 8) ask without the nickname flag; the names arrive all the same.
    QTest::newRow("double-teacher course") << int(ServerProxy::ClassTypeDoubleTeacher);
    QTest::newRow("class-group course, type 1") << int(ServerProxy::ClassTypeNormal);
    QTest::newRow("class-group course, type 8") << 8;
}

// Two lessons of one course share the nickname cache. Lesson 700 fills it with 101 and 103, then
// lesson 701 needs those two, one name known at once, and two that arrive later.
void TestCourseUtils::nicknamesNowAndLater()
{
    QFETCH(int, classType);

    addCourse(Course, static_cast<ServerProxy::ClassType>(classType));
    addLesson(Course, 700);
    addLesson(Course, 701);
    // Display order of lesson 701: 105 (assistant), 103, 102, 101 (students, latest first), 104.
    courses()->setLessonListeners(700, {listener(101, LessonRoleStudent),
                                        listener(103, LessonRoleStudent)},
                                  CourseEngine::EnSourceHeld);
    courses()->setLessonListeners(701, {listener(101, LessonRoleStudent),
                                        listener(102, LessonRoleStudent),
                                        listener(103, LessonRoleStudent),
                                        listener(104, LessonRoleTeacher),
                                        listener(105, LessonRoleAssistant)},
                                  CourseEngine::EnSourceHeld);
    // Only 105 is known at once. The other four arrive when the contacts gate lets them through.
    addCluster(Course, {{101, Nick::Later}, {102, Nick::Later}, {103, Nick::Later},
                        {104, Nick::Later}, {105, Nick::Now}});
    // Held so that the test decides when nicknames arrive and can look at the answers in between.
    contacts()->fetchGate()->setHeld(true);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);

    // Lesson 700 first: nothing known now; its two nicknames arrive later and are cached.
    QCOMPARE(utils->listenerNameList(School, Course, 700), QStringList());
    // Lets the waiting request through. The gate goes on holding later ones, as lesson 701 shows
    // below by getting no signal until the second release.
    contacts()->fetchGate()->release();
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(lessonIdsOf(changed), QList<quint64>{700});
    // The later student comes first, so 103 stands before 101.
    QCOMPARE(utils->listenerNameList(School, Course, 700), nicks({103, 101}));
    // Starts the count again, so that the checks below concern lesson 701 alone.
    changed.clear();

    // Lesson 701: two of five cached, one known at once, two to come.
    QCOMPARE(utils->listenerNameList(School, Course, 701), nicks({103, 101, 105}));
    // While that request waits, the course's names come from the cache only.
    QCOMPARE(utils->listenerNameList(School, Course, 701), nicks({103, 101}));
    settle();
    QCOMPARE(changed.count(), 0);

    contacts()->fetchGate()->release();
    // The two missing names, 102 and 104, arrive together and cause one signal, not one each.
    QTRY_COMPARE(changed.count(), 1);
    settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lessonIdsOf(changed), QList<quint64>{701});
    // The cached four in list order, then the one known at once (it was not cached).
    QCOMPARE(utils->listenerNameList(School, Course, 701), nicks({103, 102, 101, 104, 105}));
    // With the list complete, asking again starts no new wait, so the count stays at 1.
    settle();
    QCOMPARE(changed.count(), 1);
}

void TestCourseUtils::nicknameFlagByClassType_data()
{
    QTest::addColumn<int>("classType");
    QTest::addColumn<bool>("fetchFlag");

    // Class-group courses ask without the fetch flag, every other course with it.
    QTest::newRow("class type 1") << int(ServerProxy::ClassTypeNormal) << false;
    QTest::newRow("class type 7") << 7 << false;
    QTest::newRow("class type 8") << 8 << false;
    QTest::newRow("ordinary course (double teacher)") << int(ServerProxy::ClassTypeDoubleTeacher)
                                                      << true;
    QTest::newRow("public course") << int(ServerProxy::ClassTypePublic) << true;
}

// Reads the contacts engine's record of calls to check how nicknames were asked for, which the
// returned names alone would not show.
void TestCourseUtils::nicknameFlagByClassType()
{
    QFETCH(int, classType);
    QFETCH(bool, fetchFlag);

    addCourse(Course, static_cast<ServerProxy::ClassType>(classType));
    addLesson(Course, 700);
    courses()->setLessonListeners(700, {listener(101, LessonRoleStudent),
                                        listener(102, LessonRoleTeacher)},
                                  CourseEngine::EnSourceHeld);
    // One nickname missing and one at hand, so a single question covers both the immediate answer
    // and the later arrival.
    addCluster(Course, {{101, Nick::Later}, {102, Nick::Now}});

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    QCOMPARE(utils->listenerNameList(School, Course, 700), nicks({102}));
    // The missing name arrives whatever the flag; the module asks again for what arrived.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(utils->listenerNameList(School, Course, 700), nicks({101, 102}));

    const std::vector<ContactsEngine::NicknameCall> &calls = contacts()->nicknameCalls();
    // Asked, then what arrived, then the name known at once again (it was not cached).
    const std::vector<std::vector<quint64>> asked{{101, 102}, {101}, {102}};
    // Compared before the loop, which uses the same index in both lists.
    QCOMPARE(calls.size(), asked.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const ContactsEngine::NicknameCall &call = calls.at(i);
        QCOMPARE(call.id, ClusterID(Course, ClusterTypeCourse));
        QCOMPARE(call.uids, asked.at(i));
        // The flag must be the same for all three calls, including the one made when a name
        // arrives and not by the test.
        QCOMPARE(call.fetchMissing, fetchFlag);
        QVERIFY(!call.lessonScope);
        QVERIFY(!call.flag3 && !call.flag4 && !call.flag5);
    }
}

// A participant listed under two roles is one entry of the contacts engine's answer: the names
// are complete, so the course's later nickname requests are not held back.
void TestCourseUtils::participantUnderTwoRoles()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    addLesson(Course, 701);
    // User 101 is both student and assistant: three participants but two different uids.
    courses()->setLessonListeners(700, {listener(101, LessonRoleStudent),
                                        listener(102, LessonRoleStudent),
                                        listener(101, LessonRoleAssistant)},
                                  CourseEngine::EnSourceHeld);
    courses()->setLessonListeners(701, {listener(103, LessonRoleStudent)},
                                  CourseEngine::EnSourceHeld);
    addCluster(Course, {{101, Nick::Now}, {102, Nick::Now}, {103, Nick::Later}});

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    // Both roles stay in the list, so "n101" appears twice. Comparing three participants with an
    // answer for two users would make the list look incomplete and leave the course waiting.
    QCOMPARE(utils->listenerNameList(School, Course, 700), nicks({101, 102, 101}));
    QCOMPARE(utils->listenerNameList(School, Course, 701), QStringList());
    // This signal shows that lesson 701's request really went out. Had the course been left
    // waiting after lesson 700, its names would have come from the cache alone and 103 would not
    // have arrived.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(lessonIdsOf(changed), QList<quint64>{701});
    QCOMPARE(utils->listenerNameList(School, Course, 701), nicks({103}));
}

// Here the nicknames are all known and the participants are missing. Without them there is no one
// to name, so the list is empty until the fetch ends.
void TestCourseUtils::namesWaitForParticipants()
{
    addCourse(Course, ServerProxy::ClassTypeDoubleTeacher);
    addLesson(Course, 700);
    courses()->setLessonListeners(700, {listener(101, LessonRoleStudent),
                                        listener(104, LessonRoleTeacher)});
    addCluster(Course, {{101, Nick::Now}, {104, Nick::Now}});
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchListeners);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    QCOMPARE(utils->listenerNameList(School, Course, 700), QStringList());
    QCOMPARE(utils->listenerNameList(School, Course, 700), QStringList());
    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchListeners);
    // Two questions during the fetch give one signal, as with studentCount().
    QTRY_COMPARE(changed.count(), 1);
    settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(utils->listenerNameList(School, Course, 700), nicks({101, 104}));
}

void TestCourseUtils::recordingFlags()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    addLesson(Course, 701);
    addLesson(Course, 702);
    LessonVod held;
    held.record = true;
    courses()->setLessonVod(700, held, CourseEngine::EnSourceHeld);
    LessonVod later;
    later.recordCamera = true;
    // Not held, so these flags need a fetch. Lesson 701 thus differs from 700, whose flags are
    // there from the start.
    courses()->setLessonVod(701, later);
    // Lesson 702 has no flags at all: the fetch brings null.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonVod);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::vodInfoChanged);
    // Answered while the gate is held, so flags the engine already has do not wait for a fetch.
    const LessonVodPtr now = utils->getLseeonVodInfo(School, Course, 700);
    QVERIFY(now);
    QVERIFY(now->recordEnabled());
    QVERIFY(!utils->getLseeonVodInfo(School, Course, 701));
    QVERIFY(!utils->getLseeonVodInfo(School, Course, 702));

    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchLessonVod);
    // One signal each for 701 and 702. The fetch that brings null counts as an answer too, so a
    // row waiting for it is repainted.
    QTRY_COMPARE(changed.count(), 2);
    settle();
    QCOMPARE(changed.count(), 2);
    QList<quint64> lessons = lessonIdsOf(changed);
    // The order in which the two fetches end is not part of what is checked, so the ids are sorted
    // before comparing.
    std::sort(lessons.begin(), lessons.end());
    QCOMPARE(lessons, (QList<quint64>{701, 702}));
    const LessonVodPtr arrived = utils->getLseeonVodInfo(School, Course, 701);
    QVERIFY(arrived);
    QVERIFY(arrived->recordCameraEnabled());
}

void TestCourseUtils::courseUsersChanged()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    addLesson(Course, 701);
    // A second course with its own lesson, which must stay out of the signals when the users of
    // the first course change.
    addCourse(Course + 1, ServerProxy::ClassTypeNormal);
    addLesson(Course + 1, 710);

    courses()->setLessonListeners(700, {listener(11, LessonRoleStudent)},
                                  CourseEngine::EnSourceHeld);

    CourseUtils *utils = makeUtils();
    QSignalSpy changed(utils, &CourseUtils::listenerListChanged);
    // A held participant list changes: the engine announces the course's users.
    QSignalSpy announced(courses(), &CourseEngine::signalCourseUserChanged);
    // Changes the participants of lesson 700 after CourseUtils has been created, which makes the
    // engine announce a change for the whole course.
    courses()->setLessonListeners(700, {listener(11, LessonRoleStudent),
                                        listener(12, LessonRoleStudent)});
    QCOMPARE(announced.count(), 1);
    // One signal for each lesson of the course, 700 and 701, although only 700's participants
    // changed: the announcement names the course and not the lesson. Lesson 710 of the other
    // course gets none.
    QTRY_COMPARE(changed.count(), 2);
    // A course the engine does not know: nothing.
    emit courses()->signalCourseUserChanged(School, 999);
    settle();
    QCOMPARE(changed.count(), 2);
    QList<quint64> lessons = lessonIdsOf(changed);
    std::sort(lessons.begin(), lessons.end());
    QCOMPARE(lessons, (QList<quint64>{700, 701}));
}

void TestCourseUtils::inClassroomCount()
{
    addCourse(Course, ServerProxy::ClassTypeNormal);
    addLesson(Course, 700);
    courses()->setClassroomHeadCount(700, 23);
    CourseUtils *utils = makeUtils();
    // The lesson id alone decides: with school and course 0 the count is still 23, and an unknown
    // lesson gives 0 even under the right school and course.
    QCOMPARE(utils->inClassroomCount(0, 0, 700), 23);
    QCOMPARE(utils->inClassroomCount(School, Course, 999), 0);
}

NUV_TEST_MAIN(TestCourseUtils)
#include "tst_courseutils.moc"
