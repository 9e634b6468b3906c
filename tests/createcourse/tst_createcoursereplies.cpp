/*
 * Feeds hand-made reply bodies and network error codes to the functions that turn them into result
 * structs, and compares the fields that come out. The three reply readers have a table of rows in
 * a "_data" slot, which Qt Test pairs with the test slot by name; "body" and "networkError" are
 * the input columns, the others the expected values. The tables follow one pattern: good replies,
 * then fields of wrong types, a refusal, a body that cannot be parsed and a failed transfer. The
 * last test goes the other way and checks the JSON text built from a list of members.
 */
#include "TrialClassroomCreateDialog/trialclassroomrequests.h"
#include "createcoursewidget/createcourserequests.h"
#include "support/fixtures/rawreply.h"
#include "support/nuvtest.h"

#include "NuvUtils/nuvnetworkresult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSharedPointer>
#include <QtTest>

#include <memory>

// The readers of the create-course wizard's and the trial classroom dialog's replies, from raw
// replies: no widget, no wire.
class TestCreateCourseReplies : public QObject
{
    Q_OBJECT

private slots:
    void addCourse_data();
    void addCourse();
    void trialSetting_data();
    void trialSetting();
    void trialCreation_data();
    void trialCreation();
    void trialMembers();
};

namespace {

const quint64 kBigId = 9007199254740993ULL; // 2^53 + 1: a double would round it

} // namespace

void TestCreateCourseReplies::addCourse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<quint64>("courseId");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("errorString");
    QTest::addColumn<bool>("created");

    // The id comes as text here and as a JSON number in the next row; the reader has to accept
    // both forms, and the text form must not pass through a double on its way to quint64.
    QTest::newRow("success, id above 2^53 exact") << NuvTest::apiReply(1, R"({"clientCourseId":"9007199254740993"})") << 0
                                                  << kBigId << 1 << QStringLiteral("text") << true;
    QTest::newRow("success, id as a number") << NuvTest::apiReply(1, R"({"clientCourseId":42})") << 0 << quint64(42) << 1
                                             << QStringLiteral("text") << true;
    // The data holds a usable id, yet the expected id is 0: with an error number other than 1 the
    // data is not taken over.
    QTest::newRow("errno not 1") << NuvTest::apiReply(9, R"({"clientCourseId":"42"})") << 0 << quint64(0) << 9
                                 << QStringLiteral("text") << false;
    QTest::newRow("not json") << QByteArray("<html/>") << 0 << quint64(0) << int(NuvNetworkResult::ErrnoNotJson)
                              << QString() << false;
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << quint64(0)
                             << int(NuvNetworkResult::ErrnoMissingData) << QString() << false;
    // The server reports success but gives no id. The error number stays 1, so isCreated() has to
    // look at the id too; errorNo alone would call this a created course.
    QTest::newRow("missing id") << NuvTest::apiReply(1, "{}") << 0 << quint64(0) << 1 << QStringLiteral("text") << false;
    QTest::newRow("id not a number") << NuvTest::apiReply(1, R"({"clientCourseId":{"id":42}})") << 0 << quint64(0) << 1
                                     << QStringLiteral("text") << false;
    // A lenient conversion would turn true into 1, which is a valid-looking course id.
    QTest::newRow("id true is no id") << NuvTest::apiReply(1, R"({"clientCourseId":true})") << 0 << quint64(0) << 1
                                      << QStringLiteral("text") << false;
    // The error number stays 1 after a failed transfer: the network error and its text tell.
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::ConnectionRefusedError) << quint64(0)
                                     << 1 << QStringLiteral("refused") << false;
}

void TestCreateCourseReplies::addCourse()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    // The result is built from the body and the error code directly, so a row can pair an empty
    // body with any network error.
    const AddCourseReply added = CreateCourseRequests::readAddCourse(NuvTest::networkResult(body, networkError));
    QTEST(added.courseId, "courseId");
    QCOMPARE(added.networkError, networkError);
    QCOMPARE(added.errorNo, errorNo);
    // The text is compared just for expected error numbers from 0 up. For a negative one the row's
    // errorString column is not checked, so its empty string there says nothing about the reader.
    if (errorNo >= 0)
        QTEST(added.errorString, "errorString");
    QTEST(added.isCreated(), "created");

    // A null result must give a reply too, not a crash. Its networkError is -1, which differs from
    // the 0 of a finished transfer, and it does not count as created.
    const AddCourseReply none = CreateCourseRequests::readAddCourse(nullptr);
    QCOMPARE(none.networkError, -1);
    QVERIFY(!none.isCreated());
}

