#pragma once

#include "webrequestrecord.h"

#include <QByteArray>

// Cuts HTTP/1.x requests out of the bytes of one connection, as they arrive: request line,
// headers, and a Content-Length body, which it then hands to WebBodyParser. It keeps its place
// between calls, so partial and pipelined input both work.
class HttpRequestParser
{
public:
    enum EnResult {
        EnNeedMore,   // nothing complete yet
        EnRequest,    // a request whose framing was sound (it may still be bad: see the record)
        EnBroken      // the framing is lost: answer errorStatus() and close the connection
    };

    static constexpr int MaxRequestLineBytes = 8 * 1024;
    static constexpr int MaxHeaderBytes = 64 * 1024;
    static constexpr int MaxHeaderCount = 100;
    static constexpr qint64 MaxBodyBytes = 32 * 1024 * 1024;

    // Reads buffer from offset on and moves offset past what it used. Between calls the caller
    // may drop the bytes before offset (and set it to 0): the parser keeps its place relative
    // to offset, so a long pipeline is read in one pass rather than moved for every request.
    EnResult parse(const QByteArray &buffer, int &offset);

    // The request of the last EnRequest or EnBroken.
    WebRequestRecord takeRecord();
    int errorStatus() const { return m_errorStatus; }
    bool keepAlive() const { return m_keepAlive; }
    bool isHead() const { return m_isHead; }
    // The headers are in, the body is not, and the client waits for "100 Continue" first.
    bool expectsContinue() const { return m_headersDone && m_expectContinue; }
    // Part of a request has arrived (more than blank lines between requests).
    bool inRequest(const QByteArray &buffer, int offset) const;
    // The headers of the request under way are in; its body is not.
    bool headersDone() const { return m_headersDone; }

private:
    EnResult broken(int status, const QString &reason);
    bool parseRequestLine(const QByteArray &line);
    bool parseHeaderLine(const QByteArray &line);
    bool decideBody();

    WebRequestRecord m_record;
    bool m_headersDone = false;
    int m_lineStart = 0;        // from offset, the header line not read yet; 0 before the request line
    qint64 m_bodyLength = 0;
    bool m_keepAlive = true;
    bool m_isHead = false;
    bool m_expectContinue = false;
    bool m_http10 = false;
    int m_errorStatus = 400;
    int m_headerCount = 0;
    QString m_failure;
};
