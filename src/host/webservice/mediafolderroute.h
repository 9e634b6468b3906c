#pragma once

#include "webreply.h"

#include <QByteArray>
#include <QString>

struct WebRequestRecord;

// Serves the files of a media folder under a path prefix, with byte ranges as a media player
// asks for them at a seek: "Accept-Ranges: bytes" always; 206 with Content-Range for
// "bytes=a-b", "bytes=a-" and "bytes=-n"; 416 for a range that starts past the end; 200 with the
// whole file without a Range (or with one that is not a single byte range); 404 for a name
// outside the folder or not in it, links followed. The body streams from the file as the client
// takes it, so files and ranges of any size are served in bounded memory.
class MediaFolderRoute
{
public:
    // What a Range header asks of a file of size bytes.
    struct Range
    {
        enum EnKind { Whole, Partial, Unsatisfiable };
        EnKind kind = Whole;
        qint64 first = 0;   // Part: first and last byte, both included
        qint64 last = -1;
    };
    static Range parseRange(const QByteArray &header, qint64 size);

    MediaFolderRoute(const QString &pathPrefix, const QString &folder);

    WebReply answer(const WebRequestRecord &request) const;

    // The canonical path of the file that a path under the prefix ("/media/a/b.mov", the leading
    // "/" optional; a path, not a URL) names in the folder, or an empty string when it names no
    // file there. Links are followed: one that leads out of the folder names nothing in it.
    QString canonicalFileOf(const QString &path) const;

    QString pathPrefix() const { return m_pathPrefix; }
    QString folder() const { return m_folder; }

private:
    QString m_pathPrefix;
    QString m_folder;
};
