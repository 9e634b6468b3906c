#pragma once

#include <QDateEdit>

class CustomerMeetingCalendarWidget;

// A date editor that opens the meeting calendar popup under itself instead of Qt's.
class MeetingDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit MeetingDateEdit(QWidget *parent = nullptr);
    ~MeetingDateEdit() override;

    void showCalendarPopup(bool show);
    CustomerMeetingCalendarWidget *popup() const { return m_popup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void onSelectionChanged();

private:
    void placeAndShowPopup(const QPoint &globalPressPos);

    CustomerMeetingCalendarWidget *m_popup = nullptr;
};
