#pragma once

#include <QPushButton>
#include <QString>

class CSvgRenderWidget;
class QLabel;

// A flat button with an SVG icon on the left and a text; the icon changes while the mouse is over
// the icon, and can show a progress line.
class CLeftIconWidget : public QPushButton
{
    Q_OBJECT
public:
    explicit CLeftIconWidget(QWidget *parent = nullptr);
    ~CLeftIconWidget() override;

    void setIcons(const QString &normalPath, const QString &hoverPath);
    // Also fixes the button's size to the text's width plus 28, by 22.
    void setText(const QString &text);
    void setShowProgress(bool show);
    void setProgress(int percentage);

signals:
    void clickedButton();

private slots:
    void onIconButtonEntered();
    void onIconButtonLeaved();

private:
    CSvgRenderWidget *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QString m_normalIconPath;
    QString m_hoverIconPath;
};
