/*
 * Decides which buttons and entries of the lesson detail are offered and runs what they start:
 * editing, deleting, registering, entering and opening records. setButtons derives m_canManage and
 * m_lessonEditType from school, lesson and server clock, and delLesson and edit act on them later,
 * so it has to run first, after createButtonBar if there is a bar. Entering runs from enterClicked
 * through a refreshing search, a registration or both to enter. Replies and timers come back
 * later, when the dialog may have closed, so callbacks are bound to this object or check a
 * QPointer.
 */
#include "publiclessonactions.h"

#include "publiclessondetailrows.h"

#include "nuvcourselog/nuvcourselog.h"

#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/confereerequests.h"
#include "lessoneditbase/lessondetailblocks.h"
#include "lessoneditbase/lessondetailrequests.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/schoolinfo.h"
#include "NuvUtils/clickeventfilter.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "WebProxyEngine/coursestudentinfo.h"
#include "WebProxyEngine/webproxyerror.h"
#include "asyncfuture/asyncfuture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace NuvEngine;

namespace {

// Twenty minutes before its start a class can no longer be edited as not started.
const qint64 kEditWindowSecs = 1200;
// Compared with m_lessonStatus for the edit buttons; the enter button asks the lesson's own
// isEnded() instead.
const int kLessonStatusEnded = 3;
// Only public courses take registrations.
const qint32 kCourseTypePublic = 3;
const qint32 kCourseTypePublicMeeting = 6;
// Entering waits this long at most for the refreshed search record.
const int kReSearchTimeoutMs = 2000;
// Used for the public class form, which is shown once its UI is ready; other forms open at their
// window's size hint.
const QSize kEditWindowSize(578, 720);
// The start watch of the delete buttons wakes at most this often, and looks at the clock again.
const qint64 kStartWatchMaxMs = 3600 * 1000;
// The icon buttons hand the lesson on with this bit added to the opener's from-type.
const int kFromLessonDetail = 1;
// Either identity code takes the manage right away, even from the teacher of the class.
const int kIdentityUnauthorized = 2;
const int kIdentityNone = 255;

} // namespace

