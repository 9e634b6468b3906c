/*
 * Checks the hint popups of a lesson card, the playback popup, the report popup and the
 * free-standing arrow tip, by their texts, geometry and painted pixels. The two card popups share
 * the base NuvPointHandleWidget, so most tests run once for each kind through small helpers that
 * hide which class they hold. A popup is made as a child of a parent in one plain colour; popup()
 * takes a point in that parent's coordinates, and a grab of the parent then shows where the
 * pointer and the box cover it. Tests that compare text depend on whether the catalogue is
 * installed, so those that install it also remove it.
 */
#include "coursearrowwidget/coursearrowwidget.h"
#include "lessoncardpopupwidget/lessoncardpopuparrowinterwidget.h"
#include "lessoncardpopupwidget/lessoncardpopuparrowwidget.h"
#include "lessoncardpopupwidget/lessonreportpopupinterwidget.h"
#include "lessoncardpopupwidget/lessonreportpopupwidget.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// Travels through the data tables as an int and is cast back in the tests.
enum PopupKind { PlaybackPopup, ReportPopup };

const QColor kParentColor(0x30, 0x70, 0xB0);
// The colour expected of the arrow tip's bubble. Its grey value is 35, far from the white of the
// text, which lets the paint test tell the two apart by brightness.
const QRgb kBubble = qRgb(0x23, 0x23, 0x23);

// A shown parent painted in one colour, so that what a child popup paints stands out.
std::unique_ptr<QWidget> makeParent()
{
    // The caller holds the parent, and with it the popups made on it, so it has to outlive each
    // use of a popup. The popups are its Qt children and are not deleted separately.
    auto parent = std::make_unique<QWidget>();
    // Without this a plain QWidget need not paint its palette colour, and isBackground would have
    // nothing definite to compare with.
    parent->setAutoFillBackground(true);
    QPalette palette = parent->palette();
    palette.setColor(QPalette::Window, kParentColor);
    parent->setPalette(palette);
    parent->resize(600, 400);
    parent->show();
    return parent;
}

NuvPointHandleWidget *makePopup(PopupKind kind, QWidget *parent)
{
    // Any kind other than PlaybackPopup gives the report popup. The result belongs to the parent.
    if (kind == PlaybackPopup)
        return new LessonCardPopupArrowWidget(parent);
    return new LessonReportPopupWidget(parent);
}

void setProgress(NuvPointHandleWidget *popup, int value)
{
    // The base class is tried for the playback popup first, and what is left is taken as a report
    // popup without a check. A third kind needs its own branch here and in the two helpers below.
    if (auto *playback = qobject_cast<LessonCardPopupArrowWidget *>(popup))
        playback->setProgress(value);
    else
        qobject_cast<LessonReportPopupWidget *>(popup)->setProgress(value);
}

QProgressBar *progressBarOf(NuvPointHandleWidget *popup)
{
    if (auto *playback = qobject_cast<LessonCardPopupArrowWidget *>(popup))
        return playback->interWidget()->progressBar();
    return qobject_cast<LessonReportPopupWidget *>(popup)->interWidget()->progressBar();
}

QLabel *expectedTimeLabelOf(NuvPointHandleWidget *popup)
{
    if (auto *playback = qobject_cast<LessonCardPopupArrowWidget *>(popup))
        return playback->interWidget()->expectedTimeLabel();
    return qobject_cast<LessonReportPopupWidget *>(popup)->interWidget()->expectedTimeLabel();
}

// A text whose advance at the tip's font is exactly the width, or empty when the font has none.
QString textOfAdvance(const QFont &font, int width)
{
    // The search tries n letters of one sort followed by m of another, at most 8 * 8 * 40 * 6 =
    // 15360 texts, and returns the first that fits. If an x is 7 pixels wide, a width of 84 gives
    // twelve of them.
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("xnmio0ae");
    for (const QChar a : letters) {
        for (const QChar b : letters) {
            for (int n = 0; n < 40; ++n) {
                for (int m = 0; m < 6; ++m) {
                    const QString text = QString(n, a) + QString(m, b);
                    // An exact match is needed, because the tests compare the tip's width to the
                    // pixel.
                    if (metrics.horizontalAdvance(text) == width)
                        return text;
                }
            }
        }
    }
    // Empty means that no text was found, and callers skip the test then, since the outcome
    // depends on the fonts of the machine.
    return QString();
}

