#include "networkthreadhold.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/coreengineutil.h"
#include "NuvUtils/filedownloader.h"
#include "webservice/localwebservice.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "NuvUtils/responsepod.h"
#include "NuvUtils/uploadbytearrayparam.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSharedPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>

// Screens declare the task kinds ahead in their headers.
class NuvNetworkPostUrlEncodeTask;
class NuvNetworkPostJsonTask;
class NuvNetworkUploadTask;

namespace {

const int kShortTimeoutMs = 1500;
// Replies of the tests are small; a few rows pass this on purpose.
const qint64 kMaxReplyBytes = 64 * 1024;

QByteArray jsonBody(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A success reply whose data carries the id the outcomes check and `padding` bytes more.
QByteArray paddedSuccess(int padding)
{
    return jsonBody({{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}},
                     {"data", QJsonObject{{"classId", "9007199254740993"},
                                          {"pad", QString(padding, QLatin1Char(' '))}}}});
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The gzip file format around the deflate stream that qCompress makes (after its 4-byte length
// and the 2-byte zlib head, before the 4-byte zlib check).
QByteArray gzip(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9);
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    out += zlib.mid(6, zlib.size() - 10);
    out += littleEndian32(crc32(data));
    out += littleEndian32(quint32(data.size()));
    return out;
}

// In the "fault" column of the outcomes: no fault, the body goes out marked as encoded.
const int GzipEncoded = -1;
const int DeflateEncoded = -2;
// The body goes out in chunks, with a Content-Length beside them (which chunks override).
const int ChunkedWithLength = -3;

QByteArray chunked(const QByteArray &data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n0\r\n\r\n";
}

// A port on which nobody listens (it was free a moment ago).
quint16 deadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

class TestNuvHttpWire : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void outcomes_data();
    void outcomes();
    void replyShorterThanAnnouncedFails();
    void guardDeletedBeforeReply();
    void addressWithoutServerFailsAtOnce();
    void deadGuardsRequestsAreAborted_data();
    void deadGuardsRequestsAreAborted();
    void queuedRequestsDoNotTimeOut();
    void highPriorityPostsGoFirst();
    void requestsUnderWayCompleteAtExit();
    void callbackRunsOnContextThread();
    void startedFromThreadWithoutEventLoop();
    void concurrentRequestsGetTheirOwnReplies();
    void timeoutOfOnePost();
    void timeoutComesWhileHeadersFlood();
    void deadlineCountsFromThePost();
    void readsAndWrites_data();
    void failedReplyIsLetGoQuietly_data();
    void failedReplyIsLetGoQuietly();
    void readsAndWrites();
    void logsAndErrorTextsCarryNoQuery();

    void urlEncodedFieldsAtTheWire();
    void jsonFieldsAtTheWire();
    void multipartAtTheWire();
    void multipartNamesCannotAddHeaders();
    void commonPostPaths_data();
    void commonPostPaths();
    void apiActionPost();
    void uploadProgressBeforeReply();
    void fileDownloads_data();
    void fileDownloads();

private:
    LocalWebService m_service;
};

void TestNuvHttpWire::initTestCase()
{
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);
    NuvNetworkUtil::setTimeoutMs(kShortTimeoutMs);
    NuvNetworkUtil::setMaxReplyBytes(kMaxReplyBytes);
}

void TestNuvHttpWire::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);
}

void TestNuvHttpWire::cleanupTestCase()
{
    NuvNetworkUtil::setTimeoutMs(30000);
    NuvNetworkUtil::setMaxReplyBytes(0);
}

