#pragma once

#include "nuveventfilterbase.h"

// Hands left-button presses (and double clicks) on the watched object to the function.
class LeftButtonPressEventFilter : public NuvEventFilterBase
{
    Q_OBJECT
public:
    LeftButtonPressEventFilter(QObject *watched, FilterFunc func, QObject *parent = nullptr);

protected:
    bool selects(const QEvent *event) const override;
};
