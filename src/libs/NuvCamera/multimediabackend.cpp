/*
 * Plays one source through a QMediaPlayer and passes the player's signals on, converted to the
 * backend's own enums. load() takes one of two paths: a plain source goes straight to the player,
 * while a protected one goes first to an HlsCryptoLoader, whose ready() brings the source the
 * player gets. While m_cryptoLoader is set, play() and pause() only note the wish in
 * m_wantedState, and onCryptoReady() carries it out. setFile() and setCrypto() just store their
 * values, so both have to come before load().
 */
#include "multimediabackend.h"

#include "hlscryptoloader.h"

#include <QUrl>
#include <QVideoWidget>

MultimediaBackend::MultimediaBackend(QObject *parent)
    : NuvAVPlayerBackend(parent)
    , m_player(new QMediaPlayer(this, QMediaPlayer::VideoSurface))
{
    // The surface exists from the start, so a source always has somewhere to show.
    m_widget = new QVideoWidget;
    m_player->setVideoOutput(m_widget.data());
    connect(m_player, &QMediaPlayer::stateChanged, this,
            [this](QMediaPlayer::State state) { emit stateChanged(convertState(state)); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { emit mediaStatusChanged(convertStatus(status)); });
    connect(m_player, &QMediaPlayer::positionChanged, this, &NuvAVPlayerBackend::positionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &NuvAVPlayerBackend::durationChanged);
    // In QMediaPlayer error names both a getter and a signal, so the overload has to be picked by
    // its argument.
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error error) {
                QString text = m_player->errorString();
                // The source of a protected stream holds its key: never shown, never logged.
                if (m_crypto && text.contains(QLatin1String("data:")))
                    text = qtTrId("ID_NuvAVPlayer_ProtectedStreamFailed");
                emit errorOccurred(convertError(error), text);
            });
}

// The widget is not deleted here: NuvAVPlayer deletes it if it still has no parent.
MultimediaBackend::~MultimediaBackend()
{
    // Nothing more reaches the player's owner while the pipeline winds down.
    m_player->disconnect(this);
}

QWidget *MultimediaBackend::widget()
{
    return m_widget.data();
}

void MultimediaBackend::setFile(const QString &file)
{
    m_file = file;
}

void MultimediaBackend::setCrypto(bool crypto, const QByteArray &privateKey, const QByteArray &token,
                                  const QByteArray &auth)
{
    m_crypto = crypto;
    m_privateKey = privateKey;
    m_token = token;
    m_auth = auth;
}

void MultimediaBackend::load()
{
    // A load still fetching is given up first, so its late ready() cannot replace the new source.
    dropCryptoLoader();
    m_cryptoFailed = false;
    if (!m_crypto) {
        m_player->setMedia(sourceUrl(m_file));
        return;
    }
    // A play() made before this load does not carry over; only calls made while the playlist is
    // fetched count.
    m_wantedState = QMediaPlayer::StoppedState;
    // Empties the player, so the previous source does not run on during the fetch.
    m_player->setMedia(QMediaContent());
    m_cryptoLoader = new HlsCryptoLoader(this);
    connect(m_cryptoLoader.data(), &HlsCryptoLoader::ready, this, &MultimediaBackend::onCryptoReady);
    connect(m_cryptoLoader.data(), &HlsCryptoLoader::failed, this, &MultimediaBackend::onCryptoFailed);
    m_cryptoLoader->start(sourceUrl(m_file), m_privateKey, m_token, m_auth);
    // The player holds no media yet and would not report loading by itself.
    emit mediaStatusChanged(LoadingMedia);
}

void MultimediaBackend::onCryptoReady(const QUrl &source)
{
    // Dropped before setMedia(), so a slot that calls play() or mediaStatus() on the player's
    // signals already reaches the player.
    dropCryptoLoader();
    m_player->setMedia(source);
    // The last wish wins: play() and then pause() during the fetch leave PausedState, so only
    // pause() runs. With StoppedState the source is set and nothing is started.
    if (m_wantedState == QMediaPlayer::PlayingState)
        m_player->play();
    else if (m_wantedState == QMediaPlayer::PausedState)
        m_player->pause();
}

void MultimediaBackend::onCryptoFailed(int code, const QString &text)
{
    dropCryptoLoader();
    // Set before the signals, so a slot that asks mediaStatus() gets InvalidMedia and not the
    // empty player's status.
    m_cryptoFailed = true;
    emit mediaStatusChanged(InvalidMedia);
    emit errorOccurred(code, text);
}

