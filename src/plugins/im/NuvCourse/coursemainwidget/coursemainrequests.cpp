/*
 * Sends the course page's requests and turns the replies into values for its callbacks. The
 * playback request builds its form here and passes the result through readPlayback; the school
 * list and top folder requests leave both sending and reading to the shared HTTP classes. Nothing
 * is kept between calls: the callback travels inside the reply handler, and the context object is
 * handed along to guard it.
 */
#include "coursemainrequests.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/coreengineutil.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/responsepod.h"

#include "WebProxyEngine/webproxyerror.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <map>

namespace {

// "CIDExt" value of the second camera's files; main camera files have none.
const char kSecondCamera[] = "camera.3";
// The only file status that plays.
const int kPlayableStatus = 2;
// "lessonCode" of a recording still being transcoded.
const int kTranscodingCode = 3;

} // namespace

// Tests from the outside in: no result, failed transfer, refusal by the server, then the content.
// The first three return early with the reply's default values, plus an error text in the last two
// of them.
CoursePlaybackReply CourseMainRequests::readPlayback(const std::shared_ptr<NuvNetworkResult> &result)
{
    CoursePlaybackReply reply;
    if (!result)
        return reply;
    if (result->qtNetworkError() != 0) {
        // A failed transfer is said as such, not as "no playback".
        reply.errorString = WebProxyError::networkErrorToString(result->qtNetworkError(),
                                                                qtTrId("ID_WebProxy_RequestFailed"));
        return reply;
    }
    if (!result->isSuccess()) {
        qCInfo(nuvCourseLog) << "the recording record was refused, errno" << result->getErrorNo();
        reply.errorString = WebProxyError::convertPlaybackVideoListError(0, result->getErrorNo(), QString());
        return reply;
    }
    // A missing or mistyped "data" becomes an empty object, and every lookup below then yields its
    // default: no videos, no error text, both flags false.
    const QJsonObject data = result->getJsonObject().value(QLatin1String("data")).toObject();
    reply.avoidRecord = data.value(QLatin1String("avoidRecordReplay")).toBool();
    reply.antiRecord = data.value(QLatin1String("avoidRecordVideoRecorded")).toBool();
    // The defaults of the reply, 0 and "0", stay when the keys are absent.
    if (data.contains(QLatin1String("userType")))
        reply.userType = data.value(QLatin1String("userType")).toInt();
    // Through QVariant, so that a number and a string are both accepted: 1 and "1" give the same
    // text.
    if (data.contains(QLatin1String("lessonType")))
        reply.lessonType = data.value(QLatin1String("lessonType")).toVariant().toString();
    if (data.value(QLatin1String("showClassVideo")).toBool()) {
        // Only the video list is skipped while transcoding; the play limits further down are still
        // read, so a reply can carry an error text together with a filled recordInfo.
        if (data.value(QLatin1String("lessonCode")).toInt() == kTranscodingCode) {
            reply.errorString = qtTrId("ID_WebProxyEngine_VideoIsTranscoding");
        } else {
            // By start time, so that a later file of the same start replaces an earlier one.
            std::map<QDateTime, NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> mainCamera;
            // One map per camera, because both may start at the same second and would replace each
            // other in a shared one. Main files at 10:00 and 11:00 and a second camera file at
            // 10:00 give three videos in that order.
            std::map<QDateTime, NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> secondCamera;
            const QJsonArray files =
                data.value(QLatin1String("lessonData")).toObject().value(QLatin1String("fileList")).toArray();
            for (const QJsonValue &fileValue : files) {
                const QJsonObject file = fileValue.toObject();
                NuvEngine::WebProxyEngine::VIDEO_DATA_INFO video;
                video.startTime = QDateTime::fromString(file.value(QLatin1String("StartTime")).toString(),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                video.fileId = file.value(QLatin1String("FileId")).toVariant().toString();
                video.duration = file.value(QLatin1String("Duration")).toInt();
                if (file.contains(QLatin1String("CIDExt")))
                    video.cidExt = file.value(QLatin1String("CIDExt")).toString();
                // A file with another status is left out before its renditions are looked at.
                if (file.value(QLatin1String("Status")).toInt() != kPlayableStatus)
                    continue;
                // Only renditions of definition 0 are taken. If a file has several, the last one
                // wins, since they share the start time as key; a file with none adds no video.
                for (const QJsonValue &renditionValue : file.value(QLatin1String("Playset")).toArray()) {
                    const QJsonObject rendition = renditionValue.toObject();
                    // Any text that does not read as another number counts as definition 0.
                    if (rendition.value(QLatin1String("Definition")).toVariant().toString().toInt() != 0)
                        continue;
                    video.url = QUrl(rendition.value(QLatin1String("Url")).toString());
                    video.pm3u8 = QUrl(rendition.value(QLatin1String("pm3u8")).toString());
                    // An extension that is neither empty nor the second camera's puts the file in
                    // no map, so it is dropped without a message.
                    if (video.cidExt.isEmpty())
                        mainCamera[video.startTime] = video;
                    else if (video.cidExt == QLatin1String(kSecondCamera))
                        secondCamera[video.startTime] = video;
                }
            }
            // std::map iterates by ascending key, which gives the order by start time without a
            // separate sort.
            for (const auto &entry : mainCamera)
                reply.videos.append(entry.second);
            for (const auto &entry : secondCamera)
                reply.videos.append(entry.second);
        }
    }
    // Read whether or not there are videos. Without this object recordInfo keeps the values it was
    // created with, and the pointer itself is not null in a fresh reply, so it can be filled
    // directly.
    const QJsonObject detail = data.value(QLatin1String("playbackDetail")).toObject();
    if (!detail.isEmpty()) {
        reply.recordInfo->limitCount = detail.value(QLatin1String("limitCount")).toInt();
        reply.recordInfo->playCount = detail.value(QLatin1String("playCount")).toInt();
        reply.recordInfo->canPlay = detail.value(QLatin1String("canPlay")).toInt();
        reply.recordInfo->canShow = detail.value(QLatin1String("canShow")).toInt();
    }
    return reply;
}

void CourseMainRequests::requestPlayback(quint64 schoolId, quint64 courseId, quint64 lessonId, quint64 uid,
                                         QObject *context, PlaybackCallback callback)
{
    // The same user id goes out under two keys, "memberUid" and "login_uid". All ids are sent as
    // decimal text, which keeps all 64 bits intact.
    const QString user = QString::number(uid);
    const QMap<QString, QVariant> fields{
        {QStringLiteral("SID"), QString::number(schoolId)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("clientClassId"), QString::number(lessonId)},
        {QStringLiteral("memberUid"), user},
        {QStringLiteral("login_uid"), user},
        {QStringLiteral("flag"), QStringLiteral("1")},
    };
    const QUrl url(CoreEngineUtil::formatUrl(NuvHttpManager::apiActionPath(QStringLiteral("getLessonRecordInfo"))));
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
        QPointer<QObject>(context), [callback = std::move(callback)](NuvNetworkTask::ResultPtr result) {
            // An empty std::function throws when called, so the test lets a caller pass none; the
            // request is sent all the same.
            if (callback)
                callback(readPlayback(result));
        });
}

void CourseMainRequests::requestSchoolList(quint64 uid, QObject *context, SchoolListCallback callback)
{
    NuvHttpManager::requestGetMySchoolList(
        uid,
        [callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            // The callback goes to the parser, which supplies the schools and the error values.
            if (callback)
                NuvHttpResponseParser::parseRequestGetMySchoolList(reply, callback);
        },
        CommonPostParamPod::guardedBy(context));
}

void CourseMainRequests::requestTopFolderId(quint64 schoolId, QObject *context, TopFolderCallback callback)
{
    NuvHttpManager::requestGetTopFolderId(
        schoolId,
        [callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            // Same pattern as the school list: the reply is parsed only if somebody wants the
            // folder id.
            if (callback)
                NuvHttpResponseParser::parseRequestGetTopFolderId(reply, callback);
        },
        CommonPostParamPod::guardedBy(context));
}
