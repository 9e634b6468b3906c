/*
 * Tests widgets that several parts of the editor share: the course cover, the SVG picture with its
 * progress line, and the button made of an icon and a text. Most checks compare grabbed images,
 * either with a reference built by the helpers below or with a grab of the same widget in another
 * state. Click tests go through a real window and probe pixels on both sides of each edge. The
 * progress tests turn the bottom rows of the picture into one darkness value per column, which
 * gives the length of the line in pixels.
 */
#include "lessoneditbase/cinterbutton.h"
#include "lessoneditbase/courseimagewidget.h"
#include "lessoneditbase/csvgrenderwidget.h"
#include "NuvUtils/globalstyle.h"
#include "support/nuvtest.h"

#include "paintcounter.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

const char kDefaultCover[] = ":/common/images/common/default_public_avatar.png";

QPixmap filledPixmap(const QColor &color, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// QImage comparison also depends on the pixel format, so both this image and the reference below
// are converted to the same one.
QImage shownImage(const QLabel &label)
{
    return label.pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Builds the expected picture in the way the cover has to: scaled to a width of 30, with the
// height following the proportions. The smooth scaling matters, since a faster mode would give
// other pixels and break the exact comparison.
QImage defaultCoverAtWidth30()
{
    return QPixmap(QString::fromLatin1(kDefaultCover))
        .scaledToWidth(30, Qt::SmoothTransformation)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Weighted grey value from 0 for black to 255 for white.
int lightness(QRgb rgb)
{
    return qGray(rgb);
}

// Columns of the progress line: how dark each column of the bottom rows is against the
// background, for a widget painted by grab().
QVector<int> darknessOfBottomRows(const QImage &image, const QImage &background)
{
    // Sums the darkening over the bottom six rows, which are rows 14 to 19 for a height of 20.
    // Pixels lighter than the background count as 0, so they cannot hide darker ones in the same
    // column. Both images must have the same size.
    QVector<int> darkness(image.width(), 0);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = image.height() - 6; y < image.height(); ++y)
            darkness[x] += qMax(0, lightness(background.pixel(x, y)) - lightness(image.pixel(x, y)));
    }
    return darkness;
}

// Counts strictly greater values; a column exactly at the threshold is left out.
int countAbove(const QVector<int> &values, int threshold)
{
    return int(std::count_if(values.cbegin(), values.cend(), [threshold](int v) { return v > threshold; }));
}

// Also accepts points outside the widget, which the edge rows need to hit the window right beside
// it.
QPoint inWindow(QWidget *widget, const QPoint &local)
{
    return widget->mapTo(widget->window(), local);
}

} // namespace

class TestSharedEditWidgets : public QObject
{
    Q_OBJECT

private slots:
    void coverFallsBackToTheDefaultPicture();
    void coverReportsLeftPressesOnly_data();
    void coverReportsLeftPressesOnly();
    void svgFillsTheWholeWidget();
    void svgThatDoesNotLoadLeavesItBlank();
    void progressFillsItsShareOfTheTrack_data();
    void progressFillsItsShareOfTheTrack();
    void progressLineFollowsTheMouseAtTheNextPaint();
    void svgReportsPresses();
    void interButtonLaysOutIconAndText();
    void interButtonClicksWithinItsEdges_data();
    void interButtonClicksWithinItsEdges();
    void screenshots();
};

