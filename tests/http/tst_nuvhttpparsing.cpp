/*
 * Checks the pure text and JSON work around a request: joining base addresses and paths, reading
 * error numbers and data out of a reply, and writing fields into forms, JSON bodies and sign keys.
 * Replies are built in memory by replyOf and handed straight to a parser, whose callback stores
 * what it got for comparison. Most tests are tables in which a _data function supplies the rows
 * and its namesake runs them, with "*" in a text column standing for any text that is not empty.
 * Across the tables, errno 1 means accepted, -1 a body that is no JSON object, -2 a missing or
 * unusable error number, and -3 data that is missing or of the wrong kind.
 */
#include "NuvUtils/coreengineutil.h"
#include "NuvUtils/httpclient.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvjson.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "support/nuvtest.h"
#include "NuvUtils/responsepod.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSharedPointer>
#include <QtTest>

#include <functional>

namespace {

// Builds a reply as if it had come from the network. A network error sets the HTTP status to 0,
// otherwise it is 200, but the body is kept in both cases, so a row can check that a transport
// failure outweighs a body that claims success.
QSharedPointer<ResponsePod> replyOf(const QByteArray &body, int networkError = 0,
                                    const QString &networkText = QString())
{
    return QSharedPointer<ResponsePod>::create(
        NuvNetworkResult(networkError, networkText, networkError ? 0 : 200, body));
}

// Collects what a parser hands to its callback. The numbers start at -100, which no row expects,
// so a value that was never delivered cannot pass for a real one, and calls shows whether the
// callback ran exactly once.
struct Errors
{
    int calls = 0;
    int networkError = -100;
    int errorNo = -100;
    QString text;
    QJsonObject data;
    QJsonArray array;

    // A parser callback of the three error values that records them here.
    std::function<void(int, int, const QString &)> recorder()
    {
        // Holds a bare pointer to this object, which must therefore outlive the callback. That
        // holds in these tests, as they check the results directly after the parser returns.
        return [this](int n, int e, const QString &t) {
            ++calls;
            networkError = n;
            errorNo = e;
            text = t;
        };
    }

    // A parser callback of the data and the three error values that records them here.
    template <typename Data>
    std::function<void(const Data &, int, int, const QString &)> dataRecorder(Data &into)
    {
        // Stores the data, then passes the error values to recorder(), so one delivery still
        // counts as one call. The target is held by reference and may be a member of this same
        // object, as with got.data.
        return [this, &into](const Data &d, int n, int e, const QString &t) {
            into = d;
            recorder()(n, e, t);
        };
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared, and a base address set by one stays set
// for those after it. A test that depends on a base therefore sets it first.
class TestNuvHttpParsing : public QObject
{
    Q_OBJECT

private slots:
    void baseUrlsDropTrailingSlash();
    void formatUrl_data();
    void formatUrl();
    void apiActionPath_data();
    void apiActionPath();
    void formatStaticUrl_data();
    void formatStaticUrl();
    void dynamicCdnAndTrackJson();

    void result_data();
    void result();

    void parseOnlyErrors_data();
    void parseOnlyErrors();
    void parseDataObjectAndErrors_data();
    void parseDataObjectAndErrors();
    void parseDataArrayAndErrors_data();
    void parseDataArrayAndErrors();
    void parseErrorsInDataArray_data();
    void parseErrorsInDataArray();
    void parseCreatePublicClass_data();
    void parseCreatePublicClass();
    void parseMeetingReplies_data();
    void parseMeetingReplies();

    void fieldTexts_data();
    void fieldTexts();
    void jsonBodyKeepsEveryDigit();
    void urlEncodedForm();
    void signKeyLeavesOutListsAndLongTexts_data();
    void signKeyLeavesOutListsAndLongTexts();
};

void TestNuvHttpParsing::baseUrlsDropTrailingSlash()
{
    // All the slashes at the end go, not just one. The resource base below also has spaces around
    // it, and its final slash is dropped although a space follows it, while the folder /r stays.
    NuvBaseUrls::setWebApiBase("http://api.example:8080//");
    NuvBaseUrls::setWebBase("https://web.example/");
    NuvBaseUrls::setDynamicCdnBase("https://dyn.example");
    NuvBaseUrls::setResourceBase(" https://res.example/r/ ");
    QCOMPARE(NuvBaseUrls::webApiBase(), QStringLiteral("http://api.example:8080"));
    QCOMPARE(NuvBaseUrls::webBase(), QStringLiteral("https://web.example"));
    QCOMPARE(NuvBaseUrls::dynamicCdnBase(), QStringLiteral("https://dyn.example"));
    QCOMPARE(NuvBaseUrls::resourceBase(), QStringLiteral("https://res.example/r"));
}

void TestNuvHttpParsing::formatUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    QTest::newRow("leading slash") << "http://h:1" << "/api/velunar.api.php?action=addCourseClass"
                                   << "http://h:1/api/velunar.api.php?action=addCourseClass";
    QTest::newRow("no leading slash") << "http://h:1" << "api/velunar.api.php?action=editCourseClass"
                                      << "http://h:1/api/velunar.api.php?action=editCourseClass";
    QTest::newRow("base with slash") << "http://h:1/" << "lms/app/activity/class/get"
                                     << "http://h:1/lms/app/activity/class/get";
    // Exactly one slash joins the parts, whatever each side brings: /gw and //coreapi give
    // /gw/coreapi, and the base's own folder is kept.
    QTest::newRow("base with folder") << "http://h:1/gw" << "//coreapi/app/getSchoolInfos"
                                      << "http://h:1/gw/coreapi/app/getSchoolInfos";
    // An empty path gives the base alone, with no slash added.
    QTest::newRow("empty path") << "http://h:1" << "" << "http://h:1";
}

void TestNuvHttpParsing::formatUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, url);
    // The same rows check two routes. formatUrl takes the base stored here, while joinUrl gets the
    // row's raw base, so joinUrl has to deal with a trailing slash by itself.
    NuvBaseUrls::setWebApiBase(base);
    QCOMPARE(CoreEngineUtil::formatUrl(path), url);
    QCOMPARE(CoreEngineUtil::joinUrl(base, path), url);
}

