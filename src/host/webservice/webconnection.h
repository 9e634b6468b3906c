#pragma once

#include "httprequestparser.h"
#include "webreply.h"
#include "webrequestrecord.h"
#include "webservicelimits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QTimer;
class WebStream;

// One client connection of the local web service: reads requests as they arrive (partial or
// pipelined), hands each to the service, and writes the answers back in order, with their delays
// and faults. Everything runs on the thread that owns it, driven by its stream's signals. It
// answers at most a batch of requests per turn of the event loop, reads only while it can use
// more, and closes connections that idle or send too slowly. A file body (WebReply::file) goes
// out a chunk at a time as the client takes it; a client that stops reading holds one chunk
// until the idle timeout closes it.
class WebConnection : public QObject
{
    Q_OBJECT

public:
    // Requests answered per turn of the event loop, so that other clients are served between.
    static constexpr int BatchSize = 64;
    // Answers waiting (behind a delayed one) or unsent bytes beyond which no more is read.
    static constexpr int MaxQueuedAnswers = 256;
    static constexpr qint64 MaxUnsentBytes = 1024 * 1024;
    static constexpr qint64 ReadChunkBytes = 64 * 1024;
    // A file body goes out a chunk at a time, the next one only once the stream has sent the
    // last: its memory stays at one chunk whatever the file's size and however slow the client.
    static constexpr qint64 FileChunkBytes = 128 * 1024;
    static constexpr int FileChunksPerTurn = 8;

    // The unread input of all connections together, against WebServiceLimits::bufferBytes.
    struct Budget
    {
        qint64 used = 0;
    };

    struct Callbacks
    {
        std::function<void(const WebRequestRecord &)> record;   // every request, bad ones too
        std::function<WebReply(const WebRequestRecord &)> route; // the answer to a good one
    };

    // Takes ownership of the descriptor; budget outlives the connection.
    WebConnection(qintptr descriptor, quint64 id, const Callbacks &callbacks,
                  const WebServiceLimits &limits, Budget *budget, QObject *parent = nullptr);
    ~WebConnection() override;

signals:
    void sigClosed();

private:
    struct Pending
    {
        WebReply reply;
        bool keepAlive = true;
        bool headOnly = false;
        bool delayDone = false;
    };

    // What follows the last byte of a file body.
    enum class EnAfterBody { KeepOpen, Close, Reset };

    // The file body going out: the answers behind it wait.
    struct FileBody
    {
        std::shared_ptr<QFile> file;
        qint64 offset = 0;
        qint64 left = 0;
        EnAfterBody after = EnAfterBody::KeepOpen;
    };

    enum class EnPhase {
        Between,    // no request under way
        Headers,    // a request has started, its headers are not all in
        Body,       // the headers are in, the body is not
        Busy        // input waits for us (a batch, a backlog): no deadline for the client
    };

    void pump();
    void schedulePump();
    bool fill();
    void takeRequest(HttpRequestParser::EnResult result);
    void refuse(int status, const QString &reason);
    void enqueue(const WebReply &reply, bool keepAlive, bool headOnly);
    void sendReplies();
    void startFileBody(const WebReply &reply, qint64 length, EnAfterBody after);
    bool streamFileBody();
    void onBytesWritten();
    void flushOut();
    void setBuffer(QByteArray buffer, int offset);
    void updatePhase(EnPhase phase);
    void updateDeadline();
    void onDeadline();
    void recordUnfinished();
    void onInputEnd();
    void finishIfDone();
    void closeConnection();
    void onStreamClosed();

    WebStream *m_stream;
    quint64 m_id;
    Callbacks m_callbacks;
    WebServiceLimits m_limits;
    Budget *m_budget;
    HttpRequestParser m_parser;
    QByteArray m_buffer;
    int m_offset = 0;             // m_buffer before it has been parsed
    QByteArray m_out;             // answers of this turn, written at its end
    QList<Pending> m_queue;
    FileBody m_fileBody;
    QTimer *m_deadline;
    QElapsedTimer m_phaseClock;
    EnPhase m_phase = EnPhase::Between;
    bool m_pumpQueued = false;
    bool m_fileTurnQueued = false;
    bool m_inputEnded = false;    // the client sends nothing more; all it sent has been read
    bool m_waiting = false;       // a delayed answer is due later
    bool m_stalled = false;       // a NeverAnswer reply holds the connection
    bool m_noMoreRequests = false; // the last answer is queued: nothing after it is read
    bool m_closing = false;       // no more reading or answering
    bool m_continueSent = false;
};
