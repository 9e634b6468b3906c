/*
 * Drives the meeting widgets as a user would, with synthetic clicks and direct calls, then checks
 * sizes, texts, colours, signals and positions. Test slots build their own widgets, so no state
 * passes between them apart from what initTestCase sets up first. Slots with a _data partner run
 * once per row of it, reading the row through QFETCH. Where a widget may finish its work from the
 * event loop, the QTRY macros keep events running until the condition holds or a timeout ends the
 * test. The helpers at the top supply a picture, paint a single calendar day off screen and find a
 * day's cell to click.
 */
#include "meeting/customermeetingcalendarwidget.h"
#include "meeting/meetingcalendarwidget.h"
#include "meeting/meetingdateedit.h"
#include "meeting/meetingiconlistwidget.h"
#include "meeting/meetingiconlistwidgetitem.h"
#include "meeting/meetingiconlistwidgetrenderitem.h"
#include "meeting/meetingpopupdialog.h"

#include "NuvUtils/globalstyle.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

namespace {

// Built on each call and not kept as a static, because a QPixmap needs the GUI application to
// exist first.
QPixmap avatarPicture()
{
    QPixmap picture(40, 40);
    picture.fill(QColor(0x40, 0x80, 0xC0));
    return picture;
}

// Paints one day cell of the calendar, as the month grid does.
class CellPainter : public MeetingCalendarWidget
{
public:
    // paintCell is protected in QCalendarWidget, hence the subclass. The opaque white ground gives
    // darkestColour a known starting point.
    QImage paintDay(const QDate &date) const
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintCell(&painter, image.rect(), date);
        return image;
    }
};

// The darkest colour of a picture: the day number's, on a white cell.
QColor darkestColour(const QImage &image)
{
    // Starting from white means a blank cell returns white, so a day number that was not drawn
    // fails the colour check instead of passing by chance.
    QColor darkest(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.lightness() < darkest.lightness())
                darkest = colour;
        }
    }
    return darkest;
}

// The day's cell in the month grid of a calendar, for a click.
QPoint dayCellCentre(QCalendarWidget *calendar, const QDate &date, QTableView **viewOut)
{
    // This is the object name Qt gives the grid inside QCalendarWidget. The view is handed out
    // even when null, so the caller can tell a missing grid from a missing day.
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    *viewOut = view;
    if (!view)
        return {};
    QAbstractItemModel *model = view->model();
    // Day numbers repeat at the grid's edges; the shown month's are between its first and last.
    bool inMonth = false;
    // Cells whose text is not a number, such as weekday names, are skipped. The search compares
    // the day alone, so the calendar must already show the month of the date.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            bool ok = false;
            const int day = model->data(index).toInt(&ok);
            if (!ok)
                continue;
            // The first 1 switches the month on and the second switches it off. In a grid running
            // 29 30 31 1 2 ... 30 1 2, a search for 30 passes over the leading 30 and stops at the
            // second one.
            if (day == 1)
                inMonth = !inMonth;
            // visualRect is in the coordinates of the view's viewport, so the click has to be sent
            // to the viewport and not to the view.
            if (inMonth && day == date.day())
                return view->visualRect(index).center();
        }
    }
    // A null point stands for a day that was not found; the caller checks it before clicking.
    return {};
}

} // namespace

// The meeting kit: participant lists, their cells, the date editor and its calendar popup.
class TestMeetingKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // QtTest pairs a slot with its rows by name: the data slot must be called exactly like the
    // test plus _data.
    void listHeightFollowsRowsOfCells_data();
    void listHeightFollowsRowsOfCells();
    void pressOnTheBadgeSpot_data();
    void pressOnTheBadgeSpot();
    void cellShowsItsName_data();
    void cellShowsItsName();
    void cellsGoneWithTheirRowsAreNotShown();
    void shownListComesBackAfterARebuild_data();
    void shownListComesBackAfterARebuild();
    void avatarIsRound();

    void todayButtonShowsWhileAnotherDayIsSelected();
    void dayColours_data();
    void dayColours();
    void pressIntoTheDateOpensThePopupAndADaySetsTheDate();

    void dialogFitsItsContentAndCentresOnItsParent_data();
    void dialogFitsItsContentAndCentresOnItsParent();
};

void TestMeetingKit::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
    // The spies store the cell pointer of a signal as a QVariant, which needs the type known to
    // the metatype system; the press test reads it back with value().
    qRegisterMetaType<MeetingIconListWidgetItem *>();
}

