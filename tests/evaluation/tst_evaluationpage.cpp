/*
 * Exercises the lesson evaluation page from the outside: each test builds a page over invented
 * students, drives its model and widgets, and checks the student list, the signals and the
 * requests that reach a local web service. Before every test the engines, routes, recorded
 * requests and tracking events are reset, and default replies are set that a test may replace
 * before it builds the page. makePage() then stores the attendance statistics, shows the page and
 * waits until both the saved evaluations and the statistics have arrived, so the checks start from
 * a settled table. Rows, tabs and editors are looked up through small helpers that need a live
 * page.
 */
#include "CommEngine/model.h"
#include "LessonEval/courseevalstudents.h"
#include "LessonEval/courseevaltablemodel.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace NuvEngine;
using Student = BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA;
using StudentList = std::vector<Student>;
using StatisticsMap = std::map<quint64, StatisticsTimeInfo>;


namespace {

constexpr quint64 School = 0x7100000000000031ULL; // beyond 2^53: ids must stay exact
constexpr quint64 Course = 0x7200000000000310ULL;
constexpr quint64 Lesson = 0x7300000000003100ULL;
constexpr quint64 OtherLesson = 0x7300000000003101ULL;
constexpr quint64 FirstStudent = 0x7000000000300000ULL;
// The lesson's own window, in the same unit as the students' entry and leave times. One unit
// inside either end already counts, so 1001 is late and 3999 is early.
constexpr quint32 LessonStart = 1000;
constexpr quint32 LessonEnd = 4000;
// Presence is a set of bits: 1 is attended, and the expected values below add 2 for late and 4 for
// leaving early, so 7 is all three. Absent stands alone as 8 and leaves the attended bit clear.
constexpr int Attended = 1;
constexpr int Absent = 8;

const NuvTest::EngineFixture fixture(School);
const QString Api = QStringLiteral("/api/velunar.api.php");

// Indexes count from 0 while the names made by studentsOf() count from 1, so uidOf(3) belongs to
// "Student 4".
quint64 uidOf(int i)
{
    return FirstStudent + quint64(i);
}

// Builds students who all start as absent. A student who later shows as attended can therefore
// have got that status only from the statistics, not from the initial data.
StudentList studentsOf(int count)
{
    StudentList list;
    for (int i = 0; i < count; ++i) {
        Student student;
        student.studentUid = uidOf(i);
        student.name = QStringLiteral("Student %1").arg(i + 1);
        student.presentStatus = Absent;
        list.push_back(student);
    }
    return list;
}

// Everyone attended the whole ended lesson.
StatisticsMap allAttended(int count)
{
    StatisticsMap map;
    // The lesson's window travels in the same map as the students' times, keyed by the lesson id.
    // Presence is judged against this entry.
    map[Lesson] = StatisticsTimeInfo{LessonStart, LessonEnd, 1};
    for (int i = 0; i < count; ++i)
        map[uidOf(i)] = StatisticsTimeInfo{LessonStart, LessonEnd, 1};
    return map;
}

// Builds one student's saved evaluation as the service sends it, with the numbers written as text.
// A default QJsonValue is null, so leaving out starValue gives the stars as text, such as "4";
// passing QJsonValue(3) puts a bare JSON number there instead. The award count is "2" in every
// record.
QJsonObject saved(int stars, const QString &comment, const QJsonValue &starValue = QJsonValue())
{
    return QJsonObject{{"starNum", starValue.isUndefined() || starValue.isNull() ? QJsonValue(QString::number(stars))
                                                                                  : starValue},
                       {"awardNum", "2"},
                       {"comment", comment}};
}

} // namespace

class TestEvaluationPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void presenceFromStatistics_data();
    void presenceFromStatistics();
    void statisticsOfAnotherLessonAreIgnored_data();
    void statisticsOfAnotherLessonAreIgnored();
    void tabCountsAndBatchButton_data();
    void tabCountsAndBatchButton();
    void fiftyStudents();
    void columnHeadersStayApart();
    void headerFollowsScrolling_data();
    void headerFollowsScrolling();

    void savedEvaluationsAtTheWire();
    void failedFetchWarns();
    void unevaluatedFirst();
    void sameValueAndMarks();
    void sameTabKeepsOrderAndMarks();

    void releaseBody();
    void releaseWithNobodyEvaluated();
    void releaseSucceeds();
    void failedReleaseCanBeRetried_data();
    void failedReleaseCanBeRetried();
    void trackingEvent_data();
    void trackingEvent();

    void batchModeStates();
    void batchOkButton_data();
    void batchOkButton();
    void batchChangesOnlyMarkedRows();
    void cancelClearsMarksAndInputs();

    void kickoutClosesThePage();
    void floatingEditorOneAtATime();
    void pressOnThePageCommitsTheFloatingEditor();
    void statisticsWhileTypingKeepTheText();

private:
    CourseEvalStudents *makePage(const StudentList &students, const StatisticsMap &statistics,
                                 bool openedOnExit = false);
    // Looked up anew on each call, so it needs a page built by makePage() and must not be used
    // after cleanup().
    CourseEvalTableModel *model() const { return m_page->findChild<CourseEvalTableModel *>(); }
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("tableView")); }
    // The type defaults to QPushButton, so any other widget needs its type spelled out. The result
    // is null when either the name or the type does not match, even if a widget of that name
    // exists.
    template <typename T = QPushButton>
    T *widget(const char *name) const
    {
        return m_page->findChild<T *>(QLatin1String(name));
    }
    QPushButton *tab(bool attendance) const;
    QStringList rowNames() const;
    void markRow(int row, bool marked = true);
    void touchStars();
    void setBatchInputs(int stars, const QString &comment);
    QWidget *floatingEditor() const;
    QTextEdit *cellTextField(int row) const;

    // Declared before the page, so that it is destroyed after it: members go in reverse order.
    LocalWebService m_service;
    std::unique_ptr<CourseEvalStudents> m_page;
    // Watches the model that lives inside m_page, so it has to be released before the page is.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Runs once for all tests. The service has to be listening before the engines are pointed at its
