/*
 * Shows a black hint label that fades away by itself. The constructor sets up the look, an opacity
 * effect and an animation group that first waits and then fades; the first show event emits shown,
 * which starts the group, and the group's end hides the label. Nothing resets m_wasVisible, so a
 * later show does not start the group again.
 */
#include "fullscreennotification.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QShowEvent>

namespace {

const int kOpaqueMs = 3000;
const int kFadeMs = 2000;

} // namespace

FullScreenNotification::FullScreenNotification(QWidget *parent)
    : QLabel(parent)
{
    setText(qtTrId("ID_fullscreennotification_InfullScreenModeESCCanQuit"));
    setStyleSheet(QStringLiteral("font-size: 24px;color: white;background-color: black;"
                                 "border-color: white;border-width: 2px;border-style: solid;"
                                 "padding: 100px"));
    setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);

    auto *group = new QSequentialAnimationGroup(this);
    group->addPause(kOpaqueMs);
    auto *fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    group->addAnimation(fade);

    // KeepWhenStopped leaves the group alive after its run; as a child of the label it is deleted
    // with it.
    connect(this, &FullScreenNotification::shown, group,
            [group] { group->start(QAbstractAnimation::KeepWhenStopped); });
    connect(group, &QAbstractAnimation::finished, this, &QWidget::hide);
}

void FullScreenNotification::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (!m_wasVisible && isVisible())
        emit shown();
    m_wasVisible = isVisible();
}
