/*
 * Turns the byte stream of one connection into request records, one per successful call of parse.
 * The path is request line, header lines, the decision about the body, the body itself and then
 * WebBodyParser; m_lineStart and m_headersDone remember how far it got when the bytes run out. The
 * helpers that refuse input leave their reason in m_failure, and broken turns it into the error
 * result. After a request or a broken result the caller collects the record with takeRecord.
 */
#include "httprequestparser.h"

#include "webbodyparser.h"

#include <QUrl>

namespace {

// The characters HTTP allows in a token. Space, colon and the other separators are not among them,
// which is what lets a method or a header name end without doubt.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

// Empty text is no token; parseHeaderLine relies on this to refuse a line without a colon.
bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible ASCII only: targets carry anything else percent-encoded.
bool isVisibleAscii(const QByteArray &text)
{
    for (char c : text) {
        // Bytes from 0x80 up are refused whether char is signed or not: they are negative in one
        // case and above 0x7f in the other.
        if (c <= 0x20 || c >= 0x7f)
            return false;
    }
    return true;
}

bool hasControlChars(const QByteArray &text)
{
    for (char c : text) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and would count as
        // control characters.
        const uchar u = uchar(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

QByteArray withoutCr(const QByteArray &line)
{
    // Takes off a single CR, so lines that end in a bare LF are read as well.
    return line.endsWith('\r') ? line.left(line.size() - 1) : line;
}

// Whether a comma-separated header such as Connection names the token (case-insensitive).
bool hasToken(const QString &value, const QString &token)
{
    const QStringList parts = value.split(QLatin1Char(','));
    for (const QString &part : parts) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool HttpRequestParser::inRequest(const QByteArray &buffer, int offset) const
{
    // A line start above 0 means the request line has been read, even if no header has arrived
    // yet.
    if (m_headersDone || m_lineStart > 0)
        return true;
    for (int i = offset; i < buffer.size(); ++i) {
        if (buffer.at(i) != '\r' && buffer.at(i) != '\n')
            return true;
    }
    return false;
}

// Leaves an empty record behind, so a second call returns nothing of the request. It has to come
// before the next parse, which starts a new record.
WebRequestRecord HttpRequestParser::takeRecord()
{
    WebRequestRecord record = m_record;
    m_record = WebRequestRecord();
    return record;
}

// Keeps what the record has gathered so far, so that a refused request can still be logged with
// its method or path. The position is reset, and keep-alive is switched off because the start of a
// next request can no longer be found.
HttpRequestParser::EnResult HttpRequestParser::broken(int status, const QString &reason)
{
    m_record.bad = true;
    m_record.badReason = reason;
    m_errorStatus = status;
    m_keepAlive = false;
    m_headersDone = false;
    m_lineStart = 0;
    return EnBroken;
}

// While headers are incomplete, offset moves past leading blank lines only. It then jumps over the
// whole header, and later over the body, so the unread bytes must still be in the buffer at the
// next call.
HttpRequestParser::EnResult HttpRequestParser::parse(const QByteArray &buffer, int &offset)
{
    if (!m_headersDone) {
        // 0 can stand for "no request line yet" because a line that was read sets it to at least
        // 1.
        if (m_lineStart == 0) {
            // Blank lines before a request line are allowed (some clients send one after a body).
            while (offset < buffer.size()
                   && (buffer.at(offset) == '\r' || buffer.at(offset) == '\n'))
                ++offset;
            if (offset == buffer.size())
                return EnNeedMore;

            // Cleared here and not at the end of the last request, whose record and status the
            // caller may still have to fetch. A 413 left from before goes back to 400.
            m_record = WebRequestRecord();
            m_errorStatus = 400;
            m_headerCount = 0;
            m_failure.clear();

            const int available = buffer.size() - offset;
            const int newline = buffer.indexOf('\n', offset);
            const int lineEnd = newline < 0 ? -1 : newline - offset;
            // The limit must also hold while no newline has come, or a sender could fill the
            // buffer with one endless line.
            if (lineEnd > MaxRequestLineBytes || (lineEnd < 0 && available > MaxRequestLineBytes))
                return broken(400, QStringLiteral("request line too long"));
            if (lineEnd < 0) {
                // Fail early on bytes that cannot start a request (a TLS hello, binary noise).
                const int space = buffer.indexOf(' ', offset);
                // Checks the bytes up to the first space, or all of them if there is none: "GE"
                // may still become GET and waits, while a leading space or a control byte fails at
                // once.
                if (!isToken(buffer.mid(offset, space < 0 ? available : space - offset)))
                    return broken(400, QStringLiteral("malformed request line"));
                return EnNeedMore;
            }
            if (!parseRequestLine(withoutCr(buffer.mid(offset, lineEnd))))
                return broken(400, m_failure);
            m_lineStart = lineEnd + 1;
        }

        // Each header line is read once, as it completes.
        int headerEnd = -1;
        // For "GET / HTTP/1.1", "Host: a" and an empty line, all with CR LF, the line start moves
        // from 16 to 25 to 27, and 27 becomes the header's end.
        while (headerEnd < 0) {
            const int newline = buffer.indexOf('\n', offset + m_lineStart);
            const int next = newline < 0 ? -1 : newline - offset;
            // The size is counted from the request line on, so that line uses up part of the
            // header limit.
            if (next < 0 || next >= MaxHeaderBytes) {
                if (buffer.size() - offset > MaxHeaderBytes || next >= MaxHeaderBytes)
                    return broken(400, QStringLiteral("request header too large"));
                return EnNeedMore;
            }
            const QByteArray line = withoutCr(buffer.mid(offset + m_lineStart, next - m_lineStart));
            m_lineStart = next + 1;
            if (line.isEmpty())
                headerEnd = m_lineStart;
            else if (!parseHeaderLine(line))
                return broken(400, m_failure);
        }
        // The line start was counted from the old offset and has to go back to 0 together with
        // this move.
        offset += headerEnd;
        m_lineStart = 0;
        if (!decideBody())
            return broken(m_errorStatus, m_failure);
        m_headersDone = true;
    }

    // With headers done and the body incomplete, the next call comes straight back here. The
    // length is at most MaxBodyBytes, so the casts to int below lose nothing.
    if (buffer.size() - offset < m_bodyLength)
        return EnNeedMore;
    m_record.body = buffer.mid(offset, int(m_bodyLength));
    m_record.bodyLength = m_bodyLength;
    offset += int(m_bodyLength);
    // The next call starts a new request at offset, where pipelined bytes may already wait.
    // keepAlive and isHead still describe the finished one.
    m_headersDone = false;
    WebBodyParser::parseBody(m_record);
    return EnRequest;
}

bool HttpRequestParser::parseRequestLine(const QByteArray &line)
{
    const QList<QByteArray> parts = line.split(' ');
    // Exactly one space between the parts: a doubled space yields an empty fourth part and is
    // refused.
    if (parts.size() != 3) {
        m_failure = QStringLiteral("malformed request line");
        return false;
    }
    const QByteArray &method = parts.at(0);
    const QByteArray &target = parts.at(1);
    const QByteArray &version = parts.at(2);
    if (!isToken(method)) {
        m_failure = QStringLiteral("malformed request method");
        return false;
    }
    m_record.method = QString::fromLatin1(method);
    // Accepts HTTP/1.0 to HTTP/1.9; all but 1.0 are treated like 1.1.
    if (version.size() != 8 || !version.startsWith("HTTP/1.") || version.at(7) < '0'
        || version.at(7) > '9') {
        m_failure = QStringLiteral("unsupported HTTP version");
        return false;
    }
    m_http10 = version == "HTTP/1.0";
    m_isHead = method == "HEAD";

    if (!isVisibleAscii(target)) {
        m_failure = QStringLiteral("malformed request target");
        return false;
    }
    QByteArray pathAndQuery = target;
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
        if (!url.isValid()) {
            m_failure = QStringLiteral("malformed request target");
            return false;
        }
        pathAndQuery = url.path(QUrl::FullyEncoded).toLatin1();
        if (pathAndQuery.isEmpty())
            pathAndQuery = "/";
        if (url.hasQuery())
            pathAndQuery += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    } else if (!target.startsWith('/') && !(target == "*" && method == "OPTIONS")) {
        m_failure = QStringLiteral("malformed request target");
        return false;
    }
    const int hash = pathAndQuery.indexOf('#');
    if (hash >= 0)
        pathAndQuery.truncate(hash);
    const int question = pathAndQuery.indexOf('?');
    const QByteArray path = question < 0 ? pathAndQuery : pathAndQuery.left(question);
    // Decoded after the split at "?", so an encoded %3F stays part of the path and does not start
    // a query.
    m_record.path = QString::fromUtf8(QByteArray::fromPercentEncoding(path));
    if (question >= 0)
        m_record.query.setQuery(QString::fromLatin1(pathAndQuery.mid(question + 1)));
    m_record.action = m_record.query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded);
    return true;
}

bool HttpRequestParser::parseHeaderLine(const QByteArray &line)
{
    if (++m_headerCount > MaxHeaderCount) {
        m_failure = QStringLiteral("too many request headers");
        return false;
    }
    if (line.startsWith(' ') || line.startsWith('\t')) {
        m_failure = QStringLiteral("folded header line");
        return false;
    }
    const int colon = line.indexOf(':');
    // A missing colon gives an empty name, which isToken refuses; so does it a space before the
    // colon.
    const QByteArray name = colon < 0 ? QByteArray() : line.left(colon);
    if (!isToken(name)) {
        m_failure = QStringLiteral("malformed header line");
        return false;
    }
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (hasControlChars(value)) {
        m_failure = QStringLiteral("malformed header value");
        return false;
    }
    // Lower case, because header names ignore case and decideBody looks them up in this form.
    const QString key = QString::fromLatin1(name).toLower();
    const QString text = QString::fromUtf8(value);
    auto it = m_record.headers.find(key);
    if (it == m_record.headers.end())
        m_record.headers.insert(key, text);
    else
        it.value() += QStringLiteral(", ") + text;
    return true;
}

// Runs once the headers are complete. It sets the connection flags and the body length, or returns
// false with the reason in m_failure and the status in m_errorStatus.
bool HttpRequestParser::decideBody()
{
    const QString connection = m_record.headers.value(QStringLiteral("connection"));
    // HTTP/1.0 closes unless keep-alive is asked for; later versions stay open unless close is.
    m_keepAlive = m_http10 ? hasToken(connection, QStringLiteral("keep-alive"))
                           : !hasToken(connection, QStringLiteral("close"));
    m_expectContinue = hasToken(m_record.headers.value(QStringLiteral("expect")),
                                QStringLiteral("100-continue"));
    m_bodyLength = 0;

    // The parser can find the end of a body by its length alone; going on would read the body's
    // bytes as the next request.
    if (m_record.headers.contains(QStringLiteral("transfer-encoding"))) {
        m_failure = QStringLiteral("Transfer-Encoding bodies are not accepted; send Content-Length");
        return false;
    }
    const auto it = m_record.headers.constFind(QStringLiteral("content-length"));
    if (it == m_record.headers.constEnd())
        return true;

    // Repeated headers were joined with ", ": every copy must name the same length.
    qint64 length = -1;
    const QStringList copies = it.value().split(QLatin1Char(','));
    for (const QString &copy : copies) {
        const QString digits = copy.trimmed();
        // An empty part, as in "5,", and a sign, as in "+5", are refused; toLongLong alone would
        // accept the sign.
        bool allDigits = !digits.isEmpty();
        for (const QChar c : digits)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!allDigits) {
            m_failure = QStringLiteral("malformed Content-Length");
            return false;
        }
        // More digits than any allowed body has: too large, without overflowing on the way.
        int firstDigit = 0;
        // Stops before the last digit, so "000" still counts as one digit and means 0.
        while (firstDigit < digits.size() - 1 && digits.at(firstDigit) == QLatin1Char('0'))
            ++firstDigit;
        // Twelve digits fit easily into qint64. Longer numbers all become the limit plus one and
        // end in the 413 below.
        const qint64 value = digits.size() - firstDigit > 12 ? MaxBodyBytes + 1 : digits.toLongLong();
        if (length >= 0 && value != length) {
            m_failure = QStringLiteral("conflicting Content-Length headers");
            return false;
        }
        length = value;
    }
    if (length > MaxBodyBytes) {
        m_errorStatus = 413;
        m_failure = QStringLiteral("request body too large");
        return false;
    }
    m_bodyLength = length;
    return true;
}
