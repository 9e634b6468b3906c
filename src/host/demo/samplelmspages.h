#pragma once

#include "webservice/webroutes.h"

struct SampleDataPod;

// What the learning-management pages of a course show from the data set: its classes (the
// lessons, with their times and states), the students' scores (lessons attended and the rating of
// the "getStudentComment" answer), a student's own row, and the teaching plan (the course's
// description and its lessons in order). Every text from the data set is escaped.
namespace SampleLmsPages {

WebRoutes::LmsPageBodies bodiesOf(const SampleDataPod &data, quint64 courseId, quint64 studentUid);

} // namespace SampleLmsPages
