#pragma once

#include "enclassstatus.h"
#include "enfromcontrol.h"

#include "NuvCommonEngine/clustermemberinfo.h"
#include "NuvContactsEngine/seatdetailresponsepod.h"
#include "NuvCourseEngine/schoolinfo.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvCourseEngine/unitinfo.h"
#include "NuvWidgets/modelbase.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The state of every form that creates or edits a class, a lesson or a public class: what the
// user edits, the edit context the form was opened with, what the school allows and whether each
// control can be changed. Not a QObject: the second base of CreateClassServiceModel, which fills
// it while it loads. Setters of edited values end with onInputChanged(), so that a form model
// deriving from it sees every edit. GUI thread only.
class CreateClassModel : public ModelBase
{
public:
    // One school the public-class form offers.
    struct SchoolEntry
    {
        QString name;
        quint64 id = 0;
    };

    // A seat option as the view shows it.
    struct SeatItem
    {
        QString text;
        QString rightTip;
        int seatNum = 0;
    };

    // The controls whose enabled state the model keeps, in the order of its flag table.
    enum EnControl {
        EnControlClassName,
        EnControlDuration,
        EnControlStartTime,
        EnControlTeacher,
        EnControlAssistant,
        EnControlStudent,
        EnControlUnit,
        EnControlDisplaySeats,
        EnControlAutoOnstage,
        EnControlAllowCheck,
        EnControlOmoStationBroadcast,
        EnControlSeatNum,
        EnControlRecordingSetting,
        EnControlOnlineClassroomCard,
        EnControlSmartClassroomCard,
        EnControlConfirm,
        EnControlSchoolSelector,
        EnControlCover,
        EnControlRestrictedBeforeStart,
        EnControlCount
    };

    // The recording options whose controls can be turned off on their own.
    enum EnRecordingOption {
        EnOptionRecordClassroom,
        EnOptionRecordScene,
        EnOptionWebLive,
        EnOptionWebPlayback,
        EnOptionCount
    };

    // Teach modes.
    enum EnTeachMode {
        EnTeachModeNone = 0,
        EnTeachModeOnline = 1,
        EnTeachModeSmart = 2,
    };

    // A lesson that starts within this many seconds is "starting soon".
    static constexpr qint64 StartingSoonSecs = 1200;
    // The camera code of a one-camera and of a dual-camera lesson record.
    static constexpr int CameraSingle = 3;
    static constexpr int CameraDual = 2;

    CreateClassModel(const QString &name, quint64 startSecs, const QDate &minStartDate, const QDate &maxStartDate,
                     qint64 duration, const QVector<NuvEngine::ClusterMemberInfoPtr> &members, quint64 teacherUid,
                     const QList<quint64> &assistants, int teachMode, int seatNum, int recordClassroom,
                     int recordScene, int webLive, int webPlayback, const QString &unitName);
    ~CreateClassModel() override;

    // ---- The ModelBase side ----
    bool selectAssistants() override;
    // Marks the form modified once the view has been filled.
    void onInputChanged() override;

    // ---- Edited values ----
    void setName(const QString &name);
    QString getName() const { return m_name; }
    void setCourseName(const QString &name);
    QString getCourseName() const { return m_courseName; }

    void setStartTime(quint64 secs, bool useCurrentTime);
    void setStartDateTime(const QDateTime &start);
    // The current server time while the use-current-time flag is set, else the stored start.
    QDateTime getStartDateTime() const;
    // The current server time plus 120 seconds while the flag is set, else the stored start.
    qint64 getStartTimeSecs() const;
    bool isUseCurrentTime() const { return m_useCurrentTime; }
    // The stored start lies later than the local current time plus secs.
    bool isStartLaterThan(qint64 secs) const;

