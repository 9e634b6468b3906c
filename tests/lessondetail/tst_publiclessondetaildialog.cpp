/*
 * Drives the public lesson detail dialog in its popup, embedded and search scenes against a local
 * web service and the engines, whose clock is set to a given time. A test lays course, lesson,
 * contact and setting records into the engines and replies into the service before it opens the
 * dialog, then reads the child widgets by object name. Replies arrive through the event loop, so
 * results are awaited, and the count of school-list requests tells how often the dialog has
 * loaded. The course engine's fetch gate can hold records back, which sets the order of arrival.
 * Engines and routes are set up again before each run.
 */
#include "publiclessondetaildialog/publiclessondetaildialog.h"

#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "lessoneditbase/cstudentlistmodel.h"
#include "lessoneditbase/cstudentlistwidget.h"
#include "publicdetailopener.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QClipboard>
#include <QApplication>
#include <QDateTime>
#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace NuvEngine;

namespace {

// This is 2^64 - 59, above the signed 64-bit maximum, so a conversion to a signed type on the way
// would turn it into -59. The lesson id below is of the same kind: as a signed number it would
// become -615.
const quint64 kSchoolId = 18446744073709551557ULL;
// 2^53 + 1 is the first whole number a double cannot hold. Read from JSON as a double it would
// become 9007199254740992, and the lookup by course id would miss.
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
// 2^53 + 3, which a double rounds up to 9007199254740996. That is kMe + 1, the id these tests give
// to the other teacher, so a lossy conversion would mix up the signed-in user with somebody else.
const quint64 kMe = 9007199254740995ULL;
// Seconds, like the offsets given to startsIn: a lesson with startsIn 7200 begins at 1900007200.
// The engines get this value as their time, so rows one second apart, such as 1200 and 1201, stay
// apart however slowly the test runs.
const qint64 kNow = 1900000000;
// Serves both to set the reply and to count the requests, so the route and schoolListPosts()
// cannot drift apart.
const QString kSchoolListAction = QStringLiteral("getMySchoolList");
const QString kWebLivePath = QStringLiteral("/classroom/app/class/getWebLiveUrl");
// Holds markup, an ampersand and the full lesson id, so an address that is rendered as rich text,
// escaped or shortened on its way to the clipboard no longer compares equal.
const QString kLiveUrl = QStringLiteral("http://live.example/room/<b>x</b>?id=18446744073709551001&region=0");

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Answers the school-list request with one school. The id travels as a string because a QJsonValue
// has no unsigned 64-bit form and would lose digits of an id as large as kSchoolId.
WebReply schoolListReply(quint64 schoolId)
{
    return WebReply::ok(QJsonArray{QJsonObject{{"SID", QString::number(schoolId)}, {"name", "School"}}});
}

// Makes a screenshot name out of the prefix and the current data row: spaces become hyphens,
// commas and apostrophes go. In people(), the row "teacher, one assistant" gives
// "publiclessondetail-people-teacher-one-assistant". In a test without data rows the tag is empty
// and the name ends in the hyphen.
QString pictureName(const char *prefix)
{
    QString tag = QString::fromLatin1(QTest::currentDataTag());
    tag.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')).remove(QLatin1Char('\''));
    return QString::fromLatin1(prefix) + QLatin1Char('-') + tag;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds a slot from the one
// of the same name with _data added. init() and cleanup() surround each data row, not just each
// slot, so rows do not build on one another. The helpers stand outside the slots section,
// otherwise they would be taken for tests.
class TestPublicLessonDetailDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scenes_data();
    void scenes();
    void buttons_data();
    void buttons();
    void twoLessonsInARow();
    void webLive_data();
    void webLive();
    void seats_data();
    void seats();
    void people_data();
    void people();
    void factRowsFitAtALargerFontDpi();
    void studentNameLater();
    void studentListDrawsNoBox();
    void lessonName_data();
    void lessonName();
    void recordKinds_data();
    void recordKinds();
    void icons_data();
    void icons();
    void shareRow_data();
    void shareRow();
    void enterButton_data();
    void searchFrameFitsItsContent();
    void enterButton();

private:
    // The dialog of the lesson in the scene, the way its openers show it: a popup in its frame,
    // the others as they are.
    PublicLessonDetailDialog *open(const SnapshotLessonPtr &lesson, PublicLessonDetailDialog::DialogScene scene);
    // Counts the school-list requests the service has received since its routes were reset. A load
    // of the dialog sends one, so the tests use the number as a load counter: 1 after opening, 2
    // after a reload.
    int schoolListPosts() const;
    // A hit of the public-course search for the lesson, an hour long.
    PublicCourseSearchResult searchHit(qint64 startsIn);
    // The names the student list model holds, sorted. A name that is still pending comes back as
    // an empty string and sorts to the front.
    static QStringList studentNames(QWidget *dialog);
    // A popup of a lesson with students 700 and 701, who have no contacts record.
    PublicLessonDetailDialog *openWithTwoStudents();

    // Members are destroyed in reverse order, so the service outlives the fixture that is declared
    // after it.
    LocalWebService m_service;
    NuvTest::EngineFixture m_fixture{kSchoolId};
    // The top-level widget around the dialog, or the dialog itself where a test opens it bare. A
    // QPointer does not own its widget: cleanup() deletes it, and it turns null by itself when the
    // widget dies earlier, as after the removal of a lesson.
    QPointer<QWidget> m_holder;
};

// Runs once, before the first data function. The catalogue has to be in place by then, because
// recordKinds_data() and icons_data() already translate their expected texts with qtTrId.
void TestPublicLessonDetailDialog::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(NuvTest::startServiceForPages(m_service));
}

// Brings service and engines to the same starting point before each row. The routes are reset
// first and the good school-list answer is set after that; a test that needs a late or failing
// answer replaces it before it opens the dialog.
void TestPublicLessonDetailDialog::init()
{
    NuvTest::resetWebApiRoutes(m_service);
    m_service.setRoute(WebRoutes::webApiPath(), kSchoolListAction, schoolListReply(kSchoolId));
    NuvTest::EngineFixture::resetEnginesAt(kNow);
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
}

// Undoes what a row may leave behind, also when a failed check made the test return early. The row
// of icons() without a ready recording, for one, ends with the gate still held, and the next row's
// fetches would hang on it.
void TestPublicLessonDetailDialog::cleanup()
{
    courses()->fetchGate()->setHeld(false);
    // Deleting a null pointer does nothing, so this also suits a test whose holder is already
    // gone.
    delete m_holder.data();
    courses()->setClock({});
    CoreEngine::instance()->setServerTimeOffset(0);
}

// Opens the lesson in the given scene and leaves the surrounding widget in m_holder, which the
// tests then show, resize or grab, and which cleanup() deletes. The lesson's records and the
// service's routes must be in place before the call, since loading begins with it.
PublicLessonDetailDialog *TestPublicLessonDetailDialog::open(const SnapshotLessonPtr &lesson,
                                                             PublicLessonDetailDialog::DialogScene scene)
{
    return NuvTest::openPublicDetail(lesson, scene, m_holder);
}

