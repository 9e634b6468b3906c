/*
 * Builds a fixed-size form, fills it from one settings request and turns the picked friends into a
 * creation request. The constructor creates the widgets, shows the default rules and asks for the
 * real ones; the answer overwrites the rule members, and updateSettingLabels redraws from them. A
 * click on the start button passes the head count check in okBtnSlot before createFreeMeeting
 * sends. m_creating is set at sending, cleared by the reply and checked before another creation
 * may leave. Replies arrive through lambdas holding a QPointer, so a dialog that has gone is not
 * touched.
 */
#include "trialclassroomcreatedialog.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "WebProxyEngine/webproxyerror.h"
#include "NuvWidgets/nuvmodal.h"

#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVector>

#include <memory>

namespace {

constexpr int kNoteWidth = 375;
constexpr int kPickerWidth = 598;
constexpr int kPickerHeight = 514;
// The picker offers the user's friends.
constexpr int kPickerModeFriends = 0;
// The picker's frame: the kit's plain dialog type.
constexpr int kPickerFrameType = 0;

QLabel *makeValueLabel(const QString &name, QWidget *parent, bool note)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    if (note) {
        // Word wrap needs a bounded width: with 375 pixels fixed, a longer translation makes the
        // note taller instead of wider.
        label->setFixedWidth(kNoteWidth);
        label->setWordWrap(true);
    }
    return label;
}

} // namespace

TrialClassroomCreateDialog::TrialClassroomCreateDialog(QWidget *parent) : QDialog(parent)
{
    // The look comes from the host's style sheet of this dialog.
    QFile sheet(QStringLiteral(":/im/qss/NuvCourse/TrialClassroomCreateDialog.qss"));
    // The sheet is applied before initUi creates the captions, whose fonts are measured there. If
    // the resource can't be opened, the dialog goes on without this style.
    if (sheet.open(QIODevice::ReadOnly)) {
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
        sheet.close();
    }
    setFixedSize(540, 408);
    setObjectName(QStringLiteral("trialClassroomCreateDialog"));

    // The order matters: updateSettingLabels writes to labels and a button that initUi creates,
    // and startLoading below needs the spinner and timer from initLoadingWidget. This first update
    // shows the member defaults, for example "1 V 5" from 6 seats, and leaves the start button
    // disabled because m_remaining is still 0.
    initUi();
    initLoadingWidget();
    updateSettingLabels();

    // One cluster of the friend type is enough, so the search stops at the first hit; null entries
    // are skipped. The result only chooses the button's text: without friends the button can still
    // be clicked.
    bool hasFriends = false;
    for (const QSharedPointer<NuvEngine::ClusterInfo> &cluster :
         NuvEngine::ContactsEngine::instance()->getClusterList()) {
        if (cluster && cluster->id().type() == ContactsSelectViewModel::kFriendClusterType) {
            hasFriends = true;
            break;
        }
    }
    m_memberButton->setText(hasFriends ? qtTrId("ID_CreateTrialClassroom_Choose")
                                       : qtTrId("ID_CreateTrialClassroom_NoFriends"));

    startLoading(qtTrId("ID_CreateTrialClassroom_LoadSetting"));
    requestSetting();
}

TrialClassroomCreateDialog::~TrialClassroomCreateDialog() = default;

