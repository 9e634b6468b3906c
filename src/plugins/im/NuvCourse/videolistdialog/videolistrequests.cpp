/*
 * Fetches the token of a protected playlist in two asynchronous steps: an RSA key pair is made on
 * a worker thread, then the public key and the file address are posted to the web API. The parsed
 * reply is joined with both keys and handed to the caller's callback. The key pair lives in a
 * shared object that both steps capture, and the context object decides whether the later steps
 * still run.
 */
#include "videolistrequests.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvutils.h"
#include "asyncfuture/asyncfuture.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace {

const char kM3u8TokenPath[] = "cloudspace/api/tencent/getM3u8Token";

QString textMember(const QJsonObject &data, const QString &key)
{
    const QJsonValue value = data.value(key);
    return value.isString() ? value.toString() : QString();
}

// Filled on the worker thread and read once its future has finished, so the two threads do not
// touch it at the same time and it needs no lock.
struct KeyPair
{
    QByteArray publicKey;
    QByteArray privateKey;
};

} // namespace

PlaybackM3u8Token VideoListRequests::readM3u8Token(const std::shared_ptr<NuvNetworkResult> &result)
{
    PlaybackM3u8Token reply;
    // The service's own rule: errno 1 is the only success.
    reply.ok = result && result->isSuccess();
    if (!reply.ok) {
        if (result && result->networkSuccess())
            reply.errorText = result->webErrorMsg();
        return reply;
    }
    const QJsonObject data = result->getDataJsonObject();
    reply.token = textMember(data, QStringLiteral("token"));
    reply.auth = textMember(data, QStringLiteral("auth"));
    return reply;
}

void VideoListRequests::requestM3u8Token(const QString &fileUrl, QObject *context, TokenCallback callback)
{
    auto keys = std::make_shared<KeyPair>();
    const QPointer<QObject> guard(context);
    const QFuture<void> made = NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [keys] { NuvUtils::generalRSAPair(keys->publicKey, keys->privateKey); }, guard);
    AsyncFuture::observe(made).subscribe(context, [keys, fileUrl, guard, callback = std::move(callback)]() {
        // The context may have died while the keys were being made; nothing is posted then.
        if (!guard)
            return;
        const QUrl url(NuvUtils::urlSplicing(
            {NuvEngine::CoreEngine::instance()->getWebApiBase(), QString::fromLatin1(kM3u8TokenPath)}));
        const QMap<QString, QVariant> fields{{QStringLiteral("publicKey"), QString::fromUtf8(keys->publicKey)},
                                             {QStringLiteral("fileUrl"), fileUrl}};
        NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
            guard, [keys, callback](NuvNetworkTask::ResultPtr result) {
                PlaybackM3u8Token reply = readM3u8Token(result);
                // The keys go along with a refused reply too, since readM3u8Token leaves them
                // empty.
                reply.publicKey = keys->publicKey;
                reply.privateKey = keys->privateKey;
                if (callback)
                    callback(reply);
            });
    });
}
