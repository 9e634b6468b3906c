/*
 * Keeps two look-up tables behind one mutex in a single object made on first use and not deleted.
 * Each accessor locks for its whole body and hands out copies. The mutex is not recursive, so code
 * holding it must not call another accessor.
 */
#include "statestore.h"

StateStore *StateStore::instance()
{
    static StateStore *store = new StateStore;
    return store;
}

QString StateStore::getSchoolInfoBrief(quint64 schoolId) const
{
    QMutexLocker lock(&m_mutex);
    return m_schoolInfoBriefs.value(schoolId);
}

void StateStore::setSchoolInfoBrief(quint64 schoolId, const QString &brief)
{
    QMutexLocker lock(&m_mutex);
    // An empty brief removes the entry, so the table holds no school whose brief is empty.
    if (brief.isEmpty())
        m_schoolInfoBriefs.remove(schoolId);
    else
        m_schoolInfoBriefs.insert(schoolId, brief);
}

void StateStore::upsertCourseSchoolId(quint64 courseId, quint64 schoolId)
{
    QMutexLocker lock(&m_mutex);
    m_courseSchoolIds.insert(courseId, schoolId);
}

quint64 StateStore::courseSchoolId(quint64 courseId) const
{
    QMutexLocker lock(&m_mutex);
    return m_courseSchoolIds.value(courseId, 0);
}

void StateStore::clear()
{
    QMutexLocker lock(&m_mutex);
    m_schoolInfoBriefs.clear();
    m_courseSchoolIds.clear();
}
