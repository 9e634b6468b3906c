/*
 * Drives the lesson detail dialog through its buttons and entries and checks what leaves it:
 * tracking events, bus signals, edit windows and web requests. Each test seeds the course engine
 * through the engine fixture, opens the dialog in a fresh frame, waits until it is enabled, then
 * acts on it and reads the result from the recorder concerned. The local web service answers the
 * requests, so replies can be chosen, delayed or broken per test. The engine, tracker, school
 * settings and bus are process-wide singletons, so init() and cleanup() must bring the shared
 * state back around each test. Routes, gates and seeded data have to be in place before the dialog
 * is opened.
 */
#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "lessondetaildialog/lessondetaildialog.h"
#include "lmscreatekejieview/lmscreatekejieviewnew.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/icustomedtitlebar.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "Model/CreateClassModel/createclassservicemodel.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// QFETCH can only read a column whose type is known to the meta-type system; deleteAtTheWire()
// keeps whole replies in its table.
Q_DECLARE_METATYPE(WebReply)

using namespace NuvEngine;

namespace {

// Beyond 2^53: an id cut to a double or to 32 bits shows at the wire.
const quint64 kSchoolId = 18446744073709551557ULL;
// This is 2^53 + 1, the smallest whole number a double cannot hold: passed through one it becomes
// 9007199254740992.
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
// This is 2^53 + 3. As a double it rounds to 9007199254740996, which is kMe + 1, the other owner
// used in editClassroomEvent(), so a rounded comparison would take the two users for one.
const quint64 kMe = 9007199254740995ULL;
// The clock is fixed here in seconds, and the lessons start at offsets from it: kNow + 7200 is two
// hours ahead, kNow - 60 is one minute ago.
const qint64 kNow = 1900000000;
const QString kDelAction = QStringLiteral("delCourseClass");
const QString kAuthAction = QStringLiteral("getSchoolAuthInfo");
using Params = QMap<QString, QVariant>;

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// The numbers go out as JSON strings, the school id included, because a JSON number held as a
// double would lose its last digits.
WebReply authReply(int status, int serviceState)
{
    return WebReply::ok(QJsonObject{{"SID", QString::number(kSchoolId)},
                                    {"status", QString::number(status)},
                                    {"service_state", QString::number(serviceState)}});
}

// Copies the matching events in the order they were recorded, so a test can check both how many
// were sent and what the first one holds.
QList<NuvTrackEventPod> eventsNamed(const QString &name)
{
    QList<NuvTrackEventPod> found;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        if (event.event == name)
            found.append(event);
    }
    return found;
}

// The form windows open now (the composed top windows holding a lesson form).
QList<NuvCustomNormalWindow *> lessonFormWindows()
{
    QList<NuvCustomNormalWindow *> found;
    // topLevelWidgets() also lists hidden windows, so a form window that has been created but not
    // yet shown is found too. A window that has a parent is still top level.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<NuvCustomNormalWindow *>(widget);
        if (window && window->objectName() == QLatin1String("createClassTopWindow")
            && window->findChild<LMSCreateKeJieViewNew *>())
            found.append(window);
    }
    return found;
}

} // namespace

// Each private slot is a test, and a slot ending in _data fills the table for the slot of the same
// name. init() and cleanup() run around every row, not just around every slot, so rows cannot lean
// on each other's state.
class TestLessonDetailActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editClassroomEvent_data();
    void editClassroomEvent();
    void removalOfAnotherLessonIsNotTracked();
    void okButtonOpensTheEditWindow_data();
    void okButtonOpensTheEditWindow();
    void deleteAtTheWire_data();
    void deleteAtTheWire();
    void deleteWithoutIdsSendsNothing_data();
    void deleteWithoutIdsSendsNothing();
    void entriesHandTheLessonOn_data();
    void entriesHandTheLessonOn();
    void courseWareTipKeepsTheDialogOpen();
    void editRuleWhateverTheReplyOrder_data();
    void editRuleWhateverTheReplyOrder();