// address.
void TestEvaluationPage::initTestCase()
{
    CoreEngine::registerMetaTypes();
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
    QVERIFY(NuvTest::installCatalogue());
}

// Puts every test on the same ground. The engines are emptied before the course and the lesson are
// added, or the reset would wipe them, and the tracking events are cleared because several tests
// expect exactly one.
void TestEvaluationPage::init()
{
    CourseEngine::instance()->clear();
    CoreEngine::instance()->reset();
    fixture.course(Course).name(QStringLiteral("Physics")).add();
    fixture.lesson(Course, Lesson).name(QStringLiteral("Pendulums")).state(LessonStateEnded).add();
    m_service.clearRoutes();
    m_service.clearRequests();
    // By default nobody has a saved evaluation and a release is accepted. Tests that need
    // something else set the same route again before the page asks.
    m_service.setRoute(Api, QStringLiteral("getStudentComment"), WebReply::ok(QJsonObject()));
    m_service.setRoute(Api, QStringLiteral("updateStudentComment"), WebReply::ok());
    NuvTrack::instance()->clear();
}

void TestEvaluationPage::cleanup()
{
    // The tester goes first because it observes a model owned by the page. Pending deleteLater()
    // calls are then carried out, so no leftover widget reaches into the next test.
    m_tester.reset();
    m_page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns null when the window is not exposed or an answer stays out for ten seconds, which is why
// the tests wrap the call in QVERIFY. The statistics are stored before the page exists, so the
// first answer it receives already holds them.
CourseEvalStudents *TestEvaluationPage::makePage(const StudentList &students, const StatisticsMap &statistics,
                                                 bool openedOnExit)
{
    CoreEngine::instance()->setClassTimeStatistics(School, Lesson, statistics);
    m_page.reset(CourseEvalStudents::create(nullptr, School, Course, Lesson, QStringLiteral("Pendulums"), students,
                                            openedOnExit));
    // Attached before the page is shown, so the model's resets, sorts and changes are checked for
    // consistency during the whole test. In this mode a violation is reported as a test failure.
    m_tester = std::make_unique<QAbstractItemModelTester>(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Both spies exist before show(), so an answer that arrives while the window is still being
    // exposed is not missed.
    QSignalSpy fetched(model(), &CourseEvalTableModel::signal_getStudentCommentFinished);
    QSignalSpy statisticsSeen(CoreEngine::instance(), &CoreEngine::signalGetClassTimeStatisticsAll);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    // wait() only notices new signals. If the answer came during the exposure it times out, and
    // the recorded signal then decides. A failed fetch also emits this signal, so pages whose
    // fetch is refused get through here too.
    if (!fetched.wait(10000) && fetched.isEmpty())
        return nullptr;
    if (statisticsSeen.isEmpty() && !statisticsSeen.wait(10000))
        return nullptr;
    // The sort the statistics asked for is queued.
    QCoreApplication::processEvents();
    return m_page.get();
}

// Finds a tab by its text, because the object name changes: in batch mode the current tab is
// renamed from "tabBtn" to "tabBtnDisable". The pattern matches the common start, so the lookup
// works in both states.
QPushButton *TestEvaluationPage::tab(bool attendance) const
{
    const QList<QPushButton *> tabs = m_page->findChildren<QPushButton *>(QRegularExpression("^tabBtn"));
    for (QPushButton *button : tabs) {
        if (button->text().startsWith(attendance ? QStringLiteral("Attended") : QStringLiteral("Absent")))
            return button;
    }
    return nullptr;
}

// Names in the order of the current tab as the model gives them, so rows scrolled out of view are
// included.
QStringList TestEvaluationPage::rowNames() const
{
    QStringList names;
    for (int row = 0; row < model()->rowCount(); ++row)
        names << model()->index(row, CourseEval::ColumnName).data().toString();
    return names;
}

// The value has to differ from the row's present mark, since setData() returns false for an
// unchanged value. A failed QVERIFY in this helper fails the test but returns only from the
// helper.
void TestEvaluationPage::markRow(int row, bool marked)
{
    // What the delegate's check box writes.
    QVERIFY(model()->setData(model()->index(row, CourseEval::ColumnName), marked, Qt::EditRole));
}

// Takes the first row's stars from 0 to 2 and back to 0. Both writes count as changes, so the
// release button becomes enabled although the row ends as it began. Row 0 must start without
// stars, or the steps would mean something else.
void TestEvaluationPage::touchStars()
{
    const QModelIndex stars = model()->index(0, CourseEval::ColumnScore);
    QVERIFY(model()->setData(stars, 2, Qt::EditRole));
    QVERIFY(model()->setData(stars, 0, Qt::EditRole));
}

// Fills in the batch panel as a user would. Zero stars or an empty comment leaves that input
// untouched rather than clearing it, and stars may run from 1 to 5.
void TestEvaluationPage::setBatchInputs(int stars, const QString &comment)
{
    auto *panel = widget<QWidget>("widget_ScoreEditor");
    QVERIFY(panel);
    if (stars > 0) {
        QList<QAbstractButton *> buttons = panel->findChildren<QAbstractButton *>();
        // findChildren() does not promise an order on screen, so the buttons are sorted from left
        // to right. Three stars are then the button at index 2.
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        QCOMPARE(buttons.size(), 5);
        QTest::mouseClick(buttons.at(stars - 1), Qt::LeftButton);
    }
    if (!comment.isEmpty()) {
        auto *text = widget<QWidget>("textEdit_commentEditor")->findChild<QTextEdit *>();
        QVERIFY(text);
        text->setFocus();
        // Typed key by key instead of set with setPlainText(), so the text passes through the
        // editor's own key handling.
        QTest::keyClicks(text, comment);
    }
}

// Looks only among the page's direct children and matches the class by name, as its type is not
// available here. Hidden editors are passed over, and null means none is showing, so callers poll
// it with QTRY_VERIFY.
QWidget *TestEvaluationPage::floatingEditor() const
{
    for (QObject *child : m_page->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->inherits("CourseCommentEditorForEvalStudentEdit") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Cells get a live editor only once they are in view, so this is null for a row further down. The
// tests that use it have three students at most.
QTextEdit *TestEvaluationPage::cellTextField(int row) const
{
    QWidget *cell = table()->indexWidget(model()->index(row, CourseEval::ColumnComment));
    return cell ? cell->findChild<QTextEdit *>() : nullptr;
}

// --- Presence ---

void TestEvaluationPage::presenceFromStatistics_data()
{
    QTest::addColumn<int>("lessonState");
    QTest::addColumn<bool>("lessonEntry");
    QTest::addColumn<int>("entry"); // 0 missing, 1 attended, 2 attended 0
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("end");
    QTest::addColumn<quint32>("status");
    QTest::addColumn<int>("shown");

    // Each value has to have exactly the type its column was added with, hence the int() casts and
    // the u suffixes. The last number is what the presence column gives: 0 attended, 1 late, 2
    // left early, 3 absent. Someone both late and early has status 7 but shows as 1.
    QTest::newRow("whole lesson") << int(LessonStateEnded) << true << 1 << LessonStart << LessonEnd << 1u << 0;
    QTest::newRow("late") << int(LessonStateEnded) << true << 1 << LessonStart + 1 << LessonEnd << 3u << 1;
    QTest::newRow("left early") << int(LessonStateEnded) << true << 1 << LessonStart << LessonEnd - 1 << 5u << 2;
    QTest::newRow("late and early") << int(LessonStateEnded) << true << 1 << LessonStart + 1 << LessonEnd - 1 << 7u
                                    << 1;
    // Entering at 1001 and leaving at 3999 would give 7 in an ended lesson. While the lesson is
    // still running the times are not judged, and only the attended bit is set.
    QTest::newRow("not ended") << int(LessonStateInProgress) << true << 1 << LessonStart + 1 << LessonEnd - 1 << 1u
                               << 0;
    QTest::newRow("missing") << int(LessonStateEnded) << true << 0 << 0u << 0u << 8u << 3;
    // The times cover the whole lesson, but the attended field is 0, and that alone makes the
    // student absent.
    QTest::newRow("attended 0") << int(LessonStateEnded) << true << 2 << LessonStart << LessonEnd << 8u << 3;
    // Without the lesson's own window there is nothing to compare the times with, so the student
    // counts as plainly attended.
    QTest::newRow("no lesson entry") << int(LessonStateEnded) << false << 1 << LessonStart + 1 << LessonEnd - 1
                                     << 1u << 0;
}

void TestEvaluationPage::presenceFromStatistics()
{
    QFETCH(int, lessonState);
    QFETCH(bool, lessonEntry);
    QFETCH(int, entry);
    QFETCH(quint32, start);
    QFETCH(quint32, end);
    QFETCH(quint32, status);
    QFETCH(int, shown);
    // Adds the lesson again with the state under test, replacing the ended one from init(). This
    // must come before makePage(), which brings in the statistics that are judged by that state.
    fixture.lesson(Course, Lesson).state(quint8(lessonState)).add();
    StatisticsMap map;
    if (lessonEntry)
        map[Lesson] = StatisticsTimeInfo{LessonStart, LessonEnd, 1};
    if (entry)
        map[uidOf(0)] = StatisticsTimeInfo{start, end, entry == 1 ? 1u : 0u};
    QVERIFY(makePage(studentsOf(1), map));
    QCOMPARE(m_page->getStudentData()->front().presentStatus, status);
    // The low bit decides the tab: 1, 3, 5 and 7 are listed under attended, 8 under absent. The
    // page opens on the attended tab, so an absent student can be read only after switching.
    const bool present = status & 1;
    if (!present)
        QTest::mouseClick(tab(false), Qt::LeftButton);
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(model()->index(0, CourseEval::ColumnPresent).data().toInt(), shown);
}

void TestEvaluationPage::statisticsOfAnotherLessonAreIgnored_data()
{
    QTest::addColumn<quint64>("school");
    QTest::addColumn<quint64>("lesson");
    // One case differs only in the lesson and the other only in the school, so the page has to
    // compare both ids.
    QTest::newRow("another lesson") << School << OtherLesson;
    QTest::newRow("another school") << School + 1 << Lesson;
}

void TestEvaluationPage::statisticsOfAnotherLessonAreIgnored()
{
    QFETCH(quint64, school);
    QFETCH(quint64, lesson);
    QVERIFY(makePage(studentsOf(2), allAttended(2)));
    QCOMPARE(m_page->getStudentData()->front().presentStatus, 1u);
    // An empty map would turn both students absent and empty the attended tab if the page took it
    // for its own. The status and the row count below would then both change.
    StatisticsMap nobody;
    CoreEngine::instance()->setClassTimeStatistics(school, lesson, nobody);
    QSignalSpy seen(CoreEngine::instance(), &CoreEngine::signalGetClassTimeStatisticsAll);
    CoreEngine::instance()->requestClassTimeStatistics(lesson, Course, school);
    QVERIFY(seen.wait(10000));
    QCOMPARE(m_page->getStudentData()->front().presentStatus, 1u);
    QCOMPARE(model()->rowCount(), 2);
}

void TestEvaluationPage::tabCountsAndBatchButton_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("absent");
    // The batch button needs at least two rows in the tab on show, so the cases lie on both sides
    // of that limit: with 1 present and 2 absent it is disabled first and enabled after the
    // switch.
    QTest::newRow("0 present") << 0 << 2;
    QTest::newRow("1 present") << 1 << 2;
    QTest::newRow("2 present") << 2 << 1;
}

void TestEvaluationPage::tabCountsAndBatchButton()
{
    QFETCH(int, present);
    QFETCH(int, absent);
    QVERIFY(makePage(studentsOf(present + absent), allAttended(present)));
    QCOMPARE(tab(true)->text(), QStringLiteral("Attended (%1)").arg(present));
    QCOMPARE(tab(false)->text(), QStringLiteral("Absent (%1)").arg(absent));
    QCOMPARE(model()->rowCount(), present);
    QCOMPARE(widget("batchButton")->isEnabled(), present >= 2);
    QTest::mouseClick(tab(false), Qt::LeftButton);
    QCOMPARE(model()->rowCount(), absent);
    QCOMPARE(widget("batchButton")->isEnabled(), absent >= 2);
}

void TestEvaluationPage::fiftyStudents()
{
    // One of the 45 attended students already has an evaluation. That moves "Student 4" behind the
    // 44 others, to row 44, which is where the last check looks for it.
    m_service.setRoute(Api, QStringLiteral("getStudentComment"),
                       WebReply::ok(QJsonObject{{QString::number(uidOf(3)), saved(5, QStringLiteral("Excellent"))}}));
    QVERIFY(makePage(studentsOf(50), allAttended(45)));
    QCOMPARE(model()->rowCount(), 45);
    QCOMPARE(tab(false)->text(), QStringLiteral("Absent (5)"));
    // The cells in view are live editors; the others become so as they scroll into view.
    auto live = [this](int row) {
        // A row is live when both its stars and its comment have a widget in the table.
        return table()->indexWidget(model()->index(row, CourseEval::ColumnScore))
            && table()->indexWidget(model()->index(row, CourseEval::ColumnComment));
    };
    QVERIFY(live(0) && live(5));
    QVERIFY(!live(44));
    table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
    QVERIFY(live(44));
    QCOMPARE(model()->index(44, 0).data().toString(), QStringLiteral("Student 4"));
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("evaluationpage-50-students"));
}

void TestEvaluationPage::columnHeadersStayApart()
{
    QVERIFY(makePage(studentsOf(2), allAttended(2)));
    QHeaderView *header = table()->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    // Each title is drawn centred in its column: the gap between two titles is what their columns leave.
    int previousEnd = 0;
    // The columns from name to comment are taken in order. previousEnd starts at 0, so the first
    // title must also keep 8 pixels from the left edge.
    for (int column = CourseEval::ColumnName; column <= CourseEval::ColumnComment; ++column) {
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        const int width = metrics.horizontalAdvance(title);
        // Where the centred title begins: in a column at 50 that is 100 wide, a title of 40 starts
        // at 50 + 30 = 80 and ends at 120. The next title may then start at 128 at the earliest.
        const int start = header->sectionViewportPosition(column) + (header->sectionSize(column) - width) / 2;
        QVERIFY2(start - previousEnd >= 8,
                 qPrintable(QStringLiteral("%1 (%2 px wide in %3) starts %4 px after the title before it")
                                .arg(title)
                                .arg(width)
                                .arg(header->sectionSize(column))
                                .arg(start - previousEnd)));
        previousEnd = start + width;
    }
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("evaluationpage-headers"));
}

void TestEvaluationPage::headerFollowsScrolling_data()
{
    QTest::addColumn<int>("students");
    // The limit lies between these two: with 7 students the page never reports its title, although
    // the table can scroll, and with 8 it does.
    QTest::newRow("7 students") << 7;
    QTest::newRow("8 students") << 8;
}

void TestEvaluationPage::headerFollowsScrolling()
{
    QFETCH(int, students);
    QVERIFY(makePage(studentsOf(students), allAttended(students)));
    QSignalSpy title(m_page.get(), &CourseEvalStudents::signal_showTitle);
    QScrollBar *bar = table()->verticalScrollBar();
    // Without this much room the values below would be clipped, and the test would prove nothing
    // about scrolling.
    QVERIFY(bar->maximum() >= 20);
    bar->setValue(10);
    bar->setValue(20);
    bar->setValue(0);
    if (students < 8) {
        QCOMPARE(title.count(), 0);
    } else {
        // Three moves give two signals. Leaving the top sends false, going on from 10 to 20 sends
        // nothing, and coming back to 0 sends true.
        QCOMPARE(title.count(), 2);
        QCOMPARE(title.at(0).at(0).toBool(), false);
        QCOMPARE(title.at(1).at(0).toBool(), true);
    }
}

// --- Saved evaluations ---

void TestEvaluationPage::savedEvaluationsAtTheWire()
{
    // Three kinds of record: a complete one, one whose stars are a JSON number, and one for a
    // student who is not on the page. The last must be ignored and must not add a fourth entry.
    m_service.setRoute(Api, QStringLiteral("getStudentComment"),
                       WebReply::ok(QJsonObject{{QString::number(uidOf(0)), saved(4, QStringLiteral("<b>Good</b>"))},
                                                {QString::number(uidOf(1)), saved(0, QString(), QJsonValue(3))},
                                                {QString::number(uidOf(9)), saved(5, QStringLiteral("Nobody"))}}));
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    const QList<WebRequestRecord> asked = m_service.requestsFor(Api, QStringLiteral("getStudentComment"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.front().fields.value("SID"), QString::number(School));
    QCOMPARE(asked.front().fields.value("classId"), QString::number(Lesson));
    const StudentList &list = *m_page->getStudentData();
    QCOMPARE(int(list.size()), 3);
    // Returns a copy and does not check for a missing student, so it may be asked only for uids
    // that are in the list.
    auto find = [&list](quint64 uid) { return *std::find_if(list.begin(), list.end(), [uid](const Student &s) { return s.studentUid == uid; }); };
    QCOMPARE(find(uidOf(0)).starNum, 4);
    QCOMPARE(find(uidOf(0)).awardNum, 2);
    QCOMPARE(find(uidOf(0)).comment, QStringLiteral("<b>Good</b>"));
    // A number where a text belongs reads 0.
    QCOMPARE(find(uidOf(1)).starNum, 0);
    QCOMPARE(find(uidOf(1)).awardNum, 2);
    QCOMPARE(find(uidOf(2)).starNum, 0);
    QCOMPARE(find(uidOf(2)).awardNum, 0);
    // The evaluated student goes last.
    QCOMPARE(rowNames(), QStringList({"Student 2", "Student 3", "Student 1"}));
    QCOMPARE(model()->index(2, CourseEval::ColumnComment).data().toString(), QStringLiteral("<b>Good</b>"));
    // A comment that came from the service is not framed. One that has been edited but not yet
    // released is, as releaseSucceeds() shows.
    QCOMPARE(model()->index(2, CourseEval::ColumnComment).data(CourseEval::FramedCommentRole).toBool(),
             false);
    QCOMPARE(model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("<qt>Student 2</qt>"));
}

void TestEvaluationPage::failedFetchWarns()
{
    // Has to exist before the page is built, since the warning can come up while makePage() is
    // still waiting.
    NuvModalTestResponder responder;
    m_service.setRoute(Api, QStringLiteral("getStudentComment"), WebReply::error(0, QStringLiteral("refused")));
    QVERIFY(makePage(studentsOf(2), allAttended(2)));
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, 10000);
    QCOMPARE(responder.last().m_text, WebProxyError::convertGetStudentCommentError(0, 0));
    // The refused fetch costs only the saved evaluations; the students stay listed.
    QCOMPARE(model()->rowCount(), 2);
}

void TestEvaluationPage::unevaluatedFirst()
{
    // [E, U, E, U] comes out as [U, U, E, E], each group in its order.
    m_service.setRoute(Api, QStringLiteral("getStudentComment"),
                       WebReply::ok(QJsonObject{{QString::number(uidOf(0)), saved(2, QString())},
                                                {QString::number(uidOf(2)), saved(0, QStringLiteral("Fine"))}}));
    QVERIFY(makePage(studentsOf(4), allAttended(4)));
    QCOMPARE(rowNames(), QStringList({"Student 2", "Student 4", "Student 1", "Student 3"}));
    // The page's own list is sorted along with the table, so indexes into getStudentData() match
    // the rows when everybody attended.
    QStringList master;
    for (const Student &student : *m_page->getStudentData())
        master << student.name;
    QCOMPARE(master, rowNames());
}

void TestEvaluationPage::sameValueAndMarks()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    QSignalSpy needRelease(model(), &CourseEvalTableModel::signal_bNeedRelase);
    QSignalSpy noSelectAll(model(), &CourseEvalTableModel::signal_noSelectAll);
    QSignalSpy hasSelected(model(), &CourseEvalTableModel::signal_hasSelected);
    // Writing the value a cell already holds returns false and emits nothing. Otherwise merely
    // opening and closing an editor could enable the release button.
    QVERIFY(!model()->setData(model()->index(0, CourseEval::ColumnScore), 0, Qt::EditRole));
    QVERIFY(!model()->setData(model()->index(0, CourseEval::ColumnComment), QString(), Qt::EditRole));
    QVERIFY(!model()->setData(model()->index(0, CourseEval::ColumnName), false, Qt::EditRole));
    QCOMPARE(needRelease.count() + noSelectAll.count() + hasSelected.count(), 0);
    markRow(1);
    // A single mark among three rows emits the select-all signal twice but the selection signal
    // only once, with true.
    QCOMPARE(noSelectAll.count(), 2);
    QCOMPARE(hasSelected.count(), 1);
    QCOMPARE(hasSelected.at(0).at(0).toBool(), true);
}

