#pragma once

#include "webreply.h"
#include "webrequestrecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QTcpServer;

// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for the host program and the tests.
// It runs on the thread that owns it, driven by its sockets' signals, and never blocks. It answers
// each request from the route of its path and action, records every request that arrives (bad ones
// too, marked bad, answered 400 or 413) and keeps connections alive as the client asks.
class LocalWebService : public QObject
{
    Q_OBJECT

public:
    explicit LocalWebService(QObject *parent = nullptr);
    ~LocalWebService() override;

    bool start();                 // listens on 127.0.0.1, port 0; true when listening
    quint16 port() const;
    QString baseUrl() const;      // "http://127.0.0.1:<port>"

    using Handler = std::function<WebReply(const WebRequestRecord &)>;

    // A path matches with or without its leading "/"; "path?action=name" also names the action.
    // Action "" answers every action of that path that has no route of its own. An empty
    // handler removes the route.
    void setRoute(const QString &path, const QString &action, const WebReply &reply);
    void setRouteHandler(const QString &path, const QString &action, Handler handler);
    void clearRoutes();
    // When no route matches; without one (or after setting an empty one) the answer is a 404
    // with an error_info JSON.
    void setDefaultHandler(Handler handler);

    QList<WebRequestRecord> requests() const;
    // Action "" means any action of that path.
    QList<WebRequestRecord> requestsFor(const QString &path, const QString &action = QString()) const;
    void clearRequests();

signals:
    void requestReceived(const WebRequestRecord &request);

private slots:
    void onNewConnection();

private:
    void record(const WebRequestRecord &request);
    WebReply route(const WebRequestRecord &request) const;

    QTcpServer *m_server;
    QHash<QPair<QString, QString>, Handler> m_routes;
    Handler m_defaultHandler;
    QList<WebRequestRecord> m_requests;
    quint64 m_lastConnectionId = 0;
};
