/*
 * Offers a duration as an hour and a minute in steps, limited to a range kept in seconds.
 * setDurationRange and setDefaultDuration set the limits and the starting choice; clicks then move
 * m_hour and m_minute, which the columns mirror. isSelectable is the one test of the range, used
 * both to enable rows and to accept clicks. Only clicks emit sigDurationChanged; the setters stay
 * silent.
 */
#include "lmslessondurationselectwidget.h"

#include "pickercolumn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 32;
constexpr int MinutesPerHour = 60;

QListWidget *makeColumn(QWidget *parent, const QString &objectName)
{
    return PickerColumn::create(parent, objectName,
                                QStringLiteral("QListWidget::item { padding-left: 12px; border: none; }"
                                               "QListWidget::item:hover { background: #f2f6ff; }"
                                               "QListWidget::item:selected { background: #f2f6ff; color: #3a8bff; }"));
}

} // namespace

LMSLessonDurationSelectWidget::LMSLessonDurationSelectWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 6, 0, 6);
    root->setSpacing(4);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(1);
    m_hours = makeColumn(this, QStringLiteral("durationSelectHours"));
    m_minutes = makeColumn(this, QStringLiteral("durationSelectMinutes"));
    columns->addWidget(m_hours, 1);
    columns->addWidget(m_minutes, 1);
    root->addLayout(columns, 1);
    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("durationSelectBottomTip"));
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setWordWrap(true);
    m_tip->setContentsMargins(12, 0, 12, 0);
    m_tip->setStyleSheet(QStringLiteral("color: #999999;"));
    m_tip->hide();
    root->addWidget(m_tip);

    // Row number times MinuteStep is the minute, a relation that refreshEnabled and
    // onMinuteClicked use in both directions.
    for (int step = 0; step < MinutesPerHour / MinuteStep; ++step) {
        auto *item = new QListWidgetItem(qtTrId("ID_lmsCreateCourse_NMinute").arg(step * MinuteStep), m_minutes);
        item->setSizeHint(QSize(0, RowHeight));
    }
    connect(m_hours, &QListWidget::itemClicked, this, &LMSLessonDurationSelectWidget::onHourClicked);
    connect(m_minutes, &QListWidget::itemClicked, this, &LMSLessonDurationSelectWidget::onMinuteClicked);
    // Comes last because it fills the hour column and writes the tip's text, so both widgets must
    // exist.
    rebuild();
}

LMSLessonDurationSelectWidget::~LMSLessonDurationSelectWidget() = default;

// A negative minimum becomes 0 and a maximum below the minimum is raised to it: 900 and 600 give
// 900 for both. The limits must be stored before the default is clamped to them again. That step
// also resets the choice to the default, replacing an earlier click.
void LMSLessonDurationSelectWidget::setDurationRange(int minSeconds, int maxSeconds)
{
    m_min = qMax(0, minSeconds);
    m_max = qMax(m_min, maxSeconds);
    setDefaultDuration(m_default);
    rebuild();
}

// Leftover seconds count in m_default but not in the choice: 5430 seconds, if within the range,
// selects 1 hour 30 minutes. Later clicks leave m_default untouched.
void LMSLessonDurationSelectWidget::setDefaultDuration(int seconds)
{
    m_default = qBound(m_min, seconds, m_max);
    m_hour = m_default / 3600;
    m_minute = m_default % 3600 / 60;
    refreshEnabled();
}

int LMSLessonDurationSelectWidget::getDefaultDuration() const
{
    return m_default;
}

void LMSLessonDurationSelectWidget::showBottomLimtedTip(bool show)
{
    m_tip->setVisible(show);
}

bool LMSLessonDurationSelectWidget::isBottomLimitedTipShown() const
{
    // isHidden reports the tip's own setting, so the answer also holds while the surrounding
    // widget is not on screen, where isVisible would be false.
    return !m_tip->isHidden();
}

QString LMSLessonDurationSelectWidget::bottomLimitedTipText() const
{
    return m_tip->text();
}

