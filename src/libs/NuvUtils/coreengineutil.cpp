/*
 * Builds request URLs by trimming the slashes where base and path meet and putting a single one
 * back.
 */
#include "coreengineutil.h"

#include "nuvbaseurls.h"

QString CoreEngineUtil::formatUrl(const QString &path)
{
    return joinUrl(NuvBaseUrls::webApiBase(), path);
}

QString CoreEngineUtil::joinUrl(const QString &base, const QString &path)
{
    int baseEnd = base.size();
    while (baseEnd > 0 && base.at(baseEnd - 1) == QLatin1Char('/'))
        --baseEnd;
    int pathStart = 0;
    while (pathStart < path.size() && path.at(pathStart) == QLatin1Char('/'))
        ++pathStart;
    // A path of slashes alone counts as empty: "a//" with "/" gives "a".
    if (pathStart == path.size())
        return base.left(baseEnd);
    return base.left(baseEnd) + QLatin1Char('/') + path.mid(pathStart);
}
