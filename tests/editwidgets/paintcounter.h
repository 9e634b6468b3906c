#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events of the widget it filters, to tell whether a change repainted it.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};
