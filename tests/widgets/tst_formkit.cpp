/*
 * Tests a kit of form widgets: switches, line edits, list-based fields with drop-downs, date, time
 * and duration pickers, bubbles, labels, a watermark and tooltips. Most tests build one widget on
 * the stack, show it, send real mouse or key events and compare the signals, texts or geometry
 * that follow. FieldPage sets up the scrolled form that the field tests share, and podValue()
 * makes the records that the list rows carry. The server clock, the current user, the avatars and
 * the tooltip record live in singletons, so cleanup() resets them after each test or data row.
 * Screenshots are taken along the way and are no part of the checks.
 */
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/animatedwatermark.h"
#include "NuvWidgets/arrowbubbletexttipswidget.h"
#include "NuvWidgets/arrowbubbletextwidget.h"
#include "NuvWidgets/avatarlabel.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/displayseatswidget.h"
#include "NuvWidgets/iconbutton.h"
#include "NuvWidgets/lessonstarttimeselector.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/lmslessondurationselectwidget.h"
#include "NuvWidgets/lmslessonunitselectwidget.h"
#include "NuvWidgets/lmsseatnumpopupitemdelegate.h"
#include "NuvWidgets/maxtwolinelabelwithiconwidget.h"
#include "NuvWidgets/movable.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/qcustomclicklabel.h"
#include "NuvWidgets/qcustomcombobox.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "NuvWidgets/togglebutton.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using PodPtr = QSharedPointer<OpaqueCommonPod>;

// Wraps up to three values in the shared record that the list delegates read from the display
// role. What they stand for depends on the delegate: the field takes a display kind and its texts,
// the seat list a name and a flag.
QVariant podValue(const QVariant &v1, const QVariant &v2 = QVariant(), const QVariant &v3 = QVariant())
{
    return QVariant::fromValue(PodPtr::create(v1, v2, v3));
}

void clickAt(QWidget *widget, const QPoint &pos)
{
    // The position is in the widget's own coordinates. For item views the viewport has to be
    // passed, since visualRect() and visualItemRect() are relative to it.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

void clickRow(QListWidget *list, int row)
{
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the
    // calling function goes on with its next line.
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // Scrolling comes first, because the item's rectangle is relative to the viewport and changes
    // as the list scrolls.
    list->scrollToItem(item);
    clickAt(list->viewport(), list->visualItemRect(item).center());
}

// Records every Enter or Return that reaches the watched widget.
class ReturnCounter : public QObject
{
public:
    // A plain public counter, read directly by the test; without signals or slots the class needs
    // no Q_OBJECT.
    int count = 0;

protected:
    // Installed on a parent of the editor, it sees a key press only if the editor let it pass up.
    // The base class returns false, so counting does not stop the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A form page: a scroll area whose inner widget holds a field 180 px down, and a drop-down that
// belongs to the page (not to the field), as the forms make them.
struct FieldPage
{
    // The page is the parent of the scroll area and the drop-down, and the area takes over the
    // inner widget, so the plain pointers below need no delete. They are valid only as long as
    // this struct lives.
    QWidget page;
    QScrollArea *area = nullptr;
    QWidget *inner = nullptr;
    NuvListView *view = nullptr;
    QStandardItem *item = nullptr;
    LMSComposeLineEditDelegate *delegate = nullptr;
    QWidget *dropDown = nullptr;

    FieldPage()
    {
        page.resize(400, 300);
        area = new QScrollArea(&page);
        area->setGeometry(0, 0, 320, 200);
        area->setFrameShape(QFrame::NoFrame);
        inner = new QWidget;
        // 600 px of content in an area 200 px high leaves 400 px to scroll, enough for the 50 px
        // used by the tests.
        inner->setFixedSize(300, 600);
        view = CommonViewUtils::createListViewFunc(inner, QStringLiteral("listViewField"), 261, 48);
        // The field covers y 180 to 228 of the inner widget. Unscrolled, only its top 20 px are
        // inside the area, which does not matter to the tests because they send clicks straight to
        // the view's viewport.
        view->move(10, 180);
        item = new QStandardItem;
        item->setData(podValue(LMSComposeLineEditDelegate::DisplayText, QStringLiteral("10:00")), Qt::DisplayRole);
        delegate = CommonViewUtils::createDelegateFunc(view, item);
        area->setWidget(inner);
        // As a child of the page and not of the inner widget, the drop-down is not clipped by the
        // scroll area. Its position is therefore in page coordinates, and the tests map the
        // field's corner to the page to compare.
        dropDown = new QWidget(&page);
        dropDown->setFixedSize(261, 100);
        dropDown->hide();
        // The page is shown here, but a test still has to wait for its exposure before sending
        // input.
        page.show();
    }

    // In the coordinates of the view's viewport, which is the widget the clicks have to go to.
    QPoint fieldCentre() const { return view->visualRect(view->model()->index(0, 0)).center(); }
};

} // namespace

class TestFormKit : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, while cleanup() runs after every test function and data
    // row, including failed ones.
    void initTestCase();
    void cleanup();

    void toggleButtonTellsEveryChangeWithItsFlag_data();
    void toggleButtonTellsEveryChangeWithItsFlag();
    void toggleButtonPaintsItsState();
    void clickLabelTellsOnlyWholeClicks_data();
    void clickLabelTellsOnlyWholeClicks();
    void lineEditCountsClearsAndFadesWhenDisabled();
    void iconButtonSwapsTextAndIcon();
    void popupFrameHoldsOneCentreWidget();
    void createDelegateFuncMakesTheOneRowField();
    void fieldDropDownOpensUnderTheFieldWithCallback_data();
    void fieldDropDownOpensUnderTheFieldWithCallback();
    void fieldDropDownClosesOnAPressOutside();
    void fieldSecondIconTellsItsOwnSignal();
    void fieldInlineEditorTellsEveryKeystrokeAndKeepsTheRecord();
    void seatRowsOfTheUnusableKindTellNothing_data();
    void seatRowsOfTheUnusableKindTellNothing();
    void dateTimePickerLimitsByTheServerClock_data();
    void dateTimePickerLimitsByTheServerClock();
    void dateTimePickerConfirmsPickAndNow();
    void startTimeSelectorOffersStepsAfterTheClock_data();
    void startTimeSelectorOffersStepsAfterTheClock();
    void startTimeSelectorKeepsItsChoiceAcrossDates();
    void comboPopupTakesItsWidth();
    void movableDragsByTheTopStripOnly_data();
    void movableDragsByTheTopStripOnly();
    void durationSelectorKeepsToItsRange_data();
    void durationSelectorKeepsToItsRange();
    void durationSelectorTipNamesTheShortest();
    void unitSelectorPicksAndAsksForANewUnit();
    void bubbleWidthRuleAndSecondTextKeepsIt_data();
    void bubbleWidthRuleAndSecondTextKeepsIt();
    void bubbleWithoutButtonFitsItsText();
    void textBubbleGrowsWithItsPlainText();
    void twoLineLabelElidesAndTipsTheWholeText_data();
    void twoLineLabelElidesAndTipsTheWholeText();
    void watermarkDriftsOverItsParentAndLetsTheMouseThrough();
    void avatarLabelFollowsTheAvatarManager();
    void toolTipShowsAndRecordsTheLastCall();
    void toolTipHidesOnInputAndWhenTimeIsUp();
    void optionHelpSwitchTellsOnlyTheUsersChoice_data();
    void optionHelpSwitchTellsOnlyTheUsersChoice();
    void kitPictures();

private:
    // A 16 x 16 picture on disk, so that icons load as the form's resources do.
    QString icon(const QString &name, const QColor &colour);

    // Holds the generated pictures for the lifetime of the test object and removes them with it.
    QTemporaryDir m_icons;
};

void TestFormKit::initTestCase()
{
    // The duration selector's tip is compared with texts from qtTrId(), so the catalogue is in
    // place before any widget is built.
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(m_icons.isValid());
}

QString TestFormKit::icon(const QString &name, const QColor &colour)
{
    // The name alone decides the file. Asking again for an existing name returns the same path and
    // ignores the colour, so a test that needs another colour has to use another name.
    const QString path = m_icons.filePath(name + QStringLiteral(".png"));
    if (!QFile::exists(path)) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        pixmap.save(path);
    }
    return path;
}

void TestFormKit::cleanup()
{
    // The state reset here is shared by the whole process. A server clock, user or avatar left
    // from one row would otherwise decide the outcome of the next, and callCount() would not start
    // from 0.
    QCustomToolTip::hideText();
    QCustomToolTip::resetRecord();
    NuvEngine::CoreEngine::instance()->reset();
    AvatarManager::instance()->reset();
}

