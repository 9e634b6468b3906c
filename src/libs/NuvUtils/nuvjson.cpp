/*
 * Appends JSON text to a single byte array by walking a value recursively. toJson starts the walk:
 * a QVariant is sorted by kindOf and written by writeVariant, while Qt's JSON types go through
 * writeValue. Both share the templates for lists and maps, which call back into them for each
 * element, and both leave the escaping of strings to Qt. A QVariant that holds JSON types crosses
 * over from the first path to the second, so nested mixtures work. No state outlives a call.
 */
#include "nuvjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {

// Declared early because containers hold values and values can be containers: the functions below
// pass these two as item writers before they are defined.
void writeVariant(QByteArray &out, const QVariant &value);
void writeValue(QByteArray &out, const QJsonValue &value);

// Qt's text of a string or a double: a document holds only arrays and objects, so the value goes
// into a one-element array that is then cut away. Strings keep Qt's escaping byte for byte.
void writeScalar(QByteArray &out, const QJsonValue &value)
{
    // The string a becomes the five characters ["a"], and cutting one from each end leaves "a"
    // with its quotes.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out += text.mid(1, text.size() - 2);
}

void writeDouble(QByteArray &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    writeScalar(out, QJsonValue(value));
}

// A float in its own shortest digits: widened to double first, 0.1f would be 0.10000000149011612.
void writeFloat(QByteArray &out, float value)
{
    // Also the fallback when no candidate fits. NaN equals nothing and an infinity fails the range
    // test, so both arrive unchanged at writeDouble, which writes null.
    double shortest = double(value);
    // Nine significant digits are enough to tell any two floats apart, so a finite value finds a
    // match by then. For 0.1f the first round already gives 0.1, which converts back to the same
    // float.
    for (int precision = 1; precision <= 9; ++precision) {
        const double candidate = QByteArray::number(double(value), 'g', precision).toDouble();
        // Digits rounded up beyond the largest float are no float.
        if (std::abs(candidate) <= double(std::numeric_limits<float>::max())
            && float(candidate) == value) {
            shortest = candidate;
            break;
        }
    }
    writeDouble(out, shortest);
}

// An object of the map's members, in the map's order (sorted keys for every map type used here).
template <typename Map, typename WriteItem>
void writeMembers(QByteArray &out, const Map &map, WriteItem writeItem)
{
    out += '{';
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it != map.constBegin())
            out += ',';
        // Keys take the same path as string values, so quotes and control characters in them are
        // escaped too.
        writeScalar(out, QJsonValue(it.key()));
        out += ':';
        writeItem(out, it.value());
    }
    out += '}';
}

// Works for QJsonArray and QVariantList alike; writeItem must accept the element type. An empty
// list gives [].
template <typename List, typename WriteItem>
void writeItems(QByteArray &out, const List &list, WriteItem writeItem)
{
    out += '[';
    bool first = true;
    for (const auto &item : list) {
        if (!first)
            out += ',';
        first = false;
        writeItem(out, item);
    }
    out += ']';
}

void writeObject(QByteArray &out, const QJsonObject &object)
{
    writeMembers(out, object, writeValue);
}

void writeArray(QByteArray &out, const QJsonArray &array)
{
    writeItems(out, array, writeValue);
}

void writeValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        // A number parsed from digits, or made from a qint64, is held as an exact integer.
        const QVariant number = value.toVariant();
        if (number.userType() == QMetaType::LongLong)
            out += QByteArray::number(number.toLongLong());
        else
            writeDouble(out, value.toDouble());
        break;
    }
    case QJsonValue::String:
        writeScalar(out, value);
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray());
        break;
    case QJsonValue::Object:
        writeObject(out, value.toObject());
        break;
    // Something must be written even for an undefined value, or the surrounding array or object
    // would have a gap and no longer be valid JSON.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    }
}

// Handles what kindOf calls Other. The two JSON holders are unpacked first, so that they are
// written as structure and do not fall through to the text conversion at the end.
void writeOther(QByteArray &out, const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QJsonValue:
        writeValue(out, value.toJsonValue());
        return;
    case QMetaType::QJsonDocument: {
        const QJsonDocument document = value.toJsonDocument();
        if (document.isObject())
            writeObject(out, document.object());
        else if (document.isArray())
            writeArray(out, document.array());
        else
            out += "null";
        return;
    }
    default:
        break;
    }
    if (value.canConvert<QString>())
        writeScalar(out, QJsonValue(value.toString()));
    else
        out += "null";
}

void writeVariant(QByteArray &out, const QVariant &value)
{
    switch (NuvJson::kindOf(value)) {
    case NuvJson::Kind::Invalid:
    case NuvJson::Kind::Null:
        out += "null";
        break;
    case NuvJson::Kind::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case NuvJson::Kind::SignedInteger:
        out += QByteArray::number(value.toLongLong());
        break;
    case NuvJson::Kind::UnsignedInteger:
        out += QByteArray::number(value.toULongLong());
        break;
    case NuvJson::Kind::Floating:
        if (value.userType() == QMetaType::Float)
            writeFloat(out, value.toFloat());
        else
            writeDouble(out, value.toDouble());
        break;
    case NuvJson::Kind::String:
        writeScalar(out, QJsonValue(value.toString()));
        break;
    case NuvJson::Kind::List:
        if (value.userType() == QMetaType::QJsonArray)
            writeArray(out, value.toJsonArray());
        else
            writeItems(out, value.toList(), writeVariant);
        break;
    case NuvJson::Kind::Map:
        if (value.userType() == QMetaType::QJsonObject)
            writeObject(out, value.toJsonObject());
        else
            writeMembers(out, value.toMap(), writeVariant); // a hash too, for sorted keys
        break;
    case NuvJson::Kind::Other:
        writeOther(out, value);
        break;
    }
}

} // namespace

namespace NuvJson {

// Goes by the stored type and never by what the value could convert to: a QString holding 5 is a
// String, and a null QString is one too.
Kind kindOf(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return Kind::Invalid;
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    // Character types count as numbers, so a char 'A' is written as 65, not as text.
    case QMetaType::Char:
    case QMetaType::SChar:
        return Kind::SignedInteger;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Kind::UnsignedInteger;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Floating;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonArray:
        return Kind::List;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonObject:
        return Kind::Map;
    default:
        return Kind::Other;
    }
}

// False for a bool and for a floating value such as 3.0, even though it has no fraction.
bool isInteger(const QVariant &value)
{
    const Kind kind = kindOf(value);
    return kind == Kind::SignedInteger || kind == Kind::UnsignedInteger;
}

// False for a QJsonDocument or a QJsonValue inside the variant, even if it holds an array, since
// both are Other.
bool isContainer(const QVariant &value)
{
    const Kind kind = kindOf(value);
    return kind == Kind::List || kind == Kind::Map;
}

// The top value need not be a container: an int 5 gives just 5.
QByteArray toJson(const QVariant &value)
{
    QByteArray out;
    writeVariant(out, value);
    return out;
}

QByteArray toJson(const QJsonValue &value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

QByteArray toJson(const QJsonObject &object)
{
    // The explicit QJsonValue selects the overload above; passing the object itself would call
    // this function again without end.
    return toJson(QJsonValue(object));
}

QByteArray toJson(const QJsonArray &array)
{
    // Wrapped for the same reason as the object.
    return toJson(QJsonValue(array));
}

} // namespace NuvJson
