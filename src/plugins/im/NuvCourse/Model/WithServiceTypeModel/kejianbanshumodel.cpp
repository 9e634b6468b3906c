#include "kejianbanshumodel.h"

#include "NuvCommonEngine/clusterid.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QJsonArray>

namespace {

const char kNotShowBubbleTipAgainKey[] = "KeJianBanShuNotShowBubbleTipAgain";
// Bit of the lesson's attribute word: the lesson offers courseware and blackboard writing.
constexpr quint64 kKeJianBanShuAttribute = quint64(1) << 47;
// Bit of the course's flag word: tell users who lost access that the content cannot be viewed.
constexpr quint32 kTipLostAccessFlag = 0x400;

quint64 signedInUserId()
{
    return NuvEngine::CoreEngine::instance()->getCurrentUid();
}

// The users who dismissed the tip, as the store holds them now (ids as strings or as numbers).
QSet<quint64> storedDismissedUsers()
{
    const QString stored = NuvSettings::instance(QString())
                               ->getSetting(QLatin1String(kNotShowBubbleTipAgainKey), QString())
                               .toString();
    QSet<quint64> users;
    const QJsonArray ids = NuvUtils::stringToJsonArray(stored);
    for (const QJsonValue &id : ids)
        users.insert(NuvUtils::getIdValue(id));
    return users;
}

} // namespace

KeJianBanShuModel::KeJianBanShuModel(QObject *parent)
    : QObject(parent)
{
    m_dismissedUsers = storedDismissedUsers();
    m_notShowBubbleTipAgain = m_dismissedUsers.contains(signedInUserId());
}

bool KeJianBanShuModel::shouldShowBubbleTip() const
{
    return !m_notShowBubbleTipAgain;
}

void KeJianBanShuModel::onClickedNotShowBubbleTip()
{
    m_notShowBubbleTipAgain = true;
    const quint64 uid = signedInUserId();
    if (m_dismissedUsers.contains(uid))
        return;
    // Another model (another form, another user) may have written since this one loaded: add to
    // the list as stored now, not to this model's copy, or its dismissals would be lost.
    m_dismissedUsers = storedDismissedUsers();
    if (m_dismissedUsers.contains(uid))
        return;
    m_dismissedUsers.insert(uid);
    QJsonArray ids;
    for (quint64 id : qAsConst(m_dismissedUsers))
        ids.append(QString::number(id));
    NuvSettings::instance(QString())
        ->setSetting(QLatin1String(kNotShowBubbleTipAgainKey), NuvUtils::jsonArrayToString(ids));
}

bool KeJianBanShuModel::shouldShowIcon(const QSharedPointer<NuvEngine::LessonInfo> &lessonInfo,
                                       const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    if (!lessonInfo || !lesson)
        return false;
    // Auditors never see the entry.
    return (lessonInfo->attribute & kKeJianBanShuAttribute) != 0
           && lesson->role != NuvEngine::LessonRoleAuditor;
}

bool KeJianBanShuModel::shouldTipYiChuStuCannotWatch(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                                     const QSharedPointer<NuvEngine::CourseInfo> &course)
{
    if (!lesson || !course)
        return false;
    const QSharedPointer<NuvEngine::ClusterInfo> cluster
        = NuvEngine::ContactsEngine::instance()->getClusterInfo(NuvEngine::ClusterID(lesson->courseId, 0), false);
    if (!cluster)
        return false;
    const quint64 uid = signedInUserId();
    if (cluster->isValid(uid))
        return false;
    if ((course->flags & kTipLostAccessFlag) == 0)
        return false;
    const NuvEngine::ClusterMemberInfoPtr member = cluster->getMember(uid);
    if (!member)
        return false;
    // The member's lesson identity is a lesson role code; only the student side is told.
    return NuvEngine::isStudentRole(static_cast<NuvEngine::LessonRole>(member->lessonIdentity()));
}
