#pragma once

#include <QPushButton>

// A flat button that shows its text followed by an icon on its right (an "Expand ⌄" button).
// The text and the icon's path can be read back, so a caller can swap them by state.
class IconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit IconButton(QWidget *parent = nullptr);
    IconButton(const QString &text, const QString &iconPath, QWidget *parent = nullptr);
    ~IconButton() override;

    void setButtonText(const QString &text);
    QString buttonText() const;
    // An icon from a resource or file path; an empty path shows no icon.
    void setIcon(const QString &iconPath);
    using QPushButton::setIcon;
    QString iconPath() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconPath;
};
