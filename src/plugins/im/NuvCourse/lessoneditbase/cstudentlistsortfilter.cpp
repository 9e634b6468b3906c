#include "cstudentlistsortfilter.h"

#include "cstudentlistdatamanager.h"
#include "NuvUtils/nuvutils.h"

CStudentListSortFilter::CStudentListSortFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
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
    const auto *leftStudent = static_cast<const CStudentListDataManager::StudentInfoData *>(left.internalPointer());
    const auto *rightStudent = static_cast<const CStudentListDataManager::StudentInfoData *>(right.internalPointer());
    if (!leftStudent || !rightStudent)
        return QSortFilterProxyModel::lessThan(left, right);
    // The proxy sorts stably, so names that compare equal keep their adding order.
    return NuvUtils::localeCompare(leftStudent->name, rightStudent->name) < 0;
}
