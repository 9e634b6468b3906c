/*
 * Paints a two-state switch and reports each change of state together with a flag.
 * setChecked(state, flag) parks the flag in m_pendingFlag, the base class emits toggled before it
 * returns, and onToggled reads the flag back for sigToggledOn.
 */
#include "togglebutton.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor OnColor(0x3a, 0x8b, 0xff);
const QColor OffColor(0xc8, 0xcc, 0xd2);
// A disabled switch keeps its colours, paler.
constexpr qreal DisabledOpacity = 0.4;

} // namespace

ToggleButton::ToggleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::toggled, this, &ToggleButton::onToggled);
}

ToggleButton::~ToggleButton() = default;

bool ToggleButton::isToggledOn() const
{
    return isChecked();
}

void ToggleButton::setChecked(bool state, bool flag)
{
    // Saved and put back rather than reset to true: a slot of sigToggledOn may call this again on
    // the same switch, and the outer call must find its own flag afterwards.
    const bool previous = m_pendingFlag;
    m_pendingFlag = flag;
    QAbstractButton::setChecked(state);
    m_pendingFlag = previous;
}

QSize ToggleButton::sizeHint() const
{
    return QSize(26, 14);
}

void ToggleButton::onToggled(bool state)
{
    update();
    emit sigToggledOn(state, m_pendingFlag);
}

bool ToggleButton::hitButton(const QPoint &pos) const
{
    // The whole rectangle takes the click, including the corners outside the rounded track.
    return rect().contains(pos);
}

void ToggleButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(DisabledOpacity);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? OnColor : OffColor);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4.0;
    // At 26 by 14 the track spans 0.5 to 25.5 and the knob is 9 wide, so x is 2.5 when off and
    // 14.5 when on.
    const qreal x = isChecked() ? track.right() - 2.0 - knob : track.left() + 2.0;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2.0, knob, knob));
}
