#pragma once

#include <QMetaType>
#include <QSharedPointer>

namespace NuvEngine {

// The recording and playback flags of a lesson.
struct LessonVod
{
    bool record = false;
    bool live = false;
    bool playback = false;
    bool recordCamera = false;
    // Playback of the main lesson's recording.
    bool zhuKeJieHuiFang = false;
    bool omoStationBroadcast = false;

    bool recordEnabled() const { return record; }
    bool liveEnabled() const { return live; }
    bool playbackEnabled() const { return playback; }
    bool recordCameraEnabled() const { return recordCamera; }
    bool isZhuKeJieHuiFang() const { return zhuKeJieHuiFang; }
    bool omoStationBoradcastEnabled() const { return omoStationBroadcast; }
};

using LessonVodPtr = QSharedPointer<LessonVod>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::LessonVod>)
