#pragma once

#include <QLoggingCategory>

// Log lines of the web-proxy layer: the error numbers behind the texts of failed replies.
Q_DECLARE_LOGGING_CATEGORY(webProxyLog)
