/*
 * Draws the rows of the seat list and keeps the mouse from picking a seat that is not usable.
 * rowKind and rowText both read the pod held in the row's display role, and paint and editorEvent
 * both ask rowKind, so what looks grey is also what refuses a click.
 */
#include "lmsseatnumpopupitemdelegate.h"

#include "NuvUtils/opaquecommonpod.h"

#include <QEvent>
#include <QPainter>

namespace {

QSharedPointer<OpaqueCommonPod> podOf(const QModelIndex &index)
{
    // A row holding some other type, such as a plain string, gives a null pointer here, and the
    // callers test for it.
    return index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
}

} // namespace

LMSSeatNumPopupItemDelegate::LMSSeatNumPopupItemDelegate(QObject *parent)
    : NuvListItemDelegate(parent)
{
}

LMSSeatNumPopupItemDelegate::~LMSSeatNumPopupItemDelegate() = default;

int LMSSeatNumPopupItemDelegate::rowKind(const QModelIndex &index)
{
    const auto pod = podOf(index);
    // toInt gives 0 for a value that is no number, so such a row counts as SeatUsable too.
    return pod && pod->v2.isValid() ? pod->v2.toInt() : SeatUsable;
}

QString LMSSeatNumPopupItemDelegate::rowText(const QModelIndex &index)
{
    const auto pod = podOf(index);
    // A row without a pod shows its display role as ordinary text.
    return pod ? pod->v1.toString() : index.data(Qt::DisplayRole).toString();
}

void LMSSeatNumPopupItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Every kind other than 0 is drawn as unusable, not just kind 1.
    const bool usable = rowKind(index) == SeatUsable;
    const bool current = option.state & QStyle::State_Selected;
    const bool hovered = usable && (option.state & QStyle::State_MouseOver);
    // An unusable row gets no hover colour, but if it is made current from code it still has the
    // background, with grey text and no tick.
    if (hovered || current)
        painter->fillRect(option.rect, QColor(0xf2, 0xf6, 0xff));
    QColor textColor = usable ? QColor(0x33, 0x33, 0x33) : QColor(0xbb, 0xbb, 0xbb);
    if (current && usable)
        textColor = QColor(0x3a, 0x8b, 0xff);
    painter->setPen(textColor);
    painter->setFont(option.font);
    // The 36 pixels at the right are kept for the tick. In a row 200 wide starting at 0 the text
    // spans x 16 to 163 and the tick 174 to 184, so a long text is elided before it reaches the
    // tick.
    const QRect textRect = option.rect.adjusted(16, 0, -36, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(rowText(index), Qt::ElideRight, textRect.width()));
    if (current && usable) {
        // A tick at the right of the current row.
        QPen pen(textColor, 1.6);
        painter->setPen(pen);
        const QPoint c(option.rect.right() - 20, option.rect.center().y());
        painter->drawPolyline(QPolygonF({QPointF(c.x() - 5, c.y()), QPointF(c.x() - 1.5, c.y() + 3.5),
                                         QPointF(c.x() + 5, c.y() - 3.5)}));
    }
    painter->restore();
}

QSize LMSSeatNumPopupItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // 200 is the fallback width for an option whose rectangle has no width yet.
    Q_UNUSED(index)
    return QSize(option.rect.width() > 0 ? option.rect.width() : 200, RowHeight);
}

bool LMSSeatNumPopupItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                              const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // A seat that cannot be taken is shown for information only: a click on it tells nothing and
    // does not make it the current row (the view selects only when the delegate lets it).
    if (rowKind(index) != SeatUsable) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            // Other events on such a row are reported as not handled, and the base class does not
            // see them.
            return false;
        }
    }
    return NuvListItemDelegate::editorEvent(event, model, option, index);
}
