#include "meetingdetaildata.h"

#include "meetingcreatedialog.h"
#include "meetingdetaildialog.h"
#include "meetingdetailwidget.h"
#include "meetingiconlistwidget.h"
#include "meetingiconlistwidgetitem.h"
#include "meetingpopupdialog.h"
#include "meetingrequests.h"
#include "meetingtagvaluelabel.h"
#include "nuvcourselog/nuvcourselog.h"

#include "lessoneditbase/confereerequests.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/userinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvContactsEngine/orgschoolinfo.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCoreEngine/userschoolpod.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvCourseEngine/schoolinfo.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "WebProxyEngine/coursestudentinfo.h"
#include "WebProxyEngine/webproxyerror.h"
#include "WebProxyEngine/webproxyhelper.h"
#include "asyncfuture/asyncfuture.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace NuvEngine;

namespace {

const int kStartingSecs = 5 * 60;
const int kNameWidth = 370;
const int kButtonHeight = 30;
const int kButtonWidth = 110;
const int kLoginButtonWidth = 144;
const int kPickerWidth = 640;
const int kPickerHeight = 520;
// The member picker among the user's friends.
const int kPickerModeFriends = 0;
const char kAddCellPicture[] = ":image/btn_add_friends.png";

bool isRegisteredRole(int role)
{
    switch (role) {
    case LessonRoleStudent:
    case LessonRoleStudent129:
    case LessonRoleAuditor:
    case LessonRoleStudent130:
    case LessonRoleTeacher:
    case LessonRoleAssistant:
        return true;
    default:
        return false;
    }
}

bool isLearnerOrNoRole(int role)
{
    return role == LessonRoleNone || isStudentRole(static_cast<LessonRole>(role));
}

} // namespace

MeetingDetailData::MeetingDetailData(MeetingDetailWidget *view) : QObject(nullptr), m_view(view)
{
    CourseEngine *courses = CourseEngine::instance();
    connect(courses, &CourseEngine::signalLessonVodChanged, this, &MeetingDetailData::onLessonVodChanged);
    connect(ContactsEngine::instance(), &ContactsEngine::updateUserInfo, this,
            &MeetingDetailData::updateListenerName);
    connect(courses, &CourseEngine::signalRemoveLesson, this, &MeetingDetailData::onRemoveLesson);
    connect(m_view->m_editButton, &QPushButton::clicked, this, &MeetingDetailData::on_okButton_clicked);
    connect(m_view->m_deleteButton, &QPushButton::clicked, this, &MeetingDetailData::on_deleteButton_clicked);
    connect(m_view->m_enterButton, &QPushButton::clicked, this, &MeetingDetailData::onEnterButtonClicked);
    connect(m_view->m_confereeList, &MeetingIconListWidget::meetingItemPressed, this,
            &MeetingDetailData::onMeetingItemPressed);
    connect(m_view->m_confereeList, &MeetingIconListWidget::meetingItemDeletePressed, this,
            &MeetingDetailData::onMeetingItemDeleted);
}

MeetingDetailData::~MeetingDetailData() = default;

bool MeetingDetailData::isSceneFromLesson() const
{
    return m_view->m_scene == MeetingDetailWidget::FromLesson;
}

QWidget *MeetingDetailData::viewParent() const
{
    return m_view->parentWidget();
}

void MeetingDetailData::warn(QWidget *parent, const QString &text) const
{
    ThemeMessageBox<1>::warning(parent, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text, NuvMessageBox::Ok,
                                NuvMessageBox::NoButton);
}

// ---- Opening ----

bool MeetingDetailData::initData(const SnapshotLessonPtr &lesson)
{
    if (!lesson)
        return true;
    m_lesson = lesson;
    m_schoolId = lesson->schoolId;
    m_courseId = lesson->courseId;
    m_lessonId = lesson->lessonId;
    CourseEngine *courses = CourseEngine::instance();
    AsyncFuture::observe(courses->getLessonInfo(lesson)).subscribe(this, [this](const LessonInfoPtr &info) {
        if (info)
            onLessonDetail(*info);
    });
    qCInfo(nuvCourseLog) << " GetCourseInfoRequest request ";
    AsyncFuture::observe(courses->getCourseInfo(m_schoolId, m_courseId, false))
        .subscribe(this, [this](const CourseInfoPtr &course) {
            if (course)
                setCourseInfo(*course);
        });
    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    setLessonRole(lesson->effectiveRole());
    updateSchoolName();
    return true;
}

