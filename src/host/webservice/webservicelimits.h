#pragma once

#include <QtGlobal>

// What the local web service allows its clients and keeps of them. Timeouts and caps close or
// refuse a connection so that idle, slow or greedy clients cannot hold the service; the record
// limits keep a long-running host's memory bounded. A changed value applies to connections
// accepted afterwards and to records taken afterwards.
struct WebServiceLimits
{
    int recordCount = 1000;                      // the latest requests kept for requests()
    // Of each record kept: its body, fields and files together, as held in memory (a character
    // of text is two bytes). A longer one keeps the start of each. A body of 4 MiB and what was
    // read from it fit.
    qint64 recordBodyBytes = 8 * 1024 * 1024;
    // Of all records kept together (with their headers and paths): the oldest go first.
    qint64 recordTotalBytes = 64 * 1024 * 1024;
    int idleTimeoutMs = 60 * 1000;               // no request under way and nothing moves: closed
    int headerTimeoutMs = 10 * 1000;             // first byte to end of headers: else 408
    int bodyTimeoutMs = 60 * 1000;               // end of headers to end of body: else 408
    int connectionCount = 512;                   // open at once; more wait to be accepted
    qint64 bufferBytes = 256 * 1024 * 1024;      // unread input of all connections: else 503

    // For a host that runs for long and reads few records back: it keeps the latest few only.
    static WebServiceLimits longRunning()
    {
        WebServiceLimits limits;
        limits.recordCount = 200;
        limits.recordBodyBytes = 128 * 1024;
        limits.recordTotalBytes = 8 * 1024 * 1024;
        return limits;
    }
};
