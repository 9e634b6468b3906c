/*
 * Holds courses, lessons and schools in memory and answers the pages from there. A record carries
 * two flags: present means the service has it, held means the pages may already read it. Requests
 * run as jobs through the fetch gate, which turn present into held and then announce it by signal,
 * while a held record is answered at once. The fill methods store records, keep the date and
 * course indexes in step with the lessons, and emit the change signals. No lock is taken here, so
 * calls from several threads need ordering by the caller.
 */
#include "courseengine.h"
#include "lessontimetext.h"

#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/qfuturepromise.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace NuvEngine {

namespace {

// Painted for every row that shows a course without a picture: made once per course and name.
QPixmap defaultCover(quint64 courseId, const QString &name)
{
    static const QColor colours[] = {QColor(0x00, 0x92, 0x65), QColor(0x3d, 0x7e, 0xd6), QColor(0xe0, 0x8a, 0x3c),
                                     QColor(0x8e, 0x5c, 0xc8), QColor(0xd9, 0x53, 0x5f), QColor(0x2a, 0x9d, 0xa8)};
    // Side length in pixels of the square; the letter is drawn at half of it, 36 pixels.
    constexpr int Side = 72;
    // A blank name gives an empty initial, and the cover then stays a plain coloured square.
    const QString initial = name.trimmed().left(1).toUpper();
    // The key holds the initial, not the whole name: a rename that keeps the first letter reuses
    // the picture, and one that changes it gets a new picture.
    const QString key = QStringLiteral("CourseEngine::defaultCover/%1/%2").arg(courseId).arg(initial);
    QPixmap cover;
    // QPixmapCache may drop entries when it is full, so a miss can also happen for a cover painted
    // before; it is then simply painted again.
    if (QPixmapCache::find(key, &cover))
        return cover;
    cover = QPixmap(Side, Side);
    // The id picks the colour, so a course keeps its colour across runs. With six colours, course
    // 14 gets 14 % 6 = 2, the third one.
    cover.fill(colours[courseId % (sizeof(colours) / sizeof(colours[0]))]);
    if (!initial.isEmpty()) {
        // The painter lives in this block so that it has finished with the pixmap before the
        // pixmap is cached and returned.
        QPainter painter(&cover);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font;
        font.setPixelSize(Side / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(cover.rect(), Qt::AlignCenter, initial);
    }
    QPixmapCache::insert(key, cover);
    return cover;
}

// Makes the types usable in queued signals and look-ups by name. The text has to match the
// spelling in the signal signatures, so a new type carried by a queued signal needs a line here as
// well.
void registerCourseEngineTypes()
{
    qRegisterMetaType<ServerProxy::ClassType>("ServerProxy::ClassType");
    qRegisterMetaType<LessonRole>("NuvEngine::LessonRole");
    qRegisterMetaType<LessonStatus>("NuvEngine::LessonStatus");
    qRegisterMetaType<ServiceType>("NuvEngine::ServiceType");
    qRegisterMetaType<LessonKeyList>("NuvEngine::LessonKeyList");
    qRegisterMetaType<LessonInfo>("NuvEngine::LessonInfo");
    qRegisterMetaType<PublicCourseSearchResult>("NuvEngine::PublicCourseSearchResult");
    qRegisterMetaType<LessonListenerMap>("NuvEngine::LessonListenerMap");
    // The shared pointer aliases are registered under their written-out template names, not under
    // the alias names.
    qRegisterMetaType<SnapshotLessonPtr>("QSharedPointer<NuvEngine::SnapshotLesson>");
    qRegisterMetaType<SnapshotCoursePtr>("QSharedPointer<NuvEngine::SnapshotCourse>");
    qRegisterMetaType<LessonInfoPtr>("QSharedPointer<NuvEngine::LessonInfo>");
    qRegisterMetaType<CourseInfoPtr>("QSharedPointer<NuvEngine::CourseInfo>");
    qRegisterMetaType<SchoolInfoPtr>("QSharedPointer<NuvEngine::SchoolInfo>");
    qRegisterMetaType<LessonVodPtr>("QSharedPointer<NuvEngine::LessonVod>");
    qRegisterMetaType<UnitInfoPtr>("QSharedPointer<NuvEngine::UnitInfo>");
    qRegisterMetaType<LessonListenerPtr>("QSharedPointer<NuvEngine::LessonListener>");
    qRegisterMetaType<LessonStudyReportPtr>("QSharedPointer<NuvEngine::LessonStudyReport>");
    qRegisterMetaType<LessonEvaluateInfoPtr>("QSharedPointer<NuvEngine::LessonEvaluateInfo>");
}

// At load, so that the names are known before anything is queued or looked up by name.
[[maybe_unused]] const bool s_typesRegistered = (registerCourseEngineTypes(), true);

} // namespace

// The engine is built on the first call and destroyed at program exit. Callers get a borrowed
// pointer and must not delete it.
CourseEngine *CourseEngine::instance()
{
    static CourseEngine engine;
    return &engine;
}

CourseEngine::CourseEngine(QObject *parent) : QObject(parent)
{
    // Registering a type again under the same name is harmless. It has to be done before the
    // queued connections below deliver, because a queued LessonInfo argument is copied through its
    // registered type.
    registerCourseEngineTypes();
    // A child of the engine, so it is deleted together with it.
    m_gate = new FetchGate(this);

    // The module announces what it created; the engine takes it in after the sender is done.
    connect(this, &CourseEngine::signalCreateClassAndKejieOk, this,
            [this](quint64 schoolId, quint64 courseId, const LessonInfo &lesson, bool, bool isNew) {
                // ClassTypeNone is just the last resort for the lesson type: onLessonCreated first
                // takes the type of the lesson, then that of its course.
                onLessonCreated(schoolId, courseId, lesson, isNew, ServerProxy::ClassTypeNone);
            },
            Qt::QueuedConnection);
    // Same path as above, except that a lesson without a type of its own and without a known
    // course becomes a public one.
    connect(this, &CourseEngine::signalCreatePublicLessonOk, this,
            [this](quint64 schoolId, quint64 courseId, const LessonInfo &lesson, bool, bool isNew) {
                onLessonCreated(schoolId, courseId, lesson, isNew, ServerProxy::ClassTypePublic);
            },
            Qt::QueuedConnection);
}

CourseEngine::~CourseEngine() = default;

// ---- Fetch machinery ----

void CourseEngine::post(EnFetchKind kind, std::function<void(bool cancelled)> job)
{
    // The delayed answers of this engine all pass through here, so holding or cancelling the gate
    // affects every one of them. A job must handle cancelled = true without touching the stored
    // data.
    m_gate->post(kind, std::move(job));
}

// Wraps a value that is already known in a finished future, so callers treat held and fetched
// answers alike. Nothing passes the gate and no signal is emitted.
template <typename T>
QFuture<T> CourseEngine::readyFuture(const T &value) const
{
    NuvUtils::QFuturePromise<T> promise;
    promise.finish(value);
    return promise.future();
}

// Common course of a single fetch: the future is returned at once, and the queued job later calls
// produce, finishes the promise with its value and, if produce set its flag, calls announce.
template <typename T>
QFuture<T> CourseEngine::fetch(EnFetchKind kind, std::function<T(bool &announce)> produce,
                               std::function<void()> announce)
{
    NuvUtils::QFuturePromise<T> promise;
    const QFuture<T> future = promise.future();
    post(kind, [promise, produce, announce](bool cancelled) mutable {
        // A cancelled fetch ends its future without a value; neither produce nor announce runs.
        if (cancelled) {
            promise.cancel();
            return;
        }
        // Starts as false, so a producer that ignores the flag announces nothing.
        bool doAnnounce = false;
        // The value is worked out when the job runs, not when the fetch was asked for, so it
        // reflects whatever was stored in the meantime.
        const T value = produce(doAnnounce);
        // The promise is finished before the announcement, so a slot that reacts to the signal
        // already finds the future answered.
        promise.finish(value);
        if (doAnnounce && announce)
            announce();
    });
    return future;
}

// ---- Look-ups ----

CourseEngine::LessonEntry *CourseEngine::lessonEntry(quint64 lessonId)
{
    // The pointer leads into m_lessons. Use it up before lessons are inserted or removed, and look
    // the lesson up again by id in a later job. Null means the id is unknown.
    auto it = m_lessons.find(lessonId);
    return it == m_lessons.end() ? nullptr : &it.value();
}

const CourseEngine::LessonEntry *CourseEngine::lessonEntry(quint64 lessonId) const
{
    auto it = m_lessons.constFind(lessonId);
    return it == m_lessons.constEnd() ? nullptr : &it.value();
}

LessonInfoPtr CourseEngine::detailFor(const LessonInfo &detail, const SnapshotLesson &lesson) const
{
    // One lesson: the snapshot decides the ids, the state and the times of its detail record.
    auto info = LessonInfoPtr::create(detail);
    info->lessonId = lesson.lessonId;
    info->state = lesson.state;
    info->startTime = lesson.startTime;
    // The length follows the snapshot only when its end lies after its start: 1000 to 4600 gives
    // 3600. Otherwise the length of the passed detail stays.
    if (lesson.endTime > lesson.startTime)
        info->length = lesson.endTime - lesson.startTime;
    return info;
}

QDate CourseEngine::lessonDate(const SnapshotLesson &lesson) const
{
    // The day is taken in the local time zone. Since unindexLesson works the day out again to find
    // a lesson, the zone must not change while lessons are indexed; clear and refill the engine
    // when it does.
    return QDateTime::fromSecsSinceEpoch(lesson.startTime).date();
}

namespace {

template <typename Lessons, typename Key>
auto lowerBound(Lessons &lessons, const Key &key)
{
    // Binary search for the first entry whose key is not below the given one, so the list must be
    // sorted by key. The result is either the entry itself or the place to insert it.
    return std::lower_bound(lessons.begin(), lessons.end(), key,
                            [](const auto &entry, const Key &k) { return entry.key < k; });
}

} // namespace

// Puts the same shared snapshot into the list of its day and the list of its course.
void CourseEngine::indexLesson(const SnapshotLessonPtr &lesson)
{
    // The key pairs start time and lesson id, so lessons that start together stay apart. The role
    // is copied at this moment, so a changed role shows in the index only after the lesson is
    // indexed again.
    const IndexedLesson indexed{LessonOrderKey(lesson->startTime, lesson->lessonId),
                                lesson->effectiveRole(), lesson};
    const auto insertInto = [&indexed](auto &index) {
        auto at = lowerBound(index.lessons, indexed.key);
        // An equal key means the lesson is already listed; it is replaced, so indexing twice
        // leaves one entry.
        if (at != index.lessons.end() && at->key == indexed.key)
            *at = indexed;
        else
            index.lessons.insert(at, indexed);
        // Drops the prepared answer of this list, which dateLessons or courseLessons then builds
        // anew on the next call.
        index.answered = false;
    };
    // The index operator creates the list when this is the first lesson of the day; the next line
    // does the same for the course.
    insertInto(m_dateIndex[lessonDate(*lesson)]);
    insertInto(m_courseIndex[lesson->courseId]);
}

// Needs the snapshot as it was indexed. With a changed start time or course id the search would go
// to the wrong list or key, and the old entry would stay behind.
void CourseEngine::unindexLesson(const SnapshotLesson &lesson)
{
    const LessonOrderKey key(lesson.startTime, lesson.lessonId);
    const auto eraseFrom = [&key](auto &index, const auto &indexKey) {
        auto found = index.find(indexKey);
        if (found == index.end())
            return;
        auto at = lowerBound(found->lessons, key);
        if (at != found->lessons.end() && at->key == key)
            found->lessons.erase(at);
        found->answered = false;
        // Empty lists are removed, so a day or course that is missing from its index has no
        // lessons.
        if (found->lessons.empty())
            index.erase(found);
    };
    eraseFrom(m_dateIndex, lessonDate(lesson));
    eraseFrom(m_courseIndex, lesson.courseId);
}

// ---- Lessons ----

SnapshotLessonPtr CourseEngine::snapshotLesson(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry ? entry->snapshot : SnapshotLessonPtr();
}

// Groups the lessons of one day by role. The grouping is done on the first call after a change and
// then kept beside the index, so repeated calls just return a copy of the prepared map.
QMap<int, QList<SnapshotLessonPtr>> CourseEngine::dateLessons(const QDate &date) const
{
    const auto found = m_dateIndex.constFind(date);
    if (found == m_dateIndex.constEnd())
        return {};
    if (!found->answered) {
        // The index is in the engine's order, so each role's list is too.
        DateLessons byRole;
        for (const IndexedLesson &entry : found->lessons)
            byRole[entry.role].append(entry.lesson);
        found->answer = byRole;
        // Set last, and reset by indexLesson and unindexLesson whenever the list changes. Code
        // that alters the list in another way has to reset it too, or old answers would be
        // returned.
        found->answered = true;
    }
    return found->answer;
}

QVector<SnapshotLessonPtr> CourseEngine::courseLessons(quint64 schoolId, quint64 courseId,
                                                       bool fromCache) const
{
    // The course id alone is the key, so the school plays no part and course ids must be unique
    // across schools. fromCache changes nothing either: the list comes from the index in both
    // cases.
    Q_UNUSED(schoolId)
    Q_UNUSED(fromCache)
    const auto found = m_courseIndex.constFind(courseId);
    if (found == m_courseIndex.constEnd())
        return {};
    // Prepared once per change like the answer of dateLessons, but as one flat list in index
    // order.
    if (!found->answered) {
        QVector<SnapshotLessonPtr> lessons;
        lessons.reserve(static_cast<int>(found->lessons.size()));
        for (const IndexedLesson &entry : found->lessons)
            lessons.append(entry.lesson);
        found->answer = lessons;
        found->answered = true;
    }
    return found->answer;
}

// Moves the detail record from present to held. The result is true just for the call that made the
// change, which lets callers announce a record once however many requests were waiting for it.
bool CourseEngine::takeInLessonInfo(LessonEntry &entry)
{
    if (!entry.info.present || entry.info.held)
        return false;
    entry.info.held = true;
    return true;
}

// The same step for the vod record: true on the change to held, false when there is no record or
// it was held before.
bool CourseEngine::takeInLessonVod(LessonEntry &entry)
{
    if (!entry.vod.present || entry.vod.held)
        return false;
    entry.vod.held = true;
    return true;
}

QFuture<LessonInfoPtr> CourseEngine::getLessonInfo(const SnapshotLessonPtr &lesson)
{
    // Without a snapshot there is no id to ask for, so the answer is a finished null.
    if (!lesson)
        return readyFuture(LessonInfoPtr());
    return requestLessonInfo(lesson->schoolId, lesson->courseId, lesson->lessonId);
}

// Reads without fetching. A record that is present but not yet held gives null, the same as an
// unknown lesson.
LessonInfoPtr CourseEngine::heldLessonInfo(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry && entry->info.held ? entry->info.value : LessonInfoPtr();
}

QFuture<LessonInfoPtr> CourseEngine::requestLessonInfo(const SnapshotLessonPtr &ids)
{
    return getLessonInfo(ids);
}

QFuture<LessonInfoPtr> CourseEngine::requestLessonInfo(quint64 schoolId, quint64 courseId,
                                                       quint64 classId)
{
    // Lessons are found by their own id; school and course are not compared with the stored
    // snapshot.
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    if (const LessonEntry *entry = lessonEntry(classId); entry && entry->info.held)
        return readyFuture(entry->info.value);
    // Reached when the record is not held yet. Several requests may wait for the same lesson; each
    // gets its future answered, but the first job to run is the one that announces.
    return fetch<LessonInfoPtr>(
        EnFetchLessonInfo,
        [this, classId](bool &announce) {
            // Looked up again by id, because the lesson may have been removed or replaced while
            // the job was waiting.
            LessonEntry *entry = lessonEntry(classId);
            if (!entry || !entry->info.present)
                return LessonInfoPtr();
            announce = takeInLessonInfo(*entry);
            return entry->info.value;
        },
        [this, classId]() {
            if (const LessonEntry *entry = lessonEntry(classId)) {
                // The signal carries the ids of the stored snapshot, not those the caller passed
                // in.
                const SnapshotLesson &s = *entry->snapshot;
                emit signalLessonInfoChanged(s.schoolId, s.courseId, s.lessonId);
            }
        });
}

// Takes in the details of a whole batch, and the vod records too if withVod is set. The school and
// course keys of the map are just walked through; the returned keys come from the snapshots.
LessonKeyList CourseEngine::deliverLessonBatch(
    const QMap<quint64, QMap<quint64, QList<quint64>>> &lessons, bool withVod)
{
    LessonKeyList delivered;
    for (const auto &courses : lessons) {
        for (const QList<quint64> &ids : courses) {
            for (quint64 id : ids) {
                LessonEntry *entry = lessonEntry(id);
                // Unknown ids are left out of the result instead of failing the batch.
                if (!entry)
                    continue;
                // The result is ignored on purpose of the batch: a known lesson is reported even
                // if its detail was held before or is not present.
                takeInLessonInfo(*entry);
                if (withVod)
                    takeInLessonVod(*entry);
                const SnapshotLesson &s = *entry->snapshot;
                delivered.emplace_back(s.schoolId, s.courseId, s.lessonId);
            }
        }
    }
    return delivered;
}

QFuture<void> CourseEngine::requestLessonsInfo(
    const QMap<quint64, QMap<quint64, QList<quint64>>> &lessons)
{
    NuvUtils::QFuturePromise<void> promise;
    const QFuture<void> future = promise.future();
    // One job and one signal serve the whole batch, so a page with many lessons refreshes once
    // rather than once per lesson.
    post(EnFetchLessonBatch, [this, promise, lessons](bool cancelled) mutable {
        if (cancelled) {
            promise.cancel();
            return;
        }
        const LessonKeyList delivered = deliverLessonBatch(lessons, false);
        // The future finishes normally even when none of the ids is known; in that case the signal
        // below is left out.
        promise.finish();
        if (!delivered.empty())
            emit signalLessonsInfoChanged(delivered);
    });
    return future;
}

// Lists the lessons of a course whose detail can be read without a fetch.
QSet<quint64> CourseEngine::knownLessonInfoIds(quint64 schoolId, quint64 courseId) const
{
    Q_UNUSED(schoolId)
    QSet<quint64> ids;
    const auto found = m_courseIndex.constFind(courseId);
    if (found == m_courseIndex.constEnd())
        return ids;
    for (const IndexedLesson &entry : found->lessons) {
        // The second part of the index key is the lesson id; the held flag itself lives in the
        // lesson entry, not in the index.
        const LessonEntry *lesson = lessonEntry(entry.key.second);
        if (lesson && lesson->info.held)
            ids.insert(entry.key.second);
    }
    return ids;
}

void CourseEngine::requestAfterClass(quint64 schoolId, quint64 courseId,
                                     const QList<quint64> &lessonIds)
{
    QMap<quint64, QMap<quint64, QList<quint64>>> lessons;
    // Wraps the flat list into the nested map that deliverLessonBatch expects, with one school and
    // one course.
    lessons[schoolId][courseId] = lessonIds;
    post(EnFetchLessonBatch, [this, lessons](bool cancelled) {
        if (cancelled)
            return;
        // Takes in details and vod records together. signalLessonsInfoChanged is the one
        // announcement for both; signalLessonVodChanged is not sent from here.
        const LessonKeyList delivered = deliverLessonBatch(lessons, true);
        if (!delivered.empty())
            emit signalLessonsInfoChanged(delivered);
    });
}

// Derives the shown status from the stored state and the clock, so a lesson can turn overtime
// without any change to its record.
LessonStatus CourseEngine::statusOf(const SnapshotLesson &lesson) const
{
    switch (lesson.state) {
    case LessonStateNotStarted:
        return LessonStatusNotStarted;
    case LessonStateInProgress:
        // Overtime needs an end after the start. A lesson from 1000 to 4600 is in progress at 4599
        // and overtime from 4600 on; with no usable end it stays in progress.
        if (lesson.endTime > lesson.startTime && currentSecsSinceEpoch() >= lesson.endTime)
            return LessonStatusOvertime;
        return LessonStatusInProgress;
    default:
        // States are compared by size: those from LessonStateEnded upwards count as ended,
        // anything else left over is invalid.
        return lesson.state >= LessonStateEnded ? LessonStatusEnded : LessonStatusInvalid;
    }
}

LessonStatus CourseEngine::lessonStatus(const SnapshotLessonPtr &lesson) const
{
    return lesson ? statusOf(*lesson) : LessonStatusInvalid;
}

int CourseEngine::lessonStatusById(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry ? statusOf(*entry->snapshot) : LessonStatusInvalid;
}

// Gives the raw state without looking at the clock, so an overtime lesson still reports in
// progress here. An unknown lesson gives 0.
int CourseEngine::classStatus(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry ? entry->snapshot->state : 0;
}

qint64 CourseEngine::secondsUntilStart(const SnapshotLessonPtr &lesson, qint64 nowSecs) const
{
    if (!lesson)
        return 0;
    // A nowSecs of 0 means the engine's own clock; any other value is taken as the current time.
    const qint64 now = nowSecs != 0 ? nowSecs : currentSecsSinceEpoch();
    // Negative once the start has passed. With a start of 1000 and now 900 the result is 100, but
    // 0 if the lesson is already running; with now 1100 it is -100 in both cases.
    const qint64 seconds = lesson->startTime - now;
    // A lesson that began early has started all the same.
    if (lesson->state >= LessonStateInProgress)
        return qMin<qint64>(seconds, 0);
    return seconds;
}

// The shared rule for entering. An ended lesson or a missing role refuses first, even while the
// lesson is in progress.
bool CourseEngine::canEnter(qint64 startTime, bool ended, LessonRole role, bool inProgress) const
{
    if (ended || role == LessonRoleNone)
        return false;
    // A running lesson is open whatever the clock says. Otherwise entry opens exactly
    // EnterBeforeStartSecs before the start and does not close again by time alone.
    return inProgress || currentSecsSinceEpoch() >= startTime - EnterBeforeStartSecs;
}

bool CourseEngine::canEnterLesson(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    if (!entry)
        return false;
    // State, start and role all come from the snapshot, so this works before the detail record was
    // fetched.
    const SnapshotLesson &s = *entry->snapshot;
    return canEnter(s.startTime, s.state >= LessonStateEnded, s.effectiveRole(),
                    s.state == LessonStateInProgress);
}

bool CourseEngine::canEnterLesson(const LessonInfo &lesson, int lessonRole) const
{
    // Judges the passed record with the caller's role; the lesson need not be known to the engine.
    return canEnter(lesson.startTime, lesson.isEnded(), static_cast<LessonRole>(lessonRole),
                    lesson.state == LessonStateInProgress);
}

// The same time rule as canEnter, but without asking for a role.
bool CourseEngine::canEnterLessonNow(const LessonInfo &lesson) const
{
    if (lesson.isEnded())
        return false;
    return lesson.state == LessonStateInProgress || currentSecsSinceEpoch() >= lesson.startTime - EnterBeforeStartSecs;
}

// Goes by the state alone: a lesson past its planned end is not after class until its state says
// ended.
bool CourseEngine::isAfterClass(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry && entry->snapshot->state >= LessonStateEnded;
}

bool CourseEngine::hasStudyReport(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    // isAfterClass is false for an unknown lesson, so it must stay first: it keeps the null entry
    // from being read.
    return isAfterClass(lessonId) && entry->studyReport && entry->studyReport->reportValid;
}

bool CourseEngine::isLessonGenerated(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    // Here too the check of isAfterClass comes first because it covers an unknown lesson.
    return isAfterClass(lessonId) && entry->generated;
}

bool CourseEngine::isPublicLesson(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    if (!entry)
        return false;
    // The lesson's own type is enough; otherwise the type of its course decides, and an unknown
    // course counts as not public.
    if (entry->snapshot->lessonType == ServerProxy::ClassTypePublic)
        return true;
    const auto course = m_courses.constFind(entry->snapshot->courseId);
    return course != m_courses.constEnd()
           && course->snapshot->classType == ServerProxy::ClassTypePublic;
}

bool CourseEngine::isLmsLesson(int lmsMarker) const
{
    return lmsMarker != 0;
}

bool CourseEngine::isLmsLesson(const LessonInfoPtr &lesson) const
{
    return lesson && isLmsLesson(lesson->lmsMarker);
}

int CourseEngine::displaySeats(const LessonInfo &lesson) const
{
    return displaySeats(lesson.seatDisplay);
}

int CourseEngine::displaySeats(qint64 seatDisplayField) const
{
    // Any other value than 1 leaves the seat display open.
    return seatDisplayField == 1 ? 1 : 0;
}

int CourseEngine::subjectId(const LessonInfo &lesson) const
{
    // Zero and negative subjects both become -1, so callers have one value to test for.
    return lesson.subject > 0 ? lesson.subject : -1;
}

// A held answer may be null, namely when the lesson is known but has no vod record. That null is
// returned at once as well, without another fetch.
QFuture<LessonVodPtr> CourseEngine::getLessonVod(quint64 schoolId, quint64 courseId,
                                                 quint64 lessonId)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    if (const LessonEntry *entry = lessonEntry(lessonId); entry && entry->vod.held)
        return readyFuture(entry->vod.value);
    return fetch<LessonVodPtr>(
        EnFetchLessonVod,
        [this, lessonId](bool &announce) {
            LessonEntry *entry = lessonEntry(lessonId);
            // The null for an unknown lesson is not remembered, so a request made after the lesson
            // was added fetches again.
            if (!entry)
                return LessonVodPtr();
            // The announce flag stays false here, since no record arrived. Because the entry now
            // counts as held, a later setLessonVod shows its record at once and sends the signal.
            if (!entry->vod.present) {
                // No flags on the service for a known lesson: that null answer is held.
                entry->vod.held = true;
                return LessonVodPtr();
            }
            announce = takeInLessonVod(*entry);
            return entry->vod.value;
        },
        [this, lessonId]() {
            if (const LessonEntry *entry = lessonEntry(lessonId)) {
                const SnapshotLesson &s = *entry->snapshot;
                emit signalLessonVodChanged(s.schoolId, s.courseId, s.lessonId);
            }
        });
}

