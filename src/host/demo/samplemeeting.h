#pragma once

#include <QList>

class LocalWebService;
struct SampleDataPod;
struct SampleUserPod;

// The sample meeting of the host, on top of a data set: the user's organisations (the data set's
// schools), a meeting course (class type 6) with one meeting tomorrow at 10:00 that the signed-in
// user chairs and two conferees attend, friends to invite, the organisation's meeting setting
// with its prices ("getSchoolSetting"), and the member routes ("addClassStudent",
// "delClassStudent"), which put the change into the course engine, as the service's push would,
// so that a later read shows it. Creates and edits are the data set's routes
// (SampleDataFiller::installWebAnswers).
class SampleMeeting
{
public:
    static constexpr quint64 kCourseId = 8800000000000000601ULL;
    static constexpr quint64 kLessonId = 8800000000000000611ULL;

    // After SampleDataFiller::fillEngines and installWebAnswers.
    static void addTo(const SampleDataPod &data, const SampleUserPod &signedIn, LocalWebService &service);
    // The meeting's two conferees, and every friend the picker offers beside the data set's users.
    static QList<quint64> conferees();
    static QList<quint64> friends();

private:
    SampleMeeting() = delete;
};
