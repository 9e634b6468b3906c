#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads one address (an HTTP GET) on the thread that owns it and keeps the bytes. Emits
// finished when the whole body has arrived with a 2xx status, error (the QNetworkReply error, or
// the HTTP status for an error status, and a text) for every other outcome; exactly one of the
// two per download. A transfer without a byte moving for NuvNetworkUtil::timeoutMs() fails.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    FileDownloader(const QUrl &url, QObject *parent = nullptr);
    ~FileDownloader() override;

    QUrl url() const { return m_url; }
    // Starts the download; a second call while one runs does nothing.
    void download(QNetworkRequest::CacheLoadControl cacheControl = QNetworkRequest::PreferNetwork);
    QByteArray downloadedData() const { return m_data; }

signals:
    void finished();
    void error(int code, const QString &message);

private:
    void onReplyFinished();

    QUrl m_url;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
};
