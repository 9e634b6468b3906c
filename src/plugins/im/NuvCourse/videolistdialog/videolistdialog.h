#pragma once

#include "NuvUtils/lessonrecordinfopod.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "WebProxyEngine/videodatainfo.h"

#include <QSharedPointer>
#include <QVector>

class OpaqueCommonPod;
class QLabel;
namespace NuvEngine {
struct SnapshotLesson;
}

// The playback window of a lesson's recordings. Not built yet: the window says so and lists the
// recordings it was given. It keeps everything openPlaybackVideo handed it, so that the pages'
// tests can read what they asked for.
class VideoListDialog : public NuvCustomNormalDialog
{
    Q_OBJECT
public:
    // Opens the window (not modal, deleted when closed) for the recordings, in the order given.
    static void openPlaybackVideo(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                  const QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> &videos,
                                  bool avoidRecord, bool antiRecord, int userType, QString lessonType,
                                  QWidget *parent, QSharedPointer<OpaqueCommonPod> pod,
                                  QSharedPointer<LessonRecordInfoPod> recordInfo);

    explicit VideoListDialog(QWidget *parent);
    ~VideoListDialog() override;

    QSharedPointer<NuvEngine::SnapshotLesson> lesson() const { return m_lesson; }
    QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> videos() const { return m_videos; }
    bool avoidRecord() const { return m_avoidRecord; }
    bool antiRecord() const { return m_antiRecord; }
    int userType() const { return m_userType; }
    QString lessonType() const { return m_lessonType; }
    QSharedPointer<OpaqueCommonPod> pod() const { return m_pod; }
    QSharedPointer<LessonRecordInfoPod> recordInfo() const { return m_recordInfo; }

private:
    void showVideos();

    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> m_videos;
    bool m_avoidRecord = false;
    bool m_antiRecord = false;
    int m_userType = 0;
    QString m_lessonType;
    QSharedPointer<OpaqueCommonPod> m_pod;
    QSharedPointer<LessonRecordInfoPod> m_recordInfo;
    QLabel *m_listLabel = nullptr;
};
