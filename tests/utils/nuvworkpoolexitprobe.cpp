// Helper program of tst_nuvutils: starts key pairs on the worker pool and quits its application at
// once, while they are still being made; prints "exited" once the application is gone.

#include "NuvUtils/nuvutils.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>

int main(int argc, char *argv[])
{
    std::atomic<int> made{0};
    {
        QCoreApplication app(argc, argv);
        for (int n = 0; n < 6; ++n) {
            NuvUtils::runInNoThreadCountLimitWorkThreadPool(
                [&made] {
                    QByteArray publicKey;
                    QByteArray privateKey;
                    if (NuvUtils::generalRSAPair(publicKey, privateKey))
                        ++made;
                },
                &app);
        }
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    }
    std::printf("made %d\nexited\n", made.load());
    std::fflush(stdout);
    return 0;
}
