#pragma once

#include <QObject>
#include <QSet>
#include <QSharedPointer>

namespace NuvEngine {
class CourseInfo;
class LessonInfo;
class SnapshotLesson;
} // namespace NuvEngine

// Whether a lesson offers the courseware-and-blackboard entry, whether the one-time bubble tip
// pointing at it still shows to the signed-in user, and whether a user who lost access must be
// told that the content can no longer be viewed.
class KeJianBanShuModel : public QObject
{
    Q_OBJECT
public:
    explicit KeJianBanShuModel(QObject *parent = nullptr);

    bool shouldShowBubbleTip() const;
    void onClickedNotShowBubbleTip();

    static bool shouldShowIcon(const QSharedPointer<NuvEngine::LessonInfo> &lessonInfo,
                               const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    static bool shouldTipYiChuStuCannotWatch(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                             const QSharedPointer<NuvEngine::CourseInfo> &course);

private:
    bool m_notShowBubbleTipAgain = false;
    QSet<quint64> m_dismissedUsers;
};
