/*
 * Turns touch strokes, and mouse strokes synthesized from touch, on registered widgets into at
 * most one swipeStart per stroke. A single object filters the application's events: eventFilter
 * finds the nearest registration at or above the watched widget, touchEvent or mouseEvent tracks
 * the stroke, and follow decides when it has become a swipe. The registrations and the state of
 * their strokes share one map, keyed by the widget whose events count. A touch that ends without a
 * swipe is replayed as a click, because touchEvent has consumed it.
 */
#include "nuvgesture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScroller>
#include <QTouchEvent>
#include <QWidget>

#include <cmath>

namespace {

bool isTouchEvent(QEvent::Type type)
{
    return type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd
        || type == QEvent::TouchCancel;
}

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
}

} // namespace

// Runs on the first use of instance(), which has to come after the QApplication exists: the filter
// is installed only here.
NuvGesture::NuvGesture()
{
    // swipeStart may be queued and recorded.
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    // Mouse strokes reach the children of a registered widget, so the filter sits on the
    // application; it looks at touch and mouse events only.
    if (qApp)
        qApp->installEventFilter(this);
}

NuvGesture *NuvGesture::instance()
{
    // Never deleted, so the pointer captured by the destroyed handlers stays valid.
    static NuvGesture *gesture = new NuvGesture;
    return gesture;
}

void NuvGesture::grab(QWidget *widget, Type type, QWidget *eventSource)
{
    if (!widget)
        return;
    NuvGesture *self = instance();
    QWidget *source = eventSource ? eventSource : widget;
    // One entry per source: a new source gets a null pointer here, filled just below. A repeated
    // grab adds its type to the entry in place.
    QSharedPointer<Stroke> &stroke = self->m_strokes[source];
    if (!stroke || !stroke->widget) {
        stroke = QSharedPointer<Stroke>::create();
        stroke->widget = widget;
        stroke->source = source;
        // Drops the entry keyed by the destroyed object, so that a later widget at the same
        // address does not inherit it.
        auto forget = [self](QObject *gone) {
            for (auto it = self->m_strokes.begin(); it != self->m_strokes.end();) {
                if (it.key() == gone || (*it)->widget == gone)
                    it = self->m_strokes.erase(it);
                else
                    ++it;
            }
        };
        connect(widget, &QObject::destroyed, self, forget);
        if (source != widget)
            connect(source, &QObject::destroyed, self, forget);
    }
    stroke->types |= type;
    // Without this attribute Qt delivers no touch events to the widget.
    if (type == TouchSwipe)
        source->setAttribute(Qt::WA_AcceptTouchEvents);
}

void NuvGesture::ungrab(QWidget *widget)
{
    NuvGesture *self = instance();
    // Compares the registered widget, not the key, so entries under several sources all go.
    for (auto it = self->m_strokes.begin(); it != self->m_strokes.end();) {
        if ((*it)->widget == widget)
            it = self->m_strokes.erase(it);
        else
            ++it;
    }
}

NuvGesture::Types NuvGesture::grabbedTypes(const QWidget *widget)
{
    Types types;
    for (const QSharedPointer<Stroke> &stroke : qAsConst(instance()->m_strokes)) {
        if (stroke->widget == widget)
            types |= stroke->types;
    }
    return types;
}

void NuvGesture::grabScroller(QWidget *widget)
{
    if (widget)
        QScroller::grabGesture(widget, QScroller::TouchGesture);
}

void NuvGesture::grabScrollAreaScroller(QAbstractScrollArea *area)
{
    if (area)
        grabScroller(area->viewport());
}

QSharedPointer<NuvGesture::Stroke> NuvGesture::strokeFor(QObject *watched) const
{
    if (m_strokes.isEmpty() || !watched->isWidgetType())
        return {};
    // The nearest registered ancestor wins. The walk ends at the window, so a dialog does not
    // count as part of its parent widget.
    for (QWidget *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
        const auto found = m_strokes.constFind(w);
        // An entry whose widget is gone counts as none, and the search does not go on to the
        // parents.
        if (found != m_strokes.constEnd())
            return (*found)->widget ? *found : QSharedPointer<Stroke>();
        if (w->isWindow())
            break;
    }
    return {};
}

