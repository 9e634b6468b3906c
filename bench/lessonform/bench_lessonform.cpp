// Times the edit-lesson form as the lesson detail dialog opens it: the container with its lesson
// body and bottom bar, the model and the view model made by the factory, shown, ready and filled
// from the engines (data in memory) up to the presenter's "done fill data to view"; then one
// keystroke in the lesson-name field, handled and painted. Prints the first pass and the best of
// the passes. Targets: 150 ms for the form on the first pass, 2 ms for a keystroke.
// Run: bench_lessonform [passes]

#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "lessoneditbase/lessonformwindows.h"
#include "lmscreatekejieview/lmscreatekejieviewnew.h"

#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

constexpr double FormTargetMs = 150.0;
constexpr double KeyTargetMs = 2.0;
constexpr int Keystrokes = 40;
constexpr int WaitLimitMs = 5000;
constexpr int NotStarted = 1;

const quint64 School = 7001;
const quint64 Course = 7002;
const quint64 Lesson = 7003;
const quint64 Me = 7004;

void fillEngines()
{
    using namespace NuvEngine;
    NuvTest::EngineFixture fixture(School);
    NuvBench::signIn(Me);
    fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    fixture.course(Course).name(QStringLiteral("Maths")).add();
    NuvTest::ClusterBuilder cluster = fixture.cluster(Course, Me);
    cluster.member(Me, QStringLiteral("Ms Rivera"), ClusterMemberInfo::IdentityTop,
                   ClusterMemberInfo::LessonIdentityTeacher);
    for (quint64 uid = 100; uid < 130; ++uid)
        cluster.member(uid, QStringLiteral("Student %1").arg(uid));
    cluster.add();
    fixture.lesson(Course, Lesson)
        .name(QStringLiteral("Fractions"))
        .startsIn(3 * 3600)
        .role(LessonRoleTeacher)
        .teacher(Me)
        .add(CourseEngine::EnSourceHeld);
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(School, QJsonObject{{"allowClientAddClass", true}}));
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(10);
    QTextStream out(stdout);
    fillEngines();
    const NuvEngine::SnapshotLessonPtr lesson = NuvEngine::CourseEngine::instance()->snapshotLesson(Lesson);

    NuvBench::Timing form;
    NuvBench::KeystrokeRuns keystroke(Keystrokes);
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<LMSCreateKeJieViewNew> view(createLmsEditLessonView(lesson, NotStarted, nullptr));
        view->resize(578, 720);
        view->show();
        auto *model = view->findChild<LMSCreateKeJieModel *>();
        while (!(model->isViewFilled() && view->getUIInitializedFuture().isFinished())
               && timer.elapsed() < WaitLimitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (!model->isViewFilled()) {
            out << "bench_lessonform: the form was not filled\n";
            return 1;
        }
        view->repaint();
        form.add(timer.nsecsElapsed() / 1e6);

        keystroke.time(view->findChild<NuvCustomLineEditWithTip *>(QStringLiteral("lineEditCourseName")));
    }
    out << "bench_lessonform: edit form made, shown, ready and filled: first " << QString::number(form.first, 'f', 2)
        << " ms, best of " << passes << " " << QString::number(form.best, 'f', 2) << " ms (target <= "
        << FormTargetMs << " ms on the first pass)\n";
    out << "bench_lessonform: " << keystroke.figures(KeyTargetMs) << "\n";
    return form.first <= FormTargetMs && keystroke.mean.best <= KeyTargetMs ? 0 : 2;
}
