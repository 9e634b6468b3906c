/*
 * Strips the button bubble down to its text and makes a parentless one a window of its own;
 * layout, painting and the height fit all come from the base class.
 */
#include "arrowbubbletextwidget.h"

#include <QPushButton>

ArrowBubbleTextWidget::ArrowBubbleTextWidget(QWidget *parent, int arrowWidth, int arrowHeight, int width,
                                             int height, int radius, const QColor &background, int arrowSide,
                                             int arrowOffset, int shadowWidth, bool closable, int borderWidth,
                                             int contentSpacing, const QColor &borderColor)
    : ArrowBubbleTextButtonWidget(parent, arrowWidth, arrowHeight, width, height, radius, background, arrowSide,
                                  arrowOffset, shadowWidth, closable, borderWidth, contentSpacing, borderColor)
{
    // Done in the constructor so that the first height fit already leaves out the button and the
    // spacing above it.
    getBottomDefaultBtn()->hide();
    // Without a parent it floats over the window that shows it: no frame, no task-bar entry.
    if (!parent)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

ArrowBubbleTextWidget::~ArrowBubbleTextWidget() = default;
