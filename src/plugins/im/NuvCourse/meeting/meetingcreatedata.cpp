/*
 * Runs the meeting form for a new meeting, the full edit of an existing one and the playback edit
 * of an ended one. The controls hold the input; this object adds the loaded meeting, the company's
 * limits, the conferees and a flag for changes. One of the two initData calls comes first: it
 * fills the controls and starts requests whose answers complete the form later. From then on
 * control signals mark changes and recompute dependent parts. Saving checks the input, sends the
 * meeting and its member changes as separate requests, and asks to close once they have answered
 * and the save has not failed.
 */
#include "meetingcreatedata.h"

#include "meetingcreatewidget.h"
#include "meetingdateedit.h"
#include "meetingiconlistwidget.h"
#include "meetingiconlistwidgetitem.h"
#include "meetingpopupdialog.h"
#include "meetingrequests.h"
#include "nuvcourselog/nuvcourselog.h"
#include "tagsubwidget.h"

#include "lessoneditbase/confereerequests.h"
#include "lessoneditbase/seatresolution.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCommonEngine/clusterid.h"
#include "NuvCommonEngine/userinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/lessonstarttimeselector.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/qcustomcombobox.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "WebProxyEngine/coursestudentinfo.h"
#include "WebProxyEngine/webproxyerror.h"
#include "asyncfuture/asyncfuture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

using NuvEngine::CourseEngine;

namespace {

constexpr int kNameMaxLength = 50;
constexpr int kContentMaxLength = 400;
// "0 stands for 15": the largest seat size when the school sets none.
constexpr int kDefaultMaxSeat = 15;
// Seat figures in the list leave out the chair: 6 stands for 1V6, while a meeting's seatCount is
// then 7.
constexpr int kDefaultSeat = 6;
// These sizes are also offered in HD and FHD, and 1V1 with a dual camera as well.
constexpr int kVariantSeats[] = {1, 6};
constexpr int kShortestMinute = 15;
constexpr int kMinuteStep = 5;
// The same limit as kShortestMinute, in seconds: 15 * 60 = 900. The two have to change together,
// or the minute list offers lengths that checkInput refuses.
constexpr int kMinimumLengthSecs = 900;
constexpr int kSchoolPropertyPlainSeats = 3;
// Any other value makes fillSeatItems choose the dual camera entry for a 1V1, so a record without
// a second camera has to carry this one and not 0.
constexpr int kNoSecondCamera = 3;
// Cloud recording and web live cannot change in the last 20 minutes before the start.
constexpr qint64 kRecordLockSecs = 1200;
constexpr int kEndTextWidth = 140;
constexpr int kTipLift = 30;
constexpr int kDateTipMs = 1000;
constexpr int kStartTipMs = 10000;
constexpr int kLengthTipMs = 1000;
constexpr int kPickerWidth = 640;
constexpr int kPickerHeight = 520;

// Indexes into m_requestFinished, one slot for each request a save can send. RequestCount sizes
// the vector and has to stay last.
enum EnRequest { RequestSave = 0, RequestAddMembers = 1, RequestRemoveMembers = 2, RequestCount = 3 };


// The form's own time checks go by the server's clock, so that a wrong clock on the computer does
// not shift them.
qint64 nowSecs()
{
    return NuvEngine::CoreEngine::instance()->getServerTimeSecs();
}

// This text is also a search key: fillSeatItems finds its entries by it, so filling and searching
// must build it the same way.
QString seatText(int n)
{
    return QStringLiteral("1V%1").arg(n);
}

} // namespace

MeetingCreateData::MeetingCreateData(MeetingCreateWidget *view)
    : m_view(view)
{
    CourseEngine *courses = CourseEngine::instance();
    connect(courses, &CourseEngine::signalRemoveLesson, this, &MeetingCreateData::onRemoveLesson);
    connect(courses, &CourseEngine::signalLessonVodChanged, this, &MeetingCreateData::onLessonVodChanged);
    connect(NuvEngine::ContactsEngine::instance(), &NuvEngine::ContactsEngine::updateUserInfo, this,
            &MeetingCreateData::updateListenerName);
    // The company list and the suggested name are filled before connectControls, so neither of
    // them counts as a change or asks for a company setting. The first such request comes from
    // initData.
    initCompanyList();
    initMeetingName();
    connect(m_view->m_confereeListWidget, &MeetingIconListWidget::meetingItemPressed, this,
            &MeetingCreateData::onConfereeButtonAddClicked);
    connect(m_view->m_confereeListWidget, &MeetingIconListWidget::meetingItemDeletePressed, this,
            &MeetingCreateData::onConfereeButtonDeleteClicked);
    connect(m_view, &MeetingCreateWidget::clickedSaveButton, this, &MeetingCreateData::onSaveButtonClicked);
    connectControls();
    // True means that nothing is outstanding, so the first Save gets past the check in
    // onSaveButtonClicked.
    m_requestFinished = QVector<bool>(RequestCount, true);
}

MeetingCreateData::~MeetingCreateData() = default;

void MeetingCreateData::connectControls()
{
    // These signals also fire when code sets a value, so the handlers run while a meeting is being
    // loaded. Those that pass a loaded flag to markModified keep that filling from counting as an
    // edit.
    MeetingCreateWidget *v = m_view;
    connect(v->m_companyComboBox, &QComboBox::currentTextChanged, this, &MeetingCreateData::onMeetingCompanyListChanged);
    connect(v->m_nameLineEdit, &QLineEdit::textChanged, this, &MeetingCreateData::onMeetingNameTextChanged);
    connect(v->m_contentTextEdit, &QTextEdit::textChanged, this, &MeetingCreateData::onMeetingContentTextChanged);
    connect(v->m_dateEdit, &QDateEdit::dateChanged, this, &MeetingCreateData::onMeetingStartDateChanged);
    connect(v->m_startTimeSelector, &QComboBox::currentTextChanged, this,
            &MeetingCreateData::onMeetingStartTimeChanged);
    connect(v->m_hourComboBox, &QComboBox::currentTextChanged, this, &MeetingCreateData::onMeetingStartHourTextChanged);
    connect(v->m_minuteComboBox, &QComboBox::currentTextChanged, this,
            &MeetingCreateData::onMeetingStartMinuteTextChanged);
    connect(v->m_seatComboBox, &QComboBox::currentTextChanged, this, &MeetingCreateData::onMeetingSeatNumberChanged);
    connect(v->m_recordCheckBox, &QCheckBox::stateChanged, this, &MeetingCreateData::onMeetingRecordStatusChanged);
    connect(v->m_webLiveCheckBox, &QCheckBox::stateChanged, this, &MeetingCreateData::onMeetingWebLiveStatusChanged);
    connect(v->m_playbackCheckBox, &QCheckBox::stateChanged, this, &MeetingCreateData::onMeetingPlaybackStatusChanged);
    connect(v->m_autoOnStageCheckBox, &QCheckBox::stateChanged, this,
            &MeetingCreateData::onMeetingAutoOnStageStatusChanged);
    connect(v->m_inviteCheckBox, &QCheckBox::stateChanged, this, &MeetingCreateData::onMeetingInviteStatusChanged);
}

// ---- Modes ---------------------------------------------------------------------------------

void MeetingCreateData::initData()
{
    initStartTime();
    initChair();
    // Fills the seat list at once and asks for the company's setting, whose answer fills the list
    // again with the company's maximum and brings the prices.
    resetSeatNumber(kDefaultSeat, true);
    updateRecordConfig();
    updateEndTime();
    // With nobody picked yet this just places the add cell that opens the contact picker.
    updateConfereeList();
    updateSaveButton();
    m_view->updateForSize();
}

void MeetingCreateData::initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int status)
{
    // Set before initLesson, which locks controls by it. startTime, timeLength and
    // updateRecordConfig also choose their source or their rules by it.
    m_status = status;
    initLesson(lesson);
    updateRecordConfig();
    updateEndTime();
    m_view->m_companyTagWidget->setEnabled(false);
    m_view->updateForSize();
}

