/*
 * Loads one sample data set into the client's engine singletons and into a local web service, so
 * that the client can run against made-up schools, courses and lessons. prepareHost is the whole
 * path: it registers the web routes, points the core engine's base addresses at the service, then
 * fills the engines for the signed-in user. Two sides share the data set: the engines hold the
 * initial state, while the route handlers answer requests and queue later changes to the course
 * engine on the event loop. Handlers outlive the calls that install them, so they hold copies or
 * shared pointers, not references into the data set. The order matters because some links are
 * built from the web base at filling time.
 */
#include "sampledatafiller.h"

#include "sampledatapod.h"

#include "NuvCommonEngine/clusterinfo.h"
#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessonevaluateinfo.h"
#include "webservice/localwebservice.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCommonEngine/userinfo.h"
#include "NuvUtils/nuvsettings.h"
#include "webservice/webreply.h"
#include "webservice/webroutes.h"

#include <QDateTime>
#include <QDir>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include <memory>

namespace {

using NuvEngine::ClusterID;
using NuvEngine::ClusterMemberInfo;

// Starts from a reset core engine, then sets the user and the school list. The other fill
// functions read the core engine or write to it, so this one has to run before them.
void fillCoreEngine(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    core->reset();
    NuvEngine::CurrentUserPod user;
    user.uid = signedIn.uid;
    user.account = signedIn.account;
    user.nickname = signedIn.nickname;
    user.displayName = signedIn.nickname;
    core->setCurrentUser(user);
    QVector<NuvEngine::UserSchoolPod> schools;
    // The temporary vector puts the main school ahead of the others, so one loop builds the list
    // with data.school at index 0.
    for (const SampleSchoolPod &sample : QVector<SampleSchoolPod>{data.school} + data.otherSchools) {
        NuvEngine::UserSchoolPod school;
        school.schoolId = sample.schoolId;
        school.name = sample.name;
        schools.append(school);
    }
    core->setSchoolList(schools);
}

// A round picture with the user's initial, in a colour of the user's own.
QPixmap avatarOf(quint64 uid, const QString &nickname)
{
    static const QColor colours[] = {QColor(0x4c, 0x8b, 0xf5), QColor(0x3a, 0xb0, 0x7d), QColor(0xf0, 0x8c, 0x3a),
                                     QColor(0xa0, 0x6c, 0xd5), QColor(0xe0, 0x5a, 0x6b), QColor(0x2f, 0xa7, 0xb8)};
    // A new pixmap has undefined contents. Without the transparent fill, the corners outside the
    // circle would show whatever was in memory.
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour depends on the uid alone, so a user keeps it from run to run. With six colours,
    // uid 1000003 leaves remainder 1 and gets the second one. The divisor is computed from the
    // array, so adding a colour needs no other change, though it shifts existing users to new
    // colours.
    painter.setBrush(colours[uid % (sizeof(colours) / sizeof(colours[0]))]);
    painter.drawEllipse(picture.rect());
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // An empty nickname yields an empty string here, which leaves a plain coloured disc.
    painter.drawText(picture.rect(), Qt::AlignCenter, nickname.left(1).toUpper());
    return picture;
}

// Every user and course member of the data set gets a picture of their own.
void fillAvatars(const SampleDataPod &data)
{
    AvatarManager *avatars = AvatarManager::instance();
    avatars->reset();
    // Uids that already have a picture. A person can be a user and also a member of several
    // courses; the first nickname met decides the initial, and later ones are skipped.
    QSet<quint64> done;
    const auto give = [avatars, &done](quint64 uid, const QString &nickname) {
        if (done.contains(uid))
            return;
        done.insert(uid);
        avatars->setUserAvatar(uid, avatarOf(uid, nickname));
    };
    // Users go first, so where a course gives somebody a different nickname, the initial comes
    // from the user record.
    for (const SampleUserPod &user : data.users)
        give(user.uid, user.nickname);
    for (const SampleCoursePod &course : data.courses) {
        for (const SampleMemberPod &member : course.members)
            give(member.uid, member.nickname);
    }
}

// Adds the data set's users first, then each course as a cluster with its members. The order lets
// the member loop ask the engine who is already known and add just the people who appear in
// courses alone.
void fillContactsEngine(const SampleDataPod &data)
{
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    contacts->reset();
    for (const SampleUserPod &u : data.users)
        contacts->addUser(NuvEngine::UserInfoPtr::create(u.uid, u.nickname, u.telephone));

    for (const SampleCoursePod &course : data.courses) {
        // The cluster carries the course's own id, paired with the course type. The late nicknames
        // below are addressed by this same id.
        const ClusterID id(course.courseId, NuvEngine::ClusterTypeCourse);
        auto cluster = NuvEngine::ClusterInfoPtr::create(id, course.name, course.ownerUid);
        cluster->setHasCourseAttr(true);
        cluster->setTeacherCanAddLesson(true);
        // The sample's identity numbers are cast straight to the engine's enums, without a range
        // check, so the data set has to use the enum's values.
        for (const SampleMemberPod &m : course.members) {
            // A nickname the engine must fetch starts out unknown.
            cluster->addMember(NuvEngine::ClusterMemberInfoPtr::create(
                m.uid, m.nicknameLater ? QString() : m.nickname,
                static_cast<ClusterMemberInfo::Identity>(m.identity),
                static_cast<ClusterMemberInfo::LessonIdentity>(m.lessonIdentity)));
            // The contact is added with the full nickname even when the cluster member was given
            // an empty one: the delay applies to the member record, not to the contact.
            if (!contacts->getUserInfo(m.uid))
                contacts->addUser(NuvEngine::UserInfoPtr::create(m.uid, m.nickname));
        }
        contacts->addCluster(cluster);
        // A second pass over the members, because the late nickname is set through the engine by
        // cluster id, and the engine has the cluster only after addCluster.
        for (const SampleMemberPod &m : course.members) {
            if (m.nicknameLater)
                contacts->setMemberNicknameLater(id, m.uid, m.nickname);
        }
    }
}

// The school the public-class form proposes, as the form itself would have remembered it; a
// choice the user made since stays.
void fillRememberedSchool(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    // The setting's key has to stay exactly as it is, since it is also the key checked for an
    // earlier choice.
    const QString key = QStringLiteral("PublicLessonAndCreateCourseLastSelectSchool");
    NuvSettings *settings = NuvSettings::instance(QString());
    // Id 0 means the data set proposes no school. A stored value that is not empty counts as a
    // choice already made, including the one written here on an earlier run.
    if (data.rememberedSchoolId == 0 || !settings->getSetting(key, QVariant()).toString().isEmpty())
        return;
    // The user's own uid leads the list and stands for the personal space, next to the real school
    // ids. User 7 with main school 100 and another school 200 gives "7,100,200".
    QStringList offered{QString::number(signedIn.uid), QString::number(data.school.schoolId)};
    for (const SampleSchoolPod &school : data.otherSchools)
        offered.append(QString::number(school.schoolId));
    // The ids are written as strings because a JSON number read as a double keeps integers exactly
    // only up to 2^53, and a quint64 id can be larger.
    const QJsonObject record{
        {QStringLiteral("uid"), QString::number(signedIn.uid)},
        {QStringLiteral("schoolId"), QString::number(data.rememberedSchoolId)},
        {QStringLiteral("editTime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
        {QStringLiteral("schoolIds"), offered.join(QLatin1Char(','))},
    };
    // The setting holds JSON text, not a structured value: an array with this single record, in
    // compact form.
    settings->setSetting(key, QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
}

// The school id under which settings of the user's personal space are held, next to a second entry
// under the user's uid.
constexpr quint64 PersonalSpaceId = 0;

// Clears the settings manager, then adds one entry for each school of the data set and two for the
// personal space. The reset keeps settings of an earlier data set from staying behind.
void fillSchoolSettings(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    settings->reset();
    settings->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(data.school.schoolId, data.school.settings));
    for (const SampleSchoolPod &school : data.otherSchools)
        settings->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(school.schoolId, school.settings));
    // The user's own space (id 0), where a course created outside a school goes: the service's
    // defaults, under which its owner adds lessons from the client. The create-course wizard names
    // that space by the user's id (its courses carry it as their school), so it is held under both.
    const QJsonObject ownSpace{
        {QStringLiteral("allowClientAddClass"), true},
        {QStringLiteral("maxSeatNum"), 6},
        {QStringLiteral("seatDetails"),
         QJsonArray{QJsonObject{{QStringLiteral("seatNum"), 1}, {QStringLiteral("isDc"), 0}, {QStringLiteral("isHd"), 0}},
                    QJsonObject{{QStringLiteral("seatNum"), 6}, {QStringLiteral("isDc"), 0}, {QStringLiteral("isHd"), 0}}}}};
    settings->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(PersonalSpaceId, ownSpace));
    settings->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(signedIn.uid, ownSpace));
}

