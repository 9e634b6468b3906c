#pragma once

#include "courseenginetypes.h"

#include <QString>

// Parameter values of the course pages' tracking events that depend on the signed-in user's
// roles. The values are the texts the tracking service expects.
class CourseTrackUtil
{
public:
    // "class_role": "班主任" when the signed-in user owns the course's class group, whatever the
    // lesson identity; else by the lesson identity of the user's member record in it: 3 and 4
    // "老师", 2 "旁听生", any other "学生".
    static QString getClassRole(int lessonIdentity, quint64 ownerUid);
    // "user_type": 3 "老师", 4 "助教", any other role "学生".
    static QString getUserType(NuvEngine::LessonRole role);
};
