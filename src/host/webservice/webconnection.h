#pragma once

#include "httprequestparser.h"
#include "webreply.h"
#include "webrequestrecord.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

class QTcpSocket;

// One client connection of the local web service: reads requests as they arrive (partial or
// pipelined), hands each to the service, and writes the answers back in order, with their delays
// and faults. Everything runs on the thread that owns the socket, driven by its signals.
class WebConnection : public QObject
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(const WebRequestRecord &)> record;   // every request, bad ones too
        std::function<WebReply(const WebRequestRecord &)> route; // the answer to a good one
    };

    // Takes ownership of the socket.
    WebConnection(QTcpSocket *socket, quint64 id, const Callbacks &callbacks,
                  QObject *parent = nullptr);
    ~WebConnection() override;

signals:
    void sigClosed();

private slots:
    void onReadyRead();
    void onDisconnected();

private:
    struct Pending
    {
        WebReply reply;
        bool keepAlive = true;
        bool headOnly = false;
        bool delayDone = false;
    };

    void readRequests();
    void enqueue(const WebReply &reply, bool keepAlive, bool headOnly);
    void sendReplies();
    void closeConnection();

    QTcpSocket *m_socket;
    quint64 m_id;
    Callbacks m_callbacks;
    HttpRequestParser m_parser;
    QByteArray m_buffer;
    QList<Pending> m_queue;
    bool m_waiting = false;       // a delayed answer is due later
    bool m_stalled = false;       // a NeverAnswer reply holds the connection
    bool m_closing = false;       // no more reading or answering
    bool m_continueSent = false;
};