private:
    // The default origin, 4, is one that adds no forward page to the tracking event, as the rows
    // of editClassroomEvent_data() show.
    LessonDetailDialog *open(const SnapshotLessonPtr &lesson, int fromType = 4);
    // A course the signed-in user owns, and a lesson of it.
    void addOwnCourse(bool held = true);

    // One service lives for the whole run; only its routes are set again before each row.
    LocalWebService m_service;
    NuvTest::EngineFixture m_fixture{kSchoolId};
    // A guarded pointer, because the frame may be destroyed outside this class; it then reads
    // null, and deleting null does nothing.
    QPointer<NuvCustomNormalDialog> m_frame;
};

void TestLessonDetailActions::initTestCase()
{
    // The bus signals carry these shared pointers, and a signal spy can store arguments only of
    // registered types.
    qRegisterMetaType<QSharedPointer<SnapshotLesson>>();
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    // The catalogue has to be loaded before any table is built, since deleteAtTheWire_data()
    // already looks up its expected texts. Without a translation qtTrId() returns the bare id. A
    // failure here stops the whole run.
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(NuvTest::startServiceForPages(m_service));
}

void TestLessonDetailActions::init()
{
    NuvTest::resetWebApiRoutes(m_service);
    WebRoutes::registerCreateClassRoutes(m_service);
    // This is the default answer; tests that need the Edit decision put authReply(3, 1) in its
    // place before they open the dialog.
    m_service.setRoute(WebRoutes::webApiPath(), kAuthAction, authReply(1, 2));
    courses()->clear();
    // With the real clock, the same lesson could count as not started on one run and ended on
    // another.
    courses()->setClock([] { return kNow; });
    ContactsEngine::instance()->reset();
    Org::SchoolSettingManager::getInstance()->reset();
    NuvTrack::instance()->clear();
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
}

void TestLessonDetailActions::cleanup()
{
    // The frame goes before the engine is emptied, because an open dialog reacts to the removal of
    // its lesson.
    delete m_frame.data();
    for (NuvCustomNormalWindow *window : lessonFormWindows())
        delete window;
    // The gate belongs to the shared engine, so a hold left by editRuleWhateverTheReplyOrder()
    // would block the fetches of the next row. Cancelling then drops what was still waiting.
    courses()->fetchGate()->setHeld(false);
    courses()->fetchGate()->cancel();
    courses()->clear();
    // An empty function takes away the fixed clock that init() installed.
    courses()->setClock({});
}

// Replaces any earlier frame, builds the dialog for the lesson and shows it. The returned pointer
// is not guarded: tests that expect the dialog to close keep a QPointer beside it and wait for
// that to become null.
LessonDetailDialog *TestLessonDetailActions::open(const SnapshotLessonPtr &lesson, int fromType)
{
    delete m_frame.data();
    m_frame = new NuvCustomNormalDialog;
    auto *dialog = qobject_cast<LessonDetailDialog *>(LessonDetailDialog::createDetailDialog(lesson, m_frame));
    // The origin is set before the frame is shown, so the dialog already knows where it came from
    // when the user can first act.
    dialog->initFromType(fromType);
    m_frame->setCenterWidget(dialog, true);
    m_frame->show();
    return dialog;
}

// The owner has to be written into the detail before add() hands the course to the engine. With
// held false the course is only known to the remote source, so the dialog has to wait for a fetch
// to learn who owns it.
void TestLessonDetailActions::addOwnCourse(bool held)
{
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId);
    course.detail().ownerUid = kMe;
    course.add(held ? CourseEngine::EnSourceHeld : CourseEngine::EnSourceRemote);
}

