/*
 * Checks how the contacts engine and the managers beside it answer queries: data already held
 * comes back at once, while data still to be fetched is missing from the answer and is announced
 * later by a signal. Tests plant data either as held records or, through the calls ending in
 * Later, as what a fetch will bring. They then query, check that nothing was announced inside the
 * call, and let the event loop or a fetch gate complete the fetch. The engine and managers are
 * singletons shared by the tests, so init() has to empty them before each one. A signal spy has to
 * exist before the query whose signal it counts.
 */
#include "NuvCommonEngine/clusterid.h"
#include "NuvCommonEngine/clusterinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/courseheadmanager.h"
#include "NuvCommonEngine/fetchgate.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvContactsEngine/schoolsettingmanager.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>

#include <unordered_set>

using NuvEngine::ClusterID;
using NuvEngine::ClusterInfo;
using NuvEngine::ClusterMemberInfo;
using NuvEngine::ContactsEngine;
using Org::SchoolSettingInfo;
using Org::SchoolSettingManager;

namespace {
// This is 2^53 + 1, the first whole number a double cannot hold. An id that passed through a
// double or a JSON number on the way would come back as 9007199254740992 and fail the comparisons.
const quint64 kCourseId = 9007199254740993ULL; // above 2^53: must stay exact
const ClusterID kCourse(kCourseId, 0);
// This is 2^32 + 1, so cutting it to 32 bits would leave 1. kSchool, which is 2^33 + 1, would be
// cut to 1 as well.
const quint64 kTeacher = 4294967297ULL; // above 2^32
const quint64 kStudent = 5001;
const quint64 kLateStudent = 5002;
const quint64 kUnknown = 5003;
const quint64 kSchool = 8589934593ULL;

const NuvTest::EngineFixture fixture(kSchool);

// Runs the builder on each call instead of sharing one cluster, as tests go on to change the
// cluster they add. Only kTeacher and kStudent are members. Tests rely on kLateStudent and
// kUnknown being absent, so adding either here would change the sizes and missing names they
// expect.
QSharedPointer<ClusterInfo> makeCourseCluster()
{
    return fixture.cluster(kCourseId, kTeacher)
        .name(QStringLiteral("Grade 3 maths"))
        .courseAttributes(true)
        .member(kTeacher, QStringLiteral("Ms Li"), ClusterMemberInfo::IdentityTop,
                ClusterMemberInfo::LessonIdentityTeacher)
        .member(kStudent, QStringLiteral("Tom"), ClusterMemberInfo::IdentityNone,
                ClusterMemberInfo::LessonIdentityStudent)
        .build();
}

// Runs what the event loop has queued so far, without waiting for anything.
void runPostedEvents()
{
    // Posted events are delivered first, then whatever else is ready. A count that stays the same
    // after this shows that nothing was queued up to now. It does not show that a running timer
    // will stay silent, so tests expecting a signal use a spy's wait instead.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Returns a std::shared_ptr, the kind the manager takes in, while the manager's futures hand out a
// QSharedPointer. With no data given the setting is built from an empty JSON object.
std::shared_ptr<SchoolSettingInfo> makeSetting(quint64 schoolId, const QJsonObject &data = {})
{
    return std::make_shared<SchoolSettingInfo>(schoolId, data);
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them as test functions. A slot
// ending in _data is not a test itself but supplies the rows for the slot of the same name. A
// failed QVERIFY or QCOMPARE returns from the function it stands in, so the lines after it do not
// run.
class TestContactsEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void clusterIdEqualityAndHash_data();
    void clusterIdEqualityAndHash();
    void clusterIdTravelsQueued();

    void clusterRecordAnsweredAtOnce();
    void teacherQuery_data();
    void teacherQuery();

    void nicknamesPartNowRestBySignal();
    void nicknamesWithoutFetchFlagStillArrive();
    void nicknameFetchHeldAndReleased();
    void repeatedNicknameQueriesShareOneFetch();
    void memberLookupFetchesMissingNicknames();
    void memberLookupFetchesUsersOutsideTheCluster();

    void userRecordFetchedLater();
    void clusterLearntLaterIsAnnounced();

    void settingHeldIsAnsweredAtOnce();
    void settingFetch_data();
    void settingFetch();
    void settingFutureHeldBackAndReleased();
    void settingGetters();
    void settingOutlivesManagerReset();
    void resultCodeAndClassCount();

    void orgChartAndCourseHeads();
};

// Qt Test calls this before each test function and again before each data row. Tests do not undo
// their own changes: nicknameFetchHeldAndReleased leaves its cluster behind, for instance, and the
// next test needs to start with kLateStudent's nickname still unfetched. A new singleton used by
// these tests needs its reset here too.
void TestContactsEngine::init()
{
    ContactsEngine::instance()->reset();
    SchoolSettingManager::getInstance()->reset();
    OrgChartManager::instance()->reset();
    CourseHeadManager::instance()->reset();
}

void TestContactsEngine::clusterIdEqualityAndHash_data()
{
    // QFETCH looks a column up by name and needs exactly the type declared here. Each streamed
    // value must also match its column's type, which is why a zero id is written quint64(0) and a
    // zero type plain 0.
    QTest::addColumn<quint64>("idA");
    QTest::addColumn<int>("typeA");
    QTest::addColumn<quint64>("idB");
    QTest::addColumn<int>("typeB");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same") << kCourseId << 0 << kCourseId << 0 << true;
    QTest::newRow("other type") << kCourseId << 0 << kCourseId << 1 << false;
    QTest::newRow("other id") << kCourseId << 0 << kCourseId + 1 << 0 << false;
    // Ids differing only above 32 bits are different clusters.
    QTest::newRow("high bits") << (Q_UINT64_C(1) << 32) << 0 << quint64(0) << 0 << false;
    QTest::newRow("empty") << quint64(0) << 0 << quint64(0) << 0 << true;
}

// Compares the two ids by every route a container may use: equality, order, both hash functions
// and membership in a set. Each row states only whether the ids are equal, and the other
// expectations follow from that.
void TestContactsEngine::clusterIdEqualityAndHash()
{
    QFETCH(quint64, idA);
    QFETCH(int, typeA);
    QFETCH(quint64, idB);
    QFETCH(int, typeB);
    QFETCH(bool, equal);

    const ClusterID a(idA, typeA);
    const ClusterID b(idB, typeB);
    QCOMPARE(a.id(), idA);
    QCOMPARE(int(a.type()), typeA);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
    // A strict order: exactly one of a<b, b<a holds unless they are equal.
    QCOMPARE((a < b) + (b < a), equal ? 0 : 1);
    // Equal ids must hash alike or a hashed set could keep both. Unequal ids are allowed to share
    // a hash, so nothing is asked of the hashes in that case.
    if (equal) {
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(std::hash<ClusterID>()(a), std::hash<ClusterID>()(b));
    }

    // QSet relies on qHash and unordered_set on std::hash, so each set tests a different hash
    // function together with operator==. For the "same" row both end with one element, for "other
    // type" with two.
    QSet<ClusterID> qtSet{a, b};
    std::unordered_set<ClusterID> stdSet{a, b};
    QCOMPARE(qtSet.size(), equal ? 1 : 2);
    QCOMPARE(int(stdSet.size()), equal ? 1 : 2);
    QVERIFY(qtSet.contains(ClusterID(idA, typeA)));
    // The round trip through QVariant matters because signal spies store arguments that way, and
    // later tests read a ClusterID back out of them.
    QCOMPARE(QVariant::fromValue(a).value<ClusterID>(), a);
}

void TestContactsEngine::clusterIdTravelsQueued()
{
    // Pages connect signalAddCluster queued: its argument type must be registered.
    ContactsEngine *engine = ContactsEngine::instance();
    // Declared before receiver on purpose. Locals are destroyed in reverse order, so the receiver
    // goes first, which breaks the connection and drops its pending calls before the vector they
    // write to is gone.
    std::vector<ClusterID> received;
    QObject receiver;
    // A queued connection copies the arguments into an event, which Qt can do only for types it
    // knows by name. With an unregistered vector type the slot would never run and the wait below
    // would time out.
    connect(engine, &ContactsEngine::signalAddCluster, &receiver,
            [&received](const std::vector<ClusterID> &ids) { received = ids; }, Qt::QueuedConnection);
    engine->addCluster(makeCourseCluster());
    QVERIFY(received.empty());
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), size_t(1), 5000);
    QCOMPARE(received.front(), kCourse);
}