// True means the question has been answered, not that a record exists: a held null counts too.
bool CourseEngine::isLessonVodHeld(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry && entry->vod.held;
}

void CourseEngine::requestLessonsVod(quint64 schoolId, quint64 courseId,
                                     const QList<quint64> &lessonIds)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    post(EnFetchLessonBatch, [this, lessonIds](bool cancelled) {
        if (cancelled)
            return;
        // Changes are collected first and signalled after the loop, so a slot that adds or removes
        // lessons cannot disturb the entry being worked on.
        LessonKeyList arrived;
        for (quint64 id : lessonIds) {
            LessonEntry *entry = lessonEntry(id);
            // Just the newly held records are signalled. Unlike getLessonVod, a lesson without a
            // record is not marked as held here.
            if (entry && takeInLessonVod(*entry)) {
                const SnapshotLesson &s = *entry->snapshot;
                arrived.emplace_back(s.schoolId, s.courseId, s.lessonId);
            }
        }
        for (const auto &[school, course, lesson] : arrived)
            emit signalLessonVodChanged(school, course, lesson);
    });
}

QFuture<LessonListenerMap> CourseEngine::getLessonListeners(quint64 schoolId, quint64 courseId,
                                                            quint64 lessonId, bool useCache)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    if (const LessonEntry *entry = lessonEntry(lessonId);
        useCache && entry && entry->listeners.held) {
        // Passing useCache as false skips this answer and always goes through the gate.
        return readyFuture(entry->listeners.value);
    }
    return fetch<LessonListenerMap>(EnFetchListeners, [this, lessonId](bool &) {
        LessonEntry *entry = lessonEntry(lessonId);
        // An unknown lesson gets an empty list rather than null, and nothing is remembered for it.
        if (!entry)
            return LessonListenerMap::create();
        // A known lesson without participants on the service answers an empty list, and that
        // answer is held like any other: asking again would bring nothing new.
        if (!entry->listeners.present && !entry->listeners.value)
            entry->listeners.value = LessonListenerMap::create();
        entry->listeners.held = true;
        // Caller and engine share this map. setLessonListeners puts a new map in its place instead
        // of changing it, so a caller's list does not change under it.
        return entry->listeners.value;
    });
}

