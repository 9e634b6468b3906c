#include "sampledatafiller.h"

#include "sampledatapod.h"

#include "NuvCommonEngine/clusterinfo.h"
#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "webservice/localwebservice.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCommonEngine/userinfo.h"
#include "webservice/webreply.h"
#include "webservice/webroutes.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <memory>

namespace {

using NuvEngine::ClusterID;
using NuvEngine::ClusterMemberInfo;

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
    NuvEngine::UserSchoolPod school;
    school.schoolId = data.school.schoolId;
    school.name = data.school.name;
    core->setSchoolList({school});
}

void fillContactsEngine(const SampleDataPod &data)
{
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    contacts->reset();
    for (const SampleUserPod &u : data.users)
        contacts->addUser(NuvEngine::UserInfoPtr::create(u.uid, u.nickname, u.telephone));

    for (const SampleCoursePod &course : data.courses) {
        const ClusterID id(course.courseId, NuvEngine::ClusterTypeCourse);
        auto cluster = NuvEngine::ClusterInfoPtr::create(id, course.name, course.ownerUid);
        cluster->setHasCourseAttr(true);
        cluster->setTeacherCanAddLesson(true);
        for (const SampleMemberPod &m : course.members) {
            // A nickname the engine must fetch starts out unknown.
            cluster->addMember(NuvEngine::ClusterMemberInfoPtr::create(
                m.uid, m.nicknameLater ? QString() : m.nickname,
                static_cast<ClusterMemberInfo::Identity>(m.identity),
                static_cast<ClusterMemberInfo::LessonIdentity>(m.lessonIdentity)));
            if (!contacts->getUserInfo(m.uid))
                contacts->addUser(NuvEngine::UserInfoPtr::create(m.uid, m.nickname));
        }
        contacts->addCluster(cluster);
        for (const SampleMemberPod &m : course.members) {
            if (m.nicknameLater)
                contacts->setMemberNicknameLater(id, m.uid, m.nickname);
        }
    }
}

void fillSchoolSettings(const SampleDataPod &data)
{
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    settings->reset();
    settings->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(data.school.schoolId, data.school.settings));
}

NuvEngine::LessonRole roleIn(const SampleCoursePod &course, quint64 uid)
{
    const SampleMemberPod *member = course.member(uid);
    return member ? static_cast<NuvEngine::LessonRole>(member->lessonIdentity)
                  : NuvEngine::LessonRoleNone;
}

void fillCourseEngine(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    using NuvEngine::CourseEngine;
    CourseEngine *engine = CourseEngine::instance();
    engine->clear();
    // The engine's clock is the server's, so that a test (or the host) moves both at once.
    engine->setClock([] { return NuvEngine::CoreEngine::instance()->getServerTimeSecs(); });

    const quint64 schoolId = data.school.schoolId;
    NuvEngine::SchoolInfo school;
    school.schoolId = schoolId;
    school.name = data.school.name;
    engine->setSchool(school, CourseEngine::EnSourceHeld);

    for (const SampleCoursePod &course : data.courses) {
        const SampleMemberPod *member = course.member(signedIn.uid);
        const bool manager = course.ownerUid == signedIn.uid
            || (member && member->identity == ClusterMemberInfo::IdentityTop);
        const auto classType = static_cast<ServerProxy::ClassType>(course.classType);

        NuvEngine::SnapshotCourse snapshot;
        snapshot.schoolId = schoolId;
        snapshot.courseId = course.courseId;
        snapshot.name = course.name;
        snapshot.classType = classType;
        snapshot.isManager = manager;
        for (const SampleLessonPod &lesson : data.lessons) {
            if (lesson.courseId == course.courseId && lesson.state == NuvEngine::LessonStateNotStarted)
                ++snapshot.counter;
        }

        NuvEngine::CourseInfo detail;
        detail.schoolId = schoolId;
        detail.courseId = course.courseId;
        detail.name = course.name;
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
        snapshot.endTime = lesson.startTime + lesson.length;

        NuvEngine::LessonInfo detail;
        detail.lessonId = lesson.lessonId;
        detail.name = lesson.name;
        detail.teacherUid = lesson.teacherUid;
        if (const SampleMemberPod *teacher = course->member(lesson.teacherUid))
            detail.teacherName = teacher->nickname;
        detail.startTime = lesson.startTime;
        detail.length = lesson.length;
        detail.lessonType = quint16(course->classType);
        detail.state = quint8(lesson.state);
        detail.seatCount = lesson.seatCount;
        engine->addLesson(snapshot, detail, CourseEngine::EnSourceHeld);
        if (lesson.recorded) {
            NuvEngine::LessonVod vod;
            vod.record = true;
            vod.playback = true;
            engine->setLessonVod(lesson.lessonId, vod, CourseEngine::EnSourceHeld);
        }

        QList<NuvEngine::LessonListener> listeners;
        for (const SampleMemberPod &m : course->members) {
            if (m.lessonIdentity != 0)
                listeners.append({m.uid, static_cast<NuvEngine::LessonRole>(m.lessonIdentity)});
        }
        engine->setLessonListeners(lesson.lessonId, listeners);
    }
    engine->completeSnapshot();
}

