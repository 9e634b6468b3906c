/*
 * Draws the current user's id and nickname as a half-transparent text that drifts over the parent
 * widget and bounces off its edges. A timer, running between the show and hide events, calls step,
 * which moves the position and asks for a repaint. An event filter on the parent keeps the overlay
 * at the parent's size. The position is the text's top-left corner, and movement and painting both
 * measure the text with textSize.
 */
#include "animatedwatermark.h"

#include "NuvCoreEngine/coreengine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {

// 2 pixels every 100 ms make 20 pixels a second along each axis.
constexpr int StepMs = 100;
constexpr int StepPixels = 2;
constexpr int FontPixelSize = 14;

} // namespace

AnimatedWaterMark::AnimatedWaterMark(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_position(20, 20)
    , m_velocity(StepPixels, StepPixels)
{
    // Clicks pass through to the widgets below, which the overlay covers completely.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(FontPixelSize);
    setFont(f);

    const NuvEngine::CoreEngine *engine = NuvEngine::CoreEngine::instance();
    // The text is read once, so a later change of user or nickname does not show in an existing
    // overlay.
    m_text = QString::number(engine->getCurrentUid()) + QLatin1Char(' ') + engine->getNickname();

    if (parent) {
        parent->installEventFilter(this);
        // The filter reports later resizes only, so the present size is taken over here.
        setGeometry(parent->rect());
    }
    m_timer->setInterval(StepMs);
    connect(m_timer, &QTimer::timeout, this, &AnimatedWaterMark::step);
}

AnimatedWaterMark::~AnimatedWaterMark() = default;

void AnimatedWaterMark::step()
{
    // The room is the range the top-left corner may move in; it is negative when the text is
    // larger than the widget.
    const QSize room = size() - textSize();
    QPoint next = m_position + m_velocity;
    if (next.x() < 0 || next.x() > room.width()) {
        m_velocity.setX(-m_velocity.x());
        // The step is taken again from the old position in the new direction: with a room of 300,
        // x 299 and velocity 2, 301 is too far, so x becomes 297. Without room, x stays at 0.
        next.setX(qBound(0, m_position.x() + m_velocity.x(), qMax(0, room.width())));
    }
    if (next.y() < 0 || next.y() > room.height()) {
        m_velocity.setY(-m_velocity.y());
        next.setY(qBound(0, m_position.y() + m_velocity.y(), qMax(0, room.height())));
    }
    m_position = next;
    update();
}

bool AnimatedWaterMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        const QSize room = size() - textSize();
        // After shrinking, the text is pulled back inside at once instead of waiting for the next
        // step.
        m_position = QPoint(qBound(0, m_position.x(), qMax(0, room.width())),
                            qBound(0, m_position.y(), qMax(0, room.height())));
    }
    // The base class answers false, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void AnimatedWaterMark::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(255, 255, 255, 110));
    painter.drawText(QRect(m_position, textSize()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// It drifts only while it can be seen.
void AnimatedWaterMark::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void AnimatedWaterMark::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

QSize AnimatedWaterMark::textSize() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text), metrics.height());
}
