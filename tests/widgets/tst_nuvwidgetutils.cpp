/*
 * Runs the widget helpers against real Qt widgets and reads the results back through Qt's own
 * state: properties, palette, cursor, geometry and painted pixels. Event filters are tested by
 * sending one event to a widget and checking who saw it, the callback or the widget itself.
 * Table-driven tests come in pairs: a slot ending in _data fills rows with inputs and expected
 * results, and the slot of the same base name runs once per row. The tests build their own
 * widgets, but the settled main window is shared state, so the test for it needs it unset at the
 * start.
 */
#include "support/nuvtest.h"

#include "NuvUtils/clickeventfilter.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvUtils/customedeventfilter.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/leftbuttonpresseventfilter.h"
#include "NuvUtils/moveinouteventfilter.h"
#include "NuvUtils/nuvutilswidgets.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

// Counts the events that reached it (that no filter consumed).
class CountingWidget : public QWidget
{
public:
    // Event types in order of arrival. The list only grows, so a test clears it before sending the
    // event it wants to judge.
    QList<int> received;

protected:
    // Qt runs event filters before event(), so an event consumed by a filter leaves no entry here.
    // The type is recorded first and the event then takes its normal QWidget path.
    bool event(QEvent *event) override
    {
        received.append(int(event->type()));
        return QWidget::event(event);
    }
};

QMouseEvent mouseEvent(QEvent::Type type, Qt::MouseButton button, const QPoint &pos = QPoint(5, 5))
{
    return QMouseEvent(type, pos, button, button, Qt::NoModifier);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// _data slot is not a test of its own; it is called to build the table for its partner.
class TestNuvWidgetUtils : public QObject
{
    Q_OBJECT

private slots:
    void customDisabledKeepsWidgetUsableForQt();
    void customDisabledClassToken_data();
    void customDisabledClassToken();
    void filtersHandOnlyTheirEventsAndConsumeWhenTold_data();
    void filtersHandOnlyTheirEventsAndConsumeWhenTold();
    void clickFilterEmitsOnLeftClickInside();
    void filterOutlivesWatchedObject();
    void globalStyleNameIsReadableAndSelectable();
    void fontSizeAndWeight();
    void widgetPainterPaintsStyledBackground();
    void elidedTextAndWidth_data();
    void elidedTextAndWidth();
    void messageBoxTitles();
    void hoverCursorFollowsState();
    void settledAndTopLevelWindows();
    void textLines_data();
    void textLines();
    void dialogSizeBoundedByScreen();
};

// Custom-disabled is a state beside Qt's enabled flag: the helper marks the widget and runs its
// callback, while isEnabled() stays true.
void TestNuvWidgetUtils::customDisabledKeepsWidgetUsableForQt()
{
    QPushButton button(QStringLiteral("ID_lmsCreateCourse_PublishNow"));
    button.setObjectName(QStringLiteral("btnPublish"));
    int callbacks = 0;
    // Makes the callback type known to the meta-object system under this exact name before a value
    // of it travels inside a QVariant.
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    // The helper gets the callback from this dynamic property rather than from an argument. It
    // runs on both changes of state, so the counter goes 0, 1 on disabling, 2 on enabling.
    button.setProperty(NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY,
                       QVariant::fromValue(std::function<void()>([&callbacks] { ++callbacks; })));
    button.show();

    NuvUtils::setCustomedDisabled(&button, true);
    QVERIFY(NuvUtils::isCustomedDisabled(&button));
    // With setEnabled(false) Qt would drop the mouse input, so this flag must stay true for the
    // click below to arrive.
    QVERIFY(button.isEnabled());
    QCOMPARE(callbacks, 1);
    // Qt still delivers the click; the handler is the one to ignore it.
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    NuvUtils::setCustomedDisabled(&button, false);
    QVERIFY(!NuvUtils::isCustomedDisabled(&button));
    QCOMPARE(callbacks, 2);
    QVERIFY(!NuvUtils::isCustomedDisabled(nullptr));
    button.hide();
}

// An invalid QVariant stands for a widget whose class property was never set. Style sheets then
// match the C++ class name, so the helper writes "QPushButton disabled": with "disabled" alone, a
// .QPushButton rule would stop matching.
void TestNuvWidgetUtils::customDisabledClassToken_data()
{
    QTest::addColumn<QVariant>("classBefore");
    QTest::addColumn<QString>("classWhileDisabled");
    QTest::newRow("with a class") << QVariant(QStringLiteral("IM_GreenBgWhiteText_Button"))
                                  << QStringLiteral("IM_GreenBgWhiteText_Button disabled");
    QTest::newRow("without a class") << QVariant() << QStringLiteral("QPushButton disabled");
}

void TestNuvWidgetUtils::customDisabledClassToken()
{
    QFETCH(QVariant, classBefore);
    QFETCH(QString, classWhileDisabled);

    QWidget page;
    // The look of a custom-disabled button comes from `.disabled` in the style sheet.
    page.setStyleSheet(QStringLiteral("#btnPublish { color: #000000; } #btnPublish.disabled { color: #d9d9d9; }"));
    auto *button = new QPushButton(QStringLiteral("publish"), &page);
    button->setObjectName(QStringLiteral("btnPublish"));
    if (classBefore.isValid())
        button->setProperty("class", classBefore);
    page.show();
    // Showing the page polishes its children, which brings the style sheet colours into the
    // palette. This first check proves the plain rule applies before the state changes.
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0x00, 0x00, 0x00));

    NuvUtils::setCustomedDisabled(button, true);
    // Disabling twice must not add the token twice: the class stays "X disabled", not "X disabled
    // disabled", so a single enable can undo it.
    NuvUtils::setCustomedDisabled(button, true);
    QCOMPARE(button->property("class").toString(), classWhileDisabled);
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0xd9, 0xd9, 0xd9));

    NuvUtils::setCustomedDisabled(button, false);
    // Compares variants, not strings: in the row without a class the property has to be invalid
    // again, not left behind as an empty string.
    QCOMPARE(button->property("class"), classBefore);
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0x00, 0x00, 0x00));
    page.hide();
}

