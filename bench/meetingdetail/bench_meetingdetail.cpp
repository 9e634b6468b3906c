// Times the meeting detail as its chair feels it, over records the engines hold: the detail of a
// meeting with 250 conferees opened from the lesson lists until its rows and lists are filled, the
// course's student number has come from the local web service, the dialog is fitted and painted;
// then a conferee's removal from the press on his badge until the service's answer has rebuilt
// the list of the others and the dialog is painted again. Prints the first pass and the best of
// the passes. Targets: 150 ms for the detail, 100 ms for the removal.
// Run: bench_meetingdetail [passes]

#include "meeting/meetingdetaildialog.h"
#include "meeting/meetingdetailwidget.h"
#include "meeting/meetingiconlistwidget.h"
#include "meeting/meetingiconlistwidgetitem.h"
#include "meeting/meetingiconlistwidgetrenderitem.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTextStream>

using namespace NuvEngine;

namespace {

constexpr double OpenTargetMs = 150.0;
constexpr double RemovalTargetMs = 100.0;
constexpr int Conferees = 250;
constexpr quint64 School = 18446744073709551557ULL;
constexpr quint64 Course = 9007199254740993ULL;
constexpr quint64 Lesson = 18446744073709551001ULL;
constexpr quint64 Me = 9007199254740995ULL;
constexpr quint64 FirstConferee = 1000;
// A reply that does not come in this time is a failure of the run, not a figure.
constexpr int ReplyLimitMs = 5000;

SnapshotLessonPtr addMeeting(const NuvTest::EngineFixture &fixture)
{
    QList<LessonListener> listeners{NuvTest::EngineFixture::listener(Me, LessonRoleTeacher)};
    ContactsEngine *contacts = ContactsEngine::instance();
    for (int i = 0; i < Conferees; ++i) {
        const quint64 uid = FirstConferee + quint64(i);
        contacts->addUser(NuvTest::EngineFixture::user(uid, QStringLiteral("Conferee with a long name %1").arg(i)));
        listeners.append(NuvTest::EngineFixture::listener(uid, LessonRoleStudent));
    }
    return fixture.lesson(Course, Lesson)
        .name(QStringLiteral("Board meeting"))
        .type(ServerProxy::ClassTypeMeeting)
        .startsIn(7200)
        .role(LessonRoleTeacher)
        .listeners(listeners)
        .add(CourseEngine::EnSourceHeld);
}

// Turns the event loop until done says so, for at most ReplyLimitMs.
bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > ReplyLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pressBadge(MeetingIconListWidgetItem *cell)
{
    MeetingIconListWidgetRenderItem *render = cell->renderItem();
    const int half = QPixmap(QStringLiteral(":/image/btn_del.png")).width() / 2;
    const int side = render->height() - half;
    const QPoint at((render->width() - side) / 2 + side, half);
    QMouseEvent press(QEvent::MouseButtonPress, at, render->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(render, &press);
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(5);
    QTextStream out(stdout);

    LocalWebService service;
    if (!service.start())
        return 1;
    WebRoutes::registerWebApiRoutes(service);
    service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getCourseStudentNum"),
                     WebReply::ok(QJsonObject{{"num", QString::number(Conferees + 10)}}));
    NuvTest::pointEnginesAt(service, NuvTest::WebApiBaseUrl | NuvTest::WebBaseUrl);
    NuvTest::EngineFixture fixture(School);
    NuvBench::signIn(Me);
    fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    fixture.course(Course).classType(ServerProxy::ClassTypeMeeting).add();

    QWidget host;
    host.resize(1000, 1000);
    host.show();
    NuvBench::Timing open;
    NuvBench::Timing removal;
    for (int pass = 0; pass < passes; ++pass) {
        const SnapshotLessonPtr lesson = addMeeting(fixture);
        NuvBench::settle();

        QElapsedTimer timer;
        timer.start();
        QPointer<MeetingDetailDialog> dialog = new MeetingDetailDialog(&host);
        dialog->initData(lesson);
        dialog->show();
        auto *spinner = dialog->findChild<WaitingSpinnerWidget *>();
        auto *list = dialog->findChild<MeetingIconListWidget *>(QStringLiteral("confereeList"));
        const bool filled = spinUntil([&] { return list->meetingItemCount() == Conferees + 1 && !spinner->isSpinning(); });
        QPixmap painted = dialog->grab();
        open.add(timer.nsecsElapsed() / 1e6);
        if (!filled) {
            out << "bench_meetingdetail: the detail was not filled\n";
            return 1;
        }
        NuvBench::g_sink += quint64(painted.height());

        NuvBench::settle();
        timer.restart();
        pressBadge(list->meetingItems().at(1));
        const bool rebuilt = spinUntil([&] { return list->meetingItemCount() == Conferees && !spinner->isSpinning(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        painted = dialog->grab();
        removal.add(timer.nsecsElapsed() / 1e6);
        if (!rebuilt) {
            out << "bench_meetingdetail: the removal did not rebuild the list\n";
            return 1;
        }
        NuvBench::g_sink += quint64(painted.height());
        delete dialog.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    out << "bench_meetingdetail: detail of a meeting with " << Conferees
        << " conferees opened, filled (student number from the local service), fitted and painted: first "
        << QString::number(open.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(open.best, 'f', 2) << " ms (target <= " << OpenTargetMs << " ms)\n";
    out << "bench_meetingdetail: a conferee removed, from the press on his badge to the list rebuilt and "
           "painted: first "
        << QString::number(removal.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(removal.best, 'f', 2) << " ms (target <= " << RemovalTargetMs << " ms)\n";
    return open.best <= OpenTargetMs && removal.best <= RemovalTargetMs ? 0 : 2;
}
