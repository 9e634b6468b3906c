/*
 * Runs the lesson form's model inside its real view, against a local web service that records
 * requests, a course engine whose fetches can be held back, and a responder that answers message
 * boxes. A typical test puts a lesson in the engine, opens the add or edit form, changes it
 * through the model's setters, submits, and then compares the posted JSON, the dialogs, the
 * tracking events and the closing signal. The engine, the tracker and the load timeout are shared
 * by the whole process, so init() and cleanup() set them again around each test. Routes, school
 * settings and held fetches have to be in place before the step that uses them, which is usually
 * opening the form.
 */
#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "Model/LMSCreateKeJieModel/lmscreatekejiereplies.h"
#include "createclass/createclassfixture.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lessonformwindows.h"
#include "lessonformsetup.h"
#include "lmscreatekejieview/lmscreatekejieviewnew.h"

#include "NuvUtils/nuvtrack.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/togglebutton.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/nuvtest.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace CreateClassTest;
using NuvEngine::CourseEngine;
using NuvEngine::FetchGate;

namespace {

// 2^62 + 1 has more significant bits than a double can hold: as a JSON number it would round to
// 2^62. An id that loses its last digit on the way therefore fails the comparisons. It still fits
// a signed 64-bit integer.
constexpr quint64 kLesson = (1ULL << 62) + 1;
constexpr quint64 kSecondTeacher = kCandidate;
const char kAddAction[] = "addCourseClass";
const char kEditAction[] = "editCourseClass";

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// The record travels as JSON text inside one form field. If the field is missing or does not
// parse, the result is an empty object, so later lookups give undefined values and the comparisons
// fail instead of crashing.
QJsonObject classJsonOf(const WebRequestRecord &request)
{
    return QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
}

// The envelope's own errno of 1 means the call was accepted. Each element of data carries a second
// errno for its lesson, so a reply can be accepted as a whole and still refuse the lesson.
WebReply addReply(const QJsonArray &data)
{
    return WebReply::json(QJsonObject{{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}}, {"data", data}});
}

// The id is sent as text, not as a number, so that all digits of kLesson survive the JSON.
WebReply addedLesson(quint64 classId)
{
    return addReply(QJsonArray{QJsonObject{{"errno", 1}, {"error", ""}, {"clientClassId", QString::number(classId)}}});
}

// A lesson's form as its factory builds it: the view with the model inside.
struct OpenedForm
{
    // Owns the whole form: destroying it deletes whatever is still parented to it. The two
    // QPointers only watch, and turn null when a form deletes itself after saving or a failed
    // load, which tests use as proof that it closed.
    std::unique_ptr<QWidget> window;
    QPointer<LMSCreateKeJieViewNew> view;
    QPointer<LMSCreateKeJieModel> model;
};

} // namespace

// The lesson form's service model: loading the lesson, the publish button, the record it posts
// and what follows the reply.
class TestLessonFormModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addedLessonReader_data();
    void addedLessonReader();

    void loadingWaits_data();
    void loadingWaits();
    void loadedLesson();
    void displaySeatsLoaded_data();
    void displaySeatsLoaded();
    void loadFailureOffersRetry_data();
    void loadFailureOffersRetry();

    void publishButton_data();
    void publishButton();

    void recordAtTheWire_data();
    void recordAtTheWire();

    void twoPressesOnePost();
    void refusedAddKeepsTheForm();
    void addedLessonIsTrackedAndAnnounced_data();
    void addedLessonIsTrackedAndAnnounced();
    void acceptedWithoutIdClosesQuietly();
    void cancelledSchoolLookupUnlocksPublishing();
    void settingsWrittenBeforeTheRequest_data();
    void settingsWrittenBeforeTheRequest();
    void editWaitsWithoutBlocking();
    void recordedLessonOpensAtTheTop();
    void publishButtonSendsTheTypedLesson();

private:
    // status 0 opens the add form.
    OpenedForm open(int status, bool waitFilled = true);
    // A negative startsIn puts the start in the past, as the ended rows need. The seatDisplay
    // default of 0 is the value the form loads as a camera-hide state of 1.
    void addLesson(qint64 startsIn, const QString &name = QStringLiteral("Algebra"), qint64 seatDisplay = 0);
    QList<WebRequestRecord> posts(const char *action)
    {
        return m_fixture.service().requestsFor(WebRoutes::webApiPath(), QLatin1String(action));
    }

    // Started once for the whole run and reset before each test.
    Fixture m_fixture;
    // Exists only between init() and cleanup(), so count() starts from zero in each test.
    std::unique_ptr<NuvModalTestResponder> m_responder;
};

void TestLessonFormModel::initTestCase()
{
    // When initTestCase() fails, Qt Test runs none of the test functions, so they need not check
    // that the fixture started.
    QVERIFY(m_fixture.start());
}

void TestLessonFormModel::init()
{
    m_fixture.reset();
    WebRoutes::registerWebApiRoutes(m_fixture.service());
    // The default answer accepts the add and returns kLesson. Tests that need a refusal or an
    // empty reply set their own route for the same action before they submit.
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kAddAction, addedLesson(kLesson));
    // The timeout is static, so a value left by one test would reach the next. Five seconds is
    // long enough that only the test which shortens it to 300 ms runs into it.
    CreateClassServiceModel::setLoadTimeoutMs(5000);
    // The tracker is a singleton: events left from an earlier test would break the checks for
    // exactly two events or for none.
    NuvTrack::instance()->clear();
    m_responder = std::make_unique<NuvModalTestResponder>();
    m_responder->setDefaultAnswer(NuvMessageBox::Ok);
}

