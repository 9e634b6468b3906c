/*
 * Drives the entry points of the main course page, from summaries and playback to creating courses
 * and free classrooms, against a local web service, and checks the requests sent, the windows
 * shown and the events tracked. A test lays out engine data and routes, builds the page with
 * makePage, sets up a responder that answers dialogs in place of a user, and then calls the entry.
 * Replies come through the event loop, so results are awaited with the QTRY macros, and settle
 * gives unwanted late effects time to show. init restores the default routes and the engines,
 * which outlive the single test; cleanup takes the page down before the course engine is emptied.
 */
#include "LessonEval/summaryafterclassstudent.h"
#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "NuvCommon/imagepreview.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/lessonrecordinfopod.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "blackboardsaveandshare/summaryafterclassdlg.h"
#include "coursemainwidget/coursemainwidget.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/player/scriptedplayer.h"
#include "support/webservicebases.h"
#include "videolistdialog/videolistdialog.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Replies are columns of several data tables, and addColumn and QFETCH carry their values in a
// QVariant, which needs the type declared.
Q_DECLARE_METATYPE(WebReply)

using namespace NuvEngine;
using StudentList = std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA>;

namespace {

constexpr quint64 School = 0x7100000000000011ULL; // beyond 2^53: ids must stay exact
// One more than School on purpose: doubles of this size are 1024 apart, so an id that went through
// a floating-point number would make the two schools one.
constexpr quint64 SecondSchool = 0x7100000000000012ULL;
constexpr quint64 Course = 0x7200000000000120ULL;
constexpr quint64 Lesson = 0x7300000000001200ULL;
constexpr quint64 Me = 0x7000000000000021ULL;
// Student i gets this uid plus i, so a check can work the student's name back from the uid alone.
constexpr quint64 FirstStudent = 0x7000000000100000ULL;

const NuvTest::EngineFixture fixture(School);
const QString Api = QStringLiteral("/api/velunar.api.php");

// One summary the page opened, as the responder saw it while it ran.
struct SummarySeen
{
    // The values are copied out while the dialog runs, because it need not outlive the responder's
    // answer.
    int mode = 0;
    quint64 schoolId = 0;
    quint64 courseId = 0;
    quint64 lessonId = 0;
    QString lessonName;
    StudentList students;
};

// The responder's window pointers turn null when a window is destroyed, and qobject_cast passes
// null on, so the result holds just the windows of this type that still exist. Tests rely on this:
// after a window is closed and a new one opened, the size is 1 and not 2.
template <typename T>
QList<T *> shownOf(const NuvModalTestResponder &responder)
{
    QList<T *> found;
    for (const QPointer<QWidget> &window : responder.shownWindows()) {
        if (auto *typed = qobject_cast<T *>(window.data()))
            found << typed;
    }
    return found;
}

// Keeps the order of recording, and picks by name so that a test can count one event without
// minding what else was tracked.
QList<NuvTrackEventPod> eventsNamed(const QString &name)
{
    QList<NuvTrackEventPod> found;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        if (event.event == name)
            found << event;
    }
    return found;
}

// A file of the recording information reply with one rendition of definition "0".
QJsonObject file(const QString &id, const QString &start, int status = 2, const QString &camera = QString())
{
    // The urls are made from the id, so a test that finds b.mp4 knows which file the video came
    // from.
    QJsonObject object{{"FileId", id},
                       {"StartTime", start},
                       {"Duration", 600},
                       {"Status", status},
                       {"Playset", QJsonArray{QJsonObject{{"Definition", "0"},
                                                          {"Url", "https://media.test/" + id + ".mp4"},
                                                          {"pm3u8", "https://media.test/" + id + ".m3u8"}}}}};
    // A null name leaves the key out, while an empty one sends it with an empty value. The replies
    // use both forms for the main camera, and both must be read alike.
    if (!camera.isNull())
        object.insert("CIDExt", camera);
    return object;
}

// The defaults describe a lesson that can be played; a data row states just what differs from
// that.
WebReply recordReply(const QJsonArray &files, const QJsonObject &extra = QJsonObject())
{
    QJsonObject data{{"showClassVideo", true},
                     {"avoidRecordReplay", true},
                     {"avoidRecordVideoRecorded", false},
                     {"userType", 2},
                     {"lessonType", "7"},
                     {"lessonCode", 1},
                     {"lessonData", QJsonObject{{"fileList", files}}}};
    // insert() replaces a value already there, so extra wins over the defaults: with
    // {"lessonCode", 3} the reply carries 3 and not 1, while a key such as playbackDetail is
    // added.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    return WebReply::ok(data);
}

// The id travels as text because a JSON number is read as a double and would lose its last digits.
// The values 11 and 12 differ so that a test can see which field of the stored school each one
// lands in.
QJsonObject schoolJson(quint64 id, const QString &name, int third)
{
    return QJsonObject{{"SID", QString::number(id)}, {"name", name},       {"secondText", "logo.png"},
                       {"firstNumber", 11},          {"secondNumber", 12}, {"thirdNumber", third}};
}

} // namespace

// The service and the temporary folders serve the whole run, while the page is made anew by the
// tests. Qt Test calls init and cleanup around each data row as well.
class TestCourseMainEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void summaryActions_data();
    void summaryActions();
    void enterClosesTheRunningSummary();
    void playbackRequestAtTheWire_data();
    void playbackRequestAtTheWire();
    void playbackReplies_data();
    void playbackReplies();
    void localRecordingAskedOnlyForAList_data();
    void localRecordingAskedOnlyForAList();
    void schoolListOutcomes_data();
    void schoolListOutcomes();
    void twoSchoolsOpenAfterBothFolders_data();
    void twoSchoolsOpenAfterBothFolders();
    void repeatedFolderReplyCountsOnce();
    void folderRetriesAreBounded_data();
    void folderRetriesAreBounded();
    void clicksWhileLoadingAreIgnored();
    void publicClassWindowOpenOnlyOnce();
    void publicClassWindowGoesWithThePage();
    void schoolSettingOfTheUserEndsTheSpinner_data();
    void schoolSettingOfTheUserEndsTheSpinner();
    void waitedTimeOnTheCoreClock();
    void freeClassroomNeedsNoSchools();
    void freeClassroomOutlivesThePage();

private:
    void makePage();
    bool spinning() const;
    QPointer<NuvCustomNormalWindow> openPublicClassWindow(const NuvModalTestResponder &responder);
    QStringList sentFolderSchools() const;
    static void addOwnSpaceSetting();
    void settle();

    LocalWebService m_service;
    QTemporaryDir m_config;
    QTemporaryDir m_recordings;
    // Declared last and so destroyed first, before the service and the folders that the page may
    // still use.
    std::unique_ptr<CourseMainWidget> m_page;
};

