/*
 * Drives the process-wide RecordProgressInfoManager against a web service running in the test
 * itself and checks both what it posts and what it keeps. A test sets the reply for an action,
 * calls the cache, waits for the post or the entry to appear, then compares form fields or cached
 * values. Cache, course engine, server clock and network timeout are shared by the tests, so
 * entries and clock advances carry over from one test to the next. Requests are asynchronous, so a
 * post that must not happen is ruled out by sending a later one and waiting for that.
 */
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "webservice/localwebservice.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvutils.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "webservice/webroutes.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace NuvEngine;

namespace {

// Both ids come back as text in the expected form fields: 77 as memberUid or UID, 5 as SID.
constexpr quint64 Me = 77;
constexpr quint64 School = 5;
const QString PlaybackData = QStringLiteral("getPlaybackData");
const QString PlaybackDataByUid = QStringLiteral("getPlaybackDataByUid");
// Longer than the refresh's own limit, so that a reply that never comes is ended by the limit.
constexpr int HttpTimeoutMs = 4500;

RecordProgressInfoManager *cache()
{
    return RecordProgressInfoManager::instance();
}

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Every test uses ids of its own: the cache is the process's and forgets nothing.
quint64 g_nextId = 1000;
// Counting starts at 1000, clear of the small ids written out by hand in the class request test,
// such as 10, 12 and 500.
quint64 freshId()
{
    return g_nextId++;
}

// Makes the course known to the course engine. The school and course ids go into both the snapshot
// and the detail, so the two agree.
void addCourse(quint64 schoolId, quint64 courseId)
{
    SnapshotCourse course;
    course.schoolId = schoolId;
    course.courseId = courseId;
    course.classType = ServerProxy::ClassTypeNormal;
    CourseInfo detail;
    detail.schoolId = schoolId;
    detail.courseId = courseId;
    courses()->addCourse(course, detail);
}

// Ties the lesson to a school and course in the course engine. The cache needs this link to file a
// class reply under the right school and to find which course to fetch when a lesson is refreshed.
void addLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    SnapshotLesson lesson;
    lesson.schoolId = schoolId;
    lesson.courseId = courseId;
    lesson.lessonId = lessonId;
    lesson.state = LessonStateEnded;
    LessonInfo detail;
    courses()->addLesson(lesson, detail);
}

// Builds one entry of a reply's data array. The class id goes out as a decimal string, which keeps
// 64-bit ids whole, and topProcess is a QJsonValue so that a test can send a number where a string
// is expected. playNewTime is text that itself holds JSON, so it is parsed separately from the
// reply around it.
QJsonObject element(quint64 classId, const QJsonValue &topProcess, const QString &playNewTime)
{
    return QJsonObject{{"clientClassId", QString::number(classId)},
                       {"topProcess", topProcess},
                       {"playNewTime", playNewTime}};
}

QString jsonText(const QJsonObject &object)
{
    return NuvUtils::jsonObjectToString(object);
}

// An element that always parses, so that a test sees when a reply has been taken in.
QJsonObject sentinel(quint64 classId)
{
    return element(classId, QStringLiteral("1"), QStringLiteral("{}"));
}

// Looks up an entry with refresh off, so polling it in a QTRY macro causes no posts. On a miss,
// out still receives the local record, so callers check the result before using it.
bool cached(quint64 schoolId, quint64 classId, RecordProgressInfo *out = nullptr)
{
    RecordProgressInfo info;
    const bool found = cache()->getPlaybackInfo(schoolId, classId, info, false);
    if (out)
        *out = info;
    return found;
}

} // namespace

// Lets WebReply travel through a QVariant, which addColumn and QFETCH need in the
// refreshAfterReply table.
Q_DECLARE_METATYPE(WebReply)

class TestRecordProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts with no recorded requests.
    void init();
    void cleanupTestCase();

    void playbackDataPost();
    void playbackDataByUidPost_data();
    void playbackDataByUidPost();
    void staleBoundary_data();
    void staleBoundary();
    void replyValues_data();
    void replyValues();
    void byUidReplyFilesUnderTheLessonsSchool();
    void readIntoWebApiRecord();
    void refreshAfterReply_data();
    void refreshAfterReply();
    void refreshNotNeeded();
    void refreshReplyNeverComes();

