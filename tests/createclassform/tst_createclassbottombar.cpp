/*
 * Shows a CreateClassBottomButtonGroup in a window of its own and drives it with setters and real
 * mouse clicks, then reads signals, texts, widths and grabbed pixels. Each data row gets a new
 * bar, so every run starts with both buttons switched off and the default texts. The text
 * catalogue is installed once before the first bar is built, because the expected texts are its
 * English ones. The duration test calls a free function and does not use the bar.
 */
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/commonviewutils.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>

// The foot bar of the create forms as a user meets it: which clicks report, the texts and widths
// the buttons show, the look of a switched-off button; and the duration text of the forms.
class TestCreateClassBottomBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clicksReportOnlyWhenSwitchedOn_data();
    void clicksReportOnlyWhenSwitchedOn();
    void draftVisibilitySetsPublishText_data();
    void draftVisibilitySetsPublishText();
    void publishTextKeepsWidth();
    void saveDraftTextWidth_data();
    void saveDraftTextWidth();
    void switchedOffButtonLooksGrey();
    void durationText_data();
    void durationText();

private:
    // Returns null for an unknown name. init() verifies both names, so the tests use the result
    // without a check.
    QPushButton *button(const char *name) const { return m_bar->findChild<QPushButton *>(QLatin1String(name)); }
    QRgb fillColour(QWidget *button) const;

    CreateClassBottomButtonGroup *m_bar = nullptr;
};

void TestCreateClassBottomBar::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

// The bar has to be on screen: isVisible() is true only when the parent window is shown too.
void TestCreateClassBottomBar::init()
{
    m_bar = new CreateClassBottomButtonGroup;
    m_bar->resize(600, 64);
    m_bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
    QVERIFY(button("btnSaveDraft"));
    QVERIFY(button("btnPublish"));
}

// The bar has no parent, so nothing else deletes it; its buttons go with it.
void TestCreateClassBottomBar::cleanup()
{
    delete m_bar;
    m_bar = nullptr;
}

// Grabs the whole bar and samples it at the button's position. geometry() is relative to the
// button's parent, so the point is right only while that parent's origin is the bar's own.
QRgb TestCreateClassBottomBar::fillColour(QWidget *button) const
{
    const QImage image = m_bar->grab().toImage();
    // Off the text and the rounded corners: a few pixels in from the left edge, half-way down.
    const QRect area = button->geometry();
    return image.pixel(area.left() + 6, area.center().y());
}

// Each row also gives the count for the button that is not clicked, which must stay 0, so crossed
// signals would show up.
void TestCreateClassBottomBar::clicksReportOnlyWhenSwitchedOn_data()
{
    QTest::addColumn<QByteArray>("buttonName");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<int>("draftClicks");
    QTest::addColumn<int>("publishClicks");

    QTest::newRow("publish, as built") << QByteArray("btnPublish") << false << 0 << 0;
    QTest::newRow("publish, switched on") << QByteArray("btnPublish") << true << 0 << 1;
    QTest::newRow("draft, as built") << QByteArray("btnSaveDraft") << false << 0 << 0;
    QTest::newRow("draft, switched on") << QByteArray("btnSaveDraft") << true << 1 << 0;
}

void TestCreateClassBottomBar::clicksReportOnlyWhenSwitchedOn()
{
    QFETCH(QByteArray, buttonName);
    QFETCH(bool, switchOn);
    QFETCH(int, draftClicks);
    QFETCH(int, publishClicks);

    QPushButton *target = button(buttonName.constData());
    // Switched off by custom-disabling only: the button still takes the press.
    QVERIFY(target->isEnabled());
    if (switchOn) {
        if (buttonName == "btnPublish")
            m_bar->setPublishBtnEnabled(true);
        else
            m_bar->setSaveDraftBtnEnabled(true);
    }
    // The custom-disabled mark is separate from isEnabled(): it must be set on a bar as built and
    // gone once the setter has switched the button on.
    QCOMPARE(NuvUtils::isCustomedDisabled(target), !switchOn);

    QSignalSpy draft(m_bar, &CreateClassBottomButtonGroup::signalBtnSaveDraftClicked);
    QSignalSpy publish(m_bar, &CreateClassBottomButtonGroup::signalBtnPublishClicked);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    QCOMPARE(draft.count(), draftClicks);
    QCOMPARE(publish.count(), publishClicks);

    // Switching it off again silences it.
    m_bar->setPublishBtnEnabled(false);
    m_bar->setSaveDraftBtnEnabled(false);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    // The spies keep counting across both clicks, so the totals must equal the earlier ones:
    // "publish, switched on" stays at 1, where a leaked second click would make it 2.
    QCOMPARE(draft.count(), draftClicks);
    QCOMPARE(publish.count(), publishClicks);
}

// Changing the draft button's visibility also rewrites the publish text: "OK" when hidden,
// "Publish" when shown. A text set earlier, such as "Create", is lost, so a caller that wants its
// own text must set it afterwards.
void TestCreateClassBottomBar::draftVisibilitySetsPublishText_data()
{
    QTest::addColumn<QString>("textBefore");
    QTest::addColumn<bool>("draftVisible");
    QTest::addColumn<QString>("publishText");

    QTest::newRow("hidden") << QString() << false << QStringLiteral("OK");
    QTest::newRow("shown") << QString() << true << QStringLiteral("Publish");
    QTest::newRow("hidden after own text") << QStringLiteral("Create") << false << QStringLiteral("OK");
    QTest::newRow("shown after own text") << QStringLiteral("Create") << true << QStringLiteral("Publish");
}

