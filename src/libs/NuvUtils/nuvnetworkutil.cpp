/*
 * Builds request tasks from field maps or JSON objects and holds the process-wide timeout and
 * reply size limit. The factories only prepare a task; nothing is sent until its run(). Form
 * bodies and upload fields get their text from fieldText(), so a value is spelled alike in both,
 * while JSON bodies go through NuvJson directly.
 */
#include "nuvnetworkutil.h"

#include "nuvjson.h"
#include "uploadbytearrayparam.h"

#include <QJsonValue>
#include <QStringList>

#include <atomic>

namespace {

// Atomic because tasks may run on any thread while a setter is called. A task without its own
// limit reads these when it is run, so a change also reaches tasks made earlier.
std::atomic<int> g_timeoutMs{30000};
const qint64 kDefaultMaxReplyBytes = 64 * 1024 * 1024;
std::atomic<qint64> g_maxReplyBytes{kDefaultMaxReplyBytes};

} // namespace

NuvNetworkUtil *NuvNetworkUtil::instance()
{
    static NuvNetworkUtil util;
    return &util;
}

std::shared_ptr<NuvNetworkPostUrlEncodeTask>
NuvNetworkUtil::getPostByUrlEncodeTask(const QUrl &url, const QMap<QString, QVariant> &fields) const
{
    return std::make_shared<NuvNetworkPostUrlEncodeTask>(
        url, QByteArrayLiteral("application/x-www-form-urlencoded"), urlEncodedForm(fields));
}

std::shared_ptr<NuvNetworkPostJsonTask>
NuvNetworkUtil::getPostByJsonTask(const QUrl &url, const QMap<QString, QVariant> &fields) const
{
    return std::make_shared<NuvNetworkPostJsonTask>(
        url, QByteArrayLiteral("application/json; charset=utf-8"), NuvJson::toJson(QVariant(fields)));
}

std::shared_ptr<NuvNetworkPostJsonTask>
NuvNetworkUtil::getPostByJsonTask(const QUrl &url, const QJsonObject &body) const
{
    return std::make_shared<NuvNetworkPostJsonTask>(
        url, QByteArrayLiteral("application/json; charset=utf-8"), NuvJson::toJson(body));
}

std::shared_ptr<NuvNetworkUploadTask>
NuvNetworkUtil::getUploadTask(const QUrl &url, const QJsonObject &params,
                              const QSharedPointer<UploadByteArrayParam> &filePart) const
{
    QList<QPair<QString, QString>> fields;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QJsonValue value = it.value();
        // A string is taken as it stands; other values pass through fieldText(), so a nested
        // object becomes one text field holding JSON.
        fields.append({it.key(), value.isString() ? value.toString()
                                                  : fieldText(value.toVariant())});
    }
    return std::make_shared<NuvNetworkUploadTask>(url, fields, filePart);
}

int NuvNetworkUtil::timeoutMs()
{
    return g_timeoutMs.load();
}

void NuvNetworkUtil::setTimeoutMs(int ms)
{
    // Zero or a negative value restores the default of 30 seconds.
    g_timeoutMs.store(ms > 0 ? ms : 30000);
}

qint64 NuvNetworkUtil::maxReplyBytes()
{
    return g_maxReplyBytes.load();
}

void NuvNetworkUtil::setMaxReplyBytes(qint64 bytes)
{
    g_maxReplyBytes.store(bytes > 0 ? bytes : kDefaultMaxReplyBytes);
}

// The pairs follow the map's key order. Keys and values are both percent-encoded, so a separator
// inside a value can't split the form: {"a": "x y", "b": "1&2"} gives a=x%20y&b=1%262. An empty
// map gives an empty body.
QByteArray NuvNetworkUtil::urlEncodedForm(const QMap<QString, QVariant> &fields)
{
    QByteArray out;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(it.key()) + '='
               + QUrl::toPercentEncoding(fieldText(it.value()));
    }
    return out;
}

QString NuvNetworkUtil::fieldText(const QVariant &value)
{
    // Booleans, integers (all digits, a char as its number) and containers as their JSON text.
    const NuvJson::Kind kind = NuvJson::kindOf(value);
    // The JSON text has no quotes around these kinds, so true is sent as true and a list as [1,2].
    // A string must not take this path, or it would arrive quoted and escaped.
    if (kind == NuvJson::Kind::Bool || NuvJson::isInteger(value) || NuvJson::isContainer(value))
        return QString::fromUtf8(NuvJson::toJson(value));
    return value.toString();
}
