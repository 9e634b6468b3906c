#pragma once

#include "NuvCommonEngine/clusterid.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>

#include <vector>

namespace NuvEngine {
class FetchGate;
}

// Avatars of users and clusters. A query answers a picture at once (a default one while the real
// one is not known); an avatar fetched later is announced by userAvatarChanged. GUI thread only.
class AvatarManager : public QObject
{
    Q_OBJECT
public:
    static AvatarManager *instance();

    QPixmap getUserAvatar(quint64 uid);
    // The cluster's picture; an empty id (or an unknown cluster) gives the default cluster picture.
    // The flag (a square picture rather than a round one) is accepted; both are the same here.
    QPixmap getClusterAvatar(const NuvEngine::ClusterID &id, bool square = false) const;

    // --- Filling (host and tests) ---
    // Known now; emits userAvatarChanged at once.
    void setUserAvatar(quint64 uid, const QPixmap &avatar);
    // Found by the fetch that the first getUserAvatar of the user starts.
    void setUserAvatarLater(quint64 uid, const QPixmap &avatar);
    void setClusterAvatar(const NuvEngine::ClusterID &id, const QPixmap &avatar);
    static QPixmap defaultUserAvatar();
    static QPixmap defaultClusterAvatar();

    NuvEngine::FetchGate *fetchGate() const { return m_gate; }
    // How many times getUserAvatar was asked for the user since the last reset (for tests).
    int userAvatarQueries(quint64 uid) const { return m_userQueries.value(uid); }
    void reset();

signals:
    void userAvatarChanged(const std::vector<quint64> &uids);

private:
    explicit AvatarManager(QObject *parent = nullptr);

    NuvEngine::FetchGate *m_gate = nullptr;
    QHash<quint64, QPixmap> m_userAvatars;
    QHash<quint64, QPixmap> m_laterUserAvatars;
    QSet<quint64> m_inFlight;
    QHash<quint64, int> m_userQueries;
    QHash<NuvEngine::ClusterID, QPixmap> m_clusterAvatars;
};
