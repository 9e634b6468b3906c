#pragma once

#include "NuvCommonEngine/clusterid.h"
#include "NuvCommonEngine/clusterinfo.h"
#include "NuvCommonEngine/userinfo.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSharedPointer>

#include <functional>
#include <map>
#include <vector>

namespace NuvEngine {

class FetchGate;

// Members and users as the client's contacts engine knows them, held in memory.
// Queries answer at once from what the engine holds; what it has to fetch arrives later from the
// event loop through the signals, never inside the query. GUI thread only.
class ContactsEngine : public QObject
{
    Q_OBJECT
public:
    using NicknameMap = std::map<quint64, QString>;
    using MemberMap = std::map<quint64, ClusterMemberInfoPtr>;
    // Called once, after the signal, with the nicknames a fetch delivered.
    using NicknamesCallback = std::function<void(const NicknameMap &)>;

    // One call of getClusterMemberNicknames as the engine received it, flags included.
    struct NicknameCall
    {
        ClusterID id;
        std::vector<quint64> uids;
        bool lessonScope = false;
        bool fetchMissing = false;
        bool flag3 = false;
        bool flag4 = false;
        bool flag5 = false;
    };

    static ContactsEngine *instance();
    static void registerMetaTypes();

    // --- Queries the module calls ---

    // Role "user record": null when the engine has no record now. A record the engine can get
    // arrives later and is announced by updateUserInfo, whatever the flag: every caller passes
    // false and relies on that signal for the names it could not show yet.
    QSharedPointer<UserInfo> getUserInfo(quint64 uid, bool fetch = false);
    // Role "cluster record": null when the engine has none. With fetch, a cluster the engine can
    // get arrives later and is announced by signalAddCluster.
    QSharedPointer<ClusterInfo> getClusterInfo(const NuvEngine::ClusterID &id, bool fetch = false);
    // Role "cluster list": every cluster held, in id order.
    std::vector<QSharedPointer<ClusterInfo>> getClusterList() const;

    // Role "member nicknames": the nicknames of the given members known now. The others are
    // fetched; those that arrive are announced by updateClusterMemberNicknames (and the callback,
    // when given). The fetch flag (fetchMissing, false for class-group courses of class type 1,
    // 7 and 8) only says where the client would look: the nicknames of a class group come in
    // with the group, the others by an explicit fetch. Both arrive the same way here, so missing
    // names are fetched whatever the flags; each call is recorded (nicknameCalls) so that a test
    // sees the flags a caller passed.
    NicknameMap getClusterMemberNicknames(const NuvEngine::ClusterID &id,
                                          const std::vector<quint64> &uids,
                                          NicknamesCallback callback = {}, bool lessonScope = false,
                                          bool fetchMissing = false, bool flag3 = false,
                                          bool flag4 = false, bool flag5 = false);
    // Role "member lookup": the member records of the given users that the cluster holds now.
    // Missing nicknames are fetched as for getClusterMemberNicknames (the flags have no effect);
    // for a user who is not a member, a user record the engine can get arrives by updateUserInfo.
    MemberMap getClusterMembers(const NuvEngine::ClusterID &id, const std::vector<quint64> &uids,
                                bool fetchMissing = false, bool lessonScope = false);

    // Role "is teacher of a cluster": the user is a member still in the cluster whose lesson
    // identity is teacher (3) or assistant (4).
    bool isClusterTeacher(quint64 uid, const NuvEngine::ClusterID &id) const;
    // Role "excluded from teacher candidates": a member for whom this is true is not offered as a
    // lesson's teacher.
    bool isExcludedTeacherCandidate(quint64 uid) const;
    // Role "per-cluster yes/no query" that picks the chat activation mode after creating a course:
    // whether the cluster already has a chat session.
    bool hasClusterSession(const NuvEngine::ClusterID &id, bool fetch = false) const;

    // --- Filling (host and tests) ---

    // Held now; replaces a record of the same uid.
    void addUser(const QSharedPointer<UserInfo> &user);
    // Known only to a fetch: the first lookup of the user starts it.
    void addUserLater(const QSharedPointer<UserInfo> &user);
    // Held now; emits signalAddCluster at once.
    void addCluster(const QSharedPointer<ClusterInfo> &cluster);
    // The engine learns the cluster later: it is stored and announced from the event loop (through
    // the fetch gate). Also what getClusterInfo with fetch finds.
    void addClusterLater(const QSharedPointer<ClusterInfo> &cluster);
    void removeCluster(const NuvEngine::ClusterID &id);
    // Adds or replaces a member of a held cluster; false when the cluster is not held.
    bool addMember(const NuvEngine::ClusterID &id, const ClusterMemberInfoPtr &member);
    // The member's nickname known now (the member is added when missing).
    bool setMemberNickname(const NuvEngine::ClusterID &id, quint64 uid, const QString &nickname);
    // The member's nickname is not known now: the nickname query answers without it, and a fetch
    // delivers it later through updateClusterMemberNicknames.
    bool setMemberNicknameLater(const NuvEngine::ClusterID &id, quint64 uid, const QString &nickname);
    void setExcludedTeacherCandidate(quint64 uid, bool excluded);
    void setClusterSession(const NuvEngine::ClusterID &id, bool hasSession);

    // Holds back and releases the engine's deliveries.
    FetchGate *fetchGate() const { return m_gate; }
    // The calls of getClusterMemberNicknames since the last reset, oldest first.
    const std::vector<NicknameCall> &nicknameCalls() const { return m_nicknameCalls; }
    // Empties the engine, forgets the recorded calls and drops waiting deliveries.
    void reset();

signals:
    void updateClusterMemberNicknames(const NuvEngine::ClusterID &id, const std::vector<quint64> &members);
    void signalAddCluster(const std::vector<NuvEngine::ClusterID> &ids);
    void updateUserInfo(const std::vector<quint64> &uids);

private:
    explicit ContactsEngine(QObject *parent = nullptr);
    void fetchNicknames(const ClusterID &id, const std::vector<quint64> &uids,
                        const NicknamesCallback &callback);
    // Starts the fetch of a user record the engine can get (none while one is on its way).
    void fetchUser(quint64 uid);
    void storeCluster(const QSharedPointer<ClusterInfo> &cluster);
    // The member record of a held cluster, made when missing; null when the cluster is not held.
    ClusterMemberInfoPtr memberOrNew(const ClusterID &id, quint64 uid);

    FetchGate *m_gate = nullptr;
    QHash<quint64, QSharedPointer<UserInfo>> m_users;
    QHash<quint64, QSharedPointer<UserInfo>> m_laterUsers;
    std::map<ClusterID, QSharedPointer<ClusterInfo>> m_clusters;
    QHash<ClusterID, QSharedPointer<ClusterInfo>> m_laterClusters;
    // Nicknames a fetch delivers, by cluster and member.
    QHash<ClusterID, QHash<quint64, QString>> m_laterNicknames;
    // Members whose nickname fetch is on its way, so that a repeated query does not queue another.
    QHash<ClusterID, QSet<quint64>> m_nicknamesInFlight;
    QSet<quint64> m_usersInFlight;
    QSet<ClusterID> m_clustersInFlight;
    QSet<quint64> m_excludedTeacherCandidates;
    QSet<ClusterID> m_clusterSessions;
    std::vector<NicknameCall> m_nicknameCalls;
};

} // namespace NuvEngine
