#pragma once

#include "coursearrowwidget/coursearrowtip.h"

#include "NuvCourseEngine/snapshotlesson.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class DateLessonDelegate;
class DateLessonModel;
struct DateLessonWeChatNotice;
class LessonCardPopupArrowWidget;
class QLocale;
class WeChatServerAccountTipWidget;

namespace Ui {
class DateLessonListWidget;
}

// The lessons of the chosen date on the calendar tab of the course main page: a date header, the
// lessons grouped by the user's role (or an empty page), and above them an optional tip inviting
// the user to follow the service's WeChat account. Every row action leaves the module on the
// signal bus with the source code 16; while the host starts a lesson's classroom, that lesson's
// enter button is disabled. GUI thread only.
class DateLessonListWidget : public QWidget
{
    Q_OBJECT

public:
    // The source code of every lesson action sent from this list.
    static constexpr int FromType = 16;

    explicit DateLessonListWidget(QWidget *parent = nullptr);
    ~DateLessonListWidget() override;

    void setDate(QDate date);
    void setLanguage(const QLocale &locale);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Hands the view's mouse moves and leaves to the row delegate (the view itself passes only
    // presses and releases), so that the rows show their hover state and icon tips.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onModelDataChanged(bool dataIsEmpty);
    void onClassroomEnterStateChanged(quint64 courseId, quint64 classroomId, uint code);
    void initLessons();
    void refreshLessons(QDate date);
    void onPlaybackBottonHoverEnter(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                    QPoint point, bool isDecodeing, int value);
    void onPlaybackBottonHoverLeave(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEditLessonClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEnterClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEnterPrepareClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onPlaybackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onStudyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEvaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onWeChatServerAccountTipWidgetClosed();

private:
    void processWeChatAccountTip();
    void onWeChatAccountTipReply(const DateLessonWeChatNotice &notice);
    void fitWeChatAccountTip(const QString &content);
    void setWeChatTipVisible(bool visible);
    void updateDateHeader();
    void onHoverIndex(const QModelIndex &index, const QPoint &point, const QString &text, bool isHide);

    Ui::DateLessonListWidget *ui = nullptr;
    QPointer<DateLessonModel> m_model;
    QPointer<DateLessonDelegate> m_delegate;
    LessonCardPopupArrowWidget *m_lessonCardPopup = nullptr;
    QDate m_date;
    WeChatServerAccountTipWidget *m_weChatTip = nullptr;
    CourseArrowTip m_arrowTip;
};
