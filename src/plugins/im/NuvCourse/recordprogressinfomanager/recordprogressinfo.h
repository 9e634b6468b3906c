#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One entry of the playback progress cache: how far the signed-in user watched a class.
struct RecordProgressInfo
{
    // The point of the recording last reached (a segment's start plus the seconds played in it).
    QDateTime playNewTime;
    // Highest watched share of the class, percent, always within 0..100.
    int topProcess = 0;
    // When the entry was stored, on the core engine's clock.
    QDateTime cacheTime;
    // The channel of the last play; empty when none.
    QString channel;
};

Q_DECLARE_METATYPE(RecordProgressInfo)
