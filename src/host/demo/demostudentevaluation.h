#pragma once

#include <QtGlobal>

#include <functional>

struct SampleDataPod;
class QWidget;

// A student's own evaluation (SummaryAfterClassStudent) of the lesson they attended last, as the
// course main page opens it for them: application-modal, deleted when closed.
class DemoStudentEvaluation
{
public:
    // Null when the user attends no lesson as a student that has started. ready runs once the
    // saved rating has been answered.
    static QWidget *open(const SampleDataPod &data, quint64 uid, const std::function<void(QWidget *)> &ready);

private:
    DemoStudentEvaluation() = delete;
};
