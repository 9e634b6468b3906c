/*
 * Draws small pictures for the pages and keeps them in the shared QPixmapCache. Each function
 * builds a key from its inputs, returns the cached picture if there is one, and otherwise paints
 * into a transparent pixmap, caches that and returns it. The cache may drop entries at any time,
 * which only costs a new drawing.
 */
#include "imageop.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QSize>
#include <QString>

namespace {

const int kTagHeight = 16;
const int kTagFontPixels = 10;
const int kTagPadding = 6;

QPixmap emptyPixmap(const QSize &logical, qreal dpr)
{
    // A logical size of 40x16 at ratio 2 gets 80x32 real pixels. With the ratio set, a painter on
    // the pixmap works in logical units.
    QPixmap pixmap(logical * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined content, so it must be cleared before anything is painted over
    // it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap ImageOp::roundedRectCoursePixmap(const QPixmap &pixmap, const QSize &size, qreal dpr)
{
    if (pixmap.isNull() || size.isEmpty() || dpr <= 0)
        return QPixmap();
    // Rows paint their cover on every repaint: the rounded picture is made once.
    const QString key = QStringLiteral("ImageOp::roundedCourse/%1/%2x%3/%4")
                            .arg(pixmap.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
    QPixmap rounded;
    // cacheKey() changes when a picture's content changes, so an altered cover does not find its
    // old rounding here.
    if (QPixmapCache::find(key, &rounded))
        return rounded;

    const QSize device = size * dpr;
    // A 200x100 picture for 80x60 at ratio 2 needs 160x120 real pixels. It is scaled to 240x120,
    // and the middle part starts at x = 40, so 40 pixels are cut on each side.
    const QPixmap scaled = pixmap.scaled(device, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle((scaled.width() - device.width()) / 2, (scaled.height() - device.height()) / 2,
                       device.width(), device.height());
    rounded = emptyPixmap(size, dpr);
    {
        // The enclosing block ends the painter before the pixmap is cached and returned.
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), CourseCoverRadius, CourseCoverRadius);
        painter.setClipPath(path);
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(size)), scaled, QRectF(middle));
    }
    QPixmapCache::insert(key, rounded);
    return rounded;
}

QPixmap ImageOp::textTagPixmap(const QString &text, const QColor &color, bool filled, qreal dpr)
{
    if (text.isEmpty() || dpr <= 0)
        return QPixmap();
    // Asked for on every paint of a row that shows one.
    const QString key = QStringLiteral("ImageOp::textTag/%1/%2/%3/%4")
                            .arg(color.rgba())
                            .arg(filled)
                            .arg(dpr)
                            .arg(text);
    // The key takes the text last, so a "%1" inside the text is not replaced by a later arg().
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QFont font;
    font.setPixelSize(kTagFontPixels);
    const QFontMetrics metrics(font);
    // A text 30 pixels wide gives a tag of 30 + 12 = 42 by 16.
    const QSize size(metrics.horizontalAdvance(text) + 2 * kTagPadding, kTagHeight);
    QPixmap tag = emptyPixmap(size, dpr);
    {
        QPainter painter(&tag);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is centred on the edge of the box; moving the edge in by half a unit keeps
        // the whole line inside the pixmap.
        const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(color);
        painter.setBrush(filled ? QBrush(color) : QBrush(Qt::white));
        // The radius is 16 / 2 - 1 = 7, just under half of the 15 unit high box, which gives the
        // round ends.
        painter.drawRoundedRect(box, kTagHeight / 2.0 - 1, kTagHeight / 2.0 - 1);
        painter.setFont(font);
        painter.setPen(filled ? QColor(Qt::white) : color);
        painter.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, text);
    }
    QPixmapCache::insert(key, tag);
    return tag;
}

QPixmap ImageOp::magicAvatarSvg(const QPixmap &avatar, const QSize &size, double ratio)
{
    if (avatar.isNull())
        return QPixmap();
    const qreal deviceRatio = ratio > 0 ? ratio : 1.0;
    // A 32x32 tile at ratio 1.5 has 48x48 real pixels.
    const QSize pixels = size * deviceRatio;
    const QString key = QStringLiteral("ImageOp::avatar/%1/%2x%3/%4")
                            .arg(avatar.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(deviceRatio);
    QPixmap round;
    if (QPixmapCache::find(key, &round))
        return round;
    // Everything up to setDevicePixelRatio() works in real pixels. Setting the ratio before
    // painting would enlarge the circle and the avatar past the tile's edges.
    round = QPixmap(pixels);
    round.fill(Qt::transparent);
    {
        QPainter painter(&round);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(QPointF(0, 0), QSizeF(round.size())));
        painter.setClipPath(circle);
        // The whole avatar is fitted to the tile, without the cut to the middle that course covers
        // get.
        painter.drawPixmap(round.rect(), avatar);
    }
    round.setDevicePixelRatio(deviceRatio);
    QPixmapCache::insert(key, round);
    return round;
}
