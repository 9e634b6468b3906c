/*
 * Setting a path only stores it and schedules a repaint; each paint event with a path set then
 * loads and parses the SVG again.
 */
#include "wechatserveraccounttipiconwidget.h"

#include <QPainter>
#include <QSvgRenderer>

WeChatServerAccountTipIconWidget::WeChatServerAccountTipIconWidget(QWidget *parent)
    : QWidget(parent)
{
}

WeChatServerAccountTipIconWidget::~WeChatServerAccountTipIconWidget() = default;

void WeChatServerAccountTipIconWidget::setImage(const QString &path)
{
    m_imagePath = path;
    update();
}

void WeChatServerAccountTipIconWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_imagePath.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QSvgRenderer renderer(m_imagePath);
    // The drawing is stretched to the widget's rectangle, so its proportions follow the widget's.
    renderer.render(&painter, QRectF(rect()));
}
