/*
 * Runs the classroom-mode cards and their selector in two designs through common base types, so
 * one test body covers both classes, and then checks the placement, pictures and closing of the
 * teacher-camera tip. makeSelector and makeCard turn a row's newDesign flag into a widget, the
 * click helpers send mouse events to it, and emitted turns the recorded signals into a list to
 * compare. The selector's mode, its cards' selected state and the ticks of its check boxes are
 * checked separately because they can differ. The interface language is state shared by the whole
 * process: tests set it before they build a widget, and cleanup puts it back.
 */
#include "classroommodewidget/classroommodeselectwidget.h"
#include "classroommodewidget/classroommodeselectwidgetnew.h"
#include "classroommodewidget/classroommodewidget.h"
#include "classroommodewidget/classroommodewidgetnew.h"
#include "recordteachercamerainfowidget/recordteachercamerainfowidget.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvWidgets/wraplabel.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTranslator>

#include <memory>

// Lets ClassroomMode travel through QVariant, which the data columns and QFETCH need. Rows also
// cast numbers such as 0, 3 and 7 to it to try values that have no card of their own.
Q_DECLARE_METATYPE(ClassroomMode)

namespace {

// A catalogue that gives the descriptions a text far longer than a card's one elided line.
class LongDescriptionCatalogue : public QTranslator
{
public:
    // A QTranslator with no file loaded counts as empty, and installing an empty one is reported
    // as a failure. This one makes its texts in translate, so it has to say that it has some.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        // With id-based lookup the source text is the id itself. The text returned for a
        // description is 21 characters repeated 12 times, 252 in total.
        const QByteArray id(sourceText);
        if (id.startsWith("ID_classroommodewidget_Suitable") || id.startsWith("ID_classroommodewidget_OnlineInter"))
            return QString(QStringLiteral("interactive teaching ")).repeated(12);
        // A null string means "not found", so Qt goes on to the translators installed earlier and
        // the other ids keep their usual texts.
        return QString();
    }
};

// The caller owns the selector and sees it only through the base type, so the tests cannot lean on
// details of one design.
std::unique_ptr<ClassroomModeSelectBase> makeSelector(bool newDesign)
{
    if (newDesign)
        return std::make_unique<ClassroomModeSelectWidgetNew>();
    return std::make_unique<ClassroomModeSelectWidget>();
}

std::unique_ptr<ClassroomModeCardBase> makeCard(bool newDesign, ClassroomMode mode)
{
    if (newDesign)
        return std::make_unique<ClassroomModeWidgetNew>(mode);
    return std::make_unique<ClassroomModeWidget>(mode);
}

// A press and release on the card away from its check box (its top left corner).
void clickCard(ClassroomModeCardBase *card)
{
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// The event goes to the box itself and so takes the check box's own path to the selection, not the
// card's press handling.
void clickCheckBox(ClassroomModeCardBase *card)
{
    QCheckBox *box = card->getCheckBox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
}

// Takes the first argument of each recorded emission, in order. For checkBoxSelectedChanged it
// tells whether the chosen id differs from the last one.
QList<bool> emitted(const QSignalSpy &spy)
{
    QList<bool> values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.at(0).toBool();
    return values;
}

} // namespace

// The classroom-mode cards and selector in both designs, and the teacher-camera tip, as the
// modules that place them see them: clicks, the selection signal, texts, pictures and placement.
class TestModeCards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void newSelectorHasNothingChecked_data();
    void newSelectorHasNothingChecked();
    void clicks_data();
    void clicks();
    void slotSetCheckedFive_data();
    void slotSetCheckedFive();
    void disabledSelector_data();
    void disabledSelector();
    void tickStaysWhenCleared_data();
    void tickStaysWhenCleared();
    void tagTexts_data();
    void tagTexts();
    void cardByMode_data();
    void cardByMode();
    void descriptionElided_data();
    void descriptionElided();
    void tagRowVisibility_data();
    void tagRowVisibility();
    void firstDesignTitleShowsSelection();
    void secondDesignFrameFollowsSelection();
    void screenshots();

    void tipPlacement_data();
    void tipPlacement();
    void tipPictures_data();
    void tipPictures();
    void tipClosesOnPressOutside();
};

