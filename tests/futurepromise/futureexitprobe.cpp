// Helper program of tst_qfuturepromise: leaves the last handle on an unfinished future in an
// event that is still queued when the application quits, with a watcher on that future, and
// prints "exited" once the application object is gone. Dropping such a handle used to cancel the
// future from inside the application's teardown and wait for ever.

#include "NuvUtils/qfuturepromise.h"
#include "asyncfuture/asyncfuture.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 2 || (std::strcmp(argv[1], "promise") != 0 && std::strcmp(argv[1], "deferred") != 0)) {
        std::fprintf(stderr, "usage: futureexitprobe promise|deferred\n");
        return 2;
    }
    const bool promise = std::strcmp(argv[1], "promise") == 0;
    {
        QCoreApplication app(argc, argv);
        QObject listener;
        QMetaObject::invokeMethod(
            &app,
            [&app, &listener, promise] {
                if (promise) {
                    NuvUtils::QFuturePromise<int> handle;
                    AsyncFuture::observe(handle.future()).subscribe(&listener, [](int) {});
                    QMetaObject::invokeMethod(
                        &app, [handle] { Q_UNUSED(handle) }, Qt::QueuedConnection);
                } else {
                    auto handle = AsyncFuture::deferred<int>();
                    AsyncFuture::observe(handle.future()).subscribe(&listener, [](int) {});
                    QMetaObject::invokeMethod(
                        &app, [handle] { Q_UNUSED(handle) }, Qt::QueuedConnection);
                }
                // The event above stays queued: the loop ends first.
                app.exit(0);
            },
            Qt::QueuedConnection);
        app.exec();
    }
    std::printf("exited\n");
    std::fflush(stdout);
    return 0;
}
