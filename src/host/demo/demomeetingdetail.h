#pragma once

#include <QString>

#include <functional>

class LocalWebService;
class QWidget;

// The detail of the sample meeting (SampleMeeting) as the client's host opens it:
// "meeting-detail" from the user's lesson lists as the chair, "meeting-detail-conferee" as a
// conferee, "meeting-search" as the public-course search shows a hit to a user who has not
// joined, and "meeting-detail-visitor" for a visitor.
// The host answers the dialog's log-in request and the guest start-up with a log line.
class DemoMeetingDetail
{
public:
    static bool isEntry(const QString &name);
    // The detail's answers on the local web service: the course's student number and a meeting
    // registration (a visitor's admission echoes the lesson by itself).
    static void prepare(LocalWebService &service);
    // Opens the entry's detail over parent; shown gets it once its requests have been answered.
    static void open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown);

private:
    DemoMeetingDetail() = delete;
};