// Qt Test calls this after a failed check too, so a test that returns early while fetches are held
// does not leave the shared engine's gate closed for the next one.
void TestLessonFormModel::cleanup()
{
    courses()->fetchGate()->setHeld(false);
    m_responder.reset();
    CreateClassServiceModel::setLoadTimeoutMs(0);
}

void TestLessonFormModel::addLesson(qint64 startsIn, const QString &name, qint64 seatDisplay)
{
    // Two teachers, one assistant and one student let loadedLesson() check that the roles are
    // sorted apart: the teacher list must hold both teachers and the assistant list just
    // kAssistant.
    LessonFormSetup::addEditedLesson(kSchool, kCourse, kLesson, startsIn, name, seatDisplay,
                                     {{kMe, NuvEngine::LessonRoleTeacher},
                                      {kSecondTeacher, NuvEngine::LessonRoleTeacher},
                                      {kAssistant, NuvEngine::LessonRoleAssistant},
                                      {kStudentA, NuvEngine::LessonRoleStudent}});
}

// Builds the form in a fresh parent window and finds the model among the view's children. With
// waitFilled it runs the event loop for up to five seconds until the form is filled. Tests that
// hold a fetch, or that must connect to the model before it fills, pass false and wait on their
// own terms.
OpenedForm TestLessonFormModel::open(int status, bool waitFilled)
{
    OpenedForm form;
    form.window = std::make_unique<QWidget>();
    if (status == 0) {
        form.view = createLmsAddLessonView(kSchool, kCourse, QStringLiteral("not used"), form.window.get());
    } else {
        // The edit form starts from the engine's snapshot of kLesson, so addLesson() has to run
        // before an edit form is opened.
        const NuvEngine::SnapshotLessonPtr lesson = courses()->snapshotLesson(kLesson);
        form.view = createLmsEditLessonView(lesson, status, form.window.get());
    }
    if (form.view)
        form.model = form.view->findChild<LMSCreateKeJieModel *>();
    // The model is tested again on each poll because the event loop may delete it while waiting.
    // On a timeout the pointer is cleared, which turns a form that never filled into a failure of
    // the caller's QVERIFY(form.model).
    if (waitFilled && form.model && !QTest::qWaitFor([&form] { return form.model && form.model->isViewFilled(); }, 5000))
        form.model = nullptr;
    return form;
}

// ---- Loading ------------------------------------------------------------------------------

void TestLessonFormModel::loadingWaits_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("add") << false;
    QTest::newRow("edit") << true;
}

// Holds the course and lesson fetches, then releases them in stages to see which ones the ready
// future depends on. An add must finish once the course arrives; an edit must also wait for the
// lesson's info, its vod record and its listeners.
void TestLessonFormModel::loadingWaits()
{
    QFETCH(bool, edit);
    addLesson(7200);
    FetchGate *gate = courses()->fetchGate();
    const FetchGate::Kinds lessonKinds =
        CourseEngine::EnFetchLessonInfo | CourseEngine::EnFetchLessonVod | CourseEngine::EnFetchListeners;
    // Held before the form opens; otherwise the requests could be answered before the test gets to
    // count them.
    gate->setHeld(true, lessonKinds | CourseEngine::EnFetchCourseInfo);

    const OpenedForm form = open(edit ? EnClassStatusNotStarted : 0, false);
    QVERIFY(form.model);
    const QFuture<void> ready = form.model->getDataReadyFuture();
    gate->release(CourseEngine::EnFetchCourseInfo);
    if (!edit) {
        // No lesson asked for: the school, setting, course and last choices are all it waits for.
        QCOMPARE(gate->pendingCount(lessonKinds), 0);
        QVERIFY(finishes(ready));
        return;
    }
    // One pending request for each of the three lesson kinds, so none is skipped and none is asked
    // for twice.
    QCOMPARE(gate->pendingCount(lessonKinds), 3);
    gate->release(CourseEngine::EnFetchLessonInfo | CourseEngine::EnFetchLessonVod);
    // Two of the three answers are in. The pause gives the event loop time to finish the future
    // too early, which the next check would catch. A cancelled future may report itself finished
    // as well, so cancellation is told apart from normal completion.
    QTest::qWait(50);
    QVERIFY(!ready.isFinished() || ready.isCanceled());
    gate->release(CourseEngine::EnFetchListeners);
    QVERIFY(finishes(ready));
}

