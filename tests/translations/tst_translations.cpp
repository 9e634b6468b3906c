/*
 * Checks that the text ids in the sources have usable English words in the compiled catalogue.
 * initTestCase() loads the catalogue and scans the source tree once; the data functions and tests
 * after it only read those two members. The scanner is first tried on short snippets with known
 * results, then its findings are compared with the catalogue for missing texts, placeholders and
 * plural forms, and last the wording is searched for unwanted phrases.
 */
#include "support/nuvtest.h"

#include "textidscanner.h"

#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

namespace {

const char kCatalogue[] = ":/translations/nuvcourse_en.qm";

// The placeholder numbers (%1, %L2, ...) of a text.
QSet<int> placeholders(const QString &text)
{
    // Takes one or two digits without a leading zero, so 1 to 99; %n does not match. The set holds
    // a number once even if the text repeats it.
    static const QRegularExpression pattern(QStringLiteral("%L?([1-9][0-9]?)"));
    QSet<int> numbers;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        numbers.insert(it.next().captured(1).toInt());
    return numbers;
}

QSet<int> oneTo(int count)
{
    // oneTo(2) is {1, 2}; oneTo(0) is empty, which matches a text without placeholders.
    QSet<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers.insert(n);
    return numbers;
}

// "qtTrId("ID_a").arg(x)" and the like, summed up as "ID_a lookup args 1" lines in id order.
QString summary(const TextIdScanner &scanner)
{
    QStringList lines;
    const auto uses = scanner.uses();
    // The map sorts by id; uses of the same id keep the order in which they were scanned.
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        for (const TextIdUse &use : it.value()) {
            QString line = it.key() + QLatin1Char(' ') + use.place;
            if (use.lookedUp)
                line += QStringLiteral(" lookup args %1").arg(use.argumentCount);
            if (use.counted)
                line += QStringLiteral(" counted");
            lines << line;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the other tests, so they can count on a
        // loaded catalogue and a finished scan.
        QVERIFY2(m_catalogue.load(QString::fromLatin1(kCatalogue)), "the compiled catalogue is not a resource");
        QVERIFY(!m_catalogue.isEmpty());
        // Installing it lets qtTrId() find the texts; some checks also ask the translator
        // directly.
        QVERIFY(QCoreApplication::installTranslator(&m_catalogue));
        QString error;
        QVERIFY2(m_code.scanTree(QStringLiteral(NUV_SOURCE_ROOT), &error), qPrintable(error));
    }

    // The scanner is what makes the check below complete: it must find ids in every form the
    // code writes them, and count the arguments a text is given.
    void scannerFindsIds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");

        QTest::newRow("lookup") << "setText(qtTrId(\"ID_a\"));" << "ID_a f:1 lookup args 0";
        // The ")" inside a string must not close the call, and the second arg() with two
        // parameters still counts as one.
        QTest::newRow("arguments") << "qtTrId(\"ID_a\").arg(f(1, \")\")).arg(QString(\"x\"), 2);"
                                   << "ID_a f:1 lookup args 2";
        QTest::newRow("spaced over lines") << "x = qtTrId (\n  \"ID_a\" )\n  . arg(n);" << "ID_a f:2 lookup args 1";
        QTest::newRow("count") << "qtTrId(\"ID_n\", count).arg(name)" << "ID_n f:1 lookup args 1 counted";
        // Ids in a table are found but are no lookups; the qtTrId() call on the last line holds no
        // literal and adds nothing.
        QTest::newRow("table")
            << "const Pair tips[] = {\n{\"1V0\", \"ID_b\"},\n{\"1V1\", \"ID_c\"}};\nqtTrId(tips[i].second);"
            << "ID_b f:2\nID_c f:3";
        QTest::newRow("marked and wrapped") << "QT_TRID_NOOP(\"ID_d\") QStringLiteral(\"ID_e\") u8\"ID_f\""
                                            << "ID_d f:1\nID_e f:1\nID_f f:1";
        // The second raw string contains a quoted id, but its whole value is a "ID_h" b, so it is
        // not one.
        QTest::newRow("raw string") << "R\"x(ID_g)x\" R\"(a \"ID_h\" b)\"" << "ID_g f:1";
        QTest::newRow("comments") << "// qtTrId(\"ID_a\")\n/* \"ID_b\"\n \"ID_c\" */ qtTrId(\"ID_d\")"
                                  << "ID_d f:3 lookup args 0";
        // In order: nothing after the prefix, a letter before it, a space inside, an id within
        // escaped quotes, and a character literal.
        QTest::newRow("not ids") << "\"ID_\" \"xID_a\" \"ID_a b\" \"say \\\"ID_a\\\"\" 'ID_a'" << "";
        // Three traps that could swap inside and outside of strings: a double quote as a
        // character, a digit separator, and a string that ends in an escaped backslash.
        QTest::newRow("quote characters") << "c == '\"' ? qtTrId(\"ID_a\") : 1'000; f(\"\\\\\", \"ID_b\")"
                                          << "ID_a f:1 lookup args 0\nID_b f:1";
    }

