/*
 * Opens the client's create, edit, detail and share windows by entry name, and supplies the sample
 * data and local web answers behind them. The setup step loads covers and course heads and
 * registers route answers on a LocalWebService; a course created through it is pushed back into
 * the course and contacts engines a moment later. The openers read courses and lessons from the
 * CourseEngine singleton, so what they show depends on what it holds at that time. Bar buttons and
 * named entries are tied together by object name: three entries press a bar button when the parent
 * has one.
 */
#include "democreateentries.h"

#include "coursemainwidget/coursemainwidget.h"
#include "Model/CreateClassModel/enclassstatus.h"
#include "Model/LMSCreateClassModel/lmscreateclassservicemodel.h"
#include "Presenter/CreateClassViewModel/lmscreateclassviewmodel.h"
#include "createcoursewidget/createcoursewidget.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lessondetaildialoghelper.h"
#include "demolog.h"
#include "demowindowwait.h"
#include "lessoneditbase/lessonformwindows.h"
#include "publiclessoneditdialog/publiclessoneditdialog.h"
#include "sharepopups/sharedtypewidget.h"
#include "sharepopups/weixinsharedwidget.h"
#include "TrialClassroomCreateDialog/trialclassroomcreatedialog.h"
#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"
#include "View/LMSCreateClassView/lmscreateclassview.h"
#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"

#include "asyncfuture/asyncfuture.h"
#include "NuvCommonEngine/clusterinfo.h"
#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvCommonEngine/userinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/courseheadmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/nuvdialog.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace {

// A preset cover: a coloured square with a letter.
QPixmap presetPicture(const QColor &color, const QString &letter)
{
    // QPixmap needs a running QGuiApplication, so the covers, and with them prepare, can be made
    // only once the application object exists.
    QPixmap picture(120, 120);
    picture.fill(color);
    QPainter painter(&picture);
    QFont font = painter.font();
    // Pixels rather than points, so the letter keeps its share of the 120 pixel square (56 of 120)
    // whatever the screen's DPI.
    font.setPixelSize(56);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, letter);
    return picture;
}

// The page's white, with its title bar's rule below, and buttons drawn as the page's own outlined
// green ones (its "Today" button), not as the platform's.
const char CreateBarStyleSheet[] =
    "QWidget#demoCreateBar { background-color: white; border-bottom: 1px solid #EBEBEB; }\n"
    "QWidget#demoCreateBar > QPushButton { color: #009265; background-color: white;"
    " border: 1px solid #009265; border-radius: 4px; font-size: 14px; padding: 0px 16px; }\n"
    "QWidget#demoCreateBar > QPushButton:hover { background-color: #199c74; border: none; color: white; }\n"
    "QWidget#demoCreateBar > QPushButton:pressed { background-color: #008a5f; border: none; color: white; }";
// With the layout's 8 pixel margins above and below, a row of these buttons needs 32 + 16 = 48
// pixels.
constexpr int CreateButtonHeight = 32;
// The course type of an ordinary course.
constexpr qint32 OrdinaryCourseType = 1;

// Gives an empty bar with its horizontal layout already installed. addCreateButton appends to that
// layout and makeBar casts it back to QHBoxLayout, so the layout type must stay as it is.
QWidget *newCreateBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    // The style sheet's selectors match this exact name. With another name both the bar and its
    // buttons would fall back to the platform's look.
    bar->setObjectName(QStringLiteral("demoCreateBar"));
    // Asks Qt to paint the style sheet's background and bottom rule on this plain QWidget.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QLatin1String(CreateBarStyleSheet));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    return bar;
}