void TestNuvHttpWire::outcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("errorText");

    const QJsonObject ok{{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}},
                         {"data", QJsonObject{{"classId", "9007199254740993"}}}};
    const int none = WebReply::NoFault;

    QTest::newRow("success") << 200 << jsonBody(ok) << none << false << 0 << 1 << QString();
    QTest::newRow("errno not 1")
        << 200 << WebReply::error(1003, "no right to edit").body << none << false << 0 << 1003
        << "no right to edit";
    QTest::newRow("errno 0") << 200 << WebReply::error(0, "failed").body << none << false << 0
                             << 0 << "failed";
    QTest::newRow("http 500") << 500 << jsonBody(ok) << none << false
                              << int(QNetworkReply::InternalServerError)
                              << int(NuvNetworkResult::ErrnoNotRead) << QString();
    QTest::newRow("http 404") << 404 << QByteArray("not here") << none << false
                              << int(QNetworkReply::ContentNotFoundError)
                              << int(NuvNetworkResult::ErrnoNotRead) << QString();
    QTest::newRow("malformed json") << 200 << QByteArray("{\"error_info\": {\"errno\": 1,") << none
                                    << false << 0 << int(NuvNetworkResult::ErrnoNotJson)
                                    << QString();
    QTest::newRow("html body") << 200 << QByteArray("<html><body>busy</body></html>") << none
                               << false << 0 << int(NuvNetworkResult::ErrnoNotJson) << QString();
    QTest::newRow("empty body") << 200 << QByteArray() << none << false << 0
                                << int(NuvNetworkResult::ErrnoNotJson) << QString();
    QTest::newRow("missing error_info")
        << 200 << jsonBody({{"data", QJsonObject()}}) << none << false << 0
        << int(NuvNetworkResult::ErrnoMissingErrorInfo) << QString();
    QTest::newRow("errno not a number")
        << 200 << jsonBody({{"error_info", QJsonObject{{"errno", "1"}}}, {"data", 1}}) << none
        << false << 0 << int(NuvNetworkResult::ErrnoMissingErrorInfo) << QString();
    QTest::newRow("missing data")
        << 200 << jsonBody({{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}}}) << none
        << false << 0 << int(NuvNetworkResult::ErrnoMissingData) << QString();
    QTest::newRow("closed before reply")
        << 200 << jsonBody(ok) << int(WebReply::CloseBeforeReply) << false
        << int(QNetworkReply::RemoteHostClosedError) << int(NuvNetworkResult::ErrnoNotRead)
        << QString();
    QTest::newRow("chunked beside a length")
        << 200 << jsonBody(ok) << int(ChunkedWithLength) << false << 0 << 1 << QString();
    QTest::newRow("closed mid reply")
        << 200 << jsonBody(ok) << int(WebReply::CloseMidReply) << false
        << int(QNetworkReply::RemoteHostClosedError) << int(NuvNetworkResult::ErrnoNotRead)
        << QString();
    QTest::newRow("never answers")
        << 200 << jsonBody(ok) << int(WebReply::NeverAnswer) << false
        << int(QNetworkReply::TimeoutError) << int(NuvNetworkResult::ErrnoNotRead) << QString();
    QTest::newRow("connection refused")
        << 200 << jsonBody(ok) << none << true << int(QNetworkReply::ConnectionRefusedError)
        << int(NuvNetworkResult::ErrnoNotRead) << QString();

    // An errno that no int holds is not success, and not "not read" either.
    const int notAnInteger = NuvNetworkResult::ErrnoNotAnInteger;
    QTest::newRow("errno fraction")
        << 200 << QByteArray(R"({"error_info":{"errno":1.5,"error":""},"data":{}})") << none
        << false << 0 << notAnInteger << QString();
    QTest::newRow("errno 1 past 32 bits")
        << 200 << QByteArray(R"({"error_info":{"errno":4294967297,"error":""},"data":{}})")
        << none << false << 0 << notAnInteger << QString();
    QTest::newRow("errno below int")
        << 200 << QByteArray(R"({"error_info":{"errno":-2147483649,"error":"x"},"data":{}})")
        << none << false << 0 << notAnInteger << "x";

    // Replies against the limit the test set (kMaxReplyBytes), plain and gzip-encoded.
    const int tooLarge = NuvNetworkResult::ReplyTooLargeError;
    QTest::newRow("large reply within limit")
        << 200 << paddedSuccess(kMaxReplyBytes - 1024) << none << false << 0 << 1 << QString();
    QTest::newRow("reply over limit")
        << 200 << paddedSuccess(kMaxReplyBytes + 1) << none << false << tooLarge
        << int(NuvNetworkResult::ErrnoNotRead) << QString();
    QTest::newRow("gzip reply within limit")
        << 200 << gzip(paddedSuccess(kMaxReplyBytes / 2)) << int(GzipEncoded) << false << 0 << 1
        << QString();
    QTest::newRow("gzip bomb")
        << 200 << gzip(paddedSuccess(4 * 1024 * 1024)) << int(GzipEncoded) << false << tooLarge
        << int(NuvNetworkResult::ErrnoNotRead) << QString();
    const QByteArray gzipped = gzip(paddedSuccess(1000));
    QTest::newRow("gzip cut short")
        << 200 << gzipped.left(gzipped.size() / 2) << int(GzipEncoded) << false
        << int(QNetworkReply::ProtocolFailure) << int(NuvNetworkResult::ErrnoNotRead) << QString();
    QTest::newRow("gzip garbage")
        << 200 << QByteArray("\x1f\x8bnot gzip at all") << int(GzipEncoded) << false
        << int(QNetworkReply::ProtocolFailure) << int(NuvNetworkResult::ErrnoNotRead) << QString();
    // "deflate" comes as a zlib stream (qCompress's, after its length) or, from some servers, raw.
    const QByteArray zlib = qCompress(paddedSuccess(1000)).mid(4);
    QTest::newRow("deflate reply")
        << 200 << zlib << int(DeflateEncoded) << false << 0 << 1 << QString();
    QTest::newRow("raw deflate reply")
        << 200 << zlib.mid(2, zlib.size() - 6) << int(DeflateEncoded) << false << 0 << 1
        << QString();
}

// Every outcome reaches both front doors exactly once, on the GUI thread, with its own values;
// only the first row is a success.
void TestNuvHttpWire::outcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, fault);
    QFETCH(bool, refused);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    QFETCH(QString, errorText);

    const bool success = networkError == 0 && errorNo == 1;
    m_service.setRoute("/api/outcome", QString(),
                       fault == GzipEncoded     ? WebReply::raw(body, status).encoded("gzip")
                       : fault == DeflateEncoded ? WebReply::raw(body, status).encoded("deflate")
                       : fault == ChunkedWithLength
                           ? WebReply::raw(chunked(body), status)
                                 .withHeaders("Transfer-Encoding: chunked\r\n")
                           : WebReply::raw(body, status).withFault(WebReply::Fault(fault)));
    if (refused)
        NuvBaseUrls::setWebApiBase(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));

    QObject context;
    QList<std::shared_ptr<NuvNetworkResult>> results;
    QList<QThread *> resultThreads;
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(CoreEngineUtil::formatUrl("/api/outcome"), {{"SID", "1"}})
        ->run(&context, [&](std::shared_ptr<NuvNetworkResult> result) {
            results.append(result);
            resultThreads.append(QThread::currentThread());
        });

    QList<QSharedPointer<ResponsePod>> replies;
    QList<QThread *> replyThreads;
    NuvHttpManager::noSetHeaderCommonPost(
        {{"SID", "1"}},
        [&](QSharedPointer<ResponsePod> reply) {
            replies.append(reply);
            replyThreads.append(QThread::currentThread());
        },
        "api/outcome", QSharedPointer<CommonPostParamPod>::create(0, &context, false, false));

    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kShortTimeoutMs * 4);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, kShortTimeoutMs * 4);

    const NuvNetworkResult &result = *results.first();
    QCOMPARE(resultThreads.first(), qApp->thread());
    QCOMPARE(result.qtNetworkError(), networkError);
    QCOMPARE(result.getErrorNo(), errorNo);
    QCOMPARE(result.isSuccess(), success);
    QCOMPARE(result.networkSuccess(), networkError == 0);
    QVERIFY(result.networkSuccess() || !result.qtErrorString().isEmpty());
    if (!errorText.isEmpty())
        QCOMPARE(result.webErrorMsg(), errorText);
    if (networkError == 0 && !success)
        QVERIFY(!result.webErrorMsg().isEmpty());
    if (!refused && (fault == WebReply::NoFault || fault < 0))
        QCOMPARE(result.httpStatusCode(), status);
    if (success)
        QCOMPARE(result.getDataJsonObject().value("classId").toString(),
                 QStringLiteral("9007199254740993"));

    const ResponsePod &reply = *replies.first();
    QCOMPARE(replyThreads.first(), qApp->thread());
    QCOMPARE(reply.m_networkError, networkError);
    QCOMPARE(reply.isOk(), networkError == 0);
    QCOMPARE(reply.pareseErrorNo(), errorNo);
    QCOMPARE(reply.isSuccess(), success);
    if (!errorText.isEmpty())
        QCOMPARE(reply.m_errorString, errorText);
    QVERIFY(success || !reply.m_errorString.isEmpty());

    // A late second delivery would show up here.
    QTest::qWait(100);
    QCOMPARE(results.size(), 1);
    QCOMPARE(replies.size(), 1);
}

