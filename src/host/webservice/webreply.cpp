/*
 * Builds the service's answers as plain values. ok() and error() put an error_info object around
 * their result and go through json(), while raw() takes bytes as they are and file() refers to an
 * open file. The remaining methods copy the reply and change one field, so calls can be chained
 * and the original stays as it was.
 */
#include "webreply.h"

#include <QFile>
#include <QJsonDocument>

namespace {

QJsonObject errorInfo(int errNo, const QString &text)
{
    return QJsonObject{{QStringLiteral("errno"), errNo}, {QStringLiteral("error"), text}};
}

} // namespace

WebReply WebReply::json(const QJsonObject &o, int status)
{
    WebReply reply;
    reply.status = status;
    reply.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return reply;
}

// Called without data, it still sends the key, as "data":null.
WebReply WebReply::ok(const QJsonValue &data)
{
    return json(QJsonObject{{QStringLiteral("error_info"), errorInfo(1, QString())},
                            {QStringLiteral("data"), data}});
}

WebReply WebReply::error(int errNo, const QString &text)
{
    return json(QJsonObject{{QStringLiteral("error_info"), errorInfo(errNo, text)}});
}

WebReply WebReply::raw(const QByteArray &body, int status, const QByteArray &contentType)
{
    WebReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

WebReply WebReply::file(std::shared_ptr<QFile> file, qint64 offset, qint64 length, int status,
                        const QByteArray &contentType)
{
    WebReply reply;
    reply.status = status;
    reply.contentType = contentType;
    // body stays empty, so with a null file contentLength() is 0, whatever length says.
    reply.bodyFile = std::move(file);
    reply.bodyOffset = offset;
    reply.bodyLength = length;
    return reply;
}

WebReply WebReply::delayed(int ms) const
{
    WebReply reply = *this;
    reply.delayMs = ms;
    return reply;
}

WebReply WebReply::withFault(Fault f) const
{
    WebReply reply = *this;
    reply.fault = f;
    return reply;
}

WebReply WebReply::encoded(const QByteArray &encoding) const
{
    WebReply reply = *this;
    reply.contentEncoding = encoding;
    return reply;
}

WebReply WebReply::withHeaders(const QByteArray &lines) const
{
    WebReply reply = *this;
    // Replaces the lines of an earlier call instead of adding to them.
    reply.extraHeaders = lines;
    return reply;
}
