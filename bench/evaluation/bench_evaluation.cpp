// Times the students evaluation page: opening it (construction, the saved evaluations over the
// local web service, the presence from the statistics, the reset and the first frame) for 50 and
// 200 students; one rebuild of 200 rows (a reset, the sort, a batch edit); one star click; a
// student's rating panel opened, its saved rating answered and painted. Then the after-class
// summary around the page as the main page's evaluation opens it (mode 18): construction, init,
// both answers and the first frame, for 50 and 200 students.
// Run: bench_evaluation [passes]

#include "LessonEval/courseevalroles.h"
#include "LessonEval/courseevalsingle.h"
#include "LessonEval/courseevalstudents.h"
#include "LessonEval/courseevaltablemodel.h"
#include "blackboardsaveandshare/summaryafterclassdlg.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvbaseurls.h"
#include "webservice/localwebservice.h"
#include "webservice/webreply.h"
#include "webservice/webroutes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <memory>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

constexpr quint64 School = 3;
constexpr quint64 Course = 30;
constexpr quint64 Lesson = 300;
constexpr quint64 Me = 10;
constexpr quint64 FirstStudent = 1000;
const QString Api = QStringLiteral("/api/velunar.api.php");

using StudentList = CourseEvalStudents::StudentList;

// Names come out unsorted but distinct: 7919 shares no factor with 50 or 200, so i * 7919 % count
// takes each value from 0 to count - 1 once. With 50 students the names run 0, 19, 38, 7 and so
// on, which gives the sort rows to move. A count that is a multiple of 7919 would give every
// student the same name.
StudentList students(int count)
{
    StudentList list;
    for (int i = 0; i < count; ++i) {
        BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA student;
        student.studentUid = FirstStudent + quint64(i);
        student.name = QStringLiteral("Student %1").arg(i * 7919 % count);
        // Presence starts as none here; the figures that change it are handed to the engine by
        // answer().
        student.presentStatus = BlackboardSaveAndShareOrEval::PresenceNone;
        list.push_back(student);
    }
    return list;
}

// Every third student has a saved evaluation; everyone but every fifth attended.
void answer(LocalWebService &service, int count)
{
    QJsonObject saved;
    StatisticsTimeMap statistics;
    // The lesson has its own entry in the same map as the students, keyed by its id. Lesson (300)
    // has to stay below FirstStudent (1000), or a student's entry would overwrite it.
    statistics[Lesson] = {1000, 4000, 1};
    // The two patterns overlap, so the rows cover all four cases: student 0 has a saved evaluation
    // but no statistics, 1 has statistics only, 3 has both and 5 has neither. For 50 students that
    // makes 17 saved evaluations and 40 statistics entries.
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0)
            saved.insert(QString::number(FirstStudent + quint64(i)),
                         QJsonObject{{"starNum", "3"}, {"awardNum", "1"}, {"comment", "Good work"}});
        if (i % 5 != 0)
            statistics[FirstStudent + quint64(i)] = {i % 2 ? 1000u : 1200u, 4000, 1};
    }
    // The two answers take different ways: the saved evaluations are a reply of the web service,
    // while the statistics are put straight into the engine. Both must be in place before a window
    // opens, because untilAnswered() waits for both.
    service.setRoute(Api, QStringLiteral("getStudentComment"), WebReply::ok(saved));
    CoreEngine::instance()->setClassTimeStatistics(School, Lesson, statistics);
}

