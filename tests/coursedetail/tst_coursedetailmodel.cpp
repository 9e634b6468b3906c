/*
 * Tests the lesson tree of a course page: how the model groups, sorts and numbers lessons, which
 * buttons a row offers and what it asks the engine for. Builders from the fixture put courses and
 * lessons into the engine, lessonsOf() fetches them as snapshots, and setCourse() hands these to
 * the model, whose rows are then read through roles. The engine, settings and recording list are
 * process-wide, so init() and cleanup() bring the shared state back to a known point around each
 * test. The engine's clock is fixed, and its fetch gate can hold answers back so that requests can
 * be counted.
 */
#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/statestore.h"
#include "coursedetailmodel/coursedetailmodel.h"
#include "courseutils/courseutils.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 12;
constexpr quint64 Course = 0x7000000000000070ULL; // beyond 2^53: ids stay exact
constexpr quint64 OtherCourse = 71;
// Shares its high digits with Course. As doubles both would round to 0x7000000000000000, since
// neighbouring doubles lie 1024 apart at this size, and user and course could no longer be told
// apart.
constexpr quint64 Me = 0x7000000000000021ULL;
// In seconds, and given to the engine as its clock in init(). Start times are set relative to it,
// so no test depends on the real date.
constexpr qint64 Now = 1773100000;
constexpr qint64 Day = 24 * 3600;

const NuvTest::EngineFixture fixture(School);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Reads the lessons back from the engine instead of keeping the builders' data, so the model is
// given what the engine holds, whichever source the lesson was added with.
QVector<SnapshotLessonPtr> lessonsOf(quint64 courseId)
{
    return courses()->courseLessons(School, courseId, true);
}

// Rows as "group: index/lessonId index/lessonId ..." lines, in the model's order.
QStringList treeText(const QAbstractItemModel &model)
{
    QStringList lines;
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        QStringList rows;
        for (int r = 0; r < model.rowCount(group); ++r) {
            const QModelIndex row = model.index(r, 0, group);
            // Needs a lesson that the engine still knows. For a dropped one the role returns an
            // invalid value, which converts to a null pointer, and the next line would dereference
            // it.
            const auto lesson = row.data(CourseDetailModel::SnapshotLessonRole).value<SnapshotLessonPtr>();
            rows << QStringLiteral("%1/%2").arg(row.data(CourseDetailModel::IndexRole).toInt()).arg(lesson->lessonId);
        }
        lines << group.data().toString() + QStringLiteral(": ") + rows.join(QLatin1Char(' '));
    }
    return lines;
}

// Finds a lesson whichever group it is in, and gives an invalid index if it has no row. Reading
// data from an invalid index yields an empty value rather than an error, so a test that must have
// the row checks isValid() first. The index lasts only until the model is reset; tests look it up
// again after setCourse().
QModelIndex rowOf(const QAbstractItemModel &model, quint64 lessonId)
{
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        for (int r = 0; r < model.rowCount(group); ++r) {
            const QModelIndex row = model.index(r, 0, group);
            if (row.data(CourseDetailModel::SnapshotLessonRole).value<SnapshotLessonPtr>()->lessonId == lessonId)
                return row;
        }
    }
    return QModelIndex();
}

// A row without a value gives 0, which no real row should return, since StudentButton is expected
// in each case of buttonFlags().
int buttons(const QModelIndex &row)
{
    return int(row.data(CourseDetailModel::ButtonTypesRole).value<CourseDetailModel::ButtonTypes>());
}

} // namespace

class TestCourseDetailModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void treeFromOneFixture();
    void emptyListGivesNoGroupsAndNoRequests();
    void buttonFlags_data();
    void buttonFlags();
    void bubbleFlagGoneAfterDismissal();
    void batchingAtTheEngine_data();
    void batchingAtTheEngine();
    void rowsWithoutCourseUtils();
    void enterButtonOfOneRow();
    void toolTipIsEscaped();
    void rowRefreshFollowsTheEngine();
    void localRecordingMarksItsRow();

