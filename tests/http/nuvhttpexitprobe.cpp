// Helper program of tst_nuvhttpwire: posts requests that the test's web service never answers,
// quits its application when the test writes a line to its input, and prints every outcome that
// reaches a request's future, then "exited" once the application is gone.

#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUrl>

#include <cstdio>
#include <unistd.h>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: nuvhttpexitprobe <url> <count>\n");
        return 2;
    }
    const QUrl url(QString::fromLocal8Bit(argv[1]));
    const int count = QByteArray(argv[2]).toInt();
    {
        QCoreApplication app(argc, argv);
        for (int n = 0; n < count; ++n) {
            NuvNetworkUtil::instance()
                ->getPostByUrlEncodeTask(url, {{QStringLiteral("n"), n}})
                ->run()
                .then(static_cast<nuv_async::Executor *>(nullptr),
                      [n](NuvNetworkTask::ResultPtr result) {
                          std::printf("completed %d %d\n", n, result->qtNetworkError());
                          std::fflush(stdout);
                      });
        }
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        app.exec();
    }
    std::printf("exited\n");
    std::fflush(stdout);
    return 0;
}
