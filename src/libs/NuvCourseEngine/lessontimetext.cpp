#include "lessontimetext.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace NuvEngine {
namespace LessonTimeText {

QString startTime(qint64 secsSinceEpoch, int flags)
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

QString length(qint64 seconds)
{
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
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace LessonTimeText
} // namespace NuvEngine
