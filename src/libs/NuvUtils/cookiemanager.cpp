/*
 * Keeps named texts in one process-wide hash; get, set and clear hold the same mutex throughout,
 * so no call sees another's half-made change.
 */
#include "cookiemanager.h"

#include <QMutexLocker>

CookieManager *CookieManager::instance()
{
    // Built on the first call; C++ runs this initialisation once even when threads race.
    static CookieManager manager;
    return &manager;
}

std::string CookieManager::get(const std::string &name) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(QString::fromStdString(name)).toStdString();
}

void CookieManager::set(const std::string &name, const std::string &value)
{
    QMutexLocker lock(&m_mutex);
    if (value.empty())
        m_values.remove(QString::fromStdString(name));
    else
        m_values.insert(QString::fromStdString(name), QString::fromStdString(value));
}

void CookieManager::clear()
{
    QMutexLocker lock(&m_mutex);
    m_values.clear();
}
