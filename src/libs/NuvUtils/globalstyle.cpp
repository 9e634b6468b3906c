/*
 * Applies looks to widgets through Qt's own properties, fonts and style calls. The single shared
 * object holds no state: what is applied is stored in the widget itself, and null widgets are
 * ignored.
 */
#include "globalstyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

GlobalStyle *GlobalStyle::getInstance()
{
    static GlobalStyle instance;
    return &instance;
}

const char *GlobalStyle::styleNameProperty()
{
    return "globalStyleName";
}

void GlobalStyle::applyCurrentStyle(QWidget *widget, const QString &styleName, bool repolishNow)
{
    if (!widget)
        return;
    widget->setProperty(styleNameProperty(), styleName);
    if (repolishNow) {
        // Property selectors are matched when a widget is polished, so without this pair a widget
        // already shown would keep its old look.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

void GlobalStyle::applyCurrentFontSize(QWidget *widget, int pixelSize, QFont::Weight weight)
{
    // The cast selects the int overload; without it this function would call itself.
    applyCurrentFontSize(widget, pixelSize, static_cast<int>(weight));
}

void GlobalStyle::applyCurrentFontSize(QWidget *widget, int pixelSize, int weight)
{
    if (!widget || pixelSize <= 0)
        return;
    // Starting from the widget's current font keeps its family and slant; only size and weight
    // change.
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    widget->setFont(font);
}

void GlobalStyle::applyWidgetPainter(QPainter *painter, QWidget *widget)
{
    if (!painter || !widget)
        return;
    // A plain QWidget subclass that paints itself does not get its style sheet background drawn;
    // this primitive draws it from the widget's current state.
    QStyleOption option;
    option.initFrom(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, painter, widget);
}

void GlobalStyle::applyWidgetPainter(QPainter &painter, QWidget *widget)
{
    applyWidgetPainter(&painter, widget);
}

void GlobalStyle::disableOsFocusEffect(QWidget *widget)
{
    if (widget)
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void GlobalStyle::applyPushButtonAutoCalcSize(QPushButton *button)
{
    if (!button)
        return;
    // Side padding of the kit's text buttons, in pixels on each side.
    const int padding = 16;
    const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
    // A text 50 pixels wide asks for 50 + 32 = 82. The result depends on the font and text of this
    // moment, so set both first.
    button->setMinimumWidth(qMax(button->minimumWidth(), textWidth + 2 * padding));
}