// The user's role in a lesson is taken from the course membership, so it is the same for each
// lesson of a course. Somebody who is not a member gets LessonRoleNone; the null check matters
// because the signed-in user need not belong to every course.
NuvEngine::LessonRole roleIn(const SampleCoursePod &course, quint64 uid)
{
    const SampleMemberPod *member = course.member(uid);
    return member ? static_cast<NuvEngine::LessonRole>(member->lessonIdentity)
                  : NuvEngine::LessonRoleNone;
}

// Where the evaluation page of a lesson is served, with the lesson's "classId".
const QString EvaluationPagePath = QStringLiteral("/client/evaluation/index.html");

// The evaluation page of each lesson that has begun: the lesson, its course and its students with
// the stars and comments of the data set's "getStudentComment" answer. Names are escaped.
void installEvaluationPages(const SampleDataPod &data, LocalWebService &service)
{
    QJsonObject comments;
    const QString commentRoute = WebRoutes::webApiPath() + QStringLiteral("?action=getStudentComment");
    // Finds the student comments among the prepared answers. Both sides are compared in canonical
    // form, so a route written without its leading slash still matches. If several answers match,
    // the last one is used; if none does, the object stays empty and the students read as not
    // rated.
    for (const SampleWebAnswerPod &answer : data.webAnswers) {
        if (QDir::cleanPath(QLatin1Char('/') + answer.route) == commentRoute)
            comments = answer.reply.value(QStringLiteral("data")).toObject();
    }
    // The pages are built once, here, and shared with the route handler. The shared pointer keeps
    // them alive after this function returns.
    auto pages = std::make_shared<QHash<QString, QByteArray>>();
    for (const SampleLessonPod &lesson : data.lessons) {
        const SampleCoursePod *course = data.course(lesson.courseId);
        // A lesson skipped here has no page, so a request for it ends in the handler's 404 answer.
        if (!course || lesson.state == NuvEngine::LessonStateNotStarted)
            continue;
        QString html = QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>After-class evaluation</title><style>"
            "body{font-family:\"DejaVu Sans\",sans-serif;margin:24px 32px;color:#333333;background:#ffffff}"
            "h1{font-size:20px;color:#009265;margin:0 0 4px 0}.course{color:#666666;font-size:13px;margin-bottom:16px}"
            "p{font-size:13px;color:#555555}table{border-collapse:collapse;font-size:13px}"
            "td{padding:8px 24px 8px 0;border-bottom:1px solid #ebebeb}.stars{color:#ffb400}</style></head><body>");
        // The two-argument form of arg() fills both places in one pass. Chained calls would let a
        // lesson name containing "%2" be replaced by the course name.
        html += QStringLiteral("<h1>%1</h1><div class=\"course\">%2</div>")
                    .arg(lesson.name.toHtmlEscaped(), course->name.toHtmlEscaped());
        if (lesson.state == NuvEngine::LessonStateInProgress)
            html += QStringLiteral("<p>The class is still on: its students are rated once it has ended.</p>");
        html += QStringLiteral("<table>");
        for (const SampleMemberPod &member : course->members) {
            if (!NuvEngine::isStudentRole(static_cast<NuvEngine::LessonRole>(member.lessonIdentity)))
                continue;
            // The comments are keyed by the student's decimal uid and not by lesson, so a student
            // has the same rating on the page of each ended lesson. A missing uid gives an empty
            // object, hence 0 stars.
            const QJsonObject comment = comments.value(QString::number(member.uid)).toObject();
            // "starNum" is expected as a string; a missing value or text that is no number reads
            // as 0. The bound keeps the star strings below from getting a negative length: "9"
            // becomes 5, "-2" becomes 0.
            const int stars = lesson.state == NuvEngine::LessonStateEnded
                                  ? qBound(0, comment.value(QStringLiteral("starNum")).toString().toInt(), 5)
                                  : 0;
            // The filled and hollow stars add up to five: a rating of 4 gives four filled and one
            // hollow. Zero means no rating, so it shows text instead of five hollow stars.
            const QString rating = stars > 0 ? QString(stars, QChar(0x2605)) + QString(5 - stars, QChar(0x2606))
                                             : QStringLiteral("not rated yet");
            // Names and comments are escaped before they enter the HTML, and all three values go
            // in with a single arg() call, so a "%3" inside a nickname stays as it is. The comment
            // column is left blank until the lesson has ended.
            html += QStringLiteral("<tr><td>%1</td><td class=\"stars\">%2</td><td>%3</td></tr>")
                        .arg(member.nickname.toHtmlEscaped(), rating,
                             lesson.state == NuvEngine::LessonStateEnded
                                 ? comment.value(QStringLiteral("comment")).toString().toHtmlEscaped()
                                 : QString());
        }
        html += QStringLiteral("</table></body></html>");
        pages->insert(QString::number(lesson.lessonId), html.toUtf8());
    }
    service.setRouteHandler(EvaluationPagePath, QString(), [pages](const WebRequestRecord &request) {
        // A "classId" that is missing or unknown gives an empty array. Stored pages always contain
        // at least the HTML frame, so an empty one reliably means that there is no page.
        const QByteArray page = pages->value(request.query.queryItemValue(QStringLiteral("classId")));
        if (page.isEmpty())
            return WebReply::raw(QByteArrayLiteral("This lesson has no evaluation."), 404, "text/plain; charset=utf-8");
        return WebReply::raw(page, 200, "text/html; charset=utf-8");
    });
}