void TestMeetingKit::listHeightFollowsRowsOfCells_data()
{
    QTest::addColumn<int>("cells");
    // A row holds eight cells and is 64 high. The ninth cell starts a second row, 2 * 64 = 128; 32
    // cells would need 4 * 64 = 256 but stop at the cap of 250. An empty list keeps the height of
    // one row.
    QTest::addColumn<int>("height");
    QTest::newRow("none") << 0 << 64;
    QTest::newRow("one row") << 8 << 64;
    QTest::newRow("two rows") << 9 << 128;
    QTest::newRow("four rows, capped") << 32 << 250;
}

void TestMeetingKit::listHeightFollowsRowsOfCells()
{
    QFETCH(int, cells);
    QFETCH(int, height);
    MeetingIconListWidget list;
    for (int i = 0; i < cells; ++i)
        list.addMeetingItem(avatarPicture(), QString::number(i), false);
    list.updateHeight();
    QCOMPARE(list.meetingItemCount(), cells);
    QCOMPARE(list.meetingItems().size(), cells);
    QCOMPARE(list.currentHeight(), height);
}

void TestMeetingKit::pressOnTheBadgeSpot_data()
{
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("deletePressed");
    // A press on the badge counts as a delete and must not be reported as an ordinary press as
    // well.
    QTest::newRow("badge") << true << 0 << 1;
    QTest::newRow("no badge") << false << 1 << 0;
}

void TestMeetingKit::pressOnTheBadgeSpot()
{
    QFETCH(bool, deletable);
    QFETCH(int, pressed);
    QFETCH(int, deletePressed);
    MeetingIconListWidget list;
    list.setStyleSheet(MeetingPopupDialog::kitStyleSheet());
    list.resize(420, 64);
    MeetingIconListWidgetItem *cell = list.addMeetingItem(avatarPicture(), QStringLiteral("Ann"),
                                                          deletable);
    list.show();
    // The badge and picture rectangles are read after the window is exposed, when the layout has
    // given the cell its real size.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy pressSpy(&list, &MeetingIconListWidget::meetingItemPressed);
    QSignalSpy deleteSpy(&list, &MeetingIconListWidget::meetingItemDeletePressed);

    MeetingIconListWidgetRenderItem *avatar = cell->renderItem();
    // The rectangle must be non-empty for a cell without a badge too, so both rows click the same
    // spot and differ just in the signal they expect.
    const QRect badge = avatar->deleteRect();
    QVERIFY(!badge.isEmpty());
    QTest::mouseClick(avatar, Qt::LeftButton, {}, badge.center());
    QCOMPARE(pressSpy.count(), pressed);
    QCOMPARE(deleteSpy.count(), deletePressed);
    // The counts checked above guarantee that the chosen spy holds an entry, so first() is valid.
    // It is bound by reference because a QSignalSpy cannot be copied.
    const QSignalSpy &fired = deletable ? deleteSpy : pressSpy;
    QCOMPARE(fired.first().at(0).value<MeetingIconListWidgetItem *>(), cell);

    // The middle of the picture is a press on the cell, badge or not.
    QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->avatarRect().center());
    QCOMPARE(pressSpy.count(), pressed + 1);
    QCOMPARE(deleteSpy.count(), deletePressed);
    NuvTest::saveScreenshot(&list, QStringLiteral("meeting-list-") + QTest::currentDataTag());
}

void TestMeetingKit::cellShowsItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTipText");
    // An empty name is replaced by a placeholder, in the label as well as in the tool tip.
    QTest::newRow("empty") << QString() << QStringLiteral("Anonymous");
    QTest::newRow("long") << QStringLiteral("Bartholomew Longname") << QStringLiteral("Bartholomew Longname");
    QTest::newRow("markup") << QStringLiteral("<b>Ann</b> & Co") << QStringLiteral("<b>Ann</b> & Co");
}