// Starts the loading of an existing meeting. Detail, course text, members and recording are asked
// for side by side, so their answers may come in any order and each one fills its own controls. A
// null lesson leaves the ids as they were. The result is true in every case and says nothing about
// the answers.
bool MeetingCreateData::initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    m_lesson = lesson;
    if (lesson) {
        m_schoolId = lesson->schoolId;
        m_courseId = lesson->courseId;
        m_lessonId = lesson->lessonId;
    }
    // selectCompany sends a setting request only if the text of the company box changes, through
    // onMeetingCompanyListChanged. Comparing this count afterwards tells whether that happened, so
    // the setting is asked for exactly once.
    const int settingRequests = m_settingRequests;
    selectCompany();
    // A meeting of the preselected company has not asked for its setting yet: its seats, its size
    // and its conferee limit are the company's.
    if (m_settingRequests == settingRequests) {
        m_view->showLoading(qtTrId("ID_Meeting_GetShcoolSetting"));
        requestSchoolSetting(m_schoolId);
    }
    // The answers set these flags, so the reset has to come before the requests go out.
    m_lessonInfoLoaded = false;
    m_courseInfoLoaded = false;
    m_vodLoaded = false;

    CourseEngine *courses = CourseEngine::instance();
    AsyncFuture::observe(courses->getLessonInfo(lesson)).subscribe(this, [this](const NuvEngine::LessonInfoPtr &info) {
        applyLessonInfo(info);
    });
    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    AsyncFuture::observe(courses->getCourseInfo(m_schoolId, m_courseId, false))
        .subscribe(this, [this](const NuvEngine::CourseInfoPtr &course) {
            if (course && !course->issue.isEmpty())
                m_view->m_contentTextEdit->setPlainText(course->issue);
            // Set even when no course or no text came: what the user types into the empty field
            // has to count as a change.
            m_courseInfoLoaded = true;
        });
    // A playback edit saves the recording options and the conferees. The fields locked here are
    // not part of that; the recording boxes are left to updateRecordConfig.
    if (m_status == StatusPlaybackEdit) {
        for (QWidget *control : std::initializer_list<QWidget *>{
                 m_view->m_nameLineEdit, m_view->m_contentTextEdit, m_view->m_dateEdit, m_view->m_companyComboBox,
                 m_view->m_startTimeSelector, m_view->m_hourComboBox, m_view->m_minuteComboBox,
                 m_view->m_autoOnStageCheckBox, m_view->m_inviteCheckBox})
            control->setEnabled(false);
    }
    loadMembers(lesson);
    AsyncFuture::observe(courses->getLessonVod(m_schoolId, m_courseId, m_lessonId))
        .subscribe(this, [this](const NuvEngine::LessonVodPtr &vod) {
            const bool record = vod && vod->recordEnabled();
            const bool playback = vod && vod->playbackEnabled();
            // Recording goes first. The change signals run updateRecordConfig, which unchecks live
            // and playback again as long as the recording box is off. A missing answer turns all
            // three off.
            m_view->m_recordCheckBox->setChecked(record);
            m_view->m_webLiveCheckBox->setChecked(vod && vod->liveEnabled());
            m_view->m_playbackCheckBox->setChecked(playback);
            // Kept as the loaded value with which editPlayback compares the box.
            m_playbackEnabled = playback;
            m_recordSceneEnabled = vod && vod->recordCameraEnabled();
            // Set after the boxes, so that their change signals have already run and did not mark
            // the form as modified.
            m_vodLoaded = true;
            // editPlayback takes a changed playback box into account only for a meeting that was
            // loaded with recording on.
            if (record)
                m_recordEnabled = true;
            updateRecordConfig();
        });
    updateRecordConfig();
    updateSaveButton();
    return true;
}

// Fills the form from the meeting's detail. Without a detail m_lessonInfoLoaded stays false, and
// onSaveButtonClicked then refuses to save the edit.
void MeetingCreateData::applyLessonInfo(const NuvEngine::LessonInfoPtr &info)
{
    if (!info)
        return;
    // Stored before the controls are set: their signals run at once, and offeredMaxSeat and, in a
    // playback edit, timeLength read the detail.
    m_lessonInfo = info;
    // fillSeatItems picks the HD, FHD or dual camera entry by these two values, so they have to be
    // known before resetSeatNumber is called.
    m_resolution = info->resolution();
    m_secondaryResolution = info->secondaryResolution();
    m_view->m_nameLineEdit->setText(info->name);
    setStartDateAndTime(info->startTime);
    setTimeLength(info->length);
    // Until the company's setting has come the meeting's own seat count is the largest offered;
    // after it the setting's, with the meeting's own size kept offered.
    m_maxSeatNum = m_settingSchoolId != 0 ? offeredMaxSeat(m_schoolMaxSeatNum) : info->seatCount;
    // The meeting's count includes the chair and the list does not: 7 seats select 1V6. No setting
    // is asked for here, as initLesson has seen to that.
    resetSeatNumber(info->seatCount - 1, false);
    m_view->m_inviteCheckBox->setChecked(info->canInvite());
    m_canInvite = info->canInvite();
    m_view->m_autoOnStageCheckBox->setChecked(info->autoOnStage);
    // The handlers of name, date, time, length and seats look at this flag, so the values set
    // above did not count as edits. From here on a change of theirs does.
    m_lessonInfoLoaded = true;
    updateEndTime();
    updateSaveButton();
}

// ---- Company and name ----------------------------------------------------------------------

void MeetingCreateData::initCompanyList()
{
    OrgChartManager *orgs = OrgChartManager::instance();
    const QSharedPointer<Org::SchoolInfo> preferred = orgs->getDefaultSchoolInfo(false);
    const QList<QSharedPointer<Org::SchoolInfo>> schools = orgs->getSchoolInfos(false);
    // Stands in as the school id for a user without a company.
    m_schoolId = NuvEngine::CoreEngine::instance()->getCurrentUid();
    if (schools.isEmpty()) {
        m_view->setCompanyVisible(false);
        return;
    }
    m_view->setCompanyVisible(true);
    QComboBox *box = m_view->m_companyComboBox;
    box->clear();
    // Blocked because the first item added selects itself and would announce a company change.
    const bool blocked = box->blockSignals(true);
    int defaultIndex = 0;
    bool first = true;
    for (const QSharedPointer<Org::SchoolInfo> &school : schools) {
        if (!school)
            continue;
        // The first company's id is taken even if it turns out to have no name and gets no entry,
        // so that m_schoolId holds a company as soon as there is one.
        if (first) {
            m_schoolId = school->id();
            first = false;
        }
        QString text = school->name();
        if (text.isEmpty()) {
            // A company without a name is looked up like a user by its id. The phone is not used,
            // and a company that is still nameless is left out of the list.
            QString phone;
            memberNameAndPhone(school->id(), text, phone);
        }
        if (text.isEmpty())
            continue;
        box->addItem(text, QVariant::fromValue<quint64>(school->id()));
        m_schoolId = school->id();
        // The index comes from the box and not from the loop, as skipped companies have no entry:
        // if the second of three is left out, the third stands at index 1.
        if (preferred && preferred->id() == school->id())
            defaultIndex = box->count() - 1;
    }
    if (box->count() == 0) {
        m_view->setCompanyVisible(false);
    } else {
        box->setCurrentIndex(defaultIndex);
        // The loop has left the id of the last entry here; the selected one replaces it.
        m_schoolId = box->itemData(defaultIndex).value<quint64>();
    }
    box->blockSignals(blocked);
}

void MeetingCreateData::initMeetingName()
{
    // Gives a new meeting a name to start with. In an edit the loaded name overwrites it.
    m_view->m_nameLineEdit->setText(
        qtTrId("ID_Meeting_OFMeeting").arg(NuvEngine::CoreEngine::instance()->getDisplayName()));
}

// Selects the entry of m_schoolId. A changed text runs onMeetingCompanyListChanged, which asks for
// that company's setting. If the company is already selected or is not in the list, no signal
// comes, and the caller has to ask.
void MeetingCreateData::selectCompany()
{
    QComboBox *box = m_view->m_companyComboBox;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).value<quint64>() == m_schoolId) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

// ---- Start and length ----------------------------------------------------------------------

qint64 MeetingCreateData::currentTime() const
{
    return nowSecs();
}

void MeetingCreateData::initStartTime()
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(currentTime());
    // QDateEdit clamps its date to the minimum, so the minimum is moved first.
    m_view->m_dateEdit->setMinimumDate(now.date());
    m_view->m_dateEdit->setDate(now.date());
    m_view->m_startTimeSelector->initializedDateTime(now.date(), QTime());
}