// Covers the lookups that need no fetch: a cluster not yet added gives null, and one just added is
// complete at once, members included.
void TestContactsEngine::clusterRecordAnsweredAtOnce()
{
    ContactsEngine *engine = ContactsEngine::instance();
    QVERIFY(!engine->getClusterInfo(kCourse, false));
    engine->addCluster(makeCourseCluster());
    // The user was not a member before, and setting a nickname makes one. That is how the cluster
    // reaches the three members counted below: teacher, student and Ann.
    engine->setMemberNickname(kCourse, kLateStudent, QStringLiteral("Ann"));
    // Changes the member through the pointer from one lookup and reads it through another, so the
    // test also requires both lookups to reach the same record and not separate copies.
    engine->getClusterInfo(kCourse)->getMember(kLateStudent)->setValid(false);

    const QSharedPointer<ClusterInfo> cluster = engine->getClusterInfo(kCourse, false);
    QVERIFY(cluster);
    QCOMPARE(cluster->id(), kCourse);
    QCOMPARE(cluster->ownerUID(), kTeacher);
    QCOMPARE(cluster->name(), QStringLiteral("Grade 3 maths"));
    QVERIFY(cluster->hasCourseAttr());
    QVERIFY(cluster->teacherCanAddLesson());
    QCOMPARE(cluster->members().size(), 3);
    // A member who left keeps a record but is no longer valid.
    QCOMPARE(cluster->vaildMmembers().size(), 2);
    QVERIFY(cluster->getMember(kLateStudent));
    QVERIFY(!cluster->isValid(kLateStudent));
    QVERIFY(cluster->isValid(kStudent));
    QVERIFY(!cluster->getMember(kUnknown));
    QCOMPARE(cluster->getMember(kTeacher)->identity(), ClusterMemberInfo::IdentityTop);
    // The same id with another type is another cluster.
    QVERIFY(!engine->getClusterInfo(ClusterID(kCourseId, 1)));
    // The lookup that failed just above must not leave a placeholder cluster behind.
    QCOMPARE(int(engine->getClusterList().size()), 1);
}

