#pragma once

#include <QString>

#include <functional>

class LocalWebService;
class QWidget;

// The create entries of the course main page while the module has none: two buttons that open the
// create-course wizard and the free trial classroom dialog as the main page will, and the
// presets, course heads and web answers those two need in the host.
class DemoCreateEntries
{
public:
    // Fills the preset covers and the course heads, and answers "addCourse",
    // "getFreeMeetingSetting" and "createFreeMeeting" on the local web service.
    static void prepare(LocalWebService &service);
    // A row with the two buttons.
    static QWidget *makeBar(QWidget *parent);

    static void openCreateCourse(QWidget *parent);
    static void openTrialClassroom(QWidget *parent);

    // The entries by name ("create-course", "free-classroom"), for the command line. When shown
    // is given, it gets the dialog once the dialog has had a moment to load what it shows.
    static bool isEntry(const QString &name);
    static void open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown);

private:
    DemoCreateEntries() = delete;
};
