#include "sharetochattool.h"

#include "NuvWidgets/simplemessagepopup.h"

#include <QApplication>
#include <QClipboard>
#include <QLoggingCategory>
#include <QWidget>

namespace {
Q_LOGGING_CATEGORY(shareLog, "nuv.common", QtWarningMsg)
}

ShareToChatTool *ShareToChatTool::instance()
{
    static ShareToChatTool *tool = new ShareToChatTool;
    return tool;
}

bool ShareToChatTool::shareText(const QString &text, QWidget *parent)
{
    m_sharedTexts.append(text);
    emit signalShareRequested(text);
    // The chats belong to the client's messaging, which this program does not have: the text goes
    // to the clipboard for the user to paste wherever they chat. It is not logged: it may be a
    // private address.
    QApplication::clipboard()->setText(text);
    qCInfo(shareLog) << "share to chat: no chat to send to, the text is on the clipboard";
    if (parent)
        SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_ShareToChat_CopiedInstead"), parent, 0);
    return false;
}