// Settings and recordings are pointed at temporary folders before any engine is touched, so the
// run neither reads nor changes those of the account it runs under.
void TestCourseMainEntries::initTestCase()
{
    QVERIFY(m_config.isValid() && m_recordings.isValid());
    qputenv("NUVCOURSE_CONFIG_DIR", m_config.path().toUtf8());
    NuvUtils::setLocalRecordRoot(m_recordings.path());
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    // These types travel as signal arguments; a queued delivery of a type that is not registered
    // is dropped with a warning.
    qRegisterMetaType<QSharedPointer<SnapshotLesson>>();
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    qRegisterMetaType<RoomType>();
    QVERIFY(m_service.start());
    // The engines are pointed at the service once it is running, and the base urls then stay the
    // same for the whole run.
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
    QVERIFY(NuvTest::installCatalogue());
}

// The engines are reset first, so that the sign-in and the course added afterwards are what the
// test starts with. The requests and the track record are emptied at the end, which keeps the
// set-up out of the counts.
void TestCourseMainEntries::init()
{
    CourseEngine::instance()->clear();
    ContactsEngine::instance()->reset();
    CoreEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    NuvSettings::instance()->setUiLang(QStringLiteral("en"));
    fixture.course(Course).name(QStringLiteral("Physics")).add();
    // Drops the replies an earlier test has set, then puts the default ones back. A test overrides
    // single functions after this.
    m_service.clearRoutes();
    WebRoutes::registerWebApiRoutes(m_service);
    m_service.clearRequests();
    NuvTrack::instance()->clear();
}

// The page goes first, while the engines it listens to still have their data.
void TestCourseMainEntries::cleanup()
{
    m_page.reset();
    // Objects given to deleteLater wait for an event loop that does not turn here; sending these
    // events by hand frees them before the next test counts windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Takes back what addOwnSpaceSetting stored, so that the setting does not leak into tests that
    // run without it.
    Org::SchoolSettingManager::getInstance()->removeSchoolSetting(Me);
    CourseEngine::instance()->clear();
}

// Called after a test has laid out its lessons and before it triggers an entry. What the page
// tracks while it is being shown is cleared at the end, so later counts cover the entry alone.
void TestCourseMainEntries::makePage()
{
    m_page = std::make_unique<CourseMainWidget>();
    m_page->resize(1280, 760);
    // Twenty milliseconds let several failed tries pass well within the time a QTRY macro waits. A
    // test that needs another delay sets it after this call.
    m_page->setTopFolderRetryDelay(20);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    NuvTrack::instance()->clear();
}

// A page that has no spinner yet counts as not spinning. It needs a living page.
bool TestCourseMainEntries::spinning() const
{
    auto *spinner = m_page->findChild<WaitingSpinnerWidget *>();
    return spinner && spinner->isSpinning();
}

// The add-public-class window of a user with one school, opened by the create entry; null when
// none opened.
QPointer<NuvCustomNormalWindow> TestCourseMainEntries::openPublicClassWindow(const NuvModalTestResponder &responder)
{
    // One school and a folder id that comes at the first try: the shortest way to the window, with
    // one folder request.
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"), WebReply::ok(QJsonArray{schoolJson(School, "North", 1)}));
    m_service.setRoute(Api, QStringLiteral("getTopFolderId"), WebReply::ok(QJsonObject{{"topFolderId", "77"}}));
    addOwnSpaceSetting();
    m_page->onCreateOpenClass();
    // A macro that returns without a value cannot be used in a function with a result, so a
    // timeout is told by a null pointer, which the caller has to check.
    if (!QTest::qWaitFor([&responder] { return shownOf<NuvCustomNormalWindow>(responder).size() == 1; }))
        return nullptr;
    return shownOf<NuvCustomNormalWindow>(responder).first();
}

// The public-class form starts a new class in the user's own space, under that space's setting.
void TestCourseMainEntries::addOwnSpaceSetting()
{
    // The user's own uid stands in the place of a school id here, and an empty object is enough
    // for the form to load.
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(Me, QJsonObject{}));
}

// In the order the requests arrived and with repeats kept, so a retry shows as one more entry for
// the same school.
QStringList TestCourseMainEntries::sentFolderSchools() const
{
    QStringList schools;
    for (const WebRequestRecord &request : m_service.requestsFor(Api, QStringLiteral("getTopFolderId")))
        schools << request.fields.value(QStringLiteral("SID"));
    return schools;
}

