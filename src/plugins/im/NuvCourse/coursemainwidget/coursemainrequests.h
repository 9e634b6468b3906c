#pragma once

#include "NuvUtils/schoolitem.h"
#include "NuvUtils/lessonrecordinfopod.h"
#include "WebProxyEngine/videodatainfo.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QObject;
class ResponsePod;

// What the recording information reply gives the playback window. A failed transfer or a refusal
// leaves no videos and an error text; a missing reply leaves no videos and no text.
struct CoursePlaybackReply
{
    QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> videos;
    bool avoidRecord = false;
    bool antiRecord = false;
    int userType = 0;
    QString lessonType = QStringLiteral("0");
    QString errorString;
    QSharedPointer<LessonRecordInfoPod> recordInfo = QSharedPointer<LessonRecordInfoPod>::create();
};

// The course main page's requests and the readers of their replies. Each request calls its
// callback once, on the context's thread, and not at all once the context has died.
class CourseMainRequests
{
public:
    using PlaybackCallback = std::function<void(const CoursePlaybackReply &)>;
    using SchoolListCallback = std::function<void(const QVector<CommonPodsNs::SchoolItem> &schools, int networkError,
                                                  int errorNo, const QString &errorString)>;
    using TopFolderCallback =
        std::function<void(quint64 topFolderId, int networkError, int errorNo, const QString &errorString)>;

    // Videos of the main camera first, then of the second one, each by start time.
    static CoursePlaybackReply readPlayback(const std::shared_ptr<NuvNetworkResult> &result);

    // A form post of action "getLessonRecordInfo" for the lesson, asked as the user; read by
    // readPlayback.
    static void requestPlayback(quint64 schoolId, quint64 courseId, quint64 lessonId, quint64 uid, QObject *context,
                                PlaybackCallback callback);
    // NuvHttpManager::requestGetMySchoolList, read by NuvHttpResponseParser.
    static void requestSchoolList(quint64 uid, QObject *context, SchoolListCallback callback);
    // NuvHttpManager::requestGetTopFolderId, read by NuvHttpResponseParser.
    static void requestTopFolderId(quint64 schoolId, QObject *context, TopFolderCallback callback);

private:
    CourseMainRequests() = delete;
};
