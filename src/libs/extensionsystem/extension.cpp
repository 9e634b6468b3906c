#include "extension.h"

#include <QReadLocker>
#include <QWriteLocker>

Extension *Extension::instance()
{
    static Extension pool;
    return &pool;
}

Extension::Extension()
    : m_lock(QReadWriteLock::Recursive)
{
}

QList<QObject *> Extension::allObjects() const
{
    // The lock is recursive, so a caller that already holds it for the walk may call this.
    QReadLocker lock(&m_lock);
    return m_objects;
}

void Extension::addObject(QObject *object)
{
    if (!object)
        return;
    {
        QWriteLocker lock(&m_lock);
        if (m_objects.contains(object))
            return;
        m_objects.append(object);
        // Direct: the entry must be gone before the object's memory is, whichever thread
        // destroys it.
        connect(object, &QObject::destroyed, this, [this](QObject *dying) { forget(dying); },
                Qt::DirectConnection);
    }
    emit objectAdded(object);
}

void Extension::removeObject(QObject *object)
{
    {
        QReadLocker lock(&m_lock);
        if (!m_objects.contains(object))
            return;
    }
    emit aboutToRemoveObject(object);
    disconnect(object, &QObject::destroyed, this, nullptr);
    forget(object);
}

void Extension::forget(QObject *object)
{
    QWriteLocker lock(&m_lock);
    m_objects.removeAll(object);
}
