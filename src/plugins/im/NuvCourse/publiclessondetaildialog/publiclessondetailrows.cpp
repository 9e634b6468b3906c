/*
 * Builds the rows of the lesson detail and keeps them in step with the lesson, its recording
 * settings, its listeners, the user's role and the school setting, which are handed in by separate
 * calls. createFlagsArea() and createContent() must run first, because the filling methods write
 * to many of these widgets without a null check. Methods such as showVod() and showSchoolSetting()
 * store their part of the state, then refresh what depends on several parts, so these answers may
 * come in either order. Clicks and the request for a web-live address leave as signals; the dialog
 * side answers through showLiveLink() or hideLiveLink().
 */
#include "publiclessondetailrows.h"

#include "nuvcourselog/nuvcourselog.h"

#include "lessoneditbase/cinterbutton.h"
#include "lessoneditbase/cstudentlistwidget.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace NuvEngine;

namespace {

// Least width the lesson name is cut to. It takes over while the label is narrower than this, for
// instance before the layout has given it its real size.
const int kLessonNameWidth = 370;
// A row of student tiles with its spacing.
const int kStudentRowHeight = 72;
// Left indent shared by the blocks of the content, so that captions, separator line and share
// buttons start at the same x.
const int kBlockIndent = 5;
// What the names keep clear of the window's right edge (the rows have no right margin).
const int kNamesRightRoom = 30;
const int kServiceTypeWithSubjects = 5;

// The room the assistants' label has: up to the end of its row, not only its own width, which
// follows its text (the row ends in a stretch): names cut to the label's width would stay cut.
int assistantRoom(const QLabel *label)
{
    // The label's x is relative to this row, so both values are in the same coordinates. With a
    // row 500 wide and the label at x 80, the room is 470 - 80 = 390, even if the label itself is
    // only 120 wide. A label already wider than that keeps its own width, and without a parent the
    // label's width is the answer too.
    const QWidget *row = label->parentWidget();
    const int rowEnd = row ? row->width() - kNamesRightRoom : 0;
    return std::max(label->width(), rowEnd - label->x());
}

} // namespace

// Stores the dialog and the scene and builds no widget. The dialog becomes the QObject parent,
// which deletes this object, and is also the first parent of the rows built later.
PublicLessonDetailRows::PublicLessonDetailRows(QWidget *dialog, PublicLessonDetailDialog::DialogScene scene)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_scene(scene)
{
}

// ---- Filling ----

void PublicLessonDetailRows::showLesson(const LessonInfo &lesson)
{
    // The full name is kept apart from the label, since the label holds only the cut text and a
    // wider window could not bring the lost part back.
    m_lessonName = lesson.name;
    updateLessonName();
    m_startTimeLabel->setText(lesson.startTimeText(1 | 2 | 4 | 8 | 16));
    m_durationLabel->setText(lesson.lengthText());
    // One seat is taken off for the "1" in front of the V: a seatCount of 7 gives "1V6", a
    // seatCount of 2 gives "1V1".
    const int seats = lesson.seatCount - 1;
    QString seatText = QStringLiteral("1V%1").arg(seats);
    // The suffixes exclude one another and the second camera goes first: a 1V1 lesson with a
    // second camera shows that suffix even if its resolution is 1 or 2. With more seats the camera
    // is not mentioned and the resolution decides; other resolutions leave the plain "1V6" form.
    if (lesson.haveSecondaryCamera() && seats == 1)
        seatText = QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_PublicLesson_DualCamera"));
    else if (lesson.resolution() == 1)
        seatText = QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_HD"));
    else if (lesson.resolution() == 2)
        seatText = QStringLiteral("1V%1(%2)").arg(seats).arg(qtTrId("ID_lesson_FHD"));
    m_seatNumberLabel->setText(seatText);
    CourseEngine *engine = CourseEngine::instance();
    m_defaultSeatLabel->setText(engine->displaySeats(lesson.seatDisplay) == 1 ? qtTrId("ID_Display_Seats_Close")
                                                                               : qtTrId("ID_Display_Seats_Open"));
    m_subjectId = engine->subjectId(lesson);
    updateSubjectDisplay();
}

