/*
 * Runs the demo program from its command line to its exit code. main() picks the Qt platform
 * before the application object exists, checks the options, loads a data set and signs in one of
 * its users, then starts the local web service and fills the engines before it makes a window.
 * After that it takes the first branch whose option is set and enters the event loop there; with
 * no such option it shows the window. A picture ends the run from inside the loop:
 * saveScreenshot() gives an exit code, which goes to QCoreApplication::exit(). Macros set at the
 * top choose which window and which branches are built.
 */
#include "demowindow.h"
#include "sampledatafiller.h"
#include "sampledataloader.h"
#include "samplemeeting.h"
#include "demolog.h"
#include "demotheme.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/nuvutils.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"
#include "NuvContactsEngine/schoolsettingmanager.h"

// The courseware-and-blackboard page of a lesson, in the module's web window.
#if defined(NUV_DEMO_WITH_COURSE_MODULE)
#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "LMSWebWidget/lmscoursewidget.h"
#include "LMSWebWidget/lmswebwidget.h"
#include "NuvCommonEngine/clusterinfo.h"
#include "lessoneditbase/classdetailutils.h"
#include "lessoneditbase/lessondetaildialoghelper.h"
#include "NuvCommon/imsignalobject.h"
#include "demowebstore.h"
#include "samplelmspages.h"
#include <QWebEngineProfile>
// Defined whenever the course module is built in, so the web store, the courseware page and the
// learning-management tab come and go together. Without it, main() answers --courseware-page and
// --lms-course with a refusal.
#define NUV_DEMO_COURSEWARE_PAGE 1
#endif

// The course main page once the module has one; until then the host's own window.
#if defined(NUV_DEMO_WITH_COURSE_MODULE) && __has_include("coursemainwidget/coursemainwidget.h")
#include "demomainpage.h"
#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/opaquecommonpod.h"
// Needs both the module and the header of its main page. It shuts out NUV_DEMO_COURSE_PAGES below,
// so main() builds one of three windows: the main page, the module's widgets side by side, or the
// plain DemoWindow.
#define NUV_DEMO_COURSE_MAIN_PAGE 1
#endif
// Until then, the module's calendar and course list beside the host's window.
#if defined(NUV_DEMO_WITH_COURSE_MODULE) && !defined(NUV_DEMO_COURSE_MAIN_PAGE)
#include "calendarwidget/calendarwidget.h"
#include "coursedetailwidget/coursedetailwidget.h"
#include "courseutils/courseutils.h"
#include "courselistwidget/courselistwidget.h"
#include "datelessonlistwidget/datelessonlistwidget.h"
#include "NuvUtils/nuvsettings.h"
#define NUV_DEMO_COURSE_PAGES 1
#endif
// The create-course wizard and the free classroom dialog, opened from two buttons.
#if defined(NUV_DEMO_WITH_COURSE_MODULE)
#include "democreateentries.h"
#include "demomeeting.h"
#include "demoevaluationpage.h"
#include "demofullscreenhint.h"
#include "demomodecards.h"
#include "demomeetingdetail.h"
#include "demoplayback.h"
#include "demoplaythrough.h"
#include "demoplayerform.h"
#include "demosummary.h"
#include "demostudentevaluation.h"
#include <QVBoxLayout>
// Has the same condition as NUV_DEMO_COURSEWARE_PAGE, so code under either name is built together
// or left out together. It guards the entries of --open and the checks in main() that belong to
// them.
#define NUV_DEMO_CREATE_ENTRIES 1
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// 1 stands for a run that was asked for properly and failed, such as an unreadable data set, a
// service that cannot listen or a picture that cannot be written. 2 stands for a command line that
// is turned down, and is what refuse() returns.
const int kExitFailure = 1;
const int kExitUsage = 2;

void printError(const QString &text)
{
    // Messages go to stderr, while the help text goes to stdout, so a caller can capture one
    // without the other.
    std::fprintf(stderr, "nuvcourse-demo: %s\n", qUtf8Printable(text));
}

// Every refusal ends alike: the reason, where to read the options, one exit code.
int refuse(const QString &reason)
{
    // This returns the code and does not end the program. main() can return it directly before the
    // event loop runs; code inside the loop has to pass it to QCoreApplication::exit(), as the
    // add-lesson report does.
    printError(reason);
    std::fputs("Try 'nuvcourse-demo --help' for the options.\n", stderr);
    return kExitUsage;
}

// Answers of the engines that are already on their way (they arrive from the event loop).
int pendingDeliveries()
{
    // The sum reaches zero once none of the four gates has an answer outstanding, which is what
    // saveScreenshot() waits for. An engine whose gate is left out of the sum could still be
    // filling the window when the picture is taken.
    return NuvEngine::CourseEngine::instance()->fetchGate()->pendingCount()
        + NuvEngine::ContactsEngine::instance()->fetchGate()->pendingCount()
        + NuvEngine::CoreEngine::instance()->fetchGate()->pendingCount()
        + Org::SchoolSettingManager::getInstance()->fetchGate()->pendingCount();
}

// Saves the window as a PNG and returns the exit code for the run: 0, or kExitFailure after
// printing the reason. It must be called on the GUI thread with a window that is not null, as the
// pointer is used unchecked. It turns the event loop while it waits, so timers and other handlers
// can run before it returns. After 100 rounds the picture is taken even if answers are still
// outstanding.
int saveScreenshot(QWidget *window, const QString &file)
{
    // Bounded: a delivery may queue another, but the sample data settles in a few rounds.
    for (int round = 0; round < 100 && pendingDeliveries() > 0; ++round)
        QCoreApplication::processEvents();
    // grab() paints the widget and its children into a pixmap, so it also works for a window that
    // has WA_DontShowOnScreen set.
    const QPixmap picture = window->grab();
    // A widget without a size gives a null pixmap, and save() returns false if the file cannot be
    // written; both end in the same message. The format is named outright, so the file is a PNG
    // whatever its suffix.
    if (picture.isNull() || !picture.save(file, "PNG")) {
        printError(QStringLiteral("%1: cannot write the picture").arg(file));
        return kExitFailure;
    }
    // Names what the picture shows, so that a caller can tell the window it asked for.
    qCInfo(demoLog).noquote() << QStringLiteral("demo: saved a picture of the window %1 \"%2\" (%3) to %4")
                                     .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(),
                                          window->objectName(), file);
    return 0;
}

// Whom to sign in as instead, for a message to a user who only learns: " (try --user KEY)".
QString teacherHint(const SampleDataPod &data)
{
    // Collects the users who do more than learn. With the keys "anna" and "ben" the result is "
    // (try --user anna or --user ben)". The leading space lets a caller append it straight to a
    // sentence, and if everybody only learns nothing is appended.
    QStringList keys;
    for (const SampleUserPod &u : data.users) {
        if (!data.learnsOnly(u.uid))
            keys << QStringLiteral("--user ") + u.key;
    }
    return keys.isEmpty() ? QString() : QStringLiteral(" (try %1)").arg(keys.join(QStringLiteral(" or ")));
}

