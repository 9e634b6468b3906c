#pragma once

// The progress record lives in the web-proxy library; this header stays for its old includers.
#include "WebProxyEngine/videoplaybackinfo.h"
