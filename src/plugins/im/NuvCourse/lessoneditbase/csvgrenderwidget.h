#pragma once

#include <QWidget>

class QSvgRenderer;

// Draws an SVG scaled to the whole widget, optionally with a thin progress line along the bottom
// whose colour follows the mouse.
class CSvgRenderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSvgRenderWidget(QWidget *parent = nullptr);
    ~CSvgRenderWidget() override;

    // Does not repaint by itself; the new picture shows at the next paint.
    bool load(const QString &path);
    void setShowProgress(bool show);
    // A percentage; not clamped.
    void setProgress(int percentage);

signals:
    void signalCilcked();
    void signalMouseEntered();
    void signalMouseLeaved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_renderer = nullptr;
    int m_progress = 0;
    bool m_showProgress = false;
    bool m_hovered = false;
};
