/*
 * Builds service replies by hand, passes them to DateLessonListRequests::readWeChatNotice and
 * compares the fields of the notice it returns. Each data row pairs a body and a transport error
 * with the expected fields, and the single test function turns the first two into a network
 * result, or into a null pointer. The rows share no state, so one can run alone or in another
 * order.
 */
#include "datelessonlistwidget/datelessonlistrequests.h"
#include "support/fixtures/rawreply.h"
#include "support/nuvtest.h"

#include "NuvUtils/nuvnetworkresult.h"

#include <QNetworkReply>
#include <QtTest>

#include <memory>

// The reader of the date lesson list's service-account notice, from raw replies: no widget, no wire.
class TestDateLessonListReplies : public QObject
{
    Q_OBJECT

private slots:
    void weChatNotice_data();
    void weChatNotice();
};

namespace {

// Marks a row that passes a null result. It is negative so that it can't be taken for 0 (no error)
// or for one of QNetworkReply's error codes.
const int kNoReply = -1;

} // namespace

void TestDateLessonListReplies::weChatNotice_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("display");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("errorNo");

    const QString text = QStringLiteral("Follow us <b>now</b>");
    QTest::newRow("success") << NuvTest::apiReply(1, R"({"display":1,"content":"Follow us <b>now</b>"})") << 0
                             << true << true << text << 1;
    QTest::newRow("display as text") << NuvTest::apiReply(1, R"({"display":"1","content":"Follow us <b>now</b>"})")
                                     << 0 << true << true << text << 1;
    QTest::newRow("hidden") << NuvTest::apiReply(1, R"({"display":0,"content":"Follow us <b>now</b>"})") << 0 << true
                            << false << text << 1;
    QTest::newRow("display not 1") << NuvTest::apiReply(1, R"({"display":2,"content":"x"})") << 0 << true << false
                                   << QStringLiteral("x") << 1;
    // A value above 2^53 is not 1, however it would wrap.
    QTest::newRow("display above 2^53") << NuvTest::apiReply(1, R"({"display":"9007199254740993"})") << 0 << true
                                        << false << QString() << 1;
    // The service's own error number comes through unchanged, 4 in and 4 out. The notice stays
    // empty although the data asks to be displayed.
    QTest::newRow("errno not 1") << NuvTest::apiReply(4, R"({"display":1,"content":"x"})") << 0 << false << false
                                 << QString() << 4;
    QTest::newRow("not json") << QByteArray("display=1") << 0 << false << false << QString()
                              << int(NuvNetworkResult::ErrnoNotJson);
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << false << false << QString()
                             << int(NuvNetworkResult::ErrnoMissingData);
    // Absent fields don't make the reply a failure: ok stays true, with display false and the
    // content empty.
    QTest::newRow("missing fields") << NuvTest::apiReply(1, "{}") << 0 << true << false << QString() << 1;
    QTest::newRow("wrong-typed fields") << NuvTest::apiReply(1, R"({"display":"yes","content":42})") << 0 << true
                                        << false << QString() << 1;
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::TimeoutError) << false << false
                                     << QString() << int(NuvNetworkResult::ErrnoNotRead);
    // A null result leaves errorNo at 0, whereas a failed transfer gives ErrnoNotRead.
    QTest::newRow("no result") << QByteArray() << kNoReply << false << false << QString() << 0;
}

void TestDateLessonListReplies::weChatNotice()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    const DateLessonWeChatNotice notice = DateLessonListRequests::readWeChatNotice(
        networkError == kNoReply ? nullptr : NuvTest::networkResult(body, networkError));
    QTEST(notice.ok, "ok");
    QTEST(notice.display, "display");
    QTEST(notice.content, "content");
    QTEST(notice.errorNo, "errorNo");
    // kNoReply belongs to this table alone, so for a null result the notice must report 0, not -1.
    QCOMPARE(notice.networkError, networkError == kNoReply ? 0 : networkError);
}

NUV_TEST_MAIN(TestDateLessonListReplies)
#include "tst_datelessonlistreplies.moc"
