/*
 * Defines the nuv.course category; info and debug lines stay off by default.
 */
#include "nuvcourselog.h"

Q_LOGGING_CATEGORY(nuvCourseLog, "nuv.course", QtWarningMsg)
