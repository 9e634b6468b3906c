#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

class NuvNetworkResult;

// Downloads one address (an HTTP GET) through the HTTP layer and keeps the bytes; signals come on
// the thread that owns it. Emits finished when the whole body has arrived with a 2xx status, error
// (the network error of NuvNetworkResult, or the HTTP status for an error status Qt lets pass,
// and a text) for every other outcome; exactly one of the two per download. The layer's limits
// hold: a transfer without a byte moving for NuvNetworkUtil::timeoutMs() fails, and a body past
// NuvNetworkUtil::maxReplyBytes() (once inflated) fails with NuvNetworkResult::ReplyTooLargeError.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    FileDownloader(const QUrl &url, QObject *parent = nullptr);
    ~FileDownloader() override;

    QUrl url() const { return m_url; }
    // Starts the download; a second call while one runs does nothing. A downloader that goes
    // while it runs aborts it.
    void download(QNetworkRequest::CacheLoadControl cacheControl = QNetworkRequest::PreferNetwork);
    QByteArray downloadedData() const { return m_data; }

signals:
    void finished();
    void error(int code, const QString &message);

private:
    void onReplyFinished(const NuvNetworkResult &result);

    QUrl m_url;
    bool m_running = false;
    QByteArray m_data;
};