// Lets the engines' deliveries and the page's continuations run.
void TestCourseMainEntries::settle()
{
    // Waits at least 100 milliseconds in all, five times the retry delay that makePage sets, so a
    // stray retry or a late message would turn up within it.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// opens names the window expected: the summary dialog, the student's own evaluation, the picture
// preview, or nothing when empty. An evaluation needs 1 to 50 students, hence the rows with 0, 1,
// 50 and 51; the whiteboard has no such bounds and opens with 0 and with 60.
void TestCourseMainEntries::summaryActions_data()
{
    QTest::addColumn<bool>("whiteboard");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("roleInvalid");
    QTest::addColumn<int>("lessonType");
    QTest::addColumn<int>("students");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("fetchMissing");

    const int teacher = LessonRoleTeacher;
    const int student = LessonRoleStudent;
    QTest::newRow("evaluation, one student") << false << teacher << false << 1 << 1 << false << "summary" << false;
    QTest::newRow("evaluation, fifty students") << false << teacher << false << 3 << 50 << false << "summary" << true;
    QTest::newRow("evaluation, no student") << false << teacher << false << 1 << 0 << false << "" << false;
    QTest::newRow("evaluation, fifty-one students") << false << teacher << false << 1 << 51 << false << "" << false;
    QTest::newRow("evaluation, a student's own") << false << student << false << 1 << 3 << false << "student" << false;
    // The role alone would open the student's own evaluation. Marked invalid it is disregarded,
    // and the ordinary summary opens.
    QTest::newRow("evaluation, an invalid role counts as none")
        << false << student << true << 4 << 2 << false << "summary" << true;
    QTest::newRow("whiteboard, no student") << true << teacher << false << 1 << 0 << true << "summary" << false;
    QTest::newRow("whiteboard, sixty students") << true << teacher << false << 6 << 60 << true << "summary" << false;
    QTest::newRow("whiteboard, a student's picture") << true << student << false << 1 << 3 << true << "preview" << false;
    QTest::newRow("whiteboard without a picture") << true << teacher << false << 1 << 3 << false << "" << false;
}

// One body for both entries. It builds the lesson from the row, calls the entry and then follows
// one of four endings. Before it returns, an ending that opened something other than the summary
// also checks that no summary ran beside it.
void TestCourseMainEntries::summaryActions()
{
    QFETCH(bool, whiteboard);
    QFETCH(int, role);
    QFETCH(bool, roleInvalid);
    QFETCH(int, lessonType);
    QFETCH(int, students);
    QFETCH(bool, picture);
    QFETCH(QString, opens);
    QFETCH(bool, fetchMissing);

    QList<LessonListener> listeners;
    auto group = fixture.cluster(Course);
    // Each student is entered twice under the same uid: as a participant of the lesson, which
    // decides who is listed, and as a member of the course's cluster, which supplies the name.
    for (int i = 0; i < students; ++i) {
        listeners << NuvTest::EngineFixture::listener(FirstStudent + i, LessonRoleStudent);
        group.member(FirstStudent + i, QStringLiteral("Student %1").arg(i + 1));
    }
    group.add();
    // The participants and the record arrive later, from the event loop.
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson)
                                         .name(QStringLiteral("Pendulums"))
                                         .role(LessonRole(role))
                                         .roleInvalid(roleInvalid)
                                         .type(lessonType)
                                         .state(LessonStateEnded)
                                         .listeners(listeners, CourseEngine::EnSourceRemote)
                                         .add(CourseEngine::EnSourceRemote);
    QImage board(640, 360, QImage::Format_RGB32);
    board.fill(QColor(0x2f, 0x6f, 0xd0));
    if (picture)
        CourseEngine::instance()->setWhiteboardImage(Lesson, board);
    makePage();

    NuvModalTestResponder responder;
    QList<SummarySeen> summaries;
    // Answers at once with a rejection, so that a dialog run modally gives control back. A dialog
    // of another kind is rejected too, but leaves no entry in summaries.
    responder.setAnswerFunc([&summaries](QDialog *dialog) {
        if (auto *summary = qobject_cast<SummaryAfterClassDlg *>(dialog)) {
            summaries << SummarySeen{summary->mode(),     summary->schoolId(),   summary->courseId(),
                                     summary->lessonId(), summary->lessonName(), summary->students()};
            NuvTest::saveScreenshot(summary, QStringLiteral("coursemain-summary"));
        }
        return int(QDialog::Rejected);
    });

    if (whiteboard)
        m_page->onWhiteboardClicked(lesson);
    else
        m_page->onEvaluationClicked(lesson);

    if (opens == QLatin1String("summary")) {
        QTRY_COMPARE(summaries.size(), 1);
        const SummarySeen seen = summaries.first();
        QCOMPARE(seen.mode, int(whiteboard ? SummaryAfterClassDlg::ModeWhiteboard : SummaryAfterClassDlg::ModeEvaluation));
        QCOMPARE(seen.schoolId, School);
        QCOMPARE(seen.courseId, Course);
        QCOMPARE(seen.lessonId, Lesson);
        QCOMPARE(seen.lessonName, QStringLiteral("Pendulums"));
        QCOMPARE(int(seen.students.size()), students);
        // In the order of the lesson's participants.
        const QList<LessonListenerPtr> expected = CourseEngine::instance()->cachedLessonListeners(Lesson)->values(LessonRoleStudent);
        for (int i = 0; i < students; ++i) {
            const BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA &entry = seen.students.at(size_t(i));
            QCOMPARE(entry.studentUid, expected.at(i)->uid);
            QCOMPARE(entry.marked, false);
            // The whiteboard summary passes on uids with no name or presence. The evaluation fills
            // in both, and its presence starts as PresenceNone.
            if (whiteboard) {
                QCOMPARE(entry.name, QString());
                QCOMPARE(entry.presentStatus, 0u);
            } else {
                // The number comes from the uid: FirstStudent plus 0 is "Student 1". A name
                // attached to the wrong participant would therefore show.
                QCOMPARE(entry.name, QStringLiteral("Student %1").arg(entry.studentUid - FirstStudent + 1));
                QCOMPARE(entry.presentStatus, quint32(BlackboardSaveAndShareOrEval::PresenceNone));
            }
            QCOMPARE(entry.awardNum, 0);
            QCOMPARE(entry.starNum, 0);
            QCOMPARE(entry.comment, QString());
            QCOMPARE(entry.commentChanged, false);
        }
        // One query covers the whole list, with fifty students as with one.
        if (!whiteboard) {
            QCOMPARE(int(ContactsEngine::instance()->nicknameCalls().size()), 1);
            QCOMPARE(ContactsEngine::instance()->nicknameCalls().front().fetchMissing, fetchMissing);
        }
        return;
    }
    if (opens == QLatin1String("student")) {
        // This window is shown without waiting for an answer, so it is found among the shown
        // windows and not through the answer function.
        QTRY_COMPARE(shownOf<SummaryAfterClassStudent>(responder).size(), 1);
        SummaryAfterClassStudent *own = shownOf<SummaryAfterClassStudent>(responder).first();
        QCOMPARE(own->size(), QSize(448, 340));
        QCOMPARE(own->windowModality(), Qt::ApplicationModal);
        QCOMPARE(own->titleText(), QStringLiteral("After-class evaluation"));
        QCOMPARE(own->evaluation()->lessonId(), Lesson);
        QCOMPARE(own->evaluation()->count(), quint64(students));
        NuvTest::saveScreenshot(own, QStringLiteral("coursemain-student-evaluation"));
        QVERIFY(summaries.isEmpty());
        return;
    }
    if (opens == QLatin1String("preview")) {
        QTRY_COMPARE(shownOf<ImagePreview>(responder).size(), 1);
        ImagePreview *preview = shownOf<ImagePreview>(responder).first();
        QCOMPARE(preview->pixmap().size(), board.size());
        QCOMPARE(preview->menuType(), int(ImagePreview::MenuWhiteboard));
        QVERIFY(preview->testAttribute(Qt::WA_DeleteOnClose));
        // The picture is painted: the centre shows the board's colour.
        const QImage shot = preview->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.rect().center()), QColor(0x2f, 0x6f, 0xd0));
        NuvTest::saveScreenshot(preview, QStringLiteral("coursemain-whiteboard-preview"));
        QVERIFY(summaries.isEmpty());
        return;
    }
    // Nothing opens: not after the nickname query either.
    settle();
    // The evaluation asks for the nicknames even when the number of students will keep the dialog
    // shut, so the answer needs another round before the silence means anything.
    if (!whiteboard)
        QCOMPARE(int(ContactsEngine::instance()->nicknameCalls().size()), 1);
    settle();
    QVERIFY(summaries.isEmpty());
    QCOMPARE(responder.count(), 0);
}

