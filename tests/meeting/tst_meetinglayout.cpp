/*
 * Checks the meeting dialog's size and behaviour on real widgets, found by object name, and
 * compares pixel heights, texts and signal counts. Except for the number formatting check, the
 * tests build a MeetingCreateDialog of their own. The two tests that measure heights fill the
 * member lists through partsOf and addCells, then call updateForSize, which must come after the
 * cells and the company row are set. Heights stack from the inside out: the rows give the scroll
 * area, the form adds to it and the dialog adds to the form.
 */
#include "meeting/meetingcreatedialog.h"
#include "meeting/meetingcreatewidget.h"
#include "meeting/meetingdialogtitle.h"
#include "meeting/meetingiconlistwidget.h"
#include "meeting/meetingiconlistwidgetitem.h"
#include "meeting/tagsubwidget.h"

#include "NuvWidgets/nuvscrollarea.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Borrowed pointers into one dialog's widget tree, valid only while that dialog lives. area,
// chairs or conferees is null when the form has no child of that name and type.
struct FormParts
{
    MeetingCreateWidget *form = nullptr;
    NuvScrollArea *area = nullptr;
    MeetingIconListWidget *chairs = nullptr;
    MeetingIconListWidget *conferees = nullptr;
};

FormParts partsOf(MeetingCreateDialog &dialog)
{
    FormParts parts;
    parts.form = dialog.createWidget();
    // The lookup needs both the object name and the class to match, so renaming a widget in the
    // form breaks the tests without a compile error.
    parts.area = parts.form->findChild<NuvScrollArea *>(QStringLiteral("scrollArea"));
    parts.chairs = parts.form->findChild<MeetingIconListWidget *>(QStringLiteral("chairListWidget"));
    parts.conferees = parts.form->findChild<MeetingIconListWidget *>(QStringLiteral("confereeListWidget"));
    return parts;
}

// Appends count cells named from "Member 1" upward, all with the same plain avatar. The callers
// pass deletable as false for chairs and true for conferees.
void addCells(MeetingIconListWidget *list, int count, bool deletable)
{
    QPixmap avatar(40, 40);
    avatar.fill(QColor(0x6A, 0x8C, 0xD8));
    for (int i = 0; i < count; ++i)
        list->addMeetingItem(avatar, QStringLiteral("Member %1").arg(i + 1), deletable);
}

} // namespace

// The meeting form's layout: the rows, their heights and the dialog fitted to them.
class TestMeetingLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void dialogFitsTheRowsShown_data();
    void dialogFitsTheRowsShown();
    void fullListScrollsToItsLastCell_data();
    void fullListScrollsToItsLastCell();
    void durationOffersHoursAndMinutes();
    void sizeAndEndTimeShowPlainText();
    void formatTwoDigits_data();
    void formatTwoDigits();
    void everyWayOutRejects_data();
    void everyWayOutRejects();
    void loadingSpinsOverTheForm();
};

void TestMeetingLayout::initTestCase()
{
    // A failure here makes Qt Test skip the test functions. The tests compare literal English
    // texts such as "Create meeting", while qtTrId gives back the bare id when no translation is
    // installed.
    QVERIFY(NuvTest::installCatalogue());
}

void TestMeetingLayout::dialogFitsTheRowsShown_data()
{
    QTest::addColumn<bool>("companyShown");
    QTest::addColumn<int>("chairCells");
    QTest::addColumn<int>("confereeCells");
    QTest::addColumn<int>("confereeRow");
    // 585 is one line of cells in both lists. Hiding the company takes off 50, and a second line
    // of cells in a list adds 64, so nine chairs with nine conferees give 585 + 64 + 64 = 713.
    QTest::addColumn<int>("areaHeight");
    // Rows 417 px and spacers 168 px; the form adds 100, the dialog's frame 68.
    QTest::newRow("one row of cells each") << true << 1 << 5 << 66 << 585;
    QTest::newRow("company hidden") << false << 1 << 5 << 66 << 535;
    QTest::newRow("nine conferees") << true << 1 << 9 << 130 << 649;
    // Together with the row above this pins the wrap: eight cells fit one line at 66, the ninth
    // starts a second one at 66 + 64 = 130.
    QTest::newRow("eight conferees") << true << 1 << 8 << 66 << 585;
    // The row's growth is capped at 252. Four lines in steps of 64 would need 66 + 3 * 64 = 258,
    // but 252 is expected, and the area grows by 186 to 771. 250 conferees expect the same
    // heights.
    QTest::newRow("four rows of conferees") << true << 1 << 32 << 252 << 771;
    QTest::newRow("nine chairs, nine conferees") << true << 9 << 9 << 130 << 713;
    QTest::newRow("250 conferees") << true << 1 << 250 << 252 << 771;
}

