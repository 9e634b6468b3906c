#include "demoevaluationpage.h"

#include "sampledatapod.h"

#include "LessonEval/courseevalstudents.h"
#include "LessonEval/courseevaltablemodel.h"
#include "NuvCourseEngine/courseenginetypes.h"

#include <QTimer>

namespace {

constexpr int MinimumStudents = 2;

} // namespace

QWidget *DemoEvaluationPage::open(const SampleDataPod &data, const std::function<void(QWidget *)> &ready)
{
    for (const SampleLessonPod &lesson : data.lessons) {
        const SampleCoursePod *course = data.course(lesson.courseId);
        if (!course || lesson.state != NuvEngine::LessonStateEnded)
            continue;
        CourseEvalStudents::StudentList students;
        for (const SampleMemberPod &member : course->members) {
            if (member.lessonIdentity != NuvEngine::LessonRoleStudent)
                continue;
            BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA student;
            student.studentUid = member.uid;
            student.name = member.nickname;
            student.presentStatus = BlackboardSaveAndShareOrEval::PresenceNone;
            students.push_back(student);
        }
        if (int(students.size()) < MinimumStudents)
            continue;
        CourseEvalStudents *page = CourseEvalStudents::create(nullptr, data.school.schoolId, lesson.courseId,
                                                              lesson.lessonId, lesson.name, students, false);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->setWindowTitle(lesson.name);
        auto *model = page->findChild<CourseEvalTableModel *>();
        // The sort that the answers ask for is queued: the page is ready one turn later.
        QObject::connect(model, &CourseEvalTableModel::signal_getStudentCommentFinished, page, [page, ready] {
            QTimer::singleShot(0, page, [page, ready] {
                if (ready)
                    ready(page);
            });
        });
        page->show();
        return page;
    }
    return nullptr;
}
