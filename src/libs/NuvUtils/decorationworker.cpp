/*
 * Draws a dark rounded frame on a widget from an event filter, just before the widget handles the
 * same paint event. The constructor installs the filter, and each paint works out the frame afresh
 * from the margins and the widget's current size.
 */
#include "decorationworker.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

DecorationWorker::DecorationWorker(QWidget *widget, DecorationImage image, const QMargins &margins)
    : QObject(widget)
    , m_widget(widget)
    , m_image(image)
    , m_margins(margins)
{
    if (m_widget)
        m_widget->installEventFilter(this);
}

DecorationWorker::~DecorationWorker() = default;

DecorationWorker::DecorationImage DecorationWorker::image() const
{
    return m_image;
}

QMargins DecorationWorker::margins() const
{
    return m_margins;
}

bool DecorationWorker::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the widget's paint event, so the frame lies under its content.
    if (watched == m_widget && event->type() == QEvent::Paint)
        paintDecoration();
    // The base returns false, so the paint event still reaches the widget.
    return QObject::eventFilter(watched, event);
}

void DecorationWorker::paintDecoration()
{
    // Ends when this function returns, which frees the widget for its own painter.
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF inner = QRectF(m_widget->rect()).marginsRemoved(QMarginsF(m_margins));
    // The soft edge: rings of falling opacity out to the widget's border.
    const int edge = qMax(qMax(m_margins.left(), m_margins.right()), qMax(m_margins.top(), m_margins.bottom()));
    // Each ring is a filled shape, drawn largest first, so the fills add up and the shade deepens
    // inwards. With margins of 8, ring 8 has alpha 40 / 9 = 4 and ring 1 has 40 / 2 = 20.
    for (int ring = edge; ring > 0; --ring) {
        const qreal grow = ring;
        QPainterPath path;
        path.addRoundedRect(inner.adjusted(-grow, -grow, grow, grow), 6 + grow, 6 + grow);
        painter.setBrush(QColor(0, 0, 0, 40 / (ring + 1)));
        painter.drawPath(path);
    }
    QPainterPath body;
    body.addRoundedRect(inner, 6, 6);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPath(body);
}