void TestMeetingLayout::dialogFitsTheRowsShown()
{
    QFETCH(bool, companyShown);
    QFETCH(int, chairCells);
    QFETCH(int, confereeCells);
    QFETCH(int, confereeRow);
    QFETCH(int, areaHeight);
    MeetingCreateDialog dialog;
    const FormParts parts = partsOf(dialog);
    QVERIFY(parts.area && parts.chairs && parts.conferees);
    addCells(parts.chairs, chairCells, false);
    addCells(parts.conferees, confereeCells, true);
    parts.form->setCompanyVisible(companyShown);
    QCOMPARE(parts.form->isCompanyVisible(), companyShown);
    // Must follow the changes above, which decide the heights. The first comparisons run while the
    // dialog is still hidden, so the fit has to come from this call and not from showing the
    // window.
    parts.form->updateForSize();

    // The measured row is the list's grandparent, so another container between the two would make
    // this read the wrong widget.
    QCOMPARE(parts.conferees->parentWidget()->parentWidget()->height(), confereeRow);
    QCOMPARE(parts.area->height(), areaHeight);
    QCOMPARE(parts.form->height(), areaHeight + 100);
    // With an area of 585 the dialog is 585 + 100 + 68 = 753 high.
    QCOMPARE(dialog.height(), areaHeight + 100 + 68);
    QVERIFY(parts.form->minimumWidth() >= 560);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The rows fill the area exactly: nothing scrolls and nothing is cut.
    QCOMPARE(parts.area->widget()->height(), areaHeight);
    // Equal widths mean that no row sticks out sideways and no strip beside the rows is left
    // empty.
    QCOMPARE(parts.area->widget()->width(), parts.area->viewport()->width());
    QCOMPARE(parts.form->height(), areaHeight + 100);
    // The data tag keeps the pictures of the different rows under different names.
    NuvTest::saveScreenshot(&dialog, QStringLiteral("meeting-form-") + QTest::currentDataTag());
}

void TestMeetingLayout::fullListScrollsToItsLastCell_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("create") << false;
    QTest::newRow("edit") << true;
}

void TestMeetingLayout::fullListScrollsToItsLastCell()
{
    QFETCH(bool, edit);
    MeetingCreateDialog dialog;
    const FormParts parts = partsOf(dialog);
    if (edit) {
        // As an edit leaves it: its own title, the company fixed.
        dialog.setTitle(qtTrId("ID_MeetingDetail_EditMeeting"));
        parts.form->findChild<TagSubWidget *>(QStringLiteral("companyTagWidget"))->setEnabled(false);
    }
    parts.form->setCompanyVisible(true);
    addCells(parts.chairs, 1, false);
    addCells(parts.conferees, 250, true);
    parts.form->updateForSize();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // These 250 are pixels, not the 250 conferees: the list is 2 px lower than the 252 expected of
    // its row in the fitting test.
    QCOMPARE(parts.conferees->height(), 250);
    QCOMPARE(dialog.height(), 771 + 100 + 68);
    // The cells beyond the fourth row are reached by scrolling the list, not the form.
    QScrollBar *bar = parts.conferees->verticalScrollBar();
    // Without a scroll range the last cell could be in view from the start, and the checks below
    // would say nothing about scrolling.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // QTRY_VERIFY runs the event loop while it waits. If the cell is destroyed meanwhile, the
    // QPointer turns null and the check fails instead of reading a dead object.
    const QPointer<MeetingIconListWidgetItem> last = parts.conferees->meetingItems().last();
    QTRY_VERIFY(last && last->isVisible());
    // Any overlap with the viewport is enough; the cell need not be in view as a whole.
    QVERIFY(parts.conferees->viewport()->rect().intersects(last->geometry()));
    NuvTest::saveScreenshot(&dialog, QStringLiteral("meeting-form-250-conferees-") + QTest::currentDataTag());
}

