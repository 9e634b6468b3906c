#pragma once

#include "nuvtest.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

// Test programs that show web pages (Qt WebEngine) run through NUV_WEBENGINE_TEST_MAIN: as
// NUV_TEST_MAIN, with the engine set up to run headless and in sanitizer builds (no sandbox, no
// GPU, one process) before the application object exists.
namespace NuvTest {

inline void setEnvironmentDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

inline void prepareWebEngine()
{
    // The engine's profile (cache, cookies, storage) goes below these folders: one per run, never
    // the user's own.
    static QTemporaryDir dataDir;
    static QTemporaryDir cacheDir;
    qputenv("XDG_DATA_HOME", dataDir.path().toUtf8());
    qputenv("XDG_CACHE_HOME", cacheDir.path().toUtf8());
    setEnvironmentDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setEnvironmentDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --single-process --no-zygote");
    setEnvironmentDefault("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace NuvTest

#define NUV_WEBENGINE_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        NuvTest::prepare(argc, argv); \
        NuvTest::prepareWebEngine(); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        NuvTest::Guarded<TestObject> tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        const int result = NuvTest::finish(QTest::qExec(&tc, argc, argv)); \
        NuvTest::finish(); \
        return result; \
    }
