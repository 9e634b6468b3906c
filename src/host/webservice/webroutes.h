#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class LocalWebService;

// The operations the client library addresses by name are form posts to
// "/api/velunar.api.php?action=<name>". Each such choice is listed once, in webroutes.cpp.
namespace WebRoutes {

QString webApiPath();               // "/api/velunar.api.php"
QStringList webApiActions();        // every listed action name, in table order

// Gives every listed action a route on the web API path that answers WebReply::ok() (a visitor's
// admission echoes the lesson's ids); the host replaces them with answers from its sample data, a
// test with the reply it wants.
void registerWebApiRoutes(LocalWebService &service);

// A student's rating of a lesson's teacher, as the service keeps it: "updateTeacherComment"
// stores {"starNum", "comment"} per SID and classId, "getTeacherComment" answers the stored one
// (unrated's data before any). Only the signed-in user's uid is served; the rating of another
// uid is neither read nor stored (errno 40301); a starNum outside 0 to 5, a comment of more than
// 1000 characters or an SID or classId that is not an id is refused (40001) and nothing of it
// kept. The latest 1000 lessons rated are kept.
void registerTeacherCommentRoutes(LocalWebService &service, quint64 signedInUid,
                                  const QJsonObject &unrated = QJsonObject());

// The lesson's courseware-and-blackboard page: the class-file share request
// (JSON {"classId", "lang"}) answers {"url": "<coursewarePagePath>?classId=<classId>"}, a
// path the client makes absolute against the web base; the page itself is served there, with the
// names that namesOf gives for its "classId" (none without it, or for a lesson it does not know).
struct CoursewareNames
{
    QString lessonName;
    QString courseName;
    bool ended = false; // the blackboard of an ended class is final
};
using CoursewareNamesLookup = std::function<CoursewareNames(const QString &classId)>;
QString shareUrlPath();             // "/classroom/app/classFile/getShareUrl"
QString coursewarePagePath();       // "/client/kejianbanshu/index.html"
void registerCoursewareRoutes(LocalWebService &service, CoursewareNamesLookup namesOf = {});

// The create and edit class forms: form posts (fields activityId, identity "1", SID, courseId and,
// for a member of the course, clusterRole and classRole) to the class record and its students
// of the learning-management service, and the url-encoded post (field SID) of a school's
// service version. Each answers WebReply::ok() until the host or a test routes it.
QString lmsClassGetPath();          // "/lms/app/activity/class/get": {"data": {<class record>}}
QString lmsClassStudentsPath();     // "/lms/app/activity/class/students": {"data": [{"studentUid"}]}
QString schoolInfosPath();          // "/coreapi/app/getSchoolInfos": {"data": {"serviceVersion"}}
// The learning-management class form saves with a form post of its class parameters (courseId,
// name, teacherUid, startTime, endTime, publishFlag, SID, login_uid, "course" as JSON text, ...;
// activityId for an update) and reads "classId" of a create's data.
QString lmsClassCreatePath();       // "/lms/app/activity/class/create": {"data": {"classId"}}
QString lmsClassUpdatePath();       // "/lms/app/activity/class/update"
void registerCreateClassRoutes(LocalWebService &service);

// Recordings: the files of a media folder under mediaPathPrefix() ("/media/"), served with byte
// ranges (MediaFolderRoute), so that a player can seek over HTTP. With a key folder, a playlist
// <folder>/<path>.m3u8 whose key <keyFolder>/<path>.key exists is protected: it is answered only
// to a request whose headers carry a token and auth that the token route granted for it (403
// with errno 40301 otherwise), with its #EXT-X-KEY pointing at the key route. Paths are compared
// in canonical form (M3u8TokenStore::canonicalPlaylist), so no other spelling of a protected
// playlist, nor a link to it, is served without its token.
QString mediaPathPrefix();
void registerMediaRoute(LocalWebService &service, const QString &folder, const QString &keyFolder = QString());

// The token of a protected stream: a url-encoded form post (fields "publicKey", the PEM text of
// a key pair made for this request, and "fileUrl", the stream's playlist path) on the service
// API base; data {"token", "auth"}, random, bound to the canonical playlist path and the public
// key (M3u8TokenStore). The fields stay in the service's request record. A playlist that refused
// names (given its canonical path, without the leading "/") is answered errno 40301, as for a
// viewer who may not watch it. The key route is registered with it.
QString m3u8TokenPath();            // "/cloudspace/api/tencent/getM3u8Token"
void registerM3u8TokenRoute(LocalWebService &service,
                            std::function<bool(const QString &fileUrl)> refused = {});
// The key of a protected playlist: a GET with the query item "fileUrl" (the playlist path) and
// the token and auth headers of a grant for that playlist; the answer is the 16-byte AES key
// encrypted to the grant's public key (NuvUtils::rsaEncrypt), never the key itself. 403
// (errno 40301) without a matching grant, 404 (40401) for a playlist without a key.
QString m3u8KeyPath();              // "/cloudspace/api/tencent/getM3u8Key"

// A course's learning-management pages on the web base: its activity list, its score pages (the
// teacher's and the student's) and its teaching plan. Each page greets the three bridges
// ("lmsWidget", "myHomework", "myExam") it reaches and shows the school and course ids that
// "lmsWidget" gives; window.lmsPage holds what it found ({"bridges", "schoolId", "courseId"}),
// window.lmsBridge the "lmsWidget" bridge, window.lmsPushes the pushes it heard and
// window.lmsKept what the bridge's signalCbKeyData told it ({"cbKeyData", "courseOpData",
// "response"}). The activity list has the buttons "New class" (id "newClass") and, with an
// activity id, "Edit class" ("editClass"): each asks the bridge's openCourseClassWindow for the
// class form at "/client/lms/class/edit?courseId=<the bridge's course>[&activityId=...]", with
// the course-operation data {"from": "activity list"}; openClassForm(query) in the page does the
// same for any further query. The notice check, a url-encoded post (fields "UID", "source") on
// the service API base, answers the given data ({"display", "content"}).
QString lmsCourseListPath();        // "/client/lms/desktop/course/list"
QString lmsScorePathPrefix();       // "/client/lms/desktop/score/" + "teacher" or "student"
QString lmsTeachPlanPath();         // "/client/lmsquarne/teach-plan/pc"
QString checkDisplayPath();         // "/zero-user-wx/public/checkDisplay"
// What each page shows below its title and buttons: markup made by the caller, whose texts it
// has escaped.
struct LmsPageBodies
{
    QString classes;       // the activity list
    QString scores;        // the teacher's score page
    QString studentScores; // the student's own scores
    QString plan;          // the teaching plan
};
void registerLmsPageRoutes(LocalWebService &service, const QJsonObject &checkDisplayData,
                           quint64 editActivityId = 0, const LmsPageBodies &bodies = LmsPageBodies());

} // namespace WebRoutes