// Walks one cover through its states and checks two things separately after each step: the picture
// shown and the real cover stored. Only a picture that is not null and not marked as default may
// replace the stored one.
void TestSharedEditWidgets::coverFallsBackToTheDefaultPicture()
{
    CourseImageWidget cover;
    QVERIFY(!QPixmap(QString::fromLatin1(kDefaultCover)).isNull());
    QCOMPARE(shownImage(cover), defaultCoverAtWidth30());
    QVERIFY(cover.coverPixmap().isNull());
    QCOMPARE(cover.styleSheet(), QString("background-color: rgba(255,255,255,1);border-radius:3px;border:none;"));

    const QPixmap real = filledPixmap(Qt::red, QSize(60, 40));
    cover.setCoverPixmap(real, false);
    // 60 by 40 scaled to a width of 30 gives 30 by 20. coverPixmap() still returns the picture in
    // its original size.
    QCOMPARE(cover.pixmap(Qt::ReturnByValue).size(), QSize(30, 20));
    QCOMPARE(shownImage(cover).pixelColor(15, 10), QColor(Qt::red));
    QCOMPARE(cover.coverPixmap().toImage(), real.toImage());

    // A null picture shows the default one, and the real cover stays stored.
    cover.setCoverPixmap(QPixmap(), false);
    QCOMPARE(shownImage(cover), defaultCoverAtWidth30());
    QCOMPARE(cover.coverPixmap().toImage(), real.toImage());

    // A default picture is shown but not stored.
    cover.setCoverPixmap(filledPixmap(Qt::blue, QSize(90, 90)), true);
    // 90 by 90 becomes 30 by 30. The shown picture is now blue while the stored one is still red.
    QCOMPARE(cover.pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
    QCOMPARE(shownImage(cover).pixelColor(15, 15), QColor(Qt::blue));
    QCOMPARE(cover.coverPixmap().toImage(), real.toImage());

    // Replaces the blue picture with the built-in one and again leaves the stored cover alone.
    cover.showDefaultCover();
    QCOMPARE(shownImage(cover), defaultCoverAtWidth30());
    QCOMPARE(cover.coverPixmap().toImage(), real.toImage());
}

// The cover is 30 by 30, so 0 and 29 are its outermost pixels, while x 30 and y -1 already belong
// to the window around it.
void TestSharedEditWidgets::coverReportsLeftPressesOnly_data()
{
    QTest::addColumn<int>("buttonCode");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << int(Qt::LeftButton) << true << QPoint(15, 15) << 1;
    QTest::newRow("left, top-left pixel") << int(Qt::LeftButton) << true << QPoint(0, 0) << 1;
    QTest::newRow("left, bottom-right pixel") << int(Qt::LeftButton) << true << QPoint(29, 29) << 1;
    QTest::newRow("left, one pixel right of it") << int(Qt::LeftButton) << true << QPoint(30, 15) << 0;
    QTest::newRow("left, one pixel above it") << int(Qt::LeftButton) << true << QPoint(15, -1) << 0;
    QTest::newRow("right") << int(Qt::RightButton) << true << QPoint(15, 15) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << true << QPoint(15, 15) << 0;
    QTest::newRow("left on a disabled cover") << int(Qt::LeftButton) << false << QPoint(15, 15) << 0;
}

// Sends press and release through the window, so a point outside the cover goes to the window
// instead. With the cover at (10, 10), the point (30, 15) becomes (40, 25) there.
void TestSharedEditWidgets::coverReportsLeftPressesOnly()
{
    QFETCH(int, buttonCode);
    QFETCH(bool, enabled);
    QFETCH(QPoint, point);
    QFETCH(int, clicks);
    const auto button = Qt::MouseButton(buttonCode);
    QWidget window;
    window.resize(100, 100);
    auto *cover = new CourseImageWidget(&window);
    cover->setGeometry(10, 10, 30, 30);
    cover->setEnabled(enabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(cover, &CourseImageWidget::click);

    QTest::mousePress(window.windowHandle(), button, {}, inWindow(cover, point));
    QTest::mouseRelease(window.windowHandle(), button, {}, inWindow(cover, point));
    QCOMPARE(clicked.count(), clicks);
}

// The widget is 100 by 40, so the top-left quarter ends at x 50 and y 20. The samples lie about 3
// pixels on either side of those edges, which shows that the picture is stretched in both
// directions while leaving room for soft edges.
void TestSharedEditWidgets::svgFillsTheWholeWidget()
{
    CSvgRenderWidget svg;
    svg.resize(100, 40);
    QVERIFY(svg.load(":/editwidgets/pictures/lefthalf.svg"));
    const QImage image = svg.grab().toImage();
    // The picture's top-left quarter, stretched to the widget.
    const QColor blue("#1060e0");
    QCOMPARE(image.pixelColor(2, 2), blue);
    QCOMPARE(image.pixelColor(47, 17), blue);
    QVERIFY(image.pixelColor(53, 17) != blue);
    QVERIFY(image.pixelColor(47, 23) != blue);
}

// A failed load() must return false and leave the widget looking as it did before any picture was
// loaded.
void TestSharedEditWidgets::svgThatDoesNotLoadLeavesItBlank()
{
    CSvgRenderWidget svg;
    svg.resize(40, 40);
    const QImage blank = svg.grab().toImage();
    // Announced before load(), because the warning is issued during that call.
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot open file"));
    QVERIFY(!svg.load(":/editwidgets/pictures/missing.svg"));
    QCOMPARE(svg.grab().toImage(), blank);
}

// filledColumns is the expected length of the dark part in pixels, which equals the percentage on
// a track of 100 pixels. -1 means that nothing at all may be painted, unlike 0, where the faint
// track is still visible.
void TestSharedEditWidgets::progressFillsItsShareOfTheTrack_data()
{
    QTest::addColumn<bool>("showProgress");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("filledColumns");
    QTest::newRow("nothing done: the faint track only") << true << 0 << 0;
    QTest::newRow("a quarter") << true << 25 << 25;
    QTest::newRow("half") << true << 50 << 50;
    QTest::newRow("all") << true << 100 << 100;
    QTest::newRow("line off") << false << 50 << -1;
    QTest::newRow("line off, nothing done") << false << 0 << -1;
}

// Measures the line by comparing grabs with and without it. First the empty track gives the full
// length, then the row's progress gives the filled part.
void TestSharedEditWidgets::progressFillsItsShareOfTheTrack()
{
    QFETCH(bool, showProgress);
    QFETCH(int, progress);
    QFETCH(int, filledColumns);
    CSvgRenderWidget svg;
    // The track is the width minus 4, so 104 pixels make it 100 long and one percent equals one
    // column.
    svg.resize(104, 20);
    QPalette palette = svg.palette();
    // A white background gives the line the strongest contrast, which the darkness thresholds
    // depend on.
    palette.setColor(QPalette::Window, Qt::white);
    svg.setPalette(palette);
    QVERIFY(svg.load(":/editwidgets/pictures/empty.svg"));
    // Grabbed before the line is switched on, as the reference for every darkness value below.
    const QImage background = svg.grab().toImage();

    // The track's length, measured with nothing done.
    svg.setShowProgress(true);
    // The threshold of 20 is low enough to count the faint track; the 120 used further down lets
    // only the filled part through.
    const int track = countAbove(darknessOfBottomRows(svg.grab().toImage(), background), 20);

    svg.setShowProgress(showProgress);
    svg.setProgress(progress);
    const QImage image = svg.grab().toImage();
    const QVector<int> darkness = darknessOfBottomRows(image, background);
    // Columns that the line covers fully: the filled part is dark, the track faint (opacity 0.2);
    // the round caps only half cover the columns at the ends.
    const int filled = countAbove(darkness, 120);

    // With the line off the grab must equal the background exactly. The checks below need a
    // visible track, so the test ends here.
    if (filledColumns < 0) {
        QCOMPARE(image, background);
        return;
    }
    // The track runs from x 2 to x 102 (the widget width minus 2), 3 pixels above the bottom.
    QCOMPARE(track, 100);
    QCOMPARE(darkness.at(0), 0);
    QCOMPARE(darkness.at(103), 0);
    QVERIFY(darkness.at(2) > 20 && darkness.at(101) > 20);
    // One column of tolerance allows for the round caps at the ends.
    QVERIFY2(qAbs(filled - filledColumns) <= 1, qPrintable(QString::number(filled)));
    QVERIFY2(qAbs(double(filled) / track - progress / 100.0) <= 0.01,
             qPrintable(QString::number(double(filled) / track)));
    // For 25 percent the dark columns run from 2 to 26: column 1 + 25 must be dark and column 3 +
    // 25 faint again. Column 27 is not checked, since the cap may cover part of it. At 100 percent
    // there is no faint part left to check.
    if (filled > 0) {
        // Filled from the left end of the track.
        QVERIFY(darkness.at(2) > 120);
        QVERIFY(darkness.at(1 + filledColumns) > 120);
        if (filledColumns < 100)
            QVERIFY(darkness.at(3 + filledColumns) <= 120);
    }
    // Row 14, the topmost of the six rows, must stay untouched: the line is thin and keeps to the
    // rows around 17.
    const QRgb above = image.pixel(50, image.height() - 6);
    QCOMPARE(above, background.pixel(50, image.height() - 6));
}

// Entering and leaving change the colour of the line, but the widget asks for no repaint of its
// own; the new colour appears whenever it is painted next. The test therefore checks that no paint
// follows the event and then forces one with grab().
void TestSharedEditWidgets::progressLineFollowsTheMouseAtTheNextPaint()
{
    QWidget window;
    window.resize(200, 60);
    auto *svg = new CSvgRenderWidget(&window);
    svg->setGeometry(10, 10, 104, 20);
    QVERIFY(svg->load(":/editwidgets/pictures/empty.svg"));
    svg->setShowProgress(true);
    svg->setProgress(100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy entered(svg, &CSvgRenderWidget::signalMouseEntered);
    QSignalSpy left(svg, &CSvgRenderWidget::signalMouseLeaved);

    // For a height of 20 these are rows 16 and 17. The darker of the two is taken, so the result
    // does not depend on how antialiasing spreads the line over them.
    auto lineColour = [svg]() {
        const QImage image = svg->grab().toImage();
        // The darkest pixel of the line's two rows in the middle column.
        const QColor a = image.pixelColor(50, image.height() - 4);
        const QColor b = image.pixelColor(50, image.height() - 3);
        return a.lightness() < b.lightness() ? a : b;
    };
    const QColor grey = lineColour();
    // Grey means that the colour channels are nearly equal; the margin of 8 absorbs rounding and
    // blending.
    QVERIFY2(qAbs(grey.red() - grey.green()) < 8 && qAbs(grey.green() - grey.blue()) < 8, qPrintable(grey.name()));

    // Let every repaint still pending from showing the window (or from grabbing it) happen first.
    PaintCounter counter;
    svg->installEventFilter(&counter);
    // Processes events until a whole pass brings no further paint, then resets the counter.
    // Without it, a paint left over from showing the window would be mistaken for one caused by
    // the mouse.
    auto settle = [&counter]() {
        int before = 0;
        do {
            before = counter.paints;
            QCoreApplication::processEvents();
        } while (counter.paints != before);
        counter.paints = 0;
    };
    settle();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(svg, &enter);
    QCOMPARE(entered.count(), 1);
    // A repaint requested by the enter event would be delivered here, so a count of 0 shows that
    // none was requested.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    const QColor green = lineColour();
    QVERIFY2(green.green() > green.red() + 40 && green.green() > green.blue() + 20, qPrintable(green.name()));

    // The grab for the green colour painted the widget too, so the counter has to be cleared again
    // before the leave event.
    settle();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(svg, &leave);
    QCOMPARE(left.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    // The exact grey from the start must come back, not merely some grey.
    QCOMPARE(lineColour(), grey);
}

// A press and release together give exactly one signal, so the widget may react to one of the two
// but not to both.
void TestSharedEditWidgets::svgReportsPresses()
{
    CSvgRenderWidget svg;
    svg.resize(20, 20);
    QSignalSpy clicked(&svg, &CSvgRenderWidget::signalCilcked);
    QTest::mousePress(&svg, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&svg, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
}

// The button keeps a fixed size of 120 by 30 and draws its content with two children, an icon and
// a label, that are centred as a group.
void TestSharedEditWidgets::interButtonLaysOutIconAndText()
{
    CInterButton button;
    button.setSvgIcon(":/editwidgets/pictures/blue.svg");
    button.setText("Link <b>x</b>");
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QCOMPARE(button.size(), QSize(120, 30));
    QCOMPARE(button.minimumSize(), QSize(120, 30));
    QCOMPARE(button.maximumSize(), QSize(120, 30));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button.property(GlobalStyle::styleNameProperty()).toString(), QString("QPushButton_IMButton_Style4"));
    // The text lives in the label. If the button had it as well, it would be painted twice.
    QVERIFY(button.text().isEmpty());

    auto *label = button.findChild<QLabel *>("interbuttontext");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Link <b>x</b>"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->styleSheet(), QString("color: #232323;"));
    auto *icon = button.findChild<CSvgRenderWidget *>();
    QVERIFY(icon);
    QCOMPARE(icon->size(), QSize(14, 14));
    // right() is the last column inside the icon, hence the extra 1: an icon ending at 36 and a
    // label starting at 47 are 10 pixels apart.
    QCOMPARE(label->geometry().left() - icon->geometry().right() - 1, 10);
    const int leftGap = icon->geometry().left();
    const int rightGap = 120 - label->geometry().right() - 1;
    // With a label 50 pixels wide the content takes 14 + 10 + 50 = 74, which leaves 23 on each
    // side. An odd remainder cannot be split evenly, so a difference of 1 is allowed.
    QVERIFY2(qAbs(leftGap - rightGap) <= 1, qPrintable(QString("%1 %2").arg(leftGap).arg(rightGap)));
    QCOMPARE(icon->grab().toImage().pixelColor(7, 7), QColor("#1060e0"));
}

void TestSharedEditWidgets::interButtonClicksWithinItsEdges_data()
{
    // Where the click lands: a point of the button, or the centre of one of its children.
    QTest::addColumn<QString>("child");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("clicks");
    QTest::newRow("top-left pixel") << QString() << QPoint(0, 0) << 1;
    QTest::newRow("bottom-right pixel") << QString() << QPoint(119, 29) << 1;
    // Those two corners and the four points just outside pin the clickable area to exactly 120 by
    // 30.
    QTest::newRow("one left of it") << QString() << QPoint(-1, 15) << 0;
    QTest::newRow("one above it") << QString() << QPoint(60, -1) << 0;
    QTest::newRow("one right of it") << QString() << QPoint(120, 15) << 0;
    QTest::newRow("one below it") << QString() << QPoint(60, 30) << 0;
    QTest::newRow("on the icon") << QString("icon") << QPoint() << 1;
    QTest::newRow("on the text") << QString("text") << QPoint() << 1;
}

// Clicks on the icon and the label matter as much as the edges: the children cover part of the
// button, and a press on them must still end as one clicked() signal.
void TestSharedEditWidgets::interButtonClicksWithinItsEdges()
{
    QFETCH(QString, child);
    QFETCH(QPoint, point);
    QFETCH(int, clicks);
    QWidget window;
    window.resize(200, 80);
    auto *button = new CInterButton(&window);
    button->move(40, 20);
    button->setSvgIcon(":/editwidgets/pictures/blue.svg");
    button->setText("Link");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);

    // geometry() is given in the button's coordinates, so the centre of a child can be used like
    // any other point of the button. These rows carry an empty point that is replaced here.
    if (child == "icon")
        point = button->findChild<CSvgRenderWidget *>()->geometry().center();
    else if (child == "text")
        point = button->findChild<QLabel *>("interbuttontext")->geometry().center();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(button, point));
    QCOMPARE(clicked.count(), clicks);
}

// Saves pictures of the widgets in typical states without checking their look. The first cover
// gets no picture, so it shows the default one beside a cover with a real picture.
void TestSharedEditWidgets::screenshots()
{
    QWidget window;
    window.resize(360, 80);
    window.setStyleSheet("background: white;");
    auto *cover = new CourseImageWidget(&window);
    cover->setGeometry(10, 10, 30, 30);
    auto *realCover = new CourseImageWidget(&window);
    realCover->setGeometry(50, 10, 30, 30);
    realCover->setCoverPixmap(filledPixmap(QColor("#64b5f6"), QSize(60, 40)), false);
    auto *svg = new CSvgRenderWidget(&window);
    svg->setGeometry(90, 10, 104, 30);
    svg->load(":/editwidgets/pictures/lefthalf.svg");
    svg->setShowProgress(true);
    svg->setProgress(60);
    auto *button = new CInterButton(&window);
    button->move(210, 10);
    button->setSvgIcon(":/editwidgets/pictures/blue.svg");
    button->setText("Copy link");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    NuvTest::saveScreenshot(&window, "sharededitwidgets");
    NuvTest::saveScreenshot(button, "cinterbutton");
}

// As the class is declared in this .cpp file, its moc output is included right after, which the
// build needs to link it.
NUV_TEST_MAIN(TestSharedEditWidgets)
#include "tst_sharededitwidgets.moc"
