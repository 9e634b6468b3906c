#pragma once

#include "lessoneditbase/lessondetailblocks.h"
#include "publiclessoneditdialog/publiclessoneditdialog.h"

#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/schoolitem.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class CStudentListWidget;
struct ConfereeReply;
class NuvPointHandleWidget;
class PublicCourseJoinWidget;
class QCheckBox;
class QGridLayout;
class QJsonArray;
class QVariant;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QSpacerItem;
class QTimer;
class QToolButton;
class WaitingSpinnerWidget;

namespace NuvEngine {
struct LessonVod;
}

// The detail of a public class: name, start, length, seats, teachers, assistants and students,
// the recording and web-live settings with the web-live address, the entries of its playback and
// reports, and the rights to edit or delete it. Shown in a popup frame, for a search hit, or
// embedded in the course detail page; filled as the engines' answers arrive. Deleted when closed.
class PublicLessonDetailDialog : public QDialog
{
    Q_OBJECT
public:
    // Where the detail lives; fixed at construction.
    enum DialogScene {
        PopupScene = 0,
        SearchScene = 1,
        EmbeddedScene = 2,
    };
    Q_ENUM(DialogScene)

    // The detail of a lesson in a popup, of a search hit, or in a scene; not shown yet. The caller
    // owns it through the Qt parent.
    static QWidget *createDetailDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                       QWidget *parent);
    static QWidget *createDetailDialog(const NuvEngine::PublicCourseSearchResult &result, QWidget *parent);
    static QWidget *createDetailDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                       DialogScene scene, QWidget *parent);

    ~PublicLessonDetailDialog() override;

    bool initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    bool initLesson(const NuvEngine::PublicCourseSearchResult &result);
    void initFromType(int fromType);
    // The global style "QWidget_NormalWhiteBg_NoneBorder2" on the content.
    void changeContentStyle();
    void setButtonGroupVisible(bool visible);
    bool isResearching() const { return m_researching; }

    DialogScene scene() const { return m_dialogScene; }
    int fromType() const { return m_fromType; }
    quint64 lessonId() const { return m_lessonId; }
    LessonEditType lessonEditType() const { return m_lessonEditType; }
    bool isLoading() const { return m_loadingCount > 0; }
    QWidget *contentWidget() const { return m_contentWidget; }

public slots:
    void onClicedKeJianBanShuBtn();
    void onClicedKeHouPingJiaBtn();

signals:
    void signalSubSchoolListGet();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The assistants' label re-elides when its row has laid it out (the row shows with its names).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private slots:
    void onGetSubSchoolListFinished(const QVector<CommonPodsNs::SchoolItem> &schoolList, int networkError,
                                    int errorNo, const QString &errorString);
    void onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString);
    void onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void on_deleteButton_clicked();
    void on_okButton_clicked();
    void onEnterButtonClicked();
    void onClickedInviteToJoinButton();
    void onRegistered(const ConfereeReply &reply);
    // Reached through the meta-object only.
    void onAddMeetingClassStudentFinished(const QJsonArray &jsonDataObject, int networkError, int errorNo,
                                          const QString &errorString, const QString &serialNumber);
    void updateListenerName(const std::vector<quint64> &users);
    void updateEnterButton();
    void onSearchPublicCourseOK(const NuvEngine::PublicCourseSearchResult &result);
    void onSearchPublicCourseFail(const QString &serialNumber, const QString &errorString);
    void onTimeout();
    void onClickedRecordButton();
    void onClicedReportButton();
    void onClickedVelLinkButton();
    void onClickedEmailButton();
    void onClickedScanSharedButton();
    void onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo, const QString &errorString);
    void onLessonUserChanged(quint64 schoolId, quint64 courseId);
    void onUpdateLessonInfo(quint64 schoolId, quint64 courseId, quint64 lessonId);

