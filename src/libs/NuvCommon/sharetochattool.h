#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Lets the user send a text (an address, a note) to one of their chats. The chats are the client's
// messaging, which this program does not have: a share puts the text on the clipboard, tells the
// user to paste it into a chat, and answers false (nothing was sent). Each text asked for is kept
// (sharedTexts) so that the pages' tests read what they shared.
class ShareToChatTool : public QObject
{
    Q_OBJECT
public:
    static ShareToChatTool *instance();

    // False: nothing was sent to a chat (the text is on the clipboard).
    bool shareText(const QString &text, QWidget *parent);

    QStringList sharedTexts() const { return m_sharedTexts; }
    void clearSharedTexts() { m_sharedTexts.clear(); }

signals:
    void signalShareRequested(const QString &text);

private:
    ShareToChatTool() = default;

    QStringList m_sharedTexts;
};
