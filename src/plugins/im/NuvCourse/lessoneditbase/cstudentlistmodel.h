#pragma once

#include <QAbstractItemModel>

class CStudentListDataManager;

// A flat, one-column model over the records of a CStudentListDataManager (not owned): an added
// record is an inserted row, a renamed one a changed row, clearing the records a reset.
class CStudentListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        // The whole record of a row, as a CStudentListDataManager::StudentInfoData.
        StudentInfoRole = Qt::UserRole + 1,
        // The student's name, as plain text (what the list sorts by).
        NameRole,
    };

    explicit CStudentListModel(CStudentListDataManager *dataManager, QObject *parent = nullptr);
    ~CStudentListModel() override;

    // Resets the whole model (for records changed without the data manager's signals).
    void refresh();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    CStudentListDataManager *m_dataManager = nullptr;
};
