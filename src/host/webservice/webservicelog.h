#pragma once

#include <QLoggingCategory>

// Log lines of the local web service.
Q_DECLARE_LOGGING_CATEGORY(webServiceLog)
