/*
 * Runs one GET at a time through NuvNetworkTask and turns its result into stored bytes and one
 * signal. download() raises m_running and empties m_data; the task's callback leads to
 * onReplyFinished(), which lowers the flag and then emits.
 */
#include "filedownloader.h"

#include "nuvnetworkresult.h"
#include "nuvnetworktask.h"

#include <QPointer>

FileDownloader::FileDownloader(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

FileDownloader::~FileDownloader() = default;

void FileDownloader::download(QNetworkRequest::CacheLoadControl cacheControl)
{
    if (m_running)
        return;
    m_running = true;
    m_data.clear();
    NuvNetworkTask task = NuvNetworkTask::get(m_url);
    task.setFollowRedirects(true);
    task.setCacheLoadControl(cacheControl);
    // Guarded by this object: the request goes with it.
    task.run(QPointer<FileDownloader>(this), [this](NuvNetworkTask::ResultPtr result) {
        onReplyFinished(*result);
    });
}

void FileDownloader::onReplyFinished(const NuvNetworkResult &result)
{
    // Lowered before either signal goes out, so a connected slot can call download() again at
    // once.
    m_running = false;
    if (!result.networkSuccess()) {
        emit error(result.qtNetworkError(), result.qtErrorString());
        return;
    }
    const int status = result.httpStatusCode();
    // A 404 ends here with 404 as the error code, and m_data stays empty.
    if (status < 200 || status > 299) {
        emit error(status, QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    m_data = result.rawData();
    emit finished();
}
