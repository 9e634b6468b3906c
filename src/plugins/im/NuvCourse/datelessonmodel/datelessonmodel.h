#pragma once

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QElapsedTimer>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QVariant>

// The lessons of one date, for the calendar tab of the course main page: a two-level tree whose
// top rows group the lessons by the signed-in user's role in them (taught, attended as a
// student, followed otherwise) and whose child rows are the lessons, in the engine's order.
// Everything a row shows is read from the engines when a view asks; the model keeps only the
// snapshot pointers of its rows and the lessons whose enter button is disabled. GUI thread only;
// nothing here waits for a future.
class DateLessonModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The buttons of a lesson row; combined as ButtonTypes. Not the values of CourseModelBase.
    enum ButtonType {
        NoButton = 0,
        ShareButton = 1, // never set by this model
        PlaybackButton = 2,
        EnterButton = 4,
        PrepareButton = 8,
        StudyReportButton = 16,
        EvaluateButton = 32,
    };
    Q_DECLARE_FLAGS(ButtonTypes, ButtonType)
    Q_FLAG(ButtonTypes)

    // The data roles of a lesson row; the row delegate reads them by these numbers.
    enum DataRole {
        RoleColorRole = Qt::UserRole + 1, // 257
        LessonRoleRole,                   // 258
        LessonNameRole,                   // 259
        TeacherNameRole,                  // 260
        StartTimeTextRole,                // 261
        LengthTextRole,                   // 262
        TickTextRole,                     // 263
        ButtonTypesRole,                  // 264
        EnterEnabledRole,                 // 265
        ListenerCountRole,                // 266
        LessonStateRole,                  // 267
        SnapshotLessonRole,               // 268
        PublicLessonRole,                 // 269
        PlaybackProgressRole,             // 270
        LmsLessonRole,                    // 271
        LocalRecordRedDotRole,            // 272
    };
    Q_ENUM(DataRole)

    explicit DateLessonModel(QObject *parent = nullptr);
    ~DateLessonModel() override;

    QDate date() const { return m_date; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column 0 only: each group in the engine's order of lessons; groups keep their places.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

public slots:
    // Shows the lessons of the date (also the reload of the shown date).
    void setDate(QDate date);
    // Disables the enter button of the lesson until it is enabled again, across reloads and dates.
    void updateLessonButton(quint64 lessonId, bool enabled);

signals:
    // At the end of every load; true when the date has no lesson group.
    void signalDataReseted(bool dateIsEmpty);

private slots:
    void onDateLessonChanged(QDate date);
    void updateCourseName(quint64 schoolId, quint64 courseId);
    void updateLesson(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void updateIndexs();

private:
    // Which role a group was made for; names a group that has no lesson to ask.
    enum GroupKind {
        TeachingGroup,
        StudentGroup,
        OtherGroup,
    };

    struct Group
    {
        GroupKind kind = OtherGroup;
        QList<NuvEngine::SnapshotLessonPtr> lessons;
    };

    QVariant groupData(int groupRow, int role) const;
    QVariant lessonData(const NuvEngine::SnapshotLessonPtr &stored, int role) const;
    int buttonTypes(const NuvEngine::SnapshotLesson &lesson) const;
    // Whether the lesson's recording flags offer a playback; false while they are on their way.
    bool hasRecording(const NuvEngine::SnapshotLesson &lesson) const;
    QString teacherName(const NuvEngine::SnapshotLesson &lesson,
                        const QSharedPointer<NuvEngine::LessonInfo> &info) const;
    bool shouldLogTeacherLookup(quint64 courseId, quint64 teacherUid) const;
    // Stores the engine's current snapshot of the first row of the lesson; answers its index,
    // invalid when no row shows it.
    QModelIndex refreshLesson(quint64 lessonId);
    void requestWatchProgress();
    void requestAfterClass(const QMap<int, QList<NuvEngine::SnapshotLessonPtr>> &lessons);

    QList<Group> m_groups;
    QSet<quint64> m_disabledEnterLessons;
    QDate m_date;
    // When the teacher-name lookup of each (course, teacher) may be logged again.
    mutable QHash<QPair<quint64, quint64>, qint64> m_teacherLoggedUntil;
    mutable QElapsedTimer m_logClock;
    // Lessons whose recording flags are on their way.
    mutable QSet<quint64> m_pendingVodLessons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DateLessonModel::ButtonTypes)
