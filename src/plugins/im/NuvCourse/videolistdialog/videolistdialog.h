#pragma once

#include "videoiteminfo.h"

#include "NuvUtils/lessonrecordinfopod.h"
#include "WebProxyEngine/videodatainfo.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMargins>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <tuple>

class AnimatedWaterMark;
class ArrowBubbleTextWidget;
class MaxTwoLineLabelWithIconWidget;
class OpaqueCommonPod;
class QButtonGroup;
class QGridLayout;
class QPushButton;
class QTimer;
struct PlaybackM3u8Token;
namespace NuvEngine {
struct SnapshotLesson;
namespace WebProxyEngine {
class ReportPlaybackWatchStatusModel;
}
} // namespace NuvEngine
namespace Ui {
class VideoListDialog;
}

// The window in which a viewer watches the recordings of one lesson: the player on the left, the
// classroom and camera lists, the course and the teacher on the right. One window per process;
// opening again reloads it. Every 3 s the progress goes to the progress cache and the platform's
// watch-status reporter.
class VideoListDialog : public QWidget
{
    Q_OBJECT
public:
    // Opens the window on the recordings (classroom videos have no camera tag), or reloads the
    // one that is open. showWatermark puts the viewer's name over the video, antiRecord asks the
    // platform to keep the window out of screen captures. The window closes when anchor goes.
    static void openPlaybackVideo(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                  const QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> &videos,
                                  bool showWatermark, bool antiRecord, int userType, QString lessonType,
                                  QWidget *anchor, QSharedPointer<OpaqueCommonPod> pod,
                                  QSharedPointer<LessonRecordInfoPod> recordInfo);
    // The open window, or null.
    static VideoListDialog *instance();

    explicit VideoListDialog(QWidget *parent);
    ~VideoListDialog() override;

    void setLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, bool showWatermark);
    // (1 when the platform excluded the window from captures, else 0; the platform's error code or 0).
    std::tuple<quint64, quint64> antiRecordWindow(bool enable);
    // A null record keeps the rule as it was.
    void setLessonRecordInfo(QSharedPointer<LessonRecordInfoPod> recordInfo);
    void updateWatchRule();
    void showWatchRule();
    // The rule is shown and the viewer has no viewing left.
    bool isPlayForbidden() const;

    // What the last opening was given.
    QSharedPointer<NuvEngine::SnapshotLesson> lesson() const { return m_lesson; }
    QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> videos() const { return m_videos; }
    bool showWatermark() const { return m_showWatermark; }
    bool antiRecord() const { return m_antiRecord; }
    int userType() const { return m_userType; }
    QString lessonType() const { return m_lessonType; }
    QSharedPointer<OpaqueCommonPod> pod() const { return m_pod; }
    QSharedPointer<LessonRecordInfoPod> recordInfo() const { return m_recordInfo; }
    QWidget *anchor() const { return m_anchor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onShowMaximized();
    void onCurrentVideoChanged(int index);
    void onCurrentCamVideoChanged(int index);
    void onPlayStopped();
    void onSwitchFullscreen(bool fullscreen);
    void onSyncTimeout();

private:
    void initCamVideoList(bool classroomListEmpty);
    void initVideoList(const QVector<VideoItemInfo> &list);
    QPushButton *createVideoButton(int index);
    QPushButton *createCamVideoButton(int index);
    // Empties the grid and lays out count buttons from makeButton, six to a row.
    void fillButtonGrid(QGridLayout *grid, int count, QPushButton *(VideoListDialog::*makeButton)(int));
    bool getLastPlayPostion(int &index, qint64 &positionMs, bool &isClassroomList);
    void showAndRaise();
    // The choice of a list's entry, once the index was accepted.
    void playChosen(int index, bool camera);
    void reportVideoLeft();
    void sendOpeningStatus(const VideoItemInfo &entry, const QString &address);
    void requestM3u8Token(int index, const VideoItemInfo &entry, bool camera);
    void onM3u8Token(const PlaybackM3u8Token &reply, quint64 choice, int index, const VideoItemInfo &entry,
                     bool camera, qint64 startPosition);
    // The player shows the list's entry now (after its token, for a protected one).
    void setLoadedVideo(int index, bool camera);
    // Why a protected video does not play, for the player's error page.
    QString refusalText(const PlaybackM3u8Token &reply, bool camera) const;
    void raiseWatermark();
    void recordPlaybackData(bool);
    // Takes the ids of m_lesson; false (logged) without a lesson.
    bool refreshLessonIds();
    QString classroomAddress(const VideoItemInfo &entry) const;
    static QString protectedAddress(const VideoItemInfo &entry);
    QMap<QString, QVariant> viewPlaybackParams() const;

    static VideoListDialog *m_instance;
    static quint32 m_openTimeSecs;

    Ui::VideoListDialog *m_ui = nullptr;
    AnimatedWaterMark *m_watermark = nullptr;
    QButtonGroup *m_videoGroup = nullptr;
    QButtonGroup *m_camVideoGroup = nullptr;
    int m_currentIndex = -1;
    // The entry whose video is in the player, -1 for none; the chosen one (m_currentIndex) may
    // still wait for its token.
    int m_loadedIndex = -1;
    bool m_loadedCamera = false;
    bool m_camReportEnabled = false;
    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    bool m_showWatchRule = false;
    int m_limitCount = 0;
    int m_playCount = 0;
    int m_canPlay = 1;
    bool m_firstVideoSelection = true;
    bool m_firstCamSelection = true;
    bool m_firstStatePending = true;
    ArrowBubbleTextWidget *m_tipBubble = nullptr;
    QVector<VideoItemInfo> m_videoList;
    QVector<VideoItemInfo> m_camVideoList;
    QElapsedTimer m_playClock;
    QTimer *m_syncTimer = nullptr;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    int m_userType = 0;
    QString m_lessonType;
    qint64 m_startPosition = 0;
    bool m_videoListActive = true;
    bool m_playingCamVideo = false;
    QString m_currentUrl;
    NuvEngine::WebProxyEngine::ReportPlaybackWatchStatusModel *m_watchStatusModel = nullptr;
    bool m_antiRecord = false;
    QMargins m_defaultListMargins{10, 24, 0, 0};
    MaxTwoLineLabelWithIconWidget *m_watchRuleLabel = nullptr;
    // Counts the choices: a token reply for an earlier choice is dropped.
    quint64 m_choiceSerial = 0;
    // What the last opening was given, for its readers.
    QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> m_videos;
    bool m_showWatermark = false;
    QSharedPointer<OpaqueCommonPod> m_pod;
    QSharedPointer<LessonRecordInfoPod> m_recordInfo;
    QPointer<QWidget> m_anchor;
};
