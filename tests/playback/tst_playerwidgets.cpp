/*
 * Puts the speed menu, the widget container, the full-screen window and its fading hint on show as
 * real widgets, drives them with synthetic mouse, key and window events, and checks what a user or
 * an owning form would see. The container cases replay short scripts of moves on a ContainerScene
 * and compare one line of text that describes who holds and who owns what. The full-screen cases
 * start from a PlayerPage, lend its player to a FullScreenWindow built on the page's container,
 * and follow the player while that window lives and after it is destroyed. The tests build their
 * own widgets; the text catalogue is installed once before them.
 */
#include "SpeedPlayMenu/speedplaymenu.h"
#include "fullscreenwindow/fullscreennotification.h"
#include "fullscreenwindow/fullscreenwindow.h"
#include "widgetcontainer/widgetcontainer.h"
#include "support/catalogue.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Collects every checked item rather than the first, so a comparison with a one-item list fails
// when two speeds are ticked as well as when none is.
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
            // The position is in the menu's own coordinates, so the choice goes through the menu's
            // mouse handling instead of a direct trigger().
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            return;
        }
    }
    // QFAIL records the failure and returns from this helper alone; the calling test runs on.
    QFAIL(qPrintable(QStringLiteral("no item ") + text));
}

// The speed menu, shown over a form-sized parent as the player form shows it.
struct ShownMenu
{
    ShownMenu()
    {
        // The parent goes on show first, because a child can be visible only inside a visible
        // parent, and the clicks need a menu that is laid out on screen.
        parent.resize(400, 300);
        parent.show();
        menu = new SpeedPlayMenu(&parent);
        menu->move(100, 50);
        menu->show();
    }
    QWidget parent;
    // Owned by parent, which deletes it as its child; hence a plain pointer and no destructor.
    SpeedPlayMenu *menu = nullptr;
};

// What a set of containers and widgets looks like: each container with the widget it reports and
// lays out ("A:1"; "-" for none), then each widget's parent ("1@A"; "1@top" for a parentless
// one, "1@P" for the plain parent, "1 deleted").
struct ContainerScene
{
    ContainerScene()
        : a(new WidgetContainer(&top))
        , b(new WidgetContainer(&top))
        , plain(new QWidget(&top))
    {
        a->setObjectName(QStringLiteral("A"));
        b->setObjectName(QStringLiteral("B"));
        plain->setObjectName(QStringLiteral("P"));
        // Both widgets start under the plain parent. The filter goes on after construction, so
        // that first parenting is not counted as a move. The object names "1" and "2" are what
        // describe() prints.
        for (int i = 0; i < 2; ++i) {
            auto *widget = new QLabel(QString::number(i + 1), plain);
            widget->setObjectName(QString::number(i + 1));
            widget->installEventFilter(&moves);
            widgets[i] = widget;
        }
    }
    ~ContainerScene()
    {
        // Parentless widgets belong to whoever gave them away: here, the test.
        for (const QPointer<QWidget> &widget : widgets) {
            // A widget that still has a parent is left alone here: top deletes it with its other
            // descendants once this body has run. A null pointer means that it was deleted
            // earlier.
            if (widget && !widget->parent())
                delete widget.data();
        }
    }

