#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Readies a protected HLS stream for the demuxer. It fetches the playlist with the stream's token
// and auth (headers "X-M3u8-Token" and "X-M3u8-Auth"), then each AES-128 key it names, with the
// same headers; the service answers a key encrypted to the public key of the token request, and
// the private key of that pair opens it. The demuxer then gets the playlist as a data: URL, its
// segments absolute and its keys inline, so neither the token nor the key leaves the process.
// Each fetch is bounded in time and size; a refusal or a bad answer ends in failed(), with an
// emPlayError code and a text for the viewer. Nothing it holds is logged.
class HlsCryptoLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTransferTimeoutMs = 15000;
    static constexpr qint64 kMaxPlaylistBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxKeyReplyBytes = 4096;
    static constexpr int kMaxKeys = 16;

    explicit HlsCryptoLoader(QObject *parent = nullptr);
    ~HlsCryptoLoader() override;

    void start(const QUrl &playlist, const QByteArray &privateKey, const QByteArray &token, const QByteArray &auth);

    // The parts of a media playlist this loader changes: the key addresses it names (absolute,
    // in order, each once) and the playlist with every address absolute. error is set (an
    // emPlayError and a text) when the playlist is not one this player can play.
    struct Playlist
    {
        QStringList keyUris;
        QStringList lines;
        int errorCode = 0;
        QString errorText;
    };
    static Playlist readPlaylist(const QByteArray &text, const QUrl &base);
    // The playlist with its keys inline (key address to the 16 key bytes), as a data: URL.
    static QUrl inlineSource(const Playlist &playlist, const QHash<QString, QByteArray> &keys);

signals:
    void ready(const QUrl &source);
    void failed(int code, const QString &text);

private:
    QNetworkReply *fetch(const QUrl &url, qint64 maxBytes);
    void onPlaylist(QNetworkReply *reply);
    void fetchNextKey();
    void onKey(QNetworkReply *reply, const QString &uri);
    void fail(int code, const QString &text);
    // Why a reply failed, for the viewer; empty when it did not.
    static bool replyFailed(QNetworkReply *reply, int *code, QString *text);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_playlistUrl;
    QByteArray m_privateKey;
    QByteArray m_token;
    QByteArray m_auth;
    Playlist m_playlist;
    QHash<QString, QByteArray> m_keys;
    bool m_done = false;
};