    void setLessonDuration(qint64 secs);
    qint64 getLessonDuration() const { return m_duration; }
    // Only once the view has been filled: values the view reports while it is filled are not edits.
    void setLessonDurationFromView(qint64 secs);
    void setMinLessonDuration(int secs) { m_minDuration = secs; }
    int getMinLessonDuration() const { return m_minDuration; }
    void setMaxLessonDuration(int secs) { m_maxDuration = secs; }
    int getMaxLessonDuration() const { return m_maxDuration; }
    void setMinStartDate(const QDate &date) { m_minStartDate = date; }
    QDate getMinStartDate() const { return m_minStartDate; }
    void setMaxStartDate(const QDate &date) { m_maxStartDate = date; }
    QDate getMaxStartDate() const { return m_maxStartDate; }

    void setTeacherUid(quint64 uid);
    quint64 getTeacherUid() const { return m_teacherUid; }
    bool isTeacherChanged() const { return m_teacherChanged; }
    void setAssistants(const QList<quint64> &assistants);
    // The assistants of a loaded class: the changed flag is left as it is.
    void loadAssistants(const QList<quint64> &assistants);
    QList<quint64> getAssistants() const { return m_assistants; }
    bool isAssistant(quint64 uid) const { return m_assistants.contains(uid); }
    bool isAssistantsChanged() const { return m_assistantsChanged; }
    // "[11,22]"; "[]" without assistants.
    QString getAssistantUidsText() const;

    // With all set, the students are every student of the course (in uid order).
    void setStudents(const QList<quint64> &students, bool all);
    QList<quint64> getStudents() const { return m_students; }
    bool isAllStudent() const { return m_allStudents; }
    QMap<quint64, QString> getStudentNameMap() const { return m_studentNames; }

    // An empty list becomes the one default unit (id 0).
    void setUnitList(const NuvEngine::UnitInfoList &units);
    NuvEngine::UnitInfoList getUnitList() const { return m_units; }
    void setUnitName(const QString &name);
    QString getUnitName() const { return m_unitName; }

    void setTeachMode(int mode);
    int getTeachMode() const { return m_teachMode; }
    bool isOnlineClassroomMode() const { return m_teachMode == EnTeachModeOnline; }
    bool isSmartClassroomMode() const { return m_teachMode == EnTeachModeSmart; }
    bool isTeachModeUnset() const { return m_teachMode == EnTeachModeNone; }

    void setSeatNum(int seatNum);
    int getSeatNum() const { return m_seatNum; }

    // The option setters answer whether the value changed.
    bool setRecordType(int value);
    bool setRecordState(int value);
    bool setLiveState(int value);
    bool setOpenState(int value);
    bool setIsAllowCheck(int value);
    // Display seats; marks the option as set even when the value stays.
    bool setCameraHide(int value);
    bool setIsAutoOnstage(int value);
    bool setOmoStationBroadcast(int value);
    int getRecordType() const { return m_recordClassroom; }
    int getRecordState() const { return m_recordScene; }
    int getLiveState() const { return m_webLive; }
    int getOpenState() const { return m_webPlayback; }
    int getCameraHide() const { return m_displaySeats; }
    int getIsAutoOnstage() const { return m_autoOnstage; }
    int getIsAllowCheck() const { return m_allowCheck; }
    int getOmoStationBroadcast() const { return m_omoStationBroadcast; }
    bool isDisplaySeatsChanged() const { return m_displaySeatsChanged; }
    bool isAutoOnstageChanged() const { return m_autoOnstageChanged; }
    bool isOmoStationBroadcastChanged() const { return m_omoStationBroadcastChanged; }
    int getLoadedPlaybackState() const { return m_loadedPlaybackState; }
    bool hasRecording() const;
    // Toggles the option of the control; any other control changes nothing. Always notifies.
    bool setOptionByControl(EnFromControl control, bool on);

