/*
 * Opens the student's rating panel inside its SummaryAfterClassStudent frame, with a local web
 * service answering, and checks what the panel shows, what it sends and when the frame goes away.
 * A test sets up the lesson and the service's answer first, then calls open(), acts with mouse and
 * keys, and reads the widgets and the recorded requests. That order matters because the frame asks
 * for the saved rating by itself on opening. The engines are singletons and the service is shared
 * by the tests, so init() resets both before each row and cleanup() removes the frame after it.
 */
#include "LessonEval/coursecommenteditorforsingle.h"
#include "LessonEval/courseevalsingle.h"
#include "LessonEval/courseevalsinglerequests.h"
#include "LessonEval/coursescoreeditor.h"
#include "LessonEval/summaryafterclassstudent.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvWidgets/balloontipinroom.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/fixtures/rawreply.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 0x7100000000000041ULL; // beyond 2^53: ids must stay exact
constexpr quint64 Course = 0x7200000000000410ULL;
constexpr quint64 Lesson = 0x7300000000004100ULL;
// Teacher, Student and OtherStudent differ in the last digit alone. Doubles of this size are 1024
// apart, so an id passed through one would turn all three into 0x7000000000400000, the same user.
constexpr quint64 Teacher = 0x7000000000400001ULL;
constexpr quint64 Student = 0x7000000000400002ULL;
constexpr quint64 OtherStudent = 0x7000000000400003ULL;
constexpr quint64 Students = 12;
// Upper bound in milliseconds for waits on a reply. A wait ends as soon as its condition holds, so
// a passing run does not take this long.
constexpr int WireMs = 10000;

const NuvTest::EngineFixture fixture(School);
const QString Api = QStringLiteral("/api/velunar.api.php");
const QString GetAction = QStringLiteral("getTeacherComment");
const QString UpdateAction = QStringLiteral("updateTeacherComment");

// Builds the data object of a saved rating. An Undefined star value leaves out its key, while any
// other JSON type goes in as it is, which lets a row send 4 as a number.
QJsonObject rating(const QJsonValue &stars, const QString &comment)
{
    QJsonObject object;
    if (!stars.isUndefined())
        object.insert(QStringLiteral("starNum"), stars);
    // Tests for null, not for empty: QString() leaves the key out, while QString("") sends it with
    // no text. So rating("3", QString("")) gives {"starNum":"3","comment":""}.
    if (!comment.isNull())
        object.insert(QStringLiteral("comment"), comment);
    return object;
}

// What the panel shows of its rating, in the order of the state table's columns.
struct PanelState
{
    QString okText;
    bool okEnabled = false;
    // From isVisible(), so it is also false when a parent of the button is hidden.
    bool redoVisible = false;
    bool redoEnabled = false;
    bool starsEnabled = false;
    bool commentEditable = false;
    // The number of checked star buttons. A rating of 4 shows as four checked buttons, so the
    // count equals the rating.
    int stars = 0;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row with init() and cleanup()
// around it.
class TestEvaluationSingle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ratingStates_data();
    void ratingStates();
    void savedStarsAtTheWire_data();
    void savedStarsAtTheWire();
    void failedFetchWarns();
    void ratingReader_data();
    void ratingReader();
    void ratingIsNotLogged();

    void updateAtTheWire_data();
    void updateAtTheWire();
    void okWithNothingSendsNothing();
    void oneSubmitAtATime();
    void savedRatingClosesWithoutRequest();
    void serviceKeepsOnlyTheSignedInUsersRating();

