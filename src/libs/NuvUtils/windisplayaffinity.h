#pragma once

#include <QtGlobal>

// The window-capture exclusion of the desktop platform the client was written for. This platform
// has no such exclusion: SetWindowDisplayAffinity changes nothing and answers failure, and
// GetLastError then gives ERROR_NOT_SUPPORTED, so a caller logs the truth and goes on.
using HWND = void *;
using DWORD = quint32;
using BOOL = int;

constexpr DWORD WDA_NONE = 0x0;
constexpr DWORD WDA_MONITOR = 0x1;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;

// 0 (failure) for every window and affinity.
BOOL SetWindowDisplayAffinity(HWND window, DWORD affinity);
// The code of the last failed call of this thread; 0 before any.
DWORD GetLastError();
