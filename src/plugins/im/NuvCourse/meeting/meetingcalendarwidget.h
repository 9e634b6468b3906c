#pragma once

#include <QCalendarWidget>
#include <QColor>

// The month grid of the meeting date popup: days drawn as circles, the selected day filled, today
// ringed; days before today and of the previous month are pale.
class MeetingCalendarWidget : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MeetingCalendarWidget(QWidget *parent = nullptr);
    ~MeetingCalendarWidget() override;

    // The colour a day's number is drawn in, for the month now shown.
    QColor dateTextColor(const QDate &date) const;

protected:
    void paintCell(QPainter *painter, const QRect &rect, const QDate &date) const override;

private slots:
    void onSelectionChanged();
};
