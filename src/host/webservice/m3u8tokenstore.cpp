/*
 * Hands out random token and auth pairs for playlists, finds the grant behind a pair again, and
 * maps playlist paths to their files and keys. Callers put an address through canonicalPlaylist()
 * first, because mediaFileOf(), keyOf() and grant() take the path as it is. Until setMediaFolder()
 * has given a prefix, no path has a file or a key. Grants are held in memory only.
 */
#include "m3u8tokenstore.h"

#include "localwebservice.h"
#include "webrequestrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

namespace {

constexpr int kKeyBytes = 16;

// Four 32-bit words from the operating system's generator make 128 random bits, written as 32 hex
// digits.
QString randomHex()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

// A canonical path within the folder, relative to it; empty outside it.
QString relativeWithin(const QString &folder, const QString &canonicalFile)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The "/" after the root keeps a sibling out: "/srv/media2/x" starts with "/srv/media" but not
    // with "/srv/media/".
    if (root.isEmpty() || !canonicalFile.startsWith(root + QLatin1Char('/')))
        return QString();
    return canonicalFile.mid(root.size() + 1);
}

} // namespace

M3u8TokenStore::M3u8TokenStore(QObject *parent)
    : QObject(parent)
{
}

M3u8TokenStore &M3u8TokenStore::of(LocalWebService &service)
{
    auto *store = service.findChild<M3u8TokenStore *>(QString(), Qt::FindDirectChildrenOnly);
    if (!store)
        store = new M3u8TokenStore(&service);
    return *store;
}

QString M3u8TokenStore::tokenHeader()
{
    return QStringLiteral("x-m3u8-token");
}

QString M3u8TokenStore::authHeader()
{
    return QStringLiteral("x-m3u8-auth");
}

// Paths are compared with the prefix as given, so it must start and end with "/".
void M3u8TokenStore::setMediaFolder(const QString &pathPrefix, const QString &folder, const QString &keyFolder)
{
    m_pathPrefix = pathPrefix;
    m_folder = folder;
    m_keyFolder = keyFolder;
}

QString M3u8TokenStore::canonicalPlaylist(const QString &address) const
{
    // Decoded before the dot segments are resolved, so that "%2e%2e" counts as ".." too.
    QString path = QUrl(address).path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return QString();
    path = QDir::cleanPath(QLatin1Char('/') + path);
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    if (path == QLatin1String("/..") || path.startsWith(QLatin1String("/../")))
        return QString();
    // Within the media folder two names of one file are one playlist.
    if (!m_pathPrefix.isEmpty() && path.startsWith(m_pathPrefix)) {
        const QString file = QFileInfo(QDir(m_folder).filePath(path.mid(m_pathPrefix.size()))).canonicalFilePath();
        const QString relative = file.isEmpty() ? QString() : relativeWithin(m_folder, file);
        if (!relative.isEmpty())
            return m_pathPrefix + relative;
    }
    // A name without a file in the folder keeps its cleaned path; mediaFileOf() then finds nothing
    // for it.
    return path;
}

QString M3u8TokenStore::mediaFileOf(const QString &playlist) const
{
    if (m_pathPrefix.isEmpty() || !playlist.startsWith(m_pathPrefix))
        return QString();
    const QString file = QFileInfo(QDir(m_folder).filePath(playlist.mid(m_pathPrefix.size()))).canonicalFilePath();
    if (file.isEmpty() || relativeWithin(m_folder, file).isEmpty() || !QFileInfo(file).isFile())
        return QString();
    return file;
}

QByteArray M3u8TokenStore::keyOf(const QString &playlist) const
{
    const QString suffix = QStringLiteral(".m3u8");
    if (m_keyFolder.isEmpty() || !playlist.endsWith(suffix) || mediaFileOf(playlist).isEmpty())
        return QByteArray();
    // With the prefix "/media/", "/media/a/x.m3u8" gives "a/x.m3u8" and so the key file "a/x.key".
    const QString relative = playlist.mid(m_pathPrefix.size());
    QFile file(QDir(m_keyFolder).filePath(relative.left(relative.size() - suffix.size()) + QLatin1String(".key")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // One byte more than a key is asked for, so that a longer file shows itself by its size of 17.
    const QByteArray key = file.read(kKeyBytes + 1);
    return key.size() == kKeyBytes ? key : QByteArray();
}

M3u8TokenStore::Grant M3u8TokenStore::grant(const QString &playlist, const QByteArray &publicKey)
{
    Grant granted;
    granted.token = randomHex();
    // The auth names what it is for; its random part makes it worth nothing without the grant.
    granted.auth = QString::fromLatin1(QUrl::toPercentEncoding(playlist.mid(1), "/")) + QLatin1Char('.') + randomHex();
    granted.playlist = playlist;
    granted.publicKey = publicKey;
    m_grants.insert(granted.token, granted);
    m_order.append(granted.token);
    // m_order holds the tokens by age, so grant 1025 drops the first one; using a grant does not
    // make it younger.
    while (m_order.size() > kMaxGrants)
        m_grants.remove(m_order.takeFirst());
    return granted;
}

// Does not look at the path the request asks for: the caller has to compare it with the grant's
// playlist. The result is a copy, so a later eviction does not touch it.
std::optional<M3u8TokenStore::Grant> M3u8TokenStore::grantOf(const WebRequestRecord &request) const
{
    const auto found = m_grants.constFind(request.headers.value(tokenHeader()));
    if (found == m_grants.constEnd() || found->auth != request.headers.value(authHeader()))
        return std::nullopt;
    return *found;
}
