/*
 * Drives one client connection: input is parsed into requests, each is recorded and routed, and
 * the answers leave in the order of the requests. pump() reads and parses, takeRequest() and
 * refuse() queue answers, and sendReplies() moves them to the stream, streaming file bodies piece
 * by piece. When too much is waiting to go out, reading pauses until bytesWritten() or a timer
 * resumes it. m_noMoreRequests ends the input while answers still go out; m_closing ends both. The
 * bytes in m_buffer are counted in a budget that the owner provides, which must outlive the
 * connection.
 */
#include "webconnection.h"

#include "webservicelog.h"
#include "webstream.h"

#include <QFile>
#include <QJsonObject>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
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
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Other codes still get a valid status line, such as "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

// contentLength is passed in rather than taken from the reply, since the fault replies announce
// more than they send. extraHeaders goes in as it is, so each of its lines must bring its own
// CRLF.
QByteArray replyHead(const WebReply &reply, qint64 contentLength, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
                      + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.contentEncoding.isEmpty())
        head += "Content-Encoding: " + reply.contentEncoding + "\r\n";
    head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += reply.extraHeaders;
    head += "\r\n";
    return head;
}

// Status 408 gives {"error_info": {"errno": 408, "error": reason}}.
WebReply badRequestReply(int status, const QString &reason)
{
    const QJsonObject info{{QStringLiteral("errno"), status}, {QStringLiteral("error"), reason}};
    return WebReply::json(QJsonObject{{QStringLiteral("error_info"), info}}, status);
}

} // namespace

WebConnection::WebConnection(qintptr descriptor, quint64 id, const Callbacks &callbacks,
                             const WebServiceLimits &limits, Budget *budget, QObject *parent)
    : QObject(parent)
    , m_stream(new WebStream(descriptor, this))
    , m_id(id)
    , m_callbacks(callbacks)
    , m_limits(limits)
    , m_budget(budget)
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &WebConnection::onDeadline);
    connect(m_stream, &WebStream::readyRead, this, &WebConnection::pump);
    connect(m_stream, &WebStream::bytesWritten, this, &WebConnection::onBytesWritten);
    connect(m_stream, &WebStream::closed, this, &WebConnection::onStreamClosed);
    m_phaseClock.start();
    m_stream->setReading(true);
    updateDeadline();
}

WebConnection::~WebConnection()
{
    // Gives this connection's bytes back to the budget, which would otherwise stay short by them.
    setBuffer(QByteArray(), 0);
    // The stream dies with us and may still report its end: nobody listens any more.
    m_stream->disconnect(this);
}

// One turn of reading. It stops at MaxReadsPerTurn reads or BatchSize answers and queues itself
// again, so that one client cannot hold the thread. busy means that our own output is what holds
// things up; wantInput, that only more bytes from the client can help.
void WebConnection::pump()
{
    m_pumpQueued = false;
    if (m_closing)
        return;
    constexpr int MaxReadsPerTurn = 16;
    int answered = 0;
    int reads = 0;
    bool wantInput = false;
    bool busy = false;
    while (!m_closing && !m_noMoreRequests) {
        if (reads == MaxReadsPerTurn) {
            schedulePump(); // a long body: others get their turn, its deadline runs on
            break;
        }
        if (answered == BatchSize) {
            busy = true;
            schedulePump();
            break;
        }
        if (m_queue.size() >= MaxQueuedAnswers || m_stream->bytesToWrite() > MaxUnsentBytes
            || m_fileBody.file) {
            busy = true; // the answers going out (or a delay ending) bring us back
            break;
        }
        const HttpRequestParser::EnResult result = m_parser.parse(m_buffer, m_offset);
        if (result == HttpRequestParser::EnNeedMore) {
            // The interim answer must not overtake the answer to an earlier request, so it waits
            // for an empty queue; a delayed answer stays in the queue and so counts too.
            if (m_parser.expectsContinue() && !m_continueSent && m_queue.isEmpty() && !m_stalled) {
                m_continueSent = true;
                m_out += "HTTP/1.1 100 Continue\r\n\r\n";
            }
            if (fill()) {
                ++reads;
                continue;
            }
            wantInput = !m_inputEnded && !m_closing && !m_noMoreRequests;
            break;
        }
        takeRequest(result);
        ++answered;
    }
    if (m_closing)
        return;

    // Parsed bytes go in one move once they are at least half of the buffer: linear overall.
    if (m_offset > 0 && m_offset * 2 >= m_buffer.size())
        setBuffer(m_buffer.mid(m_offset), 0);

    // Decides which time limit runs. While we are busy the client is not blamed for an unfinished
    // request, and once no more requests are taken, leftover input counts as Between.
    EnPhase phase = EnPhase::Busy;
    if (!busy) {
        phase = !m_noMoreRequests && m_parser.inRequest(m_buffer, m_offset)
                    ? (m_parser.headersDone() ? EnPhase::Body : EnPhase::Headers)
                    : EnPhase::Between;
    }
    updatePhase(phase);
    // When no input is wanted, bytes stay in the stream, which holds back a client that sends
    // faster than it reads.
    m_stream->setReading(wantInput);
    flushOut();
    // While busy, the buffer may still hold complete requests, so the end of the input is handled
    // in a later turn.
    if (m_inputEnded && !busy)
        onInputEnd();
    updateDeadline();
}

