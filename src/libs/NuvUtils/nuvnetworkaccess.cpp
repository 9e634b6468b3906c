#include "nuvnetworkaccess.h"
#include "nuvutilslog.h"

#include "nuvnetworkinflater.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace {

QMutex g_mutex;
NuvNetworkAccess *g_access = nullptr;
QThread *g_thread = nullptr;
QThread *g_deadlineThread = nullptr;
bool g_shutDown = false;
quint64 g_lastId = 0; // under g_mutex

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

const char kShutDownText[] = "The network layer has shut down";
const char kGuardGoneText[] = "The request's owner has gone";
const char kTimedOutText[] = "The server did not answer in time";
const char kNoServerText[] = "The address names no web server";

std::shared_ptr<NuvNetworkResult> canceledResult(const char *why)
{
    return std::make_shared<NuvNetworkResult>(QNetworkReply::OperationCanceledError,
                                              QString::fromLatin1(why), 0, QByteArray());
}

// A path whose base address is not known yet, say. Qt would take it as a reply that fails later;
// aborted before that (its owner gone), it reports its error twice.
bool namesWebServer(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

std::shared_ptr<NuvNetworkResult> timedOutResult()
{
    return std::make_shared<NuvNetworkResult>(QNetworkReply::TimeoutError,
                                              QString::fromLatin1(kTimedOutText), 0, QByteArray());
}

// Requests that share Qt's connections to one server share its limit.
QString hostKey(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(port);
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char *methodName(const NuvNetworkRequestPod &request)
{
    return request.method == NuvNetworkRequestPod::Get ? "GET" : "POST";
}

// Qt reads no further ahead than this; so an encoded reply is inflated here in small steps.
const qint64 kReadBufferBytes = 64 * 1024;

} // namespace

struct NuvNetworkAccess::Pending
{
    quint64 id = 0;
    NuvNetworkRequestPod request;
    Completion completion;
    QString hostKey;
    QNetworkReply *reply = nullptr;     // while it is with Qt
    QByteArray body;                    // read as it arrives, to hold it to its limit
    qint64 received = 0;                // bytes as they came, before inflating
    qint64 announced = -1;              // Content-Length of the reply, when it gave one
    std::unique_ptr<NuvNetworkInflater> inflater; // for a gzip or deflate reply
    AbortReason aborted = AbortReason::None;
    QMetaObject::Connection guardConnection;
    bool done = false;                  // the network thread has let go of it
    // Taken once by whoever runs the completion: the network thread, or the deadline thread
    // when the network thread is too busy to see the timeout come.
    std::atomic<bool> answered{false};
    std::atomic<qint64> lastMoveMs{0};  // when the request was made or sent, or a byte last moved
    // In the layer's queue for a free connection to its host: a wait that does not count.
    std::atomic<bool> waitingForConnection{false};

    bool takeAnswer() { return !answered.exchange(true); }
    void moved() { lastMoveMs.store(steadyMs()); }

    // Keeps what arrived, inflated when it is encoded; answers why to stop, if it must.
    AbortReason take(const QByteArray &data)
    {
        received += data.size();
        if (inflater) {
            switch (inflater->inflate(data, body)) {
            case NuvNetworkInflater::Inflated:
                return AbortReason::None;
            case NuvNetworkInflater::TooLarge:
                return AbortReason::TooLarge;
            case NuvNetworkInflater::Broken:
                return AbortReason::BrokenEncoding;
            }
        }
        if (body.size() + data.size() > request.maxReplyBytes)
            return AbortReason::TooLarge;
        body += data;
        return AbortReason::None;
    }
};

void NuvNetworkAccess::post(const NuvNetworkRequestPod &request, Completion completion)
{
    QMutexLocker locker(&g_mutex);
    QObject *guard = request.guard.data();
    if (g_shutDown || !QCoreApplication::instance() || (request.guarded && !guard)) {
        locker.unlock();
        completion(canceledResult(request.guarded && !guard ? kGuardGoneText : kShutDownText));
        return;
    }
    if (!g_access) {
        g_thread = new QThread;
        g_thread->setObjectName(QStringLiteral("NuvNetwork"));
        g_access = new NuvNetworkAccess;
        g_access->moveToThread(g_thread);
        g_deadlineThread = new QThread;
        g_deadlineThread->setObjectName(QStringLiteral("NuvNetworkDeadline"));
        g_access->m_deadlines = new QObject;
        g_access->m_deadlines->moveToThread(g_deadlineThread);
        g_deadlineThread->start();
        g_thread->start();
        qAddPostRoutine(&NuvNetworkAccess::shutdown);
    }
    NuvNetworkAccess *access = g_access;
    auto pending = std::make_shared<Pending>();
    pending->id = ++g_lastId;
    pending->request = request;
    pending->completion = std::move(completion);
    pending->hostKey = hostKey(request.url);
    // The time counts from here, the caller's call, not from when the network thread gets to the
    // request: that thread may be busy for long (with a flood of reply headers, say).
    pending->moved();
    if (request.guarded) {
        // Connected here, where the caller keeps the guard alive. Queued to the network thread;
        // Qt drops the call if the layer has shut down meanwhile.
        const quint64 id = pending->id;
        pending->guardConnection = connect(
            guard, &QObject::destroyed, access, [access, id]() { access->onGuardDestroyed(id); },
            Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        access, [access, pending]() { access->start(pending); }, Qt::QueuedConnection);
    QObject *deadlines = access->m_deadlines;
    QMetaObject::invokeMethod(
        deadlines,
        [access, deadlines, pending]() {
            access->watchDeadline(deadlines, pending, pending->request.timeoutMs);
        },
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
    QThread *deadlineThread = g_deadlineThread;
    g_access = nullptr;
    g_thread = nullptr;
    g_deadlineThread = nullptr;
    locker.unlock();
    if (!access)
        return;
    // Every request queued before this point has reached start() by now (same queue).
    QMetaObject::invokeMethod(access, [access]() { access->cancelAll(); },
                              Qt::BlockingQueuedConnection);
    // Its timers go with it; a deadline it saw last may still queue work for the network thread.
    deadlineThread->quit();
    deadlineThread->wait();
    delete access->m_deadlines;
    delete deadlineThread;
    thread->quit();
    thread->wait();
    delete access;
    delete thread;
}

// At exit: no event loop is left to finish the replies, so every request still queued or under
// way is completed here as cancelled, in the order it was made.
void NuvNetworkAccess::cancelAll()
{
    QList<PendingPtr> all = m_pending.values();
    std::sort(all.begin(), all.end(),
              [](const PendingPtr &a, const PendingPtr &b) { return a->id < b->id; });
    for (const PendingPtr &pending : all) {
        if (pending->reply)
            pending->reply->disconnect();
    }
    delete m_manager; // and the replies with it
    m_manager = nullptr;
    m_hosts.clear();
    for (const PendingPtr &pending : all) {
        pending->reply = nullptr;
        complete(pending, canceledResult(kShutDownText));
    }
}

void NuvNetworkAccess::start(const PendingPtr &pending)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    // Timed out before this thread got to it: the caller has its answer, nothing leaves.
    if (pending->answered.load()) {
        complete(pending, timedOutResult());
        return;
    }
    if (pending->request.guarded && pending->request.guard.isNull()) {
        complete(pending, canceledResult(kGuardGoneText));
        return;
    }
    if (!namesWebServer(pending->request.url)) {
        qCInfo(nuvUtilsLog) << "network: not sent, the address names no web server:"
                               << loggableUrl(pending->request.url);
        complete(pending, std::make_shared<NuvNetworkResult>(QNetworkReply::ProtocolUnknownError,
                                                             QString::fromLatin1(kNoServerText), 0, QByteArray()));
        return;
    }
    m_pending.insert(pending->id, pending);
    pending->waitingForConnection.store(true);
    std::deque<PendingPtr> &queued = m_hosts[pending->hostKey].queued;
    if (pending->request.highPriority) {
        const auto firstNormal = std::find_if(queued.begin(), queued.end(), [](const PendingPtr &p) {
            return !p->request.highPriority;
        });
        queued.insert(firstNormal, pending);
    } else {
        queued.push_back(pending);
    }
    sendQueued(pending->hostKey);
}

void NuvNetworkAccess::sendQueued(const QString &hostKey)
{
    for (;;) {
        // Looked up again each time: a completion may run code that posts more.
        const auto it = m_hosts.find(hostKey);
        if (it == m_hosts.end())
            return;
        if (it->queued.empty() && it->sending == 0) {
            m_hosts.erase(it);
            return;
        }
        if (it->queued.empty() || it->sending >= ConnectionsPerHost)
            return;
        const PendingPtr next = it->queued.front();
        it->queued.pop_front();
        if (next->request.guarded && next->request.guard.isNull()) {
            complete(next, canceledResult(kGuardGoneText));
            continue;
        }
        if (next->answered.load()) { // its deadline came just as it was queued
            complete(next, timedOutResult());
            continue;
        }
        ++it->sending;
        send(next);
    }
}

void NuvNetworkAccess::send(const PendingPtr &pending)
{
    const NuvNetworkRequestPod &request = pending->request;
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                request.followRedirects
                                    ? QNetworkRequest::NoLessSafeRedirectPolicy
                                    : QNetworkRequest::ManualRedirectPolicy);
    if (request.highPriority)
        networkRequest.setPriority(QNetworkRequest::HighPriority);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, request.cacheLoadControl);
    // Asked for by us, the encoding is left for us to undo (Qt's decoding has no limit).
    networkRequest.setRawHeader("Accept-Encoding", "gzip, deflate");

    QNetworkReply *reply = nullptr;
    if (request.method == NuvNetworkRequestPod::Get) {
        reply = m_manager->get(networkRequest);
    } else if (request.multipart) {
        QHttpMultiPart *multi = buildMultipart(request);
        reply = m_manager->post(networkRequest, multi);
        multi->setParent(reply);
    } else {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        reply = m_manager->post(networkRequest, request.body);
    }
    pending->reply = reply;
    reply->setReadBufferSize(qMin<qint64>(request.maxReplyBytes, kReadBufferBytes));
    qCInfo(nuvUtilsLog) << methodName(request) << request.url.path();

    Pending *p = pending.get(); // the reply's connections go with the reply, before the pending
    const std::weak_ptr<Pending> weak = pending;
    const auto progress = request.progress;
    connect(reply, &QNetworkReply::uploadProgress, reply, [p, progress](qint64 done, qint64 total) {
        p->moved();
        if (progress)
            progress(done, total, true);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [p, progress](qint64 done, qint64 total) {
                p->moved();
                if (progress)
                    progress(done, total, false);
            });
    // The announced length refuses a large reply before its body comes; the bytes kept (after
    // inflating) refuse one without it, or one that inflates.
    // A signal queued before the reply finished may still come after onFinished let go of it.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [this, p, weak]() {
        if (!p->reply)
            return;
        bool ok = false;
        const qint64 length = p->reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && length > p->request.maxReplyBytes) {
            abandon(weak.lock(), AbortReason::TooLarge);
            return;
        }
        p->body.clear();
        p->received = 0;
        // A chunked body goes by its chunks, whatever length is announced beside them.
        p->announced = ok && !p->reply->hasRawHeader("Transfer-Encoding") ? length : -1;
        p->inflater.reset();
        if (NuvNetworkInflater::handles(p->reply->rawHeader("Content-Encoding")))
            p->inflater.reset(new NuvNetworkInflater(p->request.maxReplyBytes));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [this, p, weak]() {
        if (!p->reply)
            return;
        const AbortReason stop = p->take(p->reply->readAll());
        if (stop != AbortReason::None)
            abandon(weak.lock(), stop);
    });
    connect(reply, &QNetworkReply::finished, this, [this, pending]() { onFinished(pending); });
    pending->moved();
    pending->waitingForConnection.store(false);
}

