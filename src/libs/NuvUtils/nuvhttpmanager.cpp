#include "nuvhttpmanager.h"

#include "commonpostparampod.h"
#include "coreengineutil.h"
#include "nuvbaseurls.h"
#include "nuvnetworkresult.h"
#include "nuvnetworkutil.h"
#include "responsepod.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

QPointer<QObject> NuvHttpManager::noSetHeaderCommonPost(const QVariantMap &params,
                                                        ResponseCallback callback,
                                                        const QString &path,
                                                        QSharedPointer<CommonPostParamPod> postParam,
                                                        ProgressCallback progress)
{
    const CommonPostParamPod options = postParam ? *postParam : CommonPostParamPod();
    const QPointer<QObject> guard = options.m_context;
    const bool guarded = options.hasContext();

    auto task = NuvNetworkUtil::instance()->getPostByUrlEncodeTask(
        QUrl(CoreEngineUtil::formatUrl(path)), params);
    task->setTimeoutMs(int(qMin<quint64>(options.m_timeoutMs, quint64(INT_MAX))));
    task->setHighPriority(options.m_highPriority);
    task->setFollowRedirects(options.m_followRedirects);

    // The request object lives on the thread where the reply is handed on; it is deleted there
    // right after, so a continuation bound to it always runs once.
    QThread *target = guarded && guard ? guard->thread()
                      : QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                     : QThread::currentThread();
    auto *request = new QObject;
    request->setObjectName(QStringLiteral("NuvHttpRequest"));
    request->moveToThread(target);

    if (progress) {
        task->setProgressHandler([request, guard, guarded, progress](qint64 done, qint64 total,
                                                                     bool upload) {
            // Progress always comes before the reply, so the request object is still alive.
            QMetaObject::invokeMethod(
                request,
                [guard, guarded, progress, done, total, upload]() {
                    if (guarded && !guard)
                        return;
                    progress(qulonglong(qMax<qint64>(done, 0)),
                             QVariantMap{{QStringLiteral("upload"), upload},
                                         {QStringLiteral("bytesTotal"), total}});
                },
                Qt::QueuedConnection);
        });
    }

    task->run().then(QPointer<QObject>(request),
                     [request, guard, guarded, callback](NuvNetworkTask::ResultPtr result) {
                         request->deleteLater();
                         if (guarded && !guard)
                             return;
                         if (callback)
                             callback(QSharedPointer<ResponsePod>::create(*result));
                     });
    return request;
}

QPointer<QObject> NuvHttpManager::postApiAction(const QString &action, const QVariantMap &fields,
                                                ResponseCallback callback,
                                                QSharedPointer<CommonPostParamPod> postParam)
{
    const QString path = QStringLiteral("/api/velunar.api.php?action=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(action));
    return noSetHeaderCommonPost(fields, std::move(callback), path, std::move(postParam));
}

QString NuvHttpManager::getTrackJson()
{
    const QJsonObject context{
        {QStringLiteral("appName"), QCoreApplication::applicationName()},
        {QStringLiteral("appVersion"), QCoreApplication::applicationVersion()},
        {QStringLiteral("os"), QSysInfo::productType()},
        {QStringLiteral("osVersion"), QSysInfo::productVersion()},
    };
    return QString::fromUtf8(QJsonDocument(context).toJson(QJsonDocument::Compact));
}

QString NuvHttpManager::getDynamicCdn()
{
    return NuvBaseUrls::dynamicCdnBase();
}

QString NuvHttpManager::formatStaticUrl(const QString &url, const QString &base)
{
    if (url.startsWith(QLatin1String("//"))) {
        const QString scheme = QUrl(base).scheme();
        return scheme.isEmpty() ? url : scheme + QLatin1Char(':') + url;
    }
    if (!QUrl(url).scheme().isEmpty())
        return url;
    return CoreEngineUtil::joinUrl(base, url);
}
