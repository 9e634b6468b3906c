#pragma once

#include <QByteArray>
#include <QString>

// The courseware-and-blackboard page of a lesson as the local web service serves it: a small page
// that names the lesson and its course and, inside the client, greets the client through its
// "lmsWidget" bridge (course id read, look handed over, loading finished). The lesson of its
// "classId" query item goes to the client; the names are what a person reads.
namespace CoursewarePage {

// Empty names leave their line out. An ended class's blackboard is said to be final, one to come
// is said to appear once the class has ended.
QByteArray html(const QString &lessonName = QString(), const QString &courseName = QString(), bool ended = false);

} // namespace CoursewarePage
