/*
 * Fills a request record from its body, choosing the reader by the content type. parseBody() has
 * parseHeaderValue() split the type from its parameters, and parseMultipart() uses the same
 * function for the disposition of each part. Errors are not returned to the caller but left in the
 * record as bad and badReason. Bodies of other types stay as raw bytes, without any complaint.
 */
#include "webbodyparser.h"

#include "webrequestrecord.h"

#include <QJsonParseError>

namespace WebBodyParser {

namespace {

void markBad(WebRequestRecord &record, const QString &reason)
{
    record.bad = true;
    record.badReason = reason;
}

// One part's headers, "Name: value" lines split by CRLF; names in lower case.
QMap<QByteArray, QByteArray> partHeaders(const QByteArray &block)
{
    QMap<QByteArray, QByteArray> headers;
    const QList<QByteArray> lines = block.split('\n');
    for (QByteArray line : lines) {
        // Trimming also takes off the "\r" that splitting at "\n" leaves behind. A line without a
        // name before its colon is skipped, and a repeated header keeps its last value.
        line = line.trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

// At the top of each round pos stands on the "--" of a delimiter. For the boundary "X" and the
// body "--X\r\nContent-Disposition: form-data; name=a\r\n\r\n1\r\n--X--", the headers start at 5
// and the content at 47; the next delimiter's CRLF is at 48, so pos becomes 50, then 53, where
// "--" ends the loop with a = "1". Parts read before an error stay in the record.
bool parseMultipart(WebRequestRecord &record, const QByteArray &boundary)
{
    // 70 characters is the longest boundary MIME allows.
    if (boundary.isEmpty() || boundary.size() > 70) {
        markBad(record, QStringLiteral("multipart body without a valid boundary"));
        return false;
    }
    const QByteArray &body = record.body;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;

    int pos = 0;
    if (!body.startsWith(delimiter)) {
        pos = body.indexOf(nextDelimiter); // a preamble before the first part
        if (pos < 0) {
            markBad(record, QStringLiteral("multipart body without its boundary"));
            return false;
        }
        // Steps over the CRLF, so that pos is on the delimiter itself, as in a body without a
        // preamble.
        pos += 2;
    }
    for (;;) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return true; // closing delimiter; an epilogue after it is ignored
        while (pos < body.size() && (body.at(pos) == ' ' || body.at(pos) == '\t'))
            ++pos;
        // Only blanks may stand between the delimiter and its line end. Running out of body counts
        // as truncated, other text, as in "--Xy" for the boundary "X", as malformed.
        if (body.mid(pos, 2) != "\r\n") {
            markBad(record, pos >= body.size() ? QStringLiteral("truncated multipart body")
                                               : QStringLiteral("malformed multipart boundary line"));
            return false;
        }
        pos += 2;

        QByteArray headerBlock;
        int contentStart = pos;
        // A part without headers has its blank line right here. The search for "\r\n\r\n" would
        // miss it and take a later blank line for the end of the headers.
        if (body.mid(pos, 2) == "\r\n") {
            contentStart = pos + 2;
        } else {
            const int headerEnd = body.indexOf("\r\n\r\n", pos);
            if (headerEnd < 0) {
                markBad(record, QStringLiteral("truncated multipart body"));
                return false;
            }
            headerBlock = body.mid(pos, headerEnd - pos);
            contentStart = headerEnd + 4;
        }
        // The CRLF before a delimiter belongs to the delimiter, not to the content, so an upload
        // without a final newline keeps its exact bytes.
        const int contentEnd = body.indexOf(nextDelimiter, contentStart);
        if (contentEnd < 0) {
            markBad(record, QStringLiteral("truncated multipart body"));
            return false;
        }

        const QMap<QByteArray, QByteArray> headers = partHeaders(headerBlock);
        QMap<QByteArray, QByteArray> params;
        const QByteArray disposition =
            parseHeaderValue(headers.value("content-disposition"), &params);
        if (disposition != "form-data" || !params.contains("name")) {
            markBad(record, QStringLiteral("multipart part without a form-data name"));
            return false;
        }
        const QString name = QString::fromUtf8(params.value("name"));
        const QByteArray content = body.mid(contentStart, contentEnd - contentStart);
        // The parameter alone makes a part a file, even with an empty name. Other parts become
        // fields, where a later repeat of a name replaces the earlier value.
        if (params.contains("filename")) {
            WebUploadedFile file;
            file.fieldName = name;
            file.fileName = QString::fromUtf8(params.value("filename"));
            file.contentType = QString::fromUtf8(headers.value("content-type"));
            file.data = content;
            file.size = content.size();
            record.files.append(file);
        } else {
            record.fields.insert(name, QString::fromUtf8(content));
        }
        pos = contentEnd + 2;
    }
}

} // namespace

// Only the main value and the names are lower-cased; parameter values keep their case, which a
// multipart boundary depends on. params may be null when just the main value is wanted. It is not
// cleared first.
QByteArray parseHeaderValue(const QByteArray &value, QMap<QByteArray, QByteArray> *params)
{
    const int semicolon = value.indexOf(';');
    const QByteArray main = value.left(semicolon < 0 ? value.size() : semicolon).trimmed().toLower();
    if (!params || semicolon < 0)
        return main;

    const int n = value.size();
    int i = semicolon + 1;
    while (i < n) {
        while (i < n && (value.at(i) == ' ' || value.at(i) == '\t' || value.at(i) == ';'))
            ++i;
        const int keyStart = i;
        while (i < n && value.at(i) != '=' && value.at(i) != ';')
            ++i;
        const QByteArray key = value.mid(keyStart, i - keyStart).trimmed().toLower();
        QByteArray text;
        if (i < n && value.at(i) == '=') {
            ++i;
            while (i < n && (value.at(i) == ' ' || value.at(i) == '\t'))
                ++i;
            if (i < n && value.at(i) == '"') {
                ++i;
                while (i < n && value.at(i) != '"') {
                    // A backslash makes the next character plain text, so "a\"b" in quotes yields
                    // a"b; one at the very end stands for itself.
                    if (value.at(i) == '\\' && i + 1 < n)
                        ++i;
                    text += value.at(i);
                    ++i;
                }
                // Without a closing quote this moves i past n, which the i < n tests of the loops
                // allow for.
                ++i; // the closing quote
                while (i < n && value.at(i) != ';')
                    ++i;
            } else {
                const int textStart = i;
                while (i < n && value.at(i) != ';')
                    ++i;
                text = value.mid(textStart, i - textStart).trimmed();
            }
        }
        // The first of several equal names wins, here unlike in parseForm(). A name without "=" is
        // kept with an empty value.
        if (!key.isEmpty() && !params->contains(key))
            params->insert(key, text);
    }
    return main;
}

QMap<QString, QString> parseForm(const QByteArray &body)
{
    QMap<QString, QString> fields;
    const QList<QByteArray> pairs = body.split('&');
    for (const QByteArray &pair : pairs) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" splits, so "a=1=2" gives a = "1=2"; a pair without one is a name with
        // an empty value.
        const int equals = pair.indexOf('=');
        QByteArray key = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Has to come before the percent decoding: "x%2By+z" becomes "x+y z", while the other
        // order would turn the encoded plus into a space as well.
        key.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

void parseBody(WebRequestRecord &record)
{
    QMap<QByteArray, QByteArray> params;
    const QByteArray type =
        parseHeaderValue(record.headers.value(QStringLiteral("content-type")).toUtf8(), &params);

    // An empty JSON body is accepted and leaves the document null; only text that does not parse
    // marks the record bad.
    if (type == "application/x-www-form-urlencoded") {
        record.fields = parseForm(record.body);
    } else if (type == "multipart/form-data") {
        parseMultipart(record, params.value("boundary"));
    } else if ((type == "application/json" || type.endsWith("+json"))
               && !record.body.trimmed().isEmpty()) {
        QJsonParseError error;
        record.json = QJsonDocument::fromJson(record.body, &error);
        if (error.error != QJsonParseError::NoError)
            markBad(record, QStringLiteral("malformed JSON body: ") + error.errorString());
    }
    // An action the record already has wins over one in the body, and only form and multipart
    // fields are looked at, not JSON.
    if (record.action.isEmpty())
        record.action = record.fields.value(QStringLiteral("action"));
}

} // namespace WebBodyParser
