#pragma once

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QTimer;
class QWidget;
class NuvAVPlayerBackend;

// Play state of a player: the numbers callers store and compare.
enum emPlayState
{
    StoppedState = 0,
    PlayingState = 1,
    PausedState = 2,
};

// Media status of the current source.
enum emPlayMediaStatus
{
    UnknownMediaStatus = 0,
    NoMedia = 1,
    LoadingMedia = 2,
    LoadedMedia = 3,
    StalledMedia = 4,
    BufferingMedia = 5,
    BufferedMedia = 6,
    EndOfMedia = 7,
    InvalidMedia = 8,
};

// What went wrong; callers show the number next to the text.
enum emPlayError
{
    PlayNoError = 0,
    PlayResourceError = 1,
    PlayFormatError = 2,
    PlayNetworkError = 3,
    PlayAccessDeniedError = 4,
    PlayServiceMissingError = 5,
    // The source needs a decryption this player does not have.
    PlayEncryptedStreamError = 6,
};

// One failure of a player: its code and the decoder's own text.
class NUVAVPlayerError
{
public:
    NUVAVPlayerError() = default;
    NUVAVPlayerError(emPlayError error, const QString &text);

    // The emPlayError, as an integer.
    int error() const;
    QString ffmpegErrorString() const;

private:
    emPlayError m_error = PlayNoError;
    QString m_text;
};

Q_DECLARE_METATYPE(NUVAVPlayerError)
Q_DECLARE_METATYPE(emPlayMediaStatus)
Q_DECLARE_METATYPE(emPlayState)

// A video player: one source at a time, shown in widget(). loaded() comes once per load(), when
// the source first is ready (loaded or buffered); a failure comes through error() only, never as
// a stateChanged to stopped, so a caller that moves on at a stop does not skip over it.
class NuvAVPlayer : public QObject
{
    Q_OBJECT
public:
    // How long a load may take before it fails with PlayNetworkError: a source that never answers,
    // or stalls before its first frame, ends on an error instead of loading for ever.
    static constexpr int LoadLimitMs = 30000;

    NuvAVPlayer(QObject *parent, const QHash<QString, QVariant> &options);
    ~NuvAVPlayer() override;

    // The video surface; parentless until the caller takes it. A widget nobody took goes with
    // the player.
    QWidget *widget();

    void setFile(const QString &file);
    void setCryptoMode(bool crypto);
    void setCryptoHlsParam(const QByteArray &privateKey, const QByteArray &token, const QByteArray &auth);
    // Starts loading the source; false when it cannot be played (error() follows from the
    // event loop). A load that has not come to loaded() within LoadLimitMs fails.
    bool load();

    void play();
    // true pauses, false resumes.
    void pause(bool paused);
    // True while a source is playing or paused.
    bool isPlaying() const;
    bool isPaused() const;
    emPlayState state() const;
    emPlayMediaStatus mediaStatus() const;
    qint64 position() const;
    qint64 duration() const;
    // The first position report after it is seekFinished().
    void seek(qint64 ms);
    // 0..100.
    void setVolume(int volume);
    void setAudioPlaySpeed(float speed);
    // Kept for callers; the audio goes through the one output there is.
    void setUsePcmPlayer(bool use);
    bool usePcmPlayer() const;
    void stop();

    // "mm:ss" below an hour, "h:mm:ss" from an hour; with alwaysHours also below an hour.
    static QString formatTime(qint64 ms, bool alwaysHours);
    // A source as logs may carry it: scheme, host and path, no query, user or fragment.
    static QString loggableSource(const QString &source);

signals:
    void loaded();
    void error(const NUVAVPlayerError &error);
    void stateChanged(emPlayState state);
    void positionChanged(qint64 position);
    void mediaStatusChanged(emPlayMediaStatus status);
    void seekFinished(qint64 position);

private:
    void onBackendState(emPlayState state);
    void onBackendStatus(emPlayMediaStatus status);
    void onBackendPosition(qint64 position);
    void onBackendError(int code, const QString &text);
    void onLoadTimedOut();

    NuvAVPlayerBackend *m_backend = nullptr;
    QTimer *m_loadLimit = nullptr;
    QPointer<QWidget> m_widget;
    QHash<QString, QVariant> m_options;
    QString m_file;
    bool m_cryptoMode = false;
    bool m_usePcmPlayer = false;
    bool m_loaded = false;
    bool m_failed = false;
    bool m_seekPending = false;
    // The load ran out of time; what the backend reports afterwards is its echo.
    bool m_timedOut = false;
};
