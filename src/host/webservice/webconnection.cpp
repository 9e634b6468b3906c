#include "webconnection.h"

#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

QByteArray replyHead(const WebReply &reply, qint64 contentLength, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
                      + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    return head;
}

WebReply badRequestReply(int status, const QString &reason)
{
    const QJsonObject info{{QStringLiteral("errno"), status}, {QStringLiteral("error"), reason}};
    return WebReply::json(QJsonObject{{QStringLiteral("error_info"), info}}, status);
}

} // namespace

WebConnection::WebConnection(QTcpSocket *socket, quint64 id, const Callbacks &callbacks,
                             QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_id(id)
    , m_callbacks(callbacks)
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &WebConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &WebConnection::onDisconnected);
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &WebConnection::onReadyRead);
}

WebConnection::~WebConnection()
{
    // The socket dies with us and may still report its end: nobody listens any more.
    m_socket->disconnect(this);
}

void WebConnection::onReadyRead()
{
    const QByteArray data = m_socket->readAll();
    if (m_closing)
        return;
    m_buffer += data;
    readRequests();
}

void WebConnection::readRequests()
{
    while (!m_closing) {
        const HttpRequestParser::EnResult result = m_parser.parse(m_buffer);
        if (result == HttpRequestParser::EnNeedMore) {
            if (m_parser.expectsContinue() && !m_continueSent && m_queue.isEmpty() && !m_stalled) {
                m_continueSent = true;
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        }
        m_continueSent = false;
        WebRequestRecord record = m_parser.takeRecord();
        record.connectionId = m_id;
        if (result == HttpRequestParser::EnBroken) {
            // The rest of the stream cannot be framed any more: answer, then close.
            m_buffer.clear();
            m_callbacks.record(record);
            enqueue(badRequestReply(m_parser.errorStatus(), record.badReason), false, false);
            return;
        }
        m_callbacks.record(record);
        const WebReply reply = record.bad ? badRequestReply(400, record.badReason)
                                          : m_callbacks.route(record);
        enqueue(reply, m_parser.keepAlive(), m_parser.isHead());
    }
}

void WebConnection::enqueue(const WebReply &reply, bool keepAlive, bool headOnly)
{
    Pending pending;
    pending.reply = reply;
    pending.keepAlive = keepAlive;
    pending.headOnly = headOnly;
    m_queue.append(pending);
    if (!keepAlive)
        m_closing = true; // nothing after this one is read
    sendReplies();
}

void WebConnection::sendReplies()
{
    while (!m_waiting && !m_stalled && !m_queue.isEmpty()) {
        Pending &head = m_queue.first();
        if (head.reply.delayMs > 0 && !head.delayDone) {
            head.delayDone = true;
            m_waiting = true;
            QTimer::singleShot(head.reply.delayMs, this, [this] {
                m_waiting = false;
                sendReplies();
            });
            return;
        }
        const Pending pending = m_queue.takeFirst();
        const WebReply &reply = pending.reply;
        switch (reply.fault) {
        case WebReply::NeverAnswer:
            m_stalled = true;
            return;
        case WebReply::CloseBeforeReply:
            closeConnection();
            return;
        case WebReply::CloseMidReply:
            m_socket->write(replyHead(reply, reply.body.size() + 1024, false));
            m_socket->write(reply.body.left(reply.body.size() / 2));
            closeConnection();
            return;
        case WebReply::NoFault:
            m_socket->write(replyHead(reply, reply.body.size(), pending.keepAlive));
            if (!pending.headOnly)
                m_socket->write(reply.body);
            if (!pending.keepAlive) {
                closeConnection();
                return;
            }
            break;
        }
    }
}

void WebConnection::closeConnection()
{
    m_closing = true;
    m_queue.clear();
    m_buffer.clear();
    // Written bytes still go out before the close.
    m_socket->disconnectFromHost();
}

void WebConnection::onDisconnected()
{
    if (!m_closing && m_parser.inRequest(m_buffer)) {
        WebRequestRecord record = m_parser.takeRecord();
        record.connectionId = m_id;
        record.bad = true;
        record.badReason = QStringLiteral("connection closed before the request was complete");
        m_callbacks.record(record);
    }
    m_closing = true;
    m_queue.clear();
    emit sigClosed();
}