void TestCreateCourseReplies::trialSetting_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<quint64>("sid");
    // Meeting length, seats, remaining, monthly count, students.
    QTest::addColumn<QVector<int>>("values");

    QTest::newRow("success") << NuvTest::apiReply(1, R"({"SID":"9007199254740993","MeetingTimeLength":2400,"MaxSeatNum":6,
                                            "RemainingNum":3,"MonthlyUseNum":5,"MaxStudentNum":7})")
                             << 0 << 1 << kBigId << QVector<int>{2400, 6, 3, 5, 7};
    // Numbers sent as text are read like numbers: "1800" gives 1800 and "0" gives 0. The id is the
    // reverse case, a plain number where the row above has text.
    QTest::newRow("texts and a numeric id") << NuvTest::apiReply(1, R"({"SID":70,"MeetingTimeLength":"1800","MaxSeatNum":"4",
                                                          "RemainingNum":"0","MonthlyUseNum":"5","MaxStudentNum":"3"})")
                                            << 0 << 1 << quint64(70) << QVector<int>{1800, 4, 0, 5, 3};
    // Each value fails in its own way: 1.5 is not cut to 1, true is not 1, "x" and [] hold no
    // number, and 4294967296 is 2^32, too large for an int. A bad value costs just its own field:
    // the SID beside them is still read as 70.
    QTest::newRow("wrong types read as 0")
        << NuvTest::apiReply(1, R"({"SID":"70","MeetingTimeLength":1.5,"MaxSeatNum":true,"RemainingNum":"x",
                       "MonthlyUseNum":[],"MaxStudentNum":4294967296})")
        << 0 << 1 << quint64(70) << QVector<int>{0, 0, 0, 0, 0};
    QTest::newRow("missing fields") << NuvTest::apiReply(1, "{}") << 0 << 1 << quint64(0) << QVector<int>{0, 0, 0, 0, 0};
    // SID and MaxSeatNum are present but expected as 0, so a refusal leaves the setting at its
    // zero values and not half filled.
    QTest::newRow("errno not 1") << NuvTest::apiReply(4, R"({"SID":"70","MaxSeatNum":6})") << 0 << 4 << quint64(0)
                                 << QVector<int>{0, 0, 0, 0, 0};
    QTest::newRow("not json") << QByteArray("nope") << 0 << int(NuvNetworkResult::ErrnoNotJson) << quint64(0)
                              << QVector<int>{0, 0, 0, 0, 0};
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << int(NuvNetworkResult::ErrnoMissingData)
                             << quint64(0) << QVector<int>{0, 0, 0, 0, 0};
    // Unlike readAddCourse, which leaves errorNo at 1 after a failed transfer, this reader is
    // expected to report ErrnoNotRead.
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::TimeoutError)
                                     << int(NuvNetworkResult::ErrnoNotRead) << quint64(0)
                                     << QVector<int>{0, 0, 0, 0, 0};
}

void TestCreateCourseReplies::trialSetting()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    const TrialClassroomSetting setting = TrialClassroomRequests::readSetting(NuvTest::responsePod(body, networkError));
    QCOMPARE(setting.networkError, networkError);
    QCOMPARE(setting.errorNo, errorNo);
    // Success needs both halves: a transfer without error and error number 1. A row with
    // networkError 0 and errorNo 4 is therefore no success.
    QCOMPARE(setting.isSuccess(), networkError == 0 && errorNo == 1);
    QTEST(setting.sid, "sid");
    // The order must match the "values" column of the table; swapping two fields here would
    // compare them with each other's numbers.
    const QVector<int> read{setting.meetingLengthSecs, setting.maxSeats, setting.remaining, setting.monthlyCount,
                            setting.maxStudents};
    QTEST(read, "values");
}

