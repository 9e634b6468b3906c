#pragma once

#include "courseenginetypes.h"
#include "courseinfo.h"
#include "coursetrackutil.h"
#include "lessonevaluateinfo.h"
#include "lessoninfo.h"
#include "lessonlistener.h"
#include "lessonstudyreport.h"
#include "lessonvod.h"
#include "publiccoursesearchresult.h"
#include "schoolcourselessoninfo.h"
#include "schoolinfo.h"
#include "snapshotcourse.h"
#include "snapshotlesson.h"
#include "unitinfo.h"

#include <QDate>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QVector>

#include <functional>
#include <utility>
#include <vector>

class OpaqueCommonPod;
class QTimer;
class QWidget;

namespace NuvEngine {

class FetchGate;

// The course engine: schools, courses and lessons of the signed-in user, held in memory and
// filled by the host or a test through the fill API at the end of the class.
//
// Answers:
// - Queries that return a plain value answer from memory at once.
// - Queries that return a QFuture are "fetches". When the record is held (already fetched, or
//   filled as EnSourceHeld), the future is finished when the call returns. Otherwise the
//   future finishes later, from the event loop, never inside the call, with the record as the
//   engine has it at that moment; a record the engine does not know arrives as null. A fetch
//   that makes a lesson's detail or recording flags or a school held for the first time
//   announces it once: signalLessonInfoChanged, signalLessonVodChanged, signalSchoolInfoChanged.
// - Fetches can be held back by kind and released or cancelled through fetchGate(), as with
//   every engine, so that a test decides whether data arrives before or after a page asked.
// All of it lives on the GUI thread.
class CourseEngine : public QObject
{
    Q_OBJECT
public:
    // Kinds of fetches, for holding them back: the kinds of fetchGate().
    enum EnFetchKind {
        EnFetchLessonInfo = 0x001,
        EnFetchLessonVod = 0x002,
        EnFetchListeners = 0x004,
        EnFetchMemberCounts = 0x008,
        EnFetchCourseInfo = 0x010,
        EnFetchSchoolInfo = 0x020,
        EnFetchLessonCount = 0x040,
        EnFetchUnits = 0x080,
        EnFetchReports = 0x100,
        EnFetchSearch = 0x200,
        // Batch requests: requestLessonsInfo, requestAfterClass, requestLessonsVod.
        EnFetchLessonBatch = 0x400,
        EnFetchAll = 0x7FF,
    };
    Q_DECLARE_FLAGS(EnFetchKinds, EnFetchKind)

    // Where a filled record is: held (answered at once) or on the service (the first query
    // fetches it, later).
    enum EnSource {
        EnSourceHeld,
        EnSourceRemote,
    };

    // Seconds before its start from which a lesson can be entered.
    static constexpr qint64 EnterBeforeStartSecs = 30 * 60;

    static CourseEngine *instance();

    // ---- Lessons ----

    // Role "lesson snapshot" (lesson look-up, cached lesson): null when the engine has no such
    // lesson.
    SnapshotLessonPtr snapshotLesson(quint64 lessonId) const;
    // Role "lessons of a date": the lessons starting on that local date, by the user's role in
    // them (LessonRoleNone for a role-invalid lesson), keys ascending, each list in the
    // engine's order (operator<).
    QMap<int, QList<SnapshotLessonPtr>> dateLessons(const QDate &date) const;
    // Role "lessons of a course" (cached lessons): in the engine's order. The store answers
    // from memory whatever fromCache says.
    QVector<SnapshotLessonPtr> courseLessons(quint64 schoolId, quint64 courseId,
                                             bool fromCache = true) const;
    // Role "lesson record" (lesson detail): looked up by the snapshot's lesson id, so a record
    // made by the caller with only the ids will do. A null lesson answers null at once.
    QFuture<LessonInfoPtr> getLessonInfo(const SnapshotLessonPtr &lesson);
    // The detail record when the engine holds it now, else null; starts no fetch. For rows that
    // read the record many times per paint without the cost of a future.
    LessonInfoPtr heldLessonInfo(quint64 lessonId) const;
    // Role "lesson queries": fetch the detail record of a lesson the caller names by ids, or by
    // a record holding them; the same answer as getLessonInfo.
    QFuture<LessonInfoPtr> requestLessonInfo(quint64 schoolId, quint64 courseId, quint64 classId);
    QFuture<LessonInfoPtr> requestLessonInfo(const SnapshotLessonPtr &ids);
    // Role "batch fill of lesson records": fetches the detail records of the lessons
    // (school id -> course id -> lesson ids); they are announced together with
    // signalLessonsInfoChanged (known lessons only, in map order).
    QFuture<void> requestLessonsInfo(const QMap<quint64, QMap<quint64, QList<quint64>>> &lessons);
    // Role "known lesson records": ids of the course's lessons whose detail record is held.
    QSet<quint64> knownLessonInfoIds(quint64 schoolId, quint64 courseId) const;
    // Role "after-class request": fetches detail records and recording flags of the lessons;
    // the answer comes with signalLessonsInfoChanged.
    void requestAfterClass(quint64 schoolId, quint64 courseId, const QList<quint64> &lessonIds);