    void header_data();
    void header();
    void kickoutClosesTheFrame();
    void toastIsPlainAndGoes();

private:
    // The frame as the course main page opens it; with waitForFetch, once the saved rating has
    // been answered (the OK button is renamed then).
    SummaryAfterClassStudent *open(CourseEvalSingle::ShowType showType = CourseEvalSingle::ShowTypeNormal,
                                   bool waitForFetch = true);
    // Call it before open(). The default source has the detail record in the engine at once, while
    // the remote source lets it come later.
    void addLesson(quint8 state, CourseEngine::EnSource detailSource = CourseEngine::EnSourceHeld,
                   const QString &name = QStringLiteral("Pendulums"));
    // Finds a widget by object name and by type together, so a right name with the wrong T gives
    // null. It also gives null once the frame is gone; callers that use the result directly need
    // an open frame.
    template <typename T = QPushButton>
    T *child(const char *name) const
    {
        return m_frame ? m_frame->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    CourseScoreEditor *scoreEditor() const { return child<CourseScoreEditor>("scoreWidget"); }
    QTextEdit *commentField() const;
    PanelState state() const;
    void clickStar(int star);
    // Set the answer before open(), since the request goes out without any further action by the
    // test.
    void answerFetch(const QJsonObject &data) { m_service.setRoute(Api, GetAction, WebReply::ok(data)); }

    LocalWebService m_service;
    // The frame deletes itself on close, and QPointer then turns null. Tests wait for !m_frame to
    // see that it closed, and a stale pointer is never left for cleanup().
    QPointer<SummaryAfterClassStudent> m_frame;
};

// Runs once, before the first _data slot. The service is started before the engines are pointed at
// it, and the catalogue is in place before rows call qtTrId(), which without a translation would
// return the bare id instead of "Send" or "OK".
void TestEvaluationSingle::initTestCase()
{
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
    QVERIFY(NuvTest::installCatalogue());
}

// Runs before each row. The order counts: the engines are emptied before the user and the course
// are put in, and old routes are cleared before the rating routes are registered, otherwise the
// clearing would take the new setup away too.
void TestEvaluationSingle::init()
{
    CourseEngine::instance()->clear();
    CoreEngine::instance()->reset();
    ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Student);
    fixture.course(Course).name(QStringLiteral("Physics")).add();
    m_service.clearRoutes();
    m_service.clearRequests();
    // These routes serve Student, the user signed in above. A test that signs in as someone else
    // gets refusals from them.
    WebRoutes::registerTeacherCommentRoutes(m_service, Student);
}

