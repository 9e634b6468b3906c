/*
 * Checks how the CreateClassRequests readers turn raw reply bytes into plain result structs,
 * without sending a request. Each reader has a table function, whose rows pair a reply body and a
 * network error with the expected fields, and a test function that Qt runs once per row. The test
 * builds the reply object from those two columns, or passes a null pointer when the error column
 * holds kNoReply, and compares the resulting struct with the row. The tables cover much the same
 * ground: good replies, a refused errno, text that is not JSON, missing data, wrong types, a
 * failed transfer and no reply.
 */
#include "Model/CreateClassModel/createclassrequests.h"
#include "support/fixtures/rawreply.h"
#include "support/nuvtest.h"

#include "NuvUtils/nuvnetworkresult.h"

#include <QNetworkReply>
#include <QtTest>

#include <memory>

using Uids = QList<quint64>;
// Qt Test stores column values by meta type, so addColumn<Uids> and QFETCH(Uids) need this
// declaration.
Q_DECLARE_METATYPE(Uids)

// The readers of the class forms' learning-management and school replies, from raw replies: no
// form, no wire.
class TestCreateClassReplies : public QObject
{
    Q_OBJECT

private slots:
    void classRecord_data();
    void classRecord();
    void classStudents_data();
    void classStudents();
    void createdClass_data();
    void createdClass();
    void serviceVersion_data();
    void serviceVersion();
};

namespace {

// Marks a row that hands the reader a null pointer. Real QNetworkReply errors start at 0 for
// success, so -1 cannot clash with one.
const int kNoReply = -1;

// The adjacent literals join into one JSON object. It mixes ids sent as text with numbers
// (startTime is quoted, endTime is not) because the reader has to take both. The long ids lie just
// above 2^53: 9007199254740993 is 2^53 + 1 and would become 9007199254740992 if it passed through
// a double.
const QByteArray kRecord = R"({"startTime":"1767600000","endTime":1767603600,"bizId":"9007199254740993",)"
                           R"("publishFlag":1,"name":"Algebra","teacherUid":"9007199254740995",)"
                           R"("assistantUids":["9007199254740997",42],"unitName":"Unit 1","cameraHide":1,)"
                           R"("isDc":1,"isHd":0,"seatNum":7,"recordType":2,"recordState":1,"liveState":1,)"
                           R"("openState":1,"isAllowCheck":1,"isAutoOnstage":2,"omoStationBroadcast":1,)"
                           R"("isAllStudent":1})";

} // namespace

void TestCreateClassReplies::classRecord_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("replied");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<quint64>("startTime");
    QTest::addColumn<quint64>("bizId");
    QTest::addColumn<quint64>("teacherUid");
    QTest::addColumn<Uids>("assistants");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasSeatNum");
    QTest::addColumn<int>("seatNum");
    QTest::addColumn<bool>("allStudents");

    QTest::newRow("success, ids above 2^53 exact")
        << NuvTest::apiReply(1, kRecord) << 0 << true << true << quint64(1767600000)
        << quint64(9007199254740993ULL) << quint64(9007199254740995ULL) << Uids{9007199254740997ULL, 42}
        << QStringLiteral("Algebra") << true << 7 << true;
    // The body holds a complete record, yet with errno 3 none of it may reach the struct: all the
    // listed fields stay at their defaults.
    QTest::newRow("errno not 1") << NuvTest::apiReply(3, kRecord) << 0 << true << false << quint64(0) << quint64(0)
                                 << quint64(0) << Uids() << QString() << false << 0 << false;
    QTest::newRow("not json") << QByteArray("<html/>") << 0 << true << false << quint64(0) << quint64(0)
                              << quint64(0) << Uids() << QString() << false << 0 << false;
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << true << false << quint64(0) << quint64(0)
                             << quint64(0) << Uids() << QString() << false << 0 << false;
    // An empty object counts as not loaded, while the next row shows that a single known field is
    // enough to count as loaded.
    QTest::newRow("empty data") << NuvTest::apiReply(1, "{}") << 0 << true << false << quint64(0) << quint64(0)
                                << quint64(0) << Uids() << QString() << false << 0 << false;
    QTest::newRow("missing fields") << NuvTest::apiReply(1, R"({"name":"Algebra"})") << 0 << true << true
                                    << quint64(0) << quint64(0) << quint64(0) << Uids()
                                    << QStringLiteral("Algebra") << false << 0 << false;
    // A wrong type costs that one field and not the record. The text "7" is no list for
    // assistantUids, and as seatNum it gives 0, but hasSeatNum is still true because the key is
    // present.
    QTest::newRow("wrong-typed fields")
        << NuvTest::apiReply(1, R"({"startTime":{},"bizId":"x1","teacherUid":[1],"assistantUids":"7",)"
                                R"("name":5,"seatNum":"7","isAllStudent":"1"})")
        << 0 << true << true << quint64(0) << quint64(0) << quint64(0) << Uids() << QString() << true << 0 << false;
    // A failed transfer still has a reply object, so replied is true here; a null pointer in the
    // next row makes it false.
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::ConnectionRefusedError) << true << false
                                     << quint64(0) << quint64(0) << quint64(0) << Uids() << QString() << false << 0
                                     << false;
    QTest::newRow("no reply") << QByteArray() << kNoReply << false << false << quint64(0) << quint64(0) << quint64(0)
                              << Uids() << QString() << false << 0 << false;
}