// The flag folds several wishes in one turn into a single timer. pump() clears it first thing, so
// it can queue itself again.
void WebConnection::schedulePump()
{
    if (m_pumpQueued || m_closing)
        return;
    m_pumpQueued = true;
    QTimer::singleShot(0, this, &WebConnection::pump);
}

// Returns true only when bytes were added. False means nothing to read for now, the end of the
// input, or a refusal; pump() tells them apart by the flags.
bool WebConnection::fill()
{
    if (m_inputEnded)
        return false;
    // With no room left one byte is asked for: enough to tell a client that sends more from
    // one that has nothing to send.
    const qint64 room = m_limits.bufferBytes - m_budget->used;
    // With a room of 0 this asks for 1 byte; if one arrives, 1 > 0 leads to the 503, and if none
    // does, the connection just waits.
    const QByteArray data = m_stream->read(qBound<qint64>(1, room, ReadChunkBytes));
    if (data.isEmpty()) {
        if (m_stream->atEnd())
            m_inputEnded = true;
        return false;
    }
    if (data.size() > room) {
        refuse(503, QStringLiteral("the service holds too much unread input; try again later"));
        return false;
    }
    m_buffer += data;
    m_budget->used += data.size();
    return true;
}

// A record that is bad while its framing held gets a 400 and the connection may go on; a broken
// one always closes it. Each is recorded before it is routed, so a handler already finds its own
// request in the record.
void WebConnection::takeRequest(HttpRequestParser::EnResult result)
{
    m_continueSent = false;
    WebRequestRecord record = m_parser.takeRecord();
    record.connectionId = m_id;
    if (result == HttpRequestParser::EnBroken) {
        // The rest of the stream cannot be framed any more: answer, then close.
        setBuffer(QByteArray(), 0);
        m_callbacks.record(record);
        enqueue(badRequestReply(m_parser.errorStatus(), record.badReason), false, false);
        return;
    }
    m_callbacks.record(record);
    const WebReply reply = record.bad ? badRequestReply(400, record.badReason)
                                      : m_callbacks.route(record);
    enqueue(reply, m_parser.keepAlive(), m_parser.isHead());
}

// Ends a request that never became complete, whatever of it has been parsed so far. The buffer is
// emptied before the callback, so the budget is free again by then.
void WebConnection::refuse(int status, const QString &reason)
{
    WebRequestRecord record = m_parser.takeRecord();
    record.connectionId = m_id;
    record.bad = true;
    record.badReason = reason;
    setBuffer(QByteArray(), 0);
    m_callbacks.record(record);
    enqueue(badRequestReply(status, reason), false, false);
}

void WebConnection::enqueue(const WebReply &reply, bool keepAlive, bool headOnly)
{
    Pending pending;
    pending.reply = reply;
    pending.keepAlive = keepAlive;
    pending.headOnly = headOnly;
    m_queue.append(pending);
    // Set before sendReplies(), which may already close the connection.
    if (!keepAlive) {
        // Nothing after this one is read.
        m_noMoreRequests = true;
        setBuffer(QByteArray(), 0);
        m_stream->setReading(false);
    }
    sendReplies();
}

