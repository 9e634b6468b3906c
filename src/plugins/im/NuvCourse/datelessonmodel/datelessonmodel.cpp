/*
 * Turns the course engine's per-role lesson lists for one date into a two-level tree and keeps it
 * current. setDate does the full load: it rebuilds the groups inside a model reset, sorts them,
 * then asks for watch progress and after-class data. Engine signals lead either to another full
 * load or to updateLesson, which swaps one row's snapshot, announces the row and sorts again.
 * Painting comes in through data, which looks up the engine's current record by lesson id, so the
 * stored pointers supply identity, order and a fallback. Asking for recording flags may start a
 * fetch whose answer returns through updateLesson.
 */
#include "datelessonmodel.h"

#include "nuvcourselog/nuvcourselog.h"

#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvsettings.h"
#include "WebProxyEngine/videoplaybackinfo.h"
#include "asyncfuture/asyncfuture.h"
#include "courseutils/courseutils.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"

#include <QColor>
#include <QMetaType>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace NuvEngine;

namespace {

// A lesson index carries its group's row plus one; a group index carries 0.
constexpr quintptr GroupIndexId = 0;
// The teacher-name lookup is asked on every paint: its log line once a minute per teacher.
constexpr qint64 TeacherLogPeriodSecs = 60;
// At this size the whole log table is emptied, which bounds its memory at the price of some
// teachers being logged again before their minute is over.
constexpr int MaxTeacherLogKeys = 4096;

// Class-group courses (types 1, 7 and 8) have their members' names with the group.
bool isClassGroupKind(quint16 kind)
{
    return kind == 1 || kind == 7 || kind == 8;
}

// The detail record when its future already holds it; never waits.
LessonInfoPtr readyLessonInfo(const SnapshotLessonPtr &lesson)
{
    CourseEngine *engine = CourseEngine::instance();
    if (lesson) {
        // Tried first so that a record already held is answered without going through a request.
        if (LessonInfoPtr held = engine->heldLessonInfo(lesson->lessonId))
            return held;
    }
    // Not held yet: asking starts its fetch, and the row is refreshed when it arrives.
    const QFuture<LessonInfoPtr> future = engine->getLessonInfo(lesson);
    // resultAt(0) would block the GUI thread on a future that has no result yet, so the count is
    // tested first; callers must cope with a null record.
    return future.resultCount() > 0 ? future.resultAt(0) : LessonInfoPtr();
}

} // namespace

DateLessonModel::DateLessonModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    qRegisterMetaType<LessonRole>("NuvEngine::LessonRole");
    qRegisterMetaType<ButtonTypes>("DateLessonModel::ButtonTypes");

    CourseEngine *engine = CourseEngine::instance();
    // Two kinds of update: a finished snapshot or a changed date reloads all groups, while
    // recording flags and lesson details touch the single row they belong to.
    connect(engine, &CourseEngine::signalSnapshotCompleted, this, &DateLessonModel::updateIndexs);
    connect(engine, &CourseEngine::signalDateLessonChanged, this, &DateLessonModel::onDateLessonChanged);
    connect(engine, &CourseEngine::signalLessonVodChanged, this, &DateLessonModel::updateLesson);
    connect(engine, &CourseEngine::signalLessonInfoChanged, this, &DateLessonModel::updateLesson);
    // Each key is a tuple in the order school, course, lesson, matching the parameters of
    // updateLesson.
    connect(engine, &CourseEngine::signalLessonsInfoChanged, this, [this](const LessonKeyList &lessons) {
        for (const auto &key : lessons)
            updateLesson(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    });
    connect(engine, &CourseEngine::signalCourseNameChanged, this,
            [this](quint64 schoolId, quint64 courseId, const QString &) {
                updateCourseName(schoolId, courseId);
            });
    // Only the class id is known here. The two zeros do no harm, because updateLesson finds its
    // row by the lesson id alone.
    connect(&LocalRecordClassVideoModel::instance(), &LocalRecordClassVideoModel::signalRarudOrfoChanged,
            this, [this](quint64 classId) { updateLesson(0, 0, classId); });

    // The owner sets its date right after construction; this reload only covers an owner that
    // does not, once the event loop runs.
    QTimer::singleShot(0, this, [this] { setDate(m_date); });
}

