#pragma once

#include <QLoggingCategory>

// Log lines of the player: sources loaded (without their queries), states and failures.
Q_DECLARE_LOGGING_CATEGORY(nuvCameraLog)
