/*
 * Reports a left press and release on the same row as itemClicked, remembering the pressed index
 * between the two events.
 */
#include "nuvlistitemdelegate.h"

#include <QMouseEvent>

NuvListItemDelegate::NuvListItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

NuvListItemDelegate::~NuvListItemDelegate() = default;

bool NuvListItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The persistent index follows its row if the model changes before the release, and turns
        // invalid if the row is removed.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressedIndex = index;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click is a press and a release on the same row.
        if (mouse->button() == Qt::LeftButton && index.isValid() && m_pressedIndex == index
            && option.rect.contains(mouse->pos())) {
            // Cleared before the signal, so that one press gives at most one click.
            m_pressedIndex = QPersistentModelIndex();
            emit itemClicked(index);
        }
    }
    // The event still reaches the base class, which handles check boxes.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