// The inner loop takes answers until one is delayed, held, streaming or closing; the outer one
// goes round again when a file body has ended and the next answer may start.
void WebConnection::sendReplies()
{
    for (;;) {
        while (!m_closing && !m_waiting && !m_stalled && !m_fileBody.file && !m_queue.isEmpty()) {
            Pending &head = m_queue.first();
            // The answer stays at the head while its delay runs, so later ones cannot pass it;
            // delayDone keeps the second visit from waiting again.
            if (head.reply.delayMs > 0 && !head.delayDone) {
                head.delayDone = true;
                m_waiting = true;
                QTimer::singleShot(head.reply.delayMs, this, [this] {
                    m_waiting = false;
                    sendReplies();
                    // Input held back behind the delay is read now.
                    schedulePump();
                    updateDeadline();
                });
                break;
            }
            const Pending pending = m_queue.takeFirst();
            const WebReply &reply = pending.reply;
            const qint64 length = reply.contentLength();
            switch (reply.fault) {
            case WebReply::NeverAnswer:
                // Nothing in this class clears the flag: the queue stands still from here on.
                m_stalled = true;
                break;
            case WebReply::CloseBeforeReply:
                // Answers that are already in m_out are still flushed by the close.
                closeConnection();
                return;
            case WebReply::CloseMidReply:
                // The announced length is never reached: a body of 1000 bytes is announced as 2024
                // and 500 are sent, so the client sees the answer cut off.
                m_out += replyHead(reply, length + 1024, false);
                if (reply.bodyFile) {
                    startFileBody(reply, length / 2, EnAfterBody::Close);
                    break;
                }
                m_out += reply.body.left(reply.body.size() / 2);
                closeConnection();
                return;
            case WebReply::ResetMidReply:
                m_out += replyHead(reply, length + 1024, false);
                if (reply.bodyFile) {
                    startFileBody(reply, length, EnAfterBody::Reset);
                    break;
                }
                m_out += reply.body;
                // The head and body must be handed to the stream before the reset, as
                // closeConnection() would flush them too late.
                flushOut();
                m_stream->reset();
                closeConnection();
                return;
            case WebReply::NoFault:
                // A HEAD request gets the same head, with the length of the full body, but no
                // body.
                m_out += replyHead(reply, length, pending.keepAlive);
                if (!pending.headOnly && reply.bodyFile) {
                    startFileBody(reply, length,
                                  pending.keepAlive ? EnAfterBody::KeepOpen : EnAfterBody::Close);
                    break;
                }
                if (!pending.headOnly)
                    m_out += reply.body;
                if (!pending.keepAlive) {
                    closeConnection();
                    return;
                }
                break;
            }
        }
        // File chunks go straight to the stream and not through m_out, so the head has to be
        // written first.
        flushOut();
        // A file body that ends at once lets the queue go on.
        if (!m_fileBody.file || !streamFileBody())
            break;
    }
    finishIfDone();
}

void WebConnection::startFileBody(const WebReply &reply, qint64 length, EnAfterBody after)
{
    m_fileBody.file = reply.bodyFile;
    m_fileBody.offset = reply.bodyOffset;
    m_fileBody.left = qMax<qint64>(0, length);
    m_fileBody.after = after;
}

// Sends the file body on while the stream takes it; true when it has ended and the connection
// goes on with the next answer.
bool WebConnection::streamFileBody()
{
    int chunks = 0;
    while (m_fileBody.file && !m_closing) {
        // Also reached at once for an empty file. What to do next is copied out before the state
        // is cleared, and clearing it is what lets the queue go on.
        if (m_fileBody.left == 0) {
            const EnAfterBody after = m_fileBody.after;
            m_fileBody = FileBody();
            switch (after) {
            case EnAfterBody::KeepOpen:
                return true;
            case EnAfterBody::Reset:
                flushOut();
                m_stream->reset();
                closeConnection();
                return false;
            case EnAfterBody::Close:
                closeConnection();
                return false;
            }
        }
        // The stream's bytesWritten() brings us back once the last chunk has left.
        if (!m_stream->isOpen() || m_stream->bytesToWrite() > 0)
            return false;
        if (chunks == FileChunksPerTurn) {
            // Others get their turn; the stream has room, so no signal would come.
            if (!m_fileTurnQueued) {
                m_fileTurnQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_fileTurnQueued = false;
                    onBytesWritten();
                });
            }
            return false;
        }
        QFile &file = *m_fileBody.file;
        const qint64 wanted = qMin(m_fileBody.left, FileChunkBytes);
        QByteArray chunk;
        // Seeks before each chunk, so the result does not depend on where the file's own position
        // was left.
        if (file.seek(m_fileBody.offset))
            chunk = file.read(wanted);
        if (chunk.size() != wanted) {
            // The file shrank or cannot be read: the length announced cannot be kept, and a
            // broken connection is the clear answer.
            qCInfo(webServiceLog) << "LocalWebService: a file body ended early:" << file.errorString();
            m_fileBody = FileBody();
            m_stream->abort();
            closeConnection();
            return false;
        }
        m_fileBody.offset += wanted;
        m_fileBody.left -= wanted;
        m_stream->write(chunk);
        ++chunks;
    }
    return false;
}