void MeetingCreateData::setStartDateAndTime(qint64 start)
{
    const QDateTime startAt = QDateTime::fromSecsSinceEpoch(start);
    const QDate today = QDateTime::fromSecsSinceEpoch(currentTime()).date();
    // A meeting that began before today must still show its own date, and a minimum of today would
    // clamp it. With today the 10th and a start on the 8th, the minimum becomes the 8th.
    m_view->m_dateEdit->setMinimumDate(qMin(today, startAt.date()));
    m_view->m_dateEdit->setDate(startAt.date());
    m_view->m_startTimeSelector->initializedDateTime(startAt.date(),
                                                     QTime(startAt.time().hour(), startAt.time().minute()));
}

// Splits the length over two boxes: 5400 seconds are 90 minutes, so hour 01 and minute 30. The
// hour goes first, because its change refills the minute list through updateMinuteItems and the
// minute is then looked up in the new list. A value that a list does not hold, such as 52 minutes
// with steps of 5, leaves that box as it is.
void MeetingCreateData::setTimeLength(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes - hours * 60;
    const int hourIndex = m_view->m_hourComboBox->findText(formatTwoDigits(int(hours)));
    if (hourIndex >= 0)
        m_view->m_hourComboBox->setCurrentIndex(hourIndex);
    const int minuteIndex = m_view->m_minuteComboBox->findText(formatTwoDigits(int(rest)));
    if (minuteIndex >= 0)
        m_view->m_minuteComboBox->setCurrentIndex(minuteIndex);
}

qint64 MeetingCreateData::startTime() const
{
    // A playback edit takes the start from the snapshot it was opened with, which is there before
    // any answer. In the other cases the two boxes are read together as local time.
    if (m_status == StatusPlaybackEdit)
        return m_lesson ? m_lesson->startTime : 0;
    return QDateTime(m_view->m_dateEdit->date(), m_view->m_startTimeSelector->getSelectedTime()).toSecsSinceEpoch();
}

qint64 MeetingCreateData::timeLength() const
{
    // The length of an ended meeting is the one its detail answer brought; nothing waits for it.
    if (m_status == StatusPlaybackEdit)
        return m_lessonInfo ? m_lessonInfo->length : 0;
    // Hour 01 and minute 30 give (60 + 30) * 60 = 5400 seconds. A box without a selection has an
    // empty text, which counts as 0.
    return (m_view->m_hourComboBox->currentText().toLongLong() * 60
            + m_view->m_minuteComboBox->currentText().toLongLong())
           * 60;
}

void MeetingCreateData::updateMinuteItems()
{
    // With the first hour entry the list runs from 15 to 55, otherwise from 00 to 55, which keeps
    // the length from falling below a quarter of an hour. Moving between two later hours leaves
    // the list alone. Signals are blocked, since the caller updates the end time itself.
    QComboBox *minutes = m_view->m_minuteComboBox;
    const int hourIndex = m_view->m_hourComboBox->currentIndex();
    const bool blocked = minutes->blockSignals(true);
    if (hourIndex == 0) {
        const int oldIndex = minutes->currentIndex();
        const QString oldText = minutes->currentText();
        minutes->clear();
        for (int m = kShortestMinute; m < 60; m += kMinuteStep)
            minutes->addItem(formatTwoDigits(m));
        const int found = minutes->findText(oldText);
        // The first three places of the full list are 00, 05 and 10, which the short list lacks,
        // so they become 15. Other minutes are found again by their text: 30 moves from place 6 to
        // place 3.
        minutes->setCurrentIndex(oldIndex >= 0 && oldIndex <= 2 ? 0 : qMax(0, found));
    } else if (m_lastHourIndex == 0) {
        const QString oldText = minutes->currentText();
        minutes->clear();
        for (int m = 0; m < 60; m += kMinuteStep)
            minutes->addItem(formatTwoDigits(m));
        // The full list contains each minute of the short one, so the choice is kept and just its
        // place changes: 15 moves from 0 to 3.
        minutes->setCurrentIndex(qMax(0, minutes->findText(oldText)));
    }
    minutes->blockSignals(blocked);
    // Tells the next call whether the short list is the one now shown.
    m_lastHourIndex = hourIndex;
}

void MeetingCreateData::updateEndTime()
{
    // The end is worked out in seconds and then turned back into local time, so midnight needs no
    // care: a start at 23:30 with 45 minutes ends at 00:15 and gets the next-day word.
    const QDateTime end = QDateTime::fromSecsSinceEpoch(startTime() + timeLength());
    const QString day = m_view->m_dateEdit->date() == end.date() ? qtTrId("ID_Meeting_SameDay")
                                                                  : qtTrId("ID_Meeting_NextDay");
    const QString text = QStringLiteral("%1 %2 %3:%4")
                             .arg(qtTrId("ID_Finish2"), day, formatTwoDigits(end.time().hour()),
                                  formatTwoDigits(end.time().minute()));
    QLabel *label = m_view->m_endTimeLabel;
    // Cut by the label's own font to a fixed width, as the translated words differ in length.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, kEndTextWidth));
}

// ---- Seats ---------------------------------------------------------------------------------

int MeetingCreateData::offeredMaxSeat(int schoolMax) const
{
    // A new meeting, or one whose detail has not come yet, takes the company's maximum as it is. A
    // 0 is passed on, and fillSeatItems reads it as 15.
    if (m_status == StatusCreate || !m_lessonInfo)
        return schoolMax;
    const int own = m_lessonInfo->seatCount - 1;
    const int offered = schoolMax == 0 ? kDefaultMaxSeat : schoolMax;
    // A meeting larger than the company now allows keeps its size in the list: 13 seats are 1V12,
    // so with a company maximum of 6 the result is 12. With a maximum of 0 the same meeting fits
    // into 15 and the 0 is returned.
    return own > offered ? own : schoolMax;
}

// Rebuilds the seat list and selects the entry for a number of seats without the chair. Each entry
// has a translated text, by which it is found here, and untranslated data, which the price table
// reads.
void MeetingCreateData::fillSeatItems(int seat)
{
    const int max = m_maxSeatNum == 0 ? kDefaultMaxSeat : m_maxSeatNum;
    QComboBox *box = m_view->m_seatComboBox;
    // Items put in by the form are no change of the user's.
    const QScopedValueRollback<bool> filling(m_fillingSeats, true);
    box->clear();
    const bool variants = m_schoolProperty != kSchoolPropertyPlainSeats;
    // With variants and a maximum of 6 this gives eleven entries: four for 1V1, one each for 1V2
    // to 1V5, and three for 1V6.
    for (int n = 1; n <= max; ++n) {
        box->addItem(seatText(n), seatText(n));
        if (!variants || std::find(std::begin(kVariantSeats), std::end(kVariantSeats), n) == std::end(kVariantSeats))
            continue;
        box->addItem(QStringLiteral("1V%1(%2)").arg(n).arg(qtTrId("ID_lesson_HD")),
                     QStringLiteral("1V%1%2").arg(n).arg(QStringLiteral("(HD)")));
        box->addItem(QStringLiteral("1V%1(%2)").arg(n).arg(qtTrId("ID_lesson_FHD")),
                     QStringLiteral("1V%1%2").arg(n).arg(QStringLiteral("(FHD)")));
        if (n == 1)
            box->addItem(QStringLiteral("1V%1(%2)").arg(1).arg(qtTrId("ID_lesson_DualCamera")),
                         QStringLiteral("1V%1%2").arg(1).arg(QStringLiteral("(Dual)")));
    }
    // A 0 asks for the usual size: 1V6, or 1V1 where the maximum is below six.
    if (seat == 0)
        seat = max >= kDefaultSeat ? kDefaultSeat : 1;
    // A text that is not found leaves the selection alone. QComboBox selects the first item put
    // into an empty list, so a number above the maximum ends up on 1V1.
    auto select = [box](const QString &text) {
        const int index = box->findText(text);
        if (index >= 0)
            box->setCurrentIndex(index);
    };
    // Tested before the plain resolution, since the dual camera entry exists for 1V1 alone. In a
    // list without variants the first entry, 1V1, stays selected.
    if (m_secondaryResolution != kNoSecondCamera && seat == 1) {
        select(QStringLiteral("1V1(%1)").arg(qtTrId("ID_lesson_DualCamera")));
        return;
    }
    // The plain entry is selected first and a variant over it. If this size has no variant, as
    // with 1V3 in HD, the plain one stands.
    select(seatText(seat));
    if (m_resolution == 1)
        select(QStringLiteral("1V%1(%2)").arg(seat).arg(qtTrId("ID_lesson_HD")));
    else if (m_resolution == 2)
        select(QStringLiteral("1V%1(%2)").arg(seat).arg(qtTrId("ID_lesson_FHD")));
}

