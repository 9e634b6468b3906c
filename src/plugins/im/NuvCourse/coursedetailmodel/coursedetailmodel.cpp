/*
 * Turns the flat lesson list of a course into a two-level tree, state groups over lessons, and
 * answers the view's roles for it. setCourse rebuilds the tree and then requests the lessons'
 * details. A row keeps little more than its lesson id, so data looks up the current snapshot on
 * each call and gives a blank or false value for details that have not arrived. Later changes find
 * their row by lesson id: updateLesson emits dataChanged, while needUpdateRefush only repaints the
 * stored index in the view given to setParentView.
 */
#include "coursedetailmodel.h"

#include "coursedetailitem.h"
#include "nuvcourselog/nuvcourselog.h"

#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "courseutils/courseutils.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessontimetext.h"
#include "NuvUtils/composekey.h"
#include "NuvUtils/nuvutils.h"

#include <QColor>
#include <QMap>
#include <QMutex>
#include <QTreeView>

#include <algorithm>

using namespace NuvEngine;

namespace {

// Date, weekday and time of day of the start: LessonTimeText::Flag bits 1, 2, 4, 8, 16 and 64.
constexpr int StartTimeFlags = LessonTimeText::Year | LessonTimeText::Month | LessonTimeText::Day
                               | LessonTimeText::Hour | LessonTimeText::Minute
                               | LessonTimeText::Weekday;
constexpr int KeJianBanShuLogPeriodSecs = 300;

using LessonBatch = QMap<quint64, QMap<quint64, QList<quint64>>>;

// Class-group courses (lesson kinds 1, 7, 8) carry their members' nicknames with the group.
bool fetchesNicknames(quint16 kind)
{
    return kind != 1 && kind != 7 && kind != 8;
}

// Gives the lesson's details if they can be had without waiting, otherwise null, so callers must
// handle null.
LessonInfoPtr readyInfo(CourseEngine *engine, const SnapshotLessonPtr &lesson)
{
    if (!lesson)
        return LessonInfoPtr();
    if (LessonInfoPtr held = engine->heldLessonInfo(lesson->lessonId))
        return held;
    // Not held yet: asking starts its fetch, and the row is refreshed when it arrives.
    const QFuture<LessonInfoPtr> future = engine->getLessonInfo(lesson);
    // resultAt would block until a result exists, and this runs while the view reads roles, so it
    // is called only when the result is there.
    return future.isResultReadyAt(0) ? future.resultAt(0) : LessonInfoPtr();
}

// Logs each (school, course, lesson, shown) once for the life of the process.
bool firstReplayLog(const ComposeKey &key)
{
    // The mutex guards the shared set, so the test and the insert count as one step even when
    // called from several threads.
    static QMutex mutex;
    static QSet<ComposeKey> logged;
    QMutexLocker lock(&mutex);
    if (logged.contains(key))
        return false;
    logged.insert(key);
    return true;
}

// Sorts the ids of the lessons that pass take into school, then course, keeping their order and
// skipping null entries. Lessons 11 and 12 of course 5 and lesson 13 of course 6, all in school 1,
// give {1: {5: [11, 12], 6: [13]}}, so a caller can send one request per course.
LessonBatch groupByCourse(const QVector<SnapshotLessonPtr> &lessons,
                          const std::function<bool(const SnapshotLesson &)> &take)
{
    LessonBatch batch;
    for (const SnapshotLessonPtr &lesson : lessons) {
        if (lesson && take(*lesson))
            batch[lesson->schoolId][lesson->courseId].append(lesson->lessonId);
    }
    return batch;
}

} // namespace

CourseDetailModel::CourseDetailModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(new CourseDetailItem)
    , m_keJianBanShuModel(new KeJianBanShuModel(this))
{
    // Another host may make the page before any course main page made the utilities.
    if (CourseUtils *utils = CourseUtils::instance()) {
        connect(utils, &CourseUtils::vodInfoChanged, this, &CourseDetailModel::needUpdateRefush);
        connect(utils, &CourseUtils::listenerListChanged, this, &CourseDetailModel::needUpdateRefush);
    }
    // The id in this signal is used as a lesson id; one without a row here changes nothing.
    connect(&LocalRecordClassVideoModel::instance(), &LocalRecordClassVideoModel::signalRarudOrfoChanged,
            this, [this](quint64 classId) { updateLesson(classId); });
}

