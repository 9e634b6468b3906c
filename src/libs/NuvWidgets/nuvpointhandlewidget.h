#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QMouseEvent;

// A box with a pointer that hosts one centre widget and is placed against a point by popup().
//
// The alignment says on which side of the point the box lies: Qt::AlignBottom puts it below the
// point with the pointer on its top edge, Qt::AlignTop above it with the pointer on its bottom
// edge. Horizontally the pointer sits at the box's centre, near its right end with
// Qt::AlignRight, near its left end with Qt::AlignLeft, or where setCutHeadYPos put it.
//
// It starts as a frameless popup window; a subclass that clears Qt::Popup and
// Qt::FramelessWindowHint makes it a child drawn over its parent, and popup() then takes the point
// in the parent's coordinates (global coordinates otherwise).
class NuvPointHandleWidget : public QWidget
{
    Q_OBJECT
public:
    enum {
        BorderWidth = 1,
        PointerWidth = 12,
        PointerHeight = 6,
        PointerEndOffset = 24, // the pointer's centre from the box's end with AlignLeft / AlignRight
        Radius = 4,
    };

    // With translucentBackground the corners outside the rounded box are see-through.
    explicit NuvPointHandleWidget(QWidget *parent = nullptr, bool translucentBackground = true);
    ~NuvPointHandleWidget() override;

    void setCurrentAlignment(Qt::Alignment alignment);
    Qt::Alignment currentAlignment() const { return m_alignment; }
    // The widget shown inside the box; the box takes it as its child (an earlier one is deleted).
    void setCenterWidget(QWidget *widget);
    QWidget *centerWidget() const { return m_centerWidget; }
    // The size of the centre widget; the box is that plus its border and pointer.
    void setCenterWidgetSize(int width, int height);
    QSize centerWidgetSize() const { return m_centerSize; }
    // The pointer's centre along its edge, in box coordinates from the left; a negative value
    // puts it back where the alignment says.
    void setCutHeadYPos(int pos);
    int cutHeadPos() const;
    // Without an arrow the box is drawn without its pointer and popup() puts its top-left corner at
    // the point; the colour fills the pointer when there is one.
    void setHasArrow(bool hasArrow, const QColor &color);
    bool hasArrow() const { return m_hasArrow; }

    // Places the box so that the pointer's tip touches the point, then shows and raises it.
    virtual void popup(const QPoint &point);
    // Mouse events on the transparent area around the box go to the widget below (the parent).
    virtual void transMouseEvents(QMouseEvent *event);

    // Where the pointer's tip lies, in box coordinates.
    QPoint pointerTip() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relayout();
    bool pointerOnTop() const;
    QRect bodyRect() const;
    int pointerRoom() const;

    Qt::Alignment m_alignment = Qt::AlignBottom;
    QPointer<QWidget> m_centerWidget;
    QSize m_centerSize;
    int m_cutHeadPos = -1;
    bool m_hasArrow = true;
    QColor m_arrowColor;
};
