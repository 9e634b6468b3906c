#pragma once

#include <QString>

// The base addresses of the web services, set by the host (or a test) and read by every request.
// Values are kept without a trailing "/"; getters and setters may be called from any thread.
class NuvBaseUrls
{
public:
    static QString webApiBase();
    static void setWebApiBase(const QString &base);

    static QString webBase();
    static void setWebBase(const QString &base);

    static QString dynamicCdnBase();
    static void setDynamicCdnBase(const QString &base);

    static QString resourceBase();
    static void setResourceBase(const QString &base);

private:
    NuvBaseUrls() = delete;
};
