/*
 * Keeps the values a class form edits, together with the enabled flags of its controls and
 * recording options. Most setters store their value and call onInputChanged(), which marks the
 * form modified once setViewFilled(true) has run; the option setters report whether the value
 * changed and leave notifying to setOptionByControl(). A change to either recording value also
 * recomputes live and playback. Start times come from the stored start or the server clock,
 * depending on the use-current-time flag. School limits and the lesson record are read here but
 * filled by a derived class.
 */
#include "createclassmodel.h"

#include "lessoneditbase/seatresolution.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr qint64 kCurrentTimeLeadSecs = 120;

// The service versions whose teacher may always be changed, except on a public class.
bool isOpenTeacherVersion(int version)
{
    return version == 13 || version == 14 || version == 15;
}

} // namespace

CreateClassModel::CreateClassModel(const QString &name, quint64 startSecs, const QDate &minStartDate,
                                   const QDate &maxStartDate, qint64 duration,
                                   const QVector<NuvEngine::ClusterMemberInfoPtr> &members, quint64 teacherUid,
                                   const QList<quint64> &assistants, int teachMode, int seatNum,
                                   int recordClassroom, int recordScene, int webLive, int webPlayback,
                                   const QString &unitName)
    : m_name(name)
    , m_minStartDate(minStartDate)
    , m_maxStartDate(maxStartDate)
    , m_duration(duration)
    , m_members(members)
    , m_teacherUid(teacherUid)
    , m_assistants(assistants)
    , m_unitName(unitName)
    , m_teachMode(teachMode)
    , m_seatNum(seatNum)
    , m_recordClassroom(recordClassroom)
    , m_recordScene(recordScene)
    , m_webLive(webLive)
    , m_webPlayback(webPlayback)
{
    // Neither flag array has a default initializer, so both must be filled before anything reads
    // them. Everything starts enabled except confirming and the restricted-before-start state.
    m_controls.fill(true);
    m_controls[EnControlConfirm] = false;
    m_controls[EnControlRestrictedBeforeStart] = false;
    m_options.fill(true);
    // Sets the use-current-time flag, so the start getters follow the server clock and startSecs
    // matters only to readers of the stored start. The virtual onInputChanged() called from here
    // resolves to this class's own version, since a derived part does not exist yet.
    setStartTime(startSecs, true);
}

CreateClassModel::~CreateClassModel() = default;

bool CreateClassModel::selectAssistants()
{
    return false;
}

void CreateClassModel::onInputChanged()
{
    // Values set while the form is loading are not user edits, so they leave the flag as it is.
    if (m_viewFilled)
        m_modified = true;
}

void CreateClassModel::setName(const QString &name)
{
    m_name = name;
    onInputChanged();
}

void CreateClassModel::setCourseName(const QString &name)
{
    m_courseName = name;
    onInputChanged();
}

void CreateClassModel::setStartTime(quint64 secs, bool useCurrentTime)
{
    m_start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secs));
    m_useCurrentTime = useCurrentTime;
    onInputChanged();
}

// Leaves the use-current-time flag alone: while it is set, both start getters keep answering from
// the server clock, and the new value shows only in isStartLaterThan().
void CreateClassModel::setStartDateTime(const QDateTime &start)
{
    m_start = start;
    onInputChanged();
}

QDateTime CreateClassModel::getStartDateTime() const
{
    if (m_useCurrentTime)
        return QDateTime::fromSecsSinceEpoch(getServerTimeSecs(false));
    return m_start;
}

qint64 CreateClassModel::getStartTimeSecs() const
{
    // The lead applies to this getter alone; getStartDateTime() returns the same server time
    // without the 120 seconds.
    if (m_useCurrentTime)
        return getServerTimeSecs(false) + kCurrentTimeLeadSecs;
    return m_start.toSecsSinceEpoch();
}

// Compares the stored start with this computer's clock, not the server's, and ignores the
// use-current-time flag.
bool CreateClassModel::isStartLaterThan(qint64 secs) const
{
    return m_start > QDateTime::currentDateTime().addSecs(secs);
}

void CreateClassModel::setLessonDuration(qint64 secs)
{
    m_duration = secs;
    onInputChanged();
}

void CreateClassModel::setLessonDurationFromView(qint64 secs)
{
    if (m_viewFilled)
        setLessonDuration(secs);
}

void CreateClassModel::setTeacherUid(quint64 uid)
{
    m_teacherUid = uid;
    m_teacherChanged = true;
    onInputChanged();
}

void CreateClassModel::setAssistants(const QList<quint64> &assistants)
{
    m_assistants = assistants;
    m_assistantsChanged = true;
    onInputChanged();
}

// Still calls onInputChanged(), so loading after the view has been filled marks the form modified
// even though the assistants do not count as changed.
void CreateClassModel::loadAssistants(const QList<quint64> &assistants)
{
    m_assistants.clear();
    for (quint64 uid : assistants)
        m_assistants.append(uid);
    onInputChanged();
}

