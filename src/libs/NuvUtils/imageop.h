#pragma once

#include <QtGlobal>

class QColor;
class QPixmap;
class QSize;
class QString;

// Pictures made from other pictures or drawn for the pages: course covers with rounded
// corners, small text tags.
class ImageOp
{
public:
    // Corner radius of a course cover, in logical pixels.
    static constexpr int CourseCoverRadius = 4;

    // The picture scaled to fill the size (cut to its middle where its shape differs), with
    // rounded corners, at the device pixel ratio: a size in logical pixels. A null picture or
    // an empty size gives a null picture. Made once per picture, size and ratio.
    static QPixmap roundedRectCoursePixmap(const QPixmap &pixmap, const QSize &size, qreal dpr);

    // A pill 16 logical pixels high with the text in 10-pixel type: filled with the colour and
    // white text, or white with the colour as outline and text. Null for an empty text.
    static QPixmap textTagPixmap(const QString &text, const QColor &color, bool filled, qreal dpr);

    // The avatar as a round tile of the size (logical pixels) for a device of the pixel ratio
    // (0 or less counts as 1). A null avatar gives a null picture. Lists ask for it on every
    // paint, so a drawn tile is kept, keyed by the avatar (a new avatar has a new key) and size.
    static QPixmap magicAvatarSvg(const QPixmap &avatar, const QSize &size, double ratio);
};
