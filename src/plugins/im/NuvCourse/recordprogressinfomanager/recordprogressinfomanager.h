#pragma once

#include "recordprogressinfo.h"
#include "WebProxyEngine/videoplaybackinfo.h"

#include <QDateTime>
#include <QEventLoop>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class ResponsePod;

// The process-wide cache of how far the signed-in user watched the recordings of classes, filled
// from the web API ("getPlaybackData" for a course, "getPlaybackDataByUid" for chosen classes)
// and from the playback window. An entry is stale once it is StaleSecs old. GUI thread only.
class RecordProgressInfoManager : public QObject
{
    Q_OBJECT

public:
    using ClassKey = QPair<quint64, quint64>;
    using PlaybackInfoMap = QMap<quint64, NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO>;

    // An entry this many seconds old (whole seconds, on the core engine's clock) is stale.
    static constexpr int StaleSecs = 60;
    // The longest a blocking refresh waits for its reply.
    static constexpr int RefreshWaitLimitMs = 3000;

    // Created on the first call; never null.
    static RecordProgressInfoManager *instance();

    // Fetches the progress of a course's classes, unless the course was fetched before and none
    // of its cached classes is stale.
    void requestPlaybackData(quint64 schoolId, quint64 courseId);
    // Fetches the progress of the (school id, class id) pairs, leaving out fresh entries.
    void requestPlaybackDataByUid(QVector<ClassKey> classes);
    // False when nothing is cached for the class (info untouched). With refreshIfStale a stale
    // entry of a fetched course is fetched again while waiting, at most RefreshWaitLimitMs.
    bool getPlaybackInfo(quint64 schoolId, quint64 classId, RecordProgressInfo &info,
                         bool refreshIfStale);
    // The same, into the web API's progress record: fills topProcess, playNewTime and channel;
    // playTime and videoSumTime, which the cache does not keep, are left as they were.
    bool getPlaybackInfo(quint64 schoolId, quint64 classId,
                         NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO &info, bool refreshIfStale);
    // Stores what the playback window measured; progress is limited to 0..100.
    void updatePlaybackInfo(quint64 schoolId, quint64 courseId, quint64 classId,
                            const QDateTime &playTime, int progress, const QString &channel);

private slots:
    void onGetPlaybackDataFinished(quint64 schoolId, quint64 sid, int networkError, int errorNo,
                                   const QString &errorJsonString,
                                   RecordProgressInfoManager::PlaybackInfoMap map);
    void onGetPlaybackDataByUidFinished(quint64 uid, int networkError, int errorNo,
                                        QString errorJsonString,
                                        RecordProgressInfoManager::PlaybackInfoMap map);

private:
    // How far the progress of a course is known.
    enum class RequestState {
        NotRequested, // never fetched, nor stored by the playback window
        Fresh,        // fetched, and none of its cached classes is stale
        Stale         // fetched, and a cached class of it is stale
    };

    // The error values are those of NuvHttpResponseParser.
    struct ParsedReply
    {
        int networkError = 0;
        int errorNo = 0; // no success until the reply says so
        QString errorText;
        PlaybackInfoMap map;
    };

    RecordProgressInfoManager();
    ~RecordProgressInfoManager() override;

    RequestState requestState(quint64 schoolId, quint64 courseId) const;
    void sendGetPlaybackData(quint64 schoolId, quint64 memberUid, QVector<quint64> courseIds,
                             QVector<quint64> classIds);
    static ParsedReply parseReply(const QSharedPointer<ResponsePod> &response);
    void store(quint64 schoolId, quint64 classId, const QDateTime &playTime, int progress,
               const QString &channel);
    bool isStale(const RecordProgressInfo &entry) const;
    static QDateTime now();

    QMap<ClassKey, RecordProgressInfo> m_playbackInfos;
    QVector<ClassKey> m_requestedCourses;
    QEventLoop m_waitLoop;
};