void MeetingDetailData::onLessonDetail(const LessonInfo &lesson)
{
    m_info.lesson = lesson;
    setLessonInfo(lesson);
    updateButtonsByLessonState();
    updateLessonEditType();
    updateInvitePermission(m_lesson, lesson.canInvite());
    m_view->m_allowInviteCheck->setChecked(lesson.canInvite());
    m_view->setAllowOtherJoinVisible(lesson.canInvite());
    setLessonListener();
    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    setLessonRole(m_lesson->effectiveRole());
}

bool MeetingDetailData::initData(const PublicCourseSearchResult &result, bool visitorMayEnter,
                                 const QString &visitorText)
{
    m_fillingSearchResult = true;
    m_visitorMayEnter = visitorMayEnter;
    m_visitorText = visitorText;
    initSearchResultRows();
    m_info = result;
    m_schoolId = result.school.schoolId;
    m_courseId = result.course.courseId;
    m_lessonId = result.lesson.lessonId;
    setLessonInfo(result.lesson);
    setCourseInfo(result.course);
    setLessonVod(m_schoolId, m_courseId, m_lessonId);
    setLessonRole(result.role);
    setLessonListener();
    if (m_view->m_scene == MeetingDetailWidget::FromSearchResult)
        updateEnterButton();
    else
        updateVisitorEnterButton();
    m_fillingSearchResult = false;
    return true;
}

void MeetingDetailData::initSearchResultRows()
{
    m_view->setCompanyVisible(false);
    m_view->setJoinMeetingNumbersVisible(false);
    m_view->setAllowOtherJoinVisible(false);
    m_view->setRecordVisible(false);
    m_view->setRecordWidgetTagVisible(false);
    m_view->setButtonsVisible(true);
    m_view->m_deleteButton->hide();
    m_view->m_editButton->hide();
}

// ---- Rows ----

void MeetingDetailData::setLessonInfo(const LessonInfo &lesson)
{
    QLabel *name = m_view->m_nameRow->valueLabel();
    name->setText(QFontMetrics(name->font()).elidedText(lesson.name, Qt::ElideRight, kNameWidth));
    m_view->initStartDateAndTime(lesson.startTime);
    m_view->initTimeLength(lesson.length);
    updateLessonState(lesson.startTime, lesson.length);
    m_videoChannels = lesson.seatCount;
    requestCapacity();
}

void MeetingDetailData::requestCapacity()
{
    m_capacityAsked = true;
    m_view->showLoading(QString());
    // The spinner and the meeting size wait for the course's student number.
    MeetingRequests::requestCapacity(m_schoolId, m_courseId, this,
                                     [self = QPointer<MeetingDetailData>(this)](const MeetingCapacity &capacity) {
                                         if (self)
                                             self->onGetCourseStudentNumFinished(capacity);
                                     });
}

void MeetingDetailData::setCourseInfo(const CourseInfo &course)
{
    if (!course.issue.isEmpty()) {
        m_view->setMeetingIssueVisible(true);
        m_view->m_issueEdit->setPlainText(course.issue);
    } else {
        m_view->setMeetingIssueVisible(false);
    }
    refit();
}

void MeetingDetailData::refit()
{
    // While a search result is filled its button is not set yet: the bar would be taken for
    // empty. The view fits the whole once the fill is done.
    if (m_fillingSearchResult)
        m_view->updateForScrollAreaSize();
    else
        m_view->updateForSize();
}

void MeetingDetailData::updateSchoolName()
{
    QString name;
    bool found = false;
    const QList<QSharedPointer<Org::SchoolInfo>> schools = OrgChartManager::instance()->getSchoolInfos(false);
    for (const QSharedPointer<Org::SchoolInfo> &school : schools) {
        if (school && school->id() == m_schoolId) {
            found = true;
            name = school->name();
            break;
        }
    }
    if (found && name.isEmpty()) {
        // A personal space is named after its owner.
        if (const QSharedPointer<UserInfo> owner = ContactsEngine::instance()->getUserInfo(m_schoolId, false))
            name = owner->displayName();
    }
    m_view->setCompanyVisible(true);
    m_view->m_belongRow->setValueText(name);
    if (name.isEmpty()) {
        AsyncFuture::observe(CourseEngine::instance()->getSchoolInfo(m_schoolId, false))
            .subscribe(this, [this](const SchoolInfoPtr &school) {
                if (!school)
                    return;
                if (school->name.isEmpty()) {
                    m_view->setCompanyVisible(false);
                    m_view->updateForSize();
                } else {
                    m_view->m_belongRow->setValueText(school->name);
                }
            });
    }
    m_view->setRecordVisible(found);
    m_view->setRecordWidgetTagVisible(found);
}

