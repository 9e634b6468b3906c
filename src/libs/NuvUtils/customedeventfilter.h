#pragma once

#include "nuveventfilterbase.h"

#include <QSet>

// Hands the events whose type is in the set (QEvent::Type values) to the function.
class CustomedEventFilter : public NuvEventFilterBase
{
    Q_OBJECT
public:
    CustomedEventFilter(QObject *watched, FilterFunc func, const QSet<int> &eventTypes,
                        QObject *parent = nullptr);

    QSet<int> eventTypes() const;

protected:
    bool selects(const QEvent *event) const override;

private:
    QSet<int> m_eventTypes;
};
