/*
 * Checks the two-level list that DateLessonModel shows for one day, group titles with lessons
 * beneath, against the process-wide CourseEngine and a web service running in the test process.
 * Lessons go into the engine through builders; a model is then made, given a date and read back by
 * role, mostly through the search helpers below. Some expectations hold as soon as setDate()
 * returns, others need the event loop, because data marked as remote arrives only in a reply. The
 * engine, contacts and settings are shared between tests, so init() puts them back to a known
 * state before each one.
 */
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "datelessonmodel/datelessonmodel.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDateTime>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 9;
constexpr quint64 Course = 90;
constexpr quint64 ManagedCourse = 91;
constexpr quint64 OtherCourse = 92;
// Both user ids lie above 2^53 and have no exact double form, so an id that passed through a
// floating-point JSON number would come out changed.
constexpr quint64 Me = 0x7000000000000011ULL;
constexpr quint64 Teacher = 0x7000000000000500ULL;

// Must stay above Now: constants at namespace scope are initialised in the order of their
// definition, and Now is computed from Day.
const QDate Day(2026, 3, 10);
const QDate NextDay(2026, 3, 11);

// Bound to the school once; the courses, lessons and cluster members of the tests are built from
// it. It is constructed before main() runs.
const NuvTest::EngineFixture fixture(School);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Seconds since the epoch for a local wall-clock time, so the tests do not depend on the machine's
// time zone as long as both sides use local time. The minute must stay below 60, since QTime is
// invalid otherwise.
qint64 at(const QDate &date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute)).toSecsSinceEpoch();
}

// The engine's clock for every test: 8:50 on Day, so a 9:00 lesson can be entered.
const qint64 Now = at(Day, 8, 50);

// Returns the builder unfinished, so that a test can still set state, recording flags or names;
// the chain has to end with add().
NuvTest::LessonBuilder lesson(quint64 lessonId, LessonRole role, qint64 start, quint64 courseId = Course)
{
    NuvTest::LessonBuilder builder = fixture.lesson(courseId, lessonId);
    builder.role(role).startsAt(start);
    return builder;
}

// Collects the ids in row order. A row without a snapshot gives 0 instead of being skipped, so the
// length still equals the row count. With a group past the end, parent is invalid and the loop
// runs over the group titles, giving zeros.
QList<quint64> lessonIds(const QAbstractItemModel &model, int group)
{
    QList<quint64> ids;
    const QModelIndex parent = model.index(group, 0);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const auto snapshot = model.index(row, 0, parent).data(DateLessonModel::SnapshotLessonRole)
                                  .value<SnapshotLessonPtr>();
        ids.append(snapshot ? snapshot->lessonId : 0);
    }
    return ids;
}

// Searches the groups in turn and returns an invalid index if the lesson is not listed. The index
// is good only until the model next changes, which is why tests call this again after an update
// instead of keeping the result.
QModelIndex rowOf(const QAbstractItemModel &model, quint64 lessonId)
{
    for (int group = 0; group < model.rowCount(); ++group) {
        const QModelIndex parent = model.index(group, 0);
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const auto snapshot = index.data(DateLessonModel::SnapshotLessonRole).value<SnapshotLessonPtr>();
            if (snapshot && snapshot->lessonId == lessonId)
                return index;
        }
    }
    return QModelIndex();
}

// Flags as a plain int, so that a failed comparison prints numbers. A variant that does not hold
// ButtonTypes converts to the default value, which reads as 0.
int buttonsOf(const QModelIndex &index)
{
    return int(index.data(DateLessonModel::ButtonTypesRole).value<DateLessonModel::ButtonTypes>());
}

// What a person reads in the tooltip: Qt shows it as rich text.
QString shownTooltip(const QModelIndex &index)
{
    // Tags that reached the tooltip unescaped are consumed as markup by setHtml() and are then
    // absent from the plain text; escaped ones come back as the characters a person would see.
    QTextDocument document;
    document.setHtml(index.data(Qt::ToolTipRole).toString());
    return document.toPlainText();
}

