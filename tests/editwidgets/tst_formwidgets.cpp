/*
 * Tests small form widgets of the lesson editor: the hour and minute validators, the picture cell
 * of a list, the icon button, the select button with its close button, and the selectable card.
 * Each test builds fresh widgets, drives them with key presses, clicks or hand-sent enter and
 * leave events, and then checks signals, geometry, style names and what was painted. A slot with a
 * _data partner runs once per row of that partner's table. Clicks that test edges go through the
 * window, so Qt's own hit testing picks the child that gets the press. Pixels are read with
 * grab(), and drawn text with a RecordingPaintDevice.
 */
#include "lessoneditbase/cgroupselectitem.h"
#include "lessoneditbase/cimageselectwidget.h"
#include "lessoneditbase/clefticonwidget.h"
#include "lessoneditbase/cselectbutton.h"
#include "lessoneditbase/csvgrenderwidget.h"
#include "NuvUtils/globalstyle.h"
#include "lessoneditbase/hourvalidator.h"
#include "lessoneditbase/listiconviewitem.h"
#include "lessoneditbase/minutevalidator.h"
#include "support/nuvtest.h"

#include "paintcounter.h"
#include "recordingpaintdevice.h"
#include "lessoneditbase/toolbuttonwraper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The table columns and QFETCH keep their values in a QVariant, so the validator state has to be a
// known metatype. The item pointer is declared so that it can be read back from a recorded signal
// with value().
Q_DECLARE_METATYPE(QValidator::State)
Q_DECLARE_METATYPE(QListWidgetItem *)

