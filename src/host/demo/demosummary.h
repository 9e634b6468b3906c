#pragma once

#include <QString>

#include <functional>

struct SampleDataPod;
class QWidget;

// The after-class summary over the course main page, opened by the page's own evaluation or
// whiteboard action on the first ended lesson with students that the signed-in user teaches.
class DemoSummary
{
public:
    // "summary" (the evaluation, mode 18) or "whiteboard-summary" (save and share, mode 34).
    static bool isEntry(const QString &name);
    // False when the data set has no such lesson. ready runs once with the summary after its
    // first answers arrived, or with null when the page opened none.
    static bool open(const QString &entry, const SampleDataPod &data, quint64 signedInUid, QWidget *window,
                     const std::function<void(QWidget *)> &ready);

private:
    DemoSummary() = delete;
};
