/*
 * Linear lookups over the lists of a loaded data set, and a check of one user's role across its
 * courses. A lookup gives the first entry with the wanted id or key, or null when none matches.
 * The pointers lead into the data set's own vectors, so they hold only while it lives and those
 * lists stay unchanged.
 */
#include "sampledatapod.h"

#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvCourseEngine/courseenginetypes.h"

const SampleMemberPod *SampleCoursePod::member(quint64 uid) const
{
    for (const SampleMemberPod &m : members) {
        if (m.uid == uid)
            return &m;
    }
    return nullptr;
}

const SampleUserPod *SampleDataPod::user(const QString &key) const
{
    for (const SampleUserPod &u : users) {
        if (u.key == key)
            return &u;
    }
    return nullptr;
}

const SampleCoursePod *SampleDataPod::course(quint64 courseId) const
{
    for (const SampleCoursePod &c : courses) {
        if (c.courseId == courseId)
            return &c;
    }
    return nullptr;
}

const SampleLessonPod *SampleDataPod::lesson(quint64 lessonId) const
{
    for (const SampleLessonPod &l : lessons) {
        if (l.lessonId == lessonId)
            return &l;
    }
    return nullptr;
}

const SampleRecordingPod *SampleDataPod::recording(quint64 lessonId) const
{
    for (const SampleRecordingPod &r : recordings) {
        if (r.lessonId == lessonId)
            return &r;
    }
    return nullptr;
}

bool SampleDataPod::learnsOnly(quint64 uid) const
{
    bool member = false;
    for (const SampleCoursePod &c : courses) {
        if (c.ownerUid == uid)
            return false;
        const SampleMemberPod *m = c.member(uid);
        if (!m)
            continue;
        // One such membership settles the answer: a student in one course who assists in another
        // does not count.
        if (m->identity == NuvEngine::ClusterMemberInfo::IdentityTop
            || !NuvEngine::isStudentRole(static_cast<NuvEngine::LessonRole>(m->lessonIdentity)))
            return false;
        member = true;
    }
    // Still false when no course lists the user.
    return member;
}