void TestLessonDetailActions::editClassroomEvent_data()
{
    QTest::addColumn<int>("fromType");
    QTest::addColumn<bool>("ownsCluster");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("lessonType");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("how");   // "ok": the okButton clicked; "removed": the lesson removed
    QTest::addColumn<Params>("expected");

    // Builds the complete parameter map of one event. The test compares whole maps, so a missing,
    // extra or differing entry fails the row.
    const auto params = [](const QString &type, const QString &state, const QString &classRole,
                           const QString &userType, const QString &forwardPage, const QString &tab) {
        Params p{{"lesson_id", QVariant::fromValue<quint64>(kLessonId)},
                 {"lesson_type", type},
                 {"lesson_state", state},
                 {"class_role", classRole},
                 {"user_type", userType},
                 {"tab_name", tab}};
        // Without an origin page the key must be absent altogether; an entry with an empty text
        // would make the maps differ.
        if (!forwardPage.isEmpty())
            p.insert(QStringLiteral("forward_page"), forwardPage);
        return p;
    };
    const int teacher = LessonRoleTeacher;
    QTest::newRow("from the calendar (16)")
        << 16 << false << teacher << 1 << 1 << "ok" << params("标准教室", "未开始", "老师", "老师", "课程日历", "编辑");
    QTest::newRow("from all courses (8)")
        << 8 << false << teacher << 1 << 2 << "ok"
        << params("标准教室", "进行中", "老师", "老师", "全部课程-课程列表", "编辑");
    // 24 is 16 | 8, so both origins are set at once and the calendar has to be the one reported.
    // The lesson starts two hours ahead yet is expected as ended: the label follows the lesson's
    // state, not its start time.
    QTest::newRow("calendar wins over all courses (24)")
        << 24 << false << teacher << 1 << 3 << "ok" << params("标准教室", "已结束", "老师", "老师", "课程日历", "编辑");
    QTest::newRow("from a detail page (4): no forward page")
        << 4 << false << teacher << 3 << 1 << "ok" << params("公开课", "未开始", "老师", "老师", QString(), "编辑");
    // Owning the class group changes only class_role; user_type follows the user's role in the
    // lesson, which the assistant row varies on its own.
    QTest::newRow("owner of the class group")
        << 4 << true << teacher << 1 << 1 << "ok" << params("标准教室", "未开始", "班主任", "老师", QString(), "编辑");
    QTest::newRow("assistant")
        << 16 << false << int(LessonRoleAssistant) << 1 << 1 << "ok"
        << params("标准教室", "未开始", "老师", "助教", "课程日历", "编辑");
    QTest::newRow("own lesson removed")
        << 8 << true << teacher << 1 << 1 << "removed"
        << params("标准教室", "未开始", "班主任", "老师", "全部课程-课程列表", "删除");
}

void TestLessonDetailActions::editClassroomEvent()
{
    QFETCH(int, fromType);
    QFETCH(bool, ownsCluster);
    QFETCH(int, role);
    QFETCH(int, lessonType);
    QFETCH(int, state);
    QFETCH(QString, how);
    QFETCH(Params, expected);
    m_fixture.course(kCourseId).add();
    // The user is a member of the class group in every row; only the owner changes, to the
    // neighbouring id when the group is not the user's.
    m_fixture.cluster(kCourseId, ownsCluster ? kMe : kMe + 1).member(kMe, QStringLiteral("Me")).add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .role(LessonRole(role))
                                          .type(lessonType)
                                          .state(quint8(state))
                                          .startsAt(kNow + 7200)
                                          .add(),
                                      fromType);
    QTRY_VERIFY(dialog->isEnabled());
    const QPointer<LessonDetailDialog> guard(dialog);
    if (how == QLatin1String("ok")) {
        // The Close button sends the event as well.
        QCOMPARE(dialog->okButtonMode(), int(LessonDetailDialog::EnOkModeClose));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    } else {
        // The dialog is still open on this lesson, so the removal itself has to send the event,
        // with the delete tab in place of the edit tab.
        courses()->removeLesson(kLessonId);
    }
    // Read without waiting: the event has to be recorded by the time the click or the removal
    // returns, and only once even though the dialog closes as well.
    const QList<NuvTrackEventPod> sent = eventsNamed(QStringLiteral("EditClassroom"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().params, expected);
    QTRY_VERIFY(guard.isNull());
}