void TestNuvHttpParsing::apiActionPath_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");

    QTest::newRow("operation") << "addCourse" << "/api/velunar.api.php?action=addCourse";
    // A name never adds fields of its own to the query.
    QTest::newRow("encoded") << "a b&v=2" << "/api/velunar.api.php?action=a%20b%26v%3D2";
}

void TestNuvHttpParsing::apiActionPath()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QCOMPARE(NuvHttpManager::apiActionPath(action), path);
    NuvBaseUrls::setWebApiBase(QStringLiteral("http://h:1/"));
    // Joining must not encode a second time: the %20 made by apiActionPath has to stay %20 and not
    // turn into %2520.
    QCOMPARE(CoreEngineUtil::formatUrl(NuvHttpManager::apiActionPath(action)), QStringLiteral("http://h:1") + path);
}

void TestNuvHttpParsing::formatStaticUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("formatted");

    // An address that already has a scheme and host ignores the base altogether and keeps its
    // query.
    QTest::newRow("absolute") << "https://other.example/page?fromLms=1" << "https://web.example"
                              << "https://other.example/page?fromLms=1";
    QTest::newRow("relative") << "lms/page?fromLms=1" << "https://web.example"
                              << "https://web.example/lms/page?fromLms=1";
    QTest::newRow("rooted") << "/lms/page" << "https://web.example/" << "https://web.example/lms/page";
    // Two leading slashes mean that a host follows, so only the scheme comes from the base: http
    // plus //cdn.example/a.png. Treating it like the rooted row above would put the base's host in
    // front of the wrong path.
    QTest::newRow("scheme relative") << "//cdn.example/a.png" << "http://web.example"
                                     << "http://cdn.example/a.png";
}

void TestNuvHttpParsing::formatStaticUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, base);
    QFETCH(QString, formatted);
    QCOMPARE(NuvHttpManager::formatStaticUrl(url, base), formatted);
}

void TestNuvHttpParsing::dynamicCdnAndTrackJson()
{
    NuvBaseUrls::setDynamicCdnBase("http://127.0.0.1:9/dyn/");
    QCOMPARE(NuvHttpManager::getDynamicCdn(), QStringLiteral("http://127.0.0.1:9/dyn"));

    QJsonParseError error;
    const QJsonDocument track = QJsonDocument::fromJson(NuvHttpManager::getTrackJson().toUtf8(), &error);
    // The track text has to be a complete JSON object. The test pins down only the presence of
    // "os", not its value.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(track.isObject());
    QVERIFY(track.object().contains("os"));
}