    WidgetContainer *container(QChar name) const
    {
        return name == QLatin1Char('A') ? a : b;
    }
    // '1' and '2' map to index 0 and 1, and '0' stands for no widget, which is how a step such as
    // "A0" passes null to setWidget(). Other characters would index outside the array.
    QWidget *widget(QChar name) const
    {
        return name == QLatin1Char('0') ? nullptr : widgets[name.digitValue() - 1].data();
    }
    static QString describe(const WidgetContainer *container)
    {
        const QWidget *held = container->widget();
        QString text = container->objectName() + QLatin1Char(':')
                       + (held ? held->objectName() : QStringLiteral("-"));
        // The widget a container reports and the one its layout holds must agree: one item at
        // index 0 when it has a widget, no item when it has none. Otherwise the count is added, as
        // in "A:1(layout 2)", which matches no expected text and so fails the comparison.
        if (container->layout()->count() != (held ? 1 : 0)
            || (held && container->layout()->indexOf(const_cast<QWidget *>(held)) != 0))
            text += QStringLiteral("(layout %1)").arg(container->layout()->count());
        return text;
    }
    QString describe() const
    {
        QStringList parts{describe(a), describe(b)};
        for (const QPointer<QWidget> &widget : widgets) {
            // A deleted widget can no longer give its name, so its place in the line tells which
            // of the two it was.
            if (!widget) {
                parts.append(QStringLiteral("deleted"));
                continue;
            }
            const QObject *parent = widget->parent();
            parts.append(widget->objectName() + QLatin1Char('@')
                         + (parent ? parent->objectName() : QStringLiteral("top")));
        }
        return parts.join(QLatin1Char(' '));
    }

    // Counts the parent changes of the widgets.
    struct MoveCounter : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ParentChange)
                ++count;
            // False lets the event go on to the widget; the filter watches without changing the
            // outcome.
            return false;
        }
        int count = 0;
    } moves;
    // Members are initialised in declaration order, and the constructor passes &top to the
    // containers and the plain widget, so top has to stand before those pointers.
    QWidget top;
    WidgetContainer *a;
    WidgetContainer *b;
    QWidget *plain;
    // QPointer turns null when its widget is deleted, which lets describe() and the destructor
    // notice a deletion made by a container.
    QPointer<QWidget> widgets[2];
};

// A page with its player in a container, the way the playback window holds its player form.
struct PlayerPage
{
    PlayerPage()
        : source(new WidgetContainer(&window))
        , player(new QLabel(QStringLiteral("player")))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(source);
        // The player is created without a parent and handed over here; from then on the container
        // has it, until a full-screen window borrows it.
        source->setWidget(player);
        window.resize(480, 320);
        window.show();
        // A failed check leaves the constructor only; the test that builds the page goes on with
        // it, already marked as failed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The player can end up in four places. Under the page it dies with window, under a
    // full-screen window it is that window's to delete, already deleted it reads as null, and
    // without a parent it is deleted here.
    ~PlayerPage()
    {
        if (player && !player->parent())
            delete player.data();
    }

    QWidget window;
    WidgetContainer *source;
    QPointer<QLabel> player;
};

// The player is on show in the full-screen window, its page hidden.
void verifyBorrowed(const PlayerPage &page, const FullScreenWindow &full)
{
    QVERIFY(page.player);
    // window() gives the top-level ancestor, so this holds at whatever depth the full-screen
    // window places the player.
    QVERIFY(page.player->window() == &full);
    QVERIFY(page.player->isVisible());
    QCOMPARE(page.source->widget(), nullptr);
    // isHidden() asks whether the page itself was hidden, which is a stronger statement than not
    // being visible.
    QVERIFY(page.window.isHidden());
}

} // namespace

class TestPlayerWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in declaration order, after initTestCase(). A slot ending in _data
    // fills the table for the slot of the same name without that ending, which then runs once for
    // each row.
    void initTestCase();
    void newSpeedMenuIsAHiddenChildAtOneTimes();
    void choosingASpeedStoresAndAnnouncesIt_data();
    void choosingASpeedStoresAndAnnouncesIt();
    void choosingTheCheckedSpeedAnnouncesItAgain();
    void speedMenuHidesOnlyWhenTheCursorLeftIt();
    void containerHandsItsWidgetOn_data();
    void containerHandsItsWidgetOn();
    void fullScreenShowsTheBorrowedWidget();
    void fullScreenAsksToLeaveAndStays_data();
    void fullScreenAsksToLeaveAndStays();
    void fullScreenGivesTheWidgetBackWhenDestroyed();
    void skipRestoreHandsTheWidgetToTheCaller();
    void fullScreenOutlivesItsSource();
    void hintStaysThenFadesOnce();
    void hintLetsClicksThrough();
    void screenshots();
};

