#include "kejianbanshumodel.h"

#include "NuvCommonEngine/clusterid.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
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

} // namespace

KeJianBanShuModel::KeJianBanShuModel(QObject *parent)
    : QObject(parent)
{
    const QString stored = NuvSettings::instance(QString())
                               ->getSetting(QLatin1String(kNotShowBubbleTipAgainKey), QString())
                               .toString();
    const QJsonArray ids = NuvUtils::stringToJsonArray(stored);
    for (const QJsonValue &id : ids)
        m_dismissedUsers.insert(id.toVariant().toULongLong());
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
    const int identity = static_cast<int>(member->lessonIdentity());
    return identity == 1 || identity == 2 || identity == 129 || identity == 130;
}
