#pragma once

#include <QLabel>

// A plain-text label that tells a left click on it (a press and a release inside) by clicked().
// A disabled label tells nothing.
class QCustomClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QCustomClickLabel(QWidget *parent = nullptr);
    explicit QCustomClickLabel(const QString &text, QWidget *parent = nullptr);
    ~QCustomClickLabel() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
