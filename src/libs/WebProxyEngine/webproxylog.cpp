/*
 * Defines the logging category, silent below warnings unless logging rules enable more.
 */
#include "webproxylog.h"

Q_LOGGING_CATEGORY(webProxyLog, "nuv.webproxy", QtWarningMsg)
