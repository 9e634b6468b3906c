/*
 * Supplies the course lists with participant counts, names, recording flags and the state of the
 * enter button, without waiting for the network. A question is answered from what the engines
 * hold; otherwise a fetch is followed, an empty or zero value is returned, and listenerListChanged
 * or vodInfoChanged tells the reader to ask again. Sets of pending lesson ids keep repeated
 * painting from starting the same fetch over and over. A mark is taken off before its signal goes
 * out, so that a slot asking again at once gets the real answer. The shared instance exists only
 * after createInstance.
 */
#include "courseutils.h"
#include "nuvcourselog/nuvcourselog.h"

#include "asyncfuture/asyncfuture.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "extensionsystem/extension.h"
#include "NuvUtils/iclassroommgr.h"

#include <QDebug>

#include <map>
#include <optional>

using namespace NuvEngine;

// A QPointer, so it turns null by itself when the object is destroyed and instance() never hands
// out a dangling pointer.
QPointer<CourseUtils> CourseUtils::m_instance;

namespace {

// The response code that keeps a lesson's enter button disabled.
constexpr uint StartUnderWay = 2;

// Class-group courses ask the contacts engine for nicknames without their flag.
bool nicknameFlag(const SnapshotCoursePtr &course)
{
    if (!course)
        return true;
    // 7 and 8 have no name among the class types.
    const quint16 type = course->classType;
    return type != ServerProxy::ClassTypeNormal && type != 7 && type != 8;
}

int countOfRole(const LessonListenerMap &map, LessonRole role)
{
    // A null map, meaning nothing is held, counts as 0.
    return map ? map->count(role) : 0;
}

// Takes the first participant that matches out of its place and puts it at the front or the end.
template <typename Match>
void moveFirst(QList<LessonListenerPtr> &list, Match match, bool toFront)
{
    // The match gets a dereferenced entry, so the list must not contain null pointers;
    // filterAndSort leaves them out.
    for (int i = 0; i < list.size(); ++i) {
        if (!match(*list.at(i)))
            continue;
        LessonListenerPtr taken = list.takeAt(i);
        if (toFront)
            list.prepend(taken);
        else
            list.append(taken);
        // Stops after one move: the indexes have shifted, and an entry put at the end would
        // otherwise be met again.
        return;
    }
}

} // namespace

CourseUtils::CourseUtils(QObject *parent)
    : QObject(parent)
{
    // The service is looked up just this once; if it isn't registered by now, no start responses
    // are connected.
    if (IClassRoomMgr *classRoom = Extension::findObject<IClassRoomMgr>()) {
        connect(classRoom, &IClassRoomMgr::startupClassroomResponse, this,
                &CourseUtils::onStartupClassroomReponse);
    }
    connect(ContactsEngine::instance(), &ContactsEngine::updateClusterMemberNicknames, this,
            &CourseUtils::updateListenerName);
    connect(CourseEngine::instance(), &CourseEngine::signalCourseUserChanged, this,
            &CourseUtils::onCourseUserChanged);
}

CourseUtils::~CourseUtils() = default;

CourseUtils *CourseUtils::instance()
{
    return m_instance.data();
}

void CourseUtils::createInstance(QObject *parent)
{
    // The parent owns the object, and its destruction ends the instance.
    m_instance = new CourseUtils(parent);
}

bool CourseUtils::enterButtonEnabled(quint64 lessonId) const
{
    return !m_pendingStartLessons.contains(lessonId);
}

void CourseUtils::onStartupClassroomReponse(quint64 courseId, quint64 lessonId, uint code)
{
    // Code 2 disables the enter button; any other code, whether success or failure, enables it
    // again, so a failed start can be retried.
    if (code == StartUnderWay)
        m_pendingStartLessons.insert(lessonId);
    else
        m_pendingStartLessons.remove(lessonId);
    emit enterButtonEnabledChanged(courseId, lessonId);
}