void TestFormKit::toggleButtonTellsEveryChangeWithItsFlag_data()
{
    // The action is a key for the branches in the test below; a new key needs its own branch
    // there, or nothing is done to the switch.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("startOn");
    // Each expected report as "state/flag".
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("user click") << "click" << false << QStringList {"1/1"};
    QTest::newRow("user click turns off") << "click" << true << QStringList {"0/1"};
    QTest::newRow("set with flag false") << "set-on-false" << false << QStringList {"1/0"};
    QTest::newRow("set with flag true") << "set-on-true" << false << QStringList {"1/1"};
    // Setting the state the switch already has is no change, so nothing is reported.
    QTest::newRow("same state again") << "set-on-false" << true << QStringList();
    // A change made through the button's own setter carries no flag, and the switch reports it
    // with 1, as it does a user's click.
    QTest::newRow("button setter") << "base-set-on" << false << QStringList {"1/1"};
    QTest::newRow("space key") << "space" << false << QStringList {"1/1"};
}

void TestFormKit::toggleButtonTellsEveryChangeWithItsFlag()
{
    QFETCH(QString, action);
    QFETCH(bool, startOn);
    QFETCH(QStringList, reports);

    ToggleButton toggle;
    toggle.setFixedSize(26, 14);
    // The starting state is set before the connection is made, so its report does not end up in
    // the list.
    toggle.setChecked(startOn, false);
    toggle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toggle));
    QStringList seen;
    connect(&toggle, &ToggleButton::sigToggledOn, this,
            [&](bool state, bool flag) { seen << QStringLiteral("%1/%2").arg(int(state)).arg(int(flag)); });

    if (action == "click") {
        clickAt(&toggle, QPoint(13, 7));
    } else if (action == "set-on-false") {
        toggle.setChecked(true, false);
    } else if (action == "set-on-true") {
        toggle.setChecked(true, true);
    } else if (action == "base-set-on") {
        // The cast selects QAbstractButton's setChecked, which takes only the state, instead of
        // the switch's version with a flag.
        static_cast<QAbstractButton &>(toggle).setChecked(true);
    } else if (action == "space") {
        toggle.setFocusPolicy(Qt::StrongFocus);
        toggle.setFocus();
        QTest::keyClick(&toggle, Qt::Key_Space);
    }
    QCOMPARE(seen, reports);
    // The first character of the last report is the state. Without a report the switch has to be
    // where it started.
    QCOMPARE(toggle.isToggledOn(), reports.isEmpty() ? startOn : reports.last().startsWith('1'));
    // A later user click is the user's again, whatever flag came before.
    seen.clear();
    // After a change with flag 0, a flag that was stored and not reset would show up here as "/0".
    clickAt(&toggle, QPoint(13, 7));
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().endsWith("/1"));
}

void TestFormKit::toggleButtonPaintsItsState()
{
    ToggleButton toggle;
    toggle.setFixedSize(26, 14);
    // Tells the state from two pixels of the grabbed image. At 26 x 14 they lie at x 19 and x 6 on
    // the middle row: with the knob on the right the first is white and the second shows the
    // track.
    const auto knobIsRight = [&toggle] {
        const QImage image = toggle.grab().toImage();
        // The knob is white; the track around it is coloured.
        return image.pixelColor(image.width() - 7, image.height() / 2) == QColor(Qt::white)
               && image.pixelColor(6, image.height() / 2) != QColor(Qt::white);
    };
    QVERIFY(!knobIsRight());
    // The track is sampled on the side the knob has left free: x 20 while off and x 6 while on.
    const QColor offTrack = toggle.grab().toImage().pixelColor(20, 7);
    toggle.setChecked(true, true);
    QVERIFY(knobIsRight());
    const QColor onTrack = toggle.grab().toImage().pixelColor(6, 7);
    // The on colour has to be clearly blue. The off colour has to be nearly neutral, with red and
    // blue less than 30 apart.
    QVERIFY(onTrack.blue() > onTrack.red() + 100);
    QVERIFY(qAbs(offTrack.blue() - offTrack.red()) < 30);

    // A disabled switch neither reports a click nor changes, so it stays on from the step above.
    toggle.setEnabled(false);
    QSignalSpy reports(&toggle, &ToggleButton::sigToggledOn);
    toggle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toggle));
    clickAt(&toggle, QPoint(13, 7));
    QCOMPARE(reports.count(), 0);
    QVERIFY(toggle.isToggledOn());
}

void TestFormKit::clickLabelTellsOnlyWholeClicks_data()
{
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");

    QTest::newRow("press and release inside") << QPoint(10, 5) << true << 1;
    // The label is 120 px wide, so x 300 is well outside: the press landed on it but the release
    // did not, and that is not a click.
    QTest::newRow("released outside") << QPoint(300, 5) << true << 0;
    QTest::newRow("disabled") << QPoint(10, 5) << false << 0;
}

void TestFormKit::clickLabelTellsOnlyWholeClicks()
{
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    // The text looks like markup on purpose; a label left on automatic format detection would take
    // it as rich text.
    QCustomClickLabel label(QStringLiteral("<b>Show seats</b>"));
    label.setFixedSize(120, 20);
    label.setEnabled(enabled);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy clicked(&label, &QCustomClickLabel::clicked);
    // Press and release are sent one by one so that the release can happen somewhere else.
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, releaseAt);
    QCOMPARE(clicked.count(), clicks);
    // Words from the server are never read as markup.
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestFormKit::lineEditCountsClearsAndFadesWhenDisabled()
{
    NuvCustomLineEditWithTip edit;
    edit.setFixedSize(525, 48);
    edit.setMaxLength(50);
    edit.setRightButtonEnabled(true);
    edit.setRightButtonIcon(icon("clear", Qt::gray), 16, 16);
    edit.setEditable(true);
    // 0.6 is the opacity expected while disabled and 1.0 the one expected once enabled, as checked
    // further down.
    edit.setOpacityWhenDisabled(0.6, true, 1.0);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(edit.tipText(), QStringLiteral("0/50"));
    // The clear button shows only while there is something to clear.
    QVERIFY(!edit.rightButton()->isVisible());

    // Ten letters more than the limit are typed. The field drops the surplus, so the counter stops
    // at 50/50.
    QTest::keyClicks(&edit, QString(60, QLatin1Char('a')));
    QCOMPARE(edit.text().size(), 50);
    QCOMPARE(edit.tipText(), QStringLiteral("50/50"));
    QVERIFY(edit.rightButton()->isVisible());

    QSignalSpy cleared(&edit, &NuvCustomLineEditWithTip::signalRightButtonClicked);
    // One click both empties the field and sends the signal, and the counter follows the cleared
    // text.
    clickAt(edit.rightButton(), QPoint(8, 8));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.tipText(), QStringLiteral("0/50"));

    IOpacityWhenDisabledMixin &mixin = edit;
    // The call goes through the mixin's interface: it disables the field and fades it in one step.
    mixin.setEnabledWithOpacity(false);
    QVERIFY(!edit.isEnabled());
    // The fading is done with a graphics effect on the field. Once the field is opaque again the
    // effect has to be gone, not just set to 1.0.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(edit.graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->opacity(), 0.6);
    // Enabled again through Qt's own setter, the field is opaque again.
    edit.setEnabled(true);
    QCOMPARE(edit.currentOpacity(), 1.0);
    QVERIFY(!edit.graphicsEffect());

    // The field is enabled but not editable here, and typing has to leave the text empty.
    edit.setEditable(false);
    QTest::keyClicks(&edit, QStringLiteral("xyz"));
    QCOMPARE(edit.text(), QString());
}

void TestFormKit::iconButtonSwapsTextAndIcon()
{
    IconButton button(QStringLiteral("Expand"), icon("expand", Qt::blue));
    // The icon size is the button's own: the picture on disk is only 16 x 16.
    QCOMPARE(button.iconSize(), QSize(20, 20));
    const int narrow = button.sizeHint().width();
    button.setButtonText(QStringLiteral("Collapse the section"));
    button.setIcon(icon("collapse", Qt::darkBlue));
    QCOMPARE(button.buttonText(), QStringLiteral("Collapse the section"));
    QCOMPARE(button.iconPath(), icon("collapse", Qt::darkBlue));
    // The size hint has to follow the new text, otherwise a layout would cut off the longer word.
    QVERIFY(button.sizeHint().width() > narrow);

    // Nothing lays out a top-level button, so it is given its hinted size before it is clicked in
    // the middle.
    button.resize(button.sizeHint());
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    clickAt(&button, button.rect().center());
    QCOMPARE(clicked.count(), 1);
}

