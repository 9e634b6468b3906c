#pragma once

#include <QString>

#include <functional>

class QWidget;

// The meeting form, opened by the host until a page of the module opens it; the meeting it edits
// is SampleMeeting's.
class DemoMeeting
{
public:
    // "meeting-create" (MeetingCreateDialog::initData()) and "meeting-edit" (the sample meeting,
    // status 1); shown gets the dialog once its answers have filled it.
    static bool isEntry(const QString &name);
    static void open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown);

private:
    DemoMeeting() = delete;
};
