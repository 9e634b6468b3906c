/*
 * Passes commands down to a backend and filters what comes back, so that callers see one orderly
 * course per load. load() clears the flags and starts a timer; then the first ready status emits
 * loaded(), or an error or the timer emits error(). m_loaded, m_failed and m_timedOut record which
 * of these happened and decide which later backend signals are swallowed. The file and the crypto
 * values have to be set before load(), and setCryptoMode() before setCryptoHlsParam().
 */
#include "nuvavplayer.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "multimediabackend.h"
#include "nuvavplayerbackend.h"
#include "nuvcameralog.h"

namespace {

void registerPlayerTypes()
{
    // The static's initialiser runs once, with the first player. Registered types can travel
    // through queued connections.
    static const bool registered = [] {
        qRegisterMetaType<NUVAVPlayerError>("NUVAVPlayerError");
        qRegisterMetaType<emPlayMediaStatus>("emPlayMediaStatus");
        qRegisterMetaType<emPlayState>("emPlayState");
        return true;
    }();
    Q_UNUSED(registered)
}

const char kLoadTimedOut[] = "the source did not answer in time";

} // namespace

NUVAVPlayerError::NUVAVPlayerError(emPlayError error, const QString &text)
    : m_error(error)
    , m_text(text)
{
}

int NUVAVPlayerError::error() const
{
    return m_error;
}

QString NUVAVPlayerError::ffmpegErrorString() const
{
    return m_text;
}

NuvAVPlayer::NuvAVPlayer(QObject *parent, const QHash<QString, QVariant> &options)
    : QObject(parent)
    , m_options(options)
{
    registerPlayerTypes();
    m_loadLimit = new QTimer(this);
    m_loadLimit->setSingleShot(true);
    m_loadLimit->setInterval(LoadLimitMs);
    connect(m_loadLimit, &QTimer::timeout, this, &NuvAVPlayer::onLoadTimedOut);
    m_backend = NuvAVPlayerBackend::create(this);
    // Held in a QPointer, because a parent that takes the widget may delete it before the player
    // goes.
    m_widget = m_backend->widget();
    connect(m_backend, &NuvAVPlayerBackend::stateChanged, this, &NuvAVPlayer::onBackendState);
    connect(m_backend, &NuvAVPlayerBackend::mediaStatusChanged, this, &NuvAVPlayer::onBackendStatus);
    connect(m_backend, &NuvAVPlayerBackend::positionChanged, this, &NuvAVPlayer::onBackendPosition);
    connect(m_backend, &NuvAVPlayerBackend::errorOccurred, this, &NuvAVPlayer::onBackendError);
}

