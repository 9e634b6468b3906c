/*
 * Checks CourseListModel from outside: each test fills the process-wide engines through the
 * fixture's builders, builds a model, and compares its rows, roles and signals with what is
 * expected. The model is a two-level tree in which top-level row 0 holds the open courses and row
 * 1 the closed ones. Since the engines outlive a test, init() and cleanup() empty them around each
 * run. Tests that count signals attach their spies after builtModel(), so only the change under
 * test is counted.
 */
#include "courselistmodel/courselistmodel.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutils.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using NuvEngine::CourseEngine;
using NuvEngine::LessonRole;

namespace {

// The fixture's school and the school named in signals emitted by hand have to be the same id, so
// both use this constant.
const quint64 School = 31;
const quint64 Me = 5001;
const NuvTest::EngineFixture fixture(School);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// A lesson of a grouping case: its type, state and the signed-in user's role.
struct LessonCasePod
{
    // Compared with the type of the course: a course of type 6 is judged by its type 6 lessons
    // alone.
    int type;
    quint8 state;
    LessonRole role;
};

// The course names of a group, top to bottom.
QStringList groupNames(const QAbstractItemModel &model, int group)
{
    QStringList names;
    const QModelIndex parent = model.index(group, 0);
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

QList<quint64> groupIds(const QAbstractItemModel &model, int group)
{
    QList<quint64> ids;
    // The group has to be 0 or 1. Any other row gives an invalid index, which stands for the root,
    // so the loop would then walk the headers and not the courses.
    const QModelIndex parent = model.index(group, 0);
    for (int row = 0; row < model.rowCount(parent); ++row)
        ids << model.index(row, 0, parent).data(CourseListModel::CourseIdRole).toULongLong();
    return ids;
}

// Searches both groups and returns an invalid index if the course has no row. Reading a role from
// an invalid index gives an empty QVariant, which turns into false, 0 or an empty string, so a
// missing row looks like a row with a default value.
QModelIndex courseIndex(const QAbstractItemModel &model, quint64 courseId)
{
    for (int group = 0; group < model.rowCount(); ++group) {
        const QModelIndex parent = model.index(group, 0);
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (index.data(CourseListModel::CourseIdRole).toULongLong() == courseId)
                return index;
        }
    }
    return QModelIndex();
}

// The first rebuild is posted to the event loop.
std::unique_ptr<CourseListModel> builtModel()
{
    // Held by pointer because a QObject can be neither copied nor moved. Without the
    // processEvents() call the tests would read the list before its first rebuild has filled it.
    auto model = std::make_unique<CourseListModel>();
    QCoreApplication::processEvents();
    return model;
}

} // namespace

// QFETCH and addColumn need the list type known to QMetaType. The element type is not declared
// itself, so the whole list type is, at global scope and ahead of its first use in the data
// functions.
Q_DECLARE_METATYPE(QList<LessonCasePod>)

class TestCourseListModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of declaration: this one once before the rest,
    // init() and cleanup() around each test function and each data row, and a slot ending in _data
    // just before the test it feeds.
    void initTestCase();
    void init();
    void cleanup();

    void groupingRule_data();
    void groupingRule();
    void noRecordIsClosed();
    void emptyListShowsTwoHeaders();
    void rebuildSortsByLocaleWithIdTieBreak();
    void namesSortNaturally();
    void laterEqualNameGoesAbove();
    void lessonEndMovesRowToClosedGroup();
    void addedLessonMovesRowBetweenGroups_data();
    void addedLessonMovesRowBetweenGroups();
    void announcedListedCourseAddsNoRow();
    void nameChangeMovesRow();
    void batchRefreshesEachCourseOnce();
    void refreshOfMissingCourseWarns_data();
    void refreshOfMissingCourseWarns();
    void classTypeRole_data();
    void classTypeRole();
    void schoolName_data();
    void schoolName();
    void schoolArrivingLaterRepaintsVisibleRows();
    void roleTag_data();
    void roleTag();
    void nameAndToolTip();
};

void TestCourseListModel::initTestCase()
{
    // Custom types have to be registered before a queued signal or a QSignalSpy can carry them, so
    // this comes before any engine or model is used.
    NuvEngine::ContactsEngine::registerMetaTypes();
    NuvEngine::CoreEngine::registerMetaTypes();
}

