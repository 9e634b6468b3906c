#pragma once

#include <QAbstractItemModel>

class CStudentListDataManager;

// A flat, one-column model over the records of a CStudentListDataManager (not owned).
class CStudentListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The whole record of a row, as a CStudentListDataManager::StudentInfoData.
    static constexpr int StudentInfoRole = Qt::UserRole + 1;

    explicit CStudentListModel(CStudentListDataManager *dataManager, QObject *parent = nullptr);
    ~CStudentListModel() override;

    // Every change of the records resets the whole model.
    void refresh();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    CStudentListDataManager *m_dataManager = nullptr;
};