// Counts the presses that reach it.
class PressCountingWidget : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // The base class leaves the press unaccepted, so counting does not change where it goes
        // next.
        QWidget::mousePressEvent(event);
    }
};

bool isBackground(QRgb pixel)
{
    // Building a QColor from a QRgb drops the alpha, so this suits pixels of an opaque parent and
    // not those of the see-through tip.
    return QColor(pixel) == kParentColor;
}

} // namespace

class TestLessonPopups : public QObject
{
    Q_OBJECT

private slots:
    void arrowTipSizesAndPlacesTheBubble_data();
    void arrowTipSizesAndPlacesTheBubble();
    void arrowTipPaintsBubbleTextAndTip();
    void popupsStartAtHalfWithEmptyLabels_data();
    void popupsStartAtHalfWithEmptyLabels();
    void popupsShowTheExpectedMinutes_data();
    void popupsShowTheExpectedMinutes();
    void popupsReadAsEnglish_data();
    void popupsReadAsEnglish();
    void playbackPopupSwitchesPageAndBox_data();
    void playbackPopupSwitchesPageAndBox();
    void reportPopupBoxStaysFixed();
    void popupPointsAtThePointOverItsParent_data();
    void popupPointsAtThePointOverItsParent();
    void hideSignalComesOnceAfterTheLastPopup_data();
    void hideSignalComesOnceAfterTheLastPopup();
    void pointerBoxAboveThePoint();
    void pressesBesideThePointerReachTheParent();
    void screenshots();
};

void TestLessonPopups::arrowTipSizesAndPlacesTheBubble_data()
{
    // The width is the text's advance plus 16 and the height is 44. The tip is centred over the
    // point with its bottom at the point: for an advance of 84, 84 + 16 = 100, x = 500 - 50 and y
    // = 300 - 44.
    QTest::addColumn<int>("advance");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("empty text") << 0 << QPoint(200, 100) << QSize(16, 44) << QPoint(192, 56);
    QTest::newRow("advance 84") << 84 << QPoint(500, 300) << QSize(100, 44) << QPoint(450, 256);
    // Half of 101 is rounded down to 50, so the left edge stays where it is for a width of 100 and
    // the extra pixel goes to the right.
    QTest::newRow("odd width") << 85 << QPoint(500, 300) << QSize(101, 44) << QPoint(450, 256);
}

void TestLessonPopups::arrowTipSizesAndPlacesTheBubble()
{
    QFETCH(int, advance);
    QFETCH(QPoint, point);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeft);

    CourseArrowWidget tip;
    QFont font = tip.font();
    // The text is measured at the size the tip writes with; another size here would give a text of
    // a different width from the one expected.
    font.setPixelSize(14);
    // A width of 0 is the row with the empty text and needs no search, so an empty result means
    // "not found" for the other rows alone.
    const QString text = advance == 0 ? QString() : textOfAdvance(font, advance);
    if (advance != 0 && text.isEmpty())
        QSKIP("The font offers no text of that advance");

    tip.showTextAt(point, text);
    QVERIFY(tip.isVisible());
    // As a window of its own the tip is placed in screen coordinates, unlike the card popups,
    // which are placed inside their parent.
    QVERIFY(tip.isWindow());
    QCOMPARE(tip.size(), size);
    QCOMPARE(tip.pos(), topLeft);

    // Shown again elsewhere, the same instance moves.
    tip.showTextAt(point + QPoint(10, 20), text);
    QCOMPARE(tip.pos(), topLeft + QPoint(10, 20));
    tip.hide();
    QVERIFY(!tip.isVisible());
}

