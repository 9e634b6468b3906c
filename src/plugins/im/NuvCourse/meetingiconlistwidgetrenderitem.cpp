/*
 * Paints a round avatar with an optional delete icon on its top right corner and turns a mouse
 * press into one of two signals. Painting and hit testing share avatarRect and deleteRect, so the
 * clickable area follows what is drawn.
 */
#include "meetingiconlistwidgetrenderitem.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

MeetingIconListWidgetRenderItem::MeetingIconListWidgetRenderItem(QWidget *parent)
    : QWidget(parent)
    , m_deleteIcon(QStringLiteral(":image/btn_del.png"))
{
}

MeetingIconListWidgetRenderItem::~MeetingIconListWidgetRenderItem() = default;

void MeetingIconListWidgetRenderItem::setPixmap(const QPixmap &pixmap)
{
    setMaskedPixmap(pixmap);
    update();
}

void MeetingIconListWidgetRenderItem::setDeleteVisible(bool visible)
{
    m_deleteVisible = visible;
}

bool MeetingIconListWidgetRenderItem::setMaskedPixmap(const QPixmap &pixmap)
{
    // A null picture is refused and the avatar set before stays.
    if (pixmap.isNull())
        return false;
    QBitmap mask(pixmap.size());
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
        // In a bitmap mask black keeps a pixel and white drops it. Radii of half the width and
        // half the height round the rectangle into an ellipse, a circle for a square picture.
        painter.drawRoundedRect(mask.rect(), mask.width() / 2, mask.height() / 2, Qt::AbsoluteSize);
    }
    m_avatar = pixmap;
    m_avatar.setMask(mask);
    return true;
}

QRect MeetingIconListWidgetRenderItem::avatarRect() const
{
    // The top strip of half an icon is left free for the delete icon. With a widget of 80 x 68 and
    // an icon 16 wide, the square is 60 wide at (10, 8).
    const int half = m_deleteIcon.width() / 2;
    const QRect area = rect().adjusted(0, half, 0, 0);
    const int side = area.height();
    return QRect(area.x() + (area.width() - side) / 2, half, side, side);
}

QRect MeetingIconListWidgetRenderItem::deleteRect() const
{
    const int half = m_deleteIcon.width() / 2;
    // Centred on the corner of the avatar square: in the same example 69 + 1 - 8 = 62, so the icon
    // covers x 62 to 77 and y 0 to 15.
    return QRect(avatarRect().right() + 1 - half, 0, 2 * half, 2 * half);
}

void MeetingIconListWidgetRenderItem::mousePressEvent(QMouseEvent *event)
{
    if (m_deleteVisible && deleteRect().contains(event->pos()))
        emit iconDeletcClicked();
    else
        emit iconClicked();
    QWidget::mousePressEvent(event);
}

void MeetingIconListWidgetRenderItem::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect square = avatarRect();
    if (!m_avatar.isNull()) {
        const QPixmap scaled = m_avatar.scaled(square.size(), Qt::KeepAspectRatioByExpanding,
                                               Qt::SmoothTransformation);
        // Expanding may overshoot one side: the middle of the picture fills the square.
        const QRect source((scaled.width() - square.width()) / 2,
                           (scaled.height() - square.height()) / 2, square.width(), square.height());
        painter.drawPixmap(square, scaled, source);
    }
    if (m_deleteVisible)
        painter.drawPixmap(deleteRect().topLeft(), m_deleteIcon);
    painter.end();
    QWidget::paintEvent(event);
}