// Two lessons of one course with neighbouring ids: removing ...551000 must leave the dialog of
// ...551001 open and silent.
void TestLessonDetailActions::removalOfAnotherLessonIsNotTracked()
{
    m_fixture.course(kCourseId).add();
    m_fixture.lesson(kCourseId, kLessonId - 1).add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).add());
    const QPointer<LessonDetailDialog> guard(dialog);
    courses()->removeLesson(kLessonId - 1);
    // Gives a late close or deletion the time to happen, so that the checks below do not pass
    // merely because they ran too early.
    QTest::qWait(20);
    QVERIFY(guard);
    QVERIFY(eventsNamed(QStringLiteral("EditClassroom")).isEmpty());
}

// Where an edit window is expected, its class status equals the lesson's state. The last two rows
// differ only in the recording: an ended lesson gives mode 3 with it and mode 4 without it.
void TestLessonDetailActions::okButtonOpensTheEditWindow_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("classStatus");   // 0: no edit window
    QTest::newRow("mode 1, not started") << 1 << qint64(7200) << false << 1 << 1;
    QTest::newRow("mode 3, in progress") << 2 << qint64(-60) << false << 3 << 2;
    QTest::newRow("mode 3, ended and recorded") << 3 << qint64(-7200) << true << 3 << 3;
    QTest::newRow("mode 4 closes") << 3 << qint64(-7200) << false << 4 << 0;
}

void TestLessonDetailActions::okButtonOpensTheEditWindow()
{
    QFETCH(int, state);
    QFETCH(qint64, startsIn);
    QFETCH(bool, recorded);
    QFETCH(int, mode);
    QFETCH(int, classStatus);
    NuvModalTestResponder responder;
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 1200, 900);
    mainWindow.show();
    NuvUtils::setSettledMainWindow(&mainWindow);
    // Replaces the answer from init() before the dialog opens, as the button's mode depends on it.
    m_service.setRoute(WebRoutes::webApiPath(), kAuthAction, authReply(3, 1));
    // The form loads the school's setting.
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSchoolId, QJsonObject{{"allowLiveAndPlayback", true}}));
    addOwnCourse();
    LessonVod vod;
    vod.record = recorded;
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .role(LessonRoleTeacher)
                                          .state(quint8(state))
                                          .startsAt(kNow + startsIn)
                                          .vod(vod)
                                          .add());
    QTRY_VERIFY(dialog->isEnabled());
    QTRY_COMPARE(dialog->okButtonMode(), mode);
    // Every answer has come: the decision stands.
    QTest::qWait(50);
    QCOMPARE(dialog->okButtonMode(), mode);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    // The frame is hidden by the time the click returns, in every mode, whether or not an edit
    // window follows.
    QVERIFY(m_frame->isHidden());

    const QList<NuvCustomNormalWindow *> windows = lessonFormWindows();
    if (classStatus == 0) {
        QVERIFY(windows.isEmpty());
        NuvUtils::setSettledMainWindow(nullptr);
        return;
    }
    // Exactly one window may exist already at this point, although it can still be hidden; it is
    // shown only after its form is ready.
    QCOMPARE(windows.size(), 1);
    NuvCustomNormalWindow *window = windows.first();
    QCOMPARE(window->parentWidget(), &mainWindow);
    QCOMPARE(window->titleBar()->titleText(), QStringLiteral("Edit lesson"));
    // The form gets the lesson's edit context: its ids, editing, not a draft, the class status.
    auto *model = window->findChild<LMSCreateKeJieModel *>();
    QVERIFY(model);
    QCOMPARE(model->getSchoolId(), kSchoolId);
    QCOMPARE(model->getCourseId(), kCourseId);
    QCOMPARE(model->getClassId(), kLessonId);
    QCOMPARE(model->getActivityId(), quint64(0));
    QCOMPARE(model->getClassStatus(), classStatus);
    QVERIFY(!model->isAddClass());
    QVERIFY(!model->isDraft());
    QVERIFY(!model->isPublicClass());
    QCOMPARE(model->getCopiedFromActivityId(), quint64(0));
    QCOMPARE(model->getOnlyUseAsParentView(), static_cast<QWidget *>(window->findChild<LMSCreateKeJieViewNew *>()));
    // Shown once the form is ready, centred on the main window.
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(578, 720));
    // If the main window has no frame, its geometry of (100, 80) and 1200 by 900 has its centre at
    // (699, 529), which puts the 578 by 720 form at (411, 170).
    QCOMPARE(window->geometry().center(), mainWindow.frameGeometry().center());
    QTest::qWait(100);
    NuvTest::saveScreenshot(window, QStringLiteral("editlessonwindow-status%1").arg(classStatus));
    NuvUtils::setSettledMainWindow(nullptr);
}