void TestFormKit::popupFrameHoldsOneCentreWidget()
{
    NuvClustomNormalWidget frame;
    frame.setCurrentFixSize(261, 140);
    QCOMPARE(frame.size(), QSize(261, 140));
    // The label gets no parent here, so the frame has to take it over. The guard turns null when
    // the replaced label is really deleted.
    auto *first = new QLabel(QStringLiteral("first"));
    frame.setCenterWidget(first);
    QPointer<QLabel> firstGuard(first);
    frame.setCenterWidget(new QLabel(QStringLiteral("second")));
    // The check is retried because the old widget may be deleted later, from the event loop.
    QTRY_VERIFY(!firstGuard);
    frame.customShadowStyleName(QStringLiteral("QWidget_HomeworkPopupShadowStyle"), false);
    frame.customCenterMainWidgetStyleName(QStringLiteral("QWidget_LmsSeatNumPopupCenterMainWidget"), false);
    frame.customCenterMainWidgetContentMargin(1, 6, 1, 6);
    // A style name is kept as a dynamic property of the widget it applies to: the outer frame for
    // the shadow, the inner panel for the centre style.
    QCOMPARE(frame.property(GlobalStyle::styleNameProperty()).toString(),
             QStringLiteral("QWidget_HomeworkPopupShadowStyle"));
    QCOMPARE(frame.centerMainWidget()->property(GlobalStyle::styleNameProperty()).toString(),
             QStringLiteral("QWidget_LmsSeatNumPopupCenterMainWidget"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The centre widget sits inside the panel's margins.
    const QRect inPanel = frame.centerWidget()->geometry();
    // Margins of 1, 6, 1 and 6 put the widget at (1, 6) and leave it 1 + 1 = 2 px narrower than
    // the panel.
    QCOMPARE(inPanel.topLeft(), QPoint(1, 6));
    QCOMPARE(frame.centerMainWidget()->width() - inPanel.width(), 2);
}

void TestFormKit::createDelegateFuncMakesTheOneRowField()
{
    NuvListView view;
    auto *item = new QStandardItem;
    // The first value is the kind of display, the second the main text and the third an empty
    // second text.
    item->setData(podValue(LMSComposeLineEditDelegate::DisplayUnit, QStringLiteral("Unit 1"), QString()),
                  Qt::DisplayRole);
    LMSComposeLineEditDelegate *delegate = CommonViewUtils::createDelegateFunc(&view, item);
    QVERIFY(delegate);
    // The one call sets up both the model with its single row and the delegate, which is returned
    // so that the caller can configure it.
    QCOMPARE(view.itemDelegate(), delegate);
    QCOMPARE(view.model()->rowCount(), 1);
    // The tester checks the model's general contract and reports breaches as test failures.
    QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto pod = view.model()->index(0, 0).data().value<PodPtr>();
    QCOMPARE(LMSComposeLineEditDelegate::displayTexts(pod).first, QStringLiteral("Unit 1"));

    QPushButton *tip = CommonViewUtils::createButtonFunc(&view, QStringLiteral("seatNumTipBtn"), 16, 16);
    QCOMPARE(tip->objectName(), QStringLiteral("seatNumTipBtn"));
    QCOMPARE(tip->size(), QSize(16, 16));
    // Without focus, a click on the small button does not take the keyboard from the field beside
    // it.
    QCOMPARE(tip->focusPolicy(), Qt::NoFocus);
}

void TestFormKit::fieldDropDownOpensUnderTheFieldWithCallback_data()
{
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<bool>("disabled");

    QTest::newRow("at the top") << 0 << false;
    // Scrolling moves the field up by 50 px, so the reported bottom and the drop-down's position
    // have to move by the same amount.
    QTest::newRow("scrolled down") << 50 << false;
    QTest::newRow("disabled field") << 0 << true;
}

void TestFormKit::fieldDropDownOpensUnderTheFieldWithCallback()
{
    QFETCH(int, scrolled);
    QFETCH(bool, disabled);

    FieldPage page;
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));
    // The page is scrolled before the click, because the callback's numbers are taken when the
    // drop-down opens.
    page.area->verticalScrollBar()->setValue(scrolled);
    QList<QPair<int, int>> calls;
    // The callback receives the field's bottom and the drop-down's height, with which an owner
    // could scroll to make room. Here the calls are only recorded.
    page.delegate->setDropDownWidget(page.dropDown, [&](int top, int height) { calls << qMakePair(top, height); });
    page.delegate->setPopupXOffset(-9);
    page.delegate->setDisabled(disabled);
    QSignalSpy clicked(page.delegate, &LMSComposeLineEditDelegate::sigClicked);

    clickAt(page.view->viewport(), page.fieldCentre());

    // Every click is told, with the row's record, usable or not.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(LMSComposeLineEditDelegate::displayTexts(clicked.first().first().value<PodPtr>()).first,
             QStringLiteral("10:00"));
    // Being disabled stops the drop-down and the callback but not the signal, so an owner can
    // still react to the click.
    if (disabled) {
        QVERIFY(calls.isEmpty());
        QVERIFY(!page.dropDown->isVisible());
        return;
    }
    // The field's bottom in the scroll area's viewport, and the drop-down's height.
    QCOMPARE(calls, (QList<QPair<int, int>> {{180 + 48 - scrolled, 100}}));
    QVERIFY(page.dropDown->isVisible());
    // The offset of -9 shifts the drop-down left of the field's edge. Unscrolled it lands at x 10
    // - 9 = 1 and y 228 on the page.
    QCOMPARE(page.dropDown->pos(), page.view->mapTo(&page.page, QPoint(-9, 48)));
    QVERIFY(page.delegate->isPopupShown());

    // A second click on the field closes the drop-down again, and closing does not run the
    // callback.
    clickAt(page.view->viewport(), page.fieldCentre());
    QVERIFY(!page.dropDown->isVisible());
    QCOMPARE(calls.size(), 1);
}

void TestFormKit::fieldDropDownClosesOnAPressOutside()
{
    FieldPage page;
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));
    auto *inside = new QPushButton(QStringLiteral("10 min"), page.dropDown);
    // An empty callback is allowed; the drop-down then opens without telling anyone.
    page.delegate->setDropDownWidget(page.dropDown, {});
    // Names the widget that receives the focus once the drop-down is open, as checked below.
    page.delegate->setDstRecvClickWidget(inside);
    // The owner may open it before the user ever clicked the field: under that field.
    page.delegate->flipPopup();
    QVERIFY(page.dropDown->isVisible());
    QCOMPARE(page.dropDown->pos(), page.view->mapTo(&page.page, QPoint(0, 48)));
    page.delegate->flipPopup();
    QVERIFY(!page.dropDown->isVisible());
    clickAt(page.view->viewport(), page.fieldCentre());
    QVERIFY(page.dropDown->isVisible());
    QTRY_VERIFY(inside->hasFocus());

    // A press inside the drop-down keeps it; one elsewhere on the page closes it.
    clickAt(inside, QPoint(5, 5));
    QVERIFY(page.dropDown->isVisible());
    // (390, 290) lies to the right of both the scroll area, which ends at x 320, and the
    // drop-down, which ends near x 271. The press therefore lands on the bare page.
    clickAt(&page.page, QPoint(390, 290));
    QVERIFY(!page.dropDown->isVisible());
    // The owner closing it (a pick confirmed) and opening it again.
    page.delegate->flipPopup();
    QVERIFY(page.dropDown->isVisible());
    page.delegate->flipPopup();
    QVERIFY(!page.dropDown->isVisible());
}

void TestFormKit::fieldSecondIconTellsItsOwnSignal()
{
    FieldPage page;
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));
    page.delegate->setRightIconPath(icon("expand", Qt::blue));
    page.delegate->setSecondRightIconPath(icon("clear", Qt::gray));
    page.delegate->setDropDownWidget(page.dropDown, {});
    QSignalSpy clicked(page.delegate, &LMSComposeLineEditDelegate::sigClicked);
    QSignalSpy second(page.delegate, &LMSComposeLineEditDelegate::signalSecBtnClick);
    // The second icon sits left of the first: 12 px side padding, 16 px icons, 8 px apart.
    const QRect row = page.view->visualRect(page.view->model()->index(0, 0));
    // Counted from the right edge: past the padding, the first icon and the gap, then half of the
    // second icon. In a row whose right() is 260 that is x 216.
    clickAt(page.view->viewport(), QPoint(row.right() - 12 - 16 - 8 - 8, row.center().y()));
    QCOMPARE(second.count(), 1);
    // The icon has a signal of its own, so the ordinary click is not told as well and the
    // drop-down stays shut.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!page.dropDown->isVisible());
}

