#include "localwebservice.h"

#include "webconnection.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// "api/x", "/api/x" and "/api/x?action=a" name the same path; the query may name the action.
QString normalisedPath(const QString &path, QString *action = nullptr)
{
    QString result = path;
    const int question = result.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        const QUrlQuery query(result.mid(question + 1));
        if (action && action->isEmpty())
            *action = query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded);
        result.truncate(question);
    }
    if (!result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    return result;
}

WebReply notFound(const WebRequestRecord &request)
{
    QString text = QStringLiteral("no route for ") + request.path;
    if (!request.action.isEmpty())
        text += QStringLiteral(" action ") + request.action;
    const QJsonObject info{{QStringLiteral("errno"), 404}, {QStringLiteral("error"), text}};
    return WebReply::json(QJsonObject{{QStringLiteral("error_info"), info}}, 404);
}

} // namespace

LocalWebService::LocalWebService(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    qRegisterMetaType<WebRequestRecord>();
    connect(m_server, &QTcpServer::newConnection, this, &LocalWebService::onNewConnection);
}

LocalWebService::~LocalWebService()
{
    // The connections call back into this object: they go while its members still live.
    qDeleteAll(findChildren<WebConnection *>(QString(), Qt::FindDirectChildrenOnly));
}

bool LocalWebService::start()
{
    if (m_server->isListening())
        return true;
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        qWarning() << "LocalWebService cannot listen:" << m_server->errorString();
        return false;
    }
    qInfo() << "LocalWebService listening on port" << m_server->serverPort();
    return true;
}

quint16 LocalWebService::port() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QString LocalWebService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

void LocalWebService::setRoute(const QString &path, const QString &action, const WebReply &reply)
{
    setRouteHandler(path, action, [reply](const WebRequestRecord &) { return reply; });
}

void LocalWebService::setRouteHandler(const QString &path, const QString &action, Handler handler)
{
    QString routeAction = action;
    const QString routePath = normalisedPath(path, &routeAction);
    const QPair<QString, QString> key(routePath, routeAction);
    if (handler)
        m_routes.insert(key, std::move(handler));
    else
        m_routes.remove(key);
}

void LocalWebService::clearRoutes()
{
    m_routes.clear();
}

void LocalWebService::setDefaultHandler(Handler handler)
{
    m_defaultHandler = std::move(handler);
}

QList<WebRequestRecord> LocalWebService::requests() const
{
    return m_requests;
}

QList<WebRequestRecord> LocalWebService::requestsFor(const QString &path, const QString &action) const
{
    QString wantedAction = action;
    const QString wantedPath = normalisedPath(path, &wantedAction);
    QList<WebRequestRecord> result;
    for (const WebRequestRecord &request : m_requests) {
        if (request.path == wantedPath && (wantedAction.isEmpty() || request.action == wantedAction))
            result.append(request);
    }
    return result;
}

void LocalWebService::clearRequests()
{
    m_requests.clear();
}

void LocalWebService::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        WebConnection::Callbacks callbacks;
        callbacks.record = [this](const WebRequestRecord &request) { record(request); };
        callbacks.route = [this](const WebRequestRecord &request) { return route(request); };
        auto *connection = new WebConnection(socket, ++m_lastConnectionId, callbacks, this);
        connect(connection, &WebConnection::sigClosed, connection, &QObject::deleteLater);
    }
}

void LocalWebService::record(const WebRequestRecord &request)
{
    m_requests.append(request);
    emit requestReceived(request);
}

WebReply LocalWebService::route(const WebRequestRecord &request) const
{
    const QString path = normalisedPath(request.path);
    // Copied, so that a handler may change the routes while it runs.
    Handler handler = m_routes.value(qMakePair(path, request.action));
    if (!handler)
        handler = m_routes.value(qMakePair(path, QString()));
    if (!handler)
        handler = m_defaultHandler;
    return handler ? handler(request) : notFound(request);
}
