#pragma once

#include "courseenginetypes.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// The course engine's snapshot of a course, as its course list holds it (not the detail record
// CourseInfo).
struct SnapshotCourse
{
    quint64 schoolId = 0;
    quint64 courseId = 0;
    QString name;
    ServerProxy::ClassType classType = ServerProxy::ClassTypeNone;
    // Lessons still to come that the service counts for the course.
    qint32 counter = 0;
    // The course is closed for everyone.
    bool closed = false;
    // The course is closed for everyone but its managers.
    bool closedUnlessManager = false;
    // The signed-in user manages the course.
    bool isManager = false;
};

using SnapshotCoursePtr = QSharedPointer<SnapshotCourse>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::SnapshotCourse>)
