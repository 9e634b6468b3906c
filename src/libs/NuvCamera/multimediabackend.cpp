#include "multimediabackend.h"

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
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error error) {
                emit errorOccurred(convertError(error), m_player->errorString());
            });
}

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

void MultimediaBackend::load()
{
    m_player->setMedia(sourceUrl(m_file));
}

void MultimediaBackend::play()
{
    m_player->play();
}

void MultimediaBackend::pause()
{
    m_player->pause();
}

void MultimediaBackend::stop()
{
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
    return convertState(m_player->state());
}

emPlayMediaStatus MultimediaBackend::mediaStatus() const
{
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
    return PlayFormatError;
}

QUrl MultimediaBackend::sourceUrl(const QString &file)
{
    const QUrl url(file);
    // A bare path, or a drive letter read as a scheme.
    if (url.scheme().size() <= 1)
        return QUrl::fromLocalFile(file);
    return url;
}