namespace {

// One flat colour lets a test recognise the picture from any single sampled pixel. A new QPixmap
// has undefined content until it is filled.
QPixmap filledPixmap(const QColor &color, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// Any kind other than exactly "hour" yields a minute validator, so the spelling in the table rows
// matters.
std::unique_ptr<QValidator> makeValidator(const QString &kind, int bottom, int top)
{
    if (kind == "hour")
        return std::make_unique<HourValidator>(bottom, top);
    return std::make_unique<MinuteValidator>(bottom, top);
}

// Converts a point of a widget to window coordinates for clicks sent to the window handle. The
// point may lie outside the widget, which is how the tests aim one pixel past an edge. For a cell
// at (20, 10) the point (44, 0) becomes (64, 10).
QPoint inWindow(QWidget *widget, const QPoint &local)
{
    return widget->mapTo(widget->window(), local);
}

// sendEvent() delivers at once, so the event may live on the stack and the caller can check the
// result on the next line. The real mouse pointer does not move, and no other widget gets a
// matching leave event.
void sendEnter(QWidget *widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

// Reaches only the given widget, so a test decides itself in which order enter and leave events
// arrive.
void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A widget that never had the property set gives an empty string, so a missing style name fails a
// comparison instead of stopping the test.
QString styleName(const QWidget *widget)
{
    return widget->property(GlobalStyle::styleNameProperty()).toString();
}

// The colours the tests expect to read back from blue.svg and green.svg. The comparison is exact,
// so a change to the pictures needs the same change here.
const QColor kBlue("#1060e0");
const QColor kGreen("#10c040");

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration. initTestCase() runs once before all others, and the _data slots are not run as
// tests of their own.
class TestFormWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void validators_data();
    void validators();
    void minuteFieldKeepsWhatIsTyped_data();
    void minuteFieldKeepsWhatIsTyped();
    void listIconToolAreaAtItsEdges_data();
    void listIconToolAreaAtItsEdges();
    void listIconWithoutPictureIgnoresPresses();
    void listIconDrawsPictureAndElidedText();
    void leftIconSizeFollowsItsText();
    void leftIconChangesWithTheMouseOverTheIcon();
    void selectButtonFloatingCloseFollowsHover();
    void selectButtonInRowIgnoresHover();
    void selectButtonFloatingCloseAtTheCorner_data();
    void selectButtonFloatingCloseAtTheCorner();
    void selectButtonElidesItsText();
    void selectButtonShowsTextAsItIs_data();
    void selectButtonShowsTextAsItIs();
    void toolButtonPassesEnterAndLeaveOn();
    void groupItemTogglesFromAnywhere_data();
    void groupItemTogglesFromAnywhere();
    void groupItemTexts();
    void groupItemImage();
    void screenshots();
};

// QSignalSpy can only keep arguments whose types are registered, so this has to happen before the
// first spy on a signal that carries an item pointer.
void TestFormWidgets::initTestCase()
{
    qRegisterMetaType<QListWidgetItem *>();
}

// "state" is what validate() must return and "fixed" what fixup() must make of the same input. The
// two are independent: a row can be Invalid and still be rewritten by fixup().
void TestFormWidgets::validators_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("state");
    QTest::addColumn<QString>("fixed");

    // One digit is not accepted as an hour, since a second may follow. fixup() pads it with a
    // zero, "7" to "07", and turns an empty field into "00".
    QTest::newRow("hour: single 7 is still being typed") << "hour" << 0 << 23 << "7" << QValidator::Intermediate << "07";
    QTest::newRow("hour: single 0") << "hour" << 0 << 23 << "0" << QValidator::Intermediate << "00";
    QTest::newRow("hour: empty") << "hour" << 0 << 23 << "" << QValidator::Intermediate << "00";
    QTest::newRow("hour: 07") << "hour" << 0 << 23 << "07" << QValidator::Acceptable << "07";
    QTest::newRow("hour: 23") << "hour" << 0 << 23 << "23" << QValidator::Acceptable << "23";
    // With a top of 23, a number that is too large but has two digits can still be edited into a
    // valid one, so 24 is Intermediate. 240 has more digits than the top and is refused. fixup()
    // changes neither.
    QTest::newRow("hour: 24 above the top") << "hour" << 0 << 23 << "24" << QValidator::Intermediate << "24";
    QTest::newRow("hour: 240 far above the top") << "hour" << 0 << 23 << "240" << QValidator::Invalid << "240";
    QTest::newRow("hour: letters") << "hour" << 0 << 23 << "ab" << QValidator::Invalid << "ab";

    QTest::newRow("minute: 15") << "minute" << 0 << 59 << "15" << QValidator::Acceptable << "15";
    QTest::newRow("minute: 55") << "minute" << 0 << 59 << "55" << QValidator::Acceptable << "55";
    QTest::newRow("minute: 00") << "minute" << 0 << 59 << "00" << QValidator::Acceptable << "00";
    // Minutes go in steps of five. 17 has both digits and misses the step, so it is Invalid, and
    // fixup() falls back to "00". The same fallback applies to 62, but not to the three-digit 600,
    // which stays as it is.
    QTest::newRow("minute: 17 off the five-minute step") << "minute" << 0 << 59 << "17" << QValidator::Invalid << "00";
    QTest::newRow("minute: 62 above the top") << "minute" << 0 << 59 << "62" << QValidator::Intermediate << "00";
    QTest::newRow("minute: 600 far above the top") << "minute" << 0 << 59 << "600" << QValidator::Invalid << "600";
    // A single digit is padded only if it is a valid minute by itself: "5" becomes "05" and "0"
    // becomes "00". "1" and "7" are off the step and stay as typed, and unlike the hour field an
    // empty minute field stays empty.
    QTest::newRow("minute: single 5 keeps its value") << "minute" << 0 << 59 << "5" << QValidator::Intermediate << "05";
    QTest::newRow("minute: single 0") << "minute" << 0 << 59 << "0" << QValidator::Intermediate << "00";
    QTest::newRow("minute: single 1 on the way to 15") << "minute" << 0 << 59 << "1" << QValidator::Intermediate << "1";
    QTest::newRow("minute: single 7 stays as typed") << "minute" << 0 << 59 << "7" << QValidator::Intermediate << "7";
    QTest::newRow("minute: empty stays empty") << "minute" << 0 << 59 << "" << QValidator::Intermediate << "";
}

// Runs validate() and fixup() on separate copies of the input, so that neither result depends on
// the other call.
void TestFormWidgets::validators()
{
    QFETCH(QString, kind);
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(QString, input);
    QFETCH(QValidator::State, state);
    QFETCH(QString, fixed);
    const std::unique_ptr<QValidator> validator = makeValidator(kind, bottom, top);

    QString validated = input;
    int position = validated.size();
    QCOMPARE(validator->validate(validated, position), state);
    // validate() takes the text by reference and could rewrite it. The typed text must come
    // through untouched, because only fixup() is meant to change it.
    QCOMPARE(validated, input);
    QString fixedUp = input;
    validator->fixup(fixedUp);
    QCOMPARE(fixedUp, fixed);
}

// "finished" tells whether Return ends the editing, that is, whether the text is acceptable once
// fixup() has had its chance.
void TestFormWidgets::minuteFieldKeepsWhatIsTyped_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterEnter");
    QTest::addColumn<bool>("finished");
    QTest::newRow("15") << "15" << "15" << "15" << true;
    QTest::newRow("5") << "5" << "5" << "05" << true;
    // fixup() leaves "7" alone and it stays Intermediate, so the line edit does not report the
    // editing as finished.
    QTest::newRow("7 cannot be finished yet") << "7" << "7" << "7" << false;
    // "1" is Intermediate and gets in. "17" would be Invalid, so the line edit drops the second
    // key and the field keeps "1", which Return cannot finish either.
    QTest::newRow("17 refused at the 7") << "17" << "1" << "1" << false;
    QTest::newRow("45") << "45" << "45" << "45" << true;
}