// Whether the data set has a public course with lessons that the user is no member of: what the
// public-course search offers to register for.
bool findsPublicClassToJoin(const SampleDataPod &data, quint64 uid)
{
    for (const SampleCoursePod &course : data.courses) {
        // The owner is tested apart from the members, so an owner who is not listed as a member is
        // still kept from registering for their own course.
        if (course.classType != ServerProxy::ClassTypePublic || course.member(uid) || course.ownerUid == uid)
            continue;
        // A public course without lessons does not count: the search goes on with the next course,
        // and false comes back only after the last one.
        for (const SampleLessonPod &lesson : data.lessons) {
            if (lesson.courseId == course.courseId)
                return true;
        }
    }
    return false;
}

// Web views need their engine set up before the application object exists; without a display
// they run without sandbox and GPU (the renderer in a process of its own).
void prepareWebEngine()
{
    // Qt reads this attribute while the application object is constructed, so setting it after
    // QApplication would have no effect on the web views.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // startsWith() also accepts a platform name with parameters after it. The second half holds
    // whenever neither display variable is set, even if QT_QPA_PLATFORM names another platform
    // such as vnc, so the software defaults below apply there too. main() has already put
    // "offscreen" in place when nothing was named.
    const bool noDisplay = qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))
                           || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    if (!noDisplay)
        return;
    const QList<QPair<const char *, QByteArray>> defaults{
        {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
        {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"},
        {"QT_QUICK_BACKEND", "software"}};
    // Only variables that are unset or empty are filled in, so a value from the user's environment
    // wins. This has to happen before the web engine starts, because it reads them at that point.
    for (const auto &entry : defaults) {
        if (qEnvironmentVariableIsEmpty(entry.first))
            qputenv(entry.first, entry.second);
    }
}

#ifdef NUV_DEMO_COURSEWARE_PAGE
// The web pages' cookies go to the default web profile's folder while no other running program
// uses it; else they stay in memory, which is said once.
void claimWebStore()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    // Static, so the store is made once, with the folder of the default profile, and lives on
    // after this function returns. A local object would be gone while the pages are still using
    // the folder.
    static DemoWebStore store(profile->persistentStoragePath());
    // There is nothing to change in two cases: the folder was claimed for this run, or the profile
    // already keeps its cookies in memory. In the second case no message is logged either.
    if (store.claim() || profile->persistentCookiesPolicy() == QWebEngineProfile::NoPersistentCookies)
        return;
    // Must come before a page is loaded, otherwise cookies could already be written to a folder
    // that another running program uses. That is why main() calls claimWebStore() ahead of
    // everything that makes a page.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    const QString holder = store.holder();
    qCInfo(demoLog).noquote() << QStringLiteral("demo: another nuvcourse-demo%1 keeps its web cookies in %2: this "
                                                "one keeps its cookies in memory")
                                     .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder),
                                          store.folder());
}

// Asks find every intervalMs until it gives a window, then hands that to found; after limitMs
// without one, hands it null.
void whenWindowAppears(QObject *context, int intervalMs, int limitMs, std::function<QWidget *()> find,
                       std::function<void(QWidget *)> found)
{
    // The timer is a child of context, and context is also the receiver of the connection. If
    // context is destroyed first, the polling stops and found is not called at all.
    auto *poll = new QTimer(context);
    // Shared, because the lambda outlives this function and is copied into the connection; each
    // copy has to look at the same running clock.
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, context, [poll, deadline, limitMs, find, found] {
        QWidget *window = find();
        // The window is looked for before the clock is read, so one that turns up on the last tick
        // still counts. The first look comes after one interval, not at once: with 100 and 15000
        // that is at about 100 ms, and null is handed on at about 15 s.
        if (!window && deadline->elapsed() < limitMs)
            return;
        // Stopped before found runs, because found may turn the event loop, as saveScreenshot()
        // does, and another tick would then call it a second time. The timer is still emitting its
        // signal here, hence deleteLater() and not delete.
        poll->stop();
        poll->deleteLater();
        found(window);
    });
    poll->start(intervalMs);
}

// Opens the page of the data set's first lesson over the window; with a file, saves a picture of
// the page's window once the page has greeted its bridge (or after 15 s) and exits.
void openCoursewarePage(const SampleDataPod &data, QWidget *window, const QString &file)
{
    // The data set must have a lesson, as first() on an empty list is undefined. main() refuses
    // --courseware-page before it gets here without one.
    const SampleLessonPod &lesson = data.lessons.first();
    ClassDetailUtils::showKeJianBanShuWebPage(data.school.schoolId, lesson.courseId, lesson.lessonId, window,
                                              window, 544, 690);
    if (file.isEmpty())
        return;
    whenWindowAppears(
        window, 100, 15000, [window]() -> QWidget * { return window->findChild<LMSWebWindow *>(); },
        [file](QWidget *found) {
            // The search above looks for an LMSWebWindow and nothing else, so the cast back from
            // QWidget is valid. A null pointer stays null through it, and the check below turns
            // that into a failed run.
            auto *page = static_cast<LMSWebWindow *>(found);
            if (!page) {
                printError(QStringLiteral("the courseware page did not open"));
                QCoreApplication::exit(kExitFailure);
                return;
            }
            // Both the page's signal and the 15 s timer lead here, and the first to come ends the
            // run. The page is the context of both, so a page that is closed cancels them. Finding
            // the window may take up to 15 s and the wait after it another 15 s, so a silent page
            // ends the program after about 30 s.
            auto save = [page, file] { QCoreApplication::exit(saveScreenshot(page, file)); };
            QObject::connect(page, &LMSWebWindow::signalLoadConfigReceived, page,
                             [page, save] { QTimer::singleShot(300, page, save); });
            QTimer::singleShot(15000, page, save);
        });
}

// The class of the activity list's "Edit class" button: the class form loads it from the local
// web service.
constexpr quint64 kSampleActivityId = 950000000001ULL;

void registerSampleActivity(LocalWebService &service, quint64 uid)
{
    // Unix time in seconds, 86400 s or one day from now, so the class lies in the future whenever
    // the demo runs. It ends 2700 s later, which is 45 minutes: a start at 10:00 tomorrow gives an
    // end at 10:45.
    const qint64 start = QDateTime::currentSecsSinceEpoch() + 86400;
    // The two ids are sent as strings. A JSON number that is read as a double is exact only up to
    // 2^53, and a 64-bit id may be larger.
    service.setRoute(WebRoutes::lmsClassGetPath(), QString(),
                     WebReply::ok(QJsonObject{{"startTime", start},
                                              {"endTime", start + 2700},
                                              {"bizId", QString::number(kSampleActivityId)},
                                              {"publishFlag", 1},
                                              {"name", QStringLiteral("Reading circle")},
                                              {"teacherUid", QString::number(uid)},
                                              {"seatNum", 6},
                                              {"recordState", 1},
                                              {"liveState", 1},
                                              {"openState", 1}}));
}

