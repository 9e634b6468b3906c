#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

class QLocale;

namespace Ui {
class CalendarWidget;
}

// The month calendar of the lesson-calendar tab: a month header with arrows, the grid with the
// lesson count of each day, and a "Today" button. It opens on the engine's today untracked; every
// later change of the selected date is tracked and told with selectedDateChanged; a horizontal
// swipe turns the month.
class CalendarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarWidget(QWidget *parent = nullptr);
    ~CalendarWidget() override;

    QDate selectedDate() const;
    void setLanguage(const QLocale &locale);

signals:
    void selectedDateChanged(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onCurrentPageChanged(int year, int month);
    void onShowToday();
    void onSelectedDate();

private:
    void onSwipe(QObject *object, Qt::Orientation orientation, int distance);

    std::unique_ptr<Ui::CalendarWidget> m_ui;
};
