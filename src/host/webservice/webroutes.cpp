#include "webroutes.h"

#include "localwebservice.h"

namespace WebRoutes {

namespace {

// One line per action of the web API path: add an action here when an operation starts to use it.
const char *const kWebApiActions[] = {
    "addCourse",            // creates a course
    "addCourseClass",       // adds a lesson to a course
    "editCourseClass",      // changes a lesson of a course
    "getLessonRecordInfo",  // the recording record of a lesson
    "getPlaybackData",      // watch progress of the classes of a course
    "getPlaybackDataByUid", // watch progress of chosen classes of the signed-in user
    "getWebcastUrl",        // the webcast address of a lesson
    "recordPlaybackData",   // reports how far a playback was watched
};

} // namespace

QString webApiPath()
{
    return QStringLiteral("/api/velunar.api.php");
}

QStringList webApiActions()
{
    QStringList actions;
    for (const char *action : kWebApiActions)
        actions.append(QString::fromLatin1(action));
    return actions;
}

void registerWebApiRoutes(LocalWebService &service)
{
    for (const QString &action : webApiActions())
        service.setRoute(webApiPath(), action, WebReply::ok());
}

} // namespace WebRoutes
