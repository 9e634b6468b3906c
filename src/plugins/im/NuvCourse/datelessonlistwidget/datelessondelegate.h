#pragma once

#include "lessoncardinteraction/lessoncardinteraction.h"
#include "lessoncardinteraction/lessonlistdelegate.h"

#include "NuvCourseEngine/snapshotlesson.h"

#include <QPoint>
#include <QRectF>

#include <memory>

class QPushButton;

// Paints the rows of the dated lesson list (group titles and white lesson cards with their
// action column) from the roles of DateLessonModel, and turns left-button clicks on a card into
// signals: enter, prepare, study report, evaluation, playback, or the card itself. It keeps the
// hover and press state of the one row under the pointer (a LessonCardInteraction).
// Mouse moves and leaves reach it only when the view forwards them (DateLessonListWidget does).
class DateLessonDelegate : public LessonListDelegate
{
    Q_OBJECT

public:
    // The parts of a card under the pointer; the values are those of the model's button flags
    // where one exists.
    enum EnPart {
        NoPart = 0,
        EnterPart = 1,
        PlaybackPart = 4,
        PreparePart = 8,
        StudyReportPart = 16,
        EvaluatePart = 32,
    };

    // The geometry of a lesson card in a row rectangle; painting and hit tests share it.
    struct CardGeometry
    {
        QRectF card;
        QRectF title;
        QRectF course;
        QRectF time;
        QRectF action;
        // Icon slots 1 to 3, from the right.
        QRectF iconSlots[3];
        QRectF studyReportSlot;
        QRectF evaluateSlot;
        QRectF playbackSlot;

        CardGeometry(const QRect &rowRect, int buttonTypes);
    };

    // Heights of the two kinds of row.
    static constexpr int GroupRowHeight = 42;
    static constexpr int LessonRowHeight = 90;

    explicit DateLessonDelegate(QObject *parent = nullptr);
    ~DateLessonDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void prepareClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void enterClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void studyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void evaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void playbackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void editLessonClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    // A tip for the icon under the pointer at pos (view coordinates), or hide it (isHide).
    void hoverIndex(const QModelIndex &index, const QPoint &pos, const QString &text, bool isHide);

private:
    void paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                    const QModelIndex &index) const override;
    void paintLesson(QPainter *painter, const QStyleOptionViewItem &option,
                     const QModelIndex &index) const override;
    void lessonMouseEvent(QMouseEvent &event, const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                          const QStyleOptionViewItem &option, const QModelIndex &index) override;
    void paintActionArea(QPainter *painter, const CardGeometry &geometry,
                         const QModelIndex &index) const;
    void paintGreenButton(QPainter *painter, const CardGeometry &geometry, const QModelIndex &index,
                          bool enter) const;
    void paintProgressLine(QPainter *painter, const CardGeometry &geometry,
                           const QModelIndex &index) const;
    QString studyReportTip(const NuvEngine::SnapshotLesson &lesson) const;

    std::unique_ptr<QPushButton> m_textButton;
    std::unique_ptr<QPushButton> m_playbackButton;
    std::unique_ptr<QPushButton> m_studyReportButton;
    std::unique_ptr<QPushButton> m_evaluateButton;
};
