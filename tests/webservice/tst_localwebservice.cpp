/*
 * Runs a local HTTP service inside the test process and talks to it over loopback, both with Qt's
 * network client and with hand-written socket clients that show the exact bytes. A test sets
 * routes and limits on a fresh service, sends requests, then checks the answer on the wire and the
 * record the service kept of the request. Service and clients share one thread, so the service
 * makes progress only while a test runs an event loop; the wait helpers do that, and a blocking
 * call halts both sides. Requests are recorded in the order they are handled, and the checks on
 * counts and positions rest on that.
 */
#include "webservice/localwebservice.h"
#include "webservice/mediafolderroute.h"
#include "webservice/webroutes.h"

#include "support/nuvtest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A ceiling for one wait, not a delay: the helpers return as soon as the awaited thing happens, so
// a passing run rarely spends it. Tests of the service's own deadlines set limits far below it.
const int kWaitMs = 5000;
// Past 2 GiB and 3 GiB, an odd size.
const qint64 kHugeFileBytes = 3LL * 1024 * 1024 * 1024 + 12345;

// takeResponse() fills this as a whole and only for a complete response, so one object can be
// reused for several answers without headers or body of the previous one showing through. After a
// failed wait it still holds what it held before.
struct RawResponse
{
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

// Cuts one complete response (head plus Content-Length body) from the front of bytes.
bool takeResponse(QByteArray &bytes, RawResponse *response)
{
    const int headEnd = bytes.indexOf("\r\n\r\n");
    // The blank line has not come yet. Nothing has been removed from bytes, so the caller can
    // append more and try again from the start.
    if (headEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return at the end of each line but the last;
    // the trimmed() calls below take it off.
    const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    RawResponse parsed;
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    // "HTTP/1.1 200 OK" splits into three words, and the second gives 200. A status line without a
    // second word gives 0, because value() returns an empty array for a missing index.
    parsed.status = statusLine.value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        parsed.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                              lines.at(i).mid(colon + 1).trimmed());
    }
    // Without a Content-Length the body counts as empty. That makes an interim "100" answer
    // complete at its blank line, as expectContinueIsAnswered() needs. An answer to HEAD may
    // announce a length whose body does not follow, which is why headRequestHasNoBody() cuts that
    // head off by hand.
    const int length = parsed.headers.value("content-length").toInt();
    // The 4 is the blank line itself. With a head of 80 bytes and a length of 20, at least 104
    // bytes must be there; with 103 the function leaves everything in place and reports false.
    if (bytes.size() < headEnd + 4 + length)
        return false;
    parsed.body = bytes.mid(headEnd + 4, length);
    // Only this response leaves the buffer. Whatever follows is the start of the next pipelined
    // answer and waits there for the next call.
    bytes.remove(0, headEnd + 4 + length);
    *response = parsed;
    return true;
}

// A client that speaks raw bytes, so that tests see exactly what went over the wire.
class RawClient
{
public:
    QTcpSocket socket;
    // Bytes that arrived and were not yet cut off by takeResponse(). Tests compare it with an
    // empty array to show that nothing was sent beyond the answers already taken.
    QByteArray received;
    // Set once by the socket's signal and not cleared again, so one object stands for one
    // connection.
    bool disconnected = false;

    bool connectTo(quint16 port)
    {
        // Keeps a proxy configured for the application or the system out of the way; the test must
        // reach the loopback port directly.
        socket.setProxy(QNetworkProxy::NoProxy);
        // Connected before the connection is opened and before the temporary connections of
        // waitForActivity(). Qt calls slots in the order they were connected, so received already
        // holds the new bytes when that loop is told to quit.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { disconnected = true; });
        // The spy must exist before connectToHost() or it could miss the signal. The state is
        // tested first below because wait() looks only for a further emission and would time out
        // on a connection that is already up.
        QSignalSpy connected(&socket, &QTcpSocket::connected);
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.state() == QAbstractSocket::ConnectedState || connected.wait(kWaitMs);
    }

    // Only queues the bytes in the socket. They go out when the event loop runs, or when a test
    // calls flush() or waitForBytesWritten() to get them to the kernel earlier.
    void send(const QByteArray &bytes) { socket.write(bytes); }

    // Runs the event loop until bytes arrive, the peer closes, or ms pass; false on timeout.
    bool waitForActivity(int ms)
    {
        // The loop is the receiver of the three connections, so they end with it and repeated
        // calls do not pile up slots on the socket. On a connection that was closed before the
        // call nothing is left to signal, and the full time passes.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ms);
        loop.exec();
        // A single-shot timer is inactive once it has fired. If it is still active, the socket
        // ended the loop, by bytes or by closing.
        return timer.isActive();
    }

    // The buffer is tried before any waiting, so an answer that came together with the previous
    // one is returned at once, and one that came just before the peer closed is still found. The
    // clock is checked only between waits: activity at 4.9 s can be followed by one more wait of 5
    // s, so the upper bound is nearly twice kWaitMs.
    bool waitResponse(RawResponse *response)
    {
        QElapsedTimer clock;
        clock.start();
        while (!takeResponse(received, response)) {
            if (disconnected || clock.elapsed() > kWaitMs)
                return false;
            waitForActivity(kWaitMs);
        }
        return true;
    }

    // Connects, sends the request and waits for its whole answer.
    bool exchange(quint16 port, const QByteArray &request, RawResponse *response)
    {
        if (!connectTo(port))
            return false;
        send(request);
        return waitResponse(response);
    }

    // Activity other than closing, such as late bytes, only causes another round; the bytes land
    // in received. Returns at once when the connection is already down.
    bool waitDisconnected()
    {
        QElapsedTimer clock;
        clock.start();
        while (!disconnected && clock.elapsed() < kWaitMs)
            waitForActivity(kWaitMs);
        return disconnected;
    }
};

// A client on a plain socket, for what QTcpSocket cannot do: end its sending half and go on
// reading (shutdown(SHUT_WR), as "nc -N" and many scripts do), or exist before it connects.
class PosixClient
{
public:
    // Opens the socket here and not in connectTo(), so that the descriptor is owned from
    // construction on; outOfDescriptorsPausesThenServes() depends on that. A failed socket()
    // leaves -1, which connectTo() reports as false and the destructor skips.
    PosixClient() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~PosixClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns its descriptor. A copy would close the same number a second time, perhaps
    // after the system had given it to another socket.
    PosixClient(const PosixClient &) = delete;
    PosixClient &operator=(const PosixClient &) = delete;

    // On loopback the kernel completes the connection even before the service accepts it.
    bool connectTo(quint16 port)
    {
        // Value-initialised, so the padding and unset fields are zero; port and address must be in
        // network byte order, hence htons() and htonl().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return m_fd >= 0
               && ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }

    // Small amounts only: the service is not running while this blocks.
    bool send(const QByteArray &bytes)
    {
        // True only when the kernel took all the bytes in this one call. MSG_NOSIGNAL turns
        // writing to a closed peer into an error return; without it SIGPIPE would end the test
        // program.
        return ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // The service reads the end of the stream after the last byte sent, while this side can still
    // receive. Call it after send(), since nothing can be sent afterwards.
    void shutdownWrite() { ::shutdown(m_fd, SHUT_WR); }

    // Runs the event loop and collects what arrives until the service closes or ms pass.
    bool readUntilClosed(int ms)
    {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        // The descriptor has just been made non-blocking and stays so. The slot below reads until
        // nothing is left, and on a blocking socket that last recv() would stop the thread that
        // the service also needs.
        QSocketNotifier notifier(m_fd, QSocketNotifier::Read);
        QEventLoop loop;
        bool closed = false;
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            char chunk[16 * 1024];
            // Takes everything that is there in one activation. EAGAIN means drained for now and
            // EINTR an interrupted call; both return to the event loop, and the notifier fires
            // again when more can be read.
            for (;;) {
                const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
                if (n > 0) {
                    received.append(chunk, int(n));
                    continue;
                }
                // Zero is the orderly end of the stream. Other errors, a reset for instance, also
                // count as closed, so a caller that cares about completeness has to look at
                // received as well.
                if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    closed = true;
                    loop.quit();
                }
                return;
            }
        });
        // The loop is the timer's context object: if the peer closes first and the loop is
        // destroyed, the pending timeout is dropped and cannot call into a dead object.
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return closed;
    }

    QByteArray received;

private:
    int m_fd;
};

// Reads one answer without keeping its body: the head, how many body bytes came and the bytes at
// chosen offsets of the body, so that answers of gigabytes are checked in little memory.
class BodyCounter
{
public:
    QTcpSocket socket;
    QByteArray head;                  // up to and without the blank line
    qint64 bodyBytes = 0;
    // The caller puts in the offsets it wants, with a placeholder value, before start(). Only keys
    // that exist are written, and an offset the body does not reach keeps its placeholder.
    QMap<qint64, char> probes;        // offset in the body -> the byte seen there
    bool disconnected = false;

    // Returns when the connection is up and the request queued. take() consumes the answer from
    // then on whenever an event loop runs, so probes must be set by now.
    bool start(quint16 port, const QByteArray &request)
    {
        socket.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { take(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { disconnected = true; });
        QSignalSpy connected(&socket, &QTcpSocket::connected);
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.state() != QAbstractSocket::ConnectedState && !connected.wait(kWaitMs))
            return false;
        socket.write(request);
        return true;
    }

    // The name must be given in lower case, since only the received side is lowered. The status
    // line has no colon and is passed over; an absent header, or a head not yet received, gives an
    // empty array.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
    int status() const { return head.split(' ').value(1).toInt(); }