private:
    // Parent of the CourseUtils instance. Resetting it destroys the utilities, after which
    // CourseUtils::instance() is null; rowsWithoutCourseUtils() makes use of that.
    std::unique_ptr<QObject> m_utilsOwner;
    // The recorder's folder, apart from the user's own, before the first model scans it.
    QTemporaryDir m_recordings;
};

void TestCourseDetailModel::initTestCase()
{
    // Engine types have to be registered before a queued connection or a signal spy can carry them
    // as arguments.
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    QVERIFY(m_recordings.isValid());
    NuvUtils::setLocalRecordRoot(m_recordings.path());
}

// Runs before each test function and each data row, so the 19 rows of buttonFlags() do not see
// each other's lesson 800. The engine is emptied first and the course added afterwards; the other
// way round the course would be lost.
void TestCourseDetailModel::init()
{
    courses()->clear();
    ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    courses()->setClock([] { return Now; });
    // Settings outlive a model, and the bubble tip's dismissal is meant to last. Emptying the
    // entry keeps a dismissal in one test from hiding the tip in another.
    NuvSettings::instance(QString())->setSetting(QStringLiteral("KeJianBanShuNotShowBubbleTipAgain"), QString());
    fixture.course(Course).add();
    m_utilsOwner = std::make_unique<QObject>();
    CourseUtils::createInstance(m_utilsOwner.get());
}

void TestCourseDetailModel::cleanup()
{
    // The utilities go first, while the engine they work with is still in order. Some tests end
    // with the gate held, so it is opened again and what is still waiting is dropped, before the
    // engine is cleared and its clock handed back.
    m_utilsOwner.reset();
    courses()->fetchGate()->setHeld(false);
    courses()->fetchGate()->cancel();
    courses()->clear();
    courses()->setClock({});
}

void TestCourseDetailModel::treeFromOneFixture()
{
    // Statuses 0, 1, 2, 3, 3 and one that fits no group; 701 and 707 start at the same time.
    fixture.lesson(Course, 701).startsAt(Now + 3600).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 707).startsAt(Now + 3600).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 702).startsAt(Now - 600).state(LessonStateInProgress).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 703).startsAt(Now - 7200).state(LessonStateInProgress).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 704).startsAt(Now - 2 * Day).state(LessonStateEnded).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 705).startsAt(Now - Day).state(LessonStateEnded).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 706).startsAt(Now - 3 * Day).state(0).add(CourseEngine::EnSourceHeld);
    // The stored state of 703 is still in progress, but it began 120 minutes ago, beyond its 45
    // minutes, so the engine calls it overtime. 702 began 10 minutes ago and is simply running.
    // The model puts both into the same group.
    QCOMPARE(courses()->lessonStatusById(703), int(LessonStatusOvertime));

    CourseDetailModel model;
    // Watches the model's signals and checks its indexes, parents and row counts for consistency;
    // a violation counts as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Handed in any order: the model sorts by (start, id).
    QVector<SnapshotLessonPtr> lessons = lessonsOf(Course);
    std::reverse(lessons.begin(), lessons.end());
    model.setCourse(lessons);

    // One setCourse() means one reset, so an attached view rebuilds itself once and not once per
    // group.
    QCOMPARE(resets.count(), 1);
    // Numbers over all lessons, gaps where a lesson sits in another group; 706 takes number 1
    // without a row; closed lessons latest first.
    const QStringList expected {
        QStringLiteral("ID_InProgress_lesson (2): 4/703 5/702"),
        QStringLiteral("ID_NotStart_lesson (2): 6/701 7/707"),
        QStringLiteral("ID_Closed_lesson (2): 3/705 2/704"),
    };
    // Sorted by start and id, the lessons are 706, 704, 705, 703, 702, 701, 707 and get the
    // numbers 1 to 7 in that order. 701 and 707 start together, so their ids decide.
    QCOMPARE(treeText(model), expected);
    // Group rows are headings: without item flags they can be neither selected nor clicked.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::NoItemFlags);
    QVERIFY(model.flags(rowOf(model, 702)).testFlag(Qt::ItemNeverHasChildren));
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Empty groups go; a lesson that fits no group shows nowhere.
    model.setCourse({courses()->snapshotLesson(704), courses()->snapshotLesson(706)});
    QCOMPARE(treeText(model), QStringList {QStringLiteral("ID_Closed_lesson (1): 2/704")});
    model.setCourse({courses()->snapshotLesson(706)});
    QCOMPARE(model.rowCount(), 0);
}