void MultimediaBackend::dropCryptoLoader()
{
    if (!m_cryptoLoader)
        return;
    // Not inside its own signal: it goes from the event loop.
    m_cryptoLoader->disconnect(this);
    m_cryptoLoader->deleteLater();
    // A set pointer means "still fetching" to play(), pause() and mediaStatus(). deleteLater()
    // alone would leave it set until the event loop runs.
    m_cryptoLoader.clear();
}

void MultimediaBackend::play()
{
    // After a failed fetch the call is ignored, since the player has no media; the next load()
    // clears that state.
    if (m_cryptoLoader)
        m_wantedState = QMediaPlayer::PlayingState;
    else if (!m_cryptoFailed)
        m_player->play();
}

void MultimediaBackend::pause()
{
    if (m_cryptoLoader)
        m_wantedState = QMediaPlayer::PausedState;
    else if (!m_cryptoFailed)
        m_player->pause();
}

void MultimediaBackend::stop()
{
    // Stopping during a fetch abandons it, so the protected source needs a new load() before it
    // can play.
    m_wantedState = QMediaPlayer::StoppedState;
    dropCryptoLoader();
    m_player->stop();
}

void MultimediaBackend::seek(qint64 ms)
{
    m_player->setPosition(ms);
}

void MultimediaBackend::setVolume(int volume)
{
    m_player->setVolume(volume);
}

void MultimediaBackend::setRate(qreal rate)
{
    m_player->setPlaybackRate(rate);
}

emPlayState MultimediaBackend::state() const
{
    // During a fetch this is the emptied player's state, even when play() has already been asked
    // for.
    return convertState(m_player->state());
}

emPlayMediaStatus MultimediaBackend::mediaStatus() const
{
    // The fetch and its failure come before the player's own status, because the player is empty
    // in both cases.
    if (m_cryptoLoader)
        return LoadingMedia;
    if (m_cryptoFailed)
        return InvalidMedia;
    return convertStatus(m_player->mediaStatus());
}

qint64 MultimediaBackend::position() const
{
    return m_player->position();
}

qint64 MultimediaBackend::duration() const
{
    return m_player->duration();
}

emPlayState MultimediaBackend::convertState(QMediaPlayer::State state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        return PlayingState;
    case QMediaPlayer::PausedState:
        return PausedState;
    case QMediaPlayer::StoppedState:
        break;
    }
    // StoppedState and a value outside the enum both end here.
    return StoppedState;
}

emPlayMediaStatus MultimediaBackend::convertStatus(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::UnknownMediaStatus:
        return UnknownMediaStatus;
    case QMediaPlayer::NoMedia:
        return NoMedia;
    case QMediaPlayer::LoadingMedia:
        return LoadingMedia;
    case QMediaPlayer::LoadedMedia:
        return LoadedMedia;
    case QMediaPlayer::StalledMedia:
        return StalledMedia;
    case QMediaPlayer::BufferingMedia:
        return BufferingMedia;
    case QMediaPlayer::BufferedMedia:
        return BufferedMedia;
    case QMediaPlayer::EndOfMedia:
        return EndOfMedia;
    case QMediaPlayer::InvalidMedia:
        return InvalidMedia;
    }
    return UnknownMediaStatus;
}

emPlayError MultimediaBackend::convertError(QMediaPlayer::Error error)
{
    switch (error) {
    case QMediaPlayer::NoError:
        return PlayNoError;
    case QMediaPlayer::ResourceError:
        return PlayResourceError;
    case QMediaPlayer::FormatError:
        return PlayFormatError;
    case QMediaPlayer::NetworkError:
        return PlayNetworkError;
    case QMediaPlayer::AccessDeniedError:
        return PlayAccessDeniedError;
    case QMediaPlayer::ServiceMissingError:
        return PlayServiceMissingError;
    case QMediaPlayer::MediaIsPlaylist:
        break;
    }
    // MediaIsPlaylist has no code of its own and is reported as a format error.
    return PlayFormatError;
}

QUrl MultimediaBackend::sourceUrl(const QString &file)
{
    // The length of the scheme decides: "/tmp/a.mp4" has none (0) and "C:/a.mp4" gives "c" (1), so
    // both become local files, while "rtsp" (4) is kept as a URL.
    const QUrl url(file);
    // A bare path, or a drive letter read as a scheme.
    if (url.scheme().size() <= 1)
        return QUrl::fromLocalFile(file);
    return url;
}