// Runs once, before the data functions, so the texts that cardByMode_data looks up by id are
// already there.
void TestModeCards::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

// Runs after every data row, also a failed one, so a language set by one row cannot leak into the
// next.
void TestModeCards::cleanup()
{
    NuvSettings::instance(QString())->setUiLang(QStringLiteral("en"));
}

void TestModeCards::newSelectorHasNothingChecked_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::newRow("first design") << false;
    QTest::newRow("second design") << true;
}

void TestModeCards::newSelectorHasNothingChecked()
{
    QFETCH(bool, newDesign);
    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    // The mode reads as online although no card is selected, so the mode alone does not tell
    // whether the user has chosen.
    QCOMPARE(selector->getSelectClassroomMode(), ClassroomModeOnline);
    QVERIFY(!selector->onlineCard()->isChecked());
    QVERIFY(!selector->smartCard()->isChecked());
    QVERIFY(!selector->onlineCard()->getCheckBox()->isChecked());
    QVERIFY(!selector->smartCard()->getCheckBox()->isChecked());
}

void TestModeCards::clicks_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<int>("startMode"); // 0: as built
    QTest::addColumn<QString>("clicks"); // o/s: online/smart card, O/S: its check box
    QTest::addColumn<QList<bool>>("expected");
    QTest::addColumn<int>("mode");

    for (const bool newDesign : {false, true}) {
        const char *design = newDesign ? "second" : "first";
        // The first click on the online card tells "no change": the last id starts at 1.
        QTest::addRow("%s: online card first", design) << newDesign << 0 << "o" << QList<bool>{false} << 1;
        // The last id is 1 and the smart card's id is 2, so the first click already counts as a
        // change.
        QTest::addRow("%s: smart card first", design) << newDesign << 0 << "s" << QList<bool>{true} << 2;
        // Compared with the last id in turn: 1 against 1 is false, 2 against 1 is true, 2 against
        // 2 is false. A repeated click still emits, with false.
        QTest::addRow("%s: online, smart, smart", design)
            << newDesign << 0 << "oss" << QList<bool>{false, true, false} << 2;
        // Check boxes follow the same rule as the cards: 2 against 1, 1 against 2, then 1 against
        // 1. Each click emits once, although the group also unticks the other box.
        QTest::addRow("%s: check boxes", design) << newDesign << 0 << "SOO" << QList<bool>{true, true, false} << 1;
        // Selecting from code moves the last id to 2, so the click on the smart card is no change
        // and the one on the online card is.
        QTest::addRow("%s: after mode 2 from code", design)
            << newDesign << 2 << "so" << QList<bool>{false, true} << 1;
        // Mode 3 selects nothing but makes 2 the last id.
        QTest::addRow("%s: after mode 3 from code", design) << newDesign << 3 << "s" << QList<bool>{false} << 2;
    }
}

void TestModeCards::clicks()
{
    QFETCH(bool, newDesign);
    QFETCH(int, startMode);
    QFETCH(QString, clicks);
    QFETCH(QList<bool>, expected);
    QFETCH(int, mode);

    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
    if (startMode)
        selector->setSelectClassroomMode(ClassroomMode(startMode));
    // The spy is made after the start mode is set, so the list holds only what the clicks emit.
    QSignalSpy changed(selector.get(), &ClassroomModeSelectBase::checkBoxSelectedChanged);

    for (const QChar click : clicks) {
        ClassroomModeCardBase *card = click.toLower() == QLatin1Char('o') ? selector->onlineCard() : selector->smartCard();
        if (click.isUpper())
            clickCheckBox(card);
        else
            clickCard(card);
    }

    QCOMPARE(emitted(changed), expected);
    QCOMPARE(int(selector->getSelectClassroomMode()), mode);
    QCOMPARE(selector->onlineCard()->isChecked(), mode == 1);
    QCOMPARE(selector->smartCard()->isChecked(), mode == 2);
    // The group's ids are the mode values. checkedId() gives -1 when nothing is ticked, so this
    // also proves that the tick went along with the mode.
    QCOMPARE(selector->buttonGroup()->checkedId(), mode);
}