void TestCreateClassReplies::classRecord()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // The reader must accept a null pointer, so the kNoReply rows skip the helper that builds a
    // ResponsePod.
    const LmsClassRecord record = CreateClassRequests::readClassRecord(
        networkError == kNoReply ? QSharedPointer<ResponsePod>() : NuvTest::responsePod(body, networkError));
    // QTEST looks up the expected value by column name at run time, so each string must match an
    // addColumn name in the data function.
    QTEST(record.replied, "replied");
    QTEST(record.loaded, "loaded");
    QTEST(record.startTime, "startTime");
    QTEST(record.bizId, "bizId");
    QTEST(record.teacherUid, "teacherUid");
    QTEST(record.assistantUids, "assistants");
    QTEST(record.name, "name");
    QTEST(record.hasSeatNum, "hasSeatNum");
    QTEST(record.seatNum, "seatNum");
    QTEST(record.allStudents, "allStudents");
    // The whole reply is kept for the load's diagnostics, whatever it holds.
    QCOMPARE(record.responseText.contains(QLatin1String("\"response\"")), record.replied);
}

void TestCreateClassReplies::classStudents_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<Uids>("students");

    QTest::newRow("success, ids above 2^53 exact")
        << NuvTest::apiReply(1, R"([{"studentUid":"9007199254740993"},{"studentUid":12}])") << 0 << true
        << Uids{9007199254740993ULL, 12};
    QTest::newRow("errno not 1") << NuvTest::apiReply(2, R"([{"studentUid":"5"}])") << 0 << false << Uids();
    QTest::newRow("not json") << QByteArray("[") << 0 << false << Uids();
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << false << Uids();
    // An empty list is reported as not loaded, just like a refused reply, so a caller cannot tell
    // a class without students from a failure by this flag.
    QTest::newRow("empty list") << NuvTest::apiReply(1, "[]") << 0 << false << Uids();
    QTest::newRow("data not a list") << NuvTest::apiReply(1, R"({"studentUid":"5"})") << 0 << false << Uids();
    // Entries without a usable uid are kept as 0 and not dropped: the three entries give {0, 0,
    // 0}, so the result has as many places as the reply.
    QTest::newRow("missing or wrong-typed uid")
        << NuvTest::apiReply(1, R"([{},{"studentUid":[5]},"7"])") << 0 << true << Uids{0, 0, 0};
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::TimeoutError) << false << Uids();
    QTest::newRow("no reply") << QByteArray() << kNoReply << false << Uids();
}

void TestCreateClassReplies::classStudents()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const LmsClassStudents students = CreateClassRequests::readClassStudents(
        networkError == kNoReply ? QSharedPointer<ResponsePod>() : NuvTest::responsePod(body, networkError));
    QTEST(students.loaded, "loaded");
    QTEST(students.studentUids, "students");
}

