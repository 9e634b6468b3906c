// Times the meeting form's edit dialog from its construction to a filled form, with every answer
// the form asks for held by the engines: the lesson's detail, its course, its recording flags and
// its chair and conferees. The dialog is built, handed the meeting (a full edit), the event loop
// runs until the name and the conferee cells show, and the dialog is painted. Prints the first
// pass and the best of the passes. Target: 150 ms.
// Run: bench_meetingedit [passes]

#include "meeting/meetingcreatedialog.h"
#include "meeting/meetingcreatewidget.h"
#include "meeting/meetingiconlistwidget.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>

namespace {

constexpr double TargetMs = 150.0;
constexpr quint64 Me = 4294967297ULL;
constexpr quint64 Company = 9300000000000000017ULL;
constexpr quint64 Course = 8800000000000000601ULL;
constexpr quint64 Lesson = 8800000000000000611ULL;
constexpr int Conferees = 12;
constexpr int FillLimitMs = 5000;

NuvEngine::SnapshotLessonPtr addMeeting()
{
    OrgChartManager::instance()->setSchoolInfos({QSharedPointer<Org::SchoolInfo>::create(Company, "North Company")});
    OrgChartManager::instance()->setDefaultSchoolId(Company);
    NuvTest::EngineFixture fixture(Company);
    fixture.course(Course).name(QStringLiteral("Team meetings")).classType(6).add();
    QList<NuvEngine::LessonListener> listeners{{Me, NuvEngine::LessonRoleTeacher}};
    for (int i = 0; i < Conferees; ++i) {
        const quint64 uid = 5000000000ULL + quint64(i);
        NuvEngine::ContactsEngine::instance()->addUser(
            NuvTest::EngineFixture::user(uid, QStringLiteral("Conferee %1").arg(i), QString(), QStringLiteral("139%1").arg(i)));
        listeners.append({uid, NuvEngine::LessonRoleStudent});
    }
    NuvTest::LessonBuilder lesson = fixture.lesson(Course, Lesson);
    lesson.name(QStringLiteral("Weekly planning"))
        .startsIn(86400)
        .length(3600)
        .type(6)
        .role(NuvEngine::LessonRoleTeacher)
        .teacher(Me)
        .vod(NuvEngine::LessonVod())
        .listeners(listeners);
    lesson.detail().seatCount = 7;
    lesson.detail().secondaryResolutionCode = 3;
    return lesson.add(NuvEngine::CourseEngine::EnSourceHeld);
}

bool filled(MeetingCreateDialog &dialog, MeetingIconListWidget *list)
{
    const auto *name = dialog.createWidget()->findChild<QLineEdit *>(QStringLiteral("nameLineEdit"));
    return name && name->text() == QLatin1String("Weekly planning") && list->meetingItemCount() == Conferees + 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(5);
    QTextStream out(stdout);
    NuvBench::signIn(Me);
    const NuvEngine::SnapshotLessonPtr lesson = addMeeting();
    NuvBench::settle();

    NuvBench::Timing edit;
    for (int pass = 0; pass < passes; ++pass) {
        NuvBench::settle();
        QElapsedTimer timer;
        timer.start();
        MeetingCreateDialog dialog;
        dialog.initData(lesson, 1);
        dialog.show();
        auto *list = dialog.createWidget()->findChild<MeetingIconListWidget *>(QStringLiteral("confereeListWidget"));
        while (!filled(dialog, list) && timer.elapsed() < FillLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QPixmap painted = dialog.grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!filled(dialog, list)) {
            out << "bench_meetingedit: the form was not filled\n";
            return 1;
        }
        edit.add(ms);
        NuvBench::g_sink += quint64(painted.width());
    }
    out << "bench_meetingedit: edit dialog from construction to a filled form (" << Conferees
        << " conferees): first " << QString::number(edit.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(edit.best, 'f', 2) << " ms (target <= " << TargetMs << " ms)\n";
    return 0;
}
