#pragma once

#include "Model/CreateClassModel/createclassservicemodel.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/cookiemanager.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/storagemanager.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>

#include <memory>

// The engines, settings and web service a create-class test starts from: a verified school of
// service version 2 with seats up to 1V8, a course "Maths" whose class group holds the signed-in
// user (top identity, teacher), a teacher candidate, an assistant and three students. Ids are
// beyond 2^53, so that a cut or rounded id shows.
namespace CreateClassTest {

using NuvEngine::ClusterMemberInfo;

constexpr quint64 kSchool = 18446744073709551557ULL;   // no double holds it
constexpr quint64 kCourse = 9007199254740993ULL;       // 2^53 + 1
constexpr quint64 kClass = 18446744073709551614ULL;
constexpr quint64 kMe = 4294967297ULL;                 // 2^32 + 1: a 32-bit cut gives 1
constexpr quint64 kCandidate = 4294967298ULL;
constexpr quint64 kAssistant = 4294967299ULL;
constexpr quint64 kStudentA = 9223372036854775813ULL;
constexpr quint64 kStudentB = 4294967311ULL;
constexpr quint64 kStudentC = 4294967312ULL;
constexpr quint64 kActivity = 7;
constexpr quint64 kCopiedActivity = 9;

inline QJsonObject seat(int seatNum, int isDc, int isHd)
{
    return QJsonObject {{"seatNum", seatNum}, {"isDc", isDc}, {"isHd", isHd}};
}

inline QJsonObject defaultSetting()
{
    return QJsonObject {
        {"schoolServiceVersion", 2},
        {"schoolAuthStatus", 3},
        {"maxSeatNum", 8},
        {"support1v0", true},
        {"isDc", 3},
        {"isHd", 2},
        {"seatDetails", QJsonArray {seat(0, 0, 0), seat(1, 0, 1), seat(1, 3, 2), seat(6, 0, 0), seat(6, 0, 2),
                                    seat(8, 0, 0), seat(12, 0, 0)}},
        {"allowAddAssistant", true},
        {"classAssistantNum", 2},
        {"allowRecordClass", true},
        {"allowRecordTeacherCamera", true},
        {"allowLiveAndPlayback", true},
        {"allowWebLiveReplay", true},
        {"omoStationBroadcastDefault", 1},
        {"omoStationBroadcastSchool", 1},
    };
}

inline QJsonObject merged(QJsonObject base, const QJsonObject &overrides)
{
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.value().isNull())
            base.remove(it.key());
        else
            base.insert(it.key(), it.value());
    }
    return base;
}

// A class record as the class request answers it: a published class of 45 minutes an hour
// from now, taught by the signed-in user.
inline QJsonObject classRecord(const QJsonObject &overrides = QJsonObject())
{
    const qint64 start = QDateTime::currentSecsSinceEpoch() + 3600;
    return merged(QJsonObject {
                      {"startTime", start},
                      {"endTime", start + 2700},
                      {"bizId", QString::number(kClass)},
                      {"publishFlag", 1},
                      {"name", "Algebra"},
                      {"teacherUid", QString::number(kMe)},
                      {"assistantUids", QJsonArray {QString::number(kAssistant)}},
                      {"unitName", "Unit 3"},
                      {"cameraHide", 0},
                      {"isDc", 0},
                      {"isHd", 0},
                      {"seatNum", 7},
                      {"recordType", 2},
                      {"recordState", 1},
                      {"liveState", 1},
                      {"openState", 1},
                      {"isAllowCheck", 1},
                      {"isAutoOnstage", 2},
                      {"omoStationBroadcast", 1},
                      {"isAllStudent", 0},
                  },
                  overrides);
}

inline QJsonArray studentsReply(const QList<quint64> &uids)
{
    QJsonArray students;
    for (quint64 uid : uids)
        students.append(QJsonObject {{"studentUid", QString::number(uid)}});
    return students;
}

class Fixture
{
public:
    bool start()
    {
        NuvEngine::ContactsEngine::registerMetaTypes();
        NuvEngine::CoreEngine::registerMetaTypes();
        // Words as a user reads them: the seat tips fill in their counts.
        if (!NuvTest::installCatalogue())
            return false;
        NuvNetworkUtil::setTimeoutMs(3000);
        return m_service.start();
    }

    // Every engine, store and route back to the starting point, with the school's setting changed
    // by the overrides (a null value removes a key).
    void reset(const QJsonObject &settingOverrides = QJsonObject())
    {
        NuvEngine::CourseEngine::instance()->clear();
        NuvEngine::ContactsEngine::instance()->reset();
        Org::SchoolSettingManager::getInstance()->reset();
        NuvEngine::CoreEngine::instance()->reset();
        AvatarManager::instance()->reset();
        CookieManager::instance()->clear();
        StorageManager::clear();
        NuvUtils::setCancelledAccounts({});
        for (const char *key : {"lessonType", "displaySeats", "studentsAutoStage", "allowStudentsViewReports",
                                "omoStationBroadcast", "ClassMode", "lessonLength2Version"})
            NuvSettings::instance()->setSetting(QLatin1String(key), QVariant());
        CreateClassServiceModel::setLoadTimeoutMs(0);

        m_service.clearRoutes();
        m_service.clearRequests();
        WebRoutes::registerCreateClassRoutes(m_service);
        NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);