// Returns the current user's role in the cluster as a text, with a flag for auditors. The role is
// "unknown" when the cluster is not held or the member's identity is none of those tested below;
// the flag is worked out separately, so it can be true beside any role text.
std::tuple<QString, bool> CourseUtils::getCourseRole(quint64 courseId, ClusterType type)
{
    QString role = QStringLiteral("unknown");
    const quint64 uid = CoreEngine::instance()->getCurrentUid();
    const ClusterInfoPtr cluster = ContactsEngine::instance()->getClusterInfo(ClusterID(courseId, type), false);
    if (!cluster)
        return std::make_tuple(role, false);

    // Both stay 0 when the user is not among the members, and the tests below then run on 0.
    int identity = 0;
    int lessonIdentity = 0;
    const QVector<ClusterMemberInfoPtr> members = cluster->members();
    for (const ClusterMemberInfoPtr &member : members) {
        if (member && member->id() == uid) {
            identity = member->identity();
            lessonIdentity = member->lessonIdentity();
            break;
        }
    }
    const bool auditor = lessonIdentity == ClusterMemberInfo::LessonIdentityAuditor;
    qCInfo(nuvCourseLog) << "member identity: " << identity;

    if (identity == ClusterMemberInfo::IdentityNone
        || identity == ClusterMemberInfo::IdentityTeacherCandidate
        || identity == ClusterMemberInfo::IdentityTop) {
        // A lesson identity above the member's own enum carries the manager lesson roles.
        if (identity == ClusterMemberInfo::IdentityTop || isManagerRole(LessonRole(lessonIdentity))) {
            // Tested before teacher and assistant, so the top identity gives "manager" whatever
            // the lesson identity says.
            role = QStringLiteral("manager");
        } else if (lessonIdentity == ClusterMemberInfo::LessonIdentityTeacher
                   || lessonIdentity == ClusterMemberInfo::LessonIdentityAssistant) {
            role = QStringLiteral("teacher");
        } else {
            role = QStringLiteral("student");
        }
    }
    return std::make_tuple(role, auditor);
}

QString CourseUtils::getTeacherName(const QSharedPointer<LessonInfo> &lesson)
{
    // Callers pass a loaded lesson; a missing one has no teacher to name.
    if (!lesson)
        return QString();
    // The name stored in the lesson is the fallback, used when there is no teacher uid or the
    // contacts engine does not hold the user.
    QString name = lesson->teacherName;
    if (lesson->teacherUid != 0) {
        const UserInfoPtr user = ContactsEngine::instance()->getUserInfo(lesson->teacherUid, false);
        if (user)
            name = user->displayName();
        else
            qCInfo(nuvCourseLog) << "can not find user info:" << lesson->teacherUid;
    }
    return name;
}

// Tests the lesson's type, not the class type of its course as nicknameFlag does, so the two can
// differ for one lesson.
bool CourseUtils::nicknamesFetchMissing(quint16 lessonType)
{
    return lessonType != 1 && lessonType != 7 && lessonType != 8;
}

int CourseUtils::inClassroomCount(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    CourseEngine *engine = CourseEngine::instance();
    const SnapshotLessonPtr lesson = engine->snapshotLesson(lessonId);
    // An unknown lesson is looked up by the id asked for: the engine answers its empty count.
    return engine->classroomHeadCount(lesson ? lesson->lessonId : lessonId).inClassroom;
}

void CourseUtils::followListeners(const QFuture<LessonListenerMap> &future, quint64 schoolId,
                                  quint64 courseId, quint64 lessonId, bool logArrival)
{
    AsyncFuture::observe(future).subscribe(
        this,
        [this, schoolId, courseId, lessonId, logArrival]() {
            // Must come before the signal: a slot that calls getListenerList while the mark is
            // still set gets an empty list, and no further signal would follow.
            m_pendingListenerLessons.remove(lessonId);
            emit listenerListChanged(schoolId, courseId, lessonId);
            if (logArrival) {
                qCInfo(nuvCourseLog) << "Sended listenerListChanged: " << schoolId << courseId << lessonId;
            }
        },
        [this, lessonId]() {
            // A cancelled fetch brings nothing; the next call may ask again.
            m_pendingListenerLessons.remove(lessonId);
        });
}

int CourseUtils::listenerCount(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    const QFuture<LessonListenerMap> future =
        CourseEngine::instance()->getLessonListeners(schoolId, courseId, lessonId, true);
    // Every call while loading follows the fetch on its own.
    const std::optional<LessonListenerMap> map = AsyncFuture::valueNowOrFollow(future, [&] {
        followListeners(future, schoolId, courseId, lessonId, false);
        m_pendingListenerLessons.insert(lessonId);
    });
    // Two different empties are caught here: no value yet because the fetch is running, and a
    // finished fetch with a null map. Both give 0, so a caller can't tell loading from an empty
    // lesson.
    return map && *map ? (*map)->size() : 0;
}

