/*
 * Orders the source model's rows by comparing the texts they return for the sort role, and lets
 * each row through.
 */
#include "cstudentlistsortfilter.h"

#include "cstudentlistmodel.h"
#include "NuvUtils/nuvutils.h"

CStudentListSortFilter::CStudentListSortFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Rows that are added or renamed move to their place by themselves once sort() has named a
    // column; until then the source order shows.
    setDynamicSortFilter(true);
    setSortRole(CStudentListModel::NameRole);
}

CStudentListSortFilter::~CStudentListSortFilter() = default;

bool CStudentListSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    Q_UNUSED(sourceRow)
    Q_UNUSED(sourceParent)
    return true;
}

bool CStudentListSortFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The proxy sorts stably, so names that compare equal keep their adding order.
    return NuvUtils::localeCompare(left.data(sortRole()).toString(), right.data(sortRole()).toString()) < 0;
}