// Deleting is harmless when the frame has already closed, as the pointer is null by then. The
// second step delivers pending deleteLater() calls, which would otherwise wait for an event loop
// and could run in the middle of the next row.
void TestEvaluationSingle::cleanup()
{
    delete m_frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Everything is written into the builder, the detail record included, before add() hands the
// lesson to the course engine.
void TestEvaluationSingle::addLesson(quint8 state, CourseEngine::EnSource detailSource, const QString &name)
{
    NuvTest::LessonBuilder lesson = fixture.lesson(Course, Lesson);
    lesson.name(name).state(state).teacher(Teacher).role(LessonRoleStudent);
    lesson.detail().teacherName = QStringLiteral("Ms Hart");
    lesson.add(detailSource);
}

// Gives null when the window does not come up or the reply is not handled in time. QVERIFY cannot
// be used here because it returns without a value, so callers wrap the call in QVERIFY instead. On
// failure m_frame stays set and cleanup() deletes it.
SummaryAfterClassStudent *TestEvaluationSingle::open(CourseEvalSingle::ShowType showType, bool waitForFetch)
{
    m_frame = new SummaryAfterClassStudent(School, Lesson, Students, showType, nullptr);
    // Makes close() delete the frame. Without it the tests that wait for m_frame to become null
    // would time out.
    m_frame->setAttribute(Qt::WA_DeleteOnClose);
    m_frame->show();
    if (!QTest::qWaitForWindowExposed(m_frame))
        return nullptr;
    if (waitForFetch) {
        // The button reads "Submit" until the reply is handled and is then renamed to "Send" or
        // "OK". A failed fetch renames it as well, so this wait also ends for an error reply.
        const QString waiting = qtTrId("ID_courseevalsingle_Submit");
        QPushButton *ok = child("btn_ok");
        if (!QTest::qWaitFor([ok, waiting] { return ok->text() != waiting; }, WireMs))
            return nullptr;
    }
    return m_frame;
}

// Finds the text field by type inside the comment editor. Null when the editor is missing or the
// frame is closed.
QTextEdit *TestEvaluationSingle::commentField() const
{
    auto *editor = child<CourseCommentEditorForSingle>("commentWidget");
    return editor ? editor->findChild<QTextEdit *>() : nullptr;
}

// Takes a snapshot of the widgets as they are now, without waiting for anything. The frame must be
// open, since the widgets are used without a null check.
PanelState TestEvaluationSingle::state() const
{
    PanelState shown;
    shown.okText = child("btn_ok")->text();
    shown.okEnabled = child("btn_ok")->isEnabled();
    shown.redoVisible = child("btnredo")->isVisible();
    shown.redoEnabled = child("btnredo")->isEnabled();
    const QList<QPushButton *> stars = scoreEditor()->findChildren<QPushButton *>();
    // One disabled star is enough to make this false, so a half-locked row of stars does not pass
    // as enabled.
    shown.starsEnabled = std::all_of(stars.begin(), stars.end(), [](QPushButton *s) { return s->isEnabled(); });
    shown.stars = int(std::count_if(stars.begin(), stars.end(), [](QPushButton *s) { return s->isChecked(); }));
    shown.commentEditable = !commentField()->isReadOnly();
    return shown;
}

// Clicks a star counted from 1, so clickStar(3) presses the button at index 2. It relies on
// findChildren() giving the buttons in the order of their ratings.
void TestEvaluationSingle::clickStar(int star)
{
    const QList<QPushButton *> stars = scoreEditor()->findChildren<QPushButton *>();
    // Guards the index below. In a helper a failed QCOMPARE leaves just the helper, so the calling
    // test runs on although it is already marked as failed.
    QCOMPARE(stars.size(), CourseScoreEditor::kStarCount);
    QTest::mouseClick(stars.at(star - 1), Qt::LeftButton);
}

// --- The rating's states ---

void TestEvaluationSingle::ratingStates_data()
{
    // The first four columns are the setup and the rest is what the panel must show. The action is
    // matched as text by ratingStates(), so a new wording needs a branch there. An empty picture
    // saves no screenshot, and values must follow the column order.
    QTest::addColumn<int>("lessonState");
    QTest::addColumn<int>("showType");
    QTest::addColumn<QJsonObject>("saved");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<bool>("redoVisible");
    QTest::addColumn<bool>("redoEnabled");
    QTest::addColumn<bool>("starsEnabled");
    QTest::addColumn<bool>("commentEditable");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("picture");

    const int inProgress = LessonStateInProgress;
    const int ended = LessonStateEnded;
    const QJsonObject rated = rating(QStringLiteral("4"), QStringLiteral("Clear and patient"));
    const QJsonObject starsOnly = rating(QStringLiteral("3"), QString(""));
    // The saved four stars are not on screen before the reply, hence 0, yet the panel can already
    // be used and OK is enabled.
    QTest::newRow("waiting") << inProgress << 0 << rated << "before the answer" << "Submit" << true << false << true
                             << true << true << 0 << "";
    QTest::newRow("not yet rated") << inProgress << 0 << QJsonObject() << "" << "Send" << false << false << true
                                   << true << true << 0 << "evaluationsingle-not-rated";
    // Stars with an empty comment do not count as rated: the panel stays open for editing with
    // "Send". The button is enabled because three stars are already something to send.
    QTest::newRow("not yet rated, stars saved") << inProgress << 0 << starsOnly << "" << "Send" << true << false
                                                << true << true << true << 3 << "";
    // Stars and text together count as rated. The fields are closed until "Edit again" is pressed,
    // and the button reads "OK".
    QTest::newRow("rated") << inProgress << 0 << rated << "" << "OK" << true << true << true << false << false << 4
                           << "evaluationsingle-rated";
    QTest::newRow("re-editing") << inProgress << 0 << rated << "re-edit" << "Send" << true << false << true << true
                                << true << 4 << "";
    // With neither stars nor text there is nothing to send, so OK is disabled although the panel
    // is being edited.
    QTest::newRow("rated, last star and text removed") << inProgress << 0 << rated << "re-edit, clear" << "Send"
                                                       << false << false << true << true << true << 0 << "";
    QTest::newRow("not rated, a star given") << inProgress << 0 << QJsonObject() << "star" << "Send" << true
                                             << false << true << true << true << 1 << "";
    // In an ended lesson with show type 0 "Edit again" can be seen but not pressed, so the rating
    // stays as it is. OK is still enabled, as it is for a rated lesson in progress.
    QTest::newRow("locked, rated") << ended << 0 << rated << "" << "OK" << false << true << false << false << false
                                   << 4 << "evaluationsingle-locked";
    QTest::newRow("locked, not rated") << ended << 0 << QJsonObject() << "" << "Send" << false << false << false
                                       << false << false << 0 << "";
    // The lock does not wait for the reply: compared with "waiting", the stars, the text and OK
    // are all disabled from the start.
    QTest::newRow("locked before the answer") << ended << 0 << rated << "before the answer" << "Submit" << false
                                              << false << false << false << false << 0 << "";
    // Show type 1 lifts the lock of an ended lesson, so the result is the same as for "re-editing"
    // in a lesson in progress.
    QTest::newRow("ended, shown editable") << ended << 1 << rated << "re-edit" << "Send" << true << false << true
                                           << true << true << 4 << "";
}

void TestEvaluationSingle::ratingStates()
{
    QFETCH(int, lessonState);
    QFETCH(int, showType);
    QFETCH(QJsonObject, saved);
    QFETCH(QString, action);
    QFETCH(QString, okText);
    QFETCH(bool, okEnabled);
    QFETCH(bool, redoVisible);
    QFETCH(bool, redoEnabled);
    QFETCH(bool, starsEnabled);
    QFETCH(bool, commentEditable);
    QFETCH(int, stars);
    QFETCH(QString, picture);
    addLesson(quint8(lessonState));
    answerFetch(saved);
    QVERIFY(open(CourseEvalSingle::ShowType(showType), action != QLatin1String("before the answer")));
    // Matches both "re-edit" and "re-edit, clear". The stars and the text of a rated lesson are
    // disabled until this click, so it must come before the clearing below.
    if (action.startsWith(QLatin1String("re-edit")))
        QTest::mouseClick(child("btnredo"), Qt::LeftButton);
    if (action.endsWith(QLatin1String("clear"))) {
        // With four stars shown, a click on the first one is expected to take the rating to 0, not
        // to 1. With no stars, the same click gives 1, as in the "star" action.
        clickStar(1);
        commentField()->selectAll();
        QTest::keyClick(commentField(), Qt::Key_Delete);
    }
    if (action == QLatin1String("star"))
        clickStar(1);
    const PanelState shown = state();
    QCOMPARE(shown.okText, okText);
    QCOMPARE(shown.okEnabled, okEnabled);
    QCOMPARE(shown.redoVisible, redoVisible);
    QCOMPARE(shown.redoEnabled, redoEnabled);
    QCOMPARE(shown.starsEnabled, starsEnabled);
    QCOMPARE(shown.commentEditable, commentEditable);
    QCOMPARE(shown.stars, stars);
    if (redoVisible) {
        // "Edit again" does not fill its button to the edges.
        QPushButton *redo = child("btnredo");
        // The 24 pixels are for both sides together: a text 60 wide needs a button of at least 84.
        QVERIFY2(redo->width() - redo->fontMetrics().horizontalAdvance(redo->text()) >= 24,
                 qPrintable(QString::number(redo->width())));
    }
    // Reached once the comparisons have passed, since a failed one returns from the test. A
    // picture therefore shows a state that was checked.
    if (!picture.isEmpty())
        NuvTest::saveScreenshot(m_frame, picture);
}

// --- At the wire ---

void TestEvaluationSingle::savedStarsAtTheWire_data()
{
    QTest::addColumn<QJsonValue>("starNum");
    QTest::addColumn<int>("stars");
    // The service's form for stars is a string. The same 4 as a JSON number is not accepted and
    // reads as no stars.
    QTest::newRow("\"4\"") << QJsonValue(QStringLiteral("4")) << 4;
    QTest::newRow("4 as a number") << QJsonValue(4) << 0;
    // Values are limited to 0 to 5, so "9" gives 5 and "-2" gives 0.
    QTest::newRow("\"9\" clamped") << QJsonValue(QStringLiteral("9")) << 5;
    QTest::newRow("\"-2\" clamped") << QJsonValue(QStringLiteral("-2")) << 0;
    // Undefined makes rating() leave the key out altogether.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
}

// Checks both directions of the fetch: that one request goes out with the right ids, and that the
// star value in the reply reaches the screen.
void TestEvaluationSingle::savedStarsAtTheWire()
{
    QFETCH(QJsonValue, starNum);
    QFETCH(int, stars);
    addLesson(LessonStateInProgress);
    answerFetch(rating(starNum, QString("")));
    QVERIFY(open());
    const QList<WebRequestRecord> asked = m_service.requestsFor(Api, GetAction);
    QCOMPARE(asked.size(), 1);
    // Ids are compared as decimal text, which shows any loss of digits. Through a double, School
    // would lose its final 0x41 and this would fail.
    QCOMPARE(asked.front().fields.value("SID"), QString::number(School));
    QCOMPARE(asked.front().fields.value("classId"), QString::number(Lesson));
    QCOMPARE(asked.front().fields.value("uid"), QString::number(Student));
    QCOMPARE(state().stars, stars);
    // The editor's stored score is checked next to the checked buttons, since the two could drift
    // apart.
    QCOMPARE(scoreEditor()->score(), stars);
}

void TestEvaluationSingle::failedFetchWarns()
{
    addLesson(LessonStateInProgress);
    m_service.setRoute(Api, GetAction, WebReply::error(7, QStringLiteral("busy")));
    // Stands ready before open(), because the warning can come up while open() is still waiting
    // for the button to be renamed.
    NuvModalTestResponder responder;
    QVERIFY(open());
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, WireMs);
    // The expected text comes from the same converter the panel's warning is held against, so this
    // checks that code 7 arrives there and not how the message is worded.
    QCOMPARE(responder.last().m_text, WebProxyError::convertGetTeacherCommentError(0, 7));
    QCOMPARE(responder.last().m_buttons, QList<int>{int(NuvMessageBox::Ok)});
    // The panel stays "not yet rated".
    QCOMPARE(state().okText, QStringLiteral("Send"));
    QCOMPARE(state().commentEditable, true);
}

