/*
 * Formats lesson times for display. Start times go through a per-thread cache keyed by moment and
 * flags, and only a miss reaches formatStartTime, which builds a pattern from the flag bits and
 * lets the default locale render it. Lengths and running times are plain arithmetic and are not
 * cached.
 */
#include "lessontimetext.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>

namespace NuvEngine {
namespace LessonTimeText {

namespace {

// Rows ask for the same starts on every paint; converting to local time and formatting is most of
// a row's cost, so each thread keeps the texts it made for the locale in force.
struct StartTimeCache
{
    QLocale locale;
    QHash<QPair<qint64, int>, QString> texts;
};

constexpr int MaxCachedStartTimes = 1 << 16;

StartTimeCache &startTimeCache()
{
    thread_local StartTimeCache cache;
    return cache;
}

QString formatStartTime(qint64 secsSinceEpoch, int flags);

} // namespace

QString startTime(qint64 secsSinceEpoch, int flags)
{
    StartTimeCache &cache = startTimeCache();
    const QLocale locale;
    // The key does not hold the locale, so texts made under another one, with its weekday names,
    // must go before the lookup.
    if (!(locale == cache.locale)) {
        cache.locale = locale;
        cache.texts.clear();
    }
    const QPair<qint64, int> key(secsSinceEpoch, flags);
    const auto found = cache.texts.constFind(key);
    if (found != cache.texts.constEnd())
        return *found;
    // A full cache is emptied whole instead of evicting single entries; testing before the insert
    // keeps it at 65536 texts or fewer.
    if (cache.texts.size() >= MaxCachedStartTimes)
        cache.texts.clear();
    const QString text = formatStartTime(secsSinceEpoch, flags);
    cache.texts.insert(key, text);
    return text;
}

void clearCache()
{
    startTimeCache().texts.clear();
}

namespace {

QString formatStartTime(qint64 secsSinceEpoch, int flags)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(secsSinceEpoch);
    QStringList dateParts;
    if (flags & Year)
        dateParts << QStringLiteral("yyyy");
    if (flags & Month)
        dateParts << QStringLiteral("MM");
    if (flags & Day)
        dateParts << QStringLiteral("dd");
    QStringList timeParts;
    if (flags & Hour)
        timeParts << QStringLiteral("HH");
    if (flags & Minute)
        timeParts << QStringLiteral("mm");
    if (flags & Second)
        timeParts << QStringLiteral("ss");

    // Empty groups add no piece and so leave no stray space: 0x5F gives "yyyy-MM-dd ddd HH:mm",
    // 0x18 just "HH:mm".
    QStringList pieces;
    if (!dateParts.isEmpty())
        pieces << dateParts.join(QLatin1Char('-'));
    if (flags & Weekday)
        pieces << QStringLiteral("ddd");
    if (!timeParts.isEmpty())
        pieces << timeParts.join(QLatin1Char(':'));
    if (pieces.isEmpty())
        return QString();
    return QLocale().toString(when, pieces.join(QLatin1Char(' ')));
}

} // namespace

QString length(qint64 seconds)
{
    // Leftover seconds are dropped: 5459 gives 90 minutes, so "1 h 30 min", while 59 or a negative
    // length gives "0 min".
    const qint64 minutes = qMax<qint64>(0, seconds) / 60;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours == 0)
        return QStringLiteral("%1 min").arg(rest);
    if (rest == 0)
        return QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
}

QString elapsed(qint64 seconds)
{
    const qint64 s = qMax<qint64>(0, seconds);
    // Hours do not wrap at a day: 90061 seconds give "25:01:01".
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace LessonTimeText
} // namespace NuvEngine
