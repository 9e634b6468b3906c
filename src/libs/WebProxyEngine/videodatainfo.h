#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace NuvEngine {
namespace WebProxyEngine {

// One playable recording of a lesson, as the web API lists it.
struct _tagVideoDataInfo
{
    // Wall-clock time at which the recording starts.
    QDateTime startTime;
    // The service's file id.
    QString fileId;
    // Address of the video played directly.
    QUrl url;
    // Address of the protected HLS playlist, relative to the file host; empty for a direct video.
    QUrl pm3u8;
    // Length in seconds.
    int duration = 0;
    // Camera tag: empty for the classroom video, else the camera ("camera.3").
    QString cidExt;
};

using VIDEO_DATA_INFO = _tagVideoDataInfo;

} // namespace WebProxyEngine
} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::WebProxyEngine::VIDEO_DATA_INFO)
