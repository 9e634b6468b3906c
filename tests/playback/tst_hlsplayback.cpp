/*
 * Runs recordings through the player against a web service inside the test process, and checks the
 * playlist reader separately on text alone. Before each test or data row the routes are registered
 * afresh and the request record is emptied, so request counts belong to that run. The protected
 * tests first post a public key to get a token, then give the player the matching private key, the
 * token and its auth value before loading. The outcome is read from the player's signals, the
 * service's recorded requests, the captured log or the form's error page.
 */
#include "NuvCamera/hlscryptoloader.h"
#include "NuvCamera/nuvavplayer.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/errorwidget.h"
#include "support/catalogue.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "videoplaybackform/videoplaybackform.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

// The build's recordings: 10 s of the test picture in 2 s segments, plain and protected.
const QString kPlain = QStringLiteral(NUV_HLS_PLAIN);
const QString kProtected = QStringLiteral(NUV_HLS_PROTECTED);
const QString kProtectedKey = QStringLiteral(NUV_HLS_PROTECTED_KEY);
// The longest wait, in milliseconds, for a single network or playback step; the recording lasts
// about 10 s, so playing to its end fits within it.
const int kLoadMs = 20000;

// What one token request yields, together with the key pair made for it. The private key is kept
// here and only the public one is sent.
struct Token
{
    QByteArray token;
    QByteArray auth;
    QByteArray publicKey;
    QByteArray privateKey;
};

} // namespace

// The plain and the protected HLS recordings on the real player (Qt Multimedia, GStreamer's HLS
// demuxer), served by the local web service as the host serves them: the protected one plays
// with the token and key pair of its token request, and ends on the error page without them.
class TestHlsPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsPlaylists_data();
    void readsPlaylists();
    void plainRecordingPlays();
    void protectedRecordingPlays();
    void refusedStreamFails_data();
    void refusedStreamFails();
    void formShowsTheRefusal();

private:
    QString addressOf(const QString &file) const;
    QString relativePlaylist() const;
    Token askToken(const QString &fileUrl);
    // Plays a loaded source from 0: it seeks to 6000 after the first second and runs to the end.
    void playThrough(NuvAVPlayer &player);

    LocalWebService m_service;
    QNetworkAccessManager m_network;
};

void TestHlsPlayback::initTestCase()
{
    for (const QString &file : {kPlain, kProtected, kProtectedKey})
        QVERIFY2(QFile::exists(file), qPrintable(file));
    // The key lies outside the folder the service serves.
    QVERIFY(!kProtectedKey.startsWith(QFileInfo(kProtected).absolutePath()));
    QVERIFY(NuvTest::installCatalogue());
    // A proxy set on the system could otherwise catch requests meant for the local service.
    m_network.setProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_service.start());
}

void TestHlsPlayback::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    // The media folder is the build's, the key folder beside it.
    const QString media = QFileInfo(kPlain).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    // The step up from the file's own folder gives the folder that holds it, and cleanPath then
    // removes the "..": /m/rec/.. becomes /m.
    const QString keys = QFileInfo(kProtectedKey).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    WebRoutes::registerMediaRoute(m_service, QDir::cleanPath(media), QDir::cleanPath(keys));
    WebRoutes::registerM3u8TokenRoute(m_service);
}

// Runs after every test and data row, even a failed one, so a message tolerated in one does not
// stay tolerated in the next.
void TestHlsPlayback::cleanup()
{
    NuvTest::clearToleratedMessages();
}