bool NuvGesture::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!isTouchEvent(type) && !isMouseEvent(type))
        return false;
    // This copy keeps the stroke alive while it is handled: a receiver of swipeStart may ungrab
    // the widget, which erases the map's entry.
    const QSharedPointer<Stroke> stroke = strokeFor(watched);
    if (!stroke)
        return false;
    if (isTouchEvent(type))
        return stroke->types.testFlag(TouchSwipe) && watched == stroke->source
            && touchEvent(*stroke, event);
    if (stroke->types.testFlag(SynthesizedMouseSwipe))
        mouseEvent(*stroke, event);
    // Mouse events are only observed, so the children still get their presses and releases.
    return false;
}

bool NuvGesture::touchEvent(Stroke &stroke, QEvent *event)
{
    auto *touch = static_cast<QTouchEvent *>(event);
    const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (points.isEmpty())
            return false;
        stroke.active = true;
        stroke.swiped = false;
        // Only the first point is followed, in screen coordinates, so a widget that moves under
        // the finger does not falsify the distance.
        stroke.startGlobal = points.first().screenPos();
        // Qt sends the rest of a touch to the widget that accepted its beginning, and makes no
        // mouse events from an accepted touch.
        event->accept();
        return true;
    case QEvent::TouchUpdate:
        if (stroke.active && !points.isEmpty())
            follow(stroke, points.first().screenPos());
        event->accept();
        return true;
    case QEvent::TouchEnd:
        if (stroke.active && !points.isEmpty()) {
            // A quick flick may pass the threshold only at its end, so this comes before the test
            // for a tap.
            follow(stroke, points.first().screenPos());
            if (!stroke.swiped)
                replayTap(stroke, points.first().screenPos());
        }
        stroke.active = false;
        event->accept();
        return true;
    default: // TouchCancel
        // A cancelled touch gives neither a swipe nor a tap.
        stroke.active = false;
        return false;
    }
}

void NuvGesture::mouseEvent(Stroke &stroke, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A real mouse never swipes. Clicks from replayTap do get past this test, but press and
    // release share one position, so they make no swipe.
    if (mouse->source() == Qt::MouseEventNotSynthesized)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            stroke.active = true;
            stroke.swiped = false;
            stroke.startGlobal = mouse->screenPos();
        }
        break;
    case QEvent::MouseMove:
        // A move event has no button() of its own; the held ones are in buttons().
        if (stroke.active && (mouse->buttons() & Qt::LeftButton))
            follow(stroke, mouse->screenPos());
        break;
    default: // MouseButtonRelease
        if (stroke.active && mouse->button() == Qt::LeftButton) {
            follow(stroke, mouse->screenPos());
            stroke.active = false;
        }
        break;
    }
}

void NuvGesture::follow(Stroke &stroke, const QPointF &global)
{
    if (stroke.swiped)
        return;
    const QPointF delta = global - stroke.startGlobal;
    const qreal dx = delta.x();
    const qreal dy = delta.y();
    if (std::abs(dx) < SwipeThreshold && std::abs(dy) < SwipeThreshold)
        return;
    // Set before the signal, so that events handled inside a receiver cannot report the same
    // stroke twice.
    stroke.swiped = true;
    // The longer axis decides and a tie is horizontal. Past the threshold, a delta of (-12, 30) is
    // vertical with along 30 and across -12.
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const int along = qRound(horizontal ? dx : dy);
    const int across = qRound(horizontal ? dy : dx);
    emit swipeStart(stroke.widget.data(), horizontal ? Qt::Horizontal : Qt::Vertical, along, across);
}

void NuvGesture::replayTap(const Stroke &stroke, const QPointF &global)
{
    QWidget *source = stroke.source;
    if (!source)
        return;
    const QPoint local = source->mapFromGlobal(global.toPoint());
    // The innermost child under the finger gets the click, or the source itself where there is
    // none.
    QWidget *target = source->childAt(local);
    if (!target)
        target = source;
    const QPointF targetPos = target->mapFromGlobal(global.toPoint());
    const QPointF windowPos = target->window()->mapFromGlobal(global.toPoint());
    // The press may destroy its target, for instance by closing a dialog; the release is then not
    // sent.
    QPointer<QWidget> guard(target);
    QMouseEvent press(QEvent::MouseButtonPress, targetPos, windowPos, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    // The button is already up on a release, so the held buttons are none, unlike in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, targetPos, windowPos, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
    QApplication::sendEvent(target, &release);
}