void TrialClassroomCreateDialog::initUi()
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(24, 20, 24, 0);
    grid->setHorizontalSpacing(30);
    grid->setVerticalSpacing(20);
    const char *captions[] = {"ID_Duration", "ID_CreateTrialClassroom_SeatNumber",
                              "ID_CreateTrialClassroom_AvailableTimes", "ID_OpenCourseInfo_Students"};
    // The caption order fixes the grid rows: duration 0, seats 1, available times 2, students 3.
    // The value blocks below are placed by these same row numbers, so a new caption in the middle
    // means renumbering them.
    int row = 0;
    for (const char *caption : captions) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("leftLabel"));
        label->setTextFormat(Qt::PlainText);
        // Measured in the caption's own font from the style sheet, not the larger inherited one.
        label->ensurePolished();
        // The caption is cut once, to the width the label has at this moment; a later change of
        // width doesn't bring back the elided text.
        label->setText(label->fontMetrics().elidedText(qtTrId(caption), Qt::ElideRight, label->width()));
        grid->addWidget(label, row++, 0, Qt::AlignLeft | Qt::AlignTop);
    }

    m_timeLabel = makeValueLabel(QStringLiteral("timeLengthLabel"), this, false);
    auto *timeBlock = new QVBoxLayout;
    timeBlock->setContentsMargins(0, 0, 0, 0);
    timeBlock->setSpacing(0);
    timeBlock->addWidget(m_timeLabel);
    grid->addLayout(timeBlock, 0, 1, Qt::AlignLeft | Qt::AlignTop);

    m_seatLabel = makeValueLabel(QStringLiteral("seatNumberLabel"), this, false);
    m_seatNoteLabel = makeValueLabel(QStringLiteral("seatNumberNoteLabel"), this, true);
    auto *seatBlock = new QVBoxLayout;
    seatBlock->setContentsMargins(0, 0, 0, 0);
    seatBlock->setSpacing(0);
    seatBlock->addWidget(m_seatLabel);
    seatBlock->addSpacing(6);
    seatBlock->addWidget(m_seatNoteLabel);
    grid->addLayout(seatBlock, 1, 1, Qt::AlignLeft | Qt::AlignTop);

    m_remainingLabel = makeValueLabel(QStringLiteral("residueNumberLabel"), this, false);
    m_remainingNoteLabel = makeValueLabel(QStringLiteral("residueNumberNoteLabel"), this, true);
    m_remainingNoteLabel->setOpenExternalLinks(true);
    auto *remainingBlock = new QVBoxLayout;
    remainingBlock->setContentsMargins(0, 0, 0, 0);
    remainingBlock->setSpacing(0);
    remainingBlock->addWidget(m_remainingLabel);
    remainingBlock->addSpacing(6);
    remainingBlock->addWidget(m_remainingNoteLabel);
    grid->addLayout(remainingBlock, 2, 1, Qt::AlignLeft | Qt::AlignTop);

    m_memberButton = new QPushButton(this);
    m_memberButton->setObjectName(QStringLiteral("selectMemberBtn"));
    m_memberButton->setFixedHeight(20);
    QIcon icon;
    icon.addFile(QStringLiteral(":/course/images/course/select.png"), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/course/images/course/select_hover.png"), QSize(), QIcon::Active);
    m_memberButton->setIcon(icon);
    m_memberButton->setIconSize(QSize(14, 14));
    connect(m_memberButton, &QPushButton::clicked, this, &TrialClassroomCreateDialog::selectMemberBtnSlot);
    m_memberNoteLabel = makeValueLabel(QStringLiteral("selectMemberNoteLabel"), this, true);
    auto *memberRow = new QHBoxLayout;
    memberRow->setContentsMargins(0, 0, 0, 0);
    memberRow->setSpacing(0);
    memberRow->addWidget(m_memberButton);
    memberRow->addStretch();
    auto *memberBlock = new QVBoxLayout;
    memberBlock->setContentsMargins(0, 0, 0, 0);
    memberBlock->setSpacing(0);
    memberBlock->addLayout(memberRow);
    memberBlock->addSpacing(6);
    memberBlock->addWidget(m_memberNoteLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(memberBlock, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(2, 0);

    auto *separator = new QLabel(this);
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedSize(540, 1);
    separator->setStyleSheet(QStringLiteral("background-color:rgba(197,200,208,1);"));

    m_startButton = new QPushButton(qtTrId("ID_CreateTrialClassroom_ImmediatelyInitiate"), this);
    m_startButton->setObjectName(QStringLiteral("okBtn"));
    m_startButton->setFixedSize(120, 24);
    // Stays disabled until a settings answer reports at least one remaining classroom;
    // updateSettingLabels then enables it.
    m_startButton->setEnabled(false);
    connect(m_startButton, &QPushButton::clicked, this, &TrialClassroomCreateDialog::okBtnSlot);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(230, 10, 230, 10);
    buttonRow->addWidget(m_startButton, 0, Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(separator);
    layout->addLayout(buttonRow);
}

// Creates the spinner and its timer once; startLoading and stopLoading reuse them for both
// requests. The timer is a repeating one, but its slot calls stopLoading, which stops it, so it
// fires at most once per loading state.
void TrialClassroomCreateDialog::initLoadingWidget()
{
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->setInnerRadius(4);
    m_spinner->setLineLength(15);
    m_spinner->setLineWidth(6);
    m_spinner->setBorderRaius(4.0);
    m_spinner->setOpacity(0.5);
    m_loadingTimer = new QTimer(this);
    m_loadingTimer->setInterval(kLoadingTimeoutMs);
    connect(m_loadingTimer, &QTimer::timeout, this, &TrialClassroomCreateDialog::loadingTimeOutSlot);
}

// Stopping first lets a new text replace that of a loading state still running. Starting an active
// QTimer restarts it, so each loading state gets the full 10 seconds.
void TrialClassroomCreateDialog::startLoading(QString text)
{
    m_spinner->stop();
    m_spinner->setText(text, false);
    m_spinner->start();
    m_loadingTimer->start();
}

// May run twice for one request: on the timeout and again when the late reply arrives. The repaint
// draws the change at once instead of waiting for the event loop, as a message box may follow
// directly.
void TrialClassroomCreateDialog::stopLoading()
{
    if (m_loadingTimer->isActive())
        m_loadingTimer->stop();
    m_spinner->stop();
    m_spinner->hide();
    m_spinner->repaint();
}

// Only the indicator goes away. The request isn't cancelled, m_creating keeps its value, and a
// reply that comes later is handled as usual.
void TrialClassroomCreateDialog::loadingTimeOutSlot()
{
    stopLoading();
}

// Redraws all texts that depend on the rules, and the start button's state, from the members. Call
// it after changing any of them.
void TrialClassroomCreateDialog::updateSettingLabels()
{
    // Whole minutes, rounded down: 2700 seconds show as 45, and so do 2759.
    m_timeLabel->setText(qtTrId("ID_XMin").arg(m_meetingLengthSecs / 60));
    // One seat is counted apart from the rest, so 6 seats read "1 V 5"; the note below uses the
    // same split.
    m_seatLabel->setText(QStringLiteral("1 V %1").arg(m_maxSeats - 1));
    m_seatNoteLabel->setText(qtTrId("ID_CreateTrialClassroom_SupportsMaximum").arg(1).arg(m_maxSeats - 1));
    // A negative count from the service is shown as 0, and the test below treats it like 0 too.
    m_remainingLabel->setText(qtTrId("ID_CreateTrialClassroom_Number").arg(qMax(0, m_remaining)));
    // Both conditions are needed: a settings answer arriving during a creation must not enable the
    // button again.
    m_startButton->setEnabled(m_remaining > 0 && !m_creating);
    m_remainingNoteLabel->setText(m_remaining > 0
                                      ? qtTrId("ID_CreateTrialClassroom_FreeClassroomsAreLimitedPerMath")
                                            .arg(m_monthlyCount)
                                      : qtTrId("ID_CreateTrialClassroom_MonthUpLimmit"));
    m_memberNoteLabel->setText(qtTrId("ID_CreateTrialClassroom_ChooseFriendsAsStudents").arg(m_maxStudents - 1));
    if (layout())
        layout()->update();
}

void TrialClassroomCreateDialog::requestSetting()
{
    // The lambda may outlive the dialog, so it holds a QPointer, which turns null on destruction,
    // rather than a bare this.
    QPointer<TrialClassroomCreateDialog> self(this);
    TrialClassroomRequests::requestSetting(NuvEngine::CoreEngine::instance()->getCurrentUid(), this,
                                           [self](const TrialClassroomSetting &setting) {
                                               if (self)
                                                   self->onGetFreeMeetingClassroomSettingFinished(setting);
                                           });
}

void TrialClassroomCreateDialog::selectMemberBtnSlot()
{
    // The picker stays owned by this function until it returns, because the selection is read from
    // it after the frame has closed.
    std::unique_ptr<ContactsSelectViewModel> picker(ContactsSelectViewModel::createContactsSelectTool(
        kPickerModeFriends, NuvEngine::ClusterID(0, 0), nullptr, false));
    // Earlier picks are ticked again, so reopening the picker edits the selection instead of
    // starting over.
    picker->setCheckedUsers(m_students);
    QWidget *widget = picker->getContactsSelectWidget();
    widget->setFixedSize(kPickerWidth, kPickerHeight);

    // On the heap: should this dialog go while the picker runs, it takes the frame with it.
    QPointer<NuvCustomNormalDialog> frame
        = new NuvCustomNormalDialog(kPickerFrameType, this, Qt::WindowFlags(), nullptr, false);
    frame->setCenterWidget(widget, true);
    frame->setTitleText(qtTrId("ID_CreateTrialClassroom_InvitationFriends"));
    connect(picker.get(), &ContactsSelectViewModel::okBtnClicked, frame, &QDialog::accept);
    connect(picker.get(), &ContactsSelectViewModel::cancelBtnClicked, frame, &QDialog::reject);
    // Leaving here on any result but Accepted keeps the earlier picks and the button's text, and
    // touches no member of a dialog that may have gone meanwhile.
    if (NuvModal::execOwned(frame, this) != QDialog::Accepted)
        return;
    // The new selection replaces the old one rather than adding to it. Confirming an empty one is
    // allowed and shows a count of 0.
    m_students = picker->getSelectedUsers();
    m_memberButton->setText(qtTrId("ID_CreateTrialClassroom_Choosed").arg(m_students.size()));
}

void TrialClassroomCreateDialog::okBtnSlot()
{
    if (m_creating)
        return;
    // One place of m_maxStudents is kept back, as in the note under the member button: with a
    // limit of 6, five friends pass and six are refused. The size is cast to a signed type because
    // a limit of 0 gives -1 here, which an unsigned comparison would turn into a huge allowance.
    const int allowed = m_maxStudents - 1;
    if (static_cast<qint64>(m_students.size()) > allowed) {
        ThemeMessageBox<1>::information(this, qtTrId("ID_Information"),
                                        qtTrId("ID_CreateTrialClassroom_SelectMaximum").arg(allowed),
                                        NuvMessageBox::Ok, NuvMessageBox::NoButton);
        return;
    }
    createFreeMeeting();
}

void TrialClassroomCreateDialog::createFreeMeeting()
{
    // Tested again although okBtnSlot has done so, because this method is public and can be called
    // without the button.
    if (m_creating)
        return;
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    // The current user is the first member, with data from the core engine; the friends follow in
    // the order they were picked.
    QVector<TrialClassroomMember> members{{core->getCurrentUid(), core->getAccount(), core->getNickname()}};
    for (quint64 uid : m_students) {
        const QSharedPointer<NuvEngine::UserInfo> user = contacts->getUserInfo(uid, false);
        // A friend whose data can't be found is left out, and the classroom is created with the
        // others.
        if (!user) {
            qCInfo(nuvCourseLog) << "can not find user info:" << uid;
            continue;
        }
        // The account is a telephone number: the list goes to the service only, never to a log.
        members.append({user->uid(), user->telephone(), user->displayName()});
    }
    const QString roomName = qtTrId("ID_CreateTrialClassroom_FreeClassroom").arg(core->getDisplayName());
    startLoading(qtTrId("ID_PersonInfo_Creating"));

    // Set before the request goes out: the reply handler clears the flag, and setting it after a
    // reply had been handled would block further creations for good.
    m_creating = true;
    m_startButton->setEnabled(false);
    QPointer<TrialClassroomCreateDialog> self(this);
    TrialClassroomRequests::requestCreation(m_sid, members, roomName, this,
                                            [self](const TrialClassroomCreation &creation) {
                                                if (self)
                                                    self->onCreateFreeMeetingClassroomFinished(creation);
                                            });
}

// Takes over the rules on success. Otherwise it tells the user why and emits signalReject, since
// without rules there is nothing to start from.
void TrialClassroomCreateDialog::onGetFreeMeetingClassroomSettingFinished(const TrialClassroomSetting &setting)
{
    stopLoading();
    if (setting.isSuccess()) {
        m_sid = setting.sid;
        m_hasSid = true;
        m_meetingLengthSecs = setting.meetingLengthSecs;
        m_maxSeats = setting.maxSeats;
        m_remaining = setting.remaining;
        m_monthlyCount = setting.monthlyCount;
        m_maxStudents = setting.maxStudents;
        // Comes after the last assignment, so labels and button never show a mix of old and new
        // rules.
        updateSettingLabels();
        return;
    }
    ThemeMessageBox<1>::information(this, qtTrId("ID_Information"),
                                    WebProxyError::convertGetFreeMeetingSettingError(setting.networkError,
                                                                                      setting.errorNo),
                                    NuvMessageBox::Ok, NuvMessageBox::NoButton);
    emit signalReject();
}

void TrialClassroomCreateDialog::onCreateFreeMeetingClassroomFinished(const TrialClassroomCreation &creation)
{
    stopLoading();
    // Cleared for success and refusal alike, so that a refused creation can be tried again.
    m_creating = false;
    if (creation.isSuccess()) {
        // The classroom is announced before signalAccept, while the dialog has not yet been told
        // to close. On this path the start button stays disabled.
        emit ImSignalObject::instance()->signalStartupClassroom(creation.sid, creation.classroomId, creation.courseId,
                                                                RoomTypeClass, false, QString(),
                                                                QSharedPointer<OpaqueCommonPod>(), true);
        emit signalAccept();
        return;
    }
    // Judged by the count from the last settings answer; a failed creation doesn't change it.
    m_startButton->setEnabled(m_remaining > 0);
    // For a refusal that came too early, the wait is passed as the translation's number, which
    // fills %n and picks the plural form. It is in whole minutes: 150 seconds give 2. Other
    // failures get the general error text.
    const QString text = creation.errorNo == kErrNoTooSoon
                             ? qtTrId("ID_CreateTrialClassroom_CreateFreeClassroomAgainAfterXTime",
                                      creation.leftTimeSecs / 60)
                             : WebProxyError::convertCreateFreeMeetingError(creation.networkError, creation.errorNo);
    ThemeMessageBox<1>::information(this, qtTrId("ID_Information"), text, NuvMessageBox::Ok,
                                    NuvMessageBox::NoButton);
}