LessonListenerMap CourseEngine::cachedLessonListeners(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    // Null means the participants were not fetched yet; an empty map means they were and there are
    // none.
    return entry && entry->listeners.held ? entry->listeners.value : LessonListenerMap();
}

// Reads held counts without fetching. On false, counts is left as the caller passed it;
// requestLessonsIdentityNumber can make the counts available.
bool CourseEngine::lessonMemberCounts(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                      QMap<LessonRole, int> &counts) const
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    const LessonEntry *entry = lessonEntry(lessonId);
    if (!entry || !entry->counts.held)
        return false;
    counts = entry->counts.value;
    return true;
}

void CourseEngine::requestLessonsIdentityNumber(quint64 schoolId, quint64 courseId,
                                                const QList<quint64> &lessonIds)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    post(EnFetchMemberCounts, [this, lessonIds](bool cancelled) {
        if (cancelled)
            return;
        // No signal follows this request; the result is read afterwards through
        // lessonMemberCounts.
        for (quint64 id : lessonIds) {
            LessonEntry *entry = lessonEntry(id);
            if (!entry)
                continue;
            // Counts that were set directly take precedence. They are derived from the
            // participants only if that list was really supplied, not from the empty list
            // getLessonListeners makes up.
            if (!entry->counts.present && entry->listeners.present) {
                QMap<LessonRole, int> counted;
                for (auto it = entry->listeners.value->cbegin();
                     it != entry->listeners.value->cend(); ++it) {
                    // A new role starts at 0, so one teacher and two entries of another role give
                    // 1 and 2. Roles without participants do not appear in the map.
                    ++counted[it.key()];
                }
                entry->counts.value = counted;
                entry->counts.present = true;
            }
            // Without counts or participants the lesson stays not held, and lessonMemberCounts
            // keeps returning false.
            entry->counts.held = entry->counts.present;
        }
    });
}