QStringList TestPublicLessonDetailDialog::studentNames(QWidget *dialog)
{
    // Reads the model instead of the painted tiles, so the result does not depend on how many rows
    // fit into the visible area.
    QStringList names;
    const QAbstractItemModel *model =
        dialog->findChild<CStudentListWidget *>(QStringLiteral("studentListWidget"))->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(CStudentListModel::NameRole).toString();
    // Sorting frees the comparisons from the order of the rows. By character code an empty name
    // comes first, then "<b>Cleo</b>", then "Dora".
    names.sort();
    return names;
}

// Teacher is kMe + 1, so the signed-in user has no part in the lesson. The two listeners are known
// by id alone; a test that wants names has to add the contacts records itself.
PublicLessonDetailDialog *TestPublicLessonDetailDialog::openWithTwoStudents()
{
    m_fixture.course(kCourseId).add();
    const QList<LessonListener> students{NuvTest::EngineFixture::listener(700, LessonRoleStudent),
                                         NuvTest::EngineFixture::listener(701, LessonRoleStudent)};
    PublicLessonDetailDialog *dialog = open(
        m_fixture.lesson(kCourseId, kLessonId).teacher(kMe + 1).startsIn(7200).listeners(students).add(
            CourseEngine::EnSourceHeld),
        PublicLessonDetailDialog::PopupScene);
    return dialog;
}

// Builds the hit by hand, without adding a course or lesson to the engine. startsIn counts from
// kNow and may be negative: -7200 with the length of 3600 gives a lesson that ended an hour
// before. The role is left to the caller.
PublicCourseSearchResult TestPublicLessonDetailDialog::searchHit(qint64 startsIn)
{
    PublicCourseSearchResult hit;
    hit.school = m_fixture.school(QStringLiteral("School"));
    hit.course.schoolId = kSchoolId;
    hit.course.courseId = kCourseId;
    hit.course.courseType = 3;
    hit.lesson.lessonId = kLessonId;
    hit.lesson.name = QStringLiteral("Found");
    hit.lesson.startTime = kNow + startsIn;
    hit.lesson.length = 3600;
    hit.searchKey = QStringLiteral("SN-1");
    return hit;
}

int TestPublicLessonDetailDialog::schoolListPosts() const
{
    return m_service.requestsFor(WebRoutes::webApiPath(), kSchoolListAction).size();
}

// "size" is the scene's size with its button bar. "fixed" says whether it is also the maximum,
// "closedByRemoval" whether the dialog goes when its lesson is removed, and "reloads" whether an
// update of the lesson makes it ask for the schools again.
void TestPublicLessonDetailDialog::scenes_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("closedByRemoval");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("popup") << int(PublicLessonDetailDialog::PopupScene) << true << QSize(465, 538) << true << true;
    QTest::newRow("embedded") << int(PublicLessonDetailDialog::EmbeddedScene) << false << QSize(478, 528) << false
                              << true;
    QTest::newRow("search") << int(PublicLessonDetailDialog::SearchScene) << false << QSize(478, 500) << false
                            << false;
}

// Takes one dialog through its life in the scene: load, Escape, an update of the lesson, then its
// removal. The order matters, since the removal destroys the popup and nothing could be checked on
// it afterwards.
void TestPublicLessonDetailDialog::scenes()
{
    QFETCH(int, scene);
    QFETCH(bool, fixed);
    QFETCH(QSize, size);
    QFETCH(bool, closedByRemoval);
    QFETCH(bool, reloads);
    m_fixture.course(kCourseId).add();
    // The teacher is another user, which leaves the signed-in one with Close alone. The size
    // checks below count on that.
    const SnapshotLessonPtr lesson =
        m_fixture.lesson(kCourseId, kLessonId).name(QStringLiteral("Open day")).teacher(kMe + 1).startsIn(7200).add(CourseEngine::EnSourceHeld);
    // Held in a QPointer because the popup deletes itself later in this test: the pointer turning
    // null is the proof of it.
    QPointer<PublicLessonDetailDialog> dialog = open(lesson, PublicLessonDetailDialog::DialogScene(scene));
    QVERIFY(dialog);
    QCOMPARE(dialog->scene(), PublicLessonDetailDialog::DialogScene(scene));
    // Embedded, the dialog is part of the page, never a window of its own.
    if (scene == PublicLessonDetailDialog::EmbeddedScene)
        QVERIFY(!dialog->isWindow());
    // The request has to be seen before the end of loading is awaited, so that the first load is
    // known to have taken place and the later count of 2 can be put down to the update.
    QTRY_COMPARE(schoolListPosts(), 1);
    QTRY_VERIFY(!dialog->isLoading());
    // Close only: the bar is hidden, and the scene needs less height without it.
    QCOMPARE(dialog->minimumSize(), fixed ? size : QSize(size.width(), size.height() - 90));
    // In the popup, minimum and maximum are both 465 x 538, so the user cannot resize it. The
    // embedded scene has a minimum of 478 x 438, which is 528 less the 90 of the bar, and a
    // maximum that differs from its size.
    QCOMPARE(dialog->maximumSize() == size, fixed);
    // The search scene is a window of its own beside its holder.
    NuvTest::saveScreenshot(dialog->isWindow() ? static_cast<QWidget *>(dialog.data()) : m_holder.data(),
                            pictureName("publiclessondetail-scene"));

    // Escape never closes the detail.
    QSignalSpy rejected(dialog.data(), &QDialog::rejected);
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(dialog);
    // A popup passes every key to its frame, which may close on Escape: it is opened again.
    m_holder->show();
    QVERIFY(dialog->isVisible());

    // The record is unchanged; the engine's announcement of an update is what sets off the reload.
    courses()->updateLesson(*lesson);
    if (reloads) {
        QTRY_COMPARE(schoolListPosts(), 2);
    } else {
        // That no request comes can only be shown by giving one time to arrive. Without the wait
        // the count would still be 1 even if a reload had just begun.
        QTest::qWait(100);
        QCOMPARE(schoolListPosts(), 1);
    }
    QTRY_VERIFY(!dialog->isLoading());

    // A copy to watch the frame by. It is read straight after the removal, with no return to the
    // event loop in between: the frame must be hidden at once, while the dialog's destruction may
    // take until later and is awaited.
    QPointer<QWidget> holder = m_holder;
    courses()->removeLesson(kLessonId);
    if (closedByRemoval) {
        // The frame goes with it, not left on screen empty.
        QVERIFY(!holder->isVisible());
        QTRY_VERIFY(!dialog);
    } else {
        // Gives a deferred deletion the chance to run before the dialog is found to be still
        // there.
        QTest::qWait(50);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
    }
}

