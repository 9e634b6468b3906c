#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSharedPointer>

class QAbstractScrollArea;
class QEvent;
class QWidget;

// Swipes on widgets, for touch screens and for systems that turn touches into mouse input.
// A widget registered with grab() is watched, together with its children; once a finger (or a
// button held down) has moved far enough, swipeStart is emitted once for that stroke with the
// registered widget, the main direction of the stroke and its signed distances: along that
// direction (positive to the right or down) and across it. The scroller helpers give a view
// kinetic scrolling by touch.
class NuvGesture : public QObject
{
    Q_OBJECT
public:
    enum Type {
        // Touch points on the widget. The widget takes the touch; a touch that ends without a
        // swipe is handed on as a click where it was, so that taps still act.
        TouchSwipe = 0x001,
        // Panning a scroll area's viewport, as the lists ask for it. Recorded (grabbedTypes
        // answers it) but no recogniser acts on it yet: such a view scrolls as it always does.
        ViewportPan = 0x080,
        // Mouse strokes the system or Qt made from touches (never plain mouse input, which
        // selects and drags as usual).
        SynthesizedMouseSwipe = 0x200,
    };
    Q_DECLARE_FLAGS(Types, Type)

    // Distance in pixels a stroke moves before it counts as a swipe.
    static constexpr int SwipeThreshold = 30;

    static NuvGesture *instance();

    // Watches the widget for the type of swipe. eventSource, when given, is the widget whose
    // input is watched instead of the widget itself; swipeStart still names the widget.
    // Registering again adds the type; the registration ends when the widget is destroyed.
    static void grab(QWidget *widget, Type type, QWidget *eventSource = nullptr);
    static void ungrab(QWidget *widget);
    static Types grabbedTypes(const QWidget *widget);

    // Kinetic scrolling of the widget by touch.
    static void grabScroller(QWidget *widget);
    // The same on a scroll area's viewport.
    static void grabScrollAreaScroller(QAbstractScrollArea *area);

signals:
    void swipeStart(QObject *object, Qt::Orientation orientation, int distance, int across);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Stroke
    {
        QPointer<QWidget> widget;
        QPointer<QWidget> source;
        Types types;
        bool active = false;
        bool swiped = false;
        QPointF startGlobal;
    };

    NuvGesture();

    // The stroke of the registered widget that holds the watched one; shared, so that it
    // outlives a slot of swipeStart that registers another widget.
    QSharedPointer<Stroke> strokeFor(QObject *watched) const;
    bool touchEvent(Stroke &stroke, QEvent *event);
    void mouseEvent(Stroke &stroke, QEvent *event);
    // Emits swipeStart once per stroke when the stroke has gone far enough.
    void follow(Stroke &stroke, const QPointF &global);
    void replayTap(const Stroke &stroke, const QPointF &global);

    QHash<QObject *, QSharedPointer<Stroke>> m_strokes;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(NuvGesture::Types)