void TestContactsEngine::teacherQuery_data()
{
    QTest::addColumn<int>("lessonIdentity");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("teacher");

    // The numbers are cast to LessonIdentity in the test. The first and last rows share the value
    // 3 and differ only in validity, which shows that the identity alone does not make someone a
    // teacher of the cluster.
    QTest::newRow("teacher") << 3 << true << true;
    QTest::newRow("assistant") << 4 << true << true;
    QTest::newRow("student") << 1 << true << false;
    QTest::newRow("auditor") << 2 << true << false;
    QTest::newRow("teacher who left") << 3 << false << false;
}

// Adds kUnknown to the course with the row's identity and asks whether that user teaches there.
// The same question about a cluster the engine does not hold must be answered with false.
void TestContactsEngine::teacherQuery()
{
    QFETCH(int, lessonIdentity);
    QFETCH(bool, valid);
    QFETCH(bool, teacher);

    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    auto member = QSharedPointer<ClusterMemberInfo>::create(
        kUnknown, QStringLiteral("X"), ClusterMemberInfo::IdentityNone,
        static_cast<ClusterMemberInfo::LessonIdentity>(lessonIdentity));
    member->setValid(valid);
    QVERIFY(engine->addMember(kCourse, member));
    QCOMPARE(engine->isClusterTeacher(kUnknown, kCourse), teacher);
    QVERIFY(!engine->isClusterTeacher(kUnknown, ClusterID(kCourseId + 1, 0)));

    // The exclusion mark is kept per user, with no cluster in the call, and is off until set. It
    // is checked on each row whatever the user's identity.
    QVERIFY(!engine->isExcludedTeacherCandidate(kUnknown));
    engine->setExcludedTeacherCandidate(kUnknown, true);
    QVERIFY(engine->isExcludedTeacherCandidate(kUnknown));
}

// Asks for three users who stand for three outcomes: kStudent's name is in the immediate answer,
// kLateStudent's comes with the signal and the callback, and kUnknown's comes in neither.
void TestContactsEngine::nicknamesPartNowRestBySignal()
{
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    // Plants the name as one still to be fetched. Until the fetch has run, queries leave this user
    // out of their answer.
    QVERIFY(engine->setMemberNicknameLater(kCourse, kLateStudent, QStringLiteral("Ann")));
    QSignalSpy spy(engine, &ContactsEngine::updateClusterMemberNicknames);
    ContactsEngine::NicknameMap fromCallback;
    int callbackCalls = 0;

    const std::vector<quint64> asked{kStudent, kLateStudent, kUnknown};
    const ContactsEngine::NicknameMap now = engine->getClusterMemberNicknames(
        kCourse, asked,
        [&](const ContactsEngine::NicknameMap &late) {
            fromCallback = late;
            ++callbackCalls;
        },
        false, true, false, false, false);

    QCOMPARE(now, (ContactsEngine::NicknameMap{{kStudent, QStringLiteral("Tom")}}));
    QCOMPARE(spy.count(), 0); // never inside the call
    // A spy's wait sees only signals sent after it starts, and returns false after five seconds
    // without one. Had the signal gone out inside the query, this line would fail by timing out,
    // so the zero count checked before it gives the clearer failure.
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<ClusterID>(), kCourse);
    // Only the member whose nickname arrived; the unknown user gets nothing.
    QCOMPARE(spy.at(0).at(1).value<std::vector<quint64>>(), std::vector<quint64>{kLateStudent});
    QCOMPARE(callbackCalls, 1);
    QCOMPARE(fromCallback, (ContactsEngine::NicknameMap{{kLateStudent, QStringLiteral("Ann")}}));

    // Asked again after the signal, as a page's slot does: now both are known, and nothing more is fetched.
    const ContactsEngine::NicknameMap again = engine->getClusterMemberNicknames(kCourse, asked, {}, false, true);
    QCOMPARE(again.size(), size_t(2));
    QCOMPARE(again.at(kLateStudent), QStringLiteral("Ann"));
    runPostedEvents();
    QCOMPARE(spy.count(), 1);
}