void TestMeetingKit::cellShowsItsName()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTipText);
    MeetingIconListWidget list;
    MeetingIconListWidgetItem *cell = list.addMeetingItem(avatarPicture(), name, true);
    auto *label = cell->findChild<QLabel *>(QStringLiteral("meetingItemNameLabel"));
    QVERIFY(label);
    // The name shows as the user typed it, never as markup, cut to the cell's width.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= MeetingIconListWidgetItem::kNameWidth);
    QCOMPARE(cell->name(), label->text());
    // The expected text is cut with the label's own font metrics, so the check holds whichever
    // font the machine has. For the empty name it is the placeholder that gets cut.
    const QString elided = label->fontMetrics().elidedText(toolTipText, Qt::ElideRight,
                                                           MeetingIconListWidgetItem::kNameWidth);
    QCOMPARE(cell->name(), elided);
    // The tool tip holds the whole name, escaped inside its rich text.
    QCOMPARE(cell->toolTip(), QStringLiteral("<qt>") + toolTipText.toHtmlEscaped() + QStringLiteral("</qt>"));
    // Qt decides by this function whether a tool tip is rich text. Without the wrapping element
    // the escaped characters could show up literally, an ampersand as its entity.
    QVERIFY(Qt::mightBeRichText(cell->toolTip()));

    // A later rename follows the same rules.
    cell->setName(name);
    QCOMPARE(cell->name(), elided);
    QCOMPARE(cell->toolTip(), QStringLiteral("<qt>") + toolTipText.toHtmlEscaped() + QStringLiteral("</qt>"));
}

void TestMeetingKit::cellsGoneWithTheirRowsAreNotShown()
{
    MeetingIconListWidget list;
    MeetingIconListWidgetItem *first = list.addMeetingItem(avatarPicture(), QStringLiteral("A"), false);
    list.addMeetingItem(avatarPicture(), QStringLiteral("B"), true);
    QCOMPARE(list.indexOfItem(first), 0);
    // A copy of the guarded pointers taken before the clear: they turn null when the cells die,
    // where a raw pointer would dangle.
    const QList<QPointer<MeetingIconListWidgetItem>> cells = list.meetingItems();

    // The rows go through the list widget's own clear: their cells are destroyed with them.
    list.clear();
    // Waiting here allows for cells that are deleted from the event loop and not inside clear().
    QTRY_VERIFY(cells.at(0).isNull() && cells.at(1).isNull());
    // The cell behind this pointer is gone, so the lookup may compare the address but must not
    // read through it.
    QCOMPARE(list.indexOfItem(first), -1);
    QCOMPARE(list.meetingItemCount(), 0);
    // Accepts an empty list as well as one that still holds null entries; what must not remain is
    // a live cell.
    for (const QPointer<MeetingIconListWidgetItem> &cell : list.meetingItems())
        QVERIFY(cell.isNull());
}

void TestMeetingKit::shownListComesBackAfterARebuild_data()
{
    QTest::addColumn<bool>("fitted");
    QTest::newRow("height fitted") << true;
    QTest::newRow("left to the event loop") << false;
}

