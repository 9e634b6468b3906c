#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <map>

namespace NuvEngine {

// Time in a classroom: for a lesson its start and end, for a user their first entry and last exit
// (seconds since the epoch), and whether the user attended (non-zero).
struct classtime_s
{
    quint32 startTime = 0;
    quint32 endTime = 0;
    quint32 attended = 0;
};

using StatisticsTimeInfo = classtime_s;
// Statistics of one lesson by user id; the lesson has an entry under its own id.
using StatisticsTimeMap = std::map<quint64, StatisticsTimeInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::StatisticsTimeInfo)