void TestEvaluationPage::sameTabKeepsOrderAndMarks()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    markRow(2);
    // Written straight into the page's list, past the model, so no change signal is sent. Student
    // 1 now counts as evaluated and a new sort would put that row last. Clicking the tab already
    // on show must not sort or drop marks, yet the model shows the new stars.
    m_page->getStudentData()->at(0).starNum = 3;
    QTest::mouseClick(tab(true), Qt::LeftButton);
    QCOMPARE(rowNames(), QStringList({"Student 1", "Student 2", "Student 3"}));
    QCOMPARE(model()->index(2, 0).data(CourseEval::MarkedRole).toBool(), true);
    QCOMPARE(model()->index(0, CourseEval::ColumnScore).data().toInt(), 3);
}

// --- Release ---

void TestEvaluationPage::releaseBody()
{
    QVERIFY(makePage(studentsOf(3), allAttended(2)));
    QVERIFY(!widget("okButton")->isEnabled());
    // The second row is edited before the first, so the comparison below also proves that the body
    // follows the list and not the order of editing. The quotes in the comment check that it
    // survives the JSON encoding.
    QVERIFY(model()->setData(model()->index(1, CourseEval::ColumnComment), QStringLiteral("Well done \"x\""),
                             Qt::EditRole));
    QVERIFY(model()->setData(model()->index(0, CourseEval::ColumnScore), 5, Qt::EditRole));
    QVERIFY(widget("okButton")->isEnabled());
    QTest::mouseClick(widget("okButton"), Qt::LeftButton);
    // Checked before any event is processed: the button is disabled within the click itself, so a
    // second click cannot send the same release again.
    QVERIFY(!widget("okButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor(Api, QStringLiteral("updateStudentComment")).size(), 1, 10000);
    const WebRequestRecord sent = m_service.requestsFor(Api, QStringLiteral("updateStudentComment")).front();
    QCOMPARE(sent.fields.value("SID"), QString::number(School));
    QCOMPARE(sent.fields.value("classId"), QString::number(Lesson));
    const QJsonArray body = QJsonDocument::fromJson(sent.fields.value("studentInfo").toUtf8()).array();
    // Only students with an evaluation are sent, so Student 3 is not in the body. The uids travel
    // as text because a JSON number read as a double is exact only up to 2^53, while awards and
    // stars are plain numbers.
    const QJsonArray expected{
        QJsonObject{{"studentUid", QString::number(uidOf(0))}, {"awardNum", 0}, {"starNum", 5}, {"comment", ""}},
        QJsonObject{{"studentUid", QString::number(uidOf(1))}, {"awardNum", 0}, {"starNum", 0},
                    {"comment", "Well done \"x\""}}};
    QCOMPARE(body, expected);
}

void TestEvaluationPage::releaseWithNobodyEvaluated()
{
    QVERIFY(makePage(studentsOf(2), allAttended(2)));
    // A star given and taken back leaves something to release but nobody evaluated.
    touchStars();
    QVERIFY(widget("okButton")->isEnabled());
    QTest::mouseClick(widget("okButton"), Qt::LeftButton);
    QVERIFY(!widget("okButton")->isEnabled());
    // The check that no request was sent needs some time to pass first, as a request would reach
    // the service only through the event loop.
    QTest::qWait(50);
    QCOMPARE(NuvTrack::instance()->events().size(), 1);
    QCOMPARE(NuvTrack::instance()->events().front().event, QStringLiteral("CourseEval"));
    QCOMPARE(m_service.requestsFor(Api, QStringLiteral("updateStudentComment")).size(), 0);
}

void TestEvaluationPage::releaseSucceeds()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    QVERIFY(model()->setData(model()->index(0, CourseEval::ColumnComment), QStringLiteral("Bravo"),
                             Qt::EditRole));
    QCOMPARE(model()->index(0, CourseEval::ColumnComment).data(CourseEval::FramedCommentRole).toBool(),
             true);
    QSignalSpy toast(m_page.get(), &CourseEvalStudents::signal_showMaxInput);
    QTest::mouseClick(widget("okButton"), Qt::LeftButton);
    QVERIFY(toast.wait(10000));
    QCOMPARE(toast.front().front().toString(), QStringLiteral("The evaluations were released."));
    // The released student moves to the end only after the toast, so the order is polled. At the
    // same time the comment loses its frame, as it no longer differs from what was released.
    QTRY_COMPARE(rowNames(), QStringList({"Student 2", "Student 3", "Student 1"}));
    QCOMPARE(model()->index(2, CourseEval::ColumnComment).data(CourseEval::FramedCommentRole).toBool(),
             false);
    QVERIFY(!widget("okButton")->isEnabled());
}

void TestEvaluationPage::failedReleaseCanBeRetried_data()
{
    QTest::addColumn<int>("errNo");
    // An error reply with number 0 must still be treated as a failure, and not be read as success
    // because of its number.
    QTest::newRow("errno 0") << 0;
    QTest::newRow("errno 7") << 7;
}

void TestEvaluationPage::failedReleaseCanBeRetried()
{
    QFETCH(int, errNo);
    m_service.setRoute(Api, QStringLiteral("updateStudentComment"), WebReply::error(errNo, QStringLiteral("no")));
    QVERIFY(makePage(studentsOf(2), allAttended(2)));
    NuvModalTestResponder responder;
    QSignalSpy toast(m_page.get(), &CourseEvalStudents::signal_showMaxInput);
    QVERIFY(model()->setData(model()->index(0, CourseEval::ColumnScore), 2, Qt::EditRole));
    QTest::mouseClick(widget("okButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, 10000);
    QCOMPARE(responder.last().m_text, WebProxyError::convertUpdateStudentCommentError(0, errNo));
    // A failed release gives the button back and shows no toast. The route keeps refusing, so the
    // second click proves only that another request goes out, not that it succeeds.
    QVERIFY(widget("okButton")->isEnabled());
    QCOMPARE(toast.count(), 0);
    QTest::mouseClick(widget("okButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor(Api, QStringLiteral("updateStudentComment")).size(), 2, 10000);
}

void TestEvaluationPage::trackingEvent_data()
{
    QTest::addColumn<bool>("onExit");
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("comment");
    QTest::newRow("IM, only a comment") << false << false << false << 0 << QStringLiteral("Hi");
    QTest::newRow("IM, only stars, batch") << false << false << true << 3 << QString();
    QTest::newRow("exit with model") << true << true << false << 3 << QStringLiteral("Hi");
    QTest::newRow("exit without model") << true << false << false << 0 << QString();
}

void TestEvaluationPage::trackingEvent()
{
    QFETCH(bool, onExit);
    QFETCH(bool, withModel);
    QFETCH(bool, batch);
    QFETCH(int, stars);
    QFETCH(QString, comment);
    Model classroom;
    // The room id can come only from these shared parameters. It is expected in the event just
    // when the page was opened on exit and a model is set.
    classroom.setCommonTrackParams({{QStringLiteral("room_id"), QStringLiteral("R1")}});
    Model::setInstance(withModel ? &classroom : nullptr);
    QVERIFY(makePage(studentsOf(2), allAttended(2), onExit));
    // Makes sure there is something to release even in the case without stars or a comment, where
    // the button would otherwise stay disabled and no event would be sent.
    touchStars();
    if (batch) {
        QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
        markRow(0);
        setBatchInputs(stars, comment);
        QTest::mouseClick(widget("batch_ok"), Qt::LeftButton);
    } else {
        // Stars and comment go to different students, so the event has to sum up the whole list
        // and not look at one row.
        if (stars)
            model()->setData(model()->index(0, CourseEval::ColumnScore), stars, Qt::EditRole);
        if (!comment.isEmpty())
            model()->setData(model()->index(1, CourseEval::ColumnComment), comment, Qt::EditRole);
    }
    QTest::mouseClick(widget("okButton"), Qt::LeftButton);
    // The model is a local object, so the pointer is taken back before the comparisons, any of
    // which can return from the function. The event was already recorded during the click.
    Model::setInstance(nullptr);
    QCOMPARE(NuvTrack::instance()->events().size(), 1);
    const auto event = NuvTrack::instance()->events().front();
    QCOMPARE(event.event, QStringLiteral("CourseEval"));
    QVariantMap expected{{"batch_set", batch}, {"set_score", !comment.isEmpty()}, {"set_comment", stars > 0}};
    // A page opened on exit reports its trigger and, if there is one, the room. A page opened the
    // other way reports school, course, lesson and user type instead. The maps are compared as a
    // whole, so an extra key fails as well as a missing one.
    if (onExit) {
        expected.insert("trigger_type", QStringLiteral("退出教室弹出"));
        if (withModel)
            expected.insert("room_id", QStringLiteral("R1"));
    } else {
        expected.insert("trigger_type", QStringLiteral("IM入口"));
        expected.insert("school_id", QString::number(School));
        expected.insert("course_id", QString::number(Course));
        expected.insert("user_type", QStringLiteral("老师"));
        expected.insert("lesson_name", QStringLiteral("Pendulums"));
        expected.insert("lesson_id", QString::number(Lesson));
    }
    QCOMPARE(event.params, expected);
}

// --- Batch ---

void TestEvaluationPage::batchModeStates()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    QSignalSpy onBatch(m_page.get(), &CourseEvalStudents::signal_onBatch);
    QSignalSpy headerShow(m_page.get(), &CourseEvalStudents::signal_headerShow);
    QWidget *panel = widget<QWidget>("widget_Batchevaluation");
    QWidget *toolbar = widget<QWidget>("toolbar");
    // Both tabs are fetched before batch mode begins, so the later checks look at the same two
    // buttons while their names change.
    QPushButton *attendance = tab(true);
    QPushButton *absence = tab(false);
    QCOMPARE(attendance->objectName(), QStringLiteral("tabBtn"));
    QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
    QVERIFY(panel->isVisible() && !toolbar->isVisible());
    QVERIFY(!attendance->isEnabled() && !absence->isEnabled());
    // Both tabs are disabled, but only the current one takes the other object name; the absent tab
    // keeps "tabBtn". Leaving batch mode has to restore the name as well as the enabled state.
    QCOMPARE(attendance->objectName(), QStringLiteral("tabBtnDisable"));
    QCOMPARE(absence->objectName(), QStringLiteral("tabBtn"));
    QCOMPARE(model()->index(0, 0).data(CourseEval::DisableRole).toBool(), true);
    QCOMPARE(onBatch.count(), 1);
    QCOMPARE(headerShow.count(), 1);
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("evaluationpage-3-students-batch"));
    QTest::mouseClick(widget("batch_cancel"), Qt::LeftButton);
    QVERIFY(!panel->isVisible() && toolbar->isVisible());
    QVERIFY(attendance->isEnabled() && absence->isEnabled());
    QCOMPARE(attendance->objectName(), QStringLiteral("tabBtn"));
    QCOMPARE(model()->index(0, 0).data(CourseEval::DisableRole).toBool(), false);
    // Each signal fires once on entering and once on leaving, the second time with false.
    QCOMPARE(onBatch.count(), 2);
    QCOMPARE(onBatch.at(1).at(0).toBool(), false);
    QCOMPARE(headerShow.at(1).at(0).toBool(), false);
}

void TestEvaluationPage::batchOkButton_data()
{
    QTest::addColumn<bool>("mark");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("unmark");
    QTest::addColumn<bool>("enabled");
    // The batch button needs two things at once: at least one marked row, and stars or a comment.
    // Each case leaves out one of them or supplies both, and the last takes the only mark away
    // again.
    QTest::newRow("at the start") << false << 0 << QString() << false << false;
    QTest::newRow("a mark, no input") << true << 0 << QString() << false << false;
    QTest::newRow("input, no mark") << false << 2 << QStringLiteral("ok") << false << false;
    QTest::newRow("a mark and stars") << true << 2 << QString() << false << true;
    QTest::newRow("a mark and a comment") << true << 0 << QStringLiteral("ok") << false << true;
    QTest::newRow("the last mark undone") << true << 2 << QStringLiteral("ok") << true << false;
}

void TestEvaluationPage::batchOkButton()
{
    QFETCH(bool, mark);
    QFETCH(int, stars);
    QFETCH(QString, comment);
    QFETCH(bool, unmark);
    QFETCH(bool, enabled);
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
    QVERIFY(!widget("batch_ok")->isEnabled());
    if (mark)
        markRow(1);
    setBatchInputs(stars, comment);
    if (unmark)
        markRow(1, false);
    QCOMPARE(widget("batch_ok")->isEnabled(), enabled);
    // Leaving clears the marks; coming back starts disabled again.
    QTest::mouseClick(widget("batch_cancel"), Qt::LeftButton);
    QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
    // Input alone is given this time. If the mark had survived the cancel, the button would now be
    // enabled.
    setBatchInputs(3, QString());
    QVERIFY(!widget("batch_ok")->isEnabled());
}

void TestEvaluationPage::batchChangesOnlyMarkedRows()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
    markRow(0);
    markRow(2);
    setBatchInputs(4, QStringLiteral("Team"));
    QTest::mouseClick(widget("batch_ok"), Qt::LeftButton);
    QVERIFY(widget<QWidget>("toolbar")->isVisible());
    // Applying the batch leaves batch mode, but it only changes the page's list. The evaluations
    // still have to be released, so the release button is enabled.
    QVERIFY(widget("okButton")->isEnabled());
    const StudentList &list = *m_page->getStudentData();
    QCOMPARE(list.at(0).starNum, 4);
    QCOMPARE(list.at(0).comment, QStringLiteral("Team"));
    // The unmarked row between two marked ones must stay as it was. The list is not sorted again
    // after a batch, so the indexes are still those of the marked rows.
    QCOMPARE(list.at(1).starNum, 0);
    QCOMPARE(list.at(1).comment, QString());
    QCOMPARE(list.at(2).starNum, 4);
    for (const Student &student : list)
        QVERIFY(!student.marked);
}

void TestEvaluationPage::cancelClearsMarksAndInputs()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
    markRow(0);
    setBatchInputs(3, QStringLiteral("Hi"));
    QTest::mouseClick(widget("batch_cancel"), Qt::LeftButton);
    QVERIFY(model()->selectedRows().isEmpty());
    QTest::mouseClick(widget("batchButton"), Qt::LeftButton);
    // A property that is not set reads as no stars, so both an unset score and a score of 0 pass.
    QCOMPARE(widget<QWidget>("widget_ScoreEditor")->property("score").isValid()
                 ? widget<QWidget>("widget_ScoreEditor")->property("score").toInt()
                 : 0,
             0);
    QCOMPARE(widget<QWidget>("textEdit_commentEditor")->findChild<QTextEdit *>()->toPlainText(), QString());
    QCOMPARE(m_page->getStudentData()->at(0).starNum, 0);
}

void TestEvaluationPage::kickoutClosesThePage()
{
    QVERIFY(makePage(studentsOf(2), allAttended(2)));
    emit CoreEngine::instance()->signalKickout();
    // No events are processed in between, so the page has to hide while the signal is being
    // emitted.
    QVERIFY(!m_page->isVisible());
}

// --- Floating comment editor ---

void TestEvaluationPage::floatingEditorOneAtATime()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    // A widget gets keyboard focus only in the active window, so the floating editor would not
    // open without this.
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QTextEdit *first = cellTextField(0);
    QVERIFY(first);
    first->setFocus();
    QTRY_VERIFY(floatingEditor());
    QWidget *editor = floatingEditor();
    QTextEdit *field = editor->findChild<QTextEdit *>();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The pointer entering another cell would normally be a reason to open an editor there. While
    // the first editor has the focus, it must not add a second one. sendEvent() does not take
    // ownership, so the event can live on the stack.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(cellTextField(1), &enter);
    QCoreApplication::processEvents();
    int editors = 0;
    // Counts hidden editors too, unlike floatingEditor(), so one that was merely covered up or
    // hidden would still be found.
    for (QObject *child : m_page->children())
        editors += child->inherits("CourseCommentEditorForEvalStudentEdit") ? 1 : 0;
    QCOMPARE(editors, 1);
}

