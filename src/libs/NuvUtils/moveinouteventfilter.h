#pragma once

#include "nuveventfilterbase.h"

// Hands the mouse entering and leaving the watched widget (Enter, Leave, HoverEnter, HoverLeave)
// to the function.
class MoveInOutEventFilter : public NuvEventFilterBase
{
    Q_OBJECT
public:
    MoveInOutEventFilter(QObject *watched, FilterFunc func, QObject *parent = nullptr);

protected:
    bool selects(const QEvent *event) const override;
};