CourseDetailModel::~CourseDetailModel()
{
    // The root is made without a parent, so the model has to delete it.
    delete m_root;
}

void CourseDetailModel::setParentView(QTreeView *view)
{
    m_parentView = view;
}

void CourseDetailModel::onClickedNotShowKeJianBanShuBubbleTip()
{
    m_keJianBanShuModel->onClickedNotShowBubbleTip();
}

// An invalid index stands for the root, as Qt's models have it. For a valid one the pointer is the
// item that index() or parent() stored in it.
CourseDetailItem *CourseDetailModel::itemOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<CourseDetailItem *>(index.internalPointer()) : m_root;
}

QModelIndex CourseDetailModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    CourseDetailItem *parentItem = itemOf(parent);
    // Only the root and the groups have children; a lesson is always a leaf.
    if (parent.isValid() && (parent.column() != 0 || !parentItem->isGroup))
        return QModelIndex();
    auto *child = static_cast<CourseDetailItem *>(parentItem->child(row));
    if (!child)
        return QModelIndex();
    const QModelIndex made = createIndex(row, 0, child);
    // Kept for refrush, which repaints by this index. An item the view has not asked for yet still
    // holds an invalid one.
    child->modelIndex = made;
    return made;
}

QModelIndex CourseDetailModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    CourseDetailItem *item = itemOf(child);
    auto *parentItem = static_cast<CourseDetailItem *>(item->parent());
    // A group's parent is the hidden root, which has no index of its own.
    if (!parentItem || parentItem == m_root)
        return QModelIndex();
    // Must match what index() makes for the same group, column 0 and the same item pointer, or the
    // view would take them for two different rows.
    return createIndex(parentItem->row(), 0, parentItem);
}

int CourseDetailModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    CourseDetailItem *item = itemOf(parent);
    if (parent.isValid() && !item->isGroup)
        return 0;
    return item->childCount();
}

int CourseDetailModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

Qt::ItemFlags CourseDetailModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows are plain headers: without flags they can be neither selected nor clicked as
    // enabled items.
    if (itemOf(index)->isGroup)
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled
           | Qt::ItemNeverHasChildren;
}

// Answers a group from its item alone. For a lesson, the number and the enter state need only the
// item and the model's own set; the other roles need the engine's snapshot and are blank without
// it.
QVariant CourseDetailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const CourseDetailItem *item = itemOf(index);
    if (item->isGroup) {
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1 (%2)").arg(item->stateText()).arg(item->childCount());
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        return QVariant();
    }

    // Stored from 0, shown from 1: the earliest lesson, number 0, reads 1.
    if (role == IndexRole)
        return item->number + 1;
    if (role == EnterEnabledRole)
        return !m_disabledEnterLessons.contains(item->lessonId);

    CourseEngine *engine = CourseEngine::instance();
    const SnapshotLessonPtr lesson = engine->snapshotLesson(item->lessonId);
    if (!lesson)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole: {
        const LessonInfoPtr info = readyInfo(engine, lesson);
        return info ? QVariant(info->name) : QVariant();
    }
    case Qt::ToolTipRole: {
        const LessonInfoPtr info = readyInfo(engine, lesson);
        if (!info)
            return QVariant();
        // Names come from the server and other users: escaped inside rich text, so that they
        // show as typed and an "&amp;" never shows literally.
        return QStringLiteral("<qt>%1<br/>%2</qt>")
            .arg(info->name.toHtmlEscaped(), getTeacherName(info, lesson->courseId).toHtmlEscaped());
    }
    case TeacherNameRole: {
        const LessonInfoPtr info = readyInfo(engine, lesson);
        return info ? QVariant(getTeacherName(info, lesson->courseId)) : QVariant();
    }
    case StartTimeRole:
        return lesson->startTimeText(StartTimeFlags);
    case LengthRole: {
        const LessonInfoPtr info = readyInfo(engine, lesson);
        return info ? QVariant(QStringLiteral("(%1)").arg(info->lengthText())) : QVariant();
    }
    case TickRole:
        return lesson->tickText();
    // The details may still be null here; buttonTypes then leaves out what depends on them.
    case ButtonTypesRole:
        return QVariant::fromValue(buttonTypes(lesson, readyInfo(engine, lesson)));
    case StudentCountRole: {
        CourseUtils *utils = CourseUtils::instance();
        return utils ? utils->studentCount(lesson->schoolId, lesson->courseId, lesson->lessonId) : 0;
    }
    case LessonStatusRole:
        return QVariant::fromValue(engine->lessonStatus(lesson));
    case SnapshotLessonRole:
        return QVariant::fromValue(lesson);
    // A lesson without playback information reads as progress 0.
    case PlaybackProgressRole: {
        NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO info;
        if (!RecordProgressInfoManager::instance()->getPlaybackInfo(lesson->schoolId, lesson->lessonId,
                                                                    info, false))
            return 0;
        return info.topProcess;
    }
    case LmsLessonRole: {
        const LessonInfoPtr info = readyInfo(engine, lesson);
        return info ? engine->isLmsLesson(info->lmsMarker) : false;
    }
    case LocalRecordRedDotRole: {
        const LessonInfoPtr info = readyInfo(engine, lesson);
        return info ? LocalRecordClassVideoModel::instance().shouldShowRedDot(info->lessonId) : false;
    }
    default:
        return QVariant();
    }
}

