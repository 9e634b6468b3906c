#include "mediafolderroute.h"

#include "webrequestrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

WebReply noSuchFile()
{
    return WebReply::raw("no such media file", 404, "text/plain; charset=utf-8");
}

} // namespace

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
        if (!okTo || n < 0)
            return whole;
        if (n == 0 || size == 0) {
            range.kind = Range::Unsatisfiable;
            return range;
        }
        range.first = qMax<qint64>(0, size - n);
        range.last = size - 1;
        return range;
    }
    range.first = from.toLongLong(&okFrom);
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

WebReply MediaFolderRoute::answer(const WebRequestRecord &request) const
{
    const QString name = request.path.mid(m_pathPrefix.size());
    const QDir folder(m_folder);
    const QString filePath = QDir::cleanPath(folder.absoluteFilePath(name));
    // A name with ".." or an absolute one stays out of the folder.
    if (name.isEmpty() || !filePath.startsWith(QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/')))
        return noSuchFile();
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return noSuchFile();

    const qint64 size = file.size();
    const Range range = parseRange(request.headers.value(QStringLiteral("range")).toLatin1(), size);
    QByteArray headers = "Accept-Ranges: bytes\r\n";
    switch (range.kind) {
    case Range::Unsatisfiable:
        headers += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
        return WebReply::raw(QByteArray(), 416, QByteArray()).withHeaders(headers);
    case Range::Partial: {
        file.seek(range.first);
        const QByteArray body = file.read(range.last - range.first + 1);
        headers += "Content-Range: bytes " + QByteArray::number(range.first) + '-'
                   + QByteArray::number(range.last) + '/' + QByteArray::number(size) + "\r\n";
        return WebReply::raw(body, 206, contentTypeOf(filePath)).withHeaders(headers);
    }
    case Range::Whole:
        break;
    }
    return WebReply::raw(file.readAll(), 200, contentTypeOf(filePath)).withHeaders(headers);
}
