#include "nuvnetworktask.h"

#include "nuvnetworkaccess.h"
#include "nuvnetworkresult.h"
#include "nuvnetworkutil.h"
#include "uploadbytearrayparam.h"

#include <QUrlQuery>

NuvNetworkTask::NuvNetworkTask(const QUrl &url, const QByteArray &contentType,
                               const QByteArray &body)
    : m_url(url)
    , m_contentType(contentType)
    , m_body(body)
{}

NuvNetworkTask::NuvNetworkTask(const QUrl &url, const QList<QPair<QString, QString>> &formFields,
                               const QSharedPointer<UploadByteArrayParam> &filePart)
    : m_url(url)
    , m_multipart(true)
    , m_formFields(formFields)
    , m_filePart(filePart)
{}

NuvNetworkTask NuvNetworkTask::get(const QUrl &url)
{
    NuvNetworkTask task(url, QByteArray(), QByteArray());
    task.m_get = true;
    return task;
}

nuv_async::Future<NuvNetworkTask::ResultPtr> NuvNetworkTask::run() const
{
    nuv_async::Promise<ResultPtr> promise;
    nuv_async::Future<ResultPtr> future = promise.getFuture();
    post(m_guarded, m_guard, std::move(promise));
    return future;
}

namespace {

// "getSchoolSetting", "checkDisplay": the word, then the next word or nothing.
bool namedForRead(const QString &operation)
{
    for (const QLatin1String verb : {QLatin1String("get"), QLatin1String("check")}) {
        if (operation.startsWith(verb)
            && (operation.size() == verb.size() || !operation.at(verb.size()).isLower()))
            return true;
    }
    return false;
}

} // namespace

bool NuvNetworkTask::isWrite() const
{
    if (m_get)
        return false;
    QString operation = QUrlQuery(m_url).queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded);
    if (operation.isEmpty())
        operation = m_url.path().section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    return !namedForRead(operation);
}

void NuvNetworkTask::post(bool guarded, const QPointer<QObject> &guard,
                          nuv_async::Promise<ResultPtr> promise) const
{
    // Decided here for every caller: the guard of a write only silences its handler (the
    // handler's own guard does that), it never holds the request back.
    const bool abandonable = guarded && !isWrite();
    NuvNetworkRequestPod request;
    request.method = m_get ? NuvNetworkRequestPod::Get : NuvNetworkRequestPod::Post;
    request.url = m_url;
    request.contentType = m_contentType;
    request.body = m_body;
    request.multipart = m_multipart;
    request.formFields = m_formFields;
    if (m_filePart) // a copy: the caller may change its part after run()
        request.filePart = QSharedPointer<UploadByteArrayParam>::create(*m_filePart);
    request.timeoutMs = m_timeoutMs > 0 ? m_timeoutMs : NuvNetworkUtil::timeoutMs();
    request.maxReplyBytes = m_maxReplyBytes > 0 ? m_maxReplyBytes : NuvNetworkUtil::maxReplyBytes();
    request.guarded = abandonable;
    request.guard = abandonable ? guard : QPointer<QObject>();
    request.highPriority = m_highPriority;
    request.followRedirects = m_followRedirects;
    request.cacheLoadControl = m_cacheLoadControl;
    request.progress = m_progress;

    NuvNetworkAccess::post(request, [promise = std::move(promise)](ResultPtr result) mutable {
        promise.setValue(std::move(result));
    });
}

void NuvNetworkTask::run(QPointer<QObject> context, Callback callback) const
{
    // The context guards the request too; a null one (as before) only silences the callback.
    const bool guarded = m_guarded || !context.isNull();
    nuv_async::Promise<ResultPtr> promise;
    // Continued before the request leaves: a reply completes the future on the network thread,
    // so the callback comes from the context's event loop, never inside this call.
    promise.getFuture().then(context, [callback](ResultPtr result) {
        if (callback)
            callback(std::move(result));
    });
    post(guarded, m_guarded ? m_guard : context, std::move(promise));
}