// Fills the course engine in three steps: schools, then courses, then lessons with their
// recordings, evaluation links and listeners. Courses and lessons are each given twice, as a short
// snapshot record and as a detail record, and both have to agree on ids, state and times.
void fillCourseEngine(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    using NuvEngine::CourseEngine;
    CourseEngine *engine = CourseEngine::instance();
    // Empties the engine before anything is added, so courses and lessons of an earlier data set,
    // or ones pushed by the web handlers, do not mix with these.
    engine->clear();
    // The engine's clock is the server's, so that a test (or the host) moves both at once.
    engine->setClock([] { return NuvEngine::CoreEngine::instance()->getServerTimeSecs(); });

    const quint64 schoolId = data.school.schoolId;
    NuvEngine::SchoolInfo school;
    school.schoolId = schoolId;
    school.name = data.school.name;
    engine->setSchool(school, CourseEngine::EnSourceHeld);
    for (const SampleSchoolPod &other : data.otherSchools) {
        NuvEngine::SchoolInfo record;
        record.schoolId = other.schoolId;
        record.name = other.name;
        engine->setSchool(record, CourseEngine::EnSourceHeld);
    }

    for (const SampleCoursePod &course : data.courses) {
        const SampleMemberPod *member = course.member(signedIn.uid);
        // The user manages a course either by owning it or by having the top identity in it. An
        // owner counts even when missing from the member list, which is why the null check guards
        // just the second part.
        const bool manager = course.ownerUid == signedIn.uid
            || (member && member->identity == ClusterMemberInfo::IdentityTop);
        const auto classType = static_cast<ServerProxy::ClassType>(course.classType);

        NuvEngine::SnapshotCourse snapshot;
        snapshot.schoolId = schoolId;
        snapshot.courseId = course.courseId;
        snapshot.name = course.name;
        snapshot.classType = classType;
        snapshot.isManager = manager;
        // The counter shown with a course covers lessons that have not started. Of three lessons
        // where one has ended and one is running, it counts 1.
        for (const SampleLessonPod &lesson : data.lessons) {
            if (lesson.courseId == course.courseId && lesson.state == NuvEngine::LessonStateNotStarted)
                ++snapshot.counter;
        }

        // Name, class type and the manager flag repeat the snapshot's values. The description,
        // owner and course type are in the detail record alone.
        NuvEngine::CourseInfo detail;
        detail.schoolId = schoolId;
        detail.courseId = course.courseId;
        detail.name = course.name;
        detail.issue = course.description;
        detail.ownerUid = course.ownerUid;
        detail.classType = classType;
        detail.courseType = course.courseType;
        detail.isManager = manager;
        detail.teacherMayAddLesson = true;
        engine->addCourse(snapshot, detail, CourseEngine::EnSourceHeld);
    }

    for (const SampleLessonPod &lesson : data.lessons) {
        const SampleCoursePod *course = data.course(lesson.courseId);
        if (!course)
            continue; // the loader refuses such a lesson; a hand-made data set may not

        NuvEngine::SnapshotLesson snapshot;
        snapshot.schoolId = schoolId;
        snapshot.courseId = lesson.courseId;
        snapshot.lessonId = lesson.lessonId;
        snapshot.lessonType = quint16(course->classType);
        snapshot.state = quint8(lesson.state);
        snapshot.role = roleIn(*course, signedIn.uid);
        snapshot.startTime = lesson.startTime;
        // The snapshot stores an end time where the detail stores a length, both in seconds: a
        // start of 1000 and a length of 2700 end at 3700.
        snapshot.endTime = lesson.startTime + lesson.length;

        NuvEngine::LessonInfo detail;
        detail.lessonId = lesson.lessonId;
        detail.name = lesson.name;
        detail.teacherUid = lesson.teacherUid;
        // The name comes from the course's member list. A teacher who is not a member keeps the
        // uid in the record but has no name.
        if (const SampleMemberPod *teacher = course->member(lesson.teacherUid))
            detail.teacherName = teacher->nickname;
        detail.startTime = lesson.startTime;
        detail.length = lesson.length;
        detail.lessonType = quint16(course->classType);
        detail.state = quint8(lesson.state);
        detail.seatCount = lesson.seatCount;
        engine->addLesson(snapshot, detail, CourseEngine::EnSourceHeld);
        // Every lesson's recording flags are known, so that a lesson without a recording reads
        // as not recorded rather than unknown.
        NuvEngine::LessonVod vod;
        vod.record = lesson.recorded;
        vod.playback = lesson.recorded;
        vod.recordCamera = lesson.recordCamera;
        vod.live = lesson.live;
        engine->setLessonVod(lesson.lessonId, vod, CourseEngine::EnSourceHeld);
        // A lesson that has begun has its evaluation page on the local web service.
        if (lesson.state != NuvEngine::LessonStateNotStarted) {
            NuvEngine::LessonEvaluateInfo evaluation;
            evaluation.evaluateValid = true;
            // The address is put together now, from the web base the core engine has at this
            // moment. A base set later does not reach links already built, so the base has to be
            // in place before this function runs.
            evaluation.evaluateUrl = NuvEngine::CoreEngine::instance()->getWebBase() + EvaluationPagePath
                                     + QStringLiteral("?classId=") + QString::number(lesson.lessonId);
            engine->setLessonEvaluateInfo(lesson.lessonId, evaluation);
        }

        // A lesson has no attendee list of its own in the data set: it takes the course members
        // and their roles, except that it may name its own assistants.
        QList<NuvEngine::LessonListener> listeners;
        for (const SampleMemberPod &m : course->members) {
            // As soon as a lesson names assistants, the course's assistants drop out entirely.
            // With course assistants 11 and 12 and a lesson naming 13, just 13 is left. An empty
            // list keeps 11 and 12.
            const bool replacedAssistant =
                !lesson.assistants.isEmpty() && m.lessonIdentity == NuvEngine::LessonRoleAssistant;
            if (m.lessonIdentity != 0 && !replacedAssistant)
                listeners.append({m.uid, static_cast<NuvEngine::LessonRole>(m.lessonIdentity)});
        }
        // These uids are not looked up among the members, so an assistant from outside the course
        // is accepted.
        for (quint64 uid : lesson.assistants)
            listeners.append({uid, NuvEngine::LessonRoleAssistant});
        engine->setLessonListeners(lesson.lessonId, listeners);

        if (!lesson.classTimes.isEmpty()) {
            NuvEngine::StatisticsTimeMap statistics;
            // Turns a minute of the lesson into an absolute time in seconds: minute 10 of a lesson
            // starting at 1000 is 1600.
            const auto at = [&lesson](qint64 minute) { return quint32(lesson.startTime + minute * 60); };
            // The entry under the lesson's own id spans the whole lesson and is marked 1. The
            // entries from classTimes sit beside it in the same map, so a key equal to the lesson
            // id would replace it.
            statistics[lesson.lessonId] = {at(0), quint32(lesson.startTime + lesson.length), 1};
            for (auto it = lesson.classTimes.constBegin(); it != lesson.classTimes.constEnd(); ++it)
                statistics[it.key()] = {at(it->fromMinute), at(it->toMinute), it->attended ? 1u : 0u};
            // The statistics go to the core engine, not the course engine. This is one reason why
            // the core engine has to be reset before this function and not after it.
            NuvEngine::CoreEngine::instance()->setClassTimeStatistics(schoolId, lesson.lessonId, statistics);
        }
    }
    // Comes last, once the courses and lessons are all in, because it tells the engine that the
    // snapshot is complete.
    engine->completeSnapshot();
}

