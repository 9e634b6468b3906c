#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

struct WebRequestRecord;

// Reads the body of a complete request into its record: url-encoded forms, JSON and
// multipart/form-data. A body that claims a type and does not keep to it marks the record bad.
namespace WebBodyParser {

void parseBody(WebRequestRecord &record);

// "a=1&b=x+y" -> {a: "1", b: "x y"}; a later repeat of a name replaces the earlier value.
QMap<QString, QString> parseForm(const QByteArray &body);

// "form-data; name=\"f\"; filename=\"a;b.txt\"" -> returns "form-data" (lower case), params get
// the parameters with lower-case names and unquoted values.
QByteArray parseHeaderValue(const QByteArray &value, QMap<QByteArray, QByteArray> *params);

} // namespace WebBodyParser
