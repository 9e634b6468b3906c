/*
 * Turns a lesson and its detail record into the values a list row shows, and works out which
 * buttons the row offers. lessonData is the way in: it reads the course engine's state and, for
 * counts and recording flags, goes through CourseUtils, which may be absent. Such a read can start
 * a fetch there and return a provisional value, so a row has to be read again once CourseUtils
 * signals the answer. The model functions themselves return empty results whatever they are asked.
 */
#include "coursemodelbase.h"

#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/imageop.h"
#include "courseutils/courseutils.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

using namespace NuvEngine;

namespace {

constexpr int TeacherAvatarSize = 18;

// A null course counts as not managed, so the result of a course lookup can be passed in
// unchecked.
bool managesCourse(const SnapshotCoursePtr &course)
{
    return course && course->isManager;
}

} // namespace

CourseModelBase::CourseModelBase(QObject *parent)
    : QAbstractItemModel(parent)
{
}

CourseModelBase::~CourseModelBase() = default;

// QAbstractItemModel leaves this function and the four after it pure virtual; these empty versions
// let a derived model override just what it needs.
QModelIndex CourseModelBase::index(int row, int column, const QModelIndex &parent) const
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    Q_UNUSED(parent)
    return QModelIndex();
}

QModelIndex CourseModelBase::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int CourseModelBase::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 0;
}

int CourseModelBase::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 0;
}

QVariant CourseModelBase::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(index)
    Q_UNUSED(role)
    return QVariant();
}

// Works in two stages. The first switch holds the roles that read the detail record or have their
// own empty value for a missing lesson, such as 0 or a null image. Everything else falls through
// to the second switch, which may use the lesson unchecked.
QVariant CourseModelBase::lessonData(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info,
                                     const QVariant &context, int role, qreal ratio) const
{
    Q_UNUSED(context)
    switch (role) {
    case Qt::DisplayRole:
        return info ? QVariant(info->name) : QVariant();
    case LengthTextRole:
        return info ? QVariant(QStringLiteral("(%1)").arg(info->lengthText(), 0, QLatin1Char(' ')))
                    : QVariant();
    case TickTextRole:
        return lesson ? QVariant(lesson->tickText()) : QVariant();
    case TeacherAvatarRole: {
        if (!info)
            return QVariant();
        const QPixmap avatar = AvatarManager::instance()->getUserAvatar(info->teacherUid);
        return QVariant::fromValue(
            ImageOp::magicAvatarSvg(avatar, QSize(TeacherAvatarSize, TeacherAvatarSize), ratio));
    }
    case WhiteboardImageRole: {
        if (!lesson)
            return QImage();
        CourseEngine *engine = CourseEngine::instance();
        // Only a lesson with a study report is asked for its picture; the others get a null image
        // without a request.
        if (!engine->hasStudyReport(lesson->lessonId))
            return QImage();
        bool ok = false;
        return engine->whiteboardImage(lesson->schoolId, lesson->lessonId, ok, false);
    }
    case WatchProgressRole: {
        if (!lesson)
            return 0;
        RecordProgressInfo progress;
        if (!RecordProgressInfoManager::instance()->getPlaybackInfo(lesson->schoolId,
                                                                    lesson->lessonId, progress,
                                                                    false)) {
            // No stored progress reads the same as a recording never started: 0.
            return 0;
        }
        return progress.topProcess;
    }
    default:
        break;
    }

    // The roles below describe the row's lesson; a row without one answers nothing.
    if (!lesson)
        return QVariant();

    switch (role) {
    case StartTimeTextRole:
        return lesson->startTimeText();
    case ButtonsRole:
        // The value is a combination of bits cast to the enum, for example 12 for EnterButton with
        // StudentButton, so readers must test bits and not compare with one enumerator.
        return QVariant::fromValue(ButtonTypes(lessonButtons(lesson, info)));
    case EnterEnabledRole:
        return !m_disabledEnterLessons.contains(lesson->lessonId);
    case StudentCountRole: {
        // Without a course main page there is no one to count with: the count is not known.
        CourseUtils *utils = CourseUtils::instance();
        return utils ? utils->studentCount(lesson->schoolId, lesson->courseId, lesson->lessonId)
                     : 0;
    }
    case LessonStatusRole:
        return QVariant::fromValue(CourseEngine::instance()->lessonStatus(lesson));
    case SnapshotLessonRole:
        return QVariant::fromValue(lesson);
    case ExtraRole:
        // The explicit type fixes what the variant holds, whatever the field's own integer type
        // is.
        return QVariant::fromValue<quint64>(lesson->extra);
    case StudyReportEnabledRole: {
        const LessonRole userRole = lesson->effectiveRole();
        // The course is looked up only when the lesson role alone does not qualify; a manager of
        // the course then passes too.
        if (!isLearnerOrTeacherRole(userRole)
            && !managesCourse(CourseEngine::instance()->snapshotCourse(lesson->courseId))) {
            return false;
        }
        return CourseEngine::instance()->hasStudyReport(lesson->lessonId);
    }
    // Repeats the role test of StudyReportEnabledRole and lessonButtons; change the three
    // together, or a row's buttons and its enabled states disagree.
    case AfterClassRoleAllowedRole:
        return isLearnerOrTeacherRole(lesson->effectiveRole())
               || managesCourse(CourseEngine::instance()->snapshotCourse(lesson->courseId));
    default:
        return QVariant();
    }
}

