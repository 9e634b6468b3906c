#pragma once

#include "publiccoursesearchresult.h"

#include <QString>

// A public course found by search, as the public lesson detail keeps it: the six fields of
// NuvEngine::PublicCourseSearchResult in the same order, under the names that window uses. A
// search hit converts into it (m_lessonInfo = result copies all six).
struct SchoolCourseLessonInfo
{
    SchoolCourseLessonInfo() = default;
    SchoolCourseLessonInfo(const NuvEngine::PublicCourseSearchResult &hit)
        : school(hit.school), course(hit.course), lesson(hit.lesson), classSN(hit.searchKey),
          value(hit.value), lessonRole(hit.role)
    {
    }

    NuvEngine::SchoolInfo school;
    NuvEngine::CourseInfo course;
    NuvEngine::LessonInfo lesson;
    // The class serial number: the key of the public-course search and of registrations
    // (the hit's searchKey).
    QString classSN;
    // Carried with the record; nothing reads it.
    int value = 0;
    // The user's role in the lesson: 1 student, 2 another registered role, 3 teacher,
    // 4 assistant, 0 none (the hit's role).
    int lessonRole = 0;
};