// Saves a picture of the page with the class window over its middle, once the window has shown
// and its form has had time to fill (or a failure after 20 s).
void pictureClassWindowOverPage(QWidget *tab, const QString &file)
{
    // Looks among the top-level windows by object name, since this window is not searched for as a
    // child of the tab. It must also be visible, because a window can exist before it is shown and
    // would then give an unfinished picture.
    const auto shownClassWindow = []() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("LMSCourseClassWindow") && window->isVisible())
                return window;
        }
        return nullptr;
    };
    whenWindowAppears(tab, 50, 20000, shownClassWindow, [tab, file](QWidget *dialog) {
        if (!dialog) {
            printError(QStringLiteral("the class window did not open"));
            QCoreApplication::exit(kExitFailure);
            return;
        }
        // The extra second gives the form time to load its class from the web service. With tab as
        // the context, nothing is drawn if the tab has gone by then.
        QTimer::singleShot(1000, tab, [tab, dialog, file] {
            // The dialog is a window of its own, so grabbing the tab does not include it; the two
            // pictures are taken apart and the dialog is painted over the centre. For a tab of
            // 1000 by 800 and a dialog of 578 by 720, the dialog starts at x = (1000 - 578) / 2 =
            // 211 and y = (800 - 720) / 2 = 40.
            QPixmap picture = tab->grab();
            const QPixmap window = dialog->grab();
            QPainter painter(&picture);
            painter.drawPixmap((picture.width() - window.width()) / 2, (picture.height() - window.height()) / 2,
                               window);
            // The painter has to let go of the pixmap before it is saved. Its destructor would do
            // so only at the end of the lambda, after save().
            painter.end();
            if (!picture.save(file, "PNG")) {
                printError(QStringLiteral("%1: cannot write the picture").arg(file));
                QCoreApplication::exit(kExitFailure);
                return;
            }
            // The cast for the title relies on the object name alone: whatever carries the name
            // "LMSCourseClassWindow" has to be a NuvCustomNormalDialog. Keep the two in step when
            // the class of that window changes.
            qCInfo(demoLog).noquote() << QStringLiteral("demo: saved a picture of the class window \"%1\" over the "
                                                        "course page to %2")
                                             .arg(static_cast<NuvCustomNormalDialog *>(dialog)->titleText(), file);
            QCoreApplication::exit(0);
        });
    });
}

// The first course's learning-management tab, the notice above the page asked for; the signed-in
// user teaches the course here, so that the notice applies. The class window opens from the
// activity list's buttons; "class-window" presses "New class" as a user would.
std::unique_ptr<QWidget> openLmsCourseTab(const SampleDataPod &data, quint64 uid, LocalWebService &service, const QString &page,
                     const QString &file)
{
    // The data set must have a course; main() checks this before the call. The reference points
    // into data, which lives until main() returns.
    const SampleCoursePod &course = data.courses.first();
    // The routes are registered before the tab is made and a page is loaded, so that the page's
    // first requests already find their answers. The activity id is the same one that
    // registerSampleActivity() answers for, which is how the "Edit class" button leads to a class
    // that can be loaded.
    WebRoutes::registerLmsPageRoutes(
        service, QJsonObject{{"display", 1}, {"content", QStringLiteral("Follow the service account for lesson reminders")}},
        kSampleActivityId, SampleLmsPages::bodiesOf(data, course.courseId, uid));
    registerSampleActivity(service, uid);
    NuvEngine::CoreEngine::instance()->setShowWeChatServerAccountTip(true);
    const NuvEngine::ClusterID clusterId(course.courseId, NuvEngine::ClusterTypeCourse);
    // The cluster is added only if the engine has none for this course, so that one already filled
    // from the data set, with its name and owner, is kept. The member is added after it in both
    // cases.
    if (!NuvEngine::ContactsEngine::instance()->getClusterInfo(clusterId))
        NuvEngine::ContactsEngine::instance()->addCluster(
            QSharedPointer<NuvEngine::ClusterInfo>::create(clusterId, course.name, uid));
    NuvEngine::ContactsEngine::instance()->addMember(
        clusterId, NuvEngine::ClusterMemberInfoPtr::create(uid, QString(), NuvEngine::ClusterMemberInfo::IdentityNone,
                                                           NuvEngine::ClusterMemberInfo::LessonIdentityTeacher));
    // The unique_ptr keeps ownership until it is returned, while the plain pointer is for the
    // lambdas and timers below. Those use tab as their context, so they end with it.
    auto owned = std::make_unique<LMSCourseWidget>(data.school.schoolId, course.courseId);
    LMSCourseWidget *tab = owned.get();
    const bool classWindow = page == QLatin1String("class-window");
    // The class window (578 by 720) fits over the page.
    tab->resize(1000, classWindow ? 800 : 700);
    // Set before show(), since it decides whether that call brings a window onto the screen. The
    // widget still has to be shown in order to be laid out and to load its page.
    if (!file.isEmpty())
        tab->setAttribute(Qt::WA_DontShowOnScreen);
    tab->show();
    // The role comes from the data set and not from the membership added above. A learner who was
    // just made a teacher in the engine therefore still gets "student" on the score page, while
    // the list is loaded as "teacher" for everybody.
    LMSWebWidget *pages = tab->getLMSWebWidget();
    // A user who only learns sees the student's score page, with their own row.
    const QString role = data.learnsOnly(uid) ? QStringLiteral("student") : QStringLiteral("teacher");
    // main() lets four page names through, so the last branch is reached with "list" and
    // "class-window". Both load the same page; the second goes on to press a button on it.
    if (page == QLatin1String("score"))
        pages->loadScoreUrl(course.courseId, role, data.school.schoolId, QString());
    else if (page == QLatin1String("teach-plan"))
        pages->loadTeachPlanUrl(course.courseId, data.school.schoolId);
    else
        pages->loadUrl(course.courseId, QStringLiteral("teacher"), data.school.schoolId, QString());
    if (classWindow) {
        // The button works once the page's bridge has told it the course.
        pages->setCallbackWhenPageLoadFinished([pages] {
            // The script calls itself again every 20 ms until the page knows its course, because a
            // click before that would have no course to work with. It sets no limit of its own;
            // when a picture is wanted, the 20 s of pictureClassWindowOverPage() end the run.
            pages->runJs(QStringLiteral("(function press() { if (window.lmsPage && window.lmsPage.courseId) "
                                        "document.getElementById('newClass').click(); "
                                        "else setTimeout(press, 20); })();"));
        });
        // The search for the dialog starts now and not when the page has loaded, so its 20 s
        // include the loading.
        if (!file.isEmpty())
            pictureClassWindowOverPage(tab, file);
    } else if (!file.isEmpty()) {
        // The page's script fills in the ids once loaded; the notice's answer comes meanwhile.
        pages->setCallbackWhenPageLoadFinished(
            [tab, file] { QTimer::singleShot(800, tab, [tab, file] { QCoreApplication::exit(saveScreenshot(tab, file)); }); });
    }
    // The caller becomes the owner and has to keep the tab until the event loop has ended.
    return owned;
}
#endif

