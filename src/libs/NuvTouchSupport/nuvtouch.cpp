#include "nuvtouch.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

NuvTouch::NuvTouch()
{
    // mousePressed may be queued and recorded.
    qRegisterMetaType<QWindow *>("QWindow*");
    if (qApp)
        qApp->installEventFilter(this);
}

NuvTouch *NuvTouch::instance()
{
    static NuvTouch *touch = new NuvTouch;
    return touch;
}

bool NuvTouch::eventFilter(QObject *watched, QEvent *event)
{
    // A press reaches its window first and then the widget under it: the window's copy is
    // the one that is told, once.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        emit mousePressed(static_cast<QWindow *>(watched), mouse->globalPos(),
                          mouse->source() != Qt::MouseEventNotSynthesized);
    }
    return false;
}
