#pragma once

#include <QComboBox>
#include <QDate>
#include <QTime>

// The start-time box of a lesson form: "HH:mm" items in 5-minute steps. For today it starts at the
// first step at least two minutes after the core engine's clock; other days offer 00:00-23:55.
// With no item left (late in the evening) the selected time is invalid.
class LessonStartTimeSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit LessonStartTimeSelector(QWidget *parent = nullptr);
    ~LessonStartTimeSelector() override;

    static constexpr int kStepMinutes = 5;
    static constexpr int kLeadMinutes = 2;

    // Fills the items for the date. A null time selects the first item; a time that is no step is
    // inserted in order and selected.
    void initializedDateTime(const QDate &date, const QTime &time);
    // Refills for another date, keeping the selection when it is still offered.
    void setStartDate(const QDate &date);
    QDate startDate() const { return m_date; }
    // The selected time, invalid when there is no item.
    QTime getSelectedTime() const;

private:
    void fill(const QTime &select, bool insertOffStep);

    QDate m_date;
};