void TestCourseListModel::init()
{
    courses()->clear();
    NuvEngine::ContactsEngine::instance()->reset();
    // Lesson roles and role tags depend on who is signed in, so the user is set before a test adds
    // data or builds a model.
    NuvTest::EngineFixture::signIn(Me);
}

// Runs after a failed test too, where QCOMPARE has returned early, so its courses do not leak into
// the next one. The test's local model is already destroyed by then.
void TestCourseListModel::cleanup()
{
    courses()->clear();
    NuvEngine::ContactsEngine::instance()->reset();
}

// The rows follow the precedence of the rule: the closed flag first, then the flag that spares
// managers, then the lessons alone for types 3 and 6, and last the ordinary types. The ordinary
// rows that stay open each have one reason to do so, and the last row has none.
void TestCourseListModel::groupingRule_data()
{
    QTest::addColumn<int>("classType");
    QTest::addColumn<bool>("closedFlag");
    QTest::addColumn<bool>("closedUnlessManager");
    QTest::addColumn<bool>("manager");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QList<LessonCasePod>>("lessons");
    QTest::addColumn<bool>("closed");

    const LessonRole student = NuvEngine::LessonRoleStudent;
    const LessonRole teacher = NuvEngine::LessonRoleTeacher;
    const LessonRole assistant = NuvEngine::LessonRoleAssistant;
    const quint8 notStarted = NuvEngine::LessonStateNotStarted;
    const quint8 running = NuvEngine::LessonStateInProgress;
    const quint8 ended = NuvEngine::LessonStateEnded;
    const quint8 endedLater = 5; // every state from 3 up counts as ended
    const QList<LessonCasePod> none;

    // Manager, a counter of 3 and a running lesson as teacher would each keep an ordinary course
    // open, so only the flag can close this one.
    QTest::newRow("closed flag") << 1 << true << false << true << 3 << QList<LessonCasePod>{{1, running, teacher}} << true;
    // The counter of 3 would keep an ordinary course open, as the later counter row shows, but it
    // does not outweigh this flag.
    QTest::newRow("closed unless manager, not manager") << 1 << false << true << false << 3 << none << true;
    QTest::newRow("closed unless manager, manager") << 1 << false << true << true << 0 << none << false;
    // Being manager and having a counter of 2 do not hold a type 3 course open once its lessons
    // are over. The second lesson has state 5, so a test for equality with the ended state would
    // fail here.
    QTest::newRow("type 3, all ended") << 3 << false << false << true << 2
                                       << QList<LessonCasePod>{{3, ended, teacher}, {3, endedLater, teacher}} << true;
    QTest::newRow("type 3, one not ended") << 3 << false << false << false << 0
                                           << QList<LessonCasePod>{{3, ended, student}, {3, notStarted, student}} << false;
    // Having no lessons closes type 3 but leaves an ordinary course open, as the ordinary row
    // without lessons shows.
    QTest::newRow("type 3, no lessons") << 3 << false << false << true << 1 << none << true;
    // The running lesson is of type 1 and is ignored. The one lesson of type 6 has ended, so the
    // course is closed. The next row swaps the states and gets the opposite result.
    QTest::newRow("type 6, only its own lessons count")
        << 6 << false << false << false << 0 << QList<LessonCasePod>{{6, ended, student}, {1, running, student}} << true;
    QTest::newRow("type 6, a meeting lesson running")
        << 6 << false << false << false << 0 << QList<LessonCasePod>{{1, ended, student}, {6, running, student}} << false;
    QTest::newRow("ordinary, manager") << 1 << false << false << true << 0 << QList<LessonCasePod>{{1, ended, student}} << false;
    QTest::newRow("ordinary, counter") << 4 << false << false << false << 2 << QList<LessonCasePod>{{4, ended, student}} << false;
    QTest::newRow("ordinary, no lessons") << 1 << false << false << false << 0 << none << false;
    // One lesson taught is enough to keep the course open, even though the user was a student in
    // the other and both have ended.
    QTest::newRow("ordinary, teacher of ended lessons")
        << 1 << false << false << false << 0 << QList<LessonCasePod>{{1, ended, student}, {1, ended, teacher}} << false;
    QTest::newRow("ordinary, assistant of ended lessons")
        << 7 << false << false << false << 0 << QList<LessonCasePod>{{7, ended, assistant}} << false;
    QTest::newRow("ordinary, one lesson to come")
        << 1 << false << false << false << 0 << QList<LessonCasePod>{{1, ended, student}, {1, notStarted, student}} << false;
    // The one way an ordinary course closes without a flag: not a manager, counter 0, at least one
    // lesson, every lesson ended, and student in all of them.
    QTest::newRow("ordinary, all ended as a student")
        << 1 << false << false << false << 0 << QList<LessonCasePod>{{1, ended, student}, {1, endedLater, student}} << true;
}

