#pragma once

#include "courseinfo.h"
#include "lessoninfo.h"
#include "schoolinfo.h"

#include <QMetaType>
#include <QString>

namespace NuvEngine {

// A public course found by its serial text (CourseEngine::searchPublicCourse).
struct PublicCourseSearchResult
{
    SchoolInfo school;
    CourseInfo course;
    // The lesson (for a meeting, the meeting itself).
    LessonInfo lesson;
    // The serial text by which the course was found: the class serial number (classSN of
    // SchoolCourseLessonInfo).
    QString searchKey;
    // Carried with the record; the engine does not read it.
    int value = 0;
    // The signed-in user's role in the lesson (a LessonRole code; lessonRole of
    // SchoolCourseLessonInfo).
    int role = 0;
};

} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::PublicCourseSearchResult)