void TestLessonPopups::arrowTipPaintsBubbleTextAndTip()
{
    CourseArrowWidget tip;
    QFont font = tip.font();
    font.setPixelSize(14);
    const QString text = textOfAdvance(font, 84);
    if (text.isEmpty())
        QSKIP("The font offers no text of that advance");
    tip.showTextAt(QPoint(500, 300), text);
    // Converted to a format with alpha, since the checks below tell painted pixels from
    // see-through ones.
    const QImage image = tip.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The pixel positions below hold for this size alone, so a wrong size stops the test here.
    QCOMPARE(image.size(), QSize(100, 44));

    // The bubble covers rows 0 to 31 in #232323, away from its rounded corners.
    QCOMPARE(image.pixel(2, 16), kBubble);
    QCOMPARE(image.pixel(90, 31), kBubble);
    // The arrow: its top edge on row 31, its tip at (49, 35), nothing left or right of the tip.
    QCOMPARE(image.pixel(49, 32), kBubble);
    // The tip is a single smoothed pixel, so it need not be fully opaque; more than half counts as
    // painted.
    QVERIFY2(qAlpha(image.pixel(49, 35)) > 128, "the arrow's tip is painted");
    QCOMPARE(qAlpha(image.pixel(43, 33)), 0);
    QCOMPARE(qAlpha(image.pixel(55, 33)), 0);
    // Rows 36 to 43 stay transparent: the tip is 9 px above the point.
    for (int y = 36; y < 44; ++y) {
        for (int x = 0; x < 100; ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
    // The text is white inside the bubble.
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 100; ++x)
            white += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    }
    QVERIFY2(white > 20, "white text inside the bubble");
}

void TestLessonPopups::popupsStartAtHalfWithEmptyLabels_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("playback") << int(PlaybackPopup);
    QTest::newRow("report") << int(ReportPopup);
}

// Fixes the state before the first setProgress: the bar already stands at 50, while the labels
// stay empty, so 50 is a start value and not a reported one.
void TestLessonPopups::popupsStartAtHalfWithEmptyLabels()
{
    QFETCH(int, kind);
    auto parent = makeParent();
    NuvPointHandleWidget *popup = makePopup(PopupKind(kind), parent.get());
    // The popup is part of its parent and not a window, which is why popup() works in the parent's
    // coordinates and a grab of the parent includes it.
    QVERIFY(!popup->isWindow());
    QVERIFY(!popup->isVisible());
    QCOMPARE(progressBarOf(popup)->value(), 50);
    QCOMPARE(expectedTimeLabelOf(popup)->text(), QString());
    if (auto *playback = qobject_cast<LessonCardPopupArrowWidget *>(popup))
        QCOMPARE(playback->interWidget()->progressTextLabel()->text(), QString());
}

void TestLessonPopups::popupsShowTheExpectedMinutes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("minutes");

    // The minutes are 60 * (100 - value) / 100: a value of 33 leaves 67 % of an hour, 40.2
    // minutes. A whole number is written without a decimal, "30" and not "30.0".
    const struct { int value; const char *minutes; } rows[] = {
        {0, "60"}, {1, "59.4"}, {33, "40.2"}, {50, "30"}, {100, "0"}};
    for (const auto &row : rows) {
        QTest::addRow("playback %d", row.value) << int(PlaybackPopup) << row.value << QString(row.minutes);
        QTest::addRow("report %d", row.value) << int(ReportPopup) << row.value << QString(row.minutes);
    }
}

void TestLessonPopups::popupsShowTheExpectedMinutes()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, minutes);

    auto parent = makeParent();
    NuvPointHandleWidget *popup = makePopup(PopupKind(kind), parent.get());
    setProgress(popup, value);
    // Without a catalogue the ids stand for themselves: no blank between the three parts.
    QCOMPARE(expectedTimeLabelOf(popup)->text(), "ID_LessonCard_ExpectedToTake" + minutes + "ID_minute");
    QCOMPARE(progressBarOf(popup)->value(), value);
    if (auto *playback = qobject_cast<LessonCardPopupArrowWidget *>(popup))
        QCOMPARE(playback->interWidget()->progressTextLabel()->text(),
                 QStringLiteral("ID_LessonCard_PlaybackVideoProgress%1%").arg(value));
}

