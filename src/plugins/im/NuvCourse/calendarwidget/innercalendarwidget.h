#pragma once

#include <QCalendarWidget>

// The month grid of the calendar: each day cell shows its number and, below it, how many lessons
// the course engine holds for that date; the selected day has a green rounded background. A cell
// is repainted when the engine tells that the lessons of its date changed.
class InnerCalendarWidget : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit InnerCalendarWidget(QWidget *parent = nullptr);
    ~InnerCalendarWidget() override;

    // "Today": the date of the core engine's clock, not the local one.
    static QDate today();

protected:
    void paintCell(QPainter *painter, const QRect &rect, const QDate &date) const override;

private slots:
    void onSelectionChanged();
};
