/*
 * Exercises the engine and avatar singletons as a host would: state goes in through setters and
 * comes back through getters, signals or a second entry point. Both singletons live as long as the
 * process, so each test starts from the reset in init() and builds on it. Base addresses are one
 * shared state behind two interfaces, written on one side and read on the other. Statistics and
 * late avatars answer after the call has returned, so those tests spy on signals and run the event
 * loop, or hold the fetch gate to choose the moment of the answer.
 */
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/nuvbaseurls.h"
#include "support/nuvtest.h"

#include <QSignalSpy>
#include <QThread>

using NuvEngine::CoreEngine;

namespace {
// The ids are picked so that a narrowing conversion changes them: cut to 32 bits, kUid (2^32 + 5)
// becomes 5 and kLesson (2^33 + 8) becomes 8. kSchool is 2^53 + 1, which a double cannot hold and
// rounds to 2^53.
const quint64 kUid = 4294967301ULL; // above 2^32
const quint64 kSchool = 9007199254740993ULL;
const quint64 kLesson = 8589934600ULL;

// Delivers what is already queued and returns without waiting for more. That makes it fit for
// proving that something did not happen; a test that expects a later answer uses
// QSignalSpy::wait() instead.
void runPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The values double as the int in the test's data column and as the index of its loops from 0 to
// 3, so they must stay contiguous from 0. Resource is the one the helpers' default branches
// handle; a fifth value would silently land there too.
enum EnBase { WebApi, Web, DynamicCdn, Resource };

// Plain switches rather than a table of member pointers, which the bounds sanitizer of this
// compiler miscompiles.
void setThroughEngine(int base, const QString &value)
{
    CoreEngine *engine = CoreEngine::instance();
    switch (base) {
    case WebApi: engine->setWebApiBase(value); break;
    case Web: engine->setWebBase(value); break;
    case DynamicCdn: engine->setDynamicCdnBase(value); break;
    default: engine->setResourceBase(value); break;
    }
}

QString readThroughEngine(int base)
{
    CoreEngine *engine = CoreEngine::instance();
    switch (base) {
    case WebApi: return engine->getWebApiBase();
    case Web: return engine->getWebBase();
    case DynamicCdn: return engine->getDynamicCdnBase();
    default: return engine->getResourceBase();
    }
}

// Same selection as setThroughEngine(), but on the static interface, so that a test can write on
// one side and read on the other.
void setThroughUrls(int base, const QString &value)
{
    switch (base) {
    case WebApi: NuvBaseUrls::setWebApiBase(value); break;
    case Web: NuvBaseUrls::setWebBase(value); break;
    case DynamicCdn: NuvBaseUrls::setDynamicCdnBase(value); break;
    default: NuvBaseUrls::setResourceBase(value); break;
    }
}

QString readThroughUrls(int base)
{
    switch (base) {
    case WebApi: return NuvBaseUrls::webApiBase();
    case Web: return NuvBaseUrls::webBase();
    case DynamicCdn: return NuvBaseUrls::dynamicCdnBase();
    default: return NuvBaseUrls::resourceBase();
    }
}
} // namespace

class TestCoreEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void baseAddressesGoThroughNuvBaseUrls_data();
    void baseAddressesGoThroughNuvBaseUrls();
    void clockCanBeStoppedAndMoved();
    void clockRunsWithOffset();
    void signedInUserAndSchools();
    void userReadFromWorkerThread();
    void featureFlags_data();
    void featureFlags();
    void serviceAccountTipGate();
    void classTimeStatisticsArriveLater();
    void classTimeStatisticsHeldAndReleased();
    void avatarsAnswerNowAndChangeLater();
};

// The test framework calls this before each test function and again before each data row. Without
// it a stopped clock, a closed tip or a stored avatar would leak into the next test;
// serviceAccountTipGate(), for one, expects the tip to be showing at its start.
void TestCoreEngine::init()
{
    CoreEngine::instance()->reset();
    AvatarManager::instance()->reset();
}

void TestCoreEngine::baseAddressesGoThroughNuvBaseUrls_data()
{
    QTest::addColumn<int>("base");
    QTest::newRow("web api") << int(WebApi);
    QTest::newRow("web") << int(Web);
    QTest::newRow("dynamic cdn") << int(DynamicCdn);
    QTest::newRow("resource") << int(Resource);
}

