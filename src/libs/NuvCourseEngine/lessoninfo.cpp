/*
 * Answers from the lesson record's own fields whether it has ended, and hands its times to
 * LessonTimeText for display.
 */
#include "lessoninfo.h"

#include "courseengine.h"
#include "lessontimetext.h"

namespace NuvEngine {

bool LessonInfo::isEnded() const
{
    if (state != 0)
        return state >= LessonStateEnded;
    // Without the length check, a record with start and length 0 would count as ended.
    return length > 0 && CourseEngine::instance()->currentSecsSinceEpoch() >= startTime + length;
}

QString LessonInfo::lengthText() const
{
    return LessonTimeText::length(length);
}

QString LessonInfo::startTimeText(int flags) const
{
    return LessonTimeText::startTime(startTime, flags);
}

} // namespace NuvEngine