void TestFormKit::fieldInlineEditorTellsEveryKeystrokeAndKeepsTheRecord()
{
    FieldPage page;
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));
    ReturnCounter returns;
    // The counter sits on the widget that holds the view, above the editor and the view in the
    // parent chain, so it counts only what both let through.
    page.inner->installEventFilter(&returns);
    QSignalSpy typed(page.delegate, &LMSComposeLineEditDelegate::signalTextChanged);
    const QModelIndex index = page.view->model()->index(0, 0);

    page.view->openPersistentEditor(index);
    auto *editor = qobject_cast<QLineEdit *>(page.view->indexWidget(index));
    QVERIFY(editor);
    // The editor opens empty although the row says 10:00: the record is not copied into it.
    QCOMPARE(editor->text(), QString());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Unit"));
    // One signal per letter, each with the whole text so far.
    QCOMPARE(typed.count(), 4);
    QCOMPARE(typed.last().first().toString(), QStringLiteral("Unit"));

    // Return goes on to the page, where the owner commits; the row's record is the owner's.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(returns.count, 1);
    // An item delegate may commit its editor through a queued call. Letting it run first makes
    // sure that the record is still untouched afterwards.
    QCoreApplication::processEvents();
    QVERIFY(index.data().value<PodPtr>());
    QCOMPARE(LMSComposeLineEditDelegate::displayTexts(index.data().value<PodPtr>()).first, QStringLiteral("10:00"));
    // A persistent editor stays open until it is closed explicitly, also after Return.
    page.view->closePersistentEditor(index);
    QVERIFY(!page.view->indexWidget(index));
}

void TestFormKit::seatRowsOfTheUnusableKindTellNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("told");

    QTest::newRow("usable seat") << 0 << true;
    QTest::newRow("second usable seat") << 1 << true;
    // Row 2 is the one whose record carries 1 as its second value; the click on it must be
    // swallowed.
    QTest::newRow("unusable seat") << 2 << false;
}

void TestFormKit::seatRowsOfTheUnusableKindTellNothing()
{
    QFETCH(int, row);
    QFETCH(bool, told);

    NuvListView view;
    view.resize(261, 130);
    QStandardItemModel model;
    // Attached before the rows are added, so the insertions are checked too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<QPair<QString, int>> seats {{"6 seats", 0}, {"12 seats", 0}, {"16 seats", 1}};
    for (const auto &seat : seats) {
        auto *item = new QStandardItem;
        // The name comes first in the record, then the flag that makes the row unusable when it is
        // 1.
        item->setData(podValue(seat.first, seat.second), Qt::DisplayRole);
        model.appendRow(item);
    }
    view.setModel(&model);
    auto *delegate = new LMSSeatNumPopupItemDelegate(&view);
    view.setItemDelegate(delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicked(delegate, &LMSSeatNumPopupItemDelegate::itemClicked);
    const QModelIndex index = model.index(row, 0);
    QCOMPARE(view.visualRect(index).height(), LMSSeatNumPopupItemDelegate::RowHeight);
    // Starts from a known choice. For the unusable row the current index has to be row 0 still
    // after the click.
    view.setCurrentIndex(model.index(0, 0));
    clickAt(view.viewport(), view.visualRect(index).center());
    QCOMPARE(clicked.count(), told ? 1 : 0);
    // The row shown as chosen moves only to a seat that can be taken.
    QCOMPARE(view.currentIndex(), told ? index : model.index(0, 0));
    if (told)
        QCOMPARE(LMSSeatNumPopupItemDelegate::rowText(clicked.first().first().toModelIndex()), seats.at(row).first);
}

void TestFormKit::dateTimePickerLimitsByTheServerClock_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("hour");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<QList<int>>("openHours");
    QTest::addColumn<QList<int>>("closedHours");
    QTest::addColumn<QList<int>>("openMinutes");
    QTest::addColumn<QList<int>>("closedMinutes");

    // The server clock stands at 14:20 on 10 March 2031.
    const QDate today(2031, 3, 10);
    // At 14:20:30 minute 20 has already begun, so 21 is the first one open. Hour 14 stays open
    // because it still has minutes to come.
    QTest::newRow("today, this hour") << today << 14 << false << QList<int> {14, 15, 23} << QList<int> {0, 13}
                                      << QList<int> {21, 59} << QList<int> {0, 20};
    // In a later hour of today all the tested minutes are open, while the past hours stay closed.
    QTest::newRow("today, a later hour") << today << 16 << false << QList<int> {14, 16} << QList<int> {13}
                                         << QList<int> {0, 20} << QList<int>();
    QTest::newRow("tomorrow") << today.addDays(1) << 9 << false << QList<int> {0, 13, 23} << QList<int>()
                              << QList<int> {0, 59} << QList<int>();
    // Without the limit even hours and minutes already gone can be chosen today.
    QTest::newRow("today without limit") << today << 14 << true << QList<int> {0, 13, 14} << QList<int>()
                                         << QList<int> {0, 20} << QList<int>();
}

void TestFormKit::dateTimePickerLimitsByTheServerClock()
{
    QFETCH(QDate, date);
    QFETCH(int, hour);
    QFETCH(bool, noLimit);
    QFETCH(QList<int>, openHours);
    QFETCH(QList<int>, closedHours);
    QFETCH(QList<int>, openMinutes);
    QFETCH(QList<int>, closedMinutes);

    auto *core = NuvEngine::CoreEngine::instance();
    // A local clock that differs from the server's, so that a picker on the wrong clock fails.
    core->setServerDateTime(QDateTime(QDate(2031, 3, 10), QTime(14, 20, 30)));
    LMSDateTimeSelectWidget picker;
    // The picker has no clock of its own choice: it asks this function for the current time.
    picker.setGetDateTimeFunc([core] { return core->getCurrentDateTime(); });
    // Set before the lists are filled by initializedDateTime(), which decides the rows that are
    // enabled.
    picker.setNoLimitForHourMinute(noLimit);
    picker.initializedDateTime(date, QTime(hour, 30));

    // The row number is the hour or the minute itself, so it can index the list directly.
    const auto enabled = [](QListWidget *list, int row) { return bool(list->item(row)->flags() & Qt::ItemIsEnabled); };
    for (int h : openHours)
        QVERIFY2(enabled(picker.hourList(), h), qPrintable(QString::number(h)));
    for (int h : closedHours)
        QVERIFY2(!enabled(picker.hourList(), h), qPrintable(QString::number(h)));
    for (int m : openMinutes)
        QVERIFY2(enabled(picker.minuteList(), m), qPrintable(QString::number(m)));
    for (int m : closedMinutes)
        QVERIFY2(!enabled(picker.minuteList(), m), qPrintable(QString::number(m)));
}

void TestFormKit::dateTimePickerConfirmsPickAndNow()
{
    auto *core = NuvEngine::CoreEngine::instance();
    core->setServerDateTime(QDateTime(QDate(2031, 3, 10), QTime(14, 20, 30)));
    LMSDateTimeSelectWidget picker;
    // A fixed size gives the lists a real layout, so that the rows to be clicked have a place.
    picker.setFixedSize(438, 339);
    picker.setGetDateTimeFunc([core] { return core->getCurrentDateTime(); });
    picker.initializedDateTime(QDate(2031, 3, 10), QTime(16, 5));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy confirmed(&picker, &LMSDateTimeSelectWidget::sigConfirmDateTime);

    // A past hour takes no click; the running hour moves the minute to the first one to come.
    clickRow(picker.hourList(), 13);
    QCOMPARE(picker.getTime(), QTime(16, 5));
    // Going to hour 14 would give 14:05, which is past, so the minute jumps to 21. A click on a
    // later hour would have no need for that.
    clickRow(picker.hourList(), 14);
    QCOMPARE(picker.getTime(), QTime(14, 21));
    clickRow(picker.minuteList(), 45);
    QCOMPARE(picker.getTime(), QTime(14, 45));
    // Picking only changes the picker; the owner hears of it when confirm is clicked.
    clickAt(picker.confirmButton(), picker.confirmButton()->rect().center());
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(confirmed.last().at(0).toDate(), QDate(2031, 3, 10));
    QCOMPARE(confirmed.last().at(1).toTime(), QTime(14, 45));
    // The third value tells a picked time from "now": false here and true after the other button.
    QCOMPARE(confirmed.last().at(2).toBool(), false);
    NuvTest::saveScreenshot(&picker, QStringLiteral("formkit-datetime-picker"));

    // "Now" is the server's now, whatever the local clock says.
    core->advanceServerTime(60 * 60 * 1000);
    // The date is moved ten days ahead, so that "now" has to bring back the day as well as the
    // time.
    picker.setDate(QDate(2031, 3, 20));
    clickAt(picker.currentTimeButton(), picker.currentTimeButton()->rect().center());
    QCOMPARE(confirmed.count(), 2);
    QCOMPARE(confirmed.last().at(0).toDate(), QDate(2031, 3, 10));
    // The running minute is sent with its seconds dropped. This is a minute the list itself would
    // keep closed today.
    QCOMPARE(confirmed.last().at(1).toTime(), QTime(15, 20));
    QCOMPARE(confirmed.last().at(2).toBool(), true);
    QVERIFY(picker.isUseDefaultCurrentTime());
    QCOMPARE(picker.getDate(), QDate(2031, 3, 10));
}

