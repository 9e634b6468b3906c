#pragma once

#include <QSortFilterProxyModel>

// Orders rows by their display text in the user's locale; equal texts keep their source order.
class NameSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit NameSortModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
