// Times the dated lesson list of the calendar tab over 10,000 lessons held by the course engine,
// 1,000 of them on the date shown: DateLessonModel::setDate (reset, sort, watch-progress and
// after-class batches), every data role of one lesson row, and one paint of a viewport showing
// 10 lesson rows. Prints the best pass. Run: bench_datelessonlist [passes]

#include "NuvCourseEngine/courseengine.h"
#include "NuvWidgets/nuvtreeview.h"
#include "courseutils/courseutils.h"
#include "datelessonlistwidget/datelessonlistwidget.h"
#include "datelessonmodel/datelessonmodel.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>
#include <QVector>

#include <memory>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

constexpr int LessonCount = 10000;
constexpr int LessonsOnTheDate = 1000;
constexpr int OtherDays = 90;
constexpr int CourseCount = 100;
constexpr quint64 School = 4;
constexpr quint64 Me = 10;
const QDate TheDate(2026, 3, 10);

const QVector<int> AllRoles = {Qt::DisplayRole,
                               Qt::ToolTipRole,
                               Qt::ForegroundRole,
                               DateLessonModel::RoleColorRole,
                               DateLessonModel::LessonRoleRole,
                               DateLessonModel::LessonNameRole,
                               DateLessonModel::TeacherNameRole,
                               DateLessonModel::StartTimeTextRole,
                               DateLessonModel::LengthTextRole,
                               DateLessonModel::TickTextRole,
                               DateLessonModel::ButtonTypesRole,
                               DateLessonModel::EnterEnabledRole,
                               DateLessonModel::ListenerCountRole,
                               DateLessonModel::LessonStateRole,
                               DateLessonModel::SnapshotLessonRole,
                               DateLessonModel::PublicLessonRole,
                               DateLessonModel::PlaybackProgressRole,
                               DateLessonModel::LmsLessonRole,
                               DateLessonModel::LocalRecordRedDotRole};

// Courses and lessons of every kind the rows meet: roles, states, types, recordings, reports,
// teachers known to the course's class group.
void fillEngines()
{
    const NuvTest::EngineFixture fixture(School);
    for (int c = 0; c < CourseCount; ++c) {
        const quint64 courseId = 1000 + c;
        fixture.course(courseId).manager(c % 7 == 0).add();
        NuvTest::ClusterBuilder cluster = fixture.cluster(courseId);
        for (quint64 uid = 20; uid < 30; ++uid)
            cluster.member(uid, QStringLiteral("Teacher %1").arg(uid));
        cluster.add();
    }
    const LessonRole roles[] = {LessonRoleStudent, LessonRoleAuditor, LessonRoleTeacher, LessonRoleAssistant,
                                LessonRoleManager193};
    const quint8 states[] = {LessonStateNotStarted, LessonStateInProgress, LessonStateEnded};
    const qint64 dayStart = QDateTime(TheDate, QTime(7, 0)).toSecsSinceEpoch();
    for (int i = 0; i < LessonCount; ++i) {
        const bool onTheDate = i < LessonsOnTheDate;
        const quint64 courseId = 1000 + i % CourseCount;
        const quint64 lessonId = 200000 + i;
        const int day = onTheDate ? 0 : 1 + i % OtherDays;
        LessonVod vod;
        vod.record = i % 2 == 0;
        vod.recordCamera = i % 5 == 0;
        NuvTest::LessonBuilder lesson = fixture.lesson(courseId, lessonId);
        lesson.state(states[i % 3])
            .role(roles[i % 5])
            .roleInvalid(i % 17 == 0)
            .type(i % 10 == 0 ? ServerProxy::ClassTypePublic : ServerProxy::ClassTypeNormal)
            // Spread over the day, not in id order, so that the sort has work to do.
            .startsAt(dayStart + qint64(day) * 86400 + (i * 7919) % (12 * 3600))
            .teacher(20 + i % 10)
            .vod(vod)
            .listeners({NuvTest::EngineFixture::listener(40 + i % 40, LessonRoleStudent),
                        NuvTest::EngineFixture::listener(20 + i % 10, LessonRoleTeacher)});
        if (i % 4 == 0)
            lesson.studyReport();
        lesson.add(CourseEngine::EnSourceHeld);
        // Watched a moment ago: the loads ask the service for nothing.
        if (vod.record || vod.recordCamera) {
            RecordProgressInfoManager::instance()->updatePlaybackInfo(School, courseId, lessonId,
                                                                      QDateTime::currentDateTime(), i % 101,
                                                                      QString());
        }
    }
}

double timeSetDateMs(DateLessonModel &model)
{
    QElapsedTimer timer;
    timer.start();
    model.setDate(TheDate);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    g_sink += quint64(model.rowCount());
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int passes = app.passes(5);

    signIn(Me);
    // 9:00 on the date, worked out once: the engine asks its clock for every state and tick.
    const qint64 now = QDateTime(TheDate, QTime(9, 0)).toSecsSinceEpoch();
    CourseEngine::instance()->setClock([now] { return now; });
    fillEngines();
    auto page = std::make_unique<QObject>();
    CourseUtils::createInstance(page.get());

    // The list as the calendar tab shows it, tall enough for 10 lesson rows below the header.
    DateLessonListWidget list;
    list.resize(544, 24 + 33 + 10 * 90);
    list.show();
    list.setDate(TheDate);
    settle();
    auto *model = list.findChild<DateLessonModel *>();
    auto *view = list.findChild<NuvTreeView *>(QStringLiteral("view"));
    // Scrolled into the first group so that the viewport holds lesson rows only (10 of them).
    view->verticalScrollBar()->setValue(42);
    settle();

    QVector<QModelIndex> rows = childRows(*model);
    timeRowRolesUs(*model, rows, AllRoles); // warm caches
    timePaintMs(view->viewport(), 5);

    double bestSetDate = 1e12, bestRoles = 1e12, bestPaint = 1e12;
    for (int p = 0; p < passes; ++p) {
        bestSetDate = qMin(bestSetDate, timeSetDateMs(*model));
        settle();
        bestRoles = qMin(bestRoles, timeRowRolesUs(*model, childRows(*model), AllRoles));
        bestPaint = qMin(bestPaint, timePaintMs(view->viewport(), 20));
    }
    rows = childRows(*model);

    QTextStream out(stdout);
    out << "engine lessons: " << LessonCount << ", on the date: " << rows.size() << ", groups: "
        << model->rowCount() << ", roles per row: " << AllRoles.size() << ", passes: " << passes
        << " (best pass)\n";
    out << QString::asprintf("setDate (reset, sort, batches): %8.2f ms   (target <= 30 ms)\n", bestSetDate);
    out << QString::asprintf("all roles of one lesson row:    %8.2f us   (target <= 10 us)\n", bestRoles);
    out << QString::asprintf("paint of a 10-row viewport:     %8.2f ms   (target <= 4 ms)\n", bestPaint);
    out << "per role (us per row):\n";
    for (int role : AllRoles)
        out << QString::asprintf("  role %3d: %8.2f\n", role, timeRowRolesUs(*model, rows, {role}));
    out << "(checksum " << g_sink << ")\n";
    return 0;
}
