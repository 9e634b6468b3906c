#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// The storage the client shares with its embedded web pages: texts under a key, such as the
// student picker's initial selection under "course-student-check-callback-data". Kept in memory
// for the process; a page reads it through its bridge. All members may be called from any thread.
class StorageManager
{
public:
    static void storageSet(const QString &key, const QString &value);
    // The text under the key, a null text when none was set.
    static QString storageGet(const QString &key);
    static bool contains(const QString &key);
    // Forgets every value (tests).
    static void clear();

private:
    StorageManager() = delete;

    static QMutex &mutex();
    static QHash<QString, QString> &values();
};