// Appends one button at the right end of the bar's row, so call order is display order. The object
// name is also the key by which open finds the button to press.
QPushButton *addCreateButton(QWidget *bar, const char *objectName, const char *textId)
{
    // The text is looked up once, here, so the translator has to be installed before the bar is
    // built; a later language change does not reach the button.
    auto *button = new QPushButton(qtTrId(textId), bar);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedHeight(CreateButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    bar->layout()->addWidget(button);
    return button;
}

// On the real service a created course is then pushed to the client's course engine; the host
// plays that part, from the event loop after the answer, with the course's creator as its owner.
void pushCreatedCourse(const WebRequestRecord &request, quint64 courseId)
{
    // A missing or non-numeric SID leaves schoolOk false and nothing is pushed, though the request
    // is still answered with an id. A SID of "0" parses and passes.
    bool schoolOk = false;
    const quint64 schoolId = request.fields.value(QStringLiteral("SID")).toULongLong(&schoolOk);
    const QString name = request.fields.value(QStringLiteral("courseName"));
    if (!schoolOk || name.isEmpty())
        return;
    // A missing or unreadable teacherUid gives 0 and does not stop the push; the course then has
    // owner 0.
    const quint64 ownerUid = request.fields.value(QStringLiteral("teacherUid")).toULongLong();
    NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
    // The values are captured by copy because the request reference is not valid for long enough.
    // With the engine as context the lambda runs in the engine's thread, and is dropped if the
    // engine is destroyed first.
    QTimer::singleShot(0, engine, [engine, schoolId, courseId, name, ownerUid] {
        // The engine takes two records of one course, the snapshot and the detail. The name, class
        // type and manager flag stand in both and have to agree.
        NuvEngine::SnapshotCourse snapshot;
        snapshot.schoolId = schoolId;
        snapshot.courseId = courseId;
        snapshot.name = name;
        snapshot.classType = ServerProxy::ClassTypeNormal;
        snapshot.isManager = true;
        NuvEngine::CourseInfo detail;
        detail.name = name;
        detail.ownerUid = ownerUid;
        detail.classType = ServerProxy::ClassTypeNormal;
        detail.courseType = OrdinaryCourseType;
        detail.isManager = true;
        detail.teacherMayAddLesson = true;
        engine->addCourse(snapshot, detail, NuvEngine::CourseEngine::EnSourceHeld);
        // Its group, with the creator as its owner and teacher, as the contacts push brings it.
        NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
        // The group's id is the course id with the course cluster type, the same key
        // openOldCreateClassForm uses to find a course's members.
        const NuvEngine::ClusterID id(courseId, NuvEngine::ClusterTypeCourse);
        auto cluster = NuvEngine::ClusterInfoPtr::create(id, name, ownerUid);
        cluster->setHasCourseAttr(true);
        cluster->setTeacherCanAddLesson(true);
        // The owner may be unknown to the contacts engine; the member is then added with an empty
        // nickname instead of being left out.
        const QSharedPointer<NuvEngine::UserInfo> owner = contacts->getUserInfo(ownerUid);
        cluster->addMember(NuvEngine::ClusterMemberInfoPtr::create(
            ownerUid, owner ? owner->nickname() : QString(), NuvEngine::ClusterMemberInfo::IdentityTop,
            NuvEngine::ClusterMemberInfo::LessonIdentityTeacher));
        // Handed over last, so whoever reads the group from the engine finds the owner and both
        // attributes already set.
        contacts->addCluster(cluster);
    });
}

} // namespace