// Repeats the late-nickname case with the fetch flag false and expects the same signal. The rest
// checks the engine's list of recorded calls and the answer for a cluster it does not know.
void TestContactsEngine::nicknamesWithoutFetchFlagStillArrive()
{
    // Class-group courses (class types 1, 7 and 8) pass the fetch flag false; their pages wait
    // for the signal all the same.
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    engine->setMemberNicknameLater(kCourse, kLateStudent, QStringLiteral("Ann"));
    QSignalSpy spy(engine, &ContactsEngine::updateClusterMemberNicknames);

    const auto now = engine->getClusterMemberNicknames(kCourse, {kStudent, kLateStudent}, {}, false, false,
                                                       false, false, false);
    QCOMPARE(now, (ContactsEngine::NicknameMap{{kStudent, QStringLiteral("Tom")}}));
    QCOMPARE(spy.count(), 0); // never inside the call
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.at(0).at(1).value<std::vector<quint64>>(), std::vector<quint64>{kLateStudent});
    QCOMPARE(engine->getClusterMemberNicknames(kCourse, {kLateStudent}).at(kLateStudent), QStringLiteral("Ann"));

    // Each call is recorded with the flags it passed, so that a test sees what a caller asked.
    const std::vector<ContactsEngine::NicknameCall> &calls = engine->nicknameCalls();
    // The two calls are the first query and the lookup just before this, which was answered at
    // once. Queries that need no fetch are therefore recorded too, and adding one above would
    // change this number.
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls.at(0).id, kCourse);
    QCOMPARE(calls.at(0).uids, (std::vector<quint64>{kStudent, kLateStudent}));
    QVERIFY(!calls.at(0).fetchMissing);
    QVERIFY(!calls.at(0).lessonScope && !calls.at(0).flag3 && !calls.at(0).flag4 && !calls.at(0).flag5);
    engine->getClusterMemberNicknames(kCourse, {kStudent}, {}, true, true, true, true, true);
    // This refers to an element inside the engine's own list. The next recorded call or a reset
    // may invalidate it, so it has to be read before the reset that follows.
    const ContactsEngine::NicknameCall &flagged = engine->nicknameCalls().back();
    QVERIFY(flagged.lessonScope && flagged.fetchMissing && flagged.flag3 && flagged.flag4 && flagged.flag5);
    engine->reset();
    QVERIFY(engine->nicknameCalls().empty());
    // The reset dropped the cluster along with the recorded calls. Adding it again means the query
    // below meets an engine that holds some cluster, only not the one asked for.
    engine->addCluster(makeCourseCluster());

    // An unknown cluster answers nothing, now or later.
    spy.clear();
    QVERIFY(engine->getClusterMemberNicknames(ClusterID(1, 0), {kStudent}, {}, false, true).empty());
    runPostedEvents();
    QCOMPARE(spy.count(), 0);
}

// While the gate is held a fetch stays pending however often the event loop runs. A query repeated
// in that time still answers empty and adds no second signal.
void TestContactsEngine::nicknameFetchHeldAndReleased()
{
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    engine->setMemberNicknameLater(kCourse, kLateStudent, QStringLiteral("Ann"));
    QSignalSpy spy(engine, &ContactsEngine::updateClusterMemberNicknames);

    engine->fetchGate()->setHeld(true);
    engine->getClusterMemberNicknames(kCourse, {kLateStudent}, {}, false, true);
    runPostedEvents();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(engine->fetchGate()->pendingCount(), 1);
    QVERIFY(engine->getClusterMemberNicknames(kCourse, {kLateStudent}).empty());

    // Releasing delivers the pending fetch inside the call, so the signal and the name can be
    // checked on the next lines without running the event loop.
    engine->fetchGate()->release();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(engine->getClusterMemberNicknames(kCourse, {kLateStudent}).at(kLateStudent), QStringLiteral("Ann"));
}