void TestCreateCourseReplies::trialCreation_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    // SID, course and classroom ids.
    QTest::addColumn<QVector<quint64>>("ids");
    QTest::addColumn<int>("leftTimeSecs");

    // The three ids differ, so a mix-up of fields shows. 18446744073709551615 is 2^64 - 1, the
    // largest quint64; reading it through a signed type or a double would fail or change it.
    QTest::newRow("success, ids above 2^53 exact")
        << NuvTest::apiReply(1, R"({"SID":"9007199254740993","CourseID":"9007199254740995","CID":"18446744073709551615"})")
        << 0 << 1 << QVector<quint64>{kBigId, kBigId + 2, 18446744073709551615ULL} << 0;
    QTest::newRow("success, numeric ids") << NuvTest::apiReply(1, R"({"SID":70,"CourseID":700,"CID":7000})") << 0 << 1
                                          << QVector<quint64>{70, 700, 7000} << 0;
    QTest::newRow("missing ids") << NuvTest::apiReply(1, "{}") << 0 << 1 << QVector<quint64>{0, 0, 0} << 0;
    // -7000 must give 0: cast to quint64 it would wrap round to a huge id that looks real.
    QTest::newRow("bools and fractions are no ids")
        << NuvTest::apiReply(1, R"({"SID":true,"CourseID":2.5,"CID":-7000})") << 0 << 1 << QVector<quint64>{0, 0, 0} << 0;
    // The refusal with number 370 is the one whose data is read, here with the wait as text: "600"
    // becomes 600 seconds, while the ids stay 0.
    QTest::newRow("too soon, with the wait") << NuvTest::apiReply(370, R"({"leftTime":"600"})") << 0 << 370
                                             << QVector<quint64>{0, 0, 0} << 600;
    QTest::newRow("too soon, wait not a number") << NuvTest::apiReply(370, R"({"leftTime":{"s":600}})") << 0 << 370
                                                 << QVector<quint64>{0, 0, 0} << 0;
    // The data may be absent with number 370. The error number is still expected as 370 and not as
    // ErrnoMissingData, so the caller can tell the refusal apart; the wait is then 0.
    QTest::newRow("too soon, no data") << NuvTest::apiReply(370, QByteArray()) << 0 << 370 << QVector<quint64>{0, 0, 0} << 0;
    // Only the too-soon refusal carries a wait.
    QTest::newRow("other refusal") << NuvTest::apiReply(5, R"({"leftTime":600,"SID":"70"})") << 0 << 5
                                   << QVector<quint64>{0, 0, 0} << 0;
    QTest::newRow("not json") << QByteArray("{") << 0 << int(NuvNetworkResult::ErrnoNotJson)
                              << QVector<quint64>{0, 0, 0} << 0;
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::ConnectionRefusedError)
                                     << int(NuvNetworkResult::ErrnoNotRead) << QVector<quint64>{0, 0, 0} << 0;
}

void TestCreateCourseReplies::trialCreation()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    const TrialClassroomCreation creation = TrialClassroomRequests::readCreation(NuvTest::responsePod(body, networkError));
    QCOMPARE(creation.networkError, networkError);
    QCOMPARE(creation.errorNo, errorNo);
    const QVector<quint64> ids{creation.sid, creation.courseId, creation.classroomId};
    QTEST(ids, "ids");
    QTEST(creation.leftTimeSecs, "leftTimeSecs");
}

void TestCreateCourseReplies::trialMembers()
{
    // The first uid is above 2^53 and has to be written as text to stay exact. The second member
    // has a null account, expected as an empty string, and quotes in the nickname, which must be
    // escaped for the text to parse at all.
    const QString text = TrialClassroomRequests::membersJson(
        {{kBigId, QStringLiteral("13800000000"), QStringLiteral("Tom")}, {12, QString(), QStringLiteral("A \"B\"")}});
    const QJsonArray members = QJsonDocument::fromJson(text.toUtf8()).array();
    QCOMPARE(members.size(), 2);
    // Comparing parsed objects leaves the order of keys and the white space of the text open.
    QCOMPARE(members.at(0).toObject(),
             (QJsonObject{{"uid", "9007199254740993"}, {"account", "13800000000"}, {"nickname", "Tom"}}));
    QCOMPARE(members.at(1).toObject(), (QJsonObject{{"uid", "12"}, {"account", ""}, {"nickname", "A \"B\""}}));
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included below it;
// without that include its meta-object code would be missing at link time.
NUV_TEST_MAIN(TestCreateCourseReplies)
#include "tst_createcoursereplies.moc"
