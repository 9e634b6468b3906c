/*
 * Opens the after-class dialog in its different modes and checks the title bar, the two stacked
 * pages, the lesson header, the teacher's avatar and the signals between the frame and the
 * evaluation. A test adds the lesson to the course engine, then open() sets who attended, builds
 * the dialog and waits for the evaluation's comments; after that the test works on child widgets
 * found by name or type. The engines and the avatar manager are singletons that also count the
 * queries made to them, so init() resets them before each row. Network replies come from a local
 * web service.
 */
#include "LessonEval/courseevalstudents.h"
#include "LessonEval/courseevaltablemodel.h"
#include "blackboardsaveandshare/blackboardsaveandshare.h"
#include "blackboardsaveandshare/summaryafterclassdlg.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvHomework/saveandshareedbfilewidget.h"
#include "NuvUtils/nuvtrack.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include "NuvWidgets/balloontipinroom.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace NuvEngine;
using Student = BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA;
using StudentList = std::vector<Student>;

namespace {

constexpr quint64 School = 0x7100000000000041ULL; // beyond 2^53: ids must stay exact
constexpr quint64 Course = 0x7200000000000410ULL;
constexpr quint64 Lesson = 0x7300000000004100ULL;
constexpr quint64 Teacher = 0x7000000000400001ULL;
// A user who is neither the teacher nor on the student list, used for avatar changes that must
// have no effect.
constexpr quint64 Stranger = 0x7000000000400002ULL;
constexpr quint64 FirstStudent = 0x7000000000410000ULL;

const NuvTest::EngineFixture fixture(School);
const QString Api = QStringLiteral("/api/velunar.api.php");

// Makes students with consecutive ids and names counted from 1: the third has the id FirstStudent
// + 2 and the name "Student 3". The list does not say who attended; open() sets that separately.
StudentList studentsOf(int count)
{
    StudentList list;
    for (int i = 0; i < count; ++i) {
        Student student;
        student.studentUid = FirstStudent + quint64(i);
        student.name = QStringLiteral("Student %1").arg(i + 1);
        student.presentStatus = BlackboardSaveAndShareOrEval::PresenceNone;
        list.push_back(student);
    }
    return list;
}

// How the lesson's detail record reaches the course engine.
enum DetailSource { DetailHeld, DetailLater, NoLesson };

} // namespace

class TestSummaryDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modeTable_data();
    void modeTable();
    void backToTheSaveView_data();
    void backToTheSaveView();
    void header_data();
    void header();
    void avatarUpdates_data();
    void avatarUpdates();
    void pressOnTheTitleBarCommitsTheFloatingEditor();
    void tooLongCommentToastsOverThePage();
    void headerReturnsOnAShortTab_data();
    void headerReturnsOnAShortTab();

private:
    // Returns a builder that is not yet in the engine. The caller may still change it and must
    // call add(), otherwise the dialog finds no lesson.
    NuvTest::LessonBuilder lesson() const;
    // The first students - absent attended; the others are on the absence tab.
    SummaryAfterClassDlg *open(int mode, int students = 3, int absent = 0);
    // This and the helpers below use m_dialog without a check, so they need a dialog that has been
    // built.
    BlackboardSaveAndShare *page() const { return m_dialog->findChild<BlackboardSaveAndShare *>(); }
    template <typename T = QLabel>
    T *widget(const char *name) const
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    QLabel *lessonNameLabel() const;
    int titleBarHeight() const { return m_dialog->titleBarWidget()->height(); }

    LocalWebService m_service;
    // Owned here, so closing does not delete it. As it is declared after the service, it is also
    // destroyed before it.
    std::unique_ptr<SummaryAfterClassDlg> m_dialog;
};

// The service runs before the engines are pointed at it, and the catalogue is loaded before a
// title is compared with its translation.
void TestSummaryDialog::initTestCase()
{
    CoreEngine::registerMetaTypes();
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
    QVERIFY(NuvTest::installCatalogue());
}

void TestSummaryDialog::init()
{
    CourseEngine::instance()->clear();
    CoreEngine::instance()->reset();
    ContactsEngine::instance()->reset();
    // The tests compare absolute numbers of avatar queries, so each row has to start from zero.
    AvatarManager::instance()->reset();
    fixture.course(Course).name(QStringLiteral("Physics")).add();
    m_service.clearRoutes();
    m_service.clearRequests();
    // No comments are saved at first, so the evaluation opens empty. Routes are set after the
    // clearing above, which would otherwise remove them.
    m_service.setRoute(Api, QStringLiteral("getStudentComment"), WebReply::ok(QJsonObject()));
    m_service.setRoute(Api, QStringLiteral("updateStudentComment"), WebReply::ok());
    NuvTrack::instance()->clear();
}