// One row of the buttonTypes() table. The defaults describe a student lesson starting at 18:50,
// which offers no button, so a row has to set only what makes it differ.
struct ButtonCase
{
    LessonRole role = LessonRoleStudent;
    bool roleInvalid = false;
    quint8 state = LessonStateNotStarted;
    // Minutes after 8:50 (the engine's now) to the start.
    int startsInMinutes = 10 * 60;
    bool studyReport = false;
    bool record = false;
    bool recordCamera = false;
    // True puts the recording flags in the engine from the start; false leaves them at the
    // service, so the model does not have them when the row is first read.
    bool vodHeld = true;
    // Places the lesson in ManagedCourse instead of Course; the lesson's own role stays as given.
    bool manager = false;
    // The feature configuration's "showClassEvaluation"; invalid leaves it unset (default true).
    QVariant showEvaluation;
};

} // namespace

// Needed by addColumn() and QFETCH, which carry the struct in a QVariant. The macro specialises a
// Qt template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ButtonCase)

class TestDateLessonModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these slots by name: initTestCase() runs once, init() and cleanup() around each
    // test function and, for one with a _data partner, around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    void grouping_data();
    void grouping();
    void groupRows();
    void emptyDateAndSignals();
    void lessonRoles();
    void tooltipShowsNamesAsText();
    void buttonTypes_data();
    void buttonTypes();
    void enterDisabledAcrossDates();
    void reSortKeepsPersistentRows();
    void courseNameChangeRepaintsWithoutSort();
    void engineSignalsReload_data();
    void engineSignalsReload();
    void watchProgressRequestedAtTheWire();
    void afterClassRequestRefreshesRows();
    void recordingFlagsBroughtElsewhereRefreshTheRow();

private:
    std::unique_ptr<DateLessonModel> makeModel();

    // One server for the whole run. Its record of requests is emptied by init(), but a request
    // sent by an earlier test can still come in afterwards.
    LocalWebService m_service;
    // Kept here so that it lasts beyond makeModel() and watches the model through the whole test;
    // cleanup() drops it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestDateLessonModel::initTestCase()
{
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    // QSignalSpy can store the arguments of layoutChanged only if their types are known to the
    // meta-type system.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    // On failure QVERIFY returns from here, and QtTest then runs none of the test functions.
    QVERIFY(m_service.start());
    WebRoutes::registerWebApiRoutes(m_service);
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl | NuvTest::WebBaseUrl);
}

// Old data is cleared before the sign-in and the new courses, so nothing added here is wiped
// again. The three courses exist before a test adds its lessons to them.
void TestDateLessonModel::init()
{
    courses()->clear();
    ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    // A fixed time makes "can be entered" and "later today" independent of when the tests run.
    courses()->setClock([] { return Now; });
    // An invalid variant takes back the value that an earlier buttonTypes() row may have left in
    // the shared settings.
    NuvSettings::instance()->setBackgroundConfig(QStringLiteral("showClassEvaluation"), QVariant());
    fixture.course(Course).add();
    fixture.course(ManagedCourse).manager().add();
    fixture.course(OtherCourse).name(QStringLiteral("Other course")).add();
    m_service.clearRequests();
}

// Runs after a failed check too, so the fixed clock and the lessons do not reach the next test.
void TestDateLessonModel::cleanup()
{
    m_tester.reset();
    courses()->clear();
    courses()->setClock({});
}

