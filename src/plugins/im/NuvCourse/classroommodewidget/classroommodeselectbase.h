#pragma once

#include "classroommodecardbase.h"

#include <QWidget>

class QButtonGroup;

// What the two designs of the classroom-mode selector share: two cards side by side (online
// first), their check boxes in one exclusive group, the selected mode, the id of the last
// selection (a selection tells whether it differs from the last one) and the enabled flag.
class ClassroomModeSelectBase : public QWidget
{
    Q_OBJECT
public:
    ~ClassroomModeSelectBase() override;

    ClassroomMode getSelectClassroomMode() const { return m_selectedMode; }
    // Selects from code: emits nothing and works while disabled. A mode other than 1 and 2 is
    // kept as it is and leaves both cards unselected.
    void setSelectClassroomMode(ClassroomMode mode);
    // Unselects both cards, enables or disables them and the reaction to clicks.
    void setEnabled(bool on);

    void setlimitTimeLabelText(ClassroomMode mode, int seconds);
    void setOnStageCountLabelText(ClassroomMode mode, int count);
    void setVisableLabel(bool visible);

    ClassroomModeCardBase *onlineCard() const { return m_firstCard; }
    ClassroomModeCardBase *smartCard() const { return m_secondCard; }
    QButtonGroup *buttonGroup() const { return m_buttonGroup; }
    int lastId() const { return m_lastId; }

signals:
    // After each selection by a click or slotSetChecked: whether its id differs from the last one.
    void checkBoxSelectedChanged(bool changed);

public slots:
    // Selects as a click does: 1 the online card, any other id the smart card.
    void slotSetChecked(int id);

protected:
    explicit ClassroomModeSelectBase(QWidget *parent);

    // The group and the row of the two cards with the gap between them; the design connects.
    void placeCards(ClassroomModeCardBase *first, ClassroomModeCardBase *second, int gap);
    void clearSelectModeWidget();

    ClassroomModeCardBase *m_secondCard = nullptr;
    ClassroomModeCardBase *m_firstCard = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    ClassroomMode m_selectedMode = ClassroomModeOnline;
    int m_lastId = ClassroomModeOnline;
    bool m_enabled = true;
};