// The rows sit on the edges of the rules. At 1201 s before the start the manager gets edit type 1,
// at 1200 s type 3, and that only if live or assistants are allowed. The delete icon goes by the
// time, not by the edit type: it stays at 1200 s even where nothing can be edited, and is gone at
// 0 s. Once ended, a lesson needs a recording to keep its edit button.
void TestPublicLessonDetailDialog::buttons_data()
{
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<int>("identityCode");
    QTest::addColumn<bool>("listFails");
    QTest::addColumn<bool>("allowLive");
    QTest::addColumn<bool>("allowAssistant");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("records");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<int>("editType");
    QTest::addColumn<bool>("deleteIcon");
    QTest::newRow("1201 s, can manage") << qint64(1201) << true << 0 << false << true << true << false << false
                                        << "ID_Edit" << 1 << true;
    QTest::newRow("1200 s, live allowed") << qint64(1200) << true << 0 << false << true << false << false << false
                                          << "ID_Edit" << 3 << true;
    QTest::newRow("1200 s, assistant allowed") << qint64(1200) << true << 0 << false << false << true << false
                                               << false << "ID_Edit" << 3 << true;
    QTest::newRow("1200 s, neither") << qint64(1200) << true << 0 << false << false << false << false << false
                                     << "ID_Close" << 4 << true;
    QTest::newRow("at the start") << qint64(0) << true << 0 << false << true << true << false << false << "ID_Edit"
                                  << 3 << false;
    QTest::newRow("ended, recorded") << qint64(-7200) << true << 0 << false << true << true << true << true
                                     << "ID_Edit" << 3 << false;
    QTest::newRow("ended, no recording") << qint64(-7200) << true << 0 << false << true << true << true << false
                                         << "ID_Close" << 4 << false;
    // From here on one condition at a time takes away the rights of a lesson that starts in two
    // hours: the user's identity in the school, a different teacher, or a school list that could
    // not be fetched.
    QTest::newRow("identity 2") << qint64(7200) << true << 2 << false << true << true << false << false << "ID_Close"
                                << 4 << false;
    QTest::newRow("identity 255") << qint64(7200) << true << 255 << false << true << true << false << false
                                  << "ID_Close" << 4 << false;
    QTest::newRow("another teacher") << qint64(7200) << false << 0 << false << true << true << false << false
                                     << "ID_Close" << 4 << false;
    QTest::newRow("failed list") << qint64(7200) << true << 0 << true << true << true << false << false << "ID_Close"
                                 << 4 << false;
}

// Sets the settings, the user's identity, the school-list answer and the lesson first, then opens
// the popup and compares the rights shown before the answer with those after it.
void TestPublicLessonDetailDialog::buttons()
{
    QFETCH(qint64, startsIn);
    QFETCH(bool, mine);
    QFETCH(int, identityCode);
    QFETCH(bool, listFails);
    QFETCH(bool, allowLive);
    QFETCH(bool, allowAssistant);
    QFETCH(bool, ended);
    QFETCH(bool, records);
    QFETCH(QString, okText);
    QFETCH(int, editType);
    QFETCH(bool, deleteIcon);
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(
        kSchoolId, QJsonObject{{"allowLiveAndPlayback", allowLive}, {"allowAddAssistant", allowAssistant}}));
    // init() has already added this school, so it is fetched, given the row's identity code and
    // stored again.
    SchoolInfo school = m_fixture.school(QStringLiteral("School"));
    school.identityCode = identityCode;
    courses()->setSchool(school, CourseEngine::EnSourceHeld);
    if (listFails) {
        m_service.setRoute(WebRoutes::webApiPath(), kSchoolListAction, WebReply::error(3, QStringLiteral("no")));
        // Announced before the dialog opens, because the warning is written as soon as the failing
        // answer is handled.
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("onGetMySchoolListFinished")));
    }
    m_fixture.course(kCourseId).add();
    // Whether a recording exists matters in the two ended rows: with one the edit type is 3,
    // without it 4.
    LessonVod vod;
    vod.record = records;
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.teacher(mine ? kMe : kMe + 1).startsIn(startsIn).vod(vod);
    if (ended)
        builder.state(LessonStateEnded);
    // Held records: the engine announces no change of them while the dialog loads.
    const SnapshotLessonPtr lesson = builder.add(CourseEngine::EnSourceHeld);
    PublicLessonDetailDialog *dialog = open(lesson, PublicLessonDetailDialog::PopupScene);
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
    auto *deleteIconButton = dialog->findChild<QToolButton *>(QStringLiteral("deleteIconButton"));
    auto *editIconButton = dialog->findChild<QToolButton *>(QStringLiteral("editIconButton"));
    // Before the user's schools are known, no right shows.
    QCOMPARE(schoolListPosts(), 0);
    QVERIFY(dialog->isLoading());
    QVERIFY(!deleteIconButton->isVisible());
    QVERIFY(!editIconButton->isVisible());
    QTRY_COMPARE(schoolListPosts(), 1);
    // The type stays LessonEditNone until the rights are worked out, so leaving that value marks
    // the end of the wait. A failed list must get there too, with type 4, or the dialog would stay
    // in its loading state for good.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->lessonEditType() != LessonEditNone, 10000);
    QVERIFY(!dialog->isLoading());
    // The data row carries the translation id; qtTrId takes it as a plain char pointer, hence the
    // Latin-1 copy, which lives until the comparison is done.
    QCOMPARE(ok->text(), qtTrId(okText.toLatin1().constData()));
    QCOMPARE(int(dialog->lessonEditType()), editType);
    QCOMPARE(deleteIconButton->isVisible(), deleteIcon);
    // In these rows type 4 is the one that goes with the Close text and without an edit icon.
    QCOMPARE(editIconButton->isVisible(), editType != 4);
    // The user id is sent as decimal text, so it must come back digit for digit.
    QCOMPARE(m_service.requestsFor(WebRoutes::webApiPath(), kSchoolListAction).first().fields.value("uid"),
             QString::number(kMe));
}

// Guards against a late answer for the earlier lesson painting over the current one. "Mine" is
// taught by the signed-in user and "Theirs" is not, so a mix-up would show in the name, in the
// edit type and in the edit icon.
void TestPublicLessonDetailDialog::twoLessonsInARow()
{
    // The course detail page keeps one dialog: course A, then course B. A's lesson record comes
    // only after B's has.
    m_fixture.course(kCourseId).add();
    m_fixture.course(kCourseId + 1).add();
    FetchGate *gate = courses()->fetchGate();
    // Held before the first lesson is added, so that its fetch waits at the gate as soon as it is
    // made. The second lesson is added as held by the engine and needs no fetch.
    gate->setHeld(true, CourseEngine::EnFetchLessonInfo);
    const SnapshotLessonPtr first = m_fixture.lesson(kCourseId, kLessonId)
                                        .name(QStringLiteral("Mine"))
                                        .teacher(kMe)
                                        .startsIn(7200)
                                        .add(CourseEngine::EnSourceRemote);
    const SnapshotLessonPtr second = m_fixture.lesson(kCourseId + 1, kLessonId + 1)
                                         .name(QStringLiteral("Theirs"))
                                         .teacher(kMe + 1)
                                         .startsIn(7200)
                                         .add(CourseEngine::EnSourceHeld);
    PublicLessonDetailDialog *dialog = open(first, PublicLessonDetailDialog::EmbeddedScene);
    dialog->initLesson(second);
    // Two requests, one for each lesson: the second initLesson() starts a load of its own though
    // the first has not finished.
    QTRY_COMPARE(schoolListPosts(), 2);
    QTRY_COMPARE(int(dialog->lessonEditType()), int(LessonEditCloseOnly));
    QVERIFY(!dialog->isLoading());
    // Lets the first lesson's record through, now that the dialog shows the second.
    gate->setHeld(false, CourseEngine::EnFetchLessonInfo);
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchLessonInfo), 0);
    // An empty gate says that the record was delivered, not that the dialog has dealt with it. The
    // pause gives it time to go wrong before the checks.
    QTest::qWait(100);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"))->text(), QStringLiteral("Theirs"));
    QCOMPARE(int(dialog->lessonEditType()), int(LessonEditCloseOnly));
    QVERIFY(!dialog->findChild<QToolButton *>(QStringLiteral("editIconButton"))->isVisible());
}