void TestNuvHttpParsing::result_data()
{
    QTest::addColumn<int>("networkError");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("webError");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("success object")
        << 0 << QByteArray(R"({"error_info":{"errno":1,"error":""},"data":{"url":"u"}})") << 1
        << "" << true << QByteArray(R"({"url":"u"})");
    QTest::newRow("success array")
        << 0 << QByteArray(R"({"error_info":{"errno":1},"data":[{"clientClassId":"5"}]})") << 1
        << "" << true << QByteArray(R"([{"clientClassId":"5"}])");
    // A null still counts as data at this level, so the result is a success. The object and array
    // parsers tested further down are stricter and report -3 for the same body.
    QTest::newRow("success null data")
        << 0 << QByteArray(R"({"error_info":{"errno":1},"data":null})") << 1 << "" << true
        << QByteArray("null");
    // The body claims errno 1, but the network error comes first: the error number reads 0, there
    // is no web error text, and no data is given.
    QTest::newRow("refused")
        << 2012 << QByteArray(R"({"error_info":{"errno":1},"data":{}})") << 0 << "" << false
        << QByteArray();
    // There is no data here either, yet the service's own number is kept and not replaced by -3.
    // The lack of data matters only once errno is 1.
    QTest::newRow("errno 1003")
        << 0 << QByteArray(R"({"error_info":{"errno":1003,"error":"no right"}})") << 1003
        << "no right" << false << QByteArray();
    QTest::newRow("not json") << 0 << QByteArray("<html>") << -1 << "*" << false << QByteArray();
    // Valid JSON is not enough: the top level has to be an object, so an array gets the same -1 as
    // HTML text.
    QTest::newRow("json array") << 0 << QByteArray("[1,2]") << -1 << "*" << false << QByteArray();
    QTest::newRow("no error_info") << 0 << QByteArray(R"({"data":{}})") << -2 << "*" << false
                                   << QByteArray();
    QTest::newRow("error_info not object")
        << 0 << QByteArray(R"({"error_info":1,"data":{}})") << -2 << "*" << false << QByteArray();
    // The service accepted the request but sent no data, which is an error of its own and needs a
    // text although the body's is empty.
    QTest::newRow("no data") << 0 << QByteArray(R"({"error_info":{"errno":1,"error":""}})") << -3
                             << "*" << false << QByteArray();
}

void TestNuvHttpParsing::result()
{
    QFETCH(int, networkError);
    QFETCH(QByteArray, body);
    QFETCH(int, errorNo);
    QFETCH(QString, webError);
    QFETCH(bool, success);
    QFETCH(QByteArray, data);

    // The status is 200 even in the row with a network error, so success cannot be judged by the
    // status alone.
    const NuvNetworkResult result(networkError, networkError ? "refused" : "", 200, body);
    QCOMPARE(result.qtNetworkError(), networkError);
    QCOMPARE(result.getErrorNo(), errorNo);
    QCOMPARE(result.isSuccess(), success);
    QCOMPARE(result.rawData(), body);
    if (webError == "*")
        QVERIFY(!result.webErrorMsg().isEmpty());
    else
        QCOMPARE(result.webErrorMsg(), webError);
    // The parsed object is withheld after a network error, although rawData() still returns the
    // body unchanged.
    if (networkError)
        QVERIFY(result.getJsonObject().isEmpty());
    if (success) {
        // A JSON document holds an object or an array at its top level, and a row's data may be a
        // bare null. Wrapping it in brackets makes every case parse: null becomes [null], whose
        // first element is the value wanted.
        const QJsonDocument expected = QJsonDocument::fromJson("[" + data + "]");
        QCOMPARE(result.getDataJsonValue(), expected.array().first());
        // The typed getters must agree with Qt's conversions, under which a value of the other
        // kind turns empty. For the array row, the object getter therefore gives an empty object.
        QCOMPARE(result.getDataJsonObject(), result.getDataJsonValue().toObject());
        QCOMPARE(result.getDataJsonArray(), result.getDataJsonValue().toArray());
        QCOMPARE(result.getJsonObject(), QJsonDocument::fromJson(body).object());
    }
}

void TestNuvHttpParsing::parseOnlyErrors_data()
{
    QTest::addColumn<QSharedPointer<ResponsePod>>("reply");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("text");

    QTest::newRow("success") << replyOf(R"({"error_info":{"errno":1,"error":""},"data":{}})") << 0
                             << 1 << "";
    // Network error and errno are reported side by side. The body's errno 1 is not passed on, so a
    // caller cannot take a refused connection for success by looking at the second number.
    QTest::newRow("refused") << replyOf(R"({"error_info":{"errno":1},"data":{}})",
                                        QNetworkReply::ConnectionRefusedError, "Connection refused")
                             << int(QNetworkReply::ConnectionRefusedError) << 0
                             << "Connection refused";
    // Errno 0 is a refusal, not a success. Here the network error is 0 as well, so a caller has to
    // test for errno 1 and not for the absence of non-zero numbers.
    QTest::newRow("errno 0") << replyOf(R"({"error_info":{"errno":0,"error":"bad"}})") << 0 << 0
                             << "bad";
    QTest::newRow("not json") << replyOf("oops") << 0 << -1 << "*";
    // A null reply does not silence the callback. It is reported as an unknown network error with
    // some text, so a caller waiting for an answer still gets one.
    QTest::newRow("null reply") << QSharedPointer<ResponsePod>()
                                << int(QNetworkReply::UnknownNetworkError) << 0 << "*";
}

