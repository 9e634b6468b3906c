/*
 * Defines the player's log category; it starts at warning level, so its info lines show only when
 * a logging rule enables them.
 */
#include "nuvcameralog.h"

Q_LOGGING_CATEGORY(nuvCameraLog, "nuv.camera", QtWarningMsg)