    QVector<NuvEngine::ClusterMemberInfoPtr> getPickerMembers() const { return m_members; }
    bool isTeacherCandidate(quint64 uid) const { return m_teacherCandidates.contains(uid); }
    bool isTopIdentityMember(quint64 uid) const { return m_topIdentityMembers.contains(uid); }
    bool canChangeTeacher() const;
    int getOwnLessonIdentity() const { return m_ownLessonIdentity; }
    int getOwnCourseIdentity() const { return m_ownCourseIdentity; }

    quint64 getSchoolId() const { return m_schoolId; }
    quint64 getCourseId() const { return m_courseId; }
    quint64 getClassId() const { return m_classId; }
    quint64 getActivityId() const { return m_activityId; }
    quint64 getCopiedFromActivityId() const { return m_copiedFromActivityId; }
    NuvEngine::SchoolInfoPtr getSchoolInfo() const { return m_schoolInfo; }
    NuvEngine::SnapshotLessonPtr getLessonRecord() const { return m_lesson; }
    int getSchoolServiceVersion() const { return m_serviceVersion; }
    int getClassStatus() const { return m_classStatus; }
    int getPublishFlag() const { return m_publishFlag; }
    int getResolution() const { return m_resolution; }
    int getCameraCode() const { return m_cameraCode; }
    bool isTeacherMayAddLessons() const { return m_teacherMayAddLessons; }

    bool isAllowAddAssistant() const { return m_assistantsAllowed; }
    bool hasAssistantCandidates() const { return m_assistantCandidatesPresent; }
    int getMaxAssistantNum() const { return m_maxAssistants; }
    int getMaxSeatNumber() const { return m_maxSeatNumber; }
    bool isTeacherTopIdentity() const { return m_teacherTopIdentity; }
    bool isPublicClass() const { return m_publicClass; }
    bool isSchoolVerified() const { return m_schoolVerified; }
    bool isRecordClassroomAllowed() const { return m_recordClassroomAllowed; }
    bool isRecordTeacherCameraAllowed() const { return m_recordSceneAllowed; }
    bool isLivePlaybackAllowed() const { return m_livePlaybackAllowed; }
    bool isWebLiveReplayAllowed() const { return m_webLiveReplayAllowed; }
    int getOmoStationBroadcastDefault() const { return m_omoDefault; }
    bool isOmoStationBroadcastSchoolOn() const { return m_omoSchool != 0; }

    QVector<Org::SeatDetailResponsePod> getUsableSeatDetails() const { return m_usableSeats; }
    QVector<Org::SeatDetailResponsePod> getUnusableSeatDetails() const { return m_unusableSeats; }
    QStringList getUsableSeatCodes() const { return m_usableSeatCodes; }
    QString getSeatNumCode() const { return m_seatCode; }
    QString getSeatNumText() const { return m_seatText; }
    QString getSeatNumRightTip() const { return m_seatRightTip; }

    // The view has been filled from the model. Filling it clears the modified flag: editing
    // starts unmodified, and only the user's changes afterwards mark the form modified.
    void setViewFilled(bool filled);
    bool isViewFilled() const { return m_viewFilled; }
    bool isModified() const { return m_modified; }
    bool isInputValid() const { return m_inputValid; }

    void setCoverImage(const QPixmap &cover);
    QPixmap getCoverImage() const { return m_cover; }

    void setSchoolList(const QList<SchoolEntry> &schools) { m_schools = schools; }
    QList<SchoolEntry> getSchoolList() const { return m_schools; }
    QStringList getSchoolNameList() const;
    QStringList getSchoolIdTextList() const;
    int getCurrentSchoolIndex() const { return m_currentSchoolIndex; }
    quint64 getCurrentSchoolId() const;
    QString getCurrentSchoolName() const;
    bool selectSchoolById(quint64 schoolId);
    bool isOwnSchool() const { return m_ownSchool; }

    // The core engine's server time; rounded up to the next whole 5 minutes plus 2 when asked.
    qint64 getServerTimeSecs(bool roundUp) const;

