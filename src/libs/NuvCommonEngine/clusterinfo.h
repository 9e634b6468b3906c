#pragma once

#include "clusterid.h"
#include "clustermemberinfo.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace NuvEngine {

// A cluster as the contacts engine holds it; for a course, its class group.
class ClusterInfo
{
public:
    ClusterInfo() = default;
    ClusterInfo(const ClusterID &id, const QString &name, quint64 ownerUid);

    ClusterID id() const { return m_id; }
    QString name() const { return m_name; }
    quint64 ownerUID() const { return m_ownerUid; }
    // The cluster is a course's group, whose own attributes (such as teacherCanAddLesson) apply.
    bool hasCourseAttr() const { return m_hasCourseAttr; }
    bool teacherCanAddLesson() const { return m_teacherCanAddLesson; }

    // Every member, left ones included, in the engine's order.
    QVector<ClusterMemberInfoPtr> members() const { return m_members; }
    // The members still in the cluster, in the engine's order.
    QVector<ClusterMemberInfoPtr> vaildMmembers() const;
    // The member record of the user, null when the user was never a member.
    ClusterMemberInfoPtr getMember(quint64 uid) const;
    // The user is a member that has not left.
    bool isValid(quint64 uid) const;

    void setId(const ClusterID &id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }
    void setOwnerUID(quint64 uid) { m_ownerUid = uid; }
    void setHasCourseAttr(bool has) { m_hasCourseAttr = has; }
    void setTeacherCanAddLesson(bool can) { m_teacherCanAddLesson = can; }
    // Adds the member, or replaces the record of the same id in place (keeping its position).
    void addMember(const ClusterMemberInfoPtr &member);
    void removeMember(quint64 uid);

private:
    ClusterID m_id;
    QString m_name;
    quint64 m_ownerUid = 0;
    bool m_hasCourseAttr = false;
    bool m_teacherCanAddLesson = false;
    QVector<ClusterMemberInfoPtr> m_members;
};

using ClusterInfoPtr = QSharedPointer<ClusterInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::ClusterInfo>)
