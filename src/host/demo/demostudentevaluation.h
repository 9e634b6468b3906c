#pragma once

#include <QtGlobal>

#include <functional>

struct SampleDataPod;
struct SampleLessonPod;
class QWidget;

// A student's own evaluation (SummaryAfterClassStudent) of the lesson they attended last, as the
// course main page opens it for them: application-modal, deleted when closed.
class DemoStudentEvaluation
{
public:
    // Null when the user attends no lesson as a student that has started. ready runs once the
    // saved rating has been answered.
    static QWidget *open(const SampleDataPod &data, quint64 uid, const std::function<void(QWidget *)> &ready);
    // The lesson that opens: the last started one the user attends as a student (with the number
    // of its students), null when there is none.
    static const SampleLessonPod *lastAttended(const SampleDataPod &data, quint64 uid, quint64 *students = nullptr);

private:
    DemoStudentEvaluation() = delete;
};
