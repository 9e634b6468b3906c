/*
 * Compares rows by their display text with a locale-aware comparison and filters none out.
 */
#include "namesortmodel.h"

#include "NuvUtils/nuvutils.h"

NameSortModel::NameSortModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Changes in the source re-sort the rows, once sort() has chosen a column.
    setDynamicSortFilter(true);
}

bool NameSortModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    Q_UNUSED(sourceRow)
    Q_UNUSED(sourceParent)
    return true;
}

bool NameSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return NuvUtils::localeCompare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString()) < 0;
}
