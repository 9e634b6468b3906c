#pragma once

class QWidget;

// Draws a widget paler while it is disabled: a widget class inherits this with itself as the
// target and callers switch it through setEnabledWithOpacity, which sets the enabled state and
// the matching opacity together.
class IOpacityWhenDisabledMixin
{
public:
    virtual ~IOpacityWhenDisabledMixin();

    // Enables or disables the target and gives it the opacity of that state.
    virtual void setEnabledWithOpacity(bool enabled);

    // The opacities of the two states; with useOpacity false the target is drawn opaque in both.
    void setOpacityWhenDisabled(double disabledOpacity, bool useOpacity, double enabledOpacity = 1.0);
    double disabledOpacity() const { return m_disabledOpacity; }
    double enabledOpacity() const { return m_enabledOpacity; }
    bool isOpacityUsed() const { return m_useOpacity; }
    // The opacity the target is drawn with now.
    double currentOpacity() const;

protected:
    explicit IOpacityWhenDisabledMixin(QWidget *target);
    void applyOpacity();

private:
    QWidget *m_target;
    double m_disabledOpacity = 1.0;
    double m_enabledOpacity = 1.0;
    bool m_useOpacity = false;
};
