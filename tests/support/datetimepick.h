#pragma once

class QDateTime;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The class forms' start-time picker, driven as a user does, for every form's tests.
namespace NuvTest {

// Scrolls to the item and clicks it.
void clickListItem(QListWidget *list, QListWidgetItem *item);
// In the open picker: the start's day on its calendar, its hour and minute by clicks, then its
// confirm button. False when the picker lacks one of its parts.
bool pickDateTime(QWidget *picker, const QDateTime &start);

} // namespace NuvTest
