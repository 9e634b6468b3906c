/*
 * Drives option cards, a list delegate, a text field and a wrapping label with synthetic mouse and
 * key input, then compares signals, geometry and grabbed pixels with expected values. The two card
 * tests build a CardPair, whose log keeps every sigChecked in the order it was emitted, so one
 * list comparison proves the order and the absence of extra signals. The functions ending in _data
 * fill the rows that the test of the same name fetches by column name. Windows are shown and
 * waited for before they are clicked or grabbed, because size and painting settle only then.
 */
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/customedcard.h"
#include "NuvWidgets/lmscomposelineeditwithholedelegate.h"
#include "NuvWidgets/nuvcustomlineeditwithtipandunderline.h"
#include "NuvWidgets/togglebutton.h"
#include "NuvWidgets/wraplabel.h"
#include "support/nuvtest.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

namespace {

// Two cards of the form's kind: radio indicators in one exclusive group, or switches. Each
// indicator's change is forwarded to its card's sigChecked, as the forms do; the log reads
// "a+" / "b-" for every sigChecked.
struct CardPair {
    // The sigChecked handlers capture this to reach the log, so a pair has to stay where it was
    // built.
    explicit CardPair(bool radio)
    {
        window.resize(640, 200);
        for (int i = 0; i < 2; ++i) {
            CustomedCard *card = CommonViewUtils::createCustomCardFunc(&window, QStringLiteral("card%1").arg(i), 300, 160);
            card->move(i * 316, 0);
            card->setHeaderTxt(i ? QStringLiteral("Large screen") : QStringLiteral("Standard"));
            card->setBodyTxt(QStringLiteral("An option card with a text that wraps inside the card."));
            const QString name = i ? QStringLiteral("b") : QStringLiteral("a");
            if (radio) {
                auto *button = new QRadioButton;
                // Radio buttons exclude one another on their own only among siblings. The shared
                // group makes the rule hold across two cards, whatever parent each button ends up
                // with.
                group.addButton(button);
                card->customCheckBox(button, QStringLiteral("circle"));
                // The reader and the writer get the indicator as a plain QWidget and cast it back,
                // so a card can work with either kind. A null or foreign widget reads as unchecked
                // and ignores writes.
                card->customCheckableFunc([](QWidget *w) {
                    auto *b = qobject_cast<QAbstractButton *>(w);
                    return b && b->isChecked();
                });
                card->customSetCheckedFunc([](QWidget *w, bool on) {
                    if (auto *b = qobject_cast<QAbstractButton *>(w))
                        b->setChecked(on);
                });
                // toggled, unlike clicked, also fires when code sets the state and when the group
                // unchecks the other button. That is where the "a-" in a radio log comes from.
                QObject::connect(button, &QAbstractButton::toggled, card, &CustomedCard::sigChecked);
            } else {
                ToggleButton *toggle = CommonViewUtils::createToggleBtnFunc(nullptr, QStringLiteral("toggle"), 26, 14);
                card->customCheckBox(toggle, QStringLiteral("check"));
                card->customCheckableFunc([](QWidget *w) {
                    auto *t = qobject_cast<ToggleButton *>(w);
                    return t && t->isToggledOn();
                });
                card->customSetCheckedFunc([](QWidget *w, bool on) {
                    if (auto *t = qobject_cast<ToggleButton *>(w))
                        t->setChecked(on, true);
                });
                // The signal carries two flags and only the first is passed on as the new state.
                // Using the card as context object ends the connection when the card is destroyed.
                QObject::connect(toggle, &ToggleButton::sigToggledOn, card, [card](bool on, bool) { emit card->sigChecked(on); });
            }
            QObject::connect(card, &CustomedCard::sigChecked, card,
                             [this, name](bool on) { log << name + (on ? QLatin1Char('+') : QLatin1Char('-')); });
            cards << card;
        }
    }

    QWidget window;
    QButtonGroup group;
    QList<CustomedCard *> cards;
    QStringList log;
};

// A press and release on the card's body, away from its indicator.
void clickBody(CustomedCard *card)
{
    // The point is relative to the card: 20 px from the left and 20 px up from the bottom, so (20,
    // 140) on a card 160 px high.
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(20, card->height() - 20));
}

