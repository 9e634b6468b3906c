/*
 * Builds a translucent frame whose own paintEvent draws only a shadow, while a nested panel, inset
 * by ShadowWidth on each side, draws the white rounded body. The constructor makes the panel and
 * its inner layout once; setCenterWidget then swaps the one content widget inside that layout.
 * Showing and hiding are reported by signal after the base class has handled the event.
 */
#include "nuvclustomnormalwidget.h"

#include "NuvUtils/globalstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The shadow drawn around the centre panel.
constexpr int ShadowWidth = 4;

class CenterPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Q_UNUSED(event)
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0xe5, 0xe5, 0xe5));
        painter.setBrush(Qt::white);
        // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp
        // under antialiasing and isn't cut off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // A style sheet given to the panel draws over the default look.
        GlobalStyle::getInstance()->applyWidgetPainter(painter, this);
    }
};

} // namespace

NuvClustomNormalWidget::NuvClustomNormalWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(ShadowWidth, ShadowWidth, ShadowWidth, ShadowWidth);
    root->setSpacing(0);
    m_centerMain = new CenterPanel(this);
    m_centerMain->setObjectName(QStringLiteral("centerMainWidget"));
    m_centerMain->setAttribute(Qt::WA_StyledBackground);
    root->addWidget(m_centerMain);
    m_centerLayout = new QVBoxLayout(m_centerMain);
    m_centerLayout->setContentsMargins(0, 0, 0, 0);
    m_centerLayout->setSpacing(0);
}

NuvClustomNormalWidget::~NuvClustomNormalWidget() = default;

void NuvClustomNormalWidget::setCurrentFixSize(int width, int height)
{
    m_fixSize = QSize(width, height);
    setFixedSize(m_fixSize);
}

QSize NuvClustomNormalWidget::currentFixSize() const
{
    return m_fixSize;
}

void NuvClustomNormalWidget::setCenterWidget(QWidget *widget)
{
    if (m_center == widget)
        return;
    // The former widget is deleted only once control is back in the event loop, so a call made
    // from one of its own handlers doesn't destroy it while it runs.
    if (m_center) {
        m_centerLayout->removeWidget(m_center);
        m_center->deleteLater();
    }
    m_center = widget;
    if (widget) {
        // Reparenting hides a widget, hence the show() below.
        widget->setParent(m_centerMain);
        m_centerLayout->addWidget(widget);
        widget->show();
    }
}

QWidget *NuvClustomNormalWidget::centerWidget() const
{
    return m_center;
}

QWidget *NuvClustomNormalWidget::centerMainWidget() const
{
    return m_centerMain;
}

void NuvClustomNormalWidget::customShadowStyleName(const QString &styleName, bool repolishNow)
{
    GlobalStyle::getInstance()->applyCurrentStyle(this, styleName, repolishNow);
}

void NuvClustomNormalWidget::customCenterMainWidgetStyleName(const QString &styleName, bool repolishNow)
{
    GlobalStyle::getInstance()->applyCurrentStyle(m_centerMain, styleName, repolishNow);
}

void NuvClustomNormalWidget::customCenterMainWidgetContentMargin(int left, int top, int right, int bottom)
{
    m_centerLayout->setContentsMargins(left, top, right, bottom);
}

QMargins NuvClustomNormalWidget::centerMainWidgetContentMargins() const
{
    return m_centerLayout->contentsMargins();
}

void NuvClustomNormalWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow: rings of falling alpha around the panel.
    for (int i = 0; i < ShadowWidth; ++i) {
        // Each pass fills a smaller rectangle over the last: i = 0 to 3 gives alpha 6, 10, 14, 18
        // and radius 10, 9, 8, 7, so the darkness adds up towards the panel. The extra 1 at top
        // and bottom shifts the shadow one pixel down.
        painter.setBrush(QColor(0, 0, 0, 6 + 4 * i));
        painter.drawRoundedRect(QRectF(rect()).adjusted(i, i + 1, -i, -i + 1), 6 + ShadowWidth - i,
                                6 + ShadowWidth - i);
    }
}

void NuvClustomNormalWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit sigVisibleChanged(true);
}

void NuvClustomNormalWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit sigVisibleChanged(false);
}