void TestModeCards::slotSetCheckedFive_data()
{
    // Called from this test's data function, so the column and the two rows go into this test's
    // table.
    newSelectorHasNothingChecked_data();
}

void TestModeCards::slotSetCheckedFive()
{
    QFETCH(bool, newDesign);
    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    QSignalSpy changed(selector.get(), &ClassroomModeSelectBase::checkBoxSelectedChanged);

    // Any change is judged by the raw id: 5 against the initial 1 emits true, even though 5 ends
    // up on the smart card.
    selector->slotSetChecked(5);
    QCOMPARE(selector->getSelectClassroomMode(), ClassroomModeSmart);
    QVERIFY(selector->smartCard()->isChecked());
    QVERIFY(!selector->onlineCard()->isChecked());
    // Five stays the last id, so a click on the smart card (id 2) tells a change.
    clickCard(selector->smartCard());
    QCOMPARE(emitted(changed), (QList<bool>{true, true}));
    QCOMPARE(selector->getSelectClassroomMode(), ClassroomModeSmart);
}

void TestModeCards::disabledSelector_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<bool>("enabled");
    for (const bool newDesign : {false, true}) {
        const char *design = newDesign ? "second" : "first";
        QTest::addRow("%s: disabled", design) << newDesign << false;
        QTest::addRow("%s: enabled again", design) << newDesign << true;
    }
}

void TestModeCards::disabledSelector()
{
    QFETCH(bool, newDesign);
    QFETCH(bool, enabled);
    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
    // Puts the selector at the smart card with last id 2 before the spy starts, so the steps below
    // begin from a known id.
    clickCard(selector->smartCard());
    QSignalSpy changed(selector.get(), &ClassroomModeSelectBase::checkBoxSelectedChanged);

    // Either value unselects both cards and keeps the mode.
    selector->setEnabled(enabled);
    QVERIFY(!selector->onlineCard()->isChecked());
    QVERIFY(!selector->smartCard()->isChecked());
    QCOMPARE(selector->getSelectClassroomMode(), ClassroomModeSmart);
    QCOMPARE(selector->onlineCard()->getCheckBox()->isEnabled(), enabled);
    QCOMPARE(selector->smartCard()->isEnabled(), enabled);

    clickCard(selector->onlineCard());
    // Enabled, the click goes from 2 to 1 and this call from 1 to 2, giving two true values.
    // Disabled, both are ignored, so the slot is blocked as well as the mouse.
    selector->slotSetChecked(2);
    QCOMPARE(emitted(changed), enabled ? QList<bool>({true, true}) : QList<bool>());
    // Smart in both rows for different reasons: the enabled selector went to online and back, the
    // disabled one did not move.
    QCOMPARE(selector->getSelectClassroomMode(), ClassroomModeSmart);
    QCOMPARE(selector->smartCard()->isChecked(), enabled);

    // Code still selects while clicks are off.
    selector->setSelectClassroomMode(ClassroomModeOnline);
    QVERIFY(selector->onlineCard()->isChecked());
    // The count stays where it was, so setSelectClassroomMode selects without telling listeners.
    QCOMPARE(changed.count(), enabled ? 2 : 0);
}

void TestModeCards::tickStaysWhenCleared_data()
{
    newSelectorHasNothingChecked_data();
}

