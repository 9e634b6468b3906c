#include "lessonlistdelegate.h"

#include <QPainter>

void LessonListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    painter->save();
    if (index.parent().isValid())
        paintLesson(painter, option, index);
    else
        paintGroup(painter, option, index);
    painter->restore();
}
