/*
 * Turns an HLS playlist whose AES-128 keys are delivered RSA-encrypted into one data: URL with the
 * plain keys inside. start() requests the playlist and onPlaylist() splits it into rewritten lines
 * and a list of distinct key addresses. fetchNextKey() and onKey() then take turns, one request at
 * a time, until m_keys holds a key for each address, and inlineSource() builds the URL that
 * ready() carries. A failure on the way ends in failed() instead. m_done is set just before either
 * signal, and replies that finish while it is set are dropped.
 */
#include "hlscryptoloader.h"

#include "nuvavplayer.h"
#include "nuvcameralog.h"

#include "NuvUtils/rsacipher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace {

constexpr int kAesKeyBytes = 16;

const QByteArray kTokenHeader = QByteArrayLiteral("X-M3u8-Token");
const QByteArray kAuthHeader = QByteArrayLiteral("X-M3u8-Auth");

// The value of one attribute of a tag's attribute list (KEY=VALUE or KEY="VALUE").
QString attribute(const QString &line, const QString &name)
{
    // The name must follow a colon or a comma, so that it does not match the tail of a longer
    // name. The quoted form comes first because it may contain commas: for URI, the line
    // #EXT-X-KEY:METHOD=AES-128,URI="k?a=1,2" gives k?a=1,2 with the quotes removed.
    const QRegularExpression pattern(QStringLiteral("(?:[:,])%1=(\"[^\"]*\"|[^,]*)").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return QString();
    QString value = match.captured(1);
    if (value.startsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

QString withUri(const QString &line, const QString &uri)
{
    // Only the quoted URI is replaced; other attributes, such as IV, survive, and a line without a
    // quoted URI comes back unchanged.
    static const QRegularExpression pattern(QStringLiteral("URI=\"[^\"]*\""));
    QString changed = line;
    changed.replace(pattern, QStringLiteral("URI=\"%1\"").arg(uri));
    return changed;
}

QString absolute(const QUrl &base, const QString &reference)
{
    // With a base path of /a/list.m3u8, k.bin becomes /a/k.bin, while a full address stays as it
    // is. This is needed because the final playlist is a data: URL, against which relative
    // addresses cannot be resolved.
    return base.resolved(QUrl(reference)).toString(QUrl::FullyEncoded);
}

} // namespace

HlsCryptoLoader::HlsCryptoLoader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

HlsCryptoLoader::~HlsCryptoLoader()
{
    if (m_reply) {
        // abort() makes the reply emit finished; disconnecting first keeps that from calling into
        // an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HlsCryptoLoader::start(const QUrl &playlist, const QByteArray &privateKey, const QByteArray &token,
                            const QByteArray &auth)
{
    m_playlistUrl = playlist;
    m_privateKey = privateKey;
    m_token = token;
    m_auth = auth;
    m_done = false;
    m_keys.clear();
    // This failure is queued, so failed() is never emitted from inside the caller's own call to
    // start().
    if (!playlist.isValid() || playlist.isLocalFile() || playlist.scheme().isEmpty()) {
        // The key is fetched the way the playlist came; a file has no service behind it.
        QMetaObject::invokeMethod(this, [this] { fail(PlayResourceError, qtTrId("ID_NuvAVPlayer_StreamNotOnService")); },
                                  Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = fetch(playlist, kMaxPlaylistBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onPlaylist(reply); });
}

QNetworkReply *HlsCryptoLoader::fetch(const QUrl &url, qint64 maxBytes)
{
    QNetworkRequest request(url);
    request.setRawHeader(kTokenHeader, m_token);
    request.setRawHeader(kAuthHeader, m_auth);
    request.setTransferTimeout(kTransferTimeoutMs);
    // The token goes only where it was meant to: no redirects.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // An announced length above the limit stops the transfer early; without one, total is -1 and
    // the bytes received so far decide. replyFailed() recognises the abort by its
    // OperationCanceledError.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    return reply;
}

bool HlsCryptoLoader::replyFailed(QNetworkReply *reply, int *code, QString *text)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order of the tests matters: 401 and 403 would also match the general status test below
    // and lose their access-denied code.
    if (status == 401 || status == 403) {
        *code = PlayAccessDeniedError;
        *text = qtTrId("ID_NuvAVPlayer_TokenRefused");
        return true;
    }
    // A cancelled transfer may already carry status 200, so it is recognised by its error, before
    // the last test would call it a network error.
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        *code = PlayResourceError;
        *text = qtTrId("ID_NuvAVPlayer_StreamAnswerTooLarge");
        return true;
    }
    if (reply->error() == QNetworkReply::TimeoutError) {
        *code = PlayNetworkError;
        *text = qtTrId("ID_NuvAVPlayer_StreamTimeout");
        return true;
    }
    // As redirects are not followed, a 302 arrives as the final answer and is refused here. Status
    // 0 means that no HTTP status was received, which is left to the next test.
    if (status != 0 && (status < 200 || status >= 300)) {
        *code = PlayResourceError;
        *text = qtTrId("ID_NuvAVPlayer_StreamHttpError").arg(status);
        return true;
    }
    if (reply->error() != QNetworkReply::NoError) {
        *code = PlayNetworkError;
        *text = qtTrId("ID_NuvAVPlayer_StreamNetworkError");
        return true;
    }
    return false;
}

void HlsCryptoLoader::onPlaylist(QNetworkReply *reply)
{
    // The reply is still emitting finished, so it must not be deleted directly; it stays readable
    // until control returns to the event loop.
    reply->deleteLater();
    if (m_done)
        return;
    int code = PlayNoError;
    QString text;
    if (replyFailed(reply, &code, &text)) {
        fail(code, text);
        return;
    }
    m_playlist = readPlaylist(reply->readAll(), m_playlistUrl);
    if (m_playlist.errorCode != PlayNoError) {
        fail(m_playlist.errorCode, m_playlist.errorText);
        return;
    }
    qCInfo(nuvCameraLog) << "protected playlist read," << m_playlist.keyUris.size() << "keys";
    fetchNextKey();
}

void HlsCryptoLoader::fetchNextKey()
{
    // Takes the first address that has no key yet. With two keys this runs three times: it
    // requests the first, then the second, then emits ready(). A playlist without keys gets there
    // at once.
    for (const QString &uri : qAsConst(m_playlist.keyUris)) {
        if (m_keys.contains(uri))
            continue;
        QNetworkReply *reply = fetch(QUrl(uri), kMaxKeyReplyBytes);
        connect(reply, &QNetworkReply::finished, this, [this, reply, uri] { onKey(reply, uri); });
        return;
    }
    // Set before the signal, so that a slot may call start() again without its reset of m_done
    // being overwritten afterwards.
    m_done = true;
    emit ready(inlineSource(m_playlist, m_keys));
}

void HlsCryptoLoader::onKey(QNetworkReply *reply, const QString &uri)
{
    reply->deleteLater();
    if (m_done)
        return;
    int code = PlayNoError;
    QString text;
    if (replyFailed(reply, &code, &text)) {
        fail(code, text);
        return;
    }
    const QByteArray key = NuvUtils::rsaDecrypt(m_privateKey, reply->readAll());
    // The length is the only check on the decrypted key: AES-128 needs exactly 16 bytes, and any
    // other size ends the run.
    if (key.size() != kAesKeyBytes) {
        fail(PlayEncryptedStreamError, qtTrId("ID_NuvAVPlayer_KeyUnreadable"));
        return;
    }
    m_keys.insert(uri, key);
    fetchNextKey();
}

void HlsCryptoLoader::fail(int code, const QString &text)
{
    if (m_done)
        return;
    m_done = true;
    emit failed(code, text);
}

HlsCryptoLoader::Playlist HlsCryptoLoader::readPlaylist(const QByteArray &text, const QUrl &base)
{
    Playlist playlist;
    // Empties the result as well as setting the error, so a refused playlist never carries
    // half-read lines or keys.
    const auto refuse = [&playlist](int code, const QString &why) {
        playlist.errorCode = code;
        playlist.errorText = why;
        playlist.keyUris.clear();
        playlist.lines.clear();
        return playlist;
    };
    const QString whole = QString::fromUtf8(text);
    if (!whole.startsWith(QLatin1String("#EXTM3U")))
        return refuse(PlayFormatError, qtTrId("ID_NuvAVPlayer_NotAPlaylist"));
    // Accepts both LF and CRLF endings. Empty lines are kept, so joining the lines later restores
    // the same layout.
    for (QString line : whole.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A master playlist only points to further playlists, which are not fetched here, so it is
        // refused.
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF")) || line.startsWith(QLatin1String("#EXT-X-I-FRAME-STREAM-INF")))
            return refuse(PlayFormatError, qtTrId("ID_NuvAVPlayer_MasterPlaylist"));
        if (line.startsWith(QLatin1String("#EXT-X-KEY:"))) {
            const QString method = attribute(line, QStringLiteral("METHOD"));
            // NONE ends encryption for the segments that follow and needs no key, so the line is
            // passed on untouched.
            if (method == QLatin1String("NONE")) {
                playlist.lines.append(line);
                continue;
            }
            if (method != QLatin1String("AES-128"))
                return refuse(PlayEncryptedStreamError, qtTrId("ID_NuvAVPlayer_UnsupportedEncryption"));
            const QString uri = attribute(line, QStringLiteral("URI"));
            if (uri.isEmpty())
                return refuse(PlayFormatError, qtTrId("ID_NuvAVPlayer_NotAPlaylist"));
            const QString key = absolute(base, uri);
            // A key address may recur between segments; it is fetched once and counts once towards
            // kMaxKeys.
            if (!playlist.keyUris.contains(key)) {
                if (playlist.keyUris.size() >= kMaxKeys)
                    return refuse(PlayFormatError, qtTrId("ID_NuvAVPlayer_TooManyKeys"));
                playlist.keyUris.append(key);
            }
            // The line must hold the address exactly as it stands in keyUris, because
            // inlineSource() looks the key up by that string.
            playlist.lines.append(withUri(line, key));
        } else if (line.startsWith(QLatin1String("#EXT-X-MAP:"))) {
            playlist.lines.append(withUri(line, absolute(base, attribute(line, QStringLiteral("URI")))));
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            // A line that is neither empty nor a tag or comment is a segment address.
            playlist.lines.append(absolute(base, line.trimmed()));
        } else {
            playlist.lines.append(line);
        }
    }
    return playlist;
}

QUrl HlsCryptoLoader::inlineSource(const Playlist &playlist, const QHash<QString, QByteArray> &keys)
{
    QStringList lines = playlist.lines;
    for (QString &line : lines) {
        if (!line.startsWith(QLatin1String("#EXT-X-KEY:")))
            continue;
        // A METHOD=NONE line has no URI, finds no key and stays as it is. In the others the
        // address gives way to the key itself, 16 bytes becoming 24 base64 characters.
        const QString uri = attribute(line, QStringLiteral("URI"));
        if (keys.contains(uri))
            line = withUri(line, QStringLiteral("data:application/octet-stream;base64,")
                                     + QString::fromLatin1(keys.value(uri).toBase64()));
    }
    // The player gets the playlist and its keys from this URL without a request; segments are
    // still loaded from their absolute addresses.
    return QUrl(QStringLiteral("data:application/vnd.apple.mpegurl;base64,")
                + QString::fromLatin1(lines.join(QLatin1Char('\n')).toUtf8().toBase64()));
}