    void scannerFindsIds()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        TextIdScanner scanner;
        scanner.scanText(code, QStringLiteral("f"));
        QCOMPARE(summary(scanner), found);
    }

    // Every id the module and the libraries use has English words in the catalogue, with the
    // placeholders its lookups fill in.
    void everyIdHasText_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("places");
        QTest::addColumn<QList<int>>("argumentCounts");
        QTest::addColumn<bool>("counted");

        const auto uses = m_code.uses();
        // A scanner that found nothing would let every id through.
        QVERIFY(uses.contains(QStringLiteral("ID_Information")));
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            QStringList places;
            // The different argument counts of the direct lookups. It stays empty for an id found
            // only in tables, whose placeholders are then not compared.
            QList<int> counts;
            bool counted = false;
            for (const TextIdUse &use : it.value()) {
                places << use.place;
                if (use.lookedUp && !counts.contains(use.argumentCount))
                    counts << use.argumentCount;
                // One counted lookup is enough for the id to need plural forms.
                counted = counted || use.counted;
            }
            QTest::newRow(qPrintable(it.key())) << it.key() << places.join(QStringLiteral(", ")) << counts << counted;
        }
    }

    void everyIdHasText()
    {
        QFETCH(QString, id);
        QFETCH(QString, places);
        QFETCH(QList<int>, argumentCounts);
        QFETCH(bool, counted);

        const QByteArray key = id.toUtf8();
        // qtTrId() returns the id itself when there is no text, which is why the result is
        // compared with id. The 2 asks for the plural form.
        const QString shown = counted ? qtTrId(key.constData(), 2) : qtTrId(key.constData());
        QVERIFY2(!shown.trimmed().isEmpty() && shown != id && !shown.contains(QLatin1String("ID_")),
                 qPrintable(QStringLiteral("%1 (used at %2) has no English text in translations/nuvcourse_en.ts")
                                .arg(id, places)));

        // The translator picks the plural form but leaves %n in place, while qtTrId() would put
        // the number in; -1 means no count.
        const QString text = m_catalogue.translate(nullptr, key.constData(), nullptr, counted ? 2 : -1);
        for (int count : qAsConst(argumentCounts)) {
            // The sets must be equal, so both a missing and a surplus placeholder fail. An id
            // looked up with one argument in one place and two in another fails too, since one
            // text cannot match both.
            QVERIFY2(placeholders(text) == oneTo(count),
                     qPrintable(QStringLiteral("the text of ") + id + QStringLiteral(", \"") + text
                                + QStringLiteral("\", should have the placeholders 1 to ") + QString::number(count)
                                + QStringLiteral(" (used at ") + places + QLatin1Char(')')));
        }
        if (counted) {
            // 1 and 2 select the English singular and plural; each form has to show the number.
            for (int n : {1, 2}) {
                const QString form = m_catalogue.translate(nullptr, key.constData(), nullptr, n);
                QVERIFY2(form.contains(QLatin1String("%n")),
                         qPrintable(id + QStringLiteral(" is looked up with a count, but its text for ")
                                    + QString::number(n) + QStringLiteral(" lacks %n")));
            }
        }
    }

    // Words an English reader would stumble over: the client's abbreviations, a number glued to
    // its unit.
    void englishReadsPlainly_data()
    {
        QTest::addColumn<QString>("pattern");

        // The word boundaries keep the pattern from matching inside a longer word.
        QTest::newRow("learning-management abbreviation") << QStringLiteral("\\bLMS\\b");
        QTest::newRow("online-merge-offline abbreviation") << QStringLiteral("\\bOMO\\b");
        // Matches "5min" but not "5 min". The digit of a placeholder counts as well, so "%1min" is
        // caught before any number is filled in.
        QTest::newRow("number glued to its unit") << QStringLiteral("\\d(min|h|s)\\b");
        // Phrasings a native speaker would not write, and words the user does not know.
        QTest::newRow("title-cased phrase") << QStringLiteral("On-the-spot Scene");
        QTest::newRow("stilted limit") << QStringLiteral("as many times as you may");
        QTest::newRow("a count 'in total'") << QStringLiteral("\\bin total\\b");
        // Anchored, so only a text that is this single word fails; longer texts may contain it.
        QTest::newRow("a rating 'released'") << QStringLiteral("^Release$");
        QTest::newRow("a library's name") << QStringLiteral("homework library");
    }

    void englishReadsPlainly()
    {
        QFETCH(QString, pattern);

        const QRegularExpression odd(pattern);
        // Collects every match before failing, so one run lists all the texts to change.
        QStringList found;
        const auto uses = m_code.uses();
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            const QByteArray key = it.key().toUtf8();
            const QString shown = qtTrId(key.constData());
            if (odd.match(shown).hasMatch())
                found << it.key() + QStringLiteral(": \"") + shown + QLatin1Char('"');
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

private:
    // installTranslator() keeps only a pointer, so the translator has to live as long as the
    // tests; as a member it does.
    QTranslator m_catalogue;
    TextIdScanner m_code;
};

NUV_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
