/*
 * Holds a list of schools and the id of the default one, and answers from memory. The default is
 * searched by id at each query, so list and id may be set in either order.
 */
#include "orgchartmanager.h"

#include <QCoreApplication>

OrgChartManager *OrgChartManager::instance()
{
    static OrgChartManager *manager = new OrgChartManager;
    return manager;
}

OrgChartManager::OrgChartManager(QObject *parent) : QObject(parent)
{
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

QList<QSharedPointer<Org::SchoolInfo>> OrgChartManager::getSchoolInfos(bool refresh) const
{
    Q_UNUSED(refresh)
    return m_schools;
}

QSharedPointer<Org::SchoolInfo> OrgChartManager::getDefaultSchoolInfo(bool refresh) const
{
    Q_UNUSED(refresh)
    if (m_defaultSchoolId == 0)
        return {};
    for (const QSharedPointer<Org::SchoolInfo> &school : m_schools) {
        if (school && school->id() == m_defaultSchoolId)
            return school;
    }
    return {};
}

void OrgChartManager::setSchoolInfos(const QList<QSharedPointer<Org::SchoolInfo>> &schools)
{
    m_schools.clear();
    for (const QSharedPointer<Org::SchoolInfo> &school : schools) {
        // Null entries are dropped, so the stored list can be shorter than the given one.
        if (school)
            m_schools.append(school);
    }
}

void OrgChartManager::setDefaultSchoolId(quint64 schoolId)
{
    m_defaultSchoolId = schoolId;
}

void OrgChartManager::reset()
{
    m_schools.clear();
    m_defaultSchoolId = 0;
}