// Here the order of events is the point: a second summary takes the place of the first, and
// entering a classroom closes the one that is open.
void TestCourseMainEntries::enterClosesTheRunningSummary()
{
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson)
                                         .role(LessonRoleTeacher)
                                         .type(1)
                                         .state(LessonStateEnded)
                                         .listeners({NuvTest::EngineFixture::listener(FirstStudent, LessonRoleStudent)})
                                         .add();
    QImage board(64, 64, QImage::Format_RGB32);
    board.fill(Qt::white);
    CourseEngine::instance()->setWhiteboardImage(Lesson, board);
    makePage();
    // The test ties the shared signal to the page itself. With the page as receiver the connection
    // ends along with it, so a later test gets no call meant for this one.
    connect(ImSignalObject::instance(), &ImSignalObject::signalEnterClassroom, m_page.get(),
            &CourseMainWidget::onEnterClassroom);
    QSignalSpy started(ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom);

    // No responder: the summary stays open as it does for a user, without holding the page.
    m_page->onWhiteboardClicked(lesson);
    QTRY_VERIFY(m_page->findChild<SummaryAfterClassDlg *>());
    // A guarded pointer, because the checks below wait for it to turn null when the dialog is
    // destroyed.
    QPointer<SummaryAfterClassDlg> summary = m_page->findChild<SummaryAfterClassDlg *>();
    QVERIFY(summary->isVisible());
    // A second summary replaces the first.
    m_page->onWhiteboardClicked(lesson);
    QTRY_VERIFY(!summary);
    // Waited for separately, since the old dialog may be gone before the new one has been made.
    QTRY_COMPARE(m_page->findChildren<SummaryAfterClassDlg *>().size(), 1);
    summary = m_page->findChild<SummaryAfterClassDlg *>();
    QVERIFY(summary->isVisible());

    emit ImSignalObject::instance()->signalEnterClassroom(lesson, 4);
    // Checked without waiting: the start of the classroom is passed on within the emit, while the
    // summary may close a little later.
    QCOMPARE(started.count(), 1);
    QTRY_VERIFY(!summary);
}

// An empty event means that nothing is tracked; the forward page is set in all three cases.
void TestCourseMainEntries::playbackRequestAtTheWire_data()
{
    QTest::addColumn<int>("fromType");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("forwardPage");

    QTest::newRow("dated list") << 16 << QStringLiteral("ClassScheduleCardCourseCalendarClick") << QStringLiteral("课程日历");
    QTest::newRow("main page detail") << 8 << QStringLiteral("ClassScheduleCardAllCoursesClick") << QStringLiteral("课节列表页");
    QTest::newRow("course detail elsewhere") << 4 << QString() << QStringLiteral("课节列表页");
}

// Follows one click from the shared signal to the request as the service received it, together
// with what was tracked on the way.
void TestCourseMainEntries::playbackRequestAtTheWire()
{
    QFETCH(int, fromType);
    QFETCH(QString, event);
    QFETCH(QString, forwardPage);
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson).state(LessonStateEnded).add();
    makePage();
    // onPlaybackClicked is overloaded, so the signature has to be spelled out for the connection.
    connect(ImSignalObject::instance(), &ImSignalObject::signalPlaybackClicked, m_page.get(),
            QOverload<const SnapshotLessonPtr &, int, const QSharedPointer<OpaqueCommonPod> &>::of(
                &CourseMainWidget::onPlaybackClicked));
    NuvModalTestResponder responder;

    emit ImSignalObject::instance()->signalPlaybackClicked(lesson, fromType, QSharedPointer<OpaqueCommonPod>());

    QTRY_COMPARE(m_service.requestsFor(Api, QStringLiteral("getLessonRecordInfo")).size(), 1);
    const WebRequestRecord request = m_service.requestsFor(Api, QStringLiteral("getLessonRecordInfo")).first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    // The ids must arrive as full decimal text; the values are beyond what a double holds exactly,
    // so a detour through one would show here.
    QMap<QString, QString> expected{{"SID", QString::number(School)},
                                    {"clientCourseId", QString::number(Course)},
                                    {"clientClassId", QString::number(Lesson)},
                                    {"memberUid", QString::number(Me)},
                                    {"login_uid", QString::number(Me)},
                                    {"flag", "1"}};
    // Just the fields named above are compared, so the request may carry more without failing the
    // test.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(request.fields.value(it.key()), it.value());
    const QList<NuvTrackEventPod> sent = NuvTrack::instance()->events();
    QCOMPARE(sent.size(), event.isEmpty() ? 0 : 1);
    if (!event.isEmpty()) {
        QCOMPARE(sent.first().event, event);
        QCOMPARE(sent.first().params.value(QStringLiteral("tab_name")).toString(), QStringLiteral("回放"));
    }
    QCOMPARE(NuvTrack::instance()->courseCalendarForwardPage(), forwardPage);
    // The empty reply of the route lists no recording.
    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_text, QStringLiteral("This lesson has no playback yet."));
}

// A video is written as id, url and camera with bars between, so an entry that ends in a bar is
// from the main camera. recordInfo lists limitCount, playCount, canPlay and canShow. Rows with a
// message expect no window and leave the last two columns empty.
void TestCourseMainEntries::playbackReplies_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<QList<int>>("recordInfo");

    // What the window must get when the reply has no playbackDetail: no limit, no plays so far,
    // and playing allowed.
    const QList<int> defaults{0, 0, 1, 0};
    QTest::newRow("status 1 is dropped")
        << recordReply({file("a", "2026-03-01 08:00:00", 1), file("b", "2026-03-01 09:00:00")}) << QString()
        << QStringList{"b|https://media.test/b.mp4|"} << defaults;
    // Definition 1 comes first in the list, so taking simply the first rendition would give hd.mp4
    // and fail.
    QJsonObject twoRenditions = file("r", "2026-03-01 08:00:00");
    twoRenditions.insert("Playset", QJsonArray{QJsonObject{{"Definition", "1"}, {"Url", "https://media.test/hd.mp4"}},
                                               QJsonObject{{"Definition", "0"}, {"Url", "https://media.test/sd.mp4"}}});
    QTest::newRow("definition 0 of 1 and 0") << recordReply({twoRenditions}) << QString()
                                             << QStringList{"r|https://media.test/sd.mp4|"} << defaults;
    QJsonObject wordDefinition = file("w", "2026-03-01 08:00:00");
    wordDefinition.insert("Playset", QJsonArray{QJsonObject{{"Definition", "auto"}, {"Url", "https://media.test/w.mp4"}}});
    QTest::newRow("a definition that is no number counts as 0")
        << recordReply({wordDefinition}) << QString() << QStringList{"w|https://media.test/w.mp4|"} << defaults;
    // Both files start at the same second, and the one further back in the reply replaces the one
    // before it.
    QTest::newRow("a repeated start keeps the later file")
        << recordReply({file("first", "2026-03-01 08:00:00"), file("later", "2026-03-01 08:00:00")}) << QString()
        << QStringList{"later|https://media.test/later.mp4|"} << defaults;
    // The main camera's files are sorted by start, 08:00 before 09:00, and camera.3 follows them
    // although it began at 07:00. The file of camera.5 is the earliest of all and still does not
    // appear.
    QTest::newRow("second camera after the main camera, other cameras dropped")
        << recordReply({file("cam3-early", "2026-03-01 07:00:00", 2, "camera.3"),
                        file("main-late", "2026-03-01 09:00:00", 2, ""), file("other", "2026-03-01 06:00:00", 2, "camera.5"),
                        file("main-early", "2026-03-01 08:00:00")})
        << QString()
        << QStringList{"main-early|https://media.test/main-early.mp4|", "main-late|https://media.test/main-late.mp4|",
                       "cam3-early|https://media.test/cam3-early.mp4|camera.3"}
        << defaults;
    QTest::newRow("playback rules filled")
        << recordReply({file("a", "2026-03-01 08:00:00")},
                       QJsonObject{{"playbackDetail", QJsonObject{{"limitCount", 3}, {"playCount", 2}, {"canPlay", 0}, {"canShow", 1}}}})
        << QString() << QStringList{"a|https://media.test/a.mp4|"} << QList<int>{3, 2, 0, 1};
    // The reply does list a usable file; the lesson code alone turns the outcome into a message.
    QTest::newRow("still transcoding")
        << recordReply({file("a", "2026-03-01 08:00:00")}, QJsonObject{{"lessonCode", 3}})
        << QStringLiteral("The recording is still being processed. Please try again later.") << QStringList()
        << QList<int>();
    // The service's text holds markup, so its showing up in the box in any form would fail the
    // comparison.
    QTest::newRow("refused: the converted text, not the service's")
        << WebReply::error(27, QStringLiteral("<b>internal</b> refusal"))
        << QStringLiteral("The recordings of the lesson could not be loaded. Please try again later.") << QStringList()
        << QList<int>();
    QTest::newRow("network error is said as such")
        << WebReply::raw(QByteArray("down"), 503, "text/plain")
        << QStringLiteral("The service failed. Please try again later.") << QStringList() << QList<int>();
    // showClassVideo set to false outweighs the file that the same reply lists.
    QTest::newRow("no class video shown")
        << WebReply::ok(QJsonObject{{"showClassVideo", false},
                                    {"lessonData", QJsonObject{{"fileList", QJsonArray{file("a", "2026-03-01 08:00:00")}}}}})
        << QStringLiteral("This lesson has no playback yet.") << QStringList() << QList<int>();
}

