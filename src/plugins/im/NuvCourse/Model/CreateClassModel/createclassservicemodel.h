#pragma once

#include "createclassmodel.h"
#include "enclassstatus.h"
#include "enfromcontrol.h"

#include "Model/WithServiceTypeModel/schoolsettingclasstypebox.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvWidgets/servicebase.h"
#include "asyncfuture/asyncfuture.h"

#include <QFuture>
#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}

class LastClassModeSelectHelper;
class LastLessonLengthSelectHelper;
class QTimer;
class ResponsePod;

namespace Org {
class SchoolSettingInfo;
}

// The service model behind every form that creates, edits or copies a class, a lesson or a
// public class. One of the init operations hands it the edit context; requestRequiredData then
// gathers the course's members, the school's record and setting, the course record, the user's
// last choices and, for an edited or copied class, the class and its students from the
// learning-management web API, and finishes the data-ready future. initializeFields then gives
// every field its first value. The forms of other subsystems replace single steps (the virtual
// functions from requestRequiredData to initializeSchoolInfos).
//
// The wait for the data is bounded (loadTimeoutMs): when an input is missing by then, or an
// engine cancels one, the loading stops and the user is offered to load again (a few times).
class CreateClassServiceModel : public ServiceBase, public CreateClassModel, public SchoolSettingClassTypeBox
{
    Q_OBJECT
public:
    // The storage key of the student picker's initial selection.
    static const char kStudentPickerStorageKey[];
    // Web API paths of the class and its students.
    static const char kLmsClassGetPath[];
    static const char kLmsClassStudentsPath[];
    static const char kSchoolInfosPath[];
    // How often the user may load again after the data did not arrive.
    static constexpr int MaxLoadTries = 3;

    explicit CreateClassServiceModel(QObject *parent = nullptr);
    ~CreateClassServiceModel() override;

    // How long requestRequiredData waits for its inputs; 30 s unless set (tests set a short one).
    static int loadTimeoutMs();
    static void setLoadTimeoutMs(int ms);

    // Edit context from the page address's query, then requestRequiredData.
    void init(quint64 schoolId, const QString &pageUrl);
    void initByEditContext(quint64 schoolId, quint64 courseId, quint64 classId, quint64 activityId, bool isAdd,
                           bool isDraft, EnClassStatus status, bool isPublicClass, quint64 copiedFromActivityId);
    QString pageUrl() const { return m_pageUrl; }
    QString lastClassRecordText() const { return m_lastClassRecordText; }
    QFuture<void> lastSelectionsLoaded() const { return m_lastSelectionsLoaded; }

    virtual QFuture<void> requestRequiredData();
    virtual void onRequiredDataReady();
    virtual QFuture<void> initializeName();
    virtual QFuture<void> initializeStartTime();
    virtual QFuture<void> initializeDuration();
    virtual QFuture<void> initializeExtraStep();
    virtual QFuture<void> initializeStudents();
    virtual QFuture<void> initializeAssistants();
    virtual QFuture<void> initializeTeachMode();
    virtual QFuture<void> initializeUnit();
    virtual QFuture<void> initializeSeatNumber();
    virtual QFuture<void> initializeOptions();
    virtual QFuture<void> initializeControlStates();
    virtual QFuture<void> initializeSchoolInfos();

    // Runs the field steps; finishes when the name, teach-mode and unit steps have.
    QFuture<void> initializeFields();

    void setSchoolInfo(const NuvEngine::SchoolInfoPtr &school);
    void setCourseInfo(const NuvEngine::CourseInfoPtr &course);
    void updateStateFromSchoolSettingInfo(const QSharedPointer<Org::SchoolSettingInfo> &setting);

    // The class and its students; the future finishes with the reply whatever it holds.
    QFuture<QSharedPointer<ResponsePod>> requestLmsRarudOrfo();
    QFuture<QSharedPointer<ResponsePod>> requestLmsClassStudents();
    void readLmsClassRecord(const QSharedPointer<ResponsePod> &reply);
    void readLmsClassStudents(const QSharedPointer<ResponsePod> &reply);
    // An edit of a learning-management class whose record the last load did not read: its form
    // would show defaults, and saving them would overwrite the class. Such a load fails.
    bool isClassRecordMissing() const { return isEditClass() && getActivityId() != 0 && !m_classRecordLoaded; }

    // What the edited lesson or public class was loaded with (applyLessonInfo, applyListeners).
    QList<quint64> getTeacherList() const { return m_teachers; }
    int getLoadedResolution() const { return m_loadedResolution; }
    int getLoadedSecondaryResolution() const { return m_loadedSecondaryResolution; }

    // Recomputes the OK button for the form as it is; forms without one have nothing to do.
    virtual void updateOkBtnStatus();

    QString getMemberName(quint64 uid) const;
    QStringList getMemberNames(const QVector<NuvEngine::ClusterMemberInfoPtr> &members) const;

    // ---- Seats, durations, inputs ----
    static bool isRecordClassroomOn(int recordType, int recordState);
    static bool isRecordSceneOn(int recordType, int recordState);
    static bool isWebLiveOn(int liveState, int openState);
    static bool isWebPlaybackOn(int liveState, int openState);

