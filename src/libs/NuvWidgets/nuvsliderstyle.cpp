#include "nuvsliderstyle.h"

NuvSliderStyle::NuvSliderStyle(QObject *parent)
    : QProxyStyle()
{
    // QProxyStyle takes a parent through setParent only; the base style stays the application's.
    setParent(parent);
}

NuvSliderStyle::~NuvSliderStyle() = default;

int NuvSliderStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton | Qt::MiddleButton;
    if (hint == QStyle::SH_Slider_PageSetButtons)
        return Qt::NoButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