// Sets up global widget and engine data as well as the service's routes, so it has to run before
// the windows that use them are opened.
void DemoCreateEntries::prepare(LocalWebService &service)
{
    // Read once and written into every preset's address, so the service's base address must be
    // final by now.
    const QString base = service.baseUrl();
    const QList<QPair<QColor, QString>> presets{{QColor(0x00, 0x92, 0x65), QStringLiteral("A")},
                                                {QColor(0x2f, 0x6f, 0xd0), QStringLiteral("B")},
                                                {QColor(0xd0, 0x7a, 0x1f), QStringLiteral("C")},
                                                {QColor(0x8a, 0x4f, 0xc8), QStringLiteral("D")}};
    IconGroupPopupWidget::Package package;
    // The addresses count from 1 while the list counts from 0: cover A is presets/1.png and cover
    // D is presets/4.png.
    for (int i = 0; i < presets.size(); ++i)
        package.append({presetPicture(presets.at(i).first, presets.at(i).second),
                        QUrl(QStringLiteral("%1/presets/%2.png").arg(base).arg(i + 1))});
    IconGroupPopupWidget::setPackages({package});

    CourseHeadGroupPod heads;
    heads.usable = true;
    heads.items = {{true, QStringLiteral("heads/green.png"), QStringLiteral("#FFFFFF")},
                   {true, QStringLiteral("heads/blue.png"), QStringLiteral("#FFFFFF")}};
    CourseHeadManager::instance()->setDataInfoListLater({heads});

    const QString api = QStringLiteral("/api/velunar.api.php");
    // The handler outlives this call, so it shares ownership of the counter. The atomic increment
    // gives two requests different ids even when they are handled on different threads. The first
    // course gets 910000000001, the next 910000000002; another call of prepare would begin a new
    // counter at the same number.
    auto nextCourseId = std::make_shared<std::atomic<quint64>>(910000000001ULL);
    service.setRouteHandler(api, QStringLiteral("addCourse"), [nextCourseId](const WebRequestRecord &request) {
        // One id serves both the answer and the push, so the course that appears in the engine is
        // the one the client was told about.
        const quint64 courseId = (*nextCourseId)++;
        pushCreatedCourse(request, courseId);
        return WebReply::ok(QJsonObject{{QStringLiteral("clientCourseId"), QString::number(courseId)}});
    });
    // setRoute registers a constant answer, while setRouteHandler works one out for each request.
    // These settings therefore stay the same however many meetings are created.
    service.setRoute(api, QStringLiteral("getFreeMeetingSetting"),
                     WebReply::ok(QJsonObject{{QStringLiteral("SID"), QStringLiteral("900001")},
                                              {QStringLiteral("MeetingTimeLength"), 2400},
                                              {QStringLiteral("MaxSeatNum"), 7},
                                              {QStringLiteral("RemainingNum"), 3},
                                              {QStringLiteral("MonthlyUseNum"), 5},
                                              {QStringLiteral("MaxStudentNum"), 6}}));
    // A constant too: each created meeting gets the same CourseID and CID, and unlike addCourse
    // nothing is added to the course engine.
    service.setRoute(api, QStringLiteral("createFreeMeeting"),
                     WebReply::ok(QJsonObject{{QStringLiteral("SID"), QStringLiteral("900001")},
                                              {QStringLiteral("CourseID"), QStringLiteral("920000000001")},
                                              {QStringLiteral("CID"), QStringLiteral("930000000001")}}));

    // The learning-management class form: its loads answer empty, a created class gets an id.
    WebRoutes::registerCreateClassRoutes(service);
    // A counter of its own, from a different starting number, keeps the first class ids apart from
    // the course ids above.
    auto nextClassId = std::make_shared<std::atomic<quint64>>(940000000001ULL);
    // Only the answer is produced here. A class created through the form gets a new id but is not
    // added to the course engine by this handler.
    service.setRouteHandler(WebRoutes::lmsClassCreatePath(), QString(), [nextClassId](const WebRequestRecord &) {
        return WebReply::ok(QJsonObject{{QStringLiteral("classId"), QString::number((*nextClassId)++)}});
    });
}

// The bar for a window without a course main page: its two buttons call this class's own openers,
// and there is no button for a public class.
QWidget *DemoCreateEntries::makeBar(QWidget *parent)
{
    QWidget *bar = newCreateBar(parent);
    QPushButton *createCourse = addCreateButton(bar, "demoCreateCourseButton", "ID_createcourse_AddCourse");
    QPushButton *trial = addCreateButton(bar, "demoTrialClassroomButton", "ID_course_FreeClassroom");
    // The stretch takes up the spare width, so the buttons stay together at the left. QLayout
    // itself has no addStretch, hence the cast.
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    // bar->window() is asked at the click, not now, so the dialog gets the right parent even if
    // the bar is put into another window after it was built. The bar is also the connection's
    // context, so the captured pointer is not used after its deletion.
    QObject::connect(createCourse, &QPushButton::clicked, bar, [bar] { openCreateCourse(bar->window()); });
    QObject::connect(trial, &QPushButton::clicked, bar, [bar] { openTrialClassroom(bar->window()); });
    return bar;
}

