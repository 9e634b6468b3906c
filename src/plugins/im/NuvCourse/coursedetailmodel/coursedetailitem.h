#pragma once

#include "NuvWidgets/abstracttreeitem.h"

#include <QModelIndex>

// A row of the course detail tree: a state group (in progress, not started, closed) or one
// lesson under it, with its place among all the course's lessons in start-time order.
class CourseDetailItem : public AbstractTreeItem
{
public:
    // The states of a group, in the numbers the model stores.
    enum EnGroupState {
        GroupInProgress = 0,
        GroupNotStarted = 1,
        GroupClosed = 2,
    };

    explicit CourseDetailItem(CourseDetailItem *parent = nullptr);
    ~CourseDetailItem() override;

    int itemType() const override;
    // The state text of a group, the lesson id in decimal for a lesson.
    QString itemText() const override;

    void setGroupState(int state);
    void setLesson(int number, quint64 lessonId);
    QString stateText() const;

    bool isGroup = false;
    int state = GroupNotStarted;
    // 0-based position among all the course's lessons in (start, id) order.
    int number = 0;
    quint64 lessonId = 0;
    // The last index the model made for this item (the view repaints it by this index).
    QModelIndex modelIndex;
};