    // ---- Edit context and status ----
    bool isAddClass() const { return m_add; }
    bool isEditClass() const { return !m_add; }
    bool isDraft() const { return m_draft; }
    bool isEditNotStartedClass() const { return isEditClass() && m_classStatus == EnClassStatusNotStarted; }
    bool isEditOngoingClass() const { return isEditClass() && m_classStatus == EnClassStatusOngoing; }
    bool isEditEndedClass() const { return isEditClass() && m_classStatus == EnClassStatusEnded; }
    bool isEndedClass() const { return m_classStatus == EnClassStatusEnded; }
    bool isCopiedClass() const { return m_copiedFromActivityId != 0; }
    bool isEditOrCopiedClass() const { return isEditClass() || isCopiedClass(); }
    bool isDraftWithoutStartTime() const { return m_draft && m_startTimeMissing; }
    // The edited lesson starts within StartingSoonSecs, or has started already.
    bool isStartingSoon() const;
    bool isStartTimeMissing() const { return m_startTimeMissing; }

    // ---- Control states ----
    bool isControlEnabled(EnControl control) const { return m_controls.at(control); }
    void setControlEnabled(EnControl control, bool enabled) { m_controls[control] = enabled; }
    bool isClassNameEnabled() const { return m_controls[EnControlClassName]; }
    bool isDurationEnabled() const { return m_controls[EnControlDuration]; }
    bool isStartTimeEnabled() const { return m_controls[EnControlStartTime]; }
    bool isTeacherEnabled() const { return m_controls[EnControlTeacher]; }
    bool isAssistantEnabled() const { return m_controls[EnControlAssistant]; }
    bool isStudentEnabled() const { return m_controls[EnControlStudent]; }
    bool isUnitEnabled() const { return m_controls[EnControlUnit]; }
    bool isDisplaySeatsEnabled() const { return m_controls[EnControlDisplaySeats]; }
    bool isAutoOnstageEnabled() const { return m_controls[EnControlAutoOnstage]; }
    bool isAllowCheckEnabled() const { return m_controls[EnControlAllowCheck]; }
    bool isOmoStationBroadcastEnabled() const { return m_controls[EnControlOmoStationBroadcast]; }
    bool isSeatNumEnabled() const { return m_controls[EnControlSeatNum]; }
    bool isRecordingSettingEnabled() const { return m_controls[EnControlRecordingSetting]; }
    bool isOnlineClassroomCardEnabled() const { return m_controls[EnControlOnlineClassroomCard]; }
    bool isSmartClassroomCardEnabled() const { return m_controls[EnControlSmartClassroomCard]; }
    bool canSelectSchool() const { return m_controls[EnControlSchoolSelector]; }
    bool canChangeCover() const { return m_controls[EnControlCover]; }
    bool isEditRestrictedBeforeStart() const { return m_controls[EnControlRestrictedBeforeStart]; }
    bool isRecordClassroomEnabled() const { return m_options[EnOptionRecordClassroom]; }
    bool isRecordSceneEnabled() const { return m_options[EnOptionRecordScene]; }
    bool isWebLiveEnabled() const { return m_options[EnOptionWebLive]; }
    bool isWebPlaybackEnabled() const { return m_options[EnOptionWebPlayback]; }
    bool isDurationBottomLimitTipShown() const { return m_durationLowerLimitTip; }
    // An ongoing or ended edit whose recording, live or playback options can still be changed
    // (any of their toggles enabled by initializeControlStates).
    bool isRecordOptionsEditable() const;

    // When adding, the seat number can be chosen once something was edited.
    void onInputChangedInAddMode();
    // Web live and web playback can be chosen exactly when the school allows them and something
    // is recorded; without a recording both are switched off.
    void updateLiveOptionsAvailability();
    // Options the school does not allow are switched off (no notification).
    void clearUnavailableRecordOptions();
    // Resolution and camera code from a lesson record's "isDc" and "isHd"; an unknown pair
    // changes nothing.
    void setResolutionFromLessonFlags(int isDc, int isHd);

protected:
    // After setViewFilled(true): a form model that derives its buttons from the modified flag
    // recomputes them here.
    virtual void onViewFilled() {}

