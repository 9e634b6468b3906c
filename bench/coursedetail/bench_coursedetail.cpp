// Times the course detail page on a course of 500 lessons: setCourse of the page (the tree
// rebuilt and its fills asked for), data() of every role of every row, and a paint of the tree's
// viewport holding six lesson cards. Prints the best of some passes.
// Run: bench_coursedetail [passes]

#include "NuvCourseEngine/courseengine.h"
#include "NuvWidgets/nuvtreeview.h"
#include "coursedetailmodel/coursedetailmodel.h"
#include "coursedetailwidget/coursedetailwidget.h"
#include "courseutils/courseutils.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>
#include <memory>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

// Fills the process-wide engine once, then keeps a single shown page and calls setCourse on it
// again in each pass. Sign-in, the fixed clock and the CourseUtils instance are set up before the
// lessons are added and the page is built. One untimed round of every step comes first, so the
// passes measure a page that has already loaded and painted. In each pass the rebuild is timed
// first, since the row reads and the paint work on the tree it leaves behind.
constexpr int LessonCount = 500;
constexpr quint64 School = 3;
constexpr quint64 Course = 0x7000000000000070ULL;
constexpr quint64 Me = 0x7000000000000021ULL;
// Both the lesson start times and the engine's clock come from this value, so each lesson keeps
// its distance from the present whenever the benchmark runs.
constexpr qint64 Now = 1773100000;

// The size of this list is also the divisor of the per-call figure, so a role added here raises
// the time per row and leaves the time per call comparable.
const QVector<int> AllRoles = {Qt::DisplayRole,
                               Qt::ToolTipRole,
                               CourseDetailModel::TeacherNameRole,
                               CourseDetailModel::IndexRole,
                               CourseDetailModel::StartTimeRole,
                               CourseDetailModel::LengthRole,
                               CourseDetailModel::TickRole,
                               CourseDetailModel::ButtonTypesRole,
                               CourseDetailModel::EnterEnabledRole,
                               CourseDetailModel::StudentCountRole,
                               CourseDetailModel::LessonStatusRole,
                               CourseDetailModel::SnapshotLessonRole,
                               CourseDetailModel::PlaybackProgressRole,
                               CourseDetailModel::LmsLessonRole,
                               CourseDetailModel::LocalRecordRedDotRole};

// Ended lessons with reports, recordings and courseware; some running; the rest ahead.
void fillEngine()
{
    const NuvTest::EngineFixture fixture(School);
    fixture.course(Course).add();
    fixture.cluster(Course).member(77, QStringLiteral("Ms Hart")).add();
    for (int i = 0; i < LessonCount; ++i) {
        const quint64 id = 100000 + quint64(i);
        NuvTest::LessonBuilder lesson = fixture.lesson(Course, id);
        // The student changes with i % 40, giving ids 1000 to 1039 over the course, while the
        // teacher listener 2000 is the same in each lesson.
        lesson.teacher(77).listeners({NuvTest::EngineFixture::listener(1000 + quint64(i % 40), LessonRoleStudent),
                                      NuvTest::EngineFixture::listener(2000, LessonRoleTeacher)});
        // Indexes 0 to 399 have ended, 400 to 404 are running and 405 to 499 lie ahead: 400, 5 and
        // 95 lessons.
        if (i < 400) {
            LessonVod recorded;
            recorded.record = i % 2 == 0;
            // Ended lessons are one day apart: index 0 started 400 days before Now and index 399
            // one day before. The different divisors for report, attribute and recording mix the
            // combinations, so index 0 has all three and index 1 none.
            lesson.state(LessonStateEnded).startsAt(Now - (400 - i) * 86400).studyReport(i % 3 == 0)
                .attribute(i % 5 == 0 ? LessonInfo::AttributeKeJianBanShu : 0).vod(recorded);
        } else if (i < 405) {
            lesson.state(LessonStateInProgress).startsAt(Now - 600).role(LessonRoleTeacher);
        } else {
            // Index 405 starts one day ahead and index 499 starts 95 days ahead, with the role
            // alternating between odd and even indexes.
            lesson.startsAt(Now + (i - 404) * 86400).role(i % 2 ? LessonRoleTeacher : LessonRoleStudent);
        }
        lesson.add(CourseEngine::EnSourceHeld);
        // Progress runs through 0 to 100 and starts over: index 100 gets 100, index 101 gets 0.
        if (i < 400)
            RecordProgressInfoManager::instance()->updatePlaybackInfo(School, Course, id, QDateTime::currentDateTime(),
                                                                      i % 101, QString());
    }
}