void TestCourseListModel::groupingRule()
{
    QFETCH(int, classType);
    QFETCH(bool, closedFlag);
    QFETCH(bool, closedUnlessManager);
    QFETCH(bool, manager);
    QFETCH(int, counter);
    QFETCH(QList<LessonCasePod>, lessons);
    QFETCH(bool, closed);

    // The builder has no setter in use here for the flags and the counter, so they are written
    // straight into its snapshot. That has to happen before add(), which hands the course to the
    // engine.
    NuvTest::CourseBuilder course = fixture.course(70).name(QStringLiteral("Judged")).classType(classType).manager(manager);
    course.snapshot().closed = closedFlag;
    course.snapshot().closedUnlessManager = closedUnlessManager;
    course.snapshot().counter = counter;
    course.add();
    quint64 lessonId = 700;
    for (const LessonCasePod &lesson : lessons)
        fixture.lesson(70, lessonId++).type(lesson.type).state(lesson.state).role(lesson.role).add();

    const auto model = builtModel();
    // The tester follows the model for the rest of the test and reports a broken index, parent or
    // row count as a test failure.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int group = closed ? 1 : 0;
    QCOMPARE(groupIds(*model, group), QList<quint64>{70});
    // The other group has to be empty as well, or a course listed in both groups would pass.
    QCOMPARE(groupIds(*model, 1 - group), QList<quint64>());
    QCOMPARE(courseIndex(*model, 70).data(CourseListModel::ClosedRole).toBool(), closed);
}

// A null record counts as closed, so a caller can pass the result of a failed lookup. The rule is
// static and needs no model.
void TestCourseListModel::noRecordIsClosed()
{
    QVERIFY(CourseListModel::isCourseClosed(NuvEngine::SnapshotCoursePtr()));
}

void TestCourseListModel::emptyListShowsTwoHeaders()
{
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 2);
    // The expected header texts are the text ids themselves.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("ID_courselist_Learning"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("ID_courselist_Closed"));
    for (int group : {0, 1}) {
        const QModelIndex header = model->index(group, 0);
        QCOMPARE(model->rowCount(header), 0);
        QVERIFY(header.data(CourseListModel::IsGroupRole).toBool());
        // Without flags a header can be neither selected nor enabled. It has no course id either,
        // so code that reads the id has to check that the value is valid.
        QCOMPARE(model->flags(header), Qt::NoItemFlags);
        QVERIFY(!header.data(CourseListModel::CourseIdRole).isValid());
    }
}

void TestCourseListModel::rebuildSortsByLocaleWithIdTieBreak()
{
    // By code points "Banana" would come first; the collation puts the lower-case "apple" before it.
    fixture.course(41).name(QStringLiteral("cherry")).add();
    fixture.course(42).name(QStringLiteral("Same")).add();
    fixture.course(43).name(QStringLiteral("Banana")).add();
    fixture.course(12).name(QStringLiteral("Same")).add();
    fixture.course(44).name(QStringLiteral("apple")).add();
    fixture.course(27).name(QStringLiteral("Same")).add();
    const auto model = builtModel();
    // The ids follow apple, Banana, cherry and then the three courses named Same. Those were added
    // as 42, 12, 27 and come out as 12, 27, 42, so it is the id that decides and not the order of
    // arrival.
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{44, 43, 41, 12, 27, 42}));

    // Rebuilt again, equal names keep their order.
    courses()->completeSnapshot();
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{44, 43, 41, 12, 27, 42}));
}

