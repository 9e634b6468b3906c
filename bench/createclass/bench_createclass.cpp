// Times the students step of the create-class form for a course of 3,000 members (2,900
// students, 100 teachers and assistants, each with a user record): initializeStudents, which
// builds the student names and the student picker's entry, plus setStudents with the all flag.
// The model has loaded its data through the engines first, as a form does. Prints the first pass
// and the best of the passes in milliseconds. Target: 50 ms.
// Run: bench_createclass [passes]

#include "Model/CreateClassModel/createclassservicemodel.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

namespace {

// Fills the engines once, then loads a new model for each pass outside the clock and times only
// the two student calls on it. A new model is needed because those calls change it, and a second
// run on the same one would not start from the same state. The exit code carries the outcome: 0
// when the best pass meets the target, 2 when it does not, 1 when a model's data never arrives.
constexpr quint64 School = 5;
constexpr quint64 Course = 9007199254740993ULL;
constexpr quint64 Me = 4294967297ULL;
constexpr quint64 FirstMember = 4294968000ULL;
constexpr int MemberCount = 3000;
constexpr int StaffCount = 100;

void fillEngines()
{
    using NuvEngine::ClusterMemberInfo;
    const NuvTest::EngineFixture fixture(School);
    NuvBench::signIn(Me);
    fixture.addSchool(QStringLiteral("School"), NuvEngine::CourseEngine::EnSourceHeld);
    fixture.course(Course).name(QStringLiteral("Maths")).add();
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(School, QJsonObject {{"schoolServiceVersion", 2}}));
    // The signed-in user joins the group as its teacher on top of the 3,000 generated members.
    NuvTest::ClusterBuilder group = fixture.cluster(Course, Me);
    group.member(Me, QStringLiteral("Me"), ClusterMemberInfo::IdentityTop, ClusterMemberInfo::LessonIdentityTeacher);
    for (int i = 0; i < MemberCount; ++i) {
        // Ids are 7 apart, so they are not consecutive: member 2 gets 4294968014. The cast keeps
        // the arithmetic in 64 bits.
        const quint64 uid = FirstMember + static_cast<quint64>(i) * 7;
        const bool staff = i < StaffCount;
        // The first 100 members are assistants. The other 2,900 alternate, odd indexes as students
        // and even ones as auditors, 1,450 of each.
        group.member(uid, QStringLiteral("Member %1").arg(i), ClusterMemberInfo::IdentityNone,
                     staff ? ClusterMemberInfo::LessonIdentityAssistant
                           : (i % 2 ? ClusterMemberInfo::LessonIdentityStudent
                                    : ClusterMemberInfo::LessonIdentityAuditor));
        // The index is padded to four digits, so the numbers are unique and equally long: member
        // 42 gets 13800000042.
        NuvEngine::ContactsEngine::instance()->addUser(
            NuvTest::EngineFixture::user(uid, QStringLiteral("Member %1").arg(i), QString(),
                                         QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0'))));
    }
    group.add();
}

std::unique_ptr<CreateClassServiceModel> loadedModel()
{
    auto model = std::make_unique<CreateClassServiceModel>();
    model->initByEditContext(School, Course, 0, 0, true, false, EnClassStatusNone, false, 0);
    const QFuture<void> ready = model->getDataReadyFuture();
    QElapsedTimer wait;
    wait.start();
    // Data may arrive through this thread's event loop, so waiting on the future without running
    // events could block for good. After 10 seconds the wait is given up.
    while (!ready.isFinished() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Null tells main that loading timed out, which ends the run instead of timing a half-loaded
    // model.
    return ready.isFinished() ? std::move(model) : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(20);
    QTextStream out(stdout);
    fillEngines();

    NuvBench::Timing timing;
    int students = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const std::unique_ptr<CreateClassServiceModel> model = loadedModel();
        if (!model) {
            out << "bench_createclass: the model's data did not arrive\n";
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        // The names and the picker's entry are built first, so that the all flag in the next call
        // applies to a filled list.
        model->initializeStudents();
        model->setStudents({}, true);
        timing.add(timer.nsecsElapsed() / 1e6);
        // Read after the time is taken. The printed count shows whether the passes worked on the
        // expected students.
        students = model->getStudents().size();
    }
    out << "bench_createclass: " << MemberCount << " members, " << students
        << " students: initializeStudents + setStudents(all) first " << QString::number(timing.first, 'f', 2)
        << " ms, best of " << passes << " " << QString::number(timing.best, 'f', 2) << " ms (target <= 50 ms)\n";
    return timing.best <= 50.0 ? 0 : 2;
}
