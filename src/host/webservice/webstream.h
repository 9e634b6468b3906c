#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
class QTimer;

// One accepted TCP connection as a non-blocking descriptor. Unlike QTcpSocket it keeps writing
// after the peer has finished sending (a half-close), reads only when its owner asks, so that a
// client that sends faster than it is served waits in the kernel, and acknowledges what it
// reads at once instead of after the kernel's delay.
class WebStream : public QObject
{
    Q_OBJECT

public:
    // How long a closing stream waits for its last bytes to leave and for the peer to close.
    static constexpr int LingerMs = 2000;

    // Takes ownership of the descriptor.
    explicit WebStream(qintptr descriptor, QObject *parent = nullptr);
    ~WebStream() override;

    // At most maxBytes of what has arrived; empty when nothing has (see atEnd() and isOpen()).
    QByteArray read(qint64 maxBytes);
    // The peer sends nothing more; what it sent has been read.
    bool atEnd() const { return m_atEnd; }
    // Neither failed nor closed.
    bool isOpen() const { return m_descriptor >= 0 && !m_failed; }
    // Whether readyRead() is wanted; off, the kernel holds what arrives.
    void setReading(bool on);

    // Queues the bytes and sends what the kernel takes now.
    void write(const QByteArray &bytes);
    qint64 bytesToWrite() const { return m_out.size() - m_outSent; }

    // Sends what is queued, ends the stream and closes it once the peer has closed too (or
    // LingerMs passed), so that unread input does not make the kernel reset the connection.
    void closeAfterWriting();
    // Closes at once; queued bytes are dropped.
    void abort();
    // Sends what the kernel takes now, then resets the connection instead of ending it.
    void reset();

signals:
    void readyRead();     // bytes or the end of the input have arrived
    void bytesWritten();  // queued bytes left, or the queue is empty
    void closed();        // the stream is finished (emitted once, from the event loop)

private:
    void onReadable();
    void onWritable();
    void flush();
    void fail();
    void finishIfDone();
    void closeDescriptor();

    int m_descriptor;
    QSocketNotifier *m_readNotifier;
    QSocketNotifier *m_writeNotifier;
    QTimer *m_lingerTimer;
    QByteArray m_out;
    qint64 m_outSent = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_closing = false;      // closeAfterWriting() was called
    bool m_writeShut = false;    // our side has ended the stream
    bool m_closedEmitted = false;
};