void TestLessonFormModel::loadedLesson()
{
    // Playback on, but the school records nothing: no live or playback without a recording.
    m_fixture.setSchoolSetting({{"allowRecordClass", false}, {"allowRecordTeacherCamera", false}});
    addLesson(7200);
    // All three flags are on in the stored lesson, so a live state of 0 below can come only from
    // the school's settings and not from the lesson.
    NuvEngine::LessonVod vod;
    vod.playback = true;
    vod.live = true;
    vod.record = true;
    courses()->setLessonVod(kLesson, vod);

    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    LMSCreateKeJieModel *model = form.model;
    QCOMPARE(model->getName(), QStringLiteral("Algebra"));
    QCOMPARE(model->getLessonDuration(), qint64(2700));
    QCOMPARE(model->getSeatNum(), 6);
    QCOMPARE(model->getSeatNumCode(), QStringLiteral("1V6"));
    QCOMPARE(model->getOpenState(), 0);
    QCOMPARE(model->getLiveState(), 0);
    // The loaded playback value stays 1 although the school does not record: it reports what the
    // lesson was stored with, while the live state above already has the school's limits applied.
    QCOMPARE(model->getLoadedPlaybackState(), 1);
    // The order is part of the check: QList compares element by element, and kMe comes second here
    // although addLesson() names it first.
    QCOMPARE(model->getTeacherList(), (QList<quint64>{kSecondTeacher, kMe}));
    QCOMPARE(model->getTeacherUid(), kMe);
    QCOMPARE(model->getAssistants(), QList<quint64>{kAssistant});
    // Loading the lesson's own assistant must not count as a change, or an untouched edit would
    // post assistantsChanged as true.
    QVERIFY(!model->isAssistantsChanged());
}

void TestLessonFormModel::displaySeatsLoaded_data()
{
    QTest::addColumn<qint64>("seatDisplay");
    QTest::addColumn<int>("cameraHide");
    // The two scales run opposite ways: a stored 1 loads as a camera-hide state of 0, and a stored
    // 0 loads as 1.
    QTest::newRow("closed") << qint64(1) << 0;
    QTest::newRow("open") << qint64(0) << 1;
}

void TestLessonFormModel::displaySeatsLoaded()
{
    QFETCH(qint64, seatDisplay);
    QFETCH(int, cameraHide);
    addLesson(7200, QStringLiteral("Algebra"), seatDisplay);
    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    // Checked in the form when not 0.
    QCOMPARE(form.model->getCameraHide(), cameraHide);
}

void TestLessonFormModel::loadFailureOffersRetry_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled") << true;
    QTest::newRow("never answered") << false;
}

// Keeps the listeners fetch from ever being answered and ends the load either by cancelling it or
// by letting the timeout run out. Both ways must lead to a single retry message, one closing
// signal and a deleted form.
void TestLessonFormModel::loadFailureOffersRetry()
{
    QFETCH(bool, cancelled);
    addLesson(7200);
    // Each row leaves one cause to act: with 5000 ms the cancel comes long before the timeout, and
    // with 300 ms the timeout is what ends the load.
    CreateClassServiceModel::setLoadTimeoutMs(cancelled ? 5000 : 300);
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchListeners);
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the lesson did not load")));

    const OpenedForm form = open(EnClassStatusNotStarted, false);
    QVERIFY(form.model);
    QSignalSpy closed(form.model.data(), &ServiceBase::signalViewClosed);
    // Taken while the model still exists. The future shares its state with the copy, so it can be
    // asked about after the model has been deleted.
    const QFuture<void> ready = form.model->getDataReadyFuture();
    if (cancelled) {
        // The cancel must wait until the request has reached the gate; before that there would be
        // nothing to cancel.
        QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchListeners), 1);
        gate->cancel(CourseEngine::EnFetchListeners);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->count(), 1, 5000);
    QCOMPARE(m_responder->last().m_title, qtTrId("ID_Information"));
    QCOMPARE(m_responder->last().m_text, qtTrId("ID_Course_KeJie_DataFailedPleaseRetry"));
    QCOMPARE(m_responder->last().m_buttons, QList<int>{QMessageBox::Ok});
    QTRY_COMPARE(closed.count(), 1);
    // In the timeout row 400 ms is longer than the 300 ms limit, so a timer started again would
    // have fired by now and shown a second message.
    QTest::qWait(cancelled ? 50 : 400);
    QCOMPARE(m_responder->count(), 1);
    // The form went with its view; its loading never finished (cancelled with the model).
    QVERIFY(!form.model);
    QVERIFY(!ready.isFinished() || ready.isCanceled());
}

// ---- Publish button -----------------------------------------------------------------------

void TestLessonFormModel::publishButton_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lessonName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabledAfter");
    // An add checks both button states itself, first with an empty name and then with a real one,
    // and returns before the typed and enabledAfter columns are used.
    QTest::newRow("add, empty then named") << 0 << QString() << QString() << true;
    QTest::newRow("edit not started") << int(EnClassStatusNotStarted) << QStringLiteral("Algebra")
                                      << QStringLiteral("Algebra 2") << true;
    // A name made only of spaces counts as empty, so the button must go off.
    QTest::newRow("edit not started, name emptied") << int(EnClassStatusNotStarted) << QStringLiteral("Algebra")
                                                    << QStringLiteral("  ") << false;
    // Here the name stays empty and the button must still come on: for an ended lesson the
    // playback switch alone is enough to publish.
    QTest::newRow("edit ended, playback only") << int(EnClassStatusEnded) << QString() << QString() << true;
}