// Five queries for the same missing name must join one fetch. The gate is not held here, but the
// fetch still counts as pending because the event loop has not run since the first query.
void TestContactsEngine::repeatedNicknameQueriesShareOneFetch()
{
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    engine->setMemberNicknameLater(kCourse, kLateStudent, QStringLiteral("Ann"));
    QSignalSpy spy(engine, &ContactsEngine::updateClusterMemberNicknames);

    // A delegate asks on every paint: one fetch, one signal.
    for (int i = 0; i < 5; ++i)
        engine->getClusterMemberNicknames(kCourse, {kLateStudent}, {}, false, true);
    QCOMPARE(engine->fetchGate()->pendingCount(), 1);
    QVERIFY(spy.wait(5000));
    // The wait returns after the first signal. Running what is still queued gives a wrongly
    // started second fetch the chance to show up in the count.
    runPostedEvents();
    QCOMPARE(spy.count(), 1);
}

// Member lookups return records, not names. A member whose nickname is still to be fetched is
// therefore in the answer with an empty nickname, while kUnknown, who has no record here, is left
// out: three asked, two returned.
void TestContactsEngine::memberLookupFetchesMissingNicknames()
{
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    engine->setMemberNicknameLater(kCourse, kLateStudent, QStringLiteral("Ann"));
    QSignalSpy spy(engine, &ContactsEngine::updateClusterMemberNicknames);

    const ContactsEngine::MemberMap members =
        engine->getClusterMembers(kCourse, {kTeacher, kLateStudent, kUnknown}, true);
    QCOMPARE(members.size(), size_t(2));
    QCOMPARE(members.at(kTeacher)->displayName(), QStringLiteral("Ms Li"));
    QVERIFY(members.at(kLateStudent)->nickname().isEmpty());
    QVERIFY(spy.wait(5000));
    // The record the page holds is the one that got the name.
    QCOMPARE(members.at(kLateStudent)->nickname(), QStringLiteral("Ann"));
}

// The member comes back at once, and the user outside the cluster starts a fetch of the user
// record, announced by updateUserInfo and not by the nickname signal. Only the outsider may be
// listed there, although the engine was given no user record for kStudent either.
void TestContactsEngine::memberLookupFetchesUsersOutsideTheCluster()
{
    // A listener who is not a member: the page leaves the name empty and fills it on updateUserInfo.
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addCluster(makeCourseCluster());
    engine->addUserLater(NuvTest::EngineFixture::user(kUnknown, QStringLiteral("Guest")));
    QSignalSpy users(engine, &ContactsEngine::updateUserInfo);

    const ContactsEngine::MemberMap members = engine->getClusterMembers(kCourse, {kStudent, kUnknown}, false);
    QCOMPARE(members.size(), size_t(1));
    QCOMPARE(users.count(), 0);
    QVERIFY(users.wait(5000));
    QCOMPARE(users.at(0).at(0).value<std::vector<quint64>>(), std::vector<quint64>{kUnknown});
    QCOMPARE(engine->getUserInfo(kUnknown, false)->displayName(), QStringLiteral("Guest"));
    runPostedEvents();
    QCOMPARE(users.count(), 1);
}

// Compares a user record already held with one that has to be fetched. Both lookups for the second
// user happen while the gate is held, so one pending fetch proves that the second joined the
// first.
void TestContactsEngine::userRecordFetchedLater()
{
    ContactsEngine *engine = ContactsEngine::instance();
    engine->addUser(NuvTest::EngineFixture::user(kTeacher, QStringLiteral("Li"), QString(),
                                                 QStringLiteral("13800000000")));
    engine->addUserLater(NuvTest::EngineFixture::user(kStudent, QStringLiteral("Tom"),
                                                      QStringLiteral("Tom (class 2)"),
                                                      QStringLiteral("13900000000")));
    QSignalSpy spy(engine, &ContactsEngine::updateUserInfo);

    const auto teacher = engine->getUserInfo(kTeacher, false);
    QVERIFY(teacher);
    QCOMPARE(teacher->telephone(), QStringLiteral("13800000000"));
    // This user was created with an empty third argument, and the display name falls back to the
    // nickname. The student below has both, and there the third argument wins: "Tom (class 2)" is
    // shown while the nickname stays "Tom".
    QCOMPARE(teacher->displayName(), QStringLiteral("Li"));

    // Callers pass false and wait for updateUserInfo: the lookup still starts the fetch, once.
    engine->fetchGate()->setHeld(true);
    QVERIFY(!engine->getUserInfo(kStudent, false));
    QVERIFY(!engine->getUserInfo(kStudent, true));
    runPostedEvents();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(engine->fetchGate()->pendingCount(), 1);
    engine->fetchGate()->release();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<std::vector<quint64>>(), std::vector<quint64>{kStudent});
    // A user the engine cannot get is never announced.
    QVERIFY(!engine->getUserInfo(kUnknown, false));
    // Checked right after the failed lookup, so it shows that no fetch was started for a user
    // nobody planted. Callers get null and no later signal to wait for.
    QCOMPARE(engine->fetchGate()->pendingCount(), 0);
    const auto student = engine->getUserInfo(kStudent);
    QVERIFY(student);
    QCOMPARE(student->displayName(), QStringLiteral("Tom (class 2)"));
    QCOMPARE(student->nickname(), QStringLiteral("Tom"));
}