// "allows" is the school's setting and "replyOk" the outcome of the address request. In the last
// row no request is made, so its replyOk has no effect.
void TestPublicLessonDetailDialog::webLive_data()
{
    QTest::addColumn<bool>("allows");
    QTest::addColumn<bool>("replyOk");
    QTest::newRow("shown and copied") << true << true;
    QTest::newRow("failed reply hides the row") << true << false;
    QTest::newRow("school does not allow") << false << true;
}

// Follows the web-live address from the request to the clipboard, while the school list is kept
// back by 800 ms. In that gap the test can see that an answer for this one row leaves the dialog
// as a whole still loading and disabled.
void TestPublicLessonDetailDialog::webLive()
{
    QFETCH(bool, allows);
    QFETCH(bool, replyOk);
    // The user's schools come late; the web-live answer arrives first.
    m_service.setRoute(WebRoutes::webApiPath(), kSchoolListAction, schoolListReply(kSchoolId).delayed(800));
    // This route is told apart by its path alone, so its action is empty.
    m_service.setRoute(kWebLivePath, QString(),
                       replyOk ? WebReply::ok(QJsonObject{{"url", kLiveUrl}}) : WebReply::error(3, "no"));
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSchoolId, QJsonObject{{"allowWebLiveReplay", allows}}));
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    // The lesson must be marked as live; the school's setting is then the one thing that differs
    // between a row with an address and the row without.
    vod.live = true;
    PublicLessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                                .role(LessonRoleTeacher)
                                                .teacher(kMe + 1)
                                                .startsIn(7200)
                                                .vod(vod)
                                                .add(CourseEngine::EnSourceHeld),
                                            PublicLessonDetailDialog::PopupScene);
    auto *row = dialog->findChild<QWidget *>(QStringLiteral("liveSharedWidget"));
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("liveUrlLabel"));
    // The end of loading is awaited first, so that the absence of a request means the dialog has
    // decided against it and is not just early.
    if (!allows) {
        QTRY_VERIFY(!dialog->isLoading());
        QVERIFY(m_service.requestsFor(kWebLivePath).isEmpty());
        QVERIFY(!row->isVisible());
        return;
    }
    // Each refresh of the row asks again (the setting and the recording flags may each refresh
    // it, in either order): every request is the same one.
    QTRY_VERIFY(!m_service.requestsFor(kWebLivePath).isEmpty());
    for (const WebRequestRecord &request : m_service.requestsFor(kWebLivePath)) {
        QCOMPARE(request.method, QStringLiteral("POST"));
        // Searched in the raw body, because a parsed JSON number would lose the last digits of
        // this id. The text also shows that it is sent as a number, without quotes.
        QVERIFY2(request.body.contains("\"classId\":18446744073709551001"), request.body.constData());
        // The default of -1 keeps a missing region from passing as 0.
        QCOMPARE(request.json.object().value("region").toInt(-1), 0);
    }
    if (replyOk) {
        QTRY_VERIFY(!label->text().isEmpty());
        QVERIFY(row->isVisible());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(kLiveUrl.startsWith(label->text().left(20)));
        // The address stays clear of the copy button, whose words fit inside the dialog.
        auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("copyLiveUrlButton"));
        // Both rectangles are brought into the dialog's coordinates, since positions relative to
        // different parents cannot be compared.
        const QRect linkRect(label->mapTo(dialog, QPoint()), label->size());
        const QRect copyRect(copy->mapTo(dialog, QPoint()), copy->size());
        QVERIFY2(!linkRect.intersects(copyRect), qPrintable(QStringLiteral("link at %1, %2 wide, button at %3")
                                                                .arg(linkRect.x()).arg(linkRect.width())
                                                                .arg(copyRect.x())));
        QVERIFY(dialog->rect().contains(copyRect));
        NuvTest::saveScreenshot(m_holder, pictureName("publiclessondetail-live-link"));
        // The web-live answer does not end the wait for the user's schools.
        QVERIFY(dialog->isLoading());
        QVERIFY(!dialog->isEnabled());
        // The click has to wait for this: a disabled dialog's button would ignore it.
        QTRY_VERIFY(!dialog->isLoading());
        QVERIFY(dialog->isEnabled());
        // Emptied first, so that text left from before cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("copyLiveUrlButton")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLiveUrl);
    } else {
        // The row may have been visible until the error came, so its hiding is awaited, still
        // ahead of the school list.
        QTRY_VERIFY(!row->isVisible());
        QVERIFY(dialog->isLoading());
        QTRY_VERIFY(!dialog->isLoading());
    }
}

// The number after the V is the seat count less one: 5 seats give "1V4". %1, %2 and %3 stand for
// the translated words for the second camera, HD and FHD. With two seats the camera is named; with
// five the resolution is, even if there is a camera.
void TestPublicLessonDetailDialog::seats_data()
{
    QTest::addColumn<int>("seatCount");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("text");
    QTest::newRow("two seats, second camera") << 2 << true << 0 << "1V1(%1)";
    QTest::newRow("five, HD") << 5 << false << 1 << "1V4(%2)";
    QTest::newRow("five, FHD") << 5 << false << 2 << "1V4(%3)";
    QTest::newRow("five, plain") << 5 << false << 0 << "1V4";
    QTest::newRow("five with a camera, FHD") << 5 << true << 2 << "1V4(%3)";
}

// Changes seats, camera and resolution directly in the builder's record, which has to happen
// before add() hands the lesson to the engine.
void TestPublicLessonDetailDialog::seats()
{
    QFETCH(int, seatCount);
    QFETCH(bool, camera);
    QFETCH(int, resolution);
    QFETCH(QString, text);
    m_fixture.course(kCourseId).add();
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.name(QStringLiteral("<b>x</b>")).teacher(kMe + 1).startsIn(7200);
    builder.detail().seatCount = seatCount;
    builder.detail().secondaryCamera = camera;
    builder.detail().resolutionCode = resolution;
    PublicLessonDetailDialog *dialog =
        open(builder.add(CourseEngine::EnSourceHeld), PublicLessonDetailDialog::PopupScene);
    auto *seats = dialog->findChild<QLabel *>(QStringLiteral("seatNumberLabel"));
    QString expected = text;
    // Puts the translated words in place of the markers; "1V4" has none and stays as it is. Each
    // data row uses one marker at most, so the order of the replacements is of no matter.
    expected.replace(QLatin1String("%1"), qtTrId("ID_PublicLesson_DualCamera"))
        .replace(QLatin1String("%2"), qtTrId("ID_lesson_HD"))
        .replace(QLatin1String("%3"), qtTrId("ID_lesson_FHD"));
    QTRY_COMPARE(seats->text(), expected);
    // Server text is shown as it stands, in every row.
    auto *name = dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"));
    QCOMPARE(name->text(), QStringLiteral("<b>x</b>"));
    for (const char *value : {"subjectLabel", "startTimeLabel", "durationLabel", "defaultSeatLabel", "seatNumberLabel",
                              "teacherLabel", "assistantLabel", "onlineRecordLabel", "livePlaybackLabel",
                              "webLiveAndPlaybackLabel", "liveUrlLabel", "lessonNameLabel"})
        QVERIFY2(dialog->findChild<QLabel *>(QLatin1String(value))->textFormat() == Qt::PlainText, value);
    QTRY_VERIFY(!dialog->isLoading());
}

