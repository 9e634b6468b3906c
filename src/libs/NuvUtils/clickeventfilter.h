#pragma once

#include "nuveventfilterbase.h"

// Emits clicked when the watched widget is clicked with the left button (pressed and released
// inside it). The function sees every event of the watched object.
class ClickEventFilter : public NuvEventFilterBase
{
    Q_OBJECT
public:
    ClickEventFilter(QObject *watched, FilterFunc func = {}, QObject *parent = nullptr);

signals:
    void clicked();

protected:
    bool selects(const QEvent *event) const override;
    void observe(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
};