// A complete JSON body on a connection reset before its announced length is no success: Qt
// tells it as a closed connection, or takes it for whole, which the layer refuses. Repeated, as
// which of the two comes depends on timing.
void TestNuvHttpWire::replyShorterThanAnnouncedFails()
{
    const int count = 20;
    m_service.setRoute("/api/cut", QString(), WebReply::ok().withFault(WebReply::ResetMidReply));
    QObject context;
    QList<std::shared_ptr<NuvNetworkResult>> results;
    for (int n = 0; n < count; ++n) {
        NuvNetworkUtil::instance()
            ->getPostByUrlEncodeTask(CoreEngineUtil::formatUrl("api/cut"), {{"n", n}})
            ->run(&context, [&](std::shared_ptr<NuvNetworkResult> r) { results.append(r); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), count, 10000);
    for (const auto &result : results) {
        QVERIFY2(result->qtNetworkError() == QNetworkReply::RemoteHostClosedError
                     || result->qtNetworkError() == NuvNetworkResult::ReplyCutShortError,
                 QByteArray::number(result->qtNetworkError()));
        QCOMPARE(result->getErrorNo(), int(NuvNetworkResult::ErrnoNotRead));
        QVERIFY(!result->isSuccess());
        QVERIFY(!result->qtErrorString().isEmpty());
    }
}

// A guard that dies while its request is under way silences it; the request itself still goes out
// and other requests are not disturbed.
void TestNuvHttpWire::guardDeletedBeforeReply()
{
    m_service.setRoute("/api/slow", QString(), WebReply::ok(QJsonObject()).delayed(100));
    m_service.setRoute("/api/slower", QString(), WebReply::ok(QJsonObject()).delayed(600));

    QPointer<QObject> guard = new QObject;
    // All slow requests have arrived, none is answered yet: the guard goes now.
    connect(&m_service, &LocalWebService::requestReceived, guard, [this, guard]() {
        if (m_service.requestsFor("/api/slow").size() == 3)
            guard->deleteLater();
    });
    int taskCalls = 0;
    int postCalls = 0;
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(CoreEngineUtil::formatUrl("api/slow"), {})
        ->run(guard, [&](std::shared_ptr<NuvNetworkResult>) { ++taskCalls; });
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod>) { ++postCalls; }, "api/slow",
        QSharedPointer<CommonPostParamPod>::create(0, guard, false, false));
    // A guard given to the pod after it was made counts as much.
    auto laterGuarded = QSharedPointer<CommonPostParamPod>::create();
    laterGuarded->m_context = guard;
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod>) { ++postCalls; }, "api/slow", laterGuarded);

    QObject survivor;
    int survivorCalls = 0;
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod>) { ++survivorCalls; }, "api/slower",
        QSharedPointer<CommonPostParamPod>::create(0, &survivor, false, false));

    QTRY_VERIFY(guard.isNull());
    // The slower reply comes after both slow ones have been handed on (or dropped).
    QTRY_COMPARE(survivorCalls, 1);
    QCOMPARE(taskCalls, 0);
    QCOMPARE(postCalls, 0);
}

void TestNuvHttpWire::addressWithoutServerFailsAtOnce()
{
    // A base address not known yet leaves a path alone: nothing is sent, and the caller hears so at
    // once, also when its owner goes at the same moment.
    for (const bool ownerGoes : {false, true}) {
        QPointer<QObject> guard = new QObject;
        std::shared_ptr<NuvNetworkResult> result;
        NuvNetworkUtil::instance()
            ->getPostByUrlEncodeTask(QStringLiteral("api/slow"), {})
            ->run(guard, [&](std::shared_ptr<NuvNetworkResult> r) { result = r; });
        if (ownerGoes) {
            delete guard.data();
            // Qt would report the error of such a reply twice when it is aborted.
            QTest::qWait(100);
            QVERIFY(!result);
            continue;
        }
        QTRY_VERIFY(result);
        QCOMPARE(result->qtNetworkError(), int(QNetworkReply::ProtocolUnknownError));
        // The layer's own answer: Qt was never asked.
        QCOMPARE(result->qtErrorString(), QStringLiteral("The address names no web server"));
        delete guard.data();
    }
    QVERIFY(m_service.requestsFor("/api/slow").isEmpty());
}

void TestNuvHttpWire::deadGuardsRequestsAreAborted_data()
{
    QTest::addColumn<QString>("front");
    QTest::newRow("NuvHttpManager post") << "post";
    QTest::newRow("task with a context") << "task";
    QTest::newRow("task future with a guard") << "future";
}

// Reads whose guard has died give up their connections at once: a new post of a live context is
// answered at once, not after the dead ones have timed out; those still waiting for a connection
// never go out; a guarded future learns that it was cancelled.
void TestNuvHttpWire::deadGuardsRequestsAreAborted()
{
    QFETCH(QString, front);
    const int sent = 6;    // as many as go out to one host at once
    const int waiting = 2; // these wait for a connection
    NuvNetworkUtil::setTimeoutMs(60000);
    m_service.setRoute("/api/getStall", QString(), WebReply::ok().withFault(WebReply::NeverAnswer));
    m_service.setRoute("/api/quick", QString(), WebReply::ok());

    auto guardOwner = std::make_unique<QObject>(); // also gone when a check below fails
    QObject *guard = guardOwner.get();
    QObject observer;
    int calls = 0;
    QList<int> futureErrors;
    for (int n = 0; n < sent + waiting; ++n) {
        const auto onReply = [&](QSharedPointer<ResponsePod>) { ++calls; };
        const QUrl url(CoreEngineUtil::formatUrl("api/getStall"));
        if (front == "post") {
            NuvHttpManager::noSetHeaderCommonPost(
                {{"n", n}}, onReply, "api/getStall",
                QSharedPointer<CommonPostParamPod>::create(0, guard, false, false));
        } else if (front == "task") {
            NuvNetworkUtil::instance()
                ->getPostByUrlEncodeTask(url, {{"n", n}})
                ->run(guard, [&](std::shared_ptr<NuvNetworkResult>) { ++calls; });
        } else {
            auto task = NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, {{"n", n}});
            task->setGuard(guard);
            task->run().then(&observer, [&](std::shared_ptr<NuvNetworkResult> result) {
                futureErrors.append(result->qtNetworkError());
            });
        }
    }
    QTRY_COMPARE(m_service.requestsFor("/api/getStall").size(), sent);
    guardOwner.reset();

    QObject live;
    QSharedPointer<ResponsePod> reply;
    QElapsedTimer clock;
    clock.start();
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod> r) { reply = r; }, "api/quick",
        QSharedPointer<CommonPostParamPod>::create(0, &live, false, false));
    QTRY_VERIFY_WITH_TIMEOUT(reply, 5000);
    NuvNetworkUtil::setTimeoutMs(kShortTimeoutMs);
    QVERIFY(reply->isSuccess());
    QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));

    if (front == "future") {
        QTRY_COMPARE(futureErrors.size(), sent + waiting);
        QCOMPARE(futureErrors, QVector<int>(sent + waiting, int(QNetworkReply::OperationCanceledError))
                                   .toList());
    }
    QTest::qWait(100);
    QCOMPARE(calls, 0);
    QCOMPARE(m_service.requestsFor("/api/getStall").size(), sent);
}

