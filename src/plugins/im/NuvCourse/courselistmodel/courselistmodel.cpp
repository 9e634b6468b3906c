/*
 * Presents the course engine's courses as a two-level tree: group headers under a root that views
 * never see, and course rows under the headers. A full rebuild fills the tree and then connects
 * the engine's change signals, which from there on insert, remove, move or repaint single rows.
 * Whether a course counts as closed picks its group, and the row stores that decision. Names,
 * covers, school names and role tags are not stored in the row but looked up each time a view asks
 * for them.
 */
#include "courselistmodel.h"

#include "courselistitem.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvCommonEngine/clusterinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutils.h"

#include <QAbstractItemView>
#include <QColor>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

using NuvEngine::CourseEngine;
using NuvEngine::SnapshotCoursePtr;
using NuvEngine::SnapshotLessonPtr;

namespace {

// Class-group courses show the user's role tag (ServerProxy names 1 only).
const quint16 kClassGroupTypes[] = {ServerProxy::ClassTypeNormal, 7, 8};
// A school of this service type lists its courses without its name.
const qint32 kServiceTypeWithoutSchoolName = 2;

// Any state numbered at or above LessonStateEnded counts as ended, not just that one value.
bool isEnded(const SnapshotLessonPtr &lesson)
{
    return lesson->state >= NuvEngine::LessonStateEnded;
}

// Names in the order a person expects: "Algebra 2" before "Algebra 10", case aside.
int compareNames(const NuvEngine::SnapshotCourse &a, const NuvEngine::SnapshotCourse &b)
{
    return NuvUtils::localeCompare(a.name, b.name, NuvUtils::NaturalOrder);
}

// Strict order: equal names give false both ways, which makes insertSorted stop at the first row
// with the same name.
bool sortsBefore(const NuvEngine::SnapshotCourse &a, const NuvEngine::SnapshotCourse &b)
{
    return compareNames(a, b) < 0;
}

} // namespace

CourseListModel::CourseListModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<CourseListItem>())
{
    qRegisterMetaType<ServerProxy::ClassType>("ServerProxy::ClassType");
    connect(CourseEngine::instance(), &CourseEngine::signalSnapshotCompleted, this, &CourseListModel::init);
    // The first rebuild comes from the event loop, whether or not a snapshot completes later.
    QMetaObject::invokeMethod(this, &CourseListModel::init, Qt::QueuedConnection);
}

CourseListModel::~CourseListModel() = default;

void CourseListModel::setView(QAbstractItemView *view)
{
    m_view = view;
}

// Decides the group of a course; a null course counts as closed. The checks run from the cheapest
// to those that walk the course's lessons, and the first one that settles the matter returns.
bool CourseListModel::isCourseClosed(const SnapshotCoursePtr &course)
{
    if (!course || course->closed)
        return true;
    if (course->closedUnlessManager && !course->isManager)
        return true;
    const quint16 type = course->classType;
    // These two types are open only while a lesson that counts has not ended, so one without
    // lessons is closed. For a meeting only lessons of the meeting type count: with one ended
    // meeting lesson and one unfinished lesson of another type, it is closed.
    if (type == ServerProxy::ClassTypePublic || type == ServerProxy::ClassTypeMeeting) {
        const auto lessons = CourseEngine::instance()->courseLessons(course->schoolId, course->courseId, true);
        for (const SnapshotLessonPtr &lesson : lessons) {
            if (type == ServerProxy::ClassTypeMeeting && lesson->lessonType != ServerProxy::ClassTypeMeeting)
                continue;
            if (!isEnded(lesson))
                return false;
        }
        return true;
    }
    // For the remaining types a manager, or a counter other than 0, keeps the course in progress
    // whatever its lessons say.
    if (course->isManager || course->counter != 0)
        return false;
    const auto lessons = CourseEngine::instance()->courseLessons(course->schoolId, course->courseId, true);
    // Unlike the public and meeting case above, having no lessons leaves the course in progress.
    if (lessons.isEmpty())
        return false;
    // One lesson is enough to keep the course open, either because it has not ended or because the
    // user has a teaching role in it. Two ended lessons without such a role close it.
    for (const SnapshotLessonPtr &lesson : lessons) {
        if (NuvEngine::isTeachingRole(lesson->role) || !isEnded(lesson))
            return false;
    }
    return true;
}