void TestLessonFormModel::publishButton()
{
    QFETCH(int, status);
    QFETCH(QString, lessonName);
    QFETCH(QString, typed);
    QFETCH(bool, enabledAfter);
    addLesson(status == EnClassStatusEnded ? -7200 : 7200, lessonName);
    if (status == EnClassStatusEnded)
        courses()->setLessonState(kLesson, 3);

    // Declared before the form, so it outlives the model. The connection below uses the test
    // object as its context and is cut only when the model dies, so a signal sent while the form
    // is torn down still finds the list alive.
    QList<QPair<bool, int>> emitted;
    const auto record = [&emitted](bool enabled, EnFromControl from) { emitted.append({enabled, int(from)}); };
    // Opened without waiting, so that the connection is made first and signals sent during the
    // fill are recorded too.
    OpenedForm form = open(status, false);
    QVERIFY(form.model);
    connect(form.model.data(), &CreateClassServiceModel::signalBtnEnableStatusChanged, this, record);
    QTRY_VERIFY_WITH_TIMEOUT(form.model->isViewFilled(), 5000);

    if (status == 0) {
        form.model->setName(QString());
        QVERIFY(!emitted.isEmpty());
        // Only the last signal counts: one change may send several, and the button ends up in the
        // state of the final one.
        QCOMPARE(emitted.last(), qMakePair(false, int(EnFromDefault)));
        form.model->setName(QStringLiteral("  Algebra "));
        QCOMPARE(emitted.last(), qMakePair(true, int(EnFromDefault)));
        return;
    }
    if (status == EnClassStatusEnded) {
        // The playback toggle, as the form sets it.
        form.model->setOptionByControl(EnFromWebPlayback, true);
    } else {
        form.model->setName(typed);
    }
    QVERIFY(!emitted.isEmpty());
    QCOMPARE(emitted.last(), qMakePair(enabledAfter, int(EnFromDefault)));
}

// ---- The record at the wire ---------------------------------------------------------------

void TestLessonFormModel::recordAtTheWire_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<QString>("seatCode");
    QTest::addColumn<int>("seatNum");
    QTest::addColumn<QJsonObject>("expected");

    // The same text that the test types. An add must post it trimmed and with single spaces, as
    // "Algebra two", while an edit row expects it exactly as typed.
    const QString typed = QStringLiteral("  Algebra   two ");
    const QJsonObject addBase{{"classId", "0"},
                              {"className", "Algebra two"},
                              {"teacherUid", QString::number(kMe)},
                              {"teacherAccount", QStringLiteral("tel-%1").arg(kMe)},
                              {"includeAssistants", true},
                              {"assistantsChanged", false},
                              {"seatChanged", true},
                              {"settingsChanged", true},
                              {"autoOnstageChanged", true},
                              {"displaySeatsChanged", true},
                              {"displaySeats", 1},
                              {"omoStationBroadcastChanged", true},
                              {"recordOptionsEditable", false},
                              {"reservedFlag1", false},
                              {"reservedFlag2", false}};
    // Each seat code with the values it must produce. The suffix picks the resolution: none gives
    // 0, HD 1 and FHD 2. An unknown suffix such as "(x)" falls back to the plain 1V6 values, and
    // the dual code is the one row with a secondary resolution of 2.
    const struct
    {
        const char *code;
        int seatNum;
        int resolution;
        int secondary;
    } seats[] = {{"1V6", 6, 0, 3}, {"1V6(HD)", 6, 1, 3}, {"1V6(FHD)", 6, 2, 3}, {"1V1(Dual)", 1, 2, 2},
                 {"1V6(x)", 6, 0, 3}};
    for (const auto &seat : seats) {
        QJsonObject add = addBase;
        // The posted count is one more than the seat number: 1V6 posts 7 and 1V1 posts 2.
        add.insert("seatCount", seat.seatNum + 1);
        add.insert("resolution", seat.resolution);
        add.insert("secondaryResolution", seat.secondary);
        QTest::addRow("add %s", seat.code) << 0 << qint64(0) << QString::fromLatin1(seat.code) << seat.seatNum << add;

        // The lesson was loaded as 1V6 with one standard camera.
        QJsonObject edit{{"classId", QString::number(kLesson)},
                         {"className", typed},
                         {"teacherUid", QString::number(kMe)},
                         {"includeAssistants", false},
                         {"assistantsChanged", false},
                         {"seatCount", seat.seatNum + 1},
                         {"resolution", seat.resolution},
                         {"secondaryResolution", seat.secondary},
                         {"seatChanged", seat.seatNum != 6 || seat.resolution != 0 || seat.secondary != 3},
                         {"settingsChanged", true},
                         {"displaySeats", 1},
                         {"omoStationBroadcastChanged", false},
                         {"recordOptionsEditable", false},
                         {"reservedFlag2", false}};
        // With the lesson loaded as 6 seats, resolution 0 and secondary 3, picking "1V6" again
        // expects seatChanged false. "1V6(HD)" differs in resolution (1) and "1V1(Dual)" in all
        // three values, so both expect true. "1V6(x)" falls back to the loaded values and expects
        // false.
        QTest::addRow("edit not started %s", seat.code)
            << int(EnClassStatusNotStarted) << qint64(7200) << QString::fromLatin1(seat.code) << seat.seatNum << edit;
    }
    // Only the options: name, times and seats stay out.
    const QJsonObject optionsOnly{{"classId", QString::number(kLesson)},
                                  {"className", ""},
                                  {"startTime", 0},
                                  {"endTime", 0},
                                  {"seatCount", 0},
                                  {"resolution", 0},
                                  {"secondaryResolution", 0},
                                  {"seatChanged", false},
                                  {"settingsChanged", false},
                                  {"includeAssistants", false},
                                  {"assistantsChanged", false},
                                  {"displaySeatsChanged", false},
                                  {"displaySeats", 1},
                                  {"autoOnstage", true},
                                  {"reservedFlag1", false}};
    QJsonObject locked = optionsOnly;
    locked.insert("teacherUid", QString::number(kMe));
    locked.insert("recordOptionsEditable", false);
    // A start 600 ahead is below the 1200 limit the test uses for editable seats and times. The
    // record still names the teacher, unlike the ended row, which posts "0".
    QTest::newRow("edit under the near-start lock") << int(EnClassStatusNotStarted) << qint64(600) << QString("1V6")
                                                    << 6 << locked;
    QJsonObject ended = optionsOnly;
    ended.insert("teacherUid", "0");
    // Its playback can still be switched (it was recorded), and the name was typed.
    ended.insert("recordOptionsEditable", true);
    QTest::newRow("edit ended") << int(EnClassStatusEnded) << qint64(-7200) << QString("1V6") << 6 << ended;
}

