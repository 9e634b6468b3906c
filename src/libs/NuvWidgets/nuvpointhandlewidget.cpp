/*
 * Lays out, places and paints a small bordered box with an optional pointer around one centre
 * widget. Setters that affect geometry go through relayout(), which fixes the box's size and seats
 * the centre widget, while bodyRect(), pointerOnTop() and pointerRoom() give layout, painting and
 * mouse tests the same geometry. popup() offsets the box by pointerTip(), so size, alignment and
 * arrow belong before it: the setters do not move a box that is already placed.
 */
#include "nuvpointhandlewidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBoxColor(0xFF, 0xFF, 0xFF);
const QColor kBorderColor(0xE0, 0xE0, 0xE0);

} // namespace

NuvPointHandleWidget::NuvPointHandleWidget(QWidget *parent, bool translucentBackground)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground, translucentBackground);
    if (parent)
        parent->installEventFilter(this);
    relayout();
}

NuvPointHandleWidget::~NuvPointHandleWidget() = default;

void NuvPointHandleWidget::setCurrentAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    relayout();
    update();
}

void NuvPointHandleWidget::setCenterWidget(QWidget *widget)
{
    // Setting the same widget again has to stop here, because the delete below would destroy the
    // very widget being set.
    if (m_centerWidget == widget)
        return;
    delete m_centerWidget.data();
    m_centerWidget = widget;
    if (widget) {
        widget->setParent(this);
        // setParent() hides a widget, so without this a new centre widget would stay invisible in
        // a box already shown.
        widget->show();
    }
    relayout();
}

void NuvPointHandleWidget::setCenterWidgetSize(int width, int height)
{
    m_centerSize = QSize(qMax(0, width), qMax(0, height));
    relayout();
}

void NuvPointHandleWidget::setCutHeadYPos(int pos)
{
    m_cutHeadPos = pos;
    update();
}

int NuvPointHandleWidget::cutHeadPos() const
{
    // A position set by hand wins over the alignment but is held inside the box: 300 in a box 202
    // wide gives 201.
    if (m_cutHeadPos >= 0)
        return qMin(m_cutHeadPos, qMax(0, width() - 1));
    if (m_alignment & Qt::AlignRight)
        return qMax(0, width() - int(PointerEndOffset));
    // In a box narrower than 48 the half width is the smaller value, so the pointer never passes
    // the centre: a width of 30 gives 15.
    if (m_alignment & Qt::AlignLeft)
        return qMin(int(PointerEndOffset), width() / 2);
    return width() / 2;
}

void NuvPointHandleWidget::setHasArrow(bool hasArrow, const QColor &color)
{
    m_hasArrow = hasArrow;
    m_arrowColor = color;
    relayout();
    update();
}

QPoint NuvPointHandleWidget::pointerTip() const
{
    if (!m_hasArrow)
        return QPoint(0, 0);
    return QPoint(cutHeadPos(), pointerOnTop() ? 0 : height() - 1);
}

void NuvPointHandleWidget::popup(const QPoint &point)
{
    // The tip depends on the width and height, so the size must be settled before the move. With a
    // box 202 wide, centred and below the point (500, 300), the tip is (101, 0) and the box goes
    // to (399, 300).
    relayout();
    move(point - pointerTip());
    show();
    raise();
}

void NuvPointHandleWidget::transMouseEvents(QMouseEvent *event)
{
    // Not ours: a child box lets it travel on to its parent.
    event->ignore();
}

bool NuvPointHandleWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A box over a parent that goes away goes with it.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !isWindow())
        hide();
    return QWidget::eventFilter(watched, event);
}

void NuvPointHandleWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Insetting by half a pixel centres the one-pixel border on the outermost pixels instead of
    // letting half of it fall outside the widget.
    const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal tipX = cutHeadPos() + 0.5;
    const qreal half = PointerWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(body, Radius, Radius);
    painter.setPen(QPen(kBorderColor, BorderWidth));
    painter.setBrush(kBoxColor);
    if (!m_hasArrow) {
        painter.drawPath(path);
        return;
    }
    QPainterPath pointer;
    if (pointerOnTop()) {
        pointer.moveTo(tipX - half, body.top() + BorderWidth);
        pointer.lineTo(tipX, 0.5);
        pointer.lineTo(tipX + half, body.top() + BorderWidth);
    } else {
        pointer.moveTo(tipX - half, body.bottom() - BorderWidth);
        pointer.lineTo(tipX, height() - 0.5);
        pointer.lineTo(tipX + half, body.bottom() - BorderWidth);
    }
    pointer.closeSubpath();
    // The pointer's base lies one border width inside the body, so the two shapes overlap and
    // unite into one outline with no border line between them.
    path = path.united(pointer);
    painter.drawPath(path);
    if (m_arrowColor.isValid() && m_arrowColor != kBoxColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_arrowColor);
        painter.drawPath(pointer);
    }
}

void NuvPointHandleWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NuvPointHandleWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void NuvPointHandleWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on the body stays accepted and ends at the box; one beside the pointer is ignored by
    // transMouseEvents() and can travel on.
    if (!bodyRect().contains(event->pos()))
        transMouseEvents(event);
}

void NuvPointHandleWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!bodyRect().contains(event->pos()))
        transMouseEvents(event);
}

void NuvPointHandleWidget::relayout()
{
    // A centre of 200 x 100 with an arrow gives 202 x 108; with the pointer on top, the centre
    // widget then sits at (1, 7).
    const QSize total(m_centerSize.width() + 2 * BorderWidth,
                      m_centerSize.height() + 2 * BorderWidth + pointerRoom());
    // setFixedSize() leads to resizeEvent(), which calls back here; the comparison ends that round
    // trip.
    if (size() != total)
        setFixedSize(total);
    if (m_centerWidget)
        m_centerWidget->setGeometry(bodyRect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth));
}

bool NuvPointHandleWidget::pointerOnTop() const
{
    // Below the point (the default) the pointer is on the top edge.
    return !(m_alignment & Qt::AlignTop);
}

QRect NuvPointHandleWidget::bodyRect() const
{
    const int room = pointerRoom();
    if (pointerOnTop())
        return QRect(0, room, width(), height() - room);
    return QRect(0, 0, width(), height() - room);
}

int NuvPointHandleWidget::pointerRoom() const
{
    return m_hasArrow ? int(PointerHeight) : 0;
}
