#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class FileDownloader;

// The client's file-transfer service. signalAddDownloadFile asks it to download an address to a
// local file; it downloads only addresses admitted with NuvNetworkAccessManager::addWhilteUrl,
// writes the file whole or not at all, and tells how each ended (signalDownloadFinished).
class FileTransferState : public QObject
{
    Q_OBJECT
public:
    static FileTransferState *instance();

    int runningCount() const { return m_running.size(); }

signals:
    // url, local path, then a file id, a size hint, a message id and a chat id (the last four are
    // for transfers of chats; empty and 0 for other downloads).
    void signalAddDownloadFile(const QString &url, const QString &localPath, const QString &fileId, int sizeHint,
                               const QString &messageId, const QString &chatId);
    // ok false: refused, failed, or the file could not be written; nothing is left at the path.
    void signalDownloadFinished(const QString &url, const QString &localPath, bool ok);

private:
    FileTransferState();
    void onAddDownloadFile(const QString &url, const QString &localPath);
    void finish(FileDownloader *downloader, bool ok);

    QHash<FileDownloader *, QString> m_running;
};