// Covers a successful deletion, refusals, a broken connection and the two ways of not confirming.
// Only errno 1 counts as success: 0 is a refusal just like 7.
void TestLessonDetailActions::deleteAtTheWire_data()
{
    QTest::addColumn<int>("confirm");
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("warning");   // empty: the dialog closes (or stays without a box)
    QTest::newRow("confirmed, errno 1") << int(QMessageBox::Ok) << WebReply::ok() << true << QString();
    // The expected warning is the catalogue's text, so neither the server's words nor their markup
    // may appear in the box.
    QTest::newRow("confirmed, errno 0") << int(QMessageBox::Ok) << WebReply::error(0, QStringLiteral("<b>no</b>"))
                                        << true << qtTrId("ID_WebProxy_DelCourseClassRefused");
    QTest::newRow("confirmed, errno 7") << int(QMessageBox::Ok) << WebReply::error(7, QStringLiteral("no")) << true
                                        << qtTrId("ID_WebProxy_DelCourseClassRefused");
    // The service takes the request and closes without answering, which has to give a different
    // warning from a refusal.
    QTest::newRow("confirmed, connection lost")
        << int(QMessageBox::Ok) << WebReply::ok().withFault(WebReply::CloseBeforeReply) << true
        << qtTrId("ID_WebProxy_NoConnection");
    QTest::newRow("cancelled") << int(QMessageBox::Cancel) << WebReply::ok() << false << QString();
    // Closing the box gives no button at all and has to count as a refusal to delete, the same as
    // Cancel.
    QTest::newRow("box closed") << int(QMessageBox::NoButton) << WebReply::ok() << false << QString();
}

