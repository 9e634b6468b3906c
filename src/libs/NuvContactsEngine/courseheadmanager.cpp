/*
 * Keeps a prepared list apart from the loaded one; a posted job copies the first over the second
 * before it emits signalOver().
 */
#include "courseheadmanager.h"

#include "NuvCommonEngine/fetchgate.h"

#include <QCoreApplication>

CourseHeadManager *CourseHeadManager::instance()
{
    static CourseHeadManager *manager = new CourseHeadManager;
    return manager;
}

CourseHeadManager::CourseHeadManager(QObject *parent) : QObject(parent)
{
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_gate = new NuvEngine::FetchGate(this);
}

void CourseHeadManager::request()
{
    m_gate->post([this] {
        // Read at delivery, so a list set after request() but before this job runs is the one
        // delivered.
        m_groups = m_laterGroups;
        m_loaded = true;
        emit signalOver();
    });
}

void CourseHeadManager::setDataInfoListLater(const QVector<CourseHeadGroupPod> &groups)
{
    m_laterGroups = groups;
}

void CourseHeadManager::reset()
{
    // Waiting loads are dropped without signalOver(), so none refills the list afterwards.
    m_gate->cancel();
    m_gate->setHeld(false);
    m_groups.clear();
    m_laterGroups.clear();
    m_loaded = false;
}