void TestCourseDetailModel::emptyListGivesNoGroupsAndNoRequests()
{
    FetchGate *gate = courses()->fetchGate();
    // With the gate held a request would stay pending and be counted, so 0 below proves that none
    // was made; otherwise an answered request might go unnoticed.
    gate->setHeld(true);
    CourseDetailModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCourse({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(gate->pendingCount(), 0);
}

// Many rows differ from a neighbour in a single column, which pins a button to the condition that
// grants it. The role column holds the LessonRole value as a number; the row names tell which is
// which.
void TestCourseDetailModel::buttonFlags_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("state");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("generated");
    QTest::addColumn<QString>("vod");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("openToAll");
    QTest::addColumn<int>("lessonKind");
    QTest::addColumn<int>("courseKind");
    QTest::addColumn<bool>("canInvite");
    QTest::addColumn<bool>("keJianBanShu");
    QTest::addColumn<bool>("roleInvalid");
    QTest::addColumn<int>("expected");

    using M = CourseDetailModel;
    const int ended = LessonStateEnded;
    const int running = LessonStateInProgress;
    const int waiting = LessonStateNotStarted;
    // Expected in each row, whatever the role or state, and therefore kept short.
    const int s = M::StudentButton;
    // role state startsIn generated vod report openToAll kind courseKind invite kjbs invalid
    QTest::newRow("student, ended, report and recording")
        << 1 << ended << -Day << true << "record" << true << false << 1 << 1 << false << false << false
        << (s | M::StudyReportButton | M::PlaybackButton);
    // Compared with the row before, the role changes. The next row then turns openToAll on, and
    // both buttons return: an auditor depends on the course's permission, a student does not.
    QTest::newRow("auditor without the course flag: neither playback nor report")
        << 2 << ended << -Day << true << "record" << true << false << 1 << 1 << false << false << false << s;
    QTest::newRow("auditor with the course flag")
        << 2 << ended << -Day << true << "record" << true << true << 1 << 1 << false << false << false
        << (s | M::StudyReportButton | M::PlaybackButton);
    QTest::newRow("records not generated")
        << 1 << ended << -Day << false << "record" << true << false << 1 << 1 << false << false << false << s;
    // A recording that is only marked live earns no playback button, while the report does not
    // depend on the recording and stays.
    QTest::newRow("flags without any recording")
        << 1 << ended << -Day << true << "live" << true << false << 1 << 1 << false << false << false
        << (s | M::StudyReportButton);
    QTest::newRow("main lesson's replay")
        << 3 << ended << -Day << true << "zhuKeJie" << false << false << 1 << 1 << false << false << false
        << (s | M::PlaybackButton);
    QTest::newRow("camera recording")
        << 4 << ended << -Day << true << "camera" << false << false << 1 << 1 << false << false << false
        << (s | M::PlaybackButton);
    // Entering opens some time before the start: 600 seconds ahead is close enough, 7200 in the
    // next row is not. Preparing is possible in both.
    QTest::newRow("teacher, starts in 10 min")
        << 3 << waiting << qint64(600) << true << "" << false << false << 1 << 1 << false << false << false
        << (s | M::EnterButton | M::PrepareButton);
    QTest::newRow("assistant, starts in 2 h")
        << 4 << waiting << qint64(7200) << true << "" << false << false << 1 << 1 << false << false << false
        << (s | M::PrepareButton);
    // An invalid role takes away both buttons that the same teacher had at the same 600 seconds.
    QTest::newRow("role invalid teacher, starts in 10 min")
        << 3 << waiting << qint64(600) << true << "" << false << false << 1 << 1 << false << false << true << s;
    QTest::newRow("student, running")
        << 1 << running << qint64(-600) << true << "" << false << false << 1 << 1 << false << false << false
        << (s | M::EnterButton);
    // Joining as a public lesson takes four things together: a suitable kind, a running lesson,
    // the right to invite and a teacher's role. The rows that follow remove one of them at a time.
    QTest::newRow("public kind 3, teacher who may invite, running")
        << 3 << running << qint64(-600) << true << "" << false << false << 3 << 1 << true << false << false
        << (s | M::EnterButton | M::PublicJoinButton);
    QTest::newRow("public kind 3 ended: never public join")
        << 3 << ended << -Day << true << "" << false << false << 3 << 1 << true << false << false << s;
    QTest::newRow("kind 6 in a kind 6 course")
        << 3 << running << qint64(-600) << true << "" << false << false << 6 << 6 << true << false << false
        << (s | M::EnterButton | M::PublicJoinButton);
    // Kind 6 counts as public only if the course is of kind 6 too; kind 3 above needs no such
    // match.
    QTest::newRow("kind 6 in an ordinary course")
        << 3 << running << qint64(-600) << true << "" << false << false << 6 << 1 << true << false << false
        << (s | M::EnterButton);
    QTest::newRow("public kind 3 without invitation")
        << 3 << running << qint64(-600) << true << "" << false << false << 3 << 1 << false << false << false
        << (s | M::EnterButton);
    QTest::newRow("public kind 3, student who may invite")
        << 1 << running << qint64(-600) << true << "" << false << false << 3 << 1 << true << false << false
        << (s | M::EnterButton);
    QTest::newRow("courseware bit 47, ended")
        << 1 << ended << -Day << true << "" << false << false << 1 << 1 << false << true << false
        << (s | M::KeJianBanShuButton | M::KeJianBanShuBubbleTip);
    QTest::newRow("courseware bit 47, auditor")
        << 2 << ended << -Day << true << "" << false << false << 1 << 1 << false << true << false << s;
}

void TestCourseDetailModel::buttonFlags()
{
    QFETCH(int, role);
    QFETCH(int, state);
    QFETCH(qint64, startsIn);
    QFETCH(bool, generated);
    QFETCH(QString, vod);
    QFETCH(bool, report);
    QFETCH(bool, openToAll);
    QFETCH(int, lessonKind);
    QFETCH(int, courseKind);
    QFETCH(bool, canInvite);
    QFETCH(bool, keJianBanShu);
    QFETCH(bool, roleInvalid);
    QFETCH(int, expected);

    // Adds the course from init() again under the same id, now with this row's kind and
    // permission. Both belong to the course and not to the lesson.
    NuvTest::CourseBuilder course = fixture.course(Course).classType(courseKind);
    course.detail().afterClassOpenToAll = openToAll;
    course.add();
    // The two attributes are separate bits of one 64-bit mask, so they can be combined freely; 0
    // means neither.
    quint64 attribute = 0;
    if (canInvite)
        attribute |= LessonInfo::AttributeMayInvite;
    if (keJianBanShu)
        attribute |= LessonInfo::AttributeKeJianBanShu;
    NuvTest::LessonBuilder lesson = fixture.lesson(Course, 800);
    lesson.role(LessonRole(role)).roleInvalid(roleInvalid).state(quint8(state)).startsIn(startsIn)
        .type(lessonKind).attribute(attribute);
    // The text picks exactly one of the four recording flags. For an empty text vod() is not
    // called at all, so the lesson keeps the builder's initial state.
    if (!vod.isEmpty()) {
        LessonVod flags;
        flags.record = vod == QLatin1String("record");
        flags.live = vod == QLatin1String("live");
        flags.zhuKeJieHuiFang = vod == QLatin1String("zhuKeJie");
        flags.recordCamera = vod == QLatin1String("camera");
        lesson.vod(flags);
    }
    if (report)
        lesson.studyReport();
    lesson.add(CourseEngine::EnSourceHeld);
    // Whether the records are generated is kept in the engine by lesson id, not in the lesson
    // builder, so it is set separately once the lesson is there.
    courses()->setLessonGenerated(800, generated);

    CourseDetailModel model;
    model.setCourse(lessonsOf(Course));
    const QModelIndex row = rowOf(model, 800);
    // Without this check a missing row would read as 0 buttons and be reported as a wrong flag
    // combination.
    QVERIFY(row.isValid());
    QCOMPARE(buttons(row), expected);
}

void TestCourseDetailModel::bubbleFlagGoneAfterDismissal()
{
    for (quint64 id : {801, 802}) {
        // Adding the id makes the start times differ by one second, so the order of the two
        // lessons does not rest on their ids.
        fixture.lesson(Course, id).state(LessonStateEnded).startsIn(-Day + qint64(id))
            .attribute(LessonInfo::AttributeKeJianBanShu).add(CourseEngine::EnSourceHeld);
    }
    CourseDetailModel model;
    model.setCourse(lessonsOf(Course));
    for (quint64 id : {801, 802})
        QVERIFY(buttons(rowOf(model, id)) & CourseDetailModel::KeJianBanShuBubbleTip);
    // One click applies to all lessons: both rows lose the tip in the same model, without a new
    // setCourse(), and keep the button itself.
    model.onClickedNotShowKeJianBanShuBubbleTip();
    for (quint64 id : {801, 802}) {
        QVERIFY(!(buttons(rowOf(model, id)) & CourseDetailModel::KeJianBanShuBubbleTip));
        QVERIFY(buttons(rowOf(model, id)) & CourseDetailModel::KeJianBanShuButton);
    }
    // The choice is the user's: a new page's model keeps it.
    CourseDetailModel later;
    later.setCourse(lessonsOf(Course));
    QVERIFY(!(buttons(rowOf(later, 801)) & CourseDetailModel::KeJianBanShuBubbleTip));
}

void TestCourseDetailModel::batchingAtTheEngine_data()
{
    QTest::addColumn<bool>("recordMissing");
    QTest::addColumn<bool>("generated");
    QTest::addColumn<bool>("secondCourse");
    QTest::addColumn<int>("batchRequests"); // recording flags per (school, course) + one for records
    QTest::addColumn<int>("countRequests");

    QTest::newRow("records held: recording flags only") << false << true << false << 1 << 1;
    QTest::newRow("a record missing: one batch of records") << true << true << false << 2 << 1;
    // Without generated records there is nothing to ask recording flags for, so the batch requests
    // drop to 0; member counts are still requested for the course.
    QTest::newRow("nothing generated: no recording flags") << false << false << false << 0 << 1;
    // The known records are those of the first lesson's course: the other course's are asked.
    QTest::newRow("two courses") << false << true << true << 3 << 2;
}

void TestCourseDetailModel::batchingAtTheEngine()
{
    QFETCH(bool, recordMissing);
    QFETCH(bool, generated);
    QFETCH(bool, secondCourse);
    QFETCH(int, batchRequests);
    QFETCH(int, countRequests);

    fixture.lesson(Course, 901).state(LessonStateEnded).startsIn(-2 * Day).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 902).state(LessonStateEnded).startsIn(-Day).add(CourseEngine::EnSourceHeld);
    // Has its start in the future, so it adds no recording request of its own. Its source alone
    // decides whether a record is missing.
    fixture.lesson(Course, 903).startsIn(Day).add(recordMissing ? CourseEngine::EnSourceRemote
                                                                : CourseEngine::EnSourceHeld);
    courses()->setLessonGenerated(901, generated);
    courses()->setLessonGenerated(902, generated);
    QVector<SnapshotLessonPtr> lessons = lessonsOf(Course);
    if (secondCourse) {
        fixture.course(OtherCourse).add();
        fixture.lesson(OtherCourse, 911).state(LessonStateEnded).startsIn(-Day).add(CourseEngine::EnSourceHeld);
        lessons += lessonsOf(OtherCourse);
    }

    FetchGate *gate = courses()->fetchGate();
    // Held before the model gets its lessons, since setCourse() sends the requests and they would
    // otherwise be answered before they are counted.
    gate->setHeld(true);
    CourseDetailModel model;
    model.setCourse(lessons);
    QCOMPARE(gate->pendingCount(CourseEngine::EnFetchLessonBatch), batchRequests);
    QCOMPARE(gate->pendingCount(CourseEngine::EnFetchMemberCounts), countRequests);
    // The total must equal the sum of the two kinds, so a request of another kind would fail here.
    QCOMPARE(gate->pendingCount(), batchRequests + countRequests);

    // The answers refresh rows that are still there; the model answers on after they arrive.
    gate->setHeld(false);
    QTest::qWait(20);
    // Counts top-level groups, not lessons: one for the coming lesson 903 and one for the ended
    // ones, also when the second course adds 911 to the latter.
    QCOMPARE(model.rowCount(), 2);
}