// Clicks Delete, answers the boxes through the responder and then follows one of three ends:
// nothing sent, deleted and closed, or failed with a warning and the dialog still usable.
void TestLessonDetailActions::deleteAtTheWire()
{
    QFETCH(int, confirm);
    QFETCH(WebReply, reply);
    QFETCH(bool, sent);
    QFETCH(QString, warning);
    m_service.setRoute(WebRoutes::webApiPath(), kDelAction, reply);
    addOwnCourse();
    LessonDetailDialog *dialog =
        open(m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).startsAt(kNow + 7200).add());
    const QPointer<LessonDetailDialog> guard(dialog);
    auto *del = dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"));
    QTRY_VERIFY(dialog->isEnabled());
    QTRY_VERIFY(del->isVisible());

    NuvModalTestResponder responder;
    // The row's name becomes part of a picture's file name: "confirmed, errno 1" turns into
    // "confirmed-errno-1".
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                            .remove(QLatin1Char(','));
    int boxes = 0;
    bool cancelHighlighted = false;
    // The first box gets the row's answer and any later one gets Ok, so the warning cannot block
    // the test. The highlighted button has to be read in here, while the box is open, because the
    // records kept afterwards are checked only for texts and buttons.
    responder.setAnswerFunc([&boxes, &cancelHighlighted, confirm, tag](QDialog *box) {
        // The confirmation and, after a failure, the warning: pictures of both.
        ++boxes;
        if (auto *message = qobject_cast<NuvMessageBox *>(box); message && boxes == 1)
            cancelHighlighted = message->isRightButton(QMessageBox::Cancel);
        NuvTest::saveScreenshot(box, QStringLiteral("lessondetail-delete-box%1-%2").arg(boxes).arg(tag));
        return boxes == 1 ? confirm : int(QMessageBox::Ok);
    });
    // The confirmation is answered while this click is still running, so its record is there as
    // soon as the call returns. The exact number of boxes is checked separately at each end below.
    QTest::mouseClick(del, Qt::LeftButton);

    // Asked first, with Cancel as the default.
    QVERIFY(responder.count() >= 1);
    const NuvModalRecordPod asked = responder.records().first();
    QCOMPARE(asked.m_text, qtTrId("ID_LessonDetail_DeleteLessonConfirm"));
    // The confirming button says what it does; Cancel, the default, is the highlighted one.
    QCOMPARE(asked.m_buttons, QList<int>({int(QMessageBox::Ok), int(QMessageBox::Cancel)}));
    QCOMPARE(asked.m_buttonTexts, QStringList({qtTrId("ID_Delete"), NuvMessageBox::tr("Cancel")}));
    QVERIFY(cancelHighlighted);

    if (!sent) {
        // That nothing was sent can only be shown by giving a request time to arrive.
        QTest::qWait(100);
        QVERIFY(m_service.requestsFor(WebRoutes::webApiPath(), kDelAction).isEmpty());
        QVERIFY(guard);
        QVERIFY(dialog->isEnabled());
        QCOMPARE(responder.count(), 1);
        return;
    }
    // (Qt's network layer sends once more when a kept-alive connection closes unanswered.)
    QTRY_VERIFY(!m_service.requestsFor(WebRoutes::webApiPath(), kDelAction).isEmpty());
    // Every request is checked, since a resend has to carry the same ids. The expected texts are
    // written out in full, so a course id that went through a double would show as
    // 9007199254740992.
    for (const WebRequestRecord &request : m_service.requestsFor(WebRoutes::webApiPath(), kDelAction)) {
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.fields.value("SID"), QStringLiteral("18446744073709551557"));
        QCOMPARE(request.fields.value("courseId"), QStringLiteral("9007199254740993"));
        QCOMPARE(request.fields.value("classId"), QStringLiteral("18446744073709551001"));
    }
    if (warning.isEmpty()) {
        QTRY_VERIFY(guard.isNull());
        QVERIFY(m_frame->isHidden());
        QCOMPARE(responder.count(), 1);
        return;
    }
    // The warning appears only after the reply or the lost connection has been handled, so the
    // second box has to be waited for.
    QTRY_COMPARE(responder.count(), 2);
    const NuvModalRecordPod failed = responder.last();
    QCOMPARE(failed.m_title, NuvUtils::getMessageBoxTitle(QMessageBox::Warning));
    QCOMPARE(failed.m_text, warning);
    QCOMPARE(failed.m_buttons, QList<int>({int(QMessageBox::Ok)}));
    // The user can try again.
    QVERIFY(guard);
    QVERIFY(dialog->isEnabled());
    QVERIFY(!dialog->isLoading());
    QVERIFY(del->isVisible());
    NuvTest::saveScreenshot(m_frame, QStringLiteral("lessondetail-after-failed-delete"));
}

// Zero means that there is no id. Each row leaves out one id and keeps the other, so each check is
// tested by itself.
void TestLessonDetailActions::deleteWithoutIdsSendsNothing_data()
{
    QTest::addColumn<quint64>("courseId");
    QTest::addColumn<quint64>("lessonId");
    QTest::newRow("no course id") << quint64(0) << kLessonId;
    QTest::newRow("no lesson id") << kCourseId << quint64(0);
}

void TestLessonDetailActions::deleteWithoutIdsSendsNothing()
{
    QFETCH(quint64, courseId);
    QFETCH(quint64, lessonId);
    // The lesson is built by hand and never added to the engine, which lets it carry a zero id.
    auto lesson = SnapshotLessonPtr::create();
    lesson->schoolId = kSchoolId;
    lesson->courseId = courseId;
    lesson->lessonId = lessonId;
    LessonDetailDialog *dialog = open(lesson);
    QTRY_VERIFY(dialog->isEnabled());
    // Called directly, without the button and its confirmation: the refusal has to come from
    // delLesson() itself, before anything is sent and without leaving the dialog disabled.
    QVERIFY(!dialog->delLesson());
    QVERIFY(dialog->isEnabled());
    QTest::qWait(100);
    QVERIFY(m_service.requestsFor(WebRoutes::webApiPath(), kDelAction).isEmpty());
}