// Needs a non-null lesson, while info may be null. For a teacher of an ended normal lesson that
// can't be entered, counts as after class, and has a study report and a recording, the sum is 8 +
// 16 + 2 + 128 + 256 = 410.
int CourseModelBase::lessonButtons(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info) const
{
    CourseEngine *engine = CourseEngine::instance();
    const quint64 lessonId = lesson->lessonId;
    const LessonRole userRole = lesson->effectiveRole();

    int buttons = StudentButton;
    if (engine->canEnterLesson(lessonId))
        buttons |= EnterButton;

    const int state = engine->lessonStatusById(lessonId);
    if (state == LessonStatusNotStarted && isTeachingRole(userRole))
        buttons |= PrepareButton;

    const SnapshotCoursePtr course = engine->snapshotCourse(lesson->courseId);
    bool afterClass = false;
    if ((isLearnerOrTeacherRole(userRole) || managesCourse(course)) && engine->isAfterClass(lessonId)) {
        if (engine->hasStudyReport(lessonId))
            buttons |= StudyReportButton;
        // Remembers that both the role test and the after-class test passed; the whiteboard and
        // evaluation buttons below depend on it.
        afterClass = true;
        // Without a course main page the recording flags are not known: no playback button.
        if (CourseUtils *utils = CourseUtils::instance()) {
            const LessonVodPtr vod = utils->getLseeonVodInfo(lesson->schoolId, lesson->courseId,
                                                             lessonId);
            // The flags are null while their fetch runs, so the playback button is left out until
            // the row is read again after vodInfoChanged.
            if (vod && (vod->recordEnabled() || vod->recordCameraEnabled()))
                buttons |= PlaybackButton;
        }
    }

    const quint16 lessonType = lesson->lessonType;
    // A meeting lesson counts only if its course is a meeting as well; with an unknown course it
    // does not.
    const bool publicStyle = lessonType == ServerProxy::ClassTypePublic
                             || (lessonType == ServerProxy::ClassTypeMeeting && course
                                 && course->classType == ServerProxy::ClassTypeMeeting);
    if (state != LessonStatusEnded && publicStyle && isTeachingRole(userRole) && info
        && info->canInvite()) {
        buttons |= PublicJoinButton;
    }

    if (state == LessonStatusEnded && afterClass
        && (lessonType == ServerProxy::ClassTypePublic
            || lessonType == ServerProxy::ClassTypeDoubleTeacher
            || lessonType == ServerProxy::ClassTypeNormal)) {
        buttons |= WhiteboardButton;
        // Students get the whiteboard button (128) alone, everyone else who came this far gets
        // both (128 + 256 = 384).
        if (userRole != LessonRoleStudent)
            buttons |= EvaluationButton;
    }
    return buttons;
}
