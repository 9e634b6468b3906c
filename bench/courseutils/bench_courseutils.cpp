// Times what a lesson list asks per painted row: CourseModelBase::lessonData for every role of
// every lesson, and the CourseUtils counts, over 10,000 lessons held by the course engine.
// Prints microseconds per lesson. Run: bench_courseutils [passes]

#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "coursemodelbase/coursemodelbase.h"
#include "courseutils/courseutils.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QVector>

#include <iterator>
#include <memory>

using namespace NuvBench;
using namespace NuvEngine;

namespace {

// Prepares lessons, avatars and watch progress in the engines, then fetches a lesson and its info
// for each row before any clock starts. The timing functions walk those rows and feed every answer
// into the shared sink, so the calls cannot be dropped as unused. One untimed round precedes the
// passes, and the breakdown by role is measured after them, in a single walk per role.
constexpr int LessonCount = 10000;
constexpr int CourseCount = 100;
constexpr quint64 School = 3;

// Holds what lessonData takes for a lesson, so that fetching it from the engine stays out of the
// role timings.
struct Row
{
    SnapshotLessonPtr lesson;
    LessonInfoPtr info;
};

const int AllRoles[] = {Qt::DisplayRole,
                        CourseModelBase::StartTimeTextRole,
                        CourseModelBase::LengthTextRole,
                        CourseModelBase::TickTextRole,
                        CourseModelBase::ButtonsRole,
                        CourseModelBase::EnterEnabledRole,
                        CourseModelBase::StudentCountRole,
                        CourseModelBase::LessonStatusRole,
                        CourseModelBase::SnapshotLessonRole,
                        CourseModelBase::WatchProgressRole,
                        CourseModelBase::WhiteboardImageRole,
                        CourseModelBase::ExtraRole,
                        CourseModelBase::TeacherAvatarRole,
                        CourseModelBase::StudyReportEnabledRole,
                        CourseModelBase::AfterClassRoleAllowedRole};

// Courses and lessons of every kind the rows meet: roles, states, types, recordings, reports.
QVector<Row> fillEngine()
{
    CourseEngine *engine = CourseEngine::instance();
    const NuvTest::EngineFixture fixture(School);
    // Taken from the engine's own clock, so the start times are relative to the time the engine
    // goes by.
    const qint64 now = engine->currentSecsSinceEpoch();
    for (int c = 0; c < CourseCount; ++c) {
        fixture.course(1000 + c)
            .classType(c % 10 == 0 ? ServerProxy::ClassTypePublic : ServerProxy::ClassTypeNormal)
            .manager(c % 7 == 0)
            .add();
    }
    const LessonRole roles[] = {LessonRoleStudent, LessonRoleAuditor, LessonRoleTeacher,
                                LessonRoleAssistant};
    const quint8 states[] = {LessonStateNotStarted, LessonStateInProgress, LessonStateEnded};
    for (int i = 0; i < LessonCount; ++i) {
        // 100 is a multiple of both 4 and 10, so all lessons of a course share one role, and
        // public lessons fall exactly into the public courses. Lesson 110 belongs to course 1010,
        // and both are public.
        const quint64 courseId = 1000 + i % CourseCount;
        const quint64 lessonId = 100000 + i;
        LessonVod vod;
        vod.record = i % 2 == 0;
        vod.recordCamera = i % 5 == 0;
        NuvTest::LessonBuilder lesson = fixture.lesson(courseId, lessonId);
        // States repeat every 3 lessons and roles every 4, so any 12 lessons in a row cover each
        // pairing. Teacher ids run from 10 to 59 and match the teacher listener of the same
        // lesson. The two students are 40 ids apart, so they are never the same user.
        lesson.type(i % 10 == 0 ? ServerProxy::ClassTypePublic : ServerProxy::ClassTypeNormal)
            .state(states[i % 3])
            .role(roles[i % 4])
            .roleInvalid(i % 13 == 0)
            .startsAt(now + (i % 3 - 1) * 3600 + i)
            .teacher(10 + i % 50)
            .attribute(i % 2 ? LessonInfo::AttributeMayInvite : 0)
            .vod(vod)
            .listeners({NuvTest::EngineFixture::listener(20 + i % 40, LessonRoleStudent),
                        NuvTest::EngineFixture::listener(60 + i % 40, LessonRoleStudent),
                        NuvTest::EngineFixture::listener(10 + i % 50, LessonRoleTeacher)})
            .inClassroom(i % 30);
        // Indexes divisible by 4 also have the student role, so the reports all belong to lessons
        // the user attends as a student.
        if (i % 4 == 0)
            lesson.studyReport();
        // The builder's settings have to be complete here, since this call hands the lesson to the
        // engine.
        lesson.add(CourseEngine::EnSourceHeld);
        if (i % 3 == 0) {
            RecordProgressInfoManager::instance()->updatePlaybackInfo(
                School, courseId, lessonId, QDateTime(), i % 101, QString());
        }
    }
    // Covers exactly the teacher ids used above, 10 to 59, so each lesson's teacher has an avatar
    // set.
    for (quint64 uid = 10; uid < 60; ++uid) {
        QPixmap avatar(64, 64);
        avatar.fill(QColor::fromHsv(int(uid * 7 % 360), 200, 200));
        AvatarManager::instance()->setUserAvatar(uid, avatar);
    }

    QVector<Row> rows;
    rows.reserve(LessonCount);
    // Runs after all lessons have been added. Calling result() waits for the info, so no row
    // starts the timings with an unfinished request.
    for (int i = 0; i < LessonCount; ++i) {
        const SnapshotLessonPtr lesson = engine->snapshotLesson(100000 + i);
        rows.append({lesson, engine->getLessonInfo(lesson).result()});
    }
    return rows;
}

// Each row is asked for all its roles before the next one, as a painted list does. Nanoseconds
// become microseconds and are then shared among the rows: 200 ms over 10,000 rows gives 20 us per
// lesson.
double timeRoles(const CourseModelBase &model, const QVector<Row> &rows)
{
    QElapsedTimer timer;
    timer.start();
    for (const Row &row : rows) {
        for (int role : AllRoles) {
            const QVariant value = model.lessonData(row.lesson, row.info, QVariant(), role, 1.0);
            g_sink += value.isValid() ? 1 : 0;
        }
    }
    return double(timer.nsecsElapsed()) / 1000.0 / rows.size();
}

// Passes only the ids, not the lesson already held, so whatever CourseUtils needs to find the
// lesson is part of the time.
double timeCounts(CourseUtils *utils, const QVector<Row> &rows)
{
    QElapsedTimer timer;
    timer.start();
    for (const Row &row : rows) {
        const SnapshotLesson &l = *row.lesson;
        g_sink += quint64(utils->studentCount(l.schoolId, l.courseId, l.lessonId));
        g_sink += quint64(utils->listenerCount(l.schoolId, l.courseId, l.lessonId));
        g_sink += quint64(utils->inClassroomCount(l.schoolId, l.courseId, l.lessonId));
    }
    return double(timer.nsecsElapsed()) / 1000.0 / rows.size();
}

// Walks all rows once for a single role. The cost of the loop and of reaching each row is
// therefore counted again for every role, and the printed roles need not add up to the figure for
// all of them.
double timeOneRole(const CourseModelBase &model, const QVector<Row> &rows, int role)
{
    QElapsedTimer timer;
    timer.start();
    for (const Row &row : rows)
        g_sink += model.lessonData(row.lesson, row.info, QVariant(), role, 1.0).isValid() ? 1 : 0;
    return double(timer.nsecsElapsed()) / 1000.0 / rows.size();
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int passes = app.passes(5);

    // User 10 is also the teacher of every lesson whose index is a multiple of 50.
    signIn(10);
    const QVector<Row> rows = fillEngine();

    auto page = std::make_unique<QObject>();
    // Has to come before instance() is asked for. The parent object is declared before the model
    // and so outlives it.
    CourseUtils::createInstance(page.get());
    CourseUtils *utils = CourseUtils::instance();
    CourseModelBase model;

    // One pass to warm caches (the avatar manager, the engine's hash tables).
    timeRoles(model, rows);
    timeCounts(utils, rows);

    double bestRoles = 1e12;
    double bestCounts = 1e12;
    for (int p = 0; p < passes; ++p) {
        // The two minimums are kept apart and may come from different passes.
        bestRoles = qMin(bestRoles, timeRoles(model, rows));
        bestCounts = qMin(bestCounts, timeCounts(utils, rows));
    }

    QTextStream out(stdout);
    out << "lessons: " << rows.size() << ", roles per lesson: " << int(std::size(AllRoles))
        << ", passes: " << passes << " (best pass)\n";
    out << QString::asprintf("lessonData, all roles:  %8.2f us per lesson\n", bestRoles);
    out << QString::asprintf("CourseUtils counts:     %8.2f us per lesson\n", bestCounts);
    // A sum of two separate minimums, so it can be lower than any one pass really took.
    out << QString::asprintf("together:               %8.2f us per lesson\n", bestRoles + bestCounts);
    out << "per role:\n";
    for (int role : AllRoles)
        out << QString::asprintf("  role %3d: %8.2f us\n", role, timeOneRole(model, rows, role));
    out << "(checksum " << g_sink << ")\n";
    return 0;
}
