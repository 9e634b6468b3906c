/*
 * Fills a combo box with start times for a date and picks the entry to select. Both public setters
 * store the date and go through fill(), which rebuilds the list by the core engine's clock and
 * reports at most one text change.
 */
#include "lessonstarttimeselector.h"

#include "NuvCoreEngine/coreengine.h"

#include <QDateTime>

namespace {
const QString kTimeFormat = QStringLiteral("HH:mm");
}

LessonStartTimeSelector::LessonStartTimeSelector(QWidget *parent)
    : QComboBox(parent)
{
}

LessonStartTimeSelector::~LessonStartTimeSelector() = default;

void LessonStartTimeSelector::initializedDateTime(const QDate &date, const QTime &time)
{
    m_date = date;
    fill(time, true);
}

void LessonStartTimeSelector::setStartDate(const QDate &date)
{
    m_date = date;
    // The selection is read before fill clears the items. A time off the steps is not inserted
    // again, so the first item replaces it.
    fill(getSelectedTime(), false);
}

QTime LessonStartTimeSelector::getSelectedTime() const
{
    if (currentIndex() < 0)
        return QTime();
    return QTime::fromString(currentText(), kTimeFormat);
}

void LessonStartTimeSelector::fill(const QTime &select, bool insertOffStep)
{
    // The first offered step: midnight, or for today the first step at least the lead after now.
    int firstMinute = 0;
    const QDateTime now = NuvEngine::CoreEngine::instance()->getCurrentDateTime();
    if (m_date == now.date()) {
        // Started seconds count as a whole minute, then the sum is rounded up to a step. At
        // 10:08:30 it is 608 + 2 + 1 = 611, which gives 615, or 10:15. At 23:54:00 it reaches 1440
        // and the list stays empty.
        const int earliest = now.time().hour() * 60 + now.time().minute() + kLeadMinutes
                             + (now.time().second() > 0 ? 1 : 0);
        firstMinute = (earliest + kStepMinutes - 1) / kStepMinutes * kStepMinutes;
    }
    QStringList items;
    for (int minute = firstMinute; minute < 24 * 60; minute += kStepMinutes)
        items << QTime(minute / 60, minute % 60).toString(kTimeFormat);

    int selected = items.isEmpty() ? -1 : 0;
    if (select.isValid() && !items.isEmpty()) {
        const QString wanted = QTime(select.hour(), select.minute()).toString(kTimeFormat);
        const int at = items.indexOf(wanted);
        if (at >= 0) {
            selected = at;
        } else if (insertOffStep && select.minute() % kStepMinutes != 0) {
            // A stored time off the steps is kept, in its place among them.
            int pos = 0;
            // Zero-padded "HH:mm" texts sort in time order, so 10:07 goes between 10:05 and 10:10.
            while (pos < items.size() && items.at(pos) < wanted)
                ++pos;
            items.insert(pos, wanted);
            selected = pos;
        }
    }

    // Clearing and refilling would signal passing selections; listeners hear only the final text,
    // and only if it differs.
    QSignalBlocker blocker(this);
    const QString before = currentText();
    clear();
    addItems(items);
    setCurrentIndex(selected);
    blocker.unblock();
    if (currentText() != before)
        emit currentTextChanged(currentText());
}
