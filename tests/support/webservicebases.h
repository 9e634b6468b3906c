#pragma once

#include "NuvUtils/nuvbaseurls.h"
#include "webservice/localwebservice.h"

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

} // namespace NuvTest

Q_DECLARE_OPERATORS_FOR_FLAGS(NuvTest::BaseUrls)
