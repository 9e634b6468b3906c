#pragma once

#include "WebProxyEngine/videodatainfo.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

// One entry of the playback window's classroom or camera list.
struct VideoItemInfo
{
    // Address of the video played directly.
    QUrl url;
    // Address of the protected HLS playlist, relative to the web base; empty for a direct video.
    QUrl pm3u8;
    // Wall-clock time at which the recording segment starts.
    QDateTime startTime;
    // Length of the segment in seconds.
    qint64 duration = 0;
    // Empty for a classroom video; any other value marks a camera video.
    QString cidExt;
    QString fileId;

    static VideoItemInfo fromVideoData(const NuvEngine::WebProxyEngine::VIDEO_DATA_INFO &video);

    bool isCameraVideo() const { return !cidExt.isEmpty(); }
    bool isProtected() const { return !pm3u8.isEmpty(); }
};