    // Runs the event loop until length body bytes have come, the peer closed, or ms passed.
    bool waitBody(qint64 length, int ms)
    {
        // The clock bounds the wait as a whole. Each inner loop lasts at most 100 ms, so a stalled
        // transfer is noticed soon after ms have passed even if the socket signals nothing more.
        QElapsedTimer clock;
        clock.start();
        // A head that announces another length fails at once.
        while (!(m_headDone && (bodyBytes >= length || header("content-length") != QByteArray::number(length)))
               && !disconnected && clock.elapsed() < ms) {
            QEventLoop loop;
            QObject::connect(&socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
            QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Leaving the loop is not success yet: it also ends on timeout, on closing and on a wrong
        // announced length. A body longer than asked for fails here too. For a 416 answer the
        // length is 0, which is met as soon as the head is complete.
        return m_headDone && bodyBytes == length;
    }

private:
    // Runs in two phases: bytes gather in m_headBuffer until the blank line, then the body is read
    // into one reused buffer, counted and dropped. One call can pass through both, because the
    // read that completes the head usually brings body bytes along.
    void take()
    {
        while (!m_headDone && socket.bytesAvailable() > 0) {
            m_headBuffer += socket.read(64 * 1024);
            const int end = m_headBuffer.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            m_headDone = true;
            head = m_headBuffer.left(end);
            // The body bytes that came with the head. If the blank line starts at 200 in a buffer
            // of 1000 bytes, the body starts at 204 and 796 bytes are counted. Leaving them out
            // would shift each later probe.
            count(m_headBuffer.constData() + end + 4, m_headBuffer.size() - end - 4);
            m_headBuffer.clear();
        }
        if (!m_headDone)
            return;
        // Allocated once and reused, so the memory needed does not grow with the body.
        if (m_chunk.isEmpty())
            m_chunk.resize(1024 * 1024);
        for (;;) {
            const qint64 n = socket.read(m_chunk.data(), m_chunk.size());
            if (n <= 0)
                return;
            count(m_chunk.constData(), n);
        }
    }

    // The block covers the body offsets from bodyBytes up to, but not including, bodyBytes + n.
    // With bodyBytes at 100 and n of 50, a probe at 120 takes data[20] and one at 150 is left for
    // the next block.
    void count(const char *data, qint64 n)
    {
        for (auto it = probes.lowerBound(bodyBytes); it != probes.end() && it.key() < bodyBytes + n; ++it)
            it.value() = data[it.key() - bodyBytes];
        // Moved on only after the probes are served, because the loop above uses the old value as
        // the offset of data[0].
        bodyBytes += n;
    }

    QByteArray m_headBuffer;
    QByteArray m_chunk;
    // Switches take() from collecting the head to counting the body. waitBody() tests it as well,
    // since a zero byte count alone cannot tell an empty body from an answer that has not begun.
    bool m_headDone = false;
};

// extraHeaders must be whole lines, each with its own line end, because the last "\r\n" here is
// what makes the blank line. A text without one would run into it and leave the head unfinished.
QByteArray getRequest(const QByteArray &target, const QByteArray &extraHeaders = QByteArray())
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

// Content-Length is taken from the real body. Tests that need a false one replace the number in
// the finished text.
QByteArray postRequest(const QByteArray &target, const QByteArray &contentType,
                       const QByteArray &body)
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType
           + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A file whose every byte tells its offset well enough for a range to be checked.
QByteArray mediaBytes(int size)
{
    // Left uninitialised because the loop writes each position. The value is 7 times the offset
    // plus the number of the 256-byte block, cut to a byte: offsets 0, 1 and 2 give 0, 7 and 14,
    // while 256 gives 1 and not 0, so a range shifted by a whole block is noticed too.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xff);
    return bytes;
}

// A short write counts as failure. The file is closed when the function returns, so the content is
// on hand for the service right after the call.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes a kept record's body, fields and files hold in memory.
qint64 recordContentBytes(const WebRequestRecord &record)
{
    // QString holds two bytes for a character, file data and the body one byte each. A body of 8
    // bytes with the field "a" = "xxx" comes to 8 + 2 * (1 + 3) = 16.
    qint64 bytes = record.body.size();
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it)
        bytes += 2 * (it.key().size() + it.value().size());
    for (const WebUploadedFile &file : record.files)
        bytes += file.data.size() + 2 * (file.fieldName.size() + file.fileName.size() + file.contentType.size());
    return bytes;
}

// Malformed JSON or a missing key gives 0, as Qt's JSON accessors fall back to empty values.
// Successful answers in these tests carry 1, so 0 cannot be mistaken for success.
int errnoOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().value("error_info").toObject().value("errno").toInt();
}

} // namespace