// The action name is used twice: to find the data set's prepared answer for it and to register the
// handler that also removes the lesson.
const QString DeleteLessonAction = QStringLiteral("delCourseClass");

// A reply the client reads as done: answered in full, errno 1.
bool isSuccess(const WebReply &reply)
{
    // An HTTP error or a simulated fault counts as failure whatever the body says, so a prepared
    // reply that fails leaves the lesson in the engine.
    if (reply.status != 200 || reply.fault != WebReply::NoFault)
        return false;
    // A body that is not a JSON object, or one without "error_info", falls through to errno 0 and
    // so counts as not done.
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    return body.value(QStringLiteral("error_info")).toObject().value(QStringLiteral("errno")).toInt() == 1;
}

// Removes the named lesson of the named course from the course engine, from the event loop.
void pushLessonRemoval(const WebRequestRecord &request)
{
    // The conversion flags tell a field that is missing or malformed from a real number, since
    // toULongLong() returns 0 in both failing cases. If either id is unreadable, nothing is
    // removed.
    bool courseOk = false;
    bool lessonOk = false;
    const quint64 courseId = request.fields.value(QStringLiteral("courseId")).toULongLong(&courseOk);
    const quint64 lessonId = request.fields.value(QStringLiteral("classId")).toULongLong(&lessonOk);
    if (!courseOk || !lessonOk)
        return;
    NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
    // The zero timer runs once control is back in the event loop, after the handler has returned
    // its answer. The ids are copied because the request may be gone by then, and the engine as
    // context cancels the call if it is destroyed first.
    QTimer::singleShot(0, engine, [engine, courseId, lessonId] {
        // The lookup is made when the timer fires, not when the request came, so a lesson already
        // removed by then is simply ignored. One that belongs to another course than the request
        // names is left alone.
        const NuvEngine::SnapshotLessonPtr lesson = engine->snapshotLesson(lessonId);
        if (lesson && lesson->courseId == courseId)
            engine->removeLesson(lessonId);
    });
}

// Serves both to pick the data set's general answer and to register the handler that answers by
// lesson.
const QString RecordInfoAction = QStringLiteral("getLessonRecordInfo");
const QString TeacherCommentAction = QStringLiteral("getTeacherComment");
// The file status the client plays.
constexpr int kPlayableFileStatus = 2;