// Qt sends a few requests to a host at once and queues the others; the wait in that queue does
// not count against a request's timeout, only the time after it was sent.
void TestNuvHttpWire::queuedRequestsDoNotTimeOut()
{
    const int count = 24;         // four rounds of six
    const int answerMs = 150;     // each round takes this long
    const int timeoutMs = 400;    // more than a round, less than all of them
    m_service.setRoute("/api/busy", QString(), WebReply::ok(QJsonObject{{"n", 1}}).delayed(answerMs));
    QObject context;
    QList<int> errors;
    for (int n = 0; n < count; ++n) {
        NuvHttpManager::noSetHeaderCommonPost(
            {{"n", n}},
            [&](QSharedPointer<ResponsePod> reply) {
                errors.append(reply->isSuccess() ? 0 : reply->m_networkError);
            },
            "api/busy", QSharedPointer<CommonPostParamPod>::create(timeoutMs, &context, false, false));
    }
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), count, 10000);
    QCOMPARE(errors, QVector<int>(count, 0).toList());
    QCOMPARE(m_service.requestsFor("/api/busy").size(), count);
}

// Of the posts waiting for a connection, the high-priority ones go out first. Connections are
// freed one at a time (a read whose guard dies gives its connection up), so that each time the
// layer alone picks the one post that goes out next.
void TestNuvHttpWire::highPriorityPostsGoFirst()
{
    m_service.setRoute("/api/getHold", QString(), WebReply::ok().withFault(WebReply::NeverAnswer));
    std::vector<std::unique_ptr<QObject>> guards; // one per post; all gone at the end
    int calls = 0;
    const auto post = [&](const QString &name, bool high) {
        guards.push_back(std::make_unique<QObject>());
        NuvHttpManager::noSetHeaderCommonPost(
            {{"name", name}}, [&](QSharedPointer<ResponsePod>) { ++calls; }, "api/getHold",
            QSharedPointer<CommonPostParamPod>::create(60000, guards.back().get(), high, false));
    };
    const int connections = 6; // as many as go out to one host at once
    for (int n = 0; n < connections; ++n) // these take every connection
        post(QStringLiteral("first%1").arg(n), false);
    QTRY_COMPARE(m_service.requestsFor("/api/getHold").size(), connections);
    post("normal1", false);
    post("normal2", false);
    post("high", true);

    QStringList order;
    for (int n = 0; n < 3; ++n) {
        guards.at(size_t(n)).reset();
        QTRY_COMPARE(m_service.requestsFor("/api/getHold").size(), connections + n + 1);
        order << m_service.requestsFor("/api/getHold").constLast().fields.value("name");
    }
    QCOMPARE(order, (QStringList{"high", "normal1", "normal2"}));
    guards.clear();
    QCOMPARE(calls, 0);
}

// At exit every request still under way or waiting completes its future, as cancelled. The
// helper program posts them to a route that never answers and quits while they wait.
void TestNuvHttpWire::requestsUnderWayCompleteAtExit()
{
    const int count = 8; // six under way, two waiting for a connection
    m_service.setRoute("/api/exitstall", QString(),
                       WebReply::ok().withFault(WebReply::NeverAnswer));
    QProcess probe;
    probe.start(QStringLiteral(NUV_HTTP_EXIT_PROBE),
                {m_service.baseUrl() + "/api/exitstall", QString::number(count)});
    QVERIFY(probe.waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor("/api/exitstall").size(), 6, 10000);
    probe.write("quit\n");
    QTRY_COMPARE_WITH_TIMEOUT(probe.state(), QProcess::NotRunning, 10000);
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    QStringList expected;
    for (int n = 0; n < count; ++n)
        expected << QStringLiteral("completed %1 %2").arg(n).arg(int(QNetworkReply::OperationCanceledError));
    expected << "exited";
    const QStringList lines =
        QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, expected);
}

// The callback runs on the thread of its context, also when that is not the GUI thread.
void TestNuvHttpWire::callbackRunsOnContextThread()
{
    m_service.setRoute("/api/thread", QString(), WebReply::ok(QJsonObject{{"n", 1}}));

    QThread worker;
    auto *context = new QObject;
    context->moveToThread(&worker);
    connect(&worker, &QThread::finished, context, &QObject::deleteLater);
    worker.start();

    QAtomicPointer<QThread> ranOn;
    QAtomicInt calls;
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(CoreEngineUtil::formatUrl("api/thread"), {})
        ->run(context, [&](std::shared_ptr<NuvNetworkResult> result) {
            if (result->isSuccess())
                ranOn.storeRelease(QThread::currentThread());
            calls.fetchAndAddOrdered(1);
        });
    QTRY_COMPARE(calls.loadAcquire(), 1);
    QCOMPARE(ranOn.loadAcquire(), &worker);

    worker.quit();
    worker.wait();
}

// A pool thread has no event loop; a request started there still completes, on the GUI thread.
void TestNuvHttpWire::startedFromThreadWithoutEventLoop()
{
    m_service.setRoute("/api/pool", QString(), WebReply::ok(QJsonObject{{"n", 2}}));
    QObject context;
    QPointer<QObject> guard(&context);
    int calls = 0;
    QThread *ranOn = nullptr;
    std::thread starter([&]() {
        NuvNetworkUtil::instance()
            ->getPostByJsonTask(CoreEngineUtil::formatUrl("api/pool"), QJsonObject{{"a", 1}})
            ->run(guard, [&](std::shared_ptr<NuvNetworkResult> result) {
                QVERIFY(result->isSuccess());
                ranOn = QThread::currentThread();
                ++calls;
            });
    });
    starter.join();
    QTRY_COMPARE(calls, 1);
    QCOMPARE(ranOn, qApp->thread());
}

