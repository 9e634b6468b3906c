// Times the course engine's look-ups that the calendar and the course list make: 42 dateLessons
// calls (one per visible calendar cell, six weeks) and courseLessons for each course, over
// 10,000 lessons in 1,000 courses spread over 60 days, all through the engine's API.
// Prints milliseconds for each set of calls: the first pass after filling; the best pass after a
// lesson of every course (so of every date) changed, which makes every answer anew; and the best
// pass over unchanged lessons (the answers the engine keeps until a lesson changes).
// Run: bench_courseengine [passes]

#include "NuvCourseEngine/courseengine.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

constexpr int LessonCount = 10000;
constexpr int CourseCount = 1000;
constexpr int DayCount = 60;
constexpr int CalendarCells = 42;
constexpr quint64 School = 3;
constexpr quint64 FirstCourse = 1000;
constexpr quint64 FirstLesson = 100000;

const QDate FirstDay(2024, 5, 1);

void fillEngine()
{
    const NuvTest::EngineFixture fixture(School);
    for (int c = 0; c < CourseCount; ++c)
        fixture.course(FirstCourse + c).add();
    const qint64 firstStart = QDateTime(FirstDay, QTime(8, 0)).toSecsSinceEpoch();
    const LessonRole roles[] = {LessonRoleStudent, LessonRoleAuditor, LessonRoleTeacher,
                                LessonRoleAssistant};
    for (int i = 0; i < LessonCount; ++i) {
        // Days in turn, hours of the school day within a day.
        fixture.lesson(FirstCourse + i % CourseCount, FirstLesson + i)
            .role(roles[i % 4])
            .roleInvalid(i % 13 == 0)
            .startsAt(firstStart + qint64(i % DayCount) * 86400 + (i / DayCount) % 10 * 3600)
            .add(CourseEngine::EnSourceHeld);
    }
}

// Moves the start of the first lesson of every course by a second, back and forth: every date
// and every course has a changed lesson then.
void changeALessonOfEveryCourse(int pass)
{
    CourseEngine *engine = CourseEngine::instance();
    for (int c = 0; c < CourseCount; ++c) {
        SnapshotLesson changed = *engine->snapshotLesson(FirstLesson + c);
        changed.startTime += pass % 2 == 0 ? 1 : -1;
        engine->updateLesson(changed);
    }
}

double timeDateLessons(const QDate &firstCell)
{
    CourseEngine *engine = CourseEngine::instance();
    QElapsedTimer timer;
    timer.start();
    for (int cell = 0; cell < CalendarCells; ++cell) {
        const auto byRole = engine->dateLessons(firstCell.addDays(cell));
        for (const auto &lessons : byRole)
            g_sink += quint64(lessons.size());
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double timeCourseLessons()
{
    CourseEngine *engine = CourseEngine::instance();
    QElapsedTimer timer;
    timer.start();
    for (int c = 0; c < CourseCount; ++c)
        g_sink += quint64(engine->courseLessons(School, FirstCourse + c).size());
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv, Application::Kind::Core);
    const int passes = app.passes(5);
    fillEngine();

    // The calendar shows six weeks around the middle of the lessons' 60 days.
    const QDate firstCell = FirstDay.addDays(10);
    const double firstDates = timeDateLessons(firstCell);
    const double firstCourses = timeCourseLessons();

    double changedDates = 1e12;
    double changedCourses = 1e12;
    for (int p = 0; p < passes; ++p) {
        changeALessonOfEveryCourse(p);
        changedDates = qMin(changedDates, timeDateLessons(firstCell));
        changedCourses = qMin(changedCourses, timeCourseLessons());
    }
    double bestDates = 1e12;
    double bestCourses = 1e12;
    for (int p = 0; p < passes; ++p) {
        bestDates = qMin(bestDates, timeDateLessons(firstCell));
        bestCourses = qMin(bestCourses, timeCourseLessons());
    }

    QTextStream out(stdout);
    out << "lessons: " << LessonCount << ", courses: " << CourseCount << ", days: " << DayCount
        << ", passes: " << passes << " (best pass)\n";
    out << "                             first    after a change  unchanged\n";
    out << QString::asprintf("dateLessons, %d calls:     %8.3f ms  %8.3f ms     %8.3f ms\n",
                             CalendarCells, firstDates, changedDates, bestDates);
    out << QString::asprintf("courseLessons, %d calls: %8.3f ms  %8.3f ms     %8.3f ms\n",
                             CourseCount, firstCourses, changedCourses, bestCourses);
    out << "(checksum " << g_sink << ")\n";
    return 0;
}
