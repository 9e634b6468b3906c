/*
 * Builds the list widget of a picker column and switches single rows between selectable and greyed
 * out.
 */
#include "pickercolumn.h"

#include <QListWidget>

namespace PickerColumn {

QListWidget *create(QWidget *parent, const QString &objectName, const QString &itemRules)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view measures one row and takes it for all, so itemRules must not give rows different
    // heights.
    list->setUniformItemSizes(true);
    // The disabled rule stands after itemRules, because of two equally specific rules the later
    // one wins.
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: #333333; }") + itemRules
                        + QStringLiteral("QListWidget::item:disabled { color: #cccccc; }"));
    return list;
}

void setItemSelectable(QListWidgetItem *item, bool selectable)
{
    // Only these two flags change; the item's other flags stay as they were.
    const Qt::ItemFlags flags = selectable ? (item->flags() | Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                                           : (item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    if (flags != item->flags())
        item->setFlags(flags);
}

} // namespace PickerColumn