// The dialog is the QObject parent and so owns this object. The scene is read once here, so it has
// to be settled in the dialog before.
PublicLessonActions::PublicLessonActions(PublicLessonDetailDialog *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_scene(dialog->scene())
{
}

// The rights are only stored; the buttons follow at the next setButtons, which needs them once the
// class is too close to its start for a full edit.
void PublicLessonActions::setSchoolRights(bool allowLiveAndPlayback, bool allowAddAssistant)
{
    m_allowLiveAndPlayback = allowLiveAndPlayback;
    m_allowAddAssistant = allowAddAssistant;
}

// Read by fillEntries, so the grid has to be filled again for a change to show.
void PublicLessonActions::setEntries(bool playback, bool studyReport)
{
    m_showPlayBackBtn = playback;
    m_showStudyReportBtn = studyReport;
}

void PublicLessonActions::setButtons(const SchoolInfo &school, const LessonInfo &lesson)
{
    CoreEngine *core = CoreEngine::instance();
    const quint64 uid = core->getCurrentUid();
    // The school whose id is the user's own uid counts as theirs even if the engine's list lacks
    // it.
    const bool inSchool = uid == m_dialog->m_schoolId || core->getSchools().contains(m_dialog->m_schoolId);
    const bool isGroupOwner = inSchool && uid == lesson.teacherUid;
    const bool haveAuthorized = school.identityCode != kIdentityUnauthorized && school.identityCode != kIdentityNone;
    const bool canManage = isGroupOwner && haveAuthorized;
    // Kept for delLesson, which checks the right again when the user confirms.
    m_canManage = canManage;
    qCInfo(nuvCourseLog) << "isGroupOwner" << isGroupOwner << "haveAuthorized" << haveAuthorized << "canManage"
                         << canManage << " theme: " << m_scene;

    // The search scene's bar has neither an ok nor a delete button, only the enter button.
    const bool hasBar = m_okButton && m_deleteButton;
    if (hasBar)
        m_deleteButton->hide();
    m_dialog->m_rows->deleteIcon()->hide();
    m_lessonEditType = LessonEditCloseOnly;
    const qint64 remaining = lesson.startTime - core->getServerTimeSecs();
    // Delete follows the rule of delLesson: a lesson begun ahead of time has started too.
    const bool beforeStart = remaining > 0 && !lessonStarted();
    // Strictly more than the limit: with a start at 10000 and a server time of 8700, 1300 seconds
    // remain and the window is open; at 8800 exactly 1200 remain and it is closed.
    const bool editWindow = remaining > kEditWindowSecs;
    // lessonStarted() reads the dialog's lesson and answers true when there is none, so without it
    // both delete buttons stay hidden.
    if (hasBar)
        m_deleteButton->setVisible(beforeStart && canManage);
    m_dialog->m_rows->deleteIcon()->setVisible(beforeStart && canManage);
    // Shown delete buttons must vanish at the start even if nobody calls setButtons again, so a
    // timer watches the clock. When they are hidden, a timer left from an earlier call has nothing
    // to do.
    if (beforeStart && canManage)
        watchStartForDelete();
    else if (m_deleteStartTimer)
        m_deleteStartTimer->stop();
    m_dialog->setButtonGroupVisible(m_scene == PublicLessonDetailDialog::SearchScene);
    if (hasBar)
        m_okButton->show();
    m_dialog->m_rows->editIcon()->show();

    const bool ended = m_lessonStatus == kLessonStatusEnded;
    const bool records = m_dialog->m_rows->recordsInClass();
    // The first match wins. A class twenty minutes or less before its start, or one that is
    // running, falls to the second branch and gets LessonEditEnded; edit() tells it from an ended
    // one by the status.
    if (canManage && editWindow) {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Edit"));
        m_lessonEditType = LessonEditNotStarted;
    } else if (canManage && !ended && (m_allowLiveAndPlayback || m_allowAddAssistant)) {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Edit"));
        m_lessonEditType = LessonEditEnded;
    } else if (canManage && ended && m_allowAddAssistant && records) {
        // For an ended class the live and playback right is not enough: it takes the assistant
        // right together with recordsInClass().
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Edit"));
        m_lessonEditType = LessonEditEnded;
    } else {
        if (hasBar)
            m_okButton->setText(qtTrId("ID_Close"));
        m_lessonEditType = LessonEditCloseOnly;
        m_dialog->m_rows->editIcon()->hide();
        if (hasBar && m_scene == PublicLessonDetailDialog::EmbeddedScene)
            m_okButton->hide();
        // isVisibleTo asks whether the button would show if the dialog did; isVisible would be
        // false as long as the dialog itself is not on screen.
        if (!hasBar || !m_deleteButton->isVisibleTo(m_dialog))
            m_dialog->setButtonGroupVisible(false);
    }
}

// ---- Enter ----

bool PublicLessonActions::isOrder() const
{
    // Any of these roles counts as registered, teacher and assistant included. updateEnterButton
    // therefore tests for those two before it calls this, to give them a text of their own.
    const int role = m_lessonInfo.role;
    return role == LessonRoleStudent || role == LessonRoleAuditor || role == LessonRoleTeacher
           || role == LessonRoleAssistant;
}

bool PublicLessonActions::isCanEnter() const
{
    return CourseEngine::instance()->canEnterLesson(m_lessonInfo.lesson, m_lessonInfo.role);
}

bool PublicLessonActions::isEnded() const
{
    return m_lessonInfo.lesson.isEnded();
}

void PublicLessonActions::updateEnterButton()
{
    // m_enterButton exists in the search scene alone, so this return also keeps a null pointer
    // from being used below.
    if (m_scene != PublicLessonDetailDialog::SearchScene)
        return;
    const int role = m_lessonInfo.role;
    // Join is what remains when no test matches. The right to enter is tested first, so an
    // unregistered user who may enter sees the enter text; the click then registers them on the
    // way.
    QString text = qtTrId("ID_Join");
    bool enabled = true;
    if (isCanEnter()) {
        text = qtTrId("ID_Enter_StartClass");
    } else if (isEnded()) {
        text = qtTrId("ID_MeetingDetail_ended");
        enabled = false;
    } else if (role == LessonRoleTeacher || role == LessonRoleAssistant) {
        text = qtTrId("ID_NotStart");
        enabled = false;
    } else if (isOrder()) {
        text = qtTrId("ID_MeetingDetail_Joined");
        enabled = false;
    }
    m_enterButton->setText(text);
    m_enterButton->setEnabled(enabled);
    m_enterButton->show();
}

// ---- Register and enter ----

void PublicLessonActions::enterClicked()
{
    // The click that started a refresh goes on when it ends; another one waits for nothing.
    if (m_researching)
        return;
    // Recorded before the checks, so clicks that end in a message or a registration count too.
    NuvTrack::instance()->setEnterClassForwardPage(QStringLiteral("搜索页面"));
    if (isEnded()) {
        ThemeMessageBox<1>::information(m_dialog->parentWidget(),
                                        NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        qtTrId("ID_MeetingDetail_LessonIsEnded"), QMessageBox::Ok);
        return;
    }
    if (isCanEnter()) {
        qCDebug(nuvCourseLog) << "CanEnter";
        // The search result may be old by now, so the class is searched again before entering.
        // Afterwards the role in the refreshed record decides between entering and registering
        // first.
        reSearch();
        return;
    }
    // A registered user whose class cannot be entered yet gets no reaction; updateEnterButton
    // disables the button in that state.
    if (!isOrder()) {
        qCDebug(nuvCourseLog) << "Can not enter, and order";
        order();
    }
}

void PublicLessonActions::enterAfterReSearch()
{
    if (isOrder()) {
        qCDebug(nuvCourseLog) << "Can enter, and enter";
        enter();
        return;
    }
    qCDebug(nuvCourseLog) << "Can enter, and order";
    // Has to outlive this call, as the registration answers later; registered() reads the flag and
    // clears it.
    m_enterAfterOrder = true;
    order();
}

void PublicLessonActions::order()
{
    const CourseInfo &course = m_lessonInfo.course;
    // Other course types leave without a request and without the loading overlay.
    if (course.courseType != kCourseTypePublic && course.courseType != kCourseTypePublicMeeting)
        return;
    CoreEngine *core = CoreEngine::instance();
    WebProxyEngine::_tagCourseStudentInfo student;
    student.nickname = core->getNickname();
    student.account = core->getAccount();
    student.uid = core->getCurrentUid();
    // The search key travels as the tag and comes back with the reply, so onRegistered can tell
    // whether the answer still belongs to the record held then. The QPointer covers a reply that
    // arrives after this object is gone.
    ConfereeRequests::requestAdd(QVariant(m_lessonInfo.searchKey), course.schoolId, course.courseId,
                                 m_lessonInfo.lesson.lessonId, {student}, this,
                                 [self = QPointer<PublicLessonActions>(this)](const ConfereeReply &reply) {
                                     if (self)
                                         self->onRegistered(reply);
                                 });
    m_dialog->showLoading(qtTrId("ID_MeetingDetail_Joining"));
}

void PublicLessonActions::onRegistered(const ConfereeReply &reply)
{
    // Ended before the tag is compared, so a reply for another class cannot leave the overlay
    // standing.
    m_dialog->stopLoading();
    if (reply.tag.toString() != m_lessonInfo.searchKey)
        return;
    switch (reply.outcome) {
    case ConfereeReply::Failed:
        // The enter flag stays: a later successful registration still enters.
        ThemeMessageBox<1>::warning(m_dialog->parentWidget(), NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    reply.message, QMessageBox::Ok);
        return;
    // The user gets the message, but this outcome neither enters nor searches again.
    case ConfereeReply::Noted:
        ThemeMessageBox<1>::information(m_dialog->parentWidget(),
                                        NuvUtils::getMessageBoxTitle(QMessageBox::Information),
                                        reply.message, QMessageBox::Ok);
        return;
    case ConfereeReply::Done:
        registered();
        return;
    }
}

void PublicLessonActions::onAddMeetingClassStudentFinished(const QJsonArray &jsonDataObject, int networkError,
                                                                int errorNo, const QString &errorString,
                                                                const QString &serialNumber)
{
    m_dialog->stopLoading();
    if (serialNumber != m_lessonInfo.searchKey)
        return;
    const QString text =
        WebProxyError::convertAddMeetingClassStudentError(jsonDataObject, networkError, errorNo, errorString);
    // The converter's empty text is taken as success and ends in registered() like a Done reply;
    // any other text is shown as it is.
    if (text.isEmpty()) {
        registered();
        return;
    }
    ThemeMessageBox<1>::warning(nullptr, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text, QMessageBox::Ok);
}

void PublicLessonActions::registered()
{
    // A copy taken before enter(), as slots connected to its signal may run before the search
    // below and the search must use the key that was registered.
    const QString classSN = m_lessonInfo.searchKey;
    if (m_enterAfterOrder) {
        // Cleared before entering, so one request to enter opens the classroom once.
        m_enterAfterOrder = false;
        enter();
    }
    // The engine's search signals tell every listener of the new registration.
    CourseEngine::instance()->searchPublicCourse(classSN);
}

void PublicLessonActions::enter()
{
    // Mind the order of the ids: school, lesson, course here, but school, course, lesson in the
    // requests of this class.
    emit ImSignalObject::instance()->signalStartupClassroom(
        m_lessonInfo.course.schoolId, m_lessonInfo.lesson.lessonId, m_lessonInfo.course.courseId, RoomTypeClass,
        false, QString(), QSharedPointer<OpaqueCommonPod>(), true);
}

void PublicLessonActions::reSearch()
{
    // Outside a search the record is the engine's own: nothing to refresh.
    if (m_scene != PublicLessonDetailDialog::SearchScene) {
        enterAfterReSearch();
        return;
    }
    // No nested loop: the dialog may be closed while the search runs. The overlay keeps the user
    // off it, and the first answer for this class, or the timer, goes on with the enter logic.
    m_dialog->showLoading(QString());
    // Set before the search starts, because the search handlers drop any answer while the flag is
    // down, and enterClicked ignores clicks while it is up.
    m_researching = true;
    CourseEngine *engine = CourseEngine::instance();
    // The unique connection keeps a slot from being called twice for one answer. finishReSearch
    // disconnects both again, so searches made for other reasons, like the one in registered(), do
    // not lead here.
    connect(engine, &CourseEngine::signalSearchPublicCourseOK, this, &PublicLessonActions::onSearchPublicCourseOK,
            Qt::UniqueConnection);
    connect(engine, &CourseEngine::signalSearchPublicCourseFail, this,
            &PublicLessonActions::onSearchPublicCourseFail, Qt::UniqueConnection);
    // Made at the first refresh and reused; start() below begins the full interval anew even if
    // the timer is still running from the last refresh.
    if (!m_searchTimer) {
        m_searchTimer = new QTimer(this);
        m_searchTimer->setInterval(kReSearchTimeoutMs);
        connect(m_searchTimer, &QTimer::timeout, this, &PublicLessonActions::onTimeout);
    }
    m_searchTimer->start();
    engine->searchPublicCourse(m_lessonInfo.searchKey);
}

void PublicLessonActions::finishReSearch()
{
    // An answer does not stop the timer, so its tick may still come afterwards. The flag, cleared
    // by whichever came first, makes that tick return here and keeps the user from entering twice.
    if (!m_researching)
        return;
    m_researching = false;
    CourseEngine *engine = CourseEngine::instance();
    disconnect(engine, &CourseEngine::signalSearchPublicCourseOK, this,
               &PublicLessonActions::onSearchPublicCourseOK);
    disconnect(engine, &CourseEngine::signalSearchPublicCourseFail, this,
               &PublicLessonActions::onSearchPublicCourseFail);
    // Taken away before going on, since the enter logic may start a registration that puts up its
    // own overlay.
    m_dialog->stopLoading();
    enterAfterReSearch();
}

void PublicLessonActions::onSearchPublicCourseOK(const PublicCourseSearchResult &result)
{
    // The engine's signal also carries answers to other searches, hence the key check. The record
    // is replaced before finishReSearch, whose enter logic reads the role from it.
    if (!m_researching || result.searchKey != m_lessonInfo.searchKey)
        return;
    m_lessonInfo = result;
    finishReSearch();
}

void PublicLessonActions::onSearchPublicCourseFail(const QString &serialNumber, const QString &errorString)
{
    Q_UNUSED(errorString)
    if (!m_researching || serialNumber != m_lessonInfo.searchKey)
        return;
    // The record stays: entering goes on with what the search had found before.
    finishReSearch();
}

void PublicLessonActions::onTimeout()
{
    // The timer repeats by default and would tick on every two seconds.
    m_searchTimer->stop();
    finishReSearch();
}

// ---- Edit and delete ----

void PublicLessonActions::edit()
{
    // With any other type the ok button reads Close, and closing is what it does.
    if (m_lessonEditType != LessonEditNotStarted && m_lessonEditType != LessonEditEnded) {
        m_dialog->onClose();
        return;
    }
    // setButtons uses LessonEditEnded for a class that has not ended as well; the form needs the
    // two told apart.
    LessonEditType type = m_lessonEditType;
    if (type == LessonEditEnded && m_lessonStatus != kLessonStatusEnded)
        type = LessonEditInProgress;
    const QString title = qtTrId("ID_publiclesson_Edit");
    CourseEngine *engine = CourseEngine::instance();
    if (m_scene == PublicLessonDetailDialog::SearchScene) {
        // The form is built from the engine's snapshot, looked up by id. If there is none, the
        // dialog closes without a form.
        if (const SnapshotLessonPtr lesson = engine->snapshotLesson(m_dialog->m_lessonId)) {
            QWidget *form = PublicLessonEditDialog::createEditDialog(lesson, type, nullptr);
            NuvCustomNormalWindow *window =
                ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), title);
            window->setCenterWidget(form);
            window->moveToParentCenterAndShow(window->sizeHint());
        }
        m_dialog->onClose();
        return;
    }
    for (QWidget *ancestor = m_dialog->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Hides the nearest host dialog. The comparison takes the exact class name, so an ancestor
        // of a derived class is passed over and the walk goes on upwards.
        if (qstrcmp(ancestor->metaObject()->className(), "NuvCustomNormalDialog") == 0) {
            ancestor->hide();
            break;
        }
    }
    // Closing comes before the lookup, so the detail goes even when no snapshot is found. The
    // dialog object is still read below, so onClose must not destroy it on the spot.
    m_dialog->onClose();
    const SnapshotLessonPtr lesson = engine->snapshotLesson(m_dialog->m_lessonId);
    if (!lesson)
        return;
    NuvCustomNormalWindow *window =
        ClassCreateUtils::composeCustomNormalWindow(NuvUtils::getSettledMainWindow(), title);
    QWidget *form = PublicLessonEditDialog::createEditDialog(lesson, type, window);
    window->setCenterWidget(form);
    // The public class form alone announces through a future when its UI is ready; any other form
    // is shown at once.
    auto *publicForm = qobject_cast<LMSCreatePublicClassViewNew *>(form);
    if (!publicForm) {
        window->moveToParentCenterAndShow(window->sizeHint());
        return;
    }
    // A closed popup is going away: the window is shown on behalf of the main window then.
    QObject *context = m_dialog->m_closed ? static_cast<QObject *>(NuvUtils::getSettledMainWindow()) : m_dialog;
    // The context covers the dialog or the main window, not the new window, which may be gone
    // before the form is ready; hence a guard of its own.
    const QPointer<NuvCustomNormalWindow> target(window);
    AsyncFuture::observe(publicForm->getUIInitializedFuture()).subscribe(context, [target] {
        if (target)
            target->moveToParentCenterAndShow(kEditWindowSize);
    });
}

