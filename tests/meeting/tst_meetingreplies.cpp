/*
 * Feeds raw reply bodies and network errors to the static readers of ConfereeRequests and
 * MeetingRequests and compares the structs they return. Each test is a table of rows: podOf turns
 * a row's body and error into a ResponsePod, or into a null pointer, the reader runs once, and
 * QTEST compares its fields with the row's columns. Throughout, errno 1 is the service's success;
 * other values, unreadable bodies and failed transfers must come out as failures with the fields
 * at their defaults or at what the caller passed in.
 */
#include "lessoneditbase/confereerequests.h"
#include "meeting/meetingrequests.h"
#include "support/fixtures/rawreply.h"
#include "support/nuvtest.h"

#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/responsepod.h"
#include "WebProxyEngine/webproxyerror.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QSharedPointer>
#include <QtTest>

// The readers of the meeting windows' replies and of the conferee requests they share with the
// public lesson detail, from raw replies: no widget, no wire.
class TestMeetingReplies : public QObject
{
    Q_OBJECT

private slots:
    void confereesAdded_data();
    void confereesAdded();
    void confereesRemoved_data();
    void confereesRemoved();
    void schoolSetting_data();
    void schoolSetting();
    void created_data();
    void created();
    void capacity_data();
    void capacity();
    void join_data();
    void join();
    void visitorAdmission_data();
    void visitorAdmission();
};

namespace {

// QNetworkReply's error codes start at 0 for no error, so -1 cannot clash with a real one.
const int kNoReply = -1;
const int kRefused = QNetworkReply::ConnectionRefusedError;
// A success without the service's note.
const QByteArray kPlainSuccess = R"({"error_info":{"errno":1,"error":""},"data":{}})";

// Stands for the three ways a request ends: kNoReply gives a null pointer, 0 a finished transfer
// with the given body, and another code a failed transfer. The readers must therefore accept a
// null pod.
QSharedPointer<ResponsePod> podOf(const QByteArray &body, int networkError)
{
    return networkError == kNoReply ? QSharedPointer<ResponsePod>() : NuvTest::responsePod(body, networkError);
}

} // namespace

void TestMeetingReplies::confereesAdded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    // Both sides of the comparison are run-time texts, so the rows do not depend on the wording.
    // Without a translation qtTrId returns the id itself.
    const QString refused = qtTrId("ID_WebProxy_AddClassStudentRefused");
    // The outcome is cast to int because Qt Test wants the streamed type to be exactly the
    // column's declared type.
    QTest::newRow("added") << kPlainSuccess << 0 << int(ConfereeReply::Done) << QString();
    // Differs from the row above only in the note that apiReply puts into the reply. The conferees
    // are added either way, but here the outcome is Noted and there is a message to show.
    QTest::newRow("added with a note") << NuvTest::apiReply(1, "{}") << 0 << int(ConfereeReply::Noted)
                                       << qtTrId("ID_WebProxy_AddClassStudentNoted");
    QTest::newRow("errno not 1") << NuvTest::apiReply(7) << 0 << int(ConfereeReply::Failed) << refused;
    // 0 is a refusal too; a reader that took zero for success, as many interfaces do, would fail
    // here.
    QTest::newRow("errno 0") << NuvTest::apiReply(0) << 0 << int(ConfereeReply::Failed) << refused;
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << 0 << int(ConfereeReply::Failed) << refused;
    // The body is not read after a failed transfer, so the message is built from the network
    // error, with ErrnoNotRead in place of an errno.
    QTest::newRow("transfer failed")
        << QByteArray() << kRefused << int(ConfereeReply::Failed)
        << WebProxyError::convertAddClassStudentError(kRefused, NuvNetworkResult::ErrnoNotRead, QString());
    // A null pod counts as an unknown network error with errno 0, unlike the failed transfer
    // above, which passes ErrnoNotRead.
    QTest::newRow("no reply") << QByteArray() << kNoReply << int(ConfereeReply::Failed)
                              << WebProxyError::convertAddClassStudentError(QNetworkReply::UnknownNetworkError, 0,
                                                                            QString());
}

