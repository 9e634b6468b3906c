/*
 * Keeps two classroom-mode cards mutually exclusive and remembers which mode is chosen. A derived
 * design builds the cards and hands them to placeCards, which has to run first because the methods
 * that touch the cards use both pointers without a check. Clicks arrive at slotSetChecked, which
 * answers with a signal, while setSelectClassroomMode changes the same state silently. Both clear
 * the two cards before checking one.
 */
#include "classroommodeselectbase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>

ClassroomModeSelectBase::ClassroomModeSelectBase(QWidget *parent)
    : QWidget(parent)
{
}

ClassroomModeSelectBase::~ClassroomModeSelectBase() = default;

void ClassroomModeSelectBase::placeCards(ClassroomModeCardBase *first, ClassroomModeCardBase *second, int gap)
{
    m_buttonGroup = new QButtonGroup(this);
    m_firstCard = first;
    // The group ids are the mode values, so the id a click reports can go straight to
    // slotSetChecked.
    m_buttonGroup->addButton(m_firstCard->getCheckBox(), ClassroomModeOnline);
    m_secondCard = second;
    m_buttonGroup->addButton(m_secondCard->getCheckBox(), ClassroomModeSmart);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_firstCard);
    row->addSpacing(gap);
    row->addWidget(m_secondCard);
    setLayout(row);
}

void ClassroomModeSelectBase::clearSelectModeWidget()
{
    m_firstCard->setChecked(false);
    m_secondCard->setChecked(false);
}

void ClassroomModeSelectBase::slotSetChecked(int id)
{
    // While disabled, even a direct call returns before the last id, the mode or the cards change.
    if (!m_enabled)
        return;
    // The first click on the online card of a new selector tells false: the last id starts at 1.
    const bool changed = id != m_lastId;
    m_lastId = id;
    clearSelectModeWidget();
    if (id == ClassroomModeOnline) {
        m_firstCard->setChecked(true);
        m_selectedMode = ClassroomModeOnline;
    } else {
        m_secondCard->setChecked(true);
        m_selectedMode = ClassroomModeSmart;
    }
    emit checkBoxSelectedChanged(changed);
}

void ClassroomModeSelectBase::setSelectClassroomMode(ClassroomMode mode)
{
    // Every mode but online is recorded as id 2: with mode 5 the selected mode reads 5, while the
    // next selection is compared with 2.
    m_lastId = mode == ClassroomModeOnline ? ClassroomModeOnline : ClassroomModeSmart;
    m_selectedMode = mode;
    clearSelectModeWidget();
    if (mode == ClassroomModeOnline)
        m_firstCard->setChecked(true);
    else if (mode == ClassroomModeSmart)
        m_secondCard->setChecked(true);
}

void ClassroomModeSelectBase::setEnabled(bool on)
{
    // Clearing leaves m_selectedMode and m_lastId as they were, so after enabling again both cards
    // stay unselected until a mode is chosen, though the getter still returns the earlier one.
    clearSelectModeWidget();
    m_firstCard->setEnabled(on);
    m_secondCard->setEnabled(on);
    m_enabled = on;
}

void ClassroomModeSelectBase::setlimitTimeLabelText(ClassroomMode mode, int seconds)
{
    (mode == ClassroomModeOnline ? m_firstCard : m_secondCard)->setlimitTimeLabelText(seconds);
}

void ClassroomModeSelectBase::setOnStageCountLabelText(ClassroomMode mode, int count)
{
    (mode == ClassroomModeOnline ? m_firstCard : m_secondCard)->setOnStageCountLabelText(count);
}

void ClassroomModeSelectBase::setVisableLabel(bool visible)
{
    m_firstCard->setVisableLabel(visible);
    m_secondCard->setVisableLabel(visible);
}