void TestCourseDetailModel::rowsWithoutCourseUtils()
{
    LessonVod recorded;
    recorded.record = true;
    fixture.lesson(Course, 950).state(LessonStateEnded).startsIn(-Day).vod(recorded)
        .listeners({NuvTest::EngineFixture::listener(11, LessonRoleStudent)})
        .add(CourseEngine::EnSourceHeld);
    // Another host made the page before any course main page: no utilities.
    m_utilsOwner.reset();
    // Makes sure that destroying the owner really removed the instance; otherwise the checks below
    // would pass through the normal path.
    QVERIFY(!CourseUtils::instance());
    CourseDetailModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCourse(lessonsOf(Course));
    const QModelIndex row = rowOf(model, 950);
    // The lesson does have a student among its listeners, but without the utilities the count
    // falls back to 0 instead of failing.
    QCOMPARE(row.data(CourseDetailModel::StudentCountRole).toInt(), 0);
    // No recording flags without the utilities: the row offers what it knows.
    QCOMPARE(buttons(row), int(CourseDetailModel::StudentButton));
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("Lesson 950"));
}

void TestCourseDetailModel::enterButtonOfOneRow()
{
    fixture.lesson(Course, 960).state(LessonStateInProgress).startsIn(-60).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 961).state(LessonStateInProgress).startsIn(-30).add(CourseEngine::EnSourceHeld);
    CourseDetailModel model;
    // Created before setCourse(), yet the count below is 1: filling the model resets it and does
    // not emit dataChanged.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCourse(lessonsOf(Course));
    // Turns off entering for one lesson, as while its classroom is being started. The change is
    // announced for that row alone, and 961 stays enabled.
    model.updateLessonButton(960, false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), rowOf(model, 960));
    QCOMPARE(rowOf(model, 960).data(CourseDetailModel::EnterEnabledRole).toBool(), false);
    QCOMPARE(rowOf(model, 961).data(CourseDetailModel::EnterEnabledRole).toBool(), true);
    // The pending start outlives a reload.
    model.setCourse(lessonsOf(Course));
    QCOMPARE(rowOf(model, 960).data(CourseDetailModel::EnterEnabledRole).toBool(), false);
    // Enabling it again is the caller's job; nothing else in this test lifts the block, not even
    // loading the course anew.
    model.updateLessonButton(960, true);
    QCOMPARE(rowOf(model, 960).data(CourseDetailModel::EnterEnabledRole).toBool(), true);
    // A lesson not in the tree: no signal.
    changed.clear();
    model.updateLesson(999);
    QCOMPARE(changed.count(), 0);
}

