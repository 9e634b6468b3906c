/*
 * Checks the course engine singleton against data that each test puts into it. Every test starts
 * from the same small school, course and lesson under a fixed clock, then asks the engine, lets
 * the event loop run and compares futures, snapshots and signals. The fetch gate can hold, release
 * or cancel answers by kind, which makes the moment of an arrival controllable. Later tests cover
 * indexes by date and course, entry and report rules, change signals, role sets, meta-types and
 * time texts. Because the engine is shared, state left by one step reaches the next unless clear()
 * runs.
 */
#include "NuvCommonEngine/fetchgate.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessontimetext.h"
#include "NuvUtils/lessonrecordinfopod.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "NuvUtils/opaquecommonpod.h"

#include <QDateTime>
#include <QFuture>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>

#include <functional>

#include <time.h>

using namespace NuvEngine;

using FetchStarter = std::function<QFuture<void>()>;
// The callables travel through QtTest data tables, which keep each cell by its meta-type. Without
// this declaration, and the one for EngineChange, addColumn and QFETCH would not compile for them.
Q_DECLARE_METATYPE(FetchStarter)
using EngineChange = std::function<void()>;
Q_DECLARE_METATYPE(EngineChange)
Q_DECLARE_METATYPE(NuvEngine::CourseEngine::EnFetchKind)

