#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QObject;

// The token of a protected recording's playlist, with the key pair it was asked for. ok false
// when the request failed; a reply without a text "token" or "auth" leaves that value empty.
struct PlaybackM3u8Token
{
    bool ok = false;
    // The service's reason for a refusal (its "error" text), empty for a transport failure.
    QString errorText;
    QString token;
    QString auth;
    QByteArray publicKey;
    QByteArray privateKey;
};

// The request of the playback window and the reader of its reply. The reader is a pure function
// of the reply; the request calls its callback once, on the context's thread, and not at all once
// the context has died.
class VideoListRequests
{
public:
    using TokenCallback = std::function<void(const PlaybackM3u8Token &)>;

    // A null result counts as a failure; the keys are left empty.
    static PlaybackM3u8Token readM3u8Token(const std::shared_ptr<NuvNetworkResult> &result);

    // Makes a fresh key pair on the worker pool (RSA takes longer than a frame), then, back on the
    // context's thread, posts "publicKey" and "fileUrl" url-encoded to
    // "cloudspace/api/tencent/getM3u8Token" on the web API base, read by readM3u8Token.
    static void requestM3u8Token(const QString &fileUrl, QObject *context, TokenCallback callback);

private:
    VideoListRequests() = delete;
};