#ifdef NUV_DEMO_COURSE_PAGES
// The calendar and the course list as the course main page will place them, then the host's window.
std::unique_ptr<QWidget> makeCoursePages(QWidget *overview)
{
    auto window = std::make_unique<QWidget>();
    // The title is taken over here because overview becomes a child below, and a child widget's
    // title is not shown.
    window->setWindowTitle(overview->windowTitle());
    // What the course main page makes first: the lessons' counts and names come through it.
    CourseUtils::createInstance(window.get());
    auto *layout = new QHBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *calendar = new CalendarWidget(window.get());
    calendar->setFixedWidth(325);
    layout->addWidget(calendar);
    // The lessons of the calendar's date (today at start), as on the calendar tab.
    auto *dateLessons = new DateLessonListWidget(window.get());
    dateLessons->setFixedWidth(544);
    dateLessons->setLanguage(NuvSettings::instance()->getUiLocaleLang());
    // The signal connected next reports changes only, so the date selected at the start is handed
    // over by hand. Without this line the list would have no date until the user picks one.
    dateLessons->setDate(calendar->selectedDate());
    QObject::connect(calendar, &CalendarWidget::selectedDateChanged, dateLessons, &DateLessonListWidget::setDate);
    layout->addWidget(dateLessons);
    // A click on a lesson card opens its detail, as the course main page will.
    QWidget *pages = window.get();
    // ImSignalObject is a single object for the whole program, so the window is given as the
    // context. The connection then ends with the window, and the lambda cannot use a pages pointer
    // that is no longer valid.
    QObject::connect(ImSignalObject::instance(), &ImSignalObject::signalViewClicked, pages,
                     [pages](const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType) {
                         LessonDetailDialogHelper::viewLesson(lesson, pages, fromType);
                     });
    auto *courses = new CourseListWidget(window.get());
    courses->setFixedWidth(330);
    layout->addWidget(courses);
    // The picked course's lessons, as the course main page shows them (the first course at start).
    auto *detail = new CourseDetailWidget(window.get());
    detail->setObjectName(QLatin1String(CourseDetailWidget::MainPageObjectName));
    detail->setMinimumWidth(600);
    QObject::connect(courses, &CourseListWidget::signalCourseSelected, detail,
                     [detail](quint64 schoolId, quint64 courseId) {
                         detail->setCourse(schoolId, courseId);
                         detail->updateCourseVideoPlaybackInfo();
                     });
    const QList<NuvEngine::SnapshotCoursePtr> all = NuvEngine::CourseEngine::instance()->allCourses();
    // The detail and the list are both told the first course, so that they agree from the start.
    // With no courses neither is told anything, and first() is not called on an empty list.
    if (!all.isEmpty()) {
        detail->setCourse(all.first()->schoolId, all.first()->courseId);
        courses->showCourse(all.first()->schoolId, all.first()->courseId);
    }
    layout->addWidget(detail, 2);
#ifdef NUV_DEMO_CREATE_ENTRIES
    auto *column = new QWidget(window.get());
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(DemoCreateEntries::makeBar(column));
    // overview arrives without a parent, and this line makes the column its owner. From here it is
    // deleted with the window, so the caller must not delete it.
    overview->setParent(column);
    columnLayout->addWidget(overview, 1);
    layout->addWidget(column, 1);
#else
    overview->setParent(window.get());
    layout->addWidget(overview, 1);
#endif
    // The three fixed columns take 325 + 544 + 330 = 1199 of the 2100 pixels. The remaining 901
    // are shared 2 to 1 between the course detail and the last column, roughly 600 and 300, which
    // just fits the detail's minimum width of 600. A smaller width here would squeeze the last
    // column first.
    window->resize(2100, 720);
    return window;
}
#endif

// Qt's default platform aborts the program when no display is named: seen before the application
// object exists, the offscreen platform is taken instead, so that --help and --screenshot work and
// anything else is refused with a message.
bool noDisplayNamed(int argc, char *argv[])
{
    // Starts at 1, as argv[0] is the program itself. A -platform argument means the user has
    // chosen, so the environment is not looked at.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0)
            return false;
    }
    // All three variables have to be unset or empty. If one of them has a value, Qt is left to
    // work out the platform itself.
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