const QString DeleteLessonAction = QStringLiteral("delCourseClass");

// A reply the client reads as done: answered in full, errno 1.
bool isSuccess(const WebReply &reply)
{
    if (reply.status != 200 || reply.fault != WebReply::NoFault)
        return false;
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    return body.value(QStringLiteral("error_info")).toObject().value(QStringLiteral("errno")).toInt() == 1;
}

// Removes the named lesson of the named course from the course engine, from the event loop.
void pushLessonRemoval(const WebRequestRecord &request)
{
    bool courseOk = false;
    bool lessonOk = false;
    const quint64 courseId = request.fields.value(QStringLiteral("courseId")).toULongLong(&courseOk);
    const quint64 lessonId = request.fields.value(QStringLiteral("classId")).toULongLong(&lessonOk);
    if (!courseOk || !lessonOk)
        return;
    NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
    QTimer::singleShot(0, engine, [engine, courseId, lessonId] {
        const NuvEngine::SnapshotLessonPtr lesson = engine->snapshotLesson(lessonId);
        if (lesson && lesson->courseId == courseId)
            engine->removeLesson(lessonId);
    });
}

// The names of each lesson and of its course, by the lesson's decimal id, for the courseware page.
WebRoutes::CoursewareNamesLookup coursewareNames(const SampleDataPod &data)
{
    QHash<quint64, QString> courseNames;
    for (const SampleCoursePod &course : data.courses)
        courseNames.insert(course.courseId, course.name);
    auto names = std::make_shared<QHash<QString, WebRoutes::CoursewareNames>>();
    for (const SampleLessonPod &lesson : data.lessons)
        names->insert(QString::number(lesson.lessonId), {lesson.name, courseNames.value(lesson.courseId)});
    return [names](const QString &classId) { return names->value(classId); };
}

} // namespace

void SampleDataFiller::fillEngines(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    fillCoreEngine(data, signedIn);
    fillSchoolSettings(data);
    fillContactsEngine(data);
    fillCourseEngine(data, signedIn);
}

void SampleDataFiller::installWebAnswers(const SampleDataPod &data, LocalWebService &service)
{
    WebRoutes::registerWebApiRoutes(service);
    WebRoutes::registerCoursewareRoutes(service, coursewareNames(data));
    // A route "path?action=name" names the action itself.
    WebReply deleteAnswer = WebReply::ok();
    const QString deleteRoute = WebRoutes::webApiPath() + QStringLiteral("?action=") + DeleteLessonAction;
    for (const SampleWebAnswerPod &answer : data.webAnswers) {
        service.setRoute(answer.route, QString(), WebReply::json(answer.reply));
        if (QDir::cleanPath(QLatin1Char('/') + answer.route) == deleteRoute)
            deleteAnswer = WebReply::json(answer.reply);
    }
    // On the real service a deleted lesson is then pushed to the client's course engine; the
    // host plays that part, after the answer, for the deletes it answers as done.
    service.setRouteHandler(WebRoutes::webApiPath(), DeleteLessonAction,
                            [deleteAnswer](const WebRequestRecord &request) {
                                if (isSuccess(deleteAnswer))
                                    pushLessonRemoval(request);
                                return deleteAnswer;
                            });
}
