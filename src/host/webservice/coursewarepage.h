#pragma once

#include <QByteArray>

// The courseware-and-blackboard page of a lesson as the local web service serves it: a small page
// that shows the lesson of its "classId" query item and, inside the client, greets the client
// through its "lmsWidget" bridge (course id read, look handed over, loading finished).
namespace CoursewarePage {

QByteArray html();

} // namespace CoursewarePage
