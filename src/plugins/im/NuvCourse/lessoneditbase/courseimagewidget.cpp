/*
 * Shows a cover scaled to a fixed width and emits click() on a left press. Every picture goes
 * through setCoverPixmap, which stores only real covers, so m_cover survives a switch to the
 * default picture. The stored cover is the unscaled original.
 */
#include "courseimagewidget.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

const char kDefaultCover[] = ":/common/images/common/default_public_avatar.png";
constexpr int kCoverWidth = 30;

} // namespace

CourseImageWidget::CourseImageWidget(QWidget *parent)
    : QLabel(parent, Qt::WindowFlags())
{
    setStyleSheet(QStringLiteral("background-color: rgba(255,255,255,1);border-radius:3px;border:none;"));
    showDefaultCover();
    // The widget filters its own events, so eventFilter sees a press before the label handles it.
    installEventFilter(this);
}

CourseImageWidget::~CourseImageWidget() = default;

void CourseImageWidget::setCoverPixmap(const QPixmap &pixmap, bool isDefault)
{
    if (pixmap.isNull()) {
        // Loaded directly rather than through showDefaultCover, which would call back here without
        // end if the resource itself gave a null pixmap.
        setPixmap(QPixmap(QString::fromLatin1(kDefaultCover)).scaledToWidth(kCoverWidth, Qt::SmoothTransformation));
        return;
    }
    if (!isDefault)
        m_cover = pixmap;
    // The height follows the proportions: a cover of 60 by 80 is shown as 30 by 40.
    setPixmap(pixmap.scaledToWidth(kCoverWidth, Qt::SmoothTransformation));
}

void CourseImageWidget::showDefaultCover()
{
    setCoverPixmap(QPixmap(QString::fromLatin1(kDefaultCover)), true);
}

QPixmap CourseImageWidget::coverPixmap() const
{
    return m_cover;
}

bool CourseImageWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && isEnabled() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit click();
    }
    return QLabel::eventFilter(watched, event);
}