// Types a name, picks the row's seats where they may still change, submits, and compares the
// single posted record with the expected keys. The saved form must also close.
void TestLessonFormModel::recordAtTheWire()
{
    QFETCH(int, status);
    QFETCH(qint64, startsIn);
    QFETCH(QString, seatCode);
    QFETCH(int, seatNum);
    QFETCH(QJsonObject, expected);
    addLesson(startsIn);
    if (status == EnClassStatusEnded)
        courses()->setLessonState(kLesson, 3);
    const OpenedForm form = open(status);
    QVERIFY(form.model);
    LMSCreateKeJieModel *model = form.model;
    model->setName(QStringLiteral("  Algebra   two "));
    // Seats are set only where they can be posted: for an add, and for a lesson that has not
    // started and is more than 1200 away. The 7200 rows pass; the 600 row and the ended row leave
    // the seats alone.
    if (status == 0 || (status != EnClassStatusEnded && startsIn > 1200)) {
        model->setSeatNumFromRawTxt(seatCode, true);
        model->setSeatNum(seatNum);
    }
    QSignalSpy closed(model, &ServiceBase::signalViewClosed);
    // A saved form goes with its view: what is compared afterwards is read now.
    const qint64 duration = model->getLessonDuration();
    const QFuture<void> published = model->submit();
    QVERIFY(finishes(published));
    const QList<WebRequestRecord> sent = posts(status == 0 ? kAddAction : kEditAction);
    QCOMPARE(sent.size(), 1);
    const QJsonObject json = classJsonOf(sent.first());
    // A key absent from the record reads as undefined and equals none of the expected values, so a
    // missing key fails as well. The message prints the key with the whole record.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY2(json.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2").arg(it.key(), QString::fromUtf8(QJsonDocument(json).toJson()))));
    // The locked and ended rows are left out because they post 0 for both times; their difference
    // would be 0, not the duration.
    if (status == 0 || startsIn > 1200) {
        QCOMPARE(json.value("endTime").toVariant().toLongLong() - json.value("startTime").toVariant().toLongLong(),
                 duration);
    }
    QCOMPARE(closed.count(), 1);
    // The edit view closes itself; an add closes the window that holds it.
    if (status != 0)
        QTRY_VERIFY(!form.model);
}

// ---- Publish outcomes ---------------------------------------------------------------------

void TestLessonFormModel::twoPressesOnePost()
{
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    const QFuture<void> first = form.model->submit();
    const QFuture<void> second = form.model->submit();
    QVERIFY(finishes(first));
    QVERIFY(finishes(second));
    // Leaves time for a late second request to arrive before the requests are counted.
    QTest::qWait(50);
    QCOMPARE(posts(kAddAction).size(), 1);
}

// After a refusal the form must stay open with one message and no tracking events, and publishing
// must be unlocked again: the second submit has to bring the number of posts to two.
void TestLessonFormModel::refusedAddKeepsTheForm()
{
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kAddAction, WebReply::error(2, QStringLiteral("full")));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    QSignalSpy closed(form.model.data(), &ServiceBase::signalViewClosed);
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(m_responder->count(), 1);
    // The expected text is built from error number 2 without the service's text, so the "full" in
    // the reply must make no difference.
    QCOMPARE(m_responder->last().m_text, WebProxyError::convertAddCourseClassError(0, 2, QString()));
    QCOMPARE(closed.count(), 0);
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    QTest::qWait(20);
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(posts(kAddAction).size(), 2);
}

// The lesson is announced in the rows where something is recorded, playback is on and the school
// allows web replay. The last row differs from the first only in the school's setting, which alone
// must stop the announcement.
void TestLessonFormModel::addedLessonIsTrackedAndAnnounced_data()
{
    QTest::addColumn<bool>("scene");
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<bool>("webLiveReplay");
    QTest::addColumn<QVariant>("recordType");
    QTest::addColumn<bool>("announced");
    QTest::newRow("scene") << true << false << true << true << QVariant(QStringLiteral("录制现场")) << true;
    QTest::newRow("window") << false << true << true << true << QVariant(QStringLiteral("录制窗口")) << true;
    QTest::newRow("both") << true << true << true << true << QVariant(QStringLiteral("录制现场、录制窗口")) << true;
    // An invalid QVariant stands for a record_type parameter that must be absent, not empty.
    QTest::newRow("none") << false << false << false << true << QVariant() << false;
    QTest::newRow("school without web replay") << true << false << true << false
                                               << QVariant(QStringLiteral("录制现场")) << false;
}

