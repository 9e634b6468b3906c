#pragma once

#include <QMetaType>
#include <QSharedPointer>

// The playback permissions of a lesson's recordings ("playbackDetail" of the recording
// information reply). A new record does not lock the player: it may play and shows no rule.
struct LessonRecordInfoPod
{
    int limitCount = 0;
    int playCount = 0;
    int canPlay = 1;
    int canShow = 0;
};

Q_DECLARE_METATYPE(QSharedPointer<LessonRecordInfoPod>)