// Where a protected file's playlist is served, and the form the record gives it: relative to the
// file host (the web base).
QString playlistPath(const SampleRecordingFilePod &file)
{
    return WebRoutes::mediaPathPrefix() + file.playlist;
}

// Drops the first character of the path, which is the leading slash that the prefix has to begin
// with. The recording record and the set of refused playlists both use this form, and the refusal
// works by exact comparison, so they must go on sharing this function.
QString relativePlaylist(const SampleRecordingFilePod &file)
{
    return playlistPath(file).mid(1);
}

// The recording record of a lesson with recordings: its files on the media route of the service
// at base, at their start after the lesson's start.
QJsonObject recordInfoReply(const SampleLessonPod &lesson, const SampleRecordingPod &recording, const QString &base)
{
    QJsonArray files;
    for (const SampleRecordingFilePod &file : recording.files) {
        // The plain media address is absolute and is present for each file. The protected playlist
        // is added just when the file has one, and in relative form.
        QJsonObject rendition{{QStringLiteral("Definition"), 0},
                              {QStringLiteral("Url"), base + WebRoutes::mediaPathPrefix() + file.media}};
        if (!file.playlist.isEmpty())
            rendition.insert(QStringLiteral("pm3u8"), relativePlaylist(file));
        // "StartTime" is the lesson's start plus the file's offset, written in local time: a file
        // with startsAfter 90 in a lesson starting at 10:00:00 reads 10:01:30.
        QJsonObject entry{
            {QStringLiteral("FileId"), QString::number(file.fileId)},
            {QStringLiteral("StartTime"), QDateTime::fromSecsSinceEpoch(lesson.startTime + file.startsAfter)
                                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("Duration"), file.seconds},
            {QStringLiteral("Status"), kPlayableFileStatus},
            {QStringLiteral("Playset"), QJsonArray{rendition}},
        };
        // Left out when empty, so that the record has the key just for files with a camera value.
        if (!file.camera.isEmpty())
            entry.insert(QStringLiteral("CIDExt"), file.camera);
        files.append(entry);
    }
    QJsonObject data{
        {QStringLiteral("showClassVideo"), true},
        {QStringLiteral("lessonType"), QStringLiteral("1")},
        {QStringLiteral("avoidRecordReplay"), recording.watermark},
        {QStringLiteral("lessonData"), QJsonObject{{QStringLiteral("fileList"), files}}},
    };
    if (!recording.playbackDetail.isEmpty())
        data.insert(QStringLiteral("playbackDetail"), recording.playbackDetail);
    return data;
}

// The recording records of the data set's recorded lessons (the others keep the answer given
// before) and the token route, which refuses the playlists of recordings marked so. The protected
// playlists themselves are files of the media folder, locked by their keys (registerMediaRoute).
void installRecordings(const SampleDataPod &data, LocalWebService &service, const WebReply &otherLessons)
{
    // Both containers are filled here and then copied into the handlers, which makes the answers
    // independent of the data set's lifetime.
    QSet<QString> refusedPlaylists;
    QHash<quint64, QJsonObject> records;
    // The media addresses are built with the base the service reports now, so it has to know its
    // final address before the recordings are installed.
    const QString base = service.baseUrl();
    for (const SampleRecordingPod &recording : data.recordings) {
        // The lesson is dereferenced without a check, so each recording has to name a lesson of
        // the data set. A second recording for the same lesson replaces the record of the first.
        records.insert(recording.lessonId, recordInfoReply(*data.lesson(recording.lessonId), recording, base));
        for (const SampleRecordingFilePod &file : recording.files) {
            // The refusal is marked on the recording but applied file by file. Files without a
            // playlist have no token to refuse.
            if (!file.playlist.isEmpty() && recording.tokenRefused)
                refusedPlaylists.insert(relativePlaylist(file));
        }
    }
    service.setRouteHandler(WebRoutes::webApiPath(), RecordInfoAction,
                            [records, otherLessons](const WebRequestRecord &request) {
                                // A missing or malformed id reads as 0. Unless a record is held
                                // under that id, the request gets the general answer instead of an
                                // error.
                                const quint64 lessonId =
                                    request.fields.value(QStringLiteral("clientClassId")).toULongLong();
                                const auto found = records.constFind(lessonId);
                                return found == records.constEnd() ? otherLessons : WebReply::ok(found.value());
                            });
    // The route hands over canonical paths, so no other spelling of a refused playlist escapes.
    WebRoutes::registerM3u8TokenRoute(service, [refusedPlaylists](const QString &fileUrl) {
        return refusedPlaylists.contains(fileUrl);
    });
}

// The form actions that change lessons. The two edits of a public class share the handler of the
// ordinary edit.
const QString AddLessonAction = QStringLiteral("addCourseClass");
const QString EditLessonAction = QStringLiteral("editCourseClass");
const QString CreatePublicClassAction = QStringLiteral("createPublicClass");
const QStringList EditPublicClassActions{QStringLiteral("editPublicClass"), QStringLiteral("editPublicClassPlayback")};
// The course type of a public course.
constexpr int kPublicClassType = 3;
// The ids the host gives the lessons it adds; above the sample data's.
constexpr quint64 kFirstAddedLessonId = 8800000000000090001ULL;

// Whether a saved "classJson" names a value: its key is there and, where the record carries a
// change flag for it, that flag is not false. What a request does not name stays as it is.
bool names(const QJsonObject &json, const QString &key, const QString &changedKey = QString())
{
    // Some examples: {"autoOnstage": true} names it, and so does the same record with
    // "autoOnstageChanged": true. With that flag false it does not, and a flag without the value
    // does not either. A flag that is not a JSON boolean reads as false.
    if (!json.contains(key))
        return false;
    return changedKey.isEmpty() || !json.contains(changedKey) || json.value(changedKey).toBool();
}

