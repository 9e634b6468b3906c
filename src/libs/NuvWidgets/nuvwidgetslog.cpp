/*
 * Defines the nuv.widgets logging category, which lets only warnings and worse through by default.
 */
#include "nuvwidgetslog.h"

Q_LOGGING_CATEGORY(nuvWidgetsLog, "nuv.widgets", QtWarningMsg)