void TestPlayerWidgets::initTestCase()
{
    NuvTest::installCatalogue();
}

void TestPlayerWidgets::newSpeedMenuIsAHiddenChildAtOneTimes()
{
    QWidget parent;
    SpeedPlayMenu menu(&parent);
    QCOMPARE(menu.currentSpeed(), PlaySpeed1x);
    // A QMenu is by default a popup window of its own; this one has to be an ordinary child, so
    // that it can be placed inside its parent.
    QVERIFY(!menu.isWindow());
    // The parent is not shown in this test, so isVisible() would be false in any case; isHidden()
    // looks at the menu's own state.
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
    // Shown again in case the first choice hid the menu. The spy and the log capture start after
    // that first choice, so they hold the second one alone.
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
    // Choosing the current speed counts as a choice: both clicks are announced. The item must also
    // stay ticked, where a lone checkable action would be switched off by the second click.
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).value<ePlaySpeed>(), PlaySpeed1x);
    QCOMPARE(checkedTexts(*shown.menu), QStringList{"x1.0"});
}

void TestPlayerWidgets::speedMenuHidesOnlyWhenTheCursorLeftIt()
{
    ShownMenu shown;
    // The Leave event is sent by hand, while the cursor is really moved. With the cursor still at
    // the centre the event alone must not hide the menu.
    QCursor::setPos(shown.menu->mapToGlobal(shown.menu->rect().center()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shown.menu, &leave);
    QVERIFY(shown.menu->isVisible());

    // The menu is 78 wide, so this point lies at x 98, clear of its right edge. The same event
    // object can be sent twice, since sendEvent() does not take ownership of it.
    QCursor::setPos(shown.menu->mapToGlobal(QPoint(shown.menu->width() + 20, 10)));
    QApplication::sendEvent(shown.menu, &leave);
    QVERIFY(shown.menu->isHidden());
}

void TestPlayerWidgets::containerHandsItsWidgetOn_data()
{
    // Steps: container then widget ("A1" puts widget 1 into A, "A0" empties A).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    // Whether the last step moved a widget at all (a move re-creates what it shows).
    QTest::addColumn<bool>("lastStepMoves");
    QTest::newRow("plain parent is simply left") << QStringList{"A1"} << "A:1 B:- 1@A 2@P" << true;
    QTest::newRow("null empties, nothing deleted") << QStringList{"A1", "A0"} << "A:- B:- 1@top 2@P" << true;
    QTest::newRow("A to B leaves A empty") << QStringList{"A1", "B1"} << "A:- B:1 1@B 2@P" << true;
    QTest::newRow("second widget detaches the first") << QStringList{"A1", "A2"} << "A:2 B:- 1@top 2@A" << true;
    QTest::newRow("same widget twice changes nothing") << QStringList{"A1", "A1"} << "A:1 B:- 1@A 2@P" << false;
    QTest::newRow("back and forth") << QStringList{"A1", "B1", "A1"} << "A:1 B:- 1@A 2@P" << true;
    QTest::newRow("null on an empty container") << QStringList{"A0"} << "A:- B:- 1@P 2@P" << false;
}

void TestPlayerWidgets::containerHandsItsWidgetOn()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(bool, lastStepMoves);
    ContainerScene scene;
    int movesBefore = 0;
    for (const QString &step : steps) {
        // Overwritten before each step, so after the loop it holds the count from just before the
        // last one. For "A1", "A1" the first step raises the count and the second leaves it alone,
        // which makes the final comparison false, as that row expects.
        movesBefore = scene.moves.count;
        scene.container(step.at(0))->setWidget(scene.widget(step.at(1)));
    }
    QCOMPARE(scene.describe(), expected);
    QCOMPARE(scene.moves.count > movesBefore, lastStepMoves);
}