void TestFormKit::durationSelectorKeepsToItsRange_data()
{
    // A value of -1 for an hour or minute row means no click. Minute rows are steps of 5, so row 9
    // is 45 minutes and row 1 is 5.
    QTest::addColumn<int>("defaultSeconds");
    QTest::addColumn<int>("keptDefault");
    QTest::addColumn<int>("clickHour");
    QTest::addColumn<int>("clickMinuteRow");
    // The reports as "hours:minutes".
    QTest::addColumn<QStringList>("reports");

    // Range 15 min to 2 h; minutes in steps of 5.
    QTest::newRow("hour then minute") << 1800 << 1800 << 1 << 9 << QStringList {"1:30", "1:45"};
    // Starts at 0:45. Hour 2 would give 2:45, over the limit of 2:00, so the minutes are cut to 0.
    QTest::newRow("too long for the hour") << 2700 << 2700 << 2 << -1 << QStringList {"2:0"};
    // Starts at 1:30. Hour 0 leaves 0:30, which is still in range, so the minutes are kept.
    QTest::newRow("too short for the hour") << 5400 << 5400 << 0 << -1 << QStringList {"0:30"};
    // Row 1 would give 0:05, under the 15 minutes, so it is not reported and the choice stays at
    // 0:30.
    QTest::newRow("minute too short") << 1800 << 1800 << 0 << 1 << QStringList {"0:30"};
    // 60 s is raised to the lower limit of 900 s. Row 2 then asks for 0:10, which is too short, so
    // nothing is reported.
    QTest::newRow("default below the range") << 60 << 900 << -1 << 2 << QStringList();
    // 100000 s is cut to 7200 s, which is 2:00. Row 3 would make it 2:15, so that click is refused
    // as well.
    QTest::newRow("default above the range") << 100000 << 7200 << -1 << 3 << QStringList();
}

void TestFormKit::durationSelectorKeepsToItsRange()
{
    QFETCH(int, defaultSeconds);
    QFETCH(int, keptDefault);
    QFETCH(int, clickHour);
    QFETCH(int, clickMinuteRow);
    QFETCH(QStringList, reports);

    LMSLessonDurationSelectWidget selector;
    selector.setFixedSize(253, 272);
    // The range comes before the default, because the default is pulled into the range that holds
    // at that moment.
    selector.setDurationRange(900, 7200);
    selector.setDefaultDuration(defaultSeconds);
    QCOMPARE(selector.getDefaultDuration(), keptDefault);
    // An upper limit of two hours lists the hours 0, 1 and 2.
    QCOMPARE(selector.hourList()->count(), 3);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QStringList seen;
    // Connected after the default is set, so only reports caused by the clicks are collected.
    connect(&selector, &LMSLessonDurationSelectWidget::sigDurationChanged, this,
            [&](int h, int m) { seen << QStringLiteral("%1:%2").arg(h).arg(m); });
    if (clickHour >= 0)
        clickRow(selector.hourList(), clickHour);
    if (clickMinuteRow >= 0)
        clickRow(selector.minuteList(), clickMinuteRow);
    QCOMPARE(seen, reports);
    // Whatever was clicked, the selector is left on a duration inside its range.
    QVERIFY(selector.isSelectable(selector.selectedHours(), selector.selectedMinutes()));
}

void TestFormKit::durationSelectorTipNamesTheShortest()
{
    LMSLessonDurationSelectWidget selector;
    selector.setFixedSize(253, 272);
    selector.setDurationRange(900, 60000000);
    // The hour column stops at a day, however long the school allows.
    QCOMPARE(selector.hourList()->count(), LMSLessonDurationSelectWidget::MaxListedHours + 1);
    QVERIFY(!selector.isBottomLimitedTipShown());
    selector.showBottomLimtedTip(true);
    QVERIFY(selector.isBottomLimitedTipShown());
    // 900 s is shown as 15 minutes.
    QCOMPARE(selector.bottomLimitedTipText(), qtTrId("ID_WidgetKit_DurationAtLeast").arg(15));
    selector.setDurationRange(50, 7200);
    // The text follows a changed range while the tip is on. 50 s is rounded up to 1 minute, so the
    // tip does not speak of 0 minutes.
    QCOMPARE(selector.bottomLimitedTipText(), qtTrId("ID_WidgetKit_DurationAtLeast").arg(1));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    NuvTest::saveScreenshot(&selector, QStringLiteral("formkit-duration-selector"));
}

void TestFormKit::unitSelectorPicksAndAsksForANewUnit()
{
    // In its pop-up frame as the forms make it: 40 px per unit and 60 more.
    NuvClustomNormalWidget popup;
    // The frame takes over the selector, so it is made with new and not on the stack.
    auto *selectorInFrame = new LMSLessonUnitSelectWidget;
    popup.setCenterWidget(selectorInFrame);
    LMSLessonUnitSelectWidget &selector = *selectorInFrame;
    QVector<NuvEngine::UnitInfoPtr> units;
    for (int i = 0; i < 3; ++i) {
        auto unit = NuvEngine::UnitInfoPtr::create();
        // The ids are larger than 32 bits can hold, as real ones may be. The names contain markup
        // and an ampersand for the tooltip check below.
        unit->id = 9000000000ULL + i;
        unit->name = i == 1 ? QStringLiteral("Unit 2: fractions & decimals")
                            : QStringLiteral("Unit %1: <b>numbers</b>").arg(i + 1);
        units << unit;
    }
    selector.setUnitList(units);
    // 0 is a position in the list; the ids here start at 9000000000.
    selector.setDefaultUnit(0);
    QCOMPARE(selector.currentUnit(), units.at(0)->name);
    // Three rows of 40 px and 60 more make 180 px. The check on the last row fails if the frame's
    // margins leave too little for the list.
    popup.setCurrentFixSize(525, 3 * LMSLessonUnitSelectWidget::RowHeight + 60);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // Every unit shows without scrolling.
    QListWidget *list = selector.unitListWidget();
    QVERIFY(list->visualItemRect(list->item(2)).bottom() < list->viewport()->height());
    QSignalSpy changed(&selector, &LMSLessonUnitSelectWidget::sigUnitChanged);
    QSignalSpy added(&selector, &LMSLessonUnitSelectWidget::sigAddUnit);

    // A row's tooltip shows the server's name as it is written, markup and ampersands included.
    for (int row = 0; row < 2; ++row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // The event is sent straight to the viewport, so the tooltip appears without moving the
        // real pointer or waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
        // The tooltip may hold escaped markup. The document turns it into the characters a reader
        // sees, so the test accepts either way of showing the name literally.
        QTextDocument shown;
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        QCOMPARE(shown.toPlainText(), units.at(row)->name);
        QToolTip::hideText();
    }

    clickRow(selector.unitListWidget(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), units.at(2)->name);
    // Every unit row is fully in view: 40 px each, then the add row.
    QCOMPARE(selector.unitListWidget()->visualItemRect(selector.unitListWidget()->item(2)).height(),
             LMSLessonUnitSelectWidget::RowHeight);
    QVERIFY(selector.addUnitButton()->geometry().top()
            >= selector.unitListWidget()->geometry().top() + 3 * LMSLessonUnitSelectWidget::RowHeight);
    clickAt(selector.addUnitButton(), selector.addUnitButton()->rect().center());
    QCOMPARE(added.count(), 1);
    // Asking for a new unit is not a choice: the earlier count of 1 must not grow.
    QCOMPARE(changed.count(), 1);

    selector.setCurrentUnit(units.at(1)->name);
    QCOMPARE(selector.currentUnit(), units.at(1)->name);
    // A name that is not in the list clears the choice, and currentUnit() is then empty instead of
    // keeping the previous unit.
    selector.setCurrentUnit(QStringLiteral("A unit typed just now"));
    QCOMPARE(selector.currentUnit(), QString());
    NuvTest::saveScreenshot(&popup, QStringLiteral("formkit-unit-selector"));
}

void TestFormKit::bubbleWidthRuleAndSecondTextKeepsIt_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Both orders are run, because the width is worked out from the first text only and a second
    // one has to live with it.
    QTest::newRow("short then long") << QStringLiteral("Seats")
                                     << QStringLiteral("Students go on stage by themselves when they enter the "
                                                       "classroom, up to the number of seats");
    QTest::newRow("long then short") << QStringLiteral("Students go on stage by themselves when they enter the "
                                                       "classroom, up to the number of seats")
                                     << QStringLiteral("Seats");
}

