/*
 * Lets one tree row stand for either a state group or a lesson, as the setter called last decides;
 * its text is then the translated state name or the lesson id.
 */
#include "coursedetailitem.h"

CourseDetailItem::CourseDetailItem(CourseDetailItem *parent)
    : AbstractTreeItem(parent)
{
}

CourseDetailItem::~CourseDetailItem() = default;

int CourseDetailItem::itemType() const
{
    return 0;
}

QString CourseDetailItem::itemText() const
{
    return isGroup ? stateText() : QString::number(lessonId);
}

void CourseDetailItem::setGroupState(int groupState)
{
    isGroup = true;
    state = groupState;
}

void CourseDetailItem::setLesson(int lessonNumber, quint64 id)
{
    isGroup = false;
    number = lessonNumber;
    lessonId = id;
}

QString CourseDetailItem::stateText() const
{
    switch (state) {
    case GroupInProgress:
        return qtTrId("ID_InProgress_lesson");
    case GroupNotStarted:
        return qtTrId("ID_NotStart_lesson");
    case GroupClosed:
        return qtTrId("ID_Closed_lesson");
    // A state outside the three groups gives an empty text.
    default:
        return QString();
    }
}