void TestNuvHttpParsing::parseOnlyErrors()
{
    QFETCH(QSharedPointer<ResponsePod>, reply);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    QFETCH(QString, text);

    Errors got;
    NuvHttpResponseParser::commonParseOnlyErrors(reply, got.recorder(), false);
    QCOMPARE(got.calls, 1);
    QCOMPARE(got.networkError, networkError);
    QCOMPARE(got.errorNo, errorNo);
    if (text == "*")
        QVERIFY(!got.text.isEmpty());
    else
        QCOMPARE(got.text, text);
}

void TestNuvHttpParsing::parseCreatePublicClass_data()
{
    QTest::addColumn<QSharedPointer<ResponsePod>>("reply");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QJsonObject>("data");

    // The id travels as JSON text, which keeps all twenty digits.
    QTest::newRow("created") << replyOf(R"({"error_info":{"errno":1},"data":{"lessonId":"18446744073709551557"}})")
                             << 0 << 1 << QJsonObject{{"lessonId", "18446744073709551557"}};
    // Accepted without a data object: the caller decides, the bytes are empty.
    QTest::newRow("data is an array") << replyOf(R"({"error_info":{"errno":1},"data":[]})") << 0 << 1
                                      << QJsonObject();
    // The body does carry a lessonId, but since errno is 2 the caller gets no bytes, and so cannot
    // mistake it for the id of a created class.
    QTest::newRow("refused") << replyOf(R"({"error_info":{"errno":2,"error":"x"},"data":{"lessonId":"1"}})") << 0
                             << 2 << QJsonObject();
    QTest::newRow("http failure") << replyOf("", QNetworkReply::InternalServerError, "Internal Server Error")
                                  << int(QNetworkReply::InternalServerError) << 0 << QJsonObject();
}

void TestNuvHttpParsing::parseCreatePublicClass()
{
    QFETCH(QSharedPointer<ResponsePod>, reply);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    QFETCH(QJsonObject, data);
    int calls = 0;
    QByteArray bytes;
    QVariant extra;
    int gotNetworkError = -100;
    int gotErrorNo = -100;
    // The QVariant is the caller's own value and must come back untouched in every row, failures
    // included, so that the caller can match the answer to its request.
    NuvHttpResponseParser::parseRequestCreatePublicClass(
        reply, QStringLiteral("7"), QStringLiteral("Stars"), 100, 2700, QVariant(QStringLiteral("kept")),
        [&](const QByteArray &d, const QVariant &e, int n, int no, const QString &) {
            ++calls;
            bytes = d;
            extra = e;
            gotNetworkError = n;
            gotErrorNo = no;
        });
    QCOMPARE(calls, 1);
    QCOMPARE(gotNetworkError, networkError);
    QCOMPARE(gotErrorNo, errorNo);
    QCOMPARE(extra, QVariant(QStringLiteral("kept")));
    // Emptiness is compared in both directions first: bytes on a failure are as wrong as none on a
    // success. The content is then compared as parsed objects, so key order and spacing do not
    // matter.
    QCOMPARE(bytes.isEmpty(), data.isEmpty());
    if (!data.isEmpty())
        QCOMPARE(QJsonDocument::fromJson(bytes).object(), data);
}