// Spreads the settings over the check boxes, the record row and the web row, then decides whether
// the web-live address can be offered. A null vod means the settings are not known, which is shown
// differently from settings that are known to be off.
void PublicLessonDetailRows::showVod(const LessonVodPtr &vod)
{
    if (!vod) {
        showRecordingUnknown();
        return;
    }
    // The boxes are more than display: recordsInClass() reads the record box back, so it has to be
    // set even where the boxes are hidden.
    m_recordCheckBox->setChecked(vod->recordEnabled());
    m_liveCheckBox->setChecked(vod->liveEnabled());
    m_playbackCheckBox->setChecked(vod->playbackEnabled());
    m_recordCameraEnabled = vod->recordCameraEnabled();
    // Known settings are told by the captioned labels below, so the widget holding the tags is
    // taken away.
    m_recordTags.webLive->parentWidget()->hide();
    const QString comma = qtTrId("ID_lesson_comm");
    QStringList kinds;
    if (vod->recordEnabled())
        kinds << qtTrId("ID_Classroom_Record");
    if (m_recordCameraEnabled)
        kinds << qtTrId("ID_lesson_OnTheSpotScene");
    // With neither kind of recording the whole row goes, caption included. With both, the two
    // texts stand in one label, joined by the translated comma.
    m_onlineRecordLabel->parentWidget()->setVisible(!kinds.isEmpty());
    m_onlineRecordLabel->setText(kinds.join(comma));
    // Live and playback are told together by m_webLiveAndPlaybackLabel here. Its caption is the
    // same as this row's, so leaving this one visible would show the caption twice.
    m_livePlaybackLabel->parentWidget()->hide();
    QStringList web;
    if (vod->liveEnabled())
        web << qtTrId("ID_lesson_WebLive");
    if (vod->playbackEnabled())
        web << qtTrId("ID_lesson_WebPlayback");
    m_webLiveAndPlaybackLabel->parentWidget()->setVisible(!web.isEmpty());
    if (!web.isEmpty())
        m_webLiveAndPlaybackLabel->setText(web.join(comma));
    // Must be set before updateLiveSharedWidget(), which combines it with the school's permission.
    // Either live or playback alone is enough.
    m_liveOrPlaybackOn = !web.isEmpty();
    updateLiveSharedWidget();
}

// The recording display for settings that could not be had. showVod() comes here for a null vod,
// and it can also be called directly.
void PublicLessonDetailRows::showRecordingUnknown()
{
    // And there is no web-live address to offer.
    LessonDetailBlocks::showRecordingUnknown(m_recordTags, m_onlineRecordLabel, m_livePlaybackLabel,
                                             m_webLiveAndPlaybackLabel);
    m_liveOrPlaybackOn = false;
    updateLiveSharedWidget();
}

// True if the classroom or the camera is recorded. A hidden check box still keeps its checked
// state, so the answer does not depend on whether showRole() has hidden the box.
bool PublicLessonDetailRows::recordsInClass() const
{
    return m_recordCheckBox->isChecked() || m_recordCameraEnabled;
}

// Adapts the rows to the user's role. A teaching role changes the form of the student number, so
// that label is rewritten at once; a student role loses the web-live address, its copy button and
// the three setting boxes.
void PublicLessonDetailRows::showRole(LessonRole role)
{
    m_isTeachingRole = runsLessonRole(role);
    if (m_isTeachingRole)
        updateStudentNumber();
    if (isStudentRole(role)) {
        // These widgets are hidden one by one, not through their holder. Qt keeps an explicitly
        // hidden child hidden when its parent is shown, so updateLiveSharedWidget() may show the
        // holder later without bringing the address or the button back. The casts give the list
        // one element type.
        for (QWidget *widget : {static_cast<QWidget *>(m_liveUrlLabel), static_cast<QWidget *>(m_copyLiveUrlButton),
                                static_cast<QWidget *>(m_recordCheckBox), static_cast<QWidget *>(m_liveCheckBox),
                                static_cast<QWidget *>(m_playbackCheckBox)})
            widget->hide();
    }
}