// Until the window's evaluation has both answers and the window has painted.
void untilAnswered(QWidget *window)
{
    // The two flags are kept as dynamic properties of the loop, because the answers may come in
    // either order. The loop is also the context object of the connections, so they end with it
    // when the function returns.
    QEventLoop loop;
    QObject::connect(CoreEngine::instance(), &CoreEngine::signalGetClassTimeStatisticsAll, &loop,
                     [&loop] { loop.setProperty("statistics", true); });
    // The search goes through all descendants, so it works for the page itself and for the dialog
    // that holds the model deeper down. The model must exist before this call, and the signals are
    // connected before show() so that none is missed.
    auto *model = window->findChild<CourseEvalTableModel *>();
    QObject::connect(model, &CourseEvalTableModel::signal_getStudentCommentFinished, &loop,
                     [&loop] { loop.setProperty("saved", true); });
    QTimer poll;
    // Quitting is left to the timer, which fires only once exec() is running. A quit() called from
    // a signal during show() would have no effect, and the loop would then start and not stop.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (loop.property("statistics").toBool() && loop.property("saved").toBool())
            loop.quit();
    });
    // An interval of 0 fires on each turn of the event loop, so the wait adds no timer step of its
    // own to the measured time.
    poll.start(0);
    window->show();
    loop.exec();
    QCoreApplication::processEvents(); // the queued sort
    // grab() renders the window before it returns, so the first frame falls inside the caller's
    // measurement.
    g_sink += quint64(window->grab().width());
}

std::unique_ptr<CourseEvalStudents> open(const StudentList &list)
{
    std::unique_ptr<CourseEvalStudents> page(
        CourseEvalStudents::create(nullptr, School, Course, Lesson, QStringLiteral("Bench"), list, false));
    untilAnswered(page.get());
    return page;
}