void TestCourseListModel::namesSortNaturally()
{
    // Numbers by their value, and letters whatever their case: names differing in case alone are
    // equal and keep the id order.
    fixture.course(1).name(QStringLiteral("Algebra 10")).add();
    fixture.course(2).name(QStringLiteral("algebra 2")).add();
    fixture.course(3).name(QStringLiteral("Biology")).add();
    fixture.course(4).name(QStringLiteral("Algebra 2")).add();
    fixture.course(5).name(QStringLiteral("Algebra 1")).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The order is Algebra 1, algebra 2, Algebra 2, Algebra 10, Biology. Compared digit by digit,
    // 10 would come before 2. Ids 2 and 4 differ in case alone, so the lower id is first.
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{5, 2, 4, 1, 3}));

    // A course added later finds its place in the same order.
    fixture.course(6).name(QStringLiteral("ALGEBRA 9")).add();
    // 9 lies between 2 and 10, so id 6 goes in after both courses numbered 2. No events are
    // processed in between, so the insertion has to happen within add().
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{5, 2, 4, 6, 1, 3}));
}

// A single insertion goes in front of the first name that is not smaller, without looking at the
// ids. So 30 lands above 10 here, whereas a rebuild orders equal names by ascending id.
void TestCourseListModel::laterEqualNameGoesAbove()
{
    fixture.course(10).name(QStringLiteral("Same")).add();
    fixture.course(20).name(QStringLiteral("Zulu")).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

    fixture.course(30).name(QStringLiteral("Same")).add();
    QCOMPARE(inserted.count(), 1);
    // The arguments of rowsInserted are the parent, the first row and the last row, so this checks
    // for the open group and the next line for its top row.
    QCOMPARE(inserted.first().at(0).toModelIndex(), model->index(0, 0));
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{30, 10, 20}));
}