// The locals are destroyed in reverse order, so the window goes before the service, the data set
// and the application object; keep that order of declaration. Since app.exec() returns inside this
// function, the lambdas below may hold references to data and window for as long as the event loop
// runs.
int main(int argc, char *argv[])
{
    // Remembered before the variable is set, because the same question would be answered with
    // false afterwards. The answer is needed again below to choose the wording of the refusal.
    const bool noDisplay = noDisplayNamed(argc, argv);
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes after the platform is settled, as it reads QT_QPA_PLATFORM, and before QApplication is
    // constructed.
    prepareWebEngine();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvcourse-demo"));
    installDemoTheme(app);

    // The module shows text ids (qtTrId); the catalogue gives them their English words.
    QTranslator catalogue;
    // A translator must exist for as long as it is installed, which is why it is a local of main()
    // and not of a smaller block. A missing catalogue is reported but does not stop the program.
    if (catalogue.load(QStringLiteral(":/translations/nuvcourse_en.qm"))
        && QCoreApplication::installTranslator(&catalogue))
        qCInfo(demoLog).noquote() << "demo: English catalogue of the text ids installed";
    else
        printError(QStringLiteral("the English catalogue is missing: text ids are shown as they are"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Host of the course module: fills the engines with a data set, starts the "
                       "local web service and shows the course page."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("Loads the data set from <file> instead of the built-in one."),
        QStringLiteral("file"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Renders the window offscreen into the PNG <file> and exits (without a display, "
                       "the only way to see it)."),
        QStringLiteral("file"));
    const QCommandLineOption userOption(QStringLiteral("user"),
        QStringLiteral("Signs in as the data set's user <key> (such as teacher or student)."),
        QStringLiteral("key"));
    const QCommandLineOption coursewareOption(QStringLiteral("courseware-page"),
        QStringLiteral("Opens the courseware-and-blackboard page of the first lesson (with "
                       "--screenshot, the picture is of that page)."));
    const QCommandLineOption localRecordOption(QStringLiteral("local-record-dir"),
        QStringLiteral("Looks for the classes recorded on this computer in <folder> (one folder "
                       "per user id, below it one per lesson id); a recorded lesson with files there has a "
                       "red dot on its playback button."),
        QStringLiteral("folder"));
    parser.addOptions({dataOption, screenshotOption, userOption, coursewareOption, localRecordOption});
    // Every --open entry, in the order of the help and the README's table.
    const QStringList entries{
        QStringLiteral("create-course"), QStringLiteral("create-public-class"), QStringLiteral("edit-public-class"),
        QStringLiteral("free-classroom"), QStringLiteral("create-class-form"), QStringLiteral("old-create-class-form"),
        QStringLiteral("lms-create-class"), QStringLiteral("add-lesson"), QStringLiteral("edit-lesson"),
        QStringLiteral("public-lesson-detail"), QStringLiteral("public-lesson-search"), QStringLiteral("share-type"),
        QStringLiteral("weixin-qr"), QStringLiteral("meeting-create"), QStringLiteral("meeting-edit"),
        QStringLiteral("meeting-detail"), QStringLiteral("meeting-detail-conferee"), QStringLiteral("meeting-search"),
        QStringLiteral("meeting-detail-visitor"), QStringLiteral("playback"), QStringLiteral("playback-locked"),
        QStringLiteral("player-form"), QStringLiteral("fullscreen-hint"), QStringLiteral("evaluation-page"),
        QStringLiteral("summary"), QStringLiteral("whiteboard-summary"), QStringLiteral("evaluation")};
    const QCommandLineOption createEntryOption(QStringLiteral("open"),
        QStringLiteral("Opens the screen <entry> over the main page, as its button would (with --screenshot, "
                       "the picture is of it). Entries: %1. The README's table of entries says what each opens, "
                       "and as which user.")
            .arg(entries.join(QStringLiteral(", "))),
        QStringLiteral("entry"));
    parser.addOption(createEntryOption);
    const QCommandLineOption mediaOption(QStringLiteral("media"),
        QStringLiteral("With --open player-form: plays <file> (a video file or address) instead of the "
                       "built-in clip."),
        QStringLiteral("file"));
    parser.addOption(mediaOption);
    const QCommandLineOption playAllOption(QStringLiteral("play-all"),
        QStringLiteral("With --open playback or playback-locked: plays every segment of the window in turn, each to "
                       "its end (the classroom list, then the camera list, again from the first until <seconds> have "
                       "passed; 0 for one round), prints a line per segment and the resident memory after each "
                       "round, and exits; 0 when every segment played or failed with its error page. Needs no "
                       "display."),
        QStringLiteral("seconds"));
    parser.addOption(playAllOption);
    const QCommandLineOption modeCardsOption(QStringLiteral("mode-cards"),
        QStringLiteral("Opens the classroom-mode cards of both designs, with a button for the "
                       "teacher-camera recording tip, over the window; with --screenshot, the "
                       "picture is of the cards."));
    parser.addOption(modeCardsOption);
    const QCommandLineOption tabOption(QStringLiteral("tab"),
        QStringLiteral("Opens the course main page on the tab <tab>: calendar (the default) or all."),
        QStringLiteral("tab"), QStringLiteral("calendar"));
    parser.addOption(tabOption);
    const QCommandLineOption lmsCourseOption(QStringLiteral("lms-course"),
        QStringLiteral("Shows the first course's learning-management tab with the page <page>; with "
                       "--screenshot, the picture is of it once loaded. Pages: list, score, teach-plan, "
                       "class-window (the list, whose New class button is pressed; the picture is of the class "
                       "window over it)."),
        QStringLiteral("page"));
    parser.addOption(lmsCourseOption);
    // parse() only reports what is wrong, where process() would print its own message and exit.
    // That keeps wrong options on the same path as the other refusals, with exit code 2. It also
    // means that --help has to be handled by hand, as done next.
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser.errorText());
    // Answered before the checks that follow, so the help can be read without a display and next
    // to options that would be refused.
    if (parser.isSet(helpOption)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument: %1")
                                      .arg(parser.positionalArguments().first()));

    // An unknown entry is refused before anything starts, as every other wrong option.
    if (parser.isSet(createEntryOption) && !entries.contains(parser.value(createEntryOption)))
        return refuse(QStringLiteral("--open: no entry \"%1\"").arg(parser.value(createEntryOption)));

    // The option has "calendar" as its default, so the check below also passes when --tab is not
    // given. The copy is not const because --open add-lesson may change it.
    QString tab = parser.value(tabOption);
    if (tab != QLatin1String("calendar") && tab != QLatin1String("all"))
        return refuse(QStringLiteral("--tab: no tab \"%1\" (calendar or all)").arg(tab));

    // Without a display nothing would ever be seen, and the program would never end.
    const QString platform = QGuiApplication::platformName();
    // --screenshot and --play-all both end by themselves, so they may run without a display. With
    // no variable set, the message names the missing display; with QT_QPA_PLATFORM=offscreen given
    // by the user, it names the platform instead.
    if (!parser.isSet(screenshotOption) && !parser.isSet(playAllOption)
        && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))) {
        const QString why = noDisplay ? QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY names one)")
                                      : QStringLiteral("no display (the %1 platform shows no window)").arg(platform);
        return refuse(why
                      + QStringLiteral(": add --screenshot FILE to save a picture of the window instead, or run "
                                       "on a display, such as Qt's VNC platform "
                                       "(QT_QPA_PLATFORM=vnc:size=1400x900:port=5901) seen with any VNC viewer"));
    }

    const QString entry = parser.isSet(createEntryOption) ? parser.value(createEntryOption) : QString();
    // The add-lesson button is on the all-courses tab only.
    if (entry == QLatin1String("add-lesson") && tab != QLatin1String("all")) {
        // This overrides the tab even if the user asked for the calendar, so it is logged.
        qCInfo(demoLog).noquote() << "demo: --open add-lesson: opening the all tab, which has the button";
        tab = QStringLiteral("all");
    }

    const bool playerForm = entry == QLatin1String("player-form");
    if (parser.isSet(mediaOption) && !playerForm)
        return refuse(QStringLiteral("--media: only with --open player-form"));
    // Handled before the data set is loaded and the service is started, and it returns from main()
    // in either build, so none of the setup below applies to the player form.
    if (playerForm) {
#ifdef NUV_DEMO_CREATE_ENTRIES
        // The form needs no data set: it plays a file.
        const QString media = parser.isSet(mediaOption) ? parser.value(mediaOption) : DemoPlayerForm::builtInClip();
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        // Stays empty unless a picture is wanted. The form then simply plays until it is closed,
        // while with a file the callback saves the picture and ends the run.
        std::function<void(QWidget *)> shown;
        if (!file.isEmpty())
            shown = [file](QWidget *form) { QCoreApplication::exit(saveScreenshot(form, file)); };
        DemoPlayerForm::open(media, !file.isEmpty(), shown);
        return app.exec();
#else
        return refuse(QStringLiteral("--open player-form: built without the course module"));
#endif
    }

    // Has to come before the window is made, since the recordings are looked up under this folder
    // from then on.
    if (parser.isSet(localRecordOption))
        NuvUtils::setLocalRecordRoot(parser.value(localRecordOption));

