#include "demowebstore.h"

#include <QDir>

DemoWebStore::DemoWebStore(const QString &folder)
    : m_folder(folder)
    , m_lock(QDir(folder).filePath(QStringLiteral("nuvcourse-demo.lock")))
{
    // A program that ended without removing its claim is seen as gone by its process id.
    m_lock.setStaleLockTime(0);
}

bool DemoWebStore::claim()
{
    if (m_lock.isLocked())
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    return m_lock.tryLock(0);
}

QString DemoWebStore::holder() const
{
    qint64 pid = 0;
    QString hostName;
    QString application;
    if (m_lock.isLocked() || !m_lock.getLockInfo(&pid, &hostName, &application) || pid <= 0)
        return QString();
    return QStringLiteral("process %1").arg(pid);
}
