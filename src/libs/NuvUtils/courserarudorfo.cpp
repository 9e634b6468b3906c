/*
 * Gives the class record its starting values and writes assistant ids as bracketed text.
 */
#include "courserarudorfo.h"

#include <QStringList>

namespace CommonPodsNs {

// The numbers and flags have no initialisers in the header, so one left out here would hold an
// indeterminate value. seatChanged and settingsChanged start true and the other *Changed flags
// false, so a caller must clear the first two or set the others as its edit needs.
_tagCourseRarudOrfo::_tagCourseRarudOrfo()
    : startTime(0)
    , endTime(0)
    , teacherUid(0)
    , includeAssistants(true)
    , seatCount(0)
    , seatChanged(true)
    , resolution(0)
    , secondaryResolution(0)
    , liveEnabled(false)
    , recordWindowEnabled(false)
    , playbackEnabled(false)
    , recordSceneEnabled(false)
    , settingsChanged(true)
    , recordOptionsEditable(false)
    , autoOnstageChanged(false)
    , autoOnstage(true)
    , allowInvite(true)
    , reservedFlag1(false)
    , reservedValue1(1)
    , displaySeatsChanged(false)
    , displaySeats(0)
    , reservedValue2(1)
    , assistantsChanged(false)
    , omoStationBroadcast(0)
    , omoStationBroadcastChanged(false)
    , reservedFlag2(false)
    , reservedValue3(0)
{
}

_tagCourseRarudOrfo::_tagCourseRarudOrfo(const _tagCourseRarudOrfo &other) = default;
_tagCourseRarudOrfo &_tagCourseRarudOrfo::operator=(const _tagCourseRarudOrfo &other) = default;
_tagCourseRarudOrfo::~_tagCourseRarudOrfo() = default;

QString assistantUidsToText(const QList<quint64> &uids)
{
    QStringList parts;
    parts.reserve(uids.size());
    // QString::number writes bare digits without grouping, so commas appear only between ids.
    for (quint64 uid : uids)
        parts.append(QString::number(uid));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace CommonPodsNs
