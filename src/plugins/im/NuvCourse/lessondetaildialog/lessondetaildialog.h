#pragma once

#include "lessoneditbase/lessondetailblocks.h"

#include "NuvCommonEngine/clusterid.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QDialog>
#include <QFontMetrics>
#include <QList>
#include <QSharedPointer>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class CStudentListWidget;
struct LessonDetailSchoolAuth;
class NuvScrollArea;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class WaitingSpinnerWidget;

namespace NuvEngine {
struct LessonInfo;
struct LessonVod;
}

// One lesson of a course: name, start, length, seats, teachers, assistants and students, the
// recording and web-live settings with the web-live address, the entries of its playback and
// reports, and a Close (or Edit) and a Delete button. Built once, then filled as the engines'
// answers arrive, in any order; each answer updates its own part. Edit opens the lesson form in a
// window of its own; Delete asks the user first, since a deleted lesson cannot be brought back.
// The entries hand the lesson to the host on the signal bus. Deleted when closed.
class LessonDetailDialog : public QDialog
{
    Q_OBJECT
public:
    // What the okButton does.
    enum EnOkButtonMode {
        EnOkModeNone = 0,
        EnOkModeEditNotStarted = 1,
        EnOkModeEdit = 3,
        EnOkModeClose = 4,
    };
    Q_ENUM(EnOkButtonMode)

    explicit LessonDetailDialog(QWidget *parent = nullptr);
    ~LessonDetailDialog() override;

    // Makes the dialog, asks for the school's authorisation (the dialog waits disabled for it) and
    // fills it from the lesson.
    static QWidget *createDetailDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                       QWidget *parent);

    // The from-type flags of the opening page (16 course calendar, 8 the all-courses list).
    void initFromType(int fromType);
    int fromType() const { return m_fromType; }
    bool initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void setLessonListener(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);

    void fillData(const QList<QSharedPointer<NuvEngine::LessonListener>> &listeners, QLabel *label);
    void fillData(const QList<QSharedPointer<NuvEngine::LessonListener>> &listeners, CStudentListWidget *list);

    void requestSchoolAuthInfo(quint64 schoolId);
    // Each showLoading waits for its own stopLoading: the dialog is enabled again when every
    // reply it waits for has come.
    void showLoading(const QString &text);
    void stopLoading();
    bool isLoading() const { return m_loadingCount > 0; }
    // Hides the opener's frame and closes the dialog, once.
    void onClose();

    // Deletes the lesson after the user confirmed: false, sending nothing, without its ids.
    bool delLesson();

    // Read-only views of the decisions, for the opener and tests.
    int okButtonMode() const { return m_okButtonMode; }
    bool isSchoolServiceValid() const { return m_schoolServiceValid; }
    QString webLiveUrl() const { return m_webLiveUrl; }

private slots:
    void onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString);
    void onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void on_deleteButton_clicked();
    void on_okButton_clicked();
    void updateListenerName(const NuvEngine::ClusterID &id, const std::vector<quint64> &members);
    void onSchoolInfoFinished(const LessonDetailSchoolAuth &auth);
    void onLessonUserChanged(quint64 schoolId, quint64 courseId);
    void onClickedRecordButton();
    void onClicedReportButton();
    void onClicedKeHouPingJiaBtn();
    void onClicedKeJianBanShuBtn();
    void onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo, const QString &errorString);