#ifdef NUV_DEMO_COURSEWARE_PAGE
    // Before any page is made.
    claimWebStore();
#endif
    // Qt can deliver a custom type through a queued signal only if the type has been registered.
    // This is done before the engines are filled, as their answers arrive from the event loop.
    NuvEngine::CoreEngine::registerMetaTypes();
    NuvEngine::ContactsEngine::registerMetaTypes();
    Org::SchoolSettingManager::registerMetaTypes();

    const bool bundled = !parser.isSet(dataOption);
    const QString path = bundled ? SampleDataLoader::bundledPath() : parser.value(dataOption);
    const SampleDataLoadResult loaded = SampleDataLoader::loadFile(path, QDateTime::currentDateTime());
    // A data set that cannot be loaded ends with exit code 1 and not 2: the command line was in
    // order, but its file was not.
    if (!loaded.ok()) {
        printError(loaded.error);
        return kExitFailure;
    }
    const SampleDataPod &data = loaded.data;
    const QString userKey = parser.isSet(userOption) ? parser.value(userOption) : data.signedInKey;
    const SampleUserPod *user = data.user(userKey);
    // Catches a wrong --user as well as a data set whose own signedInKey names no user. Below this
    // check the pointer is used without another test.
    if (!user) {
        QStringList keys;
        for (const SampleUserPod &u : data.users)
            keys << u.key;
        return refuse(QStringLiteral("--user: %1 has no user \"%2\" (it has: %3)")
                                      .arg(data.sourceName, userKey, keys.join(QStringLiteral(", "))));
    }
    // Used only in code that needs the course module; the attribute keeps a build without the
    // module from warning about it.
    [[maybe_unused]] const bool mayCreate = !data.learnsOnly(user->uid);
#ifdef NUV_DEMO_CREATE_ENTRIES
    // These checks for the signed-in user come before the service is started and the engines are
    // filled, so a refused entry leaves nothing running. Each one names the reason and, where
    // possible, a user who could open the entry.
    if (!mayCreate && DemoCreateEntries::isCreateBarEntry(entry)) {
        return refuse(QStringLiteral("--open %1: %2 only learns in the courses of %3 and may create "
                                                 "nothing, so the create buttons are not shown%4")
                                      .arg(entry, userKey, data.sourceName, teacherHint(data)));
    }
    if (entry == QLatin1String("public-lesson-search") && !findsPublicClassToJoin(data, user->uid)) {
        QStringList others;
        // The signed-in user has just failed the same test, so the suggestion cannot name them
        // again. If nobody can find a class, the hint is left out.
        for (const SampleUserPod &u : data.users) {
            if (findsPublicClassToJoin(data, u.uid))
                others << QStringLiteral("--user ") + u.key;
        }
        return refuse(QStringLiteral("--open public-lesson-search: %1 is a member of every public course of %2, so "
                                     "a search finds no class to register for%3")
                          .arg(userKey, data.sourceName,
                               others.isEmpty() ? QString()
                                                : QStringLiteral(" (try %1)").arg(others.join(QStringLiteral(" or ")))));
    }
    // Only a course's teachers and managers add or edit its lessons.
    if (!mayCreate && entry == QLatin1String("add-lesson")) {
        return refuse(QStringLiteral("--open add-lesson: the course page shows %1 no add-lesson button, as only "
                                     "the course's teachers and managers add lessons%2")
                          .arg(userKey, teacherHint(data)));
    }
    if (entry == QLatin1String("evaluation") && !DemoStudentEvaluation::lastAttended(data, user->uid)) {
        return refuse(QStringLiteral("--open evaluation: %1 attends no started lesson as a student (try --user student)")
                          .arg(userKey));
    }
    if (!mayCreate && entry == QLatin1String("edit-lesson")) {
        return refuse(QStringLiteral("--open edit-lesson: %1 only learns in the courses of %2 and teaches no "
                                     "lesson to edit%3")
                          .arg(userKey, data.sourceName, teacherHint(data)));
    }
#endif

    LocalWebService service;
    service.setLimits(WebServiceLimits::longRunning()); // a long session keeps few records
    // The service must be listening before the window exists, as the pages and the overview window
    // are given its address.
    if (!service.start()) {
        printError(QStringLiteral("the local web service cannot listen on 127.0.0.1"));
        return kExitFailure;
    }
#ifdef NUV_DEMO_MEDIA_DIR
    // The recordings of the data set are the clips and HLS recordings the build made, the keys of
    // the protected ones beside the media folder, out of what the service serves.
    SampleDataFiller::prepareHost(data, *user, service, QStringLiteral(NUV_DEMO_MEDIA_DIR),
                                  QStringLiteral(NUV_DEMO_KEY_DIR));
#else
    SampleDataFiller::prepareHost(data, *user, service, QString());
#endif
#ifdef NUV_DEMO_CREATE_ENTRIES
    // These add what the create entries and the meeting detail need from the service, before a
    // window is there to ask for it.
    DemoCreateEntries::prepare(service);
    DemoMeetingDetail::prepare(service);
#endif
#ifdef NUV_DEMO_CREATE_ENTRIES
    SampleMeeting::addTo(data, *user, service);
#endif
#ifdef NUV_DEMO_WITH_COURSE_MODULE
    // The client would start the classroom here, from any page; the host says what it was asked to
    // start.
    QObject::connect(ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom, &app,
                     [](quint64 schoolId, quint64 lessonId, quint64 courseId, RoomType roomType) {
                         qCInfo(demoLog).noquote()
                             << QStringLiteral("demo: signalStartupClassroom school %1 lesson %2 course %3 room "
                                               "type %4")
                                    .arg(schoolId)
                                    .arg(lessonId)
                                    .arg(courseId)
                                    .arg(int(roomType));
                     });
#endif
#ifdef NUV_DEMO_COURSEWARE_PAGE
    // The pages' requests for the native class form, as the client's host routes them.
    LMSBridge::setCourseClassWindowHandler(&LMSWebWidget::openCourseClassWindowImpl);