// Alpha and Zulu have no lessons, which closes a public class. Mike stays open through lesson 200
// alone, as 201 has already ended, so ending 200 is what closes it.
void TestCourseListModel::lessonEndMovesRowToClosedGroup()
{
    fixture.course(1).name(QStringLiteral("Alpha")).classType(ServerProxy::ClassTypePublic).add();
    fixture.course(2).name(QStringLiteral("Mike")).classType(ServerProxy::ClassTypePublic).add();
    fixture.course(3).name(QStringLiteral("Zulu")).classType(ServerProxy::ClassTypePublic).add();
    fixture.lesson(2, 200).type(ServerProxy::ClassTypePublic).state(NuvEngine::LessonStateInProgress).add();
    fixture.lesson(2, 201).type(ServerProxy::ClassTypePublic).state(NuvEngine::LessonStateEnded).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(groupNames(*model, 0), QStringList{QStringLiteral("Mike")});
    QCOMPARE(groupNames(*model, 1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zulu")}));
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

    courses()->setLessonState(200, NuvEngine::LessonStateEnded);

    // Changing group is announced as a removal and an insertion, not as a row move. Mike leaves
    // row 0 of the open group and enters the closed one at row 1, between Alpha and Zulu.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(0).toModelIndex(), model->index(0, 0));
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(0).toModelIndex(), model->index(1, 0));
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(groupNames(*model, 0), QStringList());
    QCOMPARE(groupNames(*model, 1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Mike"), QStringLiteral("Zulu")}));
    QVERIFY(courseIndex(*model, 2).data(CourseListModel::ClosedRole).toBool());
}

void TestCourseListModel::addedLessonMovesRowBetweenGroups_data()
{
    QTest::addColumn<int>("classType");
    QTest::addColumn<int>("earlierState"); // 0: the course has no lesson yet
    QTest::addColumn<int>("addedState");
    // The group after the change is taken to be the opposite one, so this table can hold only
    // cases in which the row really moves.
    QTest::addColumn<bool>("closedBefore");

    const int notStarted = NuvEngine::LessonStateNotStarted;
    const int ended = NuvEngine::LessonStateEnded;
    // With only an ended lesson the public class starts closed, and one lesson that has not
    // started is enough to open it. In the next row an ordinary course starts open for want of
    // lessons and closes when its only lesson has ended.
    QTest::newRow("a lesson to come reopens a finished public class")
        << int(ServerProxy::ClassTypePublic) << ended << notStarted << true;
    QTest::newRow("an ended lesson closes an ordinary course without lessons")
        << int(ServerProxy::ClassTypeNormal) << 0 << ended << false;
}

void TestCourseListModel::addedLessonMovesRowBetweenGroups()
{
    QFETCH(int, classType);
    QFETCH(int, earlierState);
    QFETCH(int, addedState);
    QFETCH(bool, closedBefore);

    fixture.course(1).name(QStringLiteral("Alpha")).classType(classType).add();
    fixture.course(2).name(QStringLiteral("Mike")).classType(classType).add();
    // Alpha has only an ended lesson, so it is in the closed group in both cases and Mike leaves
    // or joins a group that is not empty.
    fixture.lesson(1, 100).type(classType).state(NuvEngine::LessonStateEnded).add();
    if (earlierState != 0)
        fixture.lesson(2, 200).type(classType).state(quint8(earlierState)).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int before = closedBefore ? 1 : 0;
    QVERIFY(groupIds(*model, before).contains(2));
    QCOMPARE(courseIndex(*model, 2).data(CourseListModel::ClosedRole).toBool(), closedBefore);

    // A new lesson of the course reaches the engine: the row goes to the group it now belongs to.
    fixture.lesson(2, 201).type(classType).state(quint8(addedState)).add();

    QVERIFY(groupIds(*model, 1 - before).contains(2));
    QVERIFY(!groupIds(*model, before).contains(2));
    // Looked up afresh, because an index taken before the move does not follow the row into its
    // new group.
    const QModelIndex row = courseIndex(*model, 2);
    QCOMPARE(row.data(CourseListModel::ClosedRole).toBool(), !closedBefore);
    QCOMPARE(row.data().toString(), QStringLiteral("Mike"));
}

void TestCourseListModel::announcedListedCourseAddsNoRow()
{
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // The course is already listed, so announcing it again has to act as a refresh: one
    // dataChanged for its row and no second row.
    emit courses()->signalCourseAdded(School, 2);

    QCOMPARE(inserted.count(), 0);
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{1, 2}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), courseIndex(*model, 2));
}

void TestCourseListModel::nameChangeMovesRow()
{
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    fixture.course(3).name(QStringLiteral("Gamma")).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Adding a known id again replaces its record, here with a new name. Alpha becomes Delta and
    // has to move from the top to between Beta and Gamma.
    fixture.course(1).name(QStringLiteral("Delta")).add();
    QCOMPARE(groupNames(*model, 0), (QStringList{QStringLiteral("Beta"), QStringLiteral("Delta"), QStringLiteral("Gamma")}));
    // Sorted insertions compare the current names, also of rows that were refreshed in place.
    fixture.course(4).name(QStringLiteral("Epsilon")).add();
    // Epsilon goes between Delta and Gamma. If the model still compared the old name Alpha for id
    // 1, its rows would no longer be in sorted order and the search for a place could end
    // elsewhere.
    QCOMPARE(groupIds(*model, 0), (QList<quint64>{2, 1, 4, 3}));
}

void TestCourseListModel::batchRefreshesEachCourseOnce()
{
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // Four entries name two courses, three of them course 1. The refresh goes by course, so two
    // dataChanged signals are expected and not four.
    emit courses()->signalLessonsInfoChanged({{School, 1, 100}, {School, 1, 101}, {School, 1, 102}, {School, 2, 200}});

    QCOMPARE(changed.count(), 2);
    // The order in which the two courses are refreshed is left open, so the rows are collected and
    // looked for in either order.
    QList<QModelIndex> rows{changed.at(0).at(0).toModelIndex(), changed.at(1).at(0).toModelIndex()};
    QVERIFY(rows.contains(courseIndex(*model, 1)));
    QVERIFY(rows.contains(courseIndex(*model, 2)));
}

void TestCourseListModel::refreshOfMissingCourseWarns_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("not listed") << false << "not found in ui list";
    QTest::newRow("listed, gone from the engine") << true << "not found in database";
}

void TestCourseListModel::refreshOfMissingCourseWarns()
{
    QFETCH(bool, listed);
    QFETCH(QString, warning);
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    // Id 99 is never added, so it is missing from the list. Id 1 is listed and is then taken out
    // of the engine below.
    const quint64 courseId = listed ? 1 : 99;
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (listed) {
        // The engine forgets the course without telling the list.
        const QSignalBlocker quiet(courses());
        courses()->removeCourse(1);
    }
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

    // Set up before the signals, since the warnings appear while those are handled. For the first
    // row the text is "updateCourse 31 99 not found in ui list", followed by the same with
    // updateCourseName. The pattern is anchored, so nothing may surround it.
    for (const char *what : {"updateCourse", "updateCourseName"})
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^%1 %2 %3 %4$")
                                                                    .arg(QLatin1String(what)).arg(School).arg(courseId).arg(warning)));
    emit courses()->signalSnapshotCourseChanged(School, courseId);
    emit courses()->signalCourseNameChanged(School, courseId, QStringLiteral("New"));

    QCOMPARE(changed.count(), 0);
    QCOMPARE(removed.count(), 0);
    // A failed refresh leaves the list as it was, so course 1 keeps its row even after the engine
    // has forgotten it.
    QCOMPARE(groupIds(*model, 0), QList<quint64>{1});
}

