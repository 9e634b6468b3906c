/*
 * Shows one picture in a widget and closes it on Escape. load keeps the pixmap at full resolution
 * and picks a window size, and paintEvent fits that pixmap to the current size on each repaint, so
 * resizing the window never degrades the stored picture.
 */
#include "imagepreview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

const QColor kGround(0x20, 0x20, 0x20);
const int kMinimumSide = 240;

} // namespace

ImagePreview::ImagePreview(bool standalone, const QString &filePath, int index, const QString &title,
                           bool canSave, bool canShare, bool canRotate, bool showToolbar, QWidget *parent)
    : QWidget(parent, standalone ? Qt::Window : Qt::Widget)
    , m_filePath(filePath)
{
    Q_UNUSED(index)
    Q_UNUSED(canSave)
    Q_UNUSED(canShare)
    Q_UNUSED(canRotate)
    Q_UNUSED(showToolbar)
    setObjectName(QStringLiteral("ImagePreview"));
    setWindowTitle(title.isEmpty() ? qtTrId("ID_imagepreview_Title") : title);
    setMinimumSize(kMinimumSide, kMinimumSide);
    setFocusPolicy(Qt::StrongFocus);
}

ImagePreview::~ImagePreview() = default;

bool ImagePreview::load(const QPixmap &pixmap)
{
    // A null pixmap leaves the earlier picture and window size as they were.
    if (pixmap.isNull())
        return false;
    m_pixmap = pixmap;
    // Widget sizes are in logical pixels: 2000 pixels at ratio 2 take up 1000.
    QSize size = pixmap.size() / pixmap.devicePixelRatio();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize limit = screen->availableGeometry().size() * 0.8;
        // On an available area of 1920x1080 the limit is 1536x864, so a 3000x1000 picture gives
        // 1536x512.
        if (size.width() > limit.width() || size.height() > limit.height())
            size.scale(limit, Qt::KeepAspectRatio);
    }
    resize(size.expandedTo(minimumSize()));
    // Needed when the new size equals the old one, since resize then causes no repaint.
    update();
    return true;
}

void ImagePreview::setMenuType(int type)
{
    m_menuType = type;
}

void ImagePreview::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    if (m_pixmap.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize size = m_pixmap.size() / m_pixmap.devicePixelRatio();
    // Smaller pictures keep their size; larger ones shrink to fit.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    painter.drawPixmap(target, m_pixmap);
}

void ImagePreview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The base class ignores keys it does not use, so they can reach the parent widget.
    QWidget::keyPressEvent(event);
}
