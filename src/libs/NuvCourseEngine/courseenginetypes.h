#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <tuple>
#include <vector>

namespace ServerProxy {

// The class type of a course (and the type of a lesson): a 16-bit code. Codes without a name
// here (2, 5, 7, 8) are passed on as numbers; 1, 7 and 8 are class-group courses.
enum ClassType : quint16 {
    ClassTypeNone = 0,
    ClassTypeNormal = 1,
    ClassTypePublic = 3,
    ClassTypeDoubleTeacher = 4,
    ClassTypeMeeting = 6,
    // A fixed lesson: neither edited nor deleted.
    ClassTypeFixed = 9,
};

// 1, 3, 4 and 9: the lesson types that have a study report.
inline bool hasStudyReportType(quint16 lessonType)
{
    return lessonType == ClassTypeNormal || lessonType == ClassTypePublic || lessonType == ClassTypeDoubleTeacher
           || lessonType == ClassTypeFixed;
}

} // namespace ServerProxy

namespace NuvEngine {

// The signed-in user's role in a lesson (32-bit). 1, 2, 129 and 130 are the student side,
// 3 and 4 the teaching roles, 193, 194 and 255 the manager roles.
enum LessonRole : qint32 {
    LessonRoleNone = 0,
    LessonRoleStudent = 1,
    LessonRoleAuditor = 2,
    LessonRoleTeacher = 3,
    LessonRoleAssistant = 4,
    LessonRoleStudent129 = 129,
    LessonRoleStudent130 = 130,
    LessonRoleManager193 = 193,
    LessonRoleManager194 = 194,
    LessonRoleManager255 = 255,
};

// The role sets the screens decide by. A code without a name above belongs to none of them.

// 1, 2, 129 and 130: the student side, to whom a lesson's settings and links are not shown.
inline bool isStudentRole(LessonRole role)
{
    return role == LessonRoleStudent || role == LessonRoleAuditor || role == LessonRoleStudent129
           || role == LessonRoleStudent130;
}

// 3 and 4: the lesson's own teacher or assistant.
inline bool isTeachingRole(LessonRole role)
{
    return role == LessonRoleTeacher || role == LessonRoleAssistant;
}

// 193, 194 and 255: the school's managers of the lesson.
inline bool isManagerRole(LessonRole role)
{
    return role == LessonRoleManager193 || role == LessonRoleManager194 || role == LessonRoleManager255;
}

// 3, 4, 193 and 194: the roles that run the lesson in its detail dialog (they see the student
// limit and may edit when the course lets teachers add lessons); 255 is not one of them.
inline bool runsLessonRole(LessonRole role)
{
    return isTeachingRole(role) || role == LessonRoleManager193 || role == LessonRoleManager194;
}

// 3, 4 and 193: the roles whose study report is titled the teaching report.
inline bool readsTeachingReportRole(LessonRole role)
{
    return isTeachingRole(role) || role == LessonRoleManager193;
}

// 1, 3 and 4: the lesson's own members to whom its study report and after-class pages are offered.
inline bool isLearnerOrTeacherRole(LessonRole role)
{
    return role == LessonRoleStudent || isTeachingRole(role);
}

// The engine's status of a lesson; it is derived from the lesson's state byte (1 not started,
// 2 in progress, 3 and above ended). A state byte outside these gives LessonStatusInvalid.
enum LessonStatus : qint32 {
    LessonStatusInvalid = -1,
    LessonStatusNotStarted = 0,
    LessonStatusInProgress = 1,
    // Still running after its planned end.
    LessonStatusOvertime = 2,
    LessonStatusEnded = 3,
};

// The service type of a school, by number (the twin of the school setting's service version).
enum ServiceType : qint32 {
    ServiceTypeNone = 0,
};

// The state byte of a lesson snapshot.
enum LessonState : quint8 {
    LessonStateNotStarted = 1,
    LessonStateInProgress = 2,
    LessonStateEnded = 3,
};

// (school id, course id, lesson id) of several lessons, as the batch signals carry them.
using LessonKeyList = std::vector<std::tuple<quint64, quint64, quint64>>;

// The classroom's head count of a lesson.
struct ClassroomHeadCount
{
    qint32 inClassroom = 0;
};

} // namespace NuvEngine

Q_DECLARE_METATYPE(ServerProxy::ClassType)
Q_DECLARE_METATYPE(NuvEngine::LessonRole)
Q_DECLARE_METATYPE(NuvEngine::LessonStatus)
Q_DECLARE_METATYPE(NuvEngine::ServiceType)
Q_DECLARE_METATYPE(NuvEngine::LessonKeyList)
