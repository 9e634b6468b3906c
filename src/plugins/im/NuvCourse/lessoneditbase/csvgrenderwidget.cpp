/*
 * Paints an SVG stretched over the whole widget and, when switched on, a track with the done part
 * over it near the bottom edge. The setters store a value and ask for a repaint, while mouse
 * events are reported as signals and then passed on to the base class.
 */
#include "csvgrenderwidget.h"

#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

#include <cmath>

CSvgRenderWidget::CSvgRenderWidget(QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(this))
{
}

CSvgRenderWidget::~CSvgRenderWidget() = default;

bool CSvgRenderWidget::load(const QString &path)
{
    return m_renderer->load(path);
}

void CSvgRenderWidget::setShowProgress(bool show)
{
    m_showProgress = show;
    update();
}

void CSvgRenderWidget::setProgress(int percentage)
{
    m_progress = percentage;
    update();
}

void CSvgRenderWidget::mousePressEvent(QMouseEvent *event)
{
    emit signalCilcked();
    QWidget::mousePressEvent(event);
}

void CSvgRenderWidget::enterEvent(QEvent *event)
{
    // No repaint here: the line takes its colour at the next paint.
    m_hovered = true;
    emit signalMouseEntered();
    QWidget::enterEvent(event);
}

void CSvgRenderWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    emit signalMouseLeaved();
    QWidget::leaveEvent(event);
}

void CSvgRenderWidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends the painter before the base class gets the event.
        QPainter painter(this);
        m_renderer->render(&painter, QRectF(rect()));
        if (m_showProgress) {
            QPen pen(QColor(m_hovered ? QStringLiteral("#009265") : QStringLiteral("#666666")));
            pen.setWidth(1);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.setRenderHint(QPainter::Antialiasing, true);

            const int x0 = 2;
            const int x1 = width() - 2;
            const int y = height() - 3;
            // The track uses the same pen at a fifth of the opacity, so it follows the hover
            // colour too.
            painter.setOpacity(0.2);
            painter.drawLine(x0, y, x1, y);
            painter.setOpacity(1.0);
            // At a width of 104 the track runs from 2 to 102, so 25 percent fills 25 pixels, from
            // 2 to 27. A share that rounds to zero or less draws no filled part.
            const int filled = static_cast<int>(std::lround(m_progress / 100.0 * (x1 - x0)));
            if (filled > 0)
                painter.drawLine(x0, y, x0 + filled, y);
        }
    }
    QWidget::paintEvent(event);
}
