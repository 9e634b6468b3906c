#include "composekey.h"

#include "nuvjson.h"

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QObject>
#include <QStringList>

namespace {

enum Kind { KindInvalid, KindBool, KindInteger, KindDouble, KindString, KindOther };

// The order of the kinds is the order of keys of different kinds; lists, maps and nullptr compare
// by their stream form, as any other type.
Kind kindOf(const QVariant &value)
{
    switch (NuvJson::kindOf(value)) {
    case NuvJson::Kind::Invalid:
        return KindInvalid;
    case NuvJson::Kind::Bool:
        return KindBool;
    case NuvJson::Kind::SignedInteger:
    case NuvJson::Kind::UnsignedInteger:
        return KindInteger;
    case NuvJson::Kind::Floating:
        return KindDouble;
    case NuvJson::Kind::String:
        return KindString;
    case NuvJson::Kind::Null:
    case NuvJson::Kind::List:
    case NuvJson::Kind::Map:
    case NuvJson::Kind::Other:
        break;
    }
    return KindOther;
}

// An integer of any width as sign plus 64 raw bits: negatives keep their two's complement
// pattern, which orders them correctly among themselves.
struct Integer
{
    bool negative;
    quint64 raw;
};

Integer integerOf(const QVariant &value)
{
    if (NuvJson::kindOf(value) == NuvJson::Kind::UnsignedInteger)
        return {false, value.toULongLong()};
    const qint64 v = value.toLongLong();
    return {v < 0, static_cast<quint64>(v)};
}

int compareInteger(const QVariant &a, const QVariant &b)
{
    const Integer x = integerOf(a);
    const Integer y = integerOf(b);
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    return x.raw < y.raw ? -1 : (x.raw > y.raw ? 1 : 0);
}

QByteArray doubleText(double d)
{
    return QByteArray::number(d, 'g', 17);
}

// The form by which values of other types are told apart: the bytes of a byte array, the
// address of a pointer, else the stream form of the type, else its text.
QByteArray otherForm(const QVariant &value)
{
    const int type = value.userType();
    if (type == QMetaType::QByteArray)
        return value.toByteArray();
    if (type == QMetaType::QObjectStar)
        return QByteArray::number(reinterpret_cast<quintptr>(value.value<QObject *>()));
    if (type == QMetaType::VoidStar)
        return QByteArray::number(reinterpret_cast<quintptr>(value.value<void *>()));
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        if (QMetaType::save(stream, type, value.constData()))
            return bytes;
    }
    QVariant text = value;
    if (text.convert(QMetaType::QString))
        return text.toString().toUtf8();
    // A custom type with neither a stream nor a text form: all its values count as one.
    return QByteArray();
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareValue(const QVariant &a, const QVariant &b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case KindInvalid:
        return 0;
    case KindBool:
        return threeWay(a.toBool(), b.toBool());
    case KindInteger:
        return compareInteger(a, b);
    case KindDouble: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        if (x < y)
            return -1;
        if (y < x)
            return 1;
        // Equal values (or NaNs) are told apart by their text, so that 0 and -0 stay distinct
        // keys, in line with the hash.
        return threeWay(doubleText(x), doubleText(y));
    }
    case KindString: {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case KindOther:
        if (a.userType() != b.userType())
            return a.userType() < b.userType() ? -1 : 1;
        return threeWay(otherForm(a), otherForm(b));
    }
    return 0;
}

uint hashValue(const QVariant &value, uint seed)
{
    const Kind kind = kindOf(value);
    switch (kind) {
    case KindInvalid:
        return qHash(0, seed);
    case KindBool:
        return qHash(value.toBool() ? 2 : 1, seed);
    case KindInteger: {
        const Integer i = integerOf(value);
        return qHash(i.raw, seed) ^ (i.negative ? 0x5bd1e995u : 0u);
    }
    case KindDouble:
        return qHash(doubleText(value.toDouble()), seed);
    case KindString:
        return qHash(value.toString(), seed);
    case KindOther:
        return qHash(otherForm(value), seed) ^ qHash(value.userType());
    }
    return seed;
}

} // namespace

ComposeKey ComposeKey::fromList(const QVariantList &values)
{
    ComposeKey key;
    key.m_values = values;
    return key;
}

int ComposeKey::compare(const ComposeKey &other) const
{
    const int n = qMin(m_values.size(), other.m_values.size());
    for (int i = 0; i < n; ++i) {
        const int c = compareValue(m_values.at(i), other.m_values.at(i));
        if (c != 0)
            return c;
    }
    return threeWay(m_values.size(), other.m_values.size());
}

QString ComposeKey::toString() const
{
    QStringList parts;
    parts.reserve(m_values.size());
    for (const QVariant &value : m_values)
        parts.append(value.isValid() ? value.toString() : QStringLiteral("<invalid>"));
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

uint qHash(const ComposeKey &key, uint seed)
{
    uint h = seed ^ static_cast<uint>(key.size());
    for (const QVariant &value : key.values())
        h ^= hashValue(value, seed) + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}
