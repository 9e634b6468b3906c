/*
 * Tests the token, playlist and key routes over real TCP requests to a LocalWebService that runs
 * in the same process. The fixture builds one temporary folder tree, one RSA key pair and one
 * running service, and the routes are registered afresh before each test row. A test usually asks
 * the token route for a grant, puts the returned token and auth into request headers, and then
 * checks the status and body that the media or key route answers. Many rows spell the same
 * playlist path in different ways, because a refusal or a grant has to hold for the file and not
 * for the text of the path.
 */
#include "webservice/localwebservice.h"
#include "webservice/m3u8tokenstore.h"
#include "webservice/webroutes.h"

#include "NuvUtils/nuvutils.h"
#include "NuvUtils/rsacipher.h"
#include "support/nuvtest.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace {

const int kWaitMs = 5000;
const QString kLocked = QStringLiteral("media/protected/locked.m3u8"); // its token is refused
const QString kOpen = QStringLiteral("media/protected/open.m3u8");     // anyone may get its token

struct Answer
{
    // Stays 0 when the wait times out or the status line can't be read, which no test row expects,
    // so a dead connection shows up as a failed comparison.
    int status = 0;
    QByteArray body;
};

// One request on a connection of its own, sent as written: no client tidies its path. The
// service runs on this thread, so the wait runs the event loop.
Answer send(quint16 port, const QByteArray &method, const QByteArray &target, const QByteArray &headers = {},
            const QByteArray &body = {})
{
    // Extra headers are pasted in directly after the fixed ones, so each must bring its own line
    // end, as tokenHeaders does. The service closing the connection is what marks the end of the
    // answer, hence the close header.
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
    if (!body.isEmpty())
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;
    QTcpSocket socket;
    QByteArray bytes;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { bytes += socket.readAll(); });
    // Created before connecting, so that the wait below watches a signal already being recorded.
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!closed.wait(kWaitMs))
        return {};
    // Picks up bytes that arrived with the close and were not yet taken by the readyRead handler.
    bytes += socket.readAll();
    const int headEnd = bytes.indexOf("\r\n\r\n");
    Answer answer;
    // In "HTTP/1.1 403 Forbidden" the version takes positions 0 to 7 and a space position 8, so
    // the three digits start at 9.
    answer.status = bytes.mid(9, 3).toInt();
    answer.body = headEnd < 0 ? QByteArray() : bytes.mid(headEnd + 4);
    return answer;
}

QByteArray tokenHeaders(const QString &token, const QString &auth)
{
    return "X-M3u8-Token: " + token.toUtf8() + "\r\nX-M3u8-Auth: " + auth.toUtf8() + "\r\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure. The file is flushed and closed when it goes out of scope,
    // before the caller goes on.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The token route grants tokens for protected playlists, bound to the playlist's canonical path
// and the asking request's public key; the media route serves a protected playlist only to its
// token, and the key route gives its key only encrypted to that public key.
class TestM3u8Routes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every data row as well as before every test function, while
    // initTestCase runs once.
    void init();

    // Qt Test pairs a function with its _data twin by name and runs it once per row, so the two
    // must be renamed together.
    void tokenRouteComparesCanonicalPaths_data();
    void tokenRouteComparesCanonicalPaths();
    void lockedPlaylistNeedsItsToken_data();
    void lockedPlaylistNeedsItsToken();
    void keyOnlyForItsToken_data();
    void keyOnlyForItsToken();
    void tokensAreRandomAndBounded();

private:
    struct Granted
    {
        int errNo = 0;
        QString token;
        QString auth;
    };
    // Never fails by itself: an answer that isn't the expected JSON gives errNo 0 and empty
    // strings, and callers compare errNo to notice it.
    Granted askToken(const QString &fileUrl, const QByteArray &publicKey);

    // Declared before the service, so it is destroyed after it and the folder outlives the service
    // that serves from it.
    QTemporaryDir m_root;
    LocalWebService m_service;
    QByteArray m_publicKey;
    QByteArray m_privateKey;
    QByteArray m_openKey;
};

