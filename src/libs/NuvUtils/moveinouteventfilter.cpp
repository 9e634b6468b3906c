/*
 * Narrows the base filter to entering and leaving, so mouse moves inside the widget do not reach
 * the function.
 */
#include "moveinouteventfilter.h"

#include <QEvent>

MoveInOutEventFilter::MoveInOutEventFilter(QObject *watched, FilterFunc func, QObject *parent)
    : NuvEventFilterBase(watched, std::move(func), parent)
{
}

bool MoveInOutEventFilter::selects(const QEvent *event) const
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    // A widget with Qt::WA_Hover gets these besides Enter and Leave, so one crossing can call the
    // function twice.
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        return true;
    default:
        return false;
    }
}
