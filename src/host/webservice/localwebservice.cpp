#include "localwebservice.h"

#include "weblistener.h"
#include "webservicelog.h"

#include <QJsonObject>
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

// At most budget bytes of text, cut where a character starts.
QByteArray utf8Start(const QByteArray &text, qint64 budget)
{
    if (text.size() <= budget)
        return text;
    int end = int(qMax<qint64>(0, budget));
    while (end > 0 && (quint8(text.at(end)) & 0xc0) == 0x80)
        --end;
    return text.left(end);
}

// The start of a long body is kept, and of what was read from it; the length tells the rest.
// What was read (field names and values, file data) shares one budget of limit bytes, so that a
// body of many fields keeps no more than a body of one.
void keepStartOfBody(WebRequestRecord &record, qint64 limit)
{
    if (record.body.size() <= limit)
        return;
    record.body.truncate(int(limit));
    record.json = QJsonDocument();
    qint64 budget = limit;
    QMap<QString, QString> fields;
    for (auto it = record.fields.cbegin(); it != record.fields.cend() && budget > 0; ++it) {
        const QByteArray value = utf8Start(it.value().toUtf8(), budget);
        fields.insert(it.key(), QString::fromUtf8(value));
        budget -= value.size() + it.key().toUtf8().size();
    }
    record.fields = fields;
    QList<WebUploadedFile> files;
    for (WebUploadedFile &file : record.files) {
        if (budget <= 0)
            break;
        file.data.truncate(int(qMin<qint64>(file.data.size(), budget)));
        budget -= file.data.size() + file.fieldName.toUtf8().size() + file.fileName.toUtf8().size();
        files.append(file);
    }
    record.files = files;
}

} // namespace

LocalWebService::LocalWebService(QObject *parent)
    : QObject(parent)
    , m_listener(new WebListener(this))
{
    qRegisterMetaType<WebRequestRecord>();
    m_listener->setRoomCheck([this] { return m_connectionCount < m_limits.connectionCount; });
    connect(m_listener, &WebListener::sigAccepted, this, &LocalWebService::onAccepted);
}

LocalWebService::~LocalWebService()
{
    // The connections call back into this object: they go while its members still live.
    qDeleteAll(findChildren<WebConnection *>(QString(), Qt::FindDirectChildrenOnly));
}

bool LocalWebService::start()
{
    if (m_listener->isListening())
        return true;
    if (!m_listener->listen()) {
        qCWarning(webServiceLog) << "LocalWebService cannot listen:" << m_listener->errorString();
        return false;
    }
    qCInfo(webServiceLog) << "LocalWebService listening on port" << m_listener->port();
    return true;
}

quint16 LocalWebService::port() const
{
    return m_listener->port();
}

QString LocalWebService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

void LocalWebService::setLimits(const WebServiceLimits &limits)
{
    m_limits = limits;
    trimRecords();
    m_listener->resume();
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

void LocalWebService::setPrefixRouteHandler(const QString &prefix, Handler handler)
{
    const QString routePrefix = normalisedPath(prefix);
    if (handler)
        m_prefixRoutes.insert(routePrefix, std::move(handler));
    else
        m_prefixRoutes.remove(routePrefix);
}

void LocalWebService::clearRoutes()
{
    m_routes.clear();
    m_prefixRoutes.clear();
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

void LocalWebService::onAccepted(qintptr descriptor)
{
    WebConnection::Callbacks callbacks;
    callbacks.record = [this](const WebRequestRecord &request) { record(request); };
    callbacks.route = [this](const WebRequestRecord &request) { return route(request); };
    auto *connection = new WebConnection(descriptor, ++m_lastConnectionId, callbacks, m_limits,
                                         &m_budget, this);
    ++m_connectionCount;
    connect(connection, &WebConnection::sigClosed, this, [this, connection] {
        connection->deleteLater();
        --m_connectionCount;
        m_listener->resume();
    });
}

void LocalWebService::record(const WebRequestRecord &request)
{
    WebRequestRecord kept = request;
    keepStartOfBody(kept, m_limits.recordBodyBytes);
    m_requests.append(kept);
    trimRecords();
    emit requestReceived(request);
}

void LocalWebService::trimRecords()
{
    const int keep = qMax(0, m_limits.recordCount);
    while (m_requests.size() > keep)
        m_requests.removeFirst();
}

WebReply LocalWebService::route(const WebRequestRecord &request) const
{
    const QString path = normalisedPath(request.path);
    // Copied, so that a handler may change the routes while it runs.
    Handler handler = m_routes.value(qMakePair(path, request.action));
    if (!handler)
        handler = m_routes.value(qMakePair(path, QString()));
    if (!handler) {
        int longest = -1;
        for (auto it = m_prefixRoutes.cbegin(); it != m_prefixRoutes.cend(); ++it) {
            if (path.startsWith(it.key()) && it.key().size() > longest) {
                longest = it.key().size();
                handler = it.value();
            }
        }
    }
    if (!handler)
        handler = m_defaultHandler;
    return handler ? handler(request) : notFound(request);
}