void TestPlayerWidgets::fullScreenShowsTheBorrowedWidget()
{
    PlayerPage page;
    // The window borrows the player and puts itself on show from its constructor; the test makes
    // no call to show() or setWidget().
    FullScreenWindow full(page.source, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    QVERIFY(full.isFullScreen());
    verifyBorrowed(page, full);
    // Polled, because the layout may reach its final size only after the window system has resized
    // the window.
    QTRY_COMPARE(page.player->size(), full.size());
}

void TestPlayerWidgets::fullScreenAsksToLeaveAndStays_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close") << "close";
    QTest::newRow("minimized") << "minimized";
    QTest::newRow("normal") << "normal";
}

void TestPlayerWidgets::fullScreenAsksToLeaveAndStays()
{
    QFETCH(QString, how);
    PlayerPage page;
    FullScreenWindow full(page.source, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    // The window is made active before the key is sent, and the spy starts after that, so changes
    // of state while the window opens are not counted as requests to leave.
    QApplication::setActiveWindow(&full);
    QVERIFY(QTest::qWaitForWindowActive(&full));
    QSignalSpy exit(&full, &FullScreenWindow::exitFullscreen);

    if (how == QLatin1String("esc"))
        QTest::keyClick(&full, Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        QVERIFY(full.close());
    else if (how == QLatin1String("minimized"))
        full.showMinimized();
    else
        full.showNormal();
    // Delivers events still queued for the change of window state, so that a late or doubled
    // signal is counted too.
    QCoreApplication::processEvents();

    QCOMPARE(exit.count(), 1);
    // Leaving is up to whoever made the window: the widget stays borrowed.
    QVERIFY(page.player);
    QVERIFY(page.player->window() == &full);
    QCOMPARE(page.source->widget(), nullptr);
    QVERIFY(page.window.isHidden());
    // Esc is the one way here that leaves the window's own state alone. The other three change it
    // themselves, so being visible and full screen is checked for Esc only.
    if (how == QLatin1String("esc"))
        QVERIFY(full.isVisible() && full.isFullScreen());
}

void TestPlayerWidgets::fullScreenGivesTheWidgetBackWhenDestroyed()
{
    PlayerPage page;
    // Held by pointer so that the test can choose the moment of destruction, which is when the
    // player is handed back.
    auto full = std::make_unique<FullScreenWindow>(page.source, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(full.get()));
    full.reset();
    QVERIFY(page.player);
    QCOMPARE(page.source->widget(), page.player.data());
    QCOMPARE(page.player->parentWidget(), page.source);
    QVERIFY(page.window.isVisible());
    QTRY_VERIFY(page.player->isVisible());
}

// The page closes while its player is on show full screen: the window, destroyed later, has
// nobody to give the player back to and takes it along.
void TestPlayerWidgets::fullScreenOutlivesItsSource()
{
    auto page = std::make_unique<PlayerPage>();
    // A copy of the QPointer, because page->player goes away together with the page.
    const QPointer<QLabel> player = page->player;
    auto full = std::make_unique<FullScreenWindow>(page->source, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(full.get()));
    // The page's destructor leaves the player alone, as it has a parent in the full-screen window.
    // The container dies here, so the window must not reach for it later in its own destructor.
    page.reset();
    QCoreApplication::processEvents();
    QVERIFY(player);
    full.reset();
    QVERIFY(!player);
}

void TestPlayerWidgets::skipRestoreHandsTheWidgetToTheCaller()
{
    PlayerPage page;
    auto full = std::make_unique<FullScreenWindow>(page.source, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(full.get()));
    // Has to come before the window is destroyed, since the destructor is where the player would
    // otherwise go back to its container.
    full->setSkipRestore(true);
    full.reset();
    // The widget outlives the window, unparented and hidden; its page stays hidden.
    QVERIFY(page.player);
    // Without a parent the player belongs to the caller; here PlayerPage's destructor deletes it.
    QCOMPARE(page.player->parent(), nullptr);
    QVERIFY(page.player->isHidden());
    QCOMPARE(page.source->widget(), nullptr);
    QVERIFY(page.window.isHidden());
    page.player->setText(QStringLiteral("still here"));
    QCOMPARE(page.player->text(), QStringLiteral("still here"));
}

void TestPlayerWidgets::hintStaysThenFadesOnce()
{
    QWidget page;
    page.resize(800, 500);
    auto *hint = new FullScreenNotification(&page);
    QCOMPARE(hint->text(), QStringLiteral("Full screen: press Esc to leave"));
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(hint->graphicsEffect());
    QVERIFY(effect);
    QSignalSpy shown(hint, &FullScreenNotification::shown);
    QElapsedTimer clock;
    qint64 firstFade = -1;
    QList<qreal> opacities;
    // Connected before the page is shown, so the very first change of opacity is timed and
    // recorded.
    connect(effect, &QGraphicsOpacityEffect::opacityChanged, hint, [&](qreal opacity) {
        if (firstFade < 0)
            firstFade = clock.elapsed();
        opacities.append(opacity);
    });

    page.show();
    clock.start();
    // Checked without running the event loop: the signal comes from within show() itself.
    QCOMPARE(shown.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(hint->isHidden(), 15000);
    const qint64 hiddenAt = clock.elapsed();
    // The hint must keep its opacity for at least 3 s and must not be gone before 5 s. The 15 s
    // limit above only stops a hint that never hides from hanging the test.
    QVERIFY2(firstFade >= 3000, qPrintable(QString::number(firstFade)));
    QVERIFY2(hiddenAt >= 5000, qPrintable(QString::number(hiddenAt)));
    QVERIFY(!opacities.isEmpty());
    QCOMPARE(opacities.last(), 0.0);
    // Read from the back, the values must rise, which means that they never rise in time: 1.0,
    // 0.6, 0.0 passes, while 0.6, 0.7, 0.0 fails.
    QVERIFY(std::is_sorted(opacities.rbegin(), opacities.rend()));

    // Shown again: no signal, no second fade; it stays as the first fade left it.
    opacities.clear();
    hint->show();
    QVERIFY(hint->isVisible());
    QCOMPARE(shown.count(), 1);
    const auto *group = hint->findChild<QAbstractAnimation *>();
    QVERIFY(group);
    // The animation object still exists after its run, so it is its state that shows that no
    // second fade has begun.
    QCOMPARE(group->state(), QAbstractAnimation::Stopped);
    QCOMPARE(effect->opacity(), 0.0);
    QVERIFY(opacities.isEmpty());
}

void TestPlayerWidgets::hintLetsClicksThrough()
{
    QWidget page;
    page.resize(800, 500);
    auto *button = new QPushButton(QStringLiteral("below"), &page);
    button->setGeometry(300, 200, 200, 100);
    auto *hint = new FullScreenNotification(&page);
    // Stretched over the whole page and created after the button, the hint lies on top of it at
    // the point (400, 250), the button's centre.
    hint->setGeometry(0, 0, 800, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.childAt(400, 250), button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Sent to the native window, so that Qt picks the receiving widget itself. A click sent
    // straight to the button would arrive whatever lay above it.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(400, 250));
    QCOMPARE(clicked.count(), 1);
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

    PlayerPage page;
    page.player->setAlignment(Qt::AlignCenter);
    page.player->setStyleSheet(QStringLiteral("background: #20303f; color: white; font-size: 32px;"));
    FullScreenWindow full(page.source, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    auto *hint = new FullScreenNotification(&full);
    // Sized before it is moved, since the centring uses its width: a hint 400 wide in a window
    // 1920 wide starts at x 760.
    hint->adjustSize();
    hint->move((full.width() - hint->width()) / 2, 40);
    hint->show();
    NuvTest::saveScreenshot(&full, QStringLiteral("fullscreenwindow"));
}

NUV_TEST_MAIN(TestPlayerWidgets)
#include "tst_playerwidgets.moc"