void TestCreateClassBottomBar::draftVisibilitySetsPublishText()
{
    QFETCH(QString, textBefore);
    QFETCH(bool, draftVisible);
    QFETCH(QString, publishText);

    QCOMPARE(button("btnPublish")->text(), QStringLiteral("Publish"));
    QCOMPARE(button("btnSaveDraft")->text(), QStringLiteral("Save as draft"));
    // An empty textBefore means that the row leaves the default text in place.
    if (!textBefore.isEmpty()) {
        m_bar->setPublishBtnText(textBefore);
        QCOMPARE(button("btnPublish")->text(), textBefore);
    }
    m_bar->setSaveDraftBtnVisible(draftVisible);
    QCOMPARE(button("btnSaveDraft")->isVisible(), draftVisible);
    QCOMPARE(button("btnPublish")->text(), publishText);
    NuvTest::saveScreenshot(m_bar, QStringLiteral("bottombar-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
}

// The publish button keeps its 88 pixels whatever the text, unlike the draft button, which grows
// with its text.
void TestCreateClassBottomBar::publishTextKeepsWidth()
{
    QPushButton *publish = button("btnPublish");
    QCOMPARE(publish->width(), 88);
    QCOMPARE(publish->height(), 32);
    m_bar->setPublishBtnText(QStringLiteral("A much longer publish text than fits"));
    QCOMPARE(publish->width(), 88);
}

// The last row passes 60, below the 88 of the others, to show that the minimum comes from the
// argument.
void TestCreateClassBottomBar::saveDraftTextWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minimumWidth");

    QTest::newRow("short text keeps the minimum") << QStringLiteral("No") << 88;
    QTest::newRow("long text widens") << QStringLiteral("Save this class as a draft for later") << 88;
    QTest::newRow("empty text") << QString() << 60;
}

void TestCreateClassBottomBar::saveDraftTextWidth()
{
    QFETCH(QString, text);
    QFETCH(int, minimumWidth);

    QPushButton *draft = button("btnSaveDraft");
    m_bar->setSaveDraftBtnText(text, minimumWidth);
    // Text width depends on the font in use, so the expected width is computed at run time with
    // the button's own font. The larger value wins: if the text needed 210, a minimum of 88 would
    // give 210; if it needed 40, the result would be 88.
    const int needed = CommonViewUtils::getAdjustWidthByTxt(draft, text, 16);
    QCOMPARE(draft->text(), text);
    QCOMPARE(draft->width(), qMax(minimumWidth, needed));
    // Equal minimum and maximum mean that the width is fixed, so a layout can neither stretch nor
    // squeeze the button.
    QCOMPARE(draft->minimumWidth(), draft->maximumWidth());
    // The text is not cut: the button is at least as wide as the text itself.
    QVERIFY(draft->width() >= draft->fontMetrics().horizontalAdvance(text));
    NuvTest::saveScreenshot(m_bar, QStringLiteral("bottombar-draft-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
}

// The grey is checked first, on the bar as built, and the same points again after switching on.
// The two buttons look alike when off but differ when on: publish turns green, draft white.
void TestCreateClassBottomBar::switchedOffButtonLooksGrey()
{
    const QColor grey(0xd9, 0xd9, 0xd9);
    const QColor green(0x00, 0x92, 0x65);
    QPushButton *publish = button("btnPublish");
    QPushButton *draft = button("btnSaveDraft");
    NuvTest::saveScreenshot(m_bar, QStringLiteral("bottombar-off"));
    QCOMPARE(QColor(fillColour(publish)), grey);
    QCOMPARE(QColor(fillColour(draft)), grey);

    m_bar->setPublishBtnEnabled(true);
    m_bar->setSaveDraftBtnEnabled(true);
    NuvTest::saveScreenshot(m_bar, QStringLiteral("bottombar-on"));
    QCOMPARE(QColor(fillColour(publish)), green);
    QCOMPARE(QColor(fillColour(draft)), QColor(Qt::white));
}

// Whole minutes count and the rest is dropped: 7259 s is 2 h plus 59 s and reads "2 h", 2730 s is
// 45 min plus 30 s and reads "45 min". A zero part is left out, but anything below a minute is
// raised to "1 min" so the text is never empty.
void TestCreateClassBottomBar::durationText_data()
{
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero reads as one minute") << quint64(0) << QStringLiteral("1 min");
    QTest::newRow("59 s reads as one minute") << quint64(59) << QStringLiteral("1 min");
    QTest::newRow("one hour") << quint64(3600) << QStringLiteral("1 h");
    QTest::newRow("one and a half hours") << quint64(5400) << QStringLiteral("1 h 30 min");
    QTest::newRow("seconds dropped") << quint64(7259) << QStringLiteral("2 h");
    QTest::newRow("minutes only") << quint64(60 * 45 + 30) << QStringLiteral("45 min");
    // A value that a signed 32-bit count would have turned negative.
    QTest::newRow("beyond 32 bits") << quint64(3600) * 1000000 << QStringLiteral("1000000 h");
}

// The largest row is 3600000000 s, above the signed 32-bit limit of 2147483647, so the seconds
// must stay 64-bit all the way into the formatter.
void TestCreateClassBottomBar::durationText()
{
    QFETCH(quint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatDurationHourMinute(seconds), text);
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file.
NUV_TEST_MAIN(TestCreateClassBottomBar)
#include "tst_createclassbottombar.moc"
