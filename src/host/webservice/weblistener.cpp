/*
 * Opens a loopback TCP socket and emits one sigAccepted per client. listen() sets up the socket
 * and a read notifier, whose signal runs acceptPending(); that takes clients until none is
 * waiting, there is no room or accepting fails. In the last two cases it disables the notifier,
 * and resume() enables it again. Only a failure starts the retry timer, so a pause for lack of
 * room lasts until the owner calls resume().
 */
#include "weblistener.h"

#include "webservicelog.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Backlog = SOMAXCONN;

} // namespace

WebListener::WebListener(QObject *parent)
    : QObject(parent)
    , m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(RetryMs);
    connect(m_retryTimer, &QTimer::timeout, this, &WebListener::resume);
}

WebListener::~WebListener()
{
    // The notifier goes before the descriptor is closed, so it never watches a closed or reused
    // number.
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool WebListener::listen(quint16 port)
{
    if (isListening())
        return true;
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(descriptor, Backlog) != 0
        || ::getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // errno is read before close(), which could overwrite it.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    // getsockname() has filled address with the bound port, so listen(0) reports the port the
    // kernel picked, not 0.
    m_port = ntohs(address.sin_port);
    m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WebListener::acceptPending);
    return true;
}

void WebListener::resume()
{
    if (!isListening())
        return;
    // A closed connection has given a descriptor back, or the retry time has come.
    m_retryTimer->stop();
    // Without a room check there is always room. If the owner is still full, the notifier stays
    // off with the timer stopped, and the next attempt needs another resume().
    if (!m_hasRoom || m_hasRoom())
        m_notifier->setEnabled(true);
}

void WebListener::acceptPending()
{
    for (;;) {
        if (m_hasRoom && !m_hasRoom()) {
            // Full: the kernel keeps the next clients queued until one closes.
            m_notifier->setEnabled(false);
            return;
        }
        // On Linux the new descriptor does not inherit SOCK_NONBLOCK from the listening one; it
        // starts out blocking.
        const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            m_warned = false;
            emit sigAccepted(descriptor);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue; // that client is gone; the next may be waiting
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        case EWOULDBLOCK:
#endif
            return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // The waiting client stays queued; retrying now would only fail again.
            if (!m_warned)
                qCWarning(webServiceLog) << "LocalWebService paused accepting:" << std::strerror(errno);
            m_warned = true;
            m_notifier->setEnabled(false);
            m_retryTimer->start();
            return;
        default:
            qCWarning(webServiceLog) << "LocalWebService cannot accept:" << std::strerror(errno);
            m_notifier->setEnabled(false);
            m_retryTimer->start();
            return;
        }
    }
}