void MeetingDetailData::setLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    AsyncFuture::observe(CourseEngine::instance()->getLessonVod(schoolId, courseId, lessonId))
        .subscribe(this, [this](const LessonVodPtr &vod) {
            if (!vod)
                return;
            m_view->m_cloudRecordCheck->setChecked(vod->recordEnabled());
            m_view->m_webLiveCheck->setChecked(vod->liveEnabled());
            m_view->m_webPlaybackCheck->setChecked(vod->playbackEnabled());
        });
}

void MeetingDetailData::setLessonRole(int role)
{
    if (!isLearnerOrNoRole(role))
        return;
    m_view->setRecordVisible(false);
    if (isSceneFromLesson())
        m_view->setButtonsVisible(false);
}

// ---- State and buttons ----

void MeetingDetailData::updateLessonState(qint64 start, qint64 duration)
{
    const qint64 now = CoreEngine::instance()->getServerTimeSecs();
    const qint64 sinceStart = now - start;
    if (sinceStart < 0)
        m_lessonState = -sinceStart / 60 >= kStartingSecs / 60 ? MeetingNotStarted : MeetingStarting;
    else if (now < start + duration)
        m_lessonState = MeetingInProgress;
    else
        m_lessonState = MeetingEnded;
}

void MeetingDetailData::updateButtonsByLessonState()
{
    if (!isSceneFromLesson())
        return;
    m_view->setJoinMeetingNumbersVisible(false);
    m_view->setButtonsVisible(false);
    switch (m_lessonState) {
    case MeetingNotStarted:
    case MeetingStarting:
        m_view->setButtonsVisible(true);
        m_view->m_deleteButton->show();
        m_view->m_editButton->show();
        m_view->m_enterButton->hide();
        break;
    case MeetingEnded:
        m_view->setJoinMeetingNumbersVisible(true);
        break;
    default:
        break;
    }
}

void MeetingDetailData::updateLessonEditType()
{
    switch (m_lessonState) {
    case MeetingNotStarted:
        m_lessonEditType = EditTypeFull;
        break;
    case MeetingStarting:
    case MeetingInProgress:
        m_lessonEditType = EditTypePlaybackOnly;
        break;
    default:
        m_lessonEditType = EditTypeClosesOnly;
        break;
    }
}

void MeetingDetailData::updateInvitePermission(const SnapshotLessonPtr &lesson, bool canInvite)
{
    m_canAddConferee = false;
    m_canDeleteConferee = false;
    if (lesson && isTeachingRole(lesson->effectiveRole())) {
        m_canAddConferee = true;
        m_canDeleteConferee = true;
    } else {
        m_canAddConferee = canInvite;
    }
    if (m_lessonState == MeetingEnded) {
        m_canAddConferee = false;
        m_canDeleteConferee = false;
    }
}

bool MeetingDetailData::isOrder() const
{
    return isRegisteredRole(m_info.role);
}

bool MeetingDetailData::isCanEnter() const
{
    // Open now, whatever the role: a user who has not joined yet joins first, a visitor is
    // admitted.
    return CourseEngine::instance()->canEnterLessonNow(m_info.lesson);
}

bool MeetingDetailData::isEnded() const
{
    return m_info.lesson.isEnded();
}

void MeetingDetailData::updateEnterButton()
{
    if (m_view->m_scene != MeetingDetailWidget::FromSearchResult)
        return;
    QString text = qtTrId("ID_Join");
    bool enabled = true;
    if (isCanEnter()) {
        text = qtTrId("ID_Enter");
    } else if (isEnded()) {
        text = qtTrId("ID_MeetingDetail_ended");
        enabled = false;
    } else if (isOrder()) {
        text = qtTrId("ID_MeetingDetail_Joined");
        enabled = false;
    }
    QPushButton *button = m_view->m_enterButton;
    button->setText(text);
    button->setEnabled(enabled);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->show();
}

