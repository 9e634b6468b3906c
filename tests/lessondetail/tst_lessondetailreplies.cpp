/*
 * Feeds hand-made reply bodies to the two static readers of LessonDetailRequests and compares the
 * structs they return with the expected columns. Each row gives a body and a network error code.
 * The school reader takes them as a response pod and reports through errorNo, while the web live
 * reader takes a shared result that may be null and reports through ok. In the failing rows the
 * remaining fields must stay at zero or empty.
 */
#include "lessoneditbase/lessondetailrequests.h"
#include "support/fixtures/rawreply.h"
#include "support/nuvtest.h"

#include "NuvUtils/nuvnetworkresult.h"

#include <QNetworkReply>
#include <QSharedPointer>
#include <QtTest>

#include <memory>

// The readers of the lesson detail dialog's replies, from raw replies: no widget, no wire.
class TestLessonDetailReplies : public QObject
{
    Q_OBJECT

private slots:
    void schoolAuth_data();
    void schoolAuth();
    void webLive_data();
    void webLive();
};

namespace {

// QNetworkReply error codes start at 0 for no error, so -1 cannot be mistaken for one and can mark
// the row that has no result object.
const int kNoReply = -1;

// Turns the marker into a null pointer, so a row can test the reader's null case; other codes
// build a real result, 0 included.
std::shared_ptr<NuvNetworkResult> resultOf(const QByteArray &body, int networkError)
{
    return networkError == kNoReply ? nullptr : NuvTest::networkResult(body, networkError);
}

} // namespace

void TestLessonDetailReplies::schoolAuth_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("serviceState");
    QTest::addColumn<int>("errorNo");

    const QByteArray valid = R"({"SID":"70","status":"3","service_state":"1"})";
    QTest::newRow("success") << NuvTest::apiReply(1, valid) << 0 << quint64(70) << 3 << 1 << 1;
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992, so this row fails
    // if the id passes through floating point.
    QTest::newRow("id above 2^53 exact")
        << NuvTest::apiReply(1, R"({"SID":"9007199254740993","status":"3","service_state":"2"})") << 0
        << quint64(9007199254740993ULL) << 3 << 2 << 1;
    // The data is the same valid object as in the first row, yet nothing of it may be taken: errno
    // 5 is handed on and the fields stay 0.
    QTest::newRow("errno not 1") << NuvTest::apiReply(5, valid) << 0 << quint64(0) << 0 << 0 << 5;
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << 0 << quint64(0) << 0 << 0
                              << int(NuvNetworkResult::ErrnoNotJson);
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << quint64(0) << 0 << 0
                             << int(NuvNetworkResult::ErrnoMissingData);
    QTest::newRow("data not an object") << NuvTest::apiReply(1, "\"70\"") << 0 << quint64(0) << 0 << 0
                                        << int(NuvNetworkResult::ErrnoMissingData);
    // An empty object is still a readable reply: errorNo stays 1, so a caller can tell this case
    // from success only by the zero fields.
    QTest::newRow("missing fields") << NuvTest::apiReply(1, "{}") << 0 << quint64(0) << 0 << 0 << 1;
    // The service writes texts; numbers are not taken for them.
    QTest::newRow("numbers for texts") << NuvTest::apiReply(1, R"({"SID":70,"status":3,"service_state":1})") << 0
                                       << quint64(0) << 0 << 0 << 1;
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::ConnectionRefusedError) << quint64(0)
                                     << 0 << 0 << int(NuvNetworkResult::ErrnoNotRead);
}

void TestLessonDetailReplies::schoolAuth()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const LessonDetailSchoolAuth auth = LessonDetailRequests::readSchoolAuth(
        NuvTest::responsePod(body, networkError));
    QTEST(auth.schoolId, "schoolId");
    QTEST(auth.status, "status");
    QTEST(auth.serviceState, "serviceState");
    QTEST(auth.errorNo, "errorNo");
    // There is no expected column for this one: the code put in must come out unchanged, also when
    // the transfer failed.
    QCOMPARE(auth.networkError, networkError);
}

void TestLessonDetailReplies::webLive_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("url");

    const QString address = QStringLiteral("https://live.example.test/w/9007199254740993?k=1");
    QTest::newRow("success") << NuvTest::apiReply(1, R"({"url":"https://live.example.test/w/9007199254740993?k=1"})") << 0
                             << true << address;
    // A url is present but errno is 2, so the reader must drop it and not just clear ok.
    QTest::newRow("errno not 1") << NuvTest::apiReply(2, R"({"url":"https://live.example.test/x"})") << 0 << false
                                 << QString();
    QTest::newRow("not json") << QByteArray("url=https://live.example.test/x") << 0 << false << QString();
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << false << QString();
    // ok speaks for the reply and not for the address: with errno 1 and an object as data it is
    // true even without a usable url, so callers must check url as well.
    QTest::newRow("missing url") << NuvTest::apiReply(1, "{}") << 0 << true << QString();
    QTest::newRow("url not a text") << NuvTest::apiReply(1, R"({"url":42})") << 0 << true << QString();
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::TimeoutError) << false << QString();
    QTest::newRow("no result") << QByteArray() << kNoReply << false << QString();
}

void TestLessonDetailReplies::webLive()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const LessonDetailWebLive live = LessonDetailRequests::readWebLive(resultOf(body, networkError));
    QTEST(live.ok, "ok");
    QTEST(live.url, "url");
}

NUV_TEST_MAIN(TestLessonDetailReplies)
#include "tst_lessondetailreplies.moc"
