/*
 * Turns the signed-in user's roles into fixed Chinese label texts, with codes outside the named
 * cases falling back to the student label.
 */
#include "coursetrackutil.h"

#include "NuvCoreEngine/coreengine.h"

QString CourseTrackUtil::getClassRole(int lessonIdentity, quint64 ownerUid)
{
    // An ownerUid of 0 skips the comparison, so it cannot match even a current uid of 0.
    if (ownerUid != 0 && ownerUid == NuvEngine::CoreEngine::instance()->getCurrentUid())
        return QStringLiteral("班主任");
    switch (lessonIdentity) {
    case 3:
    case 4:
        return QStringLiteral("老师");
    case 2:
        return QStringLiteral("旁听生");
    default:
        return QStringLiteral("学生");
    }
}

QString CourseTrackUtil::getUserType(NuvEngine::LessonRole role)
{
    switch (role) {
    case NuvEngine::LessonRoleTeacher:
        return QStringLiteral("老师");
    case NuvEngine::LessonRoleAssistant:
        return QStringLiteral("助教");
    default:
        return QStringLiteral("学生");
    }
}