private:
    // Counts the posts recorded for one action since init() cleared the list.
    int posts(const QString &action) const
    {
        return m_service.requestsFor(WebRoutes::webApiPath(), action).size();
    }
    // Needs at least one recorded post, since last() on an empty list is invalid. Callers
    // therefore wait for or check the count first.
    WebRequestRecord lastPost(const QString &action) const
    {
        return m_service.requestsFor(WebRoutes::webApiPath(), action).last();
    }
    // A "getPlaybackDataByUid" post sent after the calls under test: once it is in, a post those
    // calls made would be in too.
    bool sendMarker();

    LocalWebService m_service;
    QDateTime m_start;
};

// The service has to be running before the engines are pointed at it. The user set here supplies
// the 77 expected in the posts, and the server time set here is the clock that cache ages are
// measured on; tests move it forward instead of sleeping.
void TestRecordProgress::initTestCase()
{
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);
    NuvNetworkUtil::setTimeoutMs(HttpTimeoutMs);
    CurrentUserPod me;
    me.uid = Me;
    CoreEngine::instance()->setCurrentUser(me);
    m_start = QDateTime(QDate(2024, 5, 6), QTime(12, 0));
    CoreEngine::instance()->setServerDateTime(m_start);
}

// Routes changed by one test are dropped and the standard ones registered again, and the request
// list is emptied last so that counts start from zero. Cache entries and the server clock are left
// alone, which is why tests take fresh ids and store entries just before ageing them.
void TestRecordProgress::init()
{
    m_service.clearRoutes();
    WebRoutes::registerWebApiRoutes(m_service);
    m_service.clearRequests();
}

// Timeout, clock offset and courses belong to process-wide objects, so they are set back here and
// do not outlive the test class.
void TestRecordProgress::cleanupTestCase()
{
    NuvNetworkUtil::setTimeoutMs(30000);
    CoreEngine::instance()->setServerTimeOffset(0);
    courses()->clear();
}

// An empty class list still produces a post, with the UID alone, so it works as a marker without
// asking for any class. The count is compared with the one taken beforehand because the test may
// have posted the same action already. The result is false if nothing arrives within 5 seconds.
bool TestRecordProgress::sendMarker()
{
    const int before = posts(PlaybackDataByUid);
    cache()->requestPlaybackDataByUid({});
    return QTest::qWaitFor([&] { return posts(PlaybackDataByUid) > before; }, 5000);
}

