#pragma once

#include <QSortFilterProxyModel>

// Sorts the students by their name role (equal names keep the order they were added in); filters
// nothing.
class CStudentListSortFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CStudentListSortFilter(QObject *parent = nullptr);
    ~CStudentListSortFilter() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
