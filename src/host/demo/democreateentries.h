#pragma once

#include <QString>

#include <functional>

class CourseMainWidget;
class LocalWebService;
class QWidget;

// The create entries of the course main page while the module has none: two buttons that open the
// create-course wizard and the free trial classroom dialog as the main page will, and the
// presets, course heads and web answers those two need in the host.
class DemoCreateEntries
{
public:
    // Fills the preset covers and the course heads, and answers "addCourse" (then brings the new
    // course to the course engine), "getFreeMeetingSetting" and "createFreeMeeting" on the local
    // web service.
    static void prepare(LocalWebService &service);
    // A row with the two buttons.
    static QWidget *makeBar(QWidget *parent);
    // The host's create buttons over the course main page: each calls the page's entry (create
    // course, create public class, free classroom), as the client's host does.
    static QWidget *makeBar(QWidget *parent, CourseMainWidget *page);

    static void openCreateCourse(QWidget *parent);
    static void openTrialClassroom(QWidget *parent);
    // The new-style create-class form of the first course in its container, with its presenter
    // and service model as the course pages build it: filled from the course's records, saving
    // at the local web service.
    static void openCreateClassForm(QWidget *parent);
    // The old-style create-class form in its container, filled with a new class of the first
    // course (the signed-in user teaching, the course's assistants); no page or presenter of the
    // module drives it, so it does not save.
    static void openOldCreateClassForm(QWidget *parent);
    // The learning-management create-class window for the first course of the sample data, built
    // as the course pages build it (container, service model, view model); saving reaches the
    // local web service.
    static void openLmsCreateClass(QWidget *parent);
    // The edit-lesson window of the earliest lesson not started yet that the signed-in user teaches
    // in an ordinary course (never a meeting),
    // as the lesson detail dialog opens it; false when there is none.
    static bool openEditLesson(QWidget *parent);
    // The edit form of the sample's public course's first lesson that has not started, in its
    // 578×720 window as the public lesson detail opens it; false when there is none.
    static bool openEditPublicClass(QWidget *parent);
    // The public lesson detail of the first lesson of the sample's public course: in its popup
    // frame, or as the public-course search shows a hit; false when there is none.
    static bool openPublicLessonDetail(QWidget *parent, bool asSearchHit);
    // The share-type chooser over the window, and the sample web-live link as a WeChat QR code in
    // its framed dialog.
    static void openShareType(QWidget *parent);
    static void openWeixinQr(QWidget *parent);
    // The web-live link of a lesson of the data set in the course engine.
    static QString sampleWebLiveUrl();

    // The entries by name ("create-course", "free-classroom", "create-public-class",
    // "create-class-form", "old-create-class-form", "lms-create-class", "add-lesson", "edit-lesson", "public-lesson-detail",
    // "public-lesson-search", "share-type", "weixin-qr"), for the command
    // line; over the course main page they press its create buttons. When shown
    // is given, it gets the dialog once the dialog has had a moment to load what it shows.
    static bool isEntry(const QString &name);
    // The entries that press a button of the create bar ("create-course",
    // "create-public-class", "free-classroom").
    static bool isCreateBarEntry(const QString &name);
    static void open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown);
    // Whether the course page in the window shows the signed-in user an add-lesson button.
    static bool offersAddLesson(QWidget *window);

private:
    DemoCreateEntries() = delete;
};