void PublicLessonActions::confirmDelete()
{
    ThemeMessageBox<1> *box =
        ThemeMessageBox<1>::createMessageBox(m_dialog, qtTrId("ID_Information"), qtTrId("ID_publiclesson_IFdelete"),
                                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // open() returns at once, so this runs whenever the user answers. With this object as context
    // the connection ends with it, and an answer other than Ok does nothing.
    connect(box, &NuvMessageBox::buttonClicked, this, [this](NuvMessageBox::StandardButton button) {
        if (button == QMessageBox::Ok)
            delLesson();
    });
    box->open();
}

// True means that the request was sent, not that the lesson is gone; the result arrives later
// through the dialog's onDelCourseClassFinished. Zero ids, a missing right or lesson and a started
// class all return false without a request.
bool PublicLessonActions::delLesson()
{
    if (m_dialog->m_courseId == 0 || m_dialog->m_lessonId == 0)
        return false;
    // The right and the clock are checked again here (the service refuses as well): the confirmation
    // may have been open across the start.
    if (!m_canManage || !m_dialog->m_lesson)
        return false;
    if (lessonStarted()) {
        // Takes the buttons away now instead of waiting for the start watch to wake.
        hideDeleteButtons();
        ThemeMessageBox<1> *box = ThemeMessageBox<1>::createMessageBox(
            m_dialog, qtTrId("ID_Information"), qtTrId("ID_publiclesson_DeleteStarted"), QMessageBox::Ok,
            QMessageBox::Ok);
        box->open();
        return false;
    }
    m_dialog->showLoading(qtTrId("ID_MeetingDetail_DeleteLesson"));
    const QPointer<PublicLessonDetailDialog> dialog(m_dialog);
    LessonDetailRequests::requestDeleteLesson(
        m_dialog->m_schoolId, m_dialog->m_courseId, m_dialog->m_lessonId, this,
        [dialog](int networkError, int errorNo, const QString &errorString) {
            // The dialog's slot, so that its meta-object answer and this one are the same.
            if (dialog)
                dialog->onDelCourseClassFinished(networkError, errorNo, errorString);
        });
    return true;
}

// Either sign is enough: the planned start has been reached by the server clock, or the engine
// counts no seconds until the start. A missing lesson counts as started, which keeps deletion
// shut.
bool PublicLessonActions::lessonStarted() const
{
    if (!m_dialog->m_lesson)
        return true;
    return m_dialog->m_lesson->startTime <= CoreEngine::instance()->getServerTimeSecs()
        || CourseEngine::instance()->secondsUntilStart(m_dialog->m_lesson) <= 0;
}

// Arms one single-shot timer, which on waking either hides the buttons or calls this again for the
// time left. Calling it while the timer runs just restarts the wait.
void PublicLessonActions::watchStartForDelete()
{
    if (!m_dialog->m_lesson)
        return;
    if (!m_deleteStartTimer) {
        m_deleteStartTimer = new QTimer(this);
        m_deleteStartTimer->setSingleShot(true);
        connect(m_deleteStartTimer, &QTimer::timeout, this, [this] {
            // A wake does not prove that the start has come: the wait may have been capped, or the
            // lesson may have been moved.
            if (lessonStarted())
                hideDeleteButtons();
            else
                watchStartForDelete();
        });
    }
    // The start time is in seconds and the timer wants milliseconds. A start 2.5 hours away leaves
    // 9000000, capped to 3600000, so the timer wakes after one hour, after two, and then for the
    // remaining 1800000. A start already past gives 1 and not a negative interval; the cap also
    // keeps the value within an int.
    const qint64 left = m_dialog->m_lesson->startTime * 1000 - CoreEngine::instance()->getServerTimeMSecs();
    m_deleteStartTimer->start(int(qBound<qint64>(1, left, kStartWatchMaxMs)));
}

void PublicLessonActions::hideDeleteButtons()
{
    // The timer exists only after a watch has begun, and the search scene has no delete button;
    // the icon belongs to the rows and is there in each case.
    if (m_deleteStartTimer)
        m_deleteStartTimer->stop();
    if (m_deleteButton)
        m_deleteButton->hide();
    m_dialog->m_rows->deleteIcon()->hide();
}

void PublicLessonActions::onDeleteFinished(int networkError, int errorNo)
{
    m_dialog->stopLoading();
    // lessonDeleted judges the reply; unless it answers true the dialog stays open.
    if (LessonDetailBlocks::lessonDeleted(m_dialog, networkError, errorNo))
        m_dialog->onClose();
}

// ---- The icon buttons hand the lesson to the host ----

void PublicLessonActions::openPlayback()
{
    // Lesson and from-type are copied out before the popup closes, so the signal below needs
    // nothing from the dialog. The other three entries keep the same order.
    const SnapshotLessonPtr lesson = m_dialog->m_lesson;
    // The bit is or-ed in, so passing it twice does no harm: 4 becomes 5, and 5 stays 5.
    const int fromType = m_dialog->m_fromType | kFromLessonDetail;
    m_dialog->closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalPlaybackClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());
}