void TestEvaluationSingle::ratingReader_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("comment");
    // A reply body goes in with its network error, 0 for none. On failure the stars must be 0 and
    // the comment empty, so a caller cannot pick up half a rating. QString() equals an empty
    // string here, so null and empty both pass.
    QTest::newRow("saved rating") << NuvTest::apiReply(1, R"({"starNum":"4","comment":"clear"})") << 0 << true << 4
                                  << QStringLiteral("clear");
    QTest::newRow("stars clamped") << NuvTest::apiReply(1, R"({"starNum":"9"})") << 0 << true << 5 << QString();
    QTest::newRow("stars as a number are not its form") << NuvTest::apiReply(1, R"({"starNum":4})") << 0 << true << 0
                                                        << QString();
    // An empty object is a success: not having rated yet is no error.
    QTest::newRow("nothing saved yet") << NuvTest::apiReply(1, "{}") << 0 << true << 0 << QString();
    // A refusal's data is never taken for the saved rating.
    QTest::newRow("refused, data kept out") << NuvTest::apiReply(40301, R"({"starNum":"3","comment":"old"})") << 0
                                            << false << 0 << QString();
    QTest::newRow("not json") << QByteArray("<html>") << 0 << false << 0 << QString();
    QTest::newRow("transfer failed") << QByteArray() << int(QNetworkReply::TimeoutError) << false << 0 << QString();
}

