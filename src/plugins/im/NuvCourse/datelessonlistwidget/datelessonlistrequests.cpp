/*
 * Asks the web service whether the account notice is to be shown and turns the reply into a plain
 * struct. The request posts a form and hands its result to the reader, so the caller's callback
 * sees only a DateLessonWeChatNotice, for failures too.
 */
#include "datelessonlistrequests.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace {

const char kCheckDisplayPath[] = "/zero-user-wx/public/checkDisplay";

} // namespace

DateLessonWeChatNotice DateLessonListRequests::readWeChatNotice(const std::shared_ptr<NuvNetworkResult> &result)
{
    DateLessonWeChatNotice notice;
    if (!result)
        return notice;
    // The error codes are copied before the success test, so that a failed notice still carries
    // them for the log.
    notice.networkError = result->qtNetworkError();
    notice.errorNo = result->getErrorNo();
    notice.ok = result->isSuccess();
    if (!notice.ok)
        return notice;
    // A missing "display" reads as 0, and 4294967297 stays itself, where 32 bits would make it 1.
    const QJsonObject data = result->getDataJsonObject();
    // Read wide: a large value must not wrap round to 1.
    notice.display = data.value(QStringLiteral("display")).toVariant().toLongLong() == 1;
    notice.content = data.value(QStringLiteral("content")).toString();
    return notice;
}

void DateLessonListRequests::requestWeChatNotice(quint64 uid, QObject *context, WeChatNoticeCallback callback)
{
    const QUrl url(NuvEngine::CoreEngine::instance()->getWebBase() + QLatin1String(kCheckDisplayPath));
    const QMap<QString, QVariant> fields{
        {QStringLiteral("UID"), QString::number(uid)},
        {QStringLiteral("source"), 1},
    };
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
        QPointer<QObject>(context), [callback = std::move(callback)](NuvNetworkTask::ResultPtr result) {
            if (callback)
                callback(readWeChatNotice(result));
        });
}
