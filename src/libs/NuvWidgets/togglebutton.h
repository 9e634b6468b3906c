#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a knob, blue and knob right while on. It is a checkable
// button, so a click or the space key flips it and isChecked() reads it. Every change of the state
// is told by sigToggledOn(state, flag): flag is the one given to setChecked(state, flag), and true
// for a change the user made; callers use it to tell whether a change should cascade.
class ToggleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleButton(QWidget *parent = nullptr);
    ~ToggleButton() override;

    bool isToggledOn() const;
    // Sets the state; when it changes, sigToggledOn(state, flag) follows. The same state again
    // changes nothing and tells nothing.
    void setChecked(bool state, bool flag);
    // QAbstractButton's own setter, for code that holds the switch as a button: flag true.
    using QAbstractButton::setChecked;

    QSize sizeHint() const override;

signals:
    void sigToggledOn(bool state, bool flag);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void onToggled(bool state);

    // The flag of the change under way; a change not made through setChecked(state, flag) is the
    // user's.
    bool m_pendingFlag = true;
};