// Forgets the students still waiting for a name and blanks the assistants. showListeners() only
// adds to the waiting entries, so those of an earlier lesson would otherwise stay until their
// names arrive.
void PublicLessonDetailRows::clearListeners()
{
    m_pendingListenerItems.clear();
    m_assistantLabel->setText(QString());
}

// Splits the listeners by role: teachers and assistants become lines of names, students become
// tiles and a count. The map pointer is used unchecked and must not be null.
void PublicLessonDetailRows::showListeners(const LessonListenerMap &map, quint64 courseId, bool lessonScope)
{
    const QList<LessonListenerPtr> students = map->values(LessonRoleStudent);
    // The count is stored before the label is written, because updateStudentNumber() reads the
    // member. It is the number of student entries, whether or not their names are known yet.
    m_studentCount = students.size();
    updateStudentNumber();
    fillNames(map->values(LessonRoleTeacher), m_teacherLabel);
    fillNames(map->values(LessonRoleAssistant), m_assistantLabel);
    if (m_studentListWidget) {
        // Emptied before each filling, also when there are no students now; otherwise the tiles of
        // the previous answer would remain next to the new ones.
        m_studentListWidget->clearStudents();
        fillStudents(students, courseId, lessonScope);
    }
}

// Fits a list of names into a width in pixels. It tries the whole list, then a single name with an
// ellipsis, then the first two names followed by the total count. An empty list gives an empty
// text, as nothing always fits, so first() below is not reached without a name.
QString PublicLessonDetailRows::shortNames(const QStringList &names, const QFontMetrics &metrics, int width)
{
    // The caller's room is a difference of positions and can come out negative before the layout
    // has run.
    width = std::max(0, width);
    // Names that fit are shown whole, without a count of them.
    const QString all = names.join(qtTrId("ID_comma1"));
    if (metrics.horizontalAdvance(all) <= width)
        return all;
    if (names.size() == 1)
        return metrics.elidedText(names.first(), Qt::ElideRight, width);
    // The count covers the whole list, not just the names left out. The tail is measured first and
    // its width reserved, so the ellipsis falls on the names and the count stays readable. With
    // 300 px of room, five names needing 420 px and a tail of 60 px, the first two names get 240
    // px and the tail follows.
    const QString count = qtTrId("ID_lesson_Etc").arg(names.size());
    const QString tail = QStringLiteral("  ") + count;
    const QString two = names.mid(0, 2).join(qtTrId("ID_comma1"));
    return metrics.elidedText(two, Qt::ElideRight, width - metrics.horizontalAdvance(tail)) + tail;
}

// Writes the names of one role into its label and puts all of them in the tooltip. Without
// listeners the whole row is hidden, and a later call with listeners shows it again.
void PublicLessonDetailRows::fillNames(const QList<LessonListenerPtr> &listeners, QLabel *label)
{
    if (listeners.isEmpty()) {
        label->parentWidget()->hide();
        return;
    }
    label->parentWidget()->show();
    // Sorted by uid so that the names keep the same order from one answer to the next, whatever
    // order the map returns. The copy is needed because the list comes in as const.
    QList<LessonListenerPtr> sorted = listeners;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LessonListenerPtr &a, const LessonListenerPtr &b) { return a->uid < b->uid; });
    CoreEngine *core = CoreEngine::instance();
    QStringList names;
    for (const LessonListenerPtr &listener : qAsConst(sorted)) {
        // The current user's name comes from the core engine, so it does not depend on the
        // contacts having an entry for them.
        if (listener->uid == core->getCurrentUid()) {
            names << core->getDisplayName();
            continue;
        }
        const QSharedPointer<UserInfo> user = ContactsEngine::instance()->getUserInfo(listener->uid);
        // A user the contacts do not know adds an empty name instead of being skipped, so the
        // number of names still matches the number of listeners.
        names << (user ? user->displayName() : QString());
    }
    const QString comma = qtTrId("ID_comma1");
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(names.join(comma).toHtmlEscaped());
    // Only the assistants are shortened. Their full names are kept, because the row may not have
    // its final width yet and updateAssistantName() has to cut them afresh when it changes.
    if (label == m_assistantLabel) {
        m_assistantNames = names;
        label->setText(shortNames(names, label->fontMetrics(), assistantRoom(label)));
        return;
    }
    label->setText(names.join(comma));
}