// Collects the flags of what a lesson card offers. Status, role and course settings are read anew
// on each call, so the result can change between two paints without any change in the tree. lesson
// must not be null; info may be.
CourseDetailModel::ButtonTypes CourseDetailModel::buttonTypes(const SnapshotLessonPtr &lesson,
                                                              const LessonInfoPtr &info) const
{
    CourseEngine *engine = CourseEngine::instance();
    const quint64 lessonId = lesson->lessonId;
    ButtonTypes flags = StudentButton;
    if (engine->canEnterLesson(lessonId))
        flags |= EnterButton;
    const int status = engine->lessonStatusById(lessonId);
    const LessonRole role = lesson->effectiveRole();
    // Preparing is offered only before the start, and only to a teaching role.
    if (status == LessonStatusNotStarted && isTeachingRole(role))
        flags |= PrepareButton;

    const bool show = KeJianBanShuModel::shouldShowIcon(info, lesson);
    if (show) {
        flags |= KeJianBanShuButton;
        if (m_keJianBanShuModel->shouldShowBubbleTip())
            flags |= KeJianBanShuBubbleTip;
    }
    // The values are part of the text, so a changed value makes a new text and is not taken for a
    // repeat of the last one.
    const QString text = QStringLiteral("should show kejianBanshu cid:%1 show: %2 hasLessonInfo:%3 attribute:%4")
                             .arg(lessonId)
                             .arg(show ? 1 : 0)
                             .arg(info ? 1 : 0)
                             .arg(info ? info->attribute : 0);
    if (NuvUtils::logDistinctForPeriod(text, KeJianBanShuLogPeriodSecs))
        qCInfo(nuvCourseLog) << "should show kejian banshu" << text;

    const CourseInfoPtr course = engine->courseInfo(lesson->courseId);
    // Other roles get the report and the playback only if the course opens them to all; while the
    // course information is missing they get neither.
    if (isLearnerOrTeacherRole(role) || (course && course->afterClassOpenToAll)) {
        const bool generated = engine->isLessonGenerated(lessonId);
        bool shown = false;
        // Both flags wait until the lesson is generated. The report does not depend on the
        // recording, so a lesson can have either one alone.
        if (generated) {
            if (engine->hasStudyReport(lessonId))
                flags |= StudyReportButton;
            CourseUtils *utils = CourseUtils::instance();
            const LessonVodPtr vod = utils ? utils->getLseeonVodInfo(lesson->schoolId, lesson->courseId, lessonId)
                                           : LessonVodPtr();
            // Any one of the three recording kinds is enough for the playback button.
            if (vod && (vod->isZhuKeJieHuiFang() || vod->recordEnabled() || vod->recordCameraEnabled())) {
                flags |= PlaybackButton;
                shown = true;
            }
        }
        // shown is part of the key, so a lesson is logged once without the button and once more
        // when its recording information turns up.
        if (firstReplayLog(ComposeKey(lesson->schoolId, lesson->courseId, lessonId, shown, QVariant()))) {
            qCInfo(nuvCourseLog) << "class detail show replay button " << shown << " generated:" << generated
                                 << lesson->schoolId << lesson->courseId << lessonId;
        }
    }

    // A lesson of the meeting type counts only if its course is of that type too; a public lesson
    // counts whatever its course is.
    const bool publicKind = lesson->lessonType == ServerProxy::ClassTypePublic
                            || (lesson->lessonType == ServerProxy::ClassTypeMeeting && course
                                && course->classType == ServerProxy::ClassTypeMeeting);
    // Needs the details, so this flag stays off until they have arrived, even for a teacher of a
    // public lesson.
    if (status != LessonStatusEnded && publicKind && isTeachingRole(role) && info && info->canInvite())
        flags |= PublicJoinButton;
    return flags;
}

