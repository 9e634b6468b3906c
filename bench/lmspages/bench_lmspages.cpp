// Times a course's learning-management tab on a page of the local web service: the first page
// (the web engine's start included) from the tab's construction to its load-finished signal, then
// a switch to another course's page; then the page's request for the class form (as its bridge
// receives it) up to the class window shown, and a repeated request, which raises that window.
// Run: bench_lmspages [passes]

#include "LMSWebWidget/lmscoursewidget.h"
#include "LMSWebWidget/lmswebwidget.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include "NuvHomework/lmsbridge.h"
#include "NuvWidgets/nuvwebview.h"
#include "support/fixtures/enginefixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const quint64 School = 18446744073709551533ULL;
const quint64 FirstCourse = 7;
const int PageWaitMs = 60000;
constexpr double ClassWindowTargetMs = 200.0;
constexpr double RaiseTargetMs = 5.0;

QWidget *shownClassWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("LMSCourseClassWindow") && window->isVisible())
            return window;
    }
    return nullptr;
}

// Until the view says its load ended, in milliseconds since the timer's start; -1 past the wait.
double waitForLoad(NuvWebView *view, const QElapsedTimer &timer, int before)
{
    int loads = before;
    const QMetaObject::Connection connection =
        QObject::connect(view, &NuvWebView::signalPageLoadFinished, [&loads] { ++loads; });
    while (loads == before && timer.elapsed() < PageWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QObject::disconnect(connection);
    return loads > before ? timer.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The engine's profile goes to folders of this run, never the user's own.
    QTemporaryDir profile;
    qputenv("XDG_DATA_HOME", profile.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", profile.filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(10);

    LocalWebService service;
    if (!service.start())
        return 1;
    WebRoutes::registerLmsPageRoutes(service, QJsonObject{{"display", 0}});
    NuvTest::pointEnginesAt(service, NuvTest::WebBaseUrl | NuvTest::WebApiBaseUrl | NuvTest::DynamicCdnBaseUrl);
    NuvBench::signIn(1);

    QElapsedTimer timer;
    timer.start();
    LMSCourseWidget tab(School, FirstCourse, nullptr, false);
    tab.resize(1000, 700);
    tab.show();
    LMSWebWidget *pages = tab.getLMSWebWidget();
    pages->loadUrl(FirstCourse, QStringLiteral("teacher"), School, QString());
    const double firstMs = waitForLoad(pages->webView(), timer, 0);

    NuvBench::Timing switches;
    int loads = 1;
    for (int pass = 0; pass < passes && firstMs >= 0; ++pass) {
        NuvBench::settle();
        QElapsedTimer clock;
        clock.start();
        pages->loadUrl(FirstCourse + 1 + quint64(pass), QStringLiteral("teacher"), School, QString());
        const double ms = waitForLoad(pages->webView(), clock, loads++);
        if (ms < 0)
            break;
        switches.add(ms);
    }

    // The class form's data in the engines; each pass builds a new window.
    LMSBridge::setCourseClassWindowHandler(&LMSWebWidget::openCourseClassWindowImpl);
    NuvTest::EngineFixture fixture(School);
    fixture.addSchool(QStringLiteral("North School"));
    fixture.course(FirstCourse).name(QStringLiteral("Maths")).add();
    auto *bridge = qobject_cast<LMSBridge *>(pages->webView()->bridges().value(QStringLiteral("lmsWidget")));
    const QString params = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"url", service.baseUrl() + QStringLiteral("/client/lms/class/edit?courseId=%1")
                                                                  .arg(FirstCourse)}})
            .toJson(QJsonDocument::Compact));
    NuvBench::Timing shown;
    NuvBench::Timing raised;
    for (int pass = 0; pass < passes && bridge; ++pass) {
        NuvBench::settle();
        QElapsedTimer clock;
        clock.start();
        bridge->openCourseClassWindow(params, QStringLiteral("{}"));
        QWidget *window = nullptr;
        while (!(window = shownClassWindow()) && clock.elapsed() < PageWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!window)
            break;
        shown.add(clock.nsecsElapsed() / 1e6);

        clock.restart();
        bridge->openCourseClassWindow(params, QStringLiteral("{}"));
        raised.add(clock.nsecsElapsed() / 1e6);

        // Closed and deleted (deferred deletions do not run inside processEvents).
        const QPointer<QWidget> gone(window);
        window->close();
        clock.restart();
        while (gone && clock.elapsed() < PageWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTextStream out(stdout);
    out << QString::asprintf("first page, engine start included: %8.2f ms (target <= 500 ms)\n", firstMs);
    out << QString::asprintf("course switch:                     %8.2f ms first, %8.2f ms best (target <= 100 ms)\n",
                             switches.first, switches.best);
    out << QString::asprintf("class window, request to shown:    %8.2f ms first, %8.2f ms best (target <= %.0f ms)\n",
                             shown.first, shown.best, ClassWindowTargetMs);
    out << QString::asprintf("class window, repeated request:    %8.2f ms first, %8.2f ms best (target <= %.0f ms)\n",
                             raised.first, raised.best, RaiseTargetMs);
    const bool pagesOk = firstMs >= 0 && firstMs <= 500.0 && switches.first >= 0 && switches.best <= 100.0;
    const bool windowOk = shown.first >= 0 && shown.first <= ClassWindowTargetMs && raised.first >= 0
                          && raised.first <= RaiseTargetMs;
    return pagesOk && windowOk ? 0 : 2;
}
