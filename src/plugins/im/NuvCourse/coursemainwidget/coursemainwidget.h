#pragma once

#include "NuvCourseEngine/courseenginetypes.h"

#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class OpaqueCommonPod;
class WaitingSpinnerWidget;
namespace NuvEngine {
struct LessonEvaluateInfo;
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

    explicit CourseMainWidget(QWidget *parent = nullptr);
    ~CourseMainWidget() override;

    void setLanguage(const QLocale &locale);
    void setServiceType(NuvEngine::ServiceType type, bool flag);

public slots:
    void onPageToggled(bool bChecked, bool toggled);
    void onPageToggled(bool bChecked);
    void onEnterClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onEnterPrepareClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void onViewClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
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

    Ui::CourseMainWidget *ui = nullptr;
    bool m_createOpenClass = true;
    NuvEngine::ServiceType m_serviceType = NuvEngine::ServiceTypeNone;
    bool m_serviceTypeFlag = false;
    WaitingSpinnerWidget *m_loadingWidget = nullptr;
    QPointer<QWidget> m_publicClassAddView;
    int m_lessonRole = 0;
};