void TestLessonFormModel::addedLessonIsTrackedAndAnnounced()
{
    QFETCH(bool, scene);
    QFETCH(bool, window);
    QFETCH(bool, playback);
    QFETCH(bool, webLiveReplay);
    QFETCH(QVariant, recordType);
    QFETCH(bool, announced);
    m_fixture.setSchoolSetting({{"allowWebLiveReplay", webLiveReplay}});
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    LMSCreateKeJieModel *model = form.model;
    model->setName(QStringLiteral(" Algebra  one "));
    // 2730 seconds are 45.5 minutes. The tracking event below reports whole minutes rounded down,
    // 45, while the announced lesson keeps the exact 2730.
    model->setLessonDuration(2730);
    // The toggles, as the form sets them.
    model->setOptionByControl(EnFromRecordScene, scene);
    model->setOptionByControl(EnFromRecordClassroom, window);
    model->setOptionByControl(EnFromWebPlayback, playback);
    model->setOptionByControl(EnFromWebLive, false);
    model->setOptionByControl(EnFromDisplaySeats, false);

    QList<NuvEngine::LessonInfo> lessons;
    // The engine outlives the test, so the connection is tied to this local object. It is declared
    // after the list and therefore destroyed first, which cuts the connection before the list
    // goes.
    QObject listener;
    connect(courses(), &CourseEngine::signalCreateClassAndKejieOk, &listener,
            [&lessons](quint64, quint64, const NuvEngine::LessonInfo &lesson) { lessons.append(lesson); });
    QSignalSpy closed(model, &ServiceBase::signalViewClosed);
    QVERIFY(finishes(model->submit()));
    QCOMPARE(closed.count(), 1);

    // Exactly two events in this order, the tool click and then the successful creation. Both are
    // tracked once the service has answered, since they carry the lesson id from its reply.
    const QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).event, QStringLiteral("ClickToolsOnTheChatPage"));
    QCOMPARE(events.at(0).params,
             (QMap<QString, QVariant>{{"class_name", "Algebra one"},
                                      {"school_id", QString::number(kSchool)},
                                      {"class_id", QString::number(kLesson)},
                                      {"tool_name", QStringLiteral("添加课节")}}));
    QCOMPARE(events.at(1).event, QStringLiteral("CreateClassroomSuccess"));
    const QMap<QString, QVariant> params = events.at(1).params;
    QCOMPARE(params.value("lesson_id"), QVariant(QString::number(kLesson)));
    QCOMPARE(params.value("course_id"), QVariant(QString::number(kCourse)));
    QCOMPARE(params.value("lesson_name"), QVariant(QStringLiteral("Algebra one")));
    QCOMPARE(params.value("lesson_type"), QVariant(QStringLiteral("标准课节")));
    QCOMPARE(params.value("set_duration"), QVariant::fromValue<quint64>(45));
    // The model can still be read after the save: an add closes the window around the form, and
    // that window belongs to the form object of this test.
    QCOMPARE(params.value("seat_num_str"), QVariant(model->getSeatNumCode()));
    QCOMPARE(params.value("is_playback"), QVariant(playback));
    QCOMPARE(params.value("is_live"), QVariant(false));
    QCOMPARE(params.value("record_type"), recordType);
    // value() returns an invalid QVariant both for a missing key and for a stored invalid one, so
    // the key's presence is checked separately.
    QCOMPARE(params.contains("record_type"), recordType.isValid());

    QCOMPARE(lessons.size(), announced ? 1 : 0);
    if (announced) {
        QCOMPARE(lessons.first().lessonId, kLesson);
        QCOMPARE(lessons.first().name, QStringLiteral("Algebra one"));
        QCOMPARE(lessons.first().length, qint64(2730));
        QCOMPARE(lessons.first().teacherUid, kMe);
        // Hidden seats: the engine reads the lesson as closed.
        QCOMPARE(courses()->displaySeats(lessons.first()), 1);
    }
}

// The service accepts the add but returns no lesson. The form closes as after a success, but
// without an id there is nothing to track or announce, and no message is shown.
void TestLessonFormModel::acceptedWithoutIdClosesQuietly()
{
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kAddAction, addReply(QJsonArray()));
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("rarudOrfo array is empty")));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    // Recording and playback are on, as in the announced rows of the test above, so the missing
    // announcement is due to the missing id and not to the options.
    form.model->setOptionByControl(EnFromRecordClassroom, true);
    form.model->setOptionByControl(EnFromWebPlayback, true);
    int announced = 0;
    QObject listener;
    connect(courses(), &CourseEngine::signalCreateClassAndKejieOk, &listener, [&announced] { ++announced; });
    QSignalSpy closed(form.model.data(), &ServiceBase::signalViewClosed);
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(closed.count(), 1);
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    QCOMPARE(announced, 0);
    QCOMPARE(m_responder->count(), 0);
}