#endif

    const QString dataSetName = bundled ? data.sourceName + QStringLiteral(" (built in)") : data.sourceName;
    qCInfo(demoLog).noquote() << "demo: data set" << dataSetName << "loaded:" << data.courses.size()
                      << "courses," << data.lessons.size() << "lessons; signed in as" << user->key;
    qCInfo(demoLog).noquote() << "demo: local web service listening on" << service.baseUrl();
    if (parser.isSet(localRecordOption)) {
        qCInfo(demoLog).noquote() << "demo: recordings made on this computer are read from"
                                  << NuvUtils::getFixLocalRecordPath(user->uid, 0)
                                  << "(a folder per lesson id holding its files)";
    }

#ifdef NUV_DEMO_COURSE_MAIN_PAGE
    // The tab was checked above, and mayCreate tells the page whether the user may create courses
    // and lessons.
    std::unique_ptr<QWidget> window = DemoMainPage::make(tab, mayCreate);
    // The lists mark the lessons recorded on this computer once the recording area has been read
    // on the worker pool: the page is drawn again then, and a picture waits for it.
    const QFuture<void> localRecordings = LocalRecordClassVideoModel::instance().getDataReadyFuture();
    QWidget *shownWindow = window.get();
    AsyncFuture::observe(localRecordings).subscribe(shownWindow, [shownWindow] { shownWindow->update(); });
#elif defined(NUV_DEMO_COURSE_PAGES)
    // The DemoWindow is made without a parent on purpose: makeCoursePages() puts it into its
    // layout and takes over ownership.
    std::unique_ptr<QWidget> window = makeCoursePages(new DemoWindow(dataSetName, service.baseUrl()));
#else
    std::unique_ptr<QWidget> window = std::make_unique<DemoWindow>(dataSetName, service.baseUrl());
#endif

    // The branches from here on each return, so the first match wins: --lms-course goes before
    // --courseware-page, then --mode-cards, then --open. Given together with --mode-cards,
    // --lms-course alone has an effect. This branch shows the tab by itself and leaves the window
    // made above hidden.
    if (parser.isSet(lmsCourseOption)) {
#ifdef NUV_DEMO_COURSEWARE_PAGE
        const QString page = parser.value(lmsCourseOption);
        if (page != QLatin1String("list") && page != QLatin1String("score") && page != QLatin1String("teach-plan")
            && page != QLatin1String("class-window"))
            return refuse(QStringLiteral("--lms-course: list, score, teach-plan or class-window"));
        // openLmsCourseTab() takes the first course without asking, so an empty list has to be
        // turned away here.
        if (data.courses.isEmpty())
            return refuse(QStringLiteral("--lms-course: the data set has no course"));
        // Gone before the application object, as the engine's views must be.
        const std::unique_ptr<QWidget> lmsTab = openLmsCourseTab(
            data, user->uid, service, page, parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString());
        return app.exec();
#else
        return refuse(QStringLiteral("--lms-course: built without the course module"));
#endif
    }

    if (parser.isSet(coursewareOption)) {
#ifdef NUV_DEMO_COURSEWARE_PAGE
        if (data.lessons.isEmpty())
            return refuse(QStringLiteral("--courseware-page: the data set has no lesson"));
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        if (!file.isEmpty())
            window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        // Called after show(), as the page opens over this window and is searched for among its
        // children.
        openCoursewarePage(data, window.get(), file);
        return app.exec();
#else
        return refuse(QStringLiteral("--courseware-page: built without the course module"));
#endif
    }

    if (parser.isSet(modeCardsOption)) {
#ifdef NUV_DEMO_CREATE_ENTRIES
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        if (!file.isEmpty())
            window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QWidget *cards = DemoModeCards::open(window.get(), !file.isEmpty());
        // The zero timer puts this off until the event loop runs, since QCoreApplication::exit()
        // does nothing before exec() has been entered. The cards also get a chance to be laid out
        // first.
        if (!file.isEmpty())
            QTimer::singleShot(0, cards, [cards, file] { QCoreApplication::exit(saveScreenshot(cards, file)); });
        return app.exec();
#else
        return refuse(QStringLiteral("--mode-cards: built without the course module"));
#endif
    }

    if (entry == QLatin1String("evaluation-page")) {
#ifdef NUV_DEMO_CREATE_ENTRIES
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        // The window made above is not shown here; the evaluation page stands alone. The callback
        // always goes along and does nothing when no file is given, so the page stays open for the
        // user.
        const bool opened = DemoEvaluationPage::open(data, [file](QWidget *shown) {
            if (!file.isEmpty())
                QCoreApplication::exit(saveScreenshot(shown, file));
        });
        if (!opened) {
            printError(QStringLiteral("--open evaluation-page: no ended lesson with two students or more"));
            return 1;
        }
        return app.exec();
#else
        return refuse(QStringLiteral("--open evaluation-page: built without the course module"));
#endif
    }

#ifdef NUV_DEMO_CREATE_ENTRIES
    if (DemoSummary::isEntry(entry)) {
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        if (!file.isEmpty())
            window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QWidget *page = window.get();
        const quint64 uid = user->uid;
        // Put off until the event loop runs, so that the page is shown and exit() takes effect.
        // data is captured by reference, which holds because exec() below returns before main()
        // does.
        QTimer::singleShot(0, page, [&data, page, uid, entry, file] {
            // There are two ways to fail. A return value of false means that no lesson fits the
            // user, and null in the callback means that a lesson was found but its summary did not
            // open. The messages differ, the exit code does not.
            const bool found = DemoSummary::open(entry, data, uid, page, [entry, file](QWidget *summary) {
                if (!summary) {
                    printError(QStringLiteral("--open %1: the summary did not open").arg(entry));
                    QCoreApplication::exit(kExitFailure);
                    return;
                }
                if (!file.isEmpty())
                    QCoreApplication::exit(saveScreenshot(summary, file));
            });
            if (!found) {
                printError(QStringLiteral("--open %1: no ended lesson with students that the user teaches").arg(entry));
                QCoreApplication::exit(kExitFailure);
            }
        });
        return app.exec();
    }
#endif
    if (entry == QLatin1String("evaluation")) {
#ifdef NUV_DEMO_CREATE_ENTRIES
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        std::function<void(QWidget *)> ready;
        if (!file.isEmpty())
            ready = [file](QWidget *shown) { QCoreApplication::exit(saveScreenshot(shown, file)); };
        // The lesson was checked for before the service started; the result of open() is still
        // tested, since entering the event loop without a window would leave nothing to close.
        if (!DemoStudentEvaluation::open(data, user->uid, ready)) {
            return refuse(QStringLiteral("--open evaluation: %1 attends no started lesson as a student (try --user student)")
                              .arg(userKey));
        }
        return app.exec();
#else
        return refuse(QStringLiteral("--open evaluation: built without the course module"));
#endif
    }

    if (entry == QLatin1String("fullscreen-hint")) {
#ifdef NUV_DEMO_CREATE_ENTRIES
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        if (!file.isEmpty())
            window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QWidget *shown = window.get();
        // Opened after show(), as the hint lies over a window that is already visible.
        DemoFullScreenHint::open(shown);
        // Taken at once: the hint fades after three seconds.
        if (!file.isEmpty())
            QTimer::singleShot(0, shown, [shown, file] { QCoreApplication::exit(saveScreenshot(shown, file)); });
        return app.exec();
#else
        return refuse(QStringLiteral("--open fullscreen-hint: built without the course module"));
#endif
    }

