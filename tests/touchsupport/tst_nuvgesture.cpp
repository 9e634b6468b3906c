/*
 * Sends touch and mouse strokes to small panels and checks, through signal spies, what the shared
 * NuvGesture and NuvTouch instances report. A gesture test registers its panel with grab(), plays
 * a stroke and reads the arguments of swipeStart: the widget, the orientation, the signed distance
 * along it and the distance across it. Registration comes before the stroke, and the spies are
 * made in each test, so they count only that test's signals.
 */
#include "NuvTouchSupport/nuvgesture.h"
#include "NuvTouchSupport/nuvtouch.h"
#include "support/nuvtest.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

QTouchDevice *touchScreen()
{
    // Created on first use, when the application already exists, and then shared by all strokes.
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// A panel with a button in it, shown offscreen.
struct PanelPod
{
    // The panel owns the layout and the button as its children, so button dangles once panel is
    // reset.
    std::unique_ptr<QWidget> panel;
    QPushButton *button = nullptr;
};

PanelPod showPanel()
{
    PanelPod shown;
    shown.panel = std::make_unique<QWidget>();
    shown.panel->resize(300, 200);
    auto *layout = new QVBoxLayout(shown.panel.get());
    shown.button = new QPushButton(QStringLiteral("Press"), shown.panel.get());
    shown.button->setFixedSize(80, 40);
    // Centred in 300 by 200, the 80 by 40 button covers roughly x 110 to 189 and y 80 to 119; the
    // tests choose their points by this.
    layout->addWidget(shown.button, 0, Qt::AlignCenter);
    shown.panel->show();
    // Events need an exposed window. QVERIFY cannot be used here, since it returns without a
    // value, so a failure ends the whole run.
    if (!QTest::qWaitForWindowExposed(shown.panel.get()))
        qFatal("the panel is not shown");
    return shown;
}

void touchStroke(QWidget *widget, const QPoint &from, const QPoint &by, int steps = 4)
{
    // Each touchEvent() is a temporary that sends its points when the statement ends, so press,
    // moves and release arrive as separate events.
    QTest::touchEvent(widget, touchScreen()).press(0, from, widget);
    // Multiplying before dividing makes the last move land exactly on the end: for (120, 12) in 6
    // steps the offsets are (20, 2), (40, 4) and so on up to (120, 12).
    for (int n = 1; n <= steps; ++n)
        QTest::touchEvent(widget, touchScreen()).move(0, from + by * n / steps, widget);
    QTest::touchEvent(widget, touchScreen()).release(0, from + by, widget);
}

void mouseStroke(QWidget *target, const QPoint &from, const QPoint &by, Qt::MouseEventSource source)
{
    auto send = [target, source](QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // Built by hand because QTest's mouse functions take no event source, which is what the
        // gesture code is tested on. The local, window and global positions must describe the same
        // point.
        QMouseEvent event(type, pos, target->window()->mapFromGlobal(target->mapToGlobal(pos)), target->mapToGlobal(pos),
                          button, buttons, Qt::NoModifier, source);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move names no button of its own but reports the left one as held; the release below names
    // the left one and reports none held.
    for (int n = 1; n <= 4; ++n)
        send(QEvent::MouseMove, from + by * n / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

} // namespace

class TestNuvGesture : public QObject
{
    Q_OBJECT

private slots:
    void touchSwipeIsToldOnce_data();
    void touchSwipeIsToldOnce();
    void mouseStrokes_data();
    void mouseStrokes();
    void tapReachesTheChild();
    void onlyRegisteredWidgetsAreWatched();
    void pressesAreToldWithTheirWindow();
};

void TestNuvGesture::touchSwipeIsToldOnce_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("swipes");
    QTest::addColumn<int>("orientation");
    // The expected direction: 1 for right or down, -1 for left or up.
    QTest::addColumn<int>("sign");
    QTest::newRow("right") << QPoint(120, 12) << 1 << int(Qt::Horizontal) << 1;
    QTest::newRow("left") << QPoint(-120, -12) << 1 << int(Qt::Horizontal) << -1;
    QTest::newRow("down") << QPoint(8, 100) << 1 << int(Qt::Vertical) << 1;
    QTest::newRow("up") << QPoint(0, -100) << 1 << int(Qt::Vertical) << -1;
    // Two pixels short of the threshold, so no swipe is expected and the last two columns are not
    // read.
    QTest::newRow("below the threshold") << QPoint(NuvGesture::SwipeThreshold - 2, 0) << 0 << 0 << 0;
}

void TestNuvGesture::touchSwipeIsToldOnce()
{
    QFETCH(QPoint, by);
    QFETCH(int, swipes);
    QFETCH(int, orientation);
    QFETCH(int, sign);
    PanelPod shown = showPanel();
    NuvGesture::grab(shown.panel.get(), NuvGesture::TouchSwipe);
    QSignalSpy swiped(NuvGesture::instance(), &NuvGesture::swipeStart);
    QSignalSpy clicked(shown.button, &QPushButton::clicked);

    // Starts at x 40, left of the button. The "right" row ends at (160, 112), over the button, and
    // must still not click it.
    touchStroke(shown.panel.get(), QPoint(40, 100), by, 6);

    QCOMPARE(swiped.count(), swipes);
    QCOMPARE(clicked.count(), 0);
    // Without a swipe the spy is empty, and first() must not be called on an empty list.
    if (swipes == 0)
        return;
    QCOMPARE(swiped.first().at(0).value<QObject *>(), shown.panel.get());
    QCOMPARE(swiped.first().at(1).value<Qt::Orientation>(), Qt::Orientation(orientation));
    const int along = swiped.first().at(2).toInt();
    // For "left" and "up" the distance is negative and sign is -1, so the product is positive and
    // one comparison serves all four directions.
    QVERIFY2(along * sign >= NuvGesture::SwipeThreshold, qPrintable(QString::number(along)));
    // The larger part of the movement must lie along the reported orientation.
    QVERIFY(qAbs(swiped.first().at(3).toInt()) < qAbs(along));
}

void TestNuvGesture::mouseStrokes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("swipes");
    // Both kinds of synthesized event count as a swipe; the same stroke from a real mouse does
    // not.
    QTest::newRow("made from touch by the system") << int(Qt::MouseEventSynthesizedBySystem) << 1;
    QTest::newRow("made from touch by Qt") << int(Qt::MouseEventSynthesizedByQt) << 1;
    QTest::newRow("plain mouse") << int(Qt::MouseEventNotSynthesized) << 0;
}

void TestNuvGesture::mouseStrokes()
{
    QFETCH(int, source);
    QFETCH(int, swipes);
    PanelPod shown = showPanel();
    NuvGesture::grab(shown.panel.get(), NuvGesture::SynthesizedMouseSwipe);
    QSignalSpy swiped(NuvGesture::instance(), &NuvGesture::swipeStart);

    // On a child: the stroke names the registered widget.
    mouseStroke(shown.button, QPoint(10, 10), QPoint(-90, 4), Qt::MouseEventSource(source));

    QCOMPARE(swiped.count(), swipes);
    if (swipes) {
        QCOMPARE(swiped.first().at(0).value<QObject *>(), shown.panel.get());
        // The stroke goes 90 to the left, so the distance has to be negative and at least the
        // threshold in size.
        QVERIFY(swiped.first().at(2).toInt() <= -NuvGesture::SwipeThreshold);
    }
}

void TestNuvGesture::tapReachesTheChild()
{
    PanelPod shown = showPanel();
    NuvGesture::grab(shown.panel.get(), NuvGesture::TouchSwipe);
    QSignalSpy clicked(shown.button, &QPushButton::clicked);
    QSignalSpy swiped(NuvGesture::instance(), &NuvGesture::swipeStart);
    // geometry() is in the panel's coordinates, which is what the touch points below need.
    const QPoint onButton = shown.button->geometry().center();
    QWidget *panel = shown.panel.get();
    QTest::touchEvent(panel, touchScreen()).press(0, onButton, panel);
    // A finger seldom stays still: this small shift stays inside the button and must count as a
    // tap, not a swipe.
    QTest::touchEvent(panel, touchScreen()).move(0, onButton + QPoint(3, 2), panel);
    QTest::touchEvent(panel, touchScreen()).release(0, onButton + QPoint(3, 2), panel);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(swiped.count(), 0);
}

void TestNuvGesture::onlyRegisteredWidgetsAreWatched()
{
    PanelPod watched = showPanel();
    PanelPod other = showPanel();
    NuvGesture::grab(watched.panel.get(), NuvGesture::SynthesizedMouseSwipe);
    // Only the type asked for is registered, and only on this panel; the second panel reports
    // none.
    QCOMPARE(NuvGesture::grabbedTypes(watched.panel.get()), NuvGesture::Types(NuvGesture::SynthesizedMouseSwipe));
    QCOMPARE(NuvGesture::grabbedTypes(other.panel.get()), NuvGesture::Types());
    QSignalSpy swiped(NuvGesture::instance(), &NuvGesture::swipeStart);

    // A stroke on a panel that was never registered must not be told just because another one is.
    mouseStroke(other.button, QPoint(10, 10), QPoint(90, 0), Qt::MouseEventSynthesizedBySystem);
    QCOMPARE(swiped.count(), 0);
    NuvGesture::ungrab(watched.panel.get());
    // Nearly the same stroke on the panel that was registered, to show that ungrab() ends the
    // watching.
    mouseStroke(watched.button, QPoint(10, 10), QPoint(90, 0), Qt::MouseEventSynthesizedBySystem);
    QCOMPARE(swiped.count(), 0);

    // A destroyed widget is forgotten.
    NuvGesture::grab(watched.panel.get(), NuvGesture::TouchSwipe);
    // Keeps the address for the query below, as panel.get() is null after reset(). A later widget
    // could get the same address and must not inherit the registration.
    QWidget *gone = watched.panel.get();
    watched.panel.reset();
    QCOMPARE(NuvGesture::grabbedTypes(gone), NuvGesture::Types());
}

void TestNuvGesture::pressesAreToldWithTheirWindow()
{
    PanelPod shown = showPanel();
    QSignalSpy pressed(NuvTouch::instance(), &NuvTouch::mousePressed);
    // Sent to the window rather than the widget, at a point clear of the button. The click is a
    // press and a release, yet one signal is expected.
    QTest::mouseClick(shown.panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().at(0).value<QWindow *>(), shown.panel->windowHandle());
    // The panel is the top-level widget, so (20, 30) means the same point in its window and in its
    // own coordinates.
    QCOMPARE(pressed.first().at(1).toPoint(), shown.panel->mapToGlobal(QPoint(20, 30)));
    QCOMPARE(pressed.first().at(2).toBool(), false);
}

NUV_TEST_MAIN(TestNuvGesture)
#include "tst_nuvgesture.moc"