// Turns a path on disk into the address the service gives it, by taking the path relative to the
// media folder. It works on the text of the path alone, so it can also build the address of a file
// that does not exist, as the "missing" row needs.
QString TestHlsPlayback::addressOf(const QString &file) const
{
    const QString media = QDir::cleanPath(QFileInfo(kPlain).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    return m_service.baseUrl() + WebRoutes::mediaPathPrefix() + QDir(media).relativeFilePath(file);
}

// The protected playlist's URL path without its leading slash, so "/a/b.m3u8" becomes "a/b.m3u8".
// Token requests name the file in this form.
QString TestHlsPlayback::relativePlaylist() const
{
    return QUrl(addressOf(kProtected)).path().mid(1);
}

// Makes a new key pair, posts the public key with the playlist's path and waits for the answer. On
// failure it returns what it has so far, with token and auth empty, so callers that need a valid
// token check that token is not empty. Each call makes a different pair, which the "pair" row
// uses.
Token TestHlsPlayback::askToken(const QString &fileUrl)
{
    Token token;
    if (!NuvUtils::generalRSAPair(token.publicKey, token.privateKey))
        return token;
    QNetworkRequest request(QUrl(m_service.baseUrl() + WebRoutes::m3u8TokenPath()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QUrlQuery form;
    // The values are percent-encoded beforehand because QUrlQuery leaves a plus sign as it is, and
    // a form body reads a plus as a space. A "+" in the key goes out as "%2B" and arrives intact.
    form.addQueryItem(QStringLiteral("publicKey"), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(token.publicKey))));
    form.addQueryItem(QStringLiteral("fileUrl"), QString::fromLatin1(QUrl::toPercentEncoding(fileUrl)));
    // The network manager would otherwise keep the reply until its own end; the pointer deletes it
    // when the function returns.
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, form.query(QUrl::FullyEncoded).toUtf8()));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A reply that has already finished sends no second signal, so waiting for one would use up
    // the whole timeout.
    if (!reply->isFinished() && !finished.wait(kLoadMs))
        return token;
    // The answer is an object whose "data" object holds both strings. A body that is not JSON, or
    // lacks a field, gives empty values here.
    const QJsonObject data = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
    token.token = data.value("token").toString().toUtf8();
    token.auth = data.value("auth").toString().toUtf8();
    return token;
}

void TestHlsPlayback::playThrough(NuvAVPlayer &player)
{
    // The spies are in place before load(), so signals sent from inside load() or play() count
    // too. A failed check returns only from this helper: the calling test is marked failed but
    // runs on.
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    QSignalSpy errors(&player, &NuvAVPlayer::error);
    QSignalSpy seeks(&player, &NuvAVPlayer::seekFinished);
    player.load();
    player.play();
    // The signal may already have come, in which case wait() would look for another one; the count
    // is tested first. The seek below does the same.
    QVERIFY(loaded.count() == 1 || loaded.wait(kLoadMs));
    // Accepts 9400 to 10200 ms, since the reported length of the recording need not be exactly 10
    // s.
    QVERIFY2(qAbs(player.duration() - 9800) <= 400, qPrintable(QString::number(player.duration())));
    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1000, kLoadMs);
    QCOMPARE(player.state(), PlayingState);
    player.seek(6000);
    QVERIFY(seeks.count() == 1 || seeks.wait(kLoadMs));
    // The signal carries the position reached, which may fall up to 100 ms short of the 6000 asked
    // for.
    QVERIFY2(seeks.first().first().toLongLong() >= 5900, qPrintable(QString::number(seeks.first().first().toLongLong())));
    QTRY_COMPARE_WITH_TIMEOUT(player.mediaStatus(), EndOfMedia, kLoadMs);
    // Checked last, so it covers loading, the seek and the run to the end.
    QCOMPARE(errors.count(), 0);
}