// Cuts off the variant and skips the leading 1V: 1V6(HD) gives 6, or 7 with the chair. An empty
// box gives 0 without the chair, which fillSeatItems takes as a wish for the usual size.
int MeetingCreateData::seatNumber(bool withChair) const
{
    QString text = m_view->m_seatComboBox->currentText();
    const int bracket = text.indexOf(QLatin1Char('('));
    if (bracket >= 0)
        text = text.left(bracket);
    return int(text.mid(2).toUInt()) + (withChair ? 1 : 0);
}

void MeetingCreateData::updateSeatCharge(const QString &seatData)
{
    const double charge = m_seatCharges.chargeOfSeatText(seatData);
    QLabel *label = m_view->m_seatPriceLabel;
    // The g format drops trailing zeros, so a charge of 3 reads 3 and one of 2.5 reads 2.5.
    label->setText(qtTrId("ID_Meeting_PriceOfSeatNumber").arg(charge, 0, 'g', -1));
    label->setWordWrap(true);
    label->adjustSize();
}

// Takes the seats without the chair. The list is filled before the request goes out, because the
// answer keeps the size it finds selected.
void MeetingCreateData::resetSeatNumber(int seat, bool fetch)
{
    if (fetch)
        m_view->showLoading(qtTrId("ID_Meeting_GetShcoolSetting"));
    fillSeatItems(seat);
    if (fetch)
        requestSchoolSetting(m_schoolId);
}

void MeetingCreateData::requestSchoolSetting(quint64 schoolId)
{
    // Counted so that initLesson can tell whether choosing the company has already asked.
    ++m_settingRequests;
    // The callback remembers the company it asked for, since another may be chosen before the
    // answer comes, and it holds a QPointer, since the form may be gone by then.
    MeetingRequests::requestSchoolSetting(schoolId, this,
                                          [self = QPointer<MeetingCreateData>(this), schoolId](
                                              const MeetingSchoolSetting &setting) {
                                              if (self)
                                                  self->onSchoolSettingFinished(schoolId, setting);
                                          });
}

void MeetingCreateData::onSchoolSettingFinished(quint64 schoolId, const MeetingSchoolSetting &setting)
{
    const int networkError = setting.errors.networkError;
    const int errorNo = setting.errors.errorNo;
    m_view->stopLoading();
    // An answer for a company that is no longer chosen is dropped, as it would put that company's
    // limits and prices into the form.
    if (schoolId != m_schoolId)
        return;
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        // Another company chosen in a new meeting: the form stays on the company whose setting it
        // shows, with everything typed. The first setting of the form cannot be done without.
        if (m_status == StatusCreate && m_settingSchoolId != 0 && m_settingSchoolId != schoolId) {
            QComboBox *box = m_view->m_companyComboBox;
            // Blocked, because going back to the old entry would otherwise ask for its setting
            // once more.
            const bool blocked = box->blockSignals(true);
            for (int i = 0; i < box->count(); ++i) {
                if (box->itemData(i).value<quint64>() == m_settingSchoolId)
                    box->setCurrentIndex(i);
            }
            box->blockSignals(blocked);
            // The failed choice has already moved m_schoolId, so it has to follow the box back.
            m_schoolId = m_settingSchoolId;
            updateSaveButton();
            warn(WebProxyError::convertGetSchoolSettingError(networkError, errorNo));
            return;
        }
        // In an edit, or with no earlier setting to go back to, the form asks to be closed after
        // the warning.
        warn(WebProxyError::convertGetSchoolSettingError(networkError, errorNo));
        emit m_view->clickedCannelButton();
        return;
    }
    // From now on applyLessonInfo uses the company's maximum, and a failed change of company in a
    // new meeting comes back to this one.
    m_settingSchoolId = schoolId;
    m_schoolProperty = setting.schoolProperty;
    m_schoolMaxSeatNum = setting.maxSeatNum;
    // One more than the conferees allowed: 30 of them give 31. updateConfereeList and
    // showConfereeLimit reckon with that extra one.
    m_confereeLimit = setting.maxMeetingNum + 1;
    m_view->setMeetingRoomInfo(m_schoolMaxSeatNum, m_confereeLimit);
    m_maxSeatNum = offeredMaxSeat(m_schoolMaxSeatNum);
    // Keeps the size selected so far where the new list still has it; a size above the new maximum
    // falls to 1V1.
    fillSeatItems(seatNumber(false));
    // Filling the list has already set off change signals that were priced with the old table, so
    // the label is set again once the new prices are read.
    m_seatCharges.parse(setting.prices);
    // The item data carries the untranslated marks the charge table reads.
    updateSeatCharge(m_view->m_seatComboBox->currentData().toString());
}

// ---- Recording, Save button ----------------------------------------------------------------

void MeetingCreateData::updateRecordConfig()
{
    // Brings the three recording boxes into line with each other and with the kind of edit. It is
    // run after loading and after each change of one of them.
    MeetingCreateWidget *v = m_view;
    v->m_recordWidget->setEnabled(true);
    v->m_tipTagWidget->show();
    const bool record = v->m_recordCheckBox->isChecked();
    if (!record) {
        // Live and playback depend on the recording and go off with it. Unchecking them calls this
        // method again through their signals; the nested calls find less to uncheck, so this comes
        // to an end.
        v->m_webLiveCheckBox->setChecked(false);
        v->m_playbackCheckBox->setChecked(false);
    }
    if (m_status != StatusPlaybackEdit) {
        v->m_recordCheckBox->setEnabled(true);
        v->m_webLiveCheckBox->setEnabled(record);
        v->m_playbackCheckBox->setEnabled(record);
    } else {
        // In a playback edit the recording itself is fixed; just playback can be switched, and
        // only where there is a recording.
        v->m_recordCheckBox->setEnabled(false);
        v->m_webLiveCheckBox->setEnabled(false);
        v->m_playbackCheckBox->setEnabled(record);
    }
    if (m_status == StatusFullEdit && m_lesson) {
        const qint64 left = CourseEngine::instance()->secondsUntilStart(m_lesson, 0);
        // With ten minutes left, 600 lies between 0 and 1200, so recording and live are locked,
        // while playback stays as set above. Once the start has passed this lock no longer
        // applies.
        if (left > 0 && left < kRecordLockSecs) {
            v->m_recordCheckBox->setEnabled(false);
            v->m_webLiveCheckBox->setEnabled(false);
        }
    }
}

void MeetingCreateData::updateSaveButton()
{
    MeetingCreateWidget *v = m_view;
    // A hidden company box does not count as missing, so that a user without a company can save
    // too.
    const bool companyMissing = v->isCompanyVisible() && v->m_companyComboBox->currentText().isEmpty();
    const bool named = !v->m_nameLineEdit->text().isEmpty();
    if (m_status == StatusCreate) {
        v->m_saveButton->setText(qtTrId("ID_SAVE"));
        v->m_saveButton->setEnabled(named && !companyMissing);
    } else if (m_status == StatusFullEdit) {
        v->m_saveButton->setText(qtTrId("ID_SAVE"));
        // An edit needs a change as well, while a new meeting can be saved as it first appears.
        // For a playback edit this method leaves the button alone.
        v->m_saveButton->setEnabled(m_modified && named && !companyMissing);
    }
}

// The argument tells whether the value behind the control has been loaded. Before that, a change
// signal comes from the form's own filling and is ignored. The mark is not taken back when a value
// is returned to what it was.
void MeetingCreateData::markModified(bool loaded)
{
    if (!loaded)
        return;
    m_modified = true;
    updateSaveButton();
}

// ---- Changes of the controls ---------------------------------------------------------------

