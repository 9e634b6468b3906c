#include "meetingiconlistwidgetrenderitem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {

// Loading by name asks the file system about the resource for every cell; the badge is the same
// for all of them. Kept for the whole run: a picture must not be destroyed after the GUI application.
QPixmap deleteIcon()
{
    static const QPixmap *picture = new QPixmap(QStringLiteral(":image/btn_del.png"));
    return *picture;
}

QString maskedCacheKey(const QPixmap &pixmap)
{
    return QStringLiteral("nuv.meeting.maskedAvatar.") + QString::number(pixmap.cacheKey());
}

} // namespace

MeetingIconListWidgetRenderItem::MeetingIconListWidgetRenderItem(QWidget *parent)
    : QWidget(parent)
    , m_deleteIcon(deleteIcon())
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
    if (pixmap.isNull())
        return false;
    // Most cells of a list show the same default avatar: it is masked once.
    const QString key = maskedCacheKey(pixmap);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        m_avatar = cached;
        m_scaledAvatar = QPixmap();
        return true;
    }
    // A camera-sized picture is cut down first: the cell shows it at 36 px at the most, and a
    // list of hundreds of cells is rebuilt at once.
    QPixmap source = pixmap;
    if (source.width() > kMaskedSide || source.height() > kMaskedSide) {
        source = source.scaled(kMaskedSide, kMaskedSide, Qt::KeepAspectRatioByExpanding,
                               Qt::SmoothTransformation);
    }
    // The ellipse over the whole picture, with soft edges.
    QPixmap masked(source.size());
    masked.fill(Qt::transparent);
    {
        QPainter painter(&masked);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath ellipse;
        ellipse.addRoundedRect(masked.rect(), masked.width() / 2, masked.height() / 2,
                               Qt::AbsoluteSize);
        painter.setClipPath(ellipse);
        painter.drawPixmap(0, 0, source);
    }
    QPixmapCache::insert(key, masked);
    m_avatar = masked;
    m_scaledAvatar = QPixmap();
    return true;
}

QRect MeetingIconListWidgetRenderItem::avatarRect() const
{
    const int half = m_deleteIcon.width() / 2;
    const QRect area = rect().adjusted(0, half, 0, 0);
    const int side = area.height();
    return QRect(area.x() + (area.width() - side) / 2, half, side, side);
}

QRect MeetingIconListWidgetRenderItem::deleteRect() const
{
    const int half = m_deleteIcon.width() / 2;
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
        if (m_scaledAvatar.isNull() || m_scaledFor != square.size()) {
            m_scaledAvatar = m_avatar.scaled(square.size(), Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation);
            m_scaledFor = square.size();
        }
        // Expanding may overshoot one side: the middle of the picture fills the square.
        const QRect source((m_scaledAvatar.width() - square.width()) / 2,
                           (m_scaledAvatar.height() - square.height()) / 2, square.width(),
                           square.height());
        painter.drawPixmap(square, m_scaledAvatar, source);
    }
    if (m_deleteVisible)
        painter.drawPixmap(deleteRect().topLeft(), m_deleteIcon);
    painter.end();
    QWidget::paintEvent(event);
}