    // Role "lesson status" of a snapshot: from its state byte (1 not started; 2 in progress,
    // LessonStatusOvertime after its planned end; 3 and above ended; others invalid).
    LessonStatus lessonStatus(const SnapshotLessonPtr &lesson) const;
    // Role "lesson status" / "lesson state" by lesson id: the same codes as an int;
    // LessonStatusInvalid for an unknown lesson.
    int lessonStatusById(quint64 lessonId) const;
    // Role "class status": the state byte of the lesson (1 not started, 2 in progress,
    // 3 ended), 0 for an unknown lesson.
    int classStatus(quint64 lessonId) const;
    // Role "seconds until start": signed seconds from now (or from nowSecs when not 0) to the
    // lesson's planned start; 0 or less once the lesson has started; 0 for a null lesson.
    qint64 secondsUntilStart(const SnapshotLessonPtr &lesson, qint64 nowSecs = 0) const;

    // Role "can enter" test: not ended, the effective role is not LessonRoleNone, and the
    // lesson is in progress or starts within EnterBeforeStartSecs.
    bool canEnterLesson(quint64 lessonId) const;
    // Role "entry check" on a detail record and a role code: the same rule.
    bool canEnterLesson(const LessonInfo &lesson, int lessonRole) const;
    // Whether the lesson is open now, whatever the user's role: not ended, and in progress or
    // starting within EnterBeforeStartSecs. For the pages that let a user join or a visitor in
    // before he has a role.
    bool canEnterLessonNow(const LessonInfo &lesson) const;
    // Role "after class" test: the lesson has ended (state 3 and above).
    bool isAfterClass(quint64 lessonId) const;
    // Role "study report" test (also the report flag): after class and a valid study report
    // was filled for the lesson.
    bool hasStudyReport(quint64 lessonId) const;
    // Role "generated" test: after class and its records were generated (filled with
    // setLessonGenerated, true unless set otherwise).
    bool isLessonGenerated(quint64 lessonId) const;
    // Role "public lesson" test: the lesson's type or its course's class type is 3.
    bool isPublicLesson(quint64 lessonId) const;
    // Role "learning-management" test, on a detail record's marker or on the record (null:
    // false).
    bool isLmsLesson(int lmsMarker) const;
    bool isLmsLesson(const LessonInfoPtr &lesson) const;
    // Role "display seats": the record's seat-display field. The meaning is the engine's and
    // stays so for every caller: 1 closes the seat display, any other value leaves it open (the
    // answer is 1 exactly then, else 0).
    int displaySeats(const LessonInfo &lesson) const;
    // Role "display-seats evaluation of a lesson-information field": the same on the field itself
    // (LessonInfo::seatDisplay), with the same meaning.
    int displaySeats(qint64 seatDisplayField) const;
    // Role "subject id": the record's subject, -1 for none.
    int subjectId(const LessonInfo &lesson) const;