void MeetingCreateData::onMeetingCompanyListChanged(const QString &str)
{
    Q_UNUSED(str)
    m_view->showLoading(qtTrId("ID_Meeting_GetShcoolSetting"));
    markModified(m_lessonInfoLoaded);
    // Moved before the request is sent, so that its answer matches m_schoolId and answers for the
    // company chosen before are dropped.
    m_schoolId = m_view->m_companyComboBox->currentData().value<quint64>();
    requestSchoolSetting(m_schoolId);
    updateRecordConfig();
    updateSaveButton();
    m_view->updateForSize();
}

void MeetingCreateData::onMeetingNameTextChanged(const QString &text)
{
    // Cuts the text instead of refusing it, so that a long paste keeps its first 50 characters.
    // Signals are blocked, as setText would otherwise call this handler again.
    if (text.size() > kNameMaxLength) {
        QLineEdit *edit = m_view->m_nameLineEdit;
        const bool blocked = edit->blockSignals(true);
        edit->setText(text.left(kNameMaxLength));
        edit->blockSignals(blocked);
    }
    markModified(m_lessonInfoLoaded);
}

void MeetingCreateData::onMeetingContentTextChanged()
{
    QTextEdit *edit = m_view->m_contentTextEdit;
    const QString text = edit->toPlainText();
    if (text.size() > kContentMaxLength) {
        const bool blocked = edit->blockSignals(true);
        edit->setPlainText(text.left(kContentMaxLength));
        // setPlainText puts the cursor at the start of the text, and typing would go on there.
        edit->moveCursor(QTextCursor::End);
        edit->blockSignals(blocked);
    }
    // The description comes with the course answer, not with the meeting's detail, and so goes by
    // the course flag.
    markModified(m_courseInfoLoaded);
}

void MeetingCreateData::onMeetingStartDateChanged(const QDate &date)
{
    // The time box gets the new date first, as updateEndTime reads the time from it.
    m_view->m_startTimeSelector->setStartDate(date);
    markModified(m_lessonInfoLoaded);
    updateEndTime();
}

void MeetingCreateData::onMeetingStartTimeChanged(const QString &str)
{
    Q_UNUSED(str)
    markModified(m_lessonInfoLoaded);
    updateEndTime();
}

void MeetingCreateData::onMeetingStartHourTextChanged(const QString &str)
{
    // Rebuilt before the end time is computed, because the selected minute may move, as from 05 to
    // 15 when the first hour is chosen.
    Q_UNUSED(str)
    updateMinuteItems();
    markModified(m_lessonInfoLoaded);
    updateEndTime();
}

void MeetingCreateData::onMeetingStartMinuteTextChanged(const QString &str)
{
    Q_UNUSED(str)
    markModified(m_lessonInfoLoaded);
    updateEndTime();
}

void MeetingCreateData::onMeetingSeatNumberChanged(const QString &str)
{
    // fillSeatItems may run again after the detail has come, when the setting answers later. Its
    // changes do not count as the user's, but the price follows them all the same.
    Q_UNUSED(str)
    markModified(m_lessonInfoLoaded && !m_fillingSeats);
    updateSeatCharge(m_view->m_seatComboBox->currentData().toString());
}

void MeetingCreateData::onMeetingRecordStatusChanged(int status)
{
    Q_UNUSED(status)
    markModified(m_vodLoaded);
    updateRecordConfig();
}

void MeetingCreateData::onMeetingWebLiveStatusChanged(int status)
{
    Q_UNUSED(status)
    markModified(m_vodLoaded);
    updateRecordConfig();
}

void MeetingCreateData::onMeetingPlaybackStatusChanged(int status)
{
    Q_UNUSED(status)
    markModified(m_vodLoaded);
    updateRecordConfig();
}

void MeetingCreateData::onMeetingAutoOnStageStatusChanged(int status)
{
    Q_UNUSED(status)
    markModified(true);
}

void MeetingCreateData::onMeetingInviteStatusChanged(int status)
{
    Q_UNUSED(status)
    markModified(true);
}

// ---- Validation ----------------------------------------------------------------------------

bool MeetingCreateData::checkStartDate() const
{
    // A playback edit keeps its start, which may well lie in the past.
    if (m_status == StatusPlaybackEdit)
        return true;
    // Compares days alone, so any time today passes here; checkStartTime looks at the time.
    return m_view->m_dateEdit->date() >= QDateTime::fromSecsSinceEpoch(currentTime()).date();
}

// With a lead of 2 minutes the test is start - now > 60: 61 seconds ahead pass and 60 do not.
bool MeetingCreateData::checkStartTime() const
{
    if (m_status == StatusPlaybackEdit)
        return true;
    // The rule stays "more than a minute ahead", whatever the tip's number says.
    return startTime() - currentTime() > qint64(m_startLeadMinutes - 1) * 60;
}

bool MeetingCreateData::checkInput()
{
    // A failed date check does not stop the others, so a wrong date and a wrong time each ask for
    // their own tip.
    bool result = true;
    if (!checkStartDate()) {
        showStartDateTip();
        result = false;
    }
    if (!checkStartTime()) {
        showStartTimeTip();
        result = false;
    }
    // The minute list already keeps to this limit for the first hour; the check also catches boxes
    // without a selection, which count as a length of 0.
    if (timeLength() < kMinimumLengthSecs) {
        showTimeLengthTip();
        return false;
    }
    return result;
}

void MeetingCreateData::showTip(QWidget *control, const QString &text, int msecs)
{
    QWidget *parent = control->parentWidget() ? control->parentWidget() : control;
    // A control's position is relative to its parent, so the parent turns it into screen
    // coordinates. The tip then stands 30 pixels higher.
    const QPoint pos = parent->mapToGlobal(control->pos()) - QPoint(0, kTipLift);
    QCustomToolTip::showText(pos, text, m_view, msecs, true, QMargins(5, 5, 5, 5), Qt::white,
                             QColor(242, 83, 83, 216));
}

void MeetingCreateData::showStartDateTip()
{
    showTip(m_view->m_dateEdit, qtTrId("ID_Meeting_StartDateMustBeTodayOrLater"), kDateTipMs);
}

void MeetingCreateData::showStartTimeTip()
{
    showTip(m_view->m_startTimeSelector, qtTrId("ID_Meeting_StartTimeMustXMinutesLater").arg(m_startLeadMinutes),
            kStartTipMs);
}

void MeetingCreateData::showTimeLengthTip()
{
    showTip(m_view->m_hourComboBox, qtTrId("ID_Meeting_LessonDurationMustXMinutesLater").arg(kShortestMinute),
            kLengthTipMs);
}

// ---- Engine events -------------------------------------------------------------------------

void MeetingCreateData::onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    // The meeting being edited has been removed and there is nothing left to save, so the form
    // asks to be closed.
    if (schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
        emit m_view->clickedCannelButton();
}

void MeetingCreateData::onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    // An id of 0 means that no meeting is loaded, so a change reported with 0 is not taken for a
    // match.
    if (lessonId != m_lessonId || m_lessonId == 0)
        return;
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(this, [this](const NuvEngine::LessonVodPtr &vod) {
            // A missing answer leaves the boxes alone here, whereas initLesson unchecks them.
            // Recording is again set before live and playback, which would be unchecked while it
            // is off.
            if (!vod)
                return;
            m_view->m_recordCheckBox->setChecked(vod->recordEnabled());
            m_view->m_webLiveCheckBox->setChecked(vod->liveEnabled());
            m_view->m_playbackCheckBox->setChecked(vod->playbackEnabled());
        });
}

// ---- Participants --------------------------------------------------------------------------

void MeetingCreateData::memberAvatarAndName(quint64 uid, QPixmap &avatar, QString &name) const
{
    avatar = AvatarManager::instance()->getUserAvatar(uid);
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    // The user's own name comes from the core engine. For another user whom the contacts do not
    // know, the name stays as it was passed in.
    if (uid == core->getCurrentUid()) {
        name = core->getDisplayName();
        return;
    }
    if (const QSharedPointer<NuvEngine::UserInfo> user = NuvEngine::ContactsEngine::instance()->getUserInfo(uid, false))
        name = user->displayName();
}

// Fetches what a member request has to carry. For the current user the account stands in for the
// phone. An unknown id leaves both strings untouched, so callers pass in strings with a sensible
// starting value.
void MeetingCreateData::memberNameAndPhone(quint64 uid, QString &name, QString &phone) const
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    if (uid == core->getCurrentUid()) {
        name = core->getDisplayName();
        phone = core->getAccount();
        return;
    }
    if (const QSharedPointer<NuvEngine::UserInfo> user = NuvEngine::ContactsEngine::instance()->getUserInfo(uid, false)) {
        name = user->displayName();
        phone = user->telephone();
    }
}