// The entry is the object name of the widget to click, and it also picks the one signal that is
// expected.
void TestLessonDetailActions::entriesHandTheLessonOn_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("fromType");
    QTest::newRow("playback") << "playBack" << 8;
    QTest::newRow("study report") << "studyReport" << 16;
    QTest::newRow("evaluation") << "kehouPingJia" << 4;
    QTest::newRow("courseware and blackboard") << "kejianBanShu" << 9;
}

void TestLessonDetailActions::entriesHandTheLessonOn()
{
    QFETCH(QString, entry);
    QFETCH(int, fromType);
    ImSignalObject *bus = ImSignalObject::instance();
    // A spy records only what is emitted after it was made, so all of them are set up before the
    // click.
    QSignalSpy playback(bus, &ImSignalObject::signalPlaybackClicked);
    QSignalSpy report(bus, &ImSignalObject::signalStudyReportClicked);
    QSignalSpy evaluate(bus, &ImSignalObject::signalEvaluateClicked);
    QSignalSpy courseware(bus, &ImSignalObject::signalKeJianBanShuClicked);
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.record = true;
    // One lesson that shows all of the entries: ended, recorded, with a study report and with
    // attribute bit 47. The cast is needed because 1 << 47 does not fit a 32-bit int.
    const SnapshotLessonPtr lesson = m_fixture.lesson(kCourseId, kLessonId)
                                         .role(LessonRoleTeacher)
                                         .state(3)
                                         .startsAt(kNow - 7200)
                                         .studyReport(true)
                                         .attribute(quint64(1) << 47)
                                         .vod(vod)
                                         .add();
    LessonDetailDialog *dialog = open(lesson, fromType);
    const QPointer<LessonDetailDialog> guard(dialog);
    QTRY_VERIFY(dialog->isEnabled());
    auto *item = dialog->findChild<QWidget *>(entry);
    QVERIFY(item);
    QTRY_VERIFY(item->isVisible());
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());

    // The spies and the names below share one index, so their order has to match.
    QSignalSpy *const spies[] = {&playback, &report, &evaluate, &courseware};
    const QStringList names{"playBack", "studyReport", "kehouPingJia", "kejianBanShu"};
    for (int i = 0; i < names.size(); ++i) {
        QSignalSpy &spy = *spies[i];
        // The other signals have to stay silent, which catches an entry wired to the wrong one.
        QCOMPARE(spy.size(), names.at(i) == entry ? 1 : 0);
        if (spy.isEmpty())
            continue;
        // Shared pointers compare by address: the receiver has to get the very lesson the dialog
        // was opened with, not a copy.
        QCOMPARE(spy.first().at(0).value<SnapshotLessonPtr>(), lesson);
        // The lowest bit is added to the origin on the way out: 8 becomes 9 and 16 becomes 17,
        // while 9 already has it and stays 9.
        QCOMPARE(spy.first().at(1).toInt(), fromType | 1);
        if (spy.first().size() > 2)
            QVERIFY(spy.first().at(2).value<QSharedPointer<OpaqueCommonPod>>().isNull());
    }
    QTRY_VERIFY(guard.isNull());
}

