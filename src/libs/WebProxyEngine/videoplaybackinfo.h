#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace NuvEngine {
namespace WebProxyEngine {

// How far a user has watched the recording of a class, as the web API reports it.
struct _tagVideoPlaybackInfo
{
    // Highest watched share of the class, percent.
    int topProcess = 0;
    // Seconds played and the recording's length in seconds.
    qint64 playTime = 0;
    qint64 videoSumTime = 0;
    // The point of the recording last reached, on the recording's clock.
    QDateTime playNewTime;
    // The channel of the last play; empty when none.
    QString channel;
};

using VIDEO_PLAYBACK_INFO = _tagVideoPlaybackInfo;

} // namespace WebProxyEngine
} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO)
