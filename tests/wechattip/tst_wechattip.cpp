/*
 * Checks two designs of a bar that shows a server text with a follow and a close button, and the
 * small SVG icon widgets beside them. The tests read results from three places: the bar's label
 * and size, the signals caught by spies, and the events recorded by the NuvTrack singleton. That
 * record is shared by the whole process, so init() empties it before a test function or data row
 * runs, and trackedActions() turns it into short strings to compare. The fitting tests need texts
 * of an exact pixel width, which textOfAdvance() searches for in the font in use; when the font
 * has none, the test is skipped instead of failing.
 */
#include "wechatserveraccounttipwidget/wechatserveraccounttipiconwidget.h"
#include "wechatserveraccounttipwidget/wechatserveraccounttipwidget.h"
#include "wechatserveraccounttipwidget2/wechatserveraccounttipiconwidget2.h"
#include "wechatserveraccounttipwidget2/wechatserveraccounttipwidget2.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvUtils/nuvtrack.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The event name that trackedActions() filters on. It has to match the name the bars send letter
// for letter, or their events would be passed over and the lists would come back empty.
const char kEvent[] = "ServiceNumberFollowGguide";

// A text of exactly that advance in the font, or empty when the font has none.
QString textOfAdvance(const QFont &font, int width)
{
    // Tries n copies of one letter followed by up to 7 of another, so that the second letter fills
    // the gap the first cannot hit. With letters 7 px and 4 px wide, for example, 516 px is
    // reached by 72 of the first and 3 of the second.
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("xnmio0aeW");
    for (const QChar a : letters) {
        for (const QChar b : letters) {
            for (int n = 0; n < 200; ++n) {
                for (int m = 0; m < 8; ++m) {
                    const QString text = QString(n, a) + QString(m, b);
                    // The whole string is measured, not the sum of its letters, because kerning
                    // and rounding can make the two differ.
                    if (metrics.horizontalAdvance(text) == width)
                        return text;
                }
            }
        }
    }
    // Callers test for the empty string and skip, since the result depends on the fonts of the
    // machine.
    return QString();
}

// The actions of the tip's tracking events, in order, each with the text it carried.
QStringList trackedActions()
{
    // An entry has the form "action|lead_text". The words used by the tests are 曝光 (exposure), 点击
    // (click) and 关闭 (close).
    QStringList actions;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        // Other events may share the record, so they are passed over without failing the test.
        if (event.event != QLatin1String(kEvent))
            continue;
        // An event with another page leaves a marker in the list instead of being dropped. The
        // list then differs from the expected one and the failure message shows why.
        if (event.params.value(QStringLiteral("exposure_page")).toString() != QStringLiteral("课程表")) {
            actions.append(QStringLiteral("wrong exposure_page"));
            continue;
        }
        actions.append(event.params.value(QStringLiteral("action")).toString() + QLatin1Char('|')
                       + event.params.value(QStringLiteral("lead_text")).toString());
    }
    return actions;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the one it is named after. The class is defined in a .cpp file, so moc's output is included
// at the end of that file.
class TestWeChatTip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void textIsFittedToTheBar_data();
    void textIsFittedToTheBar();
    void serverTextIsShownAsPlainText();
    void everyShowIsCountedOnce();
    void emptyTextLeavesTheBarAlone();
    void buttonsTrackAndSignal_data();
    void buttonsTrackAndSignal();
    void actionsOtherThanShowAndFollowCountAsClose_data();
    void actionsOtherThanShowAndFollowCountAsClose();
    void secondDesignFitsToItsOwnWidth_data();
    void secondDesignFitsToItsOwnWidth();
    void iconPaintsItsSvgOnlyWhenSet();
    void screenshots();
};

void TestWeChatTip::init()
{
    // init() runs before every test function and again before each data row, so a row sees only
    // the events it caused itself.
    NuvTrack::instance()->clear();
}

void TestWeChatTip::textIsFittedToTheBar_data()
{
    // The label gets at most 516 px, and the bar needs 133 px more than its text: 200 gives 333,
    // and 516 gives 649. From 517 on the text wraps and the bar stays at 649.
    QTest::addColumn<int>("advance");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<int>("widthOut");
    QTest::addColumn<bool>("elided");

    QTest::newRow("short") << 200 << false << 333 << false;
    QTest::newRow("exactly 516 px") << 516 << false << 649 << false;
    QTest::newRow("517 px") << 517 << true << 649 << false;
    QTest::newRow("within two lines") << 1000 << true << 649 << false;
    // Two lines of 516 px hold at most 1032 px, so 1300 has to be cut.
    QTest::newRow("beyond two lines") << 1300 << true << 649 << true;
    // An advance of -1 is no width: it tells the test to use its fixed English sentence in place
    // of a generated text.
    QTest::newRow("beyond two lines with word breaks")
        << -1 << true << 649 << true;
}

