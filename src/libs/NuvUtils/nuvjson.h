#pragma once

#include <QByteArray>

class QJsonArray;
class QJsonObject;
class QJsonValue;
class QVariant;

// The one JSON writer and value classifier of the client: request bodies, form fields, stored
// settings and keys all use them, so a value reads the same everywhere.
//
// Writing rules (compact text, UTF-8):
// - Integers of every width (also char, signed char and unsigned char) as exact decimal digits:
//   identifiers are 64-bit and must not pass through a double. Qt's own writer rounds an integer
//   above 2^53 held in a QJsonValue; this one writes it exactly. (Qt also rounds such an integer
//   when it is inserted into a QJsonObject or QJsonArray; only parsed ones hold it exactly, so
//   ids built in code go into a QVariantMap or QVariantList.)
// - bool as true/false; floating point numbers in the shortest form that reads back as the same
//   value (a float as a float, so 0.1f gives 0.1), integral ones without a fraction; NaN and
//   infinities, which JSON cannot hold, as null.
// - QString (also a null one) and every other type with a text form (QChar, QByteArray, dates) as
//   a JSON string; an invalid QVariant, nullptr and types without a text form as null.
// - Lists as arrays; maps (QVariantMap, QVariantHash, QJsonObject) as objects, keys sorted.
namespace NuvJson {

// What a value is, by its type alone (a QJsonValue held in a QVariant is Other).
enum class Kind {
    Invalid,         // no value at all
    Null,            // std::nullptr_t
    Bool,
    SignedInteger,   // int, long, qint64, short, signed char, char
    UnsignedInteger, // uint, ulong, quint64, ushort, unsigned char
    Floating,        // double, float
    String,          // QString only
    List,            // QVariantList, QStringList, QJsonArray
    Map,             // QVariantMap, QVariantHash, QJsonObject
    Other
};

Kind kindOf(const QVariant &value);
bool isInteger(const QVariant &value);
// A list or a map.
bool isContainer(const QVariant &value);

QByteArray toJson(const QVariant &value);
QByteArray toJson(const QJsonValue &value);
QByteArray toJson(const QJsonObject &object);
QByteArray toJson(const QJsonArray &array);

} // namespace NuvJson