// On the deadline thread. The timeout is kept there, not on the network thread: while Qt is busy
// on that one (with a flood of reply headers, say), its timers wait, and the caller with them.
void NuvNetworkAccess::watchDeadline(QObject *deadlines, const PendingPtr &pending, int delayMs)
{
    // Weak: an answered request is not held until its deadline.
    const std::weak_ptr<Pending> weak = pending;
    QTimer::singleShot(delayMs, deadlines, [this, deadlines, weak]() {
        const PendingPtr alive = weak.lock();
        if (!alive || alive->answered.load())
            return;
        const int timeoutMs = alive->request.timeoutMs;
        if (alive->waitingForConnection.load()) {
            watchDeadline(deadlines, alive, timeoutMs);
            return;
        }
        const qint64 idleMs = steadyMs() - alive->lastMoveMs.load();
        if (idleMs < timeoutMs) {
            watchDeadline(deadlines, alive, int(timeoutMs - idleMs));
            return;
        }
        if (!alive->takeAnswer())
            return;
        const Completion completion = std::move(alive->completion);
        alive->completion = nullptr;
        completion(timedOutResult());
        // The network thread lets the reply go once it is free again.
        QMetaObject::invokeMethod(
            this, [this, alive]() { onDeadline(alive); }, Qt::QueuedConnection);
    });
}

