#pragma once

#include <QStyledItemDelegate>

// The delegate of a lesson list: group rows at the top level, a lesson card below each. Paints
// each row with its own painter, the painter's state restored afterwards.
class LessonListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    virtual void paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const = 0;
    virtual void paintLesson(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const = 0;
};
