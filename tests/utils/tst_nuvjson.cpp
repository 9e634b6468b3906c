/*
 * Checks how NuvJson turns QVariant and Qt JSON values into JSON text and how it sorts variants
 * into kinds. Each of the three tests reads its rows from the function of the same name ending in
 * _data. Exact 64-bit integers, sorted object keys and output that parses as JSON are the main
 * rules tested. The kinds test then checks isInteger() and isContainer() against the kind expected
 * for the same value.
 */
#include "NuvUtils/nuvjson.h"
#include "support/nuvtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QtTest>

#include <limits>

// Lets a Kind be stored in a QVariant, which addColumn and QFETCH do with test data. It has to
// stand at global scope and before the first use of the type in a column.
Q_DECLARE_METATYPE(NuvJson::Kind)

class TestNuvJson : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: it calls variantText_data() first, then variantText() once
    // per row. Renaming one without the other breaks the link, and QFETCH finds no data.
    void variantText_data();
    void variantText();
    void parsedTextWrittenBack_data();
    void parsedTextWrittenBack();
    void kinds_data();
    void kinds();
};

void TestNuvJson::variantText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("int") << QVariant(-42) << QByteArray("-42");
    // Too large for qint64, so a writer that goes through a signed type would print -1, and one
    // that goes through double would lose the last digits.
    QTest::newRow("quint64 max") << QVariant::fromValue<quint64>(18446744073709551615ull)
                                 << QByteArray("18446744073709551615");
    QTest::newRow("qint64 min") << QVariant::fromValue<qint64>(std::numeric_limits<qint64>::min())
                                << QByteArray("-9223372036854775808");
    // 2^53 + 1 is the first whole number a double can't hold; through a double it would come out
    // as 9007199254740992.
    QTest::newRow("2^53 + 1") << QVariant::fromValue<quint64>(9007199254740993ull)
                              << QByteArray("9007199254740993");
    QTest::newRow("ushort") << QVariant::fromValue<ushort>(65535) << QByteArray("65535");
    // A char is a small integer to the server, as signed and unsigned char are.
    QTest::newRow("char 65") << QVariant::fromValue<char>('A') << QByteArray("65");
    QTest::newRow("signed char") << QVariant::fromValue<signed char>(-3) << QByteArray("-3");
    QTest::newRow("unsigned char") << QVariant::fromValue<uchar>(200) << QByteArray("200");
    // A QChar is a character.
    QTest::newRow("QChar") << QVariant(QChar('A')) << QByteArray("\"A\"");
    QTest::newRow("true") << QVariant(true) << QByteArray("true");
    QTest::newRow("false") << QVariant(false) << QByteArray("false");
    QTest::newRow("double") << QVariant(0.1) << QByteArray("0.1");
    // Whole doubles are written without a fraction, so this text can't be told from an integer 3.
    QTest::newRow("integral double") << QVariant(3.0) << QByteArray("3");
    QTest::newRow("large double") << QVariant(1e20) << QByteArray("1e+20");
    // Widened to double, 0.1f is 0.10000000149011612. The expected text has the shortest digits
    // that give the same float back.
    QTest::newRow("float in its own digits") << QVariant(0.1f) << QByteArray("0.1");
    QTest::newRow("float fraction") << QVariant(2.5f) << QByteArray("2.5");
    // Here the digits are those of the double value. The shorter 3.4028235e+38 is rounded up and,
    // read as a double, lies above the largest float.
    QTest::newRow("largest float") << QVariant(std::numeric_limits<float>::max())
                                   << QByteArray("3.4028234663852886e+38");
    // JSON has no notation for NaN or infinity, so null stands in for them and the text still
    // parses.
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QByteArray("null");
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity())
                              << QByteArray("null");
    QTest::newRow("float infinity") << QVariant(std::numeric_limits<float>::infinity())
                                    << QByteArray("null");
    QTest::newRow("invalid") << QVariant() << QByteArray("null");
    QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << QByteArray("null");
    // A text stays a text, as in a form field.
    QTest::newRow("null string") << QVariant(QString()) << QByteArray("\"\"");
    QTest::newRow("escapes") << QVariant(QStringLiteral("q\"\\\n\t\x01/"))
                             << QByteArray(R"("q\"\\\n\t\u0001/")");
    QTest::newRow("unicode") << QVariant(QString::fromUtf8("数学"))
                             << QByteArray("\"\xe6\x95\xb0\xe5\xad\xa6\"");
    QTest::newRow("byte array as text") << QVariant(QByteArray("ab")) << QByteArray("\"ab\"");
    QTest::newRow("no text form") << QVariant(QSize(1, 2)) << QByteArray("null");
    // The elements keep their own types inside the list: the id stays exact, and an invalid
    // element is written as null instead of being left out, so later positions don't shift.
    QTest::newRow("list") << QVariant(QVariantList{QVariant::fromValue<quint64>(9007199254740993ull),
                                                   "x", QVariant(), true})
                          << QByteArray(R"([9007199254740993,"x",null,true])");
    QTest::newRow("string list") << QVariant(QStringList{"1", "2"}) << QByteArray(R"(["1","2"])");
    QTest::newRow("empty map") << QVariant(QVariantMap()) << QByteArray("{}");
    // "b" is given first but comes out after "a", because a QVariantMap is ordered by key.
    QTest::newRow("nested map")
        << QVariant(QVariantMap{{"b", QVariantMap{{"ids", QVariantList{1, 2}}}}, {"a", 1.5}})
        << QByteArray(R"({"a":1.5,"b":{"ids":[1,2]}})");
    // Keys sorted, whatever order the hash holds them in.
    QTest::newRow("hash keys sorted")
        << QVariant(QVariantHash{{"zeta", 1}, {"alpha", 2}, {"mid", 3}, {"beta", 4}})
        << QByteArray(R"({"alpha":2,"beta":4,"mid":3,"zeta":1})");
    // A QJsonObject in a QVariant has a meta type of its own and is not a QVariantMap, so it needs
    // its own handling. The id again shows whether the number passed through a double.
    QTest::newRow("parsed json object in a variant")
        << QVariant(QJsonDocument::fromJson(R"({"id":9007199254740993})").object())
        << QByteArray(R"({"id":9007199254740993})");
    QTest::newRow("json array in a variant") << QVariant(QJsonArray{1, "a"})
                                             << QByteArray(R"([1,"a"])");
    QTest::newRow("json value in a variant")
        << QVariant::fromValue(QJsonValue(qint64(-9007199254740993ll)))
        << QByteArray("-9007199254740993");
}