void TestFormKit::bubbleWidthRuleAndSecondTextKeepsIt()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    QFont font;
    // The measurement has to use the same 12 px font that is given to the width rule, or the
    // comparison would be off by a few pixels.
    font.setPixelSize(12);
    const int measured = QFontMetrics(font).horizontalAdvance(first);
    const int width = ArrowBubbleTextTipsWidget::composedWidthForText(first, font);
    // Up to 230 px the bubble is the text plus 20, so 100 px gives 120. A longer text gets a flat
    // 240 and wraps.
    QCOMPARE(width, measured <= 230 ? measured + 20 : 240);

    QWidget window;
    // The ninth argument, (width - 12) / 2, centres something 12 px wide: 114 for a bubble of 240.
    ArrowBubbleTextTipsWidget bubble(&window, 12, 8, width, 10, 10, Qt::white, 1, (width - 12) / 2, 0, true, 0, 5,
                                     QColor());
    bubble.setRootLayoutContentMargins(15, 5, 15, 13);
    bubble.setComposedFixedWidth();
    bubble.setText(first);
    // The height does not follow setText() in this test's use: the adjustment is called after each
    // text, with the label already filled.
    bubble.adjustHeightByTxtLabelContent(203);
    QCOMPARE(bubble.width(), width);
    const int firstHeight = bubble.height();
    bubble.setText(second);
    bubble.adjustHeightByTxtLabelContent(203);
    // The new text changes the height but leaves the width as composed for the first one.
    QCOMPARE(bubble.width(), width);
    QCOMPARE(bubble.text(), second);
    // A longer text in the same width needs more lines.
    if (second.size() > first.size())
        QVERIFY(bubble.height() > firstHeight);
}

void TestFormKit::bubbleWithoutButtonFitsItsText()
{
    QWidget window;
    const QString text = QStringLiteral("Seats");
    ArrowBubbleTextTipsWidget tip(&window, 12, 8, 120, 10, 10, Qt::white, 1, 54, 0, true, 0, 5, QColor());
    tip.setRootLayoutContentMargins(15, 5, 15, 13);
    tip.setTextColor(QColor(0x99, 0x99, 0x99));
    tip.setText(text);
    tip.adjustHeightByTxtLabelContent(203);
    // isHidden() is asked because the tip itself is never shown: isVisible() would be false for
    // any child and prove nothing.
    QVERIFY(tip.getBottomDefaultBtn()->isHidden());
    QFont font;
    font.setPixelSize(12);
    // Margins, the pointer and one line: no room kept for a button it does not show.
    QCOMPARE(tip.height(), 5 + 13 + 8 + QFontMetrics(font).height());
    NuvTest::saveScreenshot(&tip, QStringLiteral("formkit-bubble-tip"));
}

void TestFormKit::textBubbleGrowsWithItsPlainText()
{
    // The arguments of the playback window's watch-rule bubble.
    ArrowBubbleTextWidget bubble(nullptr, 12, 8, 235, 22, 10, QColor(0x3f3f3f), 0, 210, 0, false, 0, 10, QColor());
    bubble.setComposedFixedWidth();
    bubble.setRootLayoutContentMargins(16, 20, 16, 12);
    QVERIFY(bubble.getBottomDefaultBtn()->isHidden());
    // Parentless, it floats without a frame.
    QVERIFY(bubble.isWindow());
    QVERIFY(bubble.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(bubble.windowFlags().testFlag(Qt::Tool));
    bubble.setText(QStringLiteral("<b>One</b>"));
    // 203 equals the width of 235 less the two side margins of 16.
    bubble.adjustHeightByTxtLabelContent(203);
    const int oneLine = bubble.height();
    auto *label = bubble.findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QFont font;
    font.setPixelSize(12);
    // Margins of 20 and 12, the pointer's 8 and two lines form the upper bound. A height below it
    // shows that the short text took one line only.
    QVERIFY(oneLine < 20 + 12 + 8 + 2 * QFontMetrics(font).height());

    // Forty blanks, each replaced by "word ", make forty short words that can break anywhere in
    // the 203 px.
    bubble.setText(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("word ")));
    bubble.adjustHeightByTxtLabelContent(203);
    QCOMPARE(bubble.width(), 235);
    // The width is fixed, so the long text can only grow downwards, here by at least two lines.
    QVERIFY2(bubble.height() >= oneLine + 2 * QFontMetrics(font).height(), qPrintable(QString::number(bubble.height())));
    NuvTest::saveScreenshot(&bubble, QStringLiteral("formkit-text-bubble"));
}

void TestFormKit::twoLineLabelElidesAndTipsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toolTipWhenElided");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");
    // The tags at the front test the plain-text handling, and the sixty words are far more than
    // two lines of 214 px can hold.
    const QString longText = QStringLiteral("<i>Watched</i> ") + QString(60, QLatin1Char('x')).replace(
                                 QLatin1Char('x'), QStringLiteral("many ")) + QStringLiteral("end");
    QTest::newRow("one line") << QStringLiteral("<i>Limit 3</i>") << true << 1 << false;
    QTest::newRow("cut, with its tip") << longText << true << 2 << true;
    // Cutting the text does not add a tip by itself; the caller has to ask for it.
    QTest::newRow("cut, no tip asked") << longText << false << 2 << true;
}

void TestFormKit::twoLineLabelElidesAndTipsTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(bool, toolTipWhenElided);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    QWidget group;
    group.resize(260, 80);
    auto *line = new MaxTwoLineLabelWithIconWidget(&group, true, 214, 12, QString(), true, false, 0);
    line->setText(text, toolTipWhenElided);
    // The icon's isVisible() below is true only once its parent window is shown.
    group.show();
    QCOMPARE(line->text(), text);
    QCOMPARE(line->getTextLabel()->textFormat(), Qt::PlainText);
    // The shown text has its line break written in, so counting the parts gives the number of
    // lines.
    QCOMPARE(line->shownText().split(QLatin1Char('\n')).size(), lines);
    QCOMPARE(line->shownText() != text, elided);
    // Qt guesses the format of a tooltip, so the text is escaped to show its tags literally. An
    // uncut text gets no tip even when one is asked for.
    QCOMPARE(line->getTextLabel()->toolTip(), toolTipWhenElided && elided ? text.toHtmlEscaped() : QString());
    QVERIFY(line->getTextLabel()->width() <= 214);
    // The icon is there to be clicked: it follows the text.
    QVERIFY(line->getIconLabel()->isVisible());
    QVERIFY(line->getIconLabel()->x() > line->getTextLabel()->x());
    // The row's name goes into the file name, so the three rows do not overwrite each other's
    // picture.
    NuvTest::saveScreenshot(&group, QStringLiteral("formkit-two-line-label-") + QTest::currentDataTag());
}