void TestRecordProgress::playbackDataPost()
{
    // This is 2^53 + 1, the first whole number a double cannot hold. Had the id passed through a
    // JSON number on its way out, it would read 9007199254740992 in the post.
    const quint64 bigCourse = 9007199254740993ULL;
    cache()->requestPlaybackData(School, bigCourse);
    QTRY_COMPARE(posts(PlaybackData), 1);
    const WebRequestRecord post = lastPost(PlaybackData);
    QCOMPARE(post.method, QStringLiteral("POST"));
    QVERIFY(post.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    const QMap<QString, QString> expected{{"SID", "5"},
                                          {"memberUid", "77"},
                                          {"clientCourseJson", "[9007199254740993]"}};
    // Comparing the whole map also fails on an extra field, not just on a missing or wrong one.
    QCOMPARE(post.fields, expected);

    // Fetched, and nothing of it is stale: not again. Another course is fetched.
    cache()->requestPlaybackData(School, bigCourse);
    // Comparing the count straight away would prove nothing, as an unwanted post could still be on
    // its way. Once the marker has arrived, that post would have been recorded too.
    QVERIFY(sendMarker());
    QCOMPARE(posts(PlaybackData), 1);
    // The course id is the same and only the school differs, so this shows that fetched courses
    // are told apart by school as well.
    cache()->requestPlaybackData(School + 1, bigCourse);
    QTRY_COMPARE(posts(PlaybackData), 2);
    QCOMPARE(lastPost(PlaybackData).fields.value("SID"), QStringLiteral("6"));
}

// A null classJson means that the clientClassJson field must be absent, which is different from an
// empty list. In the first row the keys arrive as 2/31, 1/13, 2/30, 1/11; school 1 comes first
// with 13 and 11, then school 2 with 31 and 30, giving [13,11,31,30].
void TestRecordProgress::playbackDataByUidPost_data()
{
    QTest::addColumn<QVector<RecordProgressInfoManager::ClassKey>>("classes");
    QTest::addColumn<QString>("classJson");

    using Key = RecordProgressInfoManager::ClassKey;
    // Classes 10 and 12 of school 1 are cached fresh.
    QTest::newRow("by ascending school, then in given order")
        << QVector<Key>{{2, 31}, {1, 13}, {2, 30}, {1, 11}} << "[13,11,31,30]";
    QTest::newRow("fresh classes left out") << QVector<Key>{{1, 10}, {1, 11}, {1, 12}} << "[11]";
    QTest::newRow("the same class of another school is not fresh")
        << QVector<Key>{{3, 10}} << "[10]";
    QTest::newRow("only fresh classes: UID alone") << QVector<Key>{{1, 10}, {1, 12}} << QString();
    QTest::newRow("no classes: UID alone") << QVector<Key>{} << QString();
    QTest::newRow("64-bit ids whole")
        << QVector<Key>{{1, 9007199254740993ULL}} << "[9007199254740993]";
}

void TestRecordProgress::playbackDataByUidPost()
{
    QFETCH(QVector<RecordProgressInfoManager::ClassKey>, classes);
    QFETCH(QString, classJson);

    // Stored again for every row, so that 10 and 12 are fresh at the current server time however
    // far other tests have moved the clock.
    cache()->updatePlaybackInfo(1, 500, 10, QDateTime(), 10, QString());
    cache()->updatePlaybackInfo(1, 500, 12, QDateTime(), 10, QString());
    cache()->requestPlaybackDataByUid(classes);
    QTRY_COMPARE(posts(PlaybackDataByUid), 1);
    QMap<QString, QString> expected{{"UID", "77"}};
    // isNull() is the right check here, as the rows use QString() to say that the field is left
    // out.
    if (!classJson.isNull())
        expected.insert("clientClassJson", classJson);
    QCOMPARE(lastPost(PlaybackDataByUid).fields, expected);
}

// An entry is fresh for ages under 60 seconds and stale from exactly 60 on; the rows sit on either
// side of that limit.
void TestRecordProgress::staleBoundary_data()
{
    QTest::addColumn<int>("ageSecs");
    QTest::addColumn<bool>("stale");

    QTest::newRow("59 s: fresh") << 59 << false;
    QTest::newRow("60 s: stale") << 60 << true;
    QTest::newRow("61 s: stale") << 61 << true;
}

void TestRecordProgress::staleBoundary()
{
    QFETCH(int, ageSecs);
    QFETCH(bool, stale);

    const quint64 course = freshId();
    const quint64 lesson = freshId();
    addCourse(School, course);
    addLesson(School, course, lesson);
    // A play time months before the test's clock. The 59 second row still counts as fresh, which
    // shows that age is measured from when the entry was stored and not from when the lesson was
    // played.
    const QDateTime played = QDateTime::fromSecsSinceEpoch(1700000000);
    cache()->updatePlaybackInfo(School, course, lesson, played, 55, QStringLiteral("main"));

    // The clock takes milliseconds, so 59 becomes 59000. Advances add up over the rows, which does
    // no harm because each row stores its entry just before this step.
    CoreEngine::instance()->advanceServerTime(qint64(ageSecs) * 1000);
    // Reading without refresh never asks and answers the entry as stored.
    RecordProgressInfo info;
    QVERIFY(cache()->getPlaybackInfo(School, lesson, info, false));
    QCOMPARE(info.topProcess, 55);
    QCOMPARE(info.playNewTime, played);
    QCOMPARE(info.channel, QStringLiteral("main"));

    // The course counts as fetched by the local update: fetched again only once stale.
    cache()->requestPlaybackData(School, course);
    cache()->requestPlaybackDataByUid({{School, lesson}});
    // The class request posts in either case, so staleness shows in whether clientClassJson is
    // present and not in the count. This check comes before sendMarker(), which adds another post
    // of the same action.
    QTRY_COMPARE(posts(PlaybackDataByUid), 1);
    QCOMPARE(lastPost(PlaybackDataByUid).fields.contains("clientClassJson"), stale);
    if (stale) {
        QTRY_COMPARE(posts(PlaybackData), 1);
        QCOMPARE(lastPost(PlaybackData).fields.value("clientCourseJson"),
                 QStringLiteral("[%1]").arg(course));
    } else {
        QVERIFY(sendMarker());
        QCOMPARE(posts(PlaybackData), 0);
    }
}

// The progress, playTime and channel columns describe the entry expected in the cache. They are
// not compared when stored is false. An invalid QDateTime means that the entry is kept without a
// play time.
void TestRecordProgress::replyValues_data()
{
    QTest::addColumn<QJsonValue>("topProcess");
    QTest::addColumn<QString>("playNewTime");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QDateTime>("playTime");
    QTest::addColumn<QString>("channel");

    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1700000000);
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0);
    const QString pct42 = QStringLiteral("42");

    QTest::newRow("stamp as digits, channel")
        << QJsonValue(pct42)
        << jsonText({{"LastPlayTimeStamp", "1700000000"}, {"Channel", "camera"}}) << true << 42
        << stamp << "camera";
    QTest::newRow("stamp as a number reads the same")
        << QJsonValue(pct42) << jsonText({{"LastPlayTimeStamp", 1700000000}}) << true << 42
        << stamp << QString();
    QTest::newRow("stamp \"0\" is the start of 1970")
        << QJsonValue(pct42) << jsonText({{"LastPlayTimeStamp", "0"}}) << true << 42 << epoch
        << QString();
    QTest::newRow("stamp 0 is the start of 1970")
        << QJsonValue(pct42) << jsonText({{"LastPlayTimeStamp", 0}}) << true << 42 << epoch
        << QString();
    // The text names a later moment than the stamp, which falls in November 2023, so the stamp
    // wins by rule and not by being the newer of the two.
    QTest::newRow("the stamp wins over the text")
        << QJsonValue(pct42)
        << jsonText({{"LastPlayTime", "2024-01-02 03:04:05"}, {"LastPlayTimeStamp", "1700000000"}})
        << true << 42 << stamp << QString();
    QTest::newRow("text alone, local time")
        << QJsonValue(pct42) << jsonText({{"LastPlayTime", "2024-01-02 03:04:05"}}) << true << 42
        << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << QString();
    QTest::newRow("130 is kept as 100")
        << QJsonValue(QStringLiteral("130")) << QStringLiteral("{}") << true << 100 << QDateTime()
        << QString();
    QTest::newRow("-5 is kept as 0")
        << QJsonValue(QStringLiteral("-5")) << QStringLiteral("{}") << true << 0 << QDateTime()
        << QString();
    // The same 42 that is read correctly as a string gives 0 as a JSON number, yet the entry is
    // still stored.
    QTest::newRow("progress sent as a number reads as 0")
        << QJsonValue(42) << QStringLiteral("{}") << true << 0 << QDateTime() << QString();
    // Not a date: ignored, and not cast to an integer, so the text's time stands.
    QTest::newRow("stamp beyond any date is ignored")
        << QJsonValue(pct42)
        << jsonText({{"LastPlayTime", "2024-01-02 03:04:05"}, {"LastPlayTimeStamp", 1e300}})
        << true << 42 << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << QString();
    QTest::newRow("play data a JSON array: kept without a time")
        << QJsonValue(pct42) << QStringLiteral("[1,2]") << true << 42 << QDateTime() << QString();
    QTest::newRow("play data that is not JSON: skipped")
        << QJsonValue(pct42) << QStringLiteral("not json") << false << 0 << QDateTime()
        << QString();
}