void TestNuvHttpWire::concurrentRequestsGetTheirOwnReplies()
{
    m_service.setRouteHandler("/api/echo", QString(), [](const WebRequestRecord &request) {
        const int n = request.fields.value("n").toInt();
        return WebReply::ok(QJsonObject{{"n", n}}).delayed((10 - n) * 20);
    });
    QObject context;
    QMap<int, int> seen; // n sent -> n answered
    int calls = 0;
    for (int n = 0; n < 10; ++n) {
        NuvHttpManager::noSetHeaderCommonPost(
            {{"n", n}},
            [&, n](QSharedPointer<ResponsePod> reply) {
                ++calls;
                seen.insert(n, reply->getDataJsonObject().value("n").toInt(-1));
            },
            "api/echo", QSharedPointer<CommonPostParamPod>::create(0, &context, false, false));
    }
    QTRY_COMPARE(calls, 10);
    for (int n = 0; n < 10; ++n)
        QCOMPARE(seen.value(n), n);
}

// The first value of the post options is a timeout of that post alone.
void TestNuvHttpWire::timeoutOfOnePost()
{
    NuvNetworkUtil::setTimeoutMs(60000);
    m_service.setRoute("/api/stall", QString(),
                       WebReply::ok().withFault(WebReply::NeverAnswer));
    QObject context;
    QList<QSharedPointer<ResponsePod>> replies;
    QElapsedTimer clock;
    clock.start();
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod> reply) { replies.append(reply); }, "api/stall",
        QSharedPointer<CommonPostParamPod>::create(300, &context, false, false));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 10000);
    NuvNetworkUtil::setTimeoutMs(kShortTimeoutMs);
    QCOMPARE(replies.first()->m_networkError, int(QNetworkReply::TimeoutError));
    QVERIFY(clock.elapsed() < 5000);
}

// Qt files a flood of reply headers away one by one on the network thread, for seconds; the
// caller's timeout comes on time all the same, once, and posts made meanwhile (with time enough)
// are served when the network thread is free again.
void TestNuvHttpWire::timeoutComesWhileHeadersFlood()
{
    QByteArray flood;
    for (int n = 0; n < 15000; ++n)
        flood += "X-Flood-" + QByteArray::number(n) + ": v\r\n";
    m_service.setRoute("/api/flood", QString(), WebReply::ok().withHeaders(flood));
    m_service.setRoute("/api/after", QString(), WebReply::ok());
    QObject context;
    QList<int> errors;
    qint64 elapsedMs = -1;
    QElapsedTimer clock;
    clock.start();
    NuvHttpManager::noSetHeaderCommonPost(
        {},
        [&](QSharedPointer<ResponsePod> reply) {
            errors.append(reply->m_networkError);
            elapsedMs = clock.elapsed();
        },
        "api/flood", QSharedPointer<CommonPostParamPod>::create(600, &context, false, false));
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    QCOMPARE(errors.first(), int(QNetworkReply::TimeoutError));
    QVERIFY2(elapsedMs < 2000, QByteArray::number(elapsedMs));

    QSharedPointer<ResponsePod> after;
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod> reply) { after = reply; }, "api/after",
        QSharedPointer<CommonPostParamPod>::create(60000, &context, false, false));
    QTRY_VERIFY_WITH_TIMEOUT(after, 60000);
    QVERIFY(after->isSuccess());
    QCOMPARE(errors.size(), 1);
}

// A post made while the network thread is held up (as by a flood of reply headers) still times
// out on time, counted from the call, and does not leave once that thread is free again.
void TestNuvHttpWire::deadlineCountsFromThePost()
{
    const int timeoutMs = 500;
    const int marginMs = 3000; // for a machine with every core busy
    m_service.setRoute("/api/getHold", QString(), WebReply::ok());
    m_service.setRoute("/api/getLate", QString(), WebReply::ok());
    m_service.setRoute("/api/getAfter", QString(), WebReply::ok());
    QObject context;
    std::shared_ptr<NuvNetworkResult> late;
    qint64 lateMs = -1;
    {
        NetworkThreadHold hold(QUrl(CoreEngineUtil::formatUrl("api/getHold")));
        QVERIFY(hold.waitHeld());
        QElapsedTimer clock;
        clock.start();
        auto task = NuvNetworkUtil::instance()->getPostByUrlEncodeTask(CoreEngineUtil::formatUrl("api/getLate"), {});
        task->setTimeoutMs(timeoutMs);
        task->run(&context, [&](std::shared_ptr<NuvNetworkResult> result) {
            late = result;
            lateMs = clock.elapsed();
        });
        QTRY_VERIFY_WITH_TIMEOUT(late, timeoutMs + marginMs);
    }
    QCOMPARE(late->qtNetworkError(), int(QNetworkReply::TimeoutError));
    QVERIFY2(lateMs >= timeoutMs - 50 && lateMs < timeoutMs + marginMs, QByteArray::number(lateMs));

    // Made after the late one, answered after the layer has dropped it.
    QSharedPointer<ResponsePod> after;
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod> reply) { after = reply; }, "api/getAfter",
        QSharedPointer<CommonPostParamPod>::create(0, &context, false, false));
    QTRY_VERIFY(after);
    QVERIFY(after->isSuccess());
    QVERIFY(m_service.requestsFor("/api/getLate").isEmpty());
}

void TestNuvHttpWire::failedReplyIsLetGoQuietly_data()
{
    QTest::addColumn<bool>("deadline"); // else the guard goes
    QTest::newRow("its guard goes") << false;
    QTest::newRow("its deadline comes") << true;
}