void MeetingDetailData::updateVisitorEnterButton()
{
    if (m_view->m_scene != MeetingDetailWidget::ForVisitor)
        return;
    QPushButton *button = m_view->m_enterButton;
    QString title;
    if (isCanEnter()) {
        button->setText(qtTrId("ID_Enter"));
        button->setEnabled(true);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        title = qtTrId("ID_MeetingDetail_MeetingDetail");
    } else if (isEnded()) {
        button->setText(qtTrId("ID_MeetingDetail_ended"));
        button->setEnabled(false);
        button->setFixedSize(kButtonWidth, kButtonHeight);
    } else {
        button->setText(qtTrId("ID_MeetingDetail_LoginAndSignUpNow"));
        button->setEnabled(true);
        button->setFixedSize(kLoginButtonWidth, kButtonHeight);
        title = qtTrId("ID_MeetingDetail_Meetingnotstarted");
    }
    button->show();
    if (!title.isEmpty() && m_view->m_dialog)
        m_view->m_dialog->setTitle(title);
}

// ---- Enter and join ----

void MeetingDetailData::onEnterButtonClicked()
{
    if (isEnded()) {
        ThemeMessageBox<1>::information(viewParent(), NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        qtTrId("ID_MeetingDetail_LessonIsEnded"), NuvMessageBox::Ok,
                                        NuvMessageBox::NoButton);
        return;
    }
    if (m_view->m_scene == MeetingDetailWidget::ForVisitor) {
        onEnterButtonClickedForVisitor();
        return;
    }
    if (isCanEnter()) {
        if (isOrder()) {
            enter();
            return;
        }
        m_view->m_enterAfterJoin = true;
        order();
        return;
    }
    if (!isOrder())
        order();
}

void MeetingDetailData::enter()
{
    emit ImSignalObject::instance()->signalStartupClassroom(m_info.course.schoolId, m_info.lesson.lessonId,
                                                            m_info.course.courseId, RoomTypeClass, false, QString(),
                                                            QSharedPointer<OpaqueCommonPod>(), true);
    if (m_view->m_scene == MeetingDetailWidget::FromSearchResult)
        emit m_view->closeMySelf();
}

void MeetingDetailData::order()
{
    CoreEngine *core = CoreEngine::instance();
    WebProxyEngine::_tagCourseStudentInfo me;
    me.uid = core->getCurrentUid();
    me.nickname = core->getNickname();
    me.account = core->getAccount();
    const QVector<WebProxyEngine::_tagCourseStudentInfo> students{me};
    const QString json = WebProxyHelper::makeJson(students);
    const QPointer<MeetingDetailData> self(this);
    switch (m_info.course.classType) {
    case ServerProxy::ClassTypeMeeting:
        MeetingRequests::requestJoin(m_schoolId, m_courseId, m_lessonId, json, m_info.searchKey, this,
                                     [self](const MeetingJoin &join) {
                                         if (self)
                                             self->onAddMeetingClassStudentFinished(join);
                                     });
        break;
    case ServerProxy::ClassTypePublic:
        requestAddClassStudent(students);
        break;
    default:
        return;
    }
    m_view->showLoading(qtTrId("ID_MeetingDetail_Joining"));
}

void MeetingDetailData::onEnterButtonClickedForVisitor()
{
    if (!isCanEnter()) {
        emit m_view->clickedLoginAndSignUpNow();
        emit m_view->closeMySelf();
        return;
    }
    if (!m_visitorMayEnter) {
        emit m_view->closeMySelf();
        return;
    }
    // The visitor's text is his own words: it goes to the service and the host, never to a log.
    const quint64 schoolId = m_schoolId;
    const quint64 courseId = m_courseId;
    const quint64 lessonId = m_lessonId;
    MeetingRequests::requestVisitorAdmission(
        schoolId, courseId, lessonId, m_visitorText, this,
        [self = QPointer<MeetingDetailData>(this)](const MeetingVisitorAdmission &admission) {
            if (self)
                self->onAddClassVisitorFinished(admission);
        });
    m_view->showLoading(qtTrId("ID_MeetingDetail_AddMeetingVisitor"));
}

// ---- Conferees ----