void TestM3u8Routes::initTestCase()
{
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    QVERIFY(root.mkpath(QStringLiteral("media/protected")));
    QVERIFY(root.mkpath(QStringLiteral("keys/protected")));
    const QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:2\n"
                                "#EXT-X-KEY:METHOD=AES-128,URI=\"cut.key\"\n#EXTINF:2,\nseg-00000.ts\n#EXT-X-ENDLIST\n";
    QVERIFY(writeFile(root.filePath(QStringLiteral("media/protected/locked.m3u8")), playlist));
    QVERIFY(writeFile(root.filePath(QStringLiteral("media/protected/open.m3u8")), playlist));
    // This playlist gets no file under keys, which lets a valid token still meet a missing key.
    QVERIFY(writeFile(root.filePath(QStringLiteral("media/protected/nokey.m3u8")), playlist));
    QVERIFY(writeFile(root.filePath(QStringLiteral("keys/protected/locked.key")), QByteArray(16, 'L')));
    // Sixteen bytes starting with a zero byte, so handling the key as a zero-terminated string
    // would lose all of it and fail the decryption check.
    m_openKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    QVERIFY(writeFile(root.filePath(QStringLiteral("keys/protected/open.key")), m_openKey));
    // A second name for the folder: a link inside the media folder.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("media/protected")), root.filePath(QStringLiteral("media/alias"))));
    QVERIFY(NuvUtils::generalRSAPair(m_publicKey, m_privateKey));
    QVERIFY(m_service.start());
}

void TestM3u8Routes::init()
{
    // Routes are dropped before they are registered again, so each row starts from the same single
    // set.
    m_service.clearRoutes();
    m_service.clearRequests();
    WebRoutes::registerMediaRoute(m_service, m_root.filePath(QStringLiteral("media")),
                                  m_root.filePath(QStringLiteral("keys")));
    // The refusal is a plain string comparison with kLocked. Other spellings are refused only if
    // the route passes the canonical path to this function, which is what the rows rely on.
    WebRoutes::registerM3u8TokenRoute(m_service, [](const QString &fileUrl) { return fileUrl == kLocked; });
}

TestM3u8Routes::Granted TestM3u8Routes::askToken(const QString &fileUrl, const QByteArray &publicKey)
{
    QUrlQuery form;
    // Values are encoded before they go in, because QUrlQuery leaves a plus sign as it is and form
    // decoding would turn it into a space. It also keeps a literal "%2e" in a path intact: it
    // travels as "%252e" and decodes once to "%2e".
    form.addQueryItem(QStringLiteral("publicKey"), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(publicKey))));
    form.addQueryItem(QStringLiteral("fileUrl"), QString::fromLatin1(QUrl::toPercentEncoding(fileUrl)));
    const Answer answer = send(m_service.port(), "POST", WebRoutes::m3u8TokenPath().toUtf8(), {},
                               form.query(QUrl::FullyEncoded).toUtf8());
    const QJsonObject root = QJsonDocument::fromJson(answer.body).object();
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    return {root.value(QStringLiteral("error_info")).toObject().value(QStringLiteral("errno")).toInt(),
            data.value(QStringLiteral("token")).toString(), data.value(QStringLiteral("auth")).toString()};
}

void TestM3u8Routes::tokenRouteComparesCanonicalPaths_data()
{
    QTest::addColumn<QString>("fileUrl");
    QTest::addColumn<int>("errNo");
    QTest::newRow("as delivered") << kLocked << 40301;
    QTest::newRow("dot segment") << "media/./protected/locked.m3u8" << 40301;
    QTest::newRow("dot-dot back in") << "media/protected/../protected/locked.m3u8" << 40301;
    QTest::newRow("from the root") << "/media/protected/locked.m3u8" << 40301;
    QTest::newRow("doubled slash") << "media//protected/locked.m3u8" << 40301;
    QTest::newRow("query") << "media/protected/locked.m3u8?x=1" << 40301;
    QTest::newRow("fragment") << "media/protected/locked.m3u8#x" << 40301;
    QTest::newRow("encoded dot") << "media/protected/%2e/locked.m3u8" << 40301;
    QTest::newRow("a link to its folder") << "media/alias/locked.m3u8" << 40301;
    // Leaving the root gives a different error number from the refusal by the filter, so the two
    // cases can't be mistaken for each other.
    QTest::newRow("out of the root") << "../media/protected/locked.m3u8" << 40001;
    QTest::newRow("another playlist") << kOpen << 1;
    // Combines a leading slash, a dot segment, the link, a doubled slash and a query in one
    // spelling.
    QTest::newRow("another, spelled otherwise") << "/media/./alias//open.m3u8?x=1" << 1;
}

