#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <string>

// The client's cookie values: short texts under a name that the forms and the embedded web pages
// share ("selectUnitName-<courseId>", "groupId-<schoolId>-<courseId>"). Kept in memory for the
// process; the web pages of this build do not read them. All members may be called from any
// thread.
class CookieManager
{
public:
    static CookieManager *instance();

    // The value under the name, empty when none was set.
    std::string get(const std::string &name) const;
    // Sets the value; an empty value removes the name.
    void set(const std::string &name, const std::string &value);
    // Forgets every value (tests).
    void clear();

private:
    CookieManager() = default;

    mutable QMutex m_mutex;
    QHash<QString, QString> m_values;
};
