// Times the course main page over 1,000 courses and 10,000 lessons held by the course engine:
// from construction to the first full frame (built, shown, every visible page painted), and one
// switch of tabs by a click until the new page is painted. Run: bench_coursemain [passes]

#include "coursemainwidget/coursemainwidget.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

// Fills the engine once and then builds a new page in each pass, so construction is measured every
// time while the data stays the same. The same page then receives two clicks, each timed until a
// grab has painted the result, and is destroyed before the next pass starts. Since a grab renders
// the whole page synchronously, the figures include the painting and not only the request for it.
constexpr int CourseCount = 1000;
constexpr int LessonCount = 10000;
constexpr int ShownDays = 42;
constexpr quint64 School = 3;
constexpr quint64 Me = 10;

// The lessons fall on the 42 days around today, so that the calendar and today's list are full.
void fillEngine()
{
    const NuvTest::EngineFixture fixture(School);
    fixture.addSchool(QStringLiteral("Bench School"), CourseEngine::EnSourceHeld);
    const int types[] = {ServerProxy::ClassTypeNormal, ServerProxy::ClassTypePublic, ServerProxy::ClassTypeMeeting,
                         ServerProxy::ClassTypeDoubleTeacher, 7, 8};
    for (int c = 0; c < CourseCount; ++c) {
        // The multiplication scatters the numbers, so name order differs from id order: course 3
        // is named "Course D 757", as 3 * 7919 is 23757.
        fixture.course(1000 + c)
            .name(QStringLiteral("Course %1 %2").arg(QChar('A' + c % 26)).arg(c * 7919 % CourseCount))
            .classType(types[c % 6])
            .add();
    }
    // The range runs from 21 days before today to 20 days after it, and lessons with i % 42 equal
    // to 21 fall on today.
    const QDate first = QDate::currentDate().addDays(-ShownDays / 2);
    const quint8 states[] = {LessonStateNotStarted, LessonStateInProgress, LessonStateEnded, LessonStateEnded};
    const LessonRole roles[] = {LessonRoleStudent, LessonRoleTeacher, LessonRoleAssistant, LessonRoleAuditor};
    for (int i = 0; i < LessonCount; ++i) {
        const int c = i % CourseCount;
        // A course's ten lessons are 1000 indexes apart. As 1000 is a multiple of 4, they all
        // share one state, while the role changes from one to the next: lessons 5, 1005 and 2005
        // are in progress, as student, teacher and assistant.
        fixture.lesson(1000 + c, 100000 + i)
            .type(types[c % 6])
            .state(states[i % 4])
            .role(roles[i / CourseCount % 4])
            .startsAt(QDateTime(first.addDays(i % ShownDays), QTime(8 + i % 12, 0)).toSecsSinceEpoch())
            .add(CourseEngine::EnSourceHeld);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int passes = app.passes(10);
    signIn(Me);
    fillEngine();

    QTextStream out(stdout);
    out << "courses: " << CourseCount << ", lessons: " << LessonCount << ", passes: " << passes << "\n";

    Timing build;
    double switchBest = 1e12, switchFirst = 0;
    for (int p = 0; p < passes; ++p) {
        QElapsedTimer timer;
        // Started before the constructor, so building the child widgets counts towards the first
        // frame.
        timer.start();
        auto page = std::make_unique<CourseMainWidget>();
        page->resize(1280, 760);
        page->show();
        QCoreApplication::processEvents();
        g_sink += quint64(page->grab().width()); // the first full frame
        build.add(double(timer.nsecsElapsed()) / 1e6);

        auto *all = page->findChild<QAbstractButton *>(QStringLiteral("btn_all"));
        auto *calendar = page->findChild<QAbstractButton *>(QStringLiteral("btn_calendar"));
        // Going to btn_all and back to btn_calendar makes both clicks real switches when the page
        // opens on the calendar.
        for (QAbstractButton *target : {all, calendar}) {
            timer.restart();
            QTest::mouseClick(target, Qt::LeftButton);
            QCoreApplication::processEvents();
            g_sink += quint64(page->grab().width());
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            // Only the very first click of the run is kept apart as the first figure. All others
            // compete for the best one, so even a run of one pass has both.
            if (p == 0 && target == all)
                switchFirst = ms;
            else
                switchBest = std::min(switchBest, ms);
        }
        // The teardown and the events it leaves are dealt with here, outside both timings, so they
        // do not count in the next pass's build.
        page.reset();
        QCoreApplication::processEvents();
        NuvTrack::instance()->clear();
    }
    out << QString::asprintf("built and shown to the first frame: %8.2f ms best, %8.2f ms first (target <= 150 ms)\n",
                             build.best, build.first);
    out << QString::asprintf("tab switch to the painted page:     %8.2f ms best, %8.2f ms first (target <= 16 ms)\n",
                             switchBest, switchFirst);
    // The sink depends on every grab, and printing even its last digit keeps that work observable.
    out << "(sink " << (g_sink % 10) << ")\n";
    return 0;
}