// Attaches the tester before a date is set, so the resets and row changes caused by setDate() are
// checked as well. In QtTest mode a broken model rule fails the running test. The caller owns the
// model.
std::unique_ptr<DateLessonModel> TestDateLessonModel::makeModel()
{
    auto model = std::make_unique<DateLessonModel>();
    m_tester = std::make_unique<QAbstractItemModelTester>(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    return model;
}

void TestDateLessonModel::grouping_data()
{
    QTest::addColumn<QList<int>>("roles");
    // Expected ids per group, from the top row down. In the first case lesson 100 starts at 9:06
    // and lesson 101 at 9:05, so their group reads 101, 100; roles 3 and 4 share the first group,
    // role 1 has the second, and 2, 5 and 193 share the last.
    QTest::addColumn<QList<QList<quint64>>>("groups");

    // Lesson i has role roles[i], id 100 + i and starts at 9:00 + (count - i) minutes, so that the
    // engine's order is the reverse of the list.
    QTest::newRow("teaching, student and the rest")
        << QList<int>{3, 4, 1, 2, 5, 193}
        << QList<QList<quint64>>{{101, 100}, {102}, {105, 104, 103}};
    QTest::newRow("two student lessons: one group")
        << QList<int>{1, 1} << QList<QList<quint64>>{{101, 100}};
    // A group without lessons takes no row, so the auditor group is row 0 here.
    QTest::newRow("auditor only") << QList<int>{2} << QList<QList<quint64>>{{100}};
    // The group comes before the time: lesson 101 starts at 9:01, a minute ahead of lesson 100,
    // but its group is listed after the teaching one.
    QTest::newRow("assistant and manager")
        << QList<int>{4, 194} << QList<QList<quint64>>{{100}, {101}};
}

void TestDateLessonModel::grouping()
{
    QFETCH(QList<int>, roles);
    QFETCH(QList<QList<quint64>>, groups);

    for (int i = 0; i < roles.size(); ++i)
        lesson(100 + i, LessonRole(roles.at(i)), at(Day, 9, roles.size() - i)).add();
    // A lesson of the next day stays out.
    lesson(200, LessonRoleStudent, at(NextDay, 9)).add();

    auto model = makeModel();
    QSignalSpy reset(model.get(), &DateLessonModel::signalDataReseted);
    model->setDate(Day);
    // The reload happens inside setDate(). The one deferred by the constructor is not counted,
    // because the event loop has not run yet.
    QCOMPARE(reset.count(), 1);
    // The argument tells whether the list is empty; false means there are lessons to show.
    QCOMPARE(reset.last().at(0).toBool(), false);
    QCOMPARE(model->rowCount(), groups.size());
    for (int g = 0; g < groups.size(); ++g)
        QCOMPARE(lessonIds(*model, g), groups.at(g));
}

void TestDateLessonModel::groupRows()
{
    lesson(100, LessonRoleStudent, at(Day, 9)).add();
    lesson(101, LessonRoleStudent, at(Day, 10)).add();
    lesson(102, LessonRoleTeacher, at(Day, 11)).add();
    lesson(103, LessonRoleAuditor, at(Day, 12)).add();
    auto model = makeModel();
    model->setDate(Day);

    QCOMPARE(model->rowCount(), 3);
    // The number in parentheses is the count of lessons in that group, so the two student lessons
    // give (2).
    const QStringList titles{QStringLiteral("ID_teacher_teach1 (1)"), QStringLiteral("ID_student_studentCourses (2)"),
                             QStringLiteral("ID_auditor (1)")};
    for (int g = 0; g < titles.size(); ++g) {
        const QModelIndex group = model->index(g, 0);
        QCOMPARE(group.data().toString(), titles.at(g));
        QCOMPARE(group.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // Titles are neither selectable nor clickable; lessons are both.
        QCOMPARE(model->flags(group), Qt::NoItemFlags);
        // A title carries no snapshot; code that walks the rows tells titles from lessons by this.
        QVERIFY(!group.data(DateLessonModel::SnapshotLessonRole).isValid());
        const Qt::ItemFlags lessonFlags = model->flags(model->index(0, 0, group));
        QVERIFY(lessonFlags.testFlag(Qt::ItemIsEnabled) && lessonFlags.testFlag(Qt::ItemIsSelectable)
                && lessonFlags.testFlag(Qt::ItemNeverHasChildren));
    }
    // One column only; the sort of another column changes nothing.
    QCOMPARE(model->index(0, 1), QModelIndex());
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    model->sort(1);
    QCOMPARE(layout.count(), 0);
}

// Goes through the three states in order: no date, a date without lessons, a date with one. The
// signal is sent for an empty result too, with true as its argument.
void TestDateLessonModel::emptyDateAndSignals()
{
    lesson(100, LessonRoleStudent, at(Day, 9)).add();
    auto model = makeModel();
    QSignalSpy reset(model.get(), &DateLessonModel::signalDataReseted);
    // The deferred reload of construction comes from the event loop, with no date yet.
    QTRY_COMPARE(reset.count(), 1);
    QCOMPARE(reset.last().at(0).toBool(), true);
    QCOMPARE(model->rowCount(), 0);

    model->setDate(NextDay);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(reset.last().at(0).toBool(), true);
    model->setDate(Day);
    QCOMPARE(reset.last().at(0).toBool(), false);
    QCOMPARE(model->rowCount(), 1);
}

// Reads three kinds of lesson: 100 with its detail held by the engine, 101 with its detail still
// at the service, and 102 with a role value outside the known ones.
void TestDateLessonModel::lessonRoles()
{
    NuvTest::LessonBuilder builder = lesson(100, LessonRoleTeacher, at(Day, 9), OtherCourse);
    builder.teacher(Teacher).length(90 * 60).type(ServerProxy::ClassTypePublic);
    // Differs from the cluster member's name on purpose: the expected "Ms Chen" shows that the
    // member's name wins over the one in the detail record.
    builder.detail().teacherName = QStringLiteral("Record name");
    builder.add(CourseEngine::EnSourceHeld);
    fixture.cluster(OtherCourse).member(Teacher, QStringLiteral("Ms Chen")).add();
    // Its detail record is not fetched yet.
    lesson(101, LessonRoleStudent, at(Day, 10)).add(CourseEngine::EnSourceRemote);
    // A role without a colour of its own falls back to the neutral one checked at the end.
    lesson(102, LessonRole(255), at(Day, 11)).add(CourseEngine::EnSourceHeld);

    auto model = makeModel();
    model->setDate(Day);
    const QModelIndex taught = rowOf(*model, 100);
    QCOMPARE(taught.data().toString(), QStringLiteral("Other course"));
    QCOMPARE(taught.data(DateLessonModel::LessonNameRole).toString(), QStringLiteral("Lesson 100"));
    QCOMPARE(taught.data(DateLessonModel::TeacherNameRole).toString(), QStringLiteral("Ms Chen"));
    QCOMPARE(taught.data(DateLessonModel::RoleColorRole).value<QColor>(), QColor("#FB845C"));
    QCOMPARE(taught.data(DateLessonModel::LessonRoleRole).value<LessonRole>(), LessonRoleTeacher);
    // The expected text comes from the engine's own formatting, so this checks the parentheses and
    // the choice of lesson, not the wording of the length.
    QCOMPARE(taught.data(DateLessonModel::LengthTextRole).toString(),
             QStringLiteral("(%1)").arg(courses()->getLessonInfo(courses()->snapshotLesson(100)).result()->lengthText()));
    QCOMPARE(taught.data(DateLessonModel::StartTimeTextRole).toString(),
             courses()->snapshotLesson(100)->startTimeText(0x5F));
    QCOMPARE(taught.data(DateLessonModel::PublicLessonRole).toBool(), true);
    QCOMPARE(taught.data(DateLessonModel::LessonStateRole).toInt(), int(LessonStatusNotStarted));
    // Entering is enabled until updateLessonButton() marks the lesson otherwise.
    QCOMPARE(taught.data(DateLessonModel::EnterEnabledRole).toBool(), true);
    QCOMPARE(taught.data(DateLessonModel::PlaybackProgressRole).toInt(), 0);
    QCOMPARE(taught.data(DateLessonModel::LmsLessonRole).toBool(), false);
    QCOMPARE(taught.data(DateLessonModel::LocalRecordRedDotRole).toBool(), false);
    // A role the model does not know gives an invalid variant, not an empty value.
    QVERIFY(!taught.data(Qt::UserRole + 40).isValid());

    // Nothing waits: a record still on its way answers as absent, and the row is refreshed when
    // the engine announces it.
    const QModelIndex attended = rowOf(*model, 101);
    QCOMPARE(attended.data(DateLessonModel::RoleColorRole).value<QColor>(), QColor("#F5B531"));
    QCOMPARE(attended.data(DateLessonModel::LessonNameRole).toString(), QString());
    QVERIFY(!attended.data(DateLessonModel::TeacherNameRole).isValid());
    QVERIFY(!attended.data(DateLessonModel::LengthTextRole).isValid());
    QVERIFY(!attended.data(Qt::ToolTipRole).isValid());
    // Created before the event loop runs again, so the reply cannot slip in ahead of the spy.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QTRY_VERIFY(!changed.isEmpty());
    // The row is looked up afresh, and the name that was empty above is now filled from the
    // fetched record.
    QCOMPARE(rowOf(*model, 101).data(DateLessonModel::LessonNameRole).toString(), QStringLiteral("Lesson 101"));

    QCOMPARE(rowOf(*model, 102).data(DateLessonModel::RoleColorRole).value<QColor>(), QColor("#434555"));
}

void TestDateLessonModel::tooltipShowsNamesAsText()
{
    NuvTest::LessonBuilder builder = lesson(100, LessonRoleStudent, at(Day, 9));
    builder.name(QStringLiteral("<b>Maths</b> & <i>more</i>"));
    // No cluster member is added in this test, so the name in the detail record is the one shown.
    builder.detail().teacherName = QStringLiteral("<img src=x>Li");
    builder.add(CourseEngine::EnSourceHeld);
    auto model = makeModel();
    model->setDate(Day);
    // The tags appear literally and the line break separates the lesson name from the teacher's.
    QCOMPARE(shownTooltip(rowOf(*model, 100)), QStringLiteral("<b>Maths</b> & <i>more</i>\n<img src=x>Li"));
}

void TestDateLessonModel::buttonTypes_data()
{
    QTest::addColumn<ButtonCase>("lessonCase");
    QTest::addColumn<int>("expected");

    using M = DateLessonModel;
    // Each row streams a copy of c, so later edits do not touch rows already added. What is not
    // reset carries over: the assistant row still starts in 10 minutes.
    ButtonCase c;
    c.role = LessonRoleTeacher;
    QTest::newRow("teacher, not started, later today: prepare") << c << int(M::PrepareButton);
    // Moves the start from 18:50 to 9:00, near enough to the 8:50 clock for the enter button to
    // join the prepare button.
    c.startsInMinutes = 10;
    QTest::newRow("teacher, starts in 10 min: enter and prepare") << c << int(M::EnterButton | M::PrepareButton);
    c.role = LessonRoleAssistant;
    // Once the lesson is in progress the prepare button goes, even for a teaching role and with
    // the start still ahead.
    c.state = LessonStateInProgress;
    QTest::newRow("assistant, in progress: enter") << c << int(M::EnterButton);
    c = ButtonCase();
    c.startsInMinutes = 10;
    QTest::newRow("student, starts in 10 min: enter only") << c << int(M::EnterButton);
    c = ButtonCase();
    QTest::newRow("student, later today: nothing") << c << int(M::NoButton);

    // Base for the after-class rows: an ended lesson that began at 6:50, with a report and a
    // recording.
    ButtonCase over;
    over.state = LessonStateEnded;
    over.startsInMinutes = -120;
    over.studyReport = true;
    over.record = true;
    c = over;
    c.showEvaluation = false;
    QTest::newRow("student after class, report, evaluation off, recorded")
        << c << int(M::StudyReportButton | M::PlaybackButton);
    c = over;
    c.record = false;
    // Either recording flag is enough for playback; this row has only the camera one.
    c.recordCamera = true;
    QTest::newRow("student after class, camera recording, evaluation by default")
        << c << int(M::StudyReportButton | M::EvaluateButton | M::PlaybackButton);
    c = over;
    // Evaluation goes together with the report: without a report it is missing too, although the
    // setting is left at its default.
    c.studyReport = false;
    QTest::newRow("no report: playback alone") << c << int(M::PlaybackButton);
    c = over;
    c.record = false;
    // The setting may also arrive as text, and "false" must then switch evaluation off just as the
    // boolean does.
    c.showEvaluation = QStringLiteral("false");
    QTest::newRow("evaluation off as text, no recording") << c << int(M::StudyReportButton);
    c = over;
    // The report and evaluate buttons do not wait for the recording flags; playback alone is left
    // out until they arrive.
    c.vodHeld = false;
    c.role = LessonRoleTeacher;
    QTest::newRow("recording flags still on their way: no playback")
        << c << int(M::StudyReportButton | M::EvaluateButton);
    c = over;
    c.role = LessonRoleAuditor;
    QTest::newRow("auditor after class: none") << c << int(M::NoButton);
    // The role is still auditor from the row before; managing the course is what brings the three
    // buttons.
    c.manager = true;
    QTest::newRow("auditor of a managed course")
        << c << int(M::StudyReportButton | M::EvaluateButton | M::PlaybackButton);
    c = over;
    c.role = LessonRoleTeacher;
    // An invalid role cancels what the role would give: the same lesson with a valid teacher role
    // would have its after-class buttons.
    c.roleInvalid = true;
    QTest::newRow("teacher whose role is invalid counts as none") << c << int(M::NoButton);
    c = ButtonCase();
    c.role = LessonRoleTeacher;
    c.roleInvalid = true;
    c.startsInMinutes = 10;
    QTest::newRow("invalid role: no enter, no prepare") << c << int(M::NoButton);
}

void TestDateLessonModel::buttonTypes()
{
    QFETCH(ButtonCase, lessonCase);
    QFETCH(int, expected);

    // An invalid value means the row leaves the setting alone, and init() has already unset it.
    if (lessonCase.showEvaluation.isValid())
        NuvSettings::instance()->setBackgroundConfig(QStringLiteral("showClassEvaluation"), lessonCase.showEvaluation);
    LessonVod vod;
    vod.record = lessonCase.record;
    vod.recordCamera = lessonCase.recordCamera;
    // Minutes become seconds relative to the fixed clock: -120 gives 6:50, 10 gives 9:00.
    NuvTest::LessonBuilder builder = lesson(100, lessonCase.role, Now + lessonCase.startsInMinutes * 60,
                                            lessonCase.manager ? ManagedCourse : Course);
    builder.roleInvalid(lessonCase.roleInvalid)
        .state(lessonCase.state)
        .vod(vod, lessonCase.vodHeld ? CourseEngine::EnSourceHeld : CourseEngine::EnSourceRemote);
    if (lessonCase.studyReport)
        builder.studyReport();
    builder.add(CourseEngine::EnSourceHeld);

    auto model = makeModel();
    model->setDate(Day);
    // Read without running the event loop after setDate(), so flags that are only at the service
    // cannot have arrived and the answer is the immediate one.
    QCOMPARE(buttonsOf(rowOf(*model, 100)), expected);
    // The flags travel under the type's registered name.
    QCOMPARE(rowOf(*model, 100).data(DateLessonModel::ButtonTypesRole).typeName(), "DateLessonModel::ButtonTypes");
}

void TestDateLessonModel::enterDisabledAcrossDates()
{
    lesson(100, LessonRoleStudent, at(Day, 9)).add();
    lesson(101, LessonRoleStudent, at(Day, 10)).add();
    auto model = makeModel();
    model->setDate(Day);

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->updateLessonButton(100, false);
    // One signal for one lesson, sent during the call; the other rows are not repainted.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex(), rowOf(*model, 100));
    QCOMPARE(rowOf(*model, 100).data(DateLessonModel::EnterEnabledRole).toBool(), false);
    QCOMPARE(rowOf(*model, 101).data(DateLessonModel::EnterEnabledRole).toBool(), true);

    // The mark stays through other dates and reloads, until the same lesson is enabled again.
    model->setDate(NextDay);
    model->updateLessonButton(100, false); // not shown: nothing to repaint
    QCOMPARE(changed.count(), 1);
    model->setDate(Day);
    QCOMPARE(rowOf(*model, 100).data(DateLessonModel::EnterEnabledRole).toBool(), false);
    // Enabling a different lesson must not lift the mark on lesson 100: marks are kept per lesson.
    model->updateLessonButton(101, true);
    QCOMPARE(rowOf(*model, 100).data(DateLessonModel::EnterEnabledRole).toBool(), false);
    model->updateLessonButton(100, true);
    QCOMPARE(rowOf(*model, 100).data(DateLessonModel::EnterEnabledRole).toBool(), true);
}

void TestDateLessonModel::reSortKeepsPersistentRows()
{
    lesson(100, LessonRoleStudent, at(Day, 9)).add();
    lesson(101, LessonRoleStudent, at(Day, 10)).add();
    lesson(102, LessonRoleStudent, at(Day, 11)).add();
    auto model = makeModel();
    model->setDate(Day);
    QCOMPARE(lessonIds(*model, 0), (QList<quint64>{100, 101, 102}));

    // A view holds the first row (a pressed row, the current row) while lesson 100 moves last.
    const QPersistentModelIndex held = rowOf(*model, 100);
    quint64 heldAfterMove = 0;
    QList<quint64> orderAfterMove;
    // Reads both values while the signal is being delivered, which is when a view reads them. Row
    // order and persistent indexes therefore have to be in place before layoutChanged is emitted,
    // not just after updateLesson() returns.
    connect(model.get(), &QAbstractItemModel::layoutChanged, this, [&] {
        heldAfterMove = held.data(DateLessonModel::SnapshotLessonRole).value<SnapshotLessonPtr>()->lessonId;
        orderAfterMove = lessonIds(*model, 0);
    });
    // Edits a copy; the engine gets the new times through updateLesson().
    SnapshotLesson moved = *courses()->snapshotLesson(100);
    // From 9:00 to 12:00, past the lessons at 10:00 and 11:00, so the order becomes 101, 102, 100.
    // The end moves too, to 12:45.
    moved.startTime = at(Day, 12);
    moved.endTime = moved.startTime + 45 * 60;
    courses()->updateLesson(moved);

    QCOMPARE(orderAfterMove, (QList<quint64>{101, 102, 100}));
    QCOMPARE(heldAfterMove, quint64(100));
    QCOMPARE(lessonIds(*model, 0), (QList<quint64>{101, 102, 100}));
}

void TestDateLessonModel::courseNameChangeRepaintsWithoutSort()
{
    lesson(100, LessonRoleStudent, at(Day, 9)).add();
    lesson(101, LessonRoleStudent, at(Day, 10), OtherCourse).add();
    lesson(102, LessonRoleStudent, at(Day, 11)).add();
    auto model = makeModel();
    model->setDate(Day);

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    // Same course id with a new name; lessons 100 and 102 belong to it, while 101 between them
    // does not.
    NuvTest::CourseBuilder renamed = fixture.course(Course);
    renamed.name(QStringLiteral("Renamed"));
    courses()->updateCourse(renamed.snapshot(), renamed.detail());

    // Takes the first row of each dataChanged. The set ignores repeats, and a signal covering the
    // whole range from 100 to 102 would leave 102 out and fail the comparison.
    QSet<quint64> repainted;
    for (const QList<QVariant> &args : qAsConst(changed)) {
        repainted.insert(args.at(0).toModelIndex().data(DateLessonModel::SnapshotLessonRole)
                             .value<SnapshotLessonPtr>()->lessonId);
    }
    QCOMPARE(repainted, (QSet<quint64>{100, 102}));
    QCOMPARE(layout.count(), 0);
    QCOMPARE(rowOf(*model, 100).data().toString(), QStringLiteral("Renamed"));
}

void TestDateLessonModel::engineSignalsReload_data()
{
    QTest::addColumn<QDate>("changedDate");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("the shown date") << Day << true;
    QTest::newRow("another date") << NextDay << false;
}

void TestDateLessonModel::engineSignalsReload()
{
    QFETCH(QDate, changedDate);
    QFETCH(bool, reloads);

    lesson(100, LessonRoleStudent, at(Day, 9)).add();
    auto model = makeModel();
    model->setDate(Day);
    QSignalSpy reset(model.get(), &DateLessonModel::signalDataReseted);
    // Emitted by the test in the engine's place, so the date is the only thing that varies between
    // the two rows.
    emit courses()->signalDateLessonChanged(changedDate);
    QCOMPARE(reset.count(), reloads ? 1 : 0);
    // A completed snapshot reloads whatever the date.
    courses()->completeSnapshot();
    // Adds one to the count above: 2 for the shown date, 1 for the other.
    QCOMPARE(reset.count(), reloads ? 2 : 1);
    // A lesson added to the shown date arrives with the engine's date signal.
    lesson(101, LessonRoleTeacher, at(Day, 10)).add();
    // These are groups, not lessons: the teacher's lesson opens a second group beside the student
    // one.
    QCOMPARE(model->rowCount(), 2);
}

void TestDateLessonModel::watchProgressRequestedAtTheWire()
{
    LessonVod recorded;
    recorded.record = true;
    LessonVod camera;
    camera.recordCamera = true;
    const quint64 big = 0x7FFFFFFFFFFFFF01ULL; // beyond 2^53: must stay exact
    // The late flag of lesson 103 stays held: once it arrives the model asks again, and the two
    // posts may reach the service in either order over two connections.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonVod);
    lesson(big, LessonRoleStudent, at(Day, 9)).state(LessonStateEnded).vod(recorded).add();
    // No ended state is set here, yet the lesson is expected in the request: the recording flag
    // decides.
    lesson(101, LessonRoleTeacher, at(Day, 10)).vod(camera).add();
    // Held flags with neither recording set keep this lesson out of the request.
    lesson(102, LessonRoleStudent, at(Day, 11)).vod(LessonVod()).add();
    lesson(103, LessonRoleStudent, at(Day, 12)).vod(recorded, CourseEngine::EnSourceRemote).add();

    // Posts of earlier tests may still be arriving: this test's are those naming its lessons.
    const auto posts = [this] {
        QList<WebRequestRecord> ours;
        for (const WebRequestRecord &post :
             m_service.requestsFor(WebRoutes::webApiPath(), QStringLiteral("getPlaybackDataByUid"))) {
            if (post.fields.value(QStringLiteral("clientClassJson")).contains(QStringLiteral("101")))
                ours.append(post);
        }
        return ours;
    };
    auto model = makeModel();
    model->setDate(Day);
    QTRY_VERIFY(!posts().isEmpty());
    const WebRequestRecord post = posts().first();
    QCOMPARE(post.fields.value(QStringLiteral("UID")), QString::number(Me));
    // Teaching group first, then the student group; flags not held yet are not waited for.
    QCOMPARE(post.fields.value(QStringLiteral("clientClassJson")), QStringLiteral("[101,%1]").arg(big));
    // The question for lesson 103 is dropped before the gate opens, so that it is not left over
    // for the tests that follow.
    courses()->fetchGate()->cancel(CourseEngine::EnFetchLessonVod);
    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchLessonVod);
}

void TestDateLessonModel::afterClassRequestRefreshesRows()
{
    // The recording flags of a finished lesson are on the service: the after-class request of
    // the load fetches them and the row gets its playback button.
    LessonVod recorded;
    recorded.record = true;
    // The state alone makes the lesson finished; its 9:00 start is still ahead of the 8:50 clock.
    lesson(100, LessonRoleStudent, at(Day, 9)).state(LessonStateEnded).vod(recorded, CourseEngine::EnSourceRemote).add();
    lesson(101, LessonRoleStudent, at(Day, 10)).add();
    // Holds back the separate fetch of recording flags, so the button can only come from the
    // after-class request.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonVod);
    auto model = makeModel();
    model->setDate(Day);
    // No button yet, as the reply needs the event loop; the next check runs it and looks the row
    // up again on each try.
    QCOMPARE(buttonsOf(rowOf(*model, 100)), 0);
    QTRY_COMPARE(buttonsOf(rowOf(*model, 100)), int(DateLessonModel::PlaybackButton));
    courses()->fetchGate()->setHeld(false, CourseEngine::EnFetchLessonVod);
}

void TestDateLessonModel::recordingFlagsBroughtElsewhereRefreshTheRow()
{
    // An ended lesson without recording flags yet; the row's own question for them stays on its way.
    lesson(100, LessonRoleStudent, at(Day, 9)).state(LessonStateEnded).add(CourseEngine::EnSourceHeld);
    lesson(101, LessonRoleStudent, at(Day, 10)).state(LessonStateEnded).add(CourseEngine::EnSourceHeld);
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonVod);
    auto model = makeModel();
    // Set up before setDate(), which starts the load whose answer is awaited below.
    QSignalSpy afterClass(courses(), &CourseEngine::signalLessonsInfoChanged);
    model->setDate(Day);
    QVERIFY(afterClass.wait(2000));
    QCOMPARE(buttonsOf(rowOf(*model, 100)), 0);

    // Recording is switched on at the service, and another page's batch brings the flags.
    LessonVod recorded;
    recorded.record = true;
    courses()->setLessonVod(100, recorded, CourseEngine::EnSourceRemote);
    // Starts only now, so repaints from the after-class load are not counted.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy arrived(courses(), &CourseEngine::signalLessonVodChanged);
    courses()->requestLessonsVod(School, Course, {100, 101});
    QVERIFY(arrived.wait(2000));

    // The batch names both lessons, but only lesson 100 gained a recording, so only its row is
    // repainted.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), rowOf(*model, 100));
    QCOMPARE(buttonsOf(rowOf(*model, 100)), int(DateLessonModel::PlaybackButton));
    QCOMPARE(buttonsOf(rowOf(*model, 101)), 0);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
NUV_TEST_MAIN(TestDateLessonModel)

#include "tst_datelessonmodel.moc"
