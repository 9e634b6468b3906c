#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include "NuvCamera/nuvavplayerbackend.h"

class NuvAVPlayer;

namespace NuvTest {

// A player backend that a test scripts: it reports the states, statuses, positions and errors
// the test commands, as Qt Multimedia would, and records what the player asked of it.
class ScriptedPlayer : public NuvAVPlayerBackend
{
    Q_OBJECT
public:
    explicit ScriptedPlayer(QObject *parent = nullptr);
    ~ScriptedPlayer() override;

    // The player that uses this backend.
    NuvAVPlayer *player() const;

    // Commands of the test; each signal only when the value changes.
    void setMediaStatus(emPlayMediaStatus status);
    void setState(emPlayState state);
    void setDuration(qint64 ms);
    // Always reports the position (after a seek the first report is the seek's end).
    void setPosition(qint64 ms);
    // As a failing source does: invalid media, stopped (when it was not), then the error.
    void fail(int code, const QString &text);
    // Reports loading, the duration, then buffered: a local file's load.
    void loadWith(qint64 durationMs);
    // When set, play, pause, stop and seek take effect at once as reported changes.
    void setFollowCalls(bool follow);

    // What the player asked, in order: "load", "play", "pause", "stop", "seek 3000",
    // "volume 50", "rate 1.5".
    QStringList calls() const;
    int count(const QString &call) const;
    QVector<qint64> seeks() const;
    QVector<int> volumes() const;
    QVector<qreal> rates() const;
    QString file() const;
    // How many reports (signals) it has sent.
    int reportsSent() const;
    bool cryptoMode() const;
    QByteArray privateKey() const;
    QByteArray token() const;
    QByteArray auth() const;

    QWidget *widget() override;
    void setFile(const QString &file) override;
    void setCrypto(bool crypto, const QByteArray &privateKey, const QByteArray &token,
                   const QByteArray &auth) override;
    void load() override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 ms) override;
    void setVolume(int volume) override;
    void setRate(qreal rate) override;

    emPlayState state() const override;
    emPlayMediaStatus mediaStatus() const override;
    qint64 position() const override;
    qint64 duration() const override;

private:
    struct Report
    {
        emPlayState state;
        emPlayMediaStatus status;
        qint64 position;
    };

    // Runs after every signal it sends, as the real pipeline does.
    void keepWorking();

    QPointer<QWidget> m_widget;
    int m_reportsSent = 0;
    Report m_lastReported{StoppedState, NoMedia, 0};
    emPlayState m_state = StoppedState;
    emPlayMediaStatus m_status = NoMedia;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_follow = false;
    QStringList m_calls;
    QVector<qint64> m_seeks;
    QVector<int> m_volumes;
    QVector<qreal> m_rates;
    QString m_file;
    bool m_crypto = false;
    QByteArray m_privateKey;
    QByteArray m_token;
    QByteArray m_auth;
};

// While one lives, every NuvAVPlayer created uses a ScriptedPlayer (and the real Qt Multimedia
// backend again once it is gone).
class ScriptedPlayers
{
public:
    ScriptedPlayers();
    ~ScriptedPlayers();
    ScriptedPlayers(const ScriptedPlayers &) = delete;
    ScriptedPlayers &operator=(const ScriptedPlayers &) = delete;

    // How many were created; the backends, null once their player has gone.
    int createdCount() const;
    ScriptedPlayer *at(int index) const;
    // The latest, or null.
    ScriptedPlayer *last() const;

private:
    QList<QPointer<ScriptedPlayer>> m_created;
};

} // namespace NuvTest