// Rebuilds the whole tree, again on each completed snapshot. The reset invalidates every index a
// view or caller still holds.
void CourseListModel::init()
{
    beginResetModel();
    m_root->removeAllChildren();
    // The headers are made in enum order, so a header's row number equals its EnGroupStatus value.
    // group(), insertSorted and updateCourse use the two interchangeably.
    for (quint32 status : {CourseListItem::GroupInProgress, CourseListItem::GroupClosed})
        (new CourseListItem(m_root.get()))->setStatus(status);

    QList<SnapshotCoursePtr> courses = CourseEngine::instance()->allCourses();
    // Null entries must go before the sort, because its comparison dereferences both pointers.
    courses.erase(std::remove(courses.begin(), courses.end(), SnapshotCoursePtr()), courses.end());
    // Stable with the id as tie-break, so that equal names keep one order from rebuild to rebuild.
    std::stable_sort(courses.begin(), courses.end(), [](const SnapshotCoursePtr &a, const SnapshotCoursePtr &b) {
        // Two courses both named "Algebra 2" with ids 5 and 9 come out with 5 first.
        const int order = compareNames(*a, *b);
        return order != 0 ? order < 0 : a->courseId < b->courseId;
    });
    for (const SnapshotCoursePtr &course : qAsConst(courses)) {
        const bool closed = isCourseClosed(course);
        auto *row = new CourseListItem(group(closed ? CourseListItem::GroupClosed : CourseListItem::GroupInProgress));
        row->setCourse(course);
        row->setClosed(closed);
    }
    endResetModel();
    connectEngine();
}

void CourseListModel::connectEngine()
{
    // A member flag rather than Qt::UniqueConnection, which does not work with the lambda.
    if (m_engineConnected)
        return;
    m_engineConnected = true;
    CourseEngine *engine = CourseEngine::instance();
    connect(engine, &CourseEngine::signalCourseAdded, this, &CourseListModel::addCourse);
    connect(engine, &CourseEngine::signalRemoveCourse, this, &CourseListModel::removeCourse);
    // A rename has its own handler because it can change the row's place within the group, while
    // updateCourse leaves a row where it is unless its group changes.
    connect(engine, &CourseEngine::signalCourseNameChanged, this,
            [this](quint64 schoolId, quint64 courseId, const QString &) { updateCourseName(schoolId, courseId); });
    connect(engine, &CourseEngine::signalSnapshotCourseChanged, this, &CourseListModel::updateCourse);
    connect(engine, &CourseEngine::signalCoursePixmapChanged, this, &CourseListModel::updateCourse);
    connect(engine, &CourseEngine::signalCourseInfoChanged, this, &CourseListModel::updateCourse);
    // Lesson changes matter to the list because isCourseClosed reads the lessons: when the last
    // open one ends, the course may have to change groups.
    auto lessonChanged = [this](quint64 schoolId, quint64 courseId, quint64) { updateCourse(schoolId, courseId); };
    connect(engine, &CourseEngine::signalLessonAdded, this, lessonChanged);
    connect(engine, &CourseEngine::signalRemoveLesson, this, lessonChanged);
    connect(engine, &CourseEngine::signalLessonInfoChanged, this, lessonChanged);
    connect(engine, &CourseEngine::signalSchoolInfoChanged, this, &CourseListModel::updateSchool);
    connect(engine, &CourseEngine::signalLessonsInfoChanged, this, [this](const NuvEngine::LessonKeyList &lessons) {
        // Each course once, however many of its lessons the batch names.
        QSet<QPair<quint64, quint64>> courses;
        // A batch of 30 lessons spread over 2 courses leads to 2 updates, not 30.
        for (const auto &lesson : lessons)
            courses.insert(qMakePair(std::get<0>(lesson), std::get<1>(lesson)));
        for (const auto &course : qAsConst(courses))
            updateCourse(course.first, course.second);
    });
}

// An invalid index stands for the root, as Qt models expect. The cast relies on createIndex here
// storing nothing but items of this tree, so an index from another model must not be passed in.
CourseListItem *CourseListModel::itemOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<CourseListItem *>(index.internalPointer()) : m_root.get();
}

CourseListItem *CourseListModel::group(int row) const
{
    return static_cast<CourseListItem *>(m_root->child(row));
}

// Walks both groups and compares the course id only. The index returned holds until the next
// insertion, removal or reset.
QModelIndex CourseListModel::findCourse(quint64 courseId) const
{
    for (int groupRow = 0; groupRow < m_root->childCount(); ++groupRow) {
        const CourseListItem *groupItem = group(groupRow);
        for (int row = 0; row < groupItem->childCount(); ++row) {
            auto *item = static_cast<CourseListItem *>(groupItem->child(row));
            if (item->course() && item->course()->courseId == courseId)
                return createIndex(row, 0, item);
        }
    }
    return QModelIndex();
}