void TestModeCards::tickStaysWhenCleared()
{
    QFETCH(bool, newDesign);
    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    selector->setSelectClassroomMode(ClassroomModeOnline);
    // A mode with no card is stored as given and unselects both cards.
    selector->setSelectClassroomMode(ClassroomMode(3));
    QCOMPARE(int(selector->getSelectClassroomMode()), 3);
    // The card is unselected, but the exclusive group keeps its box ticked.
    QVERIFY(!selector->onlineCard()->isChecked());
    // An exclusive QButtonGroup does not let its checked button be unchecked, so code that wants
    // to know the selection has to ask the card and not its box.
    QVERIFY(selector->onlineCard()->getCheckBox()->isChecked());
    selector->setSelectClassroomMode(ClassroomModeSmart);
    // Ticking the other box is what releases the old tick.
    QVERIFY(!selector->onlineCard()->getCheckBox()->isChecked());
    QVERIFY(selector->smartCard()->getCheckBox()->isChecked());
}

void TestModeCards::tagTexts_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<ClassroomMode>("mode");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("limitText");
    QTest::addColumn<QString>("onStageText");

    for (const bool newDesign : {false, true}) {
        const char *design = newDesign ? "second" : "first";
        // Seconds are divided by 60 with the rest dropped, so 2400 gives 40. The seat count
        // includes the teacher, so 4 gives "1V3".
        QTest::addRow("%s: 2400 s, 4 seats", design) << newDesign << ClassroomModeOnline << 2400 << 4 << "40 min" << "1V3";
        // 59 / 60 is 0 in whole numbers: a limit under a minute shows as "0 min" and is not
        // rounded up.
        QTest::addRow("%s: 59 s, 1 seat", design) << newDesign << ClassroomModeSmart << 59 << 1 << "0 min" << "1V0";
        // No seat at all shows "1V-1", as callers always count the teacher.
        QTest::addRow("%s: 0 seats", design) << newDesign << ClassroomModeSmart << 60 << 0 << "1 min" << "1V-1";
        QTest::addRow("%s: mode 3 goes to the smart card", design)
            << newDesign << ClassroomMode(3) << 900 << 2 << "15 min" << "1V1";
    }
}

void TestModeCards::tagTexts()
{
    QFETCH(bool, newDesign);
    QFETCH(ClassroomMode, mode);
    QFETCH(int, seconds);
    QFETCH(int, count);
    QFETCH(QString, limitText);
    QFETCH(QString, onStageText);

    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    // Mirrors the selector's rule that only the online mode means the online card and other values
    // go to the smart one.
    ClassroomModeCardBase *target = mode == ClassroomModeOnline ? selector->onlineCard() : selector->smartCard();
    ClassroomModeCardBase *other = mode == ClassroomModeOnline ? selector->smartCard() : selector->onlineCard();
    // Read before the setters run, so the last comparison can show that the other card's tag was
    // left alone.
    const QString otherLimit = other->limitTimeLabel()->text();
    selector->setlimitTimeLabelText(mode, seconds);
    selector->setOnStageCountLabelText(mode, count);
    QCOMPARE(target->limitTimeLabel()->text(), limitText);
    QCOMPARE(target->onStageCountLabel()->text(), onStageText);
    QCOMPARE(other->limitTimeLabel()->text(), otherLimit);
}

void TestModeCards::cardByMode_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<ClassroomMode>("mode");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("pressId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("limitTag");
    QTest::addColumn<QString>("onStageTag");
    QTest::addColumn<QString>("picture");

    // The titles are looked up while the rows are built, before a row sets its language. The
    // comparison therefore relies on the installed catalogue giving the same title under each of
    // the languages used.
    const QString online = qtTrId("ID_classroommodewidget_OnlineClassroom");
    const QString smart = qtTrId("ID_classroommodewidget_SmartClassroom");
    // The time limits as the English catalogue words them, a blank before the unit.
    const QString limit15 = QStringLiteral("15 min");
    const QString limit40 = QStringLiteral("40 min");
    const QString chat = QStringLiteral(":/im/images/chat/");
    // In the first design zh and zh-tw take the plain picture name, while en and ru take the one
    // ending in _en. The rows of the second design expect names without a language part.
    QTest::newRow("first, online, zh") << false << ClassroomModeOnline << "zh" << 1 << online << limit15 << "1V3"
                                       << chat + "online_classroom.png";
    QTest::newRow("first, smart, zh-tw") << false << ClassroomModeSmart << "zh-tw" << 2 << smart << limit40 << "1V0"
                                         << chat + "smart_classroom.png";
    QTest::newRow("first, online, en") << false << ClassroomModeOnline << "en" << 1 << online << limit15 << "1V3"
                                       << chat + "online_classroom_en.png";
    // Mode 7, like mode 0 below, has no card of its own and gets the smart card's title, tags,
    // picture and press id 2.
    QTest::newRow("first, mode 7, ru") << false << ClassroomMode(7) << "ru" << 2 << smart << limit40 << "1V0"
                                       << chat + "smart_classroom_en.png";
    QTest::newRow("second, online, zh") << true << ClassroomModeOnline << "zh" << 1 << online << limit15 << "1V3"
                                        << ":/image/lms/onlineModeX4.png";
    QTest::newRow("second, mode 0, en") << true << ClassroomMode(0) << "en" << 2 << smart << limit40 << "1V0"
                                        << ":/image/lms/wisdomCardX4.png";
}

