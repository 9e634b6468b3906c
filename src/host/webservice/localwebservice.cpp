/*
 * Answers HTTP requests on the local machine from a table of handlers and keeps a bounded record
 * of what was asked. WebListener accepts a descriptor, onAccepted wraps it in a WebConnection, and
 * that connection calls back into record and route. Handlers are found by path and action, then by
 * path, then by prefix. The kept records, their sizes and the running total change together, and
 * trimRecords holds them within the limits.
 */
#include "localwebservice.h"

#include "weblistener.h"
#include "webservicelog.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace {

// "api/x", "/api/x" and "/api/x?action=a" name the same path; the query may name the action.
QString normalisedPath(const QString &path, QString *action = nullptr)
{
    // An action passed in by the caller wins; the one in the query is used only when the caller's
    // is empty. Without an action pointer the query is simply cut off.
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
    // The code 404 stands in the JSON body as well, for clients that read error_info and not the
    // reply's status.
    const QJsonObject info{{QStringLiteral("errno"), 404}, {QStringLiteral("error"), text}};
    return WebReply::json(QJsonObject{{QStringLiteral("error_info"), info}}, 404);
}

// Bytes a text holds in memory.
qint64 textBytes(const QString &text)
{
    return qint64(text.size()) * qint64(sizeof(QChar));
}

// What the body, fields and files of a record hold (a parsed JSON document about as much again
// as its body).
qint64 contentBytes(const WebRequestRecord &record)
{
    qint64 bytes = record.body.size();
    if (!record.json.isNull())
        bytes += record.body.size();
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it)
        bytes += textBytes(it.key()) + textBytes(it.value());
    for (const WebUploadedFile &file : record.files)
        bytes += file.data.size() + textBytes(file.fieldName) + textBytes(file.fileName) + textBytes(file.contentType);
    return bytes;
}

// What a kept record holds, for the budget of all records.
qint64 heldBytes(const WebRequestRecord &record)
{
    // An estimate: the content, the other texts and the record itself, without the containers' own
    // overhead.
    qint64 bytes = contentBytes(record) + textBytes(record.method) + textBytes(record.path)
                   + textBytes(record.action) + textBytes(record.query.query(QUrl::FullyEncoded))
                   + textBytes(record.badReason) + qint64(sizeof(WebRequestRecord));
    for (auto it = record.headers.cbegin(); it != record.headers.cend(); ++it)
        bytes += textBytes(it.key()) + textBytes(it.value());
    return bytes;
}

// The start of a text within budget bytes of memory, not cutting a surrogate pair.
QString textStart(const QString &text, qint64 budget)
{
    // A budget of 7 bytes gives 3 characters of 2 bytes each. If the third opens a surrogate pair,
    // the next step leaves 2.
    int end = int(qBound<qint64>(0, budget / qint64(sizeof(QChar)), text.size()));
    if (end < text.size() && end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// A record whose content is over limit keeps the start of its body and of what was read from it
// (fields, then files), all within the one budget: the body at most half of it when fields or
// files share it; the length tells the rest.
void keepWithinBudget(WebRequestRecord &record, qint64 limit)
{
    limit = qMax<qint64>(0, limit);
    if (contentBytes(record) <= limit)
        return;
    // The parsed document repeats the body and cannot be cut to size, so it goes first.
    record.json = QJsonDocument();
    const bool parsed = !record.fields.isEmpty() || !record.files.isEmpty();
    // With a limit of 1000, a body of 3000 bytes and some fields, the body keeps 500 and the
    // fields and files share the other 500. A body of 100 bytes stays whole and leaves them 900.
    const qint64 bodyBudget = parsed ? limit / 2 : limit;
    if (record.body.size() > bodyBudget)
        record.body = record.body.left(int(bodyBudget)); // a copy of its own, without the rest
    qint64 budget = limit - record.body.size();
    QMap<QString, QString> fields;
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it) {
        const qint64 name = textBytes(it.key());
        // Fields are taken in key order. The first name that does not fit ends the loop, so what
        // is kept is an unbroken start of the map.
        if (name > budget)
            break;
        const QString value = textStart(it.value(), budget - name);
        fields.insert(it.key(), value);
        budget -= name + textBytes(value);
    }
    // True when whole fields were dropped; the files, which come after the fields, are then
    // dropped too. A value that was merely shortened does not count.
    const bool fieldsCut = fields.size() < record.fields.size();
    record.fields = fields;
    QList<WebUploadedFile> files;
    for (const WebUploadedFile &file : record.files) {
        const qint64 names = textBytes(file.fieldName) + textBytes(file.fileName) + textBytes(file.contentType);
        if (fieldsCut || names > budget)
            break;
        WebUploadedFile kept = file;
        // The names are paid for first, and the data gets what is left, possibly nothing.
        kept.data = file.data.left(int(qMin<qint64>(file.data.size(), budget - names)));
        budget -= names + kept.data.size();
        files.append(kept);
    }
    record.files = files;
}

} // namespace

