/*
 * Stacks an optional title bar and one centre widget in a frameless top-level window and can show
 * it centred. The bar is inserted at index 0 and the content appended, so their order holds
 * whichever is set first. A replaced bar is deleted, while a replaced centre widget is only taken
 * out of the layout.
 */
#include "nuvcustomnormalwindow.h"

#include "NuvUtils/globalstyle.h"
#include "icustomedtitlebar.h"
#include "nuvmodal.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

NuvCustomNormalWindow::NuvCustomNormalWindow(QWidget *parent, ICustomedTitleBar *titleBar, int titleBarHeight,
                                             bool resizable)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_titleBarHeight(titleBarHeight)
    , m_resizable(resizable)
{
    setAttribute(Qt::WA_StyledBackground, true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setTitleBar(titleBar);
}

NuvCustomNormalWindow::~NuvCustomNormalWindow() = default;

void NuvCustomNormalWindow::setTitleBar(ICustomedTitleBar *titleBar)
{
    if (m_titleBar == titleBar)
        return;
    if (m_titleBar) {
        m_layout->removeWidget(m_titleBar);
        m_titleBar->deleteLater();
    }
    m_titleBar = titleBar;
    if (!titleBar)
        return;
    // A height of zero or less leaves the bar its own height.
    if (m_titleBarHeight > 0)
        titleBar->setFixedHeight(m_titleBarHeight);
    m_layout->insertWidget(0, titleBar);
}

ICustomedTitleBar *NuvCustomNormalWindow::titleBar() const
{
    return m_titleBar;
}

void NuvCustomNormalWindow::setCenterWidget(QWidget *widget)
{
    if (m_centerWidget == widget)
        return;
    if (m_centerWidget)
        m_layout->removeWidget(m_centerWidget);
    m_centerWidget = widget;
    if (!widget)
        return;
    m_layout->addWidget(widget, 1);
    widget->show();
}

QWidget *NuvCustomNormalWindow::centerWidget() const
{
    return m_centerWidget;
}

bool NuvCustomNormalWindow::isResizable() const
{
    return m_resizable;
}

void NuvCustomNormalWindow::moveToParentCenterAndShow(const QSize &size)
{
    if (size.isValid())
        resize(size);
    // The parent's whole window counts, not just the parent widget; without a parent the primary
    // screen's available area is used.
    QRect area;
    if (QWidget *parent = parentWidget())
        area = parent->window()->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        // For a parent window of 800 x 600 at (100, 100) and a size of 400 x 200, the top left
        // corner comes out at (300, 300).
        QRect geometry(QPoint(0, 0), this->size());
        geometry.moveCenter(area.center());
        move(geometry.topLeft());
    }
    NuvModal::show(this);
    raise();
    activateWindow();
}

void NuvCustomNormalWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(&painter, this);
    QWidget::paintEvent(event);
}
