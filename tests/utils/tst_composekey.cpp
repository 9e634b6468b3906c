/*
 * Checks ComposeKey, a key built from a list of values, as an equality, ordering and hashing type.
 * Two tables of key pairs, filled by equality_data() and order_data(), are run row by row through
 * equality() and order(), which check the operators, compare() and the hashes against one another.
 * The later tests use the same keys in Qt and standard containers, where a mismatch between hash,
 * equality and order would show up as lost or doubled entries. The last ones cover NaN and the
 * printed form.
 */
#include "NuvUtils/composekey.h"
#include "support/nuvtest.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <cmath>
#include <limits>
#include <unordered_set>


class TestComposeKey : public QObject
{
    Q_OBJECT

private slots:
    void equality_data()
    {
        QTest::addColumn<ComposeKey>("a");
        QTest::addColumn<ComposeKey>("b");
        QTest::addColumn<bool>("equal");
        // This is 2^64-1, the value -1 turns into when cast to quint64. The row that sets it
        // against -1 therefore fails if keys are compared after a plain cast.
        const quint64 big = 18446744073709551615ULL;
        QTest::newRow("same ids") << ComposeKey(quint64(1), quint64(2), quint64(3)) << ComposeKey(quint64(1), quint64(2), quint64(3)) << true;
        QTest::newRow("int and quint64 of one value") << ComposeKey(5) << ComposeKey(quint64(5)) << true;
        QTest::newRow("qint64 and uint") << ComposeKey(qint64(7), 1u) << ComposeKey(7u, qint64(1)) << true;
        QTest::newRow("-1 is not max unsigned") << ComposeKey(-1) << ComposeKey(big) << false;
        QTest::newRow("different last value") << ComposeKey(1, 2, 3) << ComposeKey(1, 2, 4) << false;
        QTest::newRow("order matters") << ComposeKey(1, 2) << ComposeKey(2, 1) << false;
        // An invalid value still takes a place in the key, so the sizes are 2 and 3 and the keys
        // differ.
        QTest::newRow("shorter is different") << ComposeKey(1, 2) << ComposeKey(1, 2, QVariant()) << false;
        QTest::newRow("invalid equals invalid") << ComposeKey(1, QVariant()) << ComposeKey(1, QVariant()) << true;
        QTest::newRow("invalid is not 0") << ComposeKey(QVariant()) << ComposeKey(0) << false;
        // QVariant(true).toInt() is 1, so comparing both as numbers would wrongly merge these two.
        QTest::newRow("bool is not int") << ComposeKey(true) << ComposeKey(1) << false;
        QTest::newRow("text is not number") << ComposeKey(QString("1")) << ComposeKey(1) << false;
        QTest::newRow("text is case-sensitive") << ComposeKey(QString("a")) << ComposeKey(QString("A")) << false;
        QTest::newRow("same text") << ComposeKey(QString::fromUtf8("备课"), true) << ComposeKey(QString::fromUtf8("备课"), true) << true;
        QTest::newRow("double") << ComposeKey(0.5) << ComposeKey(0.5) << true;
        // 0.5 has an exact float form, so widening it to double gives the same value. With 0.1 the
        // two would differ.
        QTest::newRow("double and float of one value") << ComposeKey(0.5) << ComposeKey(0.5f) << true;
        QTest::newRow("dates") << ComposeKey(QDate(2024, 3, 5)) << ComposeKey(QDate(2024, 3, 5)) << true;
        QTest::newRow("other dates") << ComposeKey(QDate(2024, 3, 5)) << ComposeKey(QDate(2024, 3, 6)) << false;
        QTest::newRow("lists") << ComposeKey(QVariantList{1, "a"}) << ComposeKey(QVariantList{1, "a"}) << true;
        QTest::newRow("other lists") << ComposeKey(QStringList{"a", "b"}) << ComposeKey(QStringList{"a", "c"}) << false;
        QTest::newRow("empty keys") << ComposeKey() << ComposeKey() << true;
        QTest::newRow("from list") << ComposeKey::fromList({1, "x"}) << ComposeKey(1, "x") << true;
    }