ClassroomHeadCount CourseEngine::classroomHeadCount(quint64 lessonId) const
{
    const LessonEntry *entry = lessonEntry(lessonId);
    return entry ? entry->headCount : ClassroomHeadCount();
}

QImage CourseEngine::whiteboardImage(quint64 schoolId, quint64 lessonId, bool &ok,
                                     bool load) const
{
    Q_UNUSED(schoolId)
    Q_UNUSED(load)
    const LessonEntry *entry = lessonEntry(lessonId);
    // ok is written on every path, so the caller need not set it beforehand. The load argument
    // starts no fetch; an image that was not set is reported as missing.
    ok = entry && !entry->whiteboard.isNull();
    return ok ? entry->whiteboard : QImage();
}

QFuture<LessonStudyReportPtr> CourseEngine::lessonStudyReport(const SnapshotLessonPtr &lesson)
{
    // Only the id travels with the job, so the report is looked up in the data of the moment the
    // job runs. A null snapshot is passed on as id 0.
    const quint64 lessonId = lesson ? lesson->lessonId : 0;
    return fetch<LessonStudyReportPtr>(EnFetchReports, [this, lessonId](bool &) {
        const LessonEntry *entry = lessonEntry(lessonId);
        if (entry && entry->studyReport)
            return entry->studyReport;
        // Unless the fetch is cancelled, the answer is a record and not null; errorString tells
        // the missing case. It is not stored, so a report set later is found by the next request.
        auto missing = LessonStudyReportPtr::create();
        missing->errorString = tr("This lesson has no study report.");
        return missing;
    });
}