void MeetingDetailData::setLessonListener()
{
    m_view->m_chairList->clearMeetingItems();
    m_view->m_confereeList->clearMeetingItems();
    m_addItem = nullptr;
    m_memberItems.clear();
    m_chairIds.clear();
    m_confereeIds.clear();
    AsyncFuture::observe(CourseEngine::instance()->getLessonListeners(m_schoolId, m_courseId, m_lessonId, false))
        .subscribe(this, [this](const LessonListenerMap &map) {
            if (!map)
                return;
            const ListenerList chairs = map->values(LessonRoleTeacher);
            const ListenerList conferees = map->values(LessonRoleStudent);
            m_view->m_chairList->clearMeetingItems();
            m_memberItems.clear();
            m_chairIds.clear();
            m_confereeIds.clear();
            fillData(chairs, m_view->m_chairList);
            for (const QSharedPointer<LessonListener> &chair : chairs)
                m_chairIds.append(chair->uid);
            if (conferees.isEmpty() && !m_canAddConferee) {
                m_view->setMeetingConfereeListVisible(false);
            } else {
                m_view->m_confereeList->clearMeetingItems();
                m_addItem = nullptr;
                m_selectedUsers.clear();
                // Shown before the first cell goes in, so that the list stays hidden until the fill
                // is over and lays its cells out once.
                m_view->setMeetingConfereeListVisible(true);
                addAddCell();
                fillData(conferees, m_view->m_confereeList);
            }
            m_view->m_joinNumberRow->setValueText(QString::number(chairs.size() + conferees.size())
                                                  + qtTrId("ID_MeetingDetail_Person"));
            refit();
        });
}

void MeetingDetailData::addAddCell()
{
    if (!m_canAddConferee)
        return;
    m_addItem = m_view->m_confereeList->addMeetingItem(QPixmap(QLatin1String(kAddCellPicture)),
                                                       qtTrId("ID_Add_lesson"), false);
}

void MeetingDetailData::fillData(const ListenerList &listeners, MeetingIconListWidget *list)
{
    if (listeners.isEmpty())
        return;
    const bool conferees = list == m_view->m_confereeList;
    if (conferees)
        m_view->setMeetingConfereeVisible(true);
    else
        m_view->setMeetingChairVisible(true);
    for (const QSharedPointer<LessonListener> &listener : listeners) {
        if (!listener)
            continue;
        if (conferees) {
            addConfereeCell(listener->uid);
            continue;
        }
        const std::pair<QPixmap, QString> member = memberAvatarAndName(listener->uid);
        MeetingIconListWidgetItem *cell = list->addMeetingItem(member.first, member.second, false);
        cell->setUid(listener->uid);
        m_memberItems.insert(listener->uid, cell);
    }
}

void MeetingDetailData::addConfereeCell(quint64 uid)
{
    const std::pair<QPixmap, QString> member = memberAvatarAndName(uid);
    MeetingIconListWidgetItem *cell =
        m_view->m_confereeList->addMeetingItem(member.first, member.second, m_canDeleteConferee);
    if (!cell)
        return;
    cell->setUid(uid);
    m_memberItems.insert(uid, cell);
    m_confereeIds.append(uid);
}

void MeetingDetailData::onMeetingItemPressed(MeetingIconListWidgetItem *item)
{
    if (!item || item != m_addItem)
        return;
    // Nobody is added before the meeting's size is known: the picker opens once it has come.
    if (!m_capacityKnown) {
        m_addWaiting = true;
        if (!m_capacityAsked)
            requestCapacity();
        return;
    }
    pickConferees();
}

void MeetingDetailData::pickConferees()
{
    // Chairs and conferees are members already.
    std::vector<quint64> disabled(m_chairIds.cbegin(), m_chairIds.cend());
    for (quint64 uid : qAsConst(m_confereeIds)) {
        if (std::find(disabled.cbegin(), disabled.cend(), uid) == disabled.cend())
            disabled.push_back(uid);
    }
    const std::unique_ptr<ContactsSelectViewModel> picker(ContactsSelectViewModel::createContactsSelectTool(
        kPickerModeFriends, ClusterID(0, 0), nullptr, false));
    picker->setDisableUsers(disabled);
    // On the heap and watched: the detail may go while the picker runs.
    QPointer<MeetingPopupDialog> frame = new MeetingPopupDialog(nullptr);
    frame->addContentWidget(picker->getContactsSelectWidget());
    frame->setTitle(qtTrId("ID_CreateTrialClassroom_InvitationFriends"));
    frame->setMinimizeButtonVisible(false);
    frame->setFixedSize(kPickerWidth, kPickerHeight);
    connect(picker.get(), &ContactsSelectViewModel::okBtnClicked, frame, &QDialog::accept);
    connect(picker.get(), &ContactsSelectViewModel::cancelBtnClicked, frame, &QDialog::reject);
    const QPointer<MeetingDetailData> self(this);
    const int answer = NuvModal::exec(frame);
    const std::unique_ptr<MeetingPopupDialog> done(frame.data());
    if (!self || answer != QDialog::Accepted)
        return;
    m_selectedUsers = picker->getSelectedUsers();
    collectNewConferees();
    addJoiners();
}