void TestNuvJson::variantText()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, json);

    const QByteArray text = NuvJson::toJson(value);
    QCOMPARE(text, json);
    // Always valid JSON.
    QJsonParseError error;
    // QJsonDocument expects an array or object at the top level. The brackets let a bare value
    // such as -42 be parsed as the one element of an array.
    QJsonDocument::fromJson("[" + text + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestNuvJson::parsedTextWrittenBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("id beyond 2^53")
        << QByteArray(R"({"id": 9007199254740993, "neg": -9007199254740993})")
        << QByteArray(R"({"id":9007199254740993,"neg":-9007199254740993})");
    // The largest qint64. A double would round it up to 2^63, which no longer fits the type.
    QTest::newRow("qint64 max") << QByteArray("[9223372036854775807]")
                                << QByteArray("[9223372036854775807]");
    QTest::newRow("mixed")
        << QByteArray(R"({"s":"q\"\n\u00e9","f":0.25,"a":[true,null,{}],"e":[]})")
        << QByteArray("{\"a\":[true,null,{}],\"e\":[],\"f\":0.25,\"s\":\"q\\\"\\n\xc3\xa9\"}");
}

void TestNuvJson::parsedTextWrittenBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);

    const QJsonDocument document = QJsonDocument::fromJson(text);
    // fromJson() gives a null document for text it can't parse. Stopping here keeps a bad row from
    // being compared as an empty array.
    QVERIFY(!document.isNull());
    // The direct overload and the one taking a QJsonValue must give the same text for one
    // document.
    if (document.isObject()) {
        QCOMPARE(NuvJson::toJson(document.object()), json);
        QCOMPARE(NuvJson::toJson(QJsonValue(document.object())), json);
    } else {
        QCOMPARE(NuvJson::toJson(document.array()), json);
        QCOMPARE(NuvJson::toJson(QJsonValue(document.array())), json);
    }
}