// Two endings: a single message under the right parent, or the video window with the values of the
// reply. In both the responder must have seen exactly one window.
void TestCourseMainEntries::playbackReplies()
{
    QFETCH(WebReply, reply);
    QFETCH(QString, message);
    QFETCH(QStringList, videos);
    QFETCH(QList<int>, recordInfo);
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson).state(LessonStateEnded).add();
    m_service.setRoute(Api, QStringLiteral("getLessonRecordInfo"), reply);
    makePage();
    // The window plays what it opens on: no real media here.
    NuvTest::ScriptedPlayers players;
    NuvModalTestResponder responder;
    QWidget holder;
    // The pod's first value parents the messages.
    const auto pod = QSharedPointer<OpaqueCommonPod>::create(QVariant::fromValue<QObject *>(&holder));
    QPointer<QWidget> boxParent;
    responder.setAnswerFunc([&boxParent](QDialog *dialog) {
        // Noted while the box is open, because the dialog may be gone by the time the result is
        // checked.
        boxParent = dialog->parentWidget();
        return int(QMessageBox::Ok);
    });

    m_page->onPlaybackClicked(lesson, 16, pod);

    if (!message.isEmpty()) {
        QTRY_COMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_text, message);
        QCOMPARE(boxParent.data(), &holder);
        settle();
        // Counted again after a pause, so that a second message following the first would be
        // caught.
        QCOMPARE(responder.count(), 1);
        QVERIFY(shownOf<VideoListDialog>(responder).isEmpty());
        return;
    }
    QTRY_COMPARE(shownOf<VideoListDialog>(responder).size(), 1);
    VideoListDialog *window = shownOf<VideoListDialog>(responder).first();
    QStringList got;
    // Each video becomes one string, so a mismatch prints readable text and the order is checked
    // along with the content.
    for (const WebProxyEngine::VIDEO_DATA_INFO &video : window->videos())
        got << QStringList{video.fileId, video.url.toString(), video.cidExt}.join(QLatin1Char('|'));
    QCOMPARE(got, videos);
    QCOMPARE(window->videos().first().duration, 600);
    QVERIFY(window->videos().first().startTime.isValid());
    QVERIFY(window->lesson());
    QCOMPARE(window->lesson()->lessonId, Lesson);
    QCOMPARE(window->showWatermark(), true);
    QCOMPARE(window->antiRecord(), false);
    // This value and the lesson type below are the defaults of recordReply, handed through from
    // the reply to the window.
    QCOMPARE(window->userType(), 2);
    QCOMPARE(window->lessonType(), QStringLiteral("7"));
    // The very pod given to the entry must reach the window, not just one with equal values.
    QCOMPARE(window->pod(), pod);
    QVERIFY(window->recordInfo());
    QCOMPARE((QList<int>{window->recordInfo()->limitCount, window->recordInfo()->playCount,
                         window->recordInfo()->canPlay, window->recordInfo()->canShow}),
             recordInfo);
    QCOMPARE(window->anchor(), m_page.get());
    NuvTest::saveScreenshot(window, QStringLiteral("coursemain-playback"));
    QCOMPARE(responder.count(), 1); // the window only: no message
}

// The recordings kept on this computer are looked up when the service gave a valid list, even an
// empty one. A failed request must end in its message alone.
void TestCourseMainEntries::localRecordingAskedOnlyForAList_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<bool>("asked");

    QTest::newRow("refused: not asked") << WebReply::error(27, QStringLiteral("refused")) << false;
    QTest::newRow("network error: not asked (mend)") << WebReply::raw(QByteArray("down"), 503, "text/plain") << false;
    QTest::newRow("an empty list: asked") << WebReply::ok(QJsonObject{{"showClassVideo", false}}) << true;
}

// Both outcomes show exactly one dialog, so the class of that dialog decides which of the two
// happened.
void TestCourseMainEntries::localRecordingAskedOnlyForAList()
{
    QFETCH(WebReply, reply);
    QFETCH(bool, asked);
    // The lesson was recorded on this computer: asking the model shows its reminder first.
    const QDir area(NuvUtils::getFixLocalRecordPath(Me, 0));
    QVERIFY(QDir().mkpath(area.filePath(QString::number(Lesson))));
    QFile recording(area.filePath(QString::number(Lesson) + QStringLiteral("/part-1.mp4")));
    QVERIFY(recording.open(QIODevice::WriteOnly));
    recording.write("recording");
    recording.close();
    // The model takes in the folder in the background and is one instance for the whole process.
    // Calling the entry before the future has finished would find it without the new file.
    QFuture<void> ready = LocalRecordClassVideoModel::instance().reload();
    QTRY_VERIFY(ready.isFinished());
    const SnapshotLessonPtr lesson = fixture.lesson(Course, Lesson).state(LessonStateEnded).add();
    m_service.setRoute(Api, QStringLiteral("getLessonRecordInfo"), reply);
    makePage();
    NuvModalTestResponder responder;

    m_page->onPlaybackClicked(lesson, 4);

    QTRY_COMPARE(responder.count(), 1);
    settle();
    const NuvModalRecordPod shown = responder.records().first();
    // A failure is told in a NuvMessageBox, the reminder of the local model in a dialog of another
    // class.
    const bool warning = shown.m_className == QLatin1String("NuvMessageBox");
    QCOMPARE(!warning, asked);
    // The shared model would otherwise still know the recording in later tests, so the files are
    // removed and the model is reloaded once more.
    QVERIFY(QDir(area.filePath(QString::number(Lesson))).removeRecursively());
    ready = LocalRecordClassVideoModel::instance().reload();
    QTRY_VERIFY(ready.isFinished());
}

