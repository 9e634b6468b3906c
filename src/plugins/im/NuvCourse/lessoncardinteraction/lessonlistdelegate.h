#pragma once

#include "lessoncardinteraction.h"

#include "NuvCourseEngine/snapshotlesson.h"

#include <QStyledItemDelegate>

class QMouseEvent;

// The delegate of a lesson list: group rows at the top level, a lesson card below each. Paints
// each row with its own painter, the painter's state restored afterwards, and gives the mouse
// events on a card row to the derived delegate with the row's lesson; every other event, and
// the events of a row without a lesson, go to the base delegate.
class LessonListDelegate : public QStyledItemDelegate
{
public:
    // lessonRole: the model role that holds a row's SnapshotLessonPtr. tip shows and hides the
    // tips of the card areas.
    LessonListDelegate(int lessonRole, LessonCardInteraction::TipHandler tip, QObject *parent);
    ~LessonListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) final;

protected:
    virtual void paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const = 0;
    virtual void paintLesson(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const = 0;
    // A press, double click, release or move on the card of lesson (never null).
    virtual void lessonMouseEvent(QMouseEvent &event, const NuvEngine::SnapshotLessonPtr &lesson,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) = 0;

    LessonCardInteraction &card() { return m_card; }
    const LessonCardInteraction &card() const { return m_card; }

private:
    const int m_lessonRole;
    LessonCardInteraction m_card;
};
