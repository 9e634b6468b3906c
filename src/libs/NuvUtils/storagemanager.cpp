/*
 * Keeps one process-wide table of texts behind one mutex, both created on first use as
 * function-local statics. Each public call takes the lock before it touches the table.
 */
#include "storagemanager.h"

#include <QMutexLocker>

void StorageManager::storageSet(const QString &key, const QString &value)
{
    QMutexLocker lock(&mutex());
    values().insert(key, value);
}

QString StorageManager::storageGet(const QString &key)
{
    QMutexLocker lock(&mutex());
    return values().value(key);
}

bool StorageManager::contains(const QString &key)
{
    QMutexLocker lock(&mutex());
    return values().contains(key);
}

void StorageManager::clear()
{
    QMutexLocker lock(&mutex());
    values().clear();
}

QMutex &StorageManager::mutex()
{
    static QMutex lock;
    return lock;
}

// Hands out the table itself, so the caller must hold mutex() for as long as it uses the
// reference.
QHash<QString, QString> &StorageManager::values()
{
    static QHash<QString, QString> stored;
    return stored;
}
