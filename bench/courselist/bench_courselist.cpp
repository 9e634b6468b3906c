// Times the course list and the calendar over 1,000 courses and 10,000 lessons held by the course
// engine: a full paint of the calendar grid, a rebuild of the course list, the list model's data()
// per row, and one lesson change reaching the shown list. Run: bench_courselist [passes]

#include "calendarwidget/calendarwidget.h"
#include "courselistmodel/courselistmodel.h"
#include "courselistwidget/courselistwidget.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

constexpr int CourseCount = 1000;
constexpr int LessonCount = 10000;
constexpr quint64 School = 3;
constexpr quint64 Me = 10;
// The month the calendar shows; the lessons fall on the 42 days of its grid.
const QDate Today(2030, 2, 15);
const QDate FirstShown(2030, 1, 27);
constexpr int ShownDays = 42;
// A public-class course with one lesson, moved between the groups by the change benchmark.
constexpr quint64 MovingCourse = 999999;
constexpr quint64 MovingLesson = 9999999;

void fillEngine()
{
    const NuvTest::EngineFixture fixture(School);
    fixture.addSchool(QStringLiteral("Bench School"), CourseEngine::EnSourceHeld);
    const int types[] = {ServerProxy::ClassTypeNormal, ServerProxy::ClassTypePublic, ServerProxy::ClassTypeMeeting,
                         ServerProxy::ClassTypeDoubleTeacher, 7, 8};
    for (int c = 0; c < CourseCount; ++c) {
        const quint64 courseId = 1000 + c;
        NuvTest::CourseBuilder course = fixture.course(courseId);
        course.name(QStringLiteral("Course %1 %2").arg(QChar('A' + c % 26)).arg(c * 7919 % CourseCount))
            .classType(types[c % 6])
            .manager(c % 11 == 0);
        course.snapshot().closed = c % 17 == 0;
        course.add();
        QPixmap cover(120, 120);
        cover.fill(QColor::fromHsv(c * 7 % 360, 160, 220));
        CourseEngine::instance()->setCourseCover(courseId, cover);
        if (c % 3 == 0)
            fixture.cluster(courseId, c % 2 ? Me : 99).member(Me, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone,
                                                              ClusterMemberInfo::LessonIdentityTeacher).add();
    }
    const quint8 states[] = {LessonStateNotStarted, LessonStateInProgress, LessonStateEnded, LessonStateEnded};
    const LessonRole roles[] = {LessonRoleStudent, LessonRoleTeacher, LessonRoleAssistant, LessonRoleAuditor};
    for (int i = 0; i < LessonCount; ++i) {
        const int c = i % CourseCount;
        const QDate day = FirstShown.addDays(i % ShownDays);
        fixture.lesson(1000 + c, 100000 + i)
            .type(types[c % 6])
            .state(states[i % 4])
            .role(roles[i / CourseCount % 4])
            .startsAt(QDateTime(day, QTime(8 + i % 12, 0)).toSecsSinceEpoch())
            .add(CourseEngine::EnSourceHeld);
    }
    fixture.course(MovingCourse).name(QStringLiteral("Moving")).classType(ServerProxy::ClassTypePublic).add();
    fixture.lesson(MovingCourse, MovingLesson).type(ServerProxy::ClassTypePublic).state(LessonStateInProgress).add();
}

// Changes every shown day's lessons, so that the engine answers each date afresh.
void touchEveryShownDay(int round)
{
    for (int d = 0; d < ShownDays; ++d) {
        const quint64 lessonId = 100000 + d;
        CourseEngine::instance()->setLessonState(lessonId, round % 2 ? LessonStateEnded : LessonStateNotStarted);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int passes = app.passes(20);
    signIn(Me);
    CoreEngine::instance()->setServerDateTime(QDateTime(Today, QTime(9, 0)));
    fillEngine();
    QTextStream out(stdout);
    out << "courses: " << CourseCount + 1 << ", lessons: " << LessonCount + 1 << ", passes: " << passes << "\n";

    // Calendar: a full paint of the grid (42 cells), with all the lessons on the shown days.
    CalendarWidget calendar;
    calendar.resize(325, 676);
    calendar.show();
    QCoreApplication::processEvents();
    auto *grid = calendar.findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
    QWidget *cells = grid->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))->viewport();
    const Timing warmPaint = timeRuns(passes, [cells] { g_sink += quint64(cells->grab().width()); });
    int round = 0;
    double coldBest = 1e12;
    for (int p = 0; p < passes; ++p) {
        touchEveryShownDay(++round);
        QElapsedTimer timer;
        timer.start();
        g_sink += quint64(cells->grab().width());
        coldBest = std::min(coldBest, double(timer.nsecsElapsed()) / 1e6);
    }
    out << QString::asprintf("calendar grid paint:              %8.3f ms best, %8.3f ms first (answers held)\n",
                             warmPaint.best, warmPaint.first);
    out << QString::asprintf("calendar grid paint, every day changed: %8.3f ms best\n", coldBest);

    // Course list: rebuild on a completed snapshot, with the list shown.
    CourseListWidget list;
    list.resize(330, 800);
    list.show();
    QCoreApplication::processEvents();
    auto *view = list.findChild<QTreeView *>(QStringLiteral("listView"));
    auto *model = qobject_cast<CourseListModel *>(view->model());
    const Timing rebuild = timeRuns(passes, [] { CourseEngine::instance()->completeSnapshot(); });
    out << QString::asprintf("course list rebuild:              %8.3f ms best, %8.3f ms first\n", rebuild.best,
                             rebuild.first);

    // data() of every role the delegate and the widget read, per course row.
    const QVector<int> roles = {Qt::DisplayRole, Qt::DecorationRole, CourseListModel::IsGroupRole,
                                CourseListModel::SchoolNameRole, CourseListModel::ClassTypeRole,
                                CourseListModel::RoleTagRole, CourseListModel::SchoolIdRole,
                                CourseListModel::CourseIdRole, CourseListModel::ClosedRole};
    const QVector<QModelIndex> rows = childRows(*model);
    const Timing data = timeRuns(passes, [model, &rows, &roles] { timeRowRolesUs(*model, rows, roles); });
    out << QString::asprintf("course list data(), all %d roles: %8.3f us per row best\n", roles.size(),
                             data.best * 1000.0 / rows.size());
    for (int role : roles) {
        const Timing one =
            timeRuns(std::max(1, passes / 4), [model, &rows, role] { timeRowRolesUs(*model, rows, {role}); });
        out << QString::asprintf("  role %3d: %8.3f us\n", role, one.best * 1000.0 / rows.size());
    }

    // One lesson change of one course, until the shown list has taken it in (the signals are
    // direct, so the call returns after the model and the view handled it).
    const Timing refresh = timeRuns(passes, [&round] {
        CourseEngine::instance()->setLessonState(100000 + 5, ++round % 2 ? LessonStateEnded : LessonStateNotStarted);
    });
    const Timing move = timeRuns(passes, [&round] {
        CourseEngine::instance()->setLessonState(MovingLesson, ++round % 2 ? LessonStateEnded : LessonStateInProgress);
    });
    out << QString::asprintf("one lesson change, row refreshed: %8.3f ms best, %8.3f ms first\n", refresh.best,
                             refresh.first);
    out << QString::asprintf("one lesson change, row moved:     %8.3f ms best, %8.3f ms first\n", move.best, move.first);
    out << "(checksum " << g_sink << ")\n";
    return 0;
}