void TestModeCards::cardByMode()
{
    QFETCH(bool, newDesign);
    QFETCH(ClassroomMode, mode);
    QFETCH(QString, lang);
    QFETCH(int, pressId);
    QFETCH(QString, title);
    QFETCH(QString, limitTag);
    QFETCH(QString, onStageTag);
    QFETCH(QString, picture);

    // The language has to be set before the card is built, as the picture expected of the finished
    // card depends on it.
    NuvSettings::instance(QString())->setUiLang(lang);
    std::unique_ptr<ClassroomModeCardBase> card = makeCard(newDesign, mode);
    QCOMPARE(card->titleLabel()->text(), title);
    QCOMPARE(card->limitTimeLabel()->text(), limitTag);
    QCOMPARE(card->onStageCountLabel()->text(), onStageTag);
    QCOMPARE(card->pictureLabel()->styleSheet(), QStringLiteral("border-image:url(%1)").arg(picture));
    // The picture is named only in a style sheet, where a missing file would just leave the label
    // blank. Loading it here tells a wrong path from a right one.
    QVERIFY2(!QImage(picture).isNull(), qPrintable(picture));
    // The first design is 168 px wide; the second takes the width its layout gives.
    QCOMPARE(card->minimumWidth() == card->maximumWidth(), !newDesign);
    if (!newDesign)
        QCOMPARE(card->maximumWidth(), 168);

    QSignalSpy selected(card.get(), &ClassroomModeCardBase::checkBoxSelected);
    QTest::mousePress(card.get(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // The left press alone already emits, without a release, and the right press adds nothing, so
    // the count stays at 1.
    QTest::mousePress(card.get(), Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), pressId);
    // A press on the check box is the box's own.
    QTest::mousePress(card->getCheckBox(), Qt::LeftButton);
    // A bare press does not toggle a check box, and the card behind it must not take that press as
    // its own, so the count is still 1.
    QCOMPARE(selected.count(), 1);
}

void TestModeCards::descriptionElided_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("maxWidth");
    for (const bool newDesign : {false, true}) {
        const char *design = newDesign ? "second" : "first";
        // The limit for the description is 400 px in English and 380 px in Spanish, in both
        // designs.
        QTest::addRow("%s, en", design) << newDesign << "en" << 400;
        QTest::addRow("%s, es", design) << newDesign << "es" << 380;
    }
}

void TestModeCards::descriptionElided()
{
    QFETCH(bool, newDesign);
    QFETCH(QString, lang);
    QFETCH(int, maxWidth);

    LongDescriptionCatalogue longTexts;
    // The long texts are in place only while the card is built, and the label is read after they
    // are gone. The card cuts its text at construction, so the translator must be installed first.
    QCoreApplication::installTranslator(&longTexts);
    NuvSettings::instance(QString())->setUiLang(lang);
    std::unique_ptr<ClassroomModeCardBase> card = makeCard(newDesign, ClassroomModeSmart);
    QCoreApplication::removeTranslator(&longTexts);

    const QString text = card->descriptionLabel()->text();
    // 0x2026 is the single ellipsis character that Qt puts at the end of elided text, not three
    // dots.
    QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(text));
    QFont font = card->font();
    // The width has to be measured in the size the description is cut for, or the limits below
    // would not match.
    font.setPixelSize(10);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    // Bounded on both sides: for 400 the text must be wider than 360 and at most 400. The lower
    // bound catches a text cut far too early, which the upper one would let pass.
    QVERIFY2(width <= maxWidth && width > maxWidth - 40, qPrintable(QString::number(width)));
    // The one line wraps inside the card.
    QVERIFY(card->descriptionLabel()->wordWrap());
}

