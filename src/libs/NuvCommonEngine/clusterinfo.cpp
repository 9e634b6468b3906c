/*
 * Holds a cluster's members in a list searched linearly by user id. addMember turns away null
 * pointers and replaces an entry with the same id, so the loops here can dereference entries and
 * adding never duplicates a user.
 */
#include "clusterinfo.h"

#include <algorithm>

namespace NuvEngine {

ClusterInfo::ClusterInfo(const ClusterID &id, const QString &name, quint64 ownerUid)
    : m_id(id), m_name(name), m_ownerUid(ownerUid)
{
}

QVector<ClusterMemberInfoPtr> ClusterInfo::vaildMmembers() const
{
    QVector<ClusterMemberInfoPtr> valid;
    valid.reserve(m_members.size());
    for (const ClusterMemberInfoPtr &member : m_members) {
        if (member->isValid())
            valid.append(member);
    }
    return valid;
}

ClusterMemberInfoPtr ClusterInfo::getMember(quint64 uid) const
{
    for (const ClusterMemberInfoPtr &member : m_members) {
        if (member->id() == uid)
            return member;
    }
    return {};
}

bool ClusterInfo::isValid(quint64 uid) const
{
    const ClusterMemberInfoPtr member = getMember(uid);
    // False both for an unknown user and for a member present but not valid.
    return member && member->isValid();
}

void ClusterInfo::addMember(const ClusterMemberInfoPtr &member)
{
    if (!member)
        return;
    for (ClusterMemberInfoPtr &existing : m_members) {
        if (existing->id() == member->id()) {
            // Replacing in place keeps the order: adding a new 7 to 5, 7, 9 leaves 7 second.
            existing = member;
            return;
        }
    }
    m_members.append(member);
}

void ClusterInfo::removeMember(quint64 uid)
{
    // An unknown uid leaves the list unchanged, and the remaining members keep their order.
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [uid](const ClusterMemberInfoPtr &m) { return m->id() == uid; }),
                    m_members.end());
}

} // namespace NuvEngine