void TestCourseListModel::classTypeRole_data()
{
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<int>("classType");
    QTest::addColumn<int>("shown");
    // The type is changed only when both conditions hold, this school and type 3, and is then
    // shown as 1. The next two rows break one condition each and keep their type.
    QTest::newRow("public class of the school listed as courses") << quint64(2574554) << 3 << 1;
    QTest::newRow("public class elsewhere") << School << 3 << 3;
    QTest::newRow("meeting of the school") << quint64(2574554) << 6 << 6;
    QTest::newRow("double teacher") << School << 4 << 4;
}

void TestCourseListModel::classTypeRole()
{
    QFETCH(quint64, schoolId);
    QFETCH(int, classType);
    QFETCH(int, shown);
    NuvTest::EngineFixture(schoolId).course(8).classType(classType).add();
    fixture.lesson(8, 80).type(classType).add();
    const auto model = builtModel();
    const QVariant role = courseIndex(*model, 8).data(CourseListModel::ClassTypeRole);
    // The variant has to hold the enum itself under its full name. A plain int with the same
    // number would fail here.
    QCOMPARE(role.userType(), qMetaTypeId<ServerProxy::ClassType>());
    QCOMPARE(QMetaType::typeName(role.userType()), "ServerProxy::ClassType");
    QCOMPARE(int(role.value<ServerProxy::ClassType>()), shown);
}

void TestCourseListModel::schoolName_data()
{
    QTest::addColumn<int>("serviceType");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ordinary school") << 0 << "North School";
    // The school has the same name in both rows, so the empty text comes from the service type
    // alone.
    QTest::newRow("service type 2") << 2 << "";
}

void TestCourseListModel::schoolName()
{
    QFETCH(int, serviceType);
    QFETCH(QString, shown);
    NuvEngine::SchoolInfo school = fixture.school(QStringLiteral("North School"));
    school.service = static_cast<NuvEngine::ServiceType>(serviceType);
    // With the held source the name is there on the first request, so the test reads the role once
    // and does not wait.
    courses()->setSchool(school, CourseEngine::EnSourceHeld);
    fixture.course(8).add();
    const auto model = builtModel();
    QCOMPARE(courseIndex(*model, 8).data(CourseListModel::SchoolNameRole).toString(), shown);
}

void TestCourseListModel::schoolArrivingLaterRepaintsVisibleRows()
{
    // With the remote source the first request for the name finds nothing, and the record arrives
    // later through the event loop.
    fixture.addSchool(QStringLiteral("North School"), CourseEngine::EnSourceRemote);
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    const auto model = builtModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QListView view;
    model->setView(&view);
    view.show();
    // The repaint covers the rows visible in the view, so the window has to be on screen before a
    // name is asked for.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // Asked while the record is on its way: nothing yet, and nothing waited for.
    QCOMPARE(courseIndex(*model, 1).data(CourseListModel::SchoolNameRole).toString(), QString());
    // Runs the event loop until the school has arrived and the model has reported a change, or
    // fails at the timeout.
    QTRY_VERIFY(changed.count() > 0);
    QModelIndexList repainted;
    // One signal may cover several rows, or each row may have its own, so the ranges are spread
    // into single rows and both ways pass.
    for (const QList<QVariant> &change : qAsConst(changed)) {
        const QModelIndex top = change.at(0).toModelIndex();
        const QModelIndex bottom = change.at(1).toModelIndex();
        for (int row = top.row(); row <= bottom.row(); ++row)
            repainted << top.sibling(row, 0);
    }
    QVERIFY(repainted.contains(courseIndex(*model, 1)));
    QVERIFY(repainted.contains(courseIndex(*model, 2)));
    QCOMPARE(courseIndex(*model, 2).data(CourseListModel::SchoolNameRole).toString(), QStringLiteral("North School"));

    // A view that is not shown is not repainted.
    view.hide();
    changed.clear();
    // Emitted by hand for a school that the listed courses belong to, so the hidden view is the
    // only reason for silence.
    emit courses()->signalSchoolInfoChanged(School);
    QCOMPARE(changed.count(), 0);
}

