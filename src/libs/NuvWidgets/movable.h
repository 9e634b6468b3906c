#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Drags a frameless window: a left press in its top strip and a move carry the window along.
// The strip runs from the window's top edge down to the trigger area's bottom, left and right
// margins excluded; presses on child buttons stay theirs.
class Movable : public QObject
{
    Q_OBJECT
public:
    // How the window follows the mouse.
    enum MoveType {
        MoveNone = 0,
        MoveAnywhere = 1,  // a press anywhere in the window
        MoveTopArea = 2,   // a press in the trigger area only
    };

    Movable(QWidget *window, int moveType);
    ~Movable() override;

    // margin: pixels kept free at the left and right edges (the window's shadow border);
    // height: the strip's height from the top edge.
    void setMoveTriggerArea(int margin, int height);
    int moveType() const { return m_moveType; }
    int triggerMargin() const { return m_margin; }
    int triggerHeight() const { return m_height; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inTriggerArea(const QPoint &pos) const;

    QPointer<QWidget> m_window;
    int m_moveType = MoveTopArea;
    int m_margin = 0;
    int m_height = 0;
    bool m_dragging = false;
    QPoint m_pressOffset;
};