    // Role "recording flags": readable at once when held. A known lesson without flags answers
    // null, and that answer is held too.
    QFuture<LessonVodPtr> getLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId);
    // Whether getLessonVod answers at once (the flags, or their absence, are held).
    bool isLessonVodHeld(quint64 lessonId) const;
    // Role "batch fill of recording flags": fetches them; each that becomes held is announced
    // with signalLessonVodChanged.
    void requestLessonsVod(quint64 schoolId, quint64 courseId, const QList<quint64> &lessonIds);
    // Role "participants" / "listeners" / "lesson's users": with useCache a held map is
    // answered at once; without it the map is always fetched anew. Never null. A fetch makes the
    // map of a known lesson held, an empty one when the service has no participants.
    QFuture<LessonListenerMap> getLessonListeners(quint64 schoolId, quint64 courseId,
                                                  quint64 lessonId, bool useCache);
    // Role "cached participants": the held map, else null.
    LessonListenerMap cachedLessonListeners(quint64 lessonId) const;
    // Role "member counts": fills counts by role and answers true when they are held
    // (fetched with requestLessonsIdentityNumber); false otherwise, counts untouched.
    bool lessonMemberCounts(quint64 schoolId, quint64 courseId, quint64 lessonId,
                            QMap<LessonRole, int> &counts) const;
    // Role "batch fill of member numbers": fetches the member counts of the lessons.
    void requestLessonsIdentityNumber(quint64 schoolId, quint64 courseId,
                                      const QList<quint64> &lessonIds);
    // Role "classroom head count".
    ClassroomHeadCount classroomHeadCount(quint64 lessonId) const;
    // Role "whiteboard image": the filled image; ok tells whether there is one. The last
    // argument (load) changes nothing in memory.
    QImage whiteboardImage(quint64 schoolId, quint64 lessonId, bool &ok, bool load) const;
    // Role "study report" (and "study report for a pod"; the pod is handed through unread).
    // Never null: without a report the record is not valid and says why.
    QFuture<LessonStudyReportPtr> lessonStudyReport(const SnapshotLessonPtr &lesson);
    QFuture<LessonStudyReportPtr> lessonStudyReport(const SnapshotLessonPtr &lesson,
                                                    const QSharedPointer<OpaqueCommonPod> &pod);
    // Role "evaluation report". Never null, like lessonStudyReport.
    QFuture<LessonEvaluateInfoPtr> lessonEvaluateInfo(const SnapshotLessonPtr &lesson);

    // ---- Courses ----

    // Role "all courses": the user's course snapshots, in the order they were added.
    QList<SnapshotCoursePtr> allCourses() const;
    // Role "snapshot record of a course": null when unknown.
    SnapshotCoursePtr snapshotCourse(quint64 courseId) const;
    // Role "course name": empty when unknown.
    QString courseName(quint64 courseId) const;
    // Role "course cover": the course's own picture, or for a course without one a default cover
    // (the first letter of its name on a colour of its own); null pixmap for an unknown course.
    QPixmap courseCover(quint64 courseId) const;
    // Role "cached course record": null while not held.
    CourseInfoPtr courseInfo(quint64 courseId) const;
    // Role "course record": a held record is answered at once unless refresh is set.
    QFuture<CourseInfoPtr> getCourseInfo(quint64 schoolId, quint64 courseId, bool refresh = false);
    // Role "school of a course": 0 while the engine does not know the course.
    quint64 schoolIdOfCourse(quint64 courseId) const;
    // Role "lesson count": the number of the course's lessons when the fetch arrives.
    QFuture<int> getLessonCount(quint64 schoolId, quint64 courseId);
    // Role "units": the course's units; the identities are handed through unread.
    QFuture<UnitInfoList> getCourseUnits(quint64 schoolId, quint64 courseId,
                                         const QString &courseIdentity,
                                         const QString &lessonIdentity);

    // ---- Schools ----

    // Role "school record" (school lookup): a held record is answered at once unless refresh
    // is set; null for an unknown school.
    QFuture<SchoolInfoPtr> getSchoolInfo(quint64 schoolId, bool refresh = false);

    // ---- Search ----

    // Role "search of a public course": answers later with signalSearchPublicCourseOK or
    // signalSearchPublicCourseFail.
    void searchPublicCourse(const QString &searchKey);

    // ---- Clock ----

    // The engine's clock (seconds since the epoch); the host points it at the core engine's
    // server time, tests at their own clock. An empty function restores the system clock.
    void setClock(std::function<qint64()> nowSecs);
    qint64 currentSecsSinceEpoch() const;

    // ---- Fill API (host and tests) ----

    // Forgets everything, cancels every waiting fetch and ends every hold.
    void clear();

    // Adds or replaces a school; announced with signalSchoolInfoChanged.
    void setSchool(const SchoolInfo &school, EnSource source = EnSourceRemote);
    // Adds a course (its snapshot and detail record); announced with signalCourseAdded.
    // Adding a known course id replaces it like updateCourse.
    void addCourse(const SnapshotCourse &course, const CourseInfo &detail,
                   EnSource detailSource = EnSourceHeld);
    // Replaces a known course; announces signalSnapshotCourseChanged and
    // signalCourseInfoChanged, plus signalCourseNameChanged and signalCourseMasterChanged when
    // the name or the manager flag changed. Unknown courses are ignored.
    void updateCourse(const SnapshotCourse &course, const CourseInfo &detail);
    // Removes a course with its lessons; signalRemoveCourse, and signalDateLessonChanged for
    // each date that lost a lesson.
    void removeCourse(quint64 courseId);
    void setCourseCover(quint64 courseId, const QPixmap &cover);
    void setCourseUnits(quint64 courseId, const QVector<UnitInfo> &units);
    // Marks the course snapshot complete and emits signalSnapshotCompleted.
    void completeSnapshot();
    bool isSnapshotCompleted() const { return m_snapshotCompleted; }