// The three replies of the meeting detail: what each gives its caller, one row per reply shape.
void TestNuvHttpParsing::parseMeetingReplies_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QSharedPointer<ResponsePod>>("reply");
    QTest::addColumn<int>("errorNo");
    // The student number, the refused members as JSON, or the lesson's ids.
    QTest::addColumn<QString>("value");

    // The error number expected when a reply is accepted but lacks the fields its parser needs.
    const int missing = NuvNetworkResult::ErrnoMissingData;
    // The count may arrive as text or as a number, and both forms must be read. When it is missing
    // or the reply is refused, the count is 0, even where the body holds a "3".
    QTest::newRow("count as text") << "count" << replyOf(R"({"error_info":{"errno":1},"data":{"num":"24"}})") << 1
                                   << "24";
    QTest::newRow("count as number") << "count" << replyOf(R"({"error_info":{"errno":1},"data":{"num":7}})") << 1
                                     << "7";
    QTest::newRow("count missing") << "count" << replyOf(R"({"error_info":{"errno":1},"data":{}})") << missing
                                   << "0";
    QTest::newRow("count refused") << "count" << replyOf(R"({"error_info":{"errno":4},"data":{"num":"3"}})") << 4
                                   << "0";
    QTest::newRow("members accepted")
        << "members" << replyOf(R"({"error_info":{"errno":1},"data":[]})") << 1 << "[]";
    // Errno 1 with a filled array: the request as a whole was accepted, and the array lists the
    // members that were turned down. A caller has to look at the list as well as the number,
    // because an empty list is what means that all were taken.
    QTest::newRow("members refused")
        << "members" << replyOf(R"({"error_info":{"errno":1},"data":[{"uid":"18446744073709551557"}]})") << 1
        << R"([{"uid":"18446744073709551557"}])";
    QTest::newRow("members, no data array") << "members" << replyOf(R"({"error_info":{"errno":3},"data":{}})") << 3
                                            << "[]";
    // On success the ids come from the reply, not from the call. They are sent as text, and the
    // first two are too large for a double to hold exactly.
    QTest::newRow("visitor echo") << "visitor"
                                  << replyOf(R"({"error_info":{"errno":1},"data":{"SID":"18446744073709551557",)"
                                             R"("courseId":"9007199254740993","classId":"12"}})")
                                  << 1 << "18446744073709551557 9007199254740993 12";
    // The test passes in the ids 1, 2 and 3. After a refusal these are what the callback gets, and
    // the 12 in the body is ignored.
    QTest::newRow("visitor refused names the lesson asked for")
        << "visitor" << replyOf(R"({"error_info":{"errno":5},"data":{"classId":"12"}})") << 5 << "1 2 3";
    // An accepted reply lacking courseId and classId counts as missing data, and the ids asked for
    // are given in place of the echo.
    QTest::newRow("visitor echo without ids")
        << "visitor" << replyOf(R"({"error_info":{"errno":1},"data":{"SID":"1"}})") << missing << "1 2 3";
    QTest::newRow("visitor transport failure")
        << "visitor" << replyOf("", QNetworkReply::ConnectionRefusedError) << 0 << "1 2 3";
}

void TestNuvHttpParsing::parseMeetingReplies()
{
    QFETCH(QString, parser);
    QFETCH(QSharedPointer<ResponsePod>, reply);
    QFETCH(int, errorNo);
    int calls = 0;
    int gotErrorNo = -100;
    QString value;
    if (parser == QLatin1String("count")) {
        NuvHttpResponseParser::parseRequestGetCourseStudentNum(reply, [&](int count, int, int no, const QString &) {
            ++calls;
            gotErrorNo = no;
            value = QString::number(count);
        });
    } else if (parser == QLatin1String("members")) {
        NuvHttpResponseParser::parseRequestAddMeetingClassStudent(
            reply, QStringLiteral("SN-9"),
            [&](const QJsonArray &refused, int, int no, const QString &, const QString &serial) {
                ++calls;
                gotErrorNo = no;
                // Compact form gives one exact text for each array, so it can be compared with the
                // row's value as a string.
                value = QString::fromUtf8(QJsonDocument(refused).toJson(QJsonDocument::Compact));
                // Inside the lambda, a failed comparison leaves only the lambda. It therefore
                // comes last, after the values checked below have been stored.
                QCOMPARE(serial, QStringLiteral("SN-9"));
            });
    } else {
        NuvHttpResponseParser::parseRequestAddClassVisitor(
            reply, 1, 2, 3, [&](quint64 sid, quint64 courseId, quint64 classId, int, int no, const QString &) {
                ++calls;
                gotErrorNo = no;
                value = QStringLiteral("%1 %2 %3").arg(sid).arg(courseId).arg(classId);
            });
    }
    QCOMPARE(calls, 1);
    QCOMPARE(gotErrorNo, errorNo);
    QTEST(value, "value");
}

void TestNuvHttpParsing::parseDataObjectAndErrors_data()
{
    QTest::addColumn<QSharedPointer<ResponsePod>>("reply");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QJsonObject>("data");

    QTest::newRow("object") << replyOf(R"({"error_info":{"errno":1},"data":{"allowWebLive":1}})")
                            << 1 << QJsonObject{{"allowWebLive", 1}};
    // An empty array is accepted as an empty object, but an array with content, such as [1] below,
    // is an error. Null is not accepted as empty either.
    QTest::newRow("empty array as empty object")
        << replyOf(R"({"error_info":{"errno":1},"data":[]})") << 1 << QJsonObject();
    QTest::newRow("null data") << replyOf(R"({"error_info":{"errno":1},"data":null})") << -3
                               << QJsonObject();
    QTest::newRow("array data") << replyOf(R"({"error_info":{"errno":1},"data":[1]})") << -3
                                << QJsonObject();
    QTest::newRow("errno 5 keeps its number")
        << replyOf(R"({"error_info":{"errno":5,"error":"x"},"data":{"a":1}})") << 5 << QJsonObject();
    QTest::newRow("http failure")
        << replyOf("", QNetworkReply::InternalServerError, "Internal Server Error") << 0
        << QJsonObject();
}

