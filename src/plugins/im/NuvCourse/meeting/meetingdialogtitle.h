#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The title bar of the meeting dialogs: the title, a minimise and a close button.
class MeetingDialogTitle : public QWidget
{
    Q_OBJECT
public:
    explicit MeetingDialogTitle(QWidget *parent = nullptr);
    ~MeetingDialogTitle() override;

    static constexpr int kHeight = 44;

    void setTitle(const QString &title);
    QString title() const;
    QPushButton *minimizeButton() const { return m_minimizeButton; }
    QPushButton *closeButton() const { return m_closeButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_minimizeButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