void TestRecordProgress::replyValues()
{
    QFETCH(QJsonValue, topProcess);
    QFETCH(QString, playNewTime);
    QFETCH(bool, stored);
    QFETCH(int, progress);
    QFETCH(QDateTime, playTime);
    QFETCH(QString, channel);

    // Neither course nor lessons are added to the course engine, so finding the entries under
    // School shows that a course reply is filed under the school of its request.
    const quint64 course = freshId();
    const quint64 lesson = freshId();
    const quint64 marker = freshId();
    // The sentinel follows the element under test, so its arrival also shows that an element which
    // is skipped does not stop the rest of the reply from being read.
    m_service.setRoute(WebRoutes::webApiPath(), PlaybackData,
                       WebReply::ok(QJsonArray{element(lesson, topProcess, playNewTime),
                                               sentinel(marker)}));
    cache()->requestPlaybackData(School, course);
    // Waiting for the lesson itself would run into the time limit in the row that expects it to be
    // skipped, so the wait is for the marker.
    QTRY_VERIFY(cached(School, marker));

    RecordProgressInfo info;
    QCOMPARE(cached(School, lesson, &info), stored);
    if (!stored)
        return;
    QCOMPARE(info.topProcess, progress);
    QCOMPARE(info.playNewTime, playTime);
    QCOMPARE(info.channel, channel);
    // The entry is stamped with server time, not with the machine's clock.
    QCOMPARE(info.cacheTime, CoreEngine::instance()->getCurrentDateTime());
}

