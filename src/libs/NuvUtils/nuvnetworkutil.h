#pragma once

#include "nuvnetworktask.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class UploadByteArrayParam;

// Makes the POST tasks of the HTTP layer. Field values are sent as text: numbers in decimal (64-bit
// ids exactly), booleans as "true"/"false", lists and maps as compact JSON.
class NuvNetworkUtil
{
public:
    static NuvNetworkUtil *instance();

    // application/x-www-form-urlencoded body of the fields.
    std::shared_ptr<NuvNetworkPostUrlEncodeTask>
    getPostByUrlEncodeTask(const QUrl &url, const QMap<QString, QVariant> &fields) const;
    // application/json body: the fields as one JSON object (64-bit integers written exactly).
    std::shared_ptr<NuvNetworkPostJsonTask>
    getPostByJsonTask(const QUrl &url, const QMap<QString, QVariant> &fields) const;
    std::shared_ptr<NuvNetworkPostJsonTask> getPostByJsonTask(const QUrl &url,
                                                              const QJsonObject &body) const;
    // multipart/form-data body: every member of params as a text field, then the file part.
    std::shared_ptr<NuvNetworkUploadTask>
    getUploadTask(const QUrl &url, const QJsonObject &params,
                  const QSharedPointer<UploadByteArrayParam> &filePart) const;

    // How long a request may go without a byte moving before it fails with
    // QNetworkReply::TimeoutError; 30 seconds unless set (tests set a short one).
    static int timeoutMs();
    static void setTimeoutMs(int ms);
    // A reply longer than this, counted after Qt has undone its Content-Encoding, is cut off with
    // NuvNetworkResult::ReplyTooLargeError; 64 MiB unless set (0 or less restores that), far
    // above any reply of the web API.
    static qint64 maxReplyBytes();
    static void setMaxReplyBytes(qint64 bytes);

    static QByteArray urlEncodedForm(const QMap<QString, QVariant> &fields);
    static QString fieldText(const QVariant &value);

private:
    NuvNetworkUtil() = default;
};
