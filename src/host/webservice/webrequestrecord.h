#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QUrlQuery>

// One file part of a multipart/form-data body.
struct WebUploadedFile
{
    QString fieldName;
    QString fileName;
    QString contentType;
    QByteArray data;                    // held up to the service's record limit
    qint64 size = 0;                    // bytes of the part as it arrived
};

// What arrived at the local web service, as a test reads it back. Bad requests are recorded too,
// with whatever could be read of them before the fault. Handlers and requestReceived() see the
// whole request; of a request whose body, fields and files together are more than
// WebServiceLimits::recordBodyBytes (as held in memory) the kept record holds only the start of
// each within that one budget, and no json: bodyLength tells.
struct WebRequestRecord
{
    QString method;
    QString path;                       // percent-decoded, without the query
    QString action;                     // "action" of the query, else the form field "action"
    QUrlQuery query;
    QMap<QString, QString> headers;     // lower-case names; repeated headers joined with ", "
    QByteArray body;                    // held up to the service's record limit
    qint64 bodyLength = 0;              // bytes of the body as it arrived
    QMap<QString, QString> fields;      // url-encoded form fields and multipart text fields
    QJsonDocument json;                 // when the body was JSON
    QList<WebUploadedFile> files;       // multipart file parts
    bool bad = false;
    QString badReason;
    quint64 connectionId = 0;           // serial number of the TCP connection it came over
};

Q_DECLARE_METATYPE(WebRequestRecord)
