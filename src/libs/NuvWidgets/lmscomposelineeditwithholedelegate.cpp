/*
 * Lets the base class draw the whole field in a slightly lowered rectangle, then paints a gap over
 * the frame's top edge and writes the caption into it. Painting and mouse handling pass the base
 * the same shifted rectangle, so icons are hit where they are drawn. With an empty caption both
 * shift and gap vanish and the base sees the row unchanged.
 */
#include "lmscomposelineeditwithholedelegate.h"

#include <QPainter>

namespace {

enum : int {
    CaptionPixelSize = 12,
    HoleLeft = 12,
    HolePadding = 4,
};

const QColor kCaptionColor(0x66, 0x66, 0x66);

QFont captionFont(const QFont &base)
{
    QFont font(base);
    font.setPixelSize(CaptionPixelSize);
    return font;
}

} // namespace

LMSComposeLineEditWithHoleDelegate::LMSComposeLineEditWithHoleDelegate(QObject *parent)
    : LMSComposeLineEditDelegate(parent)
{
}

LMSComposeLineEditWithHoleDelegate::~LMSComposeLineEditWithHoleDelegate() = default;

// The base setter of this name is not virtual, so a call through a base pointer sets the base's
// caption and leaves the gap without text.
void LMSComposeLineEditWithHoleDelegate::setTopTipText(const QString &text)
{
    m_holeCaption = text;
}

QRect LMSComposeLineEditWithHoleDelegate::frameRect(const QRect &row) const
{
    if (m_holeCaption.isEmpty())
        return row;
    // Only the top edge moves: a row with top 0 and height 40 gives a frame with top 6 and height
    // 34.
    return row.adjusted(0, CaptionPixelSize / 2, 0, 0);
}

QRect LMSComposeLineEditWithHoleDelegate::holeRect(const QRect &row, const QFont &font) const
{
    if (m_holeCaption.isEmpty())
        return QRect();
    const QFontMetrics metrics(captionFont(font));
    const int width = metrics.horizontalAdvance(m_holeCaption) + 2 * HolePadding;
    // The width is capped so the gap keeps 12 pixels free at both ends: at most 76 in a row 100
    // wide. A row of 24 or less gives an empty rectangle, which paint treats like a missing
    // caption.
    return QRect(row.left() + HoleLeft, row.top(), qMin(width, row.width() - 2 * HoleLeft), CaptionPixelSize + 2);
}

QStyleOptionViewItem LMSComposeLineEditWithHoleDelegate::frameOption(const QStyleOptionViewItem &option) const
{
    QStyleOptionViewItem moved(option);
    moved.rect = frameRect(option.rect);
    return moved;
}

void LMSComposeLineEditWithHoleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // The base must paint first, because the fill below has to cover a frame edge that is already
    // there.
    LMSComposeLineEditDelegate::paint(painter, frameOption(option), index);
    const QRect hole = holeRect(option.rect, option.font);
    if (hole.isEmpty())
        return;
    painter->save();
    // The gap is the row's background, so the frame's top edge stops on both sides of the caption.
    const QWidget *widget = option.widget;
    const QColor background = widget ? widget->palette().color(QPalette::Base) : QColor(Qt::white);
    painter->fillRect(hole, background);
    painter->setFont(captionFont(option.font));
    painter->setPen(isDisabled() ? kCaptionColor.lighter(150) : kCaptionColor);
    painter->drawText(hole, Qt::AlignCenter, m_holeCaption);
    painter->restore();
}

bool LMSComposeLineEditWithHoleDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The icons lie where the frame is drawn.
    return LMSComposeLineEditDelegate::editorEvent(event, model, frameOption(option), index);
}
