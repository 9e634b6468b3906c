#pragma once

#include "sampledatapod.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Reads a data set of the host program from JSON. Ids are strings of decimal digits (a JSON
// number cannot carry every 64-bit id exactly). Lesson times are written relative to the day
// of loading ("dayOffset" and "start" "HH:MM") or to the moment of loading ("startsInMinutes"),
// so that a data set stays fresh. A fault is answered as a message naming the file and the
// field, such as "sample.json: lessons[3].state: expected 1, 2 or 3".
class SampleDataLoader
{
public:
    // The data set compiled into the program.
    static QString bundledPath();

    // now: the moment the relative times are counted from (local time).
    static SampleDataLoadResult loadFile(const QString &path, const QDateTime &now);
    static SampleDataLoadResult loadBytes(const QByteArray &json, const QString &sourceName,
                                          const QDateTime &now);
};