void TestLessonFormModel::cancelledSchoolLookupUnlocksPublishing()
{
    // A school the engine does not hold: every lookup goes through the gate.
    courses()->clear();
    NuvTest::EngineFixture(kSchool).course(kCourse).name(QStringLiteral("Maths")).add();
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    FetchGate *gate = courses()->fetchGate();
    // Held only after the form has filled, so the lookup caught here is the one made by the submit
    // and not one from loading.
    gate->setHeld(true, CourseEngine::EnFetchSchoolInfo);
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("school lookup was cancelled")));
    const QFuture<void> published = form.model->submit();
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchSchoolInfo), 1);
    gate->cancel(CourseEngine::EnFetchSchoolInfo);
    QVERIFY(finishes(published));
    QCOMPARE(m_responder->count(), 1);
    // A cancelled lookup is shown as a network failure: the error goes in the first argument, and
    // the service's error number is 0 because no add was sent.
    QCOMPARE(m_responder->last().m_text,
             WebProxyError::convertAddCourseClassError(QNetworkReply::UnknownNetworkError, 0, QString()));
    QCOMPARE(posts(kAddAction).size(), 0);

    // With the gate open the same form must publish. If the failed attempt had left publishing
    // locked, the count below would stay at 0.
    gate->setHeld(false, CourseEngine::EnFetchSchoolInfo);
    QTest::qWait(20);
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(posts(kAddAction).size(), 1);
}

void TestLessonFormModel::settingsWrittenBeforeTheRequest_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("added") << false;
    QTest::newRow("refused") << true;
}

// The choices have to be stored before the add is posted, whatever the answer is, so the refused
// row expects the same stored values as the accepted one.
void TestLessonFormModel::settingsWrittenBeforeTheRequest()
{
    QFETCH(bool, refused);
    if (refused)
        m_fixture.service().setRoute(WebRoutes::webApiPath(), kAddAction, WebReply::error(2, QStringLiteral("no")));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    LMSCreateKeJieModel *model = form.model;
    model->setOptionByControl(EnFromDisplaySeats, false);
    model->setOptionByControl(EnFromAutoOnstage, false);
    model->setOptionByControl(EnFromAllowReportViewing, true);
    model->setOptionByControl(EnFromOmoStationBroadcast, true);
    model->setLessonDuration(3300);
    // Read at the wire, before the reply is handled.
    QMap<QString, QVariant> atRequest;
    QObject listener;
    // Reads the stored settings at the moment the service receives a request, which shows they
    // were written beforehand and not while handling the reply.
    connect(&m_fixture.service(), &LocalWebService::requestReceived, &listener, [&atRequest](const WebRequestRecord &) {
        for (const char *key : {"displaySeats", "studentsAutoStage", "allowStudentsViewReports", "omoStationBroadcast",
                                "lessonLength2Version"})
            atRequest.insert(QLatin1String(key), storedSetting(QLatin1String(key)));
    });
    QVERIFY(finishes(model->submit()));
    // As texts: a setting not written reads as empty, not as 0.
    QCOMPARE(atRequest.value("displaySeats").toString(), QStringLiteral("0"));
    QCOMPARE(atRequest.value("studentsAutoStage").toString(), QStringLiteral("0"));
    QCOMPARE(atRequest.value("allowStudentsViewReports").toString(), QStringLiteral("1"));
    QCOMPARE(atRequest.value("omoStationBroadcast").toString(), QStringLiteral("1"));
    // The stored text must name both the user and the length, so a length saved without its user
    // fails too.
    const QString lengths = atRequest.value("lessonLength2Version").toString();
    QVERIFY2(lengths.contains(QString::number(kMe)) && lengths.contains(QStringLiteral("3300")), qPrintable(lengths));
}

// Submitting an edit whose lesson must be fetched again has to return at once, keep the event loop
// running, and post only after the fetch has been answered.
void TestLessonFormModel::editWaitsWithoutBlocking()
{
    addLesson(7200);
    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    form.model->setName(QStringLiteral("Algebra 2"));
    // The engine forgets the lesson's record: the publish asks the service again.
    courses()->removeLesson(kLesson);
    addLesson(7200);
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchLessonInfo);
    bool fired = false;
    // Fires only if the event loop keeps turning while the fetch is held; a submit that blocked
    // the thread would leave it waiting.
    QTimer::singleShot(20, this, [&fired] { fired = true; });
    const QFuture<void> published = form.model->submit();
    QTRY_VERIFY(fired);
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchLessonInfo), 1);
    // Gives a post sent too early the time to show up before the check that there is none.
    QTest::qWait(50);
    QCOMPARE(posts(kEditAction).size(), 0);
    gate->release(CourseEngine::EnFetchLessonInfo);
    QVERIFY(finishes(published));
    QCOMPARE(posts(kEditAction).size(), 1);
}

