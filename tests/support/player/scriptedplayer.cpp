/*
 * Test commands store a playback value, emit the matching signal and then run keepWorking(), while
 * calls made through the backend interface are written to a log that the test reads back. With
 * following switched on, play, pause, stop and seek also go through the same setters, so a request
 * comes back as a report. ScriptedPlayers installs a factory that builds these backends and keeps
 * a guarded pointer to each, so a test can reach the one behind a player it did not build itself.
 */
#include "scriptedplayer.h"

#include <QWidget>

#include "NuvCamera/nuvavplayer.h"

namespace NuvTest {

ScriptedPlayer::ScriptedPlayer(QObject *parent)
    : NuvAVPlayerBackend(parent)
    , m_widget(new QWidget)
{
    // The widget has no parent and m_widget is a QPointer, which does not own it: this class never
    // deletes it, and widget() returns null once something else has.
    m_widget->setObjectName(QStringLiteral("scriptedVideo"));
}

ScriptedPlayer::~ScriptedPlayer() = default;

NuvAVPlayer *ScriptedPlayer::player() const
{
    // Relies on the player having passed itself as the parent; without a parent, or with one of
    // another type, the result is null.
    return qobject_cast<NuvAVPlayer *>(parent());
}

void ScriptedPlayer::setMediaStatus(emPlayMediaStatus status)
{
    if (m_status == status)
        return;
    // Stored before the signal, so a slot that calls mediaStatus() already reads the new value.
    m_status = status;
    emit mediaStatusChanged(status);
    keepWorking();
}

void ScriptedPlayer::setState(emPlayState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
    keepWorking();
}

void ScriptedPlayer::setDuration(qint64 ms)
{
    if (m_duration == ms)
        return;
    m_duration = ms;
    emit durationChanged(ms);
    keepWorking();
}

void ScriptedPlayer::setPosition(qint64 ms)
{
    // There is no check for an equal value: seeking to the position already held must still
    // report.
    m_position = ms;
    emit positionChanged(ms);
    keepWorking();
}

void ScriptedPlayer::fail(int code, const QString &text)
{
    // From playing and buffered this sends three reports: status, state, error. If the media is
    // already invalid and stopped, only the error goes out.
    setMediaStatus(InvalidMedia);
    setState(StoppedState);
    emit errorOccurred(code, text);
    keepWorking();
}

void ScriptedPlayer::loadWith(qint64 durationMs)
{
    // On a fresh backend loadWith(5000) sends three reports; a second loadWith(5000) sends two,
    // because the duration has not changed.
    setMediaStatus(LoadingMedia);
    setDuration(durationMs);
    setMediaStatus(BufferedMedia);
}

void ScriptedPlayer::setFollowCalls(bool follow)
{
    m_follow = follow;
}

QStringList ScriptedPlayer::calls() const
{
    return m_calls;
}

int ScriptedPlayer::count(const QString &call) const
{
    // Compares whole entries, so count("seek") does not find "seek 3000".
    return m_calls.count(call);
}

QVector<qint64> ScriptedPlayer::seeks() const
{
    return m_seeks;
}

QVector<int> ScriptedPlayer::volumes() const
{
    return m_volumes;
}

QVector<qreal> ScriptedPlayer::rates() const
{
    return m_rates;
}

QString ScriptedPlayer::file() const
{
    return m_file;
}

bool ScriptedPlayer::cryptoMode() const
{
    return m_crypto;
}

QByteArray ScriptedPlayer::privateKey() const
{
    return m_privateKey;
}

QByteArray ScriptedPlayer::token() const
{
    return m_token;
}

QByteArray ScriptedPlayer::auth() const
{
    return m_auth;
}

int ScriptedPlayer::reportsSent() const
{
    return m_reportsSent;
}

void ScriptedPlayer::keepWorking()
{
    // GStreamer's objects go on with their own state once a signal has returned; so does this one,
    // so that a receiver that deletes the player inside the signal is caught (ASan: use after free).
    ++m_reportsSent;
    m_lastReported = {m_state, m_status, m_position};
}

QWidget *ScriptedPlayer::widget()
{
    return m_widget.data();
}

void ScriptedPlayer::setFile(const QString &file)
{
    m_file = file;
}

void ScriptedPlayer::setCrypto(bool crypto, const QByteArray &privateKey, const QByteArray &token,
                               const QByteArray &auth)
{
    m_crypto = crypto;
    m_privateKey = privateKey;
    m_token = token;
    m_auth = auth;
}

void ScriptedPlayer::load()
{
    m_calls.append(QStringLiteral("load"));
}

void ScriptedPlayer::play()
{
    // Logged before the state changes, so a call that a slot makes in reply to the change comes
    // later in calls().
    m_calls.append(QStringLiteral("play"));
    if (m_follow)
        setState(PlayingState);
}

void ScriptedPlayer::pause()
{
    m_calls.append(QStringLiteral("pause"));
    if (m_follow)
        setState(PausedState);
}

void ScriptedPlayer::stop()
{
    m_calls.append(QStringLiteral("stop"));
    if (m_follow)
        setState(StoppedState);
}

void ScriptedPlayer::seek(qint64 ms)
{
    m_calls.append(QStringLiteral("seek %1").arg(ms));
    m_seeks.append(ms);
    if (m_follow)
        setPosition(ms);
}

void ScriptedPlayer::setVolume(int volume)
{
    m_calls.append(QStringLiteral("volume %1").arg(volume));
    m_volumes.append(volume);
}

void ScriptedPlayer::setRate(qreal rate)
{
    // The text has at most six significant digits and no trailing zeros (1.0 becomes "rate 1");
    // m_rates keeps the exact number.
    m_calls.append(QStringLiteral("rate %1").arg(rate));
    m_rates.append(rate);
}

emPlayState ScriptedPlayer::state() const
{
    return m_state;
}

emPlayMediaStatus ScriptedPlayer::mediaStatus() const
{
    return m_status;
}

qint64 ScriptedPlayer::position() const
{
    return m_position;
}

qint64 ScriptedPlayer::duration() const
{
    return m_duration;
}

ScriptedPlayers::ScriptedPlayers()
{
    // The lambda holds this, so the factory must not outlive the object; the destructor replaces
    // it with an empty one.
    NuvAVPlayerBackend::setFactory([this](QObject *parent) {
        auto *backend = new ScriptedPlayer(parent);
        m_created.append(backend);
        return backend;
    });
}

ScriptedPlayers::~ScriptedPlayers()
{
    NuvAVPlayerBackend::setFactory({});
}

int ScriptedPlayers::createdCount() const
{
    // Entries are never removed, so backends already deleted still count and an index keeps its
    // meaning.
    return m_created.size();
}

ScriptedPlayer *ScriptedPlayers::at(int index) const
{
    // value() gives a null pointer for an index out of range, so at() needs no bounds check.
    return m_created.value(index).data();
}

ScriptedPlayer *ScriptedPlayers::last() const
{
    return m_created.isEmpty() ? nullptr : m_created.last().data();
}

} // namespace NuvTest
