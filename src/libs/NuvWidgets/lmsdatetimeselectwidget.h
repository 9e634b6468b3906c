#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The start-time picker of the class forms: a month calendar, an hour column and a minute column,
// a "current time" button and a confirm button. "Now" is the clock given by setGetDateTimeFunc
// (the server clock in the forms; the local clock when none is given): on today's date the
// hours and minutes already past cannot be picked, unless setNoLimitForHourMinute(true).
// Confirming tells sigConfirmDateTime(date, time, useCurrentTime); the current-time button
// confirms the clock's now with useCurrentTime true.
class LMSDateTimeSelectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LMSDateTimeSelectWidget(QWidget *parent = nullptr);
    ~LMSDateTimeSelectWidget() override;

    void setGetDateTimeFunc(const std::function<QDateTime()> &func);
    QDateTime currentDateTime() const;

    // The date and time the picker opens on; setDate and setTime then move the selection.
    void initializedDateTime(const QDate &date, const QTime &time);
    void setDate(const QDate &date);
    void setTime(const QTime &time);
    QDate getDate() const;
    QTime getTime() const;

    void setMinimumDate(const QDate &date);
    void setMaximumDate(const QDate &date);
    QDate minimumDate() const;
    QDate maximumDate() const;
    void setNoLimitForHourMinute(bool noLimit);
    bool isNoLimitForHourMinute() const { return m_noLimit; }
    // Whether the field shows "current time" rather than the picked time.
    void setUseDefaultCurrentTime(bool use);
    bool isUseDefaultCurrentTime() const { return m_useCurrentTime; }

    // Whether the hour, or the minute within the selected hour, may be picked on the selected date.
    bool isHourSelectable(int hour) const;
    bool isMinuteSelectable(int minute) const;

    QCalendarWidget *calendar() const { return m_calendar; }
    QListWidget *hourList() const { return m_hours; }
    QListWidget *minuteList() const { return m_minutes; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *currentTimeButton() const { return m_now; }

signals:
    void sigConfirmDateTime(const QDate &date, const QTime &time, bool useCurrentTime);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshLimits();
    void selectRow(QListWidget *list, int row);
    void onHourClicked(QListWidgetItem *item);
    void onMinuteClicked(QListWidgetItem *item);
    void onConfirm();
    void onCurrentTime();

    std::function<QDateTime()> m_clock;
    QCalendarWidget *m_calendar = nullptr;
    QListWidget *m_hours = nullptr;
    QListWidget *m_minutes = nullptr;
    QPushButton *m_now = nullptr;
    QPushButton *m_confirm = nullptr;
    QTime m_time;
    bool m_noLimit = false;
    bool m_useCurrentTime = false;
};
