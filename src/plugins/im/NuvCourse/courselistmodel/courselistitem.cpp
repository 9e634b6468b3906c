/*
 * Backs one node of the course tree, either a group header or a course row. setStatus and
 * setCourse switch the node between the two kinds, and itemText follows the flag they set.
 */
#include "courselistitem.h"

CourseListItem::CourseListItem(AbstractTreeItem *parent)
    : AbstractTreeItem(parent)
{
}

CourseListItem::~CourseListItem()
{
    m_course.reset();
}

int CourseListItem::itemType() const
{
    return 0;
}

QString CourseListItem::itemText() const
{
    if (m_isGroup)
        return groupTitle(m_status);
    return m_course ? QString::number(m_course->courseId) : QString();
}

void CourseListItem::setStatus(quint32 status)
{
    m_isGroup = true;
    m_status = status;
    // A header holds no course, so course() returns null for it.
    m_course.reset();
}

void CourseListItem::setCourse(const NuvEngine::SnapshotCoursePtr &course)
{
    m_isGroup = false;
    m_course = course;
}

void CourseListItem::setClosed(bool closed)
{
    m_closed = closed;
}

QString CourseListItem::groupTitle(quint32 status)
{
    switch (status) {
    case GroupInProgress:
        return qtTrId("ID_courselist_Learning");
    case GroupClosed:
        return qtTrId("ID_courselist_Closed");
    default:
        return QString();
    }
}
