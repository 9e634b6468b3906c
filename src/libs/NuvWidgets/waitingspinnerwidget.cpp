/*
 * Shows a rotating ring of fading lines with an optional caption below it. A timer moves the
 * leading line on and asks for a repaint, and paintEvent works out each line's angle and opacity
 * from that single index. The setters that affect the size go through updateGeometryToParent,
 * which also runs on start and when the parent is resized. start() and stop() belong together:
 * m_disabledParent carries from one to the other whether the parent has to be enabled again.
 */
#include "waitingspinnerwidget.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace {
// In pixels; both the wrapping width and the limit to which a caption can widen the widget.
const int kTextMaxWidth = 240;
const int kTextGap = 8;
}

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent)
    , m_centerOnParent(centerOnParent)
    , m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    setObjectName(QStringLiteral("WaitingSpinnerWidget"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_timer = new QTimer(this);
    // In milliseconds per step: with the default 12 lines a full turn takes 960 ms.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_currentLine = (m_currentLine + 1) % qMax(1, m_numberOfLines);
        update();
    });
    // A child gets no event of its own when its parent is resized, so the spinner watches the
    // parent to stay centred.
    if (parent)
        parent->installEventFilter(this);
    hide();
}

WaitingSpinnerWidget::~WaitingSpinnerWidget() = default;

void WaitingSpinnerWidget::setText(const QString &text, bool wrap)
{
    m_text = text;
    m_wrap = wrap;
    updateGeometryToParent();
    update();
}

QString WaitingSpinnerWidget::text() const
{
    return m_text;
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    m_innerRadius = qMax(0, radius);
    updateGeometryToParent();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    m_lineLength = qMax(1, length);
    updateGeometryToParent();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    m_lineWidth = qMax(1, width);
    updateGeometryToParent();
}

void WaitingSpinnerWidget::setBorderRaius(qreal radius)
{
    m_borderRadius = qMax<qreal>(0.0, radius);
    update();
}

void WaitingSpinnerWidget::setOpacity(qreal opacity)
{
    m_opacity = qBound<qreal>(0.0, opacity, 1.0);
    update();
}

void WaitingSpinnerWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void WaitingSpinnerWidget::setNumberOfLines(int lines)
{
    // At least one line, because the timer and paintEvent both divide by the count.
    m_numberOfLines = qMax(1, lines);
    // The old index could lie beyond a smaller count.
    m_currentLine = 0;
    update();
}

bool WaitingSpinnerWidget::isSpinning() const
{
    return m_spinning;
}

void WaitingSpinnerWidget::start()
{
    m_spinning = true;
    updateGeometryToParent();
    show();
    raise();
    // Only a parent that is enabled now is disabled and remembered. A second start() finds
    // m_disabledParent set or the parent disabled and changes nothing, so one stop() is enough.
    // The spinner, as a child, is disabled along with the parent but goes on turning, since
    // neither the timer nor paintEvent looks at the enabled state.
    if (m_disableParentWhenSpinning && parentWidget() && parentWidget()->isEnabled() && !m_disabledParent) {
        m_disabledParent = true;
        parentWidget()->setEnabled(false);
    }
    m_timer->start();
}

void WaitingSpinnerWidget::stop()
{
    m_spinning = false;
    m_timer->stop();
    hide();
    // Give back only what the spinner took: a parent disabled by someone else stays so.
    if (m_disabledParent && parentWidget())
        parentWidget()->setEnabled(true);
    m_disabledParent = false;
}

QSize WaitingSpinnerWidget::spinnerSize() const
{
    // Room for a line on both sides of the centre plus one line width: the defaults give 2 * (10 +
    // 10) + 2 = 42.
    const int side = 2 * (m_innerRadius + m_lineLength) + m_lineWidth;
    return QSize(side, side);
}

void WaitingSpinnerWidget::updateGeometryToParent()
{
    const QSize spinner = spinnerSize();
    int width = spinner.width();
    int height = spinner.height();
    if (!m_text.isEmpty()) {
        const int flags = Qt::AlignHCenter | (m_wrap ? Qt::TextWordWrap : 0);
        const QRect textRect = fontMetrics().boundingRect(QRect(0, 0, kTextMaxWidth, 1000), flags, m_text);
        // A caption 100 wide under the default spinner gives a width of 102. One wider than 240
        // gives 242.
        width = qMax(width, qMin(kTextMaxWidth, textRect.width()) + 2);
        height += kTextGap + textRect.height();
    }
    resize(width, height);
    if (m_centerOnParent && parentWidget()) {
        // In the parent's coordinates, where a child's position is measured from the parent's top
        // left corner.
        QRect geometry(QPoint(0, 0), QSize(width, height));
        geometry.moveCenter(parentWidget()->rect().center());
        move(geometry.topLeft());
    }
}

bool WaitingSpinnerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updateGeometryToParent();
    // The base class answers false, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QSize spinner = spinnerSize();
    // Centred across the whole width, which a caption may have enlarged, but down only within the
    // spinner's own square at the top.
    const QPointF center(width() / 2.0, spinner.height() / 2.0);
    for (int i = 0; i < m_numberOfLines; ++i) {
        const int distance = (m_currentLine - i + m_numberOfLines) % m_numberOfLines;
        // Lines fade behind the leading one.
        const qreal fade = 1.0 - qreal(distance) / m_numberOfLines;
        QColor color = m_color;
        // Replaces the alpha of m_color. The floor of 0.05 keeps a faint ring even at opacity 0.
        color.setAlphaF(qBound<qreal>(0.05, fade * m_opacity, 1.0));
        painter.save();
        painter.translate(center);
        // With 12 lines each is turned 30 degrees further than the one before; the shift by the
        // inner radius then puts the origin at the line's inner end.
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(0, -m_lineWidth / 2.0, m_lineLength, m_lineWidth), m_borderRadius,
                                m_borderRadius, Qt::AbsoluteSize);
        painter.restore();
    }
    if (!m_text.isEmpty()) {
        painter.setPen(QColor(0x23, 0x23, 0x23));
        const QRect textRect(0, spinner.height() + kTextGap, width(), height() - spinner.height() - kTextGap);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | (m_wrap ? Qt::TextWordWrap : 0), m_text);
    }
}