void TestM3u8Routes::tokenRouteComparesCanonicalPaths()
{
    QFETCH(QString, fileUrl);
    QFETCH(int, errNo);
    const Granted granted = askToken(fileUrl, m_publicKey);
    QCOMPARE(granted.errNo, errNo);
    // A token must come with success and must be absent with any refusal.
    QCOMPARE(granted.token.isEmpty(), errNo != 1);
    if (errNo != 1)
        return;
    // The grant is for the playlist, whatever its spelling.
    const Answer playlist = send(m_service.port(), "GET", "/" + kOpen.toUtf8(), tokenHeaders(granted.token, granted.auth));
    QCOMPARE(playlist.status, 200);
}

void TestM3u8Routes::lockedPlaylistNeedsItsToken_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("headers"); // none, wrong, other (a token of another playlist), auth, right
    QTest::addColumn<int>("status");
    const QList<QByteArray> spellings{"/media/protected/open.m3u8", "/media/./protected/open.m3u8",
                                      "/media//protected/open.m3u8", "/media/protected/open.m3u8?x=1",
                                      "/media/protected/%2e/open.m3u8", "/media/alias/open.m3u8",
                                      "/media/protected/../protected/open.m3u8"};
    // Seven spellings with five header cases each give 35 rows. Only the matching token and auth
    // pair may open the playlist, under any spelling.
    for (const QByteArray &path : spellings) {
        QTest::addRow("%s without a token", path.constData()) << path << "none" << 403;
        QTest::addRow("%s, a made-up token", path.constData()) << path << "wrong" << 403;
        QTest::addRow("%s, another playlist's token", path.constData()) << path << "other" << 403;
        QTest::addRow("%s, a wrong auth", path.constData()) << path << "auth" << 403;
        QTest::addRow("%s, its token", path.constData()) << path << "right" << 200;
    }
}

void TestM3u8Routes::lockedPlaylistNeedsItsToken()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, headers);
    QFETCH(int, status);
    // Both grants are made in every row, even where nothing is sent, so a 403 can't be explained
    // by the playlist having no grant yet.
    const Granted granted = askToken(kOpen, m_publicKey);
    const Granted other = askToken(QStringLiteral("media/protected/nokey.m3u8"), m_publicKey);
    QCOMPARE(granted.errNo, 1);
    QCOMPARE(other.errNo, 1);
    QByteArray sent;
    // As long as a real token, so it is not refused for its length. The auth beside it is genuine,
    // which leaves the token as the one wrong part.
    if (headers == QLatin1String("wrong"))
        sent = tokenHeaders(QString(32, QLatin1Char('0')), granted.auth);
    else if (headers == QLatin1String("other"))
        sent = tokenHeaders(other.token, other.auth);
    else if (headers == QLatin1String("auth"))
        sent = tokenHeaders(granted.token, other.auth);
    else if (headers == QLatin1String("right"))
        sent = tokenHeaders(granted.token, granted.auth);
    const Answer answer = send(m_service.port(), "GET", path, sent);
    QCOMPARE(answer.status, status);
    if (status != 200) {
        QVERIFY(!answer.body.contains("#EXTM3U"));
        QCOMPARE(QJsonDocument::fromJson(answer.body).object().value("error_info").toObject().value("errno").toInt(),
                 40301);
        return;
    }
    // The playlist names its key at the key route, for its canonical path.
    QVERIFY(answer.body.startsWith("#EXTM3U\n"));
    // The file on disk says "cut.key", so this also shows the URI is rewritten on delivery. The
    // expected path is the same for all seven spellings.
    QVERIFY2(answer.body.contains("#EXT-X-KEY:METHOD=AES-128,URI=\"" + WebRoutes::m3u8KeyPath().toUtf8()
                                  + "?fileUrl=media/protected/open.m3u8\""),
             answer.body.constData());
    QVERIFY(answer.body.contains("\nseg-00000.ts\n"));
}

