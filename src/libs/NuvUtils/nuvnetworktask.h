#pragma once

#include "nuv_async/nuv_async.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QObject;
class UploadByteArrayParam;

// One prepared POST (made by NuvNetworkUtil), or the GET of a file. Each run() sends it once; the
// task may be dropped right after, the network layer keeps what the request needs until its
// outcome is in.
class NuvNetworkTask
{
public:
    using ResultPtr = std::shared_ptr<NuvNetworkResult>;
    using Callback = std::function<void(ResultPtr)>;
    using ProgressHandler = std::function<void(qint64 done, qint64 total, bool upload)>;

    // A body sent as it is, with its content type.
    NuvNetworkTask(const QUrl &url, const QByteArray &contentType, const QByteArray &body);
    // A multipart/form-data body: the fields, then the file part (when there is one).
    NuvNetworkTask(const QUrl &url, const QList<QPair<QString, QString>> &formFields,
                   const QSharedPointer<UploadByteArrayParam> &filePart);

    // A GET of the address, under the same timeout and size limit as a POST.
    static NuvNetworkTask get(const QUrl &url);

    QUrl url() const { return m_url; }

    // 0 (the default) uses NuvNetworkUtil::timeoutMs().
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setHighPriority(bool on) { m_highPriority = on; }
    void setFollowRedirects(bool on) { m_followRedirects = on; }
    void setCacheLoadControl(QNetworkRequest::CacheLoadControl control) { m_cacheLoadControl = control; }
    // 0 (the default) uses NuvNetworkUtil::maxReplyBytes().
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    // A read is aborted (or never sent) once the guard has died; its future then completes with
    // QNetworkReply::OperationCanceledError. A write leaves all the same and its future gets its
    // outcome (see isWrite). run(context, ...) guards with its context.
    void setGuard(const QPointer<QObject> &guard)
    {
        m_guard = guard;
        m_guarded = true;
    }
    // Whether the request changes something on the service: every POST but those whose operation
    // (the "action" of the query, else the last segment of the path) is named for a read, "get..."
    // or "check...". A write goes out once run, whatever becomes of its guard or context; their
    // death drops only the handler. A read may be abandoned when nobody waits for it any more.
    bool isWrite() const;
    // Runs on the network thread.
    void setProgressHandler(const ProgressHandler &handler) { m_progress = handler; }

    // The future is completed exactly once, on the network thread (a timeout on the layer's
    // deadline thread, so that it comes on time while the network thread is busy), for every
    // outcome (a request still under way at exit as OperationCanceledError); it never holds an
    // exception. A request never blocks the calling thread.
    nuv_async::Future<ResultPtr> run() const;
    // The callback runs once on the context's thread, from its event loop (never inside this
    // call, however soon the reply comes), and not at all once the context has died (nor with a
    // null context); a read is aborted then, a write goes on. The one way for callers on a thread
    // with an event loop to continue a request.
    void run(QPointer<QObject> context, Callback callback) const;
    template <typename T>
    void run(const QPointer<T> &context, Callback callback) const
    {
        run(QPointer<QObject>(context.data()), std::move(callback));
    }

private:
    void post(bool guarded, const QPointer<QObject> &guard, nuv_async::Promise<ResultPtr> promise) const;

    bool m_get = false;
    QUrl m_url;
    QByteArray m_contentType;
    QByteArray m_body;
    bool m_multipart = false;
    QList<QPair<QString, QString>> m_formFields;
    QSharedPointer<UploadByteArrayParam> m_filePart;
    int m_timeoutMs = 0;
    qint64 m_maxReplyBytes = 0;
    bool m_guarded = false;
    QPointer<QObject> m_guard;
    bool m_highPriority = false;
    bool m_followRedirects = false;
    QNetworkRequest::CacheLoadControl m_cacheLoadControl = QNetworkRequest::PreferNetwork;
    ProgressHandler m_progress;
};

// The kinds of task differ only in their body. Classes, not aliases, so that headers can declare
// them ahead.
class NuvNetworkPostUrlEncodeTask : public NuvNetworkTask
{
public:
    using NuvNetworkTask::NuvNetworkTask;
};

class NuvNetworkPostJsonTask : public NuvNetworkTask
{
public:
    using NuvNetworkTask::NuvNetworkTask;
};

class NuvNetworkUploadTask : public NuvNetworkTask
{
public:
    using NuvNetworkTask::NuvNetworkTask;
};