// Checks the validator inside a real QLineEdit, which refuses keys that lead to Invalid text and,
// on Return, calls fixup() before it decides whether to emit editingFinished. Typing "5" shows
// "5", and Return turns it into "05" and emits the signal once.
void TestFormWidgets::minuteFieldKeepsWhatIsTyped()
{
    QFETCH(QString, keys);
    QFETCH(QString, whileTyping);
    QFETCH(QString, afterEnter);
    QFETCH(bool, finished);
    QLineEdit field;
    // The field is the validator's parent and deletes it; setValidator() alone does not take
    // ownership.
    field.setValidator(new MinuteValidator(0, 59, &field));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy editingFinished(&field, &QLineEdit::editingFinished);

    QTest::keyClicks(&field, keys);
    QCOMPARE(field.text(), whileTyping);
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.text(), afterEnter);
    QCOMPARE(editingFinished.count(), finished ? 1 : 0);
}

// Points are in the cell's own coordinates. The inner and outer rows are neighbouring pixels, so a
// tool area that is off by one in either direction fails a row.
void TestFormWidgets::listIconToolAreaAtItsEdges_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("tool");
    // The picture is 60 by 40: the tool area is x 44 to 59, y 0 to 15.
    QTest::newRow("tool area, top-left pixel") << QPoint(44, 0) << true;
    QTest::newRow("one pixel left of it") << QPoint(43, 0) << false;
    QTest::newRow("tool area, bottom-right pixel") << QPoint(59, 15) << true;
    QTest::newRow("one pixel below it") << QPoint(59, 16) << false;
    QTest::newRow("tool area, bottom-left pixel") << QPoint(44, 15) << true;
    QTest::newRow("middle of the picture") << QPoint(30, 20) << false;
    // The picture is 40 pixels high, so y 55 lies below it, on the text. A press there still
    // counts as a click on the item.
    QTest::newRow("on the text") << QPoint(30, 55) << false;
}

// Clicks one point and expects exactly one of the two signals. The cell sits away from the
// window's corner, so a mix-up of cell and window coordinates would show as a wrong result.
void TestFormWidgets::listIconToolAreaAtItsEdges()
{
    QFETCH(QPoint, point);
    QFETCH(bool, tool);
    QWidget window;
    window.resize(120, 100);
    QListWidgetItem item("cover");
    auto *cell = new ListIconViewItem(&item, &window);
    cell->setGeometry(20, 10, 60, 60);
    cell->setPixmap(filledPixmap(Qt::red, QSize(60, 40)));
    cell->setText("Cover");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clickedItem(cell, &ListIconViewItem::clickedItem);
    QSignalSpy clickedTool(cell, &ListIconViewItem::clickedItemTool);

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(cell, point));
    QCOMPARE(clickedTool.count(), tool ? 1 : 0);
    QCOMPARE(clickedItem.count(), tool ? 0 : 1);
    const QSignalSpy &fired = tool ? clickedTool : clickedItem;
    // The signal must carry the very item the cell was made for. The count checks above return
    // from the test on a failure, so the list is not empty when first() is called.
    QCOMPARE(fired.first().first().value<QListWidgetItem *>(), &item);
}

// A cell without a picture is inert even when it has text: it reports no press and paints nothing.
// The first click lands where the tool area of a 60-pixel picture would be, the second well
// outside it.
void TestFormWidgets::listIconWithoutPictureIgnoresPresses()
{
    QListWidgetItem item("cover");
    ListIconViewItem cell(&item);
    cell.resize(60, 60);
    cell.setText("Cover");
    QSignalSpy clickedItem(&cell, &ListIconViewItem::clickedItem);
    QSignalSpy clickedTool(&cell, &ListIconViewItem::clickedItemTool);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(10, 30));
    QCOMPARE(clickedItem.count(), 0);
    QCOMPARE(clickedTool.count(), 0);

    // The cell is rendered without being shown. The recorded lists of drawn texts and pixmaps must
    // both be empty, although setText() was called.
    RecordingPaintDevice device;
    cell.render(&device);
    QVERIFY(device.engine().texts.isEmpty());
    QVERIFY(device.engine().pixmaps.isEmpty());
}