std::unique_ptr<SummaryAfterClassDlg> openSummary(const StudentList &list)
{
    auto dialog = std::make_unique<SummaryAfterClassDlg>(nullptr);
    // init() has to come before untilAnswered(), which looks up the table model and then shows the
    // dialog.
    dialog->init(School, Course, Lesson, QStringLiteral("Bench"), SummaryAfterClassDlg::ModeEvaluation, list);
    untilAnswered(dialog.get());
    return dialog;
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Opens and closes the window for count students, passes times.
template <typename Opener>
Timing timeOpening(int count, int passes, Opener opener)
{
    Timing opened;
    for (int p = 0; p < passes; ++p) {
        // The list is built before the clock starts, so making the test data is not part of the
        // opening time.
        const StudentList list = students(count);
        QElapsedTimer timer;
        timer.start();
        auto window = opener(list);
        // The time is taken while the window still exists; destroying it and handling the events
        // left over from it stay out of the figure and do not run into the next pass.
        opened.add(elapsedMs(timer));
        window.reset();
        QCoreApplication::processEvents();
    }
    return opened;
}

// The student's rating panel as the course main page opens it: construction, the saved rating
// over the local web service (the OK button is renamed then) and the first frame.
void benchStudentRating(LocalWebService &service, int passes, QTextStream &out)
{
    WebRoutes::registerTeacherCommentRoutes(
        service, Me, QJsonObject{{"starNum", "4"}, {"comment", "Clear explanations and a good pace."}});
    Timing opened;
    for (int p = 0; p < passes; ++p) {
        QElapsedTimer timer;
        timer.start();
        CourseEvalSingle panel(School, Lesson, 30, CourseEvalSingle::ShowTypeNormal, nullptr);
        auto *ok = panel.findChild<QPushButton *>(QStringLiteral("btn_ok"));
        // The text is read before any event is handled, so it is still the one from construction.
        // A different text later is the sign that the saved rating has arrived; a reply that left
        // the text alone would keep the loop running.
        const QString waiting = ok->text();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, ok, waiting] {
            if (ok->text() != waiting)
                loop.quit();
        });
        poll.start(0);
        panel.show();
        loop.exec();
        g_sink += quint64(panel.grab().width());
        opened.add(elapsedMs(timer));
    }
    QCoreApplication::processEvents();
    out << QString::asprintf("student rating, open:         %8.2f ms best, %8.2f ms first (target <= 50 ms)\n",
                             opened.best, opened.first);
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int passes = app.passes(5);
    signIn(Me);
    const NuvTest::EngineFixture fixture(School);
    fixture.course(Course).add();
    fixture.lesson(Course, Lesson).state(LessonStateEnded).teacher(Me).add(CourseEngine::EnSourceHeld);
    LocalWebService service;
    if (!service.start())
        return 1;
    // The address is known only once the service has started, and it must be set before the first
    // window sends its request.
    NuvBaseUrls::setWebApiBase(service.baseUrl());

    QTextStream out(stdout);
    out << "passes: " << passes << "\n";
    for (int count : {50, 200}) {
        answer(service, count);
        const Timing opened = timeOpening(count, passes, open);
        out << QString::asprintf("open, %3d students:          %8.2f ms best, %8.2f ms first (target <= %d ms)\n",
                                 count, opened.best, opened.first, count == 50 ? 100 : 300);
    }

    // The last answer() call was for 200 students, so the replies still match this page. It stays
    // open for all rebuild passes, which therefore measure changes to an existing table.
    std::unique_ptr<CourseEvalStudents> page = open(students(200));
    auto *model = page->findChild<CourseEvalTableModel *>();
    Timing reset, sort, batch, star;
    for (int p = 0; p < passes; ++p) {
        QElapsedTimer timer;
        timer.start();
        model->updateData(true, true);
        g_sink += quint64(page->grab().width());
        reset.add(elapsedMs(timer));

        timer.restart();
        // Emitting the signal only queues the sort; processEvents() runs it, so that the grab
        // shows the sorted rows.
        emit model->signal_sortvector();
        QCoreApplication::processEvents();
        g_sink += quint64(page->grab().width());
        sort.add(elapsedMs(timer));

        // Marks every second row, 100 of the 200, before the clock restarts, so the batch figure
        // covers only the edit and its repaint.
        for (int row = 0; row < model->rowCount(); row += 2)
            model->setData(model->index(row, CourseEval::ColumnName), true, Qt::EditRole);
        timer.restart();
        // The score runs from 1 to 5 and starts again at 1 in the sixth pass, and the comment
        // carries the pass number, so each batch differs from the one before.
        emit page->batchEdit(p % 5 + 1, QStringLiteral("Batch %1").arg(p));
        g_sink += quint64(page->grab().width());
        batch.add(elapsedMs(timer));

        auto *table = page->findChild<QTableView *>(QStringLiteral("tableView"));
        // The score widget is fetched again in each pass, after the reset, sort and batch edit, so
        // no pointer is kept across them.
        QWidget *stars = table->indexWidget(model->index(0, CourseEval::ColumnScore));
        QList<QAbstractButton *> buttons = stars->findChildren<QAbstractButton *>();
        timer.restart();
        // Each pass clicks the next button in turn. mouseClick() delivers press and release before
        // it returns, so the figure holds the directly run handling; no grab follows, so painting
        // is not forced into it.
        QTest::mouseClick(buttons.at(p % buttons.size()), Qt::LeftButton);
        star.add(elapsedMs(timer));
    }
    out << QString::asprintf("rebuild at 200 rows, reset:   %8.2f ms best, %8.2f ms first (target <= 150 ms)\n",
                             reset.best, reset.first);
    out << QString::asprintf("rebuild at 200 rows, sort:    %8.2f ms best, %8.2f ms first (target <= 150 ms)\n",
                             sort.best, sort.first);
    out << QString::asprintf("rebuild at 200 rows, batch:   %8.2f ms best, %8.2f ms first (target <= 150 ms)\n",
                             batch.best, batch.first);
    out << QString::asprintf("a star click:                 %8.2f ms best, %8.2f ms first (target <= 5 ms)\n",
                             star.best, star.first);
    benchStudentRating(service, passes, out);
    page.reset();
    QCoreApplication::processEvents();

    for (int count : {50, 200}) {
        // The replies were last set for 200 students, so they are set again for each count.
        answer(service, count);
        const Timing opened = timeOpening(count, passes, openSummary);
        out << QString::asprintf("summary, %3d students:       %8.2f ms best, %8.2f ms first (target <= %d ms)\n",
                                 count, opened.best, opened.first, count == 50 ? 150 : 400);
    }
    // Printing a digit of the sink gives the grabbed widths a visible use, so the work behind them
    // cannot be dropped as unused.
    out << "(sink " << (g_sink % 10) << ")\n";
    return 0;
}