namespace {

// The three ids differ, so a call or signal that swaps two of them fails its comparison instead of
// passing by chance.
constexpr quint64 School = 11;
constexpr quint64 Course = 22;
constexpr quint64 Lesson = 33;

// A fixed clock: noon of a known day, so that dates and start offsets are stable.
const qint64 Now = QDateTime(QDate(2024, 5, 6), QTime(12, 0)).toSecsSinceEpoch();

// All tests talk to the same instance. Whatever is added, held or changed through it stays visible
// until clear(), also from one data row to the next.
CourseEngine *engine()
{
    return CourseEngine::instance();
}

// Bound to School, so the courses and lessons built through it need no school id of their own; the
// signal checks below expect School as first argument.
const NuvTest::EngineFixture fixture(School);

// A lesson starting at start: the builder, to add it or to take its snapshot.
NuvTest::LessonBuilder lessonAt(quint64 lessonId, qint64 start, LessonRole role = LessonRoleStudent,
                                quint8 state = LessonStateNotStarted, quint64 courseId = Course)
{
    // Nothing reaches the engine until add() is called on the result. snapshot() gives the record
    // alone, which suits tests that need a lesson the engine does not know.
    return fixture.lesson(courseId, lessonId).startsAt(start).role(role).state(state);
}

// A detail record as the module hands it to the engine.
LessonInfo makeDetail(const QString &name)
{
    // Only name and length are filled; the length is in seconds, so 45 * 60 is 2700. A caller that
    // needs an id or a start must set them, as the tests of created lessons do.
    LessonInfo info;
    info.name = name;
    info.length = 45 * 60;
    return info;
}

// Adding a course also makes its detail record available at once through courseInfo(), unlike a
// plainly added lesson, whose detail record must be fetched first.
void addCourse(quint64 courseId = Course, const QString &name = QStringLiteral("Algebra"))
{
    fixture.course(courseId).name(name).courseType(1).add();
}

// Lets the event loop run a few turns, long enough for any delivery that is not held back.
void spinLoop()
{
    // processEvents() handles what is pending and returns without waiting. Several turns are
    // needed because handling one event may post another that only the next turn picks up.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data runs first and fills the table,
// then the test of the same name runs once per row, with init() before each of these runs.
class TestCourseEngine : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row, and some tests call it again halfway to get fresh
    // data. clear() has to come first, since it drops the records, the waiting fetches and any
    // hold on the gate that an earlier run left behind.
    void init()
    {
        engine()->clear();
        engine()->setClock([] { return Now; });
        addCourse();
        // Added without EnSourceHeld, so the engine knows the lesson's snapshot but not yet its
        // detail record. The fetch tests depend on this: a held record would be answered at once
        // and never wait. The start is one hour after noon, still on the same day.
        lessonAt(Lesson, Now + 3600).name("Lesson one").add();
        engine()->setLessonVod(Lesson, LessonVod{true, false, true, false, false, false});
        engine()->setLessonListeners(Lesson, {{101, LessonRoleTeacher}, {102, LessonRoleStudent}});
        fixture.addSchool("North School");
        engine()->setCourseUnits(Course, {{1, "Unit 1"}, {2, "Unit 2"}});
    }

    // Runs once after the last test, as the singleton outlives the test object and init() will not
    // come again to empty it.
    void cleanupTestCase() { engine()->clear(); }

    // ---- The asynchronous contract, for every kind of fetch ----

    void fetchArrivesFromTheEventLoop_data()
    {
        // Every row turns its typed future into a QFuture<void>, which shares the state of the
        // original. One test body can therefore watch finishing and cancelling for all kinds of
        // fetch without knowing the result type.
        QTest::addColumn<FetchStarter>("start");
        QTest::addColumn<CourseEngine::EnFetchKind>("kind");

        // The table is filled before init() runs, when the engine may still hold what an earlier
        // test left. The snapshot is therefore taken from the builder, not from the engine. The
        // lambdas capture the shared pointer by value, because this function has returned by the
        // time they are called.
        const SnapshotLessonPtr ids = SnapshotLessonPtr::create(lessonAt(Lesson, 0).snapshot());
        QTest::newRow("lesson record") << FetchStarter([ids] {
            return QFuture<void>(engine()->getLessonInfo(ids));
        }) << CourseEngine::EnFetchLessonInfo;
        QTest::newRow("lesson query by ids") << FetchStarter([] {
            return QFuture<void>(engine()->requestLessonInfo(School, Course, Lesson));
        }) << CourseEngine::EnFetchLessonInfo;
        QTest::newRow("recording flags") << FetchStarter([] {
            return QFuture<void>(engine()->getLessonVod(School, Course, Lesson));
        }) << CourseEngine::EnFetchLessonVod;
        QTest::newRow("listeners") << FetchStarter([] {
            return QFuture<void>(engine()->getLessonListeners(School, Course, Lesson, false));
        }) << CourseEngine::EnFetchListeners;
        // The last argument asks for a refresh. The course added by init() already has its record,
        // so a request without the refresh would not have to wait and could not show the
        // asynchronous path.
        QTest::newRow("course record, refreshed") << FetchStarter([] {
            return QFuture<void>(engine()->getCourseInfo(School, Course, true));
        }) << CourseEngine::EnFetchCourseInfo;
        QTest::newRow("school record") << FetchStarter([] {
            return QFuture<void>(engine()->getSchoolInfo(School));
        }) << CourseEngine::EnFetchSchoolInfo;
        QTest::newRow("lesson count") << FetchStarter([] {
            return QFuture<void>(engine()->getLessonCount(School, Course));
        }) << CourseEngine::EnFetchLessonCount;
        QTest::newRow("units") << FetchStarter([] {
            return QFuture<void>(engine()->getCourseUnits(School, Course, "255", "3"));
        }) << CourseEngine::EnFetchUnits;
        QTest::newRow("study report") << FetchStarter([ids] {
            return QFuture<void>(engine()->lessonStudyReport(ids));
        }) << CourseEngine::EnFetchReports;
        QTest::newRow("evaluation") << FetchStarter([ids] {
            return QFuture<void>(engine()->lessonEvaluateInfo(ids));
        }) << CourseEngine::EnFetchReports;
        // The map goes from school to course to lesson ids. The batch counts as one fetch of its
        // own kind, so the gate shows one pending entry for it and none under the kind for single
        // lesson records.
        QTest::newRow("batch of lesson records") << FetchStarter([] {
            QMap<quint64, QMap<quint64, QList<quint64>>> lessons;
            lessons[School][Course] = {Lesson};
            return engine()->requestLessonsInfo(lessons);
        }) << CourseEngine::EnFetchLessonBatch;
    }

    void fetchArrivesFromTheEventLoop()
    {
        // Each row goes through three rounds: a free fetch, a held and released one, and a
        // cancelled one. The data is rebuilt between rounds, otherwise the record kept from the
        // first round would answer the next at once.
        QFETCH(FetchStarter, start);
        QFETCH(CourseEngine::EnFetchKind, kind);

        // Free: not inside the call, then from the loop.
        QFuture<void> free = start();
        // Must hold right after the call: a caller may attach its watcher after asking, and relies
        // on no answer arriving while the call is still running.
        QVERIFY(!free.isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(free.isFinished(), 2000);
        QVERIFY(!free.isCanceled());

        // Held back (on fresh data, as the first fetch may have made the record held): the loop
        // runs and nothing arrives until the test releases it.
        init();
        // The hold is set after init(), because clear() inside init() lifts any hold. It must also
        // come before the fetch starts, so that the answer is caught from the beginning.
        engine()->fetchGate()->setHeld(true, kind);
        QFuture<void> held = start();
        spinLoop();
        QVERIFY(!held.isFinished());
        QCOMPARE(engine()->fetchGate()->pendingCount(kind), 1);
        // The mask is all kinds without the one under test. Zero here means that the fetch was
        // filed under exactly its own kind, so holding one kind does not delay another.
        QCOMPARE(engine()->fetchGate()->pendingCount(CourseEngine::EnFetchKinds(CourseEngine::EnFetchAll)
                                             & ~CourseEngine::EnFetchKinds(kind)),
                 0);
        // release() delivers inside the call, so the future is finished on the next line without a
        // turn of the event loop. Lifting a hold with setHeld(false) behaves differently and
        // delivers from the loop.
        engine()->fetchGate()->release(kind);
        QVERIFY(held.isFinished());
        QVERIFY(!held.isCanceled());

        // Cancelled while held.
        init();
        engine()->fetchGate()->setHeld(true, kind);
        QFuture<void> cancelled = start();
        // A cancelled future reports both finished and cancelled. Code that waits only for the
        // finish must therefore test isCanceled() before it reads a result, since there is none.
        engine()->fetchGate()->cancel(kind);
        QVERIFY(cancelled.isFinished());
        QVERIFY(cancelled.isCanceled());
        QCOMPARE(engine()->fetchGate()->pendingCount(), 0);
    }

    void heldRecordIsAnsweredAtOnceAfterTheFirstFetch()
    {
        // The spies are created after init() has filled the engine, so they count only what the
        // fetches of this test announce.
        QSignalSpy infoChanged(engine(), &CourseEngine::signalLessonInfoChanged);
        QSignalSpy vodChanged(engine(), &CourseEngine::signalLessonVodChanged);
        const SnapshotLessonPtr lesson = engine()->snapshotLesson(Lesson);

        // Before its fetch the record is not held.
        QVERIFY(!engine()->heldLessonInfo(Lesson));
        // Asking alone changes nothing that others can see: until the arrival the record is
        // neither held nor listed among the known ids.
        QFuture<LessonInfoPtr> first = engine()->getLessonInfo(lesson);
        QFuture<LessonVodPtr> firstVod = engine()->getLessonVod(School, Course, Lesson);
        QVERIFY(!first.isFinished());
        QVERIFY(!engine()->heldLessonInfo(Lesson));
        QVERIFY(engine()->knownLessonInfoIds(School, Course).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished() && firstVod.isFinished(), 2000);
        QCOMPARE(first.result()->name, QStringLiteral("Lesson one"));
        QVERIFY(firstVod.result()->recordEnabled());

        // The first arrival is announced once, for the rows that painted without the record.
        QCOMPARE(infoChanged.count(), 1);
        QCOMPARE(infoChanged.first(), (QVariantList{School, Course, Lesson}));
        QCOMPARE(vodChanged.count(), 1);

        QFuture<LessonInfoPtr> second = engine()->getLessonInfo(lesson);
        QVERIFY(second.isResultReadyAt(0));
        // Shared pointers compare by address, so this demands the same record object for the
        // second request and for heldLessonInfo(), not merely a copy with equal content.
        QCOMPARE(second.result(), first.result());
        QCOMPARE(engine()->heldLessonInfo(Lesson), first.result());
        QVERIFY(engine()->getLessonVod(School, Course, Lesson).isResultReadyAt(0));
        QCOMPARE(engine()->knownLessonInfoIds(School, Course), QSet<quint64>{Lesson});
        // The loop runs once more before the counts are read again, so that an announcement posted
        // by the second request would have time to show up. Both counts must stay at one.
        spinLoop();
        QCOMPARE(infoChanged.count(), 1);
        QCOMPARE(vodChanged.count(), 1);
    }

    void fetchDeliversTheDataOfItsArrival()
    {
        engine()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonInfo);
        QFuture<LessonInfoPtr> asked = engine()->getLessonInfo(engine()->snapshotLesson(Lesson));
        // The record changes on the service after the page asked: the page gets the new one.
        engine()->setLessonInfo(Lesson, makeDetail("Renamed"));
        // Lifting the hold makes the waiting fetch ready but does not deliver it in this call, so
        // the future is still unfinished on the next line.
        engine()->fetchGate()->setHeld(false, CourseEngine::EnFetchLessonInfo);
        QVERIFY(!asked.isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(asked.isFinished(), 2000);
        QCOMPARE(asked.result()->name, QStringLiteral("Renamed"));
        // makeDetail() sets no lesson id, so the id checked here comes from the key under which
        // setLessonInfo() stored the record.
        QCOMPARE(asked.result()->lessonId, Lesson);
    }

    void unknownRecordsArriveEmpty()
    {
        // An unknown id is not an error of the fetch. The futures finish normally and their
        // results can be read, so callers have to check the pointer of a lesson, course or school
        // record for null. The study report even accepts a null lesson and answers with an invalid
        // report and an error text.
        QFuture<LessonInfoPtr> info = engine()->requestLessonInfo(School, Course, 999);
        QFuture<CourseInfoPtr> course = engine()->getCourseInfo(School, 999);
        QFuture<SchoolInfoPtr> school = engine()->getSchoolInfo(999);
        QFuture<LessonListenerMap> listeners = engine()->getLessonListeners(School, Course, 999, true);
        QFuture<LessonStudyReportPtr> report = engine()->lessonStudyReport(SnapshotLessonPtr());
        QTRY_VERIFY_WITH_TIMEOUT(info.isFinished() && course.isFinished() && school.isFinished()
                                     && listeners.isFinished() && report.isFinished(),
                                 2000);
        QVERIFY(!info.result());
        QVERIFY(!course.result());
        QVERIFY(!school.result());
        // Never null, so that a caller can walk it; never a valid report that does not exist.
        QVERIFY(listeners.result());
        QVERIFY(listeners.result()->isEmpty());
        QVERIFY(!report.result()->reportValid);
        QVERIFY(!report.result()->errorString.isEmpty());
    }

    void clearCancelsWaitingFetches()
    {
        // Without a kind the hold covers all fetches. clear() must cancel the waiting one, so that
        // nobody gets an answer about data that is gone.
        engine()->fetchGate()->setHeld(true);
        QFuture<LessonVodPtr> vod = engine()->getLessonVod(School, Course, Lesson);
        engine()->clear();
        QVERIFY(vod.isCanceled());
        QCOMPARE(engine()->fetchGate()->pendingCount(), 0);
        QVERIFY(!engine()->snapshotLesson(Lesson));
        // The hold ended with the data.
        QFuture<int> count = engine()->getLessonCount(School, Course);
        // Only lifts of the hold by clear() let this new fetch finish. Its count is 0 because
        // course and lessons were removed too.
        QTRY_VERIFY_WITH_TIMEOUT(count.isFinished(), 2000);
        QCOMPARE(count.result(), 0);
    }

    void listenersFromTheCacheOrFresh()
    {
        // Before the first fetch the cached list is null, and the member counts report false,
        // which means not known yet. That is different from a known count of zero.
        QVERIFY(!engine()->cachedLessonListeners(Lesson));
        QMap<LessonRole, int> counts;
        QVERIFY(!engine()->lessonMemberCounts(School, Course, Lesson, counts));

        // With the cache allowed, the first request still has to fetch, as nothing is cached.
        // Afterwards the same request is ready on return. The map is keyed by role and can hold
        // several listeners under one role, hence values().
        QFuture<LessonListenerMap> first = engine()->getLessonListeners(School, Course, Lesson, true);
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), 2000);
        const LessonListenerMap map = first.result();
        QCOMPARE(map->values(LessonRoleStudent).size(), 1);
        QCOMPARE(map->values(LessonRoleStudent).first()->uid, quint64(102));
        QCOMPARE(engine()->cachedLessonListeners(Lesson), map);
        QVERIFY(engine()->getLessonListeners(School, Course, Lesson, true).isResultReadyAt(0));
        // Without the cache the list is always fetched anew.
        QVERIFY(!engine()->getLessonListeners(School, Course, Lesson, false).isFinished());

        // A change of a held list is announced for the course.
        QSignalSpy usersChanged(engine(), &CourseEngine::signalCourseUserChanged);
        // The count is read without running the event loop, so the announcement has to be made
        // inside setLessonListeners(). The new list has two students and no teacher, which the
        // member count below relies on.
        engine()->setLessonListeners(Lesson, {{103, LessonRoleStudent}, {104, LessonRoleStudent}});
        QCOMPARE(usersChanged.count(), 1);

        // Member counts are kept apart from the listener lists. Although a list was fetched above,
        // the counts stay unknown until this request arrives from the loop, and then show the 2
        // students of the replaced list.
        engine()->requestLessonsIdentityNumber(School, Course, {Lesson});
        QVERIFY(!engine()->lessonMemberCounts(School, Course, Lesson, counts));
        QTRY_VERIFY_WITH_TIMEOUT(engine()->lessonMemberCounts(School, Course, Lesson, counts), 2000);
        QCOMPARE(counts.value(LessonRoleStudent), 2);
    }