// Checks the painting in two ways: by pixels for the picture and by recorded drawing calls for the
// text, which could not be read reliably from pixels.
void TestFormWidgets::listIconDrawsPictureAndElidedText()
{
    QListWidgetItem item("cover");
    ListIconViewItem cell(&item);
    cell.resize(60, 70);
    cell.setPixmap(filledPixmap(Qt::red, QSize(60, 40)));
    const QString longText = "A cover name far too long for sixty pixels";
    cell.setText(longText);

    const QImage image = cell.grab().toImage();
    // (0, 0) and (59, 39) are opposite corners of the 60 by 40 picture, and (30, 41) lies just
    // below it. Together they show that it is drawn unscaled at the top left. Grabbed pixels match
    // widget coordinates only at a device pixel ratio of 1.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(59, 39), QColor(Qt::red));
    QVERIFY(image.pixelColor(30, 41) != QColor(Qt::red));

    RecordingPaintDevice device;
    cell.render(&device);
    const QString drawn = device.engine().allText();
    // The expected string is computed with the cell's own font and a width of 60, so the test does
    // not depend on the installed fonts. The ellipsis check below makes sure that the text really
    // was too long.
    QCOMPARE(drawn, cell.fontMetrics().elidedText(longText, Qt::ElideRight, 60));
    QVERIFY(drawn.endsWith(QChar(0x2026)));
    QVERIFY(!device.engine().texts.isEmpty());
    // The text has to start below the picture, which ends at y 39.
    QVERIFY(device.engine().texts.first().position.y() > 40);
}

// The button sizes itself to its label when the text is set, without being shown. The height is
// fixed at 22 and the width is the text's advance plus 28, so a text 100 pixels wide gives 128 by
// 22.
void TestFormWidgets::leftIconSizeFollowsItsText()
{
    CLeftIconWidget button;
    button.setText("Upload courseware");
    auto *label = button.findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Upload courseware"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(styleName(label), QString("QLabel_IMTextStyle_4_3"));
    QCOMPARE(styleName(&button), QString("QPushButton_Transparent_NoneBorder"));
    // Measured with the label's font and not the button's, since the label draws the text and has
    // its own style. The 28 pixels hold everything beside the text, including the 20-pixel icon.
    const int width = QFontMetrics(label->font()).horizontalAdvance("Upload courseware") + 28;
    QCOMPARE(button.size(), QSize(width, 22));
    // The maximum equals the size, so a layout cannot stretch the button beyond its text.
    QCOMPARE(button.maximumSize(), QSize(width, 22));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button.findChild<CSvgRenderWidget *>()->size(), QSize(20, 20));

    QSignalSpy clicked(&button, &CLeftIconWidget::clickedButton);
    // Two pixels from the right edge is far from the icon: the whole button reacts to clicks, not
    // just its picture.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(width - 2, 11));
    QCOMPARE(clicked.count(), 1);
}

// The picture changes when the icon itself is entered or left, not the button around it. Enter and
// leave are sent by hand to each of the two widgets to tell these cases apart.
void TestFormWidgets::leftIconChangesWithTheMouseOverTheIcon()
{
    CLeftIconWidget button;
    button.setIcons(":/editwidgets/pictures/blue.svg", ":/editwidgets/pictures/green.svg");
    button.setText("Upload");
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    auto *icon = button.findChild<CSvgRenderWidget *>();
    QVERIFY(icon);
    // (10, 5) is in the upper part of the 20 by 20 icon, clear of the progress line near its
    // bottom edge.
    auto iconColour = [icon]() { return icon->grab().toImage().pixelColor(10, 5); };
    QCOMPARE(iconColour(), kBlue);

    // The mouse over the button but not over the icon changes nothing.
    sendEnter(&button);
    QCOMPARE(iconColour(), kBlue);

    // grab() sends the icon a paint event as well, which the filter would see. The wait for a
    // paint must therefore come before the next iconColour() call, or that call could satisfy it.
    PaintCounter counter;
    icon->installEventFilter(&counter);
    sendEnter(icon);
    // The new picture is painted without waiting for another repaint.
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 2000);
    QCOMPARE(iconColour(), kGreen);
    sendLeave(icon);
    QCOMPARE(iconColour(), kBlue);

    // Progress is drawn by the icon.
    button.setShowProgress(true);
    // Full progress makes the line reach across the sampled column. Row 17 is 3 pixels above the
    // bottom of the 20-pixel icon.
    button.setProgress(100);
    const QImage withLine = icon->grab().toImage();
    QVERIFY(withLine.pixelColor(10, 17) != kBlue);
}

