#include "filedownloader.h"

#include "nuvnetworkutil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

FileDownloader::FileDownloader(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

FileDownloader::~FileDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void FileDownloader::download(QNetworkRequest::CacheLoadControl cacheControl)
{
    if (m_reply)
        return;
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheControl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(NuvNetworkUtil::timeoutMs());
    m_data.clear();
    m_reply = m_manager->get(request);
    connect(m_reply.data(), &QNetworkReply::finished, this, &FileDownloader::onReplyFinished);
}

void FileDownloader::onReplyFinished()
{
    QNetworkReply *reply = m_reply.data();
    m_reply.clear();
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        emit error(reply->error(), reply->errorString());
        return;
    }
    if (status < 200 || status > 299) {
        emit error(status, QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    m_data = reply->readAll();
    emit finished();
}
