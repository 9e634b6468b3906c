// Costs of the local web service at the wire: a long pipeline on one connection (and how long
// another client waits meanwhile), small form posts from Qt's own client one after another, and
// the memory the process holds after many requests, and a 1 GiB media file streamed to a client
// that reads it all and to one that stops reading (the process's RSS meanwhile). Clients are plain sockets on their own
// threads, so that the service's event loop is the only thing on this thread.

#include "support/benchapplication.h"
#include "webservice/httprequestparser.h"
#include "webservice/localwebservice.h"
#include "webservice/webreply.h"
#include "webservice/webroutes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 GiveUpMs = 120000;

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const QByteArray &bytes)
{
    qint64 sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads until `total` bytes have arrived (or the peer closes); answers what arrived.
qint64 receive(int fd, qint64 total, std::atomic<qint64> *progress = nullptr)
{
    char chunk[64 * 1024];
    qint64 received = 0;
    while (received < total) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        received += n;
        if (progress)
            progress->store(received);
    }
    return received;
}

QByteArray pipelineRequest()
{
    return "GET /p HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The length of one answer to pipelineRequest(), read from a single exchange.
qint64 answerLength(LocalWebService &service)
{
    std::atomic<qint64> length{-1};
    std::thread client([&] {
        const int fd = connectTo(service.port());
        sendAll(fd, "GET /p HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        length = receive(fd, 1 << 20);
        ::close(fd);
    });
    QElapsedTimer clock;
    clock.start();
    while (length < 0 && clock.elapsed() < GiveUpMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    // Same answer but "Connection: keep-alive" instead of "close".
    return length + qint64(strlen("keep-alive") - strlen("close"));
}

double rssMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(QString::fromLatin1(status.readAll()));
    return match.captured(1).toDouble() / 1024.0;
}

struct PipelineFigures
{
    double totalMs = 0;
    double otherClientMs = -1; // answer time of one request on another connection meanwhile
    bool complete = false;
};

PipelineFigures pipeline(LocalWebService &service, int count, qint64 answerBytes)
{
    const QByteArray requests = pipelineRequest().repeated(count);
    const qint64 expected = answerBytes * count;
    std::atomic<qint64> progress{0};
    std::atomic<bool> done{false};
    std::atomic<qint64> received{0};
    std::atomic<double> otherMs{-1};
    const int fd = connectTo(service.port());

    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> written{false};
    std::thread writer([&] {
        sendAll(fd, requests);
        written = true;
    });
    // As much as the kernel holds arrives before the service reads: one big buffer.
    while (!written && clock.elapsed() < 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread reader([&] {
        received = receive(fd, expected, &progress);
        done = true;
    });
    // Once the pipeline is under way, a second client asks for one answer.
    std::thread other([&] {
        QElapsedTimer wait;
        wait.start();
        while (progress < expected / 20 && !done && wait.elapsed() < GiveUpMs)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (done)
            return;
        const int second = connectTo(service.port());
        QElapsedTimer asked;
        asked.start();
        sendAll(second, pipelineRequest());
        if (receive(second, answerBytes) == answerBytes)
            otherMs = asked.nsecsElapsed() / 1e6;
        ::close(second);
    });
    while (!done && clock.elapsed() < GiveUpMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    PipelineFigures figures;
    figures.totalMs = clock.nsecsElapsed() / 1e6;
    ::shutdown(fd, SHUT_RDWR);
    writer.join();
    reader.join();
    // Let the other client finish (it may still wait for its answer).
    while (other.joinable()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (otherMs >= 0 || done) {
            other.join();
        }
    }
    ::close(fd);
    figures.otherClientMs = otherMs;
    figures.complete = received == expected;
    // Closing connections are cleaned up by the event loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return figures;
}

// Sequential small form posts through Qt's client on one kept-alive connection: ms per post.
double posts(LocalWebService &service, int count)
{
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(service.baseUrl() + QStringLiteral("/p?action=post")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            QNetworkReply *reply = nam.post(request, QByteArray("a=1&b=") + QByteArray::number(i));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            if (!reply->isFinished())
                loop.exec();
            if (reply->error() != QNetworkReply::NoError)
                std::fprintf(stderr, "post failed: %s\n", qPrintable(reply->errorString()));
            reply->deleteLater();
        }
        best = std::min(best, clock.nsecsElapsed() / 1e6 / count);
    }
    return best;
}

// Requests cut from one buffer that holds them all: ms for the lot (best of three).
double parseOneBuffer(int count)
{
    const QByteArray buffer = pipelineRequest().repeated(count);
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
        HttpRequestParser parser;
        int offset = 0;
        int parsed = 0;
        QElapsedTimer clock;
        clock.start();
        while (parser.parse(buffer, offset) == HttpRequestParser::EnRequest) {
            parser.takeRecord();
            ++parsed;
        }
        if (parsed != count)
            return -1;
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

struct StreamFigures
{
    double ms = 0;
    double peakRssMiB = 0;
    qint64 received = 0;
};

// A GET of the media file by a client on its own thread that reads up to readBytes of the
// answer (or to its end) and then holds the connection for holdMs without reading; the highest
// RSS seen meanwhile.
StreamFigures streamMedia(LocalWebService &service, qint64 readBytes, int holdMs)
{
    std::atomic<bool> done{false};
    std::atomic<qint64> received{0};
    std::thread client([&] {
        const int fd = connectTo(service.port());
        sendAll(fd, "GET /media/huge.mov HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        received = receive(fd, readBytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        ::close(fd);
        done = true;
    });
    StreamFigures figures;
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < GiveUpMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        figures.peakRssMiB = std::max(figures.peakRssMiB, rssMiB());
    }
    figures.ms = clock.nsecsElapsed() / 1e6;
    client.join();
    figures.received = received;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return figures;
}

void mediaStreaming(LocalWebService &service)
{
    const qint64 size = 1024LL * 1024 * 1024;
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("huge.mov")));
    // Sparse: the disk holds none of it; the service reads zeros.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || !file.resize(size))
        return;
    file.close();
    WebRoutes::registerMediaRoute(service, folder.path());
    std::printf("webservice: a 1 GiB media file streamed\n");
    const double before = rssMiB();
    const StreamFigures whole = streamMedia(service, size + 1024 * 1024, 0);
    std::printf("  read whole:      %8.1f ms (%6.0f MiB/s)  RSS %.1f MiB before, peak %.1f MiB (+%.1f)%s\n",
                whole.ms, whole.received / 1048576.0 / (whole.ms / 1000.0), before, whole.peakRssMiB,
                whole.peakRssMiB - before, whole.received > size ? "" : "  INCOMPLETE");
    const double beforeStall = rssMiB();
    const StreamFigures stalled = streamMedia(service, 1024 * 1024, 1000);
    std::printf("  stalled at 1 MiB for 1 s: RSS %.1f MiB before, peak %.1f MiB (+%.1f)\n", beforeStall,
                stalled.peakRssMiB, stalled.peakRssMiB - beforeStall);
    service.clearRequests();
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv, NuvBench::Application::Kind::Core);
    LocalWebService service;
    if (!service.start())
        return 1;
    service.setRoute(QStringLiteral("/p"), QString(), WebReply::ok(QStringLiteral("pipelined")));
    const qint64 answerBytes = answerLength(service);

    mediaStreaming(service);

    std::printf("webservice: requests parsed from one buffer\n");
    double quarter = 0;
    for (const int count : {20000, 25000, 80000, 100000}) {
        const double ms = parseOneBuffer(count);
        quarter = count == 25000 ? ms : quarter;
        std::printf("  %7d requests: %9.1f ms\n", count, ms);
        if (count == 100000)
            std::printf("  100000 / 25000: %.1f times the time (4 is linear, 16 quadratic)\n", ms / quarter);
    }

    std::printf("webservice: pipelined GETs on one connection (answers all in; another client's wait)\n");
    const double rssBefore = rssMiB();
    double quarterMs = 0;
    for (const int count : {20000, 25000, 80000, 100000}) {
        const PipelineFigures f = pipeline(service, count, answerBytes);
        quarterMs = count == 25000 ? f.totalMs : quarterMs;
        std::printf("  %7d requests: %9.1f ms  (%6.2f us each)  other client %8.1f ms%s\n", count,
                    f.totalMs, f.totalMs * 1000.0 / count, f.otherClientMs,
                    f.complete ? "" : "  INCOMPLETE");
        if (count == 100000)
            std::printf("  100000 / 25000: %.1f times the time\n", f.totalMs / quarterMs);
    }
    std::printf("  process RSS: %.1f MiB before the pipelines, %.1f MiB after (%d records held)\n",
                rssBefore, rssMiB(), int(service.requests().size()));
    service.clearRequests();

    const int postCount = 50;
    std::printf("webservice: %d sequential small form posts from QNetworkAccessManager: %.2f ms each\n",
                postCount, posts(service, postCount));
    return 0;
}