void TestWeChatTip::textIsFittedToTheBar()
{
    QFETCH(int, advance);
    QFETCH(bool, wraps);
    QFETCH(int, widthOut);
    QFETCH(bool, elided);

    // The window is the parent of the layout and the bar, so both go with it. The stretch takes
    // the spare height, which lets the bar keep the height it asks for.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tip = new WeChatServerAccountTipWidget(&window);
    layout->addWidget(tip);
    layout->addStretch(1);
    // Words of very different lengths leave much of each wrapped line empty.
    const QString text = advance < 0 ? QStringLiteral("Follow our service account and you will be told before "
                                                      "each lesson starts, when homework is set, when a report "
                                                      "is ready and when a replay can be watched, so that you "
                                                      "never miss a class again, wherever you are.")
                                     : textOfAdvance(tip->textLabel()->font(), advance);
    if (text.isEmpty())
        QSKIP("The font offers no text of that advance");

    int width = 0;
    // The return value is the extra height beyond a one-line bar, and the needed width comes back
    // through the second argument.
    const int extra = tip->setContentText(text, width);
    QCOMPARE(width, widthOut);
    QCOMPARE(tip->textLabel()->wordWrap(), wraps);
    const int lineHeight = tip->textLabel()->fontMetrics().height();
    // At most one line is added, even for the rows where the text is far longer than two lines.
    QCOMPARE(extra, wraps ? lineHeight : 0);
    // 0x2026 is the single-character ellipsis, so three separate dots would not pass.
    QCOMPARE(tip->textLabel()->text().endsWith(QChar(0x2026)), elided);
    // Whatever is shown fits the two lines the bar has room for.
    const QFontMetrics metrics = tip->textLabel()->fontMetrics();
    // The rectangle is as wide as the label's limit and far taller than needed, so the measured
    // height depends only on where the text wraps. The same rectangle measures "x\nx", the height
    // of two lines.
    const QRect lines(0, 0, 516, 1000);
    const int shownHeight = metrics.boundingRect(lines, Qt::TextWordWrap, tip->textLabel()->text()).height();
    QVERIFY(shownHeight <= metrics.boundingRect(lines, Qt::TextWordWrap, QStringLiteral("x\nx")).height());
    // ...and uses them: a wrapped text keeps more than one line's worth.
    if (wraps && text.contains(QLatin1Char(' ')))
        QVERIFY(shownHeight > metrics.boundingRect(lines, Qt::TextWordWrap, QStringLiteral("x")).height());
    // The cut affects only the label; contentText() still returns the full text.
    QCOMPARE(tip->contentText(), text);

    // Shown, the bar takes the height and the width it needs.
    window.resize(900, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 32 px is the height of the one-line bar, and a wrapped text adds the line reported in extra.
    QCOMPARE(tip->height(), 32 + extra);
    QCOMPARE(tip->minimumWidth(), widthOut);
    // The event carries the full text, also in the rows where the label shows a shortened one.
    QCOMPARE(trackedActions(), QStringList{QStringLiteral("曝光|") + text});
}

void TestWeChatTip::serverTextIsShownAsPlainText()
{
    WeChatServerAccountTipWidget tip;
    tip.setContentTextValue(QStringLiteral("<b>x</b>"));
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    // The tags are shown, not obeyed: the label is as wide as the literal text.
    const QFontMetrics metrics(tip.textLabel()->font());
    // Read as markup, the label would hold a single bold x and be far narrower than the eight
    // literal characters. The second check, against three times an x, catches that case by a wide
    // margin.
    QVERIFY(tip.textLabel()->sizeHint().width() >= metrics.horizontalAdvance(QStringLiteral("<b>x</b>")));
    QVERIFY(tip.textLabel()->sizeHint().width() > 3 * metrics.horizontalAdvance(QStringLiteral("x")));
}

void TestWeChatTip::everyShowIsCountedOnce()
{
    WeChatServerAccountTipWidget tip;
    tip.setContentTextValue(QStringLiteral("Follow us"));
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    // A resize makes the bar fit its text again, and that must not count as another exposure. The
    // events are processed first so that a late one would be seen.
    tip.resize(tip.width() + 40, tip.height());
    QCoreApplication::processEvents();
    QCOMPARE(trackedActions().size(), 1);
    // Hiding and showing again is a new exposure, so a second entry with the same text is
    // expected.
    tip.hide();
    tip.show();
    QCOMPARE(trackedActions(), (QStringList{QStringLiteral("曝光|Follow us"), QStringLiteral("曝光|Follow us")}));
}

void TestWeChatTip::emptyTextLeavesTheBarAlone()
{
    WeChatServerAccountTipWidget tip;
    // The height of 50 differs from the bar's own 32, so a fit that ran in spite of the empty text
    // would show up here.
    tip.setFixedHeight(50);
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    QCOMPARE(tip.height(), 50);
    // Only the layout's own minimum: nothing was fitted.
    QCOMPARE(tip.minimumWidth(), tip.layout()->minimumSize().width());
    // The exposure is tracked even without a text; the part after the bar character is then empty.
    QCOMPARE(trackedActions(), QStringList{QStringLiteral("曝光|")});

    // setContentTextValue alone neither wraps nor resizes; the next resize fits.
    const QString longText(300, QLatin1Char('x'));
    tip.setContentTextValue(longText);
    QVERIFY(!tip.textLabel()->wordWrap());
    QCOMPARE(tip.height(), 50);
    // The width has to change for a resize event to be sent. The fit that follows replaces the
    // fixed height of 50 with 32 plus one line.
    tip.resize(tip.width() + 10, tip.height());
    QVERIFY(tip.textLabel()->wordWrap());
    QCOMPARE(tip.height(), 32 + tip.textLabel()->fontMetrics().height());
}

void TestWeChatTip::buttonsTrackAndSignal_data()
{
    QTest::addColumn<bool>("secondDesign");
    QTest::addColumn<bool>("follow");
    QTest::newRow("follow") << false << true;
    QTest::newRow("close") << false << false;
    QTest::newRow("second design follow") << true << true;
    QTest::newRow("second design close") << true << false;
}

void TestWeChatTip::buttonsTrackAndSignal()
{
    QFETCH(bool, secondDesign);
    QFETCH(bool, follow);

    // The two bars are held through their common QWidget base, so their buttons are fetched while
    // the concrete type is still known. The unique_ptr owns the bar and is declared before the
    // spies, so it outlives them.
    std::unique_ptr<QWidget> tip;
    QPushButton *attention = nullptr;
    QPushButton *close = nullptr;
    if (secondDesign) {
        auto *bar = new WeChatServerAccountTipWidget2;
        bar->setContentTextValue(QStringLiteral("Scan to follow"));
        attention = bar->attentionButton();
        close = bar->closeButton();
        tip.reset(bar);
    } else {
        auto *bar = new WeChatServerAccountTipWidget;
        bar->setContentTextValue(QStringLiteral("Scan to follow"));
        attention = bar->attentionButton();
        close = bar->closeButton();
        tip.reset(bar);
    }
    tip->resize(600, 60);
    tip->show();
    QVERIFY(QTest::qWaitForWindowExposed(tip.get()));
    // The follow request goes through the shared signal object, while closing is a signal of the
    // bar itself. The spies are created after the show, so they count only what the click below
    // causes.
    QSignalSpy scan(ImSignalObject::instance(), &ImSignalObject::singalPopupWeChatScanFollow);
    // The string form of the signal is needed because the pointer is a plain QWidget, which has no
    // such member. The name is looked up at run time, so a misspelling would not stop the build.
    QSignalSpy closed(tip.get(), SIGNAL(singalClose()));

    QTest::mouseClick(follow ? attention : close, Qt::LeftButton);
    QCOMPARE(scan.count(), follow ? 1 : 0);
    QCOMPARE(closed.count(), follow ? 0 : 1);
    // Closing only asks: the owner hides the bar.
    QVERIFY(tip->isVisible());
    // The exposure from the show comes first, then the one entry for the click, both with the
    // bar's text.
    QCOMPARE(trackedActions(), (QStringList{QStringLiteral("曝光|Scan to follow"),
                                            (follow ? QStringLiteral("点击") : QStringLiteral("关闭"))
                                                + QStringLiteral("|Scan to follow")}));
}

void TestWeChatTip::actionsOtherThanShowAndFollowCountAsClose_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("tracked");
    // 0 and 1 have their own words; 2, a larger number and a negative one all end as 关闭.
    QTest::newRow("0") << 0 << QStringLiteral("曝光");
    QTest::newRow("1") << 1 << QStringLiteral("点击");
    QTest::newRow("2") << 2 << QStringLiteral("关闭");
    QTest::newRow("7") << 7 << QStringLiteral("关闭");
    QTest::newRow("-1") << -1 << QStringLiteral("关闭");
}

