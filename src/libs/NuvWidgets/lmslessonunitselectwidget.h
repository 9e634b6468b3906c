#pragma once

#include "NuvCourseEngine/unitinfo.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The unit drop-down of the class forms: one 40-pixel row per unit of the course and, below, an
// "add unit" row. A click on a unit tells sigUnitChanged(its full name); the add row tells
// sigAddUnit, and the form turns its field into an editor for the new name.
class LMSLessonUnitSelectWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 40;

    explicit LMSLessonUnitSelectWidget(QWidget *parent = nullptr);
    ~LMSLessonUnitSelectWidget() override;

    void setUnitList(const QVector<QSharedPointer<NuvEngine::UnitInfo>> &units);
    QVector<QSharedPointer<NuvEngine::UnitInfo>> unitList() const { return m_units; }
    // Marks the unit at the position as the current one (none outside the list).
    void setDefaultUnit(int index);
    // Marks the unit of that name; a name no unit has (a new unit) marks none.
    void setCurrentUnit(const QString &unitName);
    QString currentUnit() const;

    QListWidget *unitListWidget() const { return m_list; }
    QPushButton *addUnitButton() const { return m_add; }

signals:
    void sigUnitChanged(const QString &unitName);
    void sigAddUnit();

private:
    void onItemClicked(QListWidgetItem *item);

    QVector<QSharedPointer<NuvEngine::UnitInfo>> m_units;
    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
};