// A cluster planted for later and also asked for by a query must be announced once, and only after
// it can be looked up.
void TestContactsEngine::clusterLearntLaterIsAnnounced()
{
    ContactsEngine *engine = ContactsEngine::instance();
    QSignalSpy spy(engine, &ContactsEngine::signalAddCluster);
    // The gate has to be held before the cluster is planted, so that its arrival stays pending
    // until release() and the query below surely comes first.
    engine->fetchGate()->setHeld(true);
    engine->addClusterLater(makeCourseCluster());
    QVERIFY(!engine->getClusterInfo(kCourse, true)); // asked before it arrived
    runPostedEvents();
    QCOMPARE(spy.count(), 0);

    engine->fetchGate()->release();
    QCOMPARE(spy.count(), 1); // once, although both the host and the query asked
    QCOMPARE(spy.at(0).at(0).value<std::vector<ClusterID>>(), std::vector<ClusterID>{kCourse});
    QVERIFY(engine->getClusterInfo(kCourse));
}

// When the setting is held, both the direct and the future-based query answer without a fetch,
// which the fetch count of zero confirms.
void TestContactsEngine::settingHeldIsAnsweredAtOnce()
{
    SchoolSettingManager *manager = SchoolSettingManager::getInstance();
    const auto setting = makeSetting(kSchool, {{"allowClientAddClass", true}});
    manager->addSchoolSetting(setting);

    QCOMPARE(manager->getShoolSettingInfo(kSchool, false), setting);
    QCOMPARE(manager->fetchCount(), 0);
    const QFuture<QSharedPointer<SchoolSettingInfo>> future = manager->getShoolSettingInfoAsync(kSchool, false);
    // Finished without the event loop having run. This is checked before result(), which blocks on
    // an unfinished future and would hang the test instead of failing it.
    QVERIFY(future.isFinished());
    QVERIFY(!future.isCanceled());
    // Both kinds of pointer name the one setting.
    QCOMPARE(future.result().data(), setting.get());
    QVERIFY(future.result()->isAllowClientAddClass());
}

void TestContactsEngine::settingFetch_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("errorString");

    // Success is reported as network error 0 with error number 1, not 0, so a listener cannot
    // treat any non-zero error number as a failure.
    QTest::newRow("success") << true << 0 << 1 << QString();
    QTest::newRow("network error") << false << 99 << 0 << QStringLiteral("timed out");
    QTest::newRow("service refuses") << false << 0 << 40301 << QStringLiteral("no permission");
}

// Runs one fetch per row and checks that its outcome reaches listeners three ways: by the signal's
// arguments, by the future, and by a later direct query.
void TestContactsEngine::settingFetch()
{
    QFETCH(bool, known);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    QFETCH(QString, errorString);

    SchoolSettingManager *manager = SchoolSettingManager::getInstance();
    if (known)
        manager->addSchoolSettingLater(makeSetting(kSchool, {{"maxSeatNum", 8}}));
    else
        manager->setSchoolSettingFetchError(kSchool, networkError, errorNo, errorString);
    QSignalSpy spy(manager, &SchoolSettingManager::getSchoolSettingFinished);

    // This direct query returns null but has already started the fetch. The asynchronous query
    // after it only joins, so the fetch count stays at one.
    QVERIFY(!manager->getShoolSettingInfo(kSchool, false));
    const auto future = manager->getShoolSettingInfoAsync(kSchool, false);
    QVERIFY(!future.isFinished());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(manager->fetchCount(), 1); // the second query joined the first fetch

    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.at(0);
    QCOMPARE(args.at(0).toULongLong(), kSchool);
    QCOMPARE(args.at(1).toInt(), networkError);
    QCOMPARE(args.at(2).toInt(), errorNo);
    QCOMPARE(args.at(3).toString(), errorString);
    QVERIFY(future.isFinished());
    // A cancelled future also counts as finished, so isFinished() alone does not mean there is a
    // result. Code that uses these futures has to check isCanceled() before calling result(), as
    // both branches do here.
    if (known) {
        QVERIFY(!future.isCanceled());
        QCOMPARE(future.result()->getMaxSeatNumber(), 8);
        QCOMPARE(manager->getShoolSettingInfo(kSchool, false)->getMaxSeatNumber(), 8);
    } else {
        // No setting is never handed out as one.
        QVERIFY(future.isCanceled());
        QVERIFY(!manager->getShoolSettingInfo(kSchool, false));
    }
}