QFuture<LessonStudyReportPtr> CourseEngine::lessonStudyReport(
    const SnapshotLessonPtr &lesson, const QSharedPointer<OpaqueCommonPod> &pod)
{
    Q_UNUSED(pod)
    return lessonStudyReport(lesson);
}

QFuture<LessonEvaluateInfoPtr> CourseEngine::lessonEvaluateInfo(const SnapshotLessonPtr &lesson)
{
    const quint64 lessonId = lesson ? lesson->lessonId : 0;
    return fetch<LessonEvaluateInfoPtr>(EnFetchReports, [this, lessonId](bool &) {
        const LessonEntry *entry = lessonEntry(lessonId);
        if (entry && entry->evaluateInfo)
            return entry->evaluateInfo;
        // As with the study report, the missing case is a fresh record with an error text that is
        // not kept.
        auto missing = LessonEvaluateInfoPtr::create();
        missing->errorString = tr("This lesson has no evaluation.");
        return missing;
    });
}

// ---- Courses ----

QList<SnapshotCoursePtr> CourseEngine::allCourses() const
{
    QList<SnapshotCoursePtr> courses;
    // m_courseOrder supplies the order in which courses were added. addCourse and removeCourse
    // change it together with m_courses, so each id here has an entry.
    for (quint64 id : m_courseOrder)
        courses.append(m_courses.value(id).snapshot);
    return courses;
}

SnapshotCoursePtr CourseEngine::snapshotCourse(quint64 courseId) const
{
    // For an unknown id value() returns a default entry, whose snapshot is null.
    return m_courses.value(courseId).snapshot;
}

QString CourseEngine::courseName(quint64 courseId) const
{
    const SnapshotCoursePtr course = snapshotCourse(courseId);
    return course ? course->name : QString();
}

QPixmap CourseEngine::courseCover(quint64 courseId) const
{
    const auto course = m_courses.constFind(courseId);
    if (course == m_courses.constEnd() || !course->snapshot)
        return QPixmap();
    // A cover that was set wins; without one a square with the initial is painted from the current
    // name.
    if (!course->cover.isNull())
        return course->cover;
    return defaultCover(courseId, course->snapshot->name);
}

CourseInfoPtr CourseEngine::courseInfo(quint64 courseId) const
{
    const auto course = m_courses.constFind(courseId);
    // A detail that is present but was not fetched yet is treated as missing, as in
    // heldLessonInfo.
    if (course == m_courses.constEnd() || !course->info.held)
        return CourseInfoPtr();
    return course->info.value;
}