void TestNuvHttpParsing::parseDataObjectAndErrors()
{
    QFETCH(QSharedPointer<ResponsePod>, reply);
    QFETCH(int, errorNo);
    QFETCH(QJsonObject, data);

    Errors got;
    NuvHttpResponseParser::commonParseDataObjectAndErrors(reply, got.dataRecorder(got.data), true);
    QCOMPARE(got.calls, 1);
    QCOMPARE(got.errorNo, errorNo);
    // Reads the reply directly, so unlike the tables for errors and arrays, this one cannot have a
    // row with a null reply.
    QCOMPARE(got.networkError, reply->m_networkError);
    QCOMPARE(got.data, data);
    // Each failure has to bring a text, even where the body offers none, as with the -3 rows.
    if (errorNo != 1)
        QVERIFY(!got.text.isEmpty());

    // The readers of the saved evaluations and of the student's rating hand the same object on as
    // bytes.
    for (const auto reader : {&NuvHttpResponseParser::parseRequestGetStudentComment,
                              &NuvHttpResponseParser::parseRequestGetTeacherComment}) {
        QByteArray bytes;
        int calls = 0;
        int savedErrorNo = 0;
        reader(reply, [&](const QByteArray &json, int, int number, const QString &) {
            bytes = json;
            savedErrorNo = number;
            ++calls;
        });
        QCOMPARE(calls, 1);
        QCOMPARE(savedErrorNo, errorNo);
        // Empty bytes and the text {} both parse to an empty object, so the failure rows accept
        // either form.
        QCOMPARE(QJsonDocument::fromJson(bytes).object(), data);
    }
}

void TestNuvHttpParsing::parseDataArrayAndErrors_data()
{
    QTest::addColumn<QSharedPointer<ResponsePod>>("reply");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonArray>("data");

    QTest::newRow("array")
        << replyOf(R"({"error_info":{"errno":1,"error":""},"data":[{"clientClassId":"9007199254740993"},2]})")
        << 0 << 1 << "" << QJsonArray{QJsonObject{{"clientClassId", "9007199254740993"}}, 2};
    QTest::newRow("empty array") << replyOf(R"({"error_info":{"errno":1},"data":[]})") << 0 << 1
                                 << "" << QJsonArray();
    QTest::newRow("object data") << replyOf(R"({"error_info":{"errno":1},"data":{"a":1}})") << 0
                                 << -3 << "*" << QJsonArray();
    // The leniency does not work both ways: the object parser takes [] as an empty object, but
    // here {} is not taken as an empty array.
    QTest::newRow("empty object data") << replyOf(R"({"error_info":{"errno":1},"data":{}})") << 0
                                       << -3 << "*" << QJsonArray();
    QTest::newRow("null data") << replyOf(R"({"error_info":{"errno":1},"data":null})") << 0 << -3
                               << "*" << QJsonArray();
    QTest::newRow("no data") << replyOf(R"({"error_info":{"errno":1}})") << 0 << -3 << "*"
                             << QJsonArray();
    QTest::newRow("errno 7 keeps its number and drops the data")
        << replyOf(R"({"error_info":{"errno":7,"error":"closed"},"data":[1]})") << 0 << 7
        << "closed" << QJsonArray();
    QTest::newRow("no errno") << replyOf(R"({"error_info":{},"data":[1]})") << 0 << -2 << "*"
                              << QJsonArray();
    // The error number must be a JSON number. The text "1" is not converted, so a reply that looks
    // successful gives -2 and its data is dropped.
    QTest::newRow("errno as text") << replyOf(R"({"error_info":{"errno":"1"},"data":[1]})") << 0
                                   << -2 << "*" << QJsonArray();
    QTest::newRow("not json") << replyOf("<html>") << 0 << -1 << "*" << QJsonArray();
    QTest::newRow("http failure")
        << replyOf("", QNetworkReply::InternalServerError, "Internal Server Error")
        << int(QNetworkReply::InternalServerError) << 0 << "Internal Server Error" << QJsonArray();
    QTest::newRow("null reply") << QSharedPointer<ResponsePod>()
                                << int(QNetworkReply::UnknownNetworkError) << 0 << "*"
                                << QJsonArray();
}

void TestNuvHttpParsing::parseDataArrayAndErrors()
{
    QFETCH(QSharedPointer<ResponsePod>, reply);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    QFETCH(QString, text);
    QFETCH(QJsonArray, data);

    Errors got;
    NuvHttpResponseParser::commonParseDataArrayAndErrors(reply, got.dataRecorder(got.array), true);
    QCOMPARE(got.calls, 1);
    QCOMPARE(got.networkError, networkError);
    QCOMPARE(got.errorNo, errorNo);
    // Compared in the failure rows too, where the array must be empty even if the body held one,
    // as with errno 7.
    QCOMPARE(got.array, data);
    if (text == "*")
        QVERIFY(!got.text.isEmpty());
    else
        QCOMPARE(got.text, text);
}