MeetingIconListWidgetItem *MeetingCreateData::addMemberCell(MeetingIconListWidget *list, quint64 uid, bool deletable)
{
    QPixmap avatar;
    QString name;
    memberAvatarAndName(uid, avatar, name);
    MeetingIconListWidgetItem *cell = list->addMeetingItem(avatar, name, deletable);
    // The cell carries the user's id, by which an edit finds the member again when its delete
    // button is pressed.
    cell->setUid(uid);
    return cell;
}

void MeetingCreateData::addAddCell()
{
    // Added right after the list was cleared, so it stands at place 0 and the conferees begin at
    // 1; the deletion in a new meeting counts on that. The pointer is renewed each time, as
    // clearing drops the old cell.
    m_addItem = m_view->m_confereeListWidget->addMeetingItem(QPixmap(QStringLiteral(":image/btn_add_friends.png")),
                                                            qtTrId("ID_Add_lesson"), false);
}

void MeetingCreateData::initChair()
{
    // Whoever creates the meeting is its chair. The cell cannot be deleted, and the id in
    // m_chairIds keeps the user from being picked as a conferee too.
    const quint64 me = NuvEngine::CoreEngine::instance()->getCurrentUid();
    addMemberCell(m_view->m_chairListWidget, me, false);
    m_chairIds = {me};
}

void MeetingCreateData::loadMembers(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    if (lesson)
        m_lessonId = lesson->lessonId;
    m_view->m_chairListWidget->clearMeetingItems();
    m_participantItems.clear();
    AsyncFuture::observe(CourseEngine::instance()->getLessonListeners(m_schoolId, m_courseId, m_lessonId, false))
        .subscribe(this, [this](const NuvEngine::LessonListenerMap &listeners) {
            QList<quint64> chairs;
            QList<quint64> conferees;
            if (listeners) {
                // Empty entries and roles other than teacher and student are passed over.
                for (auto it = listeners->cbegin(); it != listeners->cend(); ++it) {
                    if (!it.value())
                        continue;
                    if (it.key() == NuvEngine::LessonRoleTeacher)
                        chairs.append(it.value()->uid);
                    else if (it.key() == NuvEngine::LessonRoleStudent)
                        conferees.append(it.value()->uid);
                }
            }
            // fillConfereeList clears m_participantItems again, so after both calls the map holds
            // the conferees alone, and the chairs are known by m_chairIds.
            fillChairList(chairs);
            fillConfereeList(conferees);
            // The members the meeting had when it was loaded: updateConferees compares the form
            // with this list to find who was added and who was removed.
            m_loadedConferees.append(conferees);
            m_view->updateForSize();
        });
}

void MeetingCreateData::fillChairList(const QList<quint64> &ids)
{
    m_view->m_chairListWidget->clearMeetingItems();
    m_chairIds.clear();
    for (quint64 uid : ids) {
        m_participantItems[uid] = addMemberCell(m_view->m_chairListWidget, uid, false);
        m_chairIds.push_back(uid);
    }
}

void MeetingCreateData::fillConfereeList(const QList<quint64> &ids)
{
    m_view->m_confereeListWidget->clearMeetingItems();
    m_participantItems.clear();
    addAddCell();
    // Loaded conferees can be deleted from the form, unlike the chairs.
    for (quint64 uid : ids)
        m_participantItems[uid] = addMemberCell(m_view->m_confereeListWidget, uid, true);
}

void MeetingCreateData::showConfereeLimit()
{
    warn(qtTrId("ID_MeetingDetail_ConfereeLimit").arg(m_confereeLimit - 1));
}

void MeetingCreateData::updateConfereeList()
{
    // Rebuilds the conferee cells from two sources: m_confereeIds, the last picks, and
    // m_participantItems, which in an edit also holds the loaded members. In a new meeting the
    // picks are all there is, so the map starts empty.
    MeetingIconListWidget *list = m_view->m_confereeListWidget;
    // Takes away the cells but not the keys of the map. In an edit the keys still say who is a
    // member, and new cells are made for them below.
    list->clearMeetingItems();
    if (m_status == StatusCreate)
        m_participantItems.clear();
    addAddCell();

    // Members kept from the loaded meeting take their places first: the picks get what is left.
    int kept = 0;
    for (auto it = m_participantItems.cbegin(); it != m_participantItems.cend(); ++it) {
        if (std::find(m_confereeIds.cbegin(), m_confereeIds.cend(), it.key()) == m_confereeIds.cend())
            ++kept;
    }
    // With a limit of 31 and 28 members kept, 31 - 1 - 28 = 2 places are left: of five picks the
    // first two stay, and the user is told about the limit.
    const int allowedPicks = qMax(0, m_confereeLimit - 1 - kept);
    bool limited = false;
    if (int(m_confereeIds.size()) > allowedPicks) {
        m_confereeIds.resize(size_t(allowedPicks));
        limited = true;
    }
    // Starts at 1 because the limit is one more than the conferees allowed: with 31, thirty cells
    // can be added.
    int count = 1;
    for (quint64 uid : m_confereeIds) {
        m_participantItems[uid] = addMemberCell(list, uid, true);
        ++count;
    }
    // Gives new cells to the members who lost theirs when the list was cleared. Those who just got
    // one as picks, or who have one in the chair list, are passed over.
    for (auto it = m_participantItems.begin(); it != m_participantItems.end(); ++it) {
        const MeetingIconListWidgetItem *cell = it.value();
        if (cell && (list->indexOfItem(cell) != -1 || m_view->m_chairListWidget->indexOfItem(cell) != -1))
            continue;
        if (count >= m_confereeLimit) {
            limited = true;
            // Members beyond the limit get no cell but stay in the map, so a save does not remove
            // them from the meeting.
            break;
        }
        it.value() = addMemberCell(list, it.key(), true);
        ++count;
    }
    // The size and then the message come last, when the list and the map agree again.
    m_view->updateForSize();
    if (limited)
        showConfereeLimit();
}

void MeetingCreateData::onConfereeButtonAddClicked(MeetingIconListWidgetItem *item)
{
    // The list reports presses on member cells as well, and those open nothing.
    if (!item || item != m_addItem)
        return;
    // Chairs and conferees already present cannot be picked again.
    std::vector<quint64> disabled = m_chairIds;
    if (m_status != StatusCreate) {
        for (auto it = m_participantItems.cbegin(); it != m_participantItems.cend(); ++it) {
            if (std::find(disabled.cbegin(), disabled.cend(), it.key()) == disabled.cend())
                disabled.push_back(it.key());
        }
    }
    std::unique_ptr<ContactsSelectViewModel> picker(
        ContactsSelectViewModel::createContactsSelectTool(0, NuvEngine::ClusterID(0, 0), nullptr, false));
    picker->requestSchoolSetting(m_schoolId, int(disabled.size()));
    picker->setDisableUsers(disabled);
    // A new meeting's picks are a selection the user goes on editing.
    if (m_status == StatusCreate)
        picker->setCheckedUsers(m_confereeIds);

    auto *dialog = new MeetingPopupDialog;
    dialog->addContentWidget(picker->getContactsSelectWidget());
    dialog->setTitle(qtTrId("ID_CreateTrialClassroom_InvitationFriends"));
    dialog->setMinimizeButtonVisible(false);
    dialog->setFixedSize(kPickerWidth, kPickerHeight);
    connect(picker.get(), &ContactsSelectViewModel::okBtnClicked, dialog, &QDialog::accept);
    connect(picker.get(), &ContactsSelectViewModel::cancelBtnClicked, dialog, &QDialog::reject);

    // The dialog runs an event loop of its own, in which the form or the dialog may be deleted, so
    // both are watched by guarded pointers.
    const QPointer<MeetingCreateData> self(this);
    const QPointer<MeetingPopupDialog> guard(dialog);
    const int answer = NuvModal::exec(dialog);
    // Read before the dialog is deleted, since the picker's widget goes with it.
    const std::vector<quint64> chosen = picker->getSelectedUsers();
    // The dialog owns the picker's widget now.
    delete guard.data();
    if (!self || answer != QDialog::Accepted)
        return;
    // In an edit the new picks replace the earlier ones without losing them: those already stand
    // in m_participantItems and count there as kept members.
    m_confereeIds = chosen;
    updateConfereeList();
    // No loaded flag is asked for, as it is the user's own pick that leads here.
    m_modified = true;
    updateSaveButton();
}

