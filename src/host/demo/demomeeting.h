#pragma once

#include <QString>

#include <functional>

class LocalWebService;
class QWidget;
struct SampleDataPod;
struct SampleUserPod;

// The sample meeting the host shows: the user's organisations, a meeting course (class type 6)
// with one meeting tomorrow that the signed-in user chairs and two conferees attend, friends to
// invite, the organisation's meeting setting with its prices, and the create, edit and member
// routes, which keep the meeting so that a later read shows the change. The meeting form is
// opened from here until a page of the module opens it.
class DemoMeeting
{
public:
    static constexpr quint64 kCourseId = 8800000000000000601ULL;
    static constexpr quint64 kLessonId = 8800000000000000611ULL;

    // On top of the data set's engines (after SampleDataFiller::fillEngines) and routes.
    static void addSampleMeeting(const SampleDataPod &data, const SampleUserPod &signedIn, LocalWebService &service);

    // "meeting-create" (MeetingCreateDialog::initData()) and "meeting-edit" (the sample meeting,
    // status 1); shown gets the dialog once its answers have filled it.
    static bool isEntry(const QString &name);
    static void open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown);

private:
    DemoMeeting() = delete;
};
