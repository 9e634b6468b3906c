#pragma once

#include <QString>
#include <QtGlobal>

namespace NuvEngine {
namespace LessonTimeText {

// Bits of the flags that the start-time texts take.
enum Flag {
    Year = 0x01,
    Month = 0x02,
    Day = 0x04,
    Hour = 0x08,
    Minute = 0x10,
    Second = 0x20,
    Weekday = 0x40,
};

// The local date and time of a moment (seconds since the epoch) with the parts the flags name,
// for example "2024-05-06 Mon 14:30" for Year|Month|Day|Hour|Minute|Weekday.
// Texts are kept per thread for the default locale in force; a change of the process's time zone
// needs clearCache() (the course engine's clear() calls it).
QString startTime(qint64 secsSinceEpoch, int flags);
// Forgets the start-time texts of the calling thread.
void clearCache();
// A length in seconds as "45 min", "1 h 30 min" or "2 h".
QString length(qint64 seconds);
// A running time in seconds as "HH:MM:SS" (negative counts as 0).
QString elapsed(qint64 seconds);

} // namespace LessonTimeText
} // namespace NuvEngine
