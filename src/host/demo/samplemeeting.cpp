/*
 * Puts a demo meeting into the engines and gives the local web service the answers that go with
 * it. SampleMeeting::addTo fills contacts and organisations, then the course engine, then installs
 * the routes. From then on a posted member change runs from a route handler through uidsOfText and
 * pushMembers into the course engine. The state lives in the engine singletons: the handlers
 * capture nothing and find the lesson by the id in the request. The table kPeople is the common
 * source of the added friends, the conferees and the lesson's student listeners.
 */
#include "samplemeeting.h"

#include "sampledatapod.h"

#include "NuvCommonEngine/clusterinfo.h"
#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvCommonEngine/userinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvCourseEngine/snapshotcourse.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>

using NuvEngine::CourseEngine;

namespace {

// Conferees and friends of the sample meeting, beside the data set's users.
struct DemoPerson
{
    // These ids are above 2^53, so a double could not hold them exactly; in the member requests
    // they travel as strings.
    quint64 uid;
    // UTF-8 literals with static lifetime: the table owns nothing, and addPeople converts them
    // with fromUtf8.
    const char *nickname;
    const char *telephone;
};
// The order matters: entries 0 and 1 are the conferees, both in addMeetingLesson and in
// SampleMeeting::conferees. The later entries are friends who can still be invited.
const DemoPerson kPeople[] = {
    {7205759403792793611ULL, "Ms Ito", "+44 20 7946 0011"},
    {7205759403792793612ULL, "Noah Price", "+44 20 7946 0012"},
    {7205759403792793613ULL, "Emma Lewis", "+44 20 7946 0013"},
    {7205759403792793614ULL, "Omar Haddad", "+44 20 7946 0014"},
};
constexpr quint64 kFriendsClusterId = 8800000000000000691ULL;
// The cluster type of the member picker's friends (ContactsSelectViewModel::kFriendClusterType).
constexpr int kFriendClusterType = 1;

// The organisation's meeting setting: up to 8 seats, 12 conferees, prices in hundredths.
QJsonObject meetingSetting()
{
    // Numbers are written as strings. The seat prices rise by 50 a step, from "100" for 1v1 to
    // "450" for 1v8, which is 1.00 to 4.50.
    return QJsonObject{{"schoolProperty", "1"},
                       {"maxSeatNum", "8"},
                       {"maxMeetingNum", "12"},
                       {"schoolPrice",
                        QJsonObject{{"1v1", "100"}, {"1v2", "150"}, {"1v3", "200"}, {"1v4", "250"}, {"1v5", "300"},
                                    {"1v6", "350"}, {"1v7", "400"}, {"1v8", "450"},
                                    {"hd_charge", "150,0,0,0,0,500"}, {"fhd_charge", "200,0,0,0,0,650"},
                                    {"dc_charge", "250"}}}};
}

// Reads both list shapes of the member routes. With the key "uid", [{"uid":"5"},{"uid":"6"}] gives
// 5 and 6; with an empty key the items are the ids themselves, as in ["5","6"]. Text that is not a
// JSON array gives an empty list.
QList<quint64> uidsOfText(const QString &text, const QString &key)
{
    QList<quint64> uids;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        uids.append((key.isEmpty() ? value : value.toObject().value(key)).toString().toULongLong());
    return uids;
}

// Members added or taken out of a lesson reach the engine's participants, from the event loop,
// as the service's push would bring them. Linear in the lists: a long list of members must not
// stall the program.
void pushMembers(quint64 lessonId, const QList<quint64> &added, const QList<quint64> &removed)
{
    CourseEngine *engine = CourseEngine::instance();
    // The engine is the timer's context object, so the call is dropped if the engine goes first.
    // The lists are captured by value because the request they came from is gone by the time this
    // runs.
    QTimer::singleShot(0, engine, [engine, lessonId, added, removed] {
        // Checked here and not when the request came in, since the lesson may have left the engine
        // in between. An unreadable class id has become 0 and ends here too unless the engine
        // holds such a lesson.
        if (!engine->snapshotLesson(lessonId))
            return;
        // Sets make each lookup constant time, which keeps the whole merge linear.
        const QSet<quint64> gone(removed.cbegin(), removed.cend());
        QSet<quint64> present;
        QList<NuvEngine::LessonListener> listeners;
        if (const NuvEngine::LessonListenerMap held = engine->cachedLessonListeners(lessonId)) {
            for (const NuvEngine::LessonListenerPtr &listener : held->values()) {
                if (listener && !gone.contains(listener->uid)) {
                    // Copied whole, so a member who stays keeps the role and the other values held
                    // so far.
                    listeners.append(*listener);
                    present.insert(listener->uid);
                }
            }
        }
        listeners.reserve(listeners.size() + added.size());
        for (quint64 uid : added) {
            // Guards against duplicates: a uid already in the lesson, or named twice in the
            // request, is entered once. With 1 and 2 held, 2 removed and 1, 3, 3 added, the result
            // is 1 and 3.
            if (!present.contains(uid)) {
                present.insert(uid);
                listeners.append({uid, NuvEngine::LessonRoleStudent});
            }
        }
        // The engine is given the complete new list, not the difference, so the members who stay
        // must be in it.
        engine->setLessonListeners(lessonId, listeners, CourseEngine::EnSourceHeld);
    });
}

// Builds one "Friends" cluster, owned by the signed-in user, from the data set's users and
// kPeople. The data set's users are only made members here; the people of kPeople are also added
// to the contacts engine as users.
void addPeople(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    auto friends = QSharedPointer<NuvEngine::ClusterInfo>::create(
        NuvEngine::ClusterID(kFriendsClusterId, kFriendClusterType), QStringLiteral("Friends"),
        signedIn.uid);
    for (const SampleUserPod &user : data.users) {
        // The signed-in user owns the cluster and must not appear in the picker as a friend to
        // invite.
        if (user.uid != signedIn.uid)
            friends->addMember(NuvEngine::ClusterMemberInfoPtr::create(user.uid, user.nickname));
    }
    for (const DemoPerson &person : kPeople) {
        contacts->addUser(QSharedPointer<NuvEngine::UserInfo>::create(person.uid, QString::fromUtf8(person.nickname),
                                                                      QString::fromUtf8(person.telephone)));
        friends->addMember(NuvEngine::ClusterMemberInfoPtr::create(person.uid, QString::fromUtf8(person.nickname)));
    }
    // Handed over once all members are in, so the engine never sees a half-filled cluster.
    contacts->addCluster(friends);

    // The data set's own school comes first, then the others in their order.
    QList<QSharedPointer<Org::SchoolInfo>> organisations{
        QSharedPointer<Org::SchoolInfo>::create(data.school.schoolId, data.school.name)};
    for (const SampleSchoolPod &school : data.otherSchools)
        organisations.append(QSharedPointer<Org::SchoolInfo>::create(school.schoolId, school.name));
    OrgChartManager::instance()->setSchoolInfos(organisations);
    // Set after the list, which by then contains the school this id refers to.
    OrgChartManager::instance()->setDefaultSchoolId(data.school.schoolId);
}

// Enters the course first and the lesson after it, because the lesson names its course by id; the
// recording settings and the listeners then refer to the lesson id.
void addMeetingLesson(const SampleDataPod &data, const SampleUserPod &signedIn)
{
    CourseEngine *courses = CourseEngine::instance();
    NuvEngine::SnapshotCourse course;
    course.schoolId = data.school.schoolId;
    course.courseId = SampleMeeting::kCourseId;
    course.name = QStringLiteral("Team meetings");
    course.classType = ServerProxy::ClassTypeMeeting;
    course.isManager = true;
    // The same course in its detailed form. The shared values are copied from the snapshot so that
    // the two cannot differ.
    NuvEngine::CourseInfo courseInfo;
    courseInfo.schoolId = course.schoolId;
    courseInfo.courseId = course.courseId;
    courseInfo.name = course.name;
    courseInfo.ownerUid = signedIn.uid;
    courseInfo.classType = course.classType;
    courseInfo.isManager = true;
    courseInfo.issue = QStringLiteral("The plan for next week: open tasks, the spring open day and who hosts it.");
    courses->addCourse(course, courseInfo);

    // Tomorrow is counted from the server's clock, taken as a local date. If that clock says 3
    // May, 23:30, the meeting starts on 4 May at 10:00 local time, so it is still ahead whenever
    // the demo is started.
    const QDateTime start(QDateTime::fromSecsSinceEpoch(NuvEngine::CoreEngine::instance()->getServerTimeSecs())
                              .date()
                              .addDays(1),
                          QTime(10, 0));
    NuvEngine::SnapshotLesson lesson;
    lesson.schoolId = course.schoolId;
    lesson.courseId = course.courseId;
    lesson.lessonId = SampleMeeting::kLessonId;
    lesson.lessonType = ServerProxy::ClassTypeMeeting;
    lesson.state = NuvEngine::LessonStateNotStarted;
    // The role of the signed-in user, who chairs the meeting; it has to agree with teacherUid
    // below and with the first listener entry.
    lesson.role = NuvEngine::LessonRoleTeacher;
    lesson.startTime = start.toSecsSinceEpoch();
    // One hour, in seconds.
    lesson.endTime = lesson.startTime + 3600;
    NuvEngine::LessonInfo detail;
    detail.lessonId = lesson.lessonId;
    detail.name = QStringLiteral("Weekly planning");
    detail.teacherUid = signedIn.uid;
    detail.teacherName = signedIn.nickname;
    detail.attribute = NuvEngine::LessonInfo::AttributeMayInvite;
    detail.lessonType = lesson.lessonType;
    detail.seatCount = 7;
    detail.secondaryResolutionCode = 3;
    detail.autoOnStage = true;
    courses->addLesson(lesson, detail, CourseEngine::EnSourceHeld);
    NuvEngine::LessonVod vod;
    vod.record = true;
    vod.live = true;
    courses->setLessonVod(lesson.lessonId, vod, CourseEngine::EnSourceHeld);
    // The chair and the two conferees, the starting point that pushMembers later merges its
    // changes into.
    courses->setLessonListeners(lesson.lessonId,
                                {{signedIn.uid, NuvEngine::LessonRoleTeacher},
                                 {kPeople[0].uid, NuvEngine::LessonRoleStudent},
                                 {kPeople[1].uid, NuvEngine::LessonRoleStudent}},
                                CourseEngine::EnSourceHeld);
}

// All three routes share one path and differ in the action alone. The member handlers reply at
// once; the change itself is applied on a later turn of the event loop, so a reader must let the
// loop run before looking for it.
void installMeetingRoutes(LocalWebService &service)
{
    const QString path = WebRoutes::webApiPath();
    service.setRoute(path, QStringLiteral("getSchoolSetting"), WebReply::ok(meetingSetting()));
    service.setRouteHandler(path, QStringLiteral("addClassStudent"), [](const WebRequestRecord &request) {
        pushMembers(request.fields.value(QStringLiteral("classId")).toULongLong(),
                    uidsOfText(request.fields.value(QStringLiteral("studentJson")), QStringLiteral("uid")), {});
        return WebReply::ok();
    });
    service.setRouteHandler(path, QStringLiteral("delClassStudent"), [](const WebRequestRecord &request) {
        // Here the ids are plain array items, hence the empty key, while addClassStudent sends
        // objects.
        pushMembers(request.fields.value(QStringLiteral("classId")).toULongLong(), {},
                    uidsOfText(request.fields.value(QStringLiteral("uids")), QString()));
        return WebReply::ok();
    });
}

} // namespace

void SampleMeeting::addTo(const SampleDataPod &data, const SampleUserPod &signedIn, LocalWebService &service)
{
    addPeople(data, signedIn);
    addMeetingLesson(data, signedIn);
    installMeetingRoutes(service);
}

QList<quint64> SampleMeeting::conferees()
{
    // Must name the same two people as the student listeners set in addMeetingLesson.
    return {kPeople[0].uid, kPeople[1].uid};
}

QList<quint64> SampleMeeting::friends()
{
    QList<quint64> uids;
    for (const DemoPerson &person : kPeople)
        uids.append(person.uid);
    return uids;
}