// Returns null both when the course has no row and when the engine has no record of it. In the
// second case *row is still valid, so callers test the returned course rather than the row. The
// text in what only labels the log line.
SnapshotCoursePtr CourseListModel::listedCourse(const char *what, quint64 schoolId, quint64 courseId,
                                                QModelIndex *row) const
{
    *row = findCourse(courseId);
    if (!row->isValid()) {
        qCWarning(nuvCourseLog).nospace() << what << " " << schoolId << " " << courseId << " not found in ui list";
        return {};
    }
    SnapshotCoursePtr course = CourseEngine::instance()->snapshotCourse(courseId);
    if (!course)
        qCWarning(nuvCourseLog).nospace() << what << " " << schoolId << " " << courseId << " not found in database";
    return course;
}

void CourseListModel::insertSorted(const SnapshotCoursePtr &course)
{
    const bool closed = isCourseClosed(course);
    const int groupRow = closed ? CourseListItem::GroupClosed : CourseListItem::GroupInProgress;
    CourseListItem *groupItem = group(groupRow);
    if (!groupItem)
        return; // no groups before the first rebuild, which lists it
    // Lower bound: before the first row whose name does not sort before the new one.
    int row = 0;
    const int count = groupItem->childCount();
    // With rows "Algebra 2" and "Algebra 10", a new "Algebra 3" passes the first, stops at the
    // second and gets row 1. A name that sorts after all rows ends with row equal to count and is
    // appended.
    while (row < count) {
        const auto *item = static_cast<CourseListItem *>(groupItem->child(row));
        if (!sortsBefore(*item->course(), *course))
            break;
        ++row;
    }
    // Views must be told before the tree changes. First and last are the same because a single row
    // goes in.
    beginInsertRows(index(groupRow, 0), row, row);
    // Made without a parent, since insertChild puts it at the computed row. Course and flag are
    // set beforehand, so the row is complete once views learn of it.
    auto *item = new CourseListItem;
    item->setCourse(course);
    item->setClosed(closed);
    groupItem->insertChild(row, item);
    endInsertRows();
}

void CourseListModel::addCourse(quint64 schoolId, quint64 courseId)
{
    const SnapshotCoursePtr course = CourseEngine::instance()->snapshotCourse(courseId);
    if (!course)
        return;
    // A course that is already listed is refreshed instead, so that it never gets a second row.
    if (findCourse(courseId).isValid()) {
        updateCourse(schoolId, courseId);
        return;
    }
    insertSorted(course);
}

void CourseListModel::removeCourse(quint64 schoolId, quint64 courseId)
{
    Q_UNUSED(schoolId)
    const QModelIndex found = findCourse(courseId);
    if (!found.isValid())
        return;
    // Taken while the row still exists, as both the removal notice and the group lookup below need
    // it.
    const QModelIndex groupIndex = found.parent();
    beginRemoveRows(groupIndex, found.row(), found.row());
    group(groupIndex.row())->removeChild(found.row());
    endRemoveRows();
}

void CourseListModel::updateCourse(quint64 schoolId, quint64 courseId)
{
    QModelIndex row;
    const SnapshotCoursePtr course = listedCourse("updateCourse", schoolId, courseId, &row);
    if (!course)
        return;
    const int decided = isCourseClosed(course) ? CourseListItem::GroupClosed : CourseListItem::GroupInProgress;
    // The row sits under the wrong header now, for example in row 0 when the decision is 1. Views
    // see a removal and an insertion, not a move, so a selection on the row is lost. The old index
    // must not be used after this.
    if (row.parent().row() != decided) {
        removeCourse(schoolId, courseId);
        insertSorted(course);
        return;
    }
    // The row keeps the fresh record, so that later sorted insertions compare current names.
    itemOf(row)->setCourse(course);
    // The stored closed flag needs no update here, because the group still matches the decision.
    // No roles are named, which tells views that all of them may have changed.
    emit dataChanged(row, row);
}

void CourseListModel::updateCourseName(quint64 schoolId, quint64 courseId)
{
    QModelIndex row;
    const SnapshotCoursePtr course = listedCourse("updateCourseName", schoolId, courseId, &row);
    if (!course)
        return;
    // The new name may give the course another place.
    removeCourse(schoolId, courseId);
    // The old row has to be gone by now, or the course would be listed twice and compared with
    // itself.
    insertSorted(course);
}

// Only asks for a repaint. Nothing about the school is kept in the rows, so skipping this for a
// hidden view leaves no stale data behind.
void CourseListModel::updateSchool(quint64 schoolId)
{
    Q_UNUSED(schoolId)
    if (!m_view || !m_view->isVisible())
        return;
    // Every row may show the school: repaint the rows of each group (a change covers rows of
    // one parent only).
    for (int groupRow = 0; groupRow < m_root->childCount(); ++groupRow) {
        const int count = group(groupRow)->childCount();
        // With no rows the last row would be -1, which gives an invalid index.
        if (count == 0)
            continue;
        const QModelIndex groupIndex = index(groupRow, 0);
        emit dataChanged(index(0, 0, groupIndex), index(count - 1, 0, groupIndex));
    }
}

