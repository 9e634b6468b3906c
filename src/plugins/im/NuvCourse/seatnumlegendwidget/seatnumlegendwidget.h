#pragma once

#include <QMargins>
#include <QWidget>

class QEvent;
class QKeyEvent;
class QPaintEvent;
class QPoint;
class QResizeEvent;
class QShowEvent;

// The seat-number help of the first-generation form: a frameless popup of three sections of text
// and pictures beside the field's question mark; a press outside it (or a touch outside its white
// frame) closes it. It reads and sends nothing.
class SeatNumLegendWidget : public QWidget
{
    Q_OBJECT
public:
    SeatNumLegendWidget(QWidget *parent, bool touchEnabled);
    ~SeatNumLegendWidget() override;

    // Top-left corner at (anchor x, anchor y - 380), kept on the anchor's screen.
    void showAt(const QPoint &anchor);

    QWidget *frameWidget() const { return m_frameWidget; }

signals:
    void clickBtnConnect();

public slots:
    void onEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onTouchPressed(const QPoint &globalPos);

    QWidget *m_frameWidget = nullptr;
    QMargins m_contentMargins;
    int m_textWidth = 0;
};

// Where a legend of the size goes for the anchor: 380 px above it, moved into the available
// geometry of the anchor's screen so that no part is off screen.
QPoint seatNumLegendPosition(const QPoint &anchor, const QSize &size);
