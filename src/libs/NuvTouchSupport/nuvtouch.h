#pragma once

#include <QObject>
#include <QPoint>

class QEvent;
class QWindow;

// Presses anywhere in the application, told to whoever needs them (popups that close when the
// user presses outside them). The press is reported with its window, its position on the screen
// and whether it came from a touch.
class NuvTouch : public QObject
{
    Q_OBJECT
public:
    static NuvTouch *instance();

signals:
    void mousePressed(QWindow *window, const QPoint &globalPos, bool fromTouch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NuvTouch();
};
