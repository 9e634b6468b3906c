#pragma once

#include <QLoggingCategory>

// Log lines of the host program.
Q_DECLARE_LOGGING_CATEGORY(demoLog)