// Follows the floating close button through its states: while disabled it stays hidden, while
// enabled it shows as long as the mouse is over either button. The steps build on each other, so
// the order of the events matters.
void TestFormWidgets::selectButtonFloatingCloseFollowsHover()
{
    CSelectButton select(CSelectButton::CloseButtonFloating);
    select.resize(220, 40);
    select.setText("Grade 3");
    select.show();
    QVERIFY(QTest::qWaitForWindowExposed(&select));
    // The main button is taken as index 0 and the close button as index 1. All select button tests
    // rely on this child order.
    const QList<ToolButtonWraper *> buttons = select.findChildren<ToolButtonWraper *>();
    QCOMPARE(buttons.size(), 2);
    ToolButtonWraper *main = buttons.at(0);
    ToolButtonWraper *close = buttons.at(1);
    QCOMPARE(close->size(), QSize(16, 16));
    QVERIFY(close->isHidden());
    // The main button holds the keyboard focus: the close button taking it must not count as
    // the mouse leaving.
    select.activateWindow();
    // A widget has the keyboard focus only inside an active window, so the hasFocus() check below
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&select));
    main->setFocus();
    QVERIFY(main->hasFocus());

    // Not enabled: hovering shows nothing.
    sendEnter(main);
    QVERIFY(close->isHidden());
    sendLeave(main);

    // The form with one argument shows the close button at once, without waiting for the mouse.
    // The next leave event hides it again.
    select.setCloseButtonEnabled(true);
    QVERIFY(!close->isHidden());
    sendLeave(main);
    QVERIFY(close->isHidden());
    sendEnter(main);
    QVERIFY(!close->isHidden());
    // From the main button onto the close button: it stays.
    sendEnter(close);
    sendLeave(main);
    QVERIFY(!close->isHidden());
    // Enter on the close button came before leave on the main button, so the hover was never lost
    // in between. Leaving the close button too ends it.
    sendLeave(close);
    QVERIFY(close->isHidden());

    // Disabling hides the close button straight away, and entering the main button no longer
    // brings it back.
    select.setCloseButtonEnabled(false);
    QVERIFY(close->isHidden());
    sendEnter(main);
    QVERIFY(close->isHidden());

    // The second form sets the flag and the visibility apart.
    select.setCloseButtonEnabled(true, false);
    QVERIFY(close->isHidden());
    // The mouse still counts as being over the main button from the enter event above, so it
    // leaves first and then enters afresh.
    sendLeave(main);
    sendEnter(main);
    QVERIFY(!close->isHidden());
}

// In this layout the close button follows only the enabled flag; enter and leave events change
// nothing. The gap check subtracts 1 because right() is the last column inside a widget: with the
// main button ending at 99 and the close button starting at 110, columns 100 to 109 are free,
// which makes 10.
void TestFormWidgets::selectButtonInRowIgnoresHover()
{
    CSelectButton select(CSelectButton::CloseButtonInRow);
    select.setText("Grade 3");
    select.show();
    QVERIFY(QTest::qWaitForWindowExposed(&select));
    const QList<ToolButtonWraper *> buttons = select.findChildren<ToolButtonWraper *>();
    ToolButtonWraper *main = buttons.at(0);
    ToolButtonWraper *close = buttons.at(1);
    QCOMPARE(main->height(), 30);
    QCOMPARE(styleName(main), QString("QToolButton_CSelectButton"));
    QCOMPARE(styleName(close), QString("QToolButton_CSelectButtonClose"));
    QVERIFY(close->isHidden());

    select.setCloseButtonEnabled(true);
    QVERIFY(!close->isHidden());
    // In the row, right of the main button, 10 pixels apart.
    QCOMPARE(close->geometry().left() - main->geometry().right() - 1, 10);
    sendLeave(main);
    QVERIFY(!close->isHidden());
    select.setCloseButtonEnabled(false);
    sendEnter(main);
    QVERIFY(close->isHidden());
}