// Adds a tile per student and notes the uids that addStudents() returns as waiting for a name. The
// list must have been cleared before, since this only adds.
void PublicLessonDetailRows::fillStudents(const QList<LessonListenerPtr> &listeners, quint64 courseId, bool lessonScope)
{
    if (listeners.isEmpty())
        return;
    m_studentListWidget->show();
    // The null item means that no item pointer is known: updateListenerNames() then finds the tile
    // through the list widget by its uid.
    for (const quint64 uid :
         LessonDetailBlocks::addStudents(m_studentListWidget, listeners, courseId, lessonScope, true))
        m_pendingListenerItems.insert(uid, nullptr);
}

// Fills in student names once the contacts have them. Users that no tile is waiting for are passed
// over, so the call can be given a list that also holds unrelated users, and a uid listed twice is
// handled once.
void PublicLessonDetailRows::updateListenerNames(const std::vector<quint64> &users)
{
    for (const quint64 uid : users) {
        const auto pending = m_pendingListenerItems.find(uid);
        if (pending == m_pendingListenerItems.end())
            continue;
        const QSharedPointer<UserInfo> user = ContactsEngine::instance()->getUserInfo(uid);
        // The entry stays in the map in this case, so a later call with the same uid tries again.
        if (!user) {
            qCInfo(nuvCourseLog) << "can not find user info:" << uid;
            continue;
        }
        if (pending.value())
            pending.value()->setText(user->displayName());
        else if (m_studentListWidget)
            m_studentListWidget->updateStudentName(uid, user->displayName());
        // Removed only after the name is set. The loop runs over the users, not over this map, so
        // erasing here does not disturb it.
        m_pendingListenerItems.erase(pending);
    }
}

// Rewrites the number from the stored count, limit and role, and is therefore called whenever one
// of them arrives. With 12 students and a limit of 50, a teaching role sees "(12/50)" and others
// see "(12)".
void PublicLessonDetailRows::updateStudentNumber()
{
    m_studentNumberLabel->setText(m_isTeachingRole
                                      ? QStringLiteral("(%1/%2)").arg(m_studentCount).arg(m_courseStudentLimit)
                                      : QStringLiteral("(%1)").arg(m_studentCount));
    m_studentNumberLabel->parentWidget()->show();
}

// Takes over the school's student limit, its permission for web-live replay and its subjects. Each
// value is stored before the display that reads it is refreshed.
void PublicLessonDetailRows::showSchoolSetting(const Org::SchoolSettingInfo &info)
{
    m_courseStudentLimit = info.getCourseStudentNum();
    updateStudentNumber();
    m_allowWebLiveReplay = info.isAllowWebLiveReplay();
    updateLiveSharedWidget();
    m_subjectInfos = info.getSubjectInfos();
    updateSubjectDisplay();
}

// Only stores the type and refreshes nothing, so it should be set before showLesson() or
// showSchoolSetting(), whose subject lookup reads it.
void PublicLessonDetailRows::setSchoolServiceType(int type)
{
    m_schoolServiceType = type;
}

void PublicLessonDetailRows::updateSubjectDisplay()
{
    m_subjectLabel->parentWidget()->hide();
    if (m_schoolServiceType != kServiceTypeWithSubjects || m_subjectId < 0)
        return;
    for (const Org::SchoolSettingInfo::SubjectInfo &subject : qAsConst(m_subjectInfos)) {
        if (subject.id == m_subjectId) {
            m_subjectLabel->setText(subject.name);
            return;
        }
    }
}

// To be called when the available width changes. Both names are cut again from their full text, so
// they grow back as well as shrink.
void PublicLessonDetailRows::elideNames()
{
    updateLessonName();
    updateAssistantName();
}

