#include "coursemainwidget/coursemainrequests.h"
#include "support/fixtures/rawreply.h"
#include "support/nuvtest.h"

#include "NuvUtils/nuvnetworkresult.h"
#include "WebProxyEngine/webproxyerror.h"

#include <QNetworkReply>
#include <QStringList>
#include <QTranslator>
#include <QtTest>

#include <memory>

// The reader of the course main page's recording information reply, from raw replies: no widget,
// no wire.
class TestCourseMainReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playback_data();
    void playback();

private:
    QTranslator m_catalogue;
};

namespace {

const int kNoReply = -1;

QByteArray file(const QByteArray &fileId, const QByteArray &start, const QByteArray &extra = QByteArray())
{
    return R"({"FileId":)" + fileId + R"(,"StartTime":")" + start + R"(","Duration":60,"Status":2)" + extra
           + R"(,"Playset":[{"Definition":"1","Url":"https://v.example.test/hd"},)"
             R"({"Definition":"0","Url":"https://v.example.test/)"
           + fileId.mid(1, fileId.size() - 2) + R"(","pm3u8":"https://v.example.test/p"}]})";
}

QByteArray playbackData(const QByteArray &files, const QByteArray &extra = QByteArray())
{
    return R"({"showClassVideo":true,"lessonCode":1,"userType":2,"lessonType":"4",)"
           R"("avoidRecordReplay":true,"avoidRecordVideoRecorded":false,)"
           R"("playbackDetail":{"limitCount":3,"playCount":1,"canPlay":0,"canShow":1},)"
           R"("lessonData":{"fileList":[)"
           + files + "]}" + extra + "}";
}

} // namespace

void TestCourseMainReplies::initTestCase()
{
    // The error texts take the error number as an argument.
    QVERIFY(m_catalogue.load(QStringLiteral(":/translations/nuvcourse_en.qm")));
    QCoreApplication::installTranslator(&m_catalogue);
}

void TestCourseMainReplies::playback_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<QStringList>("fileIds");
    QTest::addColumn<QString>("errorString");
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("lessonType");
    QTest::addColumn<bool>("avoidRecord");
    QTest::addColumn<int>("canPlay");

    // Main camera by start time first, then the second camera; other cameras, unplayable files and
    // other definitions are left out.
    const QByteArray files = file(R"("m2")", "2026-01-05 10:00:00") + ","
                             + file(R"("s1")", "2026-01-05 09:00:00", R"(,"CIDExt":"camera.3")") + ","
                             + file(R"("m1")", "2026-01-05 09:30:00") + ","
                             + file(R"("x1")", "2026-01-05 09:10:00", R"(,"CIDExt":"camera.2")") + ","
                             + file(R"("late")", "2026-01-05 08:00:00", R"(,"Status":1)");
    QTest::newRow("success") << NuvTest::apiReply(1, playbackData(files)) << 0
                             << QStringList{"m1", "m2", "s1"} << QString() << 2 << QStringLiteral("4") << true << 0;
    QTest::newRow("id above 2^53 exact")
        << NuvTest::apiReply(1, playbackData(file(R"("9007199254740993")", "2026-01-05 09:00:00"))) << 0
        << QStringList{"9007199254740993"} << QString() << 2 << QStringLiteral("4") << true << 0;
    QTest::newRow("transcoding") << NuvTest::apiReply(1, playbackData(files, R"(,"lessonCode":3)")) << 0
                                 << QStringList() << qtTrId("ID_WebProxyEngine_VideoIsTranscoding") << 2
                                 << QStringLiteral("4") << true << 0;
    QTest::newRow("errno not 1") << NuvTest::apiReply(7, playbackData(files)) << 0 << QStringList()
                                 << WebProxyError::convertPlaybackVideoListError(0, 7, QString()) << 0
                                 << QStringLiteral("0") << false << 1;
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << 0 << QStringList()
                              << WebProxyError::convertPlaybackVideoListError(0, NuvNetworkResult::ErrnoNotJson,
                                                                              QString())
                              << 0 << QStringLiteral("0") << false << 1;
    QTest::newRow("no data") << NuvTest::apiReply(1, QByteArray()) << 0 << QStringList()
                             << WebProxyError::convertPlaybackVideoListError(0, NuvNetworkResult::ErrnoMissingData,
                                                                             QString())
                             << 0 << QStringLiteral("0") << false << 1;
    QTest::newRow("missing fields") << NuvTest::apiReply(1, "{}") << 0 << QStringList() << QString() << 0
                                    << QStringLiteral("0") << false << 1;
    // A lesson type given as a number reads as its decimal text; a user type given as text reads as 0.
    QTest::newRow("wrong-typed fields")
        << NuvTest::apiReply(1, R"({"showClassVideo":"yes","userType":"2","lessonType":6,)"
                                R"("lessonData":{"fileList":{"FileId":"a"}},"playbackDetail":[1]})")
        << 0 << QStringList() << QString() << 0 << QStringLiteral("6") << false << 1;
    QTest::newRow("transfer failed")
        << QByteArray() << int(QNetworkReply::ConnectionRefusedError) << QStringList()
        << WebProxyError::networkErrorToString(QNetworkReply::ConnectionRefusedError,
                                               qtTrId("ID_WebProxy_RequestFailed"))
        << 0 << QStringLiteral("0") << false << 1;
    QTest::newRow("no result") << QByteArray() << kNoReply << QStringList() << QString() << 0 << QStringLiteral("0")
                               << false << 1;
}

void TestCourseMainReplies::playback()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    QFETCH(QStringList, fileIds);
    const CoursePlaybackReply reply = CourseMainRequests::readPlayback(
        networkError == kNoReply ? nullptr : NuvTest::networkResult(body, networkError));
    QStringList read;
    for (const NuvEngine::WebProxyEngine::VIDEO_DATA_INFO &video : reply.videos) {
        read << video.fileId;
        // Only the standard definition is played.
        QCOMPARE(video.url.path(), QLatin1Char('/') + video.fileId);
    }
    QCOMPARE(read, fileIds);
    QTEST(reply.errorString, "errorString");
    QTEST(reply.userType, "userType");
    QTEST(reply.lessonType, "lessonType");
    QTEST(reply.avoidRecord, "avoidRecord");
    QVERIFY(reply.recordInfo);
    QTEST(reply.recordInfo->canPlay, "canPlay");
}

NUV_TEST_MAIN(TestCourseMainReplies)
#include "tst_coursemainreplies.moc"