void TestMeetingReplies::confereesAdded()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // 2^53 + 1 is the first whole number a double cannot hold. Had the tag gone through a JSON
    // number on its way, it would come back as 9007199254740992.
    const QVariant tag(QStringLiteral("9007199254740993"));
    const ConfereeReply reply = ConfereeRequests::readAdded(podOf(body, networkError), tag);
    QTEST(int(reply.outcome), "outcome");
    QTEST(reply.message, "message");
    // The tag comes back as it was sent, also on a failure: the window knows its own reply.
    QCOMPARE(reply.tag, tag);
}

void TestMeetingReplies::confereesRemoved_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    const QString refused = qtTrId("ID_WebProxy_DelClassStudentRefused");
    QTest::newRow("removed") << kPlainSuccess << 0 << int(ConfereeReply::Done) << QString();
    // A removal shows no note.
    QTest::newRow("removed with a note") << NuvTest::apiReply(1, "{}") << 0 << int(ConfereeReply::Done) << QString();
    QTest::newRow("errno not 1") << NuvTest::apiReply(3) << 0 << int(ConfereeReply::Failed) << refused;
    // errno 1 alone is not enough for a removal: without data the same reply is a failure, while
    // an empty object passes in the row with a note.
    QTest::newRow("no data") << NuvTest::apiReply(1) << 0 << int(ConfereeReply::Failed) << refused;
    QTest::newRow("not json") << QByteArray("removed") << 0 << int(ConfereeReply::Failed) << refused;
    QTest::newRow("transfer failed")
        << QByteArray() << kRefused << int(ConfereeReply::Failed)
        << WebProxyError::convertDelClassStudentError(kRefused, NuvNetworkResult::ErrnoNotRead, QString());
    QTest::newRow("no reply") << QByteArray() << kNoReply << int(ConfereeReply::Failed)
                              << WebProxyError::convertDelClassStudentError(QNetworkReply::UnknownNetworkError, 0,
                                                                            QString());
}

void TestMeetingReplies::confereesRemoved()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // Unlike readAdded, this reader takes no tag, so there is only the outcome and the message to
    // compare.
    const ConfereeReply reply = ConfereeRequests::readRemoved(podOf(body, networkError));
    QTEST(int(reply.outcome), "outcome");
    QTEST(reply.message, "message");
}

void TestMeetingReplies::schoolSetting_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("maxSeat");
    QTest::addColumn<int>("maxMeeting");
    QTest::addColumn<QString>("onePrice");

    // The counts may come as JSON numbers, as here, or as decimal texts, as in the next row. The
    // price is a text in the reply and is compared as text.
    QTest::newRow("numbers") << NuvTest::apiReply(1, R"({"schoolProperty":3,"maxSeatNum":12,"maxMeetingNum":9,
                                  "schoolPrice":{"1v1":"2.5"}})")
                             << 0 << true << 3 << 12 << 9 << QStringLiteral("2.5");
    QTest::newRow("decimal texts") << NuvTest::apiReply(1, R"({"schoolProperty":"1","maxSeatNum":"15",
                                        "maxMeetingNum":"4"})")
                                   << 0 << true << 1 << 15 << 4 << QString();
    // Missing keys are no error: the setting is ok, its counts are 0 and its price is empty. A
    // caller cannot tell a count of 0 sent by the service from one left out.
    QTest::newRow("empty data") << NuvTest::apiReply(1, "{}") << 0 << true << 0 << 0 << 0 << QString();
    // The body does hold maxSeatNum 12, yet 0 is expected: a refused reply's values are not taken
    // over.
    QTest::newRow("errno not 1") << NuvTest::apiReply(6, R"({"maxSeatNum":12})") << 0 << false << 0 << 0 << 0
                                 << QString();
    // An array fails here, although readCreated accepts one, because a setting without its object
    // has nothing to offer.
    QTest::newRow("data not an object") << NuvTest::apiReply(1, "[1]") << 0 << false << 0 << 0 << 0 << QString();
    QTest::newRow("no data") << NuvTest::apiReply(1) << 0 << false << 0 << 0 << 0 << QString();
    QTest::newRow("transfer failed") << QByteArray() << kRefused << false << 0 << 0 << 0 << QString();
    QTest::newRow("no reply") << QByteArray() << kNoReply << false << 0 << 0 << 0 << QString();
}

void TestMeetingReplies::schoolSetting()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const MeetingSchoolSetting setting = MeetingRequests::readSchoolSetting(podOf(body, networkError));
    QTEST(setting.errors.ok(), "ok");
    QTEST(setting.schoolProperty, "property");
    QTEST(setting.maxSeatNum, "maxSeat");
    QTEST(setting.maxMeetingNum, "maxMeeting");
    // A price that is absent reads as an empty text, which is what the rows without schoolPrice
    // expect.
    QTEST(setting.prices.value(QStringLiteral("1v1")).toString(), "onePrice");
}

