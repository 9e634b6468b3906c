#pragma once

#include <QString>

class QListWidget;
class QListWidgetItem;
class QWidget;

// The scrolling columns of the date-time and duration pickers: a frameless list without focus or
// a horizontal scroll bar, and items that can be greyed out without losing their place.
namespace PickerColumn {

// itemRules are the style rules of the column's items (QListWidget::item...); the column's own
// background, text colour and disabled colour are common to every picker.
QListWidget *create(QWidget *parent, const QString &objectName, const QString &itemRules);

// Enables or disables one item for the user; an unchanged item is left alone, so no view update
// is caused.
void setItemSelectable(QListWidgetItem *item, bool selectable);

} // namespace PickerColumn