void TestLessonPopups::popupsReadAsEnglish_data()
{
    // transcoding matters for the playback popup alone, which has two pages. An empty title tells
    // the test to read the one-line page.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("transcoding");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("title");   // of the page shown; empty for the one-line page
    QTest::addColumn<QString>("line");    // the expected time, or the one line

    // The report's title is the source text that the popup translates in its own context.
    QTest::newRow("report done") << int(ReportPopup) << false << 100 << "report data in progress ..."
                                 << "Time left: 0 min";
    QTest::newRow("report half") << int(ReportPopup) << false << 50 << "report data in progress ..."
                                 << "Time left: 30 min";
    QTest::newRow("playback transcoding") << int(PlaybackPopup) << true << 33 << "The video is being processed"
                                          << "Time left: 40.2 min";
    QTest::newRow("playback watched") << int(PlaybackPopup) << false << 67 << QString() << "Watched: 67%";
}

// With the English catalogue the popups' lines read as sentences.
void TestLessonPopups::popupsReadAsEnglish()
{
    QFETCH(int, kind);
    QFETCH(bool, transcoding);
    QFETCH(int, value);
    QFETCH(QString, title);
    QFETCH(QString, line);

    // Installed before the popup is built, so that texts set in its constructor are translated
    // too.
    QVERIFY(NuvTest::installCatalogue());
    auto parent = makeParent();
    NuvPointHandleWidget *popup = makePopup(PopupKind(kind), parent.get());
    if (auto *playback = qobject_cast<LessonCardPopupArrowWidget *>(popup))
        playback->setProgressVisible(transcoding);
    setProgress(popup, value);
    if (title.isEmpty()) {
        // The cast needs no check, since the one row without a title is a playback row.
        QCOMPARE(qobject_cast<LessonCardPopupArrowWidget *>(popup)->interWidget()->progressTextLabel()->text(), line);
    } else {
        // The search starts at the parent of the time label, so the title found is one that
        // belongs with that label.
        QCOMPARE(expectedTimeLabelOf(popup)->parentWidget()->findChild<QLabel *>(QStringLiteral("label_title"))->text(),
                 title);
        QCOMPARE(expectedTimeLabelOf(popup)->text(), line);
    }
    // The catalogue acts on the whole process, so it is removed for the tests that expect bare
    // ids.
    NuvTest::removeCatalogue();
}

void TestLessonPopups::playbackPopupSwitchesPageAndBox_data()
{
    QTest::addColumn<bool>("transcoding");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("page");

    // The page with title and expected time needs 80 pixels of height, the page with one line just
    // 40; the width stays 218.
    QTest::newRow("transcoding") << true << QSize(218, 80) << int(LessonCardPopupArrowInterWidget::TranscodingPage);
    QTest::newRow("progress only") << false << QSize(218, 40) << int(LessonCardPopupArrowInterWidget::ProgressPage);
}

void TestLessonPopups::playbackPopupSwitchesPageAndBox()
{
    QFETCH(bool, transcoding);
    QFETCH(QSize, box);
    QFETCH(int, page);

    auto parent = makeParent();
    auto *popup = new LessonCardPopupArrowWidget(parent.get());
    // A new popup has the size of the taller page, the state that setProgressVisible(true) also
    // gives.
    QCOMPARE(popup->centerWidget()->size(), QSize(218, 80)); // until told otherwise

    // Switch away first, so that the row's value is really set by the call.
    popup->setProgressVisible(!transcoding);
    popup->setProgressVisible(transcoding);
    popup->setProgress(40);
    // Sizes are read after popup(), and the page has to be on screen for isVisible to be true.
    popup->popup(QPoint(300, 100));
    QCOMPARE(popup->centerWidget()->size(), box);
    QCOMPARE(popup->interWidget()->pageStack()->currentIndex(), page);
    QCOMPARE(popup->interWidget()->pageStack()->currentWidget()->isVisible(), true);
}

// The report popup has a single page, so neither the progress nor a moved pointer may change the
// size of its centre.
void TestLessonPopups::reportPopupBoxStaysFixed()
{
    auto parent = makeParent();
    auto *popup = new LessonReportPopupWidget(parent.get());
    popup->setProgress(20);
    popup->setCutHeadYPos(popup->width() - 80);
    popup->popup(QPoint(400, 120));
    QCOMPARE(popup->centerWidget()->size(), QSize(218, 75));
}