// The count is 2 for the two student listeners; teachers and assistants are not in it. The teacher
// role also sees the school's limit of 50, while the student role and role 255 see the bare
// number. The last row's names are too long for the label and force the shortened form.
void TestPublicLessonDetailDialog::people_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("assistants");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("assistantName");
    QTest::newRow("teacher, one assistant") << int(LessonRoleTeacher) << 1 << "(2/50)" << "As%1";
    QTest::newRow("teacher, three assistants") << int(LessonRoleTeacher) << 3 << "(2/50)" << "As%1";
    QTest::newRow("student") << int(LessonRoleStudent) << 3 << "(2)" << "As%1";
    QTest::newRow("role 255") << int(LessonRoleManager255) << 1 << "(2)" << "As%1";
    QTest::newRow("five long names") << int(LessonRoleTeacher) << 5 << "(2/50)" << "Assistant Bartholomew-Okafor %1";
}

// Gives the lesson two teachers, two students and the row's number of assistants, and adds
// contacts for teachers and assistants. The students get no contacts record, which does not keep
// them from being counted.
void TestPublicLessonDetailDialog::people()
{
    QFETCH(int, role);
    QFETCH(int, assistants);
    QFETCH(QString, count);
    QFETCH(QString, assistantName);
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSchoolId, QJsonObject{{"courseStudentNum", 50}}));
    m_fixture.course(kCourseId).add();
    QList<LessonListener> listeners{NuvTest::EngineFixture::listener(500, LessonRoleTeacher),
                                    NuvTest::EngineFixture::listener(501, LessonRoleTeacher),
                                    NuvTest::EngineFixture::listener(700, LessonRoleStudent),
                                    NuvTest::EngineFixture::listener(701, LessonRoleStudent)};
    ContactsEngine *contacts = ContactsEngine::instance();
    contacts->addUser(NuvTest::EngineFixture::user(500, QStringLiteral("<b>Ann</b>")));
    contacts->addUser(NuvTest::EngineFixture::user(501, QStringLiteral("Ben")));
    for (int i = 0; i < assistants; ++i) {
        // Ids 600, 601 and so on follow the loop, so the order by id is also the order of the
        // numbers in the names.
        listeners.append(NuvTest::EngineFixture::listener(600 + quint64(i), LessonRoleAssistant));
        contacts->addUser(NuvTest::EngineFixture::user(600 + quint64(i), assistantName.arg(i)));
    }
    PublicLessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                                .role(LessonRole(role))
                                                .teacher(kMe + 1)
                                                .startsIn(7200)
                                                .listeners(listeners)
                                                .add(CourseEngine::EnSourceHeld),
                                            PublicLessonDetailDialog::PopupScene);
    auto *teachers = dialog->findChild<QLabel *>(QStringLiteral("teacherLabel"));
    auto *assistant = dialog->findChild<QLabel *>(QStringLiteral("assistantLabel"));
    const QString comma = qtTrId("ID_comma1");
    // Every teacher, unelided, in the order of their ids; the server's text as it stands.
    QTRY_COMPARE(teachers->text(), QStringLiteral("<b>Ann</b>") + comma + QStringLiteral("Ben"));
    // Tool tips may be read as rich text, so the tip has to carry the names escaped. Decoded as
    // HTML it must give the label's text again; with a raw "<b>Ann</b>" the tags would vanish and
    // the comparison fail.
    QCOMPARE(QTextDocumentFragment::fromHtml(teachers->toolTip()).toPlainText(), teachers->text());
    // All of them, in the order of their ids, when they fit; else the first two, cut with an
    // ellipsis, then how many there are.
    QStringList names;
    for (int i = 0; i < assistants; ++i)
        names << assistantName.arg(i);
    if (assistants <= 3) {
        QTRY_COMPARE(assistant->text(), names.join(comma));
    } else {
        // For five assistants the text must end in two spaces and the translated phrase with the
        // number 5. The shortening may eat into the names but not into this tail.
        const QString tail = QStringLiteral("  ") + qtTrId("ID_lesson_Etc").arg(assistants);
        QTRY_VERIFY2(assistant->text().endsWith(tail), qPrintable(assistant->text()));
        // Cut where the row ends, not at the label's first width.
        QVERIFY2(assistant->text().startsWith(names.first().left(20)), qPrintable(assistant->text()));
        QVERIFY(assistant->text().contains(QChar(0x2026)));
    }
    // Measured against the label's real width and for both forms: neither the full list nor the
    // shortened one may be clipped by the label.
    QVERIFY(assistant->fontMetrics().horizontalAdvance(assistant->text()) <= assistant->width());
    QTRY_COMPARE(dialog->findChild<QLabel *>(QStringLiteral("studentNumberLabel"))->text(), count);
    QTRY_VERIFY(!dialog->isLoading());
    NuvTest::saveScreenshot(m_holder, pictureName("publiclessondetail-people"));
}

// Raises the application font before the dialog is built and checks that the rows with fixed pixel
// sizes do not grow with it.
void TestPublicLessonDetailDialog::factRowsFitAtALargerFontDpi()
{
    // A font DPI of 144 makes the point-sized application font half as large again.
    const QFont standard = QApplication::font();
    QFont scaled = standard;
    // 144 / 96 = 1.5. This needs an application font set in points, as pointSizeF() is -1 for one
    // set in pixels.
    scaled.setPointSizeF(standard.pointSizeF() * 1.5);
    QApplication::setFont(scaled);
    // A failed check returns from the middle of the test; the guard puts the font back on that
    // path too, so the tests that follow are not measured with the larger one.
    const auto restore = qScopeGuard([&standard] { QApplication::setFont(standard); });
    m_fixture.course(kCourseId).add();
    PublicLessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                                .role(LessonRoleTeacher)
                                                .teacher(kMe + 1)
                                                .startsIn(7200)
                                                .add(CourseEngine::EnSourceHeld),
                                            PublicLessonDetailDialog::PopupScene);
    QTRY_VERIFY(!dialog->isLoading());
    // The fact rows keep the pages' pixel size and stay inside the detail.
    for (const char *name : {"startTimeLabel", "durationLabel", "defaultSeatLabel", "seatNumberLabel"}) {
        auto *value = dialog->findChild<QLabel *>(QLatin1String(name));
        QCOMPARE(QFontInfo(value->font()).pixelSize(), 16);
        // The right end of the text itself, not of the label. A label can lie inside the dialog
        // and still cut off its text.
        const int end = value->mapTo(dialog, QPoint()).x() + value->fontMetrics().horizontalAdvance(value->text());
        QVERIFY2(end <= dialog->width(), name);
    }
    NuvTest::saveScreenshot(m_holder, QStringLiteral("publiclessondetail-font-dpi-144"));
}

