#pragma once

#include <QString>

// The client's small local cache of values that outlive a session. Kept in the named settings
// store "HandyDataBase" (so it survives restarts); callable from any thread.
class HandyDataBaseServiceUtil
{
public:
    // The courseware-and-blackboard page address kept for a lesson. True, with the address
    // written to url, when one is kept (it may be empty); false leaves url alone.
    static bool getKeJianBanShuUrl(quint64 schoolId, quint64 courseId, quint64 lessonId, QString &url);
    static void setKeJianBanShuUrl(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &url);

    // The store's name, for tests that read it back.
    static QString storeName();

private:
    HandyDataBaseServiceUtil() = delete;
};
