/*
 * Turns download requests that arrive as a signal on one shared object into files on disk. Each
 * admitted request gets its own FileDownloader, and its target path waits in m_running until
 * finish() takes it out, saves the bytes and reports the outcome.
 */
#include "filetransferstate.h"

#include "filedownloader.h"
#include "nuvnetworkaccessmanager.h"
#include "nuvutilslog.h"

#include <QSaveFile>
#include <QUrl>

FileTransferState *FileTransferState::instance()
{
    // Created on first use and not deleted at exit, so static destruction does not touch it.
    static FileTransferState *state = new FileTransferState;
    return state;
}

FileTransferState::FileTransferState()
{
    connect(this, &FileTransferState::signalAddDownloadFile, this,
            [this](const QString &url, const QString &localPath) { onAddDownloadFile(url, localPath); });
}

void FileTransferState::onAddDownloadFile(const QString &url, const QString &localPath)
{
    const QUrl address(url);
    if (localPath.isEmpty() || !NuvNetworkAccessManager::isWhiteUrl(address)) {
        qCInfo(nuvUtilsLog) << "file transfer: refused an address that was not admitted";
        emit signalDownloadFinished(url, localPath, false);
        return;
    }
    auto *downloader = new FileDownloader(address, this);
    // Stored before download() starts, so finish() finds the path however early the downloader
    // reports.
    m_running.insert(downloader, localPath);
    connect(downloader, &FileDownloader::finished, this, [this, downloader] { finish(downloader, true); });
    connect(downloader, &FileDownloader::error, this, [this, downloader] { finish(downloader, false); });
    downloader->download();
}

void FileTransferState::finish(FileDownloader *downloader, bool ok)
{
    const QString localPath = m_running.take(downloader);
    const QString url = downloader->url().toString();
    if (ok) {
        // QSaveFile writes to a temporary file and renames it in commit(), so a failed write
        // leaves an older file at the path as it was.
        QSaveFile file(localPath);
        ok = file.open(QIODevice::WriteOnly) && file.write(downloader->downloadedData()) >= 0 && file.commit();
    }
    qCInfo(nuvUtilsLog) << "file transfer: download" << (ok ? "saved" : "failed");
    // This runs inside the downloader's own signal, so a direct delete would destroy the sender
    // while it is still emitting.
    downloader->deleteLater();
    emit signalDownloadFinished(url, localPath, ok);
}