// Each test function, and each row of its data table, gets its own service and network manager
// from init(), so routes, limits and records do not carry over from one to the next. The test
// object, the service and the clients live in one thread: anything awaited from the service needs
// a running event loop.
class TestLocalWebService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalWebService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_nam;

    QUrl url(const QString &pathAndQuery) const
    {
        return QUrl(m_service->baseUrl() + pathAndQuery);
    }

    // Posts through Qt's own HTTP client and waits for the whole answer.
    QNetworkReply *finish(QNetworkReply *reply)
    {
        // The manager becomes the owner, so the returned pointer stays valid until cleanup() and
        // callers need not delete it.
        reply->setParent(m_nam.get());
        // A reply that has finished will not emit the signal again, so waiting for it would only
        // time out.
        if (!reply->isFinished()) {
            QSignalSpy finished(reply, &QNetworkReply::finished);
            // The warning is not declared beforehand, so the message guard of the test support
            // counts it as a failure; the caller still gets the unfinished reply back.
            if (!finished.wait(kWaitMs))
                qWarning("reply did not finish");
        }
        return reply;
    }

    // The form goes out exactly as given and must already be percent-encoded. The call returns
    // after the answer has arrived, so two calls in a row are sequential requests.
    QNetworkReply *postForm(const QString &pathAndQuery, const QByteArray &form)
    {
        QNetworkRequest request(url(pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return finish(m_nam->post(request, form));
    }

    // The answer to a plain request on a new connection: the server still serves.
    void verifyStillServing()
    {
        // Adds a route and one more record to the service, so a test that counts all records or
        // looks at the last one should do so before calling this. A failing check here returns
        // from this helper only; the test is marked failed but goes on in the caller.
        m_service->setRoute("/alive", QString(), WebReply::ok(QStringLiteral("yes")));
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        client.send(getRequest("/alive"));
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QCOMPARE(errnoOf(response.body), 1);
        QVERIFY(!m_service->requests().constLast().bad);
    }

private slots:
    // Runs before each test function and each data row. The port is read back from the service and
    // not fixed, so tests build their addresses from port() or baseUrl().
    void init()
    {
        m_service.reset(new LocalWebService);
        QVERIFY(m_service->start());
        QVERIFY(m_service->port() != 0);
        QCOMPARE(m_service->baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(m_service->port()));
        m_nam.reset(new QNetworkAccessManager);
        m_nam->setProxy(QNetworkProxy::NoProxy);
    }

    void cleanup()
    {
        // The manager goes first and takes its replies and connections with it while the service
        // they talk to still exists.
        m_nam.reset();
        m_service.reset();
    }

    void formPostIsRecordedAndAnswered()
    {
        // Registered without the leading slash but requested with it; both spellings name the same
        // path.
        m_service->setRoute("api/velunar.api.php", "delCourseClass",
                            WebReply::ok(QJsonObject{{"deleted", true}}));
        QSignalSpy received(m_service.get(), &LocalWebService::requestReceived);

        // The id is 2^53 + 1, which a double cannot hold: passed through a floating-point number
        // it would come back as ...992. The title checks decoding after splitting: "+" is a space,
        // "%C3%9C" one character in UTF-8, and "%26" an ampersand that must not start a new field.
        QNetworkReply *reply = postForm("/api/velunar.api.php?action=delCourseClass&v=2",
                                        "class_id=9007199254740993&title=Kurs+%C3%9C%26B&empty=");
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(answer.value("error_info").toObject().value("errno").toInt(), 1);
        QCOMPARE(answer.value("error_info").toObject().value("error").toString(), QString());
        QCOMPARE(answer.value("data").toObject().value("deleted").toBool(), true);

        QCOMPARE(received.count(), 1);
        // The signal's argument arrives as a QVariant in the spy and is compared with the stored
        // record, to show that both describe the same request.
        const auto signalled = qvariant_cast<WebRequestRecord>(received.first().first());
        const QList<WebRequestRecord> records = m_service->requests();
        QCOMPARE(records.size(), 1);
        const WebRequestRecord &record = records.first();
        QCOMPARE(signalled.body, record.body);
        QCOMPARE(record.method, QStringLiteral("POST"));
        QCOMPARE(record.path, QStringLiteral("/api/velunar.api.php"));
        QCOMPARE(record.action, QStringLiteral("delCourseClass"));
        QCOMPARE(record.query.queryItemValue("v"), QStringLiteral("2"));
        QCOMPARE(record.headers.value("content-type"),
                 QStringLiteral("application/x-www-form-urlencoded"));
        QCOMPARE(record.headers.value("host"), QStringLiteral("127.0.0.1:%1").arg(m_service->port()));
        QCOMPARE(record.body, QByteArray("class_id=9007199254740993&title=Kurs+%C3%9C%26B&empty="));
        const QMap<QString, QString> expected{{"class_id", "9007199254740993"},
                                              {"title", QString::fromUtf8("Kurs \xC3\x9C&B")},
                                              {"empty", ""}};
        QCOMPARE(record.fields, expected);
        QVERIFY(!record.bad);
        // With an action only requests carrying it are returned; without one, all requests to the
        // path are. The leading slash is optional here as it is for routes.
        QCOMPARE(m_service->requestsFor("/api/velunar.api.php", "delCourseClass").size(), 1);
        QCOMPARE(m_service->requestsFor("api/velunar.api.php").size(), 1);
        QCOMPARE(m_service->requestsFor("/api/velunar.api.php", "other").size(), 0);
        m_service->clearRequests();
        QVERIFY(m_service->requests().isEmpty());
    }

    void actionFromQueryOrForm_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QString>("action");
        QTest::newRow("query") << "/api/velunar.api.php?action=getPlaybackData" << QByteArray("a=1")
                               << "getPlaybackData";
        QTest::newRow("form") << "/api/velunar.api.php" << QByteArray("a=1&action=addCourse")
                              << "addCourse";
        // Both places name an action, and the one in the query decides. The form's value must
        // neither replace it nor pick the route.
        QTest::newRow("query before form")
            << "/api/velunar.api.php?action=getWebcastUrl" << QByteArray("action=addCourse")
            << "getWebcastUrl";
        QTest::newRow("none") << "/api/velunar.api.php" << QByteArray("a=1") << QString();
    }

    void actionFromQueryOrForm()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, form);
        QFETCH(QString, action);
        // The answer's data repeats the action, so the reply shows which route was taken. In the
        // "none" row the action is empty and the route answers for the path as a whole; the second
        // route would answer with an error and must not be picked.
        m_service->setRoute("/api/velunar.api.php", action, WebReply::ok(action));
        m_service->setRoute("/api/velunar.api.php", "elsewhere", WebReply::error(2, "wrong route"));

        QNetworkReply *reply = postForm(target, form);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(answer.value("data").toString(), action);
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().first().action, action);
    }

    void jsonPostIsRecorded()
    {
        // Status 201 and a top-level "code" show that status and JSON are passed on as given,
        // without the error_info and data envelope that the ok() answers have.
        m_service->setRoute("/lms/app/activity/class/create", QString(),
                            WebReply::json(QJsonObject{{"code", 0}}, 201));
        // The id travels as a string because a JSON number would be read as a double and lose its
        // last digit.
        const QJsonObject sent{{"courseId", QString("9007199254740993")},
                               {"lessons", QJsonArray{1, 2, 3}},
                               {"name", QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87")}};
        QNetworkRequest request(url("/lms/app/activity/class/create"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=utf-8");
        QNetworkReply *reply = finish(m_nam->post(request, QJsonDocument(sent).toJson()));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value("code").toInt(), 0);

        const WebRequestRecord record = m_service->requests().value(0);
        QVERIFY(!record.bad);
        QCOMPARE(record.path, QStringLiteral("/lms/app/activity/class/create"));
        QVERIFY(record.json.isObject());
        // Objects are compared by content, so the order and spacing that toJson() produced do not
        // matter.
        QCOMPARE(record.json.object(), sent);
        QVERIFY(record.fields.isEmpty());
    }

    void multipartPostIsRecorded()
    {
        m_service->setRoute("/upload", QString(), WebReply::ok());
        // Bytes that look like the framing inside the file must survive, and a big file arrives
        // over many reads.
        QByteArray fileData("\r\n--not-the-boundary\r\n\0\xff", 24);
        // The explicit length above keeps the NUL byte in the data; without it the array would end
        // there. The added bytes repeat a pattern that moves on by one every 256 bytes, so a block
        // lost or swapped between reads changes the result.
        for (int i = 0; fileData.size() < 2 * 1024 * 1024; ++i)
            fileData += char(i * 31 + (i >> 8));

        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart action;
        action.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"action\"");
        action.setBody("uploadCover");
        QHttpPart title;
        title.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"title\"");
        title.setBody(QString::fromUtf8("\xC3\x9C" "ber; \"uns\"").toUtf8());
        QHttpPart file;
        // The semicolon stands inside the quoted file name and must not end the parameter; the
        // file name is checked in full below.
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"file\"; filename=\"cover; 1.png\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        file.setBody(fileData);
        multipart->append(action);
        multipart->append(title);
        multipart->append(file);
        QNetworkReply *reply = m_nam->post(QNetworkRequest(url("/upload?kind=cover")), multipart);
        // The multipart object has to live until the request has been sent. As a child of the
        // reply it does, and it is freed along with it.
        multipart->setParent(reply);
        finish(reply);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(errnoOf(reply->readAll()), 1);

        const WebRequestRecord record = m_service->requests().value(0);
        QVERIFY2(!record.bad, qPrintable(record.badReason));
        QVERIFY(record.headers.value("content-type").startsWith("multipart/form-data"));
        QCOMPARE(record.action, QStringLiteral("uploadCover"));
        QCOMPARE(record.query.queryItemValue("kind"), QStringLiteral("cover"));
        QCOMPARE(record.fields.value("title"), QString::fromUtf8("\xC3\x9C" "ber; \"uns\""));
        // The two are "action" and "title". The part with a file name goes to files only, and its
        // data is not repeated among the fields.
        QCOMPARE(record.fields.size(), 2);
        QCOMPARE(record.files.size(), 1);
        QCOMPARE(record.files.first().fieldName, QStringLiteral("file"));
        QCOMPARE(record.files.first().fileName, QStringLiteral("cover; 1.png"));
        QCOMPARE(record.files.first().contentType, QStringLiteral("image/png"));
        QVERIFY(record.files.first().data == fileData);
    }

    void routesMatchPathAndAction_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("errNo");
        // The error number tells which route answered: 1, 7 and 3 stand for three routes on one
        // path, 5 for the handler and 404 for no route at all.
        QTest::newRow("path and action") << QByteArray("/api/velunar.api.php?action=getPlaybackData")
                                         << 200 << 1;
        QTest::newRow("route named with query")
            << QByteArray("/api/velunar.api.php?action=addCourse") << 200 << 7;
        QTest::newRow("other action of the path")
            << QByteArray("/api/velunar.api.php?action=recordPlaybackData") << 200 << 3;
        // A request without an action, or with one that has no route of its own, falls to the
        // route registered for the path without an action.
        QTest::newRow("no action") << QByteArray("/api/velunar.api.php") << 200 << 3;
        QTest::newRow("leading slash optional") << QByteArray("/coreapi/app/getSchoolInfos") << 200 << 1;
        QTest::newRow("exact path only") << QByteArray("/coreapi/app/getSchoolInfos/") << 404 << 404;
        QTest::newRow("unknown path") << QByteArray("/nothing/here") << 404 << 404;
        QTest::newRow("percent-encoded path") << QByteArray("/a%20b") << 500 << 5;
    }

    void routesMatchPathAndAction()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(int, errNo);
        m_service->setRoute("/api/velunar.api.php", "getPlaybackData", WebReply::ok());
        // A query in the path names the action when the action argument is empty. The route
        // without an action is registered after this one and still does not take its requests: the
        // more exact match wins, not the latest.
        m_service->setRoute("/api/velunar.api.php?action=addCourse", QString(), WebReply::error(7, "x"));
        m_service->setRoute("/api/velunar.api.php", QString(), WebReply::error(3, "any action"));
        m_service->setRoute("coreapi/app/getSchoolInfos", QString(), WebReply::ok(QJsonArray()));
        // Registered under the decoded name; the request writes the space as "%20". The handler
        // builds its own answer with status 500 and number 5, so that it cannot be confused with a
        // fixed route.
        m_service->setRouteHandler("/a b", QString(), [](const WebRequestRecord &request) {
            return WebReply::json(QJsonObject{{"error_info", QJsonObject{{"errno", 5}}},
                                              {"data", request.path}},
                                  500);
        });

        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        client.send(getRequest(target));
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, status);
        QCOMPARE(errnoOf(response.body), errNo);
        QCOMPARE(response.headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(m_service->requests().size(), 1);
        QVERIFY(!m_service->requests().first().bad);
    }

    void defaultHandlerAndClearedRoutes()
    {
        m_service->setRoute("/x", QString(), WebReply::ok());
        // Only routes are dropped. The request after it is answered 404 and still recorded, which
        // the count of three at the end relies on.
        m_service->clearRoutes();
        QCOMPARE(postForm("/x", "a=1")->error(), QNetworkReply::ContentNotFoundError);

        m_service->setDefaultHandler([](const WebRequestRecord &request) {
            return WebReply::raw("seen " + request.path.toUtf8(), 202, "text/plain");
        });
        QNetworkReply *reply = postForm("/x", "a=1");
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 202);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("text/plain"));
        QCOMPARE(reply->readAll(), QByteArray("seen /x"));

        // An empty handler brings the built-in 404 answer back.
        m_service->setDefaultHandler(nullptr);
        reply = postForm("/x", "a=1");
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        QCOMPARE(errnoOf(reply->readAll()), 404);
        // The three are the 404 after clearing, the 202 from the default handler and the last 404:
        // a request is recorded whether or not a route exists for it.
        QCOMPARE(m_service->requestsFor("/x").size(), 3);
    }

    void webApiRoutesAnswerEveryListedAction()
    {
        // The list of actions and the routes come from the same place, so a listed action without
        // a route fails here. Each action must also have exactly one record, found by the action
        // it was sent with.
        WebRoutes::registerWebApiRoutes(*m_service);
        const QStringList actions = WebRoutes::webApiActions();
        QVERIFY(actions.contains("getPlaybackData"));
        for (const QString &action : actions) {
            QNetworkReply *reply = postForm(WebRoutes::webApiPath() + "?action=" + action, "a=1");
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(errnoOf(reply->readAll()), 1);
            QCOMPARE(m_service->requestsFor(WebRoutes::webApiPath(), action).size(), 1);
        }
    }

    // A rating is read and stored for the signed-in user only, per school and lesson.
    void teacherCommentRoutesServeOnlyTheSignedInUser_data()
    {
        // The two ids are 2^63 + 1 and 2^63. Neither fits a signed 64-bit number and a double
        // rounds both to the same value, so telling them apart takes an exact unsigned comparison.
        QTest::addColumn<QByteArray>("uid");
        QTest::addColumn<int>("errNo");
        QTest::addColumn<QJsonObject>("readBack");
        const QJsonObject unrated{{"starNum", "1"}, {"comment", "before"}};
        QTest::newRow("signed-in user") << QByteArray("9223372036854775809") << 1
                                        << QJsonObject{{"starNum", "4"}, {"comment", "after"}};
        QTest::newRow("another user") << QByteArray("9223372036854775808") << 40301 << unrated;
    }

    void teacherCommentRoutesServeOnlyTheSignedInUser()
    {
        QFETCH(QByteArray, uid);
        QFETCH(int, errNo);
        QFETCH(QJsonObject, readBack);
        constexpr quint64 SignedIn = 9223372036854775809ULL;
        WebRoutes::registerTeacherCommentRoutes(*m_service, SignedIn,
                                                QJsonObject{{"starNum", "1"}, {"comment", "before"}});
        const QString api = WebRoutes::webApiPath() + "?action=";
        const QByteArray lesson = "SID=5&classId=9007199254740993";
        QCOMPARE(errnoOf(postForm(api + "getTeacherComment", lesson + "&uid=" + uid)->readAll()), errNo);
        // For the signed-in user this stores the rating read back below. For the other user it
        // must be refused with 40301; the out-of-range rating after it gets the same number for
        // that user, so the user is checked before the stars.
        QCOMPARE(errnoOf(postForm(api + "updateTeacherComment", lesson + "&uid=" + uid + "&starNum=4&comment=after")
                             ->readAll()),
                 errNo);
        // Out of range: refused, nothing stored.
        QCOMPARE(errnoOf(postForm(api + "updateTeacherComment", lesson + "&uid=" + uid + "&starNum=6&comment=x")
                             ->readAll()),
                 errNo == 1 ? 40001 : errNo);
        // Reads back as the signed-in user in both rows. In the row of the other user this shows
        // that the refused updates left the first answer as it was.
        const QByteArray mine = "&uid=" + QByteArray::number(SignedIn);
        const QJsonObject read =
            QJsonDocument::fromJson(postForm(api + "getTeacherComment", lesson + mine)->readAll()).object();
        QCOMPARE(read.value("data").toObject(), readBack);
        // Another lesson keeps the answer before any rating.
        const QJsonObject other =
            QJsonDocument::fromJson(postForm(api + "getTeacherComment", "SID=5&classId=7" + mine)->readAll()).object();
        // The outer parentheses are needed because the commas inside the braces would otherwise
        // split the macro's arguments.
        QCOMPARE(other.value("data").toObject(), (QJsonObject{{"starNum", "1"}, {"comment", "before"}}));
    }

    // A comment longer than the rating form allows is refused whole; the saved ratings are the
    // latest 1000 lessons rated.
    void teacherCommentRoutesKeepBoundedRatings()
    {
        constexpr quint64 SignedIn = 9223372036854775809ULL;
        WebRoutes::registerTeacherCommentRoutes(*m_service, SignedIn);
        const QByteArray api = WebRoutes::webApiPath().toUtf8() + "?action=";
        const QByteArray mine = "SID=5&uid=" + QByteArray::number(SignedIn);
        const auto saved = [&](int classId) {
            return QJsonDocument::fromJson(
                       postForm(api + "getTeacherComment", mine + "&classId=" + QByteArray::number(classId))->readAll())
                .object()
                .value("data")
                .toObject()
                .value("comment")
                .toString();
        };
        // Each character takes two bytes in UTF-8 and six when percent-encoded, so this comment is
        // 1000 characters but 2000 bytes. It must pass, which fixes the limit as one on
        // characters.
        const QString longest(1000, QChar(0x00e9));
        const QByteArray rate = mine + "&classId=1&starNum=3&comment=";
        QCOMPARE(errnoOf(postForm(api + "updateTeacherComment", rate + QUrl::toPercentEncoding(longest))->readAll()), 1);
        QCOMPARE(saved(1), longest);
        // 1001 characters. The text is not cut to fit: the request fails with 40001 and the
        // comment saved before stays, as the read after it shows.
        QNetworkReply *tooLong = postForm(api + "updateTeacherComment", rate + QUrl::toPercentEncoding(longest + "x"));
        const QJsonObject refusal = QJsonDocument::fromJson(tooLong->readAll()).object().value("error_info").toObject();
        QCOMPARE(refusal.value("errno").toInt(), 40001);
        QVERIFY2(refusal.value("error").toString().contains("1000 characters"), qPrintable(refusal.value("error").toString()));
        QCOMPARE(saved(1), longest);
        // A school id that is not a number is refused with the same number as other bad values.
        QCOMPARE(errnoOf(postForm(api + "updateTeacherComment", "SID=x&classId=1&starNum=3&comment=c&uid="
                                                                    + QByteArray::number(SignedIn))
                             ->readAll()),
                 40001);

        // 1001 lessons rated, on one connection: the first saved goes.
        RawClient client;
        // Lessons 2 to 1001 are 1000 new ratings on top of lesson 1, which makes 1001 in total.
        // They go out as one pipeline, and an answer is awaited for each before the saved values
        // are read back.
        QVERIFY(client.connectTo(m_service->port()));
        QByteArray posts;
        for (int classId = 2; classId <= 1001; ++classId)
            posts += postRequest(api + "updateTeacherComment", "application/x-www-form-urlencoded",
                                 mine + "&starNum=4&comment=c" + QByteArray::number(classId)
                                     + "&classId=" + QByteArray::number(classId));
        client.send(posts);
        RawResponse response;
        for (int classId = 2; classId <= 1001; ++classId) {
            QVERIFY(client.waitResponse(&response));
            QCOMPARE(errnoOf(response.body), 1);
        }
        // Lesson 1 was rated first and is the one dropped, so it reads as unrated. Lesson 2, now
        // the oldest, and lesson 1001 are both still there.
        QCOMPARE(saved(1), QString());
        QCOMPARE(saved(2), QStringLiteral("c2"));
        QCOMPARE(saved(1001), QStringLiteral("c1001"));
    }

    void mediaRouteAnswersRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QByteArray>("contentRange");
        // The file has 1000 bytes, at offsets 0 to 999, and both ends of a range are inclusive:
        // 100-199 is 100 bytes. An empty contentRange means that the header must be absent.
        QTest::newRow("no range") << QByteArray() << 200 << 0 << 999 << QByteArray();
        QTest::newRow("a-b") << QByteArray("bytes=100-199") << 206 << 100 << 199
                             << QByteArray("bytes 100-199/1000");
        QTest::newRow("one byte") << QByteArray("bytes=0-0") << 206 << 0 << 0 << QByteArray("bytes 0-0/1000");
        QTest::newRow("a-") << QByteArray("bytes=449-") << 206 << 449 << 999 << QByteArray("bytes 449-999/1000");
        // A suffix counts from the end: 1000 - 100 gives 900 as the first byte. One longer than
        // the file is cut to the whole file and still answered 206.
        QTest::newRow("-n") << QByteArray("bytes=-100") << 206 << 900 << 999 << QByteArray("bytes 900-999/1000");
        QTest::newRow("-n longer than the file") << QByteArray("bytes=-5000") << 206 << 0 << 999
                                                 << QByteArray("bytes 0-999/1000");
        QTest::newRow("b past the end") << QByteArray("bytes=990-5000") << 206 << 990 << 999
                                        << QByteArray("bytes 990-999/1000");
        // Offset 1000 is the first one past the end, so nothing can be sent. The columns 0 and -1
        // make the expected length -1 - 0 + 1 = 0.
        QTest::newRow("a at the end") << QByteArray("bytes=1000-") << 416 << 0 << -1 << QByteArray("bytes */1000");
        QTest::newRow("a past the end") << QByteArray("bytes=4000-4999") << 416 << 0 << -1
                                        << QByteArray("bytes */1000");
        QTest::newRow("-0") << QByteArray("bytes=-0") << 416 << 0 << -1 << QByteArray("bytes */1000");
        // Several ranges, an unknown unit and an end before the start are treated as if no Range
        // header had come: the whole file with status 200, not an error.
        QTest::newRow("several ranges") << QByteArray("bytes=0-9,20-29") << 200 << 0 << 999 << QByteArray();
        QTest::newRow("other unit") << QByteArray("items=0-9") << 200 << 0 << 999 << QByteArray();
        QTest::newRow("b before a") << QByteArray("bytes=50-10") << 200 << 0 << 999 << QByteArray();
    }

    void mediaRouteAnswersRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QByteArray, contentRange);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray bytes = mediaBytes(1000);
        QVERIFY(writeFile(folder.filePath("clip.mov"), bytes));
        WebRoutes::registerMediaRoute(*m_service, folder.path());

        RawClient client;
        RawResponse response;
        QVERIFY(client.exchange(m_service->port(),
                                getRequest(WebRoutes::mediaPathPrefix().toUtf8() + "clip.mov",
                                           range.isEmpty() ? QByteArray() : "Range: " + range + "\r\n"),
                                &response));
        QCOMPARE(response.status, status);
        QCOMPARE(response.headers.value("accept-ranges"), QByteArray("bytes"));
        QCOMPARE(response.headers.value("content-range"), contentRange);
        // For a 416 the length given to mid() is 0, so the expected body is empty. The
        // Content-Length checked next must agree with the body that came.
        QCOMPARE(response.body, bytes.mid(first, last - first + 1));
        QCOMPARE(response.headers.value("content-length").toInt(), last - first + 1);
        if (status != 416)
            QCOMPARE(response.headers.value("content-type"), QByteArray("video/quicktime"));
        // Ranges keep the connection for the player's next one.
        QVERIFY(!client.disconnected);
    }

    void mediaRouteServesOnlyItsFolder_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::newRow("in the folder") << QByteArray("/media/a.mov") << 200;
        QTest::newRow("in a subfolder") << QByteArray("/media/lesson/b.mov") << 200;
        QTest::newRow("missing") << QByteArray("/media/none.mov") << 404;
        QTest::newRow("the folder itself") << QByteArray("/media/") << 404;
        QTest::newRow("a subfolder itself") << QByteArray("/media/lesson") << 404;
        // The raw client sends the dots as written. In the next row "%2e%2e" is the same two dots,
        // so the check has to hold after decoding as well.
        QTest::newRow("out of the folder") << QByteArray("/media/../outside.mov") << 404;
        QTest::newRow("encoded way out") << QByteArray("/media/%2e%2e/outside.mov") << 404;
        QTest::newRow("a link to a file in the folder") << QByteArray("/media/alias.mov") << 200;
        QTest::newRow("a link to a file outside") << QByteArray("/media/passwd") << 404;
        QTest::newRow("through a link to a folder outside") << QByteArray("/media/up/outside.mov") << 404;
        QTest::newRow("a link inside a subfolder, out") << QByteArray("/media/lesson/out.mov") << 404;
    }

    void mediaRouteServesOnlyItsFolder()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Only root/media is served, and outside.mov lies one level above it. The rows try to
        // reach it by dots and by links.
        QVERIFY(QDir(root.path()).mkpath("media/lesson"));
        QVERIFY(writeFile(root.filePath("media/a.mov"), "a"));
        QVERIFY(writeFile(root.filePath("media/lesson/b.mov"), "b"));
        QVERIFY(writeFile(root.filePath("outside.mov"), "secret"));
        // Links are followed: only what they lead to in the folder is served.
        QVERIFY(QFile::link(root.filePath("media/a.mov"), root.filePath("media/alias.mov")));
        QVERIFY(QFile::link(root.filePath("outside.mov"), root.filePath("media/passwd")));
        // This link leads to the parent of the served folder, so "/media/up/outside.mov" names an
        // existing file whose real place is outside.
        QVERIFY(QFile::link(root.path(), root.filePath("media/up")));
        // A relative target is resolved from the folder of the link: media/lesson, two levels up,
        // is the root that holds outside.mov.
        QVERIFY(QFile::link("../../outside.mov", root.filePath("media/lesson/out.mov")));
        WebRoutes::registerMediaRoute(*m_service, root.filePath("media"));

        RawClient client;
        RawResponse response;
        QVERIFY(client.exchange(m_service->port(), getRequest(target), &response));
        QCOMPARE(response.status, status);
        QVERIFY(!response.body.contains("secret"));
    }

    // The names that the route (and a gate before it) resolves: the same file however it is
    // written, nothing out of the folder whatever links lead there.
    void mediaRouteNamesCanonicalFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file"); // under the media folder; empty: none
        QTest::newRow("plain") << "/media/lesson/b.mov" << "lesson/b.mov";
        QTest::newRow("without the leading slash") << "media/lesson/b.mov" << "lesson/b.mov";
        QTest::newRow("a dot") << "media/./lesson/b.mov" << "lesson/b.mov";
        QTest::newRow("a double slash") << "media//lesson/b.mov" << "lesson/b.mov";
        QTest::newRow("up and back in") << "/media/lesson/../lesson/b.mov" << "lesson/b.mov";
        QTest::newRow("a link in the folder") << "/media/alias.mov" << "lesson/b.mov";
        QTest::newRow("a link out") << "/media/passwd" << QString();
        QTest::newRow("up and out") << "/media/../outside.mov" << QString();
        QTest::newRow("another prefix") << "/other/lesson/b.mov" << QString();
        QTest::newRow("a folder") << "/media/lesson" << QString();
        // QString keeps the embedded NUL, while system calls on file names stop at it and would
        // see "b.mov". The name must resolve to nothing and not to that file.
        QTest::newRow("a NUL") << QString("/media/lesson/b.mov") + QChar(0) + ".txt" << QString();
    }

    void mediaRouteNamesCanonicalFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("media/lesson"));
        QVERIFY(writeFile(root.filePath("media/lesson/b.mov"), "b"));
        QVERIFY(writeFile(root.filePath("outside.mov"), "secret"));
        QVERIFY(QFile::link(root.filePath("media/lesson/b.mov"), root.filePath("media/alias.mov")));
        QVERIFY(QFile::link(root.filePath("outside.mov"), root.filePath("media/passwd")));
        // The folder named through a link of its own.
        QVERIFY(QFile::link(root.filePath("media"), root.filePath("linked")));
        // The route is used directly, without a service. Its folder is given through a link, so
        // results can be expected only in terms of the folder's canonical path.
        const MediaFolderRoute route(WebRoutes::mediaPathPrefix(), root.filePath("linked"));
        const QString canonicalFolder = QFileInfo(root.filePath("media")).canonicalFilePath();
        QCOMPARE(route.canonicalFileOf(path), file.isEmpty() ? QString() : canonicalFolder + '/' + file);
    }

    // Files and ranges past 2 and 4 GiB (sparse files: the disk holds only their markers) come
    // whole and right, streamed.
    void mediaRouteStreamsFilesOfAnySize_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        // 3221237817 bytes, above 2^31 = 2147483648, so offsets and lengths held in a signed
        // 32-bit number would go wrong.
        const qint64 size = kHugeFileBytes;
        QTest::newRow("whole file") << QByteArray() << 200 << qint64(0) << size - 1;
        QTest::newRow("a range of 3 GiB") << QByteArray("bytes=5-" + QByteArray::number(size - 3)) << 206
                                          << qint64(5) << size - 3;
        // 21 bytes from 8 below 2^31 to 12 above it. The middle marker lies across the same point,
        // so the row sees bytes from both sides.
        QTest::newRow("across 2 GiB") << QByteArray("bytes=2147483640-2147483660") << 206
                                      << qint64(2147483640) << qint64(2147483660);
        QTest::newRow("open-ended past 2 GiB") << "bytes=" + QByteArray::number(size - 30) + '-' << 206
                                               << size - 30 << size - 1;
        QTest::newRow("suffix") << QByteArray("bytes=-20") << 206 << size - 20 << size - 1;
        QTest::newRow("past the end") << "bytes=" + QByteArray::number(size) + '-' << 416 << qint64(0)
                                      << qint64(-1);
    }

    void mediaRouteStreamsFilesOfAnySize()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Markers at the start, across 2 GiB and at the end; zeros between.
        const QList<QPair<qint64, QByteArray>> markers{
            {0, "startmrk"}, {2147483644, "2g-cross"}, {kHugeFileBytes - 8, "endmarkr"}};
        {
            // resize() only sets the length, and the parts not written read as zeros. The block
            // closes the file, which gets the markers written out before the service opens it.
            QFile file(folder.filePath("huge.mov"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(kHugeFileBytes));
            for (const auto &marker : markers)
                QVERIFY(file.seek(marker.first) && file.write(marker.second) == marker.second.size());
        }
        WebRoutes::registerMediaRoute(*m_service, folder.path());

        BodyCounter client;
        // Turns offsets in the file into offsets in the answer's body. For the range starting at
        // 2147483640, the marker at 2147483644 is expected at body offsets 4 to 11; marker bytes
        // outside the range are left out.
        QMap<qint64, char> expected;
        for (const auto &marker : markers) {
            for (int i = 0; i < marker.second.size(); ++i) {
                if (marker.first + i >= first && marker.first + i <= last)
                    expected.insert(marker.first + i - first, marker.second.at(i));
            }
        }
        // One more probe in the zeros, for bodies long enough to have it. It lies between the
        // markers, so a marker sent at a wrong place or a block of other data can show up there.
        if (last - first > 1024 * 1024 * 1024)
            expected.insert(1024 * 1024 * 1024, 0);
        // The placeholder 0x55 is neither zero nor a character of a marker, so a probe that no
        // byte reached differs from what is expected.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            client.probes.insert(it.key(), char(0x55));
        QVERIFY(client.start(m_service->port(),
                             getRequest("/media/huge.mov", range.isEmpty() ? QByteArray() : "Range: " + range + "\r\n")));
        const qint64 length = last - first + 1;
        // Gigabytes through a sanitizer build on a busy machine: a bound for a hang only.
        QVERIFY2(client.waitBody(length, 300 * 1000), qPrintable(QString::number(client.bodyBytes)));
        QCOMPARE(client.status(), status);
        QCOMPARE(client.header("content-length"), QByteArray::number(length));
        QCOMPARE(client.header("content-range"),
                 status == 206   ? "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                       + QByteArray::number(kHugeFileBytes)
                 : status == 416 ? "bytes */" + QByteArray::number(kHugeFileBytes)
                                 : QByteArray());
        QCOMPARE(client.probes, expected);
        // The answer is all there is: the connection stays for the next request.
        QVERIFY(!client.disconnected);
        // Nothing has come after the announced length; an extra byte would be read as the start of
        // the next answer.
        QCOMPARE(client.socket.bytesAvailable(), qint64(0));
    }

    // A player that seeks drops the connection in the middle of a long answer. The client takes
    // a little and then reads no more, so that the answer is surely cut: a client that reads
    // all it can may get the whole of a file before it drops the connection.
    void mediaPeerClosingMidBodyIsQuiet()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Much more than the read buffer and the kernel's socket buffers take, so the service
        // still has most of the body to send when the client goes.
        const qint64 size = 256 * 1024 * 1024;
        {
            QFile file(folder.filePath("long.mov"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
        }
        WebRoutes::registerMediaRoute(*m_service, folder.path());

        for (const QByteArray &range : {QByteArray(), QByteArray("Range: bytes=1000-\r\n")}) {
            auto client = std::make_unique<QTcpSocket>();
            client->setProxy(QNetworkProxy::NoProxy);
            // The socket stops reading from the kernel at 64 KiB. Flow control then holds the
            // service in the middle of its answer, which is the state wanted here.
            client->setReadBufferSize(64 * 1024);
            QSignalSpy connected(client.get(), &QTcpSocket::connected);
            client->connectToHost(QHostAddress::LocalHost, m_service->port());
            QVERIFY(client->state() == QAbstractSocket::ConnectedState || connected.wait(kWaitMs));
            client->write(getRequest("/media/long.mov", range));
            QTRY_VERIFY_WITH_TIMEOUT(client->bytesAvailable() >= 64 * 1024, kWaitMs);
            // The prefix fits both 200 for the whole file and 206 for the range.
            QVERIFY(client->peek(16).startsWith("HTTP/1.1 20"));
            client->abort();
            client.reset();
            verifyStillServing();
        }
        // The dropped answers' connections go: nothing is left holding a body.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->findChildren<WebConnection *>().size(), 0, kWaitMs);
    }

    void m3u8TokenRouteAnswersAndRecords()
    {
        WebRoutes::registerM3u8TokenRoute(*m_service);
        const QByteArray key = "-----BEGIN PUBLIC KEY-----\nMIIB\n-----END PUBLIC KEY-----\n";
        QUrlQuery form;
        // QUrlQuery takes percent sequences as already encoded and leaves a "+" as it is, so the
        // values are encoded first. The key's line breaks and spaces then arrive unchanged, as the
        // comparison of publicKey shows.
        form.addQueryItem("publicKey", QString::fromUtf8(QUrl::toPercentEncoding(key)));
        form.addQueryItem("fileUrl", QString::fromUtf8(QUrl::toPercentEncoding("media/lesson/p.m3u8")));
        QNetworkReply *first = postForm(WebRoutes::m3u8TokenPath(), form.query(QUrl::FullyEncoded).toUtf8());
        QCOMPARE(first->error(), QNetworkReply::NoError);
        const QJsonObject root = QJsonDocument::fromJson(first->readAll()).object();
        QCOMPARE(root.value("error_info").toObject().value("errno").toInt(), 1);
        const QJsonObject data = root.value("data").toObject();
        QVERIFY(!data.value("token").toString().isEmpty());
        QVERIFY(data.value("auth").toString().contains("media/lesson/p.m3u8"));

        const QList<WebRequestRecord> records = m_service->requestsFor(WebRoutes::m3u8TokenPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().method, QStringLiteral("POST"));
        QCOMPARE(records.first().fields.value("publicKey").toUtf8(), key);
        QCOMPARE(records.first().fields.value("fileUrl"), QStringLiteral("media/lesson/p.m3u8"));

        // Each request has its own token; one without its fields is refused.
        QNetworkReply *second = postForm(WebRoutes::m3u8TokenPath(), form.query(QUrl::FullyEncoded).toUtf8());
        const QJsonObject secondData = QJsonDocument::fromJson(second->readAll()).object().value("data").toObject();
        QVERIFY(secondData.value("token") != data.value("token"));
        // The request lacks publicKey; any error number other than 1 counts as refused.
        QNetworkReply *bare = postForm(WebRoutes::m3u8TokenPath(), "fileUrl=x");
        QVERIFY(errnoOf(bare->readAll()) != 1);
    }

    void keepAliveServesRequestsOnOneConnection()
    {
        m_service->setRoute("/k", QString(), WebReply::ok());
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        RawResponse response;
        client.send(getRequest("/k?n=1"));
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.headers.value("connection"), QByteArray("keep-alive"));
        client.send(postRequest("/k?n=2", "application/x-www-form-urlencoded", "a=2"));
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QVERIFY(!client.disconnected);

        // A client can ask for closing on a connection that was kept so far. The request is still
        // answered in full, the answer says "close", and only then does the connection end.
        client.send(getRequest("/k?n=3", "Connection: close\r\n"));
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.headers.value("connection"), QByteArray("close"));
        QVERIFY(client.waitDisconnected());

        const QList<WebRequestRecord> records = m_service->requests();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(1).fields.value("a"), QStringLiteral("2"));
        // The id belongs to the connection and not to the request, so equal ids on the first and
        // third record show that both came over the same one.
        QCOMPARE(records.at(0).connectionId, records.at(2).connectionId);
    }

    void qtClientReusesConnection()
    {
        m_service->setRoute("/k", QString(), WebReply::ok());
        // Each call waits for its reply before the next is sent, so the second finds an idle
        // connection. Equal connection ids show that the service left it open for Qt's client to
        // use again.
        QCOMPARE(postForm("/k", "n=1")->error(), QNetworkReply::NoError);
        QCOMPARE(postForm("/k", "n=2")->error(), QNetworkReply::NoError);
        const QList<WebRequestRecord> records = m_service->requests();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).connectionId, records.at(1).connectionId);
    }

    void connectionKeptOrClosed_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("connection");
        QTest::addColumn<bool>("closed");
        // HTTP/1.1 keeps the connection unless told otherwise, HTTP/1.0 closes it unless told
        // otherwise. The header is matched without regard to case and token by token, so "foo,
        // close" closes.
        QTest::newRow("1.1 default") << QByteArray("HTTP/1.1") << QByteArray() << false;
        QTest::newRow("1.1 close") << QByteArray("HTTP/1.1") << QByteArray("Close") << true;
        QTest::newRow("1.1 token list") << QByteArray("HTTP/1.1") << QByteArray("foo, close") << true;
        QTest::newRow("1.0 default") << QByteArray("HTTP/1.0") << QByteArray() << true;
        QTest::newRow("1.0 keep-alive") << QByteArray("HTTP/1.0") << QByteArray("Keep-Alive") << false;
    }

    void connectionKeptOrClosed()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, connection);
        QFETCH(bool, closed);
        m_service->setRoute("/k", QString(), WebReply::ok());
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        // Built by hand because the version varies. It has no Host header, and the service answers
        // it all the same.
        QByteArray request = "GET /k " + version + "\r\n";
        if (!connection.isEmpty())
            request += "Connection: " + connection + "\r\n";
        client.send(request + "\r\n");
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.headers.value("connection"), closed ? QByteArray("close") : QByteArray("keep-alive"));
        if (closed) {
            QVERIFY(client.waitDisconnected());
        } else {
            // Still open: a second request is answered on it.
            client.send(request + "\r\n");
            QVERIFY(client.waitResponse(&response));
            QVERIFY(!client.disconnected);
        }
    }

    void pipelinedAndPartialRequests()
    {
        m_service->setRouteHandler("/echo", QString(), [](const WebRequestRecord &request) {
            return WebReply::ok(request.query.queryItemValue("n"));
        });
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        // Cut after 30 bytes below, which is right behind "Host:", so the service holds an
        // unfinished head while the first answer is still delayed.
        const QByteArray second = postRequest("/echo?n=2", "application/x-www-form-urlencoded", "b=22");
        // The first slow: the second must still be answered after it.
        m_service->setRoute("/slow", QString(), WebReply::ok(QStringLiteral("1")).delayed(150));
        // The empty line in front must be skipped and not taken for a request. The 30 bytes of the
        // second request have to be kept until its rest arrives.
        client.send("\r\n" + getRequest("/slow") + second.left(30));
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(), QStringLiteral("1"));
        const int rest = second.size() - 30;
        for (int i = 0; i < rest; ++i) {
            client.send(second.mid(30 + i, 1));
            client.socket.flush();
        }
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(), QStringLiteral("2"));

        // Three in one write come back in order.
        client.send(getRequest("/echo?n=3") + getRequest("/echo?n=4") + getRequest("/echo?n=5"));
        for (const QString n : {"3", "4", "5"}) {
            QVERIFY(client.waitResponse(&response));
            QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(), n);
        }
        // The slow request, the POST and the three echoes make five, with no extra record for the
        // leading empty line. The POST is second, in order of arrival.
        const QList<WebRequestRecord> records = m_service->requests();
        QCOMPARE(records.size(), 5);
        QCOMPARE(records.at(1).fields.value("b"), QStringLiteral("22"));
        for (const WebRequestRecord &record : records)
            QVERIFY(!record.bad);
    }

    void expectContinueIsAnswered()
    {
        m_service->setRoute("/c", QString(), WebReply::ok());
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        // Only the head goes out at first. The service has to send the interim 100 before the body
        // exists; if it waited for the three bytes, both sides would wait for each other.
        client.send("POST /c HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: 3\r\nExpect: 100-continue\r\n\r\n");
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 100);
        client.send("a=1");
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QCOMPARE(m_service->requests().value(0).fields.value("a"), QStringLiteral("1"));
    }

    void faultsOnTheWire_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("close before reply") << int(WebReply::CloseBeforeReply);
        QTest::newRow("close mid reply") << int(WebReply::CloseMidReply);
        QTest::newRow("never answer") << int(WebReply::NeverAnswer);
    }

    void faultsOnTheWire()
    {
        QFETCH(int, fault);
        // The 300 characters give the body enough length to be cut in the middle. The unfaulted
        // reply is kept to compare the partial body with.
        const WebReply full = WebReply::ok(QJsonObject{{"text", QString(300, QLatin1Char('x'))}});
        m_service->setRoute("/f", QString(), full.withFault(WebReply::Fault(fault)));
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        client.send(getRequest("/f"));

        switch (fault) {
        case WebReply::CloseBeforeReply:
            QVERIFY(client.waitDisconnected());
            QCOMPARE(client.received, QByteArray());
            break;
        case WebReply::CloseMidReply: {
            QVERIFY(client.waitDisconnected());
            QVERIFY(client.received.startsWith("HTTP/1.1 200 OK\r\n"));
            RawResponse response;
            // The head is complete but fewer body bytes came than it announces, so no response can
            // be taken. The bytes that did come must be a true start of the full body, neither
            // empty nor all of it.
            QVERIFY(!takeResponse(client.received, &response)); // incomplete
            const int headEnd = client.received.indexOf("\r\n\r\n");
            QVERIFY(headEnd > 0);
            const QByteArray bodyPart = client.received.mid(headEnd + 4);
            QVERIFY(!bodyPart.isEmpty());
            QVERIFY(full.body.startsWith(bodyPart));
            QVERIFY(bodyPart.size() < full.body.size());
            break;
        }
        case WebReply::NeverAnswer:
            // Other clients are served meanwhile; this one hears nothing and stays connected.
            verifyStillServing();
            // False means that 300 ms passed with neither bytes nor a close, which is what this
            // fault promises while the other client gets its answer.
            QVERIFY(!client.waitForActivity(300));
            QCOMPARE(client.received, QByteArray());
            QVERIFY(!client.disconnected);
            break;
        }
        // A fault touches only the answer; the request itself is recorded once as usual.
        QCOMPARE(m_service->requestsFor("/f").size(), 1);
    }

    void faultsReachQtClient_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("close before reply")
            << int(WebReply::CloseBeforeReply) << int(QNetworkReply::RemoteHostClosedError);
        QTest::newRow("close mid reply")
            << int(WebReply::CloseMidReply) << int(QNetworkReply::RemoteHostClosedError);
        QTest::newRow("reset mid reply")
            << int(WebReply::ResetMidReply) << int(QNetworkReply::RemoteHostClosedError);
        QTest::newRow("never answer")
            << int(WebReply::NeverAnswer) << int(QNetworkReply::OperationCanceledError);
    }

    void faultsReachQtClient()
    {
        QFETCH(int, fault);
        QFETCH(int, error);
        m_service->setRoute("/f", QString(), WebReply::ok().withFault(WebReply::Fault(fault)));
        QNetworkRequest request(url("/f"));
        // Qt gives up after 300 ms without data and reports the request as cancelled. The "never
        // answer" row depends on it, as the service will not end that exchange.
        request.setTransferTimeout(300);
        QNetworkReply *reply = finish(m_nam->get(request));
        QVERIFY(reply->isFinished());
        QCOMPARE(int(reply->error()), error);
        // At least one record and not exactly one: an HTTP client may send a GET again when the
        // connection ends before an answer.
        QVERIFY(!m_service->requestsFor("/f").isEmpty());
    }

    void delayedReplyDoesNotHoldOthers()
    {
        m_service->setRoute("/slow", QString(), WebReply::ok(QStringLiteral("slow")).delayed(400));
        m_service->setRoute("/fast", QString(), WebReply::ok(QStringLiteral("fast")));
        QElapsedTimer clock;
        clock.start();
        QNetworkReply *slow = m_nam->get(QNetworkRequest(url("/slow")));
        slow->setParent(m_nam.get());
        // Runs the event loop until the service has recorded the slow request. Recording comes
        // before the delay, so the reply must still be open right after it.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsFor("/slow").size(), 1, kWaitMs);
        QVERIFY(!slow->isFinished());

        QNetworkReply *fast = postForm("/fast", "a=1");
        QCOMPARE(fast->error(), QNetworkReply::NoError);
        QVERIFY(!slow->isFinished());

        finish(slow);
        // The clock started before the request was sent, so the whole delay lies inside it. The
        // bound is 10 ms below the 400 to allow for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= 390);
        QCOMPARE(slow->error(), QNetworkReply::NoError);
        QCOMPARE(QJsonDocument::fromJson(slow->readAll()).object().value("data").toString(),
                 QStringLiteral("slow"));
    }

    void badInputIsAnsweredAndRecorded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status"); // 0: the client gives up and closes, nothing is answered
        const QByteArray form = "application/x-www-form-urlencoded";
        const QByteArray boundary = "multipart/form-data; boundary=XyZ";
        const QByteArray part = "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1";

        // The explicit length is needed because the bytes include NULs, at which the array would
        // otherwise end.
        QTest::newRow("binary garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03", 10) << 400;
        QTest::newRow("garbage line") << QByteArray("hello there\r\n\r\n") << 400;
        QTest::newRow("nul bytes") << QByteArray("GET /\0 HTTP/1.1\r\n\r\n", 20) << 400;
        QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << 400;
        QTest::newRow("no target") << QByteArray("GET  HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("only a method") << QByteArray("GET\r\n\r\n") << 400;
        QTest::newRow("relative target") << QByteArray("GET api HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("unknown version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 400;
        QTest::newRow("header without colon") << getRequest("/", "Broken header\r\n") << 400;
        QTest::newRow("space before colon") << getRequest("/", "Host : x\r\n") << 400;
        QTest::newRow("control byte in value") << getRequest("/", "X-A: a\x01z\r\n") << 400;
        QTest::newRow("folded header") << getRequest("/", "X-A: a\r\n  b\r\n") << 400;
        QTest::newRow("content-length letters") << getRequest("/", "Content-Length: abc\r\n") << 400;
        QTest::newRow("content-length negative") << getRequest("/", "Content-Length: -5\r\n") << 400;
        QTest::newRow("content-lengths differ")
            << getRequest("/", "Content-Length: 1\r\nContent-Length: 2\r\n") + "ab" << 400;
        // Digits only, but more than a 64-bit number holds. It must count as too large, 413, and
        // not wrap round to a small length.
        QTest::newRow("content-length overflow")
            << getRequest("/", "Content-Length: 99999999999999999999999\r\n") << 413;
        // One byte more than 32 MiB (33554432). The refusal has to come from the header alone, as
        // no body is sent.
        QTest::newRow("body over the cap") << getRequest("/", "Content-Length: 33554433\r\n") << 413;
        QTest::newRow("chunked body")
            << getRequest("/", "Transfer-Encoding: chunked\r\n") + "3\r\nabc\r\n0\r\n\r\n" << 400;
        QTest::newRow("request line too long")
            << "GET /" + QByteArray(10000, 'a') + " HTTP/1.1\r\n\r\n" << 400;
        QTest::newRow("header too large")
            << getRequest("/", "X-Big: " + QByteArray(70000, 'b') + "\r\n") << 400;
        // There is no blank line, so the service cannot wait for the end of the head; it has to
        // refuse once the head has grown too large.
        QTest::newRow("header never ends") << "GET / HTTP/1.1\r\nX-Big: " + QByteArray(70000, 'b') << 400;
        QTest::newRow("too many headers")
            << getRequest("/", QByteArray("X-A: 1\r\n").repeated(150)) << 400;
        QTest::newRow("truncated multipart") << postRequest("/", boundary, part) << 400;
        QTest::newRow("multipart cut in part headers")
            << postRequest("/", boundary, "--XyZ\r\nContent-Disposition: form-da") << 400;
        QTest::newRow("multipart without boundary")
            << postRequest("/", "multipart/form-data", part + "\r\n--XyZ--\r\n") << 400;
        QTest::newRow("multipart part without name")
            << postRequest("/", boundary, "--XyZ\r\nContent-Type: text/plain\r\n\r\n1\r\n--XyZ--\r\n") << 400;
        QTest::newRow("malformed json") << postRequest("/", "application/json", "{\"a\":") << 400;
        // Three body bytes arrive where 30 are announced. This is not an error until the client
        // closes, so the row expects no answer.
        QTest::newRow("body shorter than announced")
            << postRequest("/", form, "a=1").replace("Content-Length: 3", "Content-Length: 30") << 0;
        QTest::newRow("headers cut off") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-") << 0;
    }

    void badInputIsAnsweredAndRecorded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        m_service->setRoute("/", QString(), WebReply::ok());
        QSignalSpy received(m_service.get(), &LocalWebService::requestReceived);
        {
            RawClient client;
            QVERIFY(client.connectTo(m_service->port()));
            client.send(bytes);
            if (status == 0) {
                // Silence, and no record yet: an unfinished request is not reported while the rest
                // may still come. Closing ends it, and the service then records it as bad.
                QVERIFY(!client.waitForActivity(200)); // the server waits for the rest
                QVERIFY(received.isEmpty());
                client.socket.disconnectFromHost();
                QVERIFY(received.wait(kWaitMs));
            } else {
                RawResponse response;
                QVERIFY(client.waitResponse(&response));
                QCOMPARE(response.status, status);
                QCOMPARE(errnoOf(response.body), status);
                QVERIFY(!QJsonDocument::fromJson(response.body).object().value("error_info")
                             .toObject().value("error").toString().isEmpty());
            }
        }
        // Exactly one record. Bytes after a refused head, such as the "ab" in the row with two
        // lengths, must not be taken for another request.
        QCOMPARE(received.count(), 1);
        const WebRequestRecord record = m_service->requests().value(0);
        QVERIFY(record.bad);
        QVERIFY(!record.badReason.isEmpty());

        verifyStillServing();
    }

    void mangledRequestsNeverBreakTheServer()
    {
        // Sound requests with bytes flipped, cut, doubled or inserted, over many connections.
        const QByteArray multipart =
            "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
            "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x\"\r\n"
            "Content-Type: text/plain\r\n\r\nabc\r\n--B--\r\n";
        const QList<QByteArray> seeds{
            postRequest("/api/velunar.api.php?action=a", "multipart/form-data; boundary=\"B\"", multipart),
            postRequest("/j", "application/json", "{\"a\":[1,2,{\"b\":null}]}"),
            postRequest("/f?x=%41", "application/x-www-form-urlencoded", "a=%C3%9C&b=+&c"),
            getRequest("/g", "Connection: close\r\n")};
        // A fixed seed gives the same sequence of edits in each run, so a failing round can be
        // repeated.
        QRandomGenerator random(20240611);
        // 400 rounds over four seeds give each of them 100 tries, with one to four edits each.
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = seeds.at(round % seeds.size());
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits; ++e) {
                // bounded() needs a positive limit, so the bytes must not become empty. Cutting
                // keeps at + 1 of them, at least one, and the other edits do not shorten.
                const int at = random.bounded(bytes.size());
                switch (random.bounded(4)) {
                case 0: bytes[at] = char(random.bounded(256)); break;
                case 1: bytes.truncate(at + 1); break;
                case 2: bytes.insert(at, bytes.mid(at, random.bounded(64))); break;
                case 3: bytes.insert(at, "\r\n--B"); break;
                }
            }
            RawClient client;
            QVERIFY(client.connectTo(m_service->port()));
            client.send(bytes);
            // The answer is not checked, since a mangled request may be refused, accepted or left
            // waiting for more. Up to 20 ms let the service work on it before the client goes,
            // often in the middle of a request.
            client.waitForActivity(20);
        }
        verifyStillServing();
    }

    void goodRequestAfterBadBodyKeepsConnection()
    {
        // A bad body inside sound framing is answered 400; the connection goes on.
        m_service->setRoute("/", QString(), WebReply::ok());
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        // Content-Length tells where the bad JSON ends, so the service still knows where the next
        // request starts. Bad framing is another matter, as that position would be unknown.
        client.send(postRequest("/", "application/json", "{nope") + getRequest("/?after=1"));
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 400);
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 200);
        const QList<WebRequestRecord> records = m_service->requests();
        QCOMPARE(records.size(), 2);
        QVERIFY(records.at(0).bad);
        // The body is kept even though it could not be parsed.
        QCOMPARE(records.at(0).body, QByteArray("{nope"));
        QVERIFY(!records.at(1).bad);
    }

    void headRequestHasNoBody()
    {
        m_service->setRoute("/h", QString(), WebReply::ok(QStringLiteral("body")));
        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        client.send("HEAD /h HTTP/1.1\r\n\r\n" + getRequest("/h"));
        // Waits for both status lines and not for a response, because takeResponse() could take
        // the second answer for the body of the first if the HEAD answer announces a length.
        QTRY_COMPARE_WITH_TIMEOUT(client.received.count("HTTP/1.1 200 OK"), 2, kWaitMs);
        // The second answer starts right after the first head.
        const int headEnd = client.received.indexOf("\r\n\r\n");
        QVERIFY(client.received.mid(headEnd + 4).startsWith("HTTP/1.1 200 OK"));
        RawResponse response;
        client.received.remove(0, headEnd + 4);
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(),
                 QStringLiteral("body"));
    }

    // With a limit of 16 bytes: a body that fields or files share keeps at most 8 of them; a
    // character of a field is two bytes, its name counted too.
    void recordsKeepTheLatestAndTheStartOfBodies_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("bodyKept");     // bytes of the body kept
        QTest::addColumn<QString>("field");    // the value of field "a" as kept
        QTest::addColumn<QByteArray>("file");  // the data of the file part as kept
        QTest::addColumn<bool>("json");        // whether the kept record has its JSON
        const QByteArray form = "application/x-www-form-urlencoded";
        const QByteArray multipart = "multipart/form-data; boundary=B";
        const QByteArray longFile(100, 'f');
        QTest::newRow("short form") << form << QByteArray("a=1") << 3 << "1" << QByteArray() << false;
        // The limit of 16 splits into 8 for the body and 8 for the fields. The name "a" takes 2 of
        // these, and the remaining 6 hold three characters of the value.
        QTest::newRow("long form") << form << "a=" + QByteArray(100, 'x') << 8 << QString(3, 'x')
                                   << QByteArray() << false;
        QTest::newRow("short json") << QByteArray("application/json") << QByteArray("{\"a\":1}") << 7
                                    << QString() << QByteArray() << true;
        // No fields or files share this body, so it may use all 16 bytes. The JSON is not kept, as
        // a cut text no longer matches the parsed value.
        QTest::newRow("long json") << QByteArray("application/json")
                                   << "{\"a\":\"" + QByteArray(100, 'j') + "\"}" << 16 << QString()
                                   << QByteArray() << false;
        // 8 bytes go to the body. The names "f" and "x" take 2 bytes each of the other 8, which
        // leaves 4 for the file's data.
        QTest::newRow("long file")
            << multipart
            << "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x\"\r\n\r\n" + longFile
                   + "\r\n--B--\r\n"
            << 8 << QString() << longFile.left(4) << false;
    }

    void recordsKeepTheLatestAndTheStartOfBodies()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, bodyKept);
        QFETCH(QString, field);
        QFETCH(QByteArray, file);
        QFETCH(bool, json);
        // Starts from the current limits and changes two, so the others keep their values.
        WebServiceLimits limits = m_service->limits();
        limits.recordCount = 3;
        limits.recordBodyBytes = 16;
        m_service->setLimits(limits);
        m_service->setRouteHandler("/r", QString(), [](const WebRequestRecord &request) {
            // The handler sees the whole request.
            return WebReply::ok(QString::number(request.body.size()));
        });
        QSignalSpy received(m_service.get(), &LocalWebService::requestReceived);

        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        QByteArray requests;
        // Five requests and the POST make six. With room for three records, those numbered 4, 5
        // and 6 remain.
        for (int n = 1; n <= 5; ++n)
            requests += getRequest("/r?n=" + QByteArray::number(n));
        client.send(requests + postRequest("/r?n=6", contentType, body));
        RawResponse response;
        for (int n = 1; n <= 6; ++n)
            QVERIFY(client.waitResponse(&response));
        // The handler answered with the length of the body it was given. It equals the full size,
        // so trimming affects what is stored and not what a handler sees; the signal checked next
        // also carries the whole body.
        QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(),
                 QString::number(body.size()));
        QCOMPARE(received.count(), 6);
        QCOMPARE(qvariant_cast<WebRequestRecord>(received.last().first()).body, body);

        const QList<WebRequestRecord> records = m_service->requests();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0).query.queryItemValue("n"), QStringLiteral("4"));
        const WebRequestRecord &last = records.at(2);
        QCOMPARE(last.query.queryItemValue("n"), QStringLiteral("6"));
        QVERIFY2(!last.bad, qPrintable(last.badReason));
        // The original length survives the cut, so a test can tell a short body from a shortened
        // one. The size of a file does the same for its data.
        QCOMPARE(last.bodyLength, qint64(body.size()));
        QCOMPARE(last.body, body.left(bodyKept));
        QCOMPARE(last.fields.value("a"), field);
        QCOMPARE(last.files.isEmpty(), file.isEmpty());
        if (!file.isEmpty()) {
            QCOMPARE(last.files.first().data, file);
            QCOMPARE(last.files.first().size, qint64(100));
        }
        QCOMPARE(last.json.isObject(), json);

        // A smaller limit applies to what is kept already.
        limits.recordCount = 1;
        m_service->setLimits(limits);
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().first().query.queryItemValue("n"), QStringLiteral("6"));
    }

    void recordsHoldTheWholeBodyToTheLimit_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // Twice as many bytes as characters on the wire, and again two bytes a character once
        // decoded, so counting characters instead of bytes would exceed the limit.
        const QByteArray accented = QByteArray("\xc3\xa9").repeated(600); // 1200 bytes, 600 chars
        QByteArray manyFields;
        for (int n = 0; n < 40; ++n)
            manyFields += "f" + QByteArray::number(n) + '=' + QByteArray(500, 'v') + '&';
        QByteArray manyParts;
        for (int n = 0; n < 20; ++n) {
            manyParts += "--B\r\nContent-Disposition: form-data; name=\"t" + QByteArray::number(n)
                         + "\"\r\n\r\n" + QByteArray(500, 't') + "\r\n";
            manyParts += "--B\r\nContent-Disposition: form-data; name=\"f" + QByteArray::number(n)
                         + "\"; filename=\"x\"\r\n\r\n" + QByteArray(500, 'f') + "\r\n";
        }
        // The closing boundary. Without it the whole body would be a truncated multipart and the
        // record would be bad.
        manyParts += "--B--\r\n";
        const QByteArray form = "application/x-www-form-urlencoded";
        QTest::newRow("many form fields") << form << manyFields;
        QTest::newRow("field of many-byte characters") << form << "a=" + accented;
        QTest::newRow("many parts and files") << QByteArray("multipart/form-data; boundary=B")
                                               << manyParts;
    }

    // What a record keeps of a long body (the body, its fields and files together) stays within
    // the one limit, counted as held in memory (a character of text is two bytes), and is the
    // start of what arrived.
    void recordsHoldTheWholeBodyToTheLimit()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const qint64 limit = 1024;
        WebServiceLimits limits = m_service->limits();
        limits.recordBodyBytes = limit;
        m_service->setLimits(limits);
        m_service->setRoute("/r", QString(), WebReply::ok());
        QSignalSpy received(m_service.get(), &LocalWebService::requestReceived);

        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        client.send(postRequest("/r", contentType, body));
        RawResponse response;
        QVERIFY(client.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QCOMPARE(received.count(), 1);
        // The signal carries the untrimmed request, which serves as the reference for what was
        // kept.
        const WebRequestRecord whole = qvariant_cast<WebRequestRecord>(received.first().first());
        QVERIFY2(!whole.bad, qPrintable(whole.badReason));

        const WebRequestRecord kept = m_service->requests().constLast();
        QCOMPARE(kept.bodyLength, qint64(body.size()));
        QVERIFY(!kept.body.isEmpty());
        QCOMPARE(kept.body, body.left(kept.body.size()));
        QVERIFY(!kept.fields.isEmpty() || !kept.files.isEmpty());
        const qint64 keptBytes = recordContentBytes(kept);
        // Each kept value must be a start of the original one. A field that did not exist has an
        // empty value in whole, so a name cut short into another one would fail as well unless its
        // value is empty.
        for (auto it = kept.fields.cbegin(); it != kept.fields.cend(); ++it)
            QVERIFY(whole.fields.value(it.key()).startsWith(it.value()));
        for (const WebUploadedFile &file : kept.files) {
            QCOMPARE(file.size, qint64(500));
            QVERIFY(QByteArray(500, 'f').startsWith(file.data));
        }
        QVERIFY2(keptBytes <= limit, QByteArray::number(keptBytes));
        // Most of the budget is used.
        QVERIFY2(keptBytes > limit - 512, QByteArray::number(keptBytes));
    }

    // The records together stay within their budget, however many fields each carries; the
    // oldest go first, the latest stay in order.
    void recordsTogetherStayWithinTheirBudget()
    {
        WebServiceLimits limits = m_service->limits();
        // More than the 100 requests sent, so the count does not limit anything and only the byte
        // budget removes records.
        limits.recordCount = 1000;
        limits.recordBodyBytes = 4096;
        limits.recordTotalBytes = 64 * 1024;
        m_service->setLimits(limits);
        m_service->setRoute("/r", QString(), WebReply::ok());
        // About 8 KiB of form for each request, twice what one record may keep, so the limit of a
        // single record applies as well as that of all together.
        QByteArray manyFields;
        for (int n = 0; n < 40; ++n)
            manyFields += "f" + QByteArray::number(n) + '=' + QByteArray(200, 'v') + '&';

        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        const int posts = 100;
        QByteArray requests;
        for (int n = 1; n <= posts; ++n)
            requests += postRequest("/r?n=" + QByteArray::number(n), "application/x-www-form-urlencoded", manyFields);
        client.send(requests);
        RawResponse response;
        for (int n = 1; n <= posts; ++n)
            QVERIFY(client.waitResponse(&response));

        const QList<WebRequestRecord> records = m_service->requests();
        qint64 held = 0;
        for (const WebRequestRecord &record : records) {
            QVERIFY(recordContentBytes(record) <= limits.recordBodyBytes);
            held += recordContentBytes(record);
        }
        QVERIFY2(held <= limits.recordTotalBytes, QByteArray::number(held));
        // 64 KiB hold 16 records of the full 4096 bytes. Asking for half of that catches a service
        // that drops far more than it must.
        QVERIFY(records.size() >= 8);
        // The kept records must be the latest, without gaps. With 12 kept of 100, the first has n
        // = 100 - 12 + 1 = 89 and the last 100.
        for (int i = 0; i < records.size(); ++i)
            QCOMPARE(records.at(i).query.queryItemValue("n"), QString::number(posts - records.size() + 1 + i));

        // A smaller budget applies to what is kept already.
        limits.recordTotalBytes = 16 * 1024;
        m_service->setLimits(limits);
        held = 0;
        for (const WebRequestRecord &record : m_service->requests())
            held += recordContentBytes(record);
        QVERIFY2(held <= limits.recordTotalBytes, QByteArray::number(held));
        QVERIFY(!m_service->requests().isEmpty());
        QCOMPARE(m_service->requests().constLast().query.queryItemValue("n"), QString::number(posts));
    }

    void longPipelineIsAnsweredWhileOthersAreServed()
    {
        const int count = 3000;
        m_service->setRouteHandler("/p", QString(), [](const WebRequestRecord &request) {
            return WebReply::ok(request.query.queryItemValue("n"));
        });
        m_service->setRoute("/other", QString(), WebReply::ok(QStringLiteral("other")));
        int pipelined = 0;
        // -1 stands for "not seen yet", so that it differs from a request handled before any of
        // the pipeline.
        int pipelinedBeforeOther = -1;
        connect(m_service.get(), &LocalWebService::requestReceived, this,
                [&](const WebRequestRecord &request) {
                    if (request.path == QLatin1String("/p"))
                        ++pipelined;
                    else
                        pipelinedBeforeOther = pipelined;
                });

        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        RawClient other;
        QVERIFY(other.connectTo(m_service->port()));
        QByteArray requests;
        for (int n = 0; n < count; ++n)
            requests += "GET /p?n=" + QByteArray::number(n) + " HTTP/1.1\r\n\r\n";
        // Handed to the kernel before the service runs again, so that it finds the whole
        // pipeline waiting at once, and the other request behind it.
        client.send(requests);
        // waitForBytesWritten() works on this one socket without running the event loop, so the
        // service does not start on the first requests while the rest are still being handed over.
        // The loop ends early if a second passes without progress.
        while (client.socket.bytesToWrite() > 0 && client.socket.waitForBytesWritten(1000)) {
        }
        other.send(getRequest("/other"));
        other.socket.waitForBytesWritten(1000);

        RawResponse response;
        QVERIFY(other.waitResponse(&response));
        QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(),
                 QStringLiteral("other"));
        for (int n = 0; n < count; ++n) {
            QVERIFY2(client.waitResponse(&response), qPrintable(QString::number(n)));
            QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(),
                     QString::number(n));
        }
        QVERIFY(!client.disconnected);
        // Below 3000 means that the other request was handled before the pipeline was through, so
        // one busy connection does not hold the rest. The client still gets its 3000 answers, in
        // order, as checked above.
        QVERIFY2(pipelinedBeforeOther >= 0 && pipelinedBeforeOther < count,
                 qPrintable(QString::number(pipelinedBeforeOther)));
        QCOMPARE(pipelined, count);
    }

    void halfCloseStillGetsEveryAnswer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("lastRecordBad"); // the stream ended inside a request
        QTest::newRow("one request") << getRequest("/h?n=0") << 1 << 0 << false;
        QByteArray many;
        for (int n = 0; n < 500; ++n)
            many += getRequest("/h?n=" + QByteArray::number(n));
        QTest::newRow("500 pipelined") << many << 500 << 0 << false;
        QTest::newRow("delayed answers") << getRequest("/h?n=0") + getRequest("/h?n=1") << 2 << 100
                                         << false;
        QTest::newRow("post") << postRequest("/h?n=0", "application/x-www-form-urlencoded", "a=1")
                              << 1 << 0 << false;
        // The stream ends inside the second head. The first request is answered, the rest is
        // recorded as bad, and no second answer is sent.
        QTest::newRow("then a cut request") << getRequest("/h?n=0") + "GET /h?n=1 HTTP/1.1\r\nHo"
                                            << 1 << 0 << true;
    }

    void halfCloseStillGetsEveryAnswer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, answers);
        QFETCH(int, delayMs);
        QFETCH(bool, lastRecordBad);
        m_service->setRouteHandler("/h", QString(), [delayMs](const WebRequestRecord &request) {
            return WebReply::ok(request.query.queryItemValue("n")).delayed(delayMs);
        });
        PosixClient client;
        QVERIFY(client.connectTo(m_service->port()));
        QVERIFY(client.send(bytes));
        client.shutdownWrite();
        // The service has to close by itself once the last answer is out; otherwise this runs into
        // the timeout and fails.
        QVERIFY(client.readUntilClosed(kWaitMs));

        RawResponse response;
        for (int n = 0; n < answers; ++n) {
            QVERIFY2(takeResponse(client.received, &response), qPrintable(QString::number(n)));
            QCOMPARE(response.status, 200);
            QCOMPARE(QJsonDocument::fromJson(response.body).object().value("data").toString(),
                     QString::number(n));
        }
        QCOMPARE(client.received, QByteArray());
        const QList<WebRequestRecord> records = m_service->requests();
        // The service keeps only a limited number of records, so the row with 500 requests may
        // hold fewer than were answered. The cut request counts as one more.
        QCOMPARE(records.size(), qMin(answers + (lastRecordBad ? 1 : 0), m_service->limits().recordCount));
        QCOMPARE(records.constLast().bad, lastRecordBad);
        verifyStillServing();
    }

    void idleAndSlowClientsAreClosed_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // sent at once
        QTest::addColumn<QByteArray>("drip");    // then one byte every 40 ms, again and again
        QTest::addColumn<int>("status");         // the last answer; 0: closed without one
        QTest::addColumn<QString>("reason");     // of the recorded request, when there is one
        QTest::newRow("idle, no request") << QByteArray() << QByteArray() << 0 << QString();
        // The 200 is the only thing received. An idle connection is closed silently after its
        // answer, without a 408, as no request was under way.
        QTest::newRow("idle after an answer") << getRequest("/") << QByteArray() << 200 << QString();
        QTest::newRow("slow headers")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << QByteArray("X-Slow: 1\r\n") << 408
            << "request headers not complete in time";
        QTest::newRow("slow request line") << QByteArray("GE") << QByteArray("T") << 408
                                           << "request headers not complete in time";
        // 99900 bytes are missing, and at one byte every 40 ms they would take more than an hour,
        // so only the body deadline can end this.
        QTest::newRow("slow body")
            << postRequest("/", "application/x-www-form-urlencoded", QByteArray(100, 'a'))
                   .replace("Content-Length: 100", "Content-Length: 100000")
            << QByteArray("a") << 408 << "request body not complete in time";
    }

    void idleAndSlowClientsAreClosed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, drip);
        QFETCH(int, status);
        QFETCH(QString, reason);
        WebServiceLimits limits = m_service->limits();
        // Far below the 3 s that the loop below allows, so a deadline that does not work shows up
        // as a client still connected at its end.
        limits.idleTimeoutMs = 200;
        limits.headerTimeoutMs = 300;
        limits.bodyTimeoutMs = 300;
        m_service->setLimits(limits);
        m_service->setRoute("/", QString(), WebReply::ok());

        RawClient client;
        QVERIFY(client.connectTo(m_service->port()));
        QElapsedTimer clock;
        clock.start();
        client.send(bytes);
        // The drip keeps the client active; only the deadline of the whole request stops it.
        for (int i = 0; !client.disconnected && clock.elapsed() < 3000; ++i) {
            // Sends the text over and over, one byte a round. For the headers this yields a
            // growing list of complete "X-Slow" lines without the blank line that would end the
            // head.
            if (!drip.isEmpty())
                client.send(drip.mid(i % drip.size(), 1));
            client.waitForActivity(40);
        }
        QVERIFY(client.disconnected);
        // Rules out a service that closes at once. The bound lies below the shortest limit of 200
        // ms to leave room for timer inaccuracy.
        QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
        RawResponse response;
        if (status == 0) {
            QCOMPARE(client.received, QByteArray());
        } else {
            QVERIFY(takeResponse(client.received, &response));
            QCOMPARE(response.status, status);
            QCOMPARE(client.received, QByteArray());
        }
        if (!reason.isEmpty()) {
            QCOMPARE(errnoOf(response.body), status);
            const WebRequestRecord record = m_service->requests().constLast();
            QVERIFY(record.bad);
            QCOMPARE(record.badReason, reason);
        }
        verifyStillServing();
    }

    void connectionsOverTheCapWaitTheirTurn()
    {
        WebServiceLimits limits = m_service->limits();
        limits.connectionCount = 2;
        m_service->setLimits(limits);
        m_service->setRoute("/c", QString(), WebReply::ok());

        RawResponse response;
        RawClient first;
        RawClient second;
        // Waiting for an answer on each makes sure that both have been accepted and hold the two
        // places before the third arrives.
        for (RawClient *client : {&first, &second}) {
            QVERIFY(client->connectTo(m_service->port()));
            client->send(getRequest("/c"));
            QVERIFY(client->waitResponse(&response));
        }
        RawClient third;
        QVERIFY(third.connectTo(m_service->port())); // queued by the kernel
        third.send(getRequest("/c?n=3"));
        QVERIFY(!third.waitForActivity(300));
        // The third request has been sent but not read: only the two earlier ones are recorded.
        // Its bytes wait in the kernel until a place is free.
        QCOMPARE(m_service->requests().size(), 2);

        // Closing one connection frees a place. The third is then accepted and its waiting request
        // answered, without the client sending anything again.
        first.socket.disconnectFromHost();
        QVERIFY(third.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QCOMPARE(m_service->requests().constLast().query.queryItemValue("n"), QStringLiteral("3"));
        // The two left keep their connections.
        second.send(getRequest("/c"));
        QVERIFY(second.waitResponse(&response));
        QCOMPARE(response.status, 200);
    }

    void unreadInputOverTheCapIsRefused()
    {
        WebServiceLimits limits = m_service->limits();
        limits.bufferBytes = 256 * 1024;
        m_service->setLimits(limits);
        m_service->setRoute("/u", QString(), WebReply::ok());
        const QByteArray body(200 * 1024, 'b');
        const QByteArray request = postRequest("/u", "application/octet-stream", body);
        // Leaves out the last 60 KiB, so a little over 140 KiB are held for each client. One such
        // part, and also the whole request of some 200 KiB, fits into the 256 KiB; two parts
        // together, about 280 KiB, do not.
        const int held = request.size() - 60 * 1024;

        RawClient first;
        QVERIFY(first.connectTo(m_service->port()));
        first.send(request.left(held));
        // All bytes must have left the client before the second starts. Otherwise the service
        // might reach the cap while reading the first, and the wrong one would be refused.
        QTRY_COMPARE_WITH_TIMEOUT(first.socket.bytesToWrite(), qint64(0), kWaitMs);
        QTest::qWait(100); // the service reads what is there

        RawClient second;
        QVERIFY(second.connectTo(m_service->port()));
        second.send(request.left(held));
        RawResponse response;
        QVERIFY(second.waitResponse(&response));
        QCOMPARE(response.status, 503);
        QCOMPARE(errnoOf(response.body), 503);
        QVERIFY(second.waitDisconnected());
        QVERIFY(m_service->requests().constLast().bad);

        // The first goes on and is answered.
        first.send(request.mid(held));
        // The refused connection no longer counts, so the first can send its remaining 60 KiB and
        // stay below the cap.
        QVERIFY(first.waitResponse(&response));
        QCOMPARE(response.status, 200);
        QCOMPARE(m_service->requests().constLast().bodyLength, qint64(body.size()));
        verifyStillServing();
    }

    void outOfDescriptorsPausesThenServes()
    {
        m_service->setRoute("/d", QString(), WebReply::ok());
        PosixClient client; // its socket exists before descriptors run out
        // Objects marked for deferred deletion are destroyed now. If that happened later, their
        // descriptors would become free in the middle of the measurement and accept() could
        // succeed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        // dup() returns the lowest free number, which tells how far the process has filled its
        // table.
        const int lowestFree = ::dup(0);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        rlimit tight = saved;
        // The limit is one above the highest number allowed. If 20 is the lowest free one, the
        // limit is 28 and at most 20 to 27 can still be opened. Only the soft limit is changed, so
        // it can be raised again later.
        tight.rlim_cur = rlim_t(lowestFree + 8);
        // The first log line of a process sets up its text stream and codec, which opens files:
        // done now, so that the warning under test is not the first.
        {
            QString warmUp;
            QDebug(&warmUp) << "warm up" << 1;
        }
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("LocalWebService paused accepting"));
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &tight) == 0);
        // Every descriptor under the limit taken: accept() has none to give.
        QList<int> fillers;
        // Takes the remaining numbers until dup() fails. The loop's last call is then the failing
        // one, which is why errno is read directly after it, before another call can change it.
        for (int fd = ::dup(0); fd >= 0 && fillers.size() < 64; fd = ::dup(0))
            fillers.append(fd);
        const bool exhausted = errno == EMFILE;
        // Results are only stored while the limit is tight. A failing QVERIFY returns from the
        // function at once and would leave the process without descriptors for the tests that
        // follow.
        const bool connected = client.connectTo(m_service->port());
        const bool sent = client.send(getRequest("/d", "Connection: close\r\n"));
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        // The service runs here with a connection waiting that it cannot accept. The CPU time used
        // before and after tells whether it pauses or spins.
        QTest::qWait(300);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        for (const int fd : fillers)
            ::close(fd);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
        QVERIFY(exhausted);
        QVERIFY(connected);
        QVERIFY(sent);
        // User and system time together, in milliseconds. A busy loop would use most of the 300 ms
        // waited; the check below allows less than half.
        const auto usedMs = [](const rusage &u) {
            return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0
                   + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
        };
        // Waiting, not retrying in a loop.
        QVERIFY2(usedMs(after) - usedMs(before) < 150,
                 qPrintable(QString::number(usedMs(after) - usedMs(before))));
        QVERIFY(m_service->requests().isEmpty());

        // With the descriptors back, the service must take up accepting by itself: the client
        // sends nothing new, and its request has been waiting in the kernel since before the
        // pause.
        QVERIFY(client.readUntilClosed(kWaitMs));
        RawResponse response;
        QVERIFY(takeResponse(client.received, &response));
        QCOMPARE(response.status, 200);
        verifyStillServing();
    }
};

NUV_TEST_MAIN(TestLocalWebService)
#include "tst_localwebservice.moc"