NuvAVPlayer::~NuvAVPlayer()
{
    // Cut off first, so nothing the backend emits during the teardown reaches a player that is
    // being destroyed.
    m_backend->disconnect(this);
    // Nobody took the surface: it goes with the player.
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

QWidget *NuvAVPlayer::widget()
{
    return m_widget.data();
}

void NuvAVPlayer::setFile(const QString &file)
{
    m_file = file;
    m_backend->setFile(file);
}

void NuvAVPlayer::setCryptoMode(bool crypto)
{
    // Only stored: the backend learns the mode with the next setCryptoHlsParam().
    m_cryptoMode = crypto;
}

void NuvAVPlayer::setCryptoHlsParam(const QByteArray &privateKey, const QByteArray &token,
                                    const QByteArray &auth)
{
    // Handed on, never kept or logged here; the backend fetches the playlist and its keys with them.
    m_backend->setCrypto(m_cryptoMode, privateKey, token, auth);
}

bool NuvAVPlayer::load()
{
    // Cleared before the backend starts, because it can report a status from inside its load().
    m_loaded = false;
    m_failed = false;
    m_timedOut = false;
    m_seekPending = false;
    qCInfo(nuvCameraLog) << "load" << loggableSource(m_file) << "crypto" << m_cryptoMode;
    m_backend->load();
    // Restarts a running timer, so each load gets its full 30 seconds. If the source was ready
    // inside the backend's load(), the timer still runs out, but onLoadTimedOut() then finds
    // m_loaded set and returns.
    m_loadLimit->start();
    return true;
}

void NuvAVPlayer::play()
{
    m_backend->play();
}

void NuvAVPlayer::pause(bool paused)
{
    if (paused)
        m_backend->pause();
    else
        play();
}

bool NuvAVPlayer::isPlaying() const
{
    return state() != StoppedState;
}

bool NuvAVPlayer::isPaused() const
{
    return state() == PausedState;
}

emPlayState NuvAVPlayer::state() const
{
    return m_backend->state();
}

emPlayMediaStatus NuvAVPlayer::mediaStatus() const
{
    return m_backend->mediaStatus();
}

qint64 NuvAVPlayer::position() const
{
    return m_backend->position();
}

qint64 NuvAVPlayer::duration() const
{
    return m_backend->duration();
}

void NuvAVPlayer::seek(qint64 ms)
{
    // Set before the call, so a position reported from inside seek() already counts as its end.
    m_seekPending = true;
    m_backend->seek(ms);
}

void NuvAVPlayer::setVolume(int volume)
{
    // Values outside the range are clamped: 130 becomes 100 and -5 becomes 0.
    m_backend->setVolume(qBound(0, volume, 100));
}

void NuvAVPlayer::setAudioPlaySpeed(float speed)
{
    m_backend->setRate(speed);
}

void NuvAVPlayer::setUsePcmPlayer(bool use)
{
    m_usePcmPlayer = use;
}

bool NuvAVPlayer::usePcmPlayer() const
{
    return m_usePcmPlayer;
}

void NuvAVPlayer::stop()
{
    // Without this, a load the caller has stopped would still end in a timeout error.
    m_loadLimit->stop();
    m_backend->stop();
}

QString NuvAVPlayer::formatTime(qint64 ms, bool alwaysHours)
{
    // Negative times count as 0 and fractions of a second are cut. 3725000 ms is 3725 s: 1 hour,
    // 62 % 60 = 2 minutes and 5 seconds, so "1:02:05". 65000 ms gives "01:05", or "0:01:05" with
    // alwaysHours.
    const qint64 seconds = qMax<qint64>(ms, 0) / 1000;
    const qint64 hours = seconds / 3600;
    const QChar zero(QLatin1Char('0'));
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg((seconds / 60) % 60, 2, 10, zero)
                                       .arg(seconds % 60, 2, 10, zero);
    if (hours == 0 && !alwaysHours)
        return minutesSeconds;
    return QStringLiteral("%1:%2").arg(hours).arg(minutesSeconds);
}

QString NuvAVPlayer::loggableSource(const QString &source)
{
    // Goes through sourceUrl() so that bare paths and URLs are treated alike; a path is logged as
    // a file: URL. The port is removed too.
    return MultimediaBackend::sourceUrl(source)
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePort | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

// m_failed covers a stop that follows the error, and InvalidMedia one that precedes it. Playing
// and paused states are passed on even then.
void NuvAVPlayer::onBackendState(emPlayState state)
{
    // A failing source stops the player before the error arrives; that stop is part of the
    // error, not the end of the video.
    if (state == StoppedState && (m_failed || m_backend->mediaStatus() == InvalidMedia)) {
        qCInfo(nuvCameraLog) << "stopped by a failure";
        return;
    }
    qCInfo(nuvCameraLog) << "state" << state;
    emit stateChanged(state);
}

void NuvAVPlayer::onBackendStatus(emPlayMediaStatus status)
{
    qCInfo(nuvCameraLog) << "media status" << status;
    emit mediaStatusChanged(status);
    // A local file goes from loading straight to buffered.
    if (!m_loaded && !m_failed && (status == LoadedMedia || status == BufferedMedia)) {
        // Set before the signal, so going from loaded to buffered does not emit loaded() twice,
        // and a slot that calls load() at once does not get its cleared flag overwritten.
        m_loaded = true;
        m_loadLimit->stop();
        emit loaded();
    }
}

void NuvAVPlayer::onBackendPosition(qint64 position)
{
    emit positionChanged(position);
    if (m_seekPending) {
        // Cleared before the signal, so a slot that seeks again keeps its own pending mark.
        // Several seeks before one report give a single seekFinished().
        m_seekPending = false;
        emit seekFinished(position);
    }
}

void NuvAVPlayer::onBackendError(int code, const QString &text)
{
    if (m_timedOut) {
        // The pipeline stopped under a load that had run out of time: the failure was told.
        qCInfo(nuvCameraLog) << "error after the load timed out" << code;
        return;
    }
    // Until the next load(), a stop now counts as part of the failure and a ready status no longer
    // emits loaded().
    m_failed = true;
    m_loadLimit->stop();
    qCInfo(nuvCameraLog) << "error" << code << text;
    emit error(NUVAVPlayerError(static_cast<emPlayError>(code), text));
}

void NuvAVPlayer::onLoadTimedOut()
{
    if (m_loaded || m_failed)
        return;
    // A source that never answers, or announces more than it sends, would show "loading" for ever.
    m_failed = true;
    // Both flags have to be set before the stop below, since the backend may answer it with a stop
    // or an error of its own, and the caller is to hear of the timeout only.
    m_timedOut = true;
    qCInfo(nuvCameraLog) << "load timed out" << loggableSource(m_file);
    // Stopped before error() is emitted; the other way round, a slot that loads the next source
    // would have it stopped again.
    m_backend->stop();
    emit error(NUVAVPlayerError(PlayNetworkError, QString::fromLatin1(kLoadTimedOut)));
}