// A refused or malformed list has to end in a message and must not pass for a user without
// schools, for whom the window opens. institution and status describe the account, and openClass
// chooses the entry.
void TestCourseMainEntries::schoolListOutcomes_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<bool>("institution");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("openClass");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");

    const WebReply empty = WebReply::ok(QJsonArray());
    QTest::newRow("personal account without schools: the window at once")
        << empty << false << 0 << false << QString() << true;
    QTest::newRow("refused list: a message, not an empty list (mend)")
        << WebReply::error(4, QStringLiteral("refused")) << false << 0 << false
        << QStringLiteral("Your schools could not be loaded. Please try again.") << false;
    QTest::newRow("a school without an id: a message")
        << WebReply::ok(QJsonArray{QJsonObject{{"name", "Nameless"}}}) << false << 0 << false
        << QStringLiteral("Your schools could not be loaded. Please try again.") << false;
    QTest::newRow("network error") << WebReply::raw(QByteArray("down"), 503, "text/plain") << false << 0 << true
                                   << QStringLiteral("The service failed. Please try again later.") << false;
    QTest::newRow("institution whose school was discontinued")
        << empty << true << 2 << false << QStringLiteral("The service of your school has been discontinued.") << false;
    QTest::newRow("institution with status 3: nothing") << empty << true << 3 << false << QString() << false;
}

// Follows the way up to the school list and no further: no row has a usable school in its reply,
// so no folder may be asked for.
void TestCourseMainEntries::schoolListOutcomes()
{
    QFETCH(WebReply, reply);
    QFETCH(bool, institution);
    QFETCH(int, status);
    QFETCH(bool, openClass);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    CurrentUserPod me;
    me.uid = Me;
    me.account = QStringLiteral("13800000000");
    me.isSchoolAccount = institution;
    me.schoolStatus = quint8(status);
    CoreEngine::instance()->setCurrentUser(me);
    // A school from before, put there so that the empty list found after a success proves that the
    // reply has replaced it.
    CoreEngine::instance()->setSchoolList({UserSchoolPod{School, QStringLiteral("Old"), QString(), 0, 0, 0}});
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"), reply);
    makePage();
    NuvModalTestResponder responder;
    // Institution accounts with a status other than 1 or 3 also log a warning, which is announced
    // before the entry is called.
    if (institution && status != 1 && status != 3)
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("school status is invalid")));

    openClass ? m_page->onCreateOpenClass() : m_page->onCreateCourse();
    // The spinner must be running by the time the entry returns, before any reply can have been
    // handled.
    QVERIFY(spinning());

    QTRY_VERIFY(!spinning());
    const QList<WebRequestRecord> list = m_service.requestsFor(Api, QStringLiteral("getMySchoolList"));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().fields.value(QStringLiteral("uid")), QString::number(Me));
    // The spinner can stop before the message or window is up, and something unwanted could come
    // later still; the counts below are taken after both.
    settle();
    if (!message.isEmpty()) {
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_text, message);
    } else if (opens) {
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_className, QStringLiteral("NuvCustomNormalDialog"));
        QCOMPARE(responder.last().m_title, QStringLiteral("Create course"));
        QVERIFY(CoreEngine::instance()->getSchoolList().isEmpty());
    } else {
        QCOMPARE(responder.count(), 0);
    }
    QVERIFY(sentFolderSchools().isEmpty());
    // The waiting time is tracked when the waiting ended in a window, not when it ended in a
    // message or in nothing.
    QCOMPARE(eventsNamed(QStringLiteral("LoadingTips")).size(), opens ? 1 : 0);
}

void TestCourseMainEntries::twoSchoolsOpenAfterBothFolders_data()
{
    QTest::addColumn<bool>("openClass");

    QTest::newRow("class") << false;
    QTest::newRow("public class") << true;
}

// Two schools need two folders, and one of them comes at the second try, so three requests go out.
// The window may open only after the third has been answered, and no fourth may follow.
void TestCourseMainEntries::twoSchoolsOpenAfterBothFolders()
{
    QFETCH(bool, openClass);
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"),
                       WebReply::ok(QJsonArray{schoolJson(School, "North", 1), schoolJson(SecondSchool, "South", 0)}));
    // The second school's folder fails once: the window waits for its retry, not for a count of two.
    int secondTries = 0;
    m_service.setRouteHandler(Api, QStringLiteral("getTopFolderId"), [&secondTries](const WebRequestRecord &request) {
        const quint64 sid = request.fields.value(QStringLiteral("SID")).toULongLong();
        // The counter moves for the second school alone, because && does not reach it for the
        // other. Its value is 0 the first time, which gives the error; from then on the folder is
        // returned.
        if (sid == SecondSchool && secondTries++ == 0)
            return WebReply::error(9, QStringLiteral("busy"));
        // A folder id made from the school's own id, so that the map checked below shows whether a
        // reply was booked under the wrong school.
        return WebReply::ok(QJsonObject{{"topFolderId", QString::number(sid + 5)}});
    });
    addOwnSpaceSetting();
    makePage();
    NuvModalTestResponder responder;
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("GetTopFolderId failed")));

    openClass ? m_page->onCreateOpenClass() : m_page->onCreateCourse();

    QTRY_COMPARE(sentFolderSchools().size(), 3);
    // Both folders asked at once (they may arrive in either order), then the failed one again.
    QStringList firstTwo = sentFolderSchools().mid(0, 2);
    firstTwo.sort();
    QStringList both{QString::number(School), QString::number(SecondSchool)};
    both.sort();
    QCOMPARE(firstTwo, both);
    QCOMPARE(sentFolderSchools().at(2), QString::number(SecondSchool));
    if (openClass) {
        QTRY_COMPARE(shownOf<NuvCustomNormalWindow>(responder).size(), 1);
        NuvCustomNormalWindow *window = shownOf<NuvCustomNormalWindow>(responder).first();
        QCOMPARE(window->objectName(), QStringLiteral("createClassTopWindow"));
        QCOMPARE(window->size(), QSize(578, 720));
        auto *form = window->findChild<LMSCreatePublicClassViewNew *>();
        // The window must not be shown before its form is complete, so the future has to be
        // finished already, without a wait.
        QVERIFY(form && form->getTopPartView() && form->getUIInitializedFuture().isFinished());
        NuvTest::saveScreenshot(window, QStringLiteral("coursemain-create-public-class"));
    } else {
        QTRY_COMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_title, QStringLiteral("Create course"));
    }
    QVERIFY(!spinning());
    const QVector<UserSchoolPod> stored = CoreEngine::instance()->getSchoolList();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).schoolId, School);
    QCOMPARE(stored.at(0).name, QStringLiteral("North"));
    QCOMPARE(stored.at(0).kind, 1);          // the item's third number
    QCOMPARE(stored.at(0).secondNumber, 11); // its first
    QCOMPARE(stored.at(0).thirdNumber, 12);  // its second
    QCOMPARE(CoreEngine::instance()->getSchoolTopFolders(),
             (QMap<quint64, quint64>{{School, School + 5}, {SecondSchool, SecondSchool + 5}}));
    const QList<NuvTrackEventPod> tabs = eventsNamed(QStringLiteral("ModuleTabBtnClick"));
    // One for the whole sequence: the retry must not record the choice of the user again.
    QCOMPARE(tabs.size(), 1);
    QCOMPARE(tabs.first().params.value(QStringLiteral("tab_name")).toString(),
             openClass ? QStringLiteral("创建公开课") : QStringLiteral("创建班级"));
    settle();
    QCOMPARE(sentFolderSchools().size(), 3);
}

