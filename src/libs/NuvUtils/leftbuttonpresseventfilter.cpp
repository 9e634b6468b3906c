/*
 * Narrows the base filter to presses and double clicks of the left button; the base class asks
 * selects() before it calls the function.
 */
#include "leftbuttonpresseventfilter.h"

#include <QMouseEvent>

LeftButtonPressEventFilter::LeftButtonPressEventFilter(QObject *watched, FilterFunc func, QObject *parent)
    : NuvEventFilterBase(watched, std::move(func), parent)
{
}

bool LeftButtonPressEventFilter::selects(const QEvent *event) const
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    // The type test above makes this cast valid. button() is the button that caused the event, so
    // a right press with the left held is not selected.
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}
