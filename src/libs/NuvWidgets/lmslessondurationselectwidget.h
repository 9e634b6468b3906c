#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;

// The duration picker: an hour column and a minute column (5-minute steps) within the range of
// setDurationRange (seconds). Durations outside the range cannot be picked; a pick inside it
// tells sigDurationChanged(hours, minutes). The bottom tip names the shortest duration allowed.
class LMSLessonDurationSelectWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinuteStep = 5;
    // The hour column ends here even when the range allows more (a class of more than a day is
    // typed by no one).
    static constexpr int MaxListedHours = 24;

    explicit LMSLessonDurationSelectWidget(QWidget *parent = nullptr);
    ~LMSLessonDurationSelectWidget() override;

    // The shortest and longest duration, in seconds; a maximum below the minimum is taken as the
    // minimum. The default is brought into the range.
    void setDurationRange(int minSeconds, int maxSeconds);
    int minimumDuration() const { return m_min; }
    int maximumDuration() const { return m_max; }
    // The duration selected when the picker opens, brought into the range.
    void setDefaultDuration(int seconds);
    int getDefaultDuration() const;

    void showBottomLimtedTip(bool show);
    bool isBottomLimitedTipShown() const;
    QString bottomLimitedTipText() const;

    // The hour and minute selected now.
    int selectedHours() const { return m_hour; }
    int selectedMinutes() const { return m_minute; }
    bool isSelectable(int hours, int minutes) const;

    QListWidget *hourList() const { return m_hours; }
    QListWidget *minuteList() const { return m_minutes; }
    QLabel *bottomTipLabel() const { return m_tip; }

signals:
    void sigDurationChanged(int hours, int minutes);

private:
    void rebuild();
    void refreshEnabled();
    void onHourClicked(QListWidgetItem *item);
    void onMinuteClicked(QListWidgetItem *item);

    QListWidget *m_hours = nullptr;
    QListWidget *m_minutes = nullptr;
    QLabel *m_tip = nullptr;
    int m_min = 0;
    int m_max = 24 * 3600;
    int m_default = 1800;
    int m_hour = 0;
    int m_minute = 30;
};
