/*
 * Pairs a left press with the next left release and emits clicked if that release lies inside the
 * widget.
 */
#include "clickeventfilter.h"

#include <QMouseEvent>
#include <QWidget>

ClickEventFilter::ClickEventFilter(QObject *watched, FilterFunc func, QObject *parent)
    : NuvEventFilterBase(watched, std::move(func), parent)
{
}

bool ClickEventFilter::selects(const QEvent *) const
{
    return true;
}

void ClickEventFilter::observe(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = true;
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Both rect() and pos() are in the widget's own coordinates. A watched object that is not
        // a widget has no area to test, so its release counts as a click.
        if (!widget || widget->rect().contains(mouse->pos()))
            emit clicked();
        break;
    }
    // Forgets the press, so that a later release cannot complete it.
    case QEvent::Hide:
    case QEvent::Leave:
        m_pressed = false;
        break;
    default:
        break;
    }
}
