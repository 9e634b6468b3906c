#include "arrowbubbletextwidget.h"

#include <QPushButton>

ArrowBubbleTextWidget::ArrowBubbleTextWidget(QWidget *parent, int arrowWidth, int arrowHeight, int width,
                                             int height, int radius, const QColor &background, int arrowSide,
                                             int arrowOffset, int shadowWidth, bool closable, int borderWidth,
                                             int contentSpacing, const QColor &borderColor)
    : ArrowBubbleTextButtonWidget(parent, arrowWidth, arrowHeight, width, height, radius, background, arrowSide,
                                  arrowOffset, shadowWidth, closable, borderWidth, contentSpacing, borderColor)
{
    getBottomDefaultBtn()->hide();
}

ArrowBubbleTextWidget::~ArrowBubbleTextWidget() = default;
