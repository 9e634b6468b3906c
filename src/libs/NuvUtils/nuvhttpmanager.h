#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class CommonPostParamPod;
class QObject;
class ResponsePod;

// Posts to the web API for the module's requests. Every post calls its callback exactly once with
// the reply, whatever the outcome (see NuvNetworkResult for the error values), on the thread of the
// post's guard (CommonPostParamPod::m_context, an object of the GUI thread for every caller), and
// not at all once the guard has died. Without a guard the callback runs on the GUI thread.
class NuvHttpManager
{
public:
    using ResponseCallback = std::function<void(QSharedPointer<ResponsePod>)>;
    // Bytes so far and {"upload": bool, "bytesTotal": qlonglong}; runs where the callback runs.
    using ProgressCallback = std::function<void(qulonglong, QVariantMap)>;

    // A form post (url-encoded) of params to the web API base joined with path. Answers the
    // request object, owned by the HTTP layer, which lives until the reply has been handed on.
    static QPointer<QObject> noSetHeaderCommonPost(const QVariantMap &params,
                                                   ResponseCallback callback, const QString &path,
                                                   QSharedPointer<CommonPostParamPod> postParam,
                                                   ProgressCallback progress = ProgressCallback());

    // A form post to "/api/velunar.api.php?action=<action>": the requests named after an
    // operation (requestXxx posts action "xxx") are one call of this.
    static QPointer<QObject> postApiAction(const QString &action, const QVariantMap &fields,
                                           ResponseCallback callback,
                                           QSharedPointer<CommonPostParamPod> postParam);

    // The client's tracking context as compact JSON text (the "statistics" field of posts).
    static QString getTrackJson();
    // The base address of the dynamic service (class files).
    static QString getDynamicCdn();
    // An address made absolute against base: absolute addresses stay as they are, "//host/..."
    // takes the scheme of base, any other address is joined to base with one "/".
    static QString formatStaticUrl(const QString &url, const QString &base);

private:
    NuvHttpManager() = delete;
};