    void batchRequestsAnnounceTheirLessons()
    {
        lessonAt(34, Now + 7200).name("Lesson two").add();
        engine()->setLessonVod(34, LessonVod{false, false, false, true, false, false});
        QSignalSpy batch(engine(), &CourseEngine::signalLessonsInfoChanged);
        QSignalSpy vodChanged(engine(), &CourseEngine::signalLessonVodChanged);

        // The unknown id 999 sits between two known ones. It has to be left out of the
        // announcement without stopping the batch, and the remaining lessons keep the order in
        // which they were asked for.
        engine()->requestAfterClass(School, Course, {Lesson, 999, 34});
        QCOMPARE(batch.count(), 0);
        QVERIFY(batch.wait(2000));
        const auto lessons = batch.first().first().value<LessonKeyList>();
        QCOMPARE(lessons, (LessonKeyList{{School, Course, Lesson}, {School, Course, 34}}));
        QCOMPARE(engine()->knownLessonInfoIds(School, Course), (QSet<quint64>{Lesson, 34}));
        // The after-class request brings the recording flags along with the detail records, so
        // this answer is ready without a fetch of its own.
        QVERIFY(engine()->getLessonVod(School, Course, 34).isResultReadyAt(0));

        // Recording flags fetched in a batch are announced one by one, once.
        lessonAt(35, Now).name("Lesson three").add();
        engine()->setLessonVod(35, LessonVod{true, true, true, true, false, false});
        // The flags of Lesson came with the batch above, so only 35 is new. The spy has been
        // counting since before that batch; a total of one also shows that the after-class request
        // did not announce recording flags lesson by lesson.
        engine()->requestLessonsVod(School, Course, {35, Lesson});
        QVERIFY(vodChanged.wait(2000));
        spinLoop();
        QCOMPARE(vodChanged.count(), 1);
        QCOMPARE(vodChanged.first(), (QVariantList{School, Course, quint64(35)}));
    }

    // ---- Lessons of a date ----

    void lessonsOfADateGroupedByRole()
    {
        // The lesson from init() starts at 13:00 on the same day with the student role and would
        // turn up in group 1. The test empties the engine and sets up clock and course again to
        // control the whole day.
        engine()->clear();
        engine()->setClock([] { return Now; });
        addCourse();
        const qint64 morning = QDateTime(QDate(2024, 5, 6), QTime(9, 0)).toSecsSinceEpoch();
        lessonAt(1, morning + 600, LessonRoleTeacher).add();
        lessonAt(2, morning, LessonRoleAssistant).add();
        lessonAt(3, morning + 300, LessonRoleStudent).add();
        lessonAt(4, morning, LessonRoleStudent).add();
        lessonAt(5, morning, LessonRoleManager193).add();
        lessonAt(6, morning, LessonRoleAuditor).add();
        lessonAt(7, morning, LessonRoleTeacher).roleInvalid().add();
        lessonAt(8, morning + 86400, LessonRoleStudent).add();
        // Same start as lesson 4: the lesson id decides.
        lessonAt(9, morning, LessonRoleStudent).add();

        // The key is the role code, and a role marked invalid counts as 0. Lesson 7 is therefore
        // in group 0 although it was added as a teacher's. Lesson 8 starts a day later and is
        // missing here.
        const auto groups = engine()->dateLessons(QDate(2024, 5, 6));
        QCOMPARE(groups.keys(), (QList<int>{0, 1, 2, 3, 4, 193}));
        auto ids = [&groups](int key) {
            QList<quint64> result;
            for (const SnapshotLessonPtr &lesson : groups.value(key))
                result << lesson->lessonId;
            return result;
        };
        // Within a group the start decides, then the id: 4 and 9 both start at 9:00 and 3 starts
        // at 9:05, which gives 4, 9, 3.
        QCOMPARE(ids(1), (QList<quint64>{4, 9, 3}));
        QCOMPARE(ids(0), QList<quint64>{7});
        QCOMPARE(ids(3), QList<quint64>{1});
        QVERIFY(engine()->dateLessons(QDate(2024, 5, 8)).isEmpty());

        // The course list takes in every role, valid or not, and every day, sorted by the same
        // rule. Six lessons start at 9:00 and 2 is the lowest id among them, so it comes first; 8
        // on the next day comes last.
        const QVector<SnapshotLessonPtr> course = engine()->courseLessons(School, Course);
        QCOMPARE(course.size(), 9);
        QCOMPARE(course.first()->lessonId, quint64(2));
        QCOMPARE(course.last()->lessonId, quint64(8));
    }