void TestCoreEngine::baseAddressesGoThroughNuvBaseUrls()
{
    // All four bases first get different addresses, ending in /0 to /3. A setter that wrote to the
    // wrong base would then show up in the last loop, where the untouched three must still have
    // their own number.
    QFETCH(int, base);
    for (int i = 0; i < 4; ++i)
        setThroughUrls(i, QStringLiteral("http://127.0.0.1:1/%1").arg(i));

    // Set through the engine, read where the HTTP layer reads it (without the trailing "/").
    setThroughEngine(base, QStringLiteral("http://127.0.0.1:4711/a/"));
    QCOMPARE(readThroughUrls(base), QStringLiteral("http://127.0.0.1:4711/a"));
    // Set by the host in NuvBaseUrls, read through the engine.
    setThroughUrls(base, QStringLiteral("http://127.0.0.1:4712/b"));
    QCOMPARE(readThroughEngine(base), QStringLiteral("http://127.0.0.1:4712/b"));
    // The other bases did not move.
    for (int other = 0; other < 4; ++other) {
        if (other != base)
            QCOMPARE(readThroughEngine(other), QStringLiteral("http://127.0.0.1:1/%1").arg(other));
    }
}

void TestCoreEngine::clockCanBeStoppedAndMoved()
{
    CoreEngine *engine = CoreEngine::instance();
    const QDateTime start(QDate(2031, 3, 14), QTime(9, 58, 30));
    // Setting a date and time stops the clock: the three exact comparisons that follow would fail
    // if it ran on between the calls.
    engine->setServerDateTime(start);
    QCOMPARE(engine->getCurrentDateTime(), start);
    QCOMPARE(engine->getServerTimeSecs(), start.toSecsSinceEpoch());
    QCOMPARE(engine->getServerTimeMSecs(), start.toMSecsSinceEpoch());

    // From 9:58:30, 90 seconds lead to 10:00:00 on the 14th. One day forward then gives the 15th,
    // and two days back the 13th, so negative steps are allowed.
    engine->advanceServerTime(90 * 1000);
    QCOMPARE(engine->getCurrentDateTime(), start.addSecs(90));
    QCOMPARE(engine->getCurrentDateTime().date(), QDate(2031, 3, 14));
    engine->advanceServerTime(24 * 3600 * 1000LL);
    QCOMPARE(engine->getCurrentDateTime().date(), QDate(2031, 3, 15));
    engine->advanceServerTime(-48 * 3600 * 1000LL);
    QCOMPARE(engine->getCurrentDateTime().date(), QDate(2031, 3, 13));
}

// Unlike the stopped clock, this one follows the computer's time, which moves on between two
// readings. The differences are therefore compared with a tolerance of 5000 ms, far below the
// one-hour offsets under test.
void TestCoreEngine::clockRunsWithOffset()
{
    CoreEngine *engine = CoreEngine::instance();
    const qint64 hour = 3600 * 1000;
    engine->setServerTimeOffset(hour);
    const qint64 local = QDateTime::currentMSecsSinceEpoch();
    const qint64 server = engine->getServerTimeMSecs();
    QVERIFY(qAbs(server - local - hour) < 5000);
    // Advancing a running clock adds to its offset: one hour set plus one hour advanced makes two.
    engine->advanceServerTime(hour);
    QVERIFY(qAbs(engine->getServerTimeMSecs() - QDateTime::currentMSecsSinceEpoch() - 2 * hour) < 5000);

    // Reset takes the offset away as well, so the server time falls back to the local time.
    engine->reset();
    QVERIFY(qAbs(engine->getServerTimeMSecs() - QDateTime::currentMSecsSinceEpoch()) < 5000);
}

