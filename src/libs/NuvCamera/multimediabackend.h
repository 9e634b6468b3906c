#pragma once

#include <QMediaPlayer>
#include <QPointer>

#include "nuvavplayerbackend.h"

class HlsCryptoLoader;
class QVideoWidget;

// The product's backend: QMediaPlayer (GStreamer) showing into a QVideoWidget.
class MultimediaBackend : public NuvAVPlayerBackend
{
    Q_OBJECT
public:
    explicit MultimediaBackend(QObject *parent = nullptr);
    ~MultimediaBackend() override;

    QWidget *widget() override;
    void setFile(const QString &file) override;
    // A protected HLS playlist: HlsCryptoLoader readies it before the pipeline sees it.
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

    static emPlayState convertState(QMediaPlayer::State state);
    static emPlayMediaStatus convertStatus(QMediaPlayer::MediaStatus status);
    static emPlayError convertError(QMediaPlayer::Error error);
    // A local path or a URL with a scheme.
    static QUrl sourceUrl(const QString &file);

private:
    void onCryptoReady(const QUrl &source);
    void onCryptoFailed(int code, const QString &text);
    void dropCryptoLoader();

    QMediaPlayer *m_player = nullptr;
    QPointer<QVideoWidget> m_widget;
    QString m_file;
    bool m_crypto = false;
    QByteArray m_privateKey;
    QByteArray m_token;
    QByteArray m_auth;
    // While the protected playlist is readied: what the caller asked for meanwhile.
    QPointer<HlsCryptoLoader> m_cryptoLoader;
    bool m_cryptoFailed = false;
    QMediaPlayer::State m_wantedState = QMediaPlayer::StoppedState;
};