void PublicLessonDetailRows::updateLessonName()
{
    // Until createContent() has made the label there is nothing to cut for. showLesson() has
    // stored the name by then, so it is not lost.
    if (!m_lessonNameLabel)
        return;
    const int width = std::max(m_lessonNameLabel->width(), kLessonNameWidth);
    m_lessonNameLabel->setText(m_lessonNameLabel->fontMetrics().elidedText(m_lessonName, Qt::ElideRight, width));
}

void PublicLessonDetailRows::updateAssistantName()
{
    // No assistants have been filled in yet, so the label is left as it is.
    if (m_assistantNames.isEmpty())
        return;
    m_assistantLabel->setText(
        shortNames(m_assistantNames, m_assistantLabel->fontMetrics(), assistantRoom(m_assistantLabel)));
}

// Shows the address row only if the school permits replay and the lesson has live or playback on.
// The two facts come from different answers: the first to arrive usually leaves the row hidden,
// the second reveals it.
void PublicLessonDetailRows::updateLiveSharedWidget()
{
    const bool visible = m_allowWebLiveReplay && m_liveOrPlaybackOn;
    m_liveSharedWidget->setVisible(visible);
    // Emitted on every refresh that ends visible, not just on the change from hidden to visible,
    // so the receiver must be able to cope with repeated requests.
    if (visible)
        emit liveLinkWanted();
}

// Passes the address on with the label's width, which createContent() fixes at 240, as the room
// for its text.
void PublicLessonDetailRows::showLiveLink(const QString &url)
{
    LessonDetailBlocks::showLink(m_liveSharedWidget, m_liveUrlLabel, url, m_liveUrlLabel->width());
}

// Hides the row without touching the two flags behind it; the next updateLiveSharedWidget() with
// both set shows it again and asks for the address anew.
void PublicLessonDetailRows::hideLiveLink()
{
    m_liveSharedWidget->hide();
}

// Shows or hides the share buttons together with the gap above them. The adjustable spacer exists
// only in the popup scene; in the other scenes the pointer is null and their fixed gap of 21
// stays.
void PublicLessonDetailRows::setShareRowVisible(bool visible)
{
    m_bottomSharedButtonWidget->setVisible(visible);
    if (m_bottomSharedSpacer)
        m_bottomSharedSpacer->changeSize(1, visible ? 21 : 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
}

// Watches the assistants' label so that its names are cut again as soon as the layout gives it a
// new size. The event is not consumed, so the label still handles its own resize.
bool PublicLessonDetailRows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_assistantLabel && event->type() == QEvent::Resize)
        updateAssistantName();
    return QObject::eventFilter(watched, event);
}

// ---- Building ----

QWidget *PublicLessonDetailRows::createFlagsArea()
{
    // The dialog is the first parent, so the area is owned even before the caller places it in a
    // layout.
    auto *area = new QWidget(m_dialog);
    area->setObjectName(QStringLiteral("scrollArea"));
    auto *layout = new QHBoxLayout(area);
    auto makeBox = [area, layout](const char *name, const char *id) {
        auto *box = new QCheckBox(qtTrId(id), area);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedHeight(24);
        // Disabled because the boxes only report the lesson's settings; showVod() is what checks
        // them.
        box->setEnabled(false);
        layout->addWidget(box);
        return box;
    };
    m_recordCheckBox = makeBox("recordCheckBox", "ID_PublicLesson_OnlineRecord");
    m_liveCheckBox = makeBox("liveCheckBox", "ID_lesson_WebLive");
    m_playbackCheckBox = makeBox("playbackCheckBox", "ID_lesson_WebPlayback");
    return area;
}

