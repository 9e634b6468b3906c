#pragma once

#include <QString>

// Addresses of the web API.
class CoreEngineUtil
{
public:
    // The full URL of a web API path, given with or without its leading "/".
    static QString formatUrl(const QString &path);
    // base and path joined by exactly one "/" (the base alone when the path is empty).
    static QString joinUrl(const QString &base, const QString &path);

private:
    CoreEngineUtil() = delete;
};