// A reply that Qt's HTTP thread has failed (an error status) while the layer, on the network
// thread, lets go of it: the layer's guard or deadline comes first, Qt's error comes after. Qt
// must not be made to report an error twice ("must only be called once": the warning guard fails
// the test). The network thread is held up, so that the order is certain: the layer's event is
// queued first; the server's answer goes out then, and the hold ends once Qt has closed the
// connection (which it does before it hands the error on).
void TestNuvHttpWire::failedReplyIsLetGoQuietly()
{
    QFETCH(bool, deadline);
    const int timeoutMs = 400;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    m_service.setRoute("/api/getHold", QString(), WebReply::ok());
    m_service.setRoute("/api/getAfter", QString(), WebReply::ok());

    auto guard = std::make_unique<QObject>();
    QList<int> errors;
    auto task = NuvNetworkUtil::instance()->getPostByUrlEncodeTask(
        QUrl(QStringLiteral("http://127.0.0.1:%1/api/getMissing").arg(server.serverPort())), {});
    task->setTimeoutMs(deadline ? timeoutMs : 60000);
    task->run(guard.get(), [&](std::shared_ptr<NuvNetworkResult> result) { errors.append(result->qtNetworkError()); });

    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *socket = server.nextPendingConnection();
    QByteArray request;
    QTRY_VERIFY((request += socket->readAll()).contains("\r\n\r\n"));
    QVERIFY(request.contains("getMissing"));
    bool closed = false;
    connect(socket, &QTcpSocket::disconnected, this, [&closed] { closed = true; });
    {
        NetworkThreadHold hold(QUrl(CoreEngineUtil::formatUrl("api/getHold")));
        QVERIFY(hold.waitHeld());
        if (deadline) {
            QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, timeoutMs + 5000);
            QCOMPARE(errors.first(), int(QNetworkReply::TimeoutError));
        } else {
            guard.reset();
        }
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                      "Connection: close\r\n\r\n{}");
        QTRY_VERIFY(closed);
    }

    // Qt's error has reached the network thread before the next request's reply does.
    QObject live;
    QSharedPointer<ResponsePod> after;
    NuvHttpManager::noSetHeaderCommonPost(
        {}, [&](QSharedPointer<ResponsePod> reply) { after = reply; }, "api/getAfter",
        QSharedPointer<CommonPostParamPod>::create(0, &live, false, false));
    QTRY_VERIFY(after);
    QVERIFY(after->isSuccess());
    QCOMPARE(errors.size(), deadline ? 1 : 0);
    // Qt warns on its network thread: failed here, not in the next test.
    NuvTest::reportUnexpectedMessages();
}

void TestNuvHttpWire::readsAndWrites_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("write");
    QTest::newRow("an action of adding") << "api/velunar.api.php?action=addCourseClass" << true;
    QTest::newRow("an action of deleting") << "api/velunar.api.php?action=delCourseClass" << true;
    QTest::newRow("an action of releasing") << "api/velunar.api.php?action=updateStudentComment" << true;
    QTest::newRow("an action of getting") << "api/velunar.api.php?action=getSchoolSetting" << false;
    QTest::newRow("a path of creating") << "lms/app/activity/class/create" << true;
    QTest::newRow("a path of checking") << "zero-user-wx/public/checkDisplay" << false;
    QTest::newRow("a path of getting") << "coreapi/app/getSchoolInfos/" << false;
    // A word that only starts like a read is not one.
    QTest::newRow("getting is not a word") << "api/velunar.api.php?action=getaway" << true;
    QTest::newRow("checking out is a write") << "shop/checkout" << true;
    QTest::newRow("no name: a write") << "" << true;
}

// A post is a write unless its operation is named for a read; a GET is always a read.
void TestNuvHttpWire::readsAndWrites()
{
    QFETCH(QString, address);
    QFETCH(bool, write);
    const QUrl url(CoreEngineUtil::formatUrl(address));
    QCOMPARE(NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, {})->isWrite(), write);
    QCOMPARE(NuvNetworkUtil::instance()->getPostByJsonTask(url, QJsonObject())->isWrite(), write);
    QVERIFY(!NuvNetworkTask::get(url).isWrite());
}

void TestNuvHttpWire::logsAndErrorTextsCarryNoQuery()
{
    m_service.setRoute("/api/velunar.api.php", QString(), WebReply::raw("{}", 500));
    auto log = std::make_unique<NuvTest::LogCapture>();

    QObject context;
    std::shared_ptr<NuvNetworkResult> result;
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(
            CoreEngineUtil::formatUrl("api/velunar.api.php?action=probe&token=s3cr3t"),
            {{"password", "hunter2"}})
        ->run(&context, [&](std::shared_ptr<NuvNetworkResult> r) { result = r; });
    QTRY_VERIFY(result);
    const QStringList lines = log->lines();
    log.reset();

    QCOMPARE(result->qtNetworkError(), int(QNetworkReply::InternalServerError));
    QVERIFY(!result->qtErrorString().contains("s3cr3t"));
    QVERIFY(!result->qtErrorString().contains("action="));
    QVERIFY(lines.filter("/api/velunar.api.php").size() >= 1);
    for (const QString &line : lines) {
        QVERIFY2(!line.contains("s3cr3t") && !line.contains("hunter2")
                     && !line.contains("action="),
                 qPrintable(line));
    }
}