QString CreateClassModel::getAssistantUidsText() const
{
    QStringList ids;
    for (quint64 uid : m_assistants)
        ids.append(QString::number(uid));
    return QStringLiteral("[%1]").arg(ids.join(QLatin1Char(',')));
}

void CreateClassModel::setStudents(const QList<quint64> &students, bool all)
{
    m_allStudents = all;
    // With all set, the passed list is ignored. The keys are copied at this moment, so students
    // added to the name map later are not included until this is called again.
    m_students = all ? m_studentNames.keys() : students;
    onInputChanged();
}

void CreateClassModel::setUnitList(const NuvEngine::UnitInfoList &units)
{
    NuvEngine::UnitInfoList list = units;
    if (list.isEmpty()) {
        auto unit = NuvEngine::UnitInfoPtr::create();
        unit->id = 0;
        unit->name = qtTrId("ID_Launcher_DefaultUnit");
        list.append(unit);
    }
    m_units = list;
    onInputChanged();
}

void CreateClassModel::setUnitName(const QString &name)
{
    m_unitName = name;
    onInputChanged();
}

void CreateClassModel::setTeachMode(int mode)
{
    m_teachMode = mode;
    onInputChanged();
}

void CreateClassModel::setSeatNum(int seatNum)
{
    m_seatNum = seatNum;
    onInputChanged();
}

// The new value is stored before the live options are recomputed, because hasRecording() reads it.
// Going from 1 to 0 while the scene is not recorded either sets live and playback to 0; if the
// scene is still recorded, both keep their values.
bool CreateClassModel::setRecordType(int value)
{
    const bool changed = m_recordClassroom != value;
    m_recordClassroom = value;
    if (changed)
        updateLiveOptionsAvailability();
    return changed;
}

bool CreateClassModel::setRecordState(int value)
{
    const bool changed = m_recordScene != value;
    m_recordScene = value;
    if (changed)
        updateLiveOptionsAvailability();
    return changed;
}

bool CreateClassModel::setLiveState(int value)
{
    const bool changed = m_webLive != value;
    m_webLive = value;
    return changed;
}

bool CreateClassModel::setOpenState(int value)
{
    const bool changed = m_webPlayback != value;
    m_webPlayback = value;
    return changed;
}

bool CreateClassModel::setIsAllowCheck(int value)
{
    const bool changed = m_allowCheck != value;
    m_allowCheck = value;
    return changed;
}

bool CreateClassModel::setCameraHide(int value)
{
    const bool changed = m_displaySeats != value;
    m_displaySeats = value;
    // Set even for an equal value, so an explicit choice of the current setting can be told from
    // one that was not made.
    m_displaySeatsChanged = true;
    return changed;
}

bool CreateClassModel::setIsAutoOnstage(int value)
{
    const bool changed = m_autoOnstage != value;
    m_autoOnstage = value;
    m_autoOnstageChanged = true;
    return changed;
}

bool CreateClassModel::setOmoStationBroadcast(int value)
{
    const bool changed = m_omoStationBroadcast != value;
    m_omoStationBroadcast = value;
    m_omoStationBroadcastChanged = true;
    return changed;
}

bool CreateClassModel::hasRecording() const
{
    return m_recordScene != 0 || m_recordClassroom != 0;
}

bool CreateClassModel::setOptionByControl(EnFromControl control, bool on)
{
    const int value = on ? 1 : 0;
    bool changed = false;
    switch (control) {
    case EnFromRecordClassroom:
        changed = setRecordType(value);
        break;
    case EnFromRecordScene:
        changed = setRecordState(value);
        break;
    case EnFromWebLive:
        changed = setLiveState(value);
        break;
    case EnFromWebPlayback:
        changed = setOpenState(value);
        break;
    case EnFromDisplaySeats:
        changed = setCameraHide(value);
        break;
    case EnFromAutoOnstage:
        changed = setIsAutoOnstage(value);
        break;
    case EnFromAllowReportViewing:
        changed = setIsAllowCheck(value);
        break;
    case EnFromOmoStationBroadcast:
        changed = setOmoStationBroadcast(value);
        break;
    default:
        break;
    }
    // Runs for unknown controls and unchanged values too, and after the switch, so an override
    // sees the stored option and any live or playback reset it caused.
    onInputChanged();
    return changed;
}

bool CreateClassModel::canChangeTeacher() const
{
    // These versions are decided by the public-class flag alone; class status and the teacher's
    // identity count only for the others.
    if (isOpenTeacherVersion(m_serviceVersion))
        return !m_publicClass;
    if (!m_teacherTopIdentity)
        return false;
    return m_classStatus != EnClassStatusEnded;
}

