#pragma once

#include <QPushButton>

class CSvgRenderWidget;
class QLabel;

// A 120 by 30 push button whose face is a 14 by 14 SVG icon and a text, centred together.
class CInterButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CInterButton(QWidget *parent = nullptr);
    ~CInterButton() override;

    void setSvgIcon(const QString &path);
    // Sets the inner label's text; the push button's own text stays empty.
    void setText(const QString &text);

private:
    CSvgRenderWidget *m_icon = nullptr;
    QLabel *m_text = nullptr;
};