private:
    PublicLessonDetailDialog(QWidget *parent, DialogScene scene);

    // Building.
    void setupUi();
    QWidget *createGridLayout();
    QWidget *createContentWidget();
    QWidget *createButtonGroupLayout();
    QWidget *createLessonNameWidget();
    QWidget *createRecordTagWidget();
    QWidget *createRecordButtonWidget();
    QWidget *createStudentNumberWidget();
    QWidget *createBottomSharedButtonWidget();
    QWidget *createAppendTagWidget(const QString &title, QWidget *value, bool addStretch);
    QWidget *createLeftSpacingWidget(QWidget *widget, int spacing);
    QWidget *createButtomSharedInsertButtonWidget();
    int initIconTextWidget(const QString &reportText);

    // Filling.
    void setLessonInfo(NuvEngine::LessonInfo lesson);
    void setCourseInfo(NuvEngine::CourseInfo course);
    void setLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void onLessonVod(const QSharedPointer<NuvEngine::LessonVod> &vod);
    void showRecordingUnknown();
    void setLessonRole(NuvEngine::LessonRole role);
    void setLessonListener();
    void fillData(const QList<NuvEngine::LessonListenerPtr> &listeners, QLabel *label);
    void fillData(const QList<NuvEngine::LessonListenerPtr> &listeners, CStudentListWidget *list);
    void updateStudentNumber();
    void setButtons(NuvEngine::SchoolInfo school, NuvEngine::LessonInfo lesson);

    // Loading and state.
    void showLoading(const QString &text);
    void stopLoading();
    void onClose();
    bool isDialogParentWidget() const;
    void closeIfPopupUIScene();
    void updateMaxCourseMaxStudent();
    void disposeShoolSettingInfo(const std::shared_ptr<Org::SchoolSettingInfo> &info);
    void updateLessonName();
    void updateAssistantName();
    void updateSubjectDisplay();
    void updateLiveSharedWidget();
    void copyLiveUrl();
    // Sharing: the lesson detail is asked for and the course looked up now; `then` runs only for a
    // lesson that may be shared.
    void withShareableLesson(const std::function<void(const NuvEngine::LessonInfo &)> &then);
    static bool isShareableLesson(const NuvEngine::LessonInfo &lesson, qint32 courseType);
    void showShareDialog(const NuvEngine::LessonInfo &lesson, int tab);
    void sendMailInvitation(PublicCourseJoinWidget *join);
    // The text with the client's marker, for its own paste handling; no flow copies this way yet.
    void copyToClipboard(const QString &text);
    void reloadLesson();
    bool isOrder() const;
    bool isCanEnter() const;
    bool isEnded() const;
    void order();
    void enter();
    // What a successful registration does: enter when asked to, then search the class again.
    void registered();
    // Starts the refresh of the search record; the enter logic goes on when it ends.
    void reSearch();
    void finishReSearch();
    void enterAfterReSearch();
    bool delLesson();
    // Started by the clock, or begun ahead of time: a started lesson is no longer deleted.
    bool lessonStarted() const;
    // Takes the delete buttons away when the lesson starts while the dialog is open.
    void watchStartForDelete();
    void hideDeleteButtons();
    // The two names shown, elided to the width, and the count of all.
    static QString shortNames(const QStringList &names, const QFontMetrics &metrics, int width);

    DialogScene m_dialogScene;
    int m_dialogWidth = 0;
    int m_dialogHeight = 0;
    int m_buttonBarHeight = 60;
    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    NuvEngine::PublicCourseSearchResult m_lessonInfo;
    int m_fromType = 0;
    QString m_lessonName;
    int m_subjectId = -1;
    int m_lessonStatus = 0;
    int m_schoolServiceType = 0;
    LessonEditType m_lessonEditType = LessonEditNone;
    bool m_recordCameraEnabled = false;
    int m_courseStudentLimit = 0;
    bool m_allowLiveAndPlayback = true;
    bool m_allowAddAssistant = true;
    bool m_allowWebLiveReplay = false;
    // The recording record said web live or playback is on.
    bool m_liveOrPlaybackOn = false;
    bool m_frameFitPending = false;
    QVector<Org::SchoolSettingInfo::SubjectInfo> m_subjectInfos;
    int m_studentCount = 0;
    bool m_isTeachingRole = false;
    QHash<quint64, QListWidgetItem *> m_pendingListenerItems;
    QStringList m_assistantNames;
    bool m_showPlayBackBtn = false;
    bool m_showKeJianBanShuBtn = false;
    bool m_showStudyReportBtn = false;
    bool m_closed = false;
    bool m_enterAfterOrder = false;
    bool m_researching = false;
    QTimer *m_searchTimer = nullptr;
    // The right to manage the lesson, as the last setButtons found it.
    bool m_canManage = false;
    QTimer *m_deleteStartTimer = nullptr;
    QPointer<WaitingSpinnerWidget> m_spinner;
    QString m_liveUrl;
    QPointer<NuvPointHandleWidget> m_invitePopup;
    // Each load counts up, each answer down: the dialog is enabled once every answer it waits for
    // has come.
    int m_loadingCount = 0;
    // Each initLesson starts a new load; an answer to an earlier one is dropped.
    int m_loadSerial = 0;

    QWidget *m_contentWidget = nullptr;
    QWidget *m_buttonGroupWidget = nullptr;
    QSpacerItem *m_buttonGroupSpacer = nullptr;
    QLabel *m_lessonNameLabel = nullptr;
    QToolButton *m_deleteIconButton = nullptr;
    QToolButton *m_editIconButton = nullptr;
    QLabel *m_startTimeLabel = nullptr;
    QLabel *m_durationLabel = nullptr;
    QLabel *m_seatNumberLabel = nullptr;
    QLabel *m_defaultSeatLabel = nullptr;
    QLabel *m_subjectLabel = nullptr;
    QLabel *m_teacherLabel = nullptr;
    QLabel *m_assistantLabel = nullptr;
    CStudentListWidget *m_studentListWidget = nullptr;
    QLabel *m_studentNumberLabel = nullptr;
    QLabel *m_onlineRecordLabel = nullptr;
    QLabel *m_livePlaybackLabel = nullptr;
    QLabel *m_webLiveAndPlaybackLabel = nullptr;
    QWidget *m_liveSharedWidget = nullptr;
    QLabel *m_liveUrlLabel = nullptr;
    QPushButton *m_copyLiveUrlButton = nullptr;
    QWidget *m_recordButtonWidget = nullptr;
    QGridLayout *m_iconButtonGrid = nullptr;
    QWidget *m_bottomSharedButtonWidget = nullptr;
    QSpacerItem *m_bottomSharedSpacer = nullptr;
    LessonDetailBlocks::RecordTags m_recordTags;
    QCheckBox *m_recordCheckBox = nullptr;
    QCheckBox *m_liveCheckBox = nullptr;
    QCheckBox *m_playbackCheckBox = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_enterButton = nullptr;
};
