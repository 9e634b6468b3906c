#pragma once

#include <QLoggingCategory>

// Log lines of the course module.
Q_DECLARE_LOGGING_CATEGORY(nuvCourseLog)