void TestNuvHttpParsing::parseErrorsInDataArray_data()
{
    QTest::addColumn<QSharedPointer<ResponsePod>>("reply");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("text");

    // An item without an error_info of its own, like the second one here, counts as fine.
    QTest::newRow("all items fine")
        << replyOf(R"({"error_info":{"errno":1},"data":[{"error_info":{"errno":1}},{"id":2}]})")
        << 1 << "";
    // The first refused item decides both number and text: 2301 is reported, and the 2302 after it
    // is not.
    QTest::newRow("second item refused")
        << replyOf(R"({"error_info":{"errno":1},"data":[{"error_info":{"errno":1}},)"
                   R"({"error_info":{"errno":2301,"error":"seat taken"}},)"
                   R"({"error_info":{"errno":2302,"error":"later"}}]})")
        << 2301 << "seat taken";
    QTest::newRow("reply refused")
        << replyOf(R"({"error_info":{"errno":9,"error":"closed"},"data":[]})") << 9 << "closed";
    QTest::newRow("no data") << replyOf(R"({"error_info":{"errno":1}})") << -3 << "*";
    // A number with a fraction is neither rounded nor cut to 0. It gets its own error number,
    // while the item's text is still passed on.
    QTest::newRow("item errno fraction")
        << replyOf(R"({"error_info":{"errno":1},"data":[{"error_info":{"errno":0.5,"error":"half"}}]})")
        << int(NuvNetworkResult::ErrnoNotAnInteger) << "half";
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1, and a refused item would
    // count as accepted.
    QTest::newRow("item errno 1 past 32 bits")
        << replyOf(R"({"error_info":{"errno":1},"data":[{"error_info":{"errno":4294967297,"error":"w"}}]})")
        << int(NuvNetworkResult::ErrnoNotAnInteger) << "w";
}

void TestNuvHttpParsing::parseErrorsInDataArray()
{
    QFETCH(QSharedPointer<ResponsePod>, reply);
    QFETCH(int, errorNo);
    QFETCH(QString, text);

    Errors got;
    NuvHttpResponseParser::commonParseErrorsInDataArray(reply, got.recorder(), false);
    QCOMPARE(got.calls, 1);
    // No row here has a transport failure, so the network error stays 0 even when an item is
    // refused.
    QCOMPARE(got.networkError, 0);
    QCOMPARE(got.errorNo, errorNo);
    if (text == "*")
        QVERIFY(!got.text.isEmpty());
    else
        QCOMPARE(got.text, text);
}

void TestNuvHttpParsing::fieldTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    // The largest quint64 must not pass through a double, which would round it up to
    // 18446744073709551616, nor through a signed type, which would make it -1.
    QTest::newRow("quint64 max") << QVariant::fromValue<quint64>(18446744073709551615ull)
                                 << "18446744073709551615";
    // Written as a subtraction because the literal 9223372036854775808 does not fit a signed
    // 64-bit integer, and the minus sign is applied only after the literal is read.
    QTest::newRow("qint64 min") << QVariant::fromValue<qint64>(-9223372036854775807ll - 1)
                                << "-9223372036854775808";
    QTest::newRow("int") << QVariant(1) << "1";
    QTest::newRow("bool") << QVariant(false) << "false";
    QTest::newRow("string") << QVariant(QStringLiteral("a b")) << "a b";
    // Lists and maps become compact JSON: large ids keep their digits without quotes, and strings
    // are quoted.
    QTest::newRow("list") << QVariant(QVariantList{QVariant::fromValue<quint64>(9007199254740993ull), "x"})
                          << "[9007199254740993,\"x\"]";
    QTest::newRow("map") << QVariant(QVariantMap{{"k", true}}) << "{\"k\":true}";
    QTest::newRow("invalid") << QVariant() << "";
    // A plain char is treated as a small integer, whereas the QChar in the next row gives its
    // character.
    QTest::newRow("char as its number") << QVariant::fromValue<char>('A') << "65";
    QTest::newRow("QChar as its character") << QVariant(QChar('A')) << "A";
    // QHash has no fixed order, so the keys have to be sorted for equal fields to give equal text.
    QTest::newRow("hash keys sorted") << QVariant(QVariantHash{{"b", 1}, {"a", 2}, {"c", 3}})
                                      << "{\"a\":2,\"b\":1,\"c\":3}";
}

void TestNuvHttpParsing::fieldTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(NuvNetworkUtil::fieldText(value), text);
}

