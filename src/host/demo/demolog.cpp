/*
 * Defines the host's log category, with debug lines off by default.
 */
#include "demolog.h"

Q_LOGGING_CATEGORY(demoLog, "nuv.demo", QtInfoMsg)