void WebConnection::onBytesWritten()
{
    // The file body goes first; pump() then takes up input that was held back while output was
    // pending.
    if (m_fileBody.file)
        sendReplies();
    pump();
}

void WebConnection::flushOut()
{
    if (m_out.isEmpty())
        return;
    m_stream->write(m_out);
    m_out.clear();
}

// The one way to replace the buffer, as it keeps the shared count right: going from 300 bytes to
// the last 100 adds 100 - 300 = -200. Only fill() changes the buffer otherwise, and counts its own
// bytes.
void WebConnection::setBuffer(QByteArray buffer, int offset)
{
    m_budget->used += buffer.size() - m_buffer.size();
    m_buffer = std::move(buffer);
    m_offset = offset;
}

void WebConnection::updatePhase(EnPhase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    m_phaseClock.restart();
}

// Headers and Body count from the start of their phase, so a client that sends a byte now and then
// gains no time: with a limit of 10000 ms and 4000 spent, 6000 are left. qMax lets an overdue
// limit fire at once.
void WebConnection::updateDeadline()
{
    if (m_closing) {
        m_deadline->stop();
        return;
    }
    const qint64 spent = m_phaseClock.elapsed();
    switch (m_phase) {
    case EnPhase::Headers:
        m_deadline->start(int(qMax<qint64>(0, m_limits.headerTimeoutMs - spent)));
        break;
    case EnPhase::Body:
        m_deadline->start(int(qMax<qint64>(0, m_limits.bodyTimeoutMs - spent)));
        break;
    case EnPhase::Between:
    case EnPhase::Busy:
        // Counted from the last thing that moved; a delayed or held answer is ours to give.
        if (m_waiting || m_stalled)
            m_deadline->stop();
        else
            m_deadline->start(m_limits.idleTimeoutMs);
        break;
    }
}

void WebConnection::onDeadline()
{
    if (m_closing)
        return;
    if (m_phase == EnPhase::Headers || m_phase == EnPhase::Body) {
        const QString reason = m_phase == EnPhase::Headers
                                   ? QStringLiteral("request headers not complete in time")
                                   : QStringLiteral("request body not complete in time");
        // Must come before refuse(): with the old phase, updateDeadline() would find its limit
        // used up and start the timer with 0 again.
        updatePhase(EnPhase::Between);
        refuse(408, reason);
        updateDeadline();
        return;
    }
    // Idle: an answer that the client does not take is dropped with the connection.
    const bool unsent = m_stream->bytesToWrite() > 0;
    closeConnection();
    if (unsent)
        m_stream->abort();
}

// Has to run before its callers set the flags or drop the buffer, since it looks at both. Leftover
// bytes after a last answer are not a request and are not recorded. No answer is sent.
void WebConnection::recordUnfinished()
{
    if (m_closing || m_noMoreRequests || !m_parser.inRequest(m_buffer, m_offset))
        return;
    WebRequestRecord record = m_parser.takeRecord();
    record.connectionId = m_id;
    record.bad = true;
    record.badReason = QStringLiteral("connection closed before the request was complete");
    m_callbacks.record(record);
}

void WebConnection::onInputEnd()
{
    recordUnfinished();
    m_noMoreRequests = true;
    setBuffer(QByteArray(), 0);
    finishIfDone();
}

// Held and delayed answers keep the connection open here even though the client has finished
// sending.
void WebConnection::finishIfDone()
{
    // After a half-close every answer of what was read goes out before the end.
    if (m_inputEnded && m_noMoreRequests && m_queue.isEmpty() && !m_fileBody.file && !m_waiting
        && !m_stalled)
        closeConnection();
}

void WebConnection::closeConnection()
{
    if (m_closing)
        return;
    // Set first, so that calls coming back through the stream's signals find the connection closed
    // and do nothing.
    m_closing = true;
    m_queue.clear();
    m_fileBody = FileBody();
    setBuffer(QByteArray(), 0);
    m_deadline->stop();
    // Written bytes still go out before the close.
    flushOut();
    m_stream->closeAfterWriting();
}

// Also runs after our own close, where recordUnfinished() skips because m_closing is set. The
// signal comes last, when the queue, the file and the budget have been released.
void WebConnection::onStreamClosed()
{
    recordUnfinished();
    m_closing = true;
    m_queue.clear();
    m_fileBody = FileBody();
    setBuffer(QByteArray(), 0);
    m_deadline->stop();
    emit sigClosed();
}
