#pragma once

#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QFlags>

// Header only: nuvtestsupport stays free of the web service, which only some tests link.
namespace NuvTest {

enum BaseUrl {
    WebApiBaseUrl = 0x1,
    WebBaseUrl = 0x2,
    DynamicCdnBaseUrl = 0x4,
    ResourceBaseUrl = 0x8,
    AllBaseUrls = WebApiBaseUrl | WebBaseUrl | DynamicCdnBaseUrl | ResourceBaseUrl,
};
Q_DECLARE_FLAGS(BaseUrls, BaseUrl)

// Points the named base addresses of the engines at the local web service; the others keep theirs.
inline void pointEnginesAt(const LocalWebService &service, BaseUrls bases)
{
    const QString base = service.baseUrl();
    if (bases.testFlag(WebApiBaseUrl))
        NuvBaseUrls::setWebApiBase(base);
    if (bases.testFlag(WebBaseUrl))
        NuvBaseUrls::setWebBase(base);
    if (bases.testFlag(DynamicCdnBaseUrl))
        NuvBaseUrls::setDynamicCdnBase(base);
    if (bases.testFlag(ResourceBaseUrl))
        NuvBaseUrls::setResourceBase(base);
}

// Starts a test's service with the engines' web API and web bases on it; requests get a bound of
// timeoutMs, so that an answer that never comes fails the test instead of hanging it.
inline bool startServiceForPages(LocalWebService &service, int timeoutMs = 3000)
{
    if (!service.start())
        return false;
    pointEnginesAt(service, BaseUrls(WebApiBaseUrl) | WebBaseUrl);
    NuvNetworkUtil::setTimeoutMs(timeoutMs);
    return true;
}

// The service's standard web API routes again, with no request recorded.
inline void resetWebApiRoutes(LocalWebService &service)
{
    service.clearRoutes();
    service.clearRequests();
    WebRoutes::registerWebApiRoutes(service);
}

} // namespace NuvTest

Q_DECLARE_OPERATORS_FOR_FLAGS(NuvTest::BaseUrls)