void TestCourseDetailModel::toolTipIsEscaped()
{
    // The name contains both angle brackets and an ampersand, the characters that rich text would
    // otherwise read as markup. Name and teacher are escaped separately and then joined, so the
    // tool tip's own line break still works.
    NuvTest::LessonBuilder lesson = fixture.lesson(Course, 970);
    lesson.name(QStringLiteral("<b>Tom & Ann</b>"));
    lesson.detail().teacherName = QStringLiteral("R&D");
    lesson.add(CourseEngine::EnSourceHeld);
    CourseDetailModel model;
    model.setCourse(lessonsOf(Course));
    const QModelIndex row = rowOf(model, 970);
    QCOMPARE(row.data(Qt::ToolTipRole).toString(),
             QStringLiteral("<qt>&lt;b&gt;Tom &amp; Ann&lt;/b&gt;<br/>R&amp;D</qt>"));
    // The row itself shows the name as typed.
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("<b>Tom & Ann</b>"));
    QCOMPARE(row.data(CourseDetailModel::TeacherNameRole).toString(), QStringLiteral("R&D"));
}

void TestCourseDetailModel::rowRefreshFollowsTheEngine()
{
    // A record arriving later: invalid roles until then, a refresh of that row when it comes.
    fixture.lesson(Course, 980).startsIn(Day).add(CourseEngine::EnSourceRemote);
    CourseDetailModel model;
    model.setCourse(lessonsOf(Course));
    // This index is kept across the arrival of the record. That works because the model refreshes
    // the row in place; a reset would make the index unusable.
    const QModelIndex row = rowOf(model, 980);
    QVERIFY(!row.data(Qt::DisplayRole).isValid());
    QVERIFY(!row.data(CourseDetailModel::LengthRole).isValid());
    QCOMPARE(row.data(CourseDetailModel::LmsLessonRole).toBool(), false);
    // The spy records only what is emitted after its creation. Until wait() runs the event loop
    // the answer cannot have been delivered, so it is not missed.
    QSignalSpy arrived(courses(), &CourseEngine::signalLessonsInfoChanged);
    QVERIFY(arrived.wait(2000));
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("Lesson 980"));
    // The length comes from the record as well, formatted for display from the builder's initial
    // 45 minutes.
    QCOMPARE(row.data(CourseDetailModel::LengthRole).toString(), QStringLiteral("(45 min)"));
    // A lesson the engine dropped: only its number answers.
    courses()->removeLesson(980);
    QVERIFY(!row.data(CourseDetailModel::SnapshotLessonRole).isValid());
    QCOMPARE(row.data(CourseDetailModel::IndexRole).toInt(), 1);
}

