/*
 * Opens the student evaluation page for the first ended lesson whose course has enough students.
 * open() picks the lesson at once and asks the course engine for its listeners; showPage() runs
 * when that answer arrives, turns the listeners into a student list and builds the page from it.
 * The returned bool therefore tells only that a lesson was found, while the window itself comes
 * later through ready.
 */
#include "demoevaluationpage.h"

#include "sampledatapod.h"

#include "LessonEval/courseevalstudents.h"
#include "LessonEval/courseevaltablemodel.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseenginetypes.h"
#include "asyncfuture/asyncfuture.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Compared with the students among the course's members, not with the lesson's listeners, so the
// page may still list fewer.
constexpr int MinimumStudents = 2;

} // namespace

namespace {

void showPage(const SampleDataPod &data, const SampleLessonPod &lesson, const SampleCoursePod &course,
              const NuvEngine::LessonListenerMap &listeners, const std::function<void(QWidget *)> &ready)
{
    // The lesson's students in the order the main page hands them to the after-class summary, so
    // that both list them alike; the course's students where the lesson names none.
    QList<quint64> uids;
    // A null map and a map without students both end in the fallback to the course's members.
    if (listeners) {
        for (const NuvEngine::LessonListenerPtr &listener : listeners->values(NuvEngine::LessonRoleStudent))
            uids.append(listener->uid);
    }
    if (uids.isEmpty()) {
        for (const SampleMemberPod &member : course.members) {
            if (member.lessonIdentity == NuvEngine::LessonRoleStudent)
                uids.append(member.uid);
        }
    }
    // Listeners carry the uid used here, while names come from the course: a listener who is no
    // member of it gets no nickname.
    CourseEvalStudents::StudentList students;
    for (const quint64 uid : qAsConst(uids)) {
        BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA student;
        student.studentUid = uid;
        for (const SampleMemberPod &member : course.members) {
            if (member.uid == uid)
                student.name = member.nickname;
        }
        student.presentStatus = BlackboardSaveAndShareOrEval::PresenceNone;
        students.push_back(student);
    }
    CourseEvalStudents *page = CourseEvalStudents::create(nullptr, data.school.schoolId, lesson.courseId,
                                                          lesson.lessonId, lesson.name, students, false);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(lesson.name);
    auto *model = page->findChild<CourseEvalTableModel *>();
    // The sort that the answers ask for is queued: the page is ready one turn later.
    QObject::connect(model, &CourseEvalTableModel::signal_getStudentCommentFinished, page, [page, ready] {
        // The page is the timer's context, so closing it before the next turn drops the call
        // instead of handing out a deleted page.
        QTimer::singleShot(0, page, [page, ready] {
            if (ready)
                ready(page);
        });
    });
    page->show();
}

} // namespace

bool DemoEvaluationPage::open(const SampleDataPod &data, const std::function<void(QWidget *)> &ready)
{
    for (const SampleLessonPod &lesson : data.lessons) {
        const SampleCoursePod *course = data.course(lesson.courseId);
        if (!course || lesson.state != NuvEngine::LessonStateEnded)
            continue;
        int studentCount = 0;
        for (const SampleMemberPod &member : course->members)
            studentCount += member.lessonIdentity == NuvEngine::LessonRoleStudent ? 1 : 0;
        if (studentCount < MinimumStudents)
            continue;
        // The data set outlives the event loop (the host keeps it): the copies below are for the
        // callback's own sake.
        const SampleDataPod dataCopy = data;
        const SampleLessonPod lessonCopy = lesson;
        // Copies the course itself rather than the pointer, which points into the caller's data.
        const SampleCoursePod courseCopy = *course;
        // The application is the context because no page exists yet to tie the callback to. Only a
        // completion handler is given, so a cancelled request shows no page and ready does not
        // run.
        AsyncFuture::observe(NuvEngine::CourseEngine::instance()->getLessonListeners(data.school.schoolId,
                                                                                     lesson.courseId, lesson.lessonId,
                                                                                     true))
            .subscribe(QCoreApplication::instance(),
                       [dataCopy, lessonCopy, courseCopy, ready](const NuvEngine::LessonListenerMap &listeners) {
                           showPage(dataCopy, lessonCopy, courseCopy, listeners, ready);
                       });
        return true;
    }
    return false;
}
