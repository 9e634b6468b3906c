/*
 * Paints one SVG image over the widget's whole rectangle: setImage stores the path and requests a
 * repaint, and each paint loads the file again and draws it.
 */
#include "wechatserveraccounttipiconwidget2.h"

#include <QPainter>
#include <QSvgRenderer>

WeChatServerAccountTipIconWidget2::WeChatServerAccountTipIconWidget2(QWidget *parent)
    : QWidget(parent)
{
}

WeChatServerAccountTipIconWidget2::~WeChatServerAccountTipIconWidget2() = default;

void WeChatServerAccountTipIconWidget2::setImage(const QString &path)
{
    m_imagePath = path;
    update();
}

void WeChatServerAccountTipIconWidget2::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_imagePath.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QSvgRenderer renderer(m_imagePath);
    // The target is rect(), so the drawing is scaled to whatever size the owner gives the widget.
    renderer.render(&painter, QRectF(rect()));
}
