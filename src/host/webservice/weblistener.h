#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

// The listening socket of the local web service on 127.0.0.1. It accepts only while its owner
// has room for another connection, and when the process is out of descriptors it pauses
// instead of retrying at once (which would spin) and tries again a little later.
class WebListener : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryMs = 200; // after running out of descriptors

    explicit WebListener(QObject *parent = nullptr);
    ~WebListener() override;

    // Port 0 picks a free one; false when it cannot listen.
    bool listen(quint16 port = 0);
    bool isListening() const { return m_descriptor >= 0; }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

    // Asked before each accept; while it answers false, clients wait in the kernel's queue.
    void setRoomCheck(std::function<bool()> hasRoom) { m_hasRoom = std::move(hasRoom); }
    // Accepts again if there is room (call when a connection has closed: that also ends a
    // pause for want of descriptors).
    void resume();

signals:
    // The new connection's descriptor; the receiver owns it.
    void sigAccepted(qintptr descriptor);

private:
    void acceptPending();

    int m_descriptor = -1;
    quint16 m_port = 0;
    QString m_error;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_retryTimer;
    bool m_warned = false;           // once per time without descriptors
    std::function<bool()> m_hasRoom;
};
