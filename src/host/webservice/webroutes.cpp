#include "webroutes.h"

#include "coursewarepage.h"
#include "localwebservice.h"
#include "m3u8tokenstore.h"
#include "mediafolderroute.h"

#include "NuvUtils/rsacipher.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace WebRoutes {

namespace {

// One line per action of the web API path: add an action here when an operation starts to use it.
const char *const kWebApiActions[] = {
    "addCourse",            // creates a course
    // addCourseClass and editCourseClass: form fields SID, clientCourseId, classJson (plus isNew
    // "1" and statistics for an add). classJson is one object with every field of the class record
    // under its own name, change flags included, and "classId" ("0" for an add); ids are decimal
    // strings (classId, teacherUid, assistantUids), times exact integers.
    "addCourseClass",       // adds a lesson to a course
    // addClassStudent: form fields SID, courseId, classId (decimal texts) and studentJson (a JSON
    // array text of {"uid" (a decimal text), "nickname", "account"}).
    "addClassStudent",      // registers students for a lesson
    // addClassVisitor: form fields SID, courseId, classId (decimal texts) and visitor (the
    // visitor's text); data {"SID", "courseId", "classId"} echoes the lesson.
    "addClassVisitor",      // admits a visitor to a lesson
    // addMeetingClassStudent: form fields SID, courseId, classId (decimal texts) and members (a
    // JSON array text of {"uid" (a decimal text), "account", "nickname"}); data is the array of
    // the members refused.
    "addMeetingClassStudent", // registers members for a meeting
    // createFreeMeeting: form fields SID (of getFreeMeetingSetting's reply), members (a JSON array
    // text of {"uid", "account", "nickname"} objects, the user first) and roomName.
    "createFreeMeeting",    // starts a free trial classroom
    // createPublicClass: form fields SID (the user's id, or the school's for a school assistant),
    // clientCourseId ("0"), content, classJson (as for addCourseClass) and coverUrl (a preset
    // cover's address, or empty); a picture from disk comes as the PNG file part "cover" of a
    // multipart body. data {"schoolId", "courseId", "lessonId" (decimal texts), "className",
    // "lessonLength", "startTime"}.
    "createPublicClass",    // creates a public class
    // delClassStudent: form fields SID, courseId, classId (decimal texts) and uids (a JSON array
    // text of decimal uid texts); errors only.
    "delClassStudent",      // takes members out of a lesson
    // delCourseClass: form fields SID, courseId and classId (decimal texts).
    "delCourseClass",       // deletes a lesson of a course
    "editCourseClass",      // changes a lesson of a course
    // editPublicClass: form fields SID, clientCourseId, clientClassId, content, classJson and
    // coverUrl, the cover part as for createPublicClass. editPublicClassPlayback: SID,
    // clientCourseId, clientClassId and classJson (only the recording options and assistants; a
    // meeting's names liveEnabled, recordWindowEnabled and playbackEnabled alone, without classId).
    "editPublicClass",      // changes a public class that has not started
    "editPublicClassPlayback", // changes the options of a public class in progress or ended
    // getCourseStudentNum: form fields SID and courseId (decimal texts); data {"num"} as a
    // decimal text.
    "getCourseStudentNum",  // the number of students of a course
    "getFreeMeetingSetting", // the rules of the free trial classroom (form field uid)
    "getLessonRecordInfo",  // the recording record of a lesson
    // getMySchoolList: form field uid; data [{"SID", "name", "secondText", "firstNumber",
    // "secondNumber", "thirdNumber"}], ids as decimal texts.
    "getMySchoolList",      // the signed-in user's schools
    "getPlaybackData",      // watch progress of the classes of a course
    "getPlaybackDataByUid", // watch progress of chosen classes of the signed-in user
    // getSchoolSetting: form field SID; data {"schoolProperty", "maxSeatNum", "maxMeetingNum",
    // "schoolPrice": {"1v1".."1v15", "hd_charge", "fhd_charge", "dc_charge"}}, numbers as texts.
    "getSchoolSetting",     // a school's setting for meetings
    // getSchoolAuthInfo: form field SID; data {"SID", "status", "service_state"} as texts.
    "getSchoolAuthInfo",    // the authorisation (service state) of a school
    // getStudentComment: form fields SID and classId (decimal texts); data keyed by the student's
    // uid in decimal, each {"starNum": "n", "awardNum": "n", "comment": "..."}.
    "getStudentComment",    // the saved evaluations of a lesson's students
    // getTeacherComment: form fields SID, classId and uid (decimal texts); data {"starNum": "n",
    // "comment": "..."}, or {} before the first rating. See registerTeacherCommentRoutes.
    "getTeacherComment",    // a student's own rating of a lesson's teacher
    // getTopFolderId: form field SID; data {"topFolderId"} as a decimal text.
    "getTopFolderId",       // the cloud-disk top folder of a school
    "getWebcastUrl",        // the webcast address of a lesson
    "recordPlaybackData",   // reports how far a playback was watched
    // updateStudentComment: form fields SID, classId (decimal texts) and studentInfo (a JSON array
    // text of {"studentUid", "awardNum", "starNum", "comment"}); errors only.
    "updateStudentComment", // releases the evaluations of a lesson's students
    // updateTeacherComment: form fields SID, classId, uid, starNum (decimal texts) and comment;
    // errors only.
    "updateTeacherComment", // saves a student's rating of a lesson's teacher
};

// The errors of the rating routes.
constexpr int kNotSignedInUser = 40301;
constexpr int kBadField = 40001;
// A rating's comment, as the rating form allows it; and the lessons whose ratings are kept
// (the oldest saved goes first).
constexpr int kMaxCommentLength = 1000;
constexpr int kMaxKeptRatings = 1000;

// Routes outside the action table, on paths of their own:
// - /classroom/app/class/getWebLiveUrl: a JSON post {"classId": <lesson id, an exact integer>,
//   "region": 0} on the web API base; data {"url"} is the lesson's web-live address.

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
    // An admission names the lesson it was for, as the service does.
    service.setRouteHandler(webApiPath(), QStringLiteral("addClassVisitor"), [](const WebRequestRecord &request) {
        QJsonObject echo;
        for (const char *key : {"SID", "courseId", "classId"})
            echo.insert(QLatin1String(key), request.fields.value(QLatin1String(key)));
        return WebReply::ok(echo);
    });
}