// Builds the rows from top to bottom in the order they appear, and sets the members the filling
// methods write to. The caller receives one widget and places it; it is meant to be called once,
// as a second call would point the members at new widgets.
QWidget *PublicLessonDetailRows::createContent()
{
    auto *content = new QWidget(m_dialog);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    // The right margin is 0 in both cases. Rows that must keep clear of the edge do so themselves,
    // by a right margin of 40 or, for the assistants, by the room left when names are cut.
    if (m_scene == PublicLessonDetailDialog::EmbeddedScene)
        layout->setContentsMargins(35, 0, 0, 47);
    else
        layout->setContentsMargins(25, 30, 0, 16);
    GlobalStyle *style = GlobalStyle::getInstance();

    layout->addWidget(createLeftSpacingWidget(createLessonNameWidget(), kBlockIndent));
    layout->addSpacing(4);
    layout->addWidget(createLeftSpacingWidget(
        LessonDetailBlocks::recordTagRow(m_dialog, "ID_PublicLesson_OnlineRecord", m_recordTags), kBlockIndent));
    layout->addSpacing(10);

    m_subjectLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("subjectLabel"));
    m_startTimeLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("startTimeLabel"));
    m_durationLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("durationLabel"));
    m_defaultSeatLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("defaultSeatLabel"));
    m_seatNumberLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("seatNumberLabel"));
    m_teacherLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("teacherLabel"));
    m_assistantLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("assistantLabel"));
    m_assistantLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Together with the expanding policy above, this makes the label follow the row's width and
    // has its names cut again at each resize.
    m_assistantLabel->installEventFilter(this);
    m_onlineRecordLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("onlineRecordLabel"));
    m_livePlaybackLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("livePlaybackLabel"));
    m_webLiveAndPlaybackLabel = LessonDetailBlocks::valueLabel(content, QStringLiteral("webLiveAndPlaybackLabel"));
    m_webLiveAndPlaybackLabel->setText(qtTrId("ID_lesson_LivePlayback"));
    const QList<QPair<const char *, QLabel *>> rows = {
        {"ID_lesson_Subject", m_subjectLabel},           {"ID_lesson_StartTime", m_startTimeLabel},
        {"ID_Duration_lesson", m_durationLabel},         {"ID_lms_ShowDefaultSeat", m_defaultSeatLabel},
        {"ID_MeetingDetail_SeatNumber", m_seatNumberLabel}, {"ID_teacher", m_teacherLabel},
        {"ID_lesson_Assistant", m_assistantLabel},       {"ID_PublicLesson_OnlineRecord", m_onlineRecordLabel},
        {"ID_lesson_LivePlayback", m_livePlaybackLabel}};
    // Each label gets a row of its own with its caption. The filling methods hide a row through
    // the label's parentWidget(), so a label placed straight into the content would take the whole
    // content with it.
    for (const auto &row : rows)
        layout->addWidget(createLeftSpacingWidget(createAppendTagWidget(qtTrId(row.first), row.second, true),
                                                  kBlockIndent));
    auto *webRow = new QHBoxLayout;
    webRow->addWidget(createLeftSpacingWidget(
        createAppendTagWidget(qtTrId("ID_lesson_LivePlayback"), m_webLiveAndPlaybackLabel, true), kBlockIndent));
    webRow->addStretch();
    layout->addLayout(webRow);

    m_liveSharedWidget = new QWidget(content);
    m_liveSharedWidget->setObjectName(QStringLiteral("liveSharedWidget"));
    m_liveUrlLabel = new QLabel(m_liveSharedWidget);
    m_liveUrlLabel->setObjectName(QStringLiteral("liveUrlLabel"));
    m_liveUrlLabel->setTextFormat(Qt::PlainText);
    m_liveUrlLabel->setFixedSize(240, 18);
    m_liveUrlLabel->setStyleSheet(QStringLiteral("color:#4179EB;border:0px;font-size:13px;font-weight:400"));
    m_copyLiveUrlButton = new QPushButton(qtTrId("ID_copylink"), m_liveSharedWidget);
    m_copyLiveUrlButton->setObjectName(QStringLiteral("copyLiveUrlButton"));
    m_copyLiveUrlButton->setStyleSheet(
        QStringLiteral("font-size:12px;font-weight:400;height:17px;color:#009265;border:0px;"));
    connect(m_copyLiveUrlButton, &QPushButton::clicked, this, &PublicLessonDetailRows::copyLinkClicked);
    auto *liveLayout = new QHBoxLayout;
    liveLayout->setContentsMargins(0, 0, 0, 0);
    // The address lines up under the values of the rows above. Measured in the link's own 13 px
    // font: before its style sheet is applied the label still has the larger inherited one, and
    // the row then grows past the dialog's edge, over the copy button.
    m_liveUrlLabel->ensurePolished();
    // The caption's width plus a gap of 8: a caption 60 px wide puts the address at 68 px within
    // this row.
    liveLayout->addSpacing(m_liveUrlLabel->fontMetrics().horizontalAdvance(qtTrId("ID_lesson_LivePlayback")) + 8);
    liveLayout->addWidget(m_liveUrlLabel);
    liveLayout->addSpacing(10);
    liveLayout->addWidget(m_copyLiveUrlButton);
    liveLayout->addStretch();
    m_liveSharedWidget->setLayout(liveLayout);
    layout->addWidget(createLeftSpacingWidget(m_liveSharedWidget, kBlockIndent));

    m_recordButtonWidget =
        LessonDetailBlocks::recordItemsArea(m_dialog, QStringLiteral("recordButtonWidget"), m_iconButtonGrid);
    layout->addWidget(createLeftSpacingWidget(m_recordButtonWidget, kBlockIndent));
    // Starts hidden and takes no room until something has been put into its grid and it is shown.
    m_recordButtonWidget->hide();
    layout->addSpacing(23);

    auto *students = new QWidget(content);
    students->setObjectName(QStringLiteral("studentSection"));
    auto *studentsLayout = new QVBoxLayout(students);
    studentsLayout->setContentsMargins(0, 0, 0, 0);
    studentsLayout->setSpacing(0);
    auto *lineHolder = new QWidget(students);
    lineHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *lineLayout = new QVBoxLayout(lineHolder);
    lineLayout->setSpacing(0);
    lineLayout->setContentsMargins(0, 0, 40, 0);
    auto *line = new QLabel(lineHolder);
    line->setFixedHeight(1);
    style->applyCurrentStyle(line, QStringLiteral("QLabel_SplitLine2"));
    lineLayout->addWidget(line);
    studentsLayout->addWidget(createLeftSpacingWidget(lineHolder, kBlockIndent));
    studentsLayout->addSpacing(23);
    studentsLayout->addWidget(createLeftSpacingWidget(
        LessonDetailBlocks::studentNumberRow(m_dialog, QStringLiteral("studentNumberLabel"), m_studentNumberLabel),
        kBlockIndent));
    studentsLayout->addSpacing(16);
    // Created without a parent; adding it to studentsLayout below makes the student section its
    // parent and owner.
    m_studentListWidget = new CStudentListWidget(nullptr);
    m_studentListWidget->setObjectName(QStringLiteral("studentListWidget"));
    m_studentListWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_studentListWidget->setViewMode(QListView::IconMode);
    m_studentListWidget->setResizeMode(QListView::Adjust);
    m_studentListWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->disableOsFocusEffect(m_studentListWidget);
    style->applyCurrentStyle(m_studentListWidget, QStringLiteral("QListView_NoneBorderTransBg2"));
    // The search frame takes its content's height: one row of students always shows, never a strip.
    if (m_scene == PublicLessonDetailDialog::SearchScene)
        m_studentListWidget->setMinimumHeight(kStudentRowHeight);
    studentsLayout->addWidget(m_studentListWidget);
    // The popup can hide its share buttons, and the gap above them must then close as well. That
    // needs a spacer that can be resized later, which addSpacing() does not hand back.
    if (m_scene == PublicLessonDetailDialog::PopupScene) {
        m_bottomSharedSpacer = new QSpacerItem(1, 21, QSizePolicy::Minimum, QSizePolicy::Minimum);
        studentsLayout->addItem(m_bottomSharedSpacer);
    } else {
        studentsLayout->addSpacing(21);
    }
    layout->addWidget(students);
    m_bottomSharedButtonWidget = createBottomSharedButtonWidget();
    layout->addWidget(createLeftSpacingWidget(m_bottomSharedButtonWidget, kBlockIndent));
    return content;
}