void TestCreateClassReplies::createdClass_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<quint64>("classId");
    QTest::addColumn<int>("errorNo");

    QTest::newRow("success, id above 2^53 exact") << NuvTest::apiReply(1, R"({"classId":"9007199254740993"})") << 0
                                                   << quint64(9007199254740993ULL) << 1;
    QTest::newRow("id as number") << NuvTest::apiReply(1, R"({"classId":77})") << 0 << quint64(77) << 1;
    // Unlike the class record reader, this one fills the id even when errno is not 1: errno 6 with
    // id "5" gives classId 5 and errorNo 6. Success has to be judged by errorNo, not by the id.
    QTest::newRow("errno not 1") << NuvTest::apiReply(6, R"({"classId":"5"})") << 0 << quint64(5) << 6;
    // Where the reply has no usable errno or data, errorNo carries a NuvNetworkResult code, which
    // keeps bad JSON, missing data and a failed transfer apart.
    QTest::newRow("not json") << QByteArray("ok") << 0 << quint64(0) << int(NuvNetworkResult::ErrnoNotJson);
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << quint64(0)
                             << int(NuvNetworkResult::ErrnoMissingData);
    // errorNo stays 1 when the id is absent or unusable, so a caller has to check classId for 0 as
    // well.
    QTest::newRow("missing id") << NuvTest::apiReply(1, "{}") << 0 << quint64(0) << 1;
    QTest::newRow("id not a value") << NuvTest::apiReply(1, R"({"classId":{"id":5}})") << 0 << quint64(0) << 1;
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::ConnectionRefusedError) << quint64(0)
                                     << int(NuvNetworkResult::ErrnoNotRead);
    QTest::newRow("no reply") << QByteArray() << kNoReply << quint64(0) << 0;
}

void TestCreateClassReplies::createdClass()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // For a null reply the reader itself must report -1 as networkError, since the last comparison
    // below expects the row's kNoReply value back.
    const LmsCreatedClass created = CreateClassRequests::readCreatedClass(
        networkError == kNoReply ? QSharedPointer<ResponsePod>() : NuvTest::responsePod(body, networkError));
    QTEST(created.classId, "classId");
    QTEST(created.errorNo, "errorNo");
    QCOMPARE(created.networkError, networkError);
}

void TestCreateClassReplies::serviceVersion_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    // named tells whether the key was present, ok whether the reply was accepted. An empty object
    // gives ok without named.
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("version");

    QTest::newRow("success") << NuvTest::apiReply(1, R"({"serviceVersion":"3"})") << 0 << true << true
                             << QStringLiteral("3");
    // The version is handed on as text, so the number 2 must arrive as "2". Quoted digits are
    // copied as they are, which keeps a value above 2^53 exact.
    QTest::newRow("version as number") << NuvTest::apiReply(1, R"({"serviceVersion":2})") << 0 << true << true
                                       << QStringLiteral("2");
    QTest::newRow("version above 2^53 exact as text")
        << NuvTest::apiReply(1, R"({"serviceVersion":"9007199254740993"})") << 0 << true << true
        << QStringLiteral("9007199254740993");
    QTest::newRow("errno not 1") << NuvTest::apiReply(9, R"({"serviceVersion":"3"})") << 0 << false << false
                                 << QString();
    QTest::newRow("not json") << QByteArray("v=3") << 0 << false << false << QString();
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << false << false << QString();
    QTest::newRow("missing version") << NuvTest::apiReply(1, "{}") << 0 << true << false << QString();
    // The key is there, so named is true, but an array has no text form here and the version stays
    // empty. Code that needs a version must test the text too.
    QTest::newRow("version not a value") << NuvTest::apiReply(1, R"({"serviceVersion":[3]})") << 0 << true << true
                                         << QString();
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::ConnectionRefusedError) << false << false
                                     << QString();
    QTest::newRow("no result") << QByteArray() << kNoReply << false << false << QString();
}

void TestCreateClassReplies::serviceVersion()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // This reader takes a network result and not a ResponsePod, hence the other helper and a plain
    // nullptr for the missing case.
    const SchoolServiceVersion version = CreateClassRequests::readServiceVersion(
        networkError == kNoReply ? nullptr : NuvTest::networkResult(body, networkError));
    QTEST(version.ok, "ok");
    QTEST(version.named, "named");
    QTEST(version.version, "version");
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below, after the class definition.
NUV_TEST_MAIN(TestCreateClassReplies)
#include "tst_createclassreplies.moc"