void TestLessonDetailActions::courseWareTipKeepsTheDialogOpen()
{
    QSignalSpy courseware(ImSignalObject::instance(), &ImSignalObject::signalKeJianBanShuClicked);
    // A student who has left the class group of a course that tells them so.
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId);
    course.detail().flags = CourseInfo::FlagLostAccessTip;
    course.add();
    const ClusterInfoPtr cluster = m_fixture.cluster(kCourseId)
                                       .member(kMe, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone,
                                               ClusterMemberInfo::LessonIdentityStudent)
                                       .add();
    // The member stays in the group's list and is only marked as no longer valid, so a lookup
    // still finds the user.
    cluster->getMember(kMe)->setValid(false);
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .state(3)
                                          .startsAt(kNow - 7200)
                                          .attribute(quint64(1) << 47)
                                          .add());
    const QPointer<LessonDetailDialog> guard(dialog);
    QTRY_VERIFY(dialog->isEnabled());
    auto *item = dialog->findChild<QWidget *>(QStringLiteral("kejianBanShu"));
    QVERIFY(item);
    QTRY_VERIFY(item->isVisible());
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    QVERIFY(courseware.isEmpty());
    QStringList tips;
    // Goes through all widgets rather than the top-level ones, so the tip is found whatever its
    // parent. The comparison below also requires that there is exactly one.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *tip = qobject_cast<SimpleMessagePopup *>(widget))
            tips << tip->text();
    }
    QCOMPARE(tips, QStringList(qtTrId("ID_BanJiJieSanOrNiYiLiKaiCanNotViewContent")));
    QTest::qWait(20);
    QVERIFY(guard);
    QVERIFY(m_frame->isVisible());
}

void TestLessonDetailActions::editRuleWhateverTheReplyOrder_data()
{
    QTest::addColumn<QStringList>("order");
    const QStringList answers{"course", "lesson", "authorisation"};
    QStringList order = answers;
    // next_permutation() stops after the last order in sorted sequence, so starting from the
    // sorted list is what yields all 6 orders of the 3 answers.
    std::sort(order.begin(), order.end());
    do {
        QTest::newRow(qPrintable(order.join(QStringLiteral(", ")))) << order;
    } while (std::next_permutation(order.begin(), order.end()));
}

// Releases the course, the lesson and the authorisation in the row's order and expects the same
// final button each time, so that a late answer cannot overwrite the decision with one made from
// partial data.
void TestLessonDetailActions::editRuleWhateverTheReplyOrder()
{
    QFETCH(QStringList, order);
    // An ended, recorded lesson of a course the user owns, with a valid school service: the rule
    // of the school replies gives Edit, whichever answer comes last.
    const bool authorisationFirst = order.first() == QLatin1String("authorisation");
    // When the authorisation is not first, its 600 ms delay leaves room for the answers ahead of
    // it, which need about 20 ms each. When it is first, it comes at once while the other two are
    // held.
    m_service.setRoute(WebRoutes::webApiPath(), kAuthAction, authReply(3, 1).delayed(authorisationFirst ? 0 : 600));
    // The hold has to be in place before the dialog opens, or the fetches it starts could finish
    // in an order of their own.
    courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchCourseInfo | CourseEngine::EnFetchLessonInfo);
    addOwnCourse(false);
    LessonVod vod;
    vod.record = true;
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .role(LessonRoleTeacher)
                                          .state(3)
                                          .startsAt(kNow - 7200)
                                          .vod(vod)
                                          .add(CourseEngine::EnSourceRemote));
    for (const QString &answer : order) {
        if (answer == QLatin1String("authorisation")) {
            // The end of loading marks the arrival of the authorisation. This holds even when the
            // course and the lesson are still held back, so loading does not wait for them.
            QTRY_VERIFY(!dialog->isLoading());
            continue;
        }
        // The authorisation has not come yet when its turn is later.
        if (!authorisationFirst && order.indexOf(QStringLiteral("authorisation")) > order.indexOf(answer))
            QVERIFY(dialog->isLoading());
        // Lets through one kind of fetch and leaves the other held until its own turn.
        courses()->fetchGate()->release(answer == QLatin1String("course") ? CourseEngine::EnFetchCourseInfo
                                                                            : CourseEngine::EnFetchLessonInfo);
        QTest::qWait(20);
    }
    QTest::qWait(50);
    // The check comes only after the last answer, as the button may show another mode while
    // answers are outstanding.
    QCOMPARE(dialog->okButtonMode(), int(LessonDetailDialog::EnOkModeEdit));
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->text(), qtTrId("ID_Edit"));
}

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// below; without it the program would not link.
NUV_TEST_MAIN(TestLessonDetailActions)
#include "tst_lessondetailactions.moc"