void TestLessonFormModel::addedLessonReader_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<quint64>("classId");
    QTest::addColumn<bool>("withoutElement");
    // 9007199254740993 is 2^53 + 1. Read through a double it would become 9007199254740992, so the
    // id has to be read from its text.
    QTest::newRow("added, id past 2^53")
        << QByteArray(R"({"error_info":{"errno":1,"error":""},"data":[{"errno":1,"error":"","clientClassId":"9007199254740993"}]})")
        << 1 << QString() << quint64(9007199254740993ULL) << false;
    // The envelope says 1 but the element says 3020: the element's number and text are the ones to
    // report.
    QTest::newRow("element refused")
        << QByteArray(R"({"error_info":{"errno":1,"error":""},"data":[{"errno":3020,"error":"Clash","clientClassId":"0"}]})")
        << 3020 << QStringLiteral("Clash") << quint64(0) << false;
    QTest::newRow("reply refused") << QByteArray(R"({"error_info":{"errno":40301,"error":"No right"},"data":[]})")
                                   << 40301 << QStringLiteral("No right") << quint64(0) << false;
    QTest::newRow("accepted, no element") << QByteArray(R"({"error_info":{"errno":1,"error":""},"data":[]})") << 1
                                          << QString() << quint64(0) << true;
    // An add expects exactly one element. With two, the result counts as having none, and the id 5
    // of the first is not used.
    QTest::newRow("accepted, two elements")
        << QByteArray(R"({"error_info":{"errno":1},"data":[{"errno":1,"clientClassId":"5"},{"errno":1}]})") << 1
        << QString() << quint64(0) << true;
    // A boolean converted loosely to a number would give lesson id 1; the reader must give 0
    // instead.
    QTest::newRow("id true is no id")
        << QByteArray(R"({"error_info":{"errno":1},"data":[{"errno":1,"clientClassId":true}]})") << 1 << QString()
        << quint64(0) << false;
    // An empty object gives error number 0, which keeps it apart from the accepted reply without
    // an element: that one gives 1 and sets withoutElement.
    QTest::newRow("no reply") << QByteArray("{}") << 0 << QString() << quint64(0) << false;
}

void TestLessonFormModel::addedLessonReader()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, errorNo);
    QFETCH(QString, errorText);
    QFETCH(quint64, classId);
    QFETCH(bool, withoutElement);
    // The reader works on the parsed reply alone, so these rows need neither a form nor a request.
    const AddedLessonReply added = LMSCreateKeJieReplies::readAddedLesson(QJsonDocument::fromJson(reply).object());
    QCOMPARE(added.errorNo, errorNo);
    QCOMPARE(added.errorText, errorText);
    QCOMPARE(added.classId, classId);
    QCOMPARE(added.withoutElement, withoutElement);
}

// The two tests defined further down run as well: Qt Test finds tests through the slots declared
// in the class, not through the place of their bodies.
NUV_TEST_MAIN(TestLessonFormModel)
// The loaded recording turns the record switch on while the form fills: the page stays at its
// top (the lesson's name), it does not scroll to the recording rows as a user's switch does.
void TestLessonFormModel::recordedLessonOpensAtTheTop()
{
    addLesson(7200);
    const QPointer<NuvCustomNormalWindow> window
        = ClassCreateUtils::composeCustomNormalWindow(nullptr, QStringLiteral("Edit lesson"));
    // A fixed height keeps the form taller than its visible part, so that there is something to
    // scroll.
    window->setFixedSize(578, 720);
    const QPointer<LMSCreateKeJieViewNew> view
        = createLmsEditLessonView(courses()->snapshotLesson(kLesson), EnClassStatusNotStarted, window);
    showLessonFormWindow(window, view);
    QTRY_VERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *model = view->findChild<LMSCreateKeJieModel *>();
    QTRY_VERIFY(model->isViewFilled());
    auto *recordClass = view->findChild<ToggleButton *>(QStringLiteral("recGroupRecClassToggleBtn"));
    QVERIFY(recordClass && recordClass->isToggledOn());
    auto *page = view->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    // Without a scroll range the position would be 0 whatever the form did, and the final check
    // would prove nothing.
    QVERIFY(page && page->verticalScrollBar()->maximum() > 0);
    // Lets a scroll that was queued during the fill take place before the position is read.
    QCoreApplication::processEvents();
    QCOMPARE(page->verticalScrollBar()->value(), 0);
    // The window was composed without a parent, so the test deletes it itself.
    delete window.data();
}

// The whole add window, as a user drives it: a typed name and a press on the bar's publish
// button reach the service as one add with that name, and the window goes.
void TestLessonFormModel::publishButtonSendsTheTypedLesson()
{
    showAddLessonWindow(kSchool, kCourse, QString());
    const QPointer<NuvCustomNormalWindow> window = currentAddLessonWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *model = window->findChild<LMSCreateKeJieModel *>();
    QTRY_VERIFY(model->isViewFilled());
    auto *name = window->findChild<NuvCustomLineEditWithTip *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    // Selecting first makes the typed text replace a name already in the field instead of adding
    // to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Vectors"));
    auto *publish = window->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QVERIFY(publish);
    // A click on a disabled button does nothing, so the test waits until the typed name has
    // enabled it.
    QTRY_VERIFY(publish->isEnabled());
    QTest::mouseClick(publish, Qt::LeftButton);
    QTRY_COMPARE(posts(kAddAction).size(), 1);
    QCOMPARE(classJsonOf(posts(kAddAction).first()).value("className").toString(), QStringLiteral("Vectors"));
    // The test never closes the window; the pointer turns null only if the accepted add has the
    // window deleted.
    QTRY_VERIFY(!window);
}

#include "tst_lessonformmodel.moc"
