/*
 * Selects events by looking up their type in a set fixed at construction; with an empty set no
 * event is selected.
 */
#include "customedeventfilter.h"

#include <QEvent>

CustomedEventFilter::CustomedEventFilter(QObject *watched, FilterFunc func, const QSet<int> &eventTypes,
                                         QObject *parent)
    : NuvEventFilterBase(watched, std::move(func), parent)
    , m_eventTypes(eventTypes)
{
}

QSet<int> CustomedEventFilter::eventTypes() const
{
    return m_eventTypes;
}

bool CustomedEventFilter::selects(const QEvent *event) const
{
    return m_eventTypes.contains(static_cast<int>(event->type()));
}
