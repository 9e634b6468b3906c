#include "nuvnetworkutil.h"

#include "uploadbytearrayparam.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <atomic>

namespace {

std::atomic<int> g_timeoutMs{30000};

// Qt's JSON writer turns every integer into a double; ids above 2^53 would change on the way.
bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray jsonDouble(double value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray integerText(const QVariant &value)
{
    const int type = value.userType();
    if (type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::UInt
        || type == QMetaType::UShort || type == QMetaType::UChar)
        return QByteArray::number(value.toULongLong());
    return QByteArray::number(value.toLongLong());
}

template <typename Map>
QByteArray jsonObjectText(const Map &map)
{
    QByteArray out = "{";
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (out.size() > 1)
            out += ',';
        out += jsonString(it.key()) + ':' + NuvNetworkUtil::jsonText(it.value());
    }
    return out + '}';
}

template <typename List>
QByteArray jsonArrayText(const List &list)
{
    QByteArray out = "[";
    for (const auto &item : list) {
        if (out.size() > 1)
            out += ',';
        out += NuvNetworkUtil::jsonText(item);
    }
    return out + ']';
}

bool isContainer(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
        return true;
    default:
        return false;
    }
}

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
        url, QByteArrayLiteral("application/json; charset=utf-8"), jsonObjectText(fields));
}

std::shared_ptr<NuvNetworkPostJsonTask>
NuvNetworkUtil::getPostByJsonTask(const QUrl &url, const QJsonObject &body) const
{
    return std::make_shared<NuvNetworkPostJsonTask>(
        url, QByteArrayLiteral("application/json; charset=utf-8"), jsonText(QJsonValue(body)));
}

std::shared_ptr<NuvNetworkUploadTask>
NuvNetworkUtil::getUploadTask(const QUrl &url, const QJsonObject &params,
                              const QSharedPointer<UploadByteArrayParam> &filePart) const
{
    QList<QPair<QString, QString>> fields;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QJsonValue value = it.value();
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
    g_timeoutMs.store(ms > 0 ? ms : 30000);
}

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
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isIntegerType(value.userType()))
        return QString::fromLatin1(integerText(value));
    if (isContainer(value))
        return QString::fromUtf8(jsonText(value));
    return value.toString();
}

QByteArray NuvNetworkUtil::jsonText(const QVariant &value)
{
    const int type = value.userType();
    if (!value.isValid() || value.isNull())
        return QByteArrayLiteral("null");
    if (type == QMetaType::Bool)
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    if (isIntegerType(type))
        return integerText(value);
    if (type == QMetaType::Double || type == QMetaType::Float)
        return jsonDouble(value.toDouble());
    switch (type) {
    case QMetaType::QVariantMap:
        return jsonObjectText(value.toMap());
    case QMetaType::QVariantHash:
        return jsonObjectText(value.toHash());
    case QMetaType::QVariantList:
        return jsonArrayText(value.toList());
    case QMetaType::QStringList:
        return jsonArrayText(value.toList());
    case QMetaType::QJsonValue:
        return jsonText(value.toJsonValue());
    case QMetaType::QJsonObject:
        return jsonText(QJsonValue(value.toJsonObject()));
    case QMetaType::QJsonArray:
        return jsonText(QJsonValue(value.toJsonArray()));
    default:
        return jsonString(value.toString());
    }
}

QByteArray NuvNetworkUtil::jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return jsonObjectText(value.toObject());
    case QJsonValue::Array:
        return jsonArrayText(value.toArray());
    case QJsonValue::String:
        return jsonString(value.toString());
    case QJsonValue::Double:
        // Integers stay integers here; the value keeps all 64 bits.
        return jsonText(value.toVariant());
    case QJsonValue::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    default:
        return QByteArrayLiteral("null");
    }
}