void MeetingDetailData::collectNewConferees()
{
    m_newConferees.clear();
    int count = m_view->m_confereeList->meetingItemCount();
    bool limited = false;
    for (quint64 uid : m_selectedUsers) {
        if (m_memberItems.contains(uid))
            continue;
        if (count >= m_attendeeCapacity) {
            limited = true;
            warn(m_view, qtTrId("ID_MeetingDetail_ConfereeLimit").arg(m_attendeeCapacity - 1));
            break;
        }
        m_newConferees.append(uid);
        ++count;
    }
    if (!limited)
        m_selectedUsers.clear();
}

void MeetingDetailData::addJoiners()
{
    if (m_newConferees.isEmpty())
        return;
    QVector<WebProxyEngine::_tagCourseStudentInfo> students;
    for (quint64 uid : qAsConst(m_newConferees)) {
        const NameAndPhone member = memberNameAndPhone(uid);
        WebProxyEngine::_tagCourseStudentInfo student;
        student.uid = uid;
        student.nickname = member.name;
        student.account = member.phone;
        students.append(student);
    }
    requestAddClassStudent(students);
    m_view->showLoading(qtTrId("ID_MeetingDetail_AddJoiner"));
}

void MeetingDetailData::requestAddClassStudent(const QVector<WebProxyEngine::_tagCourseStudentInfo> &students)
{
    ConfereeRequests::requestAdd(QVariant(m_info.searchKey), m_schoolId, m_courseId, m_lessonId, students, this,
                                 [self = QPointer<MeetingDetailData>(this)](const ConfereeReply &reply) {
                                     if (self)
                                         self->onAddClassStudentFinished(reply);
                                 });
}

void MeetingDetailData::onMeetingItemDeleted(MeetingIconListWidgetItem *item)
{
    if (item)
        deleteJoiner(item->uid());
}

void MeetingDetailData::deleteJoiner(quint64 uid)
{
    m_deletingUid = uid;
    ConfereeRequests::requestRemove(m_schoolId, m_courseId, m_lessonId, {uid}, this,
                                    [self = QPointer<MeetingDetailData>(this)](const ConfereeReply &reply) {
                                        if (self)
                                            self->onDelClassStudentFinished(reply);
                                    });
    m_view->showLoading(qtTrId("ID_MeetingDetail_DeleteJoiner"));
}

void MeetingDetailData::appendConferees()
{
    for (quint64 uid : qAsConst(m_newConferees))
        addConfereeCell(uid);
    m_view->updateForSize();
}

void MeetingDetailData::rebuildConfereeList()
{
    m_view->m_confereeList->clearMeetingItems();
    m_addItem = nullptr;
    addAddCell();
    // The chairs stay members; the conferees come back in the order they were shown.
    QHash<quint64, MeetingIconListWidgetItem *> chairs;
    for (quint64 uid : qAsConst(m_chairIds)) {
        if (MeetingIconListWidgetItem *cell = m_memberItems.value(uid))
            chairs.insert(uid, cell);
    }
    const QList<quint64> conferees = m_confereeIds;
    m_memberItems = chairs;
    m_confereeIds.clear();
    for (quint64 uid : conferees) {
        if (!m_chairIds.contains(uid))
            addConfereeCell(uid);
    }
    m_view->updateForSize();
}

void MeetingDetailData::updateListenerName(const std::vector<quint64> &users)
{
    ContactsEngine *contacts = ContactsEngine::instance();
    for (quint64 uid : users) {
        MeetingIconListWidgetItem *cell = m_memberItems.value(uid);
        if (!cell)
            continue;
        if (const QSharedPointer<UserInfo> user = contacts->getUserInfo(uid, false))
            cell->setName(user->displayName());
    }
}

std::pair<QPixmap, QString> MeetingDetailData::memberAvatarAndName(quint64 uid) const
{
    const QPixmap avatar = AvatarManager::instance()->getUserAvatar(uid);
    CoreEngine *core = CoreEngine::instance();
    if (uid == core->getCurrentUid())
        return {avatar, core->getDisplayName()};
    const QSharedPointer<UserInfo> user = ContactsEngine::instance()->getUserInfo(uid, false);
    return {avatar, user ? user->displayName() : QString()};
}

