#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

// A loading spinner drawn over its parent: rotating lines with an optional plain-text caption.
// centerOnParent keeps it centred on the parent; disableParentWhenSpinning disables the parent
// while it spins, so that nothing under it can be pressed twice.
class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingSpinnerWidget(QWidget *parent = nullptr, bool centerOnParent = true,
                                  bool disableParentWhenSpinning = true);
    ~WaitingSpinnerWidget() override;

    // The caption under the spinner; with wrap it may break into several lines.
    void setText(const QString &text, bool wrap = false);
    QString text() const;

    void setInnerRadius(int radius);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setBorderRaius(qreal radius);
    void setOpacity(qreal opacity);
    void setColor(const QColor &color);
    void setNumberOfLines(int lines);

    bool isSpinning() const;

public slots:
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateGeometryToParent();
    QSize spinnerSize() const;

    QTimer *m_timer = nullptr;
    QString m_text;
    bool m_wrap = false;
    bool m_centerOnParent = true;
    bool m_disableParentWhenSpinning = true;
    bool m_spinning = false;
    bool m_disabledParent = false;
    int m_innerRadius = 10;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_numberOfLines = 12;
    int m_currentLine = 0;
    qreal m_borderRadius = 2.0;
    qreal m_opacity = 1.0;
    QColor m_color = QColor(0x00, 0x92, 0x65);
};
