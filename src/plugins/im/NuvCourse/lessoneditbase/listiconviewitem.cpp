/*
 * Draws a picture with a caption below it and turns a mouse press into one of two signals,
 * depending on where it lands. Painting and hit testing share the picture's logical size, so the
 * tool area follows the drawn corner. The item pointer is only handed back in the signals.
 */
#include "listiconviewitem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int kToolSize = 16;

// The picture's size on screen (a picture for a denser screen is drawn smaller).
QSize logicalSize(const QPixmap &pixmap)
{
    // A picture 64 pixels wide at ratio 2 takes 32 on screen.
    return pixmap.size() / pixmap.devicePixelRatioF();
}

} // namespace

ListIconViewItem::ListIconViewItem(QListWidgetItem *item, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
{
}

ListIconViewItem::~ListIconViewItem() = default;

void ListIconViewItem::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void ListIconViewItem::setText(const QString &text)
{
    m_text = text;
    update();
}

void ListIconViewItem::mousePressEvent(QMouseEvent *event)
{
    if (m_pixmap.isNull())
        return;
    // With a picture 100 wide, the tool area covers x 84 to 99 and y 0 to 15.
    const QRect toolArea(logicalSize(m_pixmap).width() - kToolSize, 0, kToolSize, kToolSize);
    if (toolArea.contains(event->pos()))
        emit clickedItemTool(m_item);
    else
        emit clickedItem(m_item);
    event->accept();
}

void ListIconViewItem::paintEvent(QPaintEvent *event)
{
    {
        // This painter has a block of its own because a widget takes one active painter at a time:
        // it must end before the second one below begins.
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QWidget::paintEvent(event);
    if (m_pixmap.isNull())
        return;

    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
    const int pictureHeight = logicalSize(m_pixmap).height();
    const QString text = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(QRect(0, pictureHeight, width(), height() - pictureHeight),
                     Qt::AlignBottom | Qt::AlignHCenter, text);
}