void TestCourseListModel::roleTag_data()
{
    using Identity = NuvEngine::ClusterMemberInfo::LessonIdentity;
    QTest::addColumn<int>("classType");
    QTest::addColumn<bool>("withCluster");
    QTest::addColumn<quint64>("owner");
    QTest::addColumn<int>("myIdentity");
    QTest::addColumn<int>("tag");

    const int none = -1;
    // The owner gets tag 1 even though the member entry says student, so ownership outranks the
    // lesson identity. Teacher and assistant share tag 0, and -1 means no tag.
    QTest::newRow("owner") << 1 << true << Me << int(Identity::LessonIdentityStudent) << 1;
    QTest::newRow("teacher, type 7") << 7 << true << quint64(9) << int(Identity::LessonIdentityTeacher) << 0;
    QTest::newRow("assistant, type 8") << 8 << true << quint64(9) << int(Identity::LessonIdentityAssistant) << 0;
    QTest::newRow("student") << 1 << true << quint64(9) << int(Identity::LessonIdentityStudent) << none;
    QTest::newRow("not a member") << 1 << true << quint64(9) << none << none;
    QTest::newRow("no class group") << 1 << false << Me << none << none;
    // Types 3 and 4 show no tag, not even for an owner or a teacher, who would get one on the
    // types above.
    QTest::newRow("owner of a public class") << 3 << true << Me << none << none;
    QTest::newRow("teacher of a double-teacher course") << 4 << true << quint64(9) << int(Identity::LessonIdentityTeacher) << none;
}

void TestCourseListModel::roleTag()
{
    QFETCH(int, classType);
    QFETCH(bool, withCluster);
    QFETCH(quint64, owner);
    QFETCH(int, myIdentity);
    QFETCH(int, tag);
    fixture.course(8).classType(classType).add();
    fixture.lesson(8, 80).type(classType).add();
    if (withCluster) {
        NuvTest::ClusterBuilder cluster = fixture.cluster(8, owner);
        // A negative identity means that the user is not put into the group at all, which differs
        // from being a member without a tag.
        if (myIdentity >= 0)
            cluster.member(Me, QStringLiteral("Me"), NuvEngine::ClusterMemberInfo::IdentityNone,
                           static_cast<NuvEngine::ClusterMemberInfo::LessonIdentity>(myIdentity));
        cluster.add();
    }
    const auto model = builtModel();
    const QPixmap shown = courseIndex(*model, 8).data(CourseListModel::RoleTagRole).value<QPixmap>();
    if (tag < 0) {
        // Returns here because -1 names no picture to compare with.
        QVERIFY(shown.isNull());
        return;
    }
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.toImage(), NuvUtils::getClusterRoleTag(tag, nullptr).toImage());
    // 1 - tag turns 0 into 1 and 1 into 0. Checking against the other picture shows that the two
    // differ, so the comparison above cannot pass with the wrong tag.
    QVERIFY(shown.toImage() != NuvUtils::getClusterRoleTag(1 - tag, nullptr).toImage());
}

void TestCourseListModel::nameAndToolTip()
{
    fixture.course(8).name(QStringLiteral("<b>Art</b> \u2764\uFE0F")).add();
    const auto model = builtModel();
    const QModelIndex row = courseIndex(*model, 8);
    // The variation selector U+FE0F is dropped from the name while the heart U+2764 before it
    // stays.
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("<b>Art</b> \u2764"));
    // Shown as the text it is, not as markup.
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), QStringLiteral("&lt;b&gt;Art&lt;/b&gt; \u2764"));
    // Courses are leaves, and ItemNeverHasChildren tells views so without asking for a row count.
    QCOMPARE(model->flags(row), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    // A course row gives no colour and leaves it to whatever draws the row, while a header asks
    // for black.
    QCOMPARE(row.data(Qt::ForegroundRole), QVariant());
    QCOMPARE(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

// The class is declared in a .cpp file, so the moc output with its meta-object code has to be
// included after it for the slots to be found.
NUV_TEST_MAIN(TestCourseListModel)
#include "tst_courselistmodel.moc"