    void lessonsOfDatesAndCoursesFollowChanges_data()
    {
        // Each row carries a change and the four answers expected after it. The change is stored
        // as a callable, because the lessons it works on are added by the test body only after
        // this table exists.
        QTest::addColumn<EngineChange>("change");
        // "role:lesson id" in the order of the answer, for two dates and two courses.
        QTest::addColumn<QStringList>("firstDay");
        QTest::addColumn<QStringList>("secondDay");
        QTest::addColumn<QList<quint64>>("firstCourse");
        QTest::addColumn<QList<quint64>>("secondCourse");

        // Lessons 201, 202 in course 22 and 203 on the first day; 204 on the second day.
        const auto at = [](int day, int hour, int minute = 0) {
            // The day is an offset from 6 May, so at(1, 8) is 8:00 on 7 May, in local time like
            // the dates that are asked for.
            return QDateTime(QDate(2024, 5, 6 + day), QTime(hour, minute)).toSecsSinceEpoch();
        };
        // Copies the current snapshot, alters the copy and hands it back through updateLesson().
        // The shared record must not be edited in place, as others may hold it. Start and end move
        // together so the length stays 45 minutes.
        const auto moved = [](quint64 lessonId, qint64 start, quint64 courseId) {
            SnapshotLesson lesson = *engine()->snapshotLesson(lessonId);
            lesson.startTime = start;
            lesson.endTime = start + 45 * 60;
            lesson.courseId = courseId;
            engine()->updateLesson(lesson);
        };

        // Groups come in order of the role code, lessons within them by start. Lesson 203 at 9:30
        // precedes 202 at 10:00 only because student is 1 and teacher 3; the course lists ignore
        // the role.
        QTest::newRow("as added") << EngineChange([] {})
                                  << QStringList{"1:201", "1:203", "3:202"} << QStringList{"1:204"}
                                  << QList<quint64>{201, 202} << QList<quint64>{203, 204};
        // Start, day and course change in one update. The lesson has to leave its old date and
        // course lists and enter the new ones: at 8:00 on the second day it comes before 204 at
        // 9:00 and after 203 of the day before.
        QTest::newRow("moved to the next day and another course")
            << EngineChange([=] { moved(201, at(1, 8), 23); })
            << QStringList{"1:203", "3:202"} << QStringList{"1:201", "1:204"}
            << QList<quint64>{202} << QList<quint64>{203, 201, 204};
        // The day's answer stays as it was, since 202 is alone in the teacher group. Only the
        // course list shows the new order, with 8:00 ahead of 9:00.
        QTest::newRow("moved earlier within its day")
            << EngineChange([=] { moved(202, at(0, 8), Course); })
            << QStringList{"1:201", "1:203", "3:202"} << QStringList{"1:204"}
            << QList<quint64>{202, 201} << QList<quint64>{203, 204};
        // 23:59 plus 60 seconds is exactly midnight, which belongs to the day that begins. The
        // lesson must appear on the second day only.
        QTest::newRow("moved past midnight of the first day")
            << EngineChange([=] { moved(203, at(0, 23, 59) + 60, 23); })
            << QStringList{"1:201", "3:202"} << QStringList{"1:203", "1:204"}
            << QList<quint64>{201, 202} << QList<quint64>{203, 204};
        QTest::newRow("role made invalid")
            << EngineChange([] {
                   SnapshotLesson lesson = *engine()->snapshotLesson(203);
                   lesson.roleInvalid = true;
                   engine()->updateLesson(lesson);
               })
            << QStringList{"0:203", "1:201", "3:202"} << QStringList{"1:204"}
            << QList<quint64>{201, 202} << QList<quint64>{203, 204};
        // No list changes its order here, but the lesson's snapshot is replaced. The row fails
        // with a stale mark if a list keeps pointing to the former record.
        QTest::newRow("state changed")
            << EngineChange([] { engine()->setLessonState(201, LessonStateInProgress); })
            << QStringList{"1:201", "1:203", "3:202"} << QStringList{"1:204"}
            << QList<quint64>{201, 202} << QList<quint64>{203, 204};
        // Adding a known id replaces the lesson instead of doubling it. With a start of 7:00 on
        // the first day, 204 leaves the second day empty and moves ahead of 203 in its course.
        QTest::newRow("added again with a new start")
            << EngineChange([=] {
                   SnapshotLesson lesson = *engine()->snapshotLesson(204);
                   lesson.startTime = at(0, 7);
                   engine()->addLesson(lesson, makeDetail("Again"), CourseEngine::EnSourceHeld);
               })
            << QStringList{"1:204", "1:201", "1:203", "3:202"} << QStringList()
            << QList<quint64>{201, 202} << QList<quint64>{204, 203};
        // The engine takes in an announced lesson later, from the event loop, so the change waits
        // until 205 exists. The macro returns only from this lambda when it times out; the
        // comparisons after it still run. The lesson gets the teacher role, hence group 3.
        QTest::newRow("created by the module")
            << EngineChange([=] {
                   LessonInfo created = makeDetail("Created");
                   created.lessonId = 205;
                   created.startTime = at(1, 7);
                   emit engine()->signalCreateClassAndKejieOk(School, 23, created, true, true);
                   QTRY_VERIFY_WITH_TIMEOUT(engine()->snapshotLesson(205), 2000);
               })
            << QStringList{"1:201", "1:203", "3:202"} << QStringList{"1:204", "3:205"}
            << QList<quint64>{201, 202} << QList<quint64>{203, 205, 204};
        QTest::newRow("lesson removed")
            << EngineChange([] { engine()->removeLesson(203); })
            << QStringList{"1:201", "3:202"} << QStringList{"1:204"}
            << QList<quint64>{201, 202} << QList<quint64>{204};
        // Removing the course takes its lessons 203 and 204 with it, so both dates lose their
        // entries too.
        QTest::newRow("course removed")
            << EngineChange([] { engine()->removeCourse(23); })
            << QStringList{"1:201", "3:202"} << QStringList()
            << QList<quint64>{201, 202} << QList<quint64>();
        QTest::newRow("cleared and filled again")
            << EngineChange([=] {
                   engine()->clear();
                   addCourse();
                   lessonAt(206, at(1, 9)).add(CourseEngine::EnSourceHeld);
               })
            << QStringList() << QStringList{"1:206"} << QList<quint64>{206} << QList<quint64>();
    }

    void lessonsOfDatesAndCoursesFollowChanges()
    {
        QFETCH(EngineChange, change);

        engine()->clear();
        engine()->setClock([] { return Now; });
        addCourse();
        addCourse(23, "Geometry");
        const auto at = [](int day, int hour, int minute = 0) {
            return QDateTime(QDate(2024, 5, 6 + day), QTime(hour, minute)).toSecsSinceEpoch();
        };
        // Added with EnSourceHeld, so the detail records are held without a fetch. The check of
        // the known ids at the end depends on that, because it expects every lesson of the second
        // course to be held.
        const auto add = [](quint64 id, qint64 start, LessonRole role, quint64 courseId) {
            lessonAt(id, start, role, LessonStateNotStarted, courseId)
                .name("Indexed")
                .add(CourseEngine::EnSourceHeld);
        };
        add(201, at(0, 9), LessonRoleStudent, Course);
        add(202, at(0, 10), LessonRoleTeacher, Course);
        add(203, at(0, 9, 30), LessonRoleStudent, 23);
        add(204, at(1, 9), LessonRoleStudent, 23);

        // Every answer is the engine's current record of the lesson, never an older one.
        const auto dayText = [](const QDate &date) {
            QStringList text;
            const auto byRole = engine()->dateLessons(date);
            for (auto it = byRole.cbegin(); it != byRole.cend(); ++it) {
                for (const SnapshotLessonPtr &lesson : it.value()) {
                    text << QStringLiteral("%1:%2").arg(it.key()).arg(lesson->lessonId);
                    // Compares pointers, not content. An entry that is not the engine's present
                    // snapshot adds an extra word, and the comparison with the expected list
                    // fails.
                    if (engine()->snapshotLesson(lesson->lessonId) != lesson)
                        text << QStringLiteral("stale");
                }
            }
            return text;
        };
        const auto courseIds = [](quint64 courseId) {
            QList<quint64> ids;
            for (const SnapshotLessonPtr &lesson : engine()->courseLessons(School, courseId)) {
                // The list of ids has no room for a word, so an outdated entry is marked by a 0,
                // which none of the expected lists contains.
                ids << lesson->lessonId;
                if (engine()->snapshotLesson(lesson->lessonId) != lesson)
                    ids << 0;
            }
            return ids;
        };
        // Asked before the change as well, as a calendar and a course list that painted.
        for (int day = 0; day < 2; ++day)
            dayText(QDate(2024, 5, 6 + day));
        // These answers are thrown away. They matter because an engine that keeps lists between
        // calls has now built them, and the change has to bring them up to date.
        courseIds(Course);
        courseIds(23);

        change();

        QTEST(dayText(QDate(2024, 5, 6)), "firstDay");
        QTEST(dayText(QDate(2024, 5, 7)), "secondDay");
        QTEST(courseIds(Course), "firstCourse");
        QTEST(courseIds(23), "secondCourse");
        QVERIFY(engine()->dateLessons(QDate(2024, 5, 8)).isEmpty());

        // The course's held records and its lesson count follow the same lessons.
        QFETCH(QList<quint64>, secondCourse);
        // A set is compared because the known ids have no order, while the column lists them by
        // start time.
        const QSet<quint64> held(secondCourse.cbegin(), secondCourse.cend());
        QCOMPARE(engine()->knownLessonInfoIds(School, 23), held);
        QFuture<int> count = engine()->getLessonCount(School, 23);
        QTRY_VERIFY_WITH_TIMEOUT(count.isFinished(), 2000);
        QCOMPARE(count.result(), secondCourse.size());
    }

