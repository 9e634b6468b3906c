/*
 * Works a picker through child widgets found by object name, setting the day directly and the rest
 * by simulated clicks.
 */
#include "datetimepick.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace NuvTest {

void clickListItem(QListWidget *list, QListWidgetItem *item)
{
    if (!list || !item)
        return;
    // Scrolling comes first, since visualItemRect is in viewport coordinates and the centre of a
    // hidden item could lie outside it.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

bool pickDateTime(QWidget *picker, const QDateTime &start)
{
    auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("dateTimeSelectCalendar"));
    auto *hours = picker->findChild<QListWidget *>(QStringLiteral("dateTimeSelectHours"));
    auto *minutes = picker->findChild<QListWidget *>(QStringLiteral("dateTimeSelectMinutes"));
    auto *confirm = picker->findChild<QPushButton *>(QStringLiteral("dateTimeSelectConfirm"));
    if (!calendar || !hours || !minutes || !confirm)
        return false;
    calendar->setSelectedDate(start.date());
    // The row number is the value: 14:05 clicks hour row 14 and minute row 5.
    clickListItem(hours, hours->item(start.time().hour()));
    clickListItem(minutes, minutes->item(start.time().minute()));
    QTest::mouseClick(confirm, Qt::LeftButton);
    return true;
}

} // namespace NuvTest