void TestMeetingLayout::durationOffersHoursAndMinutes()
{
    MeetingCreateDialog dialog;
    MeetingCreateWidget *form = dialog.createWidget();
    auto *hours = form->findChild<QComboBox *>(QStringLiteral("hourComboBox"));
    auto *minutes = form->findChild<QComboBox *>(QStringLiteral("minuteComboBox"));
    QVERIFY(hours && minutes);
    QStringList hourTexts;
    for (int i = 0; i < hours->count(); ++i)
        hourTexts << hours->itemText(i);
    QStringList minuteTexts;
    for (int i = 0; i < minutes->count(); ++i)
        minuteTexts << minutes->itemText(i);
    QCOMPARE(hourTexts.size(), 24);
    QCOMPARE(hourTexts.first(), QStringLiteral("00"));
    QCOMPARE(hourTexts.last(), QStringLiteral("23"));
    // The minutes go in steps of five from 15. 00, 05 and 10 are not offered, so with the hour at
    // 00 the shortest choice is 15 minutes.
    QCOMPARE(minuteTexts, QStringList({"15", "20", "25", "30", "35", "40", "45", "50", "55"}));
    QCOMPARE(hours->currentText(), QStringLiteral("00"));
    QCOMPARE(minutes->currentText(), QStringLiteral("40"));
    auto *endTime = form->findChild<QLabel *>(QStringLiteral("endTimeLabel"));
    QVERIFY(endTime);
    QCOMPARE(endTime->text(), QStringLiteral("EndTime: Today11:00"));
}

void TestMeetingLayout::sizeAndEndTimeShowPlainText()
{
    MeetingCreateDialog dialog;
    MeetingCreateWidget *form = dialog.createWidget();
    auto *size = form->findChild<QLabel *>(QStringLiteral("roomInfoLabel"));
    auto *endTime = form->findChild<QLabel *>(QStringLiteral("endTimeLabel"));
    QVERIFY(size && endTime);
    form->setMeetingRoomInfo(6, 11);
    QCOMPARE(size->text(), QStringLiteral("6 video channels, 11 attendees"));
    // Whatever the texts hold, they are never read as markup.
    QCOMPARE(size->textFormat(), Qt::PlainText);
    QCOMPARE(endTime->textFormat(), Qt::PlainText);
}

void TestMeetingLayout::formatTwoDigits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00";
    QTest::newRow("7") << 7 << "07";
    QTest::newRow("23") << 23 << "23";
    // Two digits are a minimum width: 7 is padded to 07, but 100 is not cut.
    QTest::newRow("100") << 100 << "100";
}

void TestMeetingLayout::formatTwoDigits()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // The leading :: is needed, because inside the class the plain name means this test slot.
    QCOMPARE(::formatTwoDigits(value), text);
}

void TestMeetingLayout::everyWayOutRejects_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << "cancelButton";
    QTest::newRow("title bar's close") << "meetingCloseButton";
}

void TestMeetingLayout::everyWayOutRejects()
{
    QFETCH(QString, button);
    MeetingCreateDialog dialog;
    QCOMPARE(dialog.titleBar()->title(), QStringLiteral("Create meeting"));
    // isVisible would be false for any child of a dialog not yet shown. isHidden tells that the
    // button will stay away when the dialog appears.
    QVERIFY(dialog.titleBar()->minimizeButton()->isHidden());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QSignalSpy saved(dialog.createWidget(), &MeetingCreateWidget::clickedSaveButton);
    // Searched from the dialog, not from the form, so that the title bar's button is found as
    // well.
    auto *way = dialog.findChild<QPushButton *>(button);
    QVERIFY(way);
    QTest::mouseClick(way, Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // Leaving must not pass for a save on the way out.
    QCOMPARE(saved.count(), 0);
}

void TestMeetingLayout::loadingSpinsOverTheForm()
{
    MeetingCreateDialog dialog;
    MeetingCreateWidget *form = dialog.createWidget();
    form->updateForSize();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *spinner = form->findChild<WaitingSpinnerWidget *>(QStringLiteral("spinner"));
    QVERIFY(spinner);
    QSignalSpy saved(form, &MeetingCreateWidget::clickedSaveButton);
    form->showLoading(QStringLiteral("Creating the public class…"));
    QVERIFY(spinner->isSpinning());
    QCOMPARE(spinner->text(), QStringLiteral("Creating the public class…"));
    // Nothing under the spinner takes a second press.
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    // mouseClick sends its events straight to the button, whatever lies on top of it. A spinner
    // that merely covers the button would not keep this count at 0.
    QCOMPARE(saved.count(), 0);
    NuvTest::saveScreenshot(&dialog, QStringLiteral("meeting-form-loading"));
    form->stopLoading();
    QVERIFY(!spinner->isSpinning());
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    // Exactly 1 also shows that the press made during loading was dropped and not kept for later.
    QCOMPARE(saved.count(), 1);
}

NUV_TEST_MAIN(TestMeetingLayout)
#include "tst_meetinglayout.moc"