void TestWeChatTip::actionsOtherThanShowAndFollowCountAsClose()
{
    QFETCH(int, action);
    QFETCH(QString, tracked);
    // Neither bar is shown, so no exposure gets into the list and the two direct calls are its
    // only entries.
    WeChatServerAccountTipWidget tip;
    tip.setContentTextValue(QStringLiteral("t"));
    tip.trackAttentionTo(action);
    WeChatServerAccountTipWidget2 tip2;
    tip2.setContentTextValue(QStringLiteral("t2"));
    tip2.trackAttentionTo(action);
    QCOMPARE(trackedActions(), (QStringList{tracked + QStringLiteral("|t"), tracked + QStringLiteral("|t2")}));
}

void TestWeChatTip::secondDesignFitsToItsOwnWidth_data()
{
    QTest::addColumn<int>("overflow");
    QTest::addColumn<bool>("wraps");
    // With a 700 px bar the limit is 700 - 176 = 524 px: a text of 524 stays on one line and one
    // of 525 wraps.
    QTest::newRow("fits exactly") << 0 << false;
    QTest::newRow("one pixel more") << 1 << true;
}

void TestWeChatTip::secondDesignFitsToItsOwnWidth()
{
    QFETCH(int, overflow);
    QFETCH(bool, wraps);

    // The text may use the bar's width less 176 px.
    enum { BarWidth = 700 };
    WeChatServerAccountTipWidget2 tip;
    const QString text = textOfAdvance(tip.textLabel()->font(), BarWidth - 176 + overflow);
    if (text.isEmpty())
        QSKIP("The font offers no text of that advance");
    tip.resize(BarWidth, 46);
    // Makes sure no minimum width stretched the bar, since the expected limit is computed from
    // 700. The cast gives QCOMPARE two values of the same type.
    QCOMPARE(tip.width(), int(BarWidth));
    const int extra = tip.setContentText(text);
    QCOMPARE(tip.textLabel()->wordWrap(), wraps);
    QCOMPARE(extra, wraps ? tip.textLabel()->fontMetrics().height() : 0);
    // A wrapped label is held at the full 524 px; on one line its minimum goes back to 0.
    QCOMPARE(tip.textLabel()->minimumWidth(), wraps ? BarWidth - 176 : 0);
    // Wider, the same text fits on one line.
    tip.resize(BarWidth + 100, 46);
    // At 800 px the limit is 624, so both rows fit. Calling again with the same text has to undo
    // the wrapping of the first call.
    QCOMPARE(tip.setContentText(text), 0);
    QVERIFY(!tip.textLabel()->wordWrap());
}