void TestNuvHttpWire::urlEncodedFieldsAtTheWire()
{
    m_service.setRoute("/api/form", QString(), WebReply::ok());
    QObject context;
    bool done = false;
    const QMap<QString, QVariant> fields{
        {"SID", QVariant::fromValue<quint64>(18446744073709551615ull)},
        {"name", QString::fromUtf8("a b&c=d+e%f \xe8\xaf\xbe")},
        {"isNew", 1},
        {"flag", true},
        {"ids", QVariantList{1, 2}},
        {"empty", QString()},
    };
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(CoreEngineUtil::formatUrl("/api/form?action=addCourseClass"), fields)
        ->run(&context, [&](std::shared_ptr<NuvNetworkResult> result) {
            QVERIFY(result->isSuccess());
            done = true;
        });
    QTRY_VERIFY(done);

    const QList<WebRequestRecord> records = m_service.requestsFor("/api/form", "addCourseClass");
    QCOMPARE(records.size(), 1);
    const WebRequestRecord &record = records.first();
    QCOMPARE(record.method, QStringLiteral("POST"));
    QVERIFY(!record.bad);
    QVERIFY(record.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    const QMap<QString, QString> expected{
        {"SID", "18446744073709551615"},
        {"name", QString::fromUtf8("a b&c=d+e%f \xe8\xaf\xbe")},
        {"isNew", "1"},
        {"flag", "true"},
        {"ids", "[1,2]"},
        {"empty", ""},
    };
    QCOMPARE(record.fields, expected);
}

void TestNuvHttpWire::jsonFieldsAtTheWire()
{
    m_service.setRoute("/classroom/app/classFile/getShareUrl", QString(),
                       WebReply::ok(QJsonObject{{"url", "http://x/y"}}));
    QObject context;
    std::shared_ptr<NuvNetworkResult> result;
    const QMap<QString, QVariant> fields{
        {"classId", QVariant::fromValue<quint64>(9007199254740993ull)},
        {"lang", QString::fromUtf8("zh \"CN\"\n")},
        {"nested", QVariantMap{{"ids", QVariantList{QVariant::fromValue<qint64>(-9007199254740993ll)}}}},
        {"ratio", 0.5},
        {"none", QVariant()},
    };
    NuvNetworkUtil::instance()
        ->getPostByJsonTask(CoreEngineUtil::joinUrl(m_service.baseUrl(),
                                                    "/classroom/app/classFile/getShareUrl"),
                            fields)
        ->run(&context, [&](std::shared_ptr<NuvNetworkResult> r) { result = r; });
    QTRY_VERIFY(result);
    QVERIFY(result->isSuccess());
    QCOMPARE(result->getDataJsonObject().value("url").toString(), QStringLiteral("http://x/y"));

    const QList<WebRequestRecord> records =
        m_service.requestsFor("/classroom/app/classFile/getShareUrl");
    QCOMPARE(records.size(), 1);
    const WebRequestRecord &record = records.first();
    QVERIFY(record.headers.value("content-type").startsWith("application/json"));
    QVERIFY(record.json.isObject());
    const QJsonObject json = record.json.object();
    QCOMPARE(json.value("lang").toString(), QString::fromUtf8("zh \"CN\"\n"));
    QCOMPARE(json.value("ratio").toDouble(), 0.5);
    QVERIFY(json.value("none").isNull());
    QVERIFY(json.contains("none"));
    // 64-bit ids go out digit for digit.
    QVERIFY2(record.body.contains("\"classId\":9007199254740993"), record.body.constData());
    QVERIFY2(record.body.contains("[-9007199254740993]"), record.body.constData());
}

void TestNuvHttpWire::multipartAtTheWire()
{
    m_service.setRoute("/api/velunar.api.php", "addCourse",
                       WebReply::ok(QJsonObject{{"clientCourseId", "42"}}));
    QObject context;
    std::shared_ptr<NuvNetworkResult> result;
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\x01\x02binary", 17);
    auto part = QSharedPointer<UploadByteArrayParam>::create("coverImg", "IMG_20240101_101010_007.png",
                                                            "image/jpeg");
    part->setResource(picture);
    const QJsonObject params{{"SID", "7"},
                             {"courseName", QString::fromUtf8("\xe8\xaf\xbe & \"x\"")},
                             {"cloudFolder", 0},
                             {"allowEditCoCreate", "1"}};
    auto task = NuvNetworkUtil::instance()->getUploadTask(
        CoreEngineUtil::formatUrl("/api/velunar.api.php?action=addCourse"), params, part);
    task->run(&context, [&](std::shared_ptr<NuvNetworkResult> r) { result = r; });
    part->setResource("changed after run");
    task.reset();
    QTRY_VERIFY(result);
    QVERIFY(result->isSuccess());
    QCOMPARE(result->getDataJsonObject().value("clientCourseId").toString(), QStringLiteral("42"));

    const QList<WebRequestRecord> records = m_service.requestsFor("/api/velunar.api.php", "addCourse");
    QCOMPARE(records.size(), 1);
    const WebRequestRecord &record = records.first();
    QVERIFY(record.headers.value("content-type").startsWith("multipart/form-data"));
    const QMap<QString, QString> expected{{"SID", "7"},
                                          {"courseName", QString::fromUtf8("\xe8\xaf\xbe & \"x\"")},
                                          {"cloudFolder", "0"},
                                          {"allowEditCoCreate", "1"}};
    QCOMPARE(record.fields, expected);
    QCOMPARE(record.files.size(), 1);
    QCOMPARE(record.files.first().fieldName, QStringLiteral("coverImg"));
    QCOMPARE(record.files.first().fileName, QStringLiteral("IMG_20240101_101010_007.png"));
    QCOMPARE(record.files.first().contentType, QStringLiteral("image/jpeg"));
    QCOMPARE(record.files.first().data, picture);
}

// A file name from outside cannot end its header or start another part.
void TestNuvHttpWire::multipartNamesCannotAddHeaders()
{
    m_service.setRoute("/api/upload", QString(), WebReply::ok());
    QObject context;
    bool done = false;
    auto part = QSharedPointer<UploadByteArrayParam>::create(
        "file", "evil\"; name=\"SID\r\nContent-Type: text/html\r\n\r\nx.png", "image/png\r\nX-Bad: 1");
    part->setResource("bytes");
    NuvNetworkUtil::instance()
        ->getUploadTask(CoreEngineUtil::formatUrl("api/upload"), QJsonObject{{"SID", "1"}}, part)
        ->run(&context, [&](std::shared_ptr<NuvNetworkResult>) { done = true; });
    QTRY_VERIFY(done);

    const QList<WebRequestRecord> records = m_service.requestsFor("/api/upload");
    QCOMPARE(records.size(), 1);
    const WebRequestRecord &record = records.first();
    QCOMPARE(record.fields, (QMap<QString, QString>{{"SID", "1"}}));
    QCOMPARE(record.files.size(), 1);
    QCOMPARE(record.files.first().fieldName, QStringLiteral("file"));
    QCOMPARE(record.files.first().data, QByteArray("bytes"));
    // The whole name arrives as the file name (escaped), none of it as a header or parameter.
    QVERIFY2(record.files.first().fileName.startsWith("evil")
                 && record.files.first().fileName.endsWith("x.png"),
             qPrintable(record.files.first().fileName));
    QVERIFY(!record.files.first().fileName.contains('\n'));
    QVERIFY(!record.files.first().contentType.contains('\n'));
}

void TestNuvHttpWire::commonPostPaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("arrivedPath");
    QTest::addColumn<QString>("action");

    QTest::newRow("relative") << "" << "lms/app/activity/class/get" << "/lms/app/activity/class/get"
                              << "";
    QTest::newRow("leading slash") << "" << "/api/velunar.api.php?action=getPlaybackData"
                                   << "/api/velunar.api.php" << "getPlaybackData";
    QTest::newRow("base with slash") << "/" << "/lms/app/activity/class/update"
                                     << "/lms/app/activity/class/update" << "";
    QTest::newRow("base with folder") << "/gateway/" << "coreapi/app/getSchoolInfos"
                                      << "/gateway/coreapi/app/getSchoolInfos" << "";
}