        NuvTest::EngineFixture fixture(kSchool);
        NuvTest::EngineFixture::signIn(kMe);
        fixture.addSchool(QStringLiteral("North School"), NuvEngine::CourseEngine::EnSourceHeld);
        fixture.course(kCourse).name(QStringLiteral("Maths")).add();
        setSchoolSetting(settingOverrides);
        addClassGroup(ClusterMemberInfo::IdentityTop);
    }

    void setSchoolSetting(const QJsonObject &overrides)
    {
        Org::SchoolSettingManager::getInstance()->addSchoolSetting(
            std::make_shared<Org::SchoolSettingInfo>(kSchool, merged(defaultSetting(), overrides)));
    }

    // The class group, the signed-in user with the given course identity; every member has a user
    // record with a telephone number "tel-<uid>".
    void addClassGroup(ClusterMemberInfo::Identity myIdentity)
    {
        NuvEngine::ContactsEngine::instance()->removeCluster(NuvEngine::ClusterID(kCourse, 0));
        NuvTest::EngineFixture fixture(kSchool);
        fixture.cluster(kCourse, kMe)
            .name(QStringLiteral("Maths group"))
            .member(kMe, QStringLiteral("Me"), myIdentity, ClusterMemberInfo::LessonIdentityTeacher)
            .member(kCandidate, QStringLiteral("Cora"), ClusterMemberInfo::IdentityTeacherCandidate,
                    ClusterMemberInfo::LessonIdentityTeacher)
            .member(kAssistant, QStringLiteral("Ann"), ClusterMemberInfo::IdentityNone,
                    ClusterMemberInfo::LessonIdentityAssistant)
            .member(kStudentA, QStringLiteral("Sam"), ClusterMemberInfo::IdentityNone,
                    ClusterMemberInfo::LessonIdentityStudent)
            .member(kStudentB, QString(), ClusterMemberInfo::IdentityNone, ClusterMemberInfo::LessonIdentityStudent)
            .member(kStudentC, QStringLiteral("Tia"), ClusterMemberInfo::IdentityNone,
                    ClusterMemberInfo::LessonIdentityAuditor)
            .add();
        for (quint64 uid : {kMe, kCandidate, kAssistant, kStudentA, kStudentB, kStudentC})
            addUser(uid);
    }

    static void addUser(quint64 uid)
    {
        NuvEngine::ContactsEngine::instance()->addUser(NuvTest::EngineFixture::user(
            uid, QStringLiteral("user %1").arg(uid), QString(), QStringLiteral("tel-%1").arg(uid)));
    }

    void routeClass(const WebReply &reply) { m_service.setRoute(WebRoutes::lmsClassGetPath(), QString(), reply); }
    void routeStudents(const WebReply &reply)
    {
        m_service.setRoute(WebRoutes::lmsClassStudentsPath(), QString(), reply);
    }

    QList<WebRequestRecord> requests(const QString &path) const { return m_service.requestsFor(path); }

    LocalWebService &service() { return m_service; }

private:
    LocalWebService m_service;
};

// Waits (from the event loop) until the future has finished; false after the time limit.
template <typename T>
bool finishes(const QFuture<T> &future, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < ms)
        QTest::qWait(10);
    return future.isFinished();
}

// Makes a model, hands it the edit context and waits for its data.
inline std::unique_ptr<CreateClassServiceModel> loaded(quint64 activityId, bool isAdd, bool isDraft,
                                                       EnClassStatus status, quint64 copiedFrom = 0,
                                                       bool isPublic = false)
{
    auto model = std::make_unique<CreateClassServiceModel>();
    model->initByEditContext(kSchool, kCourse, 0, activityId, isAdd, isDraft, status, isPublic, copiedFrom);
    if (!finishes(model->getDataReadyFuture()))
        return nullptr;
    return model;
}

// The student picker's entry as stored for the web page.
inline QJsonObject studentPickerEntry()
{
    const QJsonArray entries = QJsonDocument::fromJson(
                                   StorageManager::storageGet(QLatin1String(
                                                                  CreateClassServiceModel::kStudentPickerStorageKey))
                                       .toUtf8())
                                   .array();
    return entries.size() == 1 ? entries.first().toObject() : QJsonObject();
}

// The settings as a fresh reader sees them on disk.
inline QVariant storedSetting(const QString &key)
{
    QSettings settings(NuvSettings::instance()->fileName(), QSettings::IniFormat);
    return settings.value(key);
}

} // namespace CreateClassTest