void TestFormKit::watermarkDriftsOverItsParentAndLetsTheMouseThrough()
{
    NuvEngine::CurrentUserPod user;
    // This is 2^53 + 1, the first whole number a double cannot hold. An id that passed through a
    // double would come out ending in 2 and fail the text check.
    user.uid = 9007199254740993ULL;
    user.nickname = QStringLiteral("Ann <b>Lee</b>");
    NuvEngine::CoreEngine::instance()->setCurrentUser(user);
    QWidget video;
    video.setStyleSheet(QStringLiteral("background: #202020;"));
    video.resize(640, 360);
    // The mark is a child of the video widget and covers all of it, so its text position is also a
    // position on the video.
    auto *mark = new AnimatedWaterMark(&video);
    video.show();
    QVERIFY(QTest::qWaitForWindowExposed(&video));
    QCOMPARE(mark->text(), QStringLiteral("9007199254740993 Ann <b>Lee</b>"));
    QCOMPARE(mark->geometry(), video.rect());
    // Clicks go to what lies under it.
    QCOMPARE(video.childAt(mark->textPosition() + QPoint(5, 5)), nullptr);

    const QPoint start = mark->textPosition();
    // The mark moves by itself after the show; nothing in the test starts it.
    QTRY_VERIFY_WITH_TIMEOUT(mark->textPosition() != start, 5000);
    // Hidden with its video, it stays where it was.
    video.hide();
    const QPoint hiddenAt = mark->textPosition();
    // Long enough for a running animation to have moved the text.
    QTest::qWait(300);
    QCOMPARE(mark->textPosition(), hiddenAt);
    video.show();

    video.resize(400, 150);
    QCOMPARE(mark->geometry(), video.rect());
    const QFontMetrics metrics(mark->font());
    // The room left for the text's top left corner: the video's size less that of the text. The
    // line after it makes sure the small video can still hold the text.
    const QSize room = video.size() - QSize(metrics.horizontalAdvance(mark->text()), metrics.height());
    QVERIFY(room.width() > 0 && room.height() > 0);
    bool hitRight = false;
    bool hitBottom = false;
    for (int i = 0; i < 400; ++i) {
        // The steps are made by hand, so the test does not have to wait for the animation to cross
        // the whole widget.
        mark->step();
        const QPoint at = mark->textPosition();
        // The text has to be completely inside after every single step, not only at the end.
        QVERIFY2(at.x() >= 0 && at.y() >= 0 && at.x() <= room.width() && at.y() <= room.height(),
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        // One pixel of tolerance lets the text turn round just before the edge.
        hitRight = hitRight || at.x() >= room.width() - 1;
        hitBottom = hitBottom || at.y() >= room.height() - 1;
    }
    // It bounces off the edges rather than sticking to one.
    QVERIFY(hitRight && hitBottom);
    NuvTest::saveScreenshot(&video, QStringLiteral("formkit-watermark"));
}

void TestFormKit::avatarLabelFollowsTheAvatarManager()
{
    // The centre pixel is enough, since the test avatars have a single colour.
    const auto colourOf = [](const QPixmap &pixmap) { return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2); };
    const auto filled = [](const QColor &colour) {
        QPixmap pixmap(48, 48);
        pixmap.fill(colour);
        return pixmap;
    };
    // Two users get pictures before the label exists; the second one serves as the stranger whose
    // changes must not matter.
    AvatarManager::instance()->setUserAvatar(41, filled(Qt::red));
    AvatarManager::instance()->setUserAvatar(42, filled(Qt::green));
    AvatarLabel label;
    label.updateAvatar(41, QSize(24, 24));
    QCOMPARE(label.uid(), quint64(41));
    // The 48 px picture is scaled to the requested 24 px.
    QCOMPARE(label.pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    QCOMPARE(colourOf(label.pixmap(Qt::ReturnByValue)), QColor(Qt::red));

    // Another user's new picture leaves it; its own user's one is drawn.
    const qint64 drawn = label.pixmap(Qt::ReturnByValue).cacheKey();
    AvatarManager::instance()->setUserAvatar(42, filled(Qt::yellow));
    QCOMPARE(label.pixmap(Qt::ReturnByValue).cacheKey(), drawn);
    // The label is not called again: the manager's change alone has to bring the new picture.
    AvatarManager::instance()->setUserAvatar(41, filled(Qt::blue));
    QCOMPARE(colourOf(label.pixmap(Qt::ReturnByValue)), QColor(Qt::blue));
}

void TestFormKit::toolTipShowsAndRecordsTheLastCall()
{
    QWidget form;
    form.resize(200, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The position is on the screen, and y 65 is a point inside the 100 px high form.
    const QPoint at = form.mapToGlobal(QPoint(0, 65));
    QCustomToolTip::showText(at, QStringLiteral("The class must start <i>2</i> minutes from now"), &form, 1000, true,
                             QMargins(5, 5, 5, 5), Qt::white, QColor(242, 83, 83, 216));
    // The count starts at 0 because cleanup() resets the record after each test.
    QCOMPARE(QCustomToolTip::callCount(), 1);
    const QCustomToolTip::Call call = QCustomToolTip::lastCall();
    QCOMPARE(call.pos, at);
    // The recorded text is the one passed in, tags included, and the label below shows it as plain
    // text.
    QCOMPARE(call.text, QStringLiteral("The class must start <i>2</i> minutes from now"));
    QCOMPARE(call.widget.data(), &form);
    QCOMPARE(call.msecDisplayTime, 1000);
    QVERIFY(call.hideOnInput);
    QCOMPARE(call.backgroundColor, QColor(242, 83, 83, 216));
    QVERIFY(QCustomToolTip::isVisible());
    auto *label = qobject_cast<QLabel *>(QCustomToolTip::tipWidget());
    QVERIFY(label);
    // The tip's corner is exactly the point asked for, with no offset for a mouse cursor.
    QCOMPARE(label->pos(), at);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    NuvTest::saveScreenshot(label, QStringLiteral("formkit-red-tooltip"));

    // A second tip replaces the first; an empty text hides it and is not a call.
    QCustomToolTip::showText(at + QPoint(0, 10), QStringLiteral("At least 15 min"), &form, 1000, true);
    QCOMPARE(QCustomToolTip::callCount(), 2);
    QCOMPARE(QCustomToolTip::lastCall().text, QStringLiteral("At least 15 min"));
    QCustomToolTip::showText(at, QString(), &form);
    QVERIFY(!QCustomToolTip::isVisible());
    QCOMPARE(QCustomToolTip::callCount(), 2);
}

void TestFormKit::toolTipHidesOnInputAndWhenTimeIsUp()
{
    QLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // This tip is asked to go away on input, so the key press has to hide it at once, without a
    // wait.
    QCustomToolTip::showText(edit.mapToGlobal(QPoint(0, 65)), QStringLiteral("Too short"), &edit, 0, true);
    QVERIFY(QCustomToolTip::isVisible());
    QTest::keyClick(&edit, Qt::Key_A);
    QVERIFY(!QCustomToolTip::isVisible());

    // The opposite case: input is not to hide this one, so it survives the key press and goes when
    // its 50 ms are over.
    QCustomToolTip::showText(edit.mapToGlobal(QPoint(0, 65)), QStringLiteral("Too short"), &edit, 50, false);
    QTest::keyClick(&edit, Qt::Key_B);
    QVERIFY(QCustomToolTip::isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!QCustomToolTip::isVisible(), 2000);
}

void TestFormKit::optionHelpSwitchTellsOnlyTheUsersChoice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasSwitch");

    // Only this kind has a switch; for the other three seatSwitch() is null and the clicks on it
    // are skipped.
    QTest::newRow("show the seats") << int(DisplaySeatsWidget::KindShowSeats) << true;
    QTest::newRow("record the classroom") << int(DisplaySeatsWidget::KindRecordClassroom) << false;
    QTest::newRow("record the scene") << int(DisplaySeatsWidget::KindRecordScene) << false;
    QTest::newRow("OMO broadcast") << int(DisplaySeatsWidget::KindOmoBroadcast) << false;
}

void TestFormKit::optionHelpSwitchTellsOnlyTheUsersChoice()
{
    QFETCH(int, kind);
    QFETCH(bool, hasSwitch);

    DisplaySeatsWidget help(kind);
    QSignalSpy selected(&help, &DisplaySeatsWidget::sigSeatSelected);
    QSignalSpy closed(&help, &DisplaySeatsWidget::sigClose);
    // Both setters are called by the program, so the signal must stay silent. That leaves the
    // switch on and usable for the click below.
    help.setSeatSelected(true);
    help.setEnableSeatSelected(true);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(bool(help.seatSwitch()), hasSwitch);
    QVERIFY(!help.titleText().startsWith(QLatin1String("ID_")) || help.titleText().startsWith(QLatin1String("ID_WidgetKit")));
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    if (hasSwitch) {
        QVERIFY(help.isSeatSelected());
        // The middle of the 26 x 14 switch. It was on, so the user's click reports false.
        clickAt(help.seatSwitch(), QPoint(13, 7));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toBool(), false);
        // Once the choice is disabled the same click is ignored, and the count stays at 1.
        help.setEnableSeatSelected(false);
        clickAt(help.seatSwitch(), QPoint(13, 7));
        QCOMPARE(selected.count(), 1);
    }
    // All kinds have a close button, which only tells its owner.
    clickAt(help.closeButton(), help.closeButton()->rect().center());
    QCOMPARE(closed.count(), 1);
    NuvTest::saveScreenshot(&help, QStringLiteral("formkit-option-help-%1").arg(kind));
}

void TestFormKit::startTimeSelectorOffersStepsAfterTheClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("selected");
    const QDate today(2031, 3, 10);
    const QDateTime afternoon(today, QTime(14, 20, 30));
    // 14:20:30 and two minutes make 14:22:30, so 14:25 is the first step. It is number 173 of the
    // day's 288 steps of five minutes, counted from 0, which leaves 115.
    QTest::newRow("today: two minutes after the clock") << afternoon << today << QTime() << 115 << "14:25" << "14:25";
    // 14:23 and two minutes are exactly 14:25, and that step still counts.
    QTest::newRow("today: a step exactly two minutes on")
        << QDateTime(today, QTime(14, 23)) << today << QTime() << 115 << "14:25" << "14:25";
    // A day has 24 x 12 = 288 steps, and without a given time the first one is selected.
    QTest::newRow("another day: the whole day") << afternoon << today.addDays(1) << QTime() << 288 << "00:00" << "00:00";
    QTest::newRow("a step is selected") << afternoon << today.addDays(1) << QTime(16, 5) << 288 << "00:00" << "16:05";
    // 16:07 is added between 16:05 and 16:10, which makes 289 entries.
    QTest::newRow("a time off the steps is kept in order")
        << afternoon << today.addDays(1) << QTime(16, 7) << 289 << "00:00" << "16:07";
    // 23:56 and two minutes are past the last step, 23:55, so the list is empty and there is no
    // selection.
    QTest::newRow("late evening: nothing left") << QDateTime(today, QTime(23, 56)) << today << QTime() << 0 << "" << "";
}

void TestFormKit::startTimeSelectorOffersStepsAfterTheClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, selected);
    // The selector takes the clock from the engine, so it is set before the list is filled.
    NuvEngine::CoreEngine::instance()->setServerDateTime(now);
    LessonStartTimeSelector selector;
    QSignalSpy changed(&selector, &QComboBox::currentTextChanged);
    selector.initializedDateTime(date, time);
    QCOMPARE(selector.count(), count);
    QCOMPARE(selector.itemText(0), first);
    QCOMPARE(selector.currentText(), selected);
    // With an empty list the text is empty too. It parses to an invalid time, which equals the
    // invalid time the selector returns.
    QCOMPARE(selector.getSelectedTime(), QTime::fromString(selected, QStringLiteral("HH:mm")));
    QCOMPARE(selector.getSelectedTime().isValid(), count > 0);
    if (count > 1) {
        const int at = selector.currentIndex();
        // The hours and minutes have two digits each, so comparing the texts also compares the
        // times. The neighbours show that an added time sits in its proper place.
        if (at > 0)
            QVERIFY(selector.itemText(at - 1) < selector.itemText(at));
        QVERIFY(selector.itemText(at) < selector.itemText(at + 1));
    }
    // One change told, with the text the box shows.
    QCOMPARE(changed.count(), count > 0 ? 1 : 0);
}