MeetingDetailData::NameAndPhone MeetingDetailData::memberNameAndPhone(quint64 uid) const
{
    CoreEngine *core = CoreEngine::instance();
    if (uid == core->getCurrentUid())
        return {core->getDisplayName(), core->getAccount(), true};
    const QSharedPointer<UserInfo> user = ContactsEngine::instance()->getUserInfo(uid, false);
    if (!user)
        return {};
    return {user->displayName(), user->telephone(), false};
}

// ---- Delete and edit ----

void MeetingDetailData::on_deleteButton_clicked()
{
    // Only the chair's side deletes a meeting of his own lists.
    if (!isSceneFromLesson() || !m_lesson || !isTeachingRole(m_lesson->effectiveRole()))
        return;
    if (m_courseId == 0 || m_lessonId == 0)
        return;
    const QPointer<MeetingDetailData> self(this);
    const NuvMessageBox::StandardButton answer = ThemeMessageBox<1>::warning(
        m_view, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), qtTrId("ID_MeetingDetail_DeleteConfirm"),
        NuvMessageBox::Ok | NuvMessageBox::Cancel, NuvMessageBox::NoButton);
    if (!self || answer != NuvMessageBox::Ok)
        return;
    delLesson();
}

void MeetingDetailData::delLesson()
{
    if (m_courseId == 0 || m_lessonId == 0)
        return;
    MeetingRequests::requestDelete(m_schoolId, m_courseId, m_lessonId, this,
                                   [self = QPointer<MeetingDetailData>(this)](const MeetingReplyErrors &errors) {
                                       if (self)
                                           self->onDelCourseClassFinished(errors.networkError, errors.errorNo,
                                                                          errors.errorString);
                                   });
    m_view->showLoading(qtTrId("ID_MeetingDetail_DeleteLesson"));
}

void MeetingDetailData::on_okButton_clicked()
{
    if (m_lessonEditType != EditTypeFull && m_lessonEditType != EditTypePlaybackOnly) {
        emit m_view->closeMySelf();
        return;
    }
    const SnapshotLessonPtr lesson = CourseEngine::instance()->snapshotLesson(m_lessonId);
    if (!lesson)
        return;
    // The form belongs to the window under the detail: the detail closes now and may be deleted
    // with everything it holds, so the form is neither its child nor run in a nested loop here.
    QWidget *parent = nullptr;
    if (m_view->m_scene != MeetingDetailWidget::FromSearchResult)
        parent = m_view->window() ? m_view->window()->parentWidget() : nullptr;
    auto *form = new MeetingCreateDialog(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setTitle(qtTrId("ID_MeetingDetail_EditMeeting"));
    form->initData(lesson, m_lessonEditType);
    NuvModal::open(form);
    emit m_view->closeMySelf();
}

// ---- Engine notifications ----

void MeetingDetailData::onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    if (schoolId == m_schoolId && courseId == m_courseId && lessonId == m_lessonId)
        emit m_view->closeMySelf();
}

void MeetingDetailData::onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    if (lessonId == m_lessonId)
        setLessonVod(schoolId, courseId, lessonId);
}

// ---- Replies ----

void MeetingDetailData::onGetSubSchoolListFinished(const QVector<WebProxyEngine::SchoolItem> &schoolList,
                                                   int networkError, int errorNo, const QString &errorString)
{
    Q_UNUSED(errorString)
    m_view->stopLoading();
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        warn(m_view, WebProxyError::convertGetSubSchoolListError(networkError, errorNo));
        return;
    }
    QVector<UserSchoolPod> schools;
    schools.reserve(schoolList.size());
    for (const WebProxyEngine::SchoolItem &item : schoolList)
        schools.append(UserSchoolPod::fromSubSchoolItem(item));
    CoreEngine::instance()->setSchoolList(schools);
    emit signalSubSchoolListGet();
}

void MeetingDetailData::onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString)
{
    Q_UNUSED(errorString)
    m_view->stopLoading();
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        warn(m_view, WebProxyError::convertDelCourseClassError(networkError, errorNo));
        return;
    }
    emit m_view->closeMySelf();
}

