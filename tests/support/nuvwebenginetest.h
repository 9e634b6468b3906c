#pragma once

#include "nuvtest.h"

#include "webservice/localwebservice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEngineView>

#include <cstdio>

// Test programs that show web pages (Qt WebEngine) run through NUV_WEBENGINE_TEST_MAIN: as
// NUV_TEST_MAIN, with the engine set up to run headless and in sanitizer builds (no sandbox, no
// GPU; the renderer in a process of its own, since in one process the engine's first page
// sometimes never loads) before the application object exists. They end after the last test
// without the application's teardown, which can wait for the engine's threads for ever.
namespace NuvTest {

// How long a test waits for a web page to load, greet its bridge or open the next one. The engine
// on a busy machine can take tens of seconds to start; only a hang takes this long.
constexpr int kPageWaitMs = 90000;
// How long the engine's own first page may take (startWebEngine).
constexpr int kEngineStartMs = 30000;
enum { EngineStartTries = 4 };

inline void setEnvironmentDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

inline void prepareWebEngine()
{
    // The engine's profile (cache, cookies, storage) goes below these folders: one per run, never
    // the user's own.
    runFolder("XDG_DATA_HOME");
    runFolder("XDG_CACHE_HOME");
    setEnvironmentDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setEnvironmentDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    setEnvironmentDefault("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Starts the engine with a page of its own, served over HTTP as the tests' pages are, before the
// tests run. Should its first page never load (as the engine in one process sometimes does), nor
// would any after it: such a process is of no use, and the program runs again in a new one (a page
// loads within a second otherwise).
inline bool startWebEngine()
{
    LocalWebService service;
    if (!service.start())
        return false;
    service.setRoute(QStringLiteral("/engine-start"), QString(),
                     WebReply::raw("<html><body>engine start</body></html>", 200, "text/html; charset=utf-8"));
    QWebEngineView view;
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.load(QUrl(service.baseUrl() + QStringLiteral("/engine-start")));
    view.show();
    if (loaded.wait(kEngineStartMs) && loaded.first().first().toBool())
        return true;
    std::fprintf(stderr, "NuvTest: the web engine did not load its first page\n");
    return false;
}

// Runs the script in the view's page and answers its value (invalid when no answer came in time).
inline QVariant runInPage(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kPageWaitMs))
        return QVariant();
    return result;
}

} // namespace NuvTest

#define NUV_WEBENGINE_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        NuvTest::prepare(argc, argv); \
        NuvTest::prepareWebEngine(); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        if (!NuvTest::startWebEngine()) \
            NuvTest::runAgain(argv, NuvTest::EngineStartTries); \
        NuvTest::Guarded<TestObject> tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        const int result = NuvTest::finish(QTest::qExec(&tc, argc, argv)); \
        NuvTest::finish(); \
        NuvTest::endProgram(result); \
    }