void PublicLessonActions::openReport()
{
    const SnapshotLessonPtr lesson = m_dialog->m_lesson;
    const int fromType = m_dialog->m_fromType | kFromLessonDetail;
    m_dialog->closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalStudyReportClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());
}

void PublicLessonActions::openBoard()
{
    const SnapshotLessonPtr lesson = m_dialog->m_lesson;
    const int fromType = m_dialog->m_fromType | kFromLessonDetail;
    m_dialog->closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalKeJianBanShuClicked(lesson, fromType);
}

void PublicLessonActions::openEvaluation()
{
    const SnapshotLessonPtr lesson = m_dialog->m_lesson;
    const int fromType = m_dialog->m_fromType | kFromLessonDetail;
    m_dialog->closeIfPopupUIScene();
    emit ImSignalObject::instance()->signalEvaluateClicked(lesson, fromType);
}

// Makes either the enter button or the delete and ok pair, depending on the scene. The pointers of
// the other set stay null, and setButtons tells by them whether it has buttons to change.
QWidget *PublicLessonActions::createButtonBar()
{
    auto *bar = new QWidget(m_dialog);
    bar->setObjectName(QStringLiteral("buttonGroupWidget"));
    auto *layout = new QHBoxLayout(bar);
    layout->setObjectName(QStringLiteral("buttonGroupLayout"));
    layout->setSpacing(10);
    if (m_scene == PublicLessonDetailDialog::EmbeddedScene)
        layout->setContentsMargins(0, 0, 0, 0);
    else if (m_scene == PublicLessonDetailDialog::SearchScene)
        layout->setContentsMargins(0, 0, 0, 32);
    else
        layout->setContentsMargins(30, 20, 30, 20);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addStretch();
    GlobalStyle *style = GlobalStyle::getInstance();
    auto makeButton = [bar, style](const char *name, const char *look) {
        auto *button = new QPushButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(86, 30);
        style->applyCurrentFontSize(button, 13, QFont::Normal);
        style->applyCurrentStyle(button, QString::fromLatin1(look), true);
        return button;
    };
    if (m_scene == PublicLessonDetailDialog::SearchScene) {
        m_enterButton = makeButton("enterButton", "QPushButton_IMButton_Style1");
        // Without a text and disabled until updateEnterButton has set both from the record.
        m_enterButton->setEnabled(false);
        connect(m_enterButton, &QPushButton::clicked, m_dialog, &PublicLessonDetailDialog::onEnterButtonClicked);
        layout->addWidget(m_enterButton);
        // Stretches on both sides centre the enter button; the other scenes have the leading one
        // only, which pushes their buttons to the right.
        layout->addStretch();
        return bar;
    }
    m_deleteButton = makeButton("deleteButton", "QPushButton_IMButton_Style3");
    m_deleteButton->setText(qtTrId("ID_Delete"));
    // Hidden, like the ok button below, until setButtons knows the rights and the time.
    m_deleteButton->hide();
    connect(m_deleteButton, &QPushButton::clicked, m_dialog, &PublicLessonDetailDialog::on_deleteButton_clicked);
    layout->addWidget(m_deleteButton);
    m_okButton = makeButton("okButton", "QPushButton_IMButton_Style1");
    m_okButton->setText(qtTrId("ID_Close"));
    m_okButton->setDefault(true);
    m_okButton->hide();
    connect(m_okButton, &QPushButton::clicked, m_dialog, &PublicLessonDetailDialog::on_okButton_clicked);
    layout->addWidget(m_okButton);
    return bar;
}

