#pragma once

#include "NuvUtils/schoolitem.h"

namespace NuvEngine {
namespace WebProxyEngine {

// The school-list record of the web-proxy layer is the HTTP layer's one.
using SchoolItem = CommonPodsNs::SchoolItem;

} // namespace WebProxyEngine
} // namespace NuvEngine
