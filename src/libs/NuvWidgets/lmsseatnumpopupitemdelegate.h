#pragma once

#include "NuvBasicWidgets/nuvlistitemdelegate.h"

// A row of the seat-number pop-up: the seat text from the row's QSharedPointer<OpaqueCommonPod>
// (value 1 the text, value 2 the kind). Kind 0 is a seat the user may pick; kind 1 is shown grey
// and a click on it tells nothing. The current row is drawn blue with a tick.
class LMSSeatNumPopupItemDelegate : public NuvListItemDelegate
{
    Q_OBJECT
public:
    enum EnSeatRowKind {
        SeatUsable = 0,
        SeatUnusable = 1,
    };

    static constexpr int RowHeight = 32;

    explicit LMSSeatNumPopupItemDelegate(QObject *parent = nullptr);
    ~LMSSeatNumPopupItemDelegate() override;

    // The kind of the row (SeatUsable for a row without one).
    static int rowKind(const QModelIndex &index);
    static QString rowText(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