void TestNuvJson::kinds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<NuvJson::Kind>("kind");

    // An invalid variant and a nullptr are both written as null, but they are separate kinds.
    QTest::newRow("invalid") << QVariant() << NuvJson::Kind::Invalid;
    QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << NuvJson::Kind::Null;
    QTest::newRow("bool") << QVariant(true) << NuvJson::Kind::Bool;
    QTest::newRow("int") << QVariant(1) << NuvJson::Kind::SignedInteger;
    QTest::newRow("qint64") << QVariant::fromValue<qint64>(-1) << NuvJson::Kind::SignedInteger;
    QTest::newRow("short") << QVariant::fromValue<short>(1) << NuvJson::Kind::SignedInteger;
    // Whether plain char is signed depends on the platform; the kind is SignedInteger regardless.
    QTest::newRow("char") << QVariant::fromValue<char>('A') << NuvJson::Kind::SignedInteger;
    QTest::newRow("signed char") << QVariant::fromValue<signed char>(1)
                                 << NuvJson::Kind::SignedInteger;
    QTest::newRow("uint") << QVariant(1u) << NuvJson::Kind::UnsignedInteger;
    QTest::newRow("quint64") << QVariant::fromValue<quint64>(1) << NuvJson::Kind::UnsignedInteger;
    QTest::newRow("unsigned char") << QVariant::fromValue<uchar>(1)
                                   << NuvJson::Kind::UnsignedInteger;
    QTest::newRow("double") << QVariant(1.0) << NuvJson::Kind::Floating;
    QTest::newRow("float") << QVariant(1.0f) << NuvJson::Kind::Floating;
    QTest::newRow("string") << QVariant(QStringLiteral("1")) << NuvJson::Kind::String;
    // QChar and QByteArray are written as JSON strings by toJson(), yet their kind is Other. A
    // caller that looks for texts by Kind::String won't get them.
    QTest::newRow("QChar") << QVariant(QChar('1')) << NuvJson::Kind::Other;
    QTest::newRow("byte array") << QVariant(QByteArray("1")) << NuvJson::Kind::Other;
    // The containers are empty on purpose of the check: the kind follows from the type held, not
    // from the contents.
    QTest::newRow("list") << QVariant(QVariantList{}) << NuvJson::Kind::List;
    QTest::newRow("string list") << QVariant(QStringList{}) << NuvJson::Kind::List;
    QTest::newRow("json array") << QVariant(QJsonArray{}) << NuvJson::Kind::List;
    QTest::newRow("map") << QVariant(QVariantMap{}) << NuvJson::Kind::Map;
    QTest::newRow("hash") << QVariant(QVariantHash{}) << NuvJson::Kind::Map;
    QTest::newRow("json object") << QVariant(QJsonObject{}) << NuvJson::Kind::Map;
    QTest::newRow("size") << QVariant(QSize()) << NuvJson::Kind::Other;
}

void TestNuvJson::kinds()
{
    QFETCH(QVariant, value);
    QFETCH(NuvJson::Kind, kind);

    QCOMPARE(NuvJson::kindOf(value), kind);
    // Bool must not count as an integer, although QVariant can convert it to one.
    QCOMPARE(NuvJson::isInteger(value),
             kind == NuvJson::Kind::SignedInteger || kind == NuvJson::Kind::UnsignedInteger);
    QCOMPARE(NuvJson::isContainer(value), kind == NuvJson::Kind::List || kind == NuvJson::Kind::Map);
}

NUV_TEST_MAIN(TestNuvJson)
#include "tst_nuvjson.moc"