// Emptying and refilling a visible list must leave it visible. With the height fitted it has to be
// visible as soon as updateHeight returns; otherwise it may come back from the event loop.
void TestMeetingKit::shownListComesBackAfterARebuild()
{
    QFETCH(bool, fitted);
    QWidget page;
    auto *list = new MeetingIconListWidget(&page);
    list->setGeometry(0, 0, 420, 64);
    list->addMeetingItem(avatarPicture(), QStringLiteral("A"), false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    list->clearMeetingItems();
    for (int i = 0; i < 12; ++i)
        list->addMeetingItem(avatarPicture(), QString::number(i), true);
    if (fitted) {
        list->updateHeight();
        QVERIFY(list->isVisible());
    }
    QTRY_VERIFY(list->isVisible());
    // Twelve cells take two rows, 2 * 64 = 128. Without updateHeight the list keeps the 64 it was
    // given by setGeometry.
    QCOMPARE(list->currentHeight(), fitted ? 128 : 64);
    for (const QPointer<MeetingIconListWidgetItem> &cell : list->meetingItems())
        QVERIFY(cell && cell->isVisible());
}

void TestMeetingKit::avatarIsRound()
{
    MeetingIconListWidgetRenderItem avatar;
    // A null picture is refused and leaves the avatar null.
    QVERIFY(!avatar.setMaskedPixmap(QPixmap()));
    QVERIFY(avatar.avatar().isNull());
    QPixmap square(120, 120);
    square.fill(Qt::red);
    QVERIFY(avatar.setMaskedPixmap(square));
    const QImage masked = avatar.avatar().toImage();
    QVERIFY(masked.width() <= 120 && masked.width() == masked.height());
    // The corners lie outside the circle and must be transparent, while the centre is opaque. The
    // top middle is probed at row 1, where the circle must already be solid, so it has to reach
    // the picture's edge.
    QCOMPARE(qAlpha(masked.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(masked.pixel(masked.width() - 1, masked.height() - 1)), 0);
    QCOMPARE(qAlpha(masked.pixel(masked.width() / 2, masked.height() / 2)), 255);
    QCOMPARE(qAlpha(masked.pixel(masked.width() / 2, 1)), 255);
    // Cells given the same picture share one masked copy of it.
    MeetingIconListWidgetRenderItem other;
    QVERIFY(other.setMaskedPixmap(square));
    // Equal cache keys mean both pixmaps share the same data; masking the picture a second time
    // would give a new key.
    QCOMPARE(other.avatar().cacheKey(), avatar.avatar().cacheKey());
}

void TestMeetingKit::todayButtonShowsWhileAnotherDayIsSelected()
{
    CustomerMeetingCalendarWidget popup;
    QPushButton *today = popup.todayButton();
    popup.setSelectedDate(QDate::currentDate().addDays(3));
    QCOMPARE(today->text(), QStringLiteral("Today"));
    popup.setSelectedDate(QDate::currentDate());
    // The button's text is empty while today is selected, and it must return when the selection
    // moves away again.
    QCOMPARE(today->text(), QString());
    popup.setSelectedDate(QDate::currentDate().addDays(1));
    QCOMPARE(today->text(), QStringLiteral("Today"));

    // The today button brings the selection back.
    QSignalSpy changed(&popup, &CustomerMeetingCalendarWidget::selectionChanged);
    QTest::mouseClick(today, Qt::LeftButton);
    QCOMPARE(popup.selectedDate(), QDate::currentDate());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(today->text(), QString());
}

void TestMeetingKit::dayColours_data()
{
    // Two years ahead keeps the first four rows in the future, even the December before the shown
    // January, so their colours cannot come from the rule for past days.
    const int year = QDate::currentDate().year() + 2;
    QTest::addColumn<QDate>("shownMonth");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QColor>("colour");
    // A weekday of the shown month, a weekend day, the month turns at the year's end.
    QDate monday(year, 3, 1);
    // The first Monday falls on the 7th at the latest, so the Saturday five days later is still in
    // March.
    while (monday.dayOfWeek() != Qt::Monday)
        monday = monday.addDays(1);
    QTest::newRow("weekday") << QDate(year, 3, 1) << monday << QColor(0x33, 0x33, 0x33);
    QTest::newRow("weekend") << QDate(year, 3, 1) << monday.addDays(5) << QColor(0x99, 0x99, 0x99);
    // At the turn of the year the month numbers run backwards: January is 1 yet follows 12.
    // Comparing months without the year would swap the colours of these two rows.
    QTest::newRow("January after December") << QDate(year, 12, 1) << QDate(year + 1, 1, 2)
                                            << QColor(0x99, 0x99, 0x99);
    QTest::newRow("December before January") << QDate(year, 1, 1) << QDate(year - 1, 12, 30)
                                             << QColor(0xDD, 0xDD, 0xDD);
    QTest::newRow("before today") << QDate::currentDate() << QDate::currentDate().addDays(-400)
                                  << QColor(0xDD, 0xDD, 0xDD);
}

void TestMeetingKit::dayColours()
{
    QFETCH(QDate, shownMonth);
    QFETCH(QDate, day);
    QFETCH(QColor, colour);
    CellPainter calendar;
    // The low minimum keeps days before today within the calendar's range.
    calendar.setMinimumDate(QDate(1900, 1, 1));
    // The 15th is selected in the fixed months so that the day under test is not the selected one.
    // Selecting can turn the page, as when today plus 14 days falls in the next month, so the page
    // is set afterwards.
    calendar.setSelectedDate(shownMonth.addDays(14));
    calendar.setCurrentPage(shownMonth.year(), shownMonth.month());
    QCOMPARE(calendar.dateTextColor(day), colour);
    // What the cell shows: the number's strokes in that colour (antialiased edges are lighter).
    const QColor drawn = darkestColour(calendar.paintDay(day));
    // The expected colours are greys, so one channel is enough. Their red values 51, 153 and 221
    // lie far more than 12 apart, and the tolerance cannot mistake one for another.
    QVERIFY2(qAbs(drawn.red() - colour.red()) <= 12, qPrintable(drawn.name()));
}

void TestMeetingKit::pressIntoTheDateOpensThePopupAndADaySetsTheDate()
{
    QWidget page;
    page.setStyleSheet(MeetingPopupDialog::kitStyleSheet());
    page.resize(300, 80);
    auto *edit = new MeetingDateEdit(&page);
    GlobalStyle::getInstance()->applyCurrentStyle(edit, QStringLiteral("QDateEdit_Normal"));
    edit->setGeometry(20, 20, 137, 30);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    const QDate start = QDate::currentDate().addDays(1);
    edit->setMinimumDate(QDate::currentDate());
    edit->setDate(start);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QLineEdit *text = edit->findChild<QLineEdit *>();
    QVERIFY(text);
    // The click goes to the line edit inside the date editor, since that child receives the mouse
    // when a user presses on the text.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(10, 15));
    CustomerMeetingCalendarWidget *popup = edit->popup();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->selectedDate(), start);
    // Under the editor, its border over the editor's bottom edge.
    const QPoint under = page.mapToGlobal(edit->geometry().bottomLeft());
    // The editor spans y 20 to 49, as QRect's bottom is top + height - 1. Its bottom left (20, 49)
    // puts the popup at (10, 47) in page coordinates.
    QCOMPARE(popup->pos(), under + QPoint(-10, -2));
    NuvTest::saveScreenshot(popup, QStringLiteral("meeting-date-popup"));

    // A day of the next month, through the header's arrow.
    const QDate nextMonth = start.addMonths(1);
    const QDate chosen(nextMonth.year(), nextMonth.month(), 10);
    auto *next = popup->findChild<QPushButton *>(QStringLiteral("nextMonthButton"));
    QVERIFY(next);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(popup->calendar()->monthShown(), chosen.month());
    // The month is written without a leading zero, so March ends in -3 and not -03.
    QCOMPARE(popup->yearMonthLabel()->text(),
             QStringLiteral("%1-%2").arg(chosen.year()).arg(chosen.month()));
    QTableView *grid = nullptr;
    const QPoint cell = dayCellCentre(popup->calendar(), chosen, &grid);
    QVERIFY(grid && !cell.isNull());
    QSignalSpy dateChanged(edit, &QDateEdit::dateChanged);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTRY_COMPARE(edit->date(), chosen);
    // Choosing a day must change the date in one step, and the popup must be closed by the time
    // the date has arrived.
    QCOMPARE(dateChanged.count(), 1);
    QVERIFY(!popup->isVisible());
}

void TestMeetingKit::dialogFitsItsContentAndCentresOnItsParent_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::newRow("without parent: stays") << false;
    QTest::newRow("with parent: centred on its window") << true;
}

