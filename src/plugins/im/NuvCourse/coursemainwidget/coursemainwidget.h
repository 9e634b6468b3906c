#pragma once

#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvUtils/schoolitem.h"
#include "WebProxyEngine/videodatainfo.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class IClassRoomMgr;
class OpaqueCommonPod;
class SummaryAfterClassDlg;
class WaitingSpinnerWidget;
struct LessonRecordInfoPod;
namespace NuvEngine {
struct LessonEvaluateInfo;
struct LessonInfo;
struct LessonStudyReport;
struct SnapshotLesson;
}

namespace Ui {
class CourseMainWidget;
}

// The course module's entry page: a title bar with two tabs above one page per tab, the lesson
// calendar (calendar and the lessons of its date) and all courses (course list and the detail of
// the chosen course). The host routes the lesson actions of the module's lists back to the public
// slots; the page owns the process's CourseUtils instance. GUI thread only.
class CourseMainWidget : public QWidget
{
    Q_OBJECT
public:
    // Pages of the stacked widget, one per tab.
    enum EnPage { CalendarPage = 0, AllCoursesPage = 1 };
    // Where a lesson action came from (bits of fromType).
    enum EnFromType { FromMainCourseDetail = 8, FromDateLessonList = 16 };
    // The evaluation summary lists at most this many students.
    enum { MaxEvaluationStudents = 50 };
    // A failed top-folder request of the create entries is tried this often in all, this far apart.
    enum { MaxTopFolderTries = 3, TopFolderRetryDelayMs = 1000 };

    explicit CourseMainWidget(QWidget *parent = nullptr);
    ~CourseMainWidget() override;

    void setLanguage(const QLocale &locale);
    void setServiceType(NuvEngine::ServiceType type, bool flag);
    // The pause before a failed top-folder request is tried again (tests shorten it).
    void setTopFolderRetryDelay(int msecs);

public slots:
    void onCreateFreeMeeting();
    void onCreateCourse();
    void onCreateOpenClass();
    void ongetTopFolderIdFinished(quint64 schoolId, quint64 topFolderId, int networkError, int errorNo,
                                  const QString &errorString);
    void ongetSubSchoolListFinished(QVector<CommonPodsNs::SchoolItem> schoolList, int networkError, int errorNo,
                                    QString errorString);
    void onPageToggled(bool bChecked, bool toggled);
    void onPageToggled(bool bChecked);
    void onEnterClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onEnterPrepareClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onViewClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onPlaybackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType,
                           const QSharedPointer<OpaqueCommonPod> &pod);
    void onPlaybackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onPlaybackVideoListFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                     const QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> &vec,
                                     bool avoidRecord, bool antiRecord, int userType, QString lessonType,
                                     const QString &errorString, QSharedPointer<OpaqueCommonPod> pod,
                                     QSharedPointer<LessonRecordInfoPod> respPod);
    void onPlaybackVideoListFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                     const QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> &vec,
                                     bool avoidRecord, bool antiRecord, int userType, QString lessonType,
                                     const QString &errorString, QSharedPointer<OpaqueCommonPod> pod);
    void onPlaybackVideoListFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                     const QVector<NuvEngine::WebProxyEngine::VIDEO_DATA_INFO> &vec,
                                     bool avoidRecord, bool antiRecord, int userType, QString lessonType,
                                     const QString &errorString);
    void onKeJianBanShuClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onStudyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType,
                              const QSharedPointer<OpaqueCommonPod> &pod);
    void onStudyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onLessonReportUrlFinished(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                   const QSharedPointer<NuvEngine::LessonStudyReport> &report,
                                   const QSharedPointer<OpaqueCommonPod> &pod);
    void onLessonReportUrlFinished(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                   const QSharedPointer<NuvEngine::LessonStudyReport> &report);
    void onEvaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onLessonEvaluateUrlFinished(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                     const QSharedPointer<NuvEngine::LessonEvaluateInfo> &info);
    void onEvaluationClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void onWhiteboardClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void initLoadingWidget();
    void startLoading(QString Text);
    void stopLoading();
    void loadingTimeOutSlot();
    void onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo, const QString &errorString);

private:
    // Sends the page event of a lesson action: bit 8 first, then bit 16 unless only the bit 8 counts.
    void trackPageEvent(int fromType, const QString &tabName, const QString &logWord, bool calendarToo);
    // The report window of a lesson, titled and tracked by the role the click was made with.
    void showStudyReport(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                         const QSharedPointer<NuvEngine::LessonStudyReport> &report,
                         const QSharedPointer<OpaqueCommonPod> &pod, int lessonRole);
    // A summary action: the clicked role kept, then, for a lesson type that has summaries, its
    // participants and its record, once both are there.
    void withSummaryData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                         std::function<void(const QSharedPointer<NuvEngine::LessonInfo> &info,
                                            const NuvEngine::LessonListenerMap &listeners)> next);
    void showEvaluationSummary(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                               const QSharedPointer<NuvEngine::LessonInfo> &info,
                               const NuvEngine::LessonListenerMap &listeners);
    void showWhiteboardSummary(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                               const QSharedPointer<NuvEngine::LessonInfo> &info,
                               const NuvEngine::LessonListenerMap &listeners);
    // Opens the summary window-modally; one open before it is closed.
    void runSummaryDialog(SummaryAfterClassDlg *dialog);
    // Where the playback messages go: the pod's first value when a pod is given, else the page.
    QWidget *playbackMessageParent(const QSharedPointer<OpaqueCommonPod> &pod);

    // The create entries: one sequence at a time, from the click to the window or the message.
    void startCreateSequence(bool openClass);
    void endCreateSequence();
    void getMySchoolList();
    void requestGetTopFolderId(quint64 schoolId);
    void openDialog();

    Ui::CourseMainWidget *ui = nullptr;
    bool m_createOpenClass = true;
    NuvEngine::ServiceType m_serviceType = NuvEngine::ServiceTypeNone;
    bool m_serviceTypeFlag = false;
    WaitingSpinnerWidget *m_loadingWidget = nullptr;
    QPointer<QWidget> m_publicClassAddView;
    QPointer<QWidget> m_publicClassAddWindow;
    QPointer<SummaryAfterClassDlg> m_summaryDialog;
    int m_lessonRole = 0;
    // The host's classroom service, and the lessons whose start it has not answered yet.
    QPointer<IClassRoomMgr> m_classRoomService;
    QSet<quint64> m_startsAsked;
    // The running create sequence (0 none); replies of an ended one are dropped.
    int m_createSequence = 0;
    int m_lastCreateSequence = 0;
    QSet<quint64> m_storedTopFolders;
    QHash<quint64, int> m_topFolderTries;
    int m_topFolderRetryDelayMs = TopFolderRetryDelayMs;
};