void registerTeacherCommentRoutes(LocalWebService &service, quint64 signedInUid, const QJsonObject &unrated)
{
    using Lesson = std::pair<QString, QString>;
    struct Ratings
    {
        std::map<Lesson, QJsonObject> byLesson;
        std::deque<Lesson> saveOrder;   // each lesson once, the latest saved last
    };
    auto ratings = std::make_shared<Ratings>();
    const QString signedIn = QString::number(signedInUid);
    const auto lessonOf = [](const WebRequestRecord &request) {
        return std::make_pair(request.fields.value(QStringLiteral("SID")),
                              request.fields.value(QStringLiteral("classId")));
    };
    const auto refused = [signedIn](const WebRequestRecord &request) {
        return request.fields.value(QStringLiteral("uid")) != signedIn;
    };
    service.setRouteHandler(webApiPath(), QStringLiteral("getTeacherComment"),
                            [ratings, unrated, lessonOf, refused](const WebRequestRecord &request) {
                                if (refused(request))
                                    return WebReply::error(kNotSignedInUser, QStringLiteral("not the signed-in user"));
                                const auto found = ratings->byLesson.find(lessonOf(request));
                                return WebReply::ok(found != ratings->byLesson.end() ? found->second : unrated);
                            });
    service.setRouteHandler(webApiPath(), QStringLiteral("updateTeacherComment"),
                            [ratings, lessonOf, refused](const WebRequestRecord &request) {
                                if (refused(request))
                                    return WebReply::error(kNotSignedInUser, QStringLiteral("not the signed-in user"));
                                bool number = false;
                                const int stars = request.fields.value(QStringLiteral("starNum")).toInt(&number);
                                if (!number || stars < 0 || stars > 5)
                                    return WebReply::error(kBadField, QStringLiteral("starNum must be 0 to 5"));
                                const Lesson lesson = lessonOf(request);
                                bool schoolId = false;
                                bool lessonId = false;
                                lesson.first.toULongLong(&schoolId);
                                lesson.second.toULongLong(&lessonId);
                                if (!schoolId || !lessonId)
                                    return WebReply::error(kBadField, QStringLiteral("SID and classId must be ids"));
                                const QString comment = request.fields.value(QStringLiteral("comment"));
                                if (comment.size() > kMaxCommentLength)
                                    return WebReply::error(kBadField,
                                                           QStringLiteral("comment is longer than %1 characters")
                                                               .arg(kMaxCommentLength));
                                auto &order = ratings->saveOrder;
                                if (ratings->byLesson.count(lesson))
                                    order.erase(std::find(order.begin(), order.end(), lesson));
                                order.push_back(lesson);
                                ratings->byLesson[lesson] = QJsonObject{
                                    {QStringLiteral("starNum"), QString::number(stars)},
                                    {QStringLiteral("comment"), comment},
                                };
                                while (int(order.size()) > kMaxKeptRatings) {
                                    ratings->byLesson.erase(order.front());
                                    order.pop_front();
                                }
                                return WebReply::ok();
                            });
}