QFuture<CourseInfoPtr> CourseEngine::getCourseInfo(quint64 schoolId, quint64 courseId,
                                                   bool refresh)
{
    Q_UNUSED(schoolId)
    if (!refresh) {
        // A held detail is returned at once unless refresh asks for the way through the gate.
        if (CourseInfoPtr held = courseInfo(courseId))
            return readyFuture(held);
    }
    return fetch<CourseInfoPtr>(EnFetchCourseInfo, [this, courseId](bool &) {
        auto course = m_courses.find(courseId);
        // This null is not remembered, so the next call fetches again.
        if (course == m_courses.end() || !course->info.present)
            return CourseInfoPtr();
        course->info.held = true;
        return course->info.value;
    });
}

quint64 CourseEngine::schoolIdOfCourse(quint64 courseId) const
{
    const SnapshotCoursePtr course = snapshotCourse(courseId);
    return course ? course->schoolId : 0;
}

QFuture<int> CourseEngine::getLessonCount(quint64 schoolId, quint64 courseId)
{
    return fetch<int>(EnFetchLessonCount, [this, schoolId, courseId](bool &) {
        // Counted when the job runs, so lessons added while it was waiting are included. An
        // unknown course gives 0.
        return courseLessons(schoolId, courseId).size();
    });
}

QFuture<UnitInfoList> CourseEngine::getCourseUnits(quint64 schoolId, quint64 courseId,
                                                   const QString &courseIdentity,
                                                   const QString &lessonIdentity)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseIdentity)
    Q_UNUSED(lessonIdentity)
    return fetch<UnitInfoList>(EnFetchUnits, [this, courseId](bool &) {
        // An unknown course has a default entry and so answers an empty list.
        return m_courses.value(courseId).units;
    });
}

// ---- Schools ----

QFuture<SchoolInfoPtr> CourseEngine::getSchoolInfo(quint64 schoolId, bool refresh)
{
    const auto school = m_schools.constFind(schoolId);
    // refresh skips the held record and goes through the gate again.
    if (!refresh && school != m_schools.constEnd() && school->held)
        return readyFuture(school->value);
    return fetch<SchoolInfoPtr>(
        EnFetchSchoolInfo,
        [this, schoolId](bool &announce) {
            auto found = m_schools.find(schoolId);
            if (found == m_schools.end() || !found->present)
                return SchoolInfoPtr();
            // Read before held is set. Refreshing a school that is already held therefore answers
            // its future without a signal.
            announce = !found->held;
            found->held = true;
            return found->value;
        },
        [this, schoolId]() { emit signalSchoolInfoChanged(schoolId); });
}

// ---- Search ----

void CourseEngine::searchPublicCourse(const QString &searchKey)
{
    // A cancelled search answers nothing, as a search that never returns.
    post(EnFetchSearch, [this, searchKey](bool cancelled) {
        if (cancelled)
            return;
        // The key must match the stored one exactly; there is no partial search.
        const auto found = m_searchResults.constFind(searchKey);
        if (found != m_searchResults.constEnd())
            emit signalSearchPublicCourseOK(found.value());
        else
            emit signalSearchPublicCourseFail(searchKey,
                                              tr("No public course was found for this number."));
    });
}

// ---- Clock ----

void CourseEngine::setClock(std::function<qint64()> nowSecs)
{
    // The function returns seconds since the epoch. An empty one switches back to the local clock.
    m_clock = std::move(nowSecs);
}

qint64 CourseEngine::currentSecsSinceEpoch() const
{
    return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
}

// ---- Fill API ----

void CourseEngine::clear()
{
    // Waiting fetches of the old data finish cancelled; none of them delivers.
    m_gate->setHeld(false);
    // Jobs that come back cancelled return before they look at any data, so the maps below can be
    // emptied without regard to them.
    m_gate->cancel();
    // Emptying is silent: no removal signals are sent for lessons, courses or schools.
    m_lessons.clear();
    m_dateIndex.clear();
    m_courseIndex.clear();
    m_courses.clear();
    m_courseOrder.clear();
    m_schools.clear();
    m_searchResults.clear();
    m_snapshotCompleted = false;
    m_clock = nullptr;
    // The timer object is kept but stopped; ticks begin again with the next setTickInterval.
    if (m_tickTimer)
        m_tickTimer->stop();
    // A reset is how a change of the time zone reaches the engine.
    LessonTimeText::clearCache();
}

void CourseEngine::setSchool(const SchoolInfo &school, EnSource source)
{
    Record<SchoolInfoPtr> &record = m_schools[school.schoolId];
    record.value = SchoolInfoPtr::create(school);
    record.present = true;
    // Held is never taken back: new data for a held school is readable at once, whatever its
    // source.
    record.held = record.held || source == EnSourceHeld;
    emit signalSchoolInfoChanged(school.schoolId);
}

void CourseEngine::addCourse(const SnapshotCourse &course, const CourseInfo &detail,
                             EnSource detailSource)
{
    if (m_courses.contains(course.courseId)) {
        // A course that is already known is updated in place. detailSource is not used then, and
        // the held flag stays as it was.
        updateCourse(course, detail);
        return;
    }
    CourseEntry entry;
    entry.snapshot = SnapshotCoursePtr::create(course);
    auto info = CourseInfoPtr::create(detail);
    // The ids of the detail are overwritten from the snapshot, so the two records cannot name
    // different courses.
    info->schoolId = course.schoolId;
    info->courseId = course.courseId;
    entry.info.value = info;
    entry.info.present = true;
    entry.info.held = detailSource == EnSourceHeld;
    m_courses.insert(course.courseId, entry);
    m_courseOrder.append(course.courseId);
    // Sent after the course is stored and in the order list, so slots can already look it up.
    emit signalCourseAdded(course.schoolId, course.courseId);
}

void CourseEngine::updateCourse(const SnapshotCourse &course, const CourseInfo &detail)
{
    auto found = m_courses.find(course.courseId);
    if (found == m_courses.end())
        return;
    // Copied before the snapshot is replaced, because the signals below depend on comparing old
    // and new.
    const SnapshotCourse before = *found->snapshot;
    const bool wasManager = found->info.value && found->info.value->isManager;
    // A new object instead of a change in place: callers that keep the old pointer go on seeing
    // the old values.
    found->snapshot = SnapshotCoursePtr::create(course);
    auto info = CourseInfoPtr::create(detail);
    info->schoolId = course.schoolId;
    info->courseId = course.courseId;
    found->info.value = info;
    found->info.present = true;

    // Both records are in place before the first signal. These two are sent on every update, the
    // name and manager signals just when their value differs.
    emit signalSnapshotCourseChanged(course.schoolId, course.courseId);
    emit signalCourseInfoChanged(course.schoolId, course.courseId);
    if (before.name != course.name)
        emit signalCourseNameChanged(course.schoolId, course.courseId, course.name);
    // The manager flag exists in the snapshot and in the detail; a change in either one is
    // announced.
    if (before.isManager != course.isManager || wasManager != detail.isManager)
        emit signalCourseMasterChanged(course.schoolId, course.courseId);
}

