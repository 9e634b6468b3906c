#pragma once

#include <QFont>
#include <QString>

class QPainter;
class QPushButton;
class QWidget;

// The application's look by name. A widget given a style name carries it in the dynamic property
// "globalStyleName", which the application's style sheet selects on
// (QLabel[globalStyleName="QLabel_IMMainStyle_Title2"] { ... }) and tests can read back.
class GlobalStyle
{
public:
    static GlobalStyle *getInstance();

    // The property that holds the style name of a widget.
    static const char *styleNameProperty();

    // Gives the widget the named look. With repolishNow the style is applied again at once, so that
    // a widget that is already shown changes its look; otherwise it takes effect when it is polished.
    void applyCurrentStyle(QWidget *widget, const QString &styleName, bool repolishNow = false);
    // Sets the font of the widget to the pixel size and weight.
    void applyCurrentFontSize(QWidget *widget, int pixelSize, QFont::Weight weight = QFont::Normal);
    void applyCurrentFontSize(QWidget *widget, int pixelSize, int weight);
    // Paints the styled background of a plain widget (call it first in its paintEvent).
    void applyWidgetPainter(QPainter *painter, QWidget *widget);
    void applyWidgetPainter(QPainter &painter, QWidget *widget);
    // No focus rectangle drawn by the operating system's style around the widget.
    void disableOsFocusEffect(QWidget *widget);
    // Widens the button so that its whole text shows in its font, with the kit's side padding;
    // it never becomes narrower than its minimum width.
    void applyPushButtonAutoCalcSize(QPushButton *button);

private:
    GlobalStyle() = default;
};
