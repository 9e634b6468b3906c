#pragma once

#include <QString>
#include <QWidget>

class QFontMetrics;
class QLabel;
class QPushButton;

// The bar above the dated lesson list that invites the user to follow the service account: a
// line of text chosen by the server, a follow button and a close button. The follow button asks
// the host for its scan-to-follow popup; the close button asks the owner to remove the bar
// (singalClose). Every showing, follow and close is tracked.
class WeChatServerAccountTipWidget : public QWidget
{
    Q_OBJECT
public:
    enum {
        AvailableTextWidth = 516,
        ExtraWidth = 133, // everything of the bar beside the text
        BaseHeight = 32,
    };
    enum EnTrackAction { TrackExposure = 0, TrackAttentionTo = 1, TrackClose = 2 };

    explicit WeChatServerAccountTipWidget(QWidget *parent = nullptr);
    ~WeChatServerAccountTipWidget() override;

    // Stores the text and fits it into the label (plain text, elided beyond two lines); returns
    // the height to add to one line and puts the width the bar needs into width.
    int setContentText(const QString &text, int &width);
    // Stores the text and shows it unchanged; the next show or resize fits it.
    void setContentTextValue(const QString &text);
    QString contentText() const { return m_contentText; }

    void trackAttentionTo(int action);
    // The tracking event of both bar designs: "ServiceNumberFollowGguide" with the action
    // (exposure 0, follow 1, close otherwise) and the bar's text.
    static void sendAttentionToTrack(int action, const QString &leadText);
    // The close button's look, shared by both designs.
    static QString closeButtonStyleSheet();
    // The text elided at the right to twice the line width less 12 px, and shorter still when
    // wrapping at the line width would need a third line.
    static QString elidedToTwoLines(const QFontMetrics &metrics, const QString &text, int lineWidth);

    QLabel *textLabel() const { return m_textLabel; }
    QPushButton *attentionButton() const { return m_attentionButton; }
    QPushButton *closeButton() const { return m_closeButton; }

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

    QLabel *m_textLabel = nullptr;
    QPushButton *m_attentionButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QString m_contentText;
};