QWidget *PublicLessonDetailRows::createAppendTagWidget(const QString &title, QWidget *value, bool addStretch)
{
    return LessonDetailBlocks::captionedRow(title, value, addStretch, m_dialog);
}

QWidget *PublicLessonDetailRows::createLeftSpacingWidget(QWidget *widget, int spacing)
{
    // Parentless: the layout it is added to takes it.
    return LessonDetailBlocks::leftSpaced(widget, spacing, nullptr);
}

// The lesson name with the delete and edit icons to its right. Both icons start hidden and only
// report clicks as signals; whoever knows the user's rights has to show them.
QWidget *PublicLessonDetailRows::createLessonNameWidget()
{
    auto *row = new QWidget(m_dialog);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 40, 0);
    layout->setSpacing(12);
    GlobalStyle *style = GlobalStyle::getInstance();
    m_lessonNameLabel = new QLabel(row);
    m_lessonNameLabel->setObjectName(QStringLiteral("lessonNameLabel"));
    style->applyCurrentStyle(m_lessonNameLabel, QStringLiteral("QLabel_IMMainStyle_Title2"));
    style->applyCurrentFontSize(m_lessonNameLabel, 16, QFont::Normal);
    NuvUtils::styleBold(m_lessonNameLabel);
    // Lesson names are free text. In QLabel's default format a name that looks like markup would
    // be rendered as such instead of being shown as typed.
    m_lessonNameLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lessonNameLabel);
    auto makeIcon = [row, layout](const char *name, const char *icon) {
        auto *button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(24, 24);
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("background: transparent;border: none;"));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->hide();
        layout->addWidget(button);
        return button;
    };
    m_deleteIconButton = makeIcon("deleteIconButton", ":/course/images/course/LessonDetailDeleteButton.svg");
    m_editIconButton = makeIcon("editIconButton", ":/course/images/course/LessonDetailEditButton.svg");
    connect(m_deleteIconButton, &QToolButton::clicked, this, &PublicLessonDetailRows::deleteClicked);
    connect(m_editIconButton, &QToolButton::clicked, this, &PublicLessonDetailRows::editClicked);
    return row;
}

