#pragma once

#include "arrowbubbletextbuttonwidget.h"

// The bubble of a tip: the kit's arrow bubble with its wrapped plain text and no button. The
// width is fixed when the bubble is made (composedWidthForText gives the kit's rule); a later
// text keeps it and only the height follows the text.
class ArrowBubbleTextTipsWidget : public ArrowBubbleTextButtonWidget
{
    Q_OBJECT
public:
    // The values as for ArrowBubbleTextButtonWidget.
    ArrowBubbleTextTipsWidget(QWidget *parent, int arrowWidth, int arrowHeight, int width, int height,
                              int radius, const QColor &background, int arrowSide, int arrowOffset,
                              int shadowWidth, bool closable, int borderWidth, int contentSpacing,
                              const QColor &borderColor = QColor());
    ~ArrowBubbleTextTipsWidget() override;

    // A bubble for a one-line text of width w (in the font): w + 20 up to 230, else 240.
    static int composedWidthForText(const QString &text, const QFont &font);

    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }

signals:
    // The bubble was hidden or closed.
    void sigHidden();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_textColor;
};