void TestRecordProgress::byUidReplyFilesUnderTheLessonsSchool()
{
    const quint64 course = freshId();
    const quint64 known = freshId();
    const quint64 unknown = freshId();
    const quint64 otherSchool = 9;
    addCourse(otherSchool, course);
    addLesson(otherSchool, course, known);
    // The known lesson appears twice, 20 and then 30, to show which one is kept. The unknown class
    // comes first, so it has been handled by the time the known one can be found.
    m_service.setRoute(WebRoutes::webApiPath(), PlaybackDataByUid,
                       WebReply::ok(QJsonArray{element(unknown, QStringLiteral("10"), "{}"),
                                               element(known, QStringLiteral("20"), "{}"),
                                               element(known, QStringLiteral("30"), "{}")}));
    // The request names School (5) for the known lesson although the course engine has it under
    // school 9. The reply is expected to follow the course engine and not the key that was asked
    // for.
    cache()->requestPlaybackDataByUid({{School, known}, {School, unknown}});
    QTRY_VERIFY(cached(otherSchool, known));

    RecordProgressInfo info;
    QVERIFY(cached(otherSchool, known, &info));
    // A later element for the same class replaces the earlier one.
    QCOMPARE(info.topProcess, 30);
    // A class the course engine does not know is kept under school 0.
    QVERIFY(!cached(School, unknown));
    QVERIFY(cached(0, unknown, &info));
    QCOMPARE(info.topProcess, 10);
}

// The lesson models read the cache into the web API's progress record.
void TestRecordProgress::readIntoWebApiRecord()
{
    const quint64 course = freshId();
    const quint64 lesson = freshId();
    const QDateTime played = QDateTime::fromSecsSinceEpoch(1700000123);
    // 140 is above the range on purpose: local updates are limited to 100 just like values from a
    // reply.
    cache()->updatePlaybackInfo(School, course, lesson, played, 140, QStringLiteral("camera"));

    NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO info;
    // Set beforehand to show that the read fills in only the progress, play time and channel and
    // leaves these two fields as the caller had them.
    info.playTime = 11;
    info.videoSumTime = 22;
    QVERIFY(cache()->getPlaybackInfo(School, lesson, info, false));
    QCOMPARE(info.topProcess, 100);
    QCOMPARE(info.playNewTime, played);
    QCOMPARE(info.channel, QStringLiteral("camera"));
    QCOMPARE(info.playTime, qint64(11));
    QCOMPARE(info.videoSumTime, qint64(22));

    // Nothing cached: false, and the record stays as it was.
    NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO untouched;
    untouched.topProcess = 7;
    QVERIFY(!cache()->getPlaybackInfo(School + 1, lesson, untouched, false));
    QCOMPARE(untouched.topProcess, 7);
    QVERIFY(!untouched.playNewTime.isValid());
}