// Tries the cheapest source first: the cached participants, then the engine's member counts, and
// last a fetch of the participant list. A 0 may therefore be provisional until listenerListChanged
// arrives.
int CourseUtils::studentCount(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    CourseEngine *engine = CourseEngine::instance();
    const int cached = countOfRole(engine->cachedLessonListeners(lessonId), LessonRoleStudent);
    // A cached 0 is not trusted as an answer, since it also results when no participants are held.
    if (cached > 0)
        return cached;

    QMap<LessonRole, int> counts;
    // Testing for the key lets a real 0 through: counts with a student entry of 0 return 0 without
    // a fetch, while counts lacking the entry go on to it.
    if (engine->lessonMemberCounts(schoolId, courseId, lessonId, counts)
        && counts.contains(LessonRoleStudent)) {
        return counts.value(LessonRoleStudent);
    }

    // One fetch per lesson until its answer, however often the row paints meanwhile.
    if (m_pendingListenerLessons.contains(lessonId))
        return 0;
    const QFuture<LessonListenerMap> future =
        engine->getLessonListeners(schoolId, courseId, lessonId, true);
    const std::optional<LessonListenerMap> map = AsyncFuture::valueNowOrFollow(future, [&] {
        followListeners(future, schoolId, courseId, lessonId, true);
        // The mark is shared with getListenerList, so a fetch started by either holds back both
        // until it is answered.
        m_pendingListenerLessons.insert(lessonId);
    });
    return map ? countOfRole(*map, LessonRoleStudent) : 0;
}

// Empty while the participants are loading; the ordered list is there when asked again after
// listenerListChanged.
QList<LessonListenerPtr> CourseUtils::getListenerList(quint64 schoolId, quint64 courseId,
                                                      quint64 lessonId)
{
    if (m_pendingListenerLessons.contains(lessonId))
        return {};
    const QFuture<LessonListenerMap> future =
        CourseEngine::instance()->getLessonListeners(schoolId, courseId, lessonId, true);
    const std::optional<LessonListenerMap> map = AsyncFuture::valueNowOrFollow(future, [&] {
        followListeners(future, schoolId, courseId, lessonId, false);
        m_pendingListenerLessons.insert(lessonId);
    });
    return map ? filterAndSort(*map) : QList<LessonListenerPtr>();
}

// Builds the list by role, then moves three entries. Teachers T1 and T2, assistant A1 and students
// S1 (the current user) and S2 start as T1 T2 A1 S1 S2. T1 goes to the end, A1 to the front and S1
// to the end, giving A1 T2 S2 T1 S1.
QList<LessonListenerPtr> CourseUtils::filterAndSort(const LessonListenerMap &map) const
{
    QList<LessonListenerPtr> list;
    if (!map || map->isEmpty())
        return list;
    // Teachers, assistants, then students; QMultiMap lists one role's latest entry first.
    for (LessonRole role : {LessonRoleTeacher, LessonRoleAssistant, LessonRoleStudent}) {
        for (auto it = map->constFind(role); it != map->constEnd() && it.key() == role; ++it) {
            // Null entries are dropped because moveFirst and listenerNameList dereference each
            // one.
            if (it.value())
                list.append(it.value());
        }
    }
    moveFirst(list, [](const LessonListener &l) { return l.role == LessonRoleTeacher; }, false);
    moveFirst(list, [](const LessonListener &l) { return l.role == LessonRoleAssistant; }, true);
    const quint64 me = CoreEngine::instance()->getCurrentUid();
    // Has to be the last move, so that the user's own entry ends up behind the teacher moved to
    // the end before.
    moveFirst(list, [me](const LessonListener &l) { return l.uid == me; }, false);
    return list;
}

// Returns the names known now and asks for the rest; updateListenerName stores the later answer
// and signals. Cached names come first, then those just found, so the order can differ from the
// listener list: for A, B and C with B cached, A found and C missing, the result is B, A.
QStringList CourseUtils::listenerNameList(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    const QList<LessonListenerPtr> listeners = getListenerList(schoolId, courseId, lessonId);
    QStringList names;
    if (listeners.isEmpty())
        return names;

    std::vector<quint64> targets;
    for (const LessonListenerPtr &listener : listeners) {
        const auto cached = m_nicknameCache.constFind(listener->uid);
        if (cached != m_nicknameCache.constEnd())
            names.append(cached.value());
        else if (!m_requestedNicknameUids.contains(listener->uid))
            targets.push_back(listener->uid);
    }
    // One request per course at a time. While it is open, uids not yet asked for are left
    // unmarked, so a later call picks them up.
    if (targets.empty() || m_nicknameRequests.contains(courseId))
        return names;

    const SnapshotCoursePtr course = CourseEngine::instance()->snapshotCourse(courseId);
    QStringList targetTexts;
    for (quint64 uid : targets)
        targetTexts.append(QString::number(uid));
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << courseId << "targets:" << targetTexts;

    const ContactsEngine::NicknameMap known = ContactsEngine::instance()->getClusterMemberNicknames(
        ClusterID(courseId, ClusterTypeCourse), targets, {}, false, nicknameFlag(course), false,
        false, false);
    // Whether a name is missing, not a count: a participant listed under two roles is one entry
    // of the answer, and counting would wait for a name that never comes.
    bool missing = false;
    for (quint64 uid : targets) {
        const auto found = known.find(uid);
        if (found != known.end()) {
            names.append(found->second);
        } else {
            // The mark lasts until updateListenerName receives a name for this uid.
            m_requestedNicknameUids.insert(uid);
            missing = true;
        }
    }
    // Keyed by course because the answer names only the cluster; the stored key says which lesson
    // to signal.
    if (missing)
        m_nicknameRequests.insert(courseId, LessonKey{schoolId, courseId, lessonId});
    return names;
}