    // ---- Lesson tests over state and role ----

    void lessonTests_data()
    {
        // The last three columns split the entry rule: canEnter includes the role, openNow leaves
        // it out. Status is 0 for not started, 1 for running, 2 for running past the end, 3 for
        // ended and -1 for none.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("roleInvalid");
        QTest::addColumn<qint64>("startsIn");
        QTest::addColumn<bool>("canEnter");
        QTest::addColumn<bool>("afterClass");
        QTest::addColumn<int>("status");
        // Open now whatever the role: the entry check without its role rule.
        QTest::addColumn<bool>("openNow");

        // Entry before the start depends on the distance: 7200 seconds ahead it is closed, 1200
        // seconds ahead it is open. Both rows have the same state and role.
        QTest::newRow("student, far ahead") << 1 << 1 << false << qint64(7200) << false << false << 0 << false;
        QTest::newRow("student, in 20 minutes") << 1 << 1 << false << qint64(1200) << true << false << 0 << true;
        // The planned start passed ten minutes ago, yet the status stays 0. The lesson's state
        // decides whether it has started, not the clock.
        QTest::newRow("teacher, late start") << 1 << 3 << false << qint64(-600) << true << false << 0 << true;
        QTest::newRow("assistant, running") << 2 << 4 << false << qint64(-600) << true << false << 1 << true;
        QTest::newRow("auditor, running") << 2 << 2 << false << qint64(-600) << true << false << 1 << true;
        // State 2 gives two statuses. Ten minutes after the start it is 1, an hour after it 2, as
        // the planned end then lies behind the clock. Entry stays open in both cases.
        QTest::newRow("student, overtime") << 2 << 1 << false << qint64(-3600) << true << false << 2 << true;
        QTest::newRow("no role, running") << 2 << 0 << false << qint64(-600) << false << false << 1 << true;
        // An invalid role is treated like no role at all: even a teacher cannot enter, although
        // the lesson itself is open.
        QTest::newRow("role invalid, running") << 2 << 3 << true << qint64(-600) << false << false << 1 << true;
        QTest::newRow("teacher, ended") << 3 << 3 << false << qint64(-7200) << false << true << 3 << false;
        QTest::newRow("state 5 counts as ended") << 5 << 1 << false << qint64(-7200) << false << true << 3 << false;
        QTest::newRow("state 0 is no status") << 0 << 1 << false << qint64(7200) << false << false << -1 << false;
    }

    void lessonTests()
    {
        QFETCH(int, state);
        QFETCH(int, role);
        QFETCH(bool, roleInvalid);
        QFETCH(qint64, startsIn);

        // The record is added as held, so the getLessonInfo() call below is finished on return.
        // That is required, because result() blocks until there is a result, and an answer that
        // comes from this thread's event loop could then never arrive.
        const SnapshotLessonPtr held =
            lessonAt(50, Now + startsIn, static_cast<LessonRole>(role), static_cast<quint8>(state))
                .roleInvalid(roleInvalid)
                .name("Tested")
                .add(CourseEngine::EnSourceHeld);

        QTEST(engine()->canEnterLesson(50), "canEnter");
        QTEST(engine()->isAfterClass(50), "afterClass");
        QTEST(static_cast<int>(engine()->lessonStatus(held)), "status");
        QTEST(engine()->lessonStatusById(50), "status");
        // The raw state comes back unchanged here. For state 5 this is 5, while lessonStatus()
        // folds it into 3.
        QCOMPARE(engine()->classStatus(50), state);
        // The entry check on the detail record and the role agrees with the lesson's own.
        const LessonInfoPtr detail = engine()->getLessonInfo(held).result();
        // Two routes lead to the entry check, by lesson id and by detail record with a role. The
        // effective role is passed, not the stored one, so that an invalid role is refused on both
        // routes.
        QCOMPARE(engine()->canEnterLesson(*detail, held->effectiveRole()),
                 engine()->canEnterLesson(50));
        QTEST(engine()->canEnterLessonNow(*detail), "openNow");
        QCOMPARE(detail->isEnded(), state >= 3);
        // Seconds until start: the planned offset before the start, never positive after it.
        const qint64 seconds = engine()->secondsUntilStart(held);
        // Before the start the value is the plain difference to the clock: 1200 for a lesson in 20
        // minutes, -600 for one that is ten minutes late. From state 2 on it must not be positive.
        QVERIFY(state >= 2 ? seconds <= 0 : seconds == startsIn);
    }

    void afterClassTests_data()
    {
        // Both answers require an ended lesson. A study report must in addition exist and be
        // valid, while the generated mark counts without any report; the two do not depend on each
        // other.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("reportFilled");
        QTest::addColumn<bool>("reportValid");
        QTest::addColumn<bool>("generated");
        QTest::addColumn<bool>("hasStudyReport");
        QTest::addColumn<bool>("isGenerated");

        QTest::newRow("ended with a report") << 3 << true << true << true << true << true;
        QTest::newRow("ended, report not valid") << 3 << true << false << true << false << true;
        QTest::newRow("ended, no report") << 3 << false << false << true << false << true;
        QTest::newRow("ended, not generated") << 3 << true << true << false << true << false;
        QTest::newRow("running with a report") << 2 << true << true << true << false << false;
    }

    void afterClassTests()
    {
        QFETCH(int, state);
        QFETCH(bool, reportFilled);
        QFETCH(bool, reportValid);
        QFETCH(bool, generated);

        lessonAt(60, Now - 7200, LessonRoleStudent, static_cast<quint8>(state)).add();
        // Without this call the engine has no report for the lesson at all, which must give the
        // same answer as a report marked not valid.
        if (reportFilled)
            engine()->setLessonStudyReport(60, {reportValid, "https://reports.example/60", {}});
        engine()->setLessonGenerated(60, generated);
        QTEST(engine()->hasStudyReport(60), "hasStudyReport");
        QTEST(engine()->isLessonGenerated(60), "isGenerated");
    }