bool LMSLessonDurationSelectWidget::isSelectable(int hours, int minutes) const
{
    if (hours < 0 || minutes < 0)
        return false;
    // Both ends of the range count as allowed. The 64-bit sum keeps large hour values from
    // overflowing.
    const qint64 total = qint64(hours) * 3600 + qint64(minutes) * 60;
    return total >= m_min && total <= m_max;
}

void LMSLessonDurationSelectWidget::rebuild()
{
    const int lastHour = qMin(m_max / 3600, MaxListedHours);
    // Rows run from hour 0 without gaps, so the row number is the hour. Items are recreated only
    // when their number changes; otherwise the existing ones just get new states.
    if (m_hours->count() != lastHour + 1) {
        m_hours->clear();
        for (int hour = 0; hour <= lastHour; ++hour) {
            auto *item = new QListWidgetItem(qtTrId("ID_lmsCreateCourse_NHour").arg(hour), m_hours);
            item->setSizeHint(QSize(0, RowHeight));
        }
    }
    // Whole minutes, rounded up: "at least 15 min" for 900 seconds, "at least 1 min" for 30.
    m_tip->setText(qtTrId("ID_WidgetKit_DurationAtLeast").arg((m_min + 59) / 60));
    refreshEnabled();
}

// An hour is open if at least one minute step in it fits the range. With a maximum of 7200
// seconds, hour 2 is open through minute 0 alone, and once it is chosen the later minutes are
// closed.
void LMSLessonDurationSelectWidget::refreshEnabled()
{
    for (int hour = 0; hour < m_hours->count(); ++hour) {
        bool any = false;
        for (int minute = 0; minute < MinutesPerHour && !any; minute += MinuteStep)
            any = isSelectable(hour, minute);
        PickerColumn::setItemSelectable(m_hours->item(hour), any);
    }
    for (int row = 0; row < m_minutes->count(); ++row)
        PickerColumn::setItemSelectable(m_minutes->item(row), isSelectable(m_hour, row * MinuteStep));
    const auto select = [](QListWidget *list, int row) {
        // Clearing first matters for row -1: no item is found then, and the old mark must not
        // remain.
        list->clearSelection();
        if (QListWidgetItem *item = list->item(row)) {
            list->setCurrentItem(item);
            item->setSelected(true);
        }
    };
    select(m_hours, m_hour);
    // A minute between the steps marks none.
    select(m_minutes, m_minute % MinuteStep == 0 ? m_minute / MinuteStep : -1);
}

void LMSLessonDurationSelectWidget::onHourClicked(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const int hour = m_hours->row(item);
    int minute = m_minute;
    // A minute that still fits is kept, even one between the steps. With a maximum of 7200
    // seconds, going from 1:30 to hour 2 is too long, so the loop runs on to the last fitting step
    // and gives 2:00. With a minimum of 900, going from 1:00 to hour 0 is too short, and the loop
    // stops at the first step of 15 minutes or more.
    if (!isSelectable(hour, minute)) {
        // The minute kept from before does not fit the new hour: the nearest step that does, the
        // shortest when it was too short, the longest when it was too long.
        const bool tooShort = qint64(hour) * 3600 + qint64(minute) * 60 < m_min;
        minute = -1;
        for (int m = 0; m < MinutesPerHour; m += MinuteStep) {
            if (!isSelectable(hour, m))
                continue;
            minute = m;
            if (tooShort)
                break;
        }
        if (minute < 0)
            return;
    }
    // The members change only once a fitting pair is found, so a refused click leaves the old
    // choice intact and emits nothing.
    m_hour = hour;
    m_minute = minute;
    refreshEnabled();
    emit sigDurationChanged(m_hour, m_minute);
}

void LMSLessonDurationSelectWidget::onMinuteClicked(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const int minute = m_minutes->row(item) * MinuteStep;
    // The minute is tested again with the current hour, so the row's enabled state is not the only
    // guard of the range.
    if (!isSelectable(m_hour, minute))
        return;
    m_minute = minute;
    refreshEnabled();
    emit sigDurationChanged(m_hour, m_minute);
}