// Writes a 16 x 16 picture of one colour and returns its path. With a .png name the format is
// lossless, so the exact colour can be found again by pixelsOf. The file lasts only as long as the
// caller's temporary directory.
QString solidPicture(const QTemporaryDir &dir, const QString &name, const QColor &colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// The rectangle of the pixels of the colour in the image.
QRect pixelsOf(const QImage &image, const QColor &colour)
{
    // Uniting a null rectangle with a pixel gives just that pixel, so no first-hit case is needed.
    // Hits at (10, 5) and (12, 9) give QRect(10, 5, 3, 5), and no hit leaves the result empty. The
    // match is exact, so blended edge pixels do not count.
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

// The option card, the field delegate with the caption in its frame, the underlined text field and
// the wrapping label as the first-generation forms use them: clicks, signals and pixels.
class TestCardKit : public QObject
{
    Q_OBJECT
private slots:
    void cardClicks_data();
    void cardClicks();
    void unusableCardKeepsItsState_data();
    void unusableCardKeepsItsState();
    void holeDelegate();
    void underlinedField();
    void wrapLabel_data();
    void wrapLabel();
};

void TestCardKit::cardClicks_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QString>("clicks"); // a/b: click on the card's body; A/B: setChecked(true)
    QTest::addColumn<QStringList>("log");

    QTest::newRow("radio: first card") << true << "a" << QStringList{"a+"};
    // The exclusive group unchecks the old one first, so the last word is the new card's.
    QTest::newRow("radio: switching") << true << "ab" << QStringList{"a+", "a-", "b+"};
    // The second b and the B meet a card that is already checked. A radio card cannot be clicked
    // off, and setting a state it already has emits nothing.
    QTest::newRow("radio: the checked card again") << true << "abbB" << QStringList{"a+", "a-", "b+"};
    QTest::newRow("radio: from code") << true << "Ab" << QStringList{"a+", "a-", "b+"};
    // Switches are not grouped: the "a-" comes from the second click on a, and turning b on leaves
    // a alone.
    QTest::newRow("switch: flips") << false << "aab" << QStringList{"a+", "a-", "b+"};
    // The second A repeats the state and stays silent, then the body click flips the switch off.
    QTest::newRow("switch: from code") << false << "AAa" << QStringList{"a+", "a-"};
}

void TestCardKit::cardClicks()
{
    QFETCH(bool, radio);
    QFETCH(QString, clicks);
    QFETCH(QStringList, log);

    CardPair pair(radio);
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    for (const QChar click : clicks) {
        // The letter picks the card, its case picks the way: upper case goes through setChecked,
        // lower case through the mouse.
        CustomedCard *card = pair.cards.at(click.toLower() == QLatin1Char('a') ? 0 : 1);
        if (click.isUpper())
            card->setChecked(true);
        else
            clickBody(card);
    }
    QCOMPARE(pair.log, log);
    // The two bools add up to a number, so 1 means exactly one card is checked. Switches have no
    // such rule.
    if (radio)
        QCOMPARE(pair.cards.at(0)->isChecked() + pair.cards.at(1)->isChecked(), 1);
    NuvTest::saveScreenshot(&pair.window, radio ? QStringLiteral("cardkit-radio-cards") : QStringLiteral("cardkit-switch-cards"));
}

void TestCardKit::unusableCardKeepsItsState_data()
{
    QTest::addColumn<bool>("customDisabled");
    QTest::newRow("disabled") << false;
    QTest::newRow("custom-disabled") << true;
}

void TestCardKit::unusableCardKeepsItsState()
{
    QFETCH(bool, customDisabled);
    CardPair pair(false);
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    CustomedCard *card = pair.cards.at(0);
    if (customDisabled) {
        // Custom-disabling blocks clicks but keeps the card fully opaque, while real disabling
        // dims it to 0.6.
        NuvUtils::setCustomedDisabled(card, true);
        QCOMPARE(card->currentOpacity(), 1.0);
    } else {
        card->setEnabledWithOpacity(false);
        QCOMPARE(card->currentOpacity(), 0.6);
    }
    clickBody(card);
    QVERIFY(pair.log.isEmpty());
    QVERIFY(!card->isChecked());

    // Both ways are undone in both rows, so one of the calls meets a card it had not changed and
    // must do no harm.
    NuvUtils::setCustomedDisabled(card, false);
    card->setEnabledWithOpacity(true);
    QCOMPARE(card->currentOpacity(), 1.0);
    clickBody(card);
    // A single "a+" also shows that the blocked click was dropped, not kept for later.
    QCOMPARE(pair.log, QStringList{"a+"});
}

void TestCardKit::holeDelegate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QColor red(255, 0, 0);
    QListView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setFixedSize(400, 48);
    QStandardItemModel model;
    auto *item = new QStandardItem;
    // The row carries a shared OpaqueCommonPod in its display role instead of a plain string.
    item->setData(QVariant::fromValue(QSharedPointer<OpaqueCommonPod>::create(QStringLiteral("3 seats"), QString())),
                  Qt::DisplayRole);
    model.appendRow(item);
    view.setModel(&model);
    LMSComposeLineEditWithHoleDelegate delegate;
    delegate.setTopTipText(QStringLiteral("Seats on stage"));
    delegate.setRightIconPath(solidPicture(dir, QStringLiteral("drop.png"), QColor(0, 0, 255)));
    delegate.setSecondRightIconPath(solidPicture(dir, QStringLiteral("question.png"), red));
    view.setItemDelegate(&delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The viewport is grabbed, not the view, so the image shares its coordinates with visualRect
    // and with the clicks below.
    const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    NuvTest::saveScreenshot(&view, QStringLiteral("cardkit-hole-delegate"));
    const QRect row = view.visualRect(model.index(0, 0));
    const QRect frame = delegate.frameRect(row);
    const QRect hole = delegate.holeRect(row, view.font());
    QVERIFY(frame.top() > row.top());
    // The frame's top edge stops at the gap: its line shows right of the caption, not in the gap's padding.
    const auto lineAt = [&](int x) { return image.pixelColor(x, frame.top()) != QColor(Qt::white); };
    QVERIFY(lineAt(hole.right() + 20));
    QVERIFY(!lineAt(hole.left() + 1));

    // A click on the lowest row of the drawn question mark is the second icon's.
    const QRect icon = pixelsOf(image, red);
    // The first icon is blue, so the red pixels belong to the second icon alone.
    QVERIFY(!icon.isEmpty());
    QVERIFY(icon.center().y() > row.center().y());
    QSignalSpy second(&delegate, &LMSComposeLineEditDelegate::signalSecBtnClick);
    QSignalSpy clicked(&delegate, &LMSComposeLineEditDelegate::sigClicked);
    // QRect::bottom() is top + height - 1, so a rectangle at 20 that is 16 px high ends at 35,
    // still on a drawn row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(icon.center().x(), icon.bottom()));
    QCOMPARE(second.count(), 1);
    QCOMPARE(clicked.count(), 0);
    // The spies keep counting, so the unchanged 1 for the second icon shows that a click on the
    // field is told apart from one on the icon.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, row.center().y()));
    QCOMPARE(second.count(), 1);
    QCOMPARE(clicked.count(), 1);
}

void TestCardKit::underlinedField()
{
    QWidget window;
    auto *other = new QLabel(&window);
    auto *edit = new NuvCustomLineEditWithTipAndUnderLine(&window);
    edit->setGeometry(0, 40, 643, 48);
    edit->setMaxLength(50);
    edit->setLabelText(QStringLiteral("Class name"));
    edit->setLabelStyleSheet(QStringLiteral("color:#666666"));
    edit->setLabelGeometryInfo(0, 16, 0, 0, 0);
    edit->setRightButtonEnabled(true);
    window.resize(700, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Focus is parked on the label first, so that the colour sampled next is the unfocused one.
    other->setFocus();

    QCOMPARE(edit->label()->geometry(), QRect(0, 0, 643, 16));
    QCOMPARE(edit->label()->text(), QStringLiteral("Class name"));
    const auto underline = [edit] {
        return edit->grab().toImage().pixelColor(edit->width() / 2, edit->height() - 1);
    };
    const QColor unfocused = underline();

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Algebra"));
    QCOMPARE(edit->text(), QStringLiteral("Algebra"));
    // The typed text sits under the caption.
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caption takes rows 0 to 15, so 16 is the first row free for the cursor.
    QVERIFY2(cursor.top() >= 16, qPrintable(QString::number(cursor.top())));
    // Window activation is asynchronous, so the focus is waited for before the underline is
    // sampled again.
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(underline() != unfocused);
    QCOMPARE(underline(), edit->currentUnderLineColor());
    NuvTest::saveScreenshot(&window, QStringLiteral("cardkit-underlined-field"));
}

void TestCardKit::wrapLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    // Sixty characters at about 20 to a line make 3 lines, broken inside the word as it has no
    // blanks.
    QTest::newRow("a word longer than the width") << QString(QStringLiteral("abcdefghij")).repeated(6) << 3;
    QTest::newRow("short words") << QStringLiteral("one two") << 1;
    QTest::newRow("empty") << QString() << 1;
}

void TestCardKit::wrapLabel()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    WrapLabel label(text);
    QFont font = label.font();
    font.setPixelSize(12);
    label.setFont(font);
    // The width holds a little more than 20 characters of the long word.
    const int width = label.fontMetrics().horizontalAdvance(QString(QStringLiteral("abcdefghij")).repeated(2)) + 4;
    QCOMPARE(label.wrappedLines(width).size(), lines);
    QCOMPARE(label.heightForWidth(width), lines * label.fontMetrics().lineSpacing());
    label.setFixedSize(width, label.heightForWidth(width));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Ink on the last line too: the text is drawn wrapped.
    const QImage image = label.grab().toImage();
    // With 3 lines and a spacing of 15 px the last line starts at row 30, so ink on the first two
    // lines cannot satisfy the check.
    const int lastLineTop = (lines - 1) * label.fontMetrics().lineSpacing();
    bool ink = false;
    const QColor background = image.pixelColor(0, 0);
    for (int y = lastLineTop; y < image.height() && !ink; ++y) {
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixelColor(x, y) != background;
    }
    // An empty label keeps the height of one line but must draw nothing.
    QCOMPARE(ink, !text.isEmpty());
}

NUV_TEST_MAIN(TestCardKit)
#include "tst_cardkit.moc"
