#include "NuvUtils/nuvsettings.h"
#include "support/nuvtest.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/windisplayaffinity.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

PKey readKey(const QByteArray &pem, bool isPrivate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    return PKey(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                          : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                &EVP_PKEY_free);
}

// A SHA-256 signature made with the private key, checked with the public one.
bool signsAndVerifies(EVP_PKEY *privateKey, EVP_PKEY *publicKey, const QByteArray &message)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> sign(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t length = 0;
    if (EVP_DigestSignInit(sign.get(), nullptr, EVP_sha256(), nullptr, privateKey) != 1
        || EVP_DigestSign(sign.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
               != 1)
        return false;
    QByteArray signature(int(length), Qt::Uninitialized);
    if (EVP_DigestSign(sign.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        != 1)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> verify(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return EVP_DigestVerifyInit(verify.get(), nullptr, EVP_sha256(), nullptr, publicKey) == 1
           && EVP_DigestVerify(verify.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                               length, reinterpret_cast<const unsigned char *>(message.constData()),
                               size_t(message.size()))
                  == 1;
}

} // namespace

class TestNuvUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { NuvSettings::instance()->setUiLang("en"); }
    void cleanup() { NuvSettings::instance()->setUiLang("en"); }

    // Sorting ------------------------------------------------------------------------------

    void localeCompareTable_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("alphabet") << "en" << "apple" << "banana" << -1;
        QTest::newRow("reverse") << "en" << "banana" << "apple" << 1;
        QTest::newRow("equal") << "en" << "Course" << "Course" << 0;
        // Unlike a byte compare, a capital letter does not sort before every small one.
        QTest::newRow("case is not ASCII order") << "en" << "apple" << "Banana" << -1;
        QTest::newRow("capital after small of same word") << "en" << "a" << "A" << -1;
        QTest::newRow("accent right after its letter") << "en" << QString::fromUtf8("é") << "f" << -1;
        QTest::newRow("accent after plain letter") << "en" << "e" << QString::fromUtf8("é") << -1;
        QTest::newRow("accented word in place") << "en" << QString::fromUtf8("Émile") << "Zoe" << -1;
        QTest::newRow("digits before letters") << "en" << "9 lessons" << "a lesson" << -1;
        QTest::newRow("digits") << "en" << "Lesson 1" << "Lesson 2" << -1;
        QTest::newRow("empty first") << "en" << "" << "a" << -1;
        QTest::newRow("empty last") << "en" << "a" << "" << 1;
        QTest::newRow("both empty") << "en" << "" << "" << 0;
        // Chinese names sort by their reading in a Chinese interface: 阿 (a) before 张 (zhang),
        // although 张 has the smaller code point.
        QTest::newRow("chinese by reading") << "zh" << QString::fromUtf8("阿明") << QString::fromUtf8("张伟") << -1;
    }

    void localeCompareTable()
    {
        QFETCH(QString, lang);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        NuvSettings::instance()->setUiLang(lang);
        const int result = NuvUtils::localeCompare(a, b);
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = NuvUtils::localeCompare(b, a);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void localeCompareFollowsLanguageChange()
    {
        const QString a = QString::fromUtf8("阿明");
        const QString b = QString::fromUtf8("张伟");
        NuvSettings::instance()->setUiLang("zh");
        QVERIFY(NuvUtils::localeCompare(a, b) < 0);
        NuvSettings::instance()->setUiLang("en");
        // Without a Chinese collation the code point order holds: 张 (U+5F20) before 阿 (U+963F).
        QVERIFY(NuvUtils::localeCompare(a, b) > 0);
    }

    // JSON text -----------------------------------------------------------------------------

    void jsonArrayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("compact");
        QTest::newRow("strings") << "[\"12\", \"13\"]" << "[\"12\",\"13\"]";
        QTest::newRow("numbers") << "[1, 2.5, -3]" << "[1,2.5,-3]";
        QTest::newRow("ids as decimal text") << "[\"18446744073709551615\"]" << "[\"18446744073709551615\"]";
        QTest::newRow("objects") << "[ {\"uid\": \"7\", \"isNormalClass\": \"1\"} ]"
                                 << "[{\"isNormalClass\":\"1\",\"uid\":\"7\"}]";
        QTest::newRow("empty array") << "[]" << "[]";
        QTest::newRow("empty text") << "" << "[]";
        QTest::newRow("malformed") << "[1, 2" << "[]";
        QTest::newRow("garbage") << "\x01\xff not json" << "[]";
        QTest::newRow("an object is not an array") << "{\"a\": 1}" << "[]";
        QTest::newRow("a bare number") << "12" << "[]";
        QTest::newRow("trailing junk") << "[1] x" << "[]";
        QTest::newRow("unicode") << QString::fromUtf8("[\"备课\"]") << QString::fromUtf8("[\"备课\"]");
        // Parsed ids keep every digit on the way back to text.
        QTest::newRow("ids beyond 2^53") << "[9007199254740993, -9007199254740993]"
                                         << "[9007199254740993,-9007199254740993]";
    }

    void jsonArrayText()
    {
        QFETCH(QString, text);
        QFETCH(QString, compact);
        const QJsonArray array = NuvUtils::stringToJsonArray(text);
        QCOMPARE(NuvUtils::jsonArrayToString(array), compact);
        // The text parses back to the same array.
        QCOMPARE(NuvUtils::stringToJsonArray(NuvUtils::jsonArrayToString(array)), array);
    }

    void jsonObjectText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("compact");
        QTest::newRow("arrays of ids") << "{ \"noTip\": [1, 2], \"clicked\": [] }"
                                       << "{\"clicked\":[],\"noTip\":[1,2]}";
        QTest::newRow("nested") << "{\"response\": {\"error_info\": {\"errno\": 1}}}"
                                << "{\"response\":{\"error_info\":{\"errno\":1}}}";
        QTest::newRow("escapes") << "{\"t\": \"a\\\"b\\n\"}" << "{\"t\":\"a\\\"b\\n\"}";
        QTest::newRow("empty object") << "{}" << "{}";
        QTest::newRow("empty text") << "" << "{}";
        QTest::newRow("malformed") << "{\"a\": " << "{}";
        QTest::newRow("an array is not an object") << "[1]" << "{}";
        QTest::newRow("a bare string") << "\"text\"" << "{}";
        QTest::newRow("null") << "null" << "{}";
        QTest::newRow("id beyond 2^53") << "{\"lessonId\": 9007199254740993}"
                                        << "{\"lessonId\":9007199254740993}";
    }

    void jsonObjectText()
    {
        QFETCH(QString, text);
        QFETCH(QString, compact);
        const QJsonObject object = NuvUtils::stringToJsonObject(text);
        QCOMPARE(NuvUtils::jsonObjectToString(object), compact);
        QCOMPARE(NuvUtils::stringToJsonObject(NuvUtils::jsonObjectToString(object)), object);
    }

    void variantMapText()
    {
        QVariantMap map;
        map.insert("lessonId", quint64(9007199254740993ULL));
        map.insert("name", QString::fromUtf8("数学"));
        map.insert("flags", QVariantList{1, true, QVariant(), 2.5});
        map.insert("max", quint64(18446744073709551615ULL));
        map.insert("min", qint64(-9223372036854775807LL - 1));
        map.insert("nested", QVariantMap{{"quote", "a\"b"}, {"ids", QStringList{"1", "2"}}});
        const QString text = NuvUtils::variantMapToString(map);
        QCOMPARE(text, QString::fromUtf8("{\"flags\":[1,true,null,2.5],\"lessonId\":9007199254740993,"
                                         "\"max\":18446744073709551615,\"min\":-9223372036854775808,"
                                         "\"name\":\"数学\",\"nested\":{\"ids\":[\"1\",\"2\"],\"quote\":\"a\\\"b\"}}"));
        // Valid JSON: Qt's parser reads it back (numbers then as doubles).
        QJsonParseError error;
        QJsonDocument::fromJson(text.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(NuvUtils::variantMapToString({}), QString("{}"));
    }

    // The same values as the HTTP layer writes them in a request body.
    void variantMapValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("json");
        QTest::newRow("char is a number") << QVariant::fromValue<char>('A') << "{\"v\":65}";
        QTest::newRow("float in its own digits") << QVariant(0.1f) << "{\"v\":0.1}";
        QTest::newRow("hash keys sorted") << QVariant(QVariantHash{{"b", 1}, {"a", 2}, {"c", 3}})
                                          << "{\"v\":{\"a\":2,\"b\":1,\"c\":3}}";
        QTest::newRow("json object keeps ids")
            << QVariant(NuvUtils::stringToJsonObject("{\"id\": 9007199254740993}"))
            << "{\"v\":{\"id\":9007199254740993}}";
    }

    void variantMapValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, json);
        QCOMPARE(NuvUtils::variantMapToString({{"v", value}}), json);
    }

    void intValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("number") << QJsonValue(42) << 42;
        QTest::newRow("negative") << QJsonValue(-7) << -7;
        QTest::newRow("fraction is cut") << QJsonValue(3.9) << 3;
        QTest::newRow("decimal text") << QJsonValue("120") << 120;
        QTest::newRow("text with blanks") << QJsonValue(" 5 ") << 5;
        QTest::newRow("not a number") << QJsonValue("12a") << 0;
        QTest::newRow("too large") << QJsonValue(1e12) << 0;
        QTest::newRow("bool") << QJsonValue(true) << 0;
        QTest::newRow("null") << QJsonValue() << 0;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << 0;
    }

    void intValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, result);
        QCOMPARE(NuvUtils::getIntValue(value), result);
    }

    void idValue_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<quint64>("id");
        QTest::newRow("decimal text") << QByteArray("\"4242\"") << quint64(4242);
        QTest::newRow("text past 2^63") << QByteArray("\"18446744073709551001\"") << quint64(18446744073709551001ULL);
        QTest::newRow("text with blanks") << QByteArray("\" 7 \"") << quint64(7);
        QTest::newRow("text that is no number") << QByteArray("\"12a\"") << quint64(0);
        QTest::newRow("negative text") << QByteArray("\"-5\"") << quint64(0);
        QTest::newRow("number") << QByteArray("42") << quint64(42);
        QTest::newRow("number past 2^53 kept exact") << QByteArray("9007199254740993") << quint64(9007199254740993ULL);
        QTest::newRow("negative number") << QByteArray("-3") << quint64(0);
        QTest::newRow("zero") << QByteArray("0") << quint64(0);
        QTest::newRow("fraction") << QByteArray("3.5") << quint64(0);
        QTest::newRow("true is no id") << QByteArray("true") << quint64(0);
        QTest::newRow("false") << QByteArray("false") << quint64(0);
        QTest::newRow("null") << QByteArray("null") << quint64(0);
        QTest::newRow("object") << QByteArray("{\"a\":1}") << quint64(0);
    }

    // Read as a reply carries it: the value parsed from JSON text.
    void idValue()
    {
        QFETCH(QByteArray, json);
        QFETCH(quint64, id);
        const QJsonValue value = QJsonDocument::fromJson("[" + json + "]").array().first();
        QCOMPARE(NuvUtils::getIdValue(value), id);
    }

    void replySuccess_data()
    {
        QTest::addColumn<int>("networkError");
        QTest::addColumn<int>("errorNo");
        QTest::addColumn<bool>("success");
        QTest::newRow("transfer and errno 1") << 0 << 1 << true;
        QTest::newRow("errno of a refusal") << 0 << 40301 << false;
        QTest::newRow("errno 0") << 0 << 0 << false;
        QTest::newRow("broken reply") << 0 << int(NuvNetworkResult::ErrnoNotJson) << false;
        QTest::newRow("transport failed, errno 1 kept") << 3 << 1 << false;
        QTest::newRow("timeout") << 4 << 0 << false;
    }

    void replySuccess()
    {
        QFETCH(int, networkError);
        QFETCH(int, errorNo);
        QFETCH(bool, success);
        QCOMPARE(NuvUtils::isReplySuccess(networkError, errorNo), success);
    }

    // Addresses ---------------------------------------------------------------------------

    void urlSplicing_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("url");
        QTest::newRow("no slashes") << QStringList{"http://127.0.0.1:80", "client/lms/desktop/course/list?courseId=1"}
                                    << "http://127.0.0.1:80/client/lms/desktop/course/list?courseId=1";
        QTest::newRow("leading slash") << QStringList{"http://h", "/classroom/app/class/getWebLiveUrl"}
                                       << "http://h/classroom/app/class/getWebLiveUrl";
        QTest::newRow("both slashes") << QStringList{"http://h/", "/a"} << "http://h/a";
        QTest::newRow("trailing slash") << QStringList{"http://h/", "a"} << "http://h/a";
        QTest::newRow("three parts") << QStringList{"http://h", "a/", "/b"} << "http://h/a/b";
        QTest::newRow("empty parts skipped") << QStringList{"", "http://h", "", "a"} << "http://h/a";
        QTest::newRow("path kept as is") << QStringList{"http://h", "x/y/"} << "http://h/x/y/";
        QTest::newRow("single") << QStringList{"http://h"} << "http://h";
        QTest::newRow("none") << QStringList{} << "";
    }

    void urlSplicing()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, url);
        QCOMPARE(NuvUtils::urlSplicing(parts), url);
    }

    void queryValue()
    {
        const QUrl url("http://h/files/a.pdf?n=%E6%8A%A5%E5%91%8A.pdf&empty=&x=1");
        QCOMPARE(NuvUtils::getQueryValueFromUrl(url, "n"), std::make_tuple(true, QString::fromUtf8("报告.pdf")));
        QCOMPARE(NuvUtils::getQueryValueFromUrl(url, "empty"), std::make_tuple(true, QString()));
        QCOMPARE(NuvUtils::getQueryValueFromUrl(url, "missing"), std::make_tuple(false, QString()));
        QCOMPARE(NuvUtils::getQueryValueFromUrl(QUrl("http://h/a"), "n"), std::make_tuple(false, QString()));
    }

    // Texts -------------------------------------------------------------------------------

    void textHelpers()
    {
        QCOMPARE(NuvUtils::removeEmojiVariantSelector(QString::fromUtf8("Math \u2764\ufe0f class")),
                 QString::fromUtf8("Math \u2764 class"));
        QCOMPARE(NuvUtils::removeEmojiVariantSelector("plain"), QString("plain"));

        QVERIFY(NuvUtils::isNumber("0123"));
        QVERIFY(!NuvUtils::isNumber(""));
        QVERIFY(!NuvUtils::isNumber("pdf"));
        QVERIFY(!NuvUtils::isNumber("1a"));
        QVERIFY(!NuvUtils::isNumber("-1"));
        QVERIFY(!NuvUtils::isNumber(QString::fromUtf8("١٢")));
    }

    void chineseLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("zh") << "zh" << true;
        QTest::newRow("zh-tw") << "zh-tw" << true;
        QTest::newRow("en") << "en" << false;
        QTest::newRow("es") << "es" << false;
        QTest::newRow("ru") << "ru" << false;
    }

    void chineseLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(bool, chinese);
        NuvSettings::instance()->setUiLang(lang);
        QCOMPARE(NuvUtils::isChineseLan(), chinese);
        QCOMPARE(NuvUtils::isChineseLikeLan(), chinese);
    }

    void dateTimeFormatByFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("format");
        // With the month spelled out: a month heading names its month, other formats stay.
        QTest::addColumn<QString>("spelled");
        QTest::newRow("date") << 7 << "yyyy-MM-dd" << "yyyy-MM-dd";
        QTest::newRow("date and time") << 31 << "yyyy-MM-dd HH:mm" << "yyyy-MM-dd HH:mm";
        QTest::newRow("with weekday") << 95 << "yyyy-MM-dd ddd HH:mm" << "yyyy-MM-dd ddd HH:mm";
        QTest::newRow("month and day") << 6 << "MM-dd" << "MM-dd";
        QTest::newRow("year and month") << 3 << "yyyy-MM" << "MMMM yyyy";
        QTest::newRow("nothing") << 0 << "" << "";
    }

    void dateTimeFormatByFlags()
    {
        QFETCH(int, flags);
        QFETCH(QString, format);
        QFETCH(QString, spelled);
        QCOMPARE(NuvUtils::dateTimeFormat(flags, false), format);
        QCOMPARE(NuvUtils::dateTimeFormat(NuvUtils::DateTimeFlags(flags)), format);
        QCOMPARE(NuvUtils::dateTimeFormat(flags, true), spelled);
        if (flags == 31) {
            const QString text = QLocale(QLocale::English).toString(
                QDateTime(QDate(2024, 5, 6), QTime(14, 30)),
                NuvUtils::dateTimeFormat(NuvUtils::EnYear | NuvUtils::EnMonth | NuvUtils::EnDay
                                         | NuvUtils::EnHour | NuvUtils::EnMinute));
            QCOMPARE(text, QStringLiteral("2024-05-06 14:30"));
        }
    }

    void dateText()
    {
        NuvSettings::instance()->setUiLang("en");
        QCOMPARE(NuvUtils::toString(QDate(2024, 3, 5), "yyyy-MM-dd"), QString("2024-03-05"));
        QCOMPARE(NuvUtils::toString(QDate(2024, 3, 5), "MMMM yyyy"), QString("March 2024"));
        QCOMPARE(NuvUtils::toString(QDateTime(QDate(2024, 3, 5), QTime(9, 7)), "yyyy-MM-dd hh:mm"),
                 QString("2024-03-05 09:07"));
        NuvSettings::instance()->setUiLang("es");
        QCOMPARE(NuvUtils::toString(QDate(2024, 3, 5), "MMMM"), QString("marzo"));
    }

    // Files -------------------------------------------------------------------------------

    void sameFileName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString report = dir.filePath("report.pdf");
        QCOMPARE(NuvUtils::handleSameFileName(report, false), report);
        touch(report);
        QCOMPARE(NuvUtils::handleSameFileName(report, false), dir.filePath("report (1).pdf"));
        touch(dir.filePath("report (1).pdf"));
        QCOMPARE(NuvUtils::handleSameFileName(report, false), dir.filePath("report (2).pdf"));

        touch(dir.filePath("notes"));
        QCOMPARE(NuvUtils::handleSameFileName(dir.filePath("notes"), false), dir.filePath("notes (1)"));
        touch(dir.filePath("a.tar.gz"));
        QCOMPARE(NuvUtils::handleSameFileName(dir.filePath("a.tar.gz"), false), dir.filePath("a.tar (1).gz"));

        QVERIFY(QDir().mkpath(dir.filePath("v1.2")));
        QCOMPARE(NuvUtils::handleSameFileName(dir.filePath("v1.2"), false), dir.filePath("v1.2 (1)"));
        QCOMPARE(NuvUtils::handleSameFileName(report, true), dir.filePath("report.pdf (1)"));
    }

    void dirContainsAnyFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!NuvUtils::doesDirContainAnyFile(dir.filePath("missing")));
        QVERIFY(!NuvUtils::doesDirContainAnyFile(dir.path()));
        QVERIFY(QDir().mkpath(dir.filePath("a/b/c")));
        QVERIFY(!NuvUtils::doesDirContainAnyFile(dir.path()));
        touch(dir.filePath("a/b/c/video.mp4"));
        QVERIFY(NuvUtils::doesDirContainAnyFile(dir.path()));
        QVERIFY(NuvUtils::doesDirContainAnyFile(dir.filePath("a/b/c")));
        touch(dir.filePath("file"));
        QVERIFY(!NuvUtils::doesDirContainAnyFile(dir.filePath("file")));
    }

    void localRecordPath()
    {
        const QString root = NuvUtils::getFixLocalRecordPath(42, 0);
        QCOMPARE(root, QDir::cleanPath(qEnvironmentVariable("NUVCOURSE_CONFIG_DIR") + "/LocalRecord/42"));
        QCOMPARE(NuvUtils::getFixLocalRecordPath(42, 18446744073709551615ULL), root + "/18446744073709551615");
        QVERIFY(NuvUtils::getFixLocalRecordPath(43, 0) != root);
    }

    // Keys and the platform's window calls ------------------------------------------------

    void workPoolJobsEndBeforeTheProgram()
    {
        // Key pairs still being made when the application goes: the program ends normally, after
        // them, not inside the key library as it cleans up.
        for (int run = 0; run < 3; ++run) {
            QProcess probe;
            probe.start(QStringLiteral(NUV_WORK_POOL_EXIT_PROBE), QStringList());
            QVERIFY(probe.waitForFinished(30000));
            QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
            QCOMPARE(probe.exitCode(), 0);
            QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardOutput()), QStringLiteral("made 6\nexited\n"));
        }
    }

    void rsaPairIsFreshAndMatched()
    {
        QByteArray publicKey = "old";
        QByteArray privateKey = "old";
        QVERIFY(NuvUtils::generalRSAPair(publicKey, privateKey));
        // SubjectPublicKeyInfo and PKCS#8, not the bare RSA forms.
        QVERIFY(publicKey.startsWith("-----BEGIN PUBLIC KEY-----\n"));
        QVERIFY(publicKey.trimmed().endsWith("-----END PUBLIC KEY-----"));
        QVERIFY(privateKey.startsWith("-----BEGIN PRIVATE KEY-----\n"));
        QVERIFY(privateKey.trimmed().endsWith("-----END PRIVATE KEY-----"));

        const PKey pub = readKey(publicKey, false);
        const PKey priv = readKey(privateKey, true);
        QVERIFY(pub && priv);
        QCOMPARE(EVP_PKEY_get_base_id(pub.get()), EVP_PKEY_RSA);
        QCOMPARE(EVP_PKEY_get_bits(pub.get()), 2048);
        QCOMPARE(EVP_PKEY_eq(pub.get(), priv.get()), 1);
        QVERIFY(signsAndVerifies(priv.get(), pub.get(), "stream token"));

        // Every call makes a pair of its own.
        QByteArray otherPublic;
        QByteArray otherPrivate;
        QVERIFY(NuvUtils::generalRSAPair(otherPublic, otherPrivate));
        QVERIFY(otherPublic != publicKey);
        QVERIFY(otherPrivate != privateKey);
        const PKey otherPub = readKey(otherPublic, false);
        QVERIFY(otherPub);
        QVERIFY(EVP_PKEY_eq(otherPub.get(), priv.get()) != 1);
        QVERIFY(!signsAndVerifies(priv.get(), otherPub.get(), "stream token"));
    }

    // This platform cannot keep a window out of screen captures, and says so.
    void displayAffinityAnswersFailure()
    {
        std::atomic<DWORD> before{1};
        QThread *fresh = QThread::create([&] { before = GetLastError(); });
        fresh->start();
        QVERIFY(fresh->wait(10000));
        delete fresh;
        QCOMPARE(before.load(), DWORD(0));

        QWidget window;
        for (const DWORD affinity : {WDA_MONITOR, WDA_NONE}) {
            QCOMPARE(SetWindowDisplayAffinity(reinterpret_cast<HWND>(window.winId()), affinity), BOOL(0));
            QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
        }
    }

    // Threads -----------------------------------------------------------------------------

    void runInMainThreadFromWorker()
    {
        QThread *gui = QThread::currentThread();
        std::atomic<QThread *> ranOn{nullptr};
        QThread *worker = QThread::create([&] {
            NuvUtils::runInMainThread([&] { ranOn = QThread::currentThread(); });
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QTRY_VERIFY_WITH_TIMEOUT(ranOn.load() != nullptr, 5000);
        QCOMPARE(ranOn.load(), gui);
    }

    void runInMainThreadIsAlwaysLater()
    {
        bool ran = false;
        NuvUtils::runInMainThread([&] { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    }

    void poolJobRunsOnAWorker()
    {
        QObject context;
        std::atomic<QThread *> ranOn{nullptr};
        QFuture<void> future = NuvUtils::runInNoThreadCountLimitWorkThreadPool(
            [&] { ranOn = QThread::currentThread(); }, &context);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
        QVERIFY(ranOn.load() != nullptr);
        QVERIFY(ranOn.load() != QThread::currentThread());
    }

    void poolJobWithDeadContextIsSkipped()
    {
        std::atomic<bool> ran{false};
        auto context = std::make_unique<QObject>();
        QPointer<QObject> guard(context.get());
        context.reset();
        QFuture<void> future = NuvUtils::runInNoThreadCountLimitWorkThreadPool([&] { ran = true; }, guard);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
        QVERIFY(!ran);
    }

    void poolHasNoPracticalThreadLimit()
    {
        // More blocking jobs than cores all run at once.
        const int jobs = QThread::idealThreadCount() * 2 + 4;
        QObject context;
        QSemaphore running;
        QSemaphore release;
        QList<QFuture<void>> futures;
        for (int i = 0; i < jobs; ++i) {
            futures.append(NuvUtils::runInNoThreadCountLimitWorkThreadPool(
                [&] {
                    running.release();
                    release.acquire();
                },
                &context));
        }
        QVERIFY(running.tryAcquire(jobs, 20000));
        release.release(jobs);
        for (const QFuture<void> &future : qAsConst(futures))
            QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
    }

    void completedFutureIsFinished()
    {
        const QFuture<void> future = NuvUtils::completedFuture();
        QVERIFY(future.isStarted());
        QVERIFY(future.isFinished());
        QVERIFY(!future.isCanceled());
        QVERIFY(!future.isRunning());
    }

    // Logging -----------------------------------------------------------------------------

    void distinctForPeriod()
    {
        const ComposeKey key(quint64(1), quint64(2), QString("show"));
        QVERIFY(NuvUtils::logDistinctForPeriod(key, 300));
        QVERIFY(!NuvUtils::logDistinctForPeriod(key, 300));
        // The same values of other integer types are the same key.
        QVERIFY(!NuvUtils::logDistinctForPeriod(ComposeKey(1, 2, QString("show")), 300));
        QVERIFY(NuvUtils::logDistinctForPeriod(ComposeKey(1, 3, QString("show")), 300));

        QVERIFY(NuvUtils::logDistinctForPeriod(QString("should show kejianBanshu cid:5"), 300));
        QVERIFY(!NuvUtils::logDistinctForPeriod(QString("should show kejianBanshu cid:5"), 300));
        QVERIFY(NuvUtils::logDistinctForPeriod(QString("should show kejianBanshu cid:6"), 300));

        QVERIFY(NuvUtils::logDistinctForPeriod(QString("always"), 0));
        QVERIFY(NuvUtils::logDistinctForPeriod(QString("always"), 0));
    }

    void distinctPeriodEnds()
    {
        const ComposeKey key(QString("short period"));
        QVERIFY(NuvUtils::logDistinctForPeriod(key, 1));
        QVERIFY(!NuvUtils::logDistinctForPeriod(key, 1));
        // The check changes the state, so it is asked once per try until it lets through.
        bool passed = false;
        QTRY_VERIFY_WITH_TIMEOUT(passed = passed || NuvUtils::logDistinctForPeriod(key, 1), 5000);
        QVERIFY(!NuvUtils::logDistinctForPeriod(key, 1));
    }

private:
    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
};

NUV_TEST_MAIN(TestNuvUtils)
#include "tst_nuvutils.moc"