    // Field order follows the form: edited values, context, school limits, seat tables.
    QString m_name;
    QDate m_minStartDate;
    QDate m_maxStartDate;
    QDateTime m_start;
    bool m_useCurrentTime = true;
    qint64 m_duration = 0;
    int m_minDuration = 0;
    int m_maxDuration = 0;
    std::array<bool, EnControlCount> m_controls;
    QList<SchoolEntry> m_schools;
    int m_currentSchoolIndex = -1;
    bool m_ownSchool = false;
    int m_loadedPlaybackState = 0;
    QVector<NuvEngine::ClusterMemberInfoPtr> m_members;
    quint64 m_teacherUid = 0;
    QSet<quint64> m_topIdentityMembers;
    QSet<quint64> m_teacherCandidates;
    int m_ownLessonIdentity = 0;
    int m_ownCourseIdentity = 0;
    QList<quint64> m_assistants;
    NuvEngine::UnitInfoList m_units;
    QString m_unitName;
    QMap<quint64, QString> m_studentNames;
    QList<quint64> m_students;
    bool m_allStudents = false;
    bool m_assistantsChanged = false;
    bool m_teacherChanged = false;
    bool m_displaySeatsChanged = false;
    bool m_autoOnstageChanged = false;
    bool m_omoStationBroadcastChanged = false;
    int m_teachMode = EnTeachModeNone;
    int m_seatNum = 0;
    int m_recordClassroom = 0;
    int m_recordScene = 0;
    int m_omoStationBroadcast = 0;
    int m_webLive = 0;
    int m_webPlayback = 0;
    int m_displaySeats = 0;
    int m_autoOnstage = 0;
    int m_allowCheck = 1;
    std::array<bool, EnOptionCount> m_options;
    bool m_durationLowerLimitTip = false;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    QString m_courseName;
    quint64 m_classId = 0;
    quint64 m_activityId = 0;
    bool m_add = true;
    bool m_draft = false;
    int m_classStatus = EnClassStatusNone;
    quint64 m_copiedFromActivityId = 0;
    QPixmap m_cover;
    int m_serviceVersion = 0;
    NuvEngine::SchoolInfoPtr m_schoolInfo;
    bool m_assistantsAllowed = false;
    bool m_assistantCandidatesPresent = true;
    bool m_recordClassroomAllowed = false;
    bool m_recordSceneAllowed = false;
    bool m_livePlaybackAllowed = false;
    bool m_webLiveReplayAllowed = false;
    int m_omoDefault = 0;
    int m_omoSchool = 0;
    int m_maxSeatNumber = 0;
    int m_maxAssistants = 0;
    bool m_schoolVerified = false;
    QVector<Org::SeatDetailResponsePod> m_seatDetails;
    bool m_teacherTopIdentity = false;
    bool m_teacherMayAddLessons = false;
    bool m_support1v0 = false;
    int m_schoolHd = 0;
    int m_schoolDc = 0;
    int m_publishFlag = 0;
    bool m_startTimeMissing = false;
    int m_resolution = 0;
    int m_cameraCode = CameraSingle;
    NuvEngine::SnapshotLessonPtr m_lesson;
    bool m_publicClass = false;
    bool m_viewFilled = false;
    QVector<Org::SeatDetailResponsePod> m_usableSeats;
    QVector<Org::SeatDetailResponsePod> m_unusableSeats;
    QStringList m_usableSeatCodes;
    QMap<QString, SeatItem> m_seatItems;
    QMap<QString, SeatItem> m_allSeatItems;
    QMap<QString, QString> m_seatCodesByText;
    QString m_seatCode;
    QString m_seatText;
    QString m_seatRightTip;
    bool m_inputValid = true;
    bool m_modified = true;
};
