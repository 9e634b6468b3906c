#pragma once

#include "icustomedtitlebar.h"

#include <QMap>

class QLabel;
class QPushButton;

// The kit's title bar: a plain-text title on the left and, on the right, the buttons whose bit is
// set in the button mask (bit n for button n of ICustomedTitleBar::EnTitleButton).
class TitleBarView : public ICustomedTitleBar
{
    Q_OBJECT
public:
    TitleBarView(QWidget *parent = nullptr, int leftMargin = 24, int fontPixelSize = 16, int buttonMask = 0xfffff);
    ~TitleBarView() override;

    void setTitleText(const QString &text) override;
    QString titleText() const override;
    void setSize(int button, int width, int height) override;
    void setVisibility(int button, bool visible) override;

    // The push button of a number, or null when the bar has none.
    QPushButton *titleButton(int button) const;

private:
    QLabel *m_title = nullptr;
    QMap<int, QPushButton *> m_buttons;
};
