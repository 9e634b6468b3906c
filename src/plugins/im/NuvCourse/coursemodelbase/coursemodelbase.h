#pragma once

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QSharedPointer>
#include <QVariant>

// An item-model base for lists of lessons: empty itself, it answers through lessonData the value
// a lesson row shows for an item-data role (name, texts, counts, pictures, the row's buttons).
// A derived model supplies the rows and repaints a row when CourseUtils signals
// listenerListChanged or vodInfoChanged for its lesson. GUI thread only; nothing blocks.
class CourseModelBase : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The buttons a lesson row offers; the values are bits and are combined.
    enum ButtonTypes {
        NoButton = 0,
        ShareButton = 1,
        PlaybackButton = 2,
        EnterButton = 4,
        StudentButton = 8,
        StudyReportButton = 16,
        PrepareButton = 32,
        PublicJoinButton = 64,
        WhiteboardButton = 128,
        EvaluationButton = 256,
    };
    Q_ENUM(ButtonTypes)

    // Item-data roles answered by lessonData besides Qt::DisplayRole (the lesson's name).
    enum LessonDataRole {
        StartTimeTextRole = Qt::UserRole + 1,
        LengthTextRole,
        TickTextRole,
        ButtonsRole,
        EnterEnabledRole,
        StudentCountRole,
        LessonStatusRole,
        SnapshotLessonRole,
        WatchProgressRole,
        WhiteboardImageRole,
        ExtraRole,
        TeacherAvatarRole,
        StudyReportEnabledRole,
        AfterClassRoleAllowedRole,
    };

    explicit CourseModelBase(QObject *parent = nullptr);
    ~CourseModelBase() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The value of the lesson's row for the role; info is the lesson's detail record (may be
    // null), context is handed through unread.
    virtual QVariant lessonData(const NuvEngine::SnapshotLessonPtr &lesson,
                                const NuvEngine::LessonInfoPtr &info, const QVariant &context,
                                int role, qreal ratio) const;

protected:
    // Lessons whose enter button a derived model has disabled.
    QSet<quint64> m_disabledEnterLessons;

private:
    int lessonButtons(const NuvEngine::SnapshotLessonPtr &lesson,
                      const NuvEngine::LessonInfoPtr &info) const;
};