void TestMeetingReplies::created_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<quint64>("courseId");
    QTest::addColumn<quint64>("lessonId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("startTime");
    QTest::addColumn<qint64>("length");

    // The three ids are 2^53 + 1, + 3 and + 5, odd numbers that a double would round to a
    // neighbour. They survive because they are sent as texts and read as 64-bit integers.
    QTest::newRow("ids above 2^53 exact")
        << NuvTest::apiReply(1, R"({"schoolId":"9007199254740993","courseId":"9007199254740995",
               "lessonId":"9007199254740997","className":"Review","startTime":"1800000000","lessonLength":"3600"})")
        << 0 << true << quint64(9007199254740993ULL) << quint64(9007199254740995ULL) << quint64(9007199254740997ULL)
        << QStringLiteral("Review") << qint64(1800000000) << qint64(3600);
    // Plain JSON numbers are read as well; these ids are small enough to be exact in a double.
    QTest::newRow("numbers") << NuvTest::apiReply(1, R"({"schoolId":7,"courseId":8,"lessonId":9,
                                  "className":"Plan","startTime":1800000000,"lessonLength":900})")
                             << 0 << true << quint64(7) << quint64(8) << quint64(9) << QStringLiteral("Plan")
                             << qint64(1800000000) << qint64(900);
    // A JSON true is no id.
    QTest::newRow("bool ids") << NuvTest::apiReply(1, R"({"schoolId":true,"courseId":true,"lessonId":true})") << 0
                              << true << quint64(0) << quint64(0) << quint64(0) << QString() << qint64(0)
                              << qint64(0);
    // An accepted create whose data is no object still counts as made.
    QTest::newRow("data not an object") << NuvTest::apiReply(1, "[]") << 0 << true << quint64(0) << quint64(0) << quint64(0)
                             << QString() << qint64(0) << qint64(0);
    // The ids in the body must not leak into the result when the create was refused.
    QTest::newRow("errno not 1") << NuvTest::apiReply(4, R"({"schoolId":"7","courseId":"8","lessonId":"9"})") << 0
                                 << false << quint64(0) << quint64(0) << quint64(0) << QString() << qint64(0)
                                 << qint64(0);
    // A body that cannot be parsed gives no errno, so it fails, whereas the empty array above sits
    // in a reply whose errno is 1.
    QTest::newRow("not json") << QByteArray("created") << 0 << false << quint64(0) << quint64(0) << quint64(0)
                              << QString() << qint64(0) << qint64(0);
    QTest::newRow("transfer failed") << QByteArray() << kRefused << false << quint64(0) << quint64(0) << quint64(0)
                                     << QString() << qint64(0) << qint64(0);
    QTest::newRow("no reply") << QByteArray() << kNoReply << false << quint64(0) << quint64(0) << quint64(0)
                              << QString() << qint64(0) << qint64(0);
}

void TestMeetingReplies::created()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // The 7 is no fallback for the school id: rows without a readable schoolId expect 0. That the
    // row of plain numbers also expects 7 comes from its body.
    const MeetingCreated made = MeetingRequests::readCreated(podOf(body, networkError), 7);
    QTEST(made.errors.ok(), "ok");
    QTEST(made.meeting.schoolId, "schoolId");
    QTEST(made.meeting.courseId, "courseId");
    QTEST(made.meeting.lessonId, "lessonId");
    QTEST(made.meeting.name, "name");
    QTEST(made.meeting.startTime, "startTime");
    QTEST(made.meeting.length, "length");
}