// Calls the reader directly with a prepared response, so neither the frame nor the service takes
// part.
void TestEvaluationSingle::ratingReader()
{
    QFETCH(QByteArray, body);
    QFETCH(int, networkError);
    QFETCH(bool, success);
    QFETCH(int, stars);
    QFETCH(QString, comment);
    const TeacherRating rating = CourseEvalSingleRequests::readTeacherRating(NuvTest::responsePod(body, networkError));
    QCOMPARE(rating.isSuccess(), success);
    QCOMPARE(rating.stars, stars);
    QCOMPARE(rating.comment, comment);
}

void TestEvaluationSingle::ratingIsNotLogged()
{
    addLesson(LessonStateInProgress);
    answerFetch(rating(QStringLiteral("2"), QStringLiteral("private words")));
    // Capturing starts before open(), otherwise the line for the fetch reply would be missed.
    NuvTest::LogCapture log;
    QVERIFY(open());
    // Proves that the reply was logged, by its key names. Without this the next check would also
    // pass on an empty log.
    QVERIFY2(log.text().contains(QLatin1String("studentUid list: comment starNum")), qPrintable(log.text()));
    QVERIFY(!log.text().contains(QLatin1String("private words")));
}

void TestEvaluationSingle::updateAtTheWire_data()
{
    QTest::addColumn<int>("lessonState");
    QTest::addColumn<QString>("toast");
    // Both rows expect the update to be sent and the frame to close. The lesson's state decides
    // the toast alone.
    QTest::newRow("in progress") << int(LessonStateInProgress) << qtTrId("ID_SummaryAfterClass_UpdateCompleted");
    QTest::newRow("ended, shown editable") << int(LessonStateEnded)
                                           << qtTrId("ID_courseevalsingle_ReviewHasPublishedAndCannotModify");
}

