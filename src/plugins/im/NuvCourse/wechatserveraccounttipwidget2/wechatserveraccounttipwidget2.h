#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class WeChatServerAccountTipIconWidget2;

// The second design of the service-account bar, with an icon, for the learning-management course
// tab. The owner sets the text with setContentTextValue; the bar fits it to its own width on show
// and resize.
class WeChatServerAccountTipWidget2 : public QWidget
{
    Q_OBJECT
public:
    enum {
        ReservedWidth = 176, // everything of the bar beside the text
        BaseHeight = 46,
    };

    explicit WeChatServerAccountTipWidget2(QWidget *parent = nullptr);
    ~WeChatServerAccountTipWidget2() override;

    // Fits the stored text into the label; returns the height to add to one line.
    int setContentText(const QString &text);
    void setContentTextValue(const QString &text);
    QString contentText() const { return m_contentText; }

    void trackAttentionTo(int action);

    QLabel *textLabel() const { return m_textLabel; }
    QPushButton *attentionButton() const { return m_attentionButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    WeChatServerAccountTipIconWidget2 *iconWidget() const { return m_iconWidget; }

signals:
    void singalClose();
    void signalAttentionTo();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onClickedAttentionTo();
    void onClickedClose();

private:
    void fitToText();

    WeChatServerAccountTipIconWidget2 *m_iconWidget = nullptr;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_attentionButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QString m_contentText;
};
