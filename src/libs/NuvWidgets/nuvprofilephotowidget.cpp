/*
 * Paints a picture cropped to fill a fixed size and turns a left press and release on it into
 * clickedImage(). The setters store the picture, radius and size and ask for a repaint; scaling
 * and clipping happen anew in paintEvent(), so the stored picture keeps its resolution when the
 * size changes.
 */
#include "nuvprofilephotowidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

NuvProfilePhotoWidget::NuvProfilePhotoWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(m_imageSize);
    setCursor(Qt::PointingHandCursor);
}

NuvProfilePhotoWidget::~NuvProfilePhotoWidget() = default;

void NuvProfilePhotoWidget::setCurrentImageSize(int width, int height)
{
    // At least one pixel each way, because paintEvent() divides by sizes scaled from this one.
    m_imageSize = QSize(qMax(1, width), qMax(1, height));
    setFixedSize(m_imageSize);
    update();
}

void NuvProfilePhotoWidget::setCurrentPixmap(const QPixmap &pixmap, int radius, bool isDefault)
{
    m_radius = qMax(0, radius);
    setCurrentPixmap(pixmap, isDefault);
}

void NuvProfilePhotoWidget::setCurrentPixmap(const QPixmap &pixmap, bool isDefault)
{
    m_pixmap = pixmap;
    m_isDefault = isDefault;
    update();
}

QPixmap NuvProfilePhotoWidget::getSrcPixmap(bool includeDefault) const
{
    if (m_isDefault && !includeDefault)
        return QPixmap();
    return m_pixmap;
}

QSize NuvProfilePhotoWidget::sizeHint() const
{
    return m_imageSize;
}

void NuvProfilePhotoWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(m_imageSize));
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, m_radius, m_radius);
        painter.setClipPath(clip);
    }
    // Fill the square, cutting the picture to its middle where its shape differs.
    const QSize scaled = m_pixmap.size().scaled(m_imageSize, Qt::KeepAspectRatioByExpanding);
    // The source is the part of the picture that ends up visible, in the picture's own pixels. For
    // a 200 x 100 picture in an 80 x 80 widget, scaled is 160 x 80, so the source is 100 x 100
    // starting at x = 50, y = 0.
    const QRectF source((m_pixmap.width() - m_pixmap.width() * m_imageSize.width() / qreal(scaled.width())) / 2,
                        (m_pixmap.height() - m_pixmap.height() * m_imageSize.height() / qreal(scaled.height())) / 2,
                        m_pixmap.width() * m_imageSize.width() / qreal(scaled.width()),
                        m_pixmap.height() * m_imageSize.height() / qreal(scaled.height()));
    painter.drawPixmap(target, m_pixmap, source);
}

void NuvProfilePhotoWidget::setEditable(bool editable)
{
    m_editable = editable;
    setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void NuvProfilePhotoWidget::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so that left release no
    // longer counts as a click.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void NuvProfilePhotoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        m_editable && m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    // Emitted last, with m_pressed already reset, so a slot that opens a dialog finds the press
    // finished.
    if (click)
        emit clickedImage();
}