void TestMeetingReplies::capacity_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("students");
    QTest::addColumn<int>("errorNo");

    // errorNo tells the failures apart: ErrnoMissingData for an accepted reply without a usable
    // num, the service's own errno for a refusal, and ErrnoNotRead when the transfer failed.
    const int missing = NuvNetworkResult::ErrnoMissingData;
    QTest::newRow("number") << NuvTest::apiReply(1, R"({"num":4})") << 0 << true << 4 << 1;
    QTest::newRow("decimal text") << NuvTest::apiReply(1, R"({"num":"12"})") << 0 << true << 12 << 1;
    // A size that admits nobody is no size.
    QTest::newRow("zero") << NuvTest::apiReply(1, R"({"num":0})") << 0 << false << 0 << missing;
    // The rejected value is not passed on: students is 0, not -3, so code that ignores ok still
    // sees no negative size.
    QTest::newRow("negative") << NuvTest::apiReply(1, R"({"num":-3})") << 0 << false << 0 << missing;
    QTest::newRow("no number") << NuvTest::apiReply(1, "{}") << 0 << false << 0 << missing;
    // The refusal wins over the usable num of 4, and the errno kept is the service's 2.
    QTest::newRow("errno not 1") << NuvTest::apiReply(2, R"({"num":4})") << 0 << false << 0 << 2;
    QTest::newRow("transfer failed") << QByteArray() << kRefused << false << 0 << int(NuvNetworkResult::ErrnoNotRead);
}

void TestMeetingReplies::capacity()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const MeetingCapacity capacity = MeetingRequests::readCapacity(podOf(body, networkError));
    QTEST(capacity.errors.ok(), "ok");
    QTEST(capacity.students, "students");
    QTEST(capacity.errors.errorNo, "errorNo");
}

void TestMeetingReplies::join_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<QString>("refusal");

    const QString refused = qtTrId("ID_WebProxy_AddClassStudentRefused");
    // An empty refusal is the only sign of success here, as this test checks no ok flag. The empty
    // array as data is accepted.
    QTest::newRow("joined") << NuvTest::apiReply(1, "[]") << 0 << QString();
    // Joining shares its refusal texts with adding conferees, so changing that message changes
    // both.
    QTest::newRow("errno not 1") << NuvTest::apiReply(5, "[]") << 0 << refused;
    QTest::newRow("not json") << QByteArray("joined") << 0 << refused;
    QTest::newRow("transfer failed")
        << QByteArray() << kRefused
        << WebProxyError::convertAddClassStudentError(kRefused, NuvNetworkResult::ErrnoNotRead, QString());
}

void TestMeetingReplies::join()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const MeetingJoin join = MeetingRequests::readJoin(podOf(body, networkError), QStringLiteral("SN-42"));
    QTEST(join.refusal, "refusal");
    // The serial number is the caller's own and must return on failures too, so this is compared
    // for every row and not kept in a column.
    QCOMPARE(join.serialNumber, QStringLiteral("SN-42"));
}

void TestMeetingReplies::visitorAdmission_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("lessonId");

    // The reply calls the lesson classId. 9 is also the lesson asked for, so only the next row,
    // with 77, proves that the reply's value is used.
    QTest::newRow("admitted") << NuvTest::apiReply(1, R"({"SID":"9007199254740993","courseId":"8","classId":"9"})")
                              << 0 << true << quint64(9);
    // The service names the lesson it admitted to: another one is told apart by the detail.
    QTest::newRow("admitted to another lesson")
        << NuvTest::apiReply(1, R"({"SID":"9007199254740993","courseId":"8","classId":"77"})") << 0 << true
        << quint64(77);
    // ok is false despite errno 1, because the reply does not say which lesson was opened. The
    // lesson id then stays at the 9 that was asked for, as it does in the failures below.
    QTest::newRow("lesson not named") << NuvTest::apiReply(1, "{}") << 0 << false << quint64(9);
    QTest::newRow("errno not 1") << NuvTest::apiReply(8, "{}") << 0 << false << quint64(9);
    QTest::newRow("transfer failed") << QByteArray() << kRefused << false << quint64(9);
    QTest::newRow("no reply") << QByteArray() << kNoReply << false << quint64(9);
}

void TestMeetingReplies::visitorAdmission()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    // Above 2^53 again, so a detour of the school id through a double would show in the comparison
    // below.
    const quint64 school = 9007199254740993ULL;
    const MeetingVisitorAdmission admission =
        MeetingRequests::readVisitorAdmission(podOf(body, networkError), school, 8, 9);
    QTEST(admission.errors.ok(), "ok");
    // School and course are the same in all rows. In the failing ones the reply does not supply
    // them, so they must come from the arguments.
    QCOMPARE(admission.schoolId, school);
    QCOMPARE(admission.courseId, quint64(8));
    QTEST(admission.lessonId, "lessonId");
}

NUV_TEST_MAIN(TestMeetingReplies)
#include "tst_meetingreplies.moc"
