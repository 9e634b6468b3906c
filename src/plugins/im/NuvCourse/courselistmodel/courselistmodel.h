#pragma once

#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvCourseEngine/snapshotcourse.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <memory>

class CourseListItem;
class QAbstractItemView;

// The courses of the signed-in user in two groups, in progress (row 0) and closed (row 1),
// each sorted by name. Rebuilt when the course engine completes its snapshot of the courses
// and kept current from its course and lesson signals; everything shown is read from the
// engines when a view asks.
class CourseListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum EnRoles {
        IsGroupRole = Qt::UserRole + 1,
        SchoolNameRole,
        ClassTypeRole,
        SchoolIdRole,
        CourseIdRole,
        RoleTagRole,
        ClosedRole,
    };

    // The role tags that NuvUtils::getClusterRoleTag draws.
    enum EnRoleTag {
        RoleTagTeacher = 0,
        RoleTagOwner = 1,
    };

    // The school whose public classes are listed as ordinary courses.
    static constexpr quint64 PublicAsCourseSchoolId = 2574554;

    explicit CourseListModel(QObject *parent = nullptr);
    ~CourseListModel() override;

    // The view that shows the model: its screen for the role tags, its visible rows for
    // repaints after a school changed.
    void setView(QAbstractItemView *view);

    // Whether the course goes to the closed group.
    static bool isCourseClosed(const NuvEngine::SnapshotCoursePtr &course);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row of the course (the first, groups in order), or an invalid index.
    QModelIndex findCourse(quint64 courseId) const;

public slots:
    // Inserts the course at its sorted place in its group; a listed course is refreshed
    // instead, so that an announcement of a known course makes no second row.
    void addCourse(quint64 schoolId, quint64 courseId);
    void removeCourse(quint64 schoolId, quint64 courseId);

private slots:
    void init();
    void updateCourse(quint64 schoolId, quint64 courseId);
    void updateCourseName(quint64 schoolId, quint64 courseId);
    void updateSchool(quint64 schoolId);

private:
    CourseListItem *itemOf(const QModelIndex &index) const;
    CourseListItem *group(int row) const;
    // The row and its fresh record, or a warning and null when either is missing.
    NuvEngine::SnapshotCoursePtr listedCourse(const char *what, quint64 schoolId, quint64 courseId,
                                              QModelIndex *row) const;
    void insertSorted(const NuvEngine::SnapshotCoursePtr &course);
    void connectEngine();
    QVariant courseData(const CourseListItem *item, int role) const;
    QString schoolName(quint64 schoolId) const;
    QPixmap roleTag(const NuvEngine::SnapshotCourse &course) const;

    std::unique_ptr<CourseListItem> m_root;
    QPointer<QAbstractItemView> m_view;
    // The engine's per-course signals are connected at the first rebuild, once.
    bool m_engineConnected = false;
};
