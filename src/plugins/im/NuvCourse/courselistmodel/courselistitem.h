#pragma once

#include "NuvCourseEngine/snapshotcourse.h"
#include "NuvWidgets/abstracttreeitem.h"

// An item of the course list: one of the two group headers, or a course row under one of them.
class CourseListItem : public AbstractTreeItem
{
public:
    // The two groups, in their row order under the root.
    enum EnGroupStatus : quint32 {
        GroupInProgress = 0,
        GroupClosed = 1,
    };

    explicit CourseListItem(AbstractTreeItem *parent = nullptr);
    ~CourseListItem() override;

    int itemType() const override;
    // The group title for a header, the course id in decimal for a course row.
    QString itemText() const override;

    // Makes the item a group header.
    void setStatus(quint32 status);
    // Makes the item a course row.
    void setCourse(const NuvEngine::SnapshotCoursePtr &course);
    void setClosed(bool closed);

    bool isGroup() const { return m_isGroup; }
    quint32 status() const { return m_status; }
    NuvEngine::SnapshotCoursePtr course() const { return m_course; }
    // The grouping decision taken when the row was made.
    bool isClosed() const { return m_closed; }

    static QString groupTitle(quint32 status);

private:
    bool m_isGroup = false;
    quint32 m_status = GroupInProgress;
    NuvEngine::SnapshotCoursePtr m_course;
    bool m_closed = false;
};