// The answer column is what the callback returns, handed is whether the callback should be called
// for the event. Rows with button 0 send no mouse event, so the value is not used there.
void TestNuvWidgetUtils::filtersHandOnlyTheirEventsAndConsumeWhenTold_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("handed");

    const int press = QEvent::MouseButtonPress;
    QTest::newRow("press: left handed, let through") << "press" << press << int(Qt::LeftButton) << false << true;
    QTest::newRow("press: left handed, consumed") << "press" << press << int(Qt::LeftButton) << true << true;
    // Here the callback would answer true, yet the widget must still receive the event. That shows
    // the filter neither asks the callback nor consumes what it does not handle.
    QTest::newRow("press: right not handed") << "press" << press << int(Qt::RightButton) << true << false;
    QTest::newRow("press: release not handed")
        << "press" << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton) << true << false;
    QTest::newRow("move: enter consumed") << "moveinout" << int(QEvent::Enter) << 0 << true << true;
    QTest::newRow("move: hover enter let through") << "moveinout" << int(QEvent::HoverEnter) << 0 << false << true;
    QTest::newRow("move: leave consumed") << "moveinout" << int(QEvent::Leave) << 0 << true << true;
    QTest::newRow("move: hide not handed") << "moveinout" << int(QEvent::Hide) << 0 << true << false;
    QTest::newRow("custom: hide consumed") << "custom" << int(QEvent::Hide) << 0 << true << true;
    QTest::newRow("custom: hide let through") << "custom" << int(QEvent::Hide) << 0 << false << true;
    QTest::newRow("custom: release consumed")
        << "custom" << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton) << true << true;
    QTest::newRow("custom: press not in the set") << "custom" << press << int(Qt::LeftButton) << true << false;
    // Unlike the press filter, the click filter passes even a Hide to its callback, and a true
    // answer consumes it.
    QTest::newRow("click: every event handed") << "click" << int(QEvent::Hide) << 0 << true << true;
}

