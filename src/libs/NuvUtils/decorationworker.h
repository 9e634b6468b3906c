#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

// Paints a frame picture behind a widget's own painting: the picture fills the widget, its
// margins hold the soft edge, and the widget paints its content inside them. The widget needs a
// translucent background for the edge to show; the worker lives as a child of the widget.
class DecorationWorker : public QObject
{
    Q_OBJECT
public:
    enum DecorationImage {
        // A dark rounded rectangle with a soft edge (menus and tips over a video).
        RoundRectImage = 0,
    };
    Q_ENUM(DecorationImage)

    DecorationWorker(QWidget *widget, DecorationImage image, const QMargins &margins);
    ~DecorationWorker() override;

    DecorationImage image() const;
    QMargins margins() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintDecoration();

    QWidget *m_widget = nullptr;
    DecorationImage m_image = RoundRectImage;
    QMargins m_margins;
};