void TestModeCards::tagRowVisibility_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<int>("builtGap");
    QTest::newRow("first design") << false << 6;
    QTest::newRow("second design") << true << 8;
}

void TestModeCards::tagRowVisibility()
{
    QFETCH(bool, newDesign);
    QFETCH(int, builtGap);
    std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
    selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
    for (ClassroomModeCardBase *card : {selector->onlineCard(), selector->smartCard()})
        QCOMPARE(card->tagRowSpacer()->sizeHint().height(), builtGap);

    // Taken while the tags are still shown, as the reference for the description moving up.
    const int shownHeight = selector->onlineCard()->descriptionLabel()->y();
    selector->setVisableLabel(false);
    for (ClassroomModeCardBase *card : {selector->onlineCard(), selector->smartCard()}) {
        QVERIFY(card->limitTimeLabel()->isHidden());
        QVERIFY(card->onStageCountLabel()->isHidden());
        // Hidden labels drop out of a layout but a spacer item does not, so its height has to go
        // to 0 or a blank gap would stay.
        QCOMPARE(card->tagRowSpacer()->sizeHint().height(), 0);
    }
    // The layout is recalculated in a later event, so the new position is waited for.
    QTRY_VERIFY(selector->onlineCard()->descriptionLabel()->y() < shownHeight);

    // Shown again, the gap is 6 px in both designs.
    selector->setVisableLabel(true);
    for (ClassroomModeCardBase *card : {selector->onlineCard(), selector->smartCard()}) {
        QVERIFY(card->limitTimeLabel()->isVisible());
        // In the second design the gap does not return to its built 8 px: hiding and showing the
        // tags once leaves it at 6.
        QCOMPARE(card->tagRowSpacer()->sizeHint().height(), 6);
    }
}

void TestModeCards::firstDesignTitleShowsSelection()
{
    ClassroomModeSelectWidget first;
    ClassroomModeSelectWidgetNew second;
    const char *styleName = GlobalStyle::styleNameProperty();
    QLabel *title = first.onlineCard()->titleLabel();
    // A copy of the font from before any selection, for checking that unselecting brings it back
    // exactly.
    const QFont plainFont = title->font();
    QCOMPARE(title->property(styleName).toString(), QStringLiteral("QLabel_IMMainStyle_Title3"));

    first.slotSetChecked(1);
    QCOMPARE(title->property(styleName).toString(), QStringLiteral("QLabel_IMMainStyle_Title2"));
    // The font is checked besides the property, because a changed style name alone would not show
    // that the title looks different.
    QVERIFY(title->font().bold());
    first.slotSetChecked(2);
    QCOMPARE(title->property(styleName).toString(), QStringLiteral("QLabel_IMMainStyle_Title3"));
    QCOMPARE(title->font(), plainFont);

    QLabel *secondTitle = second.onlineCard()->titleLabel();
    const QFont secondFont = secondTitle->font();
    second.slotSetChecked(1);
    // The second design marks the selection on the card through its "checked" property and leaves
    // the title's name and font as they were.
    QCOMPARE(secondTitle->objectName(), QStringLiteral("IM_BlackText"));
    QCOMPARE(secondTitle->font(), secondFont);
    QVERIFY(second.onlineCard()->property("checked").toBool());
}

