#include "speedplaymenu.h"

#include "nuvcourselog/nuvcourselog.h"
#include "NuvUtils/decorationworker.h"

#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QMargins>

namespace {

const char *const kMenuStyle =
    "QMenu{padding-top:6;padding-bottom:6;background: rgba(0,0,0,0.74);font-size:14px;"
    "border-radius:6px;}QMenu::item{margin-left:7;padding-left:8px; padding-top:10px;"
    "padding-bottom:10px;color:#E5E5E5;}QMenu::item:selected{color:#009265;}"
    "QMenu::item:checked{color:#009265;}";

} // namespace

SpeedPlayMenu::SpeedPlayMenu(QWidget *parent)
    : QMenu(parent)
    , m_action1x(this)
    , m_action1_25x(this)
    , m_action1_5x(this)
    , m_action2x(this)
{
    // By name too, so that queued connections and spies can carry the speed.
    qRegisterMetaType<ePlaySpeed>("ePlaySpeed");
    // The rounded frame under the items; it lives as the menu's child.
    new DecorationWorker(this, DecorationWorker::RoundRectImage, QMargins(6, 6, 6, 6));
    // Without the popup bits the menu is an ordinary child laid over the video: it neither grabs
    // the mouse nor closes on a click elsewhere.
    setWindowFlags(windowFlags() ^ Qt::Popup);
    hide();
    setFixedSize(78, 172);
    setStyleSheet(QString::fromLatin1(kMenuStyle));

    const struct {
        QAction *action;
        const char *text;
        ePlaySpeed speed;
    } items[] = {
        {&m_action1x, "x1.0", PlaySpeed1x},
        {&m_action1_25x, "x1.25", PlaySpeed1_25x},
        {&m_action1_5x, "x1.5", PlaySpeed1_5x},
        {&m_action2x, "x2.0", PlaySpeed2x},
    };
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const auto &item : items) {
        item.action->setCheckable(true);
        item.action->setChecked(item.speed == PlaySpeed1x);
        item.action->setText(QString::fromLatin1(item.text));
        const ePlaySpeed speed = item.speed;
        connect(item.action, &QAction::triggered, this, [this, speed] { onMenuItemTriggered(speed); });
        group->addAction(item.action);
    }
    for (const auto &item : items)
        addAction(item.action);
    adjustSize();
}

SpeedPlayMenu::~SpeedPlayMenu() = default;

ePlaySpeed SpeedPlayMenu::currentSpeed() const
{
    return m_currentSpeed;
}

void SpeedPlayMenu::setCurrentSpeed(ePlaySpeed speed)
{
    m_currentSpeed = speed;
}

void SpeedPlayMenu::leaveEvent(QEvent *event)
{
    QMenu::leaveEvent(event);
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        hide();
}

void SpeedPlayMenu::onMenuItemTriggered(ePlaySpeed speed)
{
    qCInfo(nuvCourseLog).nospace() << "Current Speed: " << static_cast<int>(speed);
    m_currentSpeed = speed;
    emit signalSpeedPlay(speed);
}