// Follows a future through a watcher while the gate is held, then uses the same spy to check a
// fetch for a school that was never planted.
void TestContactsEngine::settingFutureHeldBackAndReleased()
{
    SchoolSettingManager *manager = SchoolSettingManager::getInstance();
    manager->addSchoolSettingLater(makeSetting(kSchool));
    manager->fetchGate()->setHeld(true);
    QSignalSpy spy(manager, &SchoolSettingManager::getSchoolSettingFinished);

    QFutureWatcher<QSharedPointer<SchoolSettingInfo>> watcher;
    // Connected before setFuture(), because a future that finishes early could otherwise send its
    // signal before anyone listens.
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(manager->getShoolSettingInfoAsync(kSchool, true));
    runPostedEvents();
    QVERIFY(!watcher.isFinished());
    QCOMPARE(spy.count(), 0);

    manager->fetchGate()->release();
    QCOMPARE(spy.count(), 1);
    // The manager's signal arrives inside release(), but the watcher reports through the event
    // loop. Its count therefore needs a wait where the one above does not.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QCOMPARE(watcher.result()->getSchoolId(), kSchool);

    // A school nobody knows: the fetch fails with the manager's own error number.
    manager->fetchGate()->setHeld(false);
    QVERIFY(!manager->getShoolSettingInfo(kSchool + 1, false));
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.at(1).at(0).toULongLong(), kSchool + 1);
    QCOMPARE(spy.at(1).at(2).toInt(), SchoolSettingManager::kErrNoUnknownSchool);
    QVERIFY(!spy.at(1).at(3).toString().isEmpty());
}

// Builds one setting with a value for each getter and reads them back, then does the same with no
// data at all.
void TestContactsEngine::settingGetters()
{
    const QJsonObject price{{"1v1", "350"}, {"hd_charge", "100,200"}};
    // Values come in mixed JSON types on purpose, and the getters must accept them. A flag may be
    // true, the number 1 or the string "1", as the three allow entries near the top show, and the
    // status "3" must read as the number 3.
    const QJsonObject data{
        {"schoolServiceVersion", 12},
        {"schoolAuthStatus", "3"},
        {"schoolProperty", 3},
        {"allowClientAddClass", 1},
        {"allowAnyoneJoin", "1"},
        {"allowAddAssistant", true},
        {"classAssistantNum", 4},
        {"courseStudentNum", 500},
        {"classTimeTopLimit", 14400},
        {"subjects", QJsonArray{QJsonObject{{"id", 7}, {"name", "Maths"}}}},
        {"maxSeatNum", 6},
        {"support1v0", 1},
        {"isDc", 3},
        {"isHd", 2},
        {"seatDetails", QJsonArray{QJsonObject{{"seatNum", 6}, {"isDc", 0}, {"isHd", 1}, {"rawTxt", "1V6(HD)"}}}},
        {"maxMeetingNum", 8},
        {"schoolPrice", price},
        {"allowRecordClass", true},
        {"allowRecordTeacherCamera", false},
        {"allowLiveAndPlayback", true},
        {"allowWebLiveReplay", 1},
        {"omoStationBroadcastDefault", 1},
        {"omoStationBroadcastSchool", 2},
    };
    const SchoolSettingInfo setting(kSchool, data);
    QCOMPARE(setting.getSchoolId(), kSchool);
    QCOMPARE(int(setting.getSchoolServiceVersion()), 12);
    QCOMPARE(setting.getSchoolAuthStatus(), 3);
    QCOMPARE(setting.getSchoolProperty(), 3);
    QVERIFY(setting.isAllowClientAddClass());
    QVERIFY(setting.isAllowAnyoneJoin());
    QVERIFY(setting.isAllowAddAssistant());
    QCOMPARE(setting.getClassAssistantNum(), 4);
    QCOMPARE(setting.getCourseStudentNum(), 500);
    QCOMPARE(setting.getClassTimeTopLimit(), 14400);
    QCOMPARE(setting.getSubjectInfos().size(), 1);
    QCOMPARE(setting.getSubjectInfos().at(0).id, 7);
    QCOMPARE(setting.getSubjectInfos().at(0).name, QStringLiteral("Maths"));
    QCOMPARE(setting.getMaxSeatNumber(), 6);
    QVERIFY(setting.isSupport1v0());
    QCOMPARE(setting.getIsDc(), 3);
    QCOMPARE(setting.getIsHd(), 2);
    QCOMPARE(setting.getSeatDetailList(),
             QVector<Org::SeatDetailResponsePod>{Org::SeatDetailResponsePod(6, 0, 1, QStringLiteral("1V6(HD)"))});
    QCOMPARE(setting.getMaxMeetingNum(), 8);
    // The price object comes back whole and unparsed, so "100,200" is still one string and
    // splitting it is left to the caller.
    QCOMPARE(setting.getSchoolPrice(), price);
    QVERIFY(setting.isAllowRecordClass());
    QVERIFY(!setting.isAllowRecrdTeacherCamera());
    QVERIFY(setting.isAllowLiveAndPlayback());
    QVERIFY(setting.isAllowWebLiveReplay());
    QCOMPARE(setting.getOMOStationBroadcastDefault(), 1);
    QCOMPARE(setting.getOMOStationBroadcastSchool(), 2);

    // An empty setting reads as "nothing allowed".
    const SchoolSettingInfo empty(kSchool, {});
    QVERIFY(!empty.isAllowClientAddClass());
    QVERIFY(!empty.isAllowWebLiveReplay());
    // Missing numbers read as 0 and missing lists or objects as empty, so callers need no separate
    // check for an absent key.
    QCOMPARE(empty.getMaxSeatNumber(), 0);
    QVERIFY(empty.getSeatDetailList().isEmpty());
    QVERIFY(empty.getSchoolPrice().isEmpty());
}

