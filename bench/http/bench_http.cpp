// Cost of one small form post on loopback: 200 sequential posts to the local web service, each
// started when the previous reply has been handed on, through NuvHttpManager and, for comparison,
// through a plain QNetworkAccessManager with the body given as a QByteArray and as a QIODevice.
// Then one gzip-encoded reply that inflates to --bomb-mib MiB (1024 unless given; 0 skips it):
// its outcome, how long it took and the peak memory of the process.

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/responsepod.h"
#include "support/benchapplication.h"
#include "webservice/localwebservice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Posts = 200;
constexpr int WarmUp = 5;
constexpr int PostLimitMs = 5000; // a post slower than this ends the run as a failure

const QVariantMap kFields{{"SID", "123456789012"}, {"clientCourseId", "42"}, {"name", "lesson"}};

// Runs post() and waits until it calls done; false when it did not in time or failed.
using Post = std::function<void(std::function<void(bool ok)> done)>;

bool runOne(const Post &post, int limitMs = PostLimitMs)
{
    QEventLoop loop;
    bool finished = false;
    bool ok = false;
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    post([&](bool success) {
        finished = true;
        ok = success;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return finished && ok;
}

void measure(const char *name, const Post &post)
{
    for (int i = 0; i < WarmUp; ++i) {
        if (!runOne(post)) {
            std::printf("%-34s failed\n", name);
            return;
        }
    }
    std::vector<double> ms;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < Posts; ++i) {
        QElapsedTimer one;
        one.start();
        if (!runOne(post)) {
            std::printf("%-34s failed at post %d\n", name, i);
            return;
        }
        ms.push_back(one.nsecsElapsed() / 1e6);
    }
    const double mean = all.nsecsElapsed() / 1e6 / Posts;
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s %4d posts: %8.3f ms each (median %.3f, p90 %.3f, max %.3f)\n", name, Posts,
                mean, ms[Posts / 2], ms[Posts * 9 / 10], ms.back());
}

// A reply {"error_info":..,"data":{"pad":"<mib MiB of spaces>"}} in gzip, made piece by piece
// so that the bomb itself never sits inflated in memory.
QByteArray gzipBomb(int mib)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray chunk(1 << 20, ' ');
    const QByteArray head = R"({"error_info":{"errno":1,"error":""},"data":{"pad":")";
    const QByteArray tail = R"("}})";
    auto feed = [&](const QByteArray &in, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        do {
            char buffer[1 << 16];
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, int(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (int i = 0; i < mib; ++i)
        feed(chunk, Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    // Its log lines off too: the layer logs every post, and a line per post would be measured.
    const NuvBench::Application app(argc, argv, NuvBench::Application::Kind::Core);
    LocalWebService service;
    if (!service.start()) {
        std::printf("the local web service did not start\n");
        return 1;
    }
    service.setRoute("/api/velunar.api.php", "benchPost", WebReply::ok(QJsonObject{{"n", 1}}));
    NuvBaseUrls::setWebApiBase(service.baseUrl());
    const QUrl url(service.baseUrl() + "/api/velunar.api.php?action=benchPost");
    const QByteArray form = "SID=123456789012&clientCourseId=42&name=lesson";

    QObject context;
    measure("NuvHttpManager::postApiAction", [&](std::function<void(bool)> done) {
        NuvHttpManager::postApiAction(
            "benchPost", kFields,
            [done](QSharedPointer<ResponsePod> reply) { done(reply->isSuccess()); },
            QSharedPointer<CommonPostParamPod>::create(0, &context, false, false));
        service.clearRequests();
    });

    QNetworkAccessManager manager;
    auto plain = [&](bool asDevice) {
        return [&, asDevice](std::function<void(bool)> done) {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              "application/x-www-form-urlencoded");
            QNetworkReply *reply = nullptr;
            if (asDevice) {
                auto *buffer = new QBuffer;
                buffer->setData(form);
                buffer->open(QIODevice::ReadOnly);
                reply = manager.post(request, buffer);
                buffer->setParent(reply);
            } else {
                reply = manager.post(request, form);
            }
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done]() {
                reply->deleteLater();
                done(reply->error() == QNetworkReply::NoError);
            });
            service.clearRequests();
        };
    };
    measure("QNetworkAccessManager, QByteArray", plain(false));
    measure("QNetworkAccessManager, QIODevice", plain(true));

    const int bombIndex = QCoreApplication::arguments().indexOf("--bomb-mib");
    const int bombMiB = bombIndex > 0 ? QCoreApplication::arguments().value(bombIndex + 1).toInt() : 1024;
    if (bombMiB > 0) {
        const QByteArray bomb = gzipBomb(bombMiB);
        service.setRoute("/api/velunar.api.php", "bomb",
                         WebReply::raw(bomb, 200,
                                       "application/json; charset=utf-8\r\nContent-Encoding: gzip"));
        const double rssBefore = peakRssMiB();
        QElapsedTimer clock;
        clock.start();
        QSharedPointer<ResponsePod> reply;
        runOne([&](std::function<void(bool)> done) {
            NuvHttpManager::postApiAction(
                "bomb", kFields,
                [&, done](QSharedPointer<ResponsePod> r) {
                    reply = r;
                    done(true);
                },
                QSharedPointer<CommonPostParamPod>::create(60000, &context, false, false));
        }, 120000);
        std::printf("gzip reply of %d KiB inflating to %d MiB: %s after %lld ms, peak memory "
                    "%.0f MiB (%.0f MiB before it)\n",
                    int(bomb.size() / 1024), bombMiB,
                    !reply ? "no answer"
                    : reply->isSuccess()
                        ? "accepted as a success"
                        : qPrintable(QStringLiteral("refused, network error %1").arg(reply->m_networkError)),
                    clock.elapsed(), peakRssMiB(), rssBefore);
    }
    return 0;
}
