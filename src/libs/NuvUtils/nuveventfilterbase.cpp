/*
 * Passes the events of one watched object to a function, in a fixed order: observe() first, then
 * selects(), then the function. Subclasses decide in selects() which events count. Both observe()
 * and the function may delete the filter, so no member is touched after such a call without care.
 */
#include "nuveventfilterbase.h"

#include <QEvent>
#include <QPointer>

NuvEventFilterBase::NuvEventFilterBase(QObject *watched, FilterFunc func, QObject *parent)
    : QObject(parent)
    , m_watched(watched)
    , m_func(std::move(func))
{
    if (m_watched) {
        m_watched->installEventFilter(this);
        // The watched object may die before the filter: forget it then.
        connect(m_watched, &QObject::destroyed, this, [this] { m_watched = nullptr; });
    }
}

NuvEventFilterBase::~NuvEventFilterBase() = default;

QObject *NuvEventFilterBase::watchedObject() const
{
    return m_watched;
}

bool NuvEventFilterBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched || !event)
        return QObject::eventFilter(watched, event);
    // observe() may lead to the deletion of this filter; the QPointer then turns null and the
    // members below are not read.
    QPointer<NuvEventFilterBase> self(this);
    observe(watched, event);
    if (!self)
        return false;
    if (m_func && selects(event)) {
        // Copy: the function may delete this filter.
        const FilterFunc func = m_func;
        return func(watched, event);
    }
    return false;
}

void NuvEventFilterBase::observe(QObject *, QEvent *)
{
}