void TestEvaluationSingle::updateAtTheWire()
{
    QFETCH(int, lessonState);
    QFETCH(QString, toast);
    addLesson(quint8(lessonState));
    QVERIFY(open(CourseEvalSingle::ShowTypeEditable));
    clickStar(3);
    // The tags are typed as plain characters and must arrive unchanged, neither escaped nor taken
    // as formatting.
    QTest::keyClicks(commentField(), QStringLiteral("<b>Good</b> pace"));
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    // Done: the frame, opened delete-on-close, goes.
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame, WireMs);
    // The frame is gone by now, but the service still holds its record of the requests.
    const QList<WebRequestRecord> sent = m_service.requestsFor(Api, UpdateAction);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front().fields.value("SID"), QString::number(School));
    QCOMPARE(sent.front().fields.value("classId"), QString::number(Lesson));
    QCOMPARE(sent.front().fields.value("uid"), QString::number(Student));
    QCOMPARE(sent.front().fields.value("starNum"), QStringLiteral("3"));
    QCOMPARE(sent.front().fields.value("comment"), QStringLiteral("<b>Good</b> pace"));
    QCOMPARE(BalloonTipInRoom::lastText(), toast);
}

void TestEvaluationSingle::okWithNothingSendsNothing()
{
    addLesson(LessonStateInProgress);
    QVERIFY(open(CourseEvalSingle::ShowTypeNormal, false));
    // Pressed before the fetch answers, with no stars and no text.
    QVERIFY(child("btn_ok")->isEnabled());
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    // A press that sends disables the button, as oneSubmitAtATime() shows, so a button still
    // enabled means that nothing was started.
    QVERIFY(child("btn_ok")->isEnabled());
    // Waiting for the reply gives a wrongly sent update time to reach the service before the count
    // is read.
    QTRY_COMPARE_WITH_TIMEOUT(child("btn_ok")->text(), QStringLiteral("Send"), WireMs);
    QCOMPARE(m_service.requestsFor(Api, UpdateAction).size(), 0);
    QVERIFY(m_frame->isVisible());
}