private:
    // Building.
    void setupUi();
    NuvScrollArea *createGridLayout();
    QWidget *createContentWidget();
    QHBoxLayout *createButtonGroupLayout();
    QWidget *createAppendTagWidget(const QString &title, QWidget *value);
    QWidget *createLeftSpacingWidget(QWidget *widget, int indent);
    QWidget *createRecordTagWidget();
    QWidget *createRecordButtonWidget();
    QWidget *createStudentNumberWidget();
    QLabel *createLeftLabel(const QString &text);
    QToolButton *createLeftIconButton(int number);
    static QString getLeftIconByNumber(int number);
    QWidget *createLeftWidget(QToolButton *icon, QLabel *label);
    QHBoxLayout *createItemLayout(QLabel *value);
    QGroupBox *createGroupBox(const QString &title, QLabel *&label, QListWidget *&list, int kind);
    QHBoxLayout *createRecordLayout();

    // Filling and refreshing.
    void onLessonInfo(const QSharedPointer<NuvEngine::LessonInfo> &info, const QFontMetrics &metrics);
    void onCourseInfo(const NuvEngine::CourseInfoPtr &course);
    void onLessonVod(const QSharedPointer<NuvEngine::LessonVod> &vod);
    void showRecordingUnknown();
    void onEntries(const QSharedPointer<NuvEngine::LessonInfo> &info, NuvEngine::LessonRole role);
    int initIconTextWidget(const QString &reportText);
    void addIconTextItem(int row, int column, const QString &objectName, const QString &text,
                         const std::function<void()> &action);
    bool shouldShowPlayBackBtn() const;
    bool shouldShowKeJianBanShuBtn() const;
    bool shouldShowStudyReportBtn() const;
    bool shouldShowKeHouPingJiaBtn() const;
    void updateMaxCourseMaxStudent();
    void disposeShoolSettingInfo(const std::shared_ptr<Org::SchoolSettingInfo> &setting);
    void updateStudentNumber();
    void updateButtons();
    void requestSchoolInfo();
    void updateSubjectDisplay();
    void updateLiveSharedWidget();
    void onWebLiveAnswer(bool ok, const QString &url);
    void copyWebLiveUrl();
    // Rule of the two school replies that may turn Close into Edit; true when it did.
    bool applyEditRule();
    bool secondNicknameFlag() const;
    // The "EditClassroom" event of the okButton ("编辑") or of the lesson's removal ("删除").
    void trackEditClassroom(const QString &tabName);

    QGridLayout *m_recordItemsGrid = nullptr;
    QLabel *m_studentCountLabel = nullptr;
    LessonDetailBlocks::RecordTags m_recordTags;
    QLabel *m_subjectLabel = nullptr;
    int m_courseStudentLimit = 0;
    int m_studentCount = 0;
    bool m_isLessonTeacher = false;
    bool m_teacherCanAddLesson = false;
    bool m_allowLiveAndPlayback = true;
    QLabel *m_lessonNameLabel = nullptr;
    QLabel *m_startTimeLabel = nullptr;
    QLabel *m_durationLabel = nullptr;
    QLabel *m_seatLabel = nullptr;
    QLabel *m_displaySeatsLabel = nullptr;
    QListWidget *m_teacherListWidget = nullptr;
    QListWidget *m_assistantListWidget = nullptr;
    QListWidget *m_gridStudentListWidget = nullptr;
    CStudentListWidget *m_studentList = nullptr;
    QLabel *m_gridStudentLabel = nullptr;
    QLabel *m_teacherLabel = nullptr;
    QLabel *m_assistantLabel = nullptr;
    QLabel *m_onlineRecordLabel = nullptr;
    QLabel *m_livePlaybackLabel = nullptr;
    QLabel *m_livePlaybackTextLabel = nullptr;
    QLabel *m_webLiveLinkLabel = nullptr;
    QPushButton *m_copyLinkButton = nullptr;
    QWidget *m_webLiveLinkRow = nullptr;
    QWidget *m_settingsWidget = nullptr;
    QWidget *m_settingsCheckBoxWidget = nullptr;
    QCheckBox *m_recordCheckBox = nullptr;
    QCheckBox *m_liveCheckBox = nullptr;
    QCheckBox *m_playbackCheckBox = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_okButton = nullptr;
    bool m_recordCameraEnabled = false;
    bool m_allowWebLiveReplay = false;
    // The lesson's recording flags have come with web live or web playback on.
    bool m_liveOrPlaybackOn = false;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    bool m_schoolServiceValid = false;
    bool m_isCourseManager = false;
    int m_okButtonMode = EnOkModeNone;
    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    WaitingSpinnerWidget *m_spinner = nullptr;
    bool m_closed = false;
    int m_fromType = 0;
    bool m_showPlayback = false;
    bool m_showBlackboard = false;
    bool m_showStudyReport = false;
    QWidget *m_recordItemsWidget = nullptr;
    int m_classStatus = 0;
    QString m_webLiveUrl;
    int m_subjectId = -1;
    QVector<Org::SchoolSettingInfo::SubjectInfo> m_subjectInfos;
    NuvEngine::CourseInfoPtr m_course;
    // Replies the dialog waits for under its spinner.
    int m_loadingCount = 0;
    // The class status is known only once the lesson's record has come.
    bool m_lessonInfoArrived = false;
    // The teachers and assistants last shown, for the names that come later.
    QList<QSharedPointer<NuvEngine::LessonListener>> m_teachers;
    QList<QSharedPointer<NuvEngine::LessonListener>> m_assistants;
    // The latest request for the lesson's users; the answers to earlier ones are dropped.
    int m_listenerRequest = 0;
};
