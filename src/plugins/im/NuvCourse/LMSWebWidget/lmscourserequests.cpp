/*
 * Posts the user's id and a source number as a url-encoded form, then hands the reply, read by
 * DateLessonListRequests, to the caller's callback.
 */
#include "lmscourserequests.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "datelessonlistwidget/datelessonlistrequests.h"

#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QVariant>

void LMSCourseRequests::requestWeChatNotice(quint64 uid, int source, QObject *context, WeChatNoticeCallback callback)
{
    const QUrl url(NuvEngine::CoreEngine::instance()->getWebApiBase()
                   + QLatin1String("/zero-user-wx/public/checkDisplay"));
    const QMap<QString, QVariant> fields{
        {QStringLiteral("UID"), QString::number(uid)},
        {QStringLiteral("source"), source},
    };
    // An empty callback is allowed: the post still goes out and its result is dropped unread.
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
        QPointer<QObject>(context), [callback = std::move(callback)](NuvNetworkTask::ResultPtr result) {
            if (callback)
                callback(DateLessonListRequests::readWeChatNotice(result));
        });
}
