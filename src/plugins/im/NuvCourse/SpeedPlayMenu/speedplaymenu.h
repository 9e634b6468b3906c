#pragma once

#include <QAction>
#include <QMenu>
#include <QMetaType>

class QEvent;
class QWidget;

// The speeds the player offers, in the order the menu lists them.
enum ePlaySpeed {
    PlaySpeed1x = 0,
    PlaySpeed1_25x = 1,
    PlaySpeed1_5x = 2,
    PlaySpeed2x = 3,
};
Q_DECLARE_METATYPE(ePlaySpeed)

// The list of playback speeds the player form opens above its speed button. It is an ordinary
// child widget of the form laid over the video (not a popup window), keeps the speed chosen last
// and hides itself when the cursor leaves it.
class SpeedPlayMenu : public QMenu
{
    Q_OBJECT

public:
    explicit SpeedPlayMenu(QWidget *parent);
    ~SpeedPlayMenu() override;

    ePlaySpeed currentSpeed() const;
    void setCurrentSpeed(ePlaySpeed speed);

signals:
    void signalSpeedPlay(ePlaySpeed eMenu);

protected:
    void leaveEvent(QEvent *event) override;

private:
    void onMenuItemTriggered(ePlaySpeed speed);

    QAction m_action1x;
    QAction m_action1_25x;
    QAction m_action1_5x;
    QAction m_action2x;
    ePlaySpeed m_currentSpeed = PlaySpeed1x;
};
