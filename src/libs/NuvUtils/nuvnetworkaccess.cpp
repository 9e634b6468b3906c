#include "nuvnetworkaccess.h"

#include "nuvnetworkresult.h"
#include "uploadbytearrayparam.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace {

QMutex g_mutex;
NuvNetworkAccess *g_access = nullptr;
QThread *g_thread = nullptr;
bool g_shutDown = false;

// Values in a Content-Disposition header: quotes and line breaks are escaped as browsers do, so
// that a name cannot end the header or add one.
QByteArray dispositionValue(const QString &value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

QByteArray headerValue(const QString &value)
{
    QByteArray out = value.toUtf8();
    out.replace('\r', ' ');
    out.replace('\n', ' ');
    return out;
}

QHttpMultiPart *buildMultipart(const NuvNetworkRequestPod &request)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : request.formFields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=\"" + dispositionValue(field.first) + '"');
        part.setBody(field.second.toUtf8());
        multi->append(part);
    }
    if (request.filePart) {
        const UploadByteArrayParam &file = *request.filePart;
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=\"" + dispositionValue(file.partName())
                              + "\"; filename=\"" + dispositionValue(file.fileName()) + '"');
        if (!file.contentType().isEmpty())
            part.setRawHeader("Content-Type", headerValue(file.contentType()));
        part.setBody(file.resource());
        multi->append(part);
    }
    return multi;
}

std::shared_ptr<NuvNetworkResult> canceledResult()
{
    return std::make_shared<NuvNetworkResult>(QNetworkReply::OperationCanceledError,
                                              QStringLiteral("The network layer has shut down"),
                                              0, QByteArray());
}

} // namespace

void NuvNetworkAccess::post(const NuvNetworkRequestPod &request, Completion completion)
{
    QMutexLocker locker(&g_mutex);
    if (g_shutDown || !QCoreApplication::instance()) {
        locker.unlock();
        completion(canceledResult());
        return;
    }
    if (!g_access) {
        g_thread = new QThread;
        g_thread->setObjectName(QStringLiteral("NuvNetwork"));
        g_access = new NuvNetworkAccess;
        g_access->moveToThread(g_thread);
        g_thread->start();
        qAddPostRoutine(&NuvNetworkAccess::shutdown);
    }
    NuvNetworkAccess *access = g_access;
    QMetaObject::invokeMethod(
        access, [access, request, completion]() { access->start(request, completion); },
        Qt::QueuedConnection);
}

QString NuvNetworkAccess::loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

void NuvNetworkAccess::shutdown()
{
    QMutexLocker locker(&g_mutex);
    g_shutDown = true;
    NuvNetworkAccess *access = g_access;
    QThread *thread = g_thread;
    g_access = nullptr;
    g_thread = nullptr;
    locker.unlock();
    if (!access)
        return;
    // Requests still under way at exit are dropped: no event loop is left to hand them to.
    QMetaObject::invokeMethod(
        access,
        [access]() {
            if (access->m_manager) {
                for (QNetworkReply *reply : access->m_manager->findChildren<QNetworkReply *>())
                    reply->disconnect();
                delete access->m_manager;
                access->m_manager = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete access;
    delete thread;
}

void NuvNetworkAccess::start(const NuvNetworkRequestPod &request, const Completion &completion)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                request.followRedirects
                                    ? QNetworkRequest::NoLessSafeRedirectPolicy
                                    : QNetworkRequest::ManualRedirectPolicy);
    if (request.highPriority)
        networkRequest.setPriority(QNetworkRequest::HighPriority);

    QNetworkReply *reply = nullptr;
    if (request.multipart) {
        QHttpMultiPart *multi = buildMultipart(request);
        reply = m_manager->post(networkRequest, multi);
        multi->setParent(reply);
    } else {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        reply = m_manager->post(networkRequest, request.body);
    }
    const QString path = request.url.path();
    qInfo() << "POST" << path;

    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(request.timeoutMs);
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut]() {
        *timedOut = true;
        reply->abort();
    });
    const auto progress = request.progress;
    connect(reply, &QNetworkReply::uploadProgress, reply,
            [timer, progress](qint64 done, qint64 total) {
                timer->start();
                if (progress)
                    progress(done, total, true);
            });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [timer, progress](qint64 done, qint64 total) {
                timer->start();
                if (progress)
                    progress(done, total, false);
            });

    auto completed = std::make_shared<bool>(false);
    const QUrl url = request.url;
    connect(reply, &QNetworkReply::finished, this, [reply, timer, timedOut, completed, completion,
                                                    url, path]() {
        if (*completed)
            return;
        *completed = true;
        timer->stop();

        int error = reply->error();
        QString errorString = reply->errorString();
        if (*timedOut) {
            error = QNetworkReply::TimeoutError;
            errorString = QStringLiteral("The server did not answer in time");
        }
        // Qt's texts name the whole address; the query may carry keys or tokens.
        if (url.hasQuery() || !url.userInfo().isEmpty()) {
            errorString.replace(url.toString(), loggableUrl(url));
            errorString.replace(url.toString(QUrl::FullyEncoded), loggableUrl(url));
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = error == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        reply->deleteLater();

        qInfo() << "POST" << path << "finished: network error" << error << "HTTP status" << status;
        completion(std::make_shared<NuvNetworkResult>(error, errorString, status, body));
    });
    timer->start();
}