void MeetingCreateData::onConfereeButtonDeleteClicked(MeetingIconListWidgetItem *item)
{
    if (!item)
        return;
    if (m_status == StatusCreate) {
        // In a new meeting the cells follow m_confereeIds in order, after the add cell: the cell
        // at place 3 belongs to index 2. Place 0 and a cell that is not found, which gives -1, are
        // turned away.
        const int position = m_view->m_confereeListWidget->indexOfItem(item);
        if (position < 1 || position - 1 >= int(m_confereeIds.size()))
            return;
        m_confereeIds.erase(m_confereeIds.begin() + (position - 1));
    } else {
        // In an edit the cells also come from the loaded members, so their places say nothing
        // about m_confereeIds and the user is found by id. A loaded member missing from the map is
        // what updateConferees takes as removed.
        const quint64 uid = item->uid();
        const auto found = std::find(m_confereeIds.begin(), m_confereeIds.end(), uid);
        if (found != m_confereeIds.end())
            m_confereeIds.erase(found);
        m_participantItems.remove(uid);
    }
    // The rebuild drops the pressed cell as well, so item must not be used after this call.
    updateConfereeList();
    m_modified = true;
    updateSaveButton();
}

// A cell is built with the name known at that moment; when the contacts report a user later, the
// name is put right here.
void MeetingCreateData::updateListenerName(const std::vector<quint64> &users)
{
    for (quint64 uid : users) {
        const auto found = m_participantItems.constFind(uid);
        // Entries whose cell went with a rebuild still mean "a member": only live cells are renamed.
        if (found == m_participantItems.constEnd() || !found.value())
            continue;
        if (const QSharedPointer<NuvEngine::UserInfo> user = NuvEngine::ContactsEngine::instance()->getUserInfo(uid, false))
            found.value()->setName(user->displayName());
    }
}

void MeetingCreateData::onGetCourseStudentNumFinished(int num, int networkError, int errorNo,
                                                      const QString &errorString)
{
    Q_UNUSED(errorString)
    m_view->stopLoading();
    if (NuvUtils::isReplySuccess(networkError, errorNo)) {
        m_confereeLimit = num + 1;
        m_view->setMeetingRoomInfo(m_maxSeatNum, m_confereeLimit);
        return;
    }
    warn(WebProxyError::convertGetCourseStudentNumError(networkError, errorNo));
}

// ---- Saving --------------------------------------------------------------------------------

void MeetingCreateData::warn(const QString &text)
{
    ThemeMessageBox<1>::warning(m_view, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text, QMessageBox::Ok,
                                QMessageBox::NoButton);
}

bool MeetingCreateData::allRequestsFinished() const
{
    return std::all_of(m_requestFinished.cbegin(), m_requestFinished.cend(), [](bool done) { return done; });
}

void MeetingCreateData::closeWhenFinished()
{
    // The reply handlers end here, so the last reply to come closes the form, whichever it is.
    // After a failed save the form stays open.
    if (allRequestsFinished() && !m_saveFailed)
        emit m_view->clickedCannelButton();
}

void MeetingCreateData::saveFailed()
{
    // The dialog stays open with the form as it was, so that Save can send again; the member
    // replies still to come do not close it.
    m_saveFailed = true;
    // Frees the slot, or the next press of Save would be taken for one made during a running save.
    m_requestFinished[RequestSave] = true;
}

void MeetingCreateData::onSaveButtonClicked()
{
    // A save in flight ignores another one; its replies enable the form again.
    if (!allRequestsFinished())
        return;
    // An edit is saved against the loaded meeting only.
    if (m_status != StatusCreate && !m_lessonInfoLoaded)
        return;
    // The start and length of a playback edit are not the user's to change, so they are not
    // checked.
    if (m_status != StatusPlaybackEdit && !checkInput())
        return;
    m_saveFailed = false;
    bool saved = true;
    if (m_status == StatusFullEdit) {
        // False means that nothing about the meeting itself was sent. The member changes are
        // worked out on their own and may still go out.
        saved = editPublicClass();
        updateConferees(m_schoolId, m_courseId, m_lessonId);
    } else if (m_status == StatusPlaybackEdit) {
        saved = editPlayback();
        updateConferees(m_schoolId, m_courseId, m_lessonId);
    } else {
        // A new meeting has no ids yet, so its conferees are added once
        // onCreatePublicClassFinished has them.
        createPublicClass();
    }
    // Neither the meeting nor its members had a change to send, so no reply will come and the form
    // is closed here. If a member request is running, its reply closes the form.
    if (!saved && allRequestsFinished())
        emit m_view->clickedCannelButton();
}

bool MeetingCreateData::createPublicClass()
{
    const QString content = m_view->m_contentTextEdit->toPlainText();
    const qint64 start = startTime();
    CommonPodsNs::_tagCourseRarudOrfo record;
    // Trims the name and turns runs of white space inside it into single spaces.
    record.className = m_view->m_nameLineEdit->text().simplified();
    record.startTime = start;
    record.endTime = start + timeLength();
    record.teacherAccount = NuvEngine::CoreEngine::instance()->getAccount();
    record.seatCount = m_maxSeatNum == 0 ? kDefaultMaxSeat : m_maxSeatNum;
    record.resolution = 0;
    record.secondaryResolution = kNoSecondCamera;
    fillOptions(record);
    m_view->showLoading(qtTrId("ID_Meeting_CreatePublicClass"));
    // The visible company box decides. When it is hidden there is no entry to read, and m_schoolId
    // stands in.
    const quint64 school =
        m_view->isCompanyVisible() ? m_view->m_companyComboBox->currentData().value<quint64>() : m_schoolId;
    // Marked as running before the request goes out, so that a reply cannot be overwritten by this
    // line and a second press of Save is ignored.
    m_requestFinished[RequestSave] = false;
    MeetingRequests::requestCreate(school, content, record, this,
                                   [self = QPointer<MeetingCreateData>(this)](const MeetingCreated &created) {
                                       if (self)
                                           self->onCreatePublicClassFinished(created);
                                   });
    return true;
}

void MeetingCreateData::fillOptions(CommonPodsNs::_tagCourseRarudOrfo &record) const
{
    // Shared by the creation and the full edit, so both read the five choices in the same way.
    record.liveEnabled = m_view->m_webLiveCheckBox->isChecked();
    record.recordWindowEnabled = m_view->m_recordCheckBox->isChecked();
    record.playbackEnabled = m_view->m_playbackCheckBox->isChecked();
    record.autoOnstage = m_view->m_autoOnStageCheckBox->isChecked();
    // The on-stage choice is the form's own: the service applies it only with its flag.
    record.autoOnstageChanged = true;
    record.allowInvite = m_view->m_inviteCheckBox->isChecked();
}

void MeetingCreateData::onCreatePublicClassFinished(const MeetingCreated &created)
{
    m_view->stopLoading();
    if (!created.errors.ok()) {
        warn(WebProxyError::convertCreateMeetingError(created.errors.networkError, created.errors.errorNo));
        // The form keeps what was typed, and Save can be pressed again.
        saveFailed();
        return;
    }
    const quint64 schoolId = created.meeting.schoolId;
    const quint64 courseId = created.meeting.courseId;
    const quint64 lessonId = created.meeting.lessonId;
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    // Describes the new meeting to the rest of the client. Ids, name, start and length come from
    // the reply; the teacher is the current user, and the invitation mark comes from the form's
    // box.
    NuvEngine::LessonInfo lesson;
    lesson.lessonId = lessonId;
    lesson.name = created.meeting.name;
    lesson.teacherUid = core->getCurrentUid();
    lesson.teacherName = core->getDisplayName();
    lesson.startTime = created.meeting.startTime;
    lesson.length = created.meeting.length;
    lesson.attribute = m_view->m_inviteCheckBox->isChecked() ? NuvEngine::LessonInfo::AttributeMayInvite : 0;
    emit CourseEngine::instance()->signalCreatePublicLessonOk(schoolId, courseId, lesson, true, true);
    // Comes before closeWhenFinished: with conferees to add, their slot is now marked as running
    // and the form waits for that reply as well.
    updateConferees(schoolId, courseId, lessonId);
    m_requestFinished[RequestSave] = true;
    closeWhenFinished();
}