void TestLessonPopups::popupPointsAtThePointOverItsParent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("point");
    // How far the box reaches right of the point.
    QTest::addColumn<int>("rightOfPoint");

    // The playback popup's pointer is at its box's centre.
    QTest::newRow("playback") << int(PlaybackPopup) << QPoint(300, 100) << (220 - 110 - 1);
    // The report popup's pointer is where its owner puts it: 80 px from the box's right end.
    QTest::newRow("report") << int(ReportPopup) << QPoint(450, 150) << (80 - 1);
}

void TestLessonPopups::popupPointsAtThePointOverItsParent()
{
    QFETCH(int, kind);
    QFETCH(QPoint, point);
    QFETCH(int, rightOfPoint);

    auto parent = makeParent();
    NuvPointHandleWidget *popup = makePopup(PopupKind(kind), parent.get());
    // In spite of its name, setCutHeadYPos sets how far along the top edge the pointer sits. It
    // comes before popup(), which places the box so that the pointer meets the point: 80 pixels
    // from the end at x = 450 puts the right edge at 529.
    if (kind == ReportPopup)
        popup->setCutHeadYPos(popup->width() - 80);
    popup->popup(point);
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->isWindow());

    const QRect box = popup->geometry();
    QCOMPARE(box.right() - point.x(), rightOfPoint);
    QCOMPARE(box.top(), point.y()); // below the point, the pointer on top

    // The grab covers the parent and its children from (0, 0), so the popup's geometry and the
    // point serve as pixel positions without conversion.
    const QImage image = parent->grab().toImage();
    // The pointer's tip touches the point; beside the pointer the parent shows through.
    QVERIFY(!isBackground(image.pixel(point)));
    QCOMPARE(QColor(image.pixel(point + QPoint(0, 4))), QColor(Qt::white));
    // Two rows below its tip the pointer is still narrower than 9 pixels to either side. A box
    // painted as a full rectangle would fail here.
    QVERIFY(isBackground(image.pixel(point + QPoint(-9, 2))));
    QVERIFY(isBackground(image.pixel(point + QPoint(9, 2))));
    // The box itself is white below the pointer, and the parent is untouched above the point.
    QCOMPARE(QColor(image.pixel(box.left() + 5, box.top() + 12)), QColor(Qt::white));
    QVERIFY(isBackground(image.pixel(point - QPoint(0, 2))));
}

void TestLessonPopups::hideSignalComesOnceAfterTheLastPopup_data()
{
    // The same two rows, one for each kind, are wanted here.
    popupsStartAtHalfWithEmptyLabels_data();
}

// Each popup() has to start the wait anew. Three calls a second apart must give one signal, about
// three seconds after the last; a timer started by the second call would fire about two seconds
// after it.
void TestLessonPopups::hideSignalComesOnceAfterTheLastPopup()
{
    QFETCH(int, kind);
    auto parent = makeParent();
    NuvPointHandleWidget *popup = makePopup(PopupKind(kind), parent.get());
    QSignalSpy hide(popup, SIGNAL(signal_hide()));

    QElapsedTimer clock;
    clock.start();
    popup->popup(QPoint(300, 100));
    QTest::qWait(1000);
    popup->popup(QPoint(320, 100));
    QTest::qWait(1000);
    popup->popup(QPoint(340, 100));
    // Time is measured from the last call; the waits before it may run longer than asked without
    // spoiling the result.
    const qint64 lastPopup = clock.elapsed();

    QVERIFY(hide.wait(5000));
    // A coarse timer may fire up to 5 % early; an earlier popup would have fired 1000 ms sooner.
    const qint64 after = clock.elapsed() - lastPopup;
    QVERIFY2(after >= 2800 && after < 3800, qPrintable(QString::number(after)));
    // The popup never hides itself: that is the owner's call.
    QVERIFY(popup->isVisible());
    // Longer than the three-second wait, so a second timer still running would fire within it and
    // raise the count.
    QTest::qWait(3300);
    QCOMPARE(hide.count(), 1);
}

