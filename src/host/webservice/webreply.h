#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

class QFile;

// The answer the local web service gives to a request, or the way it breaks the answer on purpose.
struct WebReply
{
    enum Fault {
        NoFault,
        CloseBeforeReply,   // the connection is closed without a byte of the answer
        CloseMidReply,      // head with a larger Content-Length, part of the body, then closed
        ResetMidReply,      // head with a larger Content-Length, the whole body, then reset
        NeverAnswer         // the connection stays open and nothing is ever sent on it again
    };

    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray contentEncoding; // sent as Content-Encoding when set ("gzip", "deflate"); body as given
    QByteArray body;
    QByteArray extraHeaders;    // raw lines after the usual headers, "Name: value\r\n" each
    // A body read from an open file as it goes out, in bounded chunks, instead of body: the
    // bytes bodyOffset to bodyOffset + bodyLength of bodyFile. Shared by the copies of a reply;
    // each answer reads at its own offsets.
    std::shared_ptr<QFile> bodyFile;
    qint64 bodyOffset = 0;
    qint64 bodyLength = 0;
    int delayMs = 0;        // the answer (or the fault) comes this late
    Fault fault = NoFault;

    static WebReply json(const QJsonObject &o, int status = 200);
    // {"error_info":{"errno":1,"error":""},"data":data}
    static WebReply ok(const QJsonValue &data = QJsonValue());
    // {"error_info":{"errno":errNo,"error":text}}, HTTP 200; errNo 1 means success, so pass another.
    static WebReply error(int errNo, const QString &text);
    // Any bytes, for replies that are not what the client expects (malformed JSON, HTML, ...).
    static WebReply raw(const QByteArray &body, int status = 200,
                        const QByteArray &contentType = "application/json; charset=utf-8");
    // length bytes of an open file from offset, streamed (see bodyFile).
    static WebReply file(std::shared_ptr<QFile> file, qint64 offset, qint64 length, int status,
                         const QByteArray &contentType);

    // The bytes of the body, from memory or from the file.
    qint64 contentLength() const { return bodyFile ? bodyLength : body.size(); }

    // The same reply, answered after ms milliseconds / broken in the given way.
    WebReply delayed(int ms) const;
    WebReply withFault(Fault f) const;
    // The same reply, its body marked as encoded (the body must already be encoded so).
    WebReply encoded(const QByteArray &encoding) const;
    // The same reply with more header lines (for clients facing a flood of them).
    WebReply withHeaders(const QByteArray &lines) const;
};
