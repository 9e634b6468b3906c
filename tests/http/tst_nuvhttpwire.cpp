#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/coreengineutil.h"
#include "webservice/localwebservice.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "support/nuvtest.h"
#include "NuvUtils/responsepod.h"
#include "NuvUtils/uploadbytearrayparam.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QSharedPointer>
#include <QTcpServer>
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

QByteArray jsonBody(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A port on which nobody listens (it was free a moment ago).
quint16 deadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Chains to the handler in place (the warning guard) and keeps every message.
QStringList *g_logLines = nullptr;
QtMessageHandler g_previousHandler = nullptr;
void keepingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_logLines)
        g_logLines->append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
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
    void guardDeletedBeforeReply();
    void callbackRunsOnContextThread();
    void startedFromThreadWithoutEventLoop();
    void concurrentRequestsGetTheirOwnReplies();
    void timeoutOfOnePost();
    void logsAndErrorTextsCarryNoQuery();

    void urlEncodedFieldsAtTheWire();
    void jsonFieldsAtTheWire();
    void multipartAtTheWire();
    void multipartNamesCannotAddHeaders();
    void commonPostPaths_data();
    void commonPostPaths();
    void apiActionPost();
    void uploadProgressBeforeReply();

private:
    LocalWebService m_service;
};

void TestNuvHttpWire::initTestCase()
{
    QVERIFY(m_service.start());
    NuvBaseUrls::setWebApiBase(m_service.baseUrl());
    NuvNetworkUtil::setTimeoutMs(kShortTimeoutMs);
}

void TestNuvHttpWire::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    NuvBaseUrls::setWebApiBase(m_service.baseUrl());
}

void TestNuvHttpWire::cleanupTestCase()
{
    NuvNetworkUtil::setTimeoutMs(30000);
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
                       WebReply::raw(body, status).withFault(WebReply::Fault(fault)));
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
    if (!refused && fault == WebReply::NoFault)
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

void TestNuvHttpWire::logsAndErrorTextsCarryNoQuery()
{
    m_service.setRoute("/api/velunar.api.php", QString(), WebReply::raw("{}", 500));
    QStringList lines;
    g_logLines = &lines;
    g_previousHandler = qInstallMessageHandler(keepingHandler);

    QObject context;
    std::shared_ptr<NuvNetworkResult> result;
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(
            CoreEngineUtil::formatUrl("api/velunar.api.php?action=probe&token=s3cr3t"),
            {{"password", "hunter2"}})
        ->run(&context, [&](std::shared_ptr<NuvNetworkResult> r) { result = r; });
    QTRY_VERIFY(result);

    qInstallMessageHandler(g_previousHandler);
    g_logLines = nullptr;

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

NUV_TEST_MAIN(TestNuvHttpWire)
#include "tst_nuvhttpwire.moc"