void TestPublicLessonDetailDialog::studentNameLater()
{
    // Neither student has a contacts record yet: both wait for the engine's news of them.
    PublicLessonDetailDialog *dialog = openWithTwoStudents();
    QTRY_COMPARE(studentNames(dialog), QStringList({QString(), QString()}));
    // Another screen looks the first one up; the engine announces the record when it comes.
    ContactsEngine *contacts = ContactsEngine::instance();
    contacts->addUserLater(NuvTest::EngineFixture::user(700, QStringLiteral("<b>Cleo</b>")));
    // The record has not arrived when addUserLater() returns. This makes sure that the name seen
    // next came through the engine's announcement and not from a lookup that succeeded at once.
    QVERIFY(!contacts->getUserInfo(700));
    QTRY_COMPARE(studentNames(dialog), QStringList({QString(), QStringLiteral("<b>Cleo</b>")}));
    // News of a user the engine still has no record of: the name stays pending.
    {
        // Captures the log in a block of its own, so that the message checked here belongs to the
        // signal sent by hand.
        NuvTest::LogCapture log;
        emit contacts->updateUserInfo({701});
        QVERIFY2(log.text().contains(QStringLiteral("can not find user info: 701")), qPrintable(log.text()));
    }
    // The empty name must still be there, and the one already resolved must not have been lost.
    QCOMPARE(studentNames(dialog), QStringList({QString(), QStringLiteral("<b>Cleo</b>")}));
    // Shows that the failed lookup did not strike 701 off the waiting names: the real record, when
    // it comes, still fills the row.
    contacts->addUserLater(NuvTest::EngineFixture::user(701, QStringLiteral("Dora")));
    QVERIFY(!contacts->getUserInfo(701));
    QTRY_COMPARE(studentNames(dialog), QStringList({QStringLiteral("<b>Cleo</b>"), QStringLiteral("Dora")}));
    QTRY_VERIFY(!dialog->isLoading());
}

// Compares two pixels of one picture: one on the right edge of the list at half its height, the
// other 4 px above the list in the same column. A frame or a background of the list's own would
// make them differ.
void TestPublicLessonDetailDialog::studentListDrawsNoBox()
{
    PublicLessonDetailDialog *dialog = openWithTwoStudents();
    auto *list = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentListWidget"));
    QTRY_COMPARE(list->model()->rowCount(), 2);
    QTRY_VERIFY(!dialog->isLoading());
    // No frame and no background of its own: the right edge of its area looks like the dialog.
    QCOMPARE(list->frameWidth(), 0);
    // The whole holder is grabbed, because a picture of the list alone would not contain the point
    // outside it.
    const QImage picture = m_holder->grab().toImage();
    const QPoint inside = list->mapTo(m_holder.data(), QPoint(list->width() - 1, list->height() / 2));
    const QPoint outside = list->mapTo(m_holder.data(), QPoint(list->width() - 1, -4));
    QCOMPARE(picture.pixelColor(inside), picture.pixelColor(outside));
}

// The widths are upper bounds for a run of "m". The run for 420 ends less than one "m" short of
// it, so it is still wider than the 370 px limit.
void TestPublicLessonDetailDialog::lessonName_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elided");
    QTest::newRow("fits 370 px") << 360 << false;
    QTest::newRow("wider than 370 px") << 420 << true;
}

// Opens the dialog twice: first to learn the font of the name label, then with a name measured in
// that font. A name of fixed length would fit or not depending on the fonts of the machine.
void TestPublicLessonDetailDialog::lessonName()
{
    QFETCH(int, width);
    QFETCH(bool, elided);
    m_fixture.course(kCourseId).add();
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.teacher(kMe + 1).startsIn(7200);
    // The label's own font measures the name.
    PublicLessonDetailDialog *dialog = open(builder.add(CourseEngine::EnSourceHeld), PublicLessonDetailDialog::EmbeddedScene);
    QString name;
    // A copy, so it may still be used after the first dialog has been replaced.
    const QFontMetrics metrics = dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"))->fontMetrics();
    // Adds letters as long as one more still fits. If an "m" is 13 px wide, a width of 360 gives
    // 27 of them, or 351 px.
    while (metrics.horizontalAdvance(name + QStringLiteral("m")) <= width)
        name += QStringLiteral("m");
    QTRY_VERIFY(!dialog->isLoading());
    dialog = open(builder.name(name).add(CourseEngine::EnSourceHeld), PublicLessonDetailDialog::EmbeddedScene);
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"));
    QTRY_VERIFY(!label->text().isEmpty());
    // However narrow the label gets, a name that fits 370 px is shown whole.
    label->setMaximumWidth(120);
    // Makes the layout run again with the narrower label. The text must then be the same as
    // before, which shows that shortening goes by the 370 px and not by the label's current width.
    m_holder->resize(620, 700);
    QTRY_VERIFY(label->width() <= 120);
    QCOMPARE(label->text() == name, !elided);
    if (elided)
        QVERIFY(label->text().endsWith(QChar(0x2026)));
    QTRY_VERIFY(!dialog->isLoading());
}

// An empty expected text stands for a hidden row, not for an empty label. "none" and "cancelled"
// both end in the unknown text, in the record row and in the web-live row alike; known flags with
// nothing set hide the rows instead.
void TestPublicLessonDetailDialog::recordKinds_data()
{
    QTest::addColumn<QString>("source"); // "flags": the record below; "none": no record; "cancelled"
    QTest::addColumn<bool>("record");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("web");
    const QString unknown = qtTrId("ID_lesson_RecordingUnknown");
    QTest::newRow("record with camera") << "flags" << true << true
                                        << qtTrId("ID_Classroom_Record") + qtTrId("ID_lesson_comm")
                                               + qtTrId("ID_lesson_OnTheSpotScene")
                                        << QString();
    QTest::newRow("record") << "flags" << true << false << qtTrId("ID_Classroom_Record") << QString();
    QTest::newRow("no kind hides the row") << "flags" << false << false << QString() << QString();
    QTest::newRow("no record") << "none" << false << false << unknown << unknown;
    QTest::newRow("record not loaded") << "cancelled" << false << false << unknown << unknown;
}