// noSetHeaderCommonPost: a form post to the web API base joined with the path by one "/".
void TestNuvHttpWire::commonPostPaths()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, arrivedPath);
    QFETCH(QString, action);

    NuvBaseUrls::setWebApiBase(m_service.baseUrl() + base);
    m_service.setDefaultHandler([](const WebRequestRecord &) { return WebReply::ok(); });
    QObject context;
    int calls = 0;
    NuvHttpManager::noSetHeaderCommonPost(
        {{"activityId", "5"}, {"identity", "1"}},
        [&](QSharedPointer<ResponsePod> reply) {
            QVERIFY(reply->isOk());
            QCOMPARE(reply->pareseErrorNo(), 1);
            QCOMPARE(reply->m_statusCode, 200);
            ++calls;
        },
        path, QSharedPointer<CommonPostParamPod>::create(0, &context, false, false),
        NuvHttpManager::ProgressCallback());
    QTRY_COMPARE(calls, 1);
    m_service.setDefaultHandler(nullptr);

    const QList<WebRequestRecord> records = m_service.requests();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().method, QStringLiteral("POST"));
    QCOMPARE(records.first().path, arrivedPath);
    QCOMPARE(records.first().action, action);
    QCOMPARE(records.first().fields,
             (QMap<QString, QString>{{"activityId", "5"}, {"identity", "1"}}));
}

void TestNuvHttpWire::apiActionPost()
{
    m_service.setRoute("/api/velunar.api.php", "delCourseClass", WebReply::error(7, "gone"));
    QObject context;
    QSharedPointer<ResponsePod> reply;
    NuvHttpManager::postApiAction(
        "delCourseClass", {{"SID", "1"}, {"clientCourseId", "2"}, {"clientClassId", "3"}},
        [&](QSharedPointer<ResponsePod> r) { reply = r; },
        QSharedPointer<CommonPostParamPod>::create(0, &context, false, false));
    QTRY_VERIFY(reply);
    QCOMPARE(reply->pareseErrorNo(), 7);
    QCOMPARE(reply->m_errorString, QStringLiteral("gone"));

    const QList<WebRequestRecord> records =
        m_service.requestsFor("/api/velunar.api.php", "delCourseClass");
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().fields,
             (QMap<QString, QString>{{"SID", "1"}, {"clientCourseId", "2"}, {"clientClassId", "3"}}));
}

// A pod without a guard still gets its reply, on the GUI thread; progress comes before it.
void TestNuvHttpWire::uploadProgressBeforeReply()
{
    m_service.setRoute("/api/big", QString(), WebReply::ok());
    QStringList events;
    bool progressOnGuiThread = true;
    QByteArray big(256 * 1024, 'x');
    NuvHttpManager::noSetHeaderCommonPost(
        {{"blob", QString::fromLatin1(big)}},
        [&](QSharedPointer<ResponsePod> reply) {
            QVERIFY(reply->isSuccess());
            events.append("reply");
        },
        "api/big", QSharedPointer<CommonPostParamPod>::create(),
        [&](qulonglong done, QVariantMap info) {
            progressOnGuiThread &= QThread::currentThread() == qApp->thread();
            if (info.value("upload").toBool() && done > 0)
                events.append("progress");
        });
    QTRY_VERIFY(events.contains("reply"));
    QVERIFY(progressOnGuiThread);
    QVERIFY(events.size() >= 2);
    QCOMPARE(events.last(), QStringLiteral("reply"));
    QCOMPARE(events.count("reply"), 1);
}

void TestNuvHttpWire::fileDownloads_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("errorCode");     // 0: finished
    QTest::addColumn<QByteArray>("data");   // what finished keeps
    QTest::addColumn<bool>("moved");        // asked for at an address that redirects there

    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(1000, 'p');
    const QByteArray zeros(4 * 1024 * 1024, '\0');
    QTest::newRow("file") << picture << QByteArray() << 200 << 0 << picture << false;
    QTest::newRow("gzip file") << gzip(picture) << QByteArray("gzip") << 200 << 0 << picture
                               << false;
    QTest::newRow("redirected") << picture << QByteArray() << 200 << 0 << picture << true;
    QTest::newRow("not found") << picture << QByteArray() << 404
                               << int(QNetworkReply::ContentNotFoundError) << QByteArray() << false;
    // Against the limit the test set (kMaxReplyBytes).
    QTest::newRow("over the limit") << QByteArray(kMaxReplyBytes + 1, 'x') << QByteArray() << 200
                                    << int(NuvNetworkResult::ReplyTooLargeError) << QByteArray()
                                    << false;
    QTest::newRow("gzip bomb") << gzip(zeros) << QByteArray("gzip") << 200
                               << int(NuvNetworkResult::ReplyTooLargeError) << QByteArray() << false;
}

// A download keeps to the layer's limits: exactly one of finished and error, never a success
// for a body it did not keep.
void TestNuvHttpWire::fileDownloads()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, encoding);
    QFETCH(int, status);
    QFETCH(int, errorCode);
    QFETCH(QByteArray, data);
    QFETCH(bool, moved);

    m_service.setRoute("/files/moved.png", QString(),
                       WebReply::raw("moved", 302, "text/plain")
                           .withHeaders("Location: /files/cover.png\r\n"));
    WebReply reply = WebReply::raw(body, status, "application/octet-stream");
    if (!encoding.isEmpty())
        reply = reply.encoded(encoding);
    m_service.setRoute("/files/cover.png", QString(), reply);
    FileDownloader downloader(
        QUrl(m_service.baseUrl() + (moved ? "/files/moved.png" : "/files/cover.png?sign=1")));
    QSignalSpy finished(&downloader, &FileDownloader::finished);
    QSignalSpy failed(&downloader, &FileDownloader::error);
    downloader.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, kShortTimeoutMs * 4);

    QCOMPARE(m_service.requestsFor("/files/cover.png").size(), 1);
    QCOMPARE(m_service.requestsFor("/files/cover.png").first().method, QStringLiteral("GET"));
    if (errorCode == 0) {
        QCOMPARE(finished.size(), 1);
        QCOMPARE(downloader.downloadedData(), data);
    } else {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), errorCode);
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        QVERIFY(downloader.downloadedData().isEmpty());
    }
    QTest::qWait(50);
    QCOMPARE(finished.size() + failed.size(), 1);
}

NUV_TEST_MAIN(TestNuvHttpWire)
#include "tst_nuvhttpwire.moc"
