/*
 * Builds the second design's selector from two parentless cards and leads clicks on their check
 * boxes and on the cards themselves to slotSetChecked.
 */
#include "classroommodeselectwidgetnew.h"

#include "classroommodewidgetnew.h"

#include <QButtonGroup>

ClassroomModeSelectWidgetNew::ClassroomModeSelectWidgetNew(QWidget *parent)
    : ClassroomModeSelectBase(parent)
{
    initUI();
}

ClassroomModeSelectWidgetNew::~ClassroomModeSelectWidgetNew() = default;

void ClassroomModeSelectWidgetNew::initUI()
{
    auto *first = new ClassroomModeWidgetNew(ClassroomModeOnline);
    auto *second = new ClassroomModeWidgetNew(ClassroomModeSmart);
    placeCards(first, second, 8);
    // The group's click under its older name, which the second design was written against.
    connect(m_buttonGroup, SIGNAL(buttonClicked(int)), this, SLOT(slotSetChecked(int)));
    // These two carry presses beside the check box, which the button group does not see;
    // placeCards must already have set both card pointers.
    connect(m_secondCard, &ClassroomModeCardBase::checkBoxSelected, this, &ClassroomModeSelectBase::slotSetChecked);
    connect(m_firstCard, &ClassroomModeCardBase::checkBoxSelected, this, &ClassroomModeSelectBase::slotSetChecked);
}