DateLessonModel::~DateLessonModel() = default;

QModelIndex DateLessonModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex asks rowCount, which is 0 beneath a lesson, so past this point a valid parent is a
    // group row.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, GroupIndexId);
    // The third lesson of the second group gets row 2 and id 2; parent() subtracts one from the id
    // and is back at group row 1.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex DateLessonModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == GroupIndexId)
        return QModelIndex();
    const int groupRow = int(child.internalId() - 1);
    // An index kept from before a reset may name a group that is gone.
    if (groupRow >= m_groups.size())
        return QModelIndex();
    return createIndex(groupRow, 0, GroupIndexId);
}

int DateLessonModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_groups.size();
    // Lesson ids start at 1, so a lesson answers 0 here; this is what keeps the tree two levels
    // deep.
    if (parent.internalId() != GroupIndexId || parent.column() != 0)
        return 0;
    return m_groups.at(parent.row()).lessons.size();
}

int DateLessonModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant DateLessonModel::data(const QModelIndex &index, int role) const
{
    // Refuses an invalid index, one that belongs to another model and a row past the end of its
    // parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    if (index.internalId() == GroupIndexId)
        return groupData(index.row(), role);
    const Group &group = m_groups.at(int(index.internalId() - 1));
    return lessonData(group.lessons.at(index.row()), role);
}

Qt::ItemFlags DateLessonModel::flags(const QModelIndex &index) const
{
    // Group titles can be neither selected nor clicked.
    if (!index.isValid() || index.internalId() == GroupIndexId)
        return Qt::NoItemFlags;
    // ItemNeverHasChildren lets a view skip looking for rows beneath a lesson.
    return QAbstractItemModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled
           | Qt::ItemNeverHasChildren;
}

