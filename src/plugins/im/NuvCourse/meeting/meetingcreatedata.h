#pragma once

#include "lessoneditbase/seatchargetable.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

struct ConfereeReply;
struct MeetingCreated;
struct MeetingReplyErrors;
struct MeetingSchoolSetting;
class MeetingCreateWidget;
class MeetingIconListWidget;
class MeetingIconListWidgetItem;
class QWidget;
namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}
namespace NuvEngine {
struct LessonInfo;
struct SnapshotLesson;
} // namespace NuvEngine

// The presenter of the meeting form: fills the form, follows its changes, applies its rules
// (company, name, start and length, seats and their charges, recording options, Save), loads the
// edited meeting, drives the participant lists and sends the save requests. Modes: 0 create,
// 1 full edit of a meeting not started, 3 playback-only edit of an ended one. GUI thread only.
class MeetingCreateData : public QObject
{
    Q_OBJECT
public:
    enum EnStatus {
        StatusCreate = 0,
        StatusFullEdit = 1,
        StatusPlaybackEdit = 3,
    };

    // The form builds its presenter last; the presenter has no Qt parent, the form deletes it.
    explicit MeetingCreateData(MeetingCreateWidget *view);
    ~MeetingCreateData() override;

    // Create mode: defaults, the signed-in user as chair and the school setting of the company.
    void initData();
    // Edit mode (status 1 or 3): loads the lesson in the background.
    void initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int status);
    bool initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    // Sends the playback-only edit when one of its options changed; false when nothing is sent.
    bool editPlayback();

private slots:
    void onEditCourseClassFinished(int networkError, int errorNo, const QString &errorJsonString);
    void onEditPublicClassFinished(int networkError, int errorNo, const QString &errorJsonString);
    void onGetCourseStudentNumFinished(int num, int networkError, int errorNo, const QString &errorString);
    void onConfereeButtonAddClicked(MeetingIconListWidgetItem *item);
    void onConfereeButtonDeleteClicked(MeetingIconListWidgetItem *item);
    void onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void updateListenerName(const std::vector<quint64> &users);
    void onModifyFinished();
    void onSaveButtonClicked();
    void onMeetingCompanyListChanged(const QString &str);
    void onMeetingNameTextChanged(const QString &text);
    void onMeetingContentTextChanged();
    void onMeetingStartDateChanged(const QDate &date);
    void onMeetingStartTimeChanged(const QString &str);
    void onMeetingStartHourTextChanged(const QString &str);
    void onMeetingStartMinuteTextChanged(const QString &str);
    void onMeetingSeatNumberChanged(const QString &str);
    void onMeetingRecordStatusChanged(int status);
    void onMeetingWebLiveStatusChanged(int status);
    void onMeetingPlaybackStatusChanged(int status);
    void onMeetingAutoOnStageStatusChanged(int status);
    void onMeetingInviteStatusChanged(int status);

private:
    // The replies of the member requests of a save.
    void onAddClassStudentFinished(const ConfereeReply &reply);
    void onSchoolSettingFinished(quint64 schoolId, const MeetingSchoolSetting &setting);
    void onCreatePublicClassFinished(const MeetingCreated &created);
    void onDelClassStudentFinished(const ConfereeReply &reply);
    int m_startLeadMinutes = 2;
    MeetingCreateWidget *m_view = nullptr;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    int m_maxSeatNum = 0;
    int m_confereeLimit = 10;
    int m_schoolProperty = 0;
    int m_resolution = 0;
    int m_secondaryResolution = 3;
    bool m_editClassFinished = false;
    int m_editClassNetworkError = 0;
    int m_editClassErrorNo = 1;
    QString m_editClassError;
    bool m_modified = false;
    bool m_lessonInfoLoaded = true;
    bool m_courseInfoLoaded = true;
    bool m_vodLoaded = true;
    bool m_playbackEnabled = false;
    bool m_canInvite = true;
    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    SeatChargeTable m_seatCharges;
    int m_status = StatusCreate;
    std::vector<quint64> m_confereeIds;
    QPointer<MeetingIconListWidgetItem> m_addItem;
    QMap<quint64, QPointer<MeetingIconListWidgetItem>> m_participantItems;
    QList<quint64> m_loadedConferees;
    QVector<bool> m_requestFinished;
    bool m_recordEnabled = false;
    // The camera recording of the edited meeting as loaded; the form has no box for it.
    bool m_recordSceneEnabled = false;
    int m_lastHourIndex = 0;
    // The detail answer of the edited lesson, kept so that no rule waits for the engine again.
    QSharedPointer<NuvEngine::LessonInfo> m_lessonInfo;
    // The chairs, kept apart: the picker offers them to nobody.
    std::vector<quint64> m_chairIds;
    // The last create or edit was refused: its dialog stays open.
    bool m_saveFailed = false;
    // The company whose school setting the form shows (0: none yet), and that setting's largest
    // seat count (0 stands for 15).
    quint64 m_settingSchoolId = 0;
    int m_schoolMaxSeatNum = 0;
    // School-setting requests sent so far.
    int m_settingRequests = 0;
    // The seat items are being refilled by the form itself.
    bool m_fillingSeats = false;

    void connectControls();
    void applyLessonInfo(const QSharedPointer<NuvEngine::LessonInfo> &info);
    void initCompanyList();
    void initMeetingName();
    void selectCompany();
    qint64 currentTime() const;
    void initStartTime();
    void setStartDateAndTime(qint64 start);
    void setTimeLength(qint64 seconds);
    qint64 startTime() const;
    qint64 timeLength() const;
    void updateMinuteItems();
    void updateEndTime();
    // The largest seat count to offer for the school's: an edited meeting keeps its own size offered.
    int offeredMaxSeat(int schoolMax) const;
    void fillSeatItems(int seat);
    int seatNumber(bool withChair) const;
    void updateSeatCharge(const QString &seatData);
    void resetSeatNumber(int seat, bool fetch);
    void requestSchoolSetting(quint64 schoolId);
    void updateRecordConfig();
    void updateSaveButton();
    // Counts a change as a modification once the answer governing it has been applied.
    void markModified(bool loaded);
    bool checkStartDate() const;
    bool checkStartTime() const;
    bool checkInput();
    void showTip(QWidget *control, const QString &text, int msecs);
    void showStartDateTip();
    void showStartTimeTip();
    void showTimeLengthTip();

    void memberAvatarAndName(quint64 uid, QPixmap &avatar, QString &name) const;
    void memberNameAndPhone(quint64 uid, QString &name, QString &phone) const;
    MeetingIconListWidgetItem *addMemberCell(MeetingIconListWidget *list, quint64 uid, bool deletable);
    void addAddCell();
    void initChair();
    void loadMembers(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);
    void fillChairList(const QList<quint64> &ids);
    void fillConfereeList(const QList<quint64> &ids);
    void updateConfereeList();
    void showConfereeLimit();

    void warn(const QString &text);
    bool createPublicClass();
    bool editPublicClass();
    void fillOptions(CommonPodsNs::_tagCourseRarudOrfo &record) const;
    std::function<void(const MeetingReplyErrors &)> editReplyHandler();
    void updateConferees(quint64 schoolId, quint64 courseId, quint64 lessonId);
    bool allRequestsFinished() const;
    void closeWhenFinished();
    void saveFailed();
};