// Deletes the dialog first and then delivers pending deleteLater() calls, so that nothing from
// this row is destroyed during the next one.
void TestSummaryDialog::cleanup()
{
    m_dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

NuvTest::LessonBuilder TestSummaryDialog::lesson() const
{
    NuvTest::LessonBuilder builder = fixture.lesson(Course, Lesson);
    builder.name(QStringLiteral("Pendulums")).state(LessonStateEnded).teacher(Teacher).startsAt(1767225600);
    // The record's teacher name differs from the nicknames used in the rows, so the header shows
    // which of the two sources it took.
    builder.detail().teacherName = QStringLiteral("Ms Record");
    return builder;
}

// Gives null when the window does not appear or the comments do not arrive within ten seconds;
// callers turn that into a failure with QVERIFY. The lesson itself is not added here.
SummaryAfterClassDlg *TestSummaryDialog::open(int mode, int students, int absent)
{
    // Who attended is listed on the evaluation's first tab.
    std::map<quint64, StatisticsTimeInfo> attended{{Lesson, StatisticsTimeInfo{1000, 4000, 1}}};
    // The first students attend and the last ones are absent: with 13 students and 3 absent, the
    // ids FirstStudent + 0 to + 9 go into the map.
    for (int i = 0; i < students - absent; ++i)
        attended[FirstStudent + quint64(i)] = StatisticsTimeInfo{1000, 4000, 1};
    // Has to be set before the dialog is filled by init(), since the evaluation sorts the students
    // into its tabs by it.
    CoreEngine::instance()->setClassTimeStatistics(School, Lesson, attended);
    m_dialog = std::make_unique<SummaryAfterClassDlg>(nullptr);
    m_dialog->init(School, Course, Lesson, QStringLiteral("Pendulums"), mode, studentsOf(students));
    m_dialog->show();
    if (!QTest::qWaitForWindowExposed(m_dialog.get()))
        return nullptr;
    // Modes with board files only have no evaluation model, so there is no fetch to wait for and
    // the dialog is returned at once.
    if (auto *model = m_dialog->findChild<CourseEvalTableModel *>()) {
        QSignalSpy fetched(model, &CourseEvalTableModel::signal_getStudentCommentFinished);
        if (!fetched.wait(10000) && fetched.isEmpty())
            return nullptr;
    }
    return m_dialog.get();
}

// The label is therefore reached through its container, which keeps its name, by taking the label
// inside it.
QLabel *TestSummaryDialog::lessonNameLabel() const
{
    // Its object name follows the header's look.
    auto *info = m_dialog->findChild<QWidget *>(QStringLiteral("lessonInfo"));
    return info ? info->findChild<QLabel *>() : nullptr;
}

// --- The modes ---

void TestSummaryDialog::modeTable_data()
{
    // One row is one mode, with one more for mode 9 after its evaluation button was clicked. Title
    // height and page height belong together, as they have to add up to the dialog's height.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("openEvaluation"); // clicks the page's evaluation button first
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("goBackShown");
    QTest::addColumn<bool>("titleClickable");
    QTest::addColumn<int>("titleHeight"); // 0: as the frame made it
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<int>("headerHeight");
    QTest::addColumn<QString>("nameStyle");
    QTest::addColumn<int>("avatarSize"); // 0: none loaded
    QTest::addColumn<int>("report");      // -1 none, 0 hidden, 1 shown (on its page)
    QTest::addColumn<bool>("filtered");   // a press on the title bar reaches the evaluation
    QTest::addColumn<bool>("batchDisablesGoBack"); // when the evaluation shows

    const QString evaluation = QStringLiteral("ID_blackboardsaveandshare_AfterClassEvaluation");
    const QString summary = QStringLiteral("ID_blackboardsaveandshare_CourseSummary");
    const QString grey = QStringLiteral("lessonNameLabelgrey");
    const QString black = QStringLiteral("lessonNameLabel");
    QTest::newRow("18 evaluation from the course pages")
        << 18 << false << evaluation << false << false << 52 << 1 << 460 << 67 << grey << 18 << -1 << true << false;
    QTest::newRow("34 save and share from the course pages")
        << 34 << false << QStringLiteral("ID_blackboardsaveandshare_SaveAndShare") << false << false << 56 << 0
        << 456 << 88 << grey << 24 << 0 << false << false;
    QTest::newRow("9 summary, save view")
        << 9 << false << summary << false << false << 56 << 0 << 456 << 88 << black << 24 << 1 << true << false;
    // The same dialog as the row before, after switching pages: the header takes the smaller look
    // of mode 18, and the title and the go-back button now lead back.
    QTest::newRow("9 summary, evaluation opened")
        << 9 << true << evaluation << true << true << 52 << 1 << 460 << 67 << grey << 18 << 1 << true << true;
    QTest::newRow("33 summary, save and share only")
        << 33 << false << summary << false << false << 56 << 0 << 456 << 67 << grey << 24 << 1 << false << false;
    // This mode selects no view, so there is no title text and no avatar. The title height of 0
    // makes the test skip the title bar's measures.
    QTest::newRow("2 no view") << 2 << false << QString() << false << false << 0 << 0 << 522 << 88 << black << 0
                               << 1 << true << false;
}

// Checks the layout first, then the forwarding of a press on the title bar, and last the batch
// editor where the evaluation is the page on show.
void TestSummaryDialog::modeTable()
{
    QFETCH(int, mode);
    QFETCH(bool, openEvaluation);
    QFETCH(QString, title);
    QFETCH(bool, goBackShown);
    QFETCH(bool, titleClickable);
    QFETCH(int, titleHeight);
    QFETCH(int, stackPage);
    QFETCH(int, pageHeight);
    QFETCH(int, headerHeight);
    QFETCH(QString, nameStyle);
    QFETCH(int, avatarSize);
    QFETCH(int, report);
    QFETCH(bool, filtered);
    QFETCH(bool, batchDisablesGoBack);
    lesson().add(CourseEngine::EnSourceHeld);
    QVERIFY(open(mode));
    // Mode 9 alone offers the button. Its row for the save view takes neither branch, as the
    // button is visible there but must not be clicked.
    if (openEvaluation) {
        QPushButton *openEval = widget<QPushButton>("btn_openeval");
        QVERIFY(openEval->isVisible());
        QTest::mouseClick(openEval, Qt::LeftButton);
    } else if (mode != 9) {
        QVERIFY(!widget<QPushButton>("btn_openeval")->isVisible());
    }

    QCOMPARE(m_dialog->size(), QSize(688, 512));
    // An empty title is compared as it is, because there is no translation id to look up.
    QCOMPARE(m_dialog->titleText(), title.isEmpty() ? QString() : qtTrId(title.toLatin1().constData()));
    QCOMPARE(m_dialog->goBackButton()->isVisible(), goBackShown);
    QCOMPARE(m_dialog->getTitle5()->isEnabled(), titleClickable);
    if (titleHeight) {
        QCOMPARE(titleBarHeight(), titleHeight);
        const QMargins margins = m_dialog->titleBarLayout5()->contentsMargins();
        // The margins leave the title exactly its own height: 52 less 18 and 18 is 16, and 56 less
        // 16 and 16 is 24.
        QCOMPARE(margins, titleHeight == 52 ? QMargins(16, 18, 16, 18) : QMargins(16, 16, 16, 16));
        QCOMPARE(m_dialog->getTitle5()->height(), titleHeight == 52 ? 16 : 24);
        // Title bar and page fill the dialog with no gap: 52 and 460, or 56 and 456, both make
        // 512.
        QCOMPARE(titleBarHeight() + page()->height(), 512);
    }
    QCOMPARE(page()->width(), 688);
    QCOMPARE(page()->height(), pageHeight);
    auto *stack = widget<QStackedWidget>("stackedWidget");
    QCOMPARE(stack->currentIndex(), stackPage);
    // Page 0 holds the board files unless the summary shows the evaluation only; page 1 holds the
    // evaluation unless it shows the board files only.
    QCOMPARE(bool(stack->widget(0)->findChild<SaveAndShareEdbFileWidget *>()), (mode & 60) != 16);
    // The mask 60 picks out the view bits. Mode 18 gives 16, so page 0 has no board files; modes
    // 34 and 33 give 32, so page 1 has no evaluation; mode 9 gives 8 and mode 2 gives 0, so both
    // pages are filled.
    QCOMPARE(qobject_cast<CourseEvalStudents *>(stack->widget(1)) != nullptr, (mode & 60) != 32);
    QCOMPARE(widget<QWidget>("widget_header")->height(), headerHeight);
    QCOMPARE(lessonNameLabel()->objectName(), nameStyle);
    if (avatarSize) {
        QCOMPARE(widget("label_pic")->size(), QSize(avatarSize, avatarSize));
        QVERIFY(!widget("label_pic")->pixmap(Qt::ReturnByValue).isNull());
    }
    // The save view loads the avatar at 24 pixels, and switching to the evaluation loads it again
    // at 18, which makes two queries. Without a view there is none.
    QCOMPARE(AvatarManager::instance()->userAvatarQueries(Teacher), avatarSize ? (openEvaluation ? 2 : 1) : 0);
    QLabel *reportLabel = widget("label_report");
    // Uses isHidden(), which tells whether the label itself was hidden. isVisible() would also be
    // false when the label is merely on the stacked page that is not on top.
    QCOMPARE(reportLabel ? int(!reportLabel->isHidden()) : -1, report);

    QSignalSpy pressed(page(), &BlackboardSaveAndShare::signal_mousePress);
    QTest::mousePress(m_dialog->titleBarWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    QTest::mouseRelease(m_dialog->titleBarWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    // The press is forwarded in the modes that contain an evaluation, which needs it to close its
    // floating editor. Modes 34 and 33 have none and forward nothing.
    QCOMPARE(pressed.count() > 0, filtered);
    NuvTest::saveScreenshot(m_dialog.get(), QStringLiteral("summary-mode-%1%2")
                                                .arg(mode)
                                                .arg(openEvaluation ? QStringLiteral("-evaluation") : QString()));

    // The batch editor holds the dialog open, and in the summary keeps the way back shut.
    auto *evaluation = page()->findChild<CourseEvalStudents *>();
    // Goes on for mode 18 and for mode 9 after its button was clicked. In mode 2 and in the save
    // view of mode 9 the evaluation exists but is not the current page.
    if (!evaluation || stack->currentWidget() != evaluation)
        return;
    QTest::mouseClick(evaluation->findChild<QPushButton *>(QStringLiteral("batchButton")), Qt::LeftButton);
    QVERIFY(!m_dialog->closeButton()->isEnabled());
    // Enabled and visible are separate: in mode 18 the go-back button is hidden and stays enabled,
    // while in mode 9 it is visible and gets disabled.
    QCOMPARE(m_dialog->goBackButton()->isEnabled(), !batchDisablesGoBack);
    QCOMPARE(m_dialog->getTitle5()->isEnabled(), titleClickable && !batchDisablesGoBack);
    NuvTest::saveScreenshot(m_dialog.get(), QStringLiteral("summary-mode-%1-batch").arg(mode));
    // Cancelling must undo each of the locks, or the dialog could no longer be closed.
    QTest::mouseClick(evaluation->findChild<QPushButton *>(QStringLiteral("batch_cancel")), Qt::LeftButton);
    QVERIFY(m_dialog->closeButton()->isEnabled());
    QVERIFY(m_dialog->goBackButton()->isEnabled());
    QCOMPARE(m_dialog->getTitle5()->isEnabled(), titleClickable);
}

void TestSummaryDialog::backToTheSaveView_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("title") << QStringLiteral("title");
    QTest::newRow("go-back button") << QStringLiteral("go-back");
    QTest::newRow("a release stays") << QStringLiteral("release");
}

void TestSummaryDialog::backToTheSaveView()
{
    QFETCH(QString, by);
    lesson().add(CourseEngine::EnSourceHeld);
    QVERIFY(open(9));
    // All rows start from the evaluation, reached through the save view, since this is the path on
    // which a way back exists.
    QTest::mouseClick(widget<QPushButton>("btn_openeval"), Qt::LeftButton);
    auto *stack = widget<QStackedWidget>("stackedWidget");
    QCOMPARE(stack->currentIndex(), 1);

    // This row saves the evaluation instead of going back, and expects the dialog to remain on the
    // evaluation page.
    if (by == QLatin1String("release")) {
        auto *evaluation = page()->findChild<CourseEvalStudents *>();
        auto *model = evaluation->findChild<CourseEvalTableModel *>();
        // Sets a score through the model, so that the OK button has a change to send.
        QVERIFY(model->setData(model->index(0, CourseEval::ColumnScore), 4, Qt::EditRole));
        // The signal serves as the sign that the save has been answered. The spy is attached
        // before the click so that it cannot be missed.
        QSignalSpy toast(evaluation, &CourseEvalStudents::signal_showMaxInput);
        QTest::mouseClick(evaluation->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QVERIFY(toast.wait(10000));
        QCOMPARE(m_service.requestsFor(Api, QStringLiteral("updateStudentComment")).size(), 1);
        // Runs handlers that are still queued. A switch back to page 0 triggered by the reply
        // would show in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(m_dialog->titleText(), qtTrId("ID_blackboardsaveandshare_AfterClassEvaluation"));
        QVERIFY(m_dialog->goBackButton()->isVisible());
        return;
    }
    // The two widgets have different types, so both are cast to QWidget to fit in one conditional
    // expression.
    QWidget *clicked = by == QLatin1String("title") ? static_cast<QWidget *>(m_dialog->getTitle5())
                                                    : static_cast<QWidget *>(m_dialog->goBackButton());
    QTest::mouseClick(clicked, Qt::LeftButton);
    // From here on the dialog must look as it did before the evaluation was opened, including the
    // page height of 456 and the bold name style.
    QCOMPARE(stack->currentIndex(), 0);
    QCOMPARE(m_dialog->titleText(), qtTrId("ID_blackboardsaveandshare_CourseSummary"));
    QVERIFY(!m_dialog->goBackButton()->isVisible());
    QVERIFY(!m_dialog->getTitle5()->isEnabled());
    QVERIFY(widget("label_report")->isVisible());
    QVERIFY(widget<QPushButton>("btn_openeval")->isVisible());
    QCOMPARE(lessonNameLabel()->objectName(), QStringLiteral("lessonNameLabel"));
    QCOMPARE(lessonNameLabel()->font().bold(), true);
    QCOMPARE(page()->height(), 456);
}

// --- The header ---

void TestSummaryDialog::header_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lessonType");
    // An empty nickname means that no class group is added, and the teacher's name then has to
    // come from the lesson's record.
    QTest::addColumn<QString>("nickname"); // of the teacher in the course's class group
    QTest::addColumn<QString>("teacherShown");
    // Compared only in rows with a nickname. There type 3 asks for missing names, while types 1
    // and 7 do not.
    QTest::addColumn<bool>("fetchMissing");

    const QString record = QStringLiteral("Ms Record");
    QTest::newRow("held record") << int(DetailHeld) << QStringLiteral("Pendulums") << 1 << QString() << record
                                 << false;
    QTest::newRow("record arrives later") << int(DetailLater) << QStringLiteral("Pendulums") << 1 << QString()
                                          << record << false;
    QTest::newRow("no lesson") << int(NoLesson) << QString() << 1 << QString() << QString() << false;
    QTest::newRow("nickname, type 1") << int(DetailHeld) << QStringLiteral("Pendulums") << 1
                                      << QStringLiteral("Ms Group") << QStringLiteral("Ms Group") << false;
    QTest::newRow("nickname, type 7") << int(DetailHeld) << QStringLiteral("Pendulums") << 7
                                      << QStringLiteral("Ms Group") << QStringLiteral("Ms Group") << false;
    QTest::newRow("nickname, type 3") << int(DetailLater) << QStringLiteral("Pendulums") << 3
                                      << QStringLiteral("Ms Group") << QStringLiteral("Ms Group") << true;
    // Longer than the 40 characters from which header() expects the text to be cut.
    QTest::newRow("long name") << int(DetailHeld)
                               << QStringLiteral("Oscillations of coupled pendulums and the beats they make, "
                                                 "measured with a stopwatch")
                               << 1 << QString() << record << false;
    // Both the lesson name and the nickname look like markup, and both have to appear character by
    // character.
    QTest::newRow("markup") << int(DetailLater) << QStringLiteral("<b>Rings</b> &amp;") << 1
                            << QStringLiteral("<img src=x>Ms") << QStringLiteral("<img src=x>Ms") << false;
}

// Checks where each header text comes from and that a record arriving late still fills the header.
void TestSummaryDialog::header()
{
    QFETCH(int, source);
    QFETCH(QString, name);
    QFETCH(int, lessonType);
    QFETCH(QString, nickname);
    QFETCH(QString, teacherShown);
    QFETCH(bool, fetchMissing);
    if (!nickname.isEmpty())
        fixture.cluster(Course).member(Teacher, nickname).add();
    QString timeShown;
    if (source != NoLesson) {
        NuvTest::LessonBuilder builder = lesson();
        builder.name(name);
        builder.detail().lessonType = quint16(lessonType);
        // With the held source the detail is there at once. With the remote source the lesson is
        // known, but its detail has yet to arrive.
        const SnapshotLessonPtr added =
            builder.add(source == DetailHeld ? CourseEngine::EnSourceHeld : CourseEngine::EnSourceRemote);
        timeShown = added->startTimeText();
        // Holds for both sources: "later" concerns the detail record and not the lesson's entry
        // itself.
        QVERIFY(!CourseEngine::instance()->snapshotLesson(Lesson).isNull());
    }

    m_dialog = std::make_unique<SummaryAfterClassDlg>(nullptr);
    // Built here and not by open(), to pass a name that differs from the lesson's. "Given name"
    // must not appear: the header shows the lesson's own name or, without a lesson, nothing.
    m_dialog->init(School, Course, Lesson, QStringLiteral("Given name"), 34, studentsOf(3));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QLabel *label = lessonNameLabel();
    if (source == DetailLater) {
        // Nothing waited for the record: the header fills when it comes.
        QCOMPARE(widget("label_Name")->text(), QString());
        QCOMPARE(AvatarManager::instance()->userAvatarQueries(Teacher), 0);
    }
    // Retries because the late record comes through the event loop. With a held record the first
    // comparison can already pass.
    QTRY_COMPARE(widget("label_Name")->text(), teacherShown);
    QCOMPARE(widget("label_StudentCount")->text(), qtTrId("ID_blackboardsaveandshare_ParameterCount").arg(3));
    if (source == NoLesson) {
        QCOMPARE(label->text(), QString());
        QCOMPARE(widget("label_time")->text(), QString());
        // Without a lesson the teacher's id stays 0, and the avatar is asked for once with that
        // id.
        QCOMPARE(AvatarManager::instance()->userAvatarQueries(0), 1);
        return;
    }
    const LessonInfoPtr detail = CourseEngine::instance()->heldLessonInfo(Lesson);
    QVERIFY(detail);
    QCOMPARE(widget("label_time")->text(), QStringLiteral("%1 (%2)").arg(timeShown, detail->lengthText()));
    // The avatar is the teacher's, drawn once the record named the teacher.
    QCOMPARE(AvatarManager::instance()->userAvatarQueries(Teacher), 1);
    // When the record comes late, the header is first drawn without a teacher, which costs one
    // query for id 0 before the one for the teacher.
    QCOMPARE(AvatarManager::instance()->userAvatarQueries(0), source == DetailLater ? 1 : 0);
    if (name.size() > 40) {
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        // The limit is on the drawn width, so it is measured in the label's own font and not
        // counted in characters.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= 290);
    } else {
        QCOMPARE(label->text(), name);
    }
    // Server text never reads as markup.
    for (QLabel *shown : {label, widget("label_Name"), widget("label_StudentCount"), widget("label_time")})
        QCOMPARE(shown->textFormat(), Qt::PlainText);
    if (!nickname.isEmpty()) {
        const std::vector<ContactsEngine::NicknameCall> &calls = ContactsEngine::instance()->nicknameCalls();
        // A single query in the course's group, also when the record came late and the header was
        // filled a second time.
        QCOMPARE(int(calls.size()), 1);
        QCOMPARE(calls.front().id, ClusterID(Course, 0));
        QCOMPARE(calls.front().uids, std::vector<quint64>{Teacher});
        QCOMPARE(calls.front().fetchMissing, fetchMissing);
    }
    // Turns the row's name into a file name: "nickname, type 1" becomes "nickname-type-1", with
    // spaces replaced and commas dropped.
    NuvTest::saveScreenshot(m_dialog.get(), QStringLiteral("summary-header-%1").arg(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                .remove(QLatin1Char(',')));
}

// --- The teacher's avatar ---

void TestSummaryDialog::avatarUpdates_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<quint64>>("changed");
    // Counts the loads on top of those made while opening.
    QTest::addColumn<int>("loadsAfter");
    QTest::newRow("another user") << 18 << QList<quint64>{Stranger} << 0;
    QTest::newRow("the teacher") << 18 << QList<quint64>{Teacher} << 1;
    // Each mention of the teacher in the list causes a load of its own, so two mentions give two.
    QTest::newRow("the teacher twice") << 34 << QList<quint64>{Teacher, Stranger, Teacher} << 2;
    // Mode 2 has not drawn an avatar yet, so a change gives it nothing to redraw.
    QTest::newRow("before the first view") << 2 << QList<quint64>{Teacher} << 0;
}

void TestSummaryDialog::avatarUpdates()
{
    QFETCH(int, mode);
    QFETCH(QList<quint64>, changed);
    QFETCH(int, loadsAfter);
    lesson().add(CourseEngine::EnSourceHeld);
    QVERIFY(open(mode));
    AvatarManager *avatars = AvatarManager::instance();
    // Opening has already asked for the avatar in most modes, so the test compares with this
    // number and not with zero.
    const int before = avatars->userAvatarQueries(Teacher);
    QSignalSpy seen(avatars, &AvatarManager::userAvatarChanged);
    emit avatars->userAvatarChanged(std::vector<quint64>(changed.begin(), changed.end()));
    // Queued: nothing is drawn inside the manager's call.
    QCOMPARE(avatars->userAvatarQueries(Teacher), before);
    // A later change of the stranger marks the end of the first delivery.
    avatars->setUserAvatar(Stranger, QPixmap(8, 8));
    // Counts the signal emitted by hand and the one caused by setUserAvatar().
    QTRY_COMPARE(seen.count(), 2);
    // The spy can see the second signal before the dialog's queued handlers have run. This lets
    // them finish before the final count.
    QCoreApplication::processEvents();
    QCOMPARE(avatars->userAvatarQueries(Teacher), before + loadsAfter);
}

// --- The frame and the evaluation ---

void TestSummaryDialog::pressOnTheTitleBarCommitsTheFloatingEditor()
{
    lesson().add(CourseEngine::EnSourceHeld);
    QVERIFY(open(SummaryAfterClassDlg::ModeEvaluation));
    // Widgets get the keyboard focus only in an active window, and the floating editor opens on
    // focus.
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    auto *evaluation = page()->findChild<CourseEvalStudents *>();
    auto *model = evaluation->findChild<CourseEvalTableModel *>();
    auto *table = evaluation->findChild<QTableView *>(QStringLiteral("tableView"));
    // Searches anew at each call, because the editor comes into being after the focus change. The
    // class is matched by name, so its header is not needed, and hidden editors are passed over.
    const auto floatingEditor = [evaluation]() -> QWidget * {
        for (QWidget *editor : evaluation->findChildren<QWidget *>()) {
            if (editor->inherits("CourseCommentEditorForEvalStudentEdit") && editor->isVisible())
                return editor;
        }
        return nullptr;
    };
    // Focusing the comment field in the second row's cell is what brings up the floating editor.
    table->indexWidget(model->index(1, CourseEval::ColumnComment))->findChild<QTextEdit *>()->setFocus();
    QTRY_VERIFY(floatingEditor());
    // Lets the test see the editor's deletion, which a plain pointer could not show.
    QPointer<QWidget> editor = floatingEditor();
    QTextEdit *field = editor->findChild<QTextEdit *>();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Steady hands"));
    // The title bar takes no focus: only the page's forwarding puts the editor away.
    QTest::mousePress(m_dialog->titleBarWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    // The typed text has to be in the model before the editor goes, otherwise a click on the title
    // bar would lose it.
    QTRY_COMPARE(model->index(1, CourseEval::ColumnComment).data().toString(), QStringLiteral("Steady hands"));
    QTRY_VERIFY(editor.isNull());
}

// The evaluation's length warning comes up as the room's toast, plain text, and goes by itself.
void TestSummaryDialog::tooLongCommentToastsOverThePage()
{
    lesson().add(CourseEngine::EnSourceHeld);
    QVERIFY(open(SummaryAfterClassDlg::ModeEvaluation));
    auto *evaluation = page()->findChild<CourseEvalStudents *>();
    auto *model = evaluation->findChild<CourseEvalTableModel *>();
    auto *table = evaluation->findChild<QTableView *>(QStringLiteral("tableView"));
    QTextEdit *field = table->indexWidget(model->index(1, CourseEval::ColumnComment))->findChild<QTextEdit *>();
    QVERIFY(field);
    // One character above the limit of 1000 that the toast names.
    field->setPlainText(QString(1001, QLatin1Char('a')));
    // The toast is a child of the page's parent and not of the page, so it has to be looked for
    // there.
    QTRY_COMPARE(page()->parentWidget()->findChildren<BalloonTipInRoom *>().size(), 1);
    QPointer<BalloonTipInRoom> tip = page()->parentWidget()->findChildren<BalloonTipInRoom *>().first();
    QCOMPARE(tip->text(), qtTrId("ID_courseevaleditor_EvaluationMaximum").arg(1000));
    // Five seconds beyond the display time for the toast to delete itself.
    QTRY_VERIFY_WITH_TIMEOUT(tip.isNull(), BalloonTipInRoom::kShowMs + 5000);
}

// Scrolling a long tab hides the lesson header; on a tab too short to scroll it is back.
void TestSummaryDialog::headerReturnsOnAShortTab_data()
{
    QTest::addColumn<int>("attended");
    QTest::addColumn<int>("absent");
    // Ten rows are enough to scroll and three are not. The second row swaps the tabs, so the
    // header is checked in both directions.
    QTest::newRow("long attended tab, short absence tab") << 10 << 3;
    QTest::newRow("long absence tab, short attended tab") << 3 << 10;
}

void TestSummaryDialog::headerReturnsOnAShortTab()
{
    QFETCH(int, attended);
    QFETCH(int, absent);
    lesson().add(CourseEngine::EnSourceHeld);
    // Takes the total first, so 10 attended and 3 absent are passed as 13 and 3.
    QVERIFY(open(SummaryAfterClassDlg::ModeEvaluation, attended + absent, absent));
    auto *evaluation = page()->findChild<CourseEvalStudents *>();
    auto *table = evaluation->findChild<QTableView *>(QStringLiteral("tableView"));
    // Both tabs go by one style name; the attended tab is the one shown first.
    const QList<QPushButton *> tabs = evaluation->findChildren<QPushButton *>(QStringLiteral("tabBtn"));
    QCOMPARE(tabs.size(), 2);
    // As the names are equal, the checked button is taken for the attended tab and the other one
    // for absence.
    QPushButton *attendedTab = tabs.at(0)->isChecked() ? tabs.at(0) : tabs.at(1);
    QPushButton *absenceTab = attendedTab == tabs.at(0) ? tabs.at(1) : tabs.at(0);
    QVERIFY(attendedTab->isChecked());
    QWidget *header = widget<QWidget>("widget_header");
    QPushButton *longTab = attended > absent ? attendedTab : absenceTab;
    QPushButton *shortTab = attended > absent ? absenceTab : attendedTab;
    // Needed when the absence tab is the long one, since the dialog opens on the attended tab.
    if (!longTab->isChecked())
        QTest::mouseClick(longTab, Qt::LeftButton);
    // The row count shows that the tab switch has reached the table, here ten rows.
    QTRY_COMPARE(table->model()->rowCount(), qMax(attended, absent));
    QVERIFY(header->isVisible());

    // The wheel, as the user scrolls.
    QWidget *viewport = table->viewport();
    const QPointF at(viewport->width() / 2, viewport->height() / 2);
    // An angle delta of -120 is one notch of a common wheel, turned down. It goes to the viewport,
    // where a real wheel event would arrive.
    QWheelEvent wheel(at, viewport->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QTRY_VERIFY(table->verticalScrollBar()->value() > 0);
    // The header must go as soon as the table has moved, which the check above makes sure of.
    QTRY_VERIFY(!header->isVisible());

    QTest::mouseClick(shortTab, Qt::LeftButton);
    QTRY_COMPARE(table->model()->rowCount(), qMin(attended, absent));
    // Three rows fit without scrolling, so the bar falls back to 0. No further scroll by the user
    // could bring the header back, so the switch itself has to do it.
    QTRY_COMPARE(table->verticalScrollBar()->value(), 0);
    QTRY_VERIFY(header->isVisible());
    NuvTest::saveScreenshot(m_dialog.get(), QStringLiteral("summary-header-after-tab-switch-%1").arg(attended));
}

// The moc output is included below because the class with Q_OBJECT is defined in this .cpp and not
// in a header.
NUV_TEST_MAIN(TestSummaryDialog)
#include "tst_summarydialog.moc"