void CourseEngine::removeCourse(quint64 courseId)
{
    // The shared pointer keeps the snapshot alive for the signals after the entry is gone.
    const SnapshotCoursePtr course = snapshotCourse(courseId);
    if (!course)
        return;
    // Lessons go first, while their course is still known to whoever refreshes on them.
    QSet<QDate> dates;
    // The loop runs over the returned copy of the list, so unindexLesson can shrink the index
    // meanwhile.
    for (const SnapshotLessonPtr &lesson : courseLessons(course->schoolId, courseId)) {
        dates.insert(lessonDate(*lesson));
        unindexLesson(*lesson);
        m_lessons.remove(lesson->lessonId);
        emit signalRemoveLesson(lesson->schoolId, lesson->courseId, lesson->lessonId);
    }
    m_courses.remove(courseId);
    m_courseOrder.removeAll(courseId);
    emit signalRemoveCourse(course->schoolId, courseId);
    // The days were gathered in a set, so each is announced once, however many of the course's
    // lessons fell on it, and after all of them are gone.
    emitDateChanged(dates);
}

void CourseEngine::setCourseCover(quint64 courseId, const QPixmap &cover)
{
    auto found = m_courses.find(courseId);
    if (found == m_courses.end())
        return;
    // Setting a null pixmap brings the painted default cover back.
    found->cover = cover;
    emit signalCoursePixmapChanged(found->snapshot->schoolId, courseId);
}

void CourseEngine::setCourseUnits(quint64 courseId, const QVector<UnitInfo> &units)
{
    auto found = m_courses.find(courseId);
    if (found == m_courses.end())
        return;
    // The units are replaced as a whole, not merged, and no signal is sent.
    found->units.clear();
    for (const UnitInfo &unit : units)
        found->units.append(UnitInfoPtr::create(unit));
}

void CourseEngine::completeSnapshot()
{
    // Set before the signal, so a slot that checks the flag already sees it.
    m_snapshotCompleted = true;
    emit signalSnapshotCompleted();
}

void CourseEngine::addLesson(const SnapshotLesson &lesson, const LessonInfo &detail,
                             EnSource detailSource)
{
    if (m_lessons.contains(lesson.lessonId)) {
        // The snapshot has to be updated first, because setLessonInfo takes state and times from
        // it.
        updateLesson(lesson);
        setLessonInfo(lesson.lessonId, detail, detailSource);
        return;
    }
    LessonEntry entry;
    entry.snapshot = SnapshotLessonPtr::create(lesson);
    entry.info.value = detailFor(detail, lesson);
    entry.info.present = true;
    entry.info.held = detailSource == EnSourceHeld;
    m_lessons.insert(lesson.lessonId, entry);
    // The entry and both indexes share one snapshot object. Listeners are told after this, when
    // every look-up finds the lesson.
    indexLesson(entry.snapshot);
    emit signalLessonAdded(lesson.schoolId, lesson.courseId, lesson.lessonId);
    emitDateChanged({lessonDate(lesson)});
}

void CourseEngine::updateLesson(const SnapshotLesson &lesson)
{
    LessonEntry *entry = lessonEntry(lesson.lessonId);
    if (!entry)
        return;
    // A copy of the old values: it is needed to find the old index entries and to decide which
    // signals apply.
    const SnapshotLesson before = *entry->snapshot;
    entry->snapshot = SnapshotLessonPtr::create(lesson);
    // Removed under the old day, start and course, then inserted under the new ones. This also
    // refreshes the index when nothing but the role or state changed.
    unindexLesson(before);
    indexLesson(entry->snapshot);
    if (entry->info.value) {
        // A new record, since the old one may be held by a caller.
        entry->info.value = detailFor(*entry->info.value, lesson);
    }

    const quint64 s = lesson.schoolId, c = lesson.courseId, l = lesson.lessonId;
    // Sent on entering the in-progress state from any other one.
    if (before.state != LessonStateInProgress && lesson.state == LessonStateInProgress)
        emit signalLessonStart(s, c, l);
    // A jump straight from not started to ended sends the end signal without a start signal.
    // Moving between two states at or above ended sends nothing here.
    if (before.state < LessonStateEnded && lesson.state >= LessonStateEnded)
        emit signalLessonEnd(s, c, l);
    if (before.roleInvalid != lesson.roleInvalid)
        emit signalLessonRoleInvalid(s, c, l);
    emit signalLessonInfoChanged(s, c, l);
    // When the lesson moves to another day, both the old and the new day are announced; if the day
    // stays the same, the set holds it once.
    if (before.startTime != lesson.startTime || before.endTime != lesson.endTime) {
        emit signalLessonTimeChanged(s, c, l);
        emitDateChanged({lessonDate(before), lessonDate(lesson)});
    }
}

void CourseEngine::setLessonState(quint64 lessonId, quint8 state)
{
    const SnapshotLessonPtr current = snapshotLesson(lessonId);
    // Setting the state it already has sends no signals at all.
    if (!current || current->state == state)
        return;
    // Changes a copy, since updateLesson finds the transition by comparing with the stored
    // snapshot, and pages may share that object.
    SnapshotLesson changed = *current;
    changed.state = state;
    updateLesson(changed);
}

void CourseEngine::setLessonInfo(quint64 lessonId, const LessonInfo &detail, EnSource source)
{
    LessonEntry *entry = lessonEntry(lessonId);
    if (!entry)
        return;
    entry->info.value = detailFor(detail, *entry->snapshot);
    entry->info.present = true;
    // Once held, a detail stays held, so new data replaces what the pages can read.
    entry->info.held = entry->info.held || source == EnSourceHeld;
    // A record that is merely present stays silent; requestLessonInfo announces it when it is
    // taken in.
    if (entry->info.held) {
        const SnapshotLesson &s = *entry->snapshot;
        emit signalLessonInfoChanged(s.schoolId, s.courseId, s.lessonId);
    }
}

void CourseEngine::removeLesson(quint64 lessonId)
{
    // Keeps the snapshot alive, as the signals below still need its ids and start time after the
    // entry is removed.
    const SnapshotLessonPtr lesson = snapshotLesson(lessonId);
    if (!lesson)
        return;
    unindexLesson(*lesson);
    m_lessons.remove(lessonId);
    emit signalRemoveLesson(lesson->schoolId, lesson->courseId, lessonId);
    emitDateChanged({lessonDate(*lesson)});
}

void CourseEngine::setLessonVod(quint64 lessonId, const LessonVod &vod, EnSource source)
{
    LessonEntry *entry = lessonEntry(lessonId);
    if (!entry)
        return;
    entry->vod.value = LessonVodPtr::create(vod);
    entry->vod.present = true;
    // This also holds after getLessonVod remembered a null answer: the record that comes now
    // replaces the null and is announced.
    entry->vod.held = entry->vod.held || source == EnSourceHeld;
    if (entry->vod.held) {
        const SnapshotLesson &s = *entry->snapshot;
        emit signalLessonVodChanged(s.schoolId, s.courseId, s.lessonId);
    }
}

