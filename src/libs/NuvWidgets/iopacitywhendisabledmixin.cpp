/*
 * Ties a widget's opacity to its enabled state through a QGraphicsOpacityEffect. Both setters end
 * in applyOpacity, which asks currentOpacity for the value and adds, updates or removes the
 * effect.
 */
#include "iopacitywhendisabledmixin.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

IOpacityWhenDisabledMixin::IOpacityWhenDisabledMixin(QWidget *target)
    : m_target(target)
{
}

IOpacityWhenDisabledMixin::~IOpacityWhenDisabledMixin() = default;

void IOpacityWhenDisabledMixin::setEnabledWithOpacity(bool enabled)
{
    if (!m_target)
        return;
    // The state is set first, because currentOpacity reads it back from the target.
    m_target->setEnabled(enabled);
    applyOpacity();
}

void IOpacityWhenDisabledMixin::setOpacityWhenDisabled(double disabledOpacity, bool useOpacity,
                                                       double enabledOpacity)
{
    // Values outside the range are clamped: 1.4 is stored as 1.0.
    m_disabledOpacity = qBound(0.0, disabledOpacity, 1.0);
    m_enabledOpacity = qBound(0.0, enabledOpacity, 1.0);
    m_useOpacity = useOpacity;
    applyOpacity();
}

double IOpacityWhenDisabledMixin::currentOpacity() const
{
    if (!m_target || !m_useOpacity)
        return 1.0;
    return m_target->isEnabled() ? m_enabledOpacity : m_disabledOpacity;
}

void IOpacityWhenDisabledMixin::applyOpacity()
{
    if (!m_target)
        return;
    const double opacity = currentOpacity();
    // An effect of another kind gives null here: it stays while the target is opaque and is
    // replaced once a paler opacity is needed.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_target->graphicsEffect());
    if (qFuzzyCompare(opacity, 1.0)) {
        // No effect at all when opaque: an effect costs a redirection of every paint.
        if (effect)
            m_target->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_target);
        m_target->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}
