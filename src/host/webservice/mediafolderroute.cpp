/*
 * Turns a request path into a file of the folder and that file into a reply whose body is read
 * later. answer() resolves the name with canonicalFileOf(), opens the file, and lets parseRange()
 * choose between the whole file, a part of it and a refusal. The object holds just the prefix and
 * the folder, so requests share no state, and the folder is looked up anew for each of them.
 */
#include "mediafolderroute.h"

#include "webrequestrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// Goes by the text after the last dot, in any case: "a.b.MP4" is "video/mp4". answer() passes the
// resolved path, so a link gets the type of the file it leads to.
QByteArray contentTypeOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("mov"))
        return "video/quicktime";
    if (suffix == QLatin1String("mp4"))
        return "video/mp4";
    if (suffix == QLatin1String("webm"))
        return "video/webm";
    if (suffix == QLatin1String("m3u8"))
        return "application/vnd.apple.mpegurl";
    if (suffix == QLatin1String("ts"))
        return "video/mp2t";
    return "application/octet-stream";
}

// The same answer serves a name outside the folder, a missing file and one that cannot be opened.
WebReply noSuchFile()
{
    return WebReply::raw("no such media file", 404, "text/plain; charset=utf-8");
}

} // namespace

// For a file of 1000 bytes: "bytes=-200" gives 800 to 999, "bytes=900-" gives 900 to 999,
// "bytes=0-4999" gives 0 to 999, "bytes=1000-" is Unsatisfiable, and "bytes=500-400" falls back to
// Whole.
MediaFolderRoute::Range MediaFolderRoute::parseRange(const QByteArray &header, qint64 size)
{
    Range whole;
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes="))
        return whole;
    const QByteArray asked = value.mid(6).trimmed();
    // Several ranges would need a multipart answer: the whole file is as good an answer.
    if (asked.contains(',') || asked.count('-') != 1)
        return whole;
    const int dash = asked.indexOf('-');
    const QByteArray from = asked.left(dash).trimmed();
    const QByteArray to = asked.mid(dash + 1).trimmed();
    bool okFrom = true;
    bool okTo = true;
    Range range;
    range.kind = Range::Partial;
    if (from.isEmpty()) {
        // The last n bytes.
        const qint64 n = to.toLongLong(&okTo);
        // "bytes=-" ends here too, since an empty text is no number.
        if (!okTo || n < 0)
            return whole;
        if (n == 0 || size == 0) {
            range.kind = Range::Unsatisfiable;
            return range;
        }
        // A suffix longer than the file starts at 0 and is still Partial: "bytes=-5000" of 1000
        // bytes gives 0 to 999.
        range.first = qMax<qint64>(0, size - n);
        range.last = size - 1;
        return range;
    }
    range.first = from.toLongLong(&okFrom);
    // Without qMax an open range from past the end, "bytes=1000-" of 1000 bytes, would have last
    // 999 below first 1000 and be answered as Whole instead of Unsatisfiable.
    range.last = to.isEmpty() ? qMax(range.first, size - 1) : to.toLongLong(&okTo);
    if (!okFrom || !okTo || range.first < 0 || range.last < range.first)
        return whole;
    if (range.first >= size) {
        range.kind = Range::Unsatisfiable;
        return range;
    }
    range.last = qMin(range.last, size - 1);
    return range;
}

MediaFolderRoute::MediaFolderRoute(const QString &pathPrefix, const QString &folder)
    : m_pathPrefix(pathPrefix)
    , m_folder(folder)
{
}

QString MediaFolderRoute::canonicalFileOf(const QString &path) const
{
    QString wanted = path;
    if (!wanted.startsWith(QLatin1Char('/')))
        wanted.prepend(QLatin1Char('/'));
    QString prefix = m_pathPrefix;
    if (!prefix.startsWith(QLatin1Char('/')))
        prefix.prepend(QLatin1Char('/'));
    // A NUL would cut the name short in the file system (and Qt warns of it).
    if (!wanted.startsWith(prefix) || wanted.contains(QChar(0)))
        return QString();
    const QString name = wanted.mid(prefix.size());
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    if (name.isEmpty() || root.isEmpty())
        return QString();
    // The closing "/" makes the prefix tests below stop at a folder name, so "/srv/media2" is not
    // inside "/srv/media"; a root of "/" already has it.
    const QString inside = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // A name with ".." or an absolute one stays out of the folder; then the links it holds are
    // resolved, and what they lead to must be in the folder too.
    const QString lexical = QDir::cleanPath(inside + name);
    if (!lexical.startsWith(inside))
        return QString();
    const QFileInfo info(lexical);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(inside) || !QFileInfo(canonical).isFile())
        return QString();
    return canonical;
}

WebReply MediaFolderRoute::answer(const WebRequestRecord &request) const
{
    const QString filePath = canonicalFileOf(request.path);
    if (filePath.isEmpty())
        return noSuchFile();
    // Unbuffered: the connection reads its own chunks at its own offsets.
    auto file = std::make_shared<QFile>(filePath);
    // The reply shares ownership of the open file, which stays open for as long as a body still
    // needs it.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return noSuchFile();

    // Measured once, so the range, Content-Range and the body length agree even if the file grows
    // meanwhile.
    const qint64 size = file->size();
    const Range range = parseRange(request.headers.value(QStringLiteral("range")).toLatin1(), size);
    QByteArray headers = "Accept-Ranges: bytes\r\n";
    switch (range.kind) {
    case Range::Unsatisfiable:
        headers += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
        return WebReply::raw(QByteArray(), 416, QByteArray()).withHeaders(headers);
    case Range::Partial:
        headers += "Content-Range: bytes " + QByteArray::number(range.first) + '-'
                   + QByteArray::number(range.last) + '/' + QByteArray::number(size) + "\r\n";
        // Both ends are included, hence the + 1: 800 to 999 is 200 bytes.
        return WebReply::file(file, range.first, range.last - range.first + 1, 206, contentTypeOf(filePath))
            .withHeaders(headers);
    case Range::Whole:
        break;
    }
    return WebReply::file(file, 0, size, 200, contentTypeOf(filePath)).withHeaders(headers);
}