void TestNuvWidgetUtils::filtersHandOnlyTheirEventsAndConsumeWhenTold()
{
    QFETCH(QString, filter);
    QFETCH(int, eventType);
    QFETCH(int, button);
    QFETCH(bool, answer);
    QFETCH(bool, handed);

    CountingWidget target;
    QObject owner;
    QList<int> seen;
    // Only events of the target are noted, so traffic for another object cannot make a row pass.
    // The answer is returned in either case.
    auto func = [&](QObject *watched, QEvent *event) {
        if (watched == &target)
            seen.append(int(event->type()));
        return answer;
    };
    if (filter == QLatin1String("press"))
        new LeftButtonPressEventFilter(&target, func, &owner);
    else if (filter == QLatin1String("moveinout"))
        new MoveInOutEventFilter(&target, func, &owner);
    else if (filter == QLatin1String("custom"))
        new CustomedEventFilter(&target, func, QSet<int>{QEvent::Hide, QEvent::MouseButtonRelease}, &owner);
    else
        new ClickEventFilter(&target, func, &owner);

    std::unique_ptr<QEvent> event;
    // Mouse types need a real QMouseEvent, because code that sees such a type casts to it and
    // reads button and position. The other rows get a bare QEvent, so only its type can be relied
    // on.
    if (eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonRelease)
        event.reset(new QMouseEvent(mouseEvent(QEvent::Type(eventType), Qt::MouseButton(button))));
    else
        event.reset(new QEvent(QEvent::Type(eventType)));
    // Drops whatever the widget received during setup. sendEvent() is synchronous and does not
    // take ownership, so the results are complete on return and the unique_ptr still frees the
    // event.
    target.received.clear();
    QCoreApplication::sendEvent(&target, event.get());

    QCOMPARE(seen.contains(eventType), handed);
    // An event is swallowed only if it was handed over and the callback said true. A right press
    // with answer true gives false && true, so the widget has to see it.
    const bool consumed = handed && answer;
    QCOMPARE(target.received.contains(eventType), !consumed);
}

void TestNuvWidgetUtils::clickFilterEmitsOnLeftClickInside()
{
    QLabel item(QStringLiteral("record item"));
    item.resize(100, 40);
    item.show();
    // The callback is left empty, so the filter must report clicks by its signal alone. Declared
    // after the label, the filter is also destroyed before it.
    ClickEventFilter filter(&item, {}, nullptr);
    QSignalSpy clicked(&filter, &ClickEventFilter::clicked);

    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(&item, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    // Pressed inside, released outside: no click.
    QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The label is 100 pixels wide, so x = 300 lies outside it. The spy's count is cumulative and
    // has to stay at 1.
    QTest::mouseRelease(&item, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    QCOMPARE(clicked.count(), 1);
    item.hide();
}

// The filter may live longer than what it watches, so watchedObject() must turn null when the
// target is deleted instead of returning a dangling pointer.
void TestNuvWidgetUtils::filterOutlivesWatchedObject()
{
    QObject owner;
    auto *target = new QWidget;
    auto *filter = new CustomedEventFilter(target, [](QObject *, QEvent *) { return false; },
                                           QSet<int>{QEvent::Hide}, &owner);
    QCOMPARE(filter->watchedObject(), target);
    delete target;
    QCOMPARE(filter->watchedObject(), nullptr);
}

void TestNuvWidgetUtils::globalStyleNameIsReadableAndSelectable()
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("QLabel[globalStyleName=\"QLabel_IMMainStyle_Title2\"] { color: #009265; }"));
    auto *label = new QLabel(QStringLiteral("title"), &page);
    // The style name ends up in a dynamic property that the attribute selector above matches.
    // False is enough here, since the page is not shown yet and its first show applies the sheet.
    GlobalStyle::getInstance()->applyCurrentStyle(label, QStringLiteral("QLabel_IMMainStyle_Title2"), false);
    page.show();
    QCOMPARE(label->property(GlobalStyle::styleNameProperty()).toString(), QStringLiteral("QLabel_IMMainStyle_Title2"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x00, 0x92, 0x65));

    // A shown widget restyled with true takes the new look at once.
    GlobalStyle::getInstance()->applyCurrentStyle(label, QStringLiteral("QLabel_IMMainStyle_Title3"), true);
    QCOMPARE(label->property("globalStyleName").toString(), QStringLiteral("QLabel_IMMainStyle_Title3"));
    // No rule on the page names Title3, so the green must disappear. Changing a dynamic property
    // does not by itself make Qt evaluate the sheet again for a shown widget.
    QVERIFY(label->palette().color(QPalette::WindowText) != QColor(0x00, 0x92, 0x65));
    // A null widget must be tolerated; there is no result to check beyond getting past this call.
    GlobalStyle::getInstance()->applyCurrentStyle(nullptr, QStringLiteral("x"), true);
    page.hide();
}

