#pragma once

#include "publiclessondetaildialog.h"

#include "lessoneditbase/lessondetailblocks.h"

#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvCourseEngine/lessonlistener.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <vector>

class CStudentListWidget;
class QCheckBox;
class QFontMetrics;
class QGridLayout;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QWidget;

namespace NuvEngine {
struct LessonInfo;
struct LessonVod;
}

// The rows of the public lesson detail: the name with its edit and delete icons, the recording
// tags, the facts (subject, start, length, seats, teacher, assistants, recordings), the web-live
// address, the after-class entries' area, the students and the share buttons. Builds them into
// the dialog's column and fills them from the records it is given; the buttons only say they
// were clicked.
class PublicLessonDetailRows : public QObject
{
    Q_OBJECT
public:
    // The rows are built for the dialog, which owns them through its widget tree and this object
    // as its child.
    PublicLessonDetailRows(QWidget *dialog, PublicLessonDetailDialog::DialogScene scene);

    // The older grid form: only its three recording flags are read. Built hidden by its caller.
    QWidget *createFlagsArea();
    QWidget *createContent();

    QGridLayout *entryGrid() const { return m_iconButtonGrid; }
    QWidget *entryArea() const { return m_recordButtonWidget; }
    QToolButton *deleteIcon() const { return m_deleteIconButton; }
    QToolButton *editIcon() const { return m_editIconButton; }
    void setShareRowVisible(bool visible);

    void showLesson(const NuvEngine::LessonInfo &lesson);
    // No record: the rows say the recordings are unknown.
    void showVod(const QSharedPointer<NuvEngine::LessonVod> &vod);
    void showRole(NuvEngine::LessonRole role);
    void clearListeners();
    void showListeners(const NuvEngine::LessonListenerMap &map, quint64 courseId, bool lessonScope);
    void updateListenerNames(const std::vector<quint64> &users);
    void showSchoolSetting(const Org::SchoolSettingInfo &info);
    void setSchoolServiceType(int type);
    void updateSubjectDisplay();
    // The class records in the classroom or with the camera on the spot.
    bool recordsInClass() const;
    // The name and the assistants re-elided to the widths they now have.
    void elideNames();

    void showLiveLink(const QString &url);
    void hideLiveLink();

    // The two names shown, elided to the width, and the count of all.
    static QString shortNames(const QStringList &names, const QFontMetrics &metrics, int width);

signals:
    void editClicked();
    void deleteClicked();
    void copyLinkClicked();
    void scanShareClicked();
    void linkShareClicked();
    void mailShareClicked();
    // The web-live row is shown: its address is wanted.
    void liveLinkWanted();

protected:
    // The assistants' label re-elides when its row has laid it out (the row shows with its names).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createLessonNameWidget();
    QWidget *createBottomSharedButtonWidget();
    QWidget *createAppendTagWidget(const QString &title, QWidget *value, bool addStretch);
    QWidget *createLeftSpacingWidget(QWidget *widget, int spacing);
    void fillNames(const QList<NuvEngine::LessonListenerPtr> &listeners, QLabel *label);
    void fillStudents(const QList<NuvEngine::LessonListenerPtr> &listeners, quint64 courseId, bool lessonScope);
    void updateStudentNumber();
    void updateLessonName();
    void updateAssistantName();
    void updateLiveSharedWidget();
    void showRecordingUnknown();

    QWidget *m_dialog;
    PublicLessonDetailDialog::DialogScene m_scene;

    QString m_lessonName;
    int m_subjectId = -1;
    int m_schoolServiceType = 0;
    QVector<Org::SchoolSettingInfo::SubjectInfo> m_subjectInfos;
    bool m_recordCameraEnabled = false;
    // The recording record said web live or playback is on.
    bool m_liveOrPlaybackOn = false;
    bool m_allowWebLiveReplay = false;
    int m_courseStudentLimit = 0;
    int m_studentCount = 0;
    bool m_isTeachingRole = false;
    QHash<quint64, QListWidgetItem *> m_pendingListenerItems;
    QStringList m_assistantNames;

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
};