void TestWeChatTip::iconPaintsItsSvgOnlyWhenSet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("icon.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
               "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>");
    // Closing writes out the buffered data, so the icons load a complete file.
    file.close();

    WeChatServerAccountTipIconWidget icon;
    WeChatServerAccountTipIconWidget2 icon2;
    for (QWidget *widget : {static_cast<QWidget *>(&icon), static_cast<QWidget *>(&icon2)}) {
        // With a translucent background an unpainted pixel keeps alpha 0, which tells "nothing
        // drawn" apart from a painted background.
        widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->resize(20, 20);
        const QImage blank = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(blank.pixel(10, 10)), 0);
    }
    icon.setImage(path);
    icon2.setImage(path);
    for (QWidget *widget : {static_cast<QWidget *>(&icon), static_cast<QWidget *>(&icon2)}) {
        const QImage painted = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // qRgb() gives full alpha, so this asks for opaque red. The corner pixel below shows that
        // the picture fills the widget and is not just drawn around its middle.
        QCOMPARE(painted.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(painted.pixel(0, 19), qRgb(255, 0, 0));
    }
}

// Pictures for people, with the English words: both designs, one short and one long text.
void TestWeChatTip::screenshots()
{
    // Skips before the catalogue is installed, so a skipped run leaves no translation behind for
    // other tests.
    if (NuvTest::screenshotFolder().isEmpty())
        QSKIP("NUVCOURSE_SCREENSHOTS is not set");
    QVERIFY(NuvTest::installCatalogue());

    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    // A light grey page makes the edges of the bars visible in the picture.
    palette.setColor(QPalette::Window, QColor(0xF2, 0xF4, 0xF7));
    page.setPalette(palette);
    auto *layout = new QVBoxLayout(&page);
    auto *shortTip = new WeChatServerAccountTipWidget(&page);
    shortTip->setContentTextValue(QStringLiteral("Follow our service account to get lesson reminders."));
    auto *longTip = new WeChatServerAccountTipWidget(&page);
    longTip->setContentTextValue(QStringLiteral(
        "Follow our service account and you will be told before each lesson starts, when homework is set, "
        "when a report is ready and when a replay can be watched, so that you never miss a class again."));
    auto *tip2 = new WeChatServerAccountTipWidget2(&page);
    tip2->setContentTextValue(QStringLiteral("Follow our service account to get lesson reminders."));
    layout->addWidget(shortTip);
    layout->addWidget(longTip);
    layout->addWidget(tip2);
    layout->addStretch(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Once fitted the bars need less than the unfitted texts asked for at the first show.
    page.resize(760, 200);
    QCoreApplication::processEvents();
    NuvTest::saveScreenshot(&page, QStringLiteral("wechatserveraccounttips"));
    NuvTest::removeCatalogue();
}

NUV_TEST_MAIN(TestWeChatTip)

#include "tst_wechattip.moc"