void TestEvaluationSingle::oneSubmitAtATime()
{
    addLesson(LessonStateInProgress);
    // The update is refused, so the frame stays open and the same panel can be used for a second
    // try.
    m_service.setRoute(Api, UpdateAction, WebReply::error(9, QStringLiteral("later")));
    QVERIFY(open());
    NuvModalTestResponder responder;
    clickStar(2);
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    // Checked without waiting: the button must be disabled within the click itself, or a fast
    // double click would send twice.
    QVERIFY(!child("btn_ok")->isEnabled());
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    // A change while the rating is on its way does not enable OK either.
    clickStar(4);
    QVERIFY(!child("btn_ok")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, WireMs);
    QCOMPARE(responder.last().m_text, WebProxyError::convertUpdateTeacherCommentError(0, 9));
    QCOMPARE(m_service.requestsFor(Api, UpdateAction).size(), 1);
    // Nothing changed on screen, and the rating can be sent again.
    QVERIFY(child("btn_ok")->isEnabled());
    // The star clicked during the sending is kept, not put back to the 2 that was submitted.
    QCOMPARE(state().stars, 4);
    QVERIFY(m_frame->isVisible());
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 2, WireMs);
    const QList<WebRequestRecord> sent = m_service.requestsFor(Api, UpdateAction);
    QCOMPARE(sent.size(), 2);
    // The second request takes the stars from the panel as it is now, 4, and not from the refused
    // first one.
    QCOMPARE(sent.back().fields.value("starNum"), QStringLiteral("4"));
}

void TestEvaluationSingle::savedRatingClosesWithoutRequest()
{
    addLesson(LessonStateInProgress);
    answerFetch(rating(QStringLiteral("5"), QStringLiteral("Great")));
    QVERIFY(open());
    // Attached before the click, as the signal comes during it and is counted right after.
    QSignalSpy closed(m_frame->evaluation(), &CourseEvalSingle::signal_close);
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    // The close only schedules the deletion, so the pointer turns null once the event loop has
    // run.
    QTRY_VERIFY(!m_frame);
    QCOMPARE(m_service.requestsFor(Api, UpdateAction).size(), 0);
}

void TestEvaluationSingle::serviceKeepsOnlyTheSignedInUsersRating()
{
    addLesson(LessonStateInProgress);
    // Signed in as someone else than the service's user: nothing is read, nothing is stored.
    NuvTest::EngineFixture::signIn(OtherStudent);
    NuvModalTestResponder responder;
    QVERIFY(open());
    // The first message is for the refused fetch, the second one below for the refused update.
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, WireMs);
    clickStar(1);
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 2, WireMs);
    QVERIFY(m_frame->isVisible());
    // Removed by hand because open() overwrites m_frame, which would leave this frame alive and
    // out of reach of cleanup().
    delete m_frame;
    // The service's user stores a rating and reads it back.
    NuvTest::EngineFixture::signIn(Student);
    QVERIFY(open());
    clickStar(2);
    QTest::keyClicks(commentField(), QStringLiteral("Kept"));
    QTest::mouseClick(child("btn_ok"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame, WireMs);
    QVERIFY(open());
    QCOMPARE(state().okText, QStringLiteral("OK"));
    QCOMPARE(state().stars, 2);
    QCOMPARE(commentField()->toPlainText(), QStringLiteral("Kept"));
    // Still the two messages from the other user, so the whole round trip of Student passed
    // without a warning.
    QCOMPARE(responder.count(), 2);
}

// --- Header, kick-out, toast ---

void TestEvaluationSingle::header_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("detailLater");
    QTest::addColumn<QString>("lessonName");
    QTest::addColumn<int>("lessonType");
    QTest::addColumn<bool>("fetchMissing"); // the flag of the nickname query
    // Among these rows the nickname query carries the flag for type 0 but not for types 1 and 7.
    // In the row without a lesson the value is not used, as no query is made.
    QTest::newRow("detail held") << true << false << QStringLiteral("<b>Pendulums</b>") << 0 << true;
    QTest::newRow("detail arriving later") << true << true << QStringLiteral("Pendulums") << 0 << true;
    QTest::newRow("type 7") << true << false << QStringLiteral("Pendulums") << 7 << false;
    QTest::newRow("long name") << true << false << QString(60, QLatin1Char('W')) << 1 << false;
    QTest::newRow("no such lesson") << false << false << QString() << 0 << false;
}