// Rows expecting 33 are those where the entry stored before the refresh must survive; 80 is the
// only value that comes from a reply. The lesson id is not known while the table is built, so
// LESSON stands in its place until the test runs.
void TestRecordProgress::refreshAfterReply_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<int>("progress");

    QTest::newRow("success brings the new value")
        << WebReply::ok(QJsonArray{QJsonObject{{"clientClassId", "LESSON"},
                                               {"topProcess", "80"},
                                               {"playNewTime", "{}"}}})
        << 80;
    // An errno of 0 counts as a failure here, not as success.
    QTest::newRow("errno 0 leaves the cache") << WebReply::error(0, "failed") << 33;
    QTest::newRow("errno 2 leaves the cache") << WebReply::error(2, "refused") << 33;
    QTest::newRow("no error_info leaves the cache") << WebReply::json(QJsonObject{{"data", QJsonArray{}}})
                                                    << 33;
    QTest::newRow("not JSON leaves the cache") << WebReply::raw("<html>oops</html>") << 33;
    QTest::newRow("HTTP 500 leaves the cache")
        << WebReply::json(QJsonObject{{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}},
                                      {"data", QJsonArray{}}},
                          500)
        << 33;
    QTest::newRow("closed without a reply leaves the cache")
        << WebReply::ok().withFault(WebReply::CloseBeforeReply) << 33;
}

void TestRecordProgress::refreshAfterReply()
{
    QFETCH(WebReply, reply);
    QFETCH(int, progress);

    const quint64 course = freshId();
    const quint64 lesson = freshId();
    addCourse(School, course);
    addLesson(School, course, lesson);
    // The quotes around LESSON stay, so lesson 1234 is sent as the string "1234". Bodies without
    // the word are unchanged.
    reply.body.replace("LESSON", QByteArray::number(lesson));
    m_service.setRoute(WebRoutes::webApiPath(), PlaybackData, reply);

    // Taken before the clock moves, so that a failed refresh can be shown to leave the entry's
    // cache time alone and not just its progress.
    const QDateTime storedAt = CoreEngine::instance()->getCurrentDateTime();
    // Besides storing 33, this marks the course as fetched. Without that mark a refreshing read
    // would not post at all, as refreshNotNeeded shows.
    cache()->updatePlaybackInfo(School, course, lesson, QDateTime(), 33, QStringLiteral("main"));
    // Exactly 60 seconds, the first age at which the entry is stale and the read below asks the
    // server.
    CoreEngine::instance()->advanceServerTime(60 * 1000);

    RecordProgressInfo info;
    QElapsedTimer waited;
    waited.start();
    // With refresh on, the call does not return until a reply, a failure or the time limit ends
    // its wait. It still returns true after a failed refresh, because the older entry is there to
    // be read.
    QVERIFY(cache()->getPlaybackInfo(School, lesson, info, true));
    // The reply, whatever it said, ended the wait, not the time limit.
    QVERIFY2(waited.elapsed() < RecordProgressInfoManager::RefreshWaitLimitMs,
             qPrintable(QString::number(waited.elapsed())));
    // One post; the transport itself sends it again once when the connection closes unanswered.
    QVERIFY(posts(PlaybackData) >= 1);
    QVERIFY(posts(PlaybackData) <= 2);
    QCOMPARE(lastPost(PlaybackData).fields.value("clientCourseJson"),
             QStringLiteral("[%1]").arg(course));
    QCOMPARE(info.topProcess, progress);
    // The value 33 identifies the rows where nothing was taken in. Their cache time must not move
    // either, otherwise a failed refresh would make an old entry look fresh and hold back the next
    // attempt.
    if (progress == 33) {
        QCOMPARE(info.cacheTime, storedAt);
        QCOMPARE(info.channel, QStringLiteral("main"));
    } else {
        QCOMPARE(info.cacheTime, CoreEngine::instance()->getCurrentDateTime());
    }
}