// The bar over a course main page: the clicks go straight to the page's own slots. The object
// names shared with the other overload let open press either bar in the same way.
QWidget *DemoCreateEntries::makeBar(QWidget *parent, CourseMainWidget *page)
{
    QWidget *bar = newCreateBar(parent);
    // Rows are in display order from left to right. A further button needs only a row here, but
    // its name must also be known to open if an entry is to press it.
    const struct {
        const char *objectName;
        const char *textId;
        void (CourseMainWidget::*entry)();
    } buttons[] = {
        {"demoCreateCourseButton", "ID_createcourse_AddCourse", &CourseMainWidget::onCreateCourse},
        {"demoCreatePublicClassButton", "ID_CreatePublicCourse", &CourseMainWidget::onCreateOpenClass},
        {"demoTrialClassroomButton", "ID_course_FreeClassroom", &CourseMainWidget::onCreateFreeMeeting},
    };
    for (const auto &entry : buttons) {
        QPushButton *button = addCreateButton(bar, entry.objectName, entry.textId);
        // With the page as receiver, Qt drops the connection when the page is destroyed, even if
        // the bar lives on.
        QObject::connect(button, &QPushButton::clicked, page, entry.entry);
    }
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

// The names open understands. Keep the two in step: open does not reject an unknown name but falls
// through to the trial classroom button, so a caller should ask here first.
bool DemoCreateEntries::isEntry(const QString &name)
{
    return name == QLatin1String("create-course") || name == QLatin1String("free-classroom")
           || name == QLatin1String("create-public-class") || name == QLatin1String("create-class-form")
           || name == QLatin1String("old-create-class-form") || name == QLatin1String("lms-create-class")
           || name == QLatin1String("add-lesson") || name == QLatin1String("edit-lesson")
           || name == QLatin1String("edit-public-class") || name == QLatin1String("public-lesson-detail")
           || name == QLatin1String("public-lesson-search") || name == QLatin1String("share-type")
           || name == QLatin1String("weixin-qr");
}

// The subset of isEntry whose windows are reached through a button of the create bar. The
// remaining names have an opener of their own or, for add-lesson, use a button of the page.
bool DemoCreateEntries::isCreateBarEntry(const QString &name)
{
    return name == QLatin1String("create-course") || name == QLatin1String("create-public-class")
           || name == QLatin1String("free-classroom");
}

namespace {

// Used both as the window's fixed size and for centring it when it is shown, so the two cannot
// drift apart.
const QSize PublicClassWindowSize(578, 720);

// The course detail page's own add-lesson button, when it shows one (on the all-courses tab, once
// the course's record allowed it).
QPushButton *visibleAddLessonButton(QWidget *window)
{
    // The search goes through all descendants, and several pages may hold a button of this name.
    // isVisible is true only when the ancestors are shown as well, so a button on a hidden tab is
    // passed over.
    for (QPushButton *button : window->findChildren<QPushButton *>(QStringLiteral("btn_addLesson"))) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

// Maps a name to its window. Names with their own opener return early; what remains is add-lesson,
// left to the wait, and the bar entries at the end.
void DemoCreateEntries::open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown)
{
    // The window is awaited by its own show event, however long a busy machine takes to open it.
    const bool addLesson = name == QLatin1String("add-lesson");
    // The wait must begin before the window is opened: the trial classroom runs in a nested event
    // loop and returns only after it is closed, so a wait started afterwards would miss its show
    // event. add-lesson needs the wait even without a callback.
    if (shown || addLesson)
        DemoWindowWait::start(parent, addLesson, shown);
    if (name == QLatin1String("create-class-form")) {
        openCreateClassForm(parent);
        return;
    }
    if (name == QLatin1String("old-create-class-form")) {
        openOldCreateClassForm(parent);
        return;
    }
    if (name == QLatin1String("lms-create-class")) {
        openLmsCreateClass(parent);
        return;
    }
    if (name == QLatin1String("edit-lesson")) {
        openEditLesson(parent);
        return;
    }
    if (name == QLatin1String("edit-public-class")) {
        openEditPublicClass(parent);
        return;
    }
    // Both names share one opener; the flag chooses between a lesson opened from its card and a
    // hit of the public search.
    if (name == QLatin1String("public-lesson-detail") || name == QLatin1String("public-lesson-search")) {
        openPublicLessonDetail(parent, name == QLatin1String("public-lesson-search"));
        return;
    }
    if (name == QLatin1String("share-type")) {
        openShareType(parent);
        return;
    }
    if (name == QLatin1String("weixin-qr")) {
        openWeixinQr(parent);
        return;
    }
    if (addLesson) // the wait presses the page's own button once the course's record has shown it
        return;
    // Over the course main page, its create buttons are pressed, as a user would.
    const char *buttonName = name == QLatin1String("create-course")         ? "demoCreateCourseButton"
                             : name == QLatin1String("create-public-class") ? "demoCreatePublicClassButton"
                                                                           : "demoTrialClassroomButton";
    // Looks among all descendants of the parent, so the parent may be the window that contains the
    // bar. For the trial classroom on a bar from the one-argument makeBar, click returns only when
    // the dialog has been closed.
    if (auto *button = parent->findChild<QPushButton *>(QLatin1String(buttonName))) {
        button->click();
        return;
    }
    // Reached when the parent has no such button. The course wizard and the trial classroom can
    // open without one; create-public-class has no opener here, so nothing happens.
    if (name == QLatin1String("create-course"))
        openCreateCourse(parent);
    else if (name == QLatin1String("free-classroom"))
        openTrialClassroom(parent);
}

// Answers for this moment only: the result changes as the page switches tabs or shows and hides
// its button.
bool DemoCreateEntries::offersAddLesson(QWidget *window)
{
    return visibleAddLessonButton(window) != nullptr;
}

void DemoCreateEntries::openShareType(QWidget *parent)
{
    // As the lesson detail window keeps it: one chooser, its child, 10 left of and 90 above the
    // share button.
    auto *chooser = new SharedTypeWidget(parent);
    // The parent's centre takes the place of the share button. If the parent's top left is at
    // (100, 50) on the screen and it measures 800 by 600, the centre is (500, 350) and the chooser
    // goes to (490, 260).
    const QPoint button = parent->mapToGlobal(QPoint(parent->width() / 2, parent->height() / 2));
    chooser->move(button.x() - 10, button.y() - 90);
    QObject::connect(chooser, &SharedTypeWidget::typeSelected, chooser,
                     [](int type) { qCInfo(demoLog).noquote() << "demo: share type chosen:" << type; });
    chooser->show();
}

void DemoCreateEntries::openWeixinQr(QWidget *parent)
{
    auto *dialog = new NuvDialog(new WeixinSharedWidget(nullptr, sampleWebLiveUrl(), QString()),
                                 qtTrId("ID_lesson_LivePlaybackLink"), false, true, parent);
    // open returns at once, so the dialog has to live on the heap and delete itself when closed.
    // openTrialClassroom can keep its frame on the stack because it waits there.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QString DemoCreateEntries::sampleWebLiveUrl()
{
    // The web live of a lesson of the data set: the public course's first lesson to come, as its
    // detail shares it (else the first lesson to come of any course).
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    // 0 means that no lesson has been found yet.
    quint64 lessonId = 0;
    // Two passes: the first looks at public courses only, the second at every course, and runs
    // only when the first found nothing.
    for (const bool publicOnly : {true, false}) {
        for (const NuvEngine::SnapshotCoursePtr &course : courses->allCourses()) {
            if (!course || (publicOnly && course->classType != ServerProxy::ClassTypePublic))
                continue;
            for (const NuvEngine::SnapshotLessonPtr &lesson : courses->courseLessons(course->schoolId, course->courseId, true)) {
                // The test on lessonId keeps the first match while the loops run on. First is
                // meant in the engine's order, not by start time.
                if (lesson && lesson->state == NuvEngine::LessonStateNotStarted && !lessonId)
                    lessonId = lesson->lessonId;
            }
        }
        if (lessonId)
            break;
    }
    // About a hundred characters, as the web API answers for a lesson's web live.
    return NuvUtils::urlSplicing({NuvEngine::CoreEngine::instance()->getWebBase(),
                                  QStringLiteral("weblive/room?classId=%1&region=0&from=share").arg(lessonId)});
}

// Shows the first public course's lesson that fits, and returns false without opening anything
// when there is none. As a plain detail that is the first lesson of the first public course that
// has lessons; as a search hit, a course has further conditions to meet.
bool DemoCreateEntries::openPublicLessonDetail(QWidget *parent, bool asSearchHit)
{
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    for (const NuvEngine::SnapshotCoursePtr &course : courses->allCourses()) {
        if (course->classType != ServerProxy::ClassTypePublic)
            continue;
        const QVector<NuvEngine::SnapshotLessonPtr> lessons =
            courses->courseLessons(course->schoolId, course->courseId, true);
        if (lessons.isEmpty())
            continue;
        NuvEngine::SnapshotLessonPtr lesson = lessons.first();
        // The role is read from the course's first lesson and taken for the whole course, while
        // the lesson shown may be a later one. With lessons that are over, running and not
        // started, in this order, the third is picked.
        if (asSearchHit) {
            // A search finds a class to come that the user has not registered for: one of a
            // course the user is no member of.
            if (lesson->effectiveRole() != NuvEngine::LessonRoleNone)
                continue;
            const auto toCome = std::find_if(lessons.cbegin(), lessons.cend(), [](const NuvEngine::SnapshotLessonPtr &l) {
                return l && l->state == NuvEngine::LessonStateNotStarted;
            });
            // A course whose lessons have all begun is passed over and the search goes on with the
            // next course.
            if (toCome == lessons.cend())
                continue;
            lesson = *toCome;
        }
        if (!asSearchHit) {
            // As a lesson card opens it: in its own frame.
            LessonDetailDialogHelper::viewLesson(lesson, parent, 0);
            return true;
        }
        // A hit of the public-course search, built from the records the engine holds.
        NuvEngine::PublicCourseSearchResult hit;
        // Each of the three records is optional: a null result leaves that part of the hit at its
        // defaults, and the steps below still run.
        if (const NuvEngine::SchoolInfoPtr school = courses->getSchoolInfo(course->schoolId).result())
            hit.school = *school;
        if (const NuvEngine::CourseInfoPtr info = courses->courseInfo(course->courseId))
            hit.course = *info;
        if (const NuvEngine::LessonInfoPtr info = courses->getLessonInfo(lesson).result())
            hit.lesson = *info;
        // Derived from the lesson id, so the same lesson gets the same key each time: lesson 42
        // gives "PC-42".
        hit.searchKey = QStringLiteral("PC-%1").arg(lesson->lessonId);
        // The search service's record: the class opens for entry in five minutes and the user,
        // a listener who may join, has not registered yet. Registering goes to the local web
        // service; entering is the bus's signalStartupClassroom, which the host logs.
        hit.lesson.startTime = NuvEngine::CoreEngine::instance()->getServerTimeSecs() + 300;
        // The start time, state and role are set after the lesson record was copied in; set
        // earlier, the copy would overwrite the first two.
        hit.lesson.state = NuvEngine::LessonStateNotStarted;
        hit.role = NuvEngine::LessonRoleStudent129;
        // Registered before the detail opens, so the engine already holds the hit when viewLesson
        // runs.
        courses->addPublicCourseSearchResult(hit);
        LessonDetailDialogHelper::viewLesson(hit, parent);
        return true;
    }
    return false;
}

// Takes the first lesson not yet started of a public course, in the engine's order. True means
// that the window was created; it becomes visible later, when its form reports that it is built.
// False means that no lesson fitted.
bool DemoCreateEntries::openEditPublicClass(QWidget *parent)
{
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    for (const NuvEngine::SnapshotCoursePtr &course : courses->allCourses()) {
        if (course->classType != ServerProxy::ClassTypePublic)
            continue;
        for (const NuvEngine::SnapshotLessonPtr &lesson : courses->courseLessons(course->schoolId, course->courseId, true)) {
            if (!lesson || lesson->state != NuvEngine::LessonStateNotStarted)
                continue;
            NuvCustomNormalWindow *window =
                ClassCreateUtils::composeCustomNormalWindow(parent, qtTrId("ID_EditPublicCourse"));
            window->setFixedSize(PublicClassWindowSize);
            QWidget *view = PublicLessonEditDialog::createEditDialog(lesson, LessonEditNotStarted, window);
            window->setCenterWidget(view);
            // The form may finish after the window has been closed and deleted. The guard is null
            // by then, and the callback does nothing.
            const QPointer<NuvCustomNormalWindow> guard(window);
            // Shown once the form is built, as the course main page shows its add form.
            if (auto *form = qobject_cast<LMSCreatePublicClassViewNew *>(view)) {
                AsyncFuture::observe(form->getUIInitializedFuture()).subscribe(window, [guard] {
                    if (guard)
                        guard->moveToParentCenterAndShow(PublicClassWindowSize);
                });
            }
            return true;
        }
    }
    return false;
}

// Picks a lesson in one pass over the courses and opens its form, or returns false and opens
// nothing when no lesson qualifies.
bool DemoCreateEntries::openEditLesson(QWidget *parent)
{
    // The form locks a lesson's name, time and seats in its last 20 minutes before the start:
    // the earliest lesson past that window shows the whole form, else the earliest of all.
    constexpr qint64 FullEditLeadSecs = 1200;
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    // Two candidates are kept side by side. With lessons starting in 10, 30 and 90 minutes,
    // earliest is the first and chosen the second, as 1800 seconds is over 1200 and comes before
    // 5400. With only the 10 minute lesson chosen stays null, and earliest takes its place after
    // the loop.
    NuvEngine::SnapshotLessonPtr chosen;
    NuvEngine::SnapshotLessonPtr earliest;
    for (const NuvEngine::SnapshotCoursePtr &course : courses->allCourses()) {
        // The lesson form edits the lessons of an ordinary course; meetings and public classes
        // have forms of their own.
        if (!course || course->classType != ServerProxy::ClassTypeNormal)
            continue;
        for (const NuvEngine::SnapshotLessonPtr &lesson : courses->courseLessons(course->schoolId, course->courseId, true)) {
            // Only lessons the signed-in user teaches count. Meetings are excluded by the lesson's
            // own type too, since the course's type alone does not tell.
            if (!lesson || lesson->state != NuvEngine::LessonStateNotStarted
                || lesson->lessonType == ServerProxy::ClassTypeMeeting
                || lesson->effectiveRole() != NuvEngine::LessonRoleTeacher) {
                continue;
            }
            if (!earliest || lesson->startTime < earliest->startTime)
                earliest = lesson;
            // Strictly greater: a lesson exactly 1200 seconds away still counts as inside the
            // locked window.
            if (courses->secondsUntilStart(lesson) > FullEditLeadSecs
                && (!chosen || lesson->startTime < chosen->startTime)) {
                chosen = lesson;
            }
        }
    }
    if (!chosen)
        chosen = earliest;
    if (!chosen)
        return false;
    // As the lesson detail dialog opens it.
    NuvCustomNormalWindow *window = ClassCreateUtils::composeCustomNormalWindow(parent, qtTrId("ID_lesson_EditLesson"));
    window->setFixedSize(578, 720);
    showLessonFormWindow(window, createLmsEditLessonView(chosen, EnClassStatusNotStarted, window));
    return true;
}

// Returns as soon as the dialog is shown. It is freed on closing, and the wizard, its child, goes
// with it.
void DemoCreateEntries::openCreateCourse(QWidget *parent)
{
    // As the course main page: a dialog that deletes itself when closed, the wizard its centre.
    auto *dialog = new NuvCustomNormalDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitleText(qtTrId("ID_createcourse_AddCourse"));
    auto *wizard = new CreateCourseWidget(dialog, true);
    dialog->setCenterWidget(wizard, true);
    dialog->show();
}

void DemoCreateEntries::openCreateClassForm(QWidget *parent)
{
    // As the course pages open it for their first course: container, service model and view
    // model, loaded from the course's own records (teacher, class, seats), saving to the local
    // web service.
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    const QList<NuvEngine::SnapshotCoursePtr> all = courses->allCourses();
    // With no course, or a null first one, the id is 0 and the form still opens, just without a
    // course behind it.
    const quint64 courseId = all.isEmpty() || !all.first() ? 0 : all.first()->courseId;
    const quint64 schoolId = courses->schoolIdOfCourse(courseId);

    auto *dialog = new NuvCustomNormalDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitleText(qtTrId("ID_lmsCreateCourse_CreateClass"));
    // Built first because the model needs its web view. The model and view model are children of
    // the container and the container is a child of the dialog, so closing the dialog frees all of
    // them.
    auto *container = new LMSCreateClassViewNew(dialog);
    container->setFixedSize(578, 720);
    auto *model = new LMSCreateClassServiceModel(schoolId, courseId, 0, QString(), container->getWebView(), container);
    auto *viewModel = new LMSCreateClassViewModel(container, static_cast<CreateClassModel *>(model), container);
    viewModel->initByEditContext(schoolId, courseId, 0, 0, true, false, EnClassStatusNone, false, 0);
    // The model ends the dialog from inside its own signal. Deletion on close is deferred to the
    // event loop, so the model is not destroyed while it is still emitting.
    QObject::connect(model, &ServiceBase::signalViewClosed, dialog, &QDialog::close);
    dialog->setCenterWidget(container, true);
    dialog->show();
}

// Fills the view directly, with no service model or view model: the values are collected first and
// set once the view has built its controls.
void DemoCreateEntries::openOldCreateClassForm(QWidget *parent)
{
    // The values of a new class of the first course of the data set: the signed-in user
    // teaches it, the course's assistants assist.
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    const QList<NuvEngine::SnapshotCoursePtr> all = courses->allCourses();
    const QString courseName = all.isEmpty() || !all.first() ? QString() : all.first()->name;
    const quint64 uid = NuvEngine::CoreEngine::instance()->getCurrentUid();
    QString teacher;
    QStringList assistants;
    if (!all.isEmpty() && all.first()) {
        const NuvEngine::ClusterID id(all.first()->courseId, NuvEngine::ClusterTypeCourse);
        if (const NuvEngine::ClusterInfoPtr cluster = NuvEngine::ContactsEngine::instance()->getClusterInfo(id)) {
            for (const NuvEngine::ClusterMemberInfoPtr &member : cluster->vaildMmembers()) {
                if (!member)
                    continue;
                // The signed-in user is tested first, so a user who is also listed as an assistant
                // appears as the teacher only and not in both places.
                if (member->id() == uid)
                    teacher = member->nickname();
                else if (member->lessonIdentity() == NuvEngine::ClusterMemberInfo::LessonIdentityAssistant)
                    assistants << member->nickname();
            }
        }
    }
    // Covers a missing course or group, a user who is not a member, and a member without a
    // nickname. If the contacts engine does not know the user either, the teacher's name stays
    // empty.
    if (teacher.isEmpty()) {
        if (const QSharedPointer<NuvEngine::UserInfo> me = NuvEngine::ContactsEngine::instance()->getUserInfo(uid))
            teacher = me->nickname();
    }

    auto *dialog = new NuvCustomNormalDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitleText(qtTrId("ID_lmsCreateCourse_CreateClass"));
    auto *view = new LMSCreateClassView(dialog);
    dialog->setCenterWidget(view, true);
    LMSCreateClassLeftPartView *form = view->getLeftPartView();
    // The controls exist only once this future finishes, by which time the function may have
    // returned, so the texts are captured by value. The form as context cancels the callback if
    // the dialog is closed before that.
    AsyncFuture::observe(view->getUIInitializedFuture()).subscribe(form, [form, courseName, teacher, assistants] {
        const QDateTime now = NuvEngine::CoreEngine::instance()->getCurrentDateTime();
        // Tomorrow at ten, whatever the hour now: at 22:15 on 31 January it is 10:00 on 1
        // February. It always lies inside the range of today to one year ahead, which is set
        // before the start itself.
        const QDateTime start(now.date().addDays(1), QTime(10, 0));
        form->setClassName(courseName);
        form->setMinimumStartDate(now.date());
        form->setMaximumStartDate(now.date().addYears(1));
        form->setStartDateTime(start);
        form->updateDateTimeText(start, false);
        // Durations are in seconds: the range is 900 to 21600, and the default of 2700 must lie
        // within it.
        form->setDurationRange(15 * 60, 6 * 3600);
        form->setDefaultDuration(45 * 60, false, 0);
        form->setTeacherText(teacher);
        form->setAssistantNames(assistants);
        form->setOnlineClassroomChecked(true);
        form->setSeatNumList({Org::SeatDetailResponsePod(0, 0, 0, QStringLiteral("1V0")),
                              Org::SeatDetailResponsePod(6, 0, 0, QStringLiteral("1V6")),
                              Org::SeatDetailResponsePod(12, 0, 0, QStringLiteral("1V12"))});
        // Has to be one of the labels in the list just set; the visible label is then updated by a
        // call of its own.
        form->setCurrentSeatNum(QStringLiteral("1V6"));
        form->updateSeatNumLabel(QStringLiteral("1V6"), QString());
        form->setRecordClassroomChecked(true);
        form->setWebPlaybackChecked(true);
    });
    dialog->show();
}

// Differs from openCreateClassForm in how the form learns its course: from a page address, which
// both the model and the view model receive, and not from a set of edit values.
void DemoCreateEntries::openLmsCreateClass(QWidget *parent)
{
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    const QList<NuvEngine::SnapshotCoursePtr> all = courses->allCourses();
    const quint64 courseId = all.isEmpty() || !all.first() ? 0 : all.first()->courseId;
    const quint64 schoolId = courses->schoolIdOfCourse(courseId);
    // For course 42 the address ends in /client/lms/class/edit?courseId=42. Without a course the
    // id is 0.
    const QString pageUrl = QStringLiteral("%1/client/lms/class/edit?courseId=%2")
                                .arg(NuvEngine::CoreEngine::instance()->getWebBase())
                                .arg(courseId);

    auto *dialog = new NuvCustomNormalDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitleText(qtTrId("ID_lmsCreateCourse_CreateClass"));
    // As the course pages build it: container, service model, view model, all three the
    // container's.
    auto *container = new LMSCreateClassViewNew(dialog);
    container->setFixedSize(578, 720);
    auto *model = new LMSCreateClassServiceModel(schoolId, courseId, 0, pageUrl, container->getWebView(), container);
    auto *viewModel = new LMSCreateClassViewModel(container, static_cast<CreateClassModel *>(model), container);
    viewModel->initByUrl(schoolId, pageUrl);
    // An empty JSON object: the course operation data is present but has no entries.
    model->setCourseOpData(QStringLiteral("{}"));
    QObject::connect(model, &ServiceBase::signalViewClosed, dialog, &QDialog::close);
    dialog->setCenterWidget(container, true);
    dialog->show();
}

// Blocks until the user accepts or rejects, so the frame can live on the stack. The nested event
// loop keeps timers and other windows' events running meanwhile.
void DemoCreateEntries::openTrialClassroom(QWidget *parent)
{
    auto *body = new TrialClassroomCreateDialog(nullptr);
    NuvDialog frame(body, qtTrId("ID_course_FreeClassroom"), false, true, parent);
    // The body does not close its frame itself. These two connections turn its signals into the
    // dialog's result and so end exec.
    QObject::connect(body, &TrialClassroomCreateDialog::signalAccept, &frame, &QDialog::accept);
    QObject::connect(body, &TrialClassroomCreateDialog::signalReject, &frame, &QDialog::reject);
    frame.exec();
}