    // Adds a lesson with its detail record (its id, state, start and length are taken from the
    // snapshot);
    // signalLessonAdded and signalDateLessonChanged. A known lesson id is replaced like
    // updateLesson.
    void addLesson(const SnapshotLesson &lesson, const LessonInfo &detail,
                   EnSource detailSource = EnSourceRemote);
    // Replaces a lesson's snapshot; signalLessonInfoChanged, and signalLessonTimeChanged plus
    // signalDateLessonChanged (old and new date) when its start moved, signalLessonStart or
    // signalLessonEnd when its state crossed into running or ended, signalLessonRoleInvalid
    // when that flag changed.
    void updateLesson(const SnapshotLesson &lesson);
    void setLessonState(quint64 lessonId, quint8 state);
    void setLessonInfo(quint64 lessonId, const LessonInfo &detail,
                       EnSource source = EnSourceRemote);
    // signalRemoveLesson and signalDateLessonChanged.
    void removeLesson(quint64 lessonId);
    // A change of held flags is announced with signalLessonVodChanged.
    void setLessonVod(quint64 lessonId, const LessonVod &vod, EnSource source = EnSourceRemote);
    // A change of a held list is announced with signalCourseUserChanged.
    void setLessonListeners(quint64 lessonId, const QList<LessonListener> &listeners,
                            EnSource source = EnSourceRemote);
    // Counts by role; when never filled, requestLessonsIdentityNumber counts the listeners.
    void setLessonMemberCounts(quint64 lessonId, const QMap<LessonRole, int> &counts,
                               EnSource source = EnSourceRemote);
    void setClassroomHeadCount(quint64 lessonId, int inClassroom);
    void setWhiteboardImage(quint64 lessonId, const QImage &image);
    void setLessonStudyReport(quint64 lessonId, const LessonStudyReport &report);
    void setLessonEvaluateInfo(quint64 lessonId, const LessonEvaluateInfo &info);
    void setLessonGenerated(quint64 lessonId, bool generated);
    // What searchPublicCourse finds for result.searchKey.
    void addPublicCourseSearchResult(const PublicCourseSearchResult &result);

    // Emits signalLessonTicTac every interval for each lesson in progress; 0 stops it.
    void setTickInterval(int msecs);