// Covers three reads with refresh on that must not post: a lesson whose course was never fetched,
// a lesson the course engine cannot place in a course, and a class with no entry at all.
void TestRecordProgress::refreshNotNeeded()
{
    const quint64 course = freshId();
    const quint64 lesson = freshId();
    const quint64 unknownLesson = freshId();
    addCourse(School, course);
    addLesson(School, course, lesson);

    // Known only from a class request: the course was never fetched (state 0).
    m_service.setRoute(WebRoutes::webApiPath(), PlaybackDataByUid,
                       WebReply::ok(QJsonArray{element(lesson, QStringLiteral("20"), "{}")}));
    cache()->requestPlaybackDataByUid({{School, lesson}});
    QTRY_VERIFY(cached(School, lesson));
    // Stored by the playback window for a lesson the course engine does not know.
    cache()->updatePlaybackInfo(School, freshId(), unknownLesson, QDateTime(), 40, QString());
    // Twice the 60 second limit, so both entries are well past it and their age cannot be why no
    // refresh is made.
    CoreEngine::instance()->advanceServerTime(120 * 1000);

    RecordProgressInfo info;
    QVERIFY(cache()->getPlaybackInfo(School, lesson, info, true));
    QCOMPARE(info.topProcess, 20);
    QVERIFY(cache()->getPlaybackInfo(School, unknownLesson, info, true));
    QCOMPARE(info.topProcess, 40);
    // A miss returns false and leaves the record as the previous read filled it, hence the 40 on
    // the next line.
    QVERIFY(!cache()->getPlaybackInfo(School, freshId(), info, true));
    QCOMPARE(info.topProcess, 40);
    QVERIFY(sendMarker());
    QCOMPARE(posts(PlaybackData), 0);
}

// A post that is never answered: the wait ends at its own limit with the cache as it was. When
// the HTTP layer later gives up on that post, its failure ends the next wait as any reply of
// "getPlaybackData" does, and the next post's reply is taken in.
void TestRecordProgress::refreshReplyNeverComes()
{
    const quint64 course = freshId();
    const quint64 lesson = freshId();
    addCourse(School, course);
    addLesson(School, course, lesson);
    // The connection is held without an answer, so only the cache's own limit or the later HTTP
    // timeout can end a wait for this post.
    m_service.setRoute(WebRoutes::webApiPath(), PlaybackData,
                       WebReply::ok().withFault(WebReply::NeverAnswer));
    cache()->updatePlaybackInfo(School, course, lesson, QDateTime(), 33, QString());
    CoreEngine::instance()->advanceServerTime(60 * 1000);

    RecordProgressInfo info;
    QElapsedTimer waited;
    waited.start();
    QVERIFY(cache()->getPlaybackInfo(School, lesson, info, true));
    const qint64 elapsed = waited.elapsed();
    // The wait has to last at least the refresh limit and still end before the 4500 ms HTTP
    // timeout; otherwise the post's failure, not the limit, could have ended it.
    QVERIFY2(elapsed >= RecordProgressInfoManager::RefreshWaitLimitMs,
             qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < HttpTimeoutMs, qPrintable(QString::number(elapsed)));
    QCOMPARE(posts(PlaybackData), 1);
    QCOMPARE(info.topProcess, 33);

    // The next refresh's reply comes after the first post has timed out.
    m_service.setRoute(WebRoutes::webApiPath(), PlaybackData,
                       WebReply::ok(QJsonArray{element(lesson, QStringLiteral("90"), "{}")})
                           .delayed(HttpTimeoutMs - RecordProgressInfoManager::RefreshWaitLimitMs
                                    + 1000));
    // The entry is still stale because the first attempt changed nothing, so this read posts
    // again.
    QVERIFY(cache()->getPlaybackInfo(School, lesson, info, true));
    const qint64 second = waited.elapsed() - elapsed;
    // What is left of the first post's timeout must be shorter than the refresh limit, so the
    // limit has to be more than half of HttpTimeoutMs, that is above 2250 ms. Change either value
    // with this in mind.
    QVERIFY2(second < RecordProgressInfoManager::RefreshWaitLimitMs,
             qPrintable(QString::number(second)));
    QCOMPARE(posts(PlaybackData), 2);
    // The wait was ended by the first post's failure, before the delayed reply arrived, so the old
    // value is still returned.
    QCOMPARE(info.topProcess, 33);
    // The late reply is taken in although no call is waiting for it any more. The read fills info
    // before the 90 is compared, so the order of the two conditions matters.
    QTRY_VERIFY_WITH_TIMEOUT(cached(School, lesson, &info) && info.topProcess == 90, 5000);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
NUV_TEST_MAIN(TestRecordProgress)
#include "tst_recordprogress.moc"