void TestEvaluationPage::pressOnThePageCommitsTheFloatingEditor()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    cellTextField(1)->setFocus();
    QTRY_VERIFY(floatingEditor());
    // The page deletes the editor after the commit. QPointer turns null by itself then, which is
    // what the test waits for.
    QPointer<QWidget> editor = floatingEditor();
    QTextEdit *field = editor->findChild<QTextEdit *>();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Neat work"));
    // The real pointer is moved to the place of the press, so code that asks for the global cursor
    // position also finds it outside the editor.
    QCursor::setPos(m_page->mapToGlobal(QPoint(2, 2)));
    QTest::mousePress(m_page.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTRY_COMPARE(model()->index(1, CourseEval::ColumnComment).data().toString(), QStringLiteral("Neat work"));
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(m_page->getStudentData()->at(1).comment, QStringLiteral("Neat work"));
}

void TestEvaluationPage::statisticsWhileTypingKeepTheText()
{
    QVERIFY(makePage(studentsOf(3), allAttended(3)));
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    // The last row is used on purpose: it is also where an evaluated student belongs, so a sort
    // during typing does not move it.
    cellTextField(2)->setFocus();
    QTRY_VERIFY(floatingEditor());
    QTextEdit *field = floatingEditor()->findChild<QTextEdit *>();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Typed"));
    // The same statistics arrive once more while the editor is still open with text nobody has
    // committed. The update must carry that text into the student's entry instead of throwing it
    // away when the table is rebuilt.
    QSignalSpy seen(CoreEngine::instance(), &CoreEngine::signalGetClassTimeStatisticsAll);
    CoreEngine::instance()->requestClassTimeStatistics(Lesson, Course, School);
    QVERIFY(seen.wait(10000));
    QCoreApplication::processEvents();
    const StudentList &list = *m_page->getStudentData();
    // Looked up by uid and not by row, so the check does not depend on how the update sorts the
    // list.
    const auto typed = std::find_if(list.begin(), list.end(), [](const Student &s) { return s.studentUid == uidOf(2); });
    QCOMPARE(typed->comment, QStringLiteral("Typed"));
    QVERIFY(widget("okButton")->isEnabled());
}

NUV_TEST_MAIN(TestEvaluationPage)
#include "tst_evaluationpage.moc"