bool MeetingCreateData::editPublicClass()
{
    // Without ids and a loaded detail there is nothing to edit or to compare with, and false tells
    // the caller that no request was sent.
    if (m_courseId == 0 || m_lessonId == 0 || !m_lessonInfo)
        return false;
    const int seat = seatNumber(true);
    int resolution = 0;
    int secondary = kNoSecondCamera;
    seatInfoFromComboBox(m_view->m_seatComboBox, &resolution, &secondary);
    // Seats are compared by themselves because the request has a separate flag for them. A 1V6
    // left as it was gives 7 against 7, while a switch to HD changes just the resolution and still
    // counts.
    const bool seatChanged = seat != m_lessonInfo->seatCount || resolution != m_resolution
                             || secondary != m_secondaryResolution;
    // Neither the seats nor another field changed, so no request is sent.
    if (!seatChanged && !m_modified)
        return false;
    m_view->showLoading(qtTrId("ID_Meeting_EditPublicClass"));
    const qint64 start = startTime();
    CommonPodsNs::_tagCourseRarudOrfo record;
    record.className = m_view->m_nameLineEdit->text().simplified();
    record.startTime = start;
    record.endTime = start + timeLength();
    // Seat 0 with the flag off leaves the meeting's seats as they are.
    record.seatCount = seatChanged ? seat : 0;
    record.seatChanged = seatChanged;
    record.resolution = resolution;
    record.secondaryResolution = secondary;
    fillOptions(record);
    // The form shows neither assistants nor the camera recording: the edit keeps them. The chair
    // and the conferees go by the member requests.
    record.includeAssistants = false;
    record.recordSceneEnabled = m_recordSceneEnabled;
    const QString content = m_view->m_contentTextEdit->toPlainText();
    m_requestFinished[RequestSave] = false;
    MeetingRequests::requestEdit(m_schoolId, m_courseId, m_lessonId, content, record, this, editReplyHandler());
    return true;
}

MeetingRequests::ErrorsCallback MeetingCreateData::editReplyHandler()
{
    // Used by the full edit and the playback edit alike. A reply that comes after the form has
    // gone is dropped.
    return [self = QPointer<MeetingCreateData>(this)](const MeetingReplyErrors &errors) {
        if (self)
            self->onEditPublicClassFinished(errors.networkError, errors.errorNo, errors.errorString);
    };
}

bool MeetingCreateData::editPlayback()
{
    if (m_courseId == 0 || m_lessonId == 0) {
        qCInfo(nuvCourseLog) << "courseId" << m_courseId << "classId" << m_lessonId;
        return false;
    }
    // The playback box counts only for a meeting loaded with recording on. Without a difference
    // nothing is sent, and the caller may close the form.
    const bool changed = (m_recordEnabled && m_playbackEnabled != m_view->m_playbackCheckBox->isChecked())
                         || m_canInvite != m_view->m_inviteCheckBox->isChecked();
    if (!changed)
        return false;
    m_view->showLoading(qtTrId("ID_Meeting_EditPublicClass"));
    // Only the three recording options go out: the record's defaults for on stage, invitations,
    // the teacher and the assistants would change what the user did not touch.
    CommonPodsNs::_tagCourseRarudOrfo record;
    record.liveEnabled = m_view->m_webLiveCheckBox->isChecked();
    record.recordWindowEnabled = m_view->m_recordCheckBox->isChecked();
    record.playbackEnabled = m_view->m_playbackCheckBox->isChecked();
    m_requestFinished[RequestSave] = false;
    MeetingRequests::requestEditRecording(m_schoolId, m_courseId, m_lessonId, record, this, editReplyHandler());
    return true;
}

// Sends the difference between the loaded conferees and those now in the form as up to two
// requests. If 11 and 12 were loaded and the form now has 12 and 13, then 12 is kept, 13 is added
// and 11 is removed.
void MeetingCreateData::updateConferees(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    // Runs parallel to m_loadedConferees: a place still false at the end stands for a member to be
    // removed.
    QVector<bool> kept(m_loadedConferees.size(), false);
    QVector<NuvEngine::WebProxyEngine::_tagCourseStudentInfo> members;
    auto addMember = [this, &members](quint64 uid) {
        NuvEngine::WebProxyEngine::_tagCourseStudentInfo member;
        memberNameAndPhone(uid, member.nickname, member.account);
        member.uid = uid;
        members.append(member);
    };
    // A new meeting has no earlier members to compare with, so the picks are sent as they are.
    if (m_status == StatusCreate) {
        for (quint64 uid : m_confereeIds)
            addMember(uid);
    } else {
        // The keys alone count, with or without a cell, so a member who found no place in the list
        // is still kept. A newcomer who is also a chair is not added as a conferee.
        for (auto it = m_participantItems.cbegin(); it != m_participantItems.cend(); ++it) {
            const int position = m_loadedConferees.indexOf(it.key());
            if (position >= 0)
                kept[position] = true;
            else if (std::find(m_chairIds.cbegin(), m_chairIds.cend(), it.key()) == m_chairIds.cend())
                addMember(it.key());
        }
    }
    const QPointer<MeetingCreateData> self(this);
    if (!members.isEmpty()) {
        // The slot is opened only when a request goes out. With nobody to add it stays finished,
        // and the form does not wait for a reply that will not come.
        m_requestFinished[RequestAddMembers] = false;
        ConfereeRequests::requestAdd(QVariant(QString()), schoolId, courseId, lessonId, members, this,
                                     [self](const ConfereeReply &reply) {
                                         if (self)
                                             self->onAddClassStudentFinished(reply);
                                     });
    }
    // Nobody can have been removed from a meeting that was just created.
    if (m_status == StatusCreate)
        return;
    QList<quint64> removed;
    for (int i = 0; i < m_loadedConferees.size(); ++i) {
        if (!kept[i])
            removed.append(m_loadedConferees[i]);
    }
    if (removed.isEmpty())
        return;
    m_requestFinished[RequestRemoveMembers] = false;
    ConfereeRequests::requestRemove(schoolId, courseId, lessonId, removed, this, [self](const ConfereeReply &reply) {
        if (self)
            self->onDelClassStudentFinished(reply);
    });
}

// Takes the reply of both kinds of edit. A failure frees the save slot and keeps the form open; on
// success the form may still wait for member replies.
void MeetingCreateData::onEditPublicClassFinished(int networkError, int errorNo, const QString &errorJsonString)
{
    Q_UNUSED(errorJsonString)
    m_view->stopLoading();
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        warn(WebProxyError::convertEditMeetingError(networkError, errorNo));
        saveFailed();
        return;
    }
    m_requestFinished[RequestSave] = true;
    closeWhenFinished();
}

void MeetingCreateData::onEditCourseClassFinished(int networkError, int errorNo, const QString &errorJsonString)
{
    m_editClassFinished = true;
    m_editClassNetworkError = networkError;
    m_editClassErrorNo = errorNo;
    m_editClassError = errorJsonString;
    onModifyFinished();
}

void MeetingCreateData::onModifyFinished()
{
    m_view->stopLoading();
    if (!NuvUtils::isReplySuccess(m_editClassNetworkError, m_editClassErrorNo)) {
        warn(WebProxyError::convertEditCourseClassError(m_editClassNetworkError, m_editClassErrorNo, m_editClassError));
        saveFailed();
        return;
    }
    m_requestFinished[RequestSave] = true;
    closeWhenFinished();
}

void MeetingCreateData::onAddClassStudentFinished(const ConfereeReply &reply)
{
    // The service's note on a success is not shown: the form closes on the save.
    if (reply.outcome == ConfereeReply::Failed)
        warn(reply.message);
    // Freed after a failure too: the error has been shown, and a failed member request does not
    // hold the form open once the meeting is saved.
    m_requestFinished[RequestAddMembers] = true;
    closeWhenFinished();
}

void MeetingCreateData::onDelClassStudentFinished(const ConfereeReply &reply)
{
    if (reply.outcome == ConfereeReply::Failed)
        warn(reply.message);
    // A failed removal is treated like a failed addition and does not keep the form open either.
    m_requestFinished[RequestRemoveMembers] = true;
    closeWhenFinished();
}