// Puts the lesson a saved "classJson" describes into the course engine, from the event loop, as
// the real service's push would: an added lesson as new, an edited one over the engine's record.
// An edit changes only what its record names: an edit of a started lesson carries no name, times
// or seats, a playback-only edit names its recording options alone.
void pushSavedLesson(const WebRequestRecord &request, quint64 lessonId)
{
    // School and course come from form fields, the rest from the JSON text in "classJson". All of
    // it is read now, because the request is not available in the queued part.
    bool schoolOk = false;
    bool courseOk = false;
    const quint64 schoolId = request.fields.value(QStringLiteral("SID")).toULongLong(&schoolOk);
    const quint64 courseId = request.fields.value(QStringLiteral("clientCourseId")).toULongLong(&courseOk);
    const QJsonObject json =
        QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
    // Lesson id 0 stands for no lesson, and an empty object covers both missing and unparsable
    // JSON. Such a request changes nothing in the engine, though the handler still answers it.
    if (!schoolOk || !courseOk || lessonId == 0 || json.isEmpty())
        return;
    NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
    // Queued so that the engine changes after the handler has returned its answer. The lambda
    // holds its values by copy, and the timer is tied to the engine's lifetime.
    QTimer::singleShot(0, engine, [engine, schoolId, courseId, lessonId, json] {
        // This pointer decides the rest of the function: null means a new lesson, which takes each
        // value from the record or its default, while a held one keeps what the record does not
        // name. A lesson held under another course is not touched, so an edit cannot move it.
        const NuvEngine::SnapshotLessonPtr known = engine->snapshotLesson(lessonId);
        if (known && known->courseId != courseId)
            return;
        const quint64 me = NuvEngine::CoreEngine::instance()->getCurrentUid();
        // Uids arrive as strings. A missing teacher reads as 0, which below means that the teacher
        // is not named.
        const quint64 teacherUid = json.value(QStringLiteral("teacherUid")).toString().toULongLong();
        QList<quint64> assistants;
        for (const QJsonValue &uid : json.value(QStringLiteral("assistantUids")).toArray())
            assistants.append(uid.toString().toULongLong());

        const QString name = json.value(QStringLiteral("className")).toString();
        // The class name serves as the sign that a record describes the lesson itself. An edit
        // without one skips this block and can still change the recording flags and the
        // assistants.
        if (!known || !name.isEmpty()) {
            // Both records start as copies of the held ones, so fields not set below survive the
            // edit. They are changed locally and handed to the engine together.
            NuvEngine::SnapshotLesson snapshot = known ? *known : NuvEngine::SnapshotLesson();
            NuvEngine::LessonInfo detail = known && engine->heldLessonInfo(lessonId)
                                               ? *engine->heldLessonInfo(lessonId)
                                               : NuvEngine::LessonInfo();
            snapshot.schoolId = schoolId;
            snapshot.courseId = courseId;
            snapshot.lessonId = lessonId;
            // Going through QVariant accepts the time as a number or as a string. Times have no
            // change flag: a record with a class name has to carry both, since a missing one reads
            // as 0.
            snapshot.startTime = json.value(QStringLiteral("startTime")).toVariant().toLongLong();
            snapshot.endTime = json.value(QStringLiteral("endTime")).toVariant().toLongLong();
            // State, role and lesson type are set for a new lesson only; an edit must not put a
            // lesson back to not started or change the user's role. If the course is not held, the
            // lesson type keeps its default.
            if (!known) {
                snapshot.state = NuvEngine::LessonStateNotStarted;
                // The user who adds a lesson without being its teacher is entered as its
                // assistant.
                snapshot.role = teacherUid == me ? NuvEngine::LessonRoleTeacher : NuvEngine::LessonRoleAssistant;
                if (const NuvEngine::SnapshotCoursePtr course = engine->snapshotCourse(courseId))
                    snapshot.lessonType = quint16(course->classType);
            }
            detail.lessonId = lessonId;
            detail.name = name;
            detail.startTime = snapshot.startTime;
            // The length is derived, so it cannot disagree with the two times: 1000 to 3700 gives
            // 2700 seconds.
            detail.length = snapshot.endTime - snapshot.startTime;
            // Seat 0 leaves the seats as they are: an edit that keeps them sends 0, whatever its flag.
            const int seats = json.value(QStringLiteral("seatCount")).toInt();
            if (seats != 0 || !known)
                detail.seatCount = seats;
            // The two resolutions have no change flag, so for an edit the presence of the key is
            // enough to replace the held value.
            if (!known || names(json, QStringLiteral("resolution")))
                detail.resolutionCode = json.value(QStringLiteral("resolution")).toInt();
            if (!known || names(json, QStringLiteral("secondaryResolution")))
                detail.secondaryResolutionCode = json.value(QStringLiteral("secondaryResolution")).toInt();
            // The record's 1 shows the seats; the engine's 1 closes them.
            if (!known || names(json, QStringLiteral("displaySeats"), QStringLiteral("displaySeatsChanged")))
                detail.seatDisplay = json.value(QStringLiteral("displaySeats")).toInt() == 1 ? 0 : 1;
            if (!known || names(json, QStringLiteral("autoOnstage"), QStringLiteral("autoOnstageChanged")))
                detail.autoOnStage = json.value(QStringLiteral("autoOnstage")).toBool();
            // An edit that names no teacher keeps the held one, because 0 is not a uid to store.
            if (teacherUid != 0)
                detail.teacherUid = teacherUid;
            // Type and state are copied from the snapshot after it is final, which keeps the two
            // records in step for new and edited lessons alike.
            detail.lessonType = snapshot.lessonType;
            detail.state = snapshot.state;
            engine->addLesson(snapshot, detail, NuvEngine::CourseEngine::EnSourceHeld);
        }

        // The flags an edit does not name keep their held values.
        NuvEngine::LessonVod vod;
        if (known && engine->isLessonVodHeld(lessonId)) {
            // The future is read just when it is finished and has a result, since result() would
            // otherwise block the event loop. If nothing can be read, the flags start from their
            // defaults.
            const QFuture<NuvEngine::LessonVodPtr> held = engine->getLessonVod(schoolId, courseId, lessonId);
            if (held.isFinished() && held.resultCount() > 0 && held.result())
                vod = *held.result();
        }
        // Applies one recording flag: a new lesson takes false for a missing key, an edit leaves
        // the held value. For instance, an edit with just "playbackEnabled": true turns playback
        // on and leaves recording and live as they were.
        const auto applyFlag = [&json, known](const char *key, bool &flag) {
            if (!known || json.contains(QLatin1String(key)))
                flag = json.value(QLatin1String(key)).toBool();
        };
        applyFlag("recordWindowEnabled", vod.record);
        applyFlag("recordSceneEnabled", vod.recordCamera);
        applyFlag("liveEnabled", vod.live);
        applyFlag("playbackEnabled", vod.playback);
        engine->setLessonVod(lessonId, vod, NuvEngine::CourseEngine::EnSourceHeld);

        // A new lesson begins with its teacher and the named assistants; course students are not
        // added. A teacher uid of 0 is left out so that no listener with uid 0 appears.
        if (!known) {
            QList<NuvEngine::LessonListener> listeners;
            if (teacherUid != 0)
                listeners.append({teacherUid, NuvEngine::LessonRoleTeacher});
            for (quint64 uid : qAsConst(assistants))
                listeners.append({uid, NuvEngine::LessonRoleAssistant});
            engine->setLessonListeners(lessonId, listeners, NuvEngine::CourseEngine::EnSourceHeld);
        } else if (json.value(QStringLiteral("includeAssistants")).toBool()
                   && names(json, QStringLiteral("assistantUids"), QStringLiteral("assistantsChanged"))) {
            // The assistants named replace the lesson's; a teacher is replaced only when named, and
            // students and conferees stay.
            QList<NuvEngine::LessonListener> listeners;
            // The new list is built in full, because it is handed over as a whole: the named
            // people first, then those kept from the held list.
            if (teacherUid != 0)
                listeners.append({teacherUid, NuvEngine::LessonRoleTeacher});
            for (quint64 uid : qAsConst(assistants))
                listeners.append({uid, NuvEngine::LessonRoleAssistant});
            // Without a cached list nothing can be carried over, and the lesson ends up with the
            // people named in the record.
            if (const NuvEngine::LessonListenerMap held = engine->cachedLessonListeners(lessonId)) {
                for (auto it = held->cbegin(); it != held->cend(); ++it) {
                    // Skips empty entries and the roles being replaced. Say teacher 5, assistant 6
                    // and student 7 are held, and the edit names assistant 8 but no teacher: the
                    // result is 8, 5 and 7. Had it named teacher 9, then 5 would be dropped too.
                    if (!it.value() || it.key() == NuvEngine::LessonRoleAssistant
                        || (teacherUid != 0 && it.key() == NuvEngine::LessonRoleTeacher))
                        continue;
                    listeners.append(*it.value());
                }
            }
            engine->setLessonListeners(lessonId, listeners, NuvEngine::CourseEngine::EnSourceHeld);
        }
    });
}

