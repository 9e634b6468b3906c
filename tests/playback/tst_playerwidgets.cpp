#include "SpeedPlayMenu/speedplaymenu.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"

#include <QAction>
#include <QCursor>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {

QStringList checkedTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (action->isChecked())
            texts.append(action->text());
    }
    return texts;
}

// Clicks the menu's item with that text, as a user does.
void clickItem(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no item ") + text));
}

// The speed menu, shown over a form-sized parent as the player form shows it.
struct ShownMenu
{
    ShownMenu()
    {
        parent.resize(400, 300);
        parent.show();
        menu = new SpeedPlayMenu(&parent);
        menu->move(100, 50);
        menu->show();
    }
    QWidget parent;
    SpeedPlayMenu *menu = nullptr;
};

} // namespace

class TestPlayerWidgets : public QObject
{
    Q_OBJECT

private slots:
    void newSpeedMenuIsAHiddenChildAtOneTimes();
    void choosingASpeedStoresAndAnnouncesIt_data();
    void choosingASpeedStoresAndAnnouncesIt();
    void choosingTheCheckedSpeedAnnouncesItAgain();
    void speedMenuHidesOnlyWhenTheCursorLeftIt();
    void screenshots();
};

void TestPlayerWidgets::newSpeedMenuIsAHiddenChildAtOneTimes()
{
    QWidget parent;
    SpeedPlayMenu menu(&parent);
    QCOMPARE(menu.currentSpeed(), PlaySpeed1x);
    QVERIFY(!menu.isWindow());
    QVERIFY(menu.isHidden());
    QCOMPARE(menu.size(), QSize(78, 172));
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{"x1.0", "x1.25", "x1.5", "x2.0"}));
    QCOMPARE(checkedTexts(menu), QStringList{"x1.0"});
}

void TestPlayerWidgets::choosingASpeedStoresAndAnnouncesIt_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("speed");
    QTest::newRow("x1.25") << "x1.25" << int(PlaySpeed1_25x);
    QTest::newRow("x1.5") << "x1.5" << int(PlaySpeed1_5x);
    QTest::newRow("x2.0") << "x2.0" << int(PlaySpeed2x);
    QTest::newRow("x1.0") << "x1.0" << int(PlaySpeed1x);
}

void TestPlayerWidgets::choosingASpeedStoresAndAnnouncesIt()
{
    QFETCH(QString, item);
    QFETCH(int, speed);
    ShownMenu shown;
    // Start from another speed, so that the x1.0 row is a change too.
    clickItem(*shown.menu, speed == PlaySpeed2x ? QStringLiteral("x1.5") : QStringLiteral("x2.0"));
    shown.menu->show();
    QSignalSpy chosen(shown.menu, &SpeedPlayMenu::signalSpeedPlay);
    NuvTest::LogCapture log;
    clickItem(*shown.menu, item);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<ePlaySpeed>(), ePlaySpeed(speed));
    QCOMPARE(shown.menu->currentSpeed(), ePlaySpeed(speed));
    QCOMPARE(checkedTexts(*shown.menu), QStringList{item});
    QVERIFY2(log.text().contains(QStringLiteral("Current Speed: %1").arg(speed)), qPrintable(log.text()));
}

void TestPlayerWidgets::choosingTheCheckedSpeedAnnouncesItAgain()
{
    ShownMenu shown;
    QSignalSpy chosen(shown.menu, &SpeedPlayMenu::signalSpeedPlay);
    clickItem(*shown.menu, QStringLiteral("x1.0"));
    shown.menu->show();
    clickItem(*shown.menu, QStringLiteral("x1.0"));
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).value<ePlaySpeed>(), PlaySpeed1x);
    QCOMPARE(checkedTexts(*shown.menu), QStringList{"x1.0"});
}

void TestPlayerWidgets::speedMenuHidesOnlyWhenTheCursorLeftIt()
{
    ShownMenu shown;
    QCursor::setPos(shown.menu->mapToGlobal(shown.menu->rect().center()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shown.menu, &leave);
    QVERIFY(shown.menu->isVisible());

    QCursor::setPos(shown.menu->mapToGlobal(QPoint(shown.menu->width() + 20, 10)));
    QApplication::sendEvent(shown.menu, &leave);
    QVERIFY(shown.menu->isHidden());
}

void TestPlayerWidgets::screenshots()
{
    if (NuvTest::screenshotFolder().isEmpty())
        QSKIP("NUVCOURSE_SCREENSHOTS is not set");
    ShownMenu shown;
    shown.parent.setStyleSheet(QStringLiteral("background: #3a5a7a;"));
    clickItem(*shown.menu, QStringLiteral("x1.5"));
    shown.menu->show();
    NuvTest::saveScreenshot(&shown.parent, QStringLiteral("speedplaymenu"));
}

NUV_TEST_MAIN(TestPlayerWidgets)
#include "tst_playerwidgets.moc"