void TestNuvWidgetUtils::fontSizeAndWeight()
{
    QLabel label;
    GlobalStyle::getInstance()->applyCurrentFontSize(&label, 14, QFont::Normal);
    QCOMPARE(label.font().pixelSize(), 14);
    QCOMPARE(label.font().weight(), int(QFont::Normal));
    GlobalStyle::getInstance()->applyCurrentFontSize(&label, 12, 50);
    QCOMPARE(label.font().pixelSize(), 12);
    NuvUtils::styleBold(&label);
    // Making the font bold may change the weight only: the 12 pixels set before have to survive.
    QVERIFY(label.font().bold());
    QCOMPARE(label.font().pixelSize(), 12);
}

void TestNuvWidgetUtils::widgetPainterPaintsStyledBackground()
{
    QWidget legend;
    legend.setObjectName(QStringLiteral("legend"));
    legend.setStyleSheet(QStringLiteral("#legend { background: #ff0000; }"));
    legend.resize(20, 20);
    // The widget is never shown, so without this call its style sheet would not have been applied
    // when the painter runs.
    legend.ensurePolished();
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends painting before the image is read. As
        // the image starts out white, a red pixel can only come from the helper.
        QPainter painter(&image);
        GlobalStyle::getInstance()->applyWidgetPainter(&painter, &legend);
    }
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(0xff, 0x00, 0x00));
}

void TestNuvWidgetUtils::elidedTextAndWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short text unchanged") << "Li Lei" << 230 << false;
    QTest::newRow("long text elided")
        << "A teacher with a very long name, a second name and a third name that go on and on" << 230 << true;
    QTest::newRow("empty text") << "" << 230 << false;
}

void TestNuvWidgetUtils::elidedTextAndWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, elided);

    QLabel field;
    // Returns the text to display together with its width in the field's own font. The width
    // belongs to the shortened text, not the input, and never exceeds the limit.
    const QPair<QString, int> result = NuvUtils::elidedTextToPixelLength(&field, text, width, Qt::ElideRight);
    QCOMPARE(result.first != text, elided);
    QVERIFY(result.second <= width);
    QCOMPARE(result.second, field.fontMetrics().horizontalAdvance(result.first));
    if (elided)
        QVERIFY(result.first.endsWith(QChar(0x2026)));
}

void TestNuvWidgetUtils::messageBoxTitles()
{
    // QMessageBox::Warning has the value 2, so a plain int and the enum must lead to the same
    // title. Values outside the known icons, such as 99 or -1, give an empty string.
    QCOMPARE(NuvUtils::getMessageBoxTitle(2), NuvUtils::getMessageBoxTitle(QMessageBox::Warning));
    QVERIFY(!NuvUtils::getMessageBoxTitle(QMessageBox::Warning).isEmpty());
    // qtTrId() returns the id itself when no translation is loaded, so this comparison holds with
    // or without a language file.
    QCOMPARE(NuvUtils::getMessageBoxTitle(QMessageBox::Information), qtTrId("ID_Information"));
    QVERIFY(NuvUtils::getMessageBoxTitle(QMessageBox::Information) != NuvUtils::getMessageBoxTitle(QMessageBox::Warning));
    QCOMPARE(NuvUtils::getMessageBoxTitle(99), QString());
    QCOMPARE(NuvUtils::getMessageBoxTitle(-1), QString());
}

void TestNuvWidgetUtils::hoverCursorFollowsState()
{
    QPushButton button;
    CommonViewUtils::setCursorWhenHover(&button);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    NuvUtils::setCustomedDisabled(&button, true);
    CommonViewUtils::setCursorWhenHover(&button);
    QCOMPARE(button.cursor().shape(), Qt::ForbiddenCursor);
    // Both kinds of disabling now hold at once, and Qt's own wins: the arrow replaces the
    // forbidden cursor. The helper is called again after each change to pick the cursor for the
    // current state.
    button.setEnabled(false);
    CommonViewUtils::setCursorWhenHover(&button);
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
}

