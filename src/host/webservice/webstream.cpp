#include "webstream.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The kernel delays acknowledgements of what it received; a client that sends a request in
// two writes (head, then body) then waits for that delay on each request. Linux clears the
// flag again as it sees fit, so it is set after every read.
void acknowledgeAtOnce(int descriptor)
{
#ifdef TCP_QUICKACK
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    Q_UNUSED(descriptor)
#endif
}

} // namespace

WebStream::WebStream(qintptr descriptor, QObject *parent)
    : QObject(parent)
    , m_descriptor(int(descriptor))
    , m_readNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    , m_writeNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Write, this))
    , m_lingerTimer(new QTimer(this))
{
    const int flags = ::fcntl(m_descriptor, F_GETFL);
    ::fcntl(m_descriptor, F_SETFL, flags | O_NONBLOCK);
    // Answers leave as they are written, not when the previous one is acknowledged.
    const int on = 1;
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    acknowledgeAtOnce(m_descriptor);

    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &WebStream::onReadable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &WebStream::onWritable);
    m_lingerTimer->setSingleShot(true);
    m_lingerTimer->setInterval(LingerMs);
    connect(m_lingerTimer, &QTimer::timeout, this, &WebStream::abort);
}

WebStream::~WebStream()
{
    closeDescriptor();
}

QByteArray WebStream::read(qint64 maxBytes)
{
    QByteArray data;
    if (!isOpen() || m_atEnd || maxBytes <= 0)
        return data;
    data.resize(int(maxBytes));
    for (;;) {
        const ssize_t n = ::recv(m_descriptor, data.data(), size_t(data.size()), 0);
        if (n > 0) {
            data.resize(int(n));
            acknowledgeAtOnce(m_descriptor);
            return data;
        }
        if (n < 0 && errno == EINTR)
            continue;
        data.clear();
        if (n == 0) {
            m_atEnd = true;
            m_readNotifier->setEnabled(false);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            fail();
        }
        return data;
    }
}

void WebStream::setReading(bool on)
{
    if (isOpen() && !m_atEnd && !m_closing)
        m_readNotifier->setEnabled(on);
}

void WebStream::write(const QByteArray &bytes)
{
    if (!isOpen() || m_writeShut || bytes.isEmpty())
        return;
    if (m_outSent == m_out.size()) {
        m_out = bytes;
        m_outSent = 0;
    } else {
        m_out += bytes;
    }
    flush();
}

void WebStream::flush()
{
    while (isOpen() && m_outSent < m_out.size()) {
        const ssize_t n = ::send(m_descriptor, m_out.constData() + m_outSent,
                                 size_t(m_out.size() - m_outSent), MSG_NOSIGNAL);
        if (n > 0) {
            m_outSent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return;
        }
        fail();
        return;
    }
    if (!isOpen())
        return;
    // Written out: drop the copy, and with it the memory of a large answer.
    m_out.clear();
    m_outSent = 0;
    m_writeNotifier->setEnabled(false);
    if (m_closing)
        finishIfDone();
}

void WebStream::onReadable()
{
    if (m_closing) {
        // Input after our end is read and dropped until the peer closes.
        char discard[16 * 1024];
        for (;;) {
            const ssize_t n = ::recv(m_descriptor, discard, sizeof discard, 0);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0) {
                m_atEnd = true;
                m_readNotifier->setEnabled(false);
                finishIfDone();
            } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                fail();
            }
            return;
        }
    }
    // The owner reads; until it does, the notifier would only fire again.
    m_readNotifier->setEnabled(false);
    emit readyRead();
}

void WebStream::onWritable()
{
    flush();
    if (isOpen())
        emit bytesWritten();
}

void WebStream::closeAfterWriting()
{
    if (!isOpen() || m_closing)
        return;
    m_closing = true;
    m_lingerTimer->start();
    if (!m_atEnd)
        m_readNotifier->setEnabled(true);
    flush();
}

void WebStream::finishIfDone()
{
    if (!isOpen() || bytesToWrite() > 0)
        return;
    if (!m_writeShut) {
        m_writeShut = true;
        ::shutdown(m_descriptor, SHUT_WR);
    }
    if (m_atEnd)
        abort();
}

void WebStream::fail()
{
    m_failed = true;
    abort();
}

void WebStream::abort()
{
    closeDescriptor();
    m_lingerTimer->stop();
    if (m_closedEmitted)
        return;
    m_closedEmitted = true;
    // Never from inside the owner's own call.
    QTimer::singleShot(0, this, &WebStream::closed);
}

void WebStream::reset()
{
    flush();
    if (m_descriptor >= 0) {
        // No lingering: close() sends a reset, not the end of the stream.
        const linger now{1, 0};
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    abort();
}

void WebStream::closeDescriptor()
{
    if (m_descriptor < 0)
        return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_descriptor);
    m_descriptor = -1;
    m_out.clear();
    m_outSent = 0;
}
