/*
 * Turns a lesson and the user's role in it into the address of a web page, and prepares a window
 * that loads it. The query values are worked out first; then the bridges are created on the
 * window's web view and registered by name, and the load comes last, when every name is in place.
 * All bridges share one web view, but three LMS names get instances of their own.
 */
#include "lmslessondetailwindow.h"

#include "NuvCommon/classroomclouddiskbridge.h"
#include "NuvCommon/clouddiskbridge.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"

#include <QJsonObject>
#include <QPointer>

using namespace NuvEngine;

namespace {

// Both values are text because they go straight into the query. isTeacher is also "true" for a
// manager role, so it does not mean the role is "teacher".
struct PageRole
{
    QString role;
    QString isTeacher;
};

// Least privilege: a code the page does not know, or a role marked invalid, is a student's.
PageRole pageRole(const SnapshotLesson &lesson)
{
    PageRole result{QStringLiteral("student"), QStringLiteral("false")};
    if (!lesson.roleInvalid) {
        if (isTeachingRole(lesson.role))
            result = {QStringLiteral("teacher"), QStringLiteral("true")};
        else if (isManagerRole(lesson.role))
            result = {QStringLiteral("manager"), QStringLiteral("true")};
    }
    // Applied after the lesson role and even when that role is invalid. It replaces the role
    // alone: a student who manages the course is sent as role=manager with isTeacher=false. With
    // no course info the lesson role stands.
    const CourseInfoPtr course = CourseEngine::instance()->courseInfo(lesson.courseId);
    if (course && course->isManager)
        result.role = QStringLiteral("manager");
    return result;
}

// Folds the lesson state into three values: state 2 gives 1, state 4 gives 2, and a state not
// listed gives 0.
int processFlag(int state)
{
    switch (state) {
    case 2: return 1;
    case 3:
    case 4:
    case 5: return 2;
    default: return 0;
    }
}

LMSBridge *makeLmsBridge(const SnapshotLesson &lesson, LMSWebWindow *window)
{
    return new LMSBridge(QString::number(lesson.schoolId), QString::number(lesson.courseId), window->webView(),
                         window, false, nullptr);
}

} // namespace

QString lmsLessonDetailUrl(const SnapshotLesson &lesson)
{
    const PageRole role = pageRole(lesson);
    // One arg() call fills the distinct placeholders in ascending order, so the gap at %4 shifts
    // nothing: %5 takes the fourth value, isTeacher, and %7 the sixth, the web base.
    return QStringLiteral("%7/client/lms/desktop/classroom/detail?courseId=%1&role=%2&processFlag=%3&lmsOpenFrom=2"
                          "&isTeacher=%5&bizId=%6")
        .arg(QString::number(lesson.courseId), role.role, QString::number(processFlag(lesson.state)), role.isTeacher,
             QString::number(lesson.lessonId), CoreEngine::instance()->getWebBase());
}

LMSWebWindow *showLmsLessonDetailWindow(const QSharedPointer<SnapshotLesson> &lesson, QWidget *parent)
{
    Q_UNUSED(parent)
    if (!lesson)
        return nullptr;
    // Deleted when closed: one window per opening, never kept.
    auto *window = new LMSWebWindow(LMSWebWindow::EnThemeLight, nullptr, false, true);
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QString address = lmsLessonDetailUrl(*lesson);

    LMSBridge *mainBridge = makeLmsBridge(*lesson, window);
    mainBridge->setIsLMSWidget(true);
    QObject::connect(mainBridge, &LMSBridge::signalLoadConfigRecevied, window, &LMSWebWindow::signalLoadConfigReceived);
    window->setIsInClassroom(false);
    window->addWebBridge(mainBridge, QStringLiteral("lmsWidget"));
    QObject::connect(mainBridge, &LMSBridge::signalLoadingStateChange, window, &LMSWebWindow::onLoadingStateChange);

    auto *cloudDisk = new CloudDiskBridge(window->webView(), WebSubWindowBridge::EnFromCourseWindow, window);
    auto *classroomCloudDisk =
        new ClassroomCloudDiskBridge(window->webView(), WebSubWindowBridge::EnFromClassroomWindow, window);
    // The bridges store these callbacks, so they hold a guarded pointer that turns null once the
    // window is destroyed; a raw pointer would dangle.
    const QPointer<LMSWebWindow> guard(window);
    for (WebSubWindowBridge *bridge : {static_cast<WebSubWindowBridge *>(cloudDisk),
                                       static_cast<WebSubWindowBridge *>(classroomCloudDisk)}) {
        bridge->setCloseWindwoFunc([guard] {
            if (guard)
                guard->closeWindow();
        });
        bridge->setSetCbKeyDataFunc([guard](const QString &data) {
            if (guard)
                guard->setCbKeyData(data, QString());
        });
    }
    window->addWebBridge(cloudDisk, QStringLiteral("cloudDisk"));

    window->addWebBridge(makeLmsBridge(*lesson, window), QStringLiteral("myHomework"));
    // A separate instance, since the exam flag belongs to the bridge object and would otherwise
    // apply to the homework or group name too.
    LMSBridge *exam = makeLmsBridge(*lesson, window);
    exam->setIsMyExam(true);
    window->addWebBridge(exam, QStringLiteral("myExam"));
    window->addWebBridge(makeLmsBridge(*lesson, window), QStringLiteral("group"));

    window->changeToFloatWindow(QJsonObject{{QStringLiteral("size"), QStringLiteral("1062*700")}});
    // The page also reaches the main bridge as "myCourse"; names already taken keep their first bridge.
    for (const char *name : {"lmsWidget", "myHomework", "myExam", "myCourse", "group", "cloudDisk"})
        window->addWebBridge(mainBridge, QString::fromLatin1(name));

    window->loadUrl(address);
    window->setMinimumSize(800, 600);
    return window;
}
