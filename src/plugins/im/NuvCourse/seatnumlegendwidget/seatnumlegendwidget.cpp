/*
 * Shows the seat-number help as a popup of fixed size beside an anchor point. The constructor sets
 * the window up and has SeatNumLegendSections fill it; showAt then computes a position with
 * seatNumLegendPosition and shows the window. Escape and touches outside the white frame hide it,
 * and onEnter closes it. Nothing here deletes it, so showAt can be called again.
 */
#include "seatnumlegendwidget.h"

#include "seatnumlegendsections.h"

#include "NuvTouchSupport/nuvtouch.h"
#include "NuvUtils/globalstyle.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

enum : int {
    LegendWidth = 505,
    LegendHeight = 601,
    AnchorBelowTop = 380,
};

} // namespace

// A 505x601 legend for the anchor (1900, 300) on a screen with 1920x1080 available starts out at
// (1900, -80). The right edge pulls x back to 1415, and the last step brings y to 0.
QPoint seatNumLegendPosition(const QPoint &anchor, const QSize &size)
{
    QPoint topLeft(anchor.x(), anchor.y() - AnchorBelowTop);
    QScreen *screen = QGuiApplication::screenAt(anchor);
    // screenAt() gives null for a point on no screen, for example in a gap between two monitors.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return topLeft;
    const QRect available = screen->availableGeometry();
    // Right and bottom first, so that a legend larger than the screen keeps its top-left corner on it.
    topLeft.setX(qMin(topLeft.x(), available.right() + 1 - size.width()));
    topLeft.setY(qMin(topLeft.y(), available.bottom() + 1 - size.height()));
    topLeft.setX(qMax(topLeft.x(), available.left()));
    topLeft.setY(qMax(topLeft.y(), available.top()));
    return topLeft;
}

SeatNumLegendWidget::SeatNumLegendWidget(QWidget *parent, bool touchEnabled)
    : QWidget(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Closing the legend does not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("SeatNumLegendWidget"));
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QWidget_QusetionBgImage"), false);
    setStyleSheet(SeatNumLegendSections::styleSheet());

    const SeatNumLegendSections::Language language = SeatNumLegendSections::currentLanguage();
    m_textWidth = language.textWidth;
    setFixedSize(LegendWidth, LegendHeight);
    m_contentMargins = SeatNumLegendSections::contentMargins();
    m_frameWidget = SeatNumLegendSections::buildFrame(this, this, language, true);

    if (touchEnabled) {
        // The connection outlives hiding, so onTouchPressed also gets presses made while the
        // legend is hidden and has to check for that. It ends with the widget, which is its
        // context object.
        connect(NuvTouch::instance(), &NuvTouch::mousePressed, this,
                [this](QWindow *, const QPoint &globalPos, bool) { onTouchPressed(globalPos); });
    }
}

SeatNumLegendWidget::~SeatNumLegendWidget() = default;

void SeatNumLegendWidget::showAt(const QPoint &anchor)
{
    move(seatNumLegendPosition(anchor, size()));
    show();
    raise();
}

void SeatNumLegendWidget::onEnter()
{
    close();
}

void SeatNumLegendWidget::onTouchPressed(const QPoint &globalPos)
{
    if (!isVisible())
        return;
    // The rim around the white frame counts as outside.
    if (!m_frameWidget->rect().contains(m_frameWidget->mapFromGlobal(globalPos)))
        hide();
}

bool SeatNumLegendWidget::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void SeatNumLegendWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
    QWidget::keyPressEvent(event);
}

void SeatNumLegendWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(&painter, this);
    QWidget::paintEvent(event);
}

void SeatNumLegendWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void SeatNumLegendWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
