#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

class NuvNetworkResult;
class QNetworkAccessManager;
class UploadByteArrayParam;

// One request (a POST, or the GET of a file) as the network thread sends it.
struct NuvNetworkRequestPod
{
    enum EnMethod { Post, Get };

    EnMethod method = Post;
    QUrl url;
    QByteArray contentType;                     // of a plain body
    QByteArray body;
    bool multipart = false;                     // send formFields and filePart instead of body
    QList<QPair<QString, QString>> formFields;
    QSharedPointer<UploadByteArrayParam> filePart;
    int timeoutMs = 30000;                      // without a byte moving for this long, it fails
    qint64 maxReplyBytes = 64 * 1024 * 1024;    // a longer reply (once inflated) is cut off
    // With guarded set, the request is aborted (or never sent) once the guard has died.
    bool guarded = false;
    QPointer<QObject> guard;
    bool highPriority = false;
    bool followRedirects = false;
    QNetworkRequest::CacheLoadControl cacheLoadControl = QNetworkRequest::PreferNetwork;
    // Called on the network thread as bytes go out (upload true) and come in.
    std::function<void(qint64 done, qint64 total, bool upload)> progress;
};

// Internal to the HTTP layer: every request goes over one QNetworkAccessManager on a thread of its
// own, so that a request can be started from any thread (also pool threads without an event loop)
// and never holds up the GUI thread.
//
// Qt sends at most ConnectionsPerHost requests to a host at once and queues the rest where nobody
// sees them, so a timeout started on Qt's post() would count the wait. The layer keeps its own
// queue instead and hands Qt only what Qt sends at once. A request's timeout counts from the
// caller's post (also while the network thread is too busy to start it), except while it waits in
// that queue for a free connection.
class NuvNetworkAccess : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(std::shared_ptr<NuvNetworkResult>)>;

    // As many as Qt's HTTP layer opens connections to one host.
    enum { ConnectionsPerHost = 6 };

    // Sends the request; completion runs exactly once, with the outcome: on the network thread,
    // or on the layer's deadline thread for a timeout; also for a request whose guard died
    // (OperationCanceledError) and for one still under way or queued at exit (the same).
    static void post(const NuvNetworkRequestPod &request, Completion completion);

    // The address as it may appear in logs and error texts: no query, no user name or password.
    static QString loggableUrl(const QUrl &url);

private:
    enum class AbortReason { None, TimedOut, TooLarge, BrokenEncoding, CutShort, GuardGone };
    struct Pending;
    using PendingPtr = std::shared_ptr<Pending>;
    struct Host
    {
        std::deque<PendingPtr> queued;
        int sending = 0;
    };

    NuvNetworkAccess() = default;
    static void shutdown();
    void start(const PendingPtr &pending);
    void sendQueued(const QString &hostKey);
    void send(const PendingPtr &pending);
    void onFinished(const PendingPtr &pending);
    void watchDeadline(QObject *deadlines, const PendingPtr &pending, int delayMs);
    void onDeadline(const PendingPtr &pending);
    // Lets go of a reply under way and answers with the reason, without asking Qt to abort it.
    void abandon(const PendingPtr &pending, AbortReason reason);
    // Hands the outcome of the reply under way on, and sends what waits for its connection.
    void finish(const PendingPtr &pending, int error, const QString &errorString, int status);
    static void abortedError(AbortReason reason, const NuvNetworkRequestPod &request, int &error,
                             QString &errorString);
    void dropQueued(const PendingPtr &pending);
    void onGuardDestroyed(quint64 id);
    void complete(const PendingPtr &pending, std::shared_ptr<NuvNetworkResult> result);
    void cancelAll();

    QNetworkAccessManager *m_manager = nullptr;
    QObject *m_deadlines = nullptr;     // lives on the deadline thread; its timers time requests out
    QHash<QString, Host> m_hosts;
    QHash<quint64, PendingPtr> m_pending;   // queued or under way, by id
};
