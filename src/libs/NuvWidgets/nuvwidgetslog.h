#pragma once

#include <QLoggingCategory>

// Log lines of the widget kit (message boxes and dialogs).
Q_DECLARE_LOGGING_CATEGORY(nuvWidgetsLog)
