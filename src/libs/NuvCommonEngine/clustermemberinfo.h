#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// One member of a cluster (for a course: one person of the course's class group).
class ClusterMemberInfo
{
public:
    // Course identity: 255 the top identity (may choose another teacher), 1 a teacher candidate.
    enum Identity : quint8 {
        IdentityNone = 0,
        IdentityTeacherCandidate = 1,
        IdentityTop = 255,
    };
    // Identity in the course's lessons: 1 student, 2 auditor, 3 teacher, 4 assistant.
    enum LessonIdentity : quint8 {
        LessonIdentityNone = 0,
        LessonIdentityStudent = 1,
        LessonIdentityAuditor = 2,
        LessonIdentityTeacher = 3,
        LessonIdentityAssistant = 4,
    };

    ClusterMemberInfo() = default;
    ClusterMemberInfo(quint64 id, const QString &nickname, Identity identity = IdentityNone,
                      LessonIdentity lessonIdentity = LessonIdentityNone);

    quint64 id() const { return m_id; }
    Identity identity() const { return m_identity; }
    LessonIdentity lessonIdentity() const { return m_lessonIdentity; }
    // Empty while the engine does not know the member's nickname yet.
    QString nickname() const { return m_nickname; }
    // The name shown for the member: its nickname in this cluster.
    QString displayName() const { return m_nickname; }
    // False once the member has left the cluster (kept so that old lessons still name them).
    bool isValid() const { return m_valid; }

    void setId(quint64 id) { m_id = id; }
    void setIdentity(Identity identity) { m_identity = identity; }
    void setLessonIdentity(LessonIdentity identity) { m_lessonIdentity = identity; }
    void setNickname(const QString &nickname) { m_nickname = nickname; }
    void setValid(bool valid) { m_valid = valid; }

private:
    quint64 m_id = 0;
    QString m_nickname;
    Identity m_identity = IdentityNone;
    LessonIdentity m_lessonIdentity = LessonIdentityNone;
    bool m_valid = true;
};

using ClusterMemberInfoPtr = QSharedPointer<ClusterMemberInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::ClusterMemberInfo::Identity)
Q_DECLARE_METATYPE(NuvEngine::ClusterMemberInfo::LessonIdentity)
