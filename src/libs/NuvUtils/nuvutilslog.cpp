/*
 * Defines the library's log category, which by default starts at warnings.
 */
#include "nuvutilslog.h"

Q_LOGGING_CATEGORY(nuvUtilsLog, "nuv.utils", QtWarningMsg)