void TestHlsPlayback::readsPlaylists_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QStringList>("keyUris");
    QTest::addColumn<QStringList>("lines"); // the lines that change, as they come out
    const QByteArray head = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n";
    QTest::newRow("segments made absolute")
        << head + "#EXTINF:2,\nseg-0.ts\n#EXTINF:2,\n/other/seg-1.ts\n#EXTINF:2,\nhttp://cdn.test/seg-2.ts\n" << 0
        << QStringList()
        << QStringList{"http://host.test/rec/a/seg-0.ts", "http://host.test/other/seg-1.ts", "http://cdn.test/seg-2.ts"};
    // The key's query string must survive, and the attributes after the URI must come out
    // unchanged.
    QTest::newRow("an AES-128 key, its IV kept")
        << head + "#EXT-X-KEY:METHOD=AES-128,URI=\"k?x=1\",IV=0x01\nseg-0.ts\n" << 0
        << QStringList{"http://host.test/rec/a/k?x=1"}
        << QStringList{"#EXT-X-KEY:METHOD=AES-128,URI=\"http://host.test/rec/a/k?x=1\",IV=0x01",
                       "http://host.test/rec/a/seg-0.ts"};
    // The address is listed once, yet both key lines are rewritten, because each applies to the
    // segments after it.
    QTest::newRow("one key named twice is fetched once")
        << head + "#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\nseg-0.ts\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\nseg-1.ts\n" << 0
        << QStringList{"http://host.test/rec/a/k"}
        << QStringList{"#EXT-X-KEY:METHOD=AES-128,URI=\"http://host.test/rec/a/k\"", "http://host.test/rec/a/seg-0.ts",
                       "#EXT-X-KEY:METHOD=AES-128,URI=\"http://host.test/rec/a/k\"", "http://host.test/rec/a/seg-1.ts"};
    // The segment line ends in "\r\n" and is expected without the carriage return, which would
    // otherwise become part of the address.
    QTest::newRow("no encryption") << head + "#EXT-X-KEY:METHOD=NONE\nseg-0.ts\r\n" << 0 << QStringList()
                                   << QStringList{"#EXT-X-KEY:METHOD=NONE", "http://host.test/rec/a/seg-0.ts"};
    QTest::newRow("not a playlist") << QByteArray("<html>") << int(PlayFormatError) << QStringList() << QStringList();
    QTest::newRow("a list of streams") << head + "#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n" << int(PlayFormatError)
                                       << QStringList() << QStringList();
    // Encryption of another method gets its own error, apart from the format error for text that
    // is no playable playlist.
    QTest::newRow("another encryption") << head + "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"\nseg-0.ts\n"
                                        << int(PlayEncryptedStreamError) << QStringList() << QStringList();
    QByteArray many = head;
    // The loop includes its upper bound, so it names kMaxKeys + 1 different keys, one more than
    // allowed. With a limit of 4 it would write k0 to k4.
    for (int i = 0; i <= HlsCryptoLoader::kMaxKeys; ++i)
        many += "#EXT-X-KEY:METHOD=AES-128,URI=\"k" + QByteArray::number(i) + "\"\nseg.ts\n";
    QTest::newRow("too many keys") << many << int(PlayFormatError) << QStringList() << QStringList();
}

// The playlist reader is a pure function: the addresses come out absolute, the keys each once;
// what the player cannot play is refused with its own error.
void TestHlsPlayback::readsPlaylists()
{
    QFETCH(QByteArray, text);
    QFETCH(int, errorCode);
    QFETCH(QStringList, keyUris);
    QFETCH(QStringList, lines);
    const HlsCryptoLoader::Playlist playlist =
        HlsCryptoLoader::readPlaylist(text, QUrl(QStringLiteral("http://host.test/rec/a/index.m3u8")));
    QCOMPARE(playlist.errorCode, errorCode);
    // An error text is present exactly when there is an error code.
    QCOMPARE(playlist.errorText.isEmpty(), errorCode == 0);
    QCOMPARE(playlist.keyUris, keyUris);
    QStringList changed;
    for (const QString &line : playlist.lines) {
        // Drops blank lines and the tags that no row changes, so the expected lists hold only key
        // lines and segment addresses. Refused rows must leave nothing.
        if (!line.isEmpty() && !line.startsWith(QLatin1String("#EXTM3U")) && !line.startsWith(QLatin1String("#EXT-X-TARGET"))
            && !line.startsWith(QLatin1String("#EXTINF")))
            changed << line;
    }
    QCOMPARE(changed, lines);
    if (errorCode != 0 || keyUris.isEmpty())
        return;
    // With its keys the playlist becomes one data: URL that names no key address any more.
    QHash<QString, QByteArray> keys;
    // AES-128 keys are 16 bytes long.
    for (const QString &uri : keyUris)
        keys.insert(uri, QByteArray(16, 'k'));
    const QUrl source = HlsCryptoLoader::inlineSource(playlist, keys);
    QVERIFY(source.toString().startsWith(QLatin1String("data:application/vnd.apple.mpegurl;base64,")));
    // The base64 alphabet has no comma, so everything after the first comma is the encoded
    // playlist.
    const QByteArray inlined = QByteArray::fromBase64(source.toString().section(QLatin1Char(','), 1).toLatin1());
    QVERIFY(inlined.contains("URI=\"data:application/octet-stream;base64," + QByteArray(16, 'k').toBase64() + "\""));
    // Segment addresses stay absolute and begin with "seg", so this text could come only from a
    // key address.
    QVERIFY(!inlined.contains("host.test/rec/a/k"));
}

