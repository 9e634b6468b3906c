/*
 * Splits the work of a two-level lesson list between group and lesson rows. Painting is chosen by
 * whether the row has a parent; mouse events pass through the card interaction, which filters out
 * those the base class handles, and then reach the derived delegate together with the row's
 * lesson.
 */
#include "lessonlistdelegate.h"

#include <QMouseEvent>
#include <QPainter>

LessonListDelegate::LessonListDelegate(int lessonRole, LessonCardInteraction::TipHandler tip, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_lessonRole(lessonRole)
    , m_card(std::move(tip))
{
}

LessonListDelegate::~LessonListDelegate() = default;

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

bool LessonListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (m_card.leavesToBase(event))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A row whose role holds no such pointer gives a null one, as group rows may.
    const NuvEngine::SnapshotLessonPtr lesson = index.data(m_lessonRole).value<NuvEngine::SnapshotLessonPtr>();
    if (!lesson)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The cast holds because leavesToBase let only mouse presses, double clicks, releases and
    // moves through.
    lessonMouseEvent(*static_cast<QMouseEvent *>(event), lesson, option, index);
    return true;
}