void CreateClassModel::setViewFilled(bool filled)
{
    m_viewFilled = filled;
    if (filled) {
        // Cleared before the hook runs, so an override computes its buttons from an unmodified
        // form. Passing false stops tracking edits but keeps the flag's value.
        m_modified = false;
        onViewFilled();
    }
}

void CreateClassModel::setCoverImage(const QPixmap &cover)
{
    m_cover = cover;
    onInputChanged();
}

QStringList CreateClassModel::getSchoolNameList() const
{
    QStringList names;
    for (const SchoolEntry &school : m_schools)
        names.append(school.name);
    return names;
}

QStringList CreateClassModel::getSchoolIdTextList() const
{
    QStringList ids;
    for (const SchoolEntry &school : m_schools)
        ids.append(QString::number(school.id));
    return ids;
}

quint64 CreateClassModel::getCurrentSchoolId() const
{
    // The index starts at -1, and setSchoolList() replaces the list without adjusting it, so both
    // bounds are checked. 0 stands for no selected school.
    if (m_currentSchoolIndex < 0 || m_currentSchoolIndex >= m_schools.size())
        return 0;
    return m_schools.at(m_currentSchoolIndex).id;
}

QString CreateClassModel::getCurrentSchoolName() const
{
    if (m_currentSchoolIndex < 0 || m_currentSchoolIndex >= m_schools.size())
        return QString();
    return m_schools.at(m_currentSchoolIndex).name;
}

// Index and school id are updated together on the first match; an unknown id leaves both
// unchanged. Does not notify onInputChanged().
bool CreateClassModel::selectSchoolById(quint64 schoolId)
{
    for (int i = 0; i < m_schools.size(); ++i) {
        if (m_schools.at(i).id == schoolId) {
            m_currentSchoolIndex = i;
            m_schoolId = schoolId;
            return true;
        }
    }
    return false;
}

qint64 CreateClassModel::getServerTimeSecs(bool roundUp) const
{
    const qint64 now = NuvEngine::CoreEngine::instance()->getServerTimeSecs();
    if (!roundUp)
        return now;
    const qint64 minutes = now / 60;
    // Integer division drops the remainder before multiplying back. At 10:03:20, minute 603 gives
    // 608 / 5 * 5 = 605, plus 2 is 607, so 10:07:00. A whole step moves on to the next one: 10:05
    // gives 10:12. The result is thus more than 2 and at most 7 minutes ahead.
    return ((minutes + 5) / 5 * 5 + 2) * 60;
}

bool CreateClassModel::isStartingSoon() const
{
    if (!m_lesson)
        return false;
    // Signed: a lesson that has started (zero or fewer seconds left) is as soon as can be.
    return NuvEngine::CourseEngine::instance()->secondsUntilStart(m_lesson) < StartingSoonSecs;
}

// Only ever enables the control; when editing an existing class its state stays as it was.
void CreateClassModel::onInputChangedInAddMode()
{
    if (m_add)
        m_controls[EnControlSeatNum] = true;
}

void CreateClassModel::updateLiveOptionsAvailability()
{
    const bool available = m_livePlaybackAllowed && hasRecording();
    m_options[EnOptionWebLive] = available;
    m_options[EnOptionWebPlayback] = available;
    // Only a missing recording resets the values. If the school disallows live and playback while
    // something is recorded, the toggles are disabled but the values stay;
    // clearUnavailableRecordOptions() resets those.
    if (!hasRecording()) {
        setLiveState(0);
        setOpenState(0);
    }
}

// Writes the fields directly, so updateLiveOptionsAvailability() does not run and the enabled
// flags keep their state.
void CreateClassModel::clearUnavailableRecordOptions()
{
    if (!m_recordClassroomAllowed)
        m_recordClassroom = 0;
    if (!m_recordSceneAllowed)
        m_recordScene = 0;
    if (!m_livePlaybackAllowed) {
        m_webLive = 0;
        m_webPlayback = 0;
    }
}

void CreateClassModel::setResolutionFromLessonFlags(int isDc, int isHd)
{
    // A single camera accepts the range from standard to full HD, a dual camera only full HD.
    // Resolution and camera code are set as a pair, so a rejected combination cannot leave one of
    // them updated alone.
    if (isDc == SeatCameraSingle && isHd >= SeatResolutionStandard && isHd <= SeatResolutionFullHd) {
        m_resolution = isHd;
        m_cameraCode = CameraSingle;
    } else if (isDc == SeatCameraDual && isHd == SeatResolutionFullHd) {
        m_resolution = SeatResolutionFullHd;
        m_cameraCode = CameraDual;
    }
}

bool CreateClassModel::isRecordOptionsEditable() const
{
    // A new or not yet started class answers false whatever its toggles say; otherwise one enabled
    // option is enough.
    if (!isEditOngoingClass() && !isEditEndedClass())
        return false;
    return std::any_of(m_options.cbegin(), m_options.cend(), [](bool enabled) { return enabled; });
}