void TestModeCards::secondDesignFrameFollowsSelection()
{
    ClassroomModeSelectWidgetNew selector;
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    // The style sheet draws the frame from the card's "checked" property.
    const auto frameColour = [](QWidget *card) {
        // The middle of row 0 lies on the frame's top edge, away from the corners.
        return card->grab().toImage().pixelColor(card->width() / 2, 0);
    };
    const QColor plain = frameColour(selector.onlineCard());
    QCOMPARE(frameColour(selector.smartCard()), plain);

    clickCard(selector.smartCard());
    // A style sheet does not follow a changed property until the widget is polished again, so the
    // test reads the drawn colour instead of the property.
    const QColor selected = frameColour(selector.smartCard());
    QVERIFY(selected != plain);
    QCOMPARE(frameColour(selector.onlineCard()), plain);

    clickCard(selector.onlineCard());
    // Selecting the other card must swap the two colours exactly, so neither card keeps a trace of
    // the earlier selection.
    QCOMPARE(frameColour(selector.onlineCard()), selected);
    QCOMPARE(frameColour(selector.smartCard()), plain);
}

void TestModeCards::screenshots()
{
    for (const bool newDesign : {false, true}) {
        std::unique_ptr<ClassroomModeSelectBase> selector = makeSelector(newDesign);
        QPalette white = selector->palette();
        // A plain white window behind the cards makes the pictures independent of the desktop's
        // palette. It shows only because the selector is set to fill its own background.
        white.setColor(QPalette::Window, Qt::white);
        selector->setPalette(white);
        selector->setAutoFillBackground(true);
        selector->setlimitTimeLabelText(ClassroomModeSmart, 2400);
        // Seven seats show as "1V6" and 2400 seconds as "40 min", both different from the texts a
        // smart card starts with or equal to its limit.
        selector->setOnStageCountLabelText(ClassroomModeSmart, 7);
        selector->show();
        QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
        clickCard(selector->smartCard());
        // Handles layout and style events still in the queue, so the picture shows the selected
        // state.
        QCoreApplication::sendPostedEvents();
        NuvTest::saveScreenshot(selector.get(), newDesign ? QStringLiteral("modecards-second-design")
                                                          : QStringLiteral("modecards-first-design"));
        // The selected card shows it in its pixels: its check box is drawn ticked.
        const QImage unticked = selector->onlineCard()->getCheckBox()->grab().toImage();
        const QImage ticked = selector->smartCard()->getCheckBox()->grab().toImage();
        QVERIFY(unticked != ticked);
    }
}

void TestModeCards::tipPlacement_data()
{
    // The anchor lies 537/665 of the way down the tip's left edge, so the tip's top is the
    // anchor's y less that share of its height, and x is kept. For the full 665 px that is 700 -
    // 537 = 163.
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("665 high") << 665 << QPoint(300, 700) << QPoint(300, 163);
    // 100 * 537 / 665 = 80.75, cut to 80.
    QTest::newRow("100 high") << 100 << QPoint(40, 500) << QPoint(40, 420);
}

void TestModeCards::tipPlacement()
{
    QFETCH(int, height);
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, topLeft);
    RecordTeacherCameraInfoWidget tip(nullptr);
    QVERIFY(tip.isHidden());
    // The height is fixed before showAt because the placement is worked out from it. A height
    // taken from the texts would vary with the fonts.
    tip.setFixedHeight(height);
    tip.showAt(anchor);
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.pos(), topLeft);
    QCOMPARE(tip.width(), 397);
}

void TestModeCards::tipPictures_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("zh") << "zh" << "_cn";
    // Traditional Chinese takes the _en pictures here, although the first card design gives it the
    // same picture name as zh.
    QTest::newRow("zh-tw") << "zh-tw" << "_en";
    QTest::newRow("en") << "en" << "_en";
}