    void publicAndLearningManagementTests()
    {
        QVERIFY(!engine()->isPublicLesson(Lesson));
        // A lesson is public by its own type or by the type of its course. Lesson 70 shows the
        // first way; 71 has no type set here and becomes public through course 23.
        lessonAt(70, Now).type(ServerProxy::ClassTypePublic).add();
        QVERIFY(engine()->isPublicLesson(70));

        addCourse(23, "Open day");
        SnapshotCourse open = *engine()->snapshotCourse(23);
        open.classType = ServerProxy::ClassTypePublic;
        engine()->updateCourse(open, *engine()->courseInfo(23));
        lessonAt(71, Now, LessonRoleStudent, LessonStateNotStarted, 23).add();
        QVERIFY(engine()->isPublicLesson(71));
        QVERIFY(!engine()->isPublicLesson(999));

        // A null record and a marker of zero both mean no. The subject works in a similar way: as
        // long as none is set, the id is -1, so callers can tell a missing subject from a real
        // one.
        LessonInfo lms;
        QVERIFY(!engine()->isLmsLesson(LessonInfoPtr::create(lms)));
        lms.lmsMarker = 1;
        QVERIFY(engine()->isLmsLesson(LessonInfoPtr::create(lms)));
        QVERIFY(!engine()->isLmsLesson(LessonInfoPtr()));
        QCOMPARE(engine()->subjectId(lms), -1);
        lms.subject = 7;
        QCOMPARE(engine()->subjectId(lms), 7);

        // The seat display: 1 closed, anything else open; on the record or on its field.
        QCOMPARE(engine()->displaySeats(lms), 0);
        lms.seatDisplay = 1;
        QCOMPARE(engine()->displaySeats(lms), 1);
        QCOMPARE(engine()->displaySeats(lms.seatDisplay), 1);
        // The low 32 bits of this number are 1. The expected 0 shows that the value is compared in
        // full width and not cut down to an int first.
        QCOMPARE(engine()->displaySeats(qint64(0x100000001LL)), 0);
    }

    // ---- Signals on add, change and remove ----

    void lessonChangesAreSignalled()
    {
        QSignalSpy added(engine(), &CourseEngine::signalLessonAdded);
        QSignalSpy dates(engine(), &CourseEngine::signalDateLessonChanged);
        QSignalSpy started(engine(), &CourseEngine::signalLessonStart);
        QSignalSpy ended(engine(), &CourseEngine::signalLessonEnd);
        QSignalSpy changed(engine(), &CourseEngine::signalLessonInfoChanged);
        QSignalSpy moved(engine(), &CourseEngine::signalLessonTimeChanged);
        QSignalSpy removed(engine(), &CourseEngine::signalRemoveLesson);

        lessonAt(80, Now).name("Eighty").add();
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first(), (QVariantList{School, Course, quint64(80)}));
        // Taking the entry out leaves the spy empty. The state changes that follow must not touch
        // the dates, so the count of 2 after the move comes from the move alone.
        QCOMPARE(dates.takeFirst().first().toDate(), QDate(2024, 5, 6));

        // Snapshots are replaced, not edited. A pointer taken before the change keeps showing the
        // old state, and code that wants the current one has to ask again.
        const SnapshotLessonPtr before = engine()->snapshotLesson(80);
        engine()->setLessonState(80, LessonStateInProgress);
        QCOMPARE(started.count(), 1);
        QCOMPARE(changed.count(), 1);
        // The old record is untouched; the current one carries the change.
        QCOMPARE(before->state, quint8(LessonStateNotStarted));
        QCOMPARE(engine()->snapshotLesson(80)->state, quint8(LessonStateInProgress));
        QVERIFY(!engine()->snapshotLesson(80)->tickText().isEmpty());

        engine()->setLessonState(80, LessonStateEnded);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(started.count(), 1);

        // Start and end both move by one day, 86400 seconds. The engine reports the time change
        // once but two dates, first the one the lesson leaves and then the one it joins, so that
        // both days can be refreshed.
        SnapshotLesson later = *engine()->snapshotLesson(80);
        later.startTime += 86400;
        later.endTime += 86400;
        engine()->updateLesson(later);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(dates.count(), 2);
        QCOMPARE(dates.at(0).first().toDate(), QDate(2024, 5, 6));
        QCOMPARE(dates.at(1).first().toDate(), QDate(2024, 5, 7));
        dates.clear();