void TestM3u8Routes::keyOnlyForItsToken_data()
{
    QTest::addColumn<QString>("fileUrl");   // of the key request
    QTest::addColumn<QString>("tokenFor");  // the playlist the token was granted for; empty: none sent
    QTest::addColumn<bool>("ownKey");       // the token request's public key, or one that is no key
    QTest::addColumn<int>("status");
    QTest::newRow("its token") << kOpen << kOpen << true << 200;
    QTest::newRow("its token, spelled otherwise") << "/media/alias/./open.m3u8?x=1" << kOpen << true << 200;
    QTest::newRow("no token") << kOpen << QString() << true << 403;
    QTest::newRow("another playlist's token") << kOpen << "media/protected/nokey.m3u8" << true << 403;
    // The token is right here, so the request gets past the token check and ends in 404 for the
    // missing key instead of 403.
    QTest::newRow("the token of a playlist without key") << "media/protected/nokey.m3u8"
                                                         << "media/protected/nokey.m3u8" << true << 404;
    QTest::newRow("a token for no usable key") << kOpen << kOpen << false << 400;
}

void TestM3u8Routes::keyOnlyForItsToken()
{
    QFETCH(QString, fileUrl);
    QFETCH(QString, tokenFor);
    QFETCH(bool, ownKey);
    QFETCH(int, status);
    QByteArray headers;
    if (!tokenFor.isEmpty()) {
        // The token route accepts text that is no key and still answers 1. The failure appears
        // later, when the key route has to encrypt to it and answers 400.
        const Granted granted = askToken(tokenFor, ownKey ? m_publicKey : QByteArray("not a key"));
        QCOMPARE(granted.errNo, 1);
        headers = tokenHeaders(granted.token, granted.auth);
    }
    QUrlQuery query;
    // Encoding the value keeps a "?x=1" inside fileUrl part of that value instead of the key
    // request's own query.
    query.addQueryItem(QStringLiteral("fileUrl"), QString::fromLatin1(QUrl::toPercentEncoding(fileUrl)));
    const Answer answer = send(m_service.port(), "GET",
                               (WebRoutes::m3u8KeyPath() + QLatin1Char('?') + query.toString(QUrl::FullyEncoded)).toUtf8(),
                               headers);
    QCOMPARE(answer.status, status);
    // Checked for every status, success included: the plain key must not appear in any answer.
    QVERIFY(!answer.body.contains(m_openKey));
    if (status == 200)
        QCOMPARE(NuvUtils::rsaDecrypt(m_privateKey, answer.body), m_openKey);
}

void TestM3u8Routes::tokensAreRandomAndBounded()
{
    // The same playlist and public key are used twice, so any difference between the grants comes
    // from the granting itself.
    const Granted first = askToken(kOpen, m_publicKey);
    const Granted second = askToken(kOpen, m_publicKey);
    QCOMPARE(first.token.size(), 32);
    QVERIFY(first.token != second.token);
    QVERIFY(first.auth != second.auth);
    QVERIFY(first.auth.startsWith(kOpen + QLatin1Char('.')));
    // The oldest grants are forgotten once the store is full.
    for (int i = 0; i < M3u8TokenStore::kMaxGrants; ++i)
        M3u8TokenStore::of(m_service).grant(QLatin1Char('/') + kOpen, m_publicKey);
    QCOMPARE(send(m_service.port(), "GET", "/" + kOpen.toUtf8(), tokenHeaders(first.token, first.auth)).status, 403);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
NUV_TEST_MAIN(TestM3u8Routes)

#include "tst_m3u8routes.moc"
