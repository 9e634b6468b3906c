/*
 * Checks the defaults, seat rules, seat texts, prices and time values used when a class is
 * created, plus a telephone lookup. Most tests come in pairs: a _data slot fills a table, and the
 * slot it is named after runs once for each row and fetches the columns by name. A translator
 * installed before the first test fills in one text id, while other ids come back unchanged, so
 * many expected strings contain raw ids. The translator, the UI language and the contacts store
 * are shared by the whole process, so what one test sets is still there for later ones.
 */
#include "support/nuvtest.h"

#include "lessoneditbase/classcreateutils.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvUtils/nuvsettings.h"
#include "lessoneditbase/seatchargetable.h"
#include "lessoneditbase/seatresolution.h"

#include <QComboBox>
#include <QJsonObject>
#include <QTranslator>

using Version = Org::SchoolSettingInfo::SchoolServiceVersion;

namespace {

// The catalogues live outside the module; this one gives the general seat tip its placeholders
// so that the filled-in counts can be read back.
class SeatTipTranslator : public QTranslator
{
public:
    // QTranslator reports itself empty until a catalogue is loaded, and installTranslator()
    // returns false for an empty translator. No file is loaded here, so the override is needed.
    bool isEmpty() const override { return false; }
    // The context is ignored, so the id matches whichever class asks for the text. %1 and %2 stay
    // in the result for the caller to fill in.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(context)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(sourceText, "ID_lmsCreateCourse_NVnOnStage") == 0)
            return QStringLiteral("%1 teacher, %2 on stage");
        // A null string tells Qt that this translator has no entry. With no other translator
        // answering, the lookup ends with the source text, here the id itself.
        return QString();
    }
};

} // namespace