// Shows that progress is counted by school and not by reply. The first school's folder arrives,
// then arrives again, and the page must still be waiting. Only the second school's folder opens
// the dialog.
void TestCourseMainEntries::repeatedFolderReplyCountsOnce()
{
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"),
                       WebReply::ok(QJsonArray{schoolJson(School, "North", 1), schoolJson(SecondSchool, "South", 0)}));
    m_service.setRouteHandler(Api, QStringLiteral("getTopFolderId"), [](const WebRequestRecord &request) {
        if (request.fields.value(QStringLiteral("SID")).toULongLong() == SecondSchool)
            return WebReply::error(9, QStringLiteral("busy"));
        return WebReply::ok(QJsonObject{{"topFolderId", "77"}});
    });
    makePage();
    // The second school waits for its retry meanwhile.
    m_page->setTopFolderRetryDelay(60000);
    NuvModalTestResponder responder;
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("GetTopFolderId failed")));

    m_page->onCreateCourse();
    QTRY_COMPARE(sentFolderSchools().size(), 2);
    // Lets the first school's good reply and the second one's failure be taken in, so the call
    // below really is a repeat.
    settle();
    // The host hands the first school's folder over once more: still one school of two.
    m_page->ongetTopFolderIdFinished(School, 77, 0, 1, QString());
    settle();
    QCOMPARE(responder.count(), 0);
    QVERIFY(spinning());
    // With 78 for the second school both folders are known, and the retry that is still pending is
    // no longer needed.
    m_page->ongetTopFolderIdFinished(SecondSchool, 78, 0, 1, QString());
    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_title, QStringLiteral("Create course"));
    QVERIFY(!spinning());
}

// Three ways to fail: the service refuses, cannot be reached properly, or answers without the id.
// The network failure keeps a text of its own; the other two share one.
void TestCourseMainEntries::folderRetriesAreBounded_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<QString>("message");

    QTest::newRow("refused") << WebReply::error(9, QStringLiteral("busy"))
                             << QStringLiteral("The cloud disk of your school could not be reached. Please try again.");
    QTest::newRow("network error") << WebReply::raw(QByteArray("down"), 503, "text/plain")
                                   << QStringLiteral("The service failed. Please try again later.");
    QTest::newRow("no folder id in the reply") << WebReply::ok(QJsonObject{{"other", 1}})
                                               << QStringLiteral("The cloud disk of your school could not be reached. Please try again.");
}

// The page has to give up after a fixed number of tries, say so once, and be ready for a new
// click.
void TestCourseMainEntries::folderRetriesAreBounded()
{
    QFETCH(WebReply, reply);
    QFETCH(QString, message);
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"), WebReply::ok(QJsonArray{schoolJson(School, "North", 1)}));
    m_service.setRoute(Api, QStringLiteral("getTopFolderId"), reply);
    makePage();
    NuvModalTestResponder responder;
    // A warning is logged for each try, so as many have to be announced as there are tries.
    for (int i = 0; i < CourseMainWidget::MaxTopFolderTries; ++i)
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("GetTopFolderId failed")));

    m_page->onCreateCourse();

    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_text, message);
    // The three tries are written out here and below, so a change of MaxTopFolderTries has to be
    // carried over to these lines.
    QCOMPARE(sentFolderSchools(), (QStringList{QString::number(School), QString::number(School), QString::number(School)}));
    QVERIFY(!spinning());
    settle();
    QCOMPARE(sentFolderSchools().size(), 3);
    QVERIFY(eventsNamed(QStringLiteral("LoadingTips")).isEmpty());

    // The failed sequence is over: the next click starts anew.
    m_service.setRoute(Api, QStringLiteral("getTopFolderId"), WebReply::ok(QJsonObject{{"topFolderId", "77"}}));
    m_page->onCreateCourse();
    // The second dialog counts on top of the failure message from before, hence 2.
    QTRY_COMPARE(responder.count(), 2);
    QCOMPARE(m_service.requestsFor(Api, QStringLiteral("getMySchoolList")).size(), 2);
    QCOMPARE(responder.last().m_title, QStringLiteral("Create course"));
}

// Three clicks in a row without a turn of the event loop, so the last two surely fall into the
// loading of the first. The first one wins: the course dialog opens although the last click asked
// for a public class.
void TestCourseMainEntries::clicksWhileLoadingAreIgnored()
{
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"),
                       WebReply::ok(QJsonArray{schoolJson(School, "North", 1), schoolJson(SecondSchool, "South", 0)}));
    // Both schools get their folder at the first try, so two requests are the whole traffic, and a
    // third would come from an ignored click.
    m_service.setRouteHandler(Api, QStringLiteral("getTopFolderId"), [](const WebRequestRecord &request) {
        return WebReply::ok(QJsonObject{{"topFolderId", request.fields.value(QStringLiteral("SID"))}});
    });
    makePage();
    NuvModalTestResponder responder;

    m_page->onCreateCourse();
    m_page->onCreateCourse();
    m_page->onCreateOpenClass();

    QTRY_COMPARE(responder.count(), 1);
    settle();
    QCOMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_title, QStringLiteral("Create course"));
    QCOMPARE(m_service.requestsFor(Api, QStringLiteral("getMySchoolList")).size(), 1);
    QCOMPARE(sentFolderSchools().size(), 2);
    QCOMPARE(eventsNamed(QStringLiteral("LoadingTips")).size(), 1);
}