// Runs for every cluster whose nicknames are updated and goes on only if listenerNameList has a
// request open for that id.
void CourseUtils::updateListenerName(const ClusterID &id, const std::vector<quint64> &members)
{
    const quint64 courseId = id.id();
    const auto request = m_nicknameRequests.find(courseId);
    if (request == m_nicknameRequests.end())
        return;
    // Copied, since erasing invalidates the iterator. The request is closed before the signal
    // because listenerNameList, called from a slot, would otherwise return early.
    const LessonKey key = request.value();
    m_nicknameRequests.erase(request);

    QStringList memberTexts;
    for (quint64 uid : members)
        memberTexts.append(QString::number(uid));
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << courseId << "members:" << memberTexts;

    const SnapshotCoursePtr course = CourseEngine::instance()->snapshotCourse(courseId);
    const ContactsEngine::NicknameMap known = ContactsEngine::instance()->getClusterMemberNicknames(
        ClusterID(courseId, ClusterTypeCourse), members, {}, false, nicknameFlag(course), false,
        false, false);
    // Only uids with a name in the answer lose their mark; the others stay marked and are not
    // asked for again.
    for (const auto &entry : known) {
        m_nicknameCache.insert(entry.first, entry.second);
        m_requestedNicknameUids.remove(entry.first);
    }
    emit listenerListChanged(key.schoolId, key.courseId, key.lessonId);
}

// Has the participants of each lesson of the changed course fetched, and signals lesson by lesson
// as the answers come: three lessons give up to three signals. The pending marks are left alone,
// as they belong to the fetches that readers started.
void CourseUtils::onCourseUserChanged(quint64 schoolId, quint64 courseId)
{
    CourseEngine *engine = CourseEngine::instance();
    if (!engine->snapshotCourse(courseId))
        return;
    const QVector<SnapshotLessonPtr> lessons = engine->courseLessons(schoolId, courseId, true);
    for (const SnapshotLessonPtr &lesson : lessons) {
        if (!lesson)
            continue;
        const quint64 lessonId = lesson->lessonId;
        const QFuture<LessonListenerMap> future =
            engine->getLessonListeners(schoolId, courseId, lessonId, false);
        // Only completion is handled, so a cancelled fetch sends no signal.
        AsyncFuture::observe(future).subscribe(this, [this, schoolId, courseId, lessonId]() {
            emit listenerListChanged(schoolId, courseId, lessonId);
        });
    }
}

// Null means the flags are still loading or the engine has none; callers must check before reading
// them.
QSharedPointer<LessonVod> CourseUtils::getLseeonVodInfo(quint64 schoolId, quint64 courseId,
                                                        quint64 lessonId)
{
    // One fetch per lesson until its answer, however often the row paints meanwhile; flags
    // another request brought are held and read at once.
    CourseEngine *engine = CourseEngine::instance();
    if (m_pendingVodLessons.contains(lessonId) && !engine->isLessonVodHeld(lessonId))
        return LessonVodPtr();
    const QFuture<LessonVodPtr> future = engine->getLessonVod(schoolId, courseId, lessonId);
    const std::optional<LessonVodPtr> ready = AsyncFuture::valueNowOrFollow(future, [&] {
        // Marked before subscribing, so that an answer delivered at once still finds a mark to
        // remove and can't leave the lesson pending for good.
        m_pendingVodLessons.insert(lessonId);
        AsyncFuture::observe(future).subscribe(
            this,
            [this, schoolId, courseId, lessonId](const LessonVodPtr &vod) {
                m_pendingVodLessons.remove(lessonId);
                if (vod) {
                    qCInfo(nuvCourseLog) << "Send Signals vodInfoChanged: " << schoolId << courseId << lessonId;
                }
                // Sent for a null answer too, so that the reader learns the fetch is over; only
                // the log line depends on having flags.
                emit vodInfoChanged(schoolId, courseId, lessonId);
            },
            [this, lessonId]() {
                // A cancelled fetch brings nothing; the next call may ask again.
                m_pendingVodLessons.remove(lessonId);
            });
    });
    // With the fetch still running there is no value, and null is returned in its place.
    return ready.value_or(LessonVodPtr());
}
