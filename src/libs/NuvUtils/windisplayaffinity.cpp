/*
 * Answers each request with failure and keeps the error code per thread, so one thread's failure
 * does not show in another.
 */
#include "windisplayaffinity.h"

namespace {

thread_local DWORD lastError = 0;

} // namespace

BOOL SetWindowDisplayAffinity(HWND window, DWORD affinity)
{
    Q_UNUSED(window)
    Q_UNUSED(affinity)
    lastError = ERROR_NOT_SUPPORTED;
    return 0;
}

DWORD GetLastError()
{
    return lastError;
}
