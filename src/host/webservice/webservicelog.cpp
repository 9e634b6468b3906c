/*
 * Defines the web service's log category; messages below warning level stay off by default.
 */
#include "webservicelog.h"

Q_LOGGING_CATEGORY(webServiceLog, "nuv.webservice", QtWarningMsg)
