#pragma once

#include <QProxyStyle>

// The style of the kit's sliders: a press on the groove moves the handle there at once (instead
// of stepping a page), so a progress bar seeks to where the user pressed. One object may serve
// several sliders; it does not own them.
class NuvSliderStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit NuvSliderStyle(QObject *parent = nullptr);
    ~NuvSliderStyle() override;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
