#pragma once

#include <functional>

struct SampleDataPod;
class QWidget;

// The students evaluation page of a lesson in a plain window, as the after-class summary holds it.
class DemoEvaluationPage
{
public:
    // Shows the page of the first ended lesson with at least two students, once the lesson's
    // students are known; false when there is no such lesson. ready runs once the saved evaluations
    // and the presence have been applied.
    static bool open(const SampleDataPod &data, const std::function<void(QWidget *)> &ready);

private:
    DemoEvaluationPage() = delete;
};