void TestCourseDetailModel::localRecordingMarksItsRow()
{
    fixture.lesson(Course, 990).state(LessonStateEnded).startsIn(-Day).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 991).state(LessonStateEnded).startsIn(-2 * Day).add(CourseEngine::EnSourceHeld);
    CourseDetailModel model;
    model.setCourse(lessonsOf(Course));
    // What the recorder's folder holds before the recording, known before it comes.
    LocalRecordClassVideoModel &local = LocalRecordClassVideoModel::instance();
    // Scans the folder once before the recording exists, so the later file counts as new. The wait
    // keeps the event loop running instead of blocking this thread.
    const QFuture<void> scanned = local.reload();
    QTRY_VERIFY(scanned.isFinished());
    QCOMPARE(rowOf(model, 990).data(CourseDetailModel::LocalRecordRedDotRole).toBool(), false);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The classroom saved a recording of lesson 990 on this computer and says so.
    const QString folder = NuvUtils::getFixLocalRecordPath(Me, 990);
    QVERIFY(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(QStringLiteral("part-1.mp4")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("recording");
    // Closed before the signal goes out, so the check finds a complete file with its content
    // written.
    file.close();
    // Shortens the wait before the first check to 20 ms for this one signal. The usual value is
    // put back right after the emit, because the instance is shared by the whole process.
    local.setNewRecordingCheckTiming(20, -1, -1);
    emit StateStore::instance()->signalLocalRecordVideoGenerated(990);
    local.setNewRecordingCheckTiming(LocalRecordClassVideoModel::FirstNewRecordingCheckMs, -1, -1);

    // Exactly one change may be announced, and for the row of 990. Lesson 991 has ended too but
    // has no file, so it must remain without a dot.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), rowOf(model, 990));
    QCOMPARE(rowOf(model, 990).data(CourseDetailModel::LocalRecordRedDotRole).toBool(), true);
    QCOMPARE(rowOf(model, 991).data(CourseDetailModel::LocalRecordRedDotRole).toBool(), false);
}

NUV_TEST_MAIN(TestCourseDetailModel)
#include "tst_coursedetailmodel.moc"
