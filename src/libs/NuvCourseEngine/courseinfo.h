#pragma once

#include "courseenginetypes.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// The course engine's detail record of a course.
struct CourseInfo
{
    // Bits of flags.
    static constexpr quint32 FlagLostAccessTip = 0x400;

    quint64 schoolId = 0;
    quint64 courseId = 0;
    QString name;
    quint64 ownerUid = 0;
    // The 16-bit class type (3 and 6 public-style courses, 6 a meeting).
    ServerProxy::ClassType classType = ServerProxy::ClassTypeNone;
    // The 32-bit course type (1 an ordinary course) and a second 32-bit code beside it.
    qint32 courseType = 0;
    qint32 subType = 0;
    quint32 flags = 0;
    // The record marks the signed-in user as a manager of the course.
    bool isManager = false;
    // Playback and reports are open to every role, not only to students and teachers.
    bool afterClassOpenToAll = false;
    // Seconds since the epoch; 0: the course does not expire.
    qint64 expireTime = 0;
    bool teacherMayAddLesson = false;
    // The course's issue text (its description, the information text of the course).
    QString issue;

    bool teacherCanAddLesson() const { return teacherMayAddLesson; }
};

using CourseInfoPtr = QSharedPointer<CourseInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::CourseInfo>)