        engine()->removeLesson(80);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first(), (QVariantList{School, Course, quint64(80)}));
        QCOMPARE(dates.count(), 1);
        QVERIFY(!engine()->snapshotLesson(80));
        // Unknown lessons change nothing and say nothing.
        engine()->removeLesson(80);
        engine()->setLessonState(80, LessonStateEnded);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(ended.count(), 1);
    }

    void courseChangesAreSignalled()
    {
        QSignalSpy added(engine(), &CourseEngine::signalCourseAdded);
        QSignalSpy renamed(engine(), &CourseEngine::signalCourseNameChanged);
        QSignalSpy master(engine(), &CourseEngine::signalCourseMasterChanged);
        QSignalSpy cover(engine(), &CourseEngine::signalCoursePixmapChanged);
        QSignalSpy removedCourse(engine(), &CourseEngine::signalRemoveCourse);

        addCourse(24, "Biology");
        QCOMPARE(added.count(), 1);
        QCOMPARE(engine()->schoolIdOfCourse(24), School);
        // 0 stands for an unknown course, so it cannot serve as a real school id.
        QCOMPARE(engine()->schoolIdOfCourse(999), quint64(0));
        QCOMPARE(engine()->allCourses().size(), 2);
        QVERIFY(engine()->courseInfo(24));

        SnapshotCourse course = *engine()->snapshotCourse(24);
        course.name = "Biology II";
        course.isManager = true;
        // One update can cause several signals, one for each part that differs. Here name and
        // manager flag change together, and each is announced once.
        engine()->updateCourse(course, *engine()->courseInfo(24));
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first().at(2).toString(), QStringLiteral("Biology II"));
        QCOMPARE(master.count(), 1);
        QCOMPARE(engine()->courseName(24), QStringLiteral("Biology II"));

        // A QPixmap needs a running GUI application, so the main function behind NUV_TEST_MAIN has
        // to create one for this test.
        QPixmap picture(8, 8);
        picture.fill(Qt::green);
        engine()->setCourseCover(24, picture);
        QCOMPARE(cover.count(), 1);
        QCOMPARE(engine()->courseCover(24).size(), QSize(8, 8));

        // The lessons of a removed course go first, while the course is still known.
        lessonAt(90, Now, LessonRoleStudent, LessonStateNotStarted, 24).add();
        bool courseKnownAtLessonRemoval = false;
        // Sender and receiver live in the same thread, so the lambda runs inside removeCourse()
        // and sees the engine exactly at the moment of the signal. It writes to a local variable
        // by reference and is therefore disconnected before the test ends.
        QMetaObject::Connection watch = connect(
            engine(), &CourseEngine::signalRemoveLesson, this,
            [&](quint64, quint64 courseId, quint64) {
                courseKnownAtLessonRemoval = !engine()->snapshotCourse(courseId).isNull();
            });
        engine()->removeCourse(24);
        disconnect(watch);
        QVERIFY(courseKnownAtLessonRemoval);
        QCOMPARE(removedCourse.count(), 1);
        QVERIFY(!engine()->snapshotCourse(24));
        QVERIFY(!engine()->snapshotLesson(90));
    }

    void createdLessonIsTakenInLater()
    {
        QSignalSpy added(engine(), &CourseEngine::signalLessonAdded);
        LessonInfo created = makeDetail("Created");
        created.lessonId = 120;
        created.startTime = Now + 600;
        // The test plays the module's part by emitting the engine's own signal. The engine reacts
        // from the event loop, which is why no lesson has been added when the emit returns.
        emit engine()->signalCreateClassAndKejieOk(School, Course, created, true, true);
        QCOMPARE(added.count(), 0);
        QVERIFY(added.wait(2000));
        const SnapshotLessonPtr lesson = engine()->snapshotLesson(120);
        QVERIFY(lesson);
        QCOMPARE(lesson->role, LessonRoleTeacher);
        QCOMPARE(lesson->lessonType, quint16(ServerProxy::ClassTypeNormal));
        // The record carries no end; it follows from start and length, 600 + 2700 seconds after
        // Now.
        QCOMPARE(lesson->endTime, Now + 600 + 45 * 60);
        QVERIFY(engine()->getLessonInfo(lesson).isResultReadyAt(0));

        // Announced again (an edit): the known lesson takes the new name and start.
        QSignalSpy changed(engine(), &CourseEngine::signalLessonInfoChanged);
        created.name = "Created, renamed";
        created.startTime = Now + 1200;
        // The second announcement comes through another signal with the same lesson id. It must
        // update the known lesson rather than add one.
        emit engine()->signalCreatePublicLessonOk(School, Course, created, true, false);
        QVERIFY(changed.wait(2000));
        QCOMPARE(engine()->snapshotLesson(120)->startTime, Now + 1200);
        // The snapshot passed in dates from before the edit, and the answer is still the renamed
        // record: the request goes by the ids, not by the content of the snapshot.
        QCOMPARE(engine()->getLessonInfo(lesson).result()->name, QStringLiteral("Created, renamed"));
    }

    void searchAnswersBySignal()
    {
        PublicCourseSearchResult hit;
        hit.searchKey = "PC-7";
        hit.course.courseId = 77;
        hit.role = LessonRoleStudent;
        engine()->addPublicCourseSearchResult(hit);
        QSignalSpy found(engine(), &CourseEngine::signalSearchPublicCourseOK);
        QSignalSpy failed(engine(), &CourseEngine::signalSearchPublicCourseFail);

        // Neither search answers inside the call. The success must have arrived by the time the
        // failure is seen, so waiting for the failure covers both. The failure carries the key
        // that was searched and a text to show.
        engine()->searchPublicCourse("PC-7");
        engine()->searchPublicCourse("nothing");
        QCOMPARE(found.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 2000);
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.first().first().value<PublicCourseSearchResult>().course.courseId, quint64(77));
        QCOMPARE(failed.first().first().toString(), QStringLiteral("nothing"));
        QVERIFY(!failed.first().at(1).toString().isEmpty());
    }

    void searchHitBecomesTheDetailRecord()
    {
        PublicCourseSearchResult hit;
        hit.school.schoolId = School;
        hit.course.courseId = 77;
        hit.course.classType = ServerProxy::ClassTypeMeeting;
        hit.lesson.lessonId = 78;
        hit.searchKey = "PC-7";
        hit.value = 5;
        hit.role = LessonRoleAssistant;

        // Assigning a search hit fills the detail record field by field. Two fields change their
        // names on the way: the search key becomes classSN, and the role enumerator becomes the
        // plain int lessonRole, which is 0 in a fresh record.
        SchoolCourseLessonInfo kept;
        QCOMPARE(kept.lessonRole, 0);
        kept = hit;
        QCOMPARE(kept.school.schoolId, School);
        QCOMPARE(kept.course.courseId, quint64(77));
        QCOMPARE(kept.course.classType, ServerProxy::ClassTypeMeeting);
        QCOMPARE(kept.lesson.lessonId, quint64(78));
        QCOMPARE(kept.classSN, QStringLiteral("PC-7"));
        QCOMPARE(kept.value, 5);
        QCOMPARE(kept.lessonRole, int(LessonRoleAssistant));
    }

    // ---- Tracking values ----

    void trackClassRole_data()
    {
        QTest::addColumn<int>("lessonIdentity");
        QTest::addColumn<quint64>("ownerUid");
        QTest::addColumn<QString>("expected");

        // The value is 2^32 + 1, so its low 32 bits equal 1. The row with owner 1 would wrongly
        // match if either id were cut to 32 bits. Owner 9 stands for somebody else.
        constexpr quint64 Me = 4294967297ULL; // above 2^32: compared in full
        QTest::newRow("teacher") << 3 << quint64(9) << QStringLiteral("老师");
        QTest::newRow("assistant") << 4 << quint64(9) << QStringLiteral("老师");
        QTest::newRow("auditor") << 2 << quint64(9) << QStringLiteral("旁听生");
        QTest::newRow("student") << 1 << quint64(9) << QStringLiteral("学生");
        QTest::newRow("other") << 129 << quint64(9) << QStringLiteral("学生");
        QTest::newRow("owner wins") << 3 << Me << QStringLiteral("班主任");
        QTest::newRow("owner as student") << 1 << Me << QStringLiteral("班主任");
        QTest::newRow("low bits of the owner") << 3 << quint64(1) << QStringLiteral("老师");
    }

    void trackClassRole()
    {
        QFETCH(int, lessonIdentity);
        QFETCH(quint64, ownerUid);
        CurrentUserPod me;
        me.uid = 4294967297ULL;
        // The owner is compared with the signed-in user, who must be set before the call. After
        // reset() there is none, and an owner of 0 must not count as a match, so the lesson
        // identity decides.
        CoreEngine::instance()->setCurrentUser(me);
        QTEST(CourseTrackUtil::getClassRole(lessonIdentity, ownerUid), "expected");
        CoreEngine::instance()->reset();
        // Nobody signed in owns nothing, not even a group without owner.
        QCOMPARE(CourseTrackUtil::getClassRole(2, 0), QStringLiteral("旁听生"));
    }

    void trackUserType()
    {
        // Unlike getClassRole(), this text keeps assistants apart from teachers. Managers and
        // lessons without a role fall back to the student text.
        QCOMPARE(CourseTrackUtil::getUserType(LessonRoleTeacher), QStringLiteral("老师"));
        QCOMPARE(CourseTrackUtil::getUserType(LessonRoleAssistant), QStringLiteral("助教"));
        QCOMPARE(CourseTrackUtil::getUserType(LessonRoleStudent), QStringLiteral("学生"));
        QCOMPARE(CourseTrackUtil::getUserType(LessonRoleManager193), QStringLiteral("学生"));
        QCOMPARE(CourseTrackUtil::getUserType(LessonRoleNone), QStringLiteral("学生"));
    }

    // ---- The role and lesson-type sets the screens decide by ----

    void roleSets_data()
    {
        // The sets overlap without containing one another, so a screen has to choose the right
        // one. Codes 2, 129 and 130 are students but not in learnerOrTeacher; 194 runs lessons
        // without the teaching report; 255 is a manager that does not run lessons.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("student");
        QTest::addColumn<bool>("teaching");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("runsLesson");
        QTest::addColumn<bool>("teachingReport");
        QTest::addColumn<bool>("learnerOrTeacher");

        //                                   student teaching manager runs  report learnerOrTeacher
        QTest::newRow("0 none") << 0 << false << false << false << false << false << false;
        QTest::newRow("1 student") << 1 << true << false << false << false << false << true;
        QTest::newRow("2 auditor") << 2 << true << false << false << false << false << false;
        QTest::newRow("3 teacher") << 3 << false << true << false << true << true << true;
        QTest::newRow("4 assistant") << 4 << false << true << false << true << true << true;
        QTest::newRow("129 student") << 129 << true << false << false << false << false << false;
        QTest::newRow("130 student") << 130 << true << false << false << false << false << false;
        QTest::newRow("193 manager") << 193 << false << false << true << true << true << false;
        QTest::newRow("194 manager") << 194 << false << false << true << true << false << false;
        QTest::newRow("255 manager") << 255 << false << false << true << false << false << false;
        // Codes the enum does not name belong to no set.
        for (int code : {-1, 5, 128, 131, 192, 195, 254, 256})
            QTest::addRow("%d unknown", code) << code << false << false << false << false << false << false;
    }

    void roleSets()
    {
        QFETCH(int, code);
        const LessonRole role = LessonRole(code);
        QTEST(isStudentRole(role), "student");
        QTEST(isTeachingRole(role), "teaching");
        QTEST(isManagerRole(role), "manager");
        QTEST(runsLessonRole(role), "runsLesson");
        QTEST(readsTeachingReportRole(role), "teachingReport");
        QTEST(isLearnerOrTeacherRole(role), "learnerOrTeacher");
    }

    void lessonTypesWithAStudyReport_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasReport");

        // The types without a report lie between those with one, so neither a range nor a lower
        // limit would do. 65535 is the largest value the quint16 parameter can take.
        const QList<int> withReport {1, 3, 4, 9};
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 65535})
            QTest::addRow("%d", type) << type << withReport.contains(type);
    }

    void lessonTypesWithAStudyReport()
    {
        QFETCH(int, type);
        QTEST(ServerProxy::hasStudyReportType(quint16(type)), "hasReport");
    }

    // ---- Meta-types and the plain records ----

    void recordInfoTypeKnownByName()
    {
        // Looked up by name before anything here used the type: registered when the library loads.
        const int type = QMetaType::type("QSharedPointer<LessonRecordInfoPod>");
        QVERIFY(type != QMetaType::UnknownType);
        auto record = QSharedPointer<LessonRecordInfoPod>::create();
        record->playCount = 2;
        const QVariant carried = QVariant::fromValue(record);
        QCOMPARE(carried.userType(), type);
        QCOMPARE(carried.value<QSharedPointer<LessonRecordInfoPod>>()->playCount, 2);
    }

    void metaTypesAreRegistered_data()
    {
        // The size guards the underlying type of the enumerations: the class type takes 2 bytes,
        // role and status take 4. Changing one alters the layout of records that contain it.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("size");

        QTest::newRow("class type") << QByteArray("ServerProxy::ClassType")
                                    << QVariant::fromValue(ServerProxy::ClassTypePublic) << 2;
        QTest::newRow("lesson role") << QByteArray("NuvEngine::LessonRole")
                                     << QVariant::fromValue(LessonRoleTeacher) << 4;
        QTest::newRow("lesson status") << QByteArray("NuvEngine::LessonStatus")
                                       << QVariant::fromValue(LessonStatusEnded) << 4;
        QTest::newRow("snapshot lesson")
            << QByteArray("QSharedPointer<NuvEngine::SnapshotLesson>")
            << QVariant::fromValue(SnapshotLessonPtr::create()) << int(sizeof(SnapshotLessonPtr));
        QTest::newRow("listener map") << QByteArray("NuvEngine::LessonListenerMap")
                                      << QVariant::fromValue(LessonListenerMap::create())
                                      << int(sizeof(LessonListenerMap));
        QTest::newRow("opaque pod") << QByteArray("QSharedPointer<OpaqueCommonPod>")
                                    << QVariant::fromValue(QSharedPointer<OpaqueCommonPod>::create())
                                    << int(sizeof(QSharedPointer<OpaqueCommonPod>));
    }

    void metaTypesAreRegistered()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        const int type = QMetaType::type(name.constData());
        QVERIFY2(type != QMetaType::UnknownType, name.constData());
        // Name and C++ type must lead to the same id. Qt looks up signal arguments by their
        // written name for queued connections, so a name known under a different id, or under
        // none, would break the delivery.
        QCOMPARE(value.userType(), type);
        QTEST(QMetaType::sizeOf(type), "size");
    }

    void lessonRoleTravelsInAVariant()
    {
        const QVariant role = QVariant::fromValue(LessonRoleAssistant);
        QCOMPARE(role.value<LessonRole>(), LessonRoleAssistant);
        QCOMPARE(QVariant::fromValue(ServerProxy::ClassTypeMeeting).value<ServerProxy::ClassType>(),
                 ServerProxy::ClassTypeMeeting);
    }

    void plainRecords()
    {
        // The constructor arguments fill the slots from 1 upwards. Slots are numbered 1 to 8: a
        // slot that was not set and a number outside the range both read as an invalid QVariant,
        // and writing to 9 leaves slot 8 untouched.
        auto pod = QSharedPointer<OpaqueCommonPod>::create(quint64(5), "text", 3.5);
        QCOMPARE(pod->value(1).toULongLong(), quint64(5));
        QCOMPARE(pod->value(2).toString(), QStringLiteral("text"));
        QVERIFY(!pod->value(4).isValid());
        QVERIFY(!pod->value(0).isValid());
        QVERIFY(!pod->value(9).isValid());
        pod->setValue(8, 42);
        pod->setValue(9, 1);
        QCOMPARE(pod->v8.toInt(), 42);
        const QVariant carried = QVariant::fromValue(pod);
        QCOMPARE(carried.value<QSharedPointer<OpaqueCommonPod>>()->v3.toDouble(), 3.5);

        // A fresh playback record locks nothing.
        const LessonRecordInfoPod record;
        QCOMPARE(record.canPlay, 1);
        QCOMPARE(record.canShow, 0);

        LessonInfo info;
        info.attribute = LessonInfo::AttributeMayInvite;
        QVERIFY(info.canInvite());
        info.length = 90 * 60;
        QCOMPARE(info.lengthText(), QStringLiteral("1 h 30 min"));
        info.length = 45 * 60;
        QCOMPARE(info.lengthText(), QStringLiteral("45 min"));
        // The start is built in local time and shown in local time, so the expected text does not
        // depend on the zone of the machine.
        const SnapshotLesson lesson =
            lessonAt(1, QDateTime(QDate(2024, 5, 6), QTime(14, 30)).toSecsSinceEpoch()).snapshot();
        QCOMPARE(lesson.startTimeText(0x01 | 0x02 | 0x04 | 0x08 | 0x10), QStringLiteral("2024-05-06 14:30"));
    }

    // Start texts are kept, yet follow a change of the default locale at once and a change of
    // the time zone once the engine is reset.
    void startTimeTextFollowsLocaleAndZone()
    {
        const QByteArray oldZone = qgetenv("TZ");
        const QLocale oldLocale;
        // A failed comparison returns from the test at once, so locale and zone are restored by a
        // guard that runs on every way out. An unset variable reads as a null byte array and is
        // removed again, while an empty one is put back as empty.
        auto restore = qScopeGuard([&] {
            QLocale::setDefault(oldLocale);
            if (oldZone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", oldZone);
            tzset();
            CourseEngine::instance()->clear();
        });
        qputenv("TZ", "UTC0");
        // tzset() makes the C library read the changed variable; clear() then resets the engine,
        // after which start texts follow the new zone. Both steps are needed after each change of
        // TZ.
        tzset();
        CourseEngine::instance()->clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Given in UTC explicitly, so the instant stays the same whatever zone is set, and only
        // its text may change.
        const qint64 noonUtc = QDateTime(QDate(2024, 5, 6), QTime(12, 30), Qt::UTC).toSecsSinceEpoch();
        const SnapshotLesson lesson = lessonAt(2, noonUtc).snapshot();
        const int flags = LessonTimeText::Day | LessonTimeText::Weekday | LessonTimeText::Hour
            | LessonTimeText::Minute;
        QCOMPARE(lesson.startTimeText(flags), QStringLiteral("06 Mon 12:30"));
        QCOMPARE(lesson.startTimeText(flags), QStringLiteral("06 Mon 12:30"));

        // The sign in a TZ value is reversed: JST-9 lies nine hours ahead of UTC, which turns
        // 12:30 into 21:30 on the same day.
        qputenv("TZ", "JST-9");
        tzset();
        CourseEngine::instance()->clear();
        QCOMPARE(lesson.startTimeText(flags), QStringLiteral("06 Mon 21:30"));

        // No clear() follows this change. The next text has to show the German weekday at once,
        // although the English one for the same start and flags was just produced.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(lesson.startTimeText(flags), QStringLiteral("06 Mo. 21:30"));
    }
};

// The test class with its Q_OBJECT macro is defined in a source file, so the generated moc code is
// included below, where the class is already complete.
NUV_TEST_MAIN(TestCourseEngine)
#include "tst_courseengine.moc"
