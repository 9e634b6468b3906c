/*
 * Builds a member whose m_valid keeps its default of true, so it counts as still in the cluster.
 */
#include "clustermemberinfo.h"

namespace NuvEngine {

ClusterMemberInfo::ClusterMemberInfo(quint64 id, const QString &nickname, Identity identity,
                                     LessonIdentity lessonIdentity)
    : m_id(id), m_nickname(nickname), m_identity(identity), m_lessonIdentity(lessonIdentity)
{
}

} // namespace NuvEngine