void DateLessonModel::sort(int column, Qt::SortOrder order)
{
    Q_UNUSED(order) // always the engine's order
    if (column != 0)
        return;
    // Must stay the same comparison as in the stable_sort below. If the two differed, lists could
    // be rearranged on every call or be left out of order.
    const auto engineLess = [](const SnapshotLessonPtr &a, const SnapshotLessonPtr &b) { return a < b; };
    const bool sorted = std::all_of(m_groups.cbegin(), m_groups.cend(), [&](const Group &group) {
        return std::is_sorted(group.lessons.cbegin(), group.lessons.cend(), engineLess);
    });
    // updateLesson sorts after each refreshed row, so an order that still holds must not cost the
    // views a layout change.
    if (sorted)
        return;

    // Rows move: views and the delegate hold persistent indexes that must follow their lessons,
    // or a click begun before the move would land on another lesson.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRows[group][old row] = new row
    std::vector<std::vector<int>> newRows(size_t(m_groups.size()));
    for (int g = 0; g < m_groups.size(); ++g) {
        QList<SnapshotLessonPtr> &lessons = m_groups[g].lessons;
        // Row numbers are sorted instead of the pointers, because the persistent indexes need to
        // know where each old row went. Despite its name it holds old rows in their new order.
        std::vector<int> byStart(size_t(lessons.size()));
        for (int i = 0; i < lessons.size(); ++i)
            byStart[size_t(i)] = i;
        // Stable, so lessons that compare equal keep their relative places and do not jump about
        // between updates.
        std::stable_sort(byStart.begin(), byStart.end(),
                         [&lessons](int a, int b) { return lessons.at(a) < lessons.at(b); });
        QList<SnapshotLessonPtr> reordered;
        reordered.reserve(lessons.size());
        std::vector<int> &moved = newRows[size_t(g)];
        moved.resize(byStart.size());
        // Inverts the permutation while building the new list. With old rows C, A, B, byStart is
        // 1, 2, 0 and moved becomes 2, 0, 1: an index on old row 0 (C) goes to row 2.
        for (int newRow = 0; newRow < int(byStart.size()); ++newRow) {
            reordered.append(lessons.at(byStart[size_t(newRow)]));
            moved[size_t(byStart[size_t(newRow)])] = newRow;
        }
        lessons = reordered;
    }
    // Read only after layoutAboutToBeChanged has gone out, since receivers may create persistent
    // indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before) {
        if (old.internalId() == GroupIndexId) {
            // A group does not move, but its entry is still needed: changePersistentIndexList
            // pairs the two lists by position.
            after.append(old);
            continue;
        }
        const std::vector<int> &moved = newRows[size_t(old.internalId() - 1)];
        // The id is carried over unchanged, because sorting moves a lesson only within its own
        // group.
        after.append(createIndex(moved[size_t(old.row())], old.column(), old.internalId()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DateLessonModel::setDate(QDate date)
{
    m_date = date;
    CourseEngine *engine = CourseEngine::instance();
    // Keyed by role number. A role without lessons may be missing, and value() then gives an empty
    // list.
    const QMap<int, QList<SnapshotLessonPtr>> byRole = engine->dateLessons(date);

    beginResetModel();
    m_groups.clear();
    // Teachers' and assistants' lessons share one group; sort later merges the two runs into one
    // order.
    Group teaching {TeachingGroup, byRole.value(LessonRoleTeacher) + byRole.value(LessonRoleAssistant)};
    if (!teaching.lessons.isEmpty())
        m_groups.append(teaching);
    // The student group stands even when the engine lists the key with no lesson.
    if (byRole.contains(LessonRoleStudent))
        m_groups.append(Group {StudentGroup, byRole.value(LessonRoleStudent)});
    Group others {OtherGroup, {}};
    // Collects whatever the two groups above did not take, so a role number unknown to this code
    // still shows its lessons here.
    for (auto it = byRole.cbegin(); it != byRole.cend(); ++it) {
        if (it.key() != LessonRoleStudent && !isTeachingRole(LessonRole(it.key())))
            others.lessons += it.value();
    }
    if (!others.lessons.isEmpty())
        m_groups.append(others);
    endResetModel();
    // Must follow endResetModel: sort sends layout signals of its own, which may not be nested in
    // a reset.
    sort(0, Qt::AscendingOrder);

    // Needs the new m_groups, which it walks to find the recorded lessons.
    requestWatchProgress();
    requestAfterClass(byRole);
    // Tests for groups, not lessons: a student group without a lesson still reports false.
    emit signalDataReseted(m_groups.isEmpty());
}

void DateLessonModel::updateLessonButton(quint64 lessonId, bool enabled)
{
    if (enabled)
        m_disabledEnterLessons.remove(lessonId);
    else
        m_disabledEnterLessons.insert(lessonId);
    // No row on the shown date is fine. The set keeps the id, and EnterEnabledRole reads it
    // whenever the lesson is shown later.
    const QModelIndex row = refreshLesson(lessonId);
    if (row.isValid())
        emit dataChanged(row, row);
}

void DateLessonModel::onDateLessonChanged(QDate date)
{
    // Changes to another date need no work, as setDate asks the engine afresh once that date is
    // chosen.
    if (date == m_date)
        setDate(m_date);
}

void DateLessonModel::updateCourseName(quint64 schoolId, quint64 courseId)
{
    for (int g = 0; g < m_groups.size(); ++g) {
        const QList<SnapshotLessonPtr> &lessons = m_groups.at(g).lessons;
        for (int i = 0; i < lessons.size(); ++i) {
            const SnapshotLessonPtr &lesson = lessons.at(i);
            // Several lessons of one course can fall on the same date, so the loops run to the
            // end. The snapshots stay untouched: DisplayRole fetches the course name from the
            // engine at each call.
            if (lesson && lesson->schoolId == schoolId && lesson->courseId == courseId) {
                const QModelIndex row = createIndex(i, 0, quintptr(g) + 1);
                emit dataChanged(row, row);
            }
        }
    }
}

void DateLessonModel::updateLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    const QModelIndex row = refreshLesson(lessonId);
    qCInfo(nuvCourseLog) << "update lesson lessonId: " << lessonId << row.isValid();
    if (!row.isValid())
        return;
    // Has to come before the sort, which may move the lesson; this plain index would not follow
    // it.
    emit dataChanged(row, row);
    // The refreshed snapshot may compare differently with its neighbours.
    sort(0, Qt::AscendingOrder);
}

void DateLessonModel::updateIndexs()
{
    // A full reload, because the group a lesson belongs to is decided only in setDate.
    setDate(m_date);
}

QVariant DateLessonModel::groupData(int groupRow, int role) const
{
    const Group &group = m_groups.at(groupRow);
    switch (role) {
    case Qt::DisplayRole: {
        // The group's kind decides the title only while the group is empty; otherwise the first
        // lesson's effective role replaces it below.
        LessonRole userRole = group.kind == TeachingGroup ? LessonRoleTeacher
                              : group.kind == StudentGroup ? LessonRoleStudent
                                                           : LessonRoleNone;
        if (!group.lessons.isEmpty()) {
            const SnapshotLessonPtr &first = group.lessons.first();
            const SnapshotLessonPtr current = CourseEngine::instance()->snapshotLesson(first->lessonId);
            userRole = (current ? current : first)->effectiveRole();
        }
        const QString roleText = isTeachingRole(userRole) ? qtTrId("ID_teacher_teach1")
                                 : userRole == LessonRoleStudent ? qtTrId("ID_student_studentCourses")
                                                                 : qtTrId("ID_auditor");
        return QStringLiteral("%1 (%2)").arg(roleText).arg(group.lessons.size());
    }
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return QVariant();
    }
}

QVariant DateLessonModel::lessonData(const SnapshotLessonPtr &stored, int role) const
{
    CourseEngine *engine = CourseEngine::instance();
    // Every answer reads the engine's current record; a lesson it forgot keeps the row's own.
    SnapshotLessonPtr current = engine->snapshotLesson(stored->lessonId);
    if (!current)
        current = stored;
    const SnapshotLesson &lesson = *current;

    switch (role) {
    case Qt::DisplayRole:
        return engine->courseName(lesson.courseId);
    case Qt::ToolTipRole: {
        // Without the detail record there is no tooltip yet; asking has started its fetch.
        const LessonInfoPtr info = readyLessonInfo(current);
        if (!info)
            return QVariant();
        // Names come from the server and from other users: shown as text, never as markup.
        return QStringLiteral("<qt>%1<br/>%2</qt>")
            .arg(info->name.toHtmlEscaped(), teacherName(lesson, info).toHtmlEscaped());
    }
    case RoleColorRole: {
        const LessonRole userRole = lesson.effectiveRole();
        if (isTeachingRole(userRole))
            return QColor(QStringLiteral("#FB845C"));
        if (userRole == LessonRoleStudent)
            return QColor(QStringLiteral("#F5B531"));
        return QColor(QStringLiteral("#434555"));
    }
    case LessonRoleRole:
        return QVariant::fromValue(lesson.effectiveRole());
    case LessonNameRole: {
        const LessonInfoPtr info = readyLessonInfo(current);
        return info ? info->name : QString();
    }
    case TeacherNameRole: {
        const LessonInfoPtr info = readyLessonInfo(current);
        return info ? QVariant(teacherName(lesson, info)) : QVariant();
    }
    case StartTimeTextRole:
        return lesson.startTimeText(0x5F);
    case LengthTextRole: {
        const LessonInfoPtr info = readyLessonInfo(current);
        return info ? QVariant(QStringLiteral("(%1)").arg(info->lengthText())) : QVariant();
    }
    case TickTextRole:
        return lesson.tickText();
    case ButtonTypesRole:
        // Can start a fetch of the recording flags by way of hasRecording, so merely painting a
        // row may lead to a later updateLesson.
        return QVariant::fromValue(ButtonTypes(buttonTypes(lesson)));
    case EnterEnabledRole:
        return !m_disabledEnterLessons.contains(lesson.lessonId);
    case ListenerCountRole: {
        CourseUtils *utils = CourseUtils::instance();
        return utils ? utils->listenerCount(lesson.schoolId, lesson.courseId, lesson.lessonId) : 0;
    }
    case LessonStateRole:
        return engine->lessonStatusById(lesson.lessonId);
    case SnapshotLessonRole:
        return QVariant::fromValue(current);
    case PublicLessonRole:
        return lesson.lessonType == ServerProxy::ClassTypePublic;
    case PlaybackProgressRole: {
        WebProxyEngine::VIDEO_PLAYBACK_INFO progress;
        if (!RecordProgressInfoManager::instance()->getPlaybackInfo(lesson.schoolId, lesson.lessonId,
                                                                    progress, false)) {
            // No known progress reads as 0.
            return 0;
        }
        return progress.topProcess;
    }
    case LmsLessonRole:
        // The record passed on is null until the details are held; signalLessonInfoChanged then
        // refreshes the row and the question is asked again.
        return engine->isLmsLesson(readyLessonInfo(current));
    case LocalRecordRedDotRole: {
        const LessonInfoPtr info = readyLessonInfo(current);
        return info && LocalRecordClassVideoModel::instance().shouldShowRedDot(info->lessonId);
    }
    default:
        return QVariant();
    }
}

bool DateLessonModel::hasRecording(const SnapshotLesson &lesson) const
{
    // One fetch per lesson until its answer, however often the row paints meanwhile.
    // Flags another request brought are held and read at once.
    CourseEngine *engine = CourseEngine::instance();
    const quint64 lessonId = lesson.lessonId;
    // A fetch is running and nothing is held yet: answer no instead of asking again on each paint.
    if (m_pendingVodLessons.contains(lessonId) && !engine->isLessonVodHeld(lessonId))
        return false;
    const QFuture<LessonVodPtr> future = engine->getLessonVod(lesson.schoolId, lesson.courseId, lessonId);
    if (future.resultCount() == 0) {
        // Marked before subscribing, so that the removal in either callback comes after the
        // insertion.
        m_pendingVodLessons.insert(lessonId);
        // The model itself is the context: the answer is dropped with it.
        auto *self = const_cast<DateLessonModel *>(this);
        // The lesson is captured by value because the row's snapshot may be replaced before the
        // answer comes. Both outcomes must clear the mark, or the lesson would read as unrecorded
        // until its flags became held in some other way.
        AsyncFuture::observe(future).subscribe(
            self,
            [self, lesson](const LessonVodPtr &vod) {
                // Cleared before updateLesson, whose repaint asks hasRecording again. A null
                // answer triggers no repaint, since that repaint could start the same fetch anew.
                self->m_pendingVodLessons.remove(lesson.lessonId);
                // Flags that arrived repaint the row now that they are held.
                if (vod)
                    self->updateLesson(lesson.schoolId, lesson.courseId, lesson.lessonId);
            },
            [self, lessonId]() { self->m_pendingVodLessons.remove(lessonId); });
        return false;
    }
    const LessonVodPtr vod = future.resultAt(0);
    // Either recording flag is enough; a null answer counts as no recording.
    return vod && (vod->recordEnabled() || vod->recordCameraEnabled());
}

int DateLessonModel::buttonTypes(const SnapshotLesson &lesson) const
{
    CourseEngine *engine = CourseEngine::instance();
    const quint64 lessonId = lesson.lessonId;
    const LessonRole userRole = lesson.effectiveRole();

    // The bits add up: a lesson not started that its teacher can enter gives 4 + 8 = 12; a
    // student's ended lesson with report, evaluation and recording, no longer enterable, gives 16
    // + 32 + 2 = 50.
    int buttons = NoButton;
    if (engine->canEnterLesson(lessonId))
        buttons |= EnterButton;
    if (engine->lessonStatusById(lessonId) == LessonStatusNotStarted && isTeachingRole(userRole))
        buttons |= PrepareButton;

    const SnapshotCoursePtr course = engine->snapshotCourse(lesson.courseId);
    // Someone who is neither student nor teaching staff gets the after-class buttons only as
    // manager of the course; a missing course record counts as not managing.
    const bool mayAfterClass = userRole == LessonRoleStudent || isTeachingRole(userRole)
                               || (course && course->isManager);
    if (!mayAfterClass || !engine->isAfterClass(lessonId))
        return buttons;
    if (engine->hasStudyReport(lessonId)) {
        buttons |= StudyReportButton;
        // Evaluation is offered only together with a study report, and stays on unless the
        // background configuration turns it off.
        if (NuvSettings::instance()->getBackgroundConfig(QStringLiteral("showClassEvaluation"), true).toBool())
            buttons |= EvaluateButton;
    }
    if (hasRecording(lesson))
        buttons |= PlaybackButton;
    return buttons;
}

QString DateLessonModel::teacherName(const SnapshotLesson &lesson, const LessonInfoPtr &info) const
{
    // The detail record's name is the fallback. info must not be null, which the callers check
    // beforehand.
    QString name = info->teacherName;
    const quint64 teacherUid = info->teacherUid;
    if (teacherUid == 0)
        return name;
    // Only the log line is limited; the member lookup below runs on each call.
    if (shouldLogTeacherLookup(lesson.courseId, teacherUid)) {
        qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << lesson.courseId << "teacher uid:"
                             << teacherUid;
    }
    const ContactsEngine::MemberMap members = ContactsEngine::instance()->getClusterMembers(
        ClusterID(lesson.courseId, ClusterTypeCourse), {teacherUid}, !isClassGroupKind(info->lessonType));
    const auto found = members.find(teacherUid);
    // The member list's name wins when the teacher is found there with a non-null entry.
    if (found != members.end() && found->second)
        name = found->second->displayName();
    return name;
}

bool DateLessonModel::shouldLogTeacherLookup(quint64 courseId, quint64 teacherUid) const
{
    // Asked on every paint of a row: a cheap limit of our own, once a minute per teacher.
    if (!m_logClock.isValid())
        m_logClock.start();
    const qint64 now = m_logClock.elapsed();
    const QPair<quint64, quint64> key(courseId, teacherUid);
    const auto found = m_teacherLoggedUntil.constFind(key);
    if (found != m_teacherLoggedUntil.constEnd() && now < found.value())
        return false;
    if (m_teacherLoggedUntil.size() >= MaxTeacherLogKeys)
        m_teacherLoggedUntil.clear();
    // Times are milliseconds since the first lookup. A line logged at 5000 stores 65000: a call at
    // 64999 stays silent, one at 65000 logs again.
    m_teacherLoggedUntil.insert(key, now + TeacherLogPeriodSecs * 1000);
    return true;
}

QModelIndex DateLessonModel::refreshLesson(quint64 lessonId)
{
    for (int g = 0; g < m_groups.size(); ++g) {
        QList<SnapshotLessonPtr> &lessons = m_groups[g].lessons;
        for (int i = 0; i < lessons.size(); ++i) {
            if (!lessons.at(i) || lessons.at(i)->lessonId != lessonId)
                continue;
            // A lesson the engine no longer knows keeps its old snapshot, and its index is still
            // returned so that the caller repaints it. The new snapshot may break the group's
            // order, and sorting is left to the caller.
            if (const SnapshotLessonPtr current = CourseEngine::instance()->snapshotLesson(lessonId))
                lessons[i] = current;
            return createIndex(i, 0, quintptr(g) + 1);
        }
    }
    return QModelIndex();
}

void DateLessonModel::requestWatchProgress()
{
    QVector<RecordProgressInfoManager::ClassKey> classes;
    for (const Group &group : qAsConst(m_groups)) {
        for (const SnapshotLessonPtr &lesson : group.lessons) {
            // On a load this also starts the fetch of flags not yet held; those lessons answer
            // false and are left out of this request.
            if (lesson && hasRecording(*lesson))
                classes.append({lesson->schoolId, lesson->lessonId});
        }
    }
    if (!classes.isEmpty())
        RecordProgressInfoManager::instance()->requestPlaybackDataByUid(classes);
}

void DateLessonModel::requestAfterClass(const QMap<int, QList<SnapshotLessonPtr>> &lessons)
{
    CourseEngine *engine = CourseEngine::instance();
    // School, then course, then lesson ids, so that one request covers a course. Lessons 11 and 12
    // of course 5 and lesson 20 of course 6 make two requests, not three.
    QMap<quint64, QMap<quint64, QList<quint64>>> afterClass;
    for (const QList<SnapshotLessonPtr> &list : lessons) {
        for (const SnapshotLessonPtr &lesson : list) {
            if (lesson && engine->isAfterClass(lesson->lessonId))
                afterClass[lesson->schoolId][lesson->courseId].append(lesson->lessonId);
        }
    }
    for (auto school = afterClass.cbegin(); school != afterClass.cend(); ++school) {
        for (auto course = school->cbegin(); course != school->cend(); ++course)
            engine->requestAfterClass(school.key(), course.key(), course.value());
    }
}
