#pragma once

#include "publiclessoneditdialog/publiclessoneditdialog.h"

#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/schoolitem.h"

#include <QDialog>
#include <QPointer>
#include <QSharedPointer>

#include <memory>
#include <vector>

struct ConfereeReply;
class PublicLessonActions;
class PublicLessonDetailRows;
class PublicLessonSharing;
class QJsonArray;
class QSpacerItem;
class WaitingSpinnerWidget;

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
    bool isResearching() const;

    DialogScene scene() const { return m_dialogScene; }
    int fromType() const { return m_fromType; }
    quint64 lessonId() const { return m_lessonId; }
    LessonEditType lessonEditType() const;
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
    // The reply of the registration (order()), as its reader returns it.
    void onAddClassStudentFinished(const ConfereeReply &reply);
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
    // The parts work for the dialog: they read its lesson and call its loading and closing.
    friend class PublicLessonActions;
    friend class PublicLessonSharing;

    PublicLessonDetailDialog(QWidget *parent, DialogScene scene);

    void setupUi();

    // Filling, as the engines' answers arrive; an answer to an earlier load is dropped.
    void setCourseInfo(NuvEngine::CourseInfo course);
    void setLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void setLessonListener();

    // Loading and state.
    void showLoading(const QString &text);
    void stopLoading();
    void onClose();
    bool isDialogParentWidget() const;
    void closeIfPopupUIScene();
    void updateMaxCourseMaxStudent();
    void disposeShoolSettingInfo(const std::shared_ptr<Org::SchoolSettingInfo> &info);
    void reloadLesson();

    DialogScene m_dialogScene;
    int m_dialogWidth = 0;
    int m_dialogHeight = 0;
    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    int m_fromType = 0;
    bool m_frameFitPending = false;
    bool m_closed = false;
    QPointer<WaitingSpinnerWidget> m_spinner;
    // Each load counts up, each answer down: the dialog is enabled once every answer it waits for
    // has come.
    int m_loadingCount = 0;
    // Each initLesson starts a new load; an answer to an earlier one is dropped.
    int m_loadSerial = 0;

    PublicLessonDetailRows *m_rows = nullptr;
    PublicLessonActions *m_actions = nullptr;
    PublicLessonSharing *m_sharing = nullptr;
    QWidget *m_contentWidget = nullptr;
    QWidget *m_buttonGroupWidget = nullptr;
    QSpacerItem *m_buttonGroupSpacer = nullptr;
};