void TestModeCards::tipPictures()
{
    QFETCH(QString, lang);
    QFETCH(QString, suffix);
    NuvSettings::instance(QString())->setUiLang(lang);
    RecordTeacherCameraInfoWidget tip(nullptr);

    // Collects the label pictures in the order findChildren returns them, and the expected list
    // has the bottom picture first to match. Labels without a picture return a null pixmap and are
    // skipped.
    QList<QImage> shown;
    for (QLabel *label : tip.findChildren<QLabel *>()) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull())
            shown << pixmap.toImage();
    }
    const QList<QImage> expected{QImage(QStringLiteral(":/image/RecordTeacherInfoBottom%1.png").arg(suffix)),
                                 QImage(QStringLiteral(":/image/RecordTeacherInfoTop%1.png").arg(suffix))};
    // A failed QCOMPARE leaves the test function, so the loop below cannot index past the end of
    // the list.
    QCOMPARE(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!expected.at(i).isNull());
        // The pixmap and the loaded file may store their pixels differently, so both are brought
        // to one format and only the content counts.
        QCOMPARE(shown.at(i).convertToFormat(QImage::Format_ARGB32), expected.at(i).convertToFormat(QImage::Format_ARGB32));
    }

    // The section texts and notes wrap inside 397 - 89 px; the titles do not.
    for (const char *id : {"ID_RecordTeacherCamerInfo_11", "ID_RecordTeacherCamerInfo_21",
                           "ID_RecordTeacherCamerInfo_Note1", "ID_RecordTeacherCamerInfo_Note2",
                           "ID_RecordTeacherCamerInfo_1", "ID_RecordTeacherCamerInfo_2"}) {
        // Only the two titles end in an underscore and one digit: "_11" ends in "11", so it is not
        // taken for "_1".
        const bool title = QByteArray(id).endsWith("_1") || QByteArray(id).endsWith("_2");
        // Stays null when no label has the text, and the check after the loop then fails with the
        // id as its message.
        QLabel *label = nullptr;
        for (QLabel *candidate : tip.findChildren<QLabel *>()) {
            if (candidate->text() == qtTrId(id))
                label = candidate;
        }
        QVERIFY2(label, id);
        QCOMPARE(label->wordWrap(), !title);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // Widths and heights are final only once the layout has run, so the tip is shown before the
    // labels are measured.
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    for (QLabel *label : tip.findChildren<QLabel *>()) {
        // 397 - 89 leaves 308 px, and the limit holds for pictures and titles as well as for the
        // wrapped texts.
        QVERIFY2(label->width() <= 397 - 89, qPrintable(label->text()));
        // Pictures show whole, and no text is cut.
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull())
            QCOMPARE(label->height(), pixmap.height());
        else
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
    }
    if (lang == QLatin1String("zh") || lang == QLatin1String("en"))
        NuvTest::saveScreenshot(&tip, QStringLiteral("record-teacher-camera-tip-") + lang);
}

void TestModeCards::tipClosesOnPressOutside()
{
    QWidget owner;
    // The owner deletes the tip at the end of the test. The QPointer turns null if the tip is
    // destroyed before that, which a plain pointer could not show.
    QPointer<RecordTeacherCameraInfoWidget> tip = new RecordTeacherCameraInfoWidget(&owner);
    QVERIFY(tip->windowFlags().testFlag(Qt::Popup));
    // Without this attribute, closing the tip does not count towards the application's last
    // window, so a closing popup cannot end the program.
    QVERIFY(!tip->testAttribute(Qt::WA_QuitOnClose));
    QSignalSpy lastWindow(qApp, &QGuiApplication::lastWindowClosed);

    tip->showAt(QPoint(200, 600));
    QVERIFY(QTest::qWaitForWindowExposed(tip.data()));
    // Qt hands a popup every press while it is open; one outside its frame closes it.
    QTest::mouseClick(tip.data(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QTRY_VERIFY(tip->isHidden());
    // Closing only hides the tip. If it deleted itself, the pointer would be null here and the
    // second showAt would have no object to work on.
    QVERIFY(tip);
    QCOMPARE(lastWindow.count(), 0);
    // The same object opens again, so an owner can keep one tip and reuse it.
    tip->showAt(QPoint(200, 600));
    QVERIFY(tip->isVisible());
}

NUV_TEST_MAIN(TestModeCards)
#include "tst_modecards.moc"