QModelIndex CourseListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    AbstractTreeItem *child = itemOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

// Each index carries its own item, so the parent is found through the item. A course row leads to
// its header; a header leads to the root, which is reported as an invalid index.
QModelIndex CourseListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    AbstractTreeItem *parentItem = itemOf(child)->parent();
    if (!parentItem || parentItem == m_root.get())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int CourseListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return itemOf(parent)->childCount();
}

int CourseListModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

// Headers get no flags at all, so they can be neither selected nor activated. Course rows are
// declared childless, which spares views from asking for children.
Qt::ItemFlags CourseListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || itemOf(index)->isGroup())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Headers answer three roles only; the others, ClosedRole among them, give an empty variant.
QVariant CourseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const CourseListItem *item = itemOf(index);
    if (!item->isGroup())
        return courseData(item, role);
    switch (role) {
    case Qt::DisplayRole:
        return item->itemText();
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case IsGroupRole:
        return true;
    default:
        return QVariant();
    }
}

QVariant CourseListModel::courseData(const CourseListItem *item, int role) const
{
    const SnapshotCoursePtr course = item->course();
    if (!course)
        return QVariant();
    CourseEngine *engine = CourseEngine::instance();
    switch (role) {
    case Qt::DisplayRole:
        return NuvUtils::removeEmojiVariantSelector(engine->courseName(course->courseId));
    case Qt::ToolTipRole:
        // A tooltip is rich text when it looks like it: the name is someone's text.
        return NuvUtils::removeEmojiVariantSelector(engine->courseName(course->courseId)).toHtmlEscaped();
    case Qt::DecorationRole:
        return engine->courseCover(course->courseId);
    case IsGroupRole:
        return false;
    case SchoolNameRole:
        return schoolName(course->schoolId);
    case ClassTypeRole: {
        ServerProxy::ClassType type = course->classType;
        // Changes only what the role reports. isCourseClosed still reads the real type, so such a
        // course is grouped by the rules for public ones.
        if (course->schoolId == PublicAsCourseSchoolId && type == ServerProxy::ClassTypePublic)
            type = ServerProxy::ClassTypeNormal;
        return QVariant::fromValue(type);
    }
    case SchoolIdRole:
        return QVariant::fromValue<quint64>(course->schoolId);
    case CourseIdRole:
        return QVariant::fromValue<quint64>(course->courseId);
    case RoleTagRole:
        return roleTag(*course);
    case ClosedRole:
        // The stored decision is returned rather than worked out again, since that could walk all
        // lessons on each repaint.
        return item->isClosed();
    default:
        return QVariant();
    }
}

QString CourseListModel::schoolName(quint64 schoolId) const
{
    // Never waited for: a school on its way shows nothing until signalSchoolInfoChanged.
    const QFuture<NuvEngine::SchoolInfoPtr> school = CourseEngine::instance()->getSchoolInfo(schoolId, false);
    // resultAt would block until the result exists and stall the painting view. When the school
    // arrives, updateSchool repaints the rows.
    if (!school.isResultReadyAt(0))
        return QString();
    const NuvEngine::SchoolInfoPtr info = school.resultAt(0);
    if (!info || info->serviceType() == kServiceTypeWithoutSchoolName)
        return QString();
    return info->name;
}

// Gives the tag for the current user's role in the course's group, or a null pixmap when the type
// has no tags, the group is not available or the user has no special role.
QPixmap CourseListModel::roleTag(const NuvEngine::SnapshotCourse &course) const
{
    if (std::find(std::begin(kClassGroupTypes), std::end(kClassGroupTypes), course.classType)
        == std::end(kClassGroupTypes))
        return QPixmap();
    const NuvEngine::ClusterInfoPtr cluster = NuvEngine::ContactsEngine::instance()->getClusterInfo(
        NuvEngine::ClusterID(course.courseId, NuvEngine::ClusterTypeCourse), false);
    if (!cluster)
        return QPixmap();
    const quint64 uid = NuvEngine::CoreEngine::instance()->getCurrentUid();
    // Ownership is tested first, so an owner who is also a teacher gets the owner tag.
    if (cluster->ownerUID() == uid)
        return NuvUtils::getClusterRoleTag(RoleTagOwner, m_view);
    const NuvEngine::ClusterMemberInfoPtr member = cluster->getMember(uid);
    // Teachers and assistants share one tag. The member is null when the group does not list the
    // user.
    if (member && (member->lessonIdentity() == NuvEngine::ClusterMemberInfo::LessonIdentityTeacher
                   || member->lessonIdentity() == NuvEngine::ClusterMemberInfo::LessonIdentityAssistant))
        return NuvUtils::getClusterRoleTag(RoleTagTeacher, m_view);
    return QPixmap();
}