// Returns the number of entries placed, from 0 to 4.
int PublicLessonActions::fillEntries(const QString &reportText)
{
    QGridLayout *grid = m_dialog->m_rows->entryGrid();
    // Rebuilt from scratch each time.
    while (QLayoutItem *item = grid->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so both are deleted. The widget
        // goes by deleteLater, as the refill may run while one of its events is still being
        // handled.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    static const int cells[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // The other three entries go by members; this one is read from the settings again at every
    // fill.
    const bool evaluation =
        NuvSettings::instance(QString())->getBackgroundConfig(QStringLiteral("showClassEvaluation"), true).toBool();
    struct Entry
    {
        bool shown;
        const char *name;
        QString text;
        void (PublicLessonDetailDialog::*slot)();
    };
    // The order here is the order in the grid. Cells are given out by the count of shown entries,
    // so hidden ones leave no gap: with playback and evaluation alone they take (0, 0) and (0, 1).
    // The cell table has four places, so a fifth entry needs another one.
    const Entry entries[] = {
        {m_showPlayBackBtn, "playBack", qtTrId("ID_lesson_RecordVideo"), &PublicLessonDetailDialog::onClickedRecordButton},
        {m_showKeJianBanShuBtn, "kejianBanShu", qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_HoverTip"),
         &PublicLessonDetailDialog::onClicedKeJianBanShuBtn},
        {m_showStudyReportBtn, "studyReport", reportText, &PublicLessonDetailDialog::onClicedReportButton},
        {evaluation, "kehouPingJia", qtTrId("ID_datelesson_Evaluation"), &PublicLessonDetailDialog::onClicedKeHouPingJiaBtn}};
    int count = 0;
    for (const Entry &entry : entries) {
        if (!entry.shown)
            continue;
        HorizontalIconTextView *item =
            LessonDetailBlocks::iconTextItem(m_dialog, QString::fromLatin1(entry.name), entry.text);
        grid->addWidget(item, cells[count][0], cells[count][1]);
        auto *filter = new ClickEventFilter(item, {}, m_dialog);
        connect(filter, &ClickEventFilter::clicked, m_dialog, entry.slot);
        ++count;
    }
    // An odd count leaves half a row empty, and the spacer fills it so that the last entry does
    // not spread: one entry puts it at (0, 1), three at (1, 1). An odd count is at most 3, so the
    // index stays within the table.
    if (count % 2 == 1)
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum),
                                  cells[count][0], cells[count][1]);
    return count;
}

