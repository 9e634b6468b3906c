#pragma once

#include "coursearrowwidget/coursearrowtip.h"

#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class ArrowBubbleTextButtonWidget;
class CourseDetailDelegate;
class CourseDetailModel;
class LessonCardPopupArrowWidget;
class LessonReportPopupWidget;
class ListenerListWidget;
class QTimer;

namespace Org {
class SchoolSettingInfo;
}

namespace Ui {
class CourseDetailWidget;
}

// One course of one school: the progress line (lessons started of all lessons), the tree of the
// course's lessons grouped by state with each row's buttons, or, for a public course, the detail of
// its first lesson embedded in the page. The page starts no classroom and opens no report or
// playback itself: each row action leaves on the signal bus with the from-type 8 when the page is
// named "widget_courseDetail" (the course main page's page), 4 otherwise. It follows the course
// engine: course-level changes reload the page, lesson-level ones refresh the lesson's row.
// Its three add-lesson buttons show for the teachers of the course's class group and its owner,
// while the course has not expired; a click opens the add-lesson window once the school's setting
// allows adding lessons from the client. GUI thread only.
class CourseDetailWidget : public QWidget
{
    Q_OBJECT
public:
    // The object name under which the course main page creates the page.
    static const char *const MainPageObjectName;
    static constexpr int FromTypeCourseDetail = 4;
    static constexpr int FromTypeMainCourseDetail = 8;
    // Courses of this school are shown as ordinary courses whatever their type.
    static constexpr quint64 OrdinaryCoursesSchool = 2574554;

    explicit CourseDetailWidget(QWidget *parent = nullptr);
    ~CourseDetailWidget() override;

    void setEmbedInGroup(bool embed);
    bool isPublicCourse() const;

    // Read-only views of the add-lesson decisions, for tests.
    QString defaultLessonName() const { return m_defaultLessonName; }
    bool isWaitingForSchoolSetting() const { return m_waitingForSchoolSetting; }
    // How long an add-lesson click waits for the school's setting before it warns (5 s); tests
    // shorten it.
    int schoolSettingGuardMs() const;
    void setSchoolSettingGuardMs(int ms);

public slots:
    void setCourse(qulonglong courseId);
    void setCourse(qulonglong schoolId, qulonglong courseId);
    void updateCourseVideoPlaybackInfo();

protected:
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Hands the tree's mouse moves and leaves to the row delegate, so that rows show their hover
    // state and icon tips (the view itself hands it presses and releases only).
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onUpdateCourse(qulonglong schoolId, qulonglong courseId);
    void onUpdateLesson(qulonglong schoolId, qulonglong courseId, qulonglong lessonId);
    void onCourseRemove(qulonglong schoolId, qulonglong courseId);
    void onShowStudentList(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QPoint point);
    void onPlaybackBottonHoverEnter(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QPoint point,
                                    bool isDecodeing, int value);
    void onPlaybackBottonHoverLeave(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onStudyReportBottonHoverEnter(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QPoint point,
                                       int value);
    void onKeJianBanShuClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onStudyReportBottonHoverLeave(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void on_btn_addLesson_clicked();
    void slot_hideLessonCard();
    void slot_hideLessonReportPopup();
    void onGetSchoolSettingFinished(qulonglong schoolId, int networkError, int errorNo,
                                    const QString &errorString);
    void onEditLessonClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEnterClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEnterPrepareClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onStudyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onEvaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onPlaybackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);

private:
    void applyFormAdjustments();
    void makeConnections();
    void setCourseInfo(quint64 schoolId, quint64 courseId);
    bool checkAddLessonPermission(const NuvEngine::CourseInfoPtr &record, bool teacherCanAddLesson);
    void createLesson(const QString &name);
    void disposeSchoolSetting(const std::shared_ptr<Org::SchoolSettingInfo> &setting);
    // Whether an answer asked for (schoolId, courseId) still belongs to the course shown.
    bool showsCourse(quint64 schoolId, quint64 courseId) const;
    void setCourseLessonList(quint64 schoolId, quint64 courseId);
    void followCourseAdded(quint64 schoolId, quint64 courseId);
    int fromType() const;
    void trackForClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, const QString &operationType);
    void updateBubbleTipWidget(const QPoint &pos, const QString &text, bool isHide, bool teacherForLesson);
    void onGuardTimeout();

    // Set by the add-lesson permission check.
    bool m_teacherNotAllowed = false;
    bool m_mayShare = false;
    Ui::CourseDetailWidget *ui = nullptr;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    CourseDetailModel *m_model = nullptr;
    CourseDetailDelegate *m_delegate = nullptr;
    QPointer<ListenerListWidget> m_listenerList;
    QPointer<QWidget> m_publicLessonDetail;
    LessonCardPopupArrowWidget *m_lessonCardPopup = nullptr;
    LessonReportPopupWidget *m_reportPopup = nullptr;
    QString m_defaultLessonName;
    bool m_waitingForSchoolSetting = false;
    QTimer *m_guardTimer = nullptr;
    CourseArrowTip m_arrowTip;
    QPointer<ArrowBubbleTextButtonWidget> m_bubbleTip;
    NuvEngine::CourseInfoPtr m_courseInfo;
    // The one wait for the shown course's record; a newer setCourse replaces it.
    QMetaObject::Connection m_courseAddedWait;
};