// The clock stops as soon as setCourse returns. Work left to the event loop runs in the caller's
// settle() and is not part of the figure.
double timeSetCourseMs(CourseDetailWidget &page)
{
    QElapsedTimer timer;
    timer.start();
    page.setCourse(School, Course);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int passes = app.passes(5);

    signIn(Me);
    CourseEngine::instance()->setClock([] { return Now; });
    // Declared before the page, so it is destroyed after it, and the CourseUtils instance parented
    // to it is there for the page's whole life.
    auto owner = std::make_unique<QObject>();
    CourseUtils::createInstance(owner.get());
    fillEngine();

    CourseDetailWidget page;
    page.setObjectName(QLatin1String(CourseDetailWidget::MainPageObjectName));
    page.resize(705, 590);
    page.show();
    page.setCourse(School, Course);
    settle();
    auto *view = page.findChild<NuvTreeView *>(QStringLiteral("treeView"));
    auto *model = page.findChild<CourseDetailModel *>();
    // Into the closed group, so that the viewport holds lesson cards (ended ones, with icons).
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 2000);
    settle();
    // The results of this round are dropped; it only takes the first-use costs out of the passes.
    timeRowRolesUs(*model, childRows(*model), AllRoles);
    timePaintMs(view->viewport(), 5);

    // Larger than any real time, so the first pass replaces it.
    double bestSet = 1e12, bestRoles = 1e12, bestPaint = 1e12;
    for (int p = 0; p < passes; ++p) {
        bestSet = qMin(bestSet, timeSetCourseMs(page));
        // The scroll position is computed from the scroll bar's maximum, so pending work of the
        // rebuild has to finish before that is read.
        settle();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 2000);
        // The rows are collected anew in each pass, because model indexes must not be kept across
        // a rebuild.
        bestRoles = qMin(bestRoles, timeRowRolesUs(*model, childRows(*model), AllRoles));
        bestPaint = qMin(bestPaint, timePaintMs(view->viewport(), 20));
    }
    const QVector<QModelIndex> all = childRows(*model);
    const int rows = all.size();
    int cards = 0;
    // A card cut by the viewport's edge counts as shown. A row with an empty rectangle intersects
    // nothing and adds 0.
    for (const QModelIndex &row : all)
        cards += view->visualRect(row).intersects(view->viewport()->rect()) ? 1 : 0;
    std::printf("course detail, %d lessons (%d rows shown):\n", LessonCount, rows);
    std::printf("  setCourse of the page:        %8.2f ms  (target <= 20 ms)\n", bestSet);
    std::printf("  data(), all %d roles, per row: %8.2f us  (target <= 10 us)\n", AllRoles.size(), bestRoles);
    // With 15 roles, 30 us per row is printed as 2 us per call.
    std::printf("  data(), per role call:        %8.2f us\n", bestRoles / AllRoles.size());
    std::printf("  viewport paint (%dx%d, %d cards): %5.2f ms  (target <= 4 ms)\n", view->viewport()->width(),
                view->viewport()->height(), cards, bestPaint);
    // The variable holds the path of the picture to write. It is saved after the last timing, so
    // it cannot affect the figures.
    if (qEnvironmentVariableIsSet("BENCH_COURSEDETAIL_PICTURE"))
        view->viewport()->grab().save(qEnvironmentVariable("BENCH_COURSEDETAIL_PICTURE"));
    std::printf("(sink %llu)\n", static_cast<unsigned long long>(g_sink));
    return 0;
}
