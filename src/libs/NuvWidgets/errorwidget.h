#pragma once

#include <QWidget>

class QLabel;

// The page a view shows in place of its content when that content failed: an icon over a
// plain-text hint, centred in the size the view gives it. Theme 0 is the dark look of the video
// area, theme 1 the light look of ordinary pages.
class ErrorWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int theme READ theme WRITE setTheme)
public:
    explicit ErrorWidget(QWidget *parent = nullptr);
    ~ErrorWidget() override;

    int theme() const;
    void setTheme(int theme);

    // Shows the hint (plain text) and takes the size, so that the hint sits in the middle of it.
    void setErrorHint(const QString &text, const QSize &size);
    QString errorHint() const;

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    int m_theme = 0;
};