void TestFormKit::startTimeSelectorKeepsItsChoiceAcrossDates()
{
    const QDate today(2031, 3, 10);
    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime(today, QTime(14, 20, 30)));
    LessonStartTimeSelector selector;
    selector.initializedDateTime(today.addDays(1), QTime(16, 10));
    // Today starts at 14:25, so 16:10 is still on offer and stays selected when the date changes.
    selector.setStartDate(today);
    QCOMPARE(selector.currentText(), QStringLiteral("16:10"));
    QCOMPARE(selector.itemText(0), QStringLiteral("14:25"));
    // A time today no longer offers gives way to the first one it does.
    selector.initializedDateTime(today.addDays(1), QTime(9, 0));
    selector.setStartDate(today);
    QCOMPARE(selector.currentText(), QStringLiteral("14:25"));
    // The earlier 09:00 is not brought back on a free day: the selector keeps what it shows now,
    // 14:25, in the full list.
    selector.setStartDate(today.addDays(2));
    QCOMPARE(selector.currentText(), QStringLiteral("14:25"));
    QCOMPARE(selector.count(), 288);
}

void TestFormKit::comboPopupTakesItsWidth()
{
    QCustomComboBox box(nullptr, true);
    box.addItems({QStringLiteral("1V1"), QStringLiteral("1V6(HD)")});
    box.setFixedWidth(80);
    // Wider than the box's 80 px, so a pop-up that simply took the box's width would fail.
    box.setPopupWidth(130);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    // The view lives in a window of its own. The next check makes sure the width is not measured
    // on the box's window by mistake.
    QWidget *popup = box.view()->window();
    QVERIFY(popup != box.window());
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->width(), 130);
    box.hidePopup();
}

void TestFormKit::movableDragsByTheTopStripOnly_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");
    // The strip is 60 px high and leaves 10 px at the sides: y 80 is below it, and x 4 is in the
    // margin.
    QTest::newRow("in the strip") << QPoint(100, 30) << true;
    QTest::newRow("below the strip") << QPoint(100, 80) << false;
    QTest::newRow("in the side margin") << QPoint(4, 30) << false;
}

void TestFormKit::movableDragsByTheTopStripOnly()
{
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    // Without a frame, pos() and the client area share the same corner, so the move can be
    // compared exactly.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(300, 200);
    window.move(100, 100);
    // The window is the parent of the helper, which acts on the mouse events the window receives.
    auto *movable = new Movable(&window, Movable::MoveTopArea);
    movable->setMoveTriggerArea(10, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    const auto send = [&window](QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons) {
        // The screen position is worked out from where the window is at that moment, since a drag
        // changes it between events.
        QMouseEvent event(type, pos, window.mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(40, 25), Qt::LeftButton);
    // After the drag the same local point is 40 and 25 px further on the screen. The release must
    // not move the window a second time.
    send(QEvent::MouseButtonRelease, press + QPoint(40, 25), Qt::NoButton);
    QCOMPARE(window.pos(), moves ? start + QPoint(40, 25) : start);
}

void TestFormKit::kitPictures()
{
    // The gallery is only for looking at, so without a folder for the pictures it is not built at
    // all.
    if (NuvTest::screenshotFolder().isEmpty())
        QSKIP("pictures only when NUVCOURSE_SCREENSHOTS is set");
    QWidget gallery;
    gallery.setStyleSheet(QStringLiteral("background: #f5f7fa;"));
    auto *layout = new QVBoxLayout(&gallery);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    auto *edit = new NuvCustomLineEditWithTip(&gallery);
    edit->setFixedSize(525, 48);
    edit->setMaxLength(50);
    edit->setPlaceholderText(QStringLiteral("At most 50 characters"));
    edit->setRightButtonEnabled(true);
    edit->setText(QStringLiteral("Maths, week 3"));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #e1e4eb;"
                                       " border-radius: 6px; }"));
    layout->addWidget(edit);

    // Adds one field to the column. The parameter called icon hides the member function of that
    // name in here, so the callers make the picture path and pass it in.
    const auto addField = [&](const QVariant &pod, const QString &caption, const QString &placeholder,
                              const QString &icon, bool disabled) {
        auto *view = CommonViewUtils::createListViewFunc(&gallery, QStringLiteral("field"), 525, 48);
        auto *item = new QStandardItem;
        // An invalid variant leaves the row without a record, which shows the field in its empty
        // state with the placeholder.
        if (pod.isValid())
            item->setData(pod, Qt::DisplayRole);
        auto *delegate = CommonViewUtils::createDelegateFunc(view, item);
        delegate->setTopTipText(caption);
        delegate->setPlaceholderText(placeholder);
        delegate->setRightIconPath(icon);
        delegate->setDisabled(disabled);
        layout->addWidget(view);
    };
    QPixmap avatar(48, 48);
    avatar.fill(QColor(0xff, 0xa9, 0x4d));
    addField(podValue(LMSComposeLineEditDelegate::DisplayDuration, QStringLiteral("1 h 30 min"),
                      QStringLiteral("Ends 11:30")),
             QString(), QString(), icon("expand", Qt::blue), false);
    // The record is created directly because this kind has a fourth value, which podValue() cannot
    // pass.
    addField(QVariant::fromValue(PodPtr::create(LMSComposeLineEditDelegate::DisplayTeacher, QStringLiteral("Ms Lee"),
                                                avatar, 0)),
             QStringLiteral("Teacher"), QStringLiteral("Teacher"), icon("arrow", Qt::darkGray),
             false);
    addField(QVariant(), QStringLiteral("Assistants"), QStringLiteral("Assistants"), QString(), false);
    // Four names with three pictures, in a disabled field, show how a longer list of people looks.
    addField(QVariant::fromValue(PodPtr::create(LMSComposeLineEditDelegate::DisplayAssistants,
                                                QStringList {"Ann", "Bo", "Cy", "Di"},
                                                QVariant::fromValue(QList<QPixmap> {avatar, avatar, avatar}))),
             QStringLiteral("Assistants"), QString(), QString(), true);

    auto *row = new QHBoxLayout;
    // One switch per state, set with flag 0, each with its caption beside it; a disabled one
    // follows.
    for (bool on : {false, true}) {
        auto *toggle = new ToggleButton(&gallery);
        toggle->setFixedSize(26, 14);
        toggle->setChecked(on, false);
        row->addWidget(toggle);
        row->addWidget(new QCustomClickLabel(on ? QStringLiteral("On") : QStringLiteral("Off"), &gallery));
    }
    auto *disabledToggle = new ToggleButton(&gallery);
    disabledToggle->setFixedSize(26, 14);
    disabledToggle->setChecked(true, false);
    disabledToggle->setEnabled(false);
    row->addWidget(disabledToggle);
    row->addWidget(new IconButton(QStringLiteral("Expand"), icon("expand", Qt::blue),
                                  &gallery));
    row->addStretch(1);
    layout->addLayout(row);

    auto *seats = new NuvClustomNormalWidget(&gallery);
    seats->setCurrentFixSize(261, 140);
    seats->customCenterMainWidgetContentMargin(1, 6, 1, 6);
    // The list is made as a child of the frame and then set as its centre widget further down.
    auto *seatList = CommonViewUtils::createListViewFunc(seats, QStringLiteral("listViewSeatNumPopup"), 261, 130, true);
    auto *seatModel = new QStandardItemModel(seatList);
    for (const auto &seat : QList<QPair<QString, int>> {{"6 seats", 0}, {"12 seats", 0}, {"16 seats", 1}}) {
        auto *item = new QStandardItem;
        item->setData(podValue(seat.first, seat.second), Qt::DisplayRole);
        seatModel->appendRow(item);
    }
    // The model is set before the current row, because an index belongs to its model and setting a
    // model clears the selection.
    seatList->setModel(seatModel);
    seatList->setItemDelegate(new LMSSeatNumPopupItemDelegate(seatList));
    // Row 1 is shown as chosen, so one picture has a plain, a chosen and an unusable row.
    seatList->setCurrentIndex(seatModel->index(1, 0));
    seats->setCenterWidget(seatList);
    layout->addWidget(seats);

    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    NuvTest::saveScreenshot(&gallery, QStringLiteral("formkit-gallery"));
}

NUV_TEST_MAIN(TestFormKit)

#include "tst_formkit.moc"
