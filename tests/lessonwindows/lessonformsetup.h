#pragma once

#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "support/fixtures/enginefixture.h"

#include <QJsonObject>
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

inline std::unique_ptr<QWidget> showMainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(60, 40, 1280, 900);
    window->show();
    NuvUtils::setSettledMainWindow(window.get());
    return window;
}

} // namespace LessonFormSetup