LocalWebService::LocalWebService(QObject *parent)
    : QObject(parent)
    , m_listener(new WebListener(this))
{
    // Needed so that requestReceived can carry a record through a queued connection.
    qRegisterMetaType<WebRequestRecord>();
    // The listener asks this before it takes another connection; the count is kept by onAccepted
    // and the sigClosed handler.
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
    // A second call while listening changes nothing and reports success.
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
    // Lower record limits apply at once to what is already kept, not just from the next request
    // on.
    trimRecords();
    // A higher connection limit may have made room, so the listener is told to look again.
    m_listener->resume();
}

void LocalWebService::setRoute(const QString &path, const QString &action, const WebReply &reply)
{
    // The reply is captured by value, so the caller's object need not outlive the route.
    setRouteHandler(path, action, [reply](const WebRequestRecord &) { return reply; });
}

void LocalWebService::setRouteHandler(const QString &path, const QString &action, Handler handler)
{
    // The path "api/x?action=a" with an empty action is stored under "/api/x" and "a". Setting the
    // same pair again replaces the handler, and an empty handler removes it.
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
    // Prefixes have no action of their own, so a query in the prefix is dropped.
    const QString routePrefix = normalisedPath(prefix);
    if (handler)
        m_prefixRoutes.insert(routePrefix, std::move(handler));
    else
        m_prefixRoutes.remove(routePrefix);
}

// The default handler is not part of the tables and stays in force.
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

// An empty action matches requests with any action. The results are copies, oldest first, and
// cover only what trimRecords has left.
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
    // The two lists run in parallel, entry by entry, and the total is the sum of the sizes; all
    // three have to be reset together.
    m_requests.clear();
    m_requestBytes.clear();
    m_heldBytes = 0;
}

void LocalWebService::onAccepted(qintptr descriptor)
{
    WebConnection::Callbacks callbacks;
    callbacks.record = [this](const WebRequestRecord &request) { record(request); };
    callbacks.route = [this](const WebRequestRecord &request) { return route(request); };
    // Every connection is given the address of the same budget object, so they draw on one budget
    // between them.
    auto *connection = new WebConnection(descriptor, ++m_lastConnectionId, callbacks, m_limits,
                                         &m_budget, this);
    ++m_connectionCount;
    // The signal comes from the connection itself, so it is deleted later and not while its own
    // code is still running. The count drops before resume, so that the room check sees the free
    // place.
    connect(connection, &WebConnection::sigClosed, this, [this, connection] {
        connection->deleteLater();
        --m_connectionCount;
        m_listener->resume();
    });
}

void LocalWebService::record(const WebRequestRecord &request)
{
    WebRequestRecord kept = request;
    // Only the kept copy is cut. Its size is measured after that, since this is the amount
    // trimRecords will subtract again.
    keepWithinBudget(kept, m_limits.recordBodyBytes);
    const qint64 bytes = heldBytes(kept);
    m_requests.append(kept);
    m_requestBytes.append(bytes);
    m_heldBytes += bytes;
    trimRecords();
    // The signal carries the request uncut. It comes after the storing, so a slot that calls
    // requests() finds the new entry there unless the limits have already pushed it out.
    emit requestReceived(request);
}

void LocalWebService::trimRecords()
{
    const int keep = qMax(0, m_limits.recordCount);
    // Drops the oldest until both limits hold. With a count limit of 2 and three records, the
    // first goes; a single record larger than the total budget goes as well, and a count of 0 or
    // less keeps none.
    while (!m_requests.isEmpty() && (m_requests.size() > keep || m_heldBytes > m_limits.recordTotalBytes)) {
        m_requests.removeFirst();
        m_heldBytes -= m_requestBytes.takeFirst();
    }
}

// The most specific handler wins: path with action, path alone, longest prefix, default handler,
// and at last the 404 reply.
WebReply LocalWebService::route(const WebRequestRecord &request) const
{
    const QString path = normalisedPath(request.path);
    // Copied, so that a handler may change the routes while it runs.
    Handler handler = m_routes.value(qMakePair(path, request.action));
    // A route stored without an action answers for all actions of its path that have no route of
    // their own.
    if (!handler)
        handler = m_routes.value(qMakePair(path, QString()));
    if (!handler) {
        int longest = -1;
        for (auto it = m_prefixRoutes.cbegin(); it != m_prefixRoutes.cend(); ++it) {
            // Given "/a" and "/a/b", the path "/a/b/c" goes to "/a/b". The comparison is plain
            // text, so "/a" also matches "/ab" unless the prefix ends in a slash.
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
