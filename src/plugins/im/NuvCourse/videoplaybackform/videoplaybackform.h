#pragma once

#include "NuvCamera/nuvavplayer.h"
#include "NuvUtils/opaquecommonpod.h"
#include "SpeedPlayMenu/speedplaymenu.h"

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

class QStackedLayout;
class QTimeLine;
class QTimer;
class VerticalIconTextView;
class WaitingSpinnerWidget;

namespace Ui {
class VideoPlaybackForm;
}

// The play status the form reports to the playback window.
enum EnPlayStatus {
    PlayStatusStopped = 0,
    PlayStatusPlaying = 1,
    PlayStatusPaused = 2,
    PlayStatusSeeking = 3,
    // Sent as a new source begins; the pod still describes the source being left.
    PlayStatusSourceSwitched = 4,
    PlayStatusProgress = 5,
};
Q_DECLARE_METATYPE(EnPlayStatus)

// An encrypted HLS source: the playlist address and the key, token and auth of its token reply.
struct M3u8Info
{
    QString fileUrl;
    QString publicKey;
    QByteArray privateKey;
    QByteArray token;
    QByteArray auth;
};

// The video area of the playback window: one player at a time, its controls, a loading spinner,
// an error page and the viewing lock. Every change of play status goes out through
// signalStateChanged with a pod of the position (1), the duration (2) and the source (3).
class VideoPlaybackForm : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPlaybackForm(QWidget *parent = nullptr);
    ~VideoPlaybackForm() override;

    // Drops the current player and plays the source in a new one from the start position (ms);
    // with an m3u8 record whose address is set, the source is an encrypted stream.
    void setFilePath(const QString &filePath, qint64 startPosition, bool antiRecord, M3u8Info *m3u8Info);
    // Drops the current player and shows, instead of the source, the text that says why it cannot
    // be played (its token was refused); the position to resume from stays the start position.
    void showUnplayable(const QString &filePath, qint64 startPosition, const QString &text);
    // False once the viewer has used up the allowed viewings: the player is held paused.
    void setPlayEnabled(bool enabled);
    // The playback window switched to or from full screen.
    void setFullscreenState(bool fullscreen);
    // The position to resume from; true when the source has been played to its end.
    bool getPlayPosition(qint64 *position);

signals:
    void playStopped();
    void toggleFullscreen(bool fullscreen);
    void signalStateChanged(EnPlayStatus status, QSharedPointer<OpaqueCommonPod> pod);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private slots:
    void onLoaded();
    void onError(const NUVAVPlayerError &error);
    void onStateChanged(emPlayState state);
    void onPositionChanged(qint64 newPos);
    void onMediaStatusChanged(emPlayMediaStatus status);
    void onSeekFinished(qint64 newPosInMs);
    void onAntiStealRecord(bool isRecording, bool force = false);

    void onPlayClicked();
    void onStartSeek(int value, bool isMouseRelease = false);
    void setCurrentTimeString(int value);
    void setMute();
    void setVolume(int volume);
    void onSwitchFullscreen();
    void onSpeedPlayClicked();
    void onSelectSpeed(ePlaySpeed speed);
    void forwardVideo();
    void backwardVideo();
    void togglePauseVideo();

private:
    // At most one cause is given to a report.
    enum EnStatusCause { NoCause, SeekingCause, SourceSwitchedCause, PositionTickCause };

    void attachPlayer();
    // A new page stack on the video container: the video page, the error page, the notice.
    void installPageStack(QWidget *videoPage);
    // Stops a player that is no longer the current one and lets it go.
    void dropPlayer(NuvAVPlayer *player);
    void emitPlayStatus(EnStatusCause cause = NoCause);
    void jumpBy(int deltaMs);
    void setControlsEnabled(bool enabled);
    bool checkOutOfWatchedTimes();
    void installClickFilters();
    void setPlayButtonsLook(bool showPause);
    // The speed button shows the label; the player plays at its factor.
    void showSpeed(const QString &label);
    void setCurrentPage(int index);
    void showLoading();
    void hideLoading();
    void raiseLoading();

    Ui::VideoPlaybackForm *m_ui = nullptr;
    QStackedLayout *m_pageStack = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    NuvAVPlayer *m_player = nullptr;
    QTimeLine *m_muteFade = nullptr;
    QTimer *m_clickTimer = nullptr;
    qint64 m_startPosition = 0;
    qint64 m_seekLimit = 0;
    bool m_seekToStartPending = true;
    SpeedPlayMenu *m_speedMenu = nullptr;
    int m_speedMenuTimerId = 0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    QString m_filePath;
    int m_playerState = 0;
    QMap<int, int> m_stateToStatus;
    bool m_resumeAfterSeek = false;
    VerticalIconTextView *m_recordNotice = nullptr;
    bool m_playLocked = false;
    // The current source has loaded / has failed: until it loaded, and after it failed, the
    // resume point is the start position it was given.
    bool m_sourceLoaded = false;
    bool m_sourceFailed = false;
    // A resumed source: its reports carry the start position until the seek to it has landed.
    bool m_holdStartPosition = false;
};
