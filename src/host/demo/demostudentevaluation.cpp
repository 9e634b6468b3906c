/*
 * Picks the latest started lesson that a user attends as a student from the sample data and opens
 * the evaluation for it. To learn when the saved rating is there, it polls the OK button for a
 * change of text, with a time limit beside it. Both timers are children of the dialog, so closing
 * it ends the wait.
 */
#include "demostudentevaluation.h"

#include "sampledatapod.h"

#include "LessonEval/summaryafterclassstudent.h"
#include "NuvCourseEngine/courseenginetypes.h"

#include <QPushButton>
#include <QTimer>

namespace {

constexpr int PollMs = 50;
constexpr int GiveUpMs = 5000;

} // namespace

const SampleLessonPod *DemoStudentEvaluation::lastAttended(const SampleDataPod &data, quint64 uid,
                                                           quint64 *students)
{
    const SampleLessonPod *last = nullptr;
    quint64 lastCount = 0;
    for (const SampleLessonPod &lesson : data.lessons) {
        const SampleCoursePod *course = data.course(lesson.courseId);
        // Only a later start replaces the lesson found so far, so of two that start together the
        // first in the data stays.
        if (!course || lesson.state < NuvEngine::LessonStateInProgress || (last && last->startTime >= lesson.startTime))
            continue;
        quint64 count = 0;
        bool attends = false;
        for (const SampleMemberPod &member : course->members) {
            if (member.lessonIdentity != NuvEngine::LessonRoleStudent)
                continue;
            ++count;
            // The loop goes on after the user is found, because the count has to cover all
            // students of the course.
            attends = attends || member.uid == uid;
        }
        if (!attends)
            continue;
        last = &lesson;
        lastCount = count;
    }
    if (students)
        *students = lastCount;
    return last;
}

QWidget *DemoStudentEvaluation::open(const SampleDataPod &data, quint64 uid,
                                     const std::function<void(QWidget *)> &ready)
{
    quint64 students = 0;
    const SampleLessonPod *last = lastAttended(data, uid, &students);
    if (!last)
        return nullptr;
    auto *frame = new SummaryAfterClassStudent(data.school.schoolId, last->lessonId, students,
                                               CourseEvalSingle::ShowTypeNormal, nullptr);
    frame->setWindowModality(Qt::ApplicationModal);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    if (!ready)
        return frame;
    // The OK button is renamed once the saved rating has been read.
    auto *ok = frame->findChild<QPushButton *>(QStringLiteral("btn_ok"));
    // Read before control returns to the event loop, so an answer handled there shows up as a
    // different text.
    const QString waiting = ok ? ok->text() : QString();
    auto *poll = new QTimer(frame);
    auto *giveUp = new QTimer(frame);
    giveUp->setSingleShot(true);
    // Both timers stop before ready is called; otherwise the other one could call it again while
    // ready runs an event loop.
    auto done = [frame, poll, giveUp, ready] {
        poll->stop();
        giveUp->stop();
        ready(frame);
    };
    QObject::connect(poll, &QTimer::timeout, frame, [ok, waiting, done] {
        if (!ok || ok->text() != waiting)
            done();
    });
    // If the text never changes, ready still gets the dialog after five seconds.
    QObject::connect(giveUp, &QTimer::timeout, frame, done);
    poll->start(PollMs);
    giveUp->start(GiveUpMs);
    return frame;
}
