#pragma once

#include "arrowbubbletextbuttonwidget.h"

// The kit's arrow bubble with its wrapped plain text only: no button, so the height that
// adjustHeightByTxtLabelContent fixes is the text's and the margins'. Made without a parent it is
// a frameless tool window, placed by its caller in global coordinates.
class ArrowBubbleTextWidget : public ArrowBubbleTextButtonWidget
{
    Q_OBJECT
public:
    // The values as for ArrowBubbleTextButtonWidget.
    ArrowBubbleTextWidget(QWidget *parent, int arrowWidth, int arrowHeight, int width, int height, int radius,
                          const QColor &background, int arrowSide, int arrowOffset, int shadowWidth,
                          bool closable, int borderWidth, int contentSpacing,
                          const QColor &borderColor = QColor());
    ~ArrowBubbleTextWidget() override;
};
