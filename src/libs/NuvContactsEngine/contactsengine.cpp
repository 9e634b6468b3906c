/*
 * Answers queries about users, clusters and members from records in memory, and delivers what is
 * not held yet through jobs posted to the gate. Data meant for later waits in the m_later
 * containers; a job moves it into the held records first and emits the signal after that. The
 * in-flight sets mark what already has a job waiting, so that a repeated query need not post
 * another. Jobs look their data up again when they run, because it may have been replaced or
 * removed since they were posted.
 */
#include "contactsengine.h"

#include "NuvCommonEngine/fetchgate.h"

#include <QCoreApplication>

namespace NuvEngine {

ContactsEngine *ContactsEngine::instance()
{
    // Never destroyed: pages may still ask while the application shuts down.
    static ContactsEngine *engine = new ContactsEngine;
    return engine;
}

void ContactsEngine::registerMetaTypes()
{
    // The names must match the type spellings in the signals, since queued connections look
    // argument types up by name.
    qRegisterMetaType<NuvEngine::ClusterID>("NuvEngine::ClusterID");
    qRegisterMetaType<std::vector<quint64>>("std::vector<quint64>");
    qRegisterMetaType<std::vector<NuvEngine::ClusterID>>("std::vector<NuvEngine::ClusterID>");
    qRegisterMetaType<QSharedPointer<NuvEngine::ClusterInfo>>("QSharedPointer<NuvEngine::ClusterInfo>");
    qRegisterMetaType<QSharedPointer<NuvEngine::UserInfo>>("QSharedPointer<NuvEngine::UserInfo>");
}

ContactsEngine::ContactsEngine(QObject *parent) : QObject(parent)
{
    registerMetaTypes();
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_gate = new FetchGate(this);
}

QSharedPointer<UserInfo> ContactsEngine::getUserInfo(quint64 uid, bool fetch)
{
    Q_UNUSED(fetch)
    const QSharedPointer<UserInfo> user = m_users.value(uid);
    // The fetch starts even when the flag is false. The caller still gets null, because the record
    // arrives with a later job.
    if (!user)
        fetchUser(uid);
    return user;
}

void ContactsEngine::fetchUser(quint64 uid)
{
    // Only a record put aside by addUserLater() can be fetched. For any other uid nothing is
    // posted and no signal follows.
    if (!m_laterUsers.contains(uid) || m_usersInFlight.contains(uid))
        return;
    m_usersInFlight.insert(uid);
    m_gate->post([this, uid] {
        m_usersInFlight.remove(uid);
        // take() gives null when addUser() has dropped the waiting record meanwhile; the job then
        // ends without a signal and leaves the newer record alone.
        const QSharedPointer<UserInfo> later = m_laterUsers.take(uid);
        if (!later)
            return;
        m_users.insert(uid, later);
        emit updateUserInfo(std::vector<quint64>{uid});
    });
}

QSharedPointer<ClusterInfo> ContactsEngine::getClusterInfo(const ClusterID &id, bool fetch)
{
    const auto it = m_clusters.find(id);
    if (it != m_clusters.end())
        return it->second;
    // addClusterLater() has already posted a delivery, so this may be a second job for the same
    // record. Whichever runs first takes it; the other finds null and stops.
    if (fetch && m_laterClusters.contains(id) && !m_clustersInFlight.contains(id)) {
        m_clustersInFlight.insert(id);
        m_gate->post([this, id] {
            m_clustersInFlight.remove(id);
            const QSharedPointer<ClusterInfo> later = m_laterClusters.take(id);
            if (!later)
                return;
            storeCluster(later);
            emit signalAddCluster(std::vector<ClusterID>{id});
        });
    }
    return {};
}

std::vector<QSharedPointer<ClusterInfo>> ContactsEngine::getClusterList() const
{
    std::vector<QSharedPointer<ClusterInfo>> list;
    list.reserve(m_clusters.size());
    for (const auto &entry : m_clusters)
        list.push_back(entry.second);
    return list;
}

ContactsEngine::NicknameMap ContactsEngine::getClusterMemberNicknames(
    const ClusterID &id, const std::vector<quint64> &uids, NicknamesCallback callback,
    bool lessonScope, bool fetchMissing, bool flag3, bool flag4, bool flag5)
{
    m_nicknameCalls.push_back({id, uids, lessonScope, fetchMissing, flag3, flag4, flag5});
    NicknameMap known;
    std::vector<quint64> missing;
    // Looked up without fetch: when the cluster is not held, each uid counts as missing, and
    // asking for nicknames does not bring the cluster in.
    const QSharedPointer<ClusterInfo> cluster = getClusterInfo(id);
    for (quint64 uid : uids) {
        const ClusterMemberInfoPtr member = cluster ? cluster->getMember(uid) : ClusterMemberInfoPtr();
        // An empty nickname counts as unknown. For uids {7, 8} where only 7 has a name, known gets
        // 7 and missing gets 8.
        if (member && !member->nickname().isEmpty())
            known[uid] = member->nickname();
        else
            missing.push_back(uid);
    }
    if (!missing.empty())
        fetchNicknames(id, missing, callback);
    return known;
}

ContactsEngine::MemberMap ContactsEngine::getClusterMembers(const ClusterID &id,
                                                            const std::vector<quint64> &uids,
                                                            bool fetchMissing, bool lessonScope)
{
    Q_UNUSED(fetchMissing)
    Q_UNUSED(lessonScope)
    MemberMap members;
    std::vector<quint64> missing;
    const QSharedPointer<ClusterInfo> cluster = getClusterInfo(id);
    for (quint64 uid : uids) {
        const ClusterMemberInfoPtr member = cluster ? cluster->getMember(uid) : ClusterMemberInfoPtr();
        if (member)
            members[uid] = member;
        else if (!m_users.contains(uid))
            fetchUser(uid);
        // A member with an empty nickname is returned and also listed as missing, so the caller
        // gets the record now and its name through the signal.
        if (!member || member->nickname().isEmpty())
            missing.push_back(uid);
    }
    if (!missing.empty())
        fetchNicknames(id, missing, {});
    return members;
}

void ContactsEngine::fetchNicknames(const ClusterID &id, const std::vector<quint64> &uids,
                                    const NicknamesCallback &callback)
{
    std::vector<quint64> toFetch;
    QSet<quint64> &inFlight = m_nicknamesInFlight[id];
    for (quint64 uid : uids) {
        // A caller with a callback gets its own delivery; others share the one on its way.
        if (!callback && inFlight.contains(uid))
            continue;
        // Marking inside the loop also drops duplicates when there is no callback: {7, 7} posts 7
        // once.
        inFlight.insert(uid);
        toFetch.push_back(uid);
    }
    if (toFetch.empty())
        return;
    m_gate->post([this, id, toFetch, callback] {
        QSet<quint64> &flying = m_nicknamesInFlight[id];
        QHash<quint64, QString> &later = m_laterNicknames[id];
        // Looked up again at delivery, because the cluster may have been removed or replaced since
        // the query.
        const QSharedPointer<ClusterInfo> cluster = getClusterInfo(id);
        std::vector<quint64> delivered;
        NicknameMap nicknames;
        for (quint64 uid : toFetch) {
            flying.remove(uid);
            const ClusterMemberInfoPtr member = cluster ? cluster->getMember(uid) : ClusterMemberInfoPtr();
            if (!member || !later.contains(uid))
                continue;
            // take() uses the waiting name up, so a uid listed twice is delivered once. The member
            // record is shared, so others holding the pointer see the new name too.
            member->setNickname(later.take(uid));
            delivered.push_back(uid);
            nicknames[uid] = member->nickname();
        }
        // Emptied entries go before the signal, and flying and later are not used after it: a slot
        // may call the engine and change these hashes, which can leave the references dangling.
        if (flying.isEmpty())
            m_nicknamesInFlight.remove(id);
        if (later.isEmpty())
            m_laterNicknames.remove(id);
        // When no name was delivered, neither the signal nor the callback follows.
        if (delivered.empty())
            return;
        emit updateClusterMemberNicknames(id, delivered);
        if (callback)
            callback(nicknames);
    });
}

bool ContactsEngine::isClusterTeacher(quint64 uid, const ClusterID &id) const
{
    const auto it = m_clusters.find(id);
    if (it == m_clusters.end())
        return false;
    const ClusterMemberInfoPtr member = it->second->getMember(uid);
    // The record of a member who has left can still carry a teacher identity, hence the isValid()
    // test.
    if (!member || !member->isValid())
        return false;
    return member->lessonIdentity() == ClusterMemberInfo::LessonIdentityTeacher
        || member->lessonIdentity() == ClusterMemberInfo::LessonIdentityAssistant;
}

bool ContactsEngine::isExcludedTeacherCandidate(quint64 uid) const
{
    return m_excludedTeacherCandidates.contains(uid);
}

bool ContactsEngine::hasClusterSession(const ClusterID &id, bool fetch) const
{
    Q_UNUSED(fetch)
    return m_clusterSessions.contains(id);
}

void ContactsEngine::addUser(const QSharedPointer<UserInfo> &user)
{
    if (!user)
        return;
    // Drops a waiting record of the same uid, so that a fetch already posted cannot put it over
    // this one.
    m_laterUsers.remove(user->uid());
    m_users.insert(user->uid(), user);
}

void ContactsEngine::addUserLater(const QSharedPointer<UserInfo> &user)
{
    if (user)
        m_laterUsers.insert(user->uid(), user);
}

void ContactsEngine::addCluster(const QSharedPointer<ClusterInfo> &cluster)
{
    if (!cluster)
        return;
    storeCluster(cluster);
    emit signalAddCluster(std::vector<ClusterID>{cluster->id()});
}

void ContactsEngine::addClusterLater(const QSharedPointer<ClusterInfo> &cluster)
{
    if (!cluster)
        return;
    const ClusterID id = cluster->id();
    m_laterClusters.insert(id, cluster);
    // The job carries the id, not the record. After two calls for one id, the first job delivers
    // the newer record and the second finds nothing.
    m_gate->post([this, id] {
        const QSharedPointer<ClusterInfo> later = m_laterClusters.take(id);
        if (!later)
            return;
        storeCluster(later);
        emit signalAddCluster(std::vector<ClusterID>{id});
    });
}

void ContactsEngine::removeCluster(const ClusterID &id)
{
    // Jobs already posted stay queued. Unless the cluster is added again, they find nothing to
    // deliver, clear their in-flight marks and end without a signal.
    m_clusters.erase(id);
    m_laterClusters.remove(id);
    m_laterNicknames.remove(id);
}

bool ContactsEngine::addMember(const ClusterID &id, const ClusterMemberInfoPtr &member)
{
    const auto it = m_clusters.find(id);
    if (it == m_clusters.end() || !member)
        return false;
    it->second->addMember(member);
    return true;
}

ClusterMemberInfoPtr ContactsEngine::memberOrNew(const ClusterID &id, quint64 uid)
{
    const auto it = m_clusters.find(id);
    if (it == m_clusters.end())
        return {};
    ClusterMemberInfoPtr member = it->second->getMember(uid);
    if (!member) {
        // The new member has no nickname and no identity, so naming an unknown uid through either
        // nickname setter adds it to the cluster.
        member = ClusterMemberInfoPtr::create(uid, QString());
        it->second->addMember(member);
    }
    return member;
}

bool ContactsEngine::setMemberNickname(const ClusterID &id, quint64 uid, const QString &nickname)
{
    const ClusterMemberInfoPtr member = memberOrNew(id, uid);
    if (!member)
        return false;
    member->setNickname(nickname);
    // Drops a waiting name so that a later fetch does not overwrite this one. contains() comes
    // first because operator[] would create an empty entry.
    if (m_laterNicknames.contains(id))
        m_laterNicknames[id].remove(uid);
    return true;
}

bool ContactsEngine::setMemberNicknameLater(const ClusterID &id, quint64 uid, const QString &nickname)
{
    const ClusterMemberInfoPtr member = memberOrNew(id, uid);
    if (!member)
        return false;
    // Blanked because the queries fetch only empty nicknames. With the old name left in place they
    // would return it and not ask for the waiting one.
    member->setNickname(QString());
    m_laterNicknames[id].insert(uid, nickname);
    return true;
}

void ContactsEngine::setExcludedTeacherCandidate(quint64 uid, bool excluded)
{
    if (excluded)
        m_excludedTeacherCandidates.insert(uid);
    else
        m_excludedTeacherCandidates.remove(uid);
}

void ContactsEngine::setClusterSession(const ClusterID &id, bool hasSession)
{
    if (hasSession)
        m_clusterSessions.insert(id);
    else
        m_clusterSessions.remove(id);
}

void ContactsEngine::reset()
{
    m_gate->cancel();
    m_gate->setHeld(false);
    m_users.clear();
    m_laterUsers.clear();
    m_clusters.clear();
    m_laterClusters.clear();
    m_laterNicknames.clear();
    // Cancelled jobs do not clear their in-flight marks. A user mark left here would keep
    // fetchUser() from posting for that uid again.
    m_nicknamesInFlight.clear();
    m_usersInFlight.clear();
    m_clustersInFlight.clear();
    m_excludedTeacherCandidates.clear();
    m_clusterSessions.clear();
    m_nicknameCalls.clear();
}

void ContactsEngine::storeCluster(const QSharedPointer<ClusterInfo> &cluster)
{
    // A delivery still queued for this id then finds nothing, so it cannot replace the cluster
    // stored here.
    m_laterClusters.remove(cluster->id());
    m_clusters[cluster->id()] = cluster;
}

} // namespace NuvEngine