// Offsets count from the top-right pixel of the select button. The close button is 16 by 16, so x
// from -15 to 0 and y from 0 to 15 hit it, and -16 or 16 just miss.
void TestFormWidgets::selectButtonFloatingCloseAtTheCorner_data()
{
    QTest::addColumn<QPoint>("fromTopRight");
    QTest::addColumn<bool>("closeClicked");
    QTest::newRow("corner pixel") << QPoint(0, 0) << true;
    QTest::newRow("bottom-left pixel of the close button") << QPoint(-15, 15) << true;
    QTest::newRow("one pixel below it") << QPoint(0, 16) << false;
    QTest::newRow("one pixel left of it") << QPoint(-16, 5) << false;
}

// Places the select button inside a larger window and clicks through that window, so that the
// stacking of the two buttons decides who gets the press.
void TestFormWidgets::selectButtonFloatingCloseAtTheCorner()
{
    QFETCH(QPoint, fromTopRight);
    QFETCH(bool, closeClicked);
    QWidget window;
    window.resize(300, 80);
    auto *select = new CSelectButton(CSelectButton::CloseButtonFloating, &window);
    select->setGeometry(20, 20, 200, 40);
    select->setText("Grade 3");
    select->setCloseButtonEnabled(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ToolButtonWraper *close = select->findChildren<ToolButtonWraper *>().at(1);
    // With a width of 200 the close button starts at 200 - 16 = 184, flush with the top-right
    // corner.
    QCOMPARE(close->geometry(), QRect(184, 0, 16, 16));
    QSignalSpy closeSpy(select, &CSelectButton::clickedCloseButton);
    QSignalSpy mainSpy(select, &CSelectButton::clickedButton);

    // The corner pixel is (199, 0). The offset (-15, 15) gives (184, 15), which is (204, 35) in
    // the window.
    const QPoint point = QPoint(select->width() - 1, 0) + fromTopRight;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(select, point));
    QCOMPARE(closeSpy.count(), closeClicked ? 1 : 0);

    // The main button sits inside the margins (0, 6, 6, 0), clear of the corner.
    ToolButtonWraper *main = select->findChildren<ToolButtonWraper *>().at(0);
    QVERIFY(main->geometry().top() >= 6);
    // right() may be at most 193, which leaves columns 194 to 199 as the 6-pixel margin.
    QVERIFY(main->geometry().right() <= select->width() - 7);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(main, main->rect().center()));
    // The count covers both clicks, so the first one must not have reached the main button. Both
    // near misses fall into its margins: one at x 199, right of 193, and the other at y 5, above
    // 6.
    QCOMPARE(mainSpy.count(), 1);
}

// Checks how the text and the default text share the main button: the default shows only while no
// text is set, and a text that is too long is cut at the right.
void TestFormWidgets::selectButtonElidesItsText()
{
    CSelectButton select(CSelectButton::CloseButtonInRow);
    select.setDefaultText("Choose a class");
    ToolButtonWraper *main = select.findChildren<ToolButtonWraper *>().at(0);
    QCOMPARE(main->text(), QString("Choose a class"));

    const QFontMetrics metrics = main->fontMetrics();
    QString longText = "A class name";
    // Grows the text well past the limit of 165 pixels, so it gets elided whatever font is in use.
    while (metrics.horizontalAdvance(longText) < 300)
        longText += " and more";
    select.setText(longText);
    QVERIFY(main->text().endsWith(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(main->text()) <= 165);
    // With the ellipsis chopped off, what remains must be an unchanged beginning of the text.
    QVERIFY(longText.startsWith(main->text().chopped(1)));

    select.setText("Grade 3");
    QCOMPARE(main->text(), QString("Grade 3"));
    // A new default must not replace a text that is set, but it has to be remembered: clearing the
    // text below brings up "Pick one" and not the earlier default.
    select.setDefaultText("Pick one");
    QCOMPARE(main->text(), QString("Grade 3"));
    select.setText(QString());
    QCOMPARE(main->text(), QString("Pick one"));
}

// Qt buttons read "&" in their text as the mark of a shortcut letter and "&&" as one plain
// ampersand. Unescaped, "R&D group" would lose its ampersand and gain a shortcut, and "A && B"
// would show a single one.
void TestFormWidgets::selectButtonShowsTextAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asDefault");
    QTest::newRow("ampersand") << QString("Tom & Jerry") << false;
    QTest::newRow("ampersand before a letter") << QString("R&D group") << false;
    QTest::newRow("two ampersands") << QString("A && B") << false;
    QTest::newRow("tag") << QString("<b>Grade</b> 3") << false;
    QTest::newRow("default text with an ampersand") << QString("Math & Art") << true;
}

