/*
 * Holds the state behind the meeting form: the view it was built with, a lesson and the status
 * given with it. initData with a lesson stores the status and passes the lesson to initLesson,
 * which sets m_lesson. The reply and form handlers accept their arguments and leave the stored
 * state as it is, so here it changes through initialisation alone.
 */
#include "meetingcreatedata.h"

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/snapshotlesson.h"

// The view pointer is kept as given and not used here, so the view may still be under
// construction. m_requestFinished begins with three entries, all set to true.
MeetingCreateData::MeetingCreateData(MeetingCreateWidget *view)
    : m_view(view)
    , m_requestFinished(3, true)
{
}

MeetingCreateData::~MeetingCreateData() = default;

// Without a lesson nothing changes: m_lesson and m_status keep the values they had before the
// call.
void MeetingCreateData::initData()
{
}

// The status is stored before initLesson runs, so lesson set-up that reads m_status sees the new
// value and not that of the previous lesson.
void MeetingCreateData::initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int status)
{
    m_status = status;
    initLesson(lesson);
}

// Shares ownership of the lesson with the caller and lets go of the one held before. A null
// pointer is stored like any other and the result is still true, so true is no proof that there is
// a lesson.
bool MeetingCreateData::initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    m_lesson = lesson;
    return true;
}

// The answer is false for every lesson and status, as neither is looked at.
bool MeetingCreateData::editPlayback()
{
    return false;
}

// Q_UNUSED marks a parameter as unread and has no effect at run time. A failed reply and a good
// one therefore leave the same state, here and in the reply handlers below.
void MeetingCreateData::onSchoolSettingFinished(quint64 schoolId, const QJsonObject &dataObject, int networkError, int errorNo)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(dataObject)
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
}

void MeetingCreateData::onCreatePublicClassFinished(const QByteArray &replyJsonData, const QVariant &extra, int networkError, int errorNo, const QString &errorJsonString)
{
    Q_UNUSED(replyJsonData)
    Q_UNUSED(extra)
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorJsonString)
}

void MeetingCreateData::onEditCourseClassFinished(int networkError, int errorNo, const QString &errorJsonString)
{
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorJsonString)
}

void MeetingCreateData::onEditPublicClassFinished(int networkError, int errorNo, const QString &errorJsonString)
{
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorJsonString)
}

void MeetingCreateData::onAddClassStudentFinished(const QVariant &extra, int networkError, int errorNo, const QString &errorJsonString)
{
    Q_UNUSED(extra)
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorJsonString)
}

void MeetingCreateData::onDelClassStudentFinished(quint64 schoolId, quint64 courseId, quint64 classId, int networkError, int errorNo, const QString &errorJsonString, const QVariantList &extData)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    Q_UNUSED(classId)
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorJsonString)
    Q_UNUSED(extData)
}

void MeetingCreateData::onGetCourseStudentNumFinished(int num, int networkError, int errorNo, const QString &errorString)
{
    Q_UNUSED(num)
    Q_UNUSED(networkError)
    Q_UNUSED(errorNo)
    Q_UNUSED(errorString)
}

void MeetingCreateData::onConfereeButtonAddClicked(MeetingIconListWidgetItem *item)
{
    Q_UNUSED(item)
}

void MeetingCreateData::onConfereeButtonDeleteClicked(MeetingIconListWidgetItem *item)
{
    Q_UNUSED(item)
}

void MeetingCreateData::onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    Q_UNUSED(lessonId)
}

void MeetingCreateData::onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    Q_UNUSED(lessonId)
}

void MeetingCreateData::updateListenerName(const std::vector<quint64> &users)
{
    Q_UNUSED(users)
}

void MeetingCreateData::onModifyFinished()
{
}

void MeetingCreateData::onSaveButtonClicked()
{
}

void MeetingCreateData::onMeetingCompanyListChanged(const QString &str)
{
    Q_UNUSED(str)
}

void MeetingCreateData::onMeetingNameTextChanged(const QString &text)
{
    Q_UNUSED(text)
}

void MeetingCreateData::onMeetingContentTextChanged()
{
}

void MeetingCreateData::onMeetingStartDateChanged(const QDate &date)
{
    Q_UNUSED(date)
}

void MeetingCreateData::onMeetingStartTimeChanged(const QString &str)
{
    Q_UNUSED(str)
}

void MeetingCreateData::onMeetingStartHourTextChanged(const QString &str)
{
    Q_UNUSED(str)
}

void MeetingCreateData::onMeetingStartMinuteTextChanged(const QString &str)
{
    Q_UNUSED(str)
}

void MeetingCreateData::onMeetingSeatNumberChanged(const QString &str)
{
    Q_UNUSED(str)
}

void MeetingCreateData::onMeetingRecordStatusChanged(int status)
{
    Q_UNUSED(status)
}

void MeetingCreateData::onMeetingWebLiveStatusChanged(int status)
{
    Q_UNUSED(status)
}

void MeetingCreateData::onMeetingPlaybackStatusChanged(int status)
{
    Q_UNUSED(status)
}

void MeetingCreateData::onMeetingAutoOnStageStatusChanged(int status)
{
    Q_UNUSED(status)
}

void MeetingCreateData::onMeetingInviteStatusChanged(int status)
{
    Q_UNUSED(status)
}