// Prefers the teacher's nickname among the course's members to the name in the lesson details. The
// latter stays when there is no teacher uid or no nickname is found. lessonInfo must not be null.
QString CourseDetailModel::getTeacherName(const LessonInfoPtr &lessonInfo, quint64 courseId) const
{
    QString name = lessonInfo->teacherName;
    if (lessonInfo->teacherUid == 0)
        return name;
    const ContactsEngine::NicknameMap nicknames = ContactsEngine::instance()->getClusterMemberNicknames(
        ClusterID(courseId, 0), {lessonInfo->teacherUid}, {}, false,
        fetchesNicknames(lessonInfo->lessonType), false, false, false);
    const auto found = nicknames.find(lessonInfo->teacherUid);
    if (found != nicknames.end())
        name = found->second;
    return name;
}

// Replaces the whole tree. The list is taken by value because it is sorted here, and the requests
// at the end use the sorted copy.
void CourseDetailModel::setCourse(QVector<QSharedPointer<SnapshotLesson>> lessons)
{
    CourseEngine *engine = CourseEngine::instance();
    // Opens the reset before the old items go: the view's indexes point at them and must be
    // dropped, not used, until endResetModel.
    beginResetModel();
    m_root->removeAllChildren();

    auto *notStarted = new CourseDetailItem;
    notStarted->setGroupState(CourseDetailItem::GroupNotStarted);
    auto *closed = new CourseDetailItem;
    closed->setGroupState(CourseDetailItem::GroupClosed);
    auto *inProgress = new CourseDetailItem;
    inProgress->setGroupState(CourseDetailItem::GroupInProgress);

    // Null entries sort first and equal start times fall back to the id, which gives std::sort the
    // consistent order it requires and keeps the numbers the same from one call to the next.
    std::sort(lessons.begin(), lessons.end(), [](const SnapshotLessonPtr &a, const SnapshotLessonPtr &b) {
        if (!a || !b)
            return !a && b;
        if (a->startTime != b->startTime)
            return a->startTime < b->startTime;
        return a->lessonId < b->lessonId;
    });

    for (int i = 0; i < lessons.size(); ++i) {
        const SnapshotLessonPtr &lesson = lessons.at(i);
        if (!lesson)
            continue;
        auto *item = new CourseDetailItem;
        // The number is the place in the whole course, taken before the split into groups. With
        // lessons at 9, 10 and 11 o'clock, the first two ended, the closed group shows 2 above 1
        // and the not-started group shows 3.
        item->setLesson(i, lesson->lessonId);
        switch (engine->lessonStatus(lesson)) {
        case LessonStatusNotStarted:
            notStarted->appendChild(item);
            break;
        case LessonStatusInProgress:
        // A lesson that runs over its time is still going on, so it shares the in-progress group.
        case LessonStatusOvertime:
            inProgress->appendChild(item);
            break;
        case LessonStatusEnded:
            // Latest first.
            closed->insertChild(0, item);
            break;
        default:
            // A status outside the four gets no row, and the item has no parent yet, so it is
            // deleted here.
            delete item;
            break;
        }
    }

    // Fixes the order of the groups on screen. Empty groups are dropped, so a group's row does not
    // tell its state: with nothing in progress, row 0 is the not-started group.
    for (CourseDetailItem *group : {inProgress, notStarted, closed}) {
        if (group->childCount() > 0)
            m_root->appendChild(group);
        else
            delete group;
    }
    endResetModel();

    // Requested after the reset has ended, so that an answer finds the new rows in place.
    processVODRequested(lessons);
    processLessonInfoRequest(lessons);
    processLessonIndeitNumberRequest(lessons);
}