// Keeps the recording flags at the gate while the rest loads, looks at the tags shown meanwhile,
// then lets the fetch succeed, find nothing or be cancelled.
void TestPublicLessonDetailDialog::recordKinds()
{
    QFETCH(QString, source);
    QFETCH(bool, record);
    QFETCH(bool, camera);
    QFETCH(QString, text);
    QFETCH(QString, web);
    // The school allows web-live, so when no address is asked for at the end, the reason lies in
    // the flags and not in the setting.
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSchoolId, QJsonObject{{"allowWebLiveReplay", true}}));
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.record = record;
    vod.recordCamera = camera;
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchLessonVod);
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId).teacher(kMe + 1).startsIn(7200);
    if (source == QLatin1String("flags"))
        builder.vod(vod, CourseEngine::EnSourceRemote);
    PublicLessonDetailDialog *dialog = open(builder.add(CourseEngine::EnSourceHeld), PublicLessonDetailDialog::PopupScene);
    auto *tags = dialog->findChild<QWidget *>(QStringLiteral("recordTagRow"));
    auto *kinds = dialog->findChild<QLabel *>(QStringLiteral("onlineRecordLabel"));
    auto *webKinds = dialog->findChild<QLabel *>(QStringLiteral("webLiveAndPlaybackLabel"));
    // Loading ends although the flags are still held back: the dialog does not wait for them.
    QTRY_VERIFY(!dialog->isLoading());
    QVERIFY(tags->isVisible());
    // The tags stand in for the flags until they come.
    if (source == QLatin1String("cancelled"))
        gate->cancel(CourseEngine::EnFetchLessonVod);
    // The cancelling comes before this line, since opening the gate first would answer the fetch
    // and leave nothing to cancel.
    gate->setHeld(false, CourseEngine::EnFetchLessonVod);
    QTRY_VERIFY(!tags->isVisible());
    QTRY_VERIFY(!dialog->isLoading());
    // The label's parent is the whole row with its caption, so it is the parent that has to
    // disappear.
    QCOMPARE(kinds->parentWidget()->isVisible(), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(kinds->text(), text);
    QCOMPARE(webKinds->parentWidget()->isVisible(), !web.isEmpty());
    if (!web.isEmpty())
        QCOMPARE(webKinds->text(), web);
    // With nothing known there is no web-live address to ask for.
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("liveSharedWidget"))->isVisible());
    QVERIFY(m_service.requestsFor(kWebLivePath).isEmpty());
}

// Of the rows for lesson roles 1, 3 and 4, an ended lesson with a ready recording shows three
// entries. Without the recording the playback is missing, and before the end just "kehouPingJia"
// is left. For role 193 the report and the playback depend on the course's openToAll flag. An
// empty title means that there is no report entry to compare.
void TestPublicLessonDetailDialog::icons_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("openToAll");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("vodReady");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("reportTitle");
    const QStringList all{"playBack", "studyReport", "kehouPingJia"};
    const QString learning = qtTrId("ID_StudyReportNotice_LearningReport");
    const QString teaching = qtTrId("ID_ClusterInfoDisplay_TeachingReport");
    QTest::newRow("student, after class, vod ready") << 1 << false << true << true << all << learning;
    QTest::newRow("student, vod not ready") << 1 << false << true << false
                                            << QStringList{"studyReport", "kehouPingJia"} << learning;
    QTest::newRow("student, not ended") << 1 << false << false << true << QStringList{"kehouPingJia"} << QString();
    QTest::newRow("teacher") << 3 << false << true << true << all << teaching;
    QTest::newRow("assistant") << 4 << false << true << true << all << teaching;
    QTest::newRow("manager 193, open to all") << 193 << true << true << true << all << teaching;
    QTest::newRow("manager 193") << 193 << false << true << true << QStringList{"kehouPingJia"} << QString();
}

// Checks the entries, their titles and their places in the grid, then reloads the same lesson and
// checks all of it again, because an area that is filled twice goes wrong on the second pass.
void TestPublicLessonDetailDialog::icons()
{
    QFETCH(int, role);
    QFETCH(bool, openToAll);
    QFETCH(bool, ended);
    QFETCH(bool, vodReady);
    QFETCH(QStringList, entries);
    QFETCH(QString, reportTitle);
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId);
    course.detail().afterClassOpenToAll = openToAll;
    course.add();
    LessonVod vod;
    vod.record = true;
    // Held before the lesson is added with a remote recording, and not released in this test: the
    // recording stays unknown to the end, and cleanup() opens the gate.
    if (!vodReady)
        courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonVod);
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.role(LessonRole(role))
        .teacher(kMe + 1)
        .startsIn(ended ? -7200 : 7200)
        .studyReport(true)
        .vod(vod, vodReady ? CourseEngine::EnSourceHeld : CourseEngine::EnSourceRemote);
    if (ended)
        builder.state(LessonStateEnded);
    const SnapshotLessonPtr lesson = builder.add(CourseEngine::EnSourceHeld);
    PublicLessonDetailDialog *dialog = open(lesson, PublicLessonDetailDialog::PopupScene);
    auto *area = dialog->findChild<QWidget *>(QStringLiteral("recordButtonWidget"));
    // Looked up once and used again after the reload, so the area has to keep the same layout
    // object and exchange just what is in it.
    auto *grid = area->findChild<QGridLayout *>();
    // Names the visible entries in the order of this list, which the expected lists follow too.
    // "kejianBanShu" is in no expected list, but it is looked for, so its appearance would fail
    // the comparison.
    const auto shown = [area] {
        QStringList names;
        for (const char *name : {"playBack", "kejianBanShu", "studyReport", "kehouPingJia"}) {
            if (auto *entry = area->findChild<QWidget *>(QString::fromLatin1(name)); entry && entry->isVisible())
                names << QString::fromLatin1(name);
        }
        return names;
    };
    // Two passes: the first looks at the area as opened, the second at the area after a reload.
    for (int load = 0; load < 2; ++load) {
        QTRY_VERIFY(!dialog->isLoading());
        QTRY_COMPARE(shown(), entries);
        QCOMPARE(area->isVisible(), true);
        if (!reportTitle.isEmpty())
            QCOMPARE(area->findChild<HorizontalIconTextView *>(QStringLiteral("studyReport"))->text(), reportTitle);
        // Entries fill two columns row by row; an odd one out leaves a filler in the next cell.
        QCOMPARE(grid->count(), entries.size() + entries.size() % 2);
        // Three entries take the cells (0,0), (0,1) and (1,0), which leaves (1,1) for the filler.
        if (entries.size() == 3)
            QVERIFY(grid->itemAtPosition(1, 1) && grid->itemAtPosition(1, 1)->spacerItem());
        NuvTest::saveScreenshot(m_holder, pictureName("publiclessondetail-icons"));
        // A reload builds the area anew: only its own entries are left.
        courses()->updateLesson(*lesson);
        // The opening made the first request, so the reload after pass 0 brings the count to 2 and
        // the one after pass 1 to 3. Waiting for it keeps the next pass from checking the area
        // before the reload.
        QTRY_COMPARE(schoolListPosts(), 2 + load);
    }
    // Counts the entries in the area whether visible or not, so hidden leftovers of earlier loads
    // show up. It is retried because old entries may be deleted with a delay.
    QTRY_COMPARE(area->findChildren<HorizontalIconTextView *>().size(), entries.size());
    QTRY_VERIFY(!dialog->isLoading());
}

