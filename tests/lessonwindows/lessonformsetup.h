#pragma once

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "support/fixtures/enginefixture.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

// What the lesson-form windows need around them: the signed-in user teaching one course of a school
// that lets the client add lessons, and a main window for the windows to centre on.
namespace LessonFormSetup {

inline void resetEngines()
{
    NuvEngine::CourseEngine::instance()->clear();
    NuvEngine::ContactsEngine::instance()->reset();
    Org::SchoolSettingManager::getInstance()->reset();
}

// The course is added by the caller, with the lessons its test needs.
inline void teachCourse(const NuvTest::EngineFixture &fixture, quint64 schoolId, quint64 courseId, quint64 me)
{
    fixture.cluster(courseId, me)
        .member(me, QStringLiteral("Ms Rivera"), NuvEngine::ClusterMemberInfo::IdentityTop,
                NuvEngine::ClusterMemberInfo::LessonIdentityTeacher)
        .add();
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(schoolId, QJsonObject{{"allowClientAddClass", true}}));
}

// A lesson as the edit forms load it: 45 minutes, 1V6 with one standard camera, students on stage
// by themselves, recorded (window and scene) and live without playback, with the listeners given.
inline void addEditedLesson(quint64 schoolId, quint64 courseId, quint64 lessonId, qint64 startsIn,
                            const QString &name, qint64 seatDisplay,
                            const QList<NuvEngine::LessonListener> &listeners)
{
    using NuvEngine::CourseEngine;
    NuvTest::EngineFixture fixture(schoolId);
    NuvTest::LessonBuilder lesson = fixture.lesson(courseId, lessonId);
    lesson.name(name).startsIn(startsIn).length(2700).role(NuvEngine::LessonRoleTeacher);
    lesson.detail().seatCount = 7;
    lesson.detail().resolutionCode = 0;
    lesson.detail().secondaryResolutionCode = 3;
    lesson.detail().seatDisplay = seatDisplay;
    lesson.detail().autoOnStage = true;
    NuvEngine::LessonVod vod;
    vod.record = true;
    vod.recordCamera = true;
    vod.live = true;
    vod.playback = false;
    lesson.vod(vod, CourseEngine::EnSourceRemote).listeners(listeners, CourseEngine::EnSourceRemote);
    lesson.add(CourseEngine::EnSourceRemote);
}

inline std::unique_ptr<QWidget> showMainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(60, 40, 1280, 900);
    window->show();
    NuvUtils::setSettledMainWindow(window.get());
    return window;
}

} // namespace LessonFormSetup