void TestMeetingKit::dialogFitsItsContentAndCentresOnItsParent()
{
    QFETCH(bool, withParent);
    QWidget window;
    window.setGeometry(100, 80, 900, 800);
    auto *inner = new QWidget(&window);
    inner->setGeometry(20, 20, 100, 100);
    if (withParent) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The parent is a nested widget, to show that centring uses its whole window. Being declared
    // after the window, the dialog is destroyed first and leaves its parent before the window
    // deletes its children.
    MeetingPopupDialog dialog(withParent ? inner : nullptr);
    auto *content = new QWidget;
    content->setFixedHeight(200);
    dialog.addContentWidget(content);
    dialog.move(40, 50);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read back after showing, since the window system may have placed the dialog somewhere other
    // than (40, 50).
    const QPoint before = dialog.pos();
    dialog.adjustHeightToContent();
    // The height is correct as soon as the call returns; the position follows later.
    QCOMPARE(dialog.height(), 200 + MeetingPopupDialog::kFrameHeight);
    // The re-centring runs from the event loop, before a later zero-time timer.
    bool passed = false;
    QTimer::singleShot(0, &dialog, [&passed] { passed = true; });
    QTRY_VERIFY(passed);
    if (withParent) {
        // Client area of the window in screen coordinates, without the frame, matching what
        // geometry() reports for the dialog.
        const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
        QCOMPARE(dialog.geometry().center(), area.center());
    } else {
        QCOMPARE(dialog.pos(), before);
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition.
NUV_TEST_MAIN(TestMeetingKit)
#include "tst_meetingkit.moc"