// Compares the text that is painted, because text() may hold escaped ampersands and so differ from
// what the user sees.
void TestFormWidgets::selectButtonShowsTextAsItIs()
{
    QFETCH(QString, text);
    QFETCH(bool, asDefault);
    CSelectButton select(CSelectButton::CloseButtonInRow);
    if (asDefault)
        select.setDefaultText(text);
    else
        select.setText(text);
    select.show();
    QVERIFY(QTest::qWaitForWindowExposed(&select));
    ToolButtonWraper *main = select.findChildren<ToolButtonWraper *>().at(0);

    // What the user reads is the text itself, and no letter of it became a shortcut.
    RecordingPaintDevice device;
    main->render(&device);
    QCOMPARE(device.engine().allText(), text);
    QVERIFY(main->shortcut().isEmpty());
}

// A QEvent starts out accepted, so finding it not accepted afterwards shows that the button
// ignored it on purpose.
void TestFormWidgets::toolButtonPassesEnterAndLeaveOn()
{
    ToolButtonWraper button;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QVERIFY(!enter.isAccepted());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(!leave.isAccepted());
}

// Each row names the part of the card that is clicked; the test maps the name to a widget and a
// point.
void TestFormWidgets::groupItemTogglesFromAnywhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("title") << "title";
    QTest::newRow("description") << "description";
    QTest::newRow("picture") << "picture";
    QTest::newRow("card margin") << "margin";
    QTest::newRow("check box") << "checkbox";
}

// Clicks the same spot twice and expects the card to switch on and then off, with one signal each
// time. If a click on the check box were handled by both the box and the card, the two changes
// would cancel out and the signal count would be wrong.
void TestFormWidgets::groupItemTogglesFromAnywhere()
{
    QFETCH(QString, where);
    QWidget window;
    window.resize(220, 220);
    auto *card = new CGroupSelectItem(&window);
    card->move(10, 10);
    card->setTitle("Live class");
    card->setDescription("Teach live with video");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(card, &CGroupSelectItem::checkBoxStateChanged);
    // The title is taken as the first label and the description as the second, so the card's child
    // order matters here.
    const QList<QLabel *> labels = card->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QLabel *title = labels.at(0);
    // Kept as a copy, so that the end of the test can check that the whole font comes back and not
    // just its weight.
    const QFont normalFont = title->font();
    QCOMPARE(normalFont.pixelSize(), 12);
    QVERIFY(!normalFont.bold());
    QCOMPARE(styleName(card), QString("QWidget_RecordClassUnSelected"));
    QCOMPARE(styleName(title), QString("QLabel_IMMainStyle_Title3"));

    // Starts with the card's margin, which is what the "margin" row keeps. The other rows replace
    // the target and aim at its centre. The picture is taken as the last direct child widget of
    // the card.
    QWidget *target = card;
    QPoint point(3, 3);
    if (where == "title")
        target = title;
    else if (where == "description")
        target = labels.at(1);
    else if (where == "checkbox")
        target = card->findChild<QCheckBox *>();
    else if (where == "picture")
        target = card->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).last();
    if (target != card)
        point = target->rect().center();

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(target, point));
    QVERIFY(card->isChecked());
    QCOMPARE(changed.count(), 1);
    // The signal passes the Qt::CheckState as an int, so Checked arrives as 2 and Unchecked as 0.
    QCOMPARE(changed.first().first().toInt(), int(Qt::Checked));
    QCOMPARE(styleName(card), QString("QWidget_RecordClassSelected"));
    QCOMPARE(styleName(title), QString("QLabel_IMMainStyle_Title2"));
    QVERIFY(title->font().bold());

    // The second click has to undo everything: state, both style names and the title's font.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(target, point));
    QVERIFY(!card->isChecked());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toInt(), int(Qt::Unchecked));
    QCOMPARE(styleName(card), QString("QWidget_RecordClassUnSelected"));
    QCOMPARE(styleName(title), QString("QLabel_IMMainStyle_Title3"));
    QCOMPARE(title->font(), normalFont);
}

