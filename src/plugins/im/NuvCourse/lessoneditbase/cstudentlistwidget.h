#pragma once

#include <QListView>
#include <QPixmap>
#include <QString>

#include <memory>

class CStudentListDataManager;
class CStudentListDelegate;
class CStudentListModel;
class CStudentListSortFilter;

// The students of a lesson as small avatar-and-name cells, sorted by name. View mode, selection
// mode and look are left to the embedding dialog.
class CStudentListWidget : public QListView
{
    Q_OBJECT
public:
    explicit CStudentListWidget(QWidget *parent = nullptr);
    ~CStudentListWidget() override;

    void clearStudents();
    // A caller adding many students passes false for each and calls sortStudents once at the end.
    void addStudent(quint64 userId, const QPixmap &avatar, const QString &name, bool sortNow);
    // Renames the first student with that id; an unknown id changes nothing.
    void updateStudentName(quint64 userId, const QString &name);
    void sortStudents();

private:
    CStudentListDataManager *m_dataManager = nullptr;
    CStudentListDelegate *m_delegate = nullptr;
    // Destroyed before the view's own bases, proxy first, so that the view never sees a dead model.
    std::unique_ptr<CStudentListModel> m_model;
    std::unique_ptr<CStudentListSortFilter> m_sortFilter;
};