QString shareUrlPath()
{
    return QStringLiteral("/classroom/app/classFile/getShareUrl");
}

QString coursewarePagePath()
{
    return QStringLiteral("/client/kejianbanshu/index.html");
}

void registerCoursewareRoutes(LocalWebService &service, CoursewareNamesLookup namesOf)
{
    service.setRouteHandler(shareUrlPath(), QString(), [](const WebRequestRecord &request) {
        const QString classId = request.json.object().value(QStringLiteral("classId")).toString();
        if (classId.isEmpty())
            return WebReply::error(2, QStringLiteral("classId is missing"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("classId"), classId);
        return WebReply::ok(QJsonObject{
            {QStringLiteral("url"), coursewarePagePath() + QLatin1Char('?') + query.toString(QUrl::FullyEncoded)}});
    });
    service.setRouteHandler(coursewarePagePath(), QString(), [namesOf](const WebRequestRecord &request) {
        const CoursewareNames names =
            namesOf ? namesOf(request.query.queryItemValue(QStringLiteral("classId"))) : CoursewareNames();
        return WebReply::raw(CoursewarePage::html(names.lessonName, names.courseName, names.ended), 200,
                             "text/html; charset=utf-8");
    });
}

namespace {

// The page greets every bridge it is given and keeps what lmsWidget tells it. %2 holds the
// buttons of the activity list (empty on the other pages).
// In the module's look: its font, its green, white cards with light rules, outlined green
// buttons. The ids the bridge gives are kept for scripts, not shown.
const char kLmsPageHtml[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>%1</title>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<style>body{font-family:"DejaVu Sans",sans-serif;margin:24px 32px;color:#333333;background:#ffffff;font-size:14px}
h1{font-size:20px;color:#009265;margin:0 0 12px 0}h2{font-size:15px;margin:20px 0 8px 0}
p{color:#555555;font-size:13px}#ids{display:none}
table{border-collapse:collapse;width:100%;font-size:13px}th{text-align:left;color:#999999;font-weight:normal}
th,td{padding:8px 16px 8px 0;border-bottom:1px solid #ebebeb}.ended{color:#999999}.on{color:#009265}
.stars{color:#ffb400}
button{font-family:inherit;font-size:14px;color:#009265;background:#ffffff;border:1px solid #009265;
border-radius:4px;height:32px;padding:0 16px;margin-right:12px;cursor:pointer}
button:hover{background:#199c74;border-color:#199c74;color:#ffffff}</style></head>
<body><h1>%1</h1><p id="ids">-</p>%2%3<script>
window.lmsPage = {bridges: [], schoolId: '', courseId: ''};
window.lmsPushes = [];
window.lmsKept = [];
if (typeof qt !== 'undefined' && qt.webChannelTransport) {
  new QWebChannel(qt.webChannelTransport, function (channel) {
    var names = ['lmsWidget', 'myHomework', 'myExam'];
    for (var i = 0; i < names.length; ++i)
      if (channel.objects[names[i]]) window.lmsPage.bridges.push(names[i]);
    var main = channel.objects.lmsWidget;
    if (!main) return;
    window.lmsBridge = main;
    main.signalMessagePush.connect(function (text, notify, replay) {
      window.lmsPushes.push({text: text, notify: notify, replay: replay});
    });
    main.signalCbKeyData.connect(function (cbKey, cbKeyData, expand, courseOpData, response) {
      window.lmsKept.push({cbKeyData: cbKeyData, courseOpData: courseOpData, response: response});
    });
    main.getSchoolId(function (school) {
      main.getCourseId(function (course) {
        window.lmsPage.schoolId = school;
        window.lmsPage.courseId = course;
        document.getElementById('ids').textContent = 'school ' + school + ', course ' + course;
      });
    });
  });
}
// The class form of the client: a new class of the course, or the class of an activity.
function openClassForm(query) {
  if (!window.lmsBridge) return;
  var url = location.origin + '/client/lms/class/edit?courseId=' + window.lmsPage.courseId + query;
  window.lmsBridge.openCourseClassWindow(JSON.stringify({url: url}), JSON.stringify({from: 'activity list'}));
}
</script></body></html>)";

const char kLmsClassButtonsHtml[] = R"html(<p><button id="newClass" onclick="openClassForm('')">New class</button>%1</p>)html";
const char kLmsEditClassButtonHtml[] =
    R"html(<button id="editClass" onclick="openClassForm('&amp;activityId=%1&amp;processFlag=0&amp;publishFlag=1')">Edit class</button>)html";

WebReply lmsPage(const QString &title, const QString &buttons = QString(), const QString &body = QString())
{
    return WebReply::raw(QString::fromUtf8(kLmsPageHtml).arg(title.toHtmlEscaped(), buttons, body).toUtf8(), 200,
                         "text/html; charset=utf-8");
}

QString lmsClassButtons(quint64 editActivityId)
{
    const QString edit =
        editActivityId ? QString::fromUtf8(kLmsEditClassButtonHtml).arg(editActivityId) : QString();
    return QString::fromUtf8(kLmsClassButtonsHtml).arg(edit);
}

} // namespace

QString lmsCourseListPath()
{
    return QStringLiteral("/client/lms/desktop/course/list");
}

QString lmsScorePathPrefix()
{
    return QStringLiteral("/client/lms/desktop/score/");
}

QString lmsTeachPlanPath()
{
    return QStringLiteral("/client/lmsquarne/teach-plan/pc");
}

QString checkDisplayPath()
{
    return QStringLiteral("/zero-user-wx/public/checkDisplay");
}

void registerLmsPageRoutes(LocalWebService &service, const QJsonObject &checkDisplayData, quint64 editActivityId,
                           const LmsPageBodies &bodies)
{
    service.setRoute(lmsCourseListPath(), QString(),
                     lmsPage(QStringLiteral("Course activities"), lmsClassButtons(editActivityId), bodies.classes));
    service.setRoute(lmsScorePathPrefix() + QLatin1String("teacher"), QString(),
                     lmsPage(QStringLiteral("Scores"), QString(), bodies.scores));
    service.setRoute(lmsScorePathPrefix() + QLatin1String("student"), QString(),
                     lmsPage(QStringLiteral("My scores"), QString(), bodies.studentScores));
    service.setRoute(lmsTeachPlanPath(), QString(), lmsPage(QStringLiteral("Teaching plan"), QString(), bodies.plan));
    service.setRoute(checkDisplayPath(), QString(), WebReply::ok(checkDisplayData));
}

QString lmsClassGetPath()
{
    return QStringLiteral("/lms/app/activity/class/get");
}

QString lmsClassStudentsPath()
{
    return QStringLiteral("/lms/app/activity/class/students");
}

QString schoolInfosPath()
{
    return QStringLiteral("/coreapi/app/getSchoolInfos");
}

QString lmsClassCreatePath()
{
    return QStringLiteral("/lms/app/activity/class/create");
}

QString lmsClassUpdatePath()
{
    return QStringLiteral("/lms/app/activity/class/update");
}

void registerCreateClassRoutes(LocalWebService &service)
{
    for (const QString &path :
         {lmsClassGetPath(), lmsClassStudentsPath(), schoolInfosPath(), lmsClassCreatePath(), lmsClassUpdatePath()})
        service.setRoute(path, QString(), WebReply::ok());
}

QString mediaPathPrefix()
{
    return QStringLiteral("/media/");
}

namespace {

constexpr int kTokenRefused = 40301;
constexpr int kNoSuchKey = 40401;
constexpr int kBadRequest = 40001;
// A playlist larger than this is not one the service cut.
constexpr qint64 kMaxPlaylistBytes = 1024 * 1024;

WebReply refusedToken()
{
    WebReply reply = WebReply::error(kTokenRefused, QStringLiteral("A valid token for this recording is needed."));
    reply.status = 403;
    return reply;
}

// The protected playlist as a granted client gets it: its keys at the key route.
WebReply protectedPlaylist(const QString &file, const QString &playlist)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxPlaylistBytes)
        return WebReply::raw("no such media file", 404, "text/plain; charset=utf-8");
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("fileUrl"), QString::fromLatin1(QUrl::toPercentEncoding(playlist.mid(1), "/")));
    const QByteArray keyUri = (m3u8KeyPath() + QLatin1Char('?') + query.toString(QUrl::FullyEncoded)).toUtf8();
    static const QRegularExpression uri(QStringLiteral("URI=\"[^\"]*\""));
    QByteArray text;
    for (const QByteArray &line : in.readAll().split('\n')) {
        QString kept = QString::fromUtf8(line);
        if (kept.startsWith(QLatin1String("#EXT-X-KEY:")) && !kept.contains(QLatin1String("METHOD=NONE")))
            kept.replace(uri, QStringLiteral("URI=\"%1\"").arg(QString::fromUtf8(keyUri)));
        text += kept.toUtf8() + '\n';
    }
    text.chop(1);
    return WebReply::raw(text, 200, "application/vnd.apple.mpegurl").withHeaders("Cache-Control: no-store\r\n");
}

} // namespace

void registerMediaRoute(LocalWebService &service, const QString &folder, const QString &keyFolder)
{
    const MediaFolderRoute route(mediaPathPrefix(), folder);
    M3u8TokenStore &tokens = M3u8TokenStore::of(service);
    tokens.setMediaFolder(mediaPathPrefix(), folder, keyFolder);
    const QPointer<M3u8TokenStore> store(&tokens);
    service.setPrefixRouteHandler(mediaPathPrefix(), [route, store](const WebRequestRecord &request) {
        const QString playlist = store ? store->canonicalPlaylist(request.path) : QString();
        if (!store || store->keyOf(playlist).isEmpty())
            return route.answer(request);
        const std::optional<M3u8TokenStore::Grant> grant = store->grantOf(request);
        if (!grant || grant->playlist != playlist)
            return refusedToken();
        return protectedPlaylist(store->mediaFileOf(playlist), playlist);
    });
}

QString m3u8TokenPath()
{
    return QStringLiteral("/cloudspace/api/tencent/getM3u8Token");
}

QString m3u8KeyPath()
{
    return QStringLiteral("/cloudspace/api/tencent/getM3u8Key");
}

void registerM3u8TokenRoute(LocalWebService &service, std::function<bool(const QString &fileUrl)> refused)
{
    const QPointer<M3u8TokenStore> store(&M3u8TokenStore::of(service));
    service.setRouteHandler(m3u8TokenPath(), QString(), [store, refused](const WebRequestRecord &request) {
        const QString fileUrl = request.fields.value(QStringLiteral("fileUrl"));
        const QByteArray publicKey = request.fields.value(QStringLiteral("publicKey")).toUtf8();
        if (publicKey.isEmpty() || fileUrl.isEmpty())
            return WebReply::error(kBadRequest, QStringLiteral("publicKey and fileUrl are required"));
        // Every spelling of a playlist is that playlist: refusals and grants go by its canonical path.
        const QString playlist = store ? store->canonicalPlaylist(fileUrl) : QString();
        if (playlist.isEmpty())
            return WebReply::error(kBadRequest, QStringLiteral("fileUrl is not a playlist path"));
        if (refused && refused(playlist.mid(1)))
            return WebReply::error(kTokenRefused, QStringLiteral("This recording may not be watched any more."));
        const M3u8TokenStore::Grant grant = store->grant(playlist, publicKey);
        return WebReply::ok(QJsonObject{
            {QStringLiteral("token"), grant.token},
            {QStringLiteral("auth"), grant.auth},
        });
    });
    service.setRouteHandler(m3u8KeyPath(), QString(), [store](const WebRequestRecord &request) {
        const std::optional<M3u8TokenStore::Grant> grant = store ? store->grantOf(request) : std::nullopt;
        const QString playlist =
            store ? store->canonicalPlaylist(request.query.queryItemValue(QStringLiteral("fileUrl"), QUrl::FullyDecoded))
                  : QString();
        if (!grant || playlist.isEmpty() || grant->playlist != playlist)
            return refusedToken();
        const QByteArray key = store->keyOf(playlist);
        if (key.isEmpty()) {
            WebReply reply = WebReply::error(kNoSuchKey, QStringLiteral("This recording has no key."));
            reply.status = 404;
            return reply;
        }
        const QByteArray sealed = NuvUtils::rsaEncrypt(grant->publicKey, key);
        if (sealed.isEmpty()) {
            WebReply reply = WebReply::error(kBadRequest, QStringLiteral("The token's public key is not an RSA key."));
            reply.status = 400;
            return reply;
        }
        return WebReply::raw(sealed, 200, "application/octet-stream").withHeaders("Cache-Control: no-store\r\n");
    });
}

} // namespace WebRoutes
