#pragma once

#include "courseenginetypes.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// One lesson as the course engine lists it. The engine never changes a record it has handed
// out: a change replaces the record, so a holder asks the engine again for the current one.
struct SnapshotLesson
{
    quint64 schoolId = 0;
    quint64 courseId = 0;
    quint64 lessonId = 0;
    // The lesson's 16-bit type, with the codes of ServerProxy::ClassType (3 a public class,
    // 9 a lesson that cannot be edited or deleted).
    quint16 lessonType = 0;
    // 1 not started, 2 in progress, 3 ended (4 and 5 also count as ended).
    quint8 state = LessonStateNotStarted;
    // The signed-in user's role in the lesson; counts as LessonRoleNone while roleInvalid is set.
    LessonRole role = LessonRoleNone;
    bool roleInvalid = false;
    // Planned start and end, seconds since the epoch.
    qint64 startTime = 0;
    qint64 endTime = 0;
    // Carried for the client; the engine does not read it.
    quint64 extra = 0;

    LessonRole effectiveRole() const { return roleInvalid ? LessonRoleNone : role; }
    // The start as text; the flags are the bits of LessonTimeText::Flag (0x5F: date, weekday
    // and time of day).
    QString startTimeText(int flags = 0x5F) const;
    // The running time of a lesson in progress ("HH:MM:SS" on the engine's clock), else empty.
    QString tickText() const;
};

using SnapshotLessonPtr = QSharedPointer<SnapshotLesson>;

// The engine's order of lessons: by planned start, then by lesson id; a null record first.
bool operator<(const SnapshotLessonPtr &a, const SnapshotLessonPtr &b);

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::SnapshotLesson>)
