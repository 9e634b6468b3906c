#pragma once

#include <QLoggingCategory>

// Log lines of the utility library: HTTP layer, settings, tracking, helpers.
Q_DECLARE_LOGGING_CATEGORY(nuvUtilsLog)