void TestCoreEngine::signedInUserAndSchools()
{
    CoreEngine *engine = CoreEngine::instance();
    NuvEngine::CurrentUserPod user;
    user.uid = kUid;
    user.account = QStringLiteral("13800000000");
    user.nickname = QStringLiteral("li");
    user.isSchoolAccount = true;
    user.schoolStatus = 3;
    user.isSchoolAssistant = true;
    engine->setCurrentUser(user);
    QCOMPARE(engine->getCurrentUid(), kUid);
    QCOMPARE(engine->getAccount(), QStringLiteral("13800000000"));
    QCOMPARE(engine->getNickname(), QStringLiteral("li"));
    QCOMPARE(engine->getDisplayName(), QStringLiteral("li")); // falls back to the nickname
    // A display name, once given, wins over the nickname; the changed user has to be handed to the
    // engine again.
    user.displayName = QStringLiteral("Ms Li");
    engine->setCurrentUser(user);
    QCOMPARE(engine->getDisplayName(), QStringLiteral("Ms Li"));
    QVERIFY(engine->isSchoolAccount());
    QCOMPARE(int(engine->getSchoolStatus()), 3);
    QVERIFY(engine->isSchoolAssistant());

    // The school with the larger id goes in first. This lets the checks below tell the two orders
    // apart: the map sorts by id and starts with kUid, while the list and the wanted ids keep the
    // order given and start with kSchool.
    NuvEngine::UserSchoolPod high{kSchool, QStringLiteral("North"), QString(), 2, 0, 0};
    NuvEngine::UserSchoolPod personal{kUid, QStringLiteral("me"), QString(), 1, 0, 0};
    engine->setSchoolList({high, personal});
    const QMap<quint64, NuvEngine::UserSchoolPod> schools = engine->getSchools();
    QCOMPARE(schools.keys(), (QList<quint64>{kUid, kSchool})); // by id
    QCOMPARE(schools.value(kUid).kind, 1);
    QCOMPARE(engine->getSchoolList().at(0).schoolId, kSchool); // as stored
    QCOMPARE(engine->getTopFolderWantedSchoolIds(), (QVector<quint64>{kSchool, kUid}));

    engine->setSchoolTopFolder(kSchool, 77);
    QCOMPARE(engine->getSchoolTopFolders().value(kSchool), quint64(77));
    engine->setSchoolCoverPath(kSchool, QStringLiteral("covers/north.png"));
    QCOMPARE(engine->getSchoolCoverPaths().value(kSchool), QStringLiteral("covers/north.png"));

    // An empty list is a valid value that removes the schools, and with them the ids whose top
    // folder is wanted.
    engine->setSchoolList({});
    QVERIFY(engine->getSchools().isEmpty());
    QVERIFY(engine->getTopFolderWantedSchoolIds().isEmpty());
}

void TestCoreEngine::userReadFromWorkerThread()
{
    // The form's school-list job reads the user on the worker pool.
    CoreEngine *engine = CoreEngine::instance();
    NuvEngine::CurrentUserPod user;
    user.uid = kUid;
    engine->setCurrentUser(user);
    engine->setSchoolList({{kSchool, QStringLiteral("North"), QString(), 2, 0, 0}});
    quint64 seenUid = 0;
    int seenSchools = 0;
    // The lambda writes to locals of this function by reference, so the thread has to end before
    // they are read or go out of scope.
    QThread *worker = QThread::create([&] {
        for (int i = 0; i < 1000; ++i) {
            seenUid = engine->getCurrentUid();
            seenSchools = engine->getSchools().size();
        }
    });
    worker->start();
    // Writes to the school data while the worker reads it, to provoke a clash between the two
    // threads. Changing a top folder must not change the number of schools, so the worker should
    // still see one.
    for (int i = 0; i < 1000; ++i)
        engine->setSchoolTopFolder(kSchool, quint64(i));
    // Joining the thread also orders its writes before the reads below, which is why seenUid and
    // seenSchools can be plain variables.
    QVERIFY(worker->wait(10000));
    delete worker;
    QCOMPARE(seenUid, kUid);
    QCOMPARE(seenSchools, 1);
}

void TestCoreEngine::featureFlags_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");

    // An invalid QVariant in the stored column stands for a flag without a value; storing it must
    // act as if the flag had not been set, so the default 7 comes back.
    QTest::newRow("not set gives the default") << QVariant() << QVariant(7) << QVariant(7);
    QTest::newRow("set wins") << QVariant(true) << QVariant(false) << QVariant(true);
    QTest::newRow("text value") << QVariant(QStringLiteral("on")) << QVariant() << QVariant(QStringLiteral("on"));
}

void TestCoreEngine::featureFlags()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);
    CoreEngine *engine = CoreEngine::instance();
    engine->setFeatureFlag(QStringLiteral("lesson.newCard"), stored);
    QCOMPARE(engine->getFeatureFlag(QStringLiteral("lesson.newCard"), defaultValue), expected);
    // Flags are kept by name: a value stored under one name leaves another at its default.
    QCOMPARE(engine->getFeatureFlag(QStringLiteral("other"), 3), QVariant(3));
}

void TestCoreEngine::serviceAccountTipGate()
{
    CoreEngine *engine = CoreEngine::instance();
    QVERIFY(engine->isShowWeChatServerAccountTip());
    engine->closeWeChatServerAccountTip();
    QVERIFY(!engine->isShowWeChatServerAccountTip());
    // Closing the tip lasts until the engine is reset.
    engine->reset();
    QVERIFY(engine->isShowWeChatServerAccountTip());
}