    void equality()
    {
        QFETCH(ComposeKey, a);
        QFETCH(ComposeKey, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
        QCOMPARE(a.compare(b) == 0, equal);
        // Exactly one of <, ==, > holds, both ways round.
        QCOMPARE((a < b) + (a == b) + (a > b), 1);
        QCOMPARE(a < b, b > a);
        // Equal keys must hash alike, with and without a seed, or a lookup by
        // ComposeKey(quint64(5)) would miss an entry stored under ComposeKey(5). Unequal keys may
        // collide, so nothing is asked of their hashes.
        if (equal) {
            QCOMPARE(qHash(a), qHash(b));
            QCOMPARE(qHash(a, 42), qHash(b, 42));
            QCOMPARE(std::hash<ComposeKey>()(a), std::hash<ComposeKey>()(b));
        }
    }

    void order_data()
    {
        QTest::addColumn<ComposeKey>("smaller");
        QTest::addColumn<ComposeKey>("larger");
        // Compared as text, "10" would come before "2".
        QTest::newRow("numbers by value, not text") << ComposeKey(2) << ComposeKey(10);
        // Cast to a 32-bit unsigned, -5 would become 4294967291 and land after 3.
        QTest::newRow("negative before unsigned") << ComposeKey(-5) << ComposeKey(3u);
        QTest::newRow("negatives") << ComposeKey(-10) << ComposeKey(-2);
        // Cast to qint64, the larger value would become -1 and sort first.
        QTest::newRow("max unsigned last") << ComposeKey(std::numeric_limits<qint64>::max()) << ComposeKey(18446744073709551615ULL);
        QTest::newRow("first value decides") << ComposeKey(1, 99) << ComposeKey(2, 0);
        QTest::newRow("then the next") << ComposeKey(1, 2, 3) << ComposeKey(1, 2, 4);
        QTest::newRow("prefix first") << ComposeKey(1, 2) << ComposeKey(1, 2, 0);
        QTest::newRow("doubles") << ComposeKey(-0.5) << ComposeKey(0.25);
        QTest::newRow("texts") << ComposeKey(QString("abc")) << ComposeKey(QString("abd"));
        QTest::newRow("false before true") << ComposeKey(false) << ComposeKey(true);
        QTest::newRow("dates") << ComposeKey(QDate(2023, 12, 31)) << ComposeKey(QDate(2024, 1, 1));
    }

    void order()
    {
        QFETCH(ComposeKey, smaller);
        QFETCH(ComposeKey, larger);
        QVERIFY(smaller < larger);
        QVERIFY(!(larger < smaller));
        QVERIFY(smaller <= larger);
        QVERIFY(larger >= smaller);
        QVERIFY(smaller != larger);
        QVERIFY(smaller.compare(larger) < 0);
        QVERIFY(larger.compare(smaller) > 0);
    }

    void asContainerKeys()
    {
        // Equal keys made of different integer types land on one entry.
        QHash<ComposeKey, int> hash;
        // The second insert equals the first and replaces its value 1 with 2; the third differs in
        // the bool. That leaves two entries, and looking up the first key gives 2.
        hash.insert(ComposeKey(1, 2, 3, true, QVariant()), 1);
        hash.insert(ComposeKey(quint64(1), qint64(2), 3u, true, QVariant()), 2);
        hash.insert(ComposeKey(1, 2, 3, false, QVariant()), 3);
        QCOMPARE(hash.size(), 2);
        QCOMPARE(hash.value(ComposeKey(1, 2, 3, true, QVariant())), 2);

        QMap<ComposeKey, QString> map;
        map.insert(ComposeKey(10, "b"), "third");
        map.insert(ComposeKey(2, "z"), "second");
        map.insert(ComposeKey(2, "a"), "first");
        // QMap lists its values in key order: 2 comes before 10, and between the two keys starting
        // with 2 the text "a" comes before "z".
        QCOMPARE(map.values(), QStringList({"first", "second", "third"}));

        QSet<ComposeKey> set;
        for (int i = 0; i < 1000; ++i)
            set.insert(ComposeKey(quint64(i), i % 2 == 0, QString::number(i)));
        // The same 1000 values again, with int in place of quint64 as the first one, so the set
        // must not grow.
        for (int i = 0; i < 1000; ++i)
            set.insert(ComposeKey(i, i % 2 == 0, QString::number(i)));
        QCOMPARE(set.size(), 1000);

        // 1 and 1u are one key, which leaves two elements. This container goes through std::hash
        // rather than qHash.
        std::unordered_set<ComposeKey> stdSet{ComposeKey(1), ComposeKey(1u), ComposeKey(2)};
        QCOMPARE(stdSet.size(), size_t(2));
    }

    void specialDoubles()
    {
        // By the floating-point rules NaN is unequal to itself. A key that followed them could be
        // inserted again and again and not be found.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // NaN must still be a usable key: equal to itself, ordered after every number.
        QVERIFY(ComposeKey(nan) == ComposeKey(nan));
        QCOMPARE(qHash(ComposeKey(nan)), qHash(ComposeKey(nan)));
        QVERIFY(ComposeKey(1e300) < ComposeKey(nan));
        // Infinity is the largest double, so NaN has to be ordered after it too.
        QVERIFY(ComposeKey(std::numeric_limits<double>::infinity()) < ComposeKey(nan));
        QSet<ComposeKey> set{ComposeKey(nan), ComposeKey(nan)};
        QCOMPARE(set.size(), 1);
    }

    void readableForm()
    {
        // Values are joined by a comma and a space, and an invalid one gets a visible mark instead
        // of an empty gap.
        QCOMPARE(ComposeKey(1, "a", QVariant()).toString(), QString("(1, a, <invalid>)"));
        QCOMPARE(ComposeKey().toString(), QString("()"));
        QCOMPARE(ComposeKey(1, 2).size(), 2);
    }
};

NUV_TEST_MAIN(TestComposeKey)
#include "tst_composekey.moc"