// The names of each lesson and of its course, by the lesson's decimal id, for the courseware page.
WebRoutes::CoursewareNamesLookup coursewareNames(const SampleDataPod &data)
{
    // The course names are indexed first, so each lesson finds its own by a lookup. A lesson whose
    // course is not in the data set gets an empty course name.
    QHash<quint64, QString> courseNames;
    for (const SampleCoursePod &course : data.courses)
        courseNames.insert(course.courseId, course.name);
    auto names = std::make_shared<QHash<QString, WebRoutes::CoursewareNames>>();
    for (const SampleLessonPod &lesson : data.lessons)
        names->insert(QString::number(lesson.lessonId),
                      {lesson.name, courseNames.value(lesson.courseId), lesson.state == NuvEngine::LessonStateEnded});
    // The returned function shares ownership of the table and so works after the data set is gone.
    // An unknown id gives a default-constructed entry. The ended mark is the state at
    // installation; lessons added later are not in the table.
    return [names](const QString &classId) { return names->value(classId); };
}

} // namespace

// The core engine comes first: its reset must not follow the course step, which stores class time
// statistics in it and reads its web base. The course engine comes last.
void SampleDataFiller::fillEngines(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    fillCoreEngine(data, signedIn);
    fillSchoolSettings(data, signedIn);
    fillRememberedSchool(data, signedIn);
    fillContactsEngine(data);
    fillAvatars(data);
    fillCourseEngine(data, signedIn);
}