void TestCoreEngine::classTimeStatisticsArriveLater()
{
    CoreEngine *engine = CoreEngine::instance();
    NuvEngine::StatisticsTimeMap statistics;
    // The first two numbers are the start and end time, as the checks on startTime 1100 and
    // endTime 4600 below confirm.
    statistics[kLesson] = {1000, 4600, 1};
    statistics[kUid] = {1100, 4500, 1};
    engine->setClassTimeStatistics(kSchool, kLesson, statistics);
    // Two listeners cover both kinds of delivery. The spy records during the emit, while the
    // queued connection copies the map into an event, which needs the map type to be known to the
    // meta-object system.
    QSignalSpy spy(engine, &CoreEngine::signalGetClassTimeStatisticsAll);
    NuvEngine::StatisticsTimeMap received;
    QObject receiver;
    connect(engine, &CoreEngine::signalGetClassTimeStatisticsAll, &receiver,
            [&received](quint64, quint64, const NuvEngine::StatisticsTimeMap &map) { received = map; },
            Qt::QueuedConnection);

    engine->requestClassTimeStatistics(kLesson, 1, kSchool);
    // Nothing may be emitted inside the request itself: a caller can connect or finish its own
    // setup after asking.
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.at(0).at(0).toULongLong(), kSchool);
    QCOMPARE(spy.at(0).at(1).toULongLong(), kLesson);
    const auto spied = spy.at(0).at(2).value<NuvEngine::StatisticsTimeMap>();
    QCOMPARE(spied.size(), size_t(2));
    QCOMPARE(spied.at(kUid).startTime, quint32(1100));
    // The queued copy may arrive after the spy has seen the signal, so this keeps the event loop
    // turning until it is there.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), size_t(2), 5000);
    QCOMPARE(received.at(kLesson).endTime, quint32(4600));

    // A lesson without statistics is answered too, with none.
    engine->requestClassTimeStatistics(kLesson + 1, 1, kSchool);
    QVERIFY(spy.wait(5000));
    QVERIFY(spy.at(1).at(2).value<NuvEngine::StatisticsTimeMap>().empty());
    QCOMPARE(engine->classTimeStatisticsRequestCount(), 2);
}

void TestCoreEngine::classTimeStatisticsHeldAndReleased()
{
    CoreEngine *engine = CoreEngine::instance();
    QSignalSpy spy(engine, &CoreEngine::signalGetClassTimeStatisticsAll);
    // The gate has to be held before the request is made. Running the posted events then shows
    // that the answer really waits for the gate and not just for the event loop.
    engine->fetchGate()->setHeld(true);
    engine->requestClassTimeStatistics(kLesson, 1, kSchool);
    runPostedEvents();
    QCOMPARE(spy.count(), 0);
    // The statistics may come in while the answer is held back: the answer carries them.
    engine->setClassTimeStatistics(kSchool, kLesson, {{kUid, {1, 2, 1}}});
    engine->fetchGate()->release();
    // Releasing the gate delivers the answer within the call: the count is already 1 without
    // another turn of the event loop.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(2).value<NuvEngine::StatisticsTimeMap>().size(), size_t(1));
}

void TestCoreEngine::avatarsAnswerNowAndChangeLater()
{
    AvatarManager *avatars = AvatarManager::instance();
    QSignalSpy spy(avatars, &AvatarManager::userAvatarChanged);
    // The sizes 40 and 20 identify the pictures later, when the avatar is read back.
    QPixmap real(40, 40);
    real.fill(Qt::red);
    avatars->setUserAvatarLater(kUid, real);

    const QPixmap now = avatars->getUserAvatar(kUid);
    QVERIFY(!now.isNull()); // a picture now, the default one
    // Equal cache keys mean the very same pixmap data, a stricter check than comparing size or
    // content.
    QCOMPARE(now.cacheKey(), AvatarManager::defaultUserAvatar().cacheKey());
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(5000));
    // The signal carries a list of user ids, so one emission can announce several avatars.
    QCOMPARE(spy.at(0).at(0).value<std::vector<quint64>>(), std::vector<quint64>{kUid});
    QCOMPARE(avatars->getUserAvatar(kUid).size(), QSize(40, 40));

    QPixmap other(20, 20);
    other.fill(Qt::blue);
    avatars->setUserAvatar(kUid + 1, other);
    QCOMPARE(spy.count(), 2); // set by the host: announced at once
    QCOMPARE(avatars->getUserAvatar(kUid + 1).size(), QSize(20, 20));

    // Even an empty cluster id gets a picture, and a cluster without an avatar of its own gets the
    // shared default, so callers need no null check here.
    QVERIFY(!avatars->getClusterAvatar(NuvEngine::ClusterID(), true).isNull());
    QCOMPARE(avatars->getClusterAvatar(NuvEngine::ClusterID(kSchool, 0)).cacheKey(),
             AvatarManager::defaultClusterAvatar().cacheKey());
}

NUV_TEST_MAIN(TestCoreEngine)
#include "tst_coreengine.moc"
