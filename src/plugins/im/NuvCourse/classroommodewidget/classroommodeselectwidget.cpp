/*
 * Builds the first design's selector from two parentless cards and leads both ways of choosing
 * one, its check box or the card around it, to slotSetChecked.
 */
#include "classroommodeselectwidget.h"

#include "classroommodewidget.h"

#include <QButtonGroup>

ClassroomModeSelectWidget::ClassroomModeSelectWidget(QWidget *parent)
    : ClassroomModeSelectBase(parent)
{
    initUI();
}

ClassroomModeSelectWidget::~ClassroomModeSelectWidget() = default;

void ClassroomModeSelectWidget::initUI()
{
    auto *first = new ClassroomModeWidget(ClassroomModeOnline);
    auto *second = new ClassroomModeWidget(ClassroomModeSmart);
    // Has to come before the connections, which need the group and card pointers it sets; its
    // layout also makes the selector the cards' parent.
    placeCards(first, second, 10);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &ClassroomModeSelectBase::slotSetChecked);
    connect(m_secondCard, &ClassroomModeCardBase::checkBoxSelected, this, &ClassroomModeSelectBase::slotSetChecked);
    connect(m_firstCard, &ClassroomModeCardBase::checkBoxSelected, this, &ClassroomModeSelectBase::slotSetChecked);
}
