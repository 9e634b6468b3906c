/*
 * Watches the window's events through an event filter and moves the window while a left-button
 * drag is on. A press sets m_dragging and m_pressOffset, moves use them, and a release or hiding
 * ends the drag. Events are only observed and go on to the window.
 */
#include "movable.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

Movable::Movable(QWidget *window, int moveType)
    : QObject(window)
    , m_window(window)
    , m_moveType(moveType)
{
    if (m_window)
        m_window->installEventFilter(this);
}

Movable::~Movable() = default;

void Movable::setMoveTriggerArea(int margin, int height)
{
    m_margin = margin;
    m_height = height;
}

bool Movable::inTriggerArea(const QPoint &pos) const
{
    if (m_moveType == MoveAnywhere)
        return true;
    if (m_moveType != MoveTopArea || !m_window)
        return false;
    // For a window 400 wide, with margin 8 and height 40, x runs from 8 to 391 and y from 0 to 39.
    // Until setMoveTriggerArea is called the height is 0 and no press matches.
    return pos.y() >= 0 && pos.y() < m_height && pos.x() >= m_margin
           && pos.x() < m_window->width() - m_margin;
}

bool Movable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && inTriggerArea(mouse->pos())) {
            m_dragging = true;
            // The grip point relative to the frame: a press at (500, 300) on a window at (400,
            // 280) gives (100, 20), and a move to (510, 305) then puts the window at (410, 285).
            m_pressOffset = mouse->globalPos() - m_window->frameGeometry().topLeft();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A move without the left button means the release went unseen, so the drag ends here
            // instead of the window sticking to the mouse.
            if (mouse->buttons() & Qt::LeftButton)
                m_window->move(mouse->globalPos() - m_pressOffset);
            else
                m_dragging = false;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
