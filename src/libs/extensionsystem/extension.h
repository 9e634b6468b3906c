#pragma once

#include <QList>
#include <QObject>
#include <QReadWriteLock>

// The host's object pool: services that the host offers to the modules. Walk the pool while
// holding its lock for reading:
//
//     QReadLocker lock(Extension::instance()->listLock());
//     for (QObject *object : Extension::instance()->allObjects()) ...
//
// An object leaves the pool when it is removed or destroyed. Do not destroy or add pool objects
// while holding the read lock on the same thread: both take the lock for writing.
class Extension : public QObject
{
    Q_OBJECT

public:
    static Extension *instance();

    // The objects in the order they were added (a copy, taken under the lock).
    QList<QObject *> allObjects() const;
    QReadWriteLock *listLock() const { return &m_lock; }
    // The first object of the pool that is a T, looked up under the read lock; null when none is.
    template <typename T>
    T *firstObject() const
    {
        QReadLocker lock(&m_lock);
        for (QObject *object : m_objects) {
            if (T *found = qobject_cast<T *>(object))
                return found;
        }
        return nullptr;
    }
    // The same look-up in the process's pool; null while no pool exists.
    template <typename T>
    static T *findObject()
    {
        Extension *pool = instance();
        return pool ? pool->firstObject<T>() : nullptr;
    }

    // Adding an object that is already in the pool, or null, does nothing.
    void addObject(QObject *object);
    // Removing an object that is not in the pool does nothing.
    void removeObject(QObject *object);

signals:
    void objectAdded(QObject *object);
    // Sent before an object is taken out by removeObject (not when it is destroyed).
    void aboutToRemoveObject(QObject *object);

private:
    Extension();

    void forget(QObject *object);

    mutable QReadWriteLock m_lock;
    QList<QObject *> m_objects;
};
