#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QNetworkAccessManager;
class UploadByteArrayParam;

// One POST as the network thread sends it.
struct NuvNetworkRequestPod
{
    QUrl url;
    QByteArray contentType;                     // of a plain body
    QByteArray body;
    bool multipart = false;                     // send formFields and filePart instead of body
    QList<QPair<QString, QString>> formFields;
    QSharedPointer<UploadByteArrayParam> filePart;
    int timeoutMs = 30000;                      // without a byte moving for this long, it fails
    bool highPriority = false;
    bool followRedirects = false;
    // Called on the network thread as bytes go out (upload true) and come in.
    std::function<void(qint64 done, qint64 total, bool upload)> progress;
};

// Internal to the HTTP layer: every request goes over one QNetworkAccessManager on a thread of its
// own, so that a request can be started from any thread (also pool threads without an event loop)
// and never holds up the GUI thread.
class NuvNetworkAccess : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(std::shared_ptr<NuvNetworkResult>)>;

    // Sends the request; completion runs exactly once, on the network thread, with the outcome.
    static void post(const NuvNetworkRequestPod &request, Completion completion);

    // The address as it may appear in logs and error texts: no query, no user name or password.
    static QString loggableUrl(const QUrl &url);

private:
    NuvNetworkAccess() = default;
    static void shutdown();
    void start(const NuvNetworkRequestPod &request, const Completion &completion);

    QNetworkAccessManager *m_manager = nullptr;
};