// Title and description are cut in opposite ways: the title at the right, within its 110 pixels,
// and the description at the left, within 288 pixels, which is two lines of its 144-pixel width.
void TestFormWidgets::groupItemTexts()
{
    CGroupSelectItem card;
    const QList<QLabel *> labels = card.findChildren<QLabel *>();
    QLabel *title = labels.at(0);
    QLabel *description = labels.at(1);
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(description->textFormat(), Qt::PlainText);
    QCOMPARE(title->width(), 110);
    QCOMPARE(description->size(), QSize(144, 30));
    QVERIFY(description->wordWrap());

    // Tags must appear as typed. The text is short enough to fit into the 110 pixels, so it can be
    // compared whole.
    card.setTitle("<b>Live</b>");
    QCOMPARE(title->text(), QString("<b>Live</b>"));
    const QString longTitle = "A very long title of a class option that cannot fit";
    card.setTitle(longTitle);
    QVERIFY(title->text().endsWith(QChar(0x2026)));
    QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= 110);

    QString longDescription = "Start";
    // Grows the text to at least 400 pixels, safely over the 288 allowed. The " END" mark is added
    // last, so it shows which end survived.
    while (description->fontMetrics().horizontalAdvance(longDescription) < 400)
        longDescription += " of a long description";
    longDescription += " END";
    card.setDescription(longDescription);
    // Elided at the left: the end of the text stays.
    QVERIFY(description->text().startsWith(QChar(0x2026)));
    QVERIFY(description->text().endsWith(" END"));
    QVERIFY(description->fontMetrics().horizontalAdvance(description->text()) <= 288);
}

// A picture that does not exist must leave the style sheet empty. That case comes first, while
// nothing has been set yet, so any sheet found there could only come from the missing file.
void TestFormWidgets::groupItemImage()
{
    CGroupSelectItem card;
    QWidget *picture = card.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).last();
    QCOMPARE(picture->size(), QSize(144, 85));
    card.setImage(":/editwidgets/pictures/missing.png");
    QVERIFY(picture->styleSheet().isEmpty());
    card.setImage(":/common/images/common/default_public_avatar.png");
    QCOMPARE(picture->styleSheet(), QString("border-image: url(:/common/images/common/default_public_avatar.png);"));
}

// Puts the widgets side by side in typical states and saves pictures of them. Nothing about their
// look is checked here; the test fails by itself only if the window is not exposed in time.
void TestFormWidgets::screenshots()
{
    QWidget window;
    window.resize(560, 260);
    window.setStyleSheet("background: white;");
    QListWidgetItem item("cover");
    auto *cell = new ListIconViewItem(&item, &window);
    cell->setGeometry(10, 10, 60, 60);
    cell->setPixmap(filledPixmap(QColor("#64b5f6"), QSize(60, 40)));
    cell->setText("Cover picture");
    auto *leftIcon = new CLeftIconWidget(&window);
    leftIcon->move(90, 10);
    leftIcon->setIcons(":/editwidgets/pictures/blue.svg", ":/editwidgets/pictures/green.svg");
    leftIcon->setText("Upload");
    leftIcon->setShowProgress(true);
    // A partial value, so that both the filled part and the rest of the line appear in the
    // picture.
    leftIcon->setProgress(40);
    auto *inRow = new CSelectButton(CSelectButton::CloseButtonInRow, &window);
    inRow->move(90, 50);
    inRow->setText("Grade 3, class 2");
    inRow->setCloseButtonEnabled(true);
    auto *floating = new CSelectButton(CSelectButton::CloseButtonFloating, &window);
    floating->setGeometry(300, 50, 200, 40);
    floating->setText("A class name far too long to be shown whole in the button");
    floating->setCloseButtonEnabled(true);
    auto *card = new CGroupSelectItem(&window);
    card->move(10, 100);
    card->setTitle("Live class");
    card->setDescription("Teach live with video and a blackboard");
    card->setImage(":/common/images/common/default_public_avatar.png");
    auto *checkedCard = new CGroupSelectItem(&window);
    checkedCard->move(200, 100);
    checkedCard->setTitle("Recorded class");
    checkedCard->setDescription("Students watch when they like");
    checkedCard->setChecked(true);
    // The window owns this widget, so no pointer is kept. It gets no position or content here.
    new CImageSelectWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Saved only after the window is exposed, when the layouts and style sheets have been applied.
    NuvTest::saveScreenshot(&window, "formwidgets");
    NuvTest::saveScreenshot(card, "cgroupselectitem");
}

// The test class is declared in a .cpp file, so its moc output has to be included after it;
// without that the meta-object code would be missing at link time.
NUV_TEST_MAIN(TestFormWidgets)
#include "tst_formwidgets.moc"
