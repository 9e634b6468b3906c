#pragma once

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QSet>
#include <QVector>

class CourseDetailItem;
class KeJianBanShuModel;
class QTreeView;

// The lessons of one course as a tree of three state groups (in progress, not started, closed,
// in that order; empty groups left out) with the lessons under them, numbered in (start, id)
// order over all the course's lessons. Rows answer from the engines' caches and never wait;
// the records they lack are fetched in batches, one request per (school, course), when a course
// is set. GUI thread only.
//
// In the course engine a lesson's class id is its lesson id: the local-recording and
// classroom-start signals, which name a class, are matched against the lesson ids of the rows.
class CourseDetailModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The buttons of a lesson row; the values agree with CourseModelBase up to 64 only.
    enum ButtonType {
        NoButton = 0,
        ShareButton = 1,
        PlaybackButton = 2,
        EnterButton = 4,
        StudentButton = 8,
        StudyReportButton = 16,
        PrepareButton = 32,
        PublicJoinButton = 64,
        EvaluateButton = 128,
        KeJianBanShuButton = 256,
        KeJianBanShuBubbleTip = 512,
    };
    Q_DECLARE_FLAGS(ButtonTypes, ButtonType)
    Q_FLAG(ButtonTypes)

    enum EnDataRole {
        TeacherNameRole = Qt::UserRole + 1, // 257
        IndexRole,                          // 258
        StartTimeRole,                      // 259
        LengthRole,                         // 260
        TickRole,                           // 261
        ButtonTypesRole,                    // 262
        EnterEnabledRole,                   // 263
        StudentCountRole,                   // 264
        LessonStatusRole,                   // 265
        SnapshotLessonRole,                 // 266
        PlaybackProgressRole,               // 267
        LmsLessonRole,                      // 268
        LocalRecordRedDotRole,              // 269
    };

    explicit CourseDetailModel(QObject *parent = nullptr);
    ~CourseDetailModel() override;

    // The view that refrush repaints.
    void setParentView(QTreeView *view);
    // The user asked not to see the courseware bubble again.
    void onClickedNotShowKeJianBanShuBubbleTip();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    // Replaces the whole tree and starts the batched fills.
    void setCourse(QVector<QSharedPointer<NuvEngine::SnapshotLesson>> lessons);
    void updateLesson(quint64 lessonId);
    void updateLessonButton(quint64 lessonId, bool enabled);
    void needUpdateRefush(quint64 schoolId, quint64 courseId, quint64 lessonId);

signals:
    // Declared for the client's callers; never emitted.
    void needRefrush();

private:
    QModelIndex findLesson(quint64 lessonId) const;
    CourseDetailItem *findItem(CourseDetailItem *from, quint64 lessonId) const;
    CourseDetailItem *itemOf(const QModelIndex &index) const;
    QString getTeacherName(const NuvEngine::LessonInfoPtr &lessonInfo, quint64 courseId) const;
    ButtonTypes buttonTypes(const NuvEngine::SnapshotLessonPtr &lesson,
                            const NuvEngine::LessonInfoPtr &info) const;
    void refrush(CourseDetailItem *item);
    void processVODRequested(const QVector<NuvEngine::SnapshotLessonPtr> &lessons);
    void processLessonInfoRequest(const QVector<NuvEngine::SnapshotLessonPtr> &lessons);
    void processLessonIndeitNumberRequest(const QVector<NuvEngine::SnapshotLessonPtr> &lessons);

    CourseDetailItem *m_root = nullptr;
    QSet<quint64> m_disabledEnterLessons;
    QPointer<QTreeView> m_parentView;
    KeJianBanShuModel *m_keJianBanShuModel = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CourseDetailModel::ButtonTypes)
