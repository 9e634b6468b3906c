/*
 * Renders a listed lesson's start and running time through LessonTimeText, and orders shared
 * lesson pointers by the records they point to.
 */
#include "snapshotlesson.h"

#include "courseengine.h"
#include "lessontimetext.h"

namespace NuvEngine {

QString SnapshotLesson::startTimeText(int flags) const
{
    return LessonTimeText::startTime(startTime, flags);
}

QString SnapshotLesson::tickText() const
{
    if (state != LessonStateInProgress)
        return QString();
    // A lesson running before its planned start gives a negative difference, which elapsed() shows
    // as "00:00:00".
    return LessonTimeText::elapsed(CourseEngine::instance()->currentSecsSinceEpoch() - startTime);
}

bool operator<(const SnapshotLessonPtr &a, const SnapshotLessonPtr &b)
{
    if (!a || !b)
        return !a && b;
    if (a->startTime != b->startTime)
        return a->startTime < b->startTime;
    return a->lessonId < b->lessonId;
}

} // namespace NuvEngine