void TestContactsEngine::settingOutlivesManagerReset()
{
    // A page may keep the future's pointer after the manager dropped the setting.
    SchoolSettingManager *manager = SchoolSettingManager::getInstance();
    manager->addSchoolSetting(makeSetting(kSchool, {{"courseStudentNum", 30}}));
    // Calling result() straight away is fine because the setting is already held and the future is
    // finished. The pointer taken here shares ownership, so the reset drops the manager's hold on
    // the setting but not the setting itself.
    const QSharedPointer<SchoolSettingInfo> kept = manager->getShoolSettingInfoAsync(kSchool, false).result();
    manager->reset();
    QVERIFY(!manager->getShoolSettingInfo(kSchool, false));
    QCOMPARE(kept->getCourseStudentNum(), 30);
}

// Checks two small stores with opposite defaults: result code info is null until set, while the
// class count may be shown until someone forbids it.
void TestContactsEngine::resultCodeAndClassCount()
{
    SchoolSettingManager *manager = SchoolSettingManager::getInstance();
    QVERIFY(!manager->getSchoolSettingResultCodeInfo(kSchool));
    manager->setSchoolSettingResultCodeInfo(kSchool, std::make_shared<Org::SchoolSettingResultCodeInfo>(1, true));
    QVERIFY(manager->getSchoolSettingResultCodeInfo(kSchool)->isEducationBureau());

    QVERIFY(manager->canShowClassCount(kSchool, kCourseId));
    manager->setCanShowClassCount(kSchool, kCourseId, false);
    QVERIFY(!manager->canShowClassCount(kSchool, kCourseId));
    // The refusal is stored for one course in one school, so the next course id in the same school
    // keeps the default.
    QVERIFY(manager->canShowClassCount(kSchool, kCourseId + 1));
}

// Covers two separate managers: the school list with its default school, and the course head
// images, which arrive only after a request.
void TestContactsEngine::orgChartAndCourseHeads()
{
    OrgChartManager *org = OrgChartManager::instance();
    org->setSchoolInfos({QSharedPointer<Org::SchoolInfo>::create(kSchool, QStringLiteral("North school")),
                         QSharedPointer<Org::SchoolInfo>::create(kSchool + 1, QString())});
    // Having schools in the list does not make the first one the default. The answer stays null
    // until an id is set.
    QVERIFY(!org->getDefaultSchoolInfo(false));
    org->setDefaultSchoolId(kSchool + 1);
    QCOMPARE(org->getDefaultSchoolInfo(false)->id(), kSchool + 1);
    QCOMPARE(org->getSchoolInfos(false).size(), 2);
    QCOMPARE(org->getSchoolInfos(false).at(0)->name(), QStringLiteral("North school"));

    CourseHeadManager *heads = CourseHeadManager::instance();
    CourseHeadGroupPod group;
    group.usable = true;
    group.items.append({true, QStringLiteral("heads/1.png"), QStringLiteral("#ffffff")});
    heads->setDataInfoListLater({group});
    // The spy is made before request() so that it would also catch a signal sent inside the call.
    // The list must stay empty until that signal, which makes signalOver the moment to read it.
    QSignalSpy over(heads, &CourseHeadManager::signalOver);
    heads->request();
    QVERIFY(heads->getDataInfoList().isEmpty());
    QCOMPARE(over.count(), 0);
    QVERIFY(over.wait(5000));
    QCOMPARE(heads->getDataInfoList().size(), 1);
    QCOMPARE(heads->getDataInfoList().at(0).items.at(0).imgSrc, QStringLiteral("heads/1.png"));
}

// The class with Q_OBJECT lives in a .cpp, so its generated meta-object code has to be included
// here, after the class definition. Without it the program does not link, and Qt Test would have
// no slots to find.
NUV_TEST_MAIN(TestContactsEngine)
#include "tst_contactsengine.moc"