    // Holds back, releases and cancels the fetches, by EnFetchKind (all kinds by default). A
    // cancelled fetch's future finishes cancelled; a cancelled search answers nothing.
    FetchGate *fetchGate() const { return m_gate; }

signals:
    void signalSnapshotCompleted();
    void signalDateLessonChanged(const QDate &date);
    void signalCourseAdded(quint64 schoolId, quint64 courseId);
    void signalRemoveCourse(quint64 schoolId, quint64 courseId);
    void signalCourseNameChanged(quint64 schoolId, quint64 courseId, const QString &name);
    void signalSnapshotCourseChanged(quint64 schoolId, quint64 courseId);
    void signalCoursePixmapChanged(quint64 schoolId, quint64 courseId);
    void signalCourseInfoChanged(quint64 schoolId, quint64 courseId);
    void signalCourseMasterChanged(quint64 schoolId, quint64 courseId);
    void signalCourseUserChanged(quint64 schoolId, quint64 courseId);
    void signalSchoolInfoChanged(quint64 schoolId);
    void signalLessonAdded(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonInfoChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonsInfoChanged(const NuvEngine::LessonKeyList &lessons);
    void signalLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonTimeChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonRoleInvalid(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonPrepare(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonStart(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonEnd(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalLessonTicTac(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void signalSearchPublicCourseOK(const NuvEngine::PublicCourseSearchResult &result);
    void signalSearchPublicCourseFail(const QString &searchKey, const QString &errorString);

    // Emitted by the module after it created a lesson (or a public lesson). The engine takes
    // the lesson in, from the event loop: a new lesson id is added (signalLessonAdded), a
    // known one gets the record (signalLessonInfoChanged).
    void signalCreateClassAndKejieOk(quint64 schoolId, quint64 courseId,
                                     const NuvEngine::LessonInfo &lesson, bool fromClient,
                                     bool isNewLesson);
    void signalCreatePublicLessonOk(quint64 schoolId, quint64 courseId,
                                    const NuvEngine::LessonInfo &lesson, bool fromClient,
                                    bool isNewLesson);
    // Emitted by the module: the user asked for the client's recording settings.
    void signalRecordSettingBtnClicked(QWidget *window);

private:
    template <typename T>
    struct Record
    {
        T value {};
        // The service has the record (else a fetch answers null / empty).
        bool present = false;
        // Answered at once.
        bool held = false;
    };

    struct LessonEntry
    {
        SnapshotLessonPtr snapshot;
        Record<LessonInfoPtr> info;
        Record<LessonVodPtr> vod;
        Record<LessonListenerMap> listeners;
        Record<QMap<LessonRole, int>> counts;
        ClassroomHeadCount headCount;
        QImage whiteboard;
        LessonStudyReportPtr studyReport;
        LessonEvaluateInfoPtr evaluateInfo;
        bool generated = true;
    };

    struct CourseEntry
    {
        SnapshotCoursePtr snapshot;
        Record<CourseInfoPtr> info;
        QPixmap cover;
        UnitInfoList units;
    };

    explicit CourseEngine(QObject *parent = nullptr);
    ~CourseEngine() override;

    template <typename T>
    QFuture<T> readyFuture(const T &value) const;
    // Queues a fetch: produce runs when it arrives and gives the value (and says whether to
    // announce it); announce runs after the future has its result.
    template <typename T>
    QFuture<T> fetch(EnFetchKind kind, std::function<T(bool &announce)> produce,
                     std::function<void()> announce = {});
    void post(EnFetchKind kind, std::function<void(bool cancelled)> job);

    LessonEntry *lessonEntry(quint64 lessonId);
    const LessonEntry *lessonEntry(quint64 lessonId) const;
    LessonStatus statusOf(const SnapshotLesson &lesson) const;
    bool canEnter(qint64 startTime, bool ended, LessonRole role, bool inProgress) const;
    // Makes the detail record held; true when it was not held before.
    bool takeInLessonInfo(LessonEntry &entry);
    bool takeInLessonVod(LessonEntry &entry);
    // Makes the records of the known lessons held; answers their ids.
    LessonKeyList deliverLessonBatch(const QMap<quint64, QMap<quint64, QList<quint64>>> &lessons,
                                     bool withVod);
    void emitDateChanged(const QSet<QDate> &dates);
    LessonInfoPtr detailFor(const LessonInfo &detail, const SnapshotLesson &lesson) const;
    QDate lessonDate(const SnapshotLesson &lesson) const;
    void onLessonCreated(quint64 schoolId, quint64 courseId, const LessonInfo &lesson,
                         bool isNewLesson, quint16 defaultType);
    void onTick();

    // A lesson's place in the engine's order (operator<): planned start, then lesson id.
    using LessonOrderKey = std::pair<qint64, quint64>;
    struct IndexedLesson
    {
        LessonOrderKey key;
        // The snapshot's effective role, so that grouping by role reads no snapshot.
        LessonRole role = LessonRoleNone;
        SnapshotLessonPtr lesson;
    };
    // Lessons in the engine's order (sorted by key, contiguous for the walk), as the calendar
    // and the course list read them, with the answer made from them kept until they change (the
    // calendar asks per cell and paint).
    template <typename Answer>
    struct LessonIndex
    {
        std::vector<IndexedLesson> lessons;
        mutable Answer answer;
        mutable bool answered = false;
    };
    using DateLessons = QMap<int, QList<SnapshotLessonPtr>>;

    // Keeps the date and course indexes in step with m_lessons: every change of a lesson's
    // snapshot goes through these two.
    void indexLesson(const SnapshotLessonPtr &lesson);
    void unindexLesson(const SnapshotLesson &lesson);

    QHash<quint64, LessonEntry> m_lessons;
    // The same lessons by the local date of their start, and by course. The date key is taken
    // when the lesson is indexed: a change of the process's time zone while lessons are held
    // would leave the keys at the old zone's dates (the client never changes it at run time).
    QHash<QDate, LessonIndex<DateLessons>> m_dateIndex;
    QHash<quint64, LessonIndex<QVector<SnapshotLessonPtr>>> m_courseIndex;
    QHash<quint64, CourseEntry> m_courses;
    // Courses in the order they were added.
    QList<quint64> m_courseOrder;
    QHash<quint64, Record<SchoolInfoPtr>> m_schools;
    QHash<QString, PublicCourseSearchResult> m_searchResults;
    bool m_snapshotCompleted = false;
    std::function<qint64()> m_clock;
    QTimer *m_tickTimer = nullptr;

    // Kinds of fetch are the gate's kinds.
    FetchGate *m_gate = nullptr;
};

} // namespace NuvEngine

Q_DECLARE_OPERATORS_FOR_FLAGS(NuvEngine::CourseEngine::EnFetchKinds)