void TestLessonPopups::pointerBoxAboveThePoint()
{
    auto parent = makeParent();
    auto *box = new NuvPointHandleWidget(parent.get(), true);
    // Without the popup flag the box is no window any more but a child, which makes popup() use
    // the parent's coordinates and lets the grab below include it. Changing the flags hides a
    // widget, so this comes before popup().
    box->setWindowFlags(box->windowFlags() & ~(Qt::Popup | Qt::FramelessWindowHint));
    auto *content = new QLabel(QStringLiteral("content"));
    box->setCenterWidget(content);
    box->setCenterWidgetSize(120, 30);
    // AlignTop puts the box above the point, and AlignLeft puts the pointer near its left end. The
    // tip then lies on the bottom edge, PointerEndOffset pixels in from the left.
    box->setCurrentAlignment(Qt::AlignTop | Qt::AlignLeft);
    box->popup(QPoint(200, 200));

    // Above the point, the pointer on the bottom edge near the left end.
    QCOMPARE(box->geometry().bottom(), 200);
    QCOMPARE(box->geometry().left(), 200 - int(NuvPointHandleWidget::PointerEndOffset));
    QCOMPARE(content->size(), QSize(120, 30));
    const QImage image = parent->grab().toImage();
    QVERIFY(!isBackground(image.pixel(200, 200)));
    // Four rows above the tip is inside the pointer and must be white; two rows below it, on the
    // next line, is the parent.
    QCOMPARE(QColor(image.pixel(200, 196)), QColor(Qt::white));
    QVERIFY(isBackground(image.pixel(200, 202)));
}

void TestLessonPopups::pressesBesideThePointerReachTheParent()
{
    // Declared before the popup, which it owns and deletes. It counts the presses that the popup
    // passes on.
    PressCountingWidget parent;
    parent.resize(600, 400);
    parent.show();
    auto *popup = new LessonCardPopupArrowWidget(&parent);
    popup->popup(QPoint(300, 100));

    // Beside the pointer the box is see-through, and so are its presses.
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, popup->pointerTip() + QPoint(-20, 2));
    QCOMPARE(parent.presses, 1);
    // A press on the box itself stays with the box.
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(5, 20));
    // The count stays at 1 from the press before: a second one would mean that a click on the box
    // also works on what lies under it.
    QCOMPARE(parent.presses, 1);
}

// Pictures for people, with the English words.
void TestLessonPopups::screenshots()
{
    // The pictures are for looking at and nothing in them is compared, so a normal run skips the
    // test.
    if (NuvTest::screenshotFolder().isEmpty())
        QSKIP("NUVCOURSE_SCREENSHOTS is not set");
    QVERIFY(NuvTest::installCatalogue());

    CourseArrowWidget tip;
    tip.showTextAt(QPoint(300, 300), qtTrId("ID_LessonCard_PlaybackVideoProgress") + QStringLiteral("40%"));
    NuvTest::saveScreenshot(&tip, QStringLiteral("coursearrowwidget"));

    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0xF2, 0xF4, 0xF7));
    parent.setPalette(palette);
    parent.resize(760, 260);
    parent.show();
    // The three popups share one picture, so their points are spread out: a 220-pixel box at x =
    // 130 runs from 20 to 239, and the next at x = 380 from 270 to 489.
    auto *transcoding = new LessonCardPopupArrowWidget(&parent);
    transcoding->setProgressVisible(true);
    transcoding->setProgress(33);
    transcoding->popup(QPoint(130, 20));
    auto *progress = new LessonCardPopupArrowWidget(&parent);
    progress->setProgressVisible(false);
    progress->setProgress(67);
    progress->popup(QPoint(380, 20));
    auto *report = new LessonReportPopupWidget(&parent);
    report->setProgress(50);
    // The same pointer place as in the report tests above, 80 pixels from the right end, so the
    // picture shows the layout they check.
    report->setCutHeadYPos(report->width() - 80);
    report->popup(QPoint(640, 130));
    NuvTest::saveScreenshot(&parent, QStringLiteral("lessoncardpopups"));
    NuvTest::removeCatalogue();
}

NUV_TEST_MAIN(TestLessonPopups)

#include "tst_lessonpopups.moc"
