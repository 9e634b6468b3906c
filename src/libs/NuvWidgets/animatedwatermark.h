#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QTimer;

// The viewer's id and name drifting over a widget (a video, say), so that a recording of the
// screen shows who watched. It covers its parent, follows its size, lets the mouse through and
// bounces off the edges as it moves.
class AnimatedWaterMark : public QWidget
{
    Q_OBJECT
public:
    // The text is the signed-in user's id and nickname, as the core engine knows them.
    explicit AnimatedWaterMark(QWidget *parent);
    ~AnimatedWaterMark() override;

    QString text() const { return m_text; }
    // The top-left corner of the text, in the widget's coordinates.
    QPoint textPosition() const { return m_position; }
    // One step of the drift (the timer's work).
    void step();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QSize textSize() const;

    QTimer *m_timer = nullptr;
    QString m_text;
    QPoint m_position;
    QPoint m_velocity;
};
