#pragma once

#include <QLabel>

class QShowEvent;
class QWidget;

// The hint that Esc leaves full screen: on its first showing it stays opaque for three seconds,
// fades out over two and hides. It lets mouse clicks through to the widgets below.
class FullScreenNotification : public QLabel
{
    Q_OBJECT

public:
    explicit FullScreenNotification(QWidget *parent);

signals:
    // The label became visible for the first time.
    void shown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_wasVisible = false;
};