void TestHlsPlayback::plainRecordingPlays()
{
    NuvAVPlayer player(nullptr, {});
    player.setFile(addressOf(kPlain));
    playThrough(player);
    // The demuxer fetched the playlist and its segments from the service itself.
    QVERIFY(m_service.requestsFor(QUrl(addressOf(kPlain)).path()).size() >= 1);
}

void TestHlsPlayback::protectedRecordingPlays()
{
    // Capturing starts before the token request, so the log covers the whole exchange.
    NuvTest::LogCapture log;
    const Token token = askToken(relativePlaylist());
    QVERIFY(!token.token.isEmpty());
    NuvAVPlayer player(nullptr, {});
    player.setCryptoMode(true);
    player.setCryptoHlsParam(token.privateKey, token.token, token.auth);
    player.setFile(addressOf(kProtected));
    playThrough(player);

    // The playlist and its key were asked for with the token; the segments came encrypted.
    const QList<WebRequestRecord> playlists = m_service.requestsFor(QUrl(addressOf(kProtected)).path());
    // Exactly one request, where the plain recording accepts one or more; it also makes first()
    // valid below.
    QCOMPARE(playlists.size(), 1);
    QCOMPARE(playlists.first().headers.value("x-m3u8-token").toUtf8(), token.token);
    QCOMPARE(playlists.first().headers.value("x-m3u8-auth").toUtf8(), token.auth);
    QCOMPARE(m_service.requestsFor(WebRoutes::m3u8KeyPath()).size(), 1);
    QFile key(kProtectedKey);
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray keyBytes = key.readAll();
    QCOMPARE(keyBytes.size(), 16);
    // Neither the token nor the key reached the log.
    const QString text = log.text();
    // Finding an expected line first proves that the capture works; without it, an empty log would
    // pass the search for secrets.
    QVERIFY(text.contains(QLatin1String("protected playlist read")));
    // The key is looked for as hex and as base64, and the private key by its second line. An empty
    // entry would be found in any text and fail the check.
    for (const QByteArray &secret : {token.token, token.auth, keyBytes.toHex(), keyBytes.toBase64(),
                                     token.privateKey.split('\n').value(1)})
        QVERIFY2(!text.contains(QString::fromLatin1(secret)), secret.constData());
}

void TestHlsPlayback::refusedStreamFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("textId");
    QTest::newRow("no token") << "none" << int(PlayAccessDeniedError) << "ID_NuvAVPlayer_TokenRefused";
    QTest::newRow("a wrong token") << "wrong" << int(PlayAccessDeniedError) << "ID_NuvAVPlayer_TokenRefused";
    QTest::newRow("another playlist's token") << "other" << int(PlayAccessDeniedError) << "ID_NuvAVPlayer_TokenRefused";
    // The token is valid here, so the playlist is granted, but the private key does not match the
    // public key that was sent and the content key cannot be read.
    QTest::newRow("another key pair") << "pair" << int(PlayEncryptedStreamError) << "ID_NuvAVPlayer_KeyUnreadable";
    QTest::newRow("no such playlist") << "missing" << int(PlayResourceError) << "ID_NuvAVPlayer_StreamHttpError";
}