void CourseEngine::setLessonListeners(quint64 lessonId, const QList<LessonListener> &listeners,
                                      EnSource source)
{
    LessonEntry *entry = lessonEntry(lessonId);
    if (!entry)
        return;
    // Builds a new map instead of changing the old one, which callers may still be reading.
    auto map = LessonListenerMap::create();
    for (const LessonListener &listener : listeners)
        map->insert(listener.role, LessonListenerPtr::create(listener));
    // Remembered before the flag is updated, because the signal is meant for those who could
    // already read a list. The first list is stored without a signal, even with EnSourceHeld.
    const bool wasHeld = entry->listeners.held;
    entry->listeners.value = map;
    entry->listeners.present = true;
    entry->listeners.held = wasHeld || source == EnSourceHeld;
    if (wasHeld)
        emit signalCourseUserChanged(entry->snapshot->schoolId, entry->snapshot->courseId);
}

void CourseEngine::setLessonMemberCounts(quint64 lessonId, const QMap<LessonRole, int> &counts,
                                         EnSource source)
{
    LessonEntry *entry = lessonEntry(lessonId);
    if (!entry)
        return;
    entry->counts.value = counts;
    entry->counts.present = true;
    // Stored without a signal; readers see the counts on their next call of lessonMemberCounts.
    entry->counts.held = entry->counts.held || source == EnSourceHeld;
}

void CourseEngine::setClassroomHeadCount(quint64 lessonId, int inClassroom)
{
    // Like the four setters below, this ignores an unknown lesson and emits nothing.
    if (LessonEntry *entry = lessonEntry(lessonId))
        entry->headCount.inClassroom = inClassroom;
}

void CourseEngine::setWhiteboardImage(quint64 lessonId, const QImage &image)
{
    if (LessonEntry *entry = lessonEntry(lessonId))
        entry->whiteboard = image;
}

void CourseEngine::setLessonStudyReport(quint64 lessonId, const LessonStudyReport &report)
{
    if (LessonEntry *entry = lessonEntry(lessonId))
        entry->studyReport = LessonStudyReportPtr::create(report);
}

void CourseEngine::setLessonEvaluateInfo(quint64 lessonId, const LessonEvaluateInfo &info)
{
    if (LessonEntry *entry = lessonEntry(lessonId))
        entry->evaluateInfo = LessonEvaluateInfoPtr::create(info);
}

void CourseEngine::setLessonGenerated(quint64 lessonId, bool generated)
{
    if (LessonEntry *entry = lessonEntry(lessonId))
        entry->generated = generated;
}

void CourseEngine::addPublicCourseSearchResult(const PublicCourseSearchResult &result)
{
    // A second result with the same search key replaces the first.
    m_searchResults.insert(result.searchKey, result);
}

void CourseEngine::setTickInterval(int msecs)
{
    // Zero or a negative interval switches the ticks off.
    if (msecs <= 0) {
        if (m_tickTimer)
            m_tickTimer->stop();
        return;
    }
    if (!m_tickTimer) {
        // Created and connected once on first use, so changing the interval later does not connect
        // onTick a second time.
        m_tickTimer = new QTimer(this);
        connect(m_tickTimer, &QTimer::timeout, this, &CourseEngine::onTick);
    }
    // Starting a running timer restarts it with the new interval.
    m_tickTimer->start(msecs);
}

void CourseEngine::onTick()
{
    // The running lessons are gathered before any signal goes out, since a slot may change
    // m_lessons while the loop would still be walking it.
    LessonKeyList running;
    for (const LessonEntry &entry : qAsConst(m_lessons)) {
        const SnapshotLesson &s = *entry.snapshot;
        if (s.state == LessonStateInProgress)
            running.emplace_back(s.schoolId, s.courseId, s.lessonId);
    }
    for (const auto &[school, course, lesson] : running)
        emit signalLessonTicTac(school, course, lesson);
}

void CourseEngine::emitDateChanged(const QSet<QDate> &dates)
{
    // A set has no fixed order; sorting makes the signals come by ascending date. Invalid dates
    // are dropped in the loop.
    QList<QDate> sorted = dates.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QDate &date : qAsConst(sorted)) {
        if (date.isValid())
            emit signalDateLessonChanged(date);
    }
}

// Takes in a lesson the module announced, either as an edit of a known one or as a new one. What
// decides is whether the id is already stored.
void CourseEngine::onLessonCreated(quint64 schoolId, quint64 courseId, const LessonInfo &lesson,
                                   bool isNewLesson, quint16 defaultType)
{
    // An id of 0 names no lesson, so nothing is stored.
    if (lesson.lessonId == 0)
        return;
    if (const SnapshotLessonPtr known = snapshotLesson(lesson.lessonId)) {
        // An edit: the times and the announced fields change, the rest of the record stays.
        SnapshotLesson changed = *known;
        changed.startTime = lesson.startTime;
        // The end is derived: a start of 1000 with a length of 3600 ends at 4600.
        changed.endTime = lesson.startTime + lesson.length;
        // Reading the record directly relies on addLesson giving each stored lesson a detail,
        // which the setters replace but never clear.
        LessonInfo detail = *lessonEntry(lesson.lessonId)->info.value;
        detail.name = lesson.name;
        detail.startTime = lesson.startTime;
        // Needed for a length of 0: the end then equals the start, and detailFor keeps the length
        // found in the detail.
        detail.length = lesson.length;
        detail.teacherUid = lesson.teacherUid;
        detail.teacherName = lesson.teacherName;
        detail.attribute = lesson.attribute;
        // Comes before setLessonInfo, which merges the detail with the snapshot's new times.
        updateLesson(changed);
        setLessonInfo(lesson.lessonId, detail, EnSourceHeld);
        return;
    }
    Q_UNUSED(isNewLesson)
    SnapshotLesson created;
    created.schoolId = schoolId;
    created.courseId = courseId;
    created.lessonId = lesson.lessonId;
    created.lessonType = lesson.lessonType;
    // The type is chosen in steps: the lesson's own, then that of its course, then the default
    // given by the signal.
    if (created.lessonType == 0) {
        const SnapshotCoursePtr course = snapshotCourse(courseId);
        created.lessonType = course ? static_cast<quint16>(course->classType) : defaultType;
    }
    created.state = LessonStateNotStarted;
    // Who creates a lesson teaches it.
    created.role = LessonRoleTeacher;
    created.startTime = lesson.startTime;
    created.endTime = lesson.startTime + lesson.length;
    // Stored as held, so the creator's page can read the detail at once without a fetch.
    addLesson(created, lesson, EnSourceHeld);
}

} // namespace NuvEngine

// Compiled here, where QWidget is complete, for the signal that carries a window.
#include "moc_courseengine.cpp"
