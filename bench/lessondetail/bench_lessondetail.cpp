// Times the lesson detail dialog filling its student list for a lesson of 1,000 students whose
// names the contacts engine holds: from the listeners' arrival to the sorted list, and the
// whole opening (dialog built, every answer applied). Run: bench_lessondetail [passes]

#include "lessondetaildialog/lessondetaildialog.h"
#include "lessoneditbase/cstudentlistmodel.h"
#include "lessoneditbase/cstudentlistwidget.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessonlistener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>


using namespace NuvEngine;

namespace {

constexpr int StudentCount = 1000;
constexpr quint64 School = 3;
constexpr quint64 Course = 30;
constexpr quint64 Lesson = 300;
constexpr quint64 Me = 10;

// Builds the listeners for the direct fillData() call, with uids 1000 to 1999 and the student
// role. They carry no names, so the names in the list have to come from elsewhere.
QList<LessonListenerPtr> students()
{
    QList<LessonListenerPtr> list;
    for (int i = 0; i < StudentCount; ++i) {
        auto listener = LessonListenerPtr::create();
        listener->uid = 1000 + quint64(i);
        listener->role = LessonRoleStudent;
        list.append(listener);
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(20);

    NuvTest::EngineFixture fixture(School);
    NuvBench::signIn(Me);
    fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    fixture.course(Course).add();
    const QList<LessonListener> listeners = NuvBench::addUnsortedStudents(fixture, Course, StudentCount);
    // The lesson gets its listeners by value for the opening, while the fill alone uses the shared
    // pointers from students(). Both are made once, outside the timed passes.
    const SnapshotLessonPtr lesson =
        fixture.lesson(Course, Lesson).role(LessonRoleTeacher).listeners(listeners).add(CourseEngine::EnSourceHeld);
    const QList<LessonListenerPtr> list = students();

    QTextStream out(stdout);
    out << "students: " << StudentCount << ", passes: " << passes << "\n";

    NuvBench::Timing fill;
    NuvBench::Timing open;
    for (int p = 0; p < passes; ++p) {
        QElapsedTimer timer;
        timer.start();
        auto *dialog = qobject_cast<LessonDetailDialog *>(LessonDetailDialog::createDetailDialog(lesson, nullptr));
        dialog->show();
        auto *view = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentList"));
        // The list fills while events are handled, so the loop runs them until all 1,000 rows are
        // there. The opening time thus ends with the last row, not with show().
        while (view->model()->rowCount() < StudentCount)
            QCoreApplication::processEvents();
        open.add(timer.nsecsElapsed() / 1e6);

        // The fill alone, as a change of the lesson's users runs it again.
        view->clearStudents();
        // Restarted after the list is emptied, so clearing is not counted as part of the fill.
        timer.restart();
        dialog->fillData(list, view);
        fill.add(timer.nsecsElapsed() / 1e6);
        // No events are handled after fillData(), so the list must be complete and sorted when it
        // returns. The row count alone would not show the order, so the first row's name is
        // checked too. This comes after the time is taken.
        if (view->model()->rowCount() != StudentCount
            || view->model()->index(0, 0).data(CStudentListModel::NameRole).toString() != QStringLiteral("Student 0000")) {
            out << "the list is not complete and sorted\n";
            return 1;
        }
        // Each pass builds a new dialog, and its destruction is not timed.
        delete dialog;
    }
    out << QString::asprintf("student list fill, sorted:     %8.3f ms best, %8.3f ms first (target <= 200)\n",
                             fill.best, fill.first);
    out << QString::asprintf("dialog opened, list complete:  %8.3f ms best, %8.3f ms first\n", open.best, open.first);
    // The exit code judges the first fill, not the best: 210 ms first and 150 ms best still gives
    // 2. The opening time is printed but has no limit, and 1 is kept for a wrong list.
    return fill.first <= 200.0 ? 0 : 2;
}