class TestClassCreateUtils : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. The application does not take ownership of the
    // translator, so it is a member that lives as long as the test object.
    void initTestCase() { QCoreApplication::installTranslator(&m_translator); }

    void defaultsByServiceVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("seat");
        QTest::addColumn<bool>("reuseLast");

        // The index is the service version, so the 14 entries must stay in step with the loop's 0
        // to 13. Version 4, for example, expects 2400 and version 5 expects 1800.
        const int lengths[] = {1800, 2400, 1800, 1800, 2400, 1800, 1800, 2400, 2400, 2400, 2400, 2400, 2400, 1800};
        for (int v = 0; v <= 13; ++v) {
            // Versions 1 to 3 expect "1V6" and the others "1V8". The last duration is reused for 2
            // to 12 except 6, so the row for version 6 reads 1800, "1V8", false.
            QTest::addRow("version %d", v) << v << lengths[v] << QString(v >= 1 && v <= 3 ? "1V6" : "1V8")
                                           << (v >= 2 && v <= 12 && v != 6);
        }
    }

    void defaultsByServiceVersion()
    {
        QFETCH(int, version);
        QFETCH(int, length);
        QFETCH(QString, seat);
        QFETCH(bool, reuseLast);

        const auto v = static_cast<Version>(version);
        QCOMPARE(ClassCreateUtils::getDefaultClassTimeLenByServiceVersionFromHttp(v, false), length);
        // With the flag set, the length is 3600 whatever the version, so the table's length column
        // covers only the unset case.
        QCOMPARE(ClassCreateUtils::getDefaultClassTimeLenByServiceVersionFromHttp(v, true), 3600);
        QCOMPARE(ClassCreateUtils::getDefaultSeatNumByServiceVersionFromHttp(v, false), seat);
        // The same flag has no effect on the default seat text.
        QCOMPARE(ClassCreateUtils::getDefaultSeatNumByServiceVersionFromHttp(v, true), seat);
        QCOMPARE(ClassCreateUtils::useLastSelectDuration(v), reuseLast);
        // The TCP variant takes another enum, so the plain number is cast again. With its flag set
        // it gives 1800 for each number in the table.
        QCOMPARE(ClassCreateUtils::getDefaultClassTimeLenByServiceVersionFromTcp(NuvEngine::ServiceType(version), true),
                 1800);
    }

    void seatUsable_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("seatLimit");
        QTest::addColumn<int>("zeroAllowance");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("usable");

        QTest::newRow("within limits") << 6 << 0 << 1 << 8 << 0 << false << true;
        QTest::newRow("too many seats") << 9 << 0 << 0 << 8 << 0 << false << false;
        // Without the exact flag the limit is an upper bound, so 6 of 8 would pass. With it, the
        // count must equal the limit.
        QTest::newRow("exact mismatch") << 6 << 0 << 0 << 8 << 0 << true << false;
        QTest::newRow("exact match") << 8 << 0 << 0 << 8 << 0 << true << true;
        // An allowed zero-seat item skips the camera and resolution checks: both codes are 9, far
        // over the limit of 2, and it is still usable.
        QTest::newRow("zero seats allowed, any codes") << 0 << 9 << 9 << 8 << 1 << false << true;
        QTest::newRow("zero seats not allowed") << 0 << 0 << 0 << 8 << 0 << false << false;
        // The zero allowance does not override the exact flag: 0 is not 8, so the item is refused.
        QTest::newRow("zero seats, exact other count") << 0 << 0 << 0 << 8 << 1 << true << false;
        QTest::newRow("camera over limit") << 1 << 3 << 0 << 8 << 0 << false << false;
        QTest::newRow("resolution over limit") << 1 << 0 << 3 << 8 << 0 << false << false;
    }

    void seatUsable()
    {
        QFETCH(int, seats);
        QFETCH(int, camera);
        QFETCH(int, resolution);
        QFETCH(int, seatLimit);
        QFETCH(int, zeroAllowance);
        QFETCH(bool, exact);
        QFETCH(bool, usable);
        const Org::SeatDetailResponsePod item(seats, camera, resolution, QString());
        // Both code limits are fixed at 2, so the rows with a code of 3 are just one over.
        QCOMPARE(ClassCreateUtils::isSeatItemUsable(item, seatLimit, 2, 2, zeroAllowance, exact), usable);
    }

    void seatTexts_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("tip");

        QTest::newRow("1V8") << 8 << 0 << 0 << "1V8" << "1V8" << "1 teacher, 8 on stage";
        QTest::newRow("1V0") << 0 << 0 << 0 << "1V0" << "1V0" << "ID_lmsCreateCourse_OneV0OnStage";
        // The raw text keeps "(HD)" while the display text swaps in the translated suffix. This
        // seat text has a tip id of its own, so the general tip with its counts is not used.
        QTest::newRow("1V6(HD)") << 6 << 0 << 1 << "1V6(HD)" << "1V6(ID_lesson_HD)"
                                 << "ID_lmsCreateCourse_OneV6HdOnStage";
        QTest::newRow("1V1(FHD)") << 1 << 0 << 2 << "1V1(FHD)" << "1V1(ID_lesson_FHD)"
                                  << "ID_lmsCreateCourse_OneV1FhdOnStage";
        // Camera code 3 together with resolution code 2 selects the dual suffix, ahead of the FHD
        // one that resolution 2 gives with camera code 0.
        QTest::newRow("1V1(Dual)") << 1 << 3 << 2 << "1V1(Dual)" << "1V1(ID_lesson_DualCamera)"
                                   << "ID_lmsCreateCourse_OneV1DualOnStage";
        // "8(HD)" is no whole number, so the second count is 0.
        QTest::newRow("1V8(HD)") << 8 << 0 << 1 << "1V8(HD)" << "1V8(ID_lesson_HD)" << "1 teacher, 0 on stage";
        QTest::newRow("dual camera in HD has no suffix") << 4 << 3 << 1 << "1V4" << "1V4"
                                                         << "1 teacher, 4 on stage";
    }

    void seatTexts()
    {
        QFETCH(int, seats);
        QFETCH(int, camera);
        QFETCH(int, resolution);
        QFETCH(QString, raw);
        QFETCH(QString, display);
        QFETCH(QString, tip);
        const Org::SeatDetailResponsePod item(seats, camera, resolution, raw);
        // The two functions order their results differently: the pair is display then raw, the
        // triple is raw, display, tip.
        const auto pair = ClassCreateUtils::seatItemTranslationString(item);
        QCOMPARE(pair.first, display);
        QCOMPARE(pair.second, raw);
        const auto triple = ClassCreateUtils::seatItemRawTxtToTranslationAndRightTipString(item);
        QCOMPARE(std::get<0>(triple), raw);
        QCOMPARE(std::get<1>(triple), display);
        // Without a catalogue entry a text id stands for itself, so the tip shows which id was chosen.
        QCOMPARE(std::get<2>(triple), tip);
    }

    void parseSeatResolutionTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");

        QTest::newRow("plain") << "1V6" << 0 << 3 << 0 << 0;
        QTest::newRow("HD") << "1V6(HD)" << 1 << 3 << 1 << 0;
        QTest::newRow("FHD") << "1V6(FHD)" << 2 << 3 << 2 << 0;
        // The camera output and the second number of the pair are different codes: for "(Dual)"
        // the output is 2 and the pair holds 3, while the other known forms give 3 and 0.
        QTest::newRow("Dual") << "1V1(Dual)" << 2 << 2 << 2 << 3;
        QTest::newRow("unknown suffix keeps outputs") << "1V6(XX)" << -7 << -7 << 0 << 0;
        QTest::newRow("case matters") << "1V6(hd)" << -7 << -7 << 0 << 0;
    }

    void parseSeatResolutionTable()
    {
        QFETCH(QString, text);
        QFETCH(int, resolution);
        QFETCH(int, camera);
        QFETCH(int, first);
        QFETCH(int, second);
        // -7 is no result of a successful parse, so finding it afterwards proves that the function
        // left the output alone.
        int outResolution = -7;
        int outCamera = -7;
        const QPair<int, int> pair = parseSeatResolution(text, outResolution, outCamera);
        QCOMPARE(pair, qMakePair(first, second));
        QCOMPARE(outResolution, resolution);
        QCOMPARE(outCamera, camera);

        QComboBox box;
        // The seat text is stored as item data and the label is unrelated, so the test passes only
        // if the data is read. The first item added to an empty box becomes the current one.
        box.addItem(QStringLiteral("shown"), text);
        // The outputs still hold the previous call's results and must be reset, or a call that
        // writes nothing would pass unnoticed.
        outResolution = outCamera = -7;
        QCOMPARE(seatInfoFromComboBox(&box, outResolution, outCamera), qMakePair(first, second));
        QCOMPARE(outResolution, resolution);

        // The form passing the values by address reads the same.
        outResolution = outCamera = -7;
        QCOMPARE(seatInfoFromComboBox(&box, &outResolution, &outCamera), qMakePair(first, second));
        QCOMPARE(outResolution, resolution);
        QCOMPARE(outCamera, camera);
        outResolution = -7;
        // The camera address may be null; the resolution is still written and the returned pair is
        // the same.
        QCOMPARE(seatInfoFromComboBox(&box, &outResolution, nullptr), qMakePair(first, second));
        QCOMPARE(outResolution, resolution);
    }

    // Without a box both forms return (0, 0) and leave the outputs as they were, so callers must
    // set them beforehand.
    void seatInfoWithoutComboBox()
    {
        int resolution = 5;
        int camera = 5;
        QCOMPARE(seatInfoFromComboBox(nullptr, resolution, camera), qMakePair(0, 0));
        QCOMPARE(resolution, 5);
        QCOMPARE(camera, 5);
        QCOMPARE(seatInfoFromComboBox(nullptr, &resolution, &camera), qMakePair(0, 0));
        QCOMPARE(resolution, 5);
        QCOMPARE(camera, 5);
    }

    void seatPrices()
    {
        SeatChargeTable table;
        // Before parse() is called, these entries hold a starting price of 4.0.
        for (const char *text : {"1V1", "1V6(HD)", "1V15(FHD)", "1V3(Dual)"})
            QCOMPARE(table.chargeOfSeatText(QLatin1String(text)), 4.0);

        // Prices are strings in hundredths, so "250" becomes 2.5. In the lists, position n is the
        // price of 1Vn: "100,,350" gives 1.0 for 1V1, 0.0 for 1V2 and 3.5 for 1V3.
        QJsonObject prices{{"1v6", "250"}, {"1v2", 300}, {"1v3", "abc"}, {"hd_charge", "100,,350"},
                           {"fhd_charge", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1600"}};
        table.parse(prices);
        QCOMPARE(table.chargeOfSeatText("1V6"), 2.5);
        // A missing single price is set to 0, whereas a list that is too short leaves its later
        // entries at the old value.
        QCOMPARE(table.chargeOfSeatText("1V1"), 0.0);  // missing key
        QCOMPARE(table.chargeOfSeatText("1V2"), 0.0);  // a number, not a string
        QCOMPARE(table.chargeOfSeatText("1V3"), 0.0);  // not a whole number
        QCOMPARE(table.chargeOfSeatText("1V1(HD)"), 1.0);
        QCOMPARE(table.chargeOfSeatText("1V2(HD)"), 0.0);  // empty part
        QCOMPARE(table.chargeOfSeatText("1V3(HD)"), 3.5);
        QCOMPARE(table.chargeOfSeatText("1V4(HD)"), 4.0);  // beyond the parts: unchanged
        QCOMPARE(table.chargeOfSeatText("1V15(FHD)"), 0.15);  // the sixteenth part is ignored
        QCOMPARE(table.chargeOfSeatText("1V1(Dual)"), 0.0);  // missing list: its one empty part
        // The missing dual list counts as one empty part, which touches 1V1 only, so 1V2 keeps its
        // starting price.
        QCOMPARE(table.chargeOfSeatText("1V2(Dual)"), 4.0);
        QCOMPARE(table.chargeOfSeatText("1V6(XX)"), 0.0);
        // Seat counts outside the table have no price instead of reading past it.
        QCOMPARE(table.chargeOfSeatText("1V0"), 0.0);
        QCOMPARE(table.chargeOfSeatText("1V99(HD)"), 0.0);
    }

    void minutesAsText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");

        // In English the space between the two parts stays even when a part is left out, so 0
        // gives a single space and 60 ends in one. Chinese joins the parts without spaces.
        QTest::newRow("en 0") << "en" << 0 << " ";
        QTest::newRow("en 30") << "en" << 30 << " 30 ID_minutes";
        QTest::newRow("en 60") << "en" << 60 << "1 ID_hour ";
        QTest::newRow("en 90") << "en" << 90 << "1 ID_hour 30 ID_minutes";
        QTest::newRow("zh 90") << "zh" << 90 << "1ID_hour30ID_minutes";
        QTest::newRow("zh 0") << "zh" << 0 << "";
    }

    void minutesAsText()
    {
        QFETCH(QString, lang);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        // The language is kept in the shared settings object, so each row sets its own before
        // formatting.
        NuvSettings::instance(QString())->setUiLang(lang);
        QCOMPARE(ClassCreateUtils::formatMinutesToHourMinuteTr(minutes), text);
    }

    void displayedMinuteAndHour_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("preferFirst");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("lowerOnMiss");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("hour");

        // Range 5..50 for minutes and for hours.
        QTest::newRow("inside") << 20 << false << qint64(0) << qint64(0) << false << 20 << 20;
        // The minute falls back to the upper bound unless lowerOnMiss is set. The hour function
        // has no such argument and falls back to 5 in both outside rows.
        QTest::newRow("outside, upper") << 55 << false << qint64(0) << qint64(0) << false << 50 << 5;
        QTest::newRow("outside, lower") << 2 << false << qint64(0) << qint64(0) << true << 5 << 5;
        // A negative value means the time is taken from one of the two second counts. The first is
        // 36720, which is 10 hours and 12 minutes.
        QTest::newRow("negative, first preferred") << -1 << true << qint64(10 * 3600 + 12 * 60)
                                                   << qint64(7 * 3600 + 30 * 60) << false << 12 << 10;
        QTest::newRow("negative, second") << -1 << false << qint64(10 * 3600 + 12 * 60)
                                          << qint64(7 * 3600 + 30 * 60) << false << 30 << 7;
        // 60 and 120 seconds give minutes 1 and 2 and hour 0, all below 5. Both results are then
        // the upper bound, even though lowerOnMiss is set.
        QTest::newRow("negative, none in range") << -1 << true << qint64(60) << qint64(120) << true << 50 << 50;
    }

    void displayedMinuteAndHour()
    {
        QFETCH(int, value);
        QFETCH(bool, preferFirst);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(bool, lowerOnMiss);
        QFETCH(int, minute);
        QFETCH(int, hour);
        // The upper bound is passed before the lower one.
        QCOMPARE(ClassCreateUtils::getNeedDisplayMin(value, 50, 5, preferFirst, first, second, lowerOnMiss), minute);
        QCOMPARE(ClassCreateUtils::getNeedDisplayHour(value, 50, 5, preferFirst, first, second), hour);
    }

    void telephone()
    {
        NuvEngine::ContactsEngine::instance()->addUser(
            QSharedPointer<NuvEngine::UserInfo>::create(42, QStringLiteral("Ann"), QStringLiteral("555-0100")));
        QCOMPARE(ClassCreateUtils::getTelAccount(42), QStringLiteral("555-0100"));
        // An unknown user has no number. QString treats null and empty as equal here, so either
        // would pass.
        QCOMPARE(ClassCreateUtils::getTelAccount(43), QString());
    }

private:
    SeatTipTranslator m_translator;
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// below it.
NUV_TEST_MAIN(TestClassCreateUtils)
#include "tst_classcreateutils.moc"