// The role decides, unless it is marked as not valid: then even a student's lesson shows the row.
// An ended lesson hides it from the teacher as well.
void TestPublicLessonDetailDialog::shareRow_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("roleInvalid");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("shown");
    QTest::newRow("teacher") << 3 << false << false << true;
    QTest::newRow("ended") << 3 << false << true << false;
    QTest::newRow("student") << 1 << false << false << false;
    QTest::newRow("student, role not valid") << 1 << true << false << true;
}

// Checks the row together with the space kept for it in the student section, since hiding one
// without the other would leave a gap or an overlap.
void TestPublicLessonDetailDialog::shareRow()
{
    QFETCH(int, role);
    QFETCH(bool, roleInvalid);
    QFETCH(bool, ended);
    QFETCH(bool, shown);
    m_fixture.course(kCourseId).add();
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.role(LessonRole(role)).roleInvalid(roleInvalid).teacher(kMe + 1).startsIn(ended ? -7200 : 7200);
    if (ended)
        builder.state(LessonStateEnded);
    PublicLessonDetailDialog *dialog = open(builder.add(CourseEngine::EnSourceHeld), PublicLessonDetailDialog::PopupScene);
    QTRY_VERIFY(!dialog->isLoading());
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("bottomSharedButtonWidget"))->isVisible(), shown);
    // The room kept for the row under the students goes with it.
    QLayout *students = dialog->findChild<QWidget *>(QStringLiteral("studentSection"))->layout();
    QSpacerItem *room = students->itemAt(students->count() - 1)->spacerItem();
    QVERIFY(room);
    QCOMPARE(room->sizeHint(), QSize(1, shown ? 21 : 0));
}

// Role 0 is a user who is not registered and may still join before the start. The first row began
// 60 s ago while its state is still not started, and it can be entered. Words and enabled state
// belong together: of the six rows, just entering and joining can be clicked.
void TestPublicLessonDetailDialog::enterButton_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("can enter") << 1 << qint64(-60) << false << "ID_Enter_StartClass" << true;
    QTest::newRow("ended") << 0 << qint64(-7200) << true << "ID_MeetingDetail_ended" << false;
    QTest::newRow("teacher, not started") << 3 << qint64(7200) << false << "ID_NotStart" << false;
    QTest::newRow("assistant, not started") << 4 << qint64(7200) << false << "ID_NotStart" << false;
    QTest::newRow("registered") << 1 << qint64(7200) << false << "ID_MeetingDetail_Joined" << false;
    QTest::newRow("not registered") << 0 << qint64(7200) << false << "ID_Join" << true;
}

// Opens the dialog straight from a search hit. No course or lesson is added to the engine, so what
// it shows right after show() comes from the hit itself.
void TestPublicLessonDetailDialog::enterButton()
{
    QFETCH(int, role);
    QFETCH(qint64, startsIn);
    QFETCH(bool, ended);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    PublicCourseSearchResult hit = searchHit(startsIn);
    hit.lesson.name = QStringLiteral("Found <b>x</b>");
    hit.lesson.state = ended ? LessonStateEnded : LessonStateNotStarted;
    hit.role = role;
    delete m_holder.data();
    // Put into the holder at once, so that cleanup() deletes the dialog even if a check below
    // fails.
    m_holder = PublicLessonDetailDialog::createDetailDialog(hit, nullptr);
    auto *dialog = qobject_cast<PublicLessonDetailDialog *>(m_holder.data());
    dialog->show();
    auto *enter = dialog->findChild<QPushButton *>(QStringLiteral("enterButton"));
    QVERIFY(enter);
    // The buttons of the other scenes must not exist at all here; being hidden would not be
    // enough.
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("okButton")));
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("deleteButton")));
    QCOMPARE(enter->text(), qtTrId(text.toLatin1().constData()));
    QCOMPARE(enter->isEnabled(), enabled);
    // The full height of 500, since the bar with the enter button is shown. scenes() expects 90
    // less for the same scene without its bar.
    QCOMPARE(dialog->minimumSize(), QSize(478, 500));
    // The name is the server's text, shown as it stands.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"))->textFormat(), Qt::PlainText);
    // Leaves time for a request that should not come: a dialog made from a hit does not ask for
    // the user's schools.
    QTest::qWait(50);
    QCOMPARE(schoolListPosts(), 0);
    NuvTest::saveScreenshot(dialog, pictureName("publiclessondetail-search"));
}

// Puts the search dialog into a frame and lets rows appear after the frame is shown. The frame has
// to grow with them, or the layout would take the missing height from the student list.
void TestPublicLessonDetailDialog::searchFrameFitsItsContent()
{
    // Every row of a found lesson, with its web-live address, arrives after the frame took its size.
    m_service.setRoute(kWebLivePath, QString(), WebReply::ok(QJsonObject{{"url", kLiveUrl}}));
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSchoolId, QJsonObject{{"allowWebLiveReplay", true}}));
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.record = true;
    vod.live = true;
    vod.playback = true;
    const QList<LessonListener> students = {NuvTest::EngineFixture::listener(700, LessonRoleStudent),
                                             NuvTest::EngineFixture::listener(701, LessonRoleStudent),
                                             NuvTest::EngineFixture::listener(702, LessonRoleAssistant),
                                             NuvTest::EngineFixture::listener(703, LessonRoleTeacher)};
    // Same course and lesson ids as in the hit, so the engine has recordings and listeners to
    // offer for the lesson that was found.
    m_fixture.lesson(kCourseId, kLessonId)
        .teacher(kMe + 1)
        .startsIn(7200)
        .vod(vod)
        .listeners(students)
        .add(CourseEngine::EnSourceHeld);
    PublicCourseSearchResult hit = searchHit(7200);
    hit.lesson.teacherUid = kMe + 1;
    hit.lesson.seatCount = 2;
    auto *dialog = qobject_cast<PublicLessonDetailDialog *>(PublicLessonDetailDialog::createDetailDialog(hit, nullptr));
    delete m_holder.data();
    auto *frame = new NuvCustomNormalDialog;
    m_holder = frame;
    // The frame takes the dialog in before it is shown. From here on m_holder stands for both, and
    // the dialog must not be deleted by itself.
    frame->setCenterWidget(dialog, true);
    frame->show();
    auto *list = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentListWidget"));
    // The address is the piece that has to come from the service, so its arrival marks the moment
    // when the extra rows are there.
    QTRY_VERIFY(!dialog->findChild<QLabel *>(QStringLiteral("liveUrlLabel"))->text().isEmpty());
    // The content is never squeezed: a whole row of student tiles (64 px) with the list's spacing
    // shows, never a strip.
    QTRY_VERIFY2(dialog->height() >= dialog->layout()->minimumSize().height() && list->height() >= 72,
                 QByteArray::number(list->height()).constData());
    NuvTest::saveScreenshot(frame, pictureName("publiclessondetail-search-frame"));
}

// Supplies main(). The class is declared in this source file and not in a header, so its generated
// moc code has to be included here, after the class; without it the meta-object that Q_OBJECT
// declares would have no definition.
NUV_TEST_MAIN(TestPublicLessonDetailDialog)
#include "tst_publiclessondetaildialog.moc"