#ifdef NUV_DEMO_CREATE_ENTRIES
    if (DemoPlayback::isEntry(entry)) {
        const quint64 lessonId = DemoPlayback::lessonOf(entry, data);
        // 0 stands for no lesson, so the entry is refused here before the window appears.
        if (!lessonId)
            return refuse(QStringLiteral("--open %1: %2 has no such recorded lesson").arg(entry, data.sourceName));
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        bool secondsOk = true;
        // -1 means that --play-all was not given, because 0 is a valid value and asks for a single
        // round.
        const int playAll = parser.isSet(playAllOption) ? parser.value(playAllOption).toInt(&secondsOk) : -1;
        // toInt() gives 0 for text that is no number, which would look like a request for one
        // round, so the flag has to be tested as well. "abc" is refused through secondsOk, "-5"
        // through the comparison, and "0" and "90" pass.
        if (!secondsOk || (parser.isSet(playAllOption) && playAll < 0))
            return refuse(QStringLiteral("--play-all: not a number of seconds"));
        if (!file.isEmpty())
            window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QWidget *page = window.get();
        QTimer::singleShot(0, page, [page, lessonId, entry, file, playAll] {
            // Playing through comes first: if a file was given as well, no picture is saved. The
            // playback window is tested for null only, and DemoPlayThrough is handed the page. The
            // code it reports at its end becomes the exit code of the program.
            if (playAll >= 0) {
                DemoPlayback::open(lessonId, page, [entry, page, playAll](QWidget *playback) {
                    if (!playback) {
                        printError(QStringLiteral("--open %1: the playback window did not open").arg(entry));
                        QCoreApplication::exit(kExitFailure);
                        return;
                    }
                    DemoPlayThrough::start(page, playAll, [](int code) { QCoreApplication::exit(code); });
                });
                return;
            }
            if (file.isEmpty()) {
                DemoPlayback::open(lessonId, page, {});
                return;
            }
            DemoPlayback::open(lessonId, page, [entry, file](QWidget *playback) {
                if (!playback) {
                    printError(QStringLiteral("--open %1: the playback window did not open").arg(entry));
                    QCoreApplication::exit(kExitFailure);
                    return;
                }
                QCoreApplication::exit(saveScreenshot(playback, file));
            });
        });
        return app.exec();
    }
#endif

    if (parser.isSet(createEntryOption)) {
#ifdef NUV_DEMO_CREATE_ENTRIES
        // The entries of the earlier branches have already returned, so what is left must belong
        // to one of these three groups. A new name in the list of entries therefore also needs a
        // group that knows it, or it is refused here.
        if (!DemoCreateEntries::isEntry(entry) && !DemoMeeting::isEntry(entry) && !DemoMeetingDetail::isEntry(entry))
            return refuse(QStringLiteral("--open: no entry \"%1\"").arg(entry));
        const QString file = parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString();
        if (!file.isEmpty())
            window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        // A page that offers no add-lesson button is said so, with or without a picture.
        const bool addLesson = entry == QLatin1String("add-lesson");
        const QString noButton = QStringLiteral("the course page shows %1 no add-lesson button, as only the "
                                                "course's teachers and managers add lessons%2")
                                     .arg(userKey, teacherHint(data));
        // Put off until the loop runs, so that the page is shown before something opens over it
        // and exit() takes effect. window is captured by reference and stays in place until main()
        // returns, after the loop.
        QTimer::singleShot(0, window.get(), [&window, entry, file, addLesson, noButton, mayCreate] {
            QWidget *page = window.get();
            // The two meeting groups are asked first and everything else goes to
            // DemoCreateEntries. All three take the same callback, so report below serves each of
            // them.
            const auto openEntry = [entry, page](const std::function<void(QWidget *)> &shown) {
                if (DemoMeeting::isEntry(entry))
                    DemoMeeting::open(entry, page, shown);
                else if (DemoMeetingDetail::isEntry(entry))
                    DemoMeetingDetail::open(entry, page, shown);
                else
                    DemoCreateEntries::open(entry, page, shown);
            };
            // Without a picture the result is not watched, and the user sees the dialog or its
            // absence. add-lesson is the exception, because a page without the button has to be
            // explained.
            if (file.isEmpty() && !addLesson) {
                openEntry({});
                return;
            }
            const auto report = [page, entry, file, addLesson, noButton](QWidget *dialog) {
                if (!dialog) {
                    // A null dialog has two causes here. If the page has no add-lesson button, the
                    // run ends as a refusal with exit code 2, with or without a picture. If the
                    // button is there, the dialog itself failed to open, and the general message
                    // below applies.
                    if (addLesson && !DemoCreateEntries::offersAddLesson(page)) {
                        QCoreApplication::exit(refuse(QStringLiteral("--open add-lesson: ") + noButton));
                        return;
                    }
                    printError(QStringLiteral("--open %1: the dialog did not open").arg(entry));
                    // With a picture wanted, the run has to end, as nobody sees a window that they
                    // could close. Without one the message is printed and the page stays open.
                    if (!file.isEmpty())
                        QCoreApplication::exit(kExitFailure);
                    return;
                }
                if (!file.isEmpty())
                    QCoreApplication::exit(saveScreenshot(dialog, file));
            };
            // A user who only learns is shown no add-lesson button: said at once, nothing to wait for.
            if (addLesson && !mayCreate) {
                report(nullptr);
                return;
            }
            openEntry(report);
        });
        return app.exec();
#else
        return refuse(QStringLiteral("--open: built without the course module"));
#endif
    }

    if (parser.isSet(screenshotOption)) {
        const QString file = parser.value(screenshotOption);
        // Laid out and painted as on screen, without appearing there.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QWidget *shown = window.get();
        // Shared by both builds below: with the course main page it runs once the local recordings
        // have been read, otherwise it is called straight away. The zero timer inside covers the
        // second case, where exec() has not been entered yet and an exit() would be lost.
        auto grab = [shown, file] {
            QTimer::singleShot(0, shown, [shown, file] { QCoreApplication::exit(saveScreenshot(shown, file)); });
        };
#ifdef NUV_DEMO_COURSE_MAIN_PAGE
        AsyncFuture::observe(localRecordings).subscribe(shown, grab);
#else
        grab();
#endif
        return app.exec();
    }

    // Reached when no option chose another branch and no picture is wanted. The program then runs
    // until its last window is closed, and the loop's exit code is returned.
    window->show();
    return app.exec();
}
