#pragma once

#include "webconnection.h"
#include "webreply.h"
#include "webrequestrecord.h"
#include "webservicelimits.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class WebListener;

// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for the host program and the tests.
// It runs on the thread that owns it, driven by its sockets' signals, and never blocks. It answers
// each request from the route of its path and action, records every request that arrives (bad ones
// too, marked bad, answered 400, 408, 413 or 503; the latest WebServiceLimits::recordCount, within
// WebServiceLimits::recordTotalBytes together, are kept) and keeps connections alive as the client asks, within its limits.
class LocalWebService : public QObject
{
    Q_OBJECT

public:
    explicit LocalWebService(QObject *parent = nullptr);
    ~LocalWebService() override;

    bool start();                 // listens on 127.0.0.1, port 0; true when listening
    quint16 port() const;
    QString baseUrl() const;      // "http://127.0.0.1:<port>"

    WebServiceLimits limits() const { return m_limits; }
    void setLimits(const WebServiceLimits &limits);

    using Handler = std::function<WebReply(const WebRequestRecord &)>;

    // A path matches with or without its leading "/"; "path?action=name" also names the action.
    // Action "" answers every action of that path that has no route of its own. An empty
    // handler removes the route.
    void setRoute(const QString &path, const QString &action, const WebReply &reply);
    void setRouteHandler(const QString &path, const QString &action, Handler handler);
    // Every path that starts with the prefix (after the routes of exact paths; the longest prefix
    // wins). An empty handler removes it.
    void setPrefixRouteHandler(const QString &prefix, Handler handler);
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

private:
    void onAccepted(qintptr descriptor);
    void record(const WebRequestRecord &request);
    void trimRecords();
    WebReply route(const WebRequestRecord &request) const;

    WebListener *m_listener;
    WebServiceLimits m_limits;
    WebConnection::Budget m_budget;
    int m_connectionCount = 0;
    QHash<QPair<QString, QString>, Handler> m_routes;
    QHash<QString, Handler> m_prefixRoutes;
    Handler m_defaultHandler;
    QList<WebRequestRecord> m_requests;
    QList<qint64> m_requestBytes;     // what each of m_requests holds
    qint64 m_heldBytes = 0;           // of all of them
    quint64 m_lastConnectionId = 0;
};
