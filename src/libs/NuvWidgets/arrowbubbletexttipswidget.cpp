/*
 * Turns the button bubble into a text-only tip by hiding the inherited button, darkening the text
 * and reporting when the tip goes away. A caller that wants the width to suit the text calls
 * composedWidthForText first and passes the result to the constructor; geometry, painting and the
 * height fit stay with the base class.
 */
#include "arrowbubbletexttipswidget.h"

#include "NuvUtils/nuvutilswidgets.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The padding equals the base's default content margins, 10 left and 10 right. A text 200 wide
// gets a bubble of 220; one 300 wide gets 240 and wraps.
constexpr int WidthPadding = 20;
constexpr int WidestOneLine = 230;
constexpr int WidestBubble = 240;

// A light bubble without an outline would vanish on the white forms: it gets a faint one.
bool needsOutline(const QColor &background, int borderWidth, const QColor &borderColor)
{
    // Lightness runs from 0 to 255: #f5f5f5 gives 245 and gets the outline, #333333 gives 51 and
    // does not. A caller's own border, with both a width and a valid colour, is kept.
    return (borderWidth <= 0 || !borderColor.isValid()) && background.lightness() > 230;
}

} // namespace

ArrowBubbleTextTipsWidget::ArrowBubbleTextTipsWidget(QWidget *parent, int arrowWidth, int arrowHeight, int width,
                                                     int height, int radius, const QColor &background,
                                                     int arrowSide, int arrowOffset, int shadowWidth,
                                                     bool closable, int borderWidth, int contentSpacing,
                                                     const QColor &borderColor)
    : ArrowBubbleTextButtonWidget(parent, arrowWidth, arrowHeight, width, height, radius, background, arrowSide,
                                  arrowOffset, shadowWidth, closable,
                                  needsOutline(background, borderWidth, borderColor) ? 1 : borderWidth,
                                  contentSpacing,
                                  needsOutline(background, borderWidth, borderColor) ? QColor(0xe1, 0xe4, 0xeb)
                                                                                     : borderColor)
{
    // Hidden before any fit, since the base counts the height and spacing of a button that is not
    // hidden.
    getBottomDefaultBtn()->hide();
    setTextColor(QColor(0x33, 0x33, 0x33));
}

ArrowBubbleTextTipsWidget::~ArrowBubbleTextTipsWidget() = default;

int ArrowBubbleTextTipsWidget::composedWidthForText(const QString &text, const QFont &font)
{
    const int w = NuvUtils::calculateLineWidth(text, font);
    return w <= WidestOneLine ? w + WidthPadding : WidestBubble;
}

void ArrowBubbleTextTipsWidget::setTextColor(const QColor &color)
{
    m_textColor = color;
    // The base keeps its label private, so it is looked up as a child. The new sheet replaces the
    // base's white one, and name() drops any alpha of the colour.
    if (auto *label = findChild<QLabel *>())
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
}

void ArrowBubbleTextTipsWidget::hideEvent(QHideEvent *event)
{
    ArrowBubbleTextButtonWidget::hideEvent(event);
    // Also sent when a shown tip disappears because its parent is hidden.
    emit sigHidden();
}
