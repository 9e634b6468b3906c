/*
 * Wraps the month grid behind a small date interface: callers set the selected and the earliest
 * day, listen for a change and read the day back, while the private slots keep the header in step
 * with the grid.
 */
#pragma once

#include <QDate>
#include <QWidget>

class MeetingCalendarWidget;
class QLabel;
class QPushButton;

// The calendar popup of the meeting date editor: a month header with arrows and a today button
// over the month grid.
class CustomerMeetingCalendarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerMeetingCalendarWidget(QWidget *parent = nullptr);
    ~CustomerMeetingCalendarWidget() override;

    void setSelectedDate(const QDate &date);
    QDate selectedDate() const;
    void setMinimumDate(const QDate &date);

    MeetingCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *todayButton() const { return m_todayButton; }
    QLabel *yearMonthLabel() const { return m_yearMonthLabel; }

signals:
    // Carries no date, so receivers read selectedDate(). It is also emitted when a new minimum
    // pushes the selection forward.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onClickedLeftButton();
    void onClickedRightButton();
    void onClickedTodayButton();
    void onSelectionChanged();
    void onCurrentPageChanged(int year, int month);

private:
    void updateHeaderText();

    QLabel *m_yearMonthLabel = nullptr;
    QPushButton *m_todayButton = nullptr;
    MeetingCalendarWidget *m_calendar = nullptr;
};
