#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Lets the user send a text (an address, a note) to one of their chats. The chat picker is not
// built yet: a share tells the user so and sends nothing; each text asked for is recorded
// (sharedTexts) so that the pages' tests read what they shared.
class ShareToChatTool : public QObject
{
    Q_OBJECT
public:
    static ShareToChatTool *instance();

    // False: nothing was sent (the picker is not built yet).
    bool shareText(const QString &text, QWidget *parent);

    QStringList sharedTexts() const { return m_sharedTexts; }
    void clearSharedTexts() { m_sharedTexts.clear(); }

signals:
    void signalShareRequested(const QString &text);

private:
    ShareToChatTool() = default;

    QStringList m_sharedTexts;
};