void NuvNetworkAccess::onDeadline(const PendingPtr &pending)
{
    if (pending->done)
        return;
    if (pending->reply) {
        abandon(pending, AbortReason::TimedOut);
        return;
    }
    // Not sent yet: it never leaves now.
    dropQueued(pending);
    complete(pending, timedOutResult());
}

void NuvNetworkAccess::dropQueued(const PendingPtr &pending)
{
    const auto host = m_hosts.find(pending->hostKey);
    if (host == m_hosts.end())
        return;
    std::deque<PendingPtr> &queued = host->queued;
    queued.erase(std::remove(queued.begin(), queued.end(), pending), queued.end());
}

void NuvNetworkAccess::onFinished(const PendingPtr &pending)
{
    QNetworkReply *reply = pending->reply;
    if (pending->done || !reply)
        return;
    const NuvNetworkRequestPod &request = pending->request;
    const QUrl &url = request.url;

    int error = reply->error();
    QString errorString = reply->errorString();
    if (error == QNetworkReply::NoError && pending->aborted == AbortReason::None) {
        pending->aborted = pending->take(reply->readAll());
        if (pending->aborted == AbortReason::None && pending->inflater
            && !pending->inflater->finished())
            pending->aborted = AbortReason::BrokenEncoding; // cut short
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt may take a connection that ended early for the end of the body.
    if (error == QNetworkReply::NoError && pending->aborted == AbortReason::None
        && pending->received < pending->announced && status != 204 && status != 304)
        pending->aborted = AbortReason::CutShort;
    if (pending->aborted != AbortReason::None)
        abortedError(pending->aborted, request, error, errorString);
    // Qt's texts name the whole address; the query may carry keys or tokens.
    if (url.hasQuery() || !url.userInfo().isEmpty()) {
        errorString.replace(url.toString(), loggableUrl(url));
        errorString.replace(url.toString(QUrl::FullyEncoded), loggableUrl(url));
    }
    finish(pending, error, errorString, status);
}

void NuvNetworkAccess::abortedError(AbortReason reason, const NuvNetworkRequestPod &request, int &error,
                                    QString &errorString)
{
    switch (reason) {
    case AbortReason::TimedOut:
        error = QNetworkReply::TimeoutError;
        errorString = QString::fromLatin1(kTimedOutText);
        break;
    case AbortReason::TooLarge:
        error = NuvNetworkResult::ReplyTooLargeError;
        errorString = QStringLiteral("The reply is larger than %1 bytes").arg(request.maxReplyBytes);
        break;
    case AbortReason::BrokenEncoding:
        error = QNetworkReply::ProtocolFailure;
        errorString = QStringLiteral("The reply's content encoding is broken");
        break;
    case AbortReason::CutShort:
        error = NuvNetworkResult::ReplyCutShortError;
        errorString = QStringLiteral("The reply ended before its announced length");
        break;
    case AbortReason::GuardGone:
        error = QNetworkReply::OperationCanceledError;
        errorString = QString::fromLatin1(kGuardGoneText);
        break;
    case AbortReason::None:
        break;
    }
}

// Qt is never asked to abort a reply: its HTTP thread may have failed the reply already (an error
// status, a closed connection) with the error still on its way to this thread, and an abort then
// makes Qt report a second error ("must only be called once"). The layer lets go of the reply
// instead: it hears nothing more from it, answers at once, and deletes it, which ends the transfer
// and frees the connection without an error.
void NuvNetworkAccess::abandon(const PendingPtr &pending, AbortReason reason)
{
    if (!pending || pending->done || !pending->reply)
        return;
    QNetworkReply *reply = pending->reply;
    disconnect(reply, nullptr, this, nullptr);
    disconnect(reply, nullptr, reply, nullptr);
    pending->aborted = reason;
    int error = QNetworkReply::NoError;
    QString errorString;
    abortedError(reason, pending->request, error, errorString);
    // The status, when the reply's head has come.
    finish(pending, error, errorString, reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

void NuvNetworkAccess::finish(const PendingPtr &pending, int error, const QString &errorString, int status)
{
    QNetworkReply *reply = pending->reply;
    QByteArray body;
    if (error == QNetworkReply::NoError)
        body = std::move(pending->body);
    pending->body.clear();
    pending->inflater.reset();
    pending->reply = nullptr;
    reply->deleteLater(); // may be inside one of its signals

    const auto host = m_hosts.find(pending->hostKey);
    if (host != m_hosts.end())
        --host->sending;
    qCInfo(nuvUtilsLog) << methodName(pending->request) << pending->request.url.path()
                        << "finished: network error" << error << "HTTP status" << status;
    complete(pending, std::make_shared<NuvNetworkResult>(error, errorString, status, body));
    sendQueued(pending->hostKey);
}

void NuvNetworkAccess::onGuardDestroyed(quint64 id)
{
    const PendingPtr pending = m_pending.value(id);
    if (!pending || pending->done)
        return;
    if (pending->reply) {
        abandon(pending, AbortReason::GuardGone);
        return;
    }
    dropQueued(pending);
    complete(pending, canceledResult(kGuardGoneText));
    sendQueued(pending->hostKey);
}

void NuvNetworkAccess::complete(const PendingPtr &pending, std::shared_ptr<NuvNetworkResult> result)
{
    if (pending->done)
        return;
    pending->done = true;
    m_pending.remove(pending->id);
    QObject::disconnect(pending->guardConnection);
    if (!pending->takeAnswer())
        return; // the deadline has answered
    const Completion completion = std::move(pending->completion);
    pending->completion = nullptr;
    completion(std::move(result));
}