// Three share buttons, centred by a stretch at each end. Each table entry ties a text and an icon
// to the signal its button emits, so a further way of sharing needs one more entry and its signal.
QWidget *PublicLessonDetailRows::createBottomSharedButtonWidget()
{
    auto *row = new QWidget(m_dialog);
    row->setObjectName(QStringLiteral("bottomSharedButtonWidget"));
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 40, 0);
    layout->addStretch();
    struct Share
    {
        const char *text;
        const char *icon;
        void (PublicLessonDetailRows::*clicked)();
    };
    const Share shares[] = {
        {"ID_lesson_ScanShared", ":/image/ScanCode.svg", &PublicLessonDetailRows::scanShareClicked},
        {"ID_VelLink", ":/image/VelLink.svg", &PublicLessonDetailRows::linkShareClicked},
        {"ID_lesson_MailInvitation", ":/image/Email.svg", &PublicLessonDetailRows::mailShareClicked}};
    bool first = true;
    for (const Share &share : shares) {
        auto *button = new CInterButton(nullptr);
        // The style sheet below selects the button by this name, so the two must be changed
        // together.
        button->setObjectName(QStringLiteral("bottomsharedbutton"));
        // Qt's parser takes no ";" between rules.
        button->setStyleSheet(QStringLiteral("#bottomsharedbutton{background: #FCFCFC;border-radius: 4px;border: 1px "
                                             "solid #E8E8E8;}#interbuttontext{color: #232323;}"));
        button->setSvgIcon(QString::fromLatin1(share.icon));
        const QString text = qtTrId(share.text);
        button->setText(first ? NuvUtils::elidedTextToPixelLength(button, text, button->width() - 50).first : text);
        first = false;
        connect(button, &QPushButton::clicked, this, share.clicked);
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

