#include "sharetochattool.h"

#include "NuvWidgets/simplemessagepopup.h"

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
    // The text is not logged: it may be a private address.
    qCInfo(shareLog) << "share to chat: the chat picker is not available, nothing sent";
    if (parent)
        SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_ShareToChat_NotAvailable"), parent, 0);
    return false;
}