void MeetingDetailData::onGetCourseStudentNumFinished(const MeetingCapacity &capacity)
{
    m_capacityAsked = false;
    m_view->stopLoading();
    // A number that admits nobody is no size of a meeting: the next press on the add cell asks again.
    if (!capacity.errors.ok()) {
        m_addWaiting = false;
        warn(m_view, WebProxyError::convertGetCourseStudentNumError(capacity.errors.networkError,
                                                                     capacity.errors.errorNo));
        return;
    }
    const int num = capacity.students;
    m_capacityKnown = true;
    m_attendeeCapacity = num + 1;
    m_view->setMeetingRoomInfo(m_videoChannels, m_attendeeCapacity);
    if (m_addWaiting) {
        m_addWaiting = false;
        // Outside the reply's own call: the picker runs a modal loop.
        QTimer::singleShot(0, this, [this] {
            if (m_canAddConferee)
                pickConferees();
        });
    }
}

void MeetingDetailData::onAddClassStudentFinished(const ConfereeReply &reply)
{
    m_view->stopLoading();
    // A reply for another registration is not this one's.
    if (reply.tag.toString() != m_info.searchKey)
        return;
    if (reply.outcome == ConfereeReply::Failed) {
        warn(viewParent(), reply.message);
    } else if (isSceneFromLesson()) {
        // The chair's add of conferees: accepted, with or without a note, they are members now. The
        // note speaks of a registration of one's own; the meeting form does not show it either.
        appendConferees();
        return;
    } else if (reply.outcome == ConfereeReply::Noted) {
        ThemeMessageBox<1>::information(viewParent(), NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        reply.message, NuvMessageBox::Ok, NuvMessageBox::NoButton);
    } else {
        const QString searchKey = m_info.searchKey;
        const bool entering = m_view->m_enterAfterJoin;
        if (entering) {
            m_view->m_enterAfterJoin = false;
            // In the search scene entering closes the detail already.
            enter();
        }
        CourseEngine::instance()->searchPublicCourse(searchKey);
        if (entering)
            return;
    }
    if (m_view->m_scene == MeetingDetailWidget::FromSearchResult)
        emit m_view->closeMySelf();
}

void MeetingDetailData::onDelClassStudentFinished(const ConfereeReply &reply)
{
    m_view->stopLoading();
    if (reply.outcome == ConfereeReply::Failed) {
        warn(viewParent(), reply.message);
        return;
    }
    takeOutDeletedConferee();
}

void MeetingDetailData::takeOutDeletedConferee()
{
    if (!m_memberItems.contains(m_deletingUid))
        return;
    m_memberItems.remove(m_deletingUid);
    m_confereeIds.removeAll(m_deletingUid);
    rebuildConfereeList();
}

void MeetingDetailData::onDelClassVisitorFinished(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                                  int networkError, int errorNo, const QString &errorJsonString,
                                                  const QVariantList &extData)
{
    Q_UNUSED(schoolId)
    Q_UNUSED(courseId)
    Q_UNUSED(lessonId)
    Q_UNUSED(errorJsonString)
    Q_UNUSED(extData)
    m_view->stopLoading();
    if (!NuvUtils::isReplySuccess(networkError, errorNo)) {
        warn(viewParent(), WebProxyError::convertDeleteClassVisitor(networkError, errorNo));
        return;
    }
    takeOutDeletedConferee();
}

void MeetingDetailData::onAddMeetingClassStudentFinished(const MeetingJoin &join)
{
    m_view->stopLoading();
    if (join.serialNumber != m_info.searchKey)
        return;
    if (!join.refusal.isEmpty()) {
        warn(nullptr, join.refusal);
        return;
    }
    const QString searchKey = m_info.searchKey;
    if (m_view->m_enterAfterJoin) {
        m_view->m_enterAfterJoin = false;
        enter();
    }
    CourseEngine::instance()->searchPublicCourse(searchKey);
}

void MeetingDetailData::onAddClassVisitorFinished(const MeetingVisitorAdmission &admission)
{
    // An admission to another lesson is not this visitor's.
    if (admission.schoolId != m_schoolId || admission.courseId != m_courseId || admission.lessonId != m_lessonId)
        return;
    m_view->stopLoading();
    if (!admission.errors.ok()) {
        warn(m_view, qtTrId("ID_MeetingDetail_AddMeetingVisitorFailed"));
    } else {
        m_view->showLoading(qtTrId("ID_AddMeeting_VisitorEnterMeeting"));
        emit ImSignalObject::instance()->signalGuestStartupClassroom(m_schoolId, m_lessonId, m_courseId,
                                                                     m_visitorText);
    }
    emit m_view->closeMySelf();
}