// Each row starts from a valid token and then spoils one part of the request, so the error can be
// traced to that part.
void TestHlsPlayback::refusedStreamFails()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, textId);
    Token token = askToken(relativePlaylist());
    QVERIFY(!token.token.isEmpty());
    QString file = addressOf(kProtected);
    // The comma joins both calls into one statement, which keeps the else chain below intact.
    if (kind == QLatin1String("none"))
        token.token.clear(), token.auth.clear();
    else if (kind == QLatin1String("wrong"))
        token.token = QByteArray(32, '0');
    else if (kind == QLatin1String("other"))
        token = askToken(QUrl(addressOf(kPlain)).path().mid(1));
    else if (kind == QLatin1String("pair"))
        token.privateKey = askToken(relativePlaylist()).privateKey;
    else if (kind == QLatin1String("missing"))
        file = addressOf(QFileInfo(kProtected).absoluteDir().absoluteFilePath(QStringLiteral("none.m3u8")));
    NuvAVPlayer player(nullptr, {});
    QSignalSpy errors(&player, &NuvAVPlayer::error);
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    player.setCryptoMode(true);
    player.setCryptoHlsParam(token.privateKey, token.token, token.auth);
    player.setFile(file);
    player.load();
    player.play();
    // Waits without looking at the count first, so the error has to arrive after play() has
    // returned.
    QVERIFY(errors.wait(kLoadMs));
    const auto error = errors.first().first().value<NUVAVPlayerError>();
    QCOMPARE(error.error(), code);
    // Only the HTTP error text has a place for a number, filled with 404 for the playlist that
    // does not exist.
    const QString expected = textId == QLatin1String("ID_NuvAVPlayer_StreamHttpError")
                                 ? qtTrId("ID_NuvAVPlayer_StreamHttpError").arg(404)
                                 : qtTrId(textId.toLatin1().constData());
    QCOMPARE(error.ffmpegErrorString(), expected);
    QCOMPARE(player.mediaStatus(), InvalidMedia);
    QCOMPARE(player.state(), StoppedState);
    QCOMPARE(loaded.count(), 0);
    // play() was called, yet a refused stream must never leave the stopped state, not even
    // briefly.
    QCOMPARE(states.count(), 0);
}

void TestHlsPlayback::formShowsTheRefusal()
{
    VideoPlaybackForm form;
    form.resize(798, 444);
    // A child widget counts as visible only when its window is shown, so the wait for the error
    // page depends on this.
    form.show();
    M3u8Info info;
    info.fileUrl = relativePlaylist();
    info.token = QByteArray(32, '0');
    info.auth = "none";
    // The first place takes the error code and the second the refusal's own text. The same string
    // is expected as a warning in the log and as the hint on the page.
    const QString shown = qtTrId("ID_QtAVvideoshow_ErrorWithTwoParameter")
                              .arg(int(PlayAccessDeniedError))
                              .arg(qtTrId("ID_NuvAVPlayer_TokenRefused"));
    // Announced before the file is set, because setting it starts the loading that ends in this
    // warning.
    NuvTest::ignoreMessage(QtWarningMsg, shown.toUtf8().constData());
    form.setFilePath(addressOf(kProtected), 0, false, &info);
    auto *errorWidget = form.findChild<ErrorWidget *>(QStringLiteral("errorWidget"));
    QVERIFY(errorWidget);
    QTRY_VERIFY_WITH_TIMEOUT(errorWidget->isVisible(), kLoadMs);
    QCOMPARE(errorWidget->errorHint(), shown);
    NuvTest::saveScreenshot(&form, QStringLiteral("playerform-protected-refused"));
}

NUV_TEST_MAIN(TestHlsPlayback)

#include "tst_hlsplayback.moc"