// A reply's object sent on in a body: the writer of the JSON bodies keeps parsed ids whole.
void TestNuvHttpParsing::jsonBodyKeepsEveryDigit()
{
    const QByteArray parsedBack = NuvJson::toJson(
        QJsonValue(QJsonDocument::fromJson(R"({"id":9007199254740993,"s":"q\"\n\u00e9","f":0.25,"a":[true,null]})")
                       .object()));
    QCOMPARE(parsedBack, QByteArray(R"({"a":[true,null],"f":0.25,"id":9007199254740993,"s":"q\"\n)"
                                    "\xc3\xa9\"}"));
    QVERIFY(!QJsonDocument::fromJson(parsedBack).isNull());
}

void TestNuvHttpParsing::urlEncodedForm()
{
    // No test in this program sets the timeout, so this checks the value a program starts with.
    QCOMPARE(NuvNetworkUtil::timeoutMs(), 30000);

    // Names are encoded as well as values, and a space becomes %20. The plus sign has to be
    // encoded, since a form reader takes a bare one for a space. The id is above the signed 64-bit
    // maximum, so it must be written as unsigned.
    const QByteArray form = NuvNetworkUtil::urlEncodedForm(
        {{"a b", "x+y&z=1"}, {"id", QVariant::fromValue<quint64>(12345678901234567890ull)}});
    QCOMPARE(form, QByteArray("a%20b=x%2By%26z%3D1&id=12345678901234567890"));
}

void TestNuvHttpParsing::signKeyLeavesOutListsAndLongTexts_data()
{
    QTest::addColumn<QVariantMap>("changed");
    QTest::addColumn<bool>("keyChanges");

    // One character above the limit is the shortest text that is left out of the key.
    const QString longText(HttpClient::MaxSignedTextLength + 1, QLatin1Char('x'));
    QTest::newRow("short text") << QVariantMap{{"name", "other"}} << true;
    // The base map has 9007199254740992, which a double cannot tell from this value. The key has
    // to change, so the id must enter it with all its digits.
    QTest::newRow("64-bit id") << QVariantMap{{"SID", QVariant::fromValue<quint64>(9007199254740993ull)}}
                               << true;
    QTest::newRow("new field") << QVariantMap{{"extra", "1"}} << true;
    QTest::newRow("list") << QVariantMap{{"ids", QVariantList{3, 4}}} << false;
    QTest::newRow("map") << QVariantMap{{"ids", QVariantMap{{"a", 1}}}} << false;
    // Old and new text are both over the limit, so neither is part of the key and the change goes
    // unnoticed.
    QTest::newRow("long text") << QVariantMap{{"intro", longText + "y"}} << false;
    // The name counted while it was short. Once too long it drops out, and losing a field changes
    // the key just as a new value would.
    QTest::newRow("text grows long") << QVariantMap{{"name", longText}} << true;
}

// The key covers the plain fields only; the map goes on to the post exactly as it came.
void TestNuvHttpParsing::signKeyLeavesOutListsAndLongTexts()
{
    QFETCH(QVariantMap, changed);
    QFETCH(bool, keyChanges);

    const QVariantMap base{{"SID", QVariant::fromValue<quint64>(9007199254740992ull)},
                           {"name", "lesson"},
                           {"ids", QVariantList{1, 2}},
                           {"intro", QString(HttpClient::MaxSignedTextLength + 1, QLatin1Char('x'))}};
    QVariantMap params = base;
    const QString key = HttpClient::oldFilterOutArrayAndLongStringCalcSignKey(params);
    // The argument is a copy that the call could alter, so comparing it with base shows that
    // leaving fields out of the key does not take them out of the map.
    QCOMPARE(params, base);
    QCOMPARE(key.size(), 64);
    QVERIFY(QRegularExpression("^[0-9a-f]+$").match(key).hasMatch());
    // Equal fields have to give an equal key on a second call, so nothing random or time-based may
    // enter it.
    QVariantMap same = base;
    QCOMPARE(HttpClient::oldFilterOutArrayAndLongStringCalcSignKey(same), key);

    QVariantMap other = base;
    // insert() replaces a value under an existing name and adds a new name otherwise, so one loop
    // serves both the changed fields and the "new field" row.
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
        other.insert(it.key(), it.value());
    // Copied before the call, since afterwards there would be nothing left to show whether the
    // map, with its lists and long texts, came through unchanged.
    const QVariantMap otherSent = other;
    QCOMPARE(HttpClient::oldFilterOutArrayAndLongStringCalcSignKey(other) != key, keyChanges);
    QCOMPARE(other, otherSent);
}

NUV_TEST_MAIN(TestNuvHttpParsing)
#include "tst_nuvhttpparsing.moc"