void TestNuvWidgetUtils::settledAndTopLevelWindows()
{
    // Passes only if nothing has set a main window earlier in the process. The cast gives both
    // sides of QCOMPARE the same pointer type.
    QCOMPARE(NuvUtils::getSettledMainWindow(), static_cast<QWidget *>(nullptr));
    auto *main = new QWidget;
    NuvUtils::setSettledMainWindow(main);
    QCOMPARE(NuvUtils::getSettledMainWindow(), main);
    // Two levels deep, so the lookup has to climb past the middle widget instead of stopping at
    // the direct parent. Deleting main frees both.
    auto *inner = new QLabel(new QWidget(main));
    QCOMPARE(NuvUtils::getTopLevelParentWidget(inner), main);
    QCOMPARE(NuvUtils::getTopLevelParentWidget(main), main);
    QCOMPARE(NuvUtils::getTopLevelParentWidget(nullptr), static_cast<QWidget *>(nullptr));
    QVERIFY(NuvUtils::screenDeviceRatio(inner) > 0);
    // Without a widget there is no screen to derive from it, but callers still need a ratio they
    // can divide by.
    QVERIFY(NuvUtils::screenDeviceRatio(nullptr) > 0);
    // A main window that is gone is not handed out.
    delete main;
    QCOMPARE(NuvUtils::getSettledMainWindow(), static_cast<QWidget *>(nullptr));
}

// Widths are given in letters "x" and turned into pixels with the label's font, so the rows do not
// depend on one font size. The long text has 69 characters; at 20 per line, broken between words,
// it takes four lines, of which two are kept.
void TestNuvWidgetUtils::textLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widthInChars");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("linesKept");
    QTest::addColumn<bool>("lastElided");
    QTest::newRow("fits one line") << "Record the class" << 40 << 1 << 1 << false;
    QTest::newRow("two lines") << "Record the class and the blackboard" << 22 << 2 << 2 << false;
    QTest::newRow("four lines cut to two")
        << "Record the class and the blackboard and the screen of the teacher too" << 20 << 4 << 2 << true;
    // Empty text still counts as one line and yields one entry, so a caller can read the last line
    // without checking for an empty list.
    QTest::newRow("empty") << "" << 20 << 1 << 1 << false;
}

void TestNuvWidgetUtils::textLines()
{
    QFETCH(QString, text);
    QFETCH(int, widthInChars);
    QFETCH(int, lines);
    QFETCH(int, linesKept);
    QFETCH(bool, lastElided);

    QLabel label;
    const QFont font = label.font();
    const int width = QFontMetrics(font).horizontalAdvance(QString(widthInChars, QLatin1Char('x')));
    QCOMPARE(NuvUtils::calculateLineCount(text, font, width), lines);
    const QStringList kept = NuvUtils::elideTextToXLines(text, 2, width, font);
    QCOMPARE(kept.size(), linesKept);
    for (const QString &line : kept)
        QVERIFY(NuvUtils::getTextPixelLength(line, font) <= width);
    QCOMPARE(kept.last().endsWith(QChar(0x2026)), lastElided);
    // Uncut lines joined by single spaces must restore the input: wrapping drops the space at each
    // break and loses nothing else.
    if (!lastElided)
        QCOMPARE(kept.join(QLatin1Char(' ')), text);
    // This width is that of the whole text on a single line, regardless of any wrapping.
    QCOMPARE(NuvUtils::calculateLineWidth(text, font), QFontMetrics(font).horizontalAdvance(text));
}

void TestNuvWidgetUtils::dialogSizeBoundedByScreen()
{
    QWidget window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    NuvUtils::resizeDialogSizeInScreen(&window, 500, 400, nullptr, false);
    // boundedTo() takes the smaller value for width and height separately: on an area 480 wide and
    // 800 high, 500 x 400 would become 480 x 400.
    QCOMPARE(window.size(), QSize(500, 400).boundedTo(area.size()));
    // Only the width is too large, so only it is cut while the height stays 200. With true as the
    // last argument the window is also centred vertically, which the geometry check confirms.
    NuvUtils::resizeDialogSizeInScreen(&window, area.width() + 300, 200, nullptr, true);
    QCOMPARE(window.size(), QSize(area.width(), 200));
    QCOMPARE(window.geometry().center().y(), area.center().y());
    window.resize(200, 100);
    NuvUtils::moveWidgetCenterInScreen(&window);
    // One pixel of slack covers integer rounding: an even width has no middle pixel, so
    // QRect::center() of a 200 wide frame lies 99 pixels from its left edge.
    QVERIFY(qAbs(window.frameGeometry().center().x() - area.center().x()) <= 1);
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not a header; without it the meta-object code would be missing at link time.
NUV_TEST_MAIN(TestNuvWidgetUtils)
#include "tst_nuvwidgetutils.moc"
