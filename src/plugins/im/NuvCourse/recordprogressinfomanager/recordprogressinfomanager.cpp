/*
 * Caches how far the user has watched a class, keyed by school and class id, and refreshes it from
 * the server. Replies are parsed into a map by class id and, on success, go through store, which
 * limits the percentage and stamps the time; updatePlaybackInfo stores its values the same way.
 * requestState decides from the list of requested courses and the age of the entries whether a
 * course needs a request. getPlaybackInfo answers from the cache and may wait in m_waitLoop for a
 * refresh, which onGetPlaybackDataFinished ends.
 */
#include "recordprogressinfomanager.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvjson.h"
#include "NuvUtils/responsepod.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const char *const PlaybackDataAction = "getPlaybackData";
const char *const PlaybackDataByUidAction = "getPlaybackDataByUid";

// "[id1,id2,...]" in decimal.
QString idListJson(const QVector<quint64> &ids)
{
    QVariantList list;
    list.reserve(ids.size());
    for (quint64 id : ids)
        list.append(QVariant::fromValue(id));
    return QString::fromUtf8(NuvJson::toJson(QVariant(list)));
}

// Far beyond any real play time, well inside what a date-time and qint64 hold.
constexpr double MaxStampSecs = 1e15;

// Keeps the percentage within 0..100 whatever the server or a caller gives: 130 becomes 100 and -5
// becomes 0.
int limitedProgress(int progress)
{
    return qBound(0, progress, 100);
}