    bool updateTechModeFromUI(int mode);
    void updateLessonHour(qint64 requested);
    void updateCurSelectSeatNumFromRawTxt(const QString &code);
    void setSeatNumFromRawTxt(const QString &code, bool useAllItems);
    bool setSeatNumFromText(const QString &text);
    void loadSeatNumberConfig(const QVector<Org::SeatDetailResponsePod> &seats, bool restrict);
    void updateSeatNumText(int seatNum);
    QFuture<void> saveSeatNumberConfigAsync(const QString &code);
    void setStartTimeFromView(const QDateTime &start, bool useCurrentTime);
    bool isStartDateValid() const;
    bool isStartTimeValid() const;
    void checkInputValid();

    QString getTeacherName() const;
    QStringList getAssistantNames() const;
    QStringList getStudentNames() const;
    QPixmap getTeacherAvatar() const;
    QList<QPixmap> getAssistantAvatars() const;
    QList<QPixmap> getStudentAvatars() const;
    // The students part of a learning-management request; ids are exact JSON integers.
    QString buildStudentsJson() const;
    // The school's service version as text. Finishes in every case: with an empty text when the
    // request failed (the loading stops too) or the reply names no version.
    QFuture<QString> requestSchoolInfos(quint64 schoolId);

signals:
    void signalInputInvalid(EnFromControl from);
    void signalSaveDraftBtnVisible(bool visible);
    void signalBtnEnableStatusChanged(bool enable, EnFromControl from = EnFromDefault);
    // The required data did not arrive in time (or an engine gave up on it); tries counts the
    // loads that failed so far.
    void signalRequiredDataFailed(int tries);

protected:
    void addMemberRoleParams(QVariantMap &params) const;
    // Starts reading the last class mode and lesson length on the worker pool, into helpers of
    // this load's own; lastSelectionsLoaded() finishes once both are read.
    void startLastSelectionsLoad();
    // The course's members (picker and identity tables) and the signed-in user as teacher.
    void loadCourseMembers();
    // The class options as the defaults of the next new class (initializeOptions reads them).
    void saveOptionChoices() const;
    // The student picker's initial selection under kStudentPickerStorageKey.
    void writeStudentPickerEntry(const QVariant &isAllStudent, int groupId) const;

    // The own load of the lesson and public-class forms (their requestRequiredData): one
    // generation at a time, bounded by loadTimeoutMs (then failFormLoad runs). beginFormLoad
    // starts a generation and its bound; formLoadFuture finishes when it is done.
    int beginFormLoad();
    bool isFormLoadCurrent(int generation) const { return generation == m_formLoadGeneration && !m_formLoadDone; }
    QFuture<void> formLoadFuture() const { return m_formLoaded.future(); }
    // Waits for the school information and the last choices, then the generation is done.
    void finishFormLoad(int generation);
    // The lesson could not be loaded (an engine gave up, or the bound passed): the retry prompt,
    // at most once per load, parented on formPromptParent; however it ends, closeFailedForm.
    void failFormLoad(int generation);
    virtual QWidget *formPromptParent() const { return getOnlyUseAsParentView(); }
    virtual void closeFailedForm() { closeView(); }

    // The publish button of the lesson and public-class forms: checks the input, then, once the
    // school is known, sends (the future of the chosen request). While a publish runs, a second
    // press gets the running one's future and sends nothing. A school lookup that an engine gave
    // up on sends nothing either: the publish ends and lookupCancelled runs.
    QFuture<void> runPublish(const std::function<QFuture<QVariant>()> &send,
                             const std::function<void()> &lookupCancelled);

    // The course engine's records of an edited lesson or public class into the form state; a null
    // record leaves the state as it is.
    void applyLessonInfo(const NuvEngine::LessonInfoPtr &info);
    void applyLessonVod(const NuvEngine::LessonVodPtr &vod);
    void applyListeners(const NuvEngine::LessonListenerMap &listeners);
    // The form's web-live, cloud-recording, playback and scene-recording choices into a saved
    // record.
    void applyRecordingOptions(CommonPodsNs::_tagCourseRarudOrfo &record) const;

    bool m_publishing = false;
    QFuture<void> m_publish;
    int m_formLoadGeneration = 0;
    bool m_formLoadDone = false;
    QTimer *m_formLoadTimer = nullptr;
    AsyncFuture::Deferred<void> m_formLoaded;
    QList<quint64> m_teachers;
    int m_loadedResolution = 0;
    int m_loadedSecondaryResolution = CameraSingle;
    std::shared_ptr<LastClassModeSelectHelper> m_lastClassMode;
    std::shared_ptr<LastLessonLengthSelectHelper> m_lastLessonLength;
    // Not used here: the lesson form's service model keeps a record of its own in it.
    std::shared_ptr<void> m_subclassRecord;

private:
    // The fields of both learning-management posts.
    QVariantMap lmsFields() const;
    // Continues the load of one generation; later ones make earlier continuations void.
    void continueWithCourse(int generation, const QFuture<NuvEngine::CourseInfoPtr> &course,
                            const QSharedPointer<Org::SchoolSettingInfo> &setting);
    void continueWithLmsReplies(int generation);
    void finishRequiredData(int generation);
    void failRequiredData(int generation);
    void offerReload(int tries);

    QString m_lastClassRecordText;
    QFuture<void> m_lastSelectionsLoaded;
    QString m_pageUrl;

    int m_loadGeneration = 0;
    bool m_loadDone = false;
    int m_failedLoads = 0;
    QTimer *m_loadTimer = nullptr;
    QFuture<QSharedPointer<ResponsePod>> m_classReply;
    QFuture<QSharedPointer<ResponsePod>> m_studentsReply;
    bool m_lmsRequested = false;
    bool m_classRecordLoaded = false;
    AsyncFuture::Deferred<void> m_requiredDeferred;
};
