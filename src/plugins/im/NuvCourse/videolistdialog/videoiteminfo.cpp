/*
 * Copies the engine's data of one recording, field by field, into the entry type of the playback
 * lists.
 */
#include "videoiteminfo.h"

VideoItemInfo VideoItemInfo::fromVideoData(const NuvEngine::WebProxyEngine::VIDEO_DATA_INFO &video)
{
    VideoItemInfo item;
    item.url = video.url;
    item.pm3u8 = video.pm3u8;
    item.startTime = video.startTime;
    item.duration = video.duration;
    item.cidExt = video.cidExt;
    item.fileId = video.fileId;
    return item;
}