void TestEvaluationSingle::header()
{
    QFETCH(bool, known);
    QFETCH(bool, detailLater);
    QFETCH(QString, lessonName);
    QFETCH(int, lessonType);
    QFETCH(bool, fetchMissing);
    if (known) {
        // The teacher's name comes from the class group and contains tags, which must be shown as
        // typed.
        fixture.cluster(Course).member(Teacher, QStringLiteral("Ms <i>Hart</i>")).add();
        NuvTest::LessonBuilder lesson = fixture.lesson(Course, Lesson);
        lesson.name(lessonName).state(LessonStateInProgress).teacher(Teacher).type(lessonType);
        lesson.detail().lessonType = quint16(lessonType);
        lesson.add(detailLater ? CourseEngine::EnSourceRemote : CourseEngine::EnSourceHeld);
    }
    // Does not wait for the rating, since the header does not depend on it.
    QVERIFY(open(CourseEvalSingle::ShowTypeNormal, false));
    auto *name = child<QLabel>("label_lessonname");
    for (const char *label : {"label_lessonname", "label_count", "label_time", "label_name"})
        QCOMPARE(child<QLabel>(label)->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>("label_count")->text(), QStringLiteral("%1 students").arg(Students));
    if (!known) {
        QCOMPARE(name->text(), QString());
        QCOMPARE(child<QLabel>("label_name")->text(), QString());
        // Without a lesson there is no teacher to look up, so no query may go out.
        QVERIFY(ContactsEngine::instance()->nicknameCalls().empty());
        // No lesson: no lock either.
        QTRY_COMPARE_WITH_TIMEOUT(state().okText, QStringLiteral("Send"), WireMs);
        QVERIFY(state().commentEditable);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), WireMs);
    // Applies to the row with 60 letters. Such a name is cut to end in an ellipsis, character
    // 0x2026, and may take up 290 pixels at most.
    if (lessonName.size() > 40) {
        QVERIFY(name->text().endsWith(QChar(0x2026)));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= 290);
    } else {
        QCOMPARE(name->text(), lessonName);
    }
    QCOMPARE(child<QLabel>("label_name")->text(), QStringLiteral("Ms <i>Hart</i>"));
    // "17:15 (1 h)", as the lesson lists write a start and its length.
    const QString time = child<QLabel>("label_time")->text();
    QVERIFY2(time.endsWith(QLatin1Char(')')) && time.contains(QLatin1String(" (")), qPrintable(time));
    const auto &calls = ContactsEngine::instance()->nicknameCalls();
    // One query for the one teacher, also when the detail arrives later: filling the header
    // afterwards must not ask twice.
    QCOMPARE(int(calls.size()), 1);
    QCOMPARE(calls.front().uids, std::vector<quint64>{Teacher});
    QCOMPARE(calls.front().fetchMissing, fetchMissing);
    NuvTest::saveScreenshot(m_frame, QStringLiteral("evaluationsingle-header-") + QTest::currentDataTag());
}

void TestEvaluationSingle::kickoutClosesTheFrame()
{
    addLesson(LessonStateInProgress);
    QVERIFY(open());
    emit CoreEngine::instance()->signalKickout();
    QTRY_VERIFY(!m_frame);
}

void TestEvaluationSingle::toastIsPlainAndGoes()
{
    QPointer<BalloonTipInRoom> tip = new BalloonTipInRoom(nullptr);
    // Rich text is asked for on purpose. The toast must show the tags as characters all the same.
    tip->setText(QStringLiteral("<b>x</b>"), Qt::RichText, false);
    tip->setTopmost();
    tip->show();
    QVERIFY(tip->isWindow());
    auto *label = tip->findChild<QLabel *>();
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>x</b>"));
    QCOMPARE(BalloonTipInRoom::lastText(), QStringLiteral("<b>x</b>"));
    // The toast has no parent and deletes itself after its display time. The added wait leaves
    // room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!tip, BalloonTipInRoom::kShowMs + WireMs);
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// below, or linking fails.
NUV_TEST_MAIN(TestEvaluationSingle)
#include "tst_evaluationsingle.moc"
