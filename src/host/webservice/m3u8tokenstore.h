#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class LocalWebService;
struct WebRequestRecord;

// The tokens of protected HLS playlists, as the token route grants them: each is bound to one
// playlist, named by its canonical path, and to the public key of the request that asked for it.
// A protected playlist (one whose key is in the key folder) is served only to a request that
// carries a token and auth granted for it, and its key only encrypted to the bound public key.
// Tokens and keys are never logged.
class M3u8TokenStore : public QObject
{
    Q_OBJECT

public:
    struct Grant
    {
        QString token;
        QString auth;
        QString playlist;       // canonical path
        QByteArray publicKey;   // PEM text
    };

    // The store of a service, made on first use; it lives as long as the service.
    static M3u8TokenStore &of(LocalWebService &service);

    // The headers a request carries its token and auth in (lower case, as requests are recorded).
    static QString tokenHeader();   // "x-m3u8-token"
    static QString authHeader();    // "x-m3u8-auth"
    // How many grants are kept; older ones are forgotten.
    static constexpr int kMaxGrants = 1024;

    // The media route's folder under pathPrefix, and where the keys of its protected playlists
    // are: the key of <folder>/<path>.m3u8 is the 16 bytes of <keyFolder>/<path>.key.
    void setMediaFolder(const QString &pathPrefix, const QString &folder, const QString &keyFolder);

    // A playlist address as a client names it ("media/./x.m3u8", "/media//x.m3u8?x=1", ...) in
    // canonical form: a decoded path from the root, without query or fragment, dot segments
    // resolved, repeated slashes folded; within the media folder, links resolved to the file they
    // name. Empty when it leaves the root.
    QString canonicalPlaylist(const QString &address) const;
    // The file of a canonical path within the media folder; empty outside it or when missing.
    QString mediaFileOf(const QString &playlist) const;
    // The key of a canonical playlist; empty when it has none, so it is not protected.
    QByteArray keyOf(const QString &playlist) const;

    Grant grant(const QString &playlist, const QByteArray &publicKey);
    // The grant the request's token and auth name, when they match one.
    std::optional<Grant> grantOf(const WebRequestRecord &request) const;

private:
    explicit M3u8TokenStore(QObject *parent);

    QHash<QString, Grant> m_grants;
    QStringList m_order;
    QString m_pathPrefix;
    QString m_folder;
    QString m_keyFolder;
};