// The progress records of a reply's "data", by class id; an element whose play data is not
// JSON is left out.
RecordProgressInfoManager::PlaybackInfoMap playbackInfos(const QJsonArray &data)
{
    RecordProgressInfoManager::PlaybackInfoMap map;
    for (const QJsonValue &item : data) {
        const QJsonObject element = item.toObject();
        const quint64 classId =
            NuvUtils::getIdValue(element.value(QStringLiteral("clientClassId")));
        NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO info;
        // Read as text: "85" gives 85, while a missing field or text that is no number gives 0.
        info.topProcess = element.value(QStringLiteral("topProcess")).toString().toInt();

        QJsonParseError error;
        // The play data is a JSON document inside a JSON string, so it is parsed a second time
        // here. An empty string is no document either, which leaves a class without play data out
        // of the map.
        const QJsonDocument played = QJsonDocument::fromJson(
            element.value(QStringLiteral("playNewTime")).toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            continue;
        const QJsonObject last = played.object();
        if (last.contains(QStringLiteral("LastPlayTime"))) {
            info.playNewTime = QDateTime::fromString(last.value(QStringLiteral("LastPlayTime")).toString(),
                                                     QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        if (last.contains(QStringLiteral("LastPlayTimeStamp"))) {
            // The server sends the stamp as digits or as a number; both mean the same.
            const QJsonValue stamp = last.value(QStringLiteral("LastPlayTimeStamp"));
            // toString gives an empty text for a JSON number, so "1700000000" is read here, while
            // the number 1700000000 yields 0 and is read as a double below.
            qint64 secs = stamp.toString().toLongLong();
            bool usable = true;
            if (secs == 0) {
                // A number no date can hold is no stamp (and must not be cast to an integer).
                const double number = stamp.toDouble();
                usable = std::isfinite(number) && std::abs(number) <= MaxStampSecs;
                secs = usable ? qint64(number) : 0;
            }
            // A stamp out of range, such as 1e300, leaves the time taken from LastPlayTime.
            if (usable)
                info.playNewTime = QDateTime::fromSecsSinceEpoch(secs);
        }
        if (last.contains(QStringLiteral("Channel")))
            info.channel = last.value(QStringLiteral("Channel")).toString();
        map.insert(classId, info);
    }
    return map;
}

} // namespace

RecordProgressInfoManager::RecordProgressInfoManager() = default;

RecordProgressInfoManager::~RecordProgressInfoManager() = default;

RecordProgressInfoManager *RecordProgressInfoManager::instance()
{
    // Made once, thread-safely, on first use; destroyed at process exit.
    static RecordProgressInfoManager manager;
    return &manager;
}

QDateTime RecordProgressInfoManager::now()
{
    return NuvEngine::CoreEngine::instance()->getCurrentDateTime();
}

bool RecordProgressInfoManager::isStale(const RecordProgressInfo &entry) const
{
    // An entry exactly StaleSecs old is already stale; one stamped ahead of the clock has a
    // negative age and counts as fresh.
    return entry.cacheTime.secsTo(now()) >= StaleSecs;
}

RecordProgressInfoManager::RequestState
RecordProgressInfoManager::requestState(quint64 schoolId, quint64 courseId) const
{
    if (!m_requestedCourses.contains(ClassKey(schoolId, courseId)))
        return RequestState::NotRequested;
    const QVector<NuvEngine::SnapshotLessonPtr> lessons =
        NuvEngine::CourseEngine::instance()->courseLessons(schoolId, courseId, true);
    for (const NuvEngine::SnapshotLessonPtr &lesson : lessons) {
        if (!lesson)
            continue;
        const auto entry = m_playbackInfos.constFind(ClassKey(lesson->schoolId, lesson->lessonId));
        // One stale entry is enough to ask for the whole course again. A class without an entry is
        // passed over, so a course whose reply brought no records stays fresh instead of being
        // asked for again and again.
        if (entry != m_playbackInfos.constEnd() && isStale(entry.value()))
            return RequestState::Stale;
    }
    return RequestState::Fresh;
}

void RecordProgressInfoManager::requestPlaybackData(quint64 schoolId, quint64 courseId)
{
    const RequestState state = requestState(schoolId, courseId);
    if (state == RequestState::Fresh)
        return;
    // Marked when the request goes out, not when its reply arrives, so a second call in between no
    // longer takes the course for an unrequested one. A stale course is in the list already and is
    // not added twice.
    if (state == RequestState::NotRequested)
        m_requestedCourses.append(ClassKey(schoolId, courseId));
    sendGetPlaybackData(schoolId, NuvEngine::CoreEngine::instance()->getCurrentUid(), {courseId},
                        {});
}

void RecordProgressInfoManager::sendGetPlaybackData(quint64 schoolId, quint64 memberUid,
                                                    QVector<quint64> courseIds,
                                                    QVector<quint64> classIds)
{
    QVariantMap form;
    form.insert(QStringLiteral("SID"), schoolId);
    form.insert(QStringLiteral("memberUid"), memberUid);
    if (!courseIds.isEmpty())
        form.insert(QStringLiteral("clientCourseJson"), idListJson(courseIds));
    if (!classIds.isEmpty())
        form.insert(QStringLiteral("clientClassJson"), idListJson(classIds));

    // The school id travels with the callback because the parsed map holds class ids only, and the
    // cache keys need both.
    NuvHttpManager::postApiAction(
        QString::fromLatin1(PlaybackDataAction), form,
        [this, schoolId, memberUid](QSharedPointer<ResponsePod> response) {
            const ParsedReply reply = parseReply(response);
            onGetPlaybackDataFinished(schoolId, memberUid, reply.networkError, reply.errorNo,
                                      reply.errorText, reply.map);
        },
        CommonPostParamPod::guardedBy(this));
}

void RecordProgressInfoManager::requestPlaybackDataByUid(QVector<ClassKey> classes)
{
    // Ascending school ids; within a school the classes keep their order.
    QMap<quint64, QVector<quint64>> bySchool;
    // Classes with a fresh entry are dropped; missing and stale ones are asked for. With (2, 20),
    // (1, 10) and (2, 21) all wanted, the ids go out as [10, 20, 21].
    for (const ClassKey &key : classes) {
        const auto entry = m_playbackInfos.constFind(key);
        if (entry != m_playbackInfos.constEnd() && !isStale(entry.value()))
            continue;
        bySchool[key.first].append(key.second);
    }
    QVector<quint64> classIds;
    for (const QVector<quint64> &ids : qAsConst(bySchool))
        classIds += ids;

    const quint64 uid = NuvEngine::CoreEngine::instance()->getCurrentUid();
    QVariantMap form;
    form.insert(QStringLiteral("UID"), uid);
    if (!classIds.isEmpty())
        form.insert(QStringLiteral("clientClassJson"), idListJson(classIds));

    NuvHttpManager::postApiAction(
        QString::fromLatin1(PlaybackDataByUidAction), form,
        [this, uid](QSharedPointer<ResponsePod> response) {
            const ParsedReply reply = parseReply(response);
            onGetPlaybackDataByUidFinished(uid, reply.networkError, reply.errorNo,
                                           reply.errorText, reply.map);
        },
        CommonPostParamPod::guardedBy(this));
}

RecordProgressInfoManager::ParsedReply
RecordProgressInfoManager::parseReply(const QSharedPointer<ResponsePod> &response)
{
    ParsedReply reply;
    // The callback writes into the local reply, so this relies on the parser calling it before it
    // returns. The data is parsed even when an error is reported; the handlers check the error
    // before they store anything.
    NuvHttpResponseParser::commonParseDataArrayAndErrors(
        response, [&reply](const QJsonArray &data, int networkError, int errorNo,
                           const QString &errorString) {
            reply.networkError = networkError;
            reply.errorNo = errorNo;
            reply.errorText = errorString;
            reply.map = playbackInfos(data);
        });
    return reply;
}

void RecordProgressInfoManager::store(quint64 schoolId, quint64 classId, const QDateTime &playTime,
                                      int progress, const QString &channel)
{
    // A whole new entry replaces the old one: nothing is merged, and with the new cache time it
    // counts as fresh again.
    RecordProgressInfo entry;
    entry.playNewTime = playTime;
    entry.topProcess = limitedProgress(progress);
    entry.cacheTime = now();
    entry.channel = channel;
    m_playbackInfos.insert(ClassKey(schoolId, classId), entry);
}

void RecordProgressInfoManager::onGetPlaybackDataFinished(quint64 schoolId, quint64 sid,
                                                          int networkError, int errorNo,
                                                          const QString &errorJsonString,
                                                          PlaybackInfoMap map)
{
    Q_UNUSED(sid)
    Q_UNUSED(errorJsonString)
    // Any outcome ends a blocking refresh.
    m_waitLoop.quit();
    // The quit above only marks the loop to end: when this runs inside the wait, the entries below
    // are stored before control returns to getPlaybackInfo, which then reads the new values.
    if (!NuvUtils::isReplySuccess(networkError, errorNo))
        return;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        store(schoolId, it.key(), it->playNewTime, it->topProcess, it->channel);
}

void RecordProgressInfoManager::onGetPlaybackDataByUidFinished(quint64 uid, int networkError,
                                                               int errorNo, QString errorJsonString,
                                                               PlaybackInfoMap map)
{
    Q_UNUSED(uid)
    Q_UNUSED(errorJsonString)
    if (!NuvUtils::isReplySuccess(networkError, errorNo))
        return;
    NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // The map names no school, so it is looked up from the lesson; a class with no known
        // lesson is stored under school 0. This handler leaves m_waitLoop alone, so it ends no
        // blocking refresh.
        const NuvEngine::SnapshotLessonPtr lesson = engine->snapshotLesson(it.key());
        store(lesson ? lesson->schoolId : 0, it.key(), it->playNewTime, it->topProcess,
              it->channel);
    }
}

bool RecordProgressInfoManager::getPlaybackInfo(quint64 schoolId, quint64 classId,
                                                RecordProgressInfo &info, bool refreshIfStale)
{
    // The result says whether an entry is cached, not whether it is fresh. A class without an
    // entry returns false at once, with no request even when a refresh is wanted.
    const ClassKey key(schoolId, classId);
    auto entry = m_playbackInfos.constFind(key);
    if (entry == m_playbackInfos.constEnd())
        return false;
    info = entry.value();
    if (!refreshIfStale || !isStale(info))
        return true;

    const NuvEngine::SnapshotLessonPtr lesson =
        NuvEngine::CourseEngine::instance()->snapshotLesson(classId);
    if (!lesson)
        return true;
    // A stale entry whose course was never requested is handed out as it is and starts no request
    // here.
    if (requestState(schoolId, lesson->courseId) != RequestState::Stale)
        return true;

    // Sent before the check for a running wait, so a nested call still gets its refresh under way
    // and skips only the waiting.
    requestPlaybackData(schoolId, lesson->courseId);
    // A refresh asked while another one waits does not wait a second time.
    if (m_waitLoop.isRunning())
        return true;

    // Bounded: a reply that never comes ends the wait with the cache as it was.
    QPointer<RecordProgressInfoManager> self(this);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &m_waitLoop, &QEventLoop::quit);
    limit.start(RefreshWaitLimitMs);
    // Network replies and timers go on in this nested loop, while user input is held back until it
    // ends. Other code can run meanwhile and even delete this object, hence the guard before a
    // member is used again.
    m_waitLoop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return true;

    // Looked up anew because a reply may have changed the map during the wait, which can make the
    // old iterator unusable.
    entry = m_playbackInfos.constFind(key);
    if (entry != m_playbackInfos.constEnd())
        info = entry.value();
    return true;
}

bool RecordProgressInfoManager::getPlaybackInfo(quint64 schoolId, quint64 classId,
                                                NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO &info,
                                                bool refreshIfStale)
{
    // Goes through the other overload and copies three fields; the cache time is not passed on,
    // and on a miss info is left untouched.
    RecordProgressInfo entry;
    if (!getPlaybackInfo(schoolId, classId, entry, refreshIfStale))
        return false;
    info.topProcess = entry.topProcess;
    info.playNewTime = entry.playNewTime;
    info.channel = entry.channel;
    return true;
}

void RecordProgressInfoManager::updatePlaybackInfo(quint64 schoolId, quint64 courseId,
                                                   quint64 classId, const QDateTime &playTime,
                                                   int progress, const QString &channel)
{
    // Changes the cache only; nothing is sent to the server here.
    store(schoolId, classId, playTime, progress, channel);
    // The course counts as fetched, so that its fresh entries are not fetched again.
    if (requestState(schoolId, courseId) == RequestState::NotRequested)
        m_requestedCourses.append(ClassKey(schoolId, courseId));
}
