#pragma once

#include "lessoncardinteraction/lessoncardinteraction.h"
#include "lessoncardinteraction/lessonlistdelegate.h"

#include "NuvCourseEngine/snapshotlesson.h"

#include <QPoint>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <set>

class QPushButton;
class QTreeView;

// Paints the rows of the course detail tree from the roles of CourseDetailModel: a group row as a
// header line, a lesson row as a card (number tab, name with an optional learning-management tag,
// teacher, student count, time, and on the right the enter or prepare block, a status text, or the
// icons of an ended lesson). Left-button clicks on a card become signals. It keeps only the hover
// and press state (a LessonCardInteraction) and where the courseware bubble was last announced.
// Mouse moves reach it only when the view forwards them (CourseDetailWidget does). GUI thread only.
class CourseDetailDelegate : public LessonListDelegate
{
    Q_OBJECT
public:
    // The delegate's own codes of the areas of a card (not the model's button flags).
    enum EnHitCode {
        NoHit = 0,
        EnterHit = 1,
        PlaybackHit = 2,
        StudentsHit = 4,
        StudyReportHit = 8,
        PrepareHit = 16,
        KeJianBanShuHit = 64,
    };

    // Where the parts of a lesson card lie in a row rectangle; painting and hit tests share it.
    struct CardGeometry
    {
        CardGeometry(const QRect &rowRect, const QModelIndex &index, int buttonTypes);

        QRectF card;
        QRectF numberTab;
        QRectF name;
        QRectF time;
        QRectF teacher;
        QRectF students;
        // The students area as clicks see it: it reaches over the count text.
        QRectF studentsHit;
        QRectF block;
        QRectF studyReportSlot;
        QRectF keJianBanShuSlot;
        QRectF playbackSlot;
        int countWidth = 0;
        qreal nameRight = 0;
    };

    static constexpr int GroupRowHeight = 42;
    static constexpr int LessonRowHeight = 90;
    // m_bubbleY after a scroll or a reset: the next row painted with the bubble announces it.
    static constexpr int BubbleYReset = 1000000;

    explicit CourseDetailDelegate(QObject *parent = nullptr);
    ~CourseDetailDelegate() override;

    void setCourse(quint64 schoolId, quint64 courseId);
    void setParentView(QTreeView *view);
    void resetBubbleTipPosition();

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text of the student count of a row.
    static QString studentCountText(int count);

signals:
    void prepareClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void enterClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void studyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void keJianBanShuClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    // Never emitted: no row of this page has an evaluation area.
    void evaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void playbackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    // point: the centre of the students area, in viewport coordinates.
    void studentClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QPoint point);
    void editLessonClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    // A tip for the icon under the pointer (pos: the icon's top centre), or hide it (isHide).
    void hoverIndex(const QModelIndex &index, const QPoint &pos, const QString &text, bool isHide);
    // The courseware bubble, announced from the event loop after the paint that found it.
    void signalShowKeJianBanShuBubbleTip(const QModelIndex &index, const QPoint &pos,
                                         const QString &text, bool isHide, bool teacherForLesson);
    void signalShowKeJianBanShuBubbleTip(const QModelIndex &index, const QPoint &pos,
                                         const QString &text, bool isHide);

private:
    void paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                    const QModelIndex &index) const override;
    void paintLesson(QPainter *painter, const QStyleOptionViewItem &option,
                     const QModelIndex &index) const override;
    void lessonMouseEvent(QMouseEvent &event, const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                          const QStyleOptionViewItem &option, const QModelIndex &index) override;
    void paintRightArea(QPainter *painter, const CardGeometry &geometry, const QModelIndex &index) const;
    void drawButton(QPainter *painter, const QRectF &rect, const QString &text, bool enabled,
                    int hitCode, QPushButton *button, const QModelIndex &index, bool redDot = false) const;
    void announceBubble(int callerKey, const QModelIndex &index, const QPoint &pos, const QString &text,
                        bool isHide, bool teacherForLesson) const;
    bool canShowClassCount() const;
    static QString studyReportTip(const NuvEngine::SnapshotLesson &lesson);

    quint64 m_courseId = 0;
    quint64 m_schoolId = 0;
    std::unique_ptr<QPushButton> m_textButton;
    std::unique_ptr<QPushButton> m_playbackButton;
    std::unique_ptr<QPushButton> m_studentButton;
    std::unique_ptr<QPushButton> m_studyReportButton;
    std::unique_ptr<QPushButton> m_keJianBanShuButton;
    QPointer<QTreeView> m_view;
    // Painting announces the bubble: these change inside the const paint.
    mutable QString m_lastBubbleKey;
    mutable int m_bubbleY = 10000;
    mutable std::set<int> m_bubbleKeys;
};