// A click while the window is open still runs through the loading, but must neither open a second
// window nor track anything. After the window is closed the same click works again.
void TestCourseMainEntries::publicClassWindowOpenOnlyOnce()
{
    makePage();
    NuvModalTestResponder responder;
    QPointer<NuvCustomNormalWindow> window = openPublicClassWindow(responder);
    QVERIFY(window);
    NuvTrack::instance()->clear();

    m_page->onCreateOpenClass();
    // One request is left from opening the first window and one belongs to this click, which shows
    // that the click was really carried out.
    QTRY_COMPARE(sentFolderSchools().size(), 2);
    QTRY_VERIFY(!spinning());
    settle();
    QCOMPARE(shownOf<NuvCustomNormalWindow>(responder).size(), 1);
    QVERIFY(eventsNamed(QStringLiteral("ModuleTabBtnClick")).isEmpty());
    QVERIFY(eventsNamed(QStringLiteral("LoadingTips")).isEmpty());

    // Once its window is closed, the next click opens a new one.
    window->close();
    QTRY_VERIFY(!window);
    m_page->onCreateOpenClass();
    // The closed window has dropped out of the responder's list, so 1 means the new one.
    QTRY_COMPARE(shownOf<NuvCustomNormalWindow>(responder).size(), 1);
    // The record was cleared after the first window opened and the click in between left nothing,
    // so this one belongs to the new window.
    QCOMPARE(eventsNamed(QStringLiteral("LoadingTips")).size(), 1);
}

// Both pointers are guarded and turn null on destruction, which is how the test sees that nothing
// was left behind.
void TestCourseMainEntries::publicClassWindowGoesWithThePage()
{
    makePage();
    NuvModalTestResponder responder;
    QPointer<NuvCustomNormalWindow> window = openPublicClassWindow(responder);
    QVERIFY(window);
    QPointer<LMSCreatePublicClassViewNew> form = window->findChild<LMSCreatePublicClassViewNew *>();
    QVERIFY(form && window->isVisible());

    // The form goes with the page, and its window too: no empty window stays open.
    m_page.reset();
    // Checked straight after the reset, with no turn of the event loop: form and window must be
    // destroyed within it and not by a delayed delete.
    QVERIFY(!form);
    QVERIFY(!window);
}

// The signed-in user's uid serves as the id of the own space, so the result for this id is the one
// that counts, and the result for a real school is not.
void TestCourseMainEntries::schoolSettingOfTheUserEndsTheSpinner_data()
{
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<bool>("stops");

    QTest::newRow("another school's result: still loading") << School << false;
    QTest::newRow("the signed-in user's result") << Me << true;
}

// The spinner runs while the school list is awaited. The test then has the setting manager deliver
// a result and looks at whether the page takes it as its own.
void TestCourseMainEntries::schoolSettingOfTheUserEndsTheSpinner()
{
    QFETCH(quint64, schoolId);
    QFETCH(bool, stops);
    // The schools never come: only the school setting's result can end the spinner.
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"),
                       WebReply::ok(QJsonArray()).withFault(WebReply::NeverAnswer));
    makePage();
    NuvModalTestResponder responder;
    m_page->onCreateCourse();
    QVERIFY(spinning());
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    QSignalSpy finished(settings, &Org::SchoolSettingManager::getSchoolSettingFinished);

    settings->getShoolSettingInfo(schoolId);

    // wait() counts a signal that comes after it has begun, so the result has to arrive through
    // the event loop, not within the call above.
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().at(0).toULongLong(), schoolId);
    settle();
    // The other school's row needs the pause before this most: without it, a spinner about to stop
    // would still pass as running.
    QCOMPARE(spinning(), !stops);
    QCOMPARE(responder.count(), 0);
}

// The waiting time is taken from the core engine's clock and not from the computer's, so moving
// that clock by 1500 milliseconds must give exactly 1.5 seconds.
void TestCourseMainEntries::waitedTimeOnTheCoreClock()
{
    m_service.setRoute(Api, QStringLiteral("getMySchoolList"), WebReply::ok(QJsonArray()));
    CoreEngine::instance()->setServerDateTime(QDateTime::fromMSecsSinceEpoch(1767225600000LL));
    // The form that opens loads under the own space's setting; without one it would fail its load.
    addOwnSpaceSetting();
    makePage();
    NuvModalTestResponder responder;

    m_page->onCreateOpenClass();
    // Moved before the event loop turns, so the click is already timed at the old value and the
    // reply is handled at the new one.
    CoreEngine::instance()->advanceServerTime(1500);

    QTRY_COMPARE(eventsNamed(QStringLiteral("LoadingTips")).size(), 1);
    const QVariantMap params = eventsNamed(QStringLiteral("LoadingTips")).first().params;
    // The type is checked along with the value, because an integer or a text would also convert to
    // a number in the next comparison.
    QCOMPARE(params.value(QStringLiteral("$event_duration")).userType(), int(QMetaType::Double));
    QCOMPARE(params.value(QStringLiteral("$event_duration")).toDouble(), 1.5);
    QCOMPARE(params.value(QStringLiteral("page_name")).toString(), QStringLiteral("首页—创建公开课"));
    QCOMPARE(params.value(QStringLiteral("product_mode")).toString(), QStringLiteral("基础"));
    // The clock belongs to the shared engine, so its offset is put back for the tests that follow.
    CoreEngine::instance()->setServerTimeOffset(0);
}

// This entry goes straight to its dialog: no spinner, no request for the schools and no event.
void TestCourseMainEntries::freeClassroomNeedsNoSchools()
{
    makePage();
    NuvModalTestResponder responder;
    // Starts as true so that the check fails too when the dialog never ran and nobody looked at
    // the spinner.
    bool spinnerSeen = true;
    responder.setAnswerFunc([this, &spinnerSeen](QDialog *) {
        spinnerSeen = spinning();
        return int(QDialog::Rejected);
    });

    m_page->onCreateFreeMeeting();

    // Checked without waiting, since the dialog runs modally inside the entry and has been
    // answered by the time it returns.
    QVERIFY(responder.count() >= 1);
    QCOMPARE(responder.records().first().m_className, QStringLiteral("NuvDialog"));
    QCOMPARE(responder.records().first().m_title, QStringLiteral("Free classroom"));
    QVERIFY(!spinnerSeen);
    QVERIFY(m_service.requestsFor(Api, QStringLiteral("getMySchoolList")).isEmpty());
    QVERIFY(NuvTrack::instance()->events().isEmpty());
}

// The page goes while the free classroom runs modally (the host closes it): its frame goes with
// it, once, and the entry returns without touching either.
void TestCourseMainEntries::freeClassroomOutlivesThePage()
{
    makePage();
    NuvModalTestResponder responder;
    QPointer<QDialog> frame;
    // Destroys the page from within its own dialog, while onCreateFreeMeeting is still on the
    // stack below. After the answer the entry may touch neither the page nor the frame.
    responder.setAnswerFunc([this, &frame](QDialog *dialog) {
        frame = dialog;
        m_page.reset();
        return int(QDialog::Rejected);
    });

    // m_page is emptied during the call. This plain pointer dangles afterwards and must not be
    // used again.
    CourseMainWidget *page = m_page.get();
    page->onCreateFreeMeeting();

    QCOMPARE(responder.count(), 1);
    QVERIFY(!m_page);
    // The guarded pointer has to be null at once, so the frame was destroyed together with the
    // page.
    QVERIFY(!frame);
}

// Supplies main() for this test program; the moc output below is needed because the class is
// declared in a source file.
NUV_TEST_MAIN(TestCourseMainEntries)

#include "tst_coursemainentries.moc"
