// Times the public lesson detail as a user feels it, over records the engines hold: the popup
// opened (built and first filled), a lesson of 500 students until its list is filled and
// sorted, the share dialog from the click until it shows, the WeChat QR popup of a
// 219-character link built and shown, and the enter click of a search hit whose refreshing search
// never answers (bounded by its 2000 ms timer, the GUI thread turning throughout).
// Run: bench_publiclessondetail [passes]

#include "lessoneditbase/cstudentlistmodel.h"
#include "lessoneditbase/cstudentlistwidget.h"
#include "publiclessondetaildialog/publiclessondetaildialog.h"
#include "sharepopups/weixinsharedwidget.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvCommon/publiccoursejoinwidget.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodaltestresponder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using namespace NuvEngine;

namespace {

constexpr int StudentCount = 500;
constexpr quint64 School = 3;
constexpr quint64 Course = 30;
constexpr quint64 SmallLesson = 300;
constexpr quint64 LargeLesson = 301;
constexpr quint64 SharedLesson = 302;
constexpr int ShareableLessonType = 3;
constexpr quint64 Me = 10;

// Opens the popup of the lesson and waits until it shows the lesson's name and its students.
double openMs(const SnapshotLessonPtr &lesson, int students, QString *sortedFirst)
{
    QElapsedTimer timer;
    timer.start();
    QWidget *dialog = PublicLessonDetailDialog::createDetailDialog(lesson, nullptr);
    dialog->show();
    auto *name = dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"));
    auto *view = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentListWidget"));
    while (name->text().isEmpty() || view->model()->rowCount() < students)
        QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    *sortedFirst = view->model()->index(0, 0).data(CStudentListModel::NameRole).toString();
    delete dialog;
    return ms;
}

// From the click on the class-link button of an open popup until the share dialog shows its join
// widget (the responder answers the dialog as soon as it is up).
double shareDialogMs(const SnapshotLessonPtr &lesson)
{
    QWidget *dialog = PublicLessonDetailDialog::createDetailDialog(lesson, nullptr);
    dialog->show();
    auto *detail = qobject_cast<PublicLessonDetailDialog *>(dialog);
    while (detail->isLoading())
        QCoreApplication::processEvents();
    NuvBench::settle();
    QWidget *row = dialog->findChild<QWidget *>(QStringLiteral("bottomSharedButtonWidget"));
    QPushButton *link = row->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly).value(1);
    NuvModalTestResponder responder;
    double ms = -1;
    QElapsedTimer timer;
    responder.setAnswerFunc([&](QDialog *shown) {
        auto *frame = qobject_cast<NuvCustomNormalDialog *>(shown);
        if (frame && qobject_cast<PublicCourseJoinWidget *>(frame->centerWidget()) && frame->isVisible())
            ms = timer.nsecsElapsed() / 1e6;
        return int(QDialog::Rejected);
    });
    timer.start();
    link->click();
    while (ms < 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    delete dialog;
    return ms;
}

// The QR popup of the link built (code and form) and shown.
double qrPopupMs(const QString &link)
{
    QElapsedTimer timer;
    timer.start();
    auto *popup = new WeixinSharedWidget(nullptr, link, QString());
    popup->show();
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    NuvBench::g_sink += quint64(popup->findChild<QLabel *>(QStringLiteral("qrCodeLabel"))->pixmap(Qt::ReturnByValue).width());
    delete popup;
    return ms;
}

struct EnterWait
{
    double clickMs = 0;
    double longestPauseMs = 0;
    double enteredMs = 0;
};

// Clicks enter on a registered search hit that can be entered while the refreshing search is
// held: the click returns at once and the dialog enters when the timer gives up.
EnterWait enterWait(const PublicCourseSearchResult &hit)
{
    CourseEngine::instance()->fetchGate()->setHeld(true, CourseEngine::EnFetchSearch);
    QWidget *dialog = PublicLessonDetailDialog::createDetailDialog(hit, nullptr);
    dialog->show();
    bool entered = false;
    const QMetaObject::Connection connection = QObject::connect(
        ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom, [&entered] { entered = true; });
    EnterWait wait;
    QElapsedTimer turns;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        wait.longestPauseMs = std::max(wait.longestPauseMs, turns.nsecsElapsed() / 1e6);
        turns.restart();
    });
    ticker.start(5);
    QElapsedTimer timer;
    timer.start();
    turns.start();
    dialog->findChild<QPushButton *>(QStringLiteral("enterButton"))->click();
    wait.clickMs = timer.nsecsElapsed() / 1e6;
    while (!entered && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    wait.enteredMs = entered ? timer.nsecsElapsed() / 1e6 : -1;
    QObject::disconnect(connection);
    delete dialog;
    CourseEngine::instance()->fetchGate()->setHeld(false);
    return wait;
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(20);

    // The dialog asks for the user's schools: a local service answers, as the client's would.
    LocalWebService service;
    if (!service.start())
        return 1;
    WebRoutes::registerWebApiRoutes(service);
    service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getMySchoolList"),
                     WebReply::ok(QJsonArray{QJsonObject{{"SID", QString::number(School)}, {"name", "School"}}}));
    NuvTest::pointEnginesAt(service, NuvTest::WebApiBaseUrl | NuvTest::WebBaseUrl);

    NuvTest::EngineFixture fixture(School);
    NuvBench::signIn(Me);
    fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    fixture.course(Course).add();
    const QList<LessonListener> many = NuvBench::addUnsortedStudents(fixture, Course, StudentCount);
    const QList<LessonListener> few = many.mid(0, 5);
    const SnapshotLessonPtr small = fixture.lesson(Course, SmallLesson)
                                        .name(QStringLiteral("Open day"))
                                        .role(LessonRoleTeacher)
                                        .listeners(few)
                                        .add(CourseEngine::EnSourceHeld);
    const SnapshotLessonPtr large = fixture.lesson(Course, LargeLesson)
                                        .name(QStringLiteral("Open day, all"))
                                        .role(LessonRoleTeacher)
                                        .listeners(many)
                                        .add(CourseEngine::EnSourceHeld);

    NuvTest::LessonBuilder shared = fixture.lesson(Course, SharedLesson);
    shared.name(QStringLiteral("Open day, shared")).type(ShareableLessonType).role(LessonRoleTeacher).teacher(Me)
        .startsIn(7200);
    shared.detail().lessonType = ShareableLessonType;
    const SnapshotLessonPtr sharedLesson = shared.add(CourseEngine::EnSourceHeld);
    const QString head = QStringLiteral("https://live.example/classroom/web-live/room?classId=18446744073709551001&from=");
    const QString link = head + QString(219 - head.size() - 20, QLatin1Char('a')) + QStringLiteral("12345678901234567890");

    QTextStream out(stdout);
    out << "students: " << StudentCount << ", passes: " << passes << "\n";
    NuvBench::Timing popup;
    NuvBench::Timing list;
    NuvBench::Timing share;
    NuvBench::Timing qr;
    for (int p = 0; p < passes; ++p) {
        share.add(shareDialogMs(sharedLesson));
        qr.add(qrPopupMs(link));
        QString first;
        popup.add(openMs(small, few.size(), &first));
        list.add(openMs(large, StudentCount, &first));
        if (first != QStringLiteral("Student 0000")) {
            out << "the list is not sorted\n";
            return 1;
        }
    }
    // A 2 s wait each: a few passes tell enough.
    PublicCourseSearchResult hit;
    hit.course.schoolId = School;
    hit.course.courseId = Course;
    hit.course.courseType = 3;
    hit.lesson.lessonId = LargeLesson + 1;
    hit.lesson.startTime = CourseEngine::instance()->currentSecsSinceEpoch() - 60;
    hit.lesson.length = 3600;
    hit.searchKey = QStringLiteral("SN-1");
    hit.role = LessonRoleStudent;
    EnterWait worst;
    for (int p = 0; p < std::min(passes, 3); ++p) {
        const EnterWait wait = enterWait(hit);
        if (wait.enteredMs < 0) {
            out << "the enter click never entered\n";
            return 1;
        }
        worst.clickMs = std::max(worst.clickMs, wait.clickMs);
        worst.longestPauseMs = std::max(worst.longestPauseMs, wait.longestPauseMs);
        worst.enteredMs = std::max(worst.enteredMs, wait.enteredMs);
    }
    out << QString::asprintf("popup opened, first fill:      %8.3f ms best, %8.3f ms first (target <= 100)\n",
                             popup.best, popup.first);
    out << QString::asprintf("500 students listed, sorted:   %8.3f ms best, %8.3f ms first (target <= 150)\n",
                             list.best, list.first);
    out << QString::asprintf("share dialog shown after click: %8.3f ms best, %8.3f ms first (target <= 50)\n",
                             share.best, share.first);
    out << QString::asprintf("QR popup opened (code, form):   %8.3f ms best, %8.3f ms first (target <= 30)\n",
                             qr.best, qr.first);
    out << QString::asprintf("enter, search held:            %8.3f ms click, %8.3f ms longest GUI pause, %8.3f ms "
                             "entered (target <= 2150)\n",
                             worst.clickMs, worst.longestPauseMs, worst.enteredMs);
    const bool enterBounded = worst.enteredMs <= 2150.0 && worst.clickMs <= 50.0 && worst.longestPauseMs <= 100.0;
    return popup.first <= 100.0 && list.first <= 150.0 && share.first >= 0 && share.first <= 50.0 && qr.first <= 30.0
                   && enterBounded
               ? 0
               : 2;
}