// Walks the groups and their lessons and makes the index through index(), which also renews the
// one stored in the item. Invalid if the lesson has no row.
QModelIndex CourseDetailModel::findLesson(quint64 lessonId) const
{
    for (int g = 0; g < m_root->childCount(); ++g) {
        const AbstractTreeItem *group = m_root->child(g);
        for (int r = 0; r < group->childCount(); ++r) {
            if (static_cast<CourseDetailItem *>(group->child(r))->lessonId == lessonId)
                return index(r, 0, index(g, 0));
        }
    }
    return QModelIndex();
}

// Searches depth first and returns the item itself, leaving its stored index as it is. Groups are
// passed over by their flag, since their lessonId stays 0 and would match a search for 0.
CourseDetailItem *CourseDetailModel::findItem(CourseDetailItem *from, quint64 lessonId) const
{
    for (int i = 0; i < from->childCount(); ++i) {
        auto *child = static_cast<CourseDetailItem *>(from->child(i));
        if (!child->isGroup && child->lessonId == lessonId)
            return child;
        if (CourseDetailItem *found = findItem(child, lessonId))
            return found;
    }
    return nullptr;
}

// The empty role list tells the view that any role of the row may have changed.
void CourseDetailModel::updateLesson(quint64 lessonId)
{
    const QModelIndex found = findLesson(lessonId);
    if (found.isValid())
        emit dataChanged(found, found, {});
}

// The disabled ids are kept apart from the items and setCourse does not clear them, so a disabled
// enter button stays disabled when the tree is rebuilt.
void CourseDetailModel::updateLessonButton(quint64 lessonId, bool enabled)
{
    if (enabled)
        m_disabledEnterLessons.remove(lessonId);
    else
        m_disabledEnterLessons.insert(lessonId);
    updateLesson(lessonId);
}

// The lesson id alone finds the row. A repaint is enough, as data reads the values afresh while
// painting.
void CourseDetailModel::needUpdateRefush(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    refrush(findItem(m_root, lessonId));
}

void CourseDetailModel::refrush(CourseDetailItem *item)
{
    // Nothing to repaint if the lesson has no row, no view is set, or the view has never asked for
    // this row's index.
    if (!item || !m_parentView || !item->modelIndex.isValid())
        return;
    m_parentView->update(item->modelIndex);
    qCInfo(nuvCourseLog) << "Called Refrush";
}

// Asks for recordings only of lessons already generated, in one request for each course.
void CourseDetailModel::processVODRequested(const QVector<SnapshotLessonPtr> &lessons)
{
    CourseEngine *engine = CourseEngine::instance();
    const LessonBatch batch = groupByCourse(
        lessons, [engine](const SnapshotLesson &lesson) { return engine->isLessonGenerated(lesson.lessonId); });
    for (auto school = batch.cbegin(); school != batch.cend(); ++school) {
        for (auto course = school->cbegin(); course != school->cend(); ++course)
            engine->requestLessonsVod(school.key(), course.key(), course.value());
    }
}

// Requests only the details the engine does not know yet, all in one batch.
void CourseDetailModel::processLessonInfoRequest(const QVector<SnapshotLessonPtr> &lessons)
{
    CourseEngine *engine = CourseEngine::instance();
    const auto first = std::find_if(lessons.cbegin(), lessons.cend(),
                                    [](const SnapshotLessonPtr &lesson) { return !lesson.isNull(); });
    if (first == lessons.cend())
        return;
    // The known ids are looked up by the first non-null lesson's school and course, so the list is
    // expected to hold the lessons of a single course.
    const QSet<quint64> known = engine->knownLessonInfoIds((*first)->schoolId, (*first)->courseId);
    const LessonBatch batch = groupByCourse(
        lessons, [&known](const SnapshotLesson &lesson) { return !known.contains(lesson.lessonId); });
    if (!batch.isEmpty())
        engine->requestLessonsInfo(batch);
}

// Unlike the other two requests this one has no filter: it covers every non-null lesson on each
// setCourse, with one call per course.
void CourseDetailModel::processLessonIndeitNumberRequest(const QVector<SnapshotLessonPtr> &lessons)
{
    CourseEngine *engine = CourseEngine::instance();
    const LessonBatch batch = groupByCourse(lessons, [](const SnapshotLesson &) { return true; });
    for (auto school = batch.cbegin(); school != batch.cend(); ++school) {
        for (auto course = school->cbegin(); course != school->cend(); ++course)
            engine->requestLessonsIdentityNumber(school.key(), course.key(), course.value());
    }
}