// Goes from general to specific: the common routes, the data set's fixed answers, then handlers
// for single actions. The handlers are registered last because two of them build on the fixed
// answers for the same action.
void SampleDataFiller::installWebAnswers(const SampleDataPod &data, LocalWebService &service)
{
    WebRoutes::registerWebApiRoutes(service);
    WebRoutes::registerCoursewareRoutes(service, coursewareNames(data));
    installEvaluationPages(data, service);
    // A route "path?action=name" names the action itself.
    WebReply deleteAnswer = WebReply::ok();
    // Used for lessons without a recording. A data set that prepares no answer for the action
    // leaves this plain success reply.
    WebReply recordInfoAnswer = WebReply::ok();
    const QString actionRoute = WebRoutes::webApiPath() + QStringLiteral("?action=");
    // Installs each prepared answer as it stands, and keeps a copy of the two that a handler will
    // return later. If an action appears more than once, the last copy is kept.
    for (const SampleWebAnswerPod &answer : data.webAnswers) {
        service.setRoute(answer.route, QString(), WebReply::json(answer.reply));
        const QString route = QDir::cleanPath(QLatin1Char('/') + answer.route);
        if (route == actionRoute + DeleteLessonAction)
            deleteAnswer = WebReply::json(answer.reply);
        else if (route == actionRoute + RecordInfoAction)
            recordInfoAnswer = WebReply::json(answer.reply);
    }
    // Has to follow the loop, since the general answer is copied into the handler and would
    // otherwise still be the default.
    installRecordings(data, service, recordInfoAnswer);
    // On the real service a deleted lesson is then pushed to the client's course engine; the
    // host plays that part, after the answer, for the deletes it answers as done.
    service.setRouteHandler(WebRoutes::webApiPath(), DeleteLessonAction,
                            [deleteAnswer](const WebRequestRecord &request) {
                                if (isSuccess(deleteAnswer))
                                    pushLessonRemoval(request);
                                return deleteAnswer;
                            });
    // A lesson added or edited from a form: answered as done (an added one with its new id), and
    // then pushed to the engine.
    auto nextLessonId = std::make_shared<quint64>(kFirstAddedLessonId);
    // The counter is shared with the public-class handler, so the two never give out the same id:
    // a first added lesson gets 8800000000000090001 and a public class created next gets
    // 8800000000000090002. It starts over when the routes are installed again.
    service.setRouteHandler(WebRoutes::webApiPath(), AddLessonAction, [nextLessonId](const WebRequestRecord &request) {
        const quint64 lessonId = (*nextLessonId)++;
        // Although called before the answer is built, this just queues the change, so the client
        // can have the new id before the lesson appears in the engine.
        pushSavedLesson(request, lessonId);
        return WebReply::ok(QJsonArray{QJsonObject{{QStringLiteral("errno"), 1},
                                                   {QStringLiteral("error"), QString()},
                                                   {QStringLiteral("clientClassId"), QString::number(lessonId)}}});
    });
    // One handler for the ordinary edit and both public-class edits; it works because the record
    // itself tells which parts change.
    const auto pushEdit = [](const WebRequestRecord &request) {
        const QJsonObject json =
            QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
        // A record that does not carry its id (a playback-only edit) names the class in the form.
        quint64 lessonId = json.value(QStringLiteral("classId")).toString().toULongLong();
        // If the form has no usable id either, the id stays 0: pushSavedLesson then does nothing
        // and the request is still answered as done.
        if (lessonId == 0)
            lessonId = request.fields.value(QStringLiteral("clientClassId")).toULongLong();
        pushSavedLesson(request, lessonId);
        return WebReply::ok();
    };
    service.setRouteHandler(WebRoutes::webApiPath(), EditLessonAction, pushEdit);
    for (const QString &action : EditPublicClassActions)
        service.setRouteHandler(WebRoutes::webApiPath(), action, pushEdit);
    // A public class goes into the data set's public course, of its school.
    quint64 publicCourseId = 0;
    // Takes the first course of the public type; later ones are ignored. The id stays 0 when there
    // is none.
    for (const SampleCoursePod &course : data.courses) {
        if (course.classType == kPublicClassType && publicCourseId == 0)
            publicCourseId = course.courseId;
    }
    const quint64 schoolId = data.school.schoolId;
    service.setRouteHandler(
        WebRoutes::webApiPath(), CreatePublicClassAction,
        [nextLessonId, publicCourseId, schoolId](const WebRequestRecord &request) {
            // An id is used up even when there is no public course to put the lesson in.
            const quint64 lessonId = (*nextLessonId)++;
            // The request is read-only, so a copy gets the school and course. These are the two
            // fields pushSavedLesson reads them from, and insert() overwrites whatever the form
            // sent there.
            WebRequestRecord placed = request;
            placed.fields.insert(QStringLiteral("SID"), QString::number(schoolId));
            placed.fields.insert(QStringLiteral("clientCourseId"), QString::number(publicCourseId));
            // Without a public course there is nowhere to put the lesson: the reply below is still
            // given, with course id 0, but the engine is left as it is.
            if (publicCourseId != 0)
                pushSavedLesson(placed, lessonId);
            const QJsonObject json =
                QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
            // Read in the same way as in pushSavedLesson, so the reply and the lesson in the
            // engine agree. Times of 1000 and 3700 give a "lessonLength" of 2700.
            const qint64 start = json.value(QStringLiteral("startTime")).toVariant().toLongLong();
            const qint64 end = json.value(QStringLiteral("endTime")).toVariant().toLongLong();
            return WebReply::ok(QJsonObject{{QStringLiteral("schoolId"), QString::number(schoolId)},
                                            {QStringLiteral("courseId"), QString::number(publicCourseId)},
                                            {QStringLiteral("lessonId"), QString::number(lessonId)},
                                            {QStringLiteral("className"), json.value(QStringLiteral("className"))},
                                            {QStringLiteral("lessonLength"), end - start},
                                            {QStringLiteral("startTime"), start}});
        });
}

// Looks up the data set's prepared teacher comment and passes its "data" object to the routes as
// the starting content for the signed-in user. Without such an answer, they start from an empty
// object.
void SampleDataFiller::installTeacherComments(const SampleDataPod &data, quint64 signedInUid, LocalWebService &service)
{
    const QString route = WebRoutes::webApiPath() + QStringLiteral("?action=") + TeacherCommentAction;
    QJsonObject saved;
    for (const SampleWebAnswerPod &answer : data.webAnswers) {
        if (QDir::cleanPath(QLatin1Char('/') + answer.route) == route)
            saved = answer.reply.value(QStringLiteral("data")).toObject();
    }
    WebRoutes::registerTeacherCommentRoutes(service, signedInUid, saved);
}

// The order is part of the contract. The routes are in place before the engines are filled, and
// the base addresses are set before filling because the evaluation links are built from them. The
// service has to know its base URL on entry, since the recordings read it during the first step.
void SampleDataFiller::prepareHost(const SampleDataPod &data, const SampleUserPod &signedIn, LocalWebService &service,
                                   const QString &mediaFolder, const QString &keyFolder)
{
    installWebAnswers(data, service);
    installTeacherComments(data, signedIn.uid, service);
    // Media files are optional: with an empty folder name the route is not registered, while the
    // recording records still list their addresses.
    if (!mediaFolder.isEmpty())
        WebRoutes::registerMediaRoute(service, mediaFolder, keyFolder);
    pointBaseAddressesAt(service.baseUrl());
    fillEngines(data, signedIn);
}

// Gives the four base addresses the same value, so that web calls, pages, dynamic content and
// resources are all requested from one host.
void SampleDataFiller::pointBaseAddressesAt(const QString &base)
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    core->setWebApiBase(base);
    core->setWebBase(base);
    core->setDynamicCdnBase(base);
    core->setResourceBase(base);
}
