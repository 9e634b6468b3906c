#pragma once

#include <QObject>

#include <functional>

#include "nuvavplayer.h"

class QWidget;

// What NuvAVPlayer drives: Qt Multimedia in the product, a scripted stand-in in tests. States
// and statuses arrive already converted; errors carry an emPlayError code.
class NuvAVPlayerBackend : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<NuvAVPlayerBackend *(QObject *parent)>;

    explicit NuvAVPlayerBackend(QObject *parent = nullptr);
    ~NuvAVPlayerBackend() override;

    // A new backend for a new player: the installed factory's, else Qt Multimedia's.
    static NuvAVPlayerBackend *create(QObject *parent);
    // Every player created afterwards uses it; an empty factory restores Qt Multimedia.
    static void setFactory(Factory factory);

    // The video surface, created parentless.
    virtual QWidget *widget() = 0;
    virtual void setFile(const QString &file) = 0;
    // Handed on as given; no backend here decrypts.
    virtual void setCrypto(bool crypto, const QByteArray &privateKey, const QByteArray &token,
                           const QByteArray &auth);
    virtual void load() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 ms) = 0;
    virtual void setVolume(int volume) = 0;
    virtual void setRate(qreal rate) = 0;

    virtual emPlayState state() const = 0;
    virtual emPlayMediaStatus mediaStatus() const = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;

signals:
    void stateChanged(emPlayState state);
    void mediaStatusChanged(emPlayMediaStatus status);
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void errorOccurred(int code, const QString &text);
};
