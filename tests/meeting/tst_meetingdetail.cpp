/*
 * Drives the meeting detail dialog against a local web service and checks what it shows, posts and
 * signals. Before each data row, init() puts the engines back to a fixed time with one school, one
 * course and a set of known users; the test then adds a lesson or builds a search hit, opens the
 * dialog in a host window and presses its buttons. Requests are read back from the service's
 * records, room openings from the bus recorder, and modal dialogs are answered by a responder that
 * must exist before the press that opens them. Widgets are found by object name in the current
 * dialog, so they can be looked up only while it lives. The time a lesson starts is given in
 * seconds from the fixed clock, which is what selects its state.
 */
#include "meeting/meetingcreatedialog.h"
#include "meeting/meetingdetaildialog.h"
#include "meeting/meetingdetailwidget.h"
#include "meeting/meetingdialogtitle.h"
#include "meeting/meetingiconlistwidget.h"
#include "meeting/meetingiconlistwidgetitem.h"
#include "meeting/meetingiconlistwidgetrenderitem.h"
#include "meeting/meetingtagvaluelabel.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/clusterinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvContactsEngine/orgschoolinfo.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCoreEngine/currentuserpod.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessonvod.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/busstartups.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QCheckBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace NuvEngine;

namespace {

// School and lesson ids lie just under 2^64 (18446744073709551616), beyond the signed 64-bit
// range: a step that passed them through a qint64 would turn them negative, and the comparisons at
// the wire would fail.
const quint64 kSchoolId = 18446744073709551557ULL;
// This is 2^53 + 1, the first whole number a double cannot hold. An id that went through a JSON
// number would come back as 9007199254740992. The user ids below are odd and above 2^53 as well,
// so they are rounded in the same way.
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
const quint64 kMe = 9007199254740995ULL;
const quint64 kChair = 9007199254741001ULL;
const quint64 kConfereeA = 9007199254741011ULL;
const quint64 kConfereeB = 9007199254741013ULL;
const quint64 kConfereeC = 9007199254741017ULL;
const quint64 kFriendA = 9007199254741101ULL;
const quint64 kFriendB = 9007199254741103ULL;
const quint64 kFriendC = 9007199254741107ULL;
// The clock the engines are set to in init(). Lesson starts are written as offsets from it, so a
// row means the same on whatever day it runs.
const qint64 kNow = 1900000000;
// One hour. A lesson with startsIn == -kLength therefore ends exactly at kNow.
const qint64 kLength = 3600;
// The search key carried by each search hit. When a join makes the dialog search again, this is
// the key expected in m_searches.
const QString kSerial = QStringLiteral("SN-42");
// A visitor's own words: they reach the service and the host, never a log.
const QString kVisitorText = QStringLiteral("Visitor <b>Zoë</b> & co");

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Expected texts go through the same catalogue as the dialog's. Without an installed catalogue
// qtTrId() hands back the id itself, which is why initTestCase() installs it before any data table
// or test runs.
QString text(const char *id)
{
    return qtTrId(id);
}

using NuvTest::Startup;

using NuvTest::GuestStartup;

// For each conferee cell shown, how many cells its list held then: a list shown while it fills
// lays all its cells out again for each one added.
class CellShowWatcher : public QObject
{
public:
    // Installed on the application, the filter sees the events of widgets that do not exist yet.
    // It has to be created before the dialog is opened, or the first cells shown are missed.
    CellShowWatcher() { qApp->installEventFilter(this); }
    // One entry per Show event of a conferee cell, in the order the cells were shown.
    QList<int> counts;

protected:
    // A cell is not a direct child of its list: a container stands between, so the list is the
    // cell's grandparent. The object name separates the conferee list from the chair list, which
    // uses the same classes.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *cell = qobject_cast<MeetingIconListWidgetItem *>(object);
        if (event->type() == QEvent::Show && cell && cell->parentWidget()) {
            auto *list = qobject_cast<MeetingIconListWidget *>(cell->parentWidget()->parentWidget());
            if (list && list->objectName() == QLatin1String("confereeList"))
                counts.append(list->meetingItemCount());
        }
        // The filter just watches. Returning true would swallow the event for the whole
        // application.
        return false;
    }
};

} // namespace

// Lets the data tables carry uid lists as a column type. The macro specialises a Qt template and
// must stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<quint64>)

// The meeting detail: its scenes, lesson state, buttons, entering, joining, visitors, conferees,
// deleting and editing, checked at the wire and on the bus.
class TestMeetingDetail : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before everything else, including the _data functions, while init()
    // and cleanup() surround each data row.
    void initTestCase();
    void init();
    void cleanup();

    void lessonState_data();
    void lessonState();
    void searchScenes_data();
    void searchScenes();
    void enterAndJoin_data();
    void enterAndJoin();
    void quickClicksSendOneJoin();
    void visitor_data();
    void visitor();
    void confereeRights_data();
    void confereeRights();
    void addConferees_data();
    void addConferees();
    void addWaitsForTheMeetingSize_data();
    void addWaitsForTheMeetingSize();
    void removalRebuildsInListOrder();
    void confereeCellsShownOnceFilled();
    void namesFollowTheContacts();
    void deleteMeeting_data();
    void deleteMeeting();
    void deleteWithoutCourseSendsNothing();
    void edit_data();
    void edit();
    void engineSignals();
    void layout_data();
    void layout();
    void timeTexts_data();
    void timeTexts();

private:
    // The lesson of the meeting in the fixture's course, with the chair and the conferees given.
    SnapshotLessonPtr addMeeting(qint64 startsIn, LessonRole role, const QList<quint64> &conferees,
                                 bool canInvite = false, int chairs = 1);
    // A search hit for the same school, course and lesson ids that addMeeting() uses. The ended
    // flag sets the state independently of startsIn, so a row has to keep the two in step.
    PublicCourseSearchResult searchHit(int role, qint64 startsIn, bool ended, int classType);
    // The detail in a host window that deletes it on close, filled and with its spinner stopped.
    void openLesson(const SnapshotLessonPtr &lesson, bool waitFilled = true);
    // visitorMayEnter counts only in the ForVisitor scene; the search scene ignores it.
    void openHit(const PublicCourseSearchResult &hit, int scene, bool visitorMayEnter = false);
    // Takes over the dialog as m_dialog, shows it and waits until it is filled. child() works from
    // this point on.
    void show(MeetingDetailDialog *dialog);
    // Looks a widget up by object name in the current dialog and gives null once the dialog is
    // gone. Callers use the result directly, so they must ask while the dialog is alive.
    template <typename T>
    T *child(const char *name) const
    {
        return m_dialog ? m_dialog->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // The requests received for one web API action since the last init(), oldest first as the
    // tests read them. Their number serves as the count of requests sent.
    QList<WebRequestRecord> posts(const QString &action) const;
    // The uids shown in the conferee list in display order, without the add cell.
    QList<quint64> confereeUids() const;
    void addFriends(const QList<quint64> &uids);

    LocalWebService m_service;
    NuvTest::EngineFixture m_fixture{kSchoolId};
    // The window under the dialog and its parent. The test deletes it, and the dialog goes with it
    // if it is still open.
    QPointer<QWidget> m_host;
    // Turns null when the dialog deletes itself on closing. enterAndJoin() relies on that to see
    // that it is really gone.
    QPointer<MeetingDetailDialog> m_dialog;
    NuvTest::BusStartups m_bus;
    // Keys of the finished public course searches, successful or failed, since the last init().
    QStringList m_searches;
};

void TestMeetingDetail::initTestCase()
{
    qRegisterMetaType<QList<quint64>>();
    QVERIFY(NuvTest::installCatalogue());
    // QVERIFY returns from the function on failure, so the engines are pointed at the service only
    // after it has started.
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl | NuvTest::WebBaseUrl);
    // Ten times the longest delay a case gives a reply (500), so a delayed reply is never taken
    // for a timeout.
    NuvNetworkUtil::setTimeoutMs(5000);
    // Success and failure both add the key. A test can then count that a search was made without
    // caring how it was answered.
    connect(courses(), &CourseEngine::signalSearchPublicCourseOK, this,
            [this](const PublicCourseSearchResult &result) { m_searches << result.searchKey; });
    connect(courses(), &CourseEngine::signalSearchPublicCourseFail, this,
            [this](const QString &searchKey, const QString &) { m_searches << searchKey; });
}

void TestMeetingDetail::init()
{
    // The routes are cleared first, since a row may have replaced some with errors or delays, and
    // then the defaults are registered again. A setRoute() after that replaces the default for its
    // action.
    m_service.clearRoutes();
    m_service.clearRequests();
    WebRoutes::registerWebApiRoutes(m_service);
    // Four students. Together with the chair this gives the meeting size of 5 that the size row
    // shows and the picker's limit is worked out from.
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getCourseStudentNum"),
                       WebReply::ok(QJsonObject{{"num", "4"}}));
    NuvTest::EngineFixture::resetEnginesAt(kNow);
    // The signed-in user whose uid, account and nickname a join must send. The quotes and the
    // non-ASCII letter in the nickname check that the JSON is escaped and encoded properly.
    CurrentUserPod me;
    me.uid = kMe;
    me.account = QStringLiteral("13800000000");
    me.nickname = QStringLiteral("Zoë \"Z\"");
    CoreEngine::instance()->setCurrentUser(me);
    m_fixture.addSchool(QStringLiteral("Acme"), CourseEngine::EnSourceHeld);
    // The org chart gives the school another name than the fixture's "Acme". lessonState() can
    // tell from it which of the two the belong row takes.
    OrgChartManager::instance()->setSchoolInfos(
        {QSharedPointer<Org::SchoolInfo>::create(kSchoolId, QStringLiteral("Acme <Org>"))});
    ContactsEngine *contacts = ContactsEngine::instance();
    contacts->addUser(NuvTest::EngineFixture::user(kChair, QStringLiteral("Chair")));
    // Name and account come from the last three digits of the uid: kFriendA ends in 101, so it
    // becomes "User 101" with account "139101". addConferees() expects that account in the
    // request.
    for (quint64 uid : {kConfereeA, kConfereeB, kConfereeC, kFriendA, kFriendB, kFriendC})
        contacts->addUser(NuvTest::EngineFixture::user(uid, QStringLiteral("User %1").arg(uid % 1000),
                                                       QString(), QStringLiteral("139%1").arg(uid % 1000)));
    // The course is there for each test, but no lesson is. A test adds its own with addMeeting(),
    // or works from a search hit alone.
    m_fixture.course(kCourseId).classType(ServerProxy::ClassTypeMeeting).add();
    // Emptied last, so that nothing the steps above may have set off is counted in the test.
    m_bus.clear();
    m_bus.guests.clear();
    m_searches.clear();
}

void TestMeetingDetail::cleanup()
{
    // Runs after a failed row too. Deleting the host destroys a dialog left open, so it cannot
    // react to the engines while the next row resets them. Deleting null is harmless when the row
    // opened nothing.
    delete m_host.data();
    OrgChartManager::instance()->reset();
}

// Builds the held lesson with its listeners, chairs first and then the conferees in the order
// given. The engine lists the conferees the other way round, which tests comparing the display
// have to allow for.
SnapshotLessonPtr TestMeetingDetail::addMeeting(qint64 startsIn, LessonRole role, const QList<quint64> &conferees,
                                                bool canInvite, int chairs)
{
    QList<LessonListener> listeners;
    // Chairs get the uids kChair, kChair + 2, kChair + 4 and so on, staying odd like the other
    // user ids. With the default of one chair it is kChair alone, whom init() has made known to
    // the contacts.
    for (int i = 0; i < chairs; ++i)
        listeners.append(NuvTest::EngineFixture::listener(kChair + 2 * i, LessonRoleTeacher));
    for (quint64 uid : conferees)
        listeners.append(NuvTest::EngineFixture::listener(uid, LessonRoleStudent));
    // Recording and playback are on and live is left at its default. lessonState() expects the
    // three check boxes to show exactly this.
    LessonVod vod;
    vod.record = true;
    vod.playback = true;
    return m_fixture.lesson(kCourseId, kLessonId)
        .name(QStringLiteral("Board <meeting>"))
        .type(ServerProxy::ClassTypeMeeting)
        .startsIn(startsIn)
        .length(kLength)
        .role(role)
        .attribute(canInvite ? LessonInfo::AttributeMayInvite : 0)
        .listeners(listeners)
        .vod(vod)
        .add(CourseEngine::EnSourceHeld);
}

// The role is stored as the plain number from the data row and the time as an absolute start. With
// startsIn = -60 the hit starts at 1899999940, one minute before the engines' clock.
PublicCourseSearchResult TestMeetingDetail::searchHit(int role, qint64 startsIn, bool ended, int classType)
{
    PublicCourseSearchResult hit;
    hit.school = m_fixture.school(QStringLiteral("Acme"));
    hit.course.schoolId = kSchoolId;
    hit.course.courseId = kCourseId;
    hit.course.classType = static_cast<ServerProxy::ClassType>(classType);
    // The markup is here to be shown literally. searchScenes() reads the text back and expects the
    // tags still in it.
    hit.course.issue = QStringLiteral("Quarterly <b>review</b>");
    hit.lesson.lessonId = kLessonId;
    hit.lesson.name = QStringLiteral("Found");
    hit.lesson.startTime = kNow + startsIn;
    hit.lesson.length = kLength;
    hit.lesson.seatCount = 6;
    hit.lesson.state = ended ? LessonStateEnded : LessonStateNotStarted;
    // The key the dialog has to search with again after a successful join.
    hit.searchKey = kSerial;
    hit.role = role;
    return hit;
}

void TestMeetingDetail::show(MeetingDetailDialog *dialog)
{
    // Set before the wait, because child() searches in m_dialog.
    m_dialog = dialog;
    m_dialog->show();
    // Filled: the lesson record is shown and the student number has come.
    auto *spinner = m_dialog->findChild<WaitingSpinnerWidget *>();
    // Looked up once and then polled. The limit of 10000 ms is twice the engines' network timeout,
    // so a request that runs into its timeout can still finish within the wait.
    auto *date = child<MeetingTagValueLabel>("dateRow");
    QTRY_VERIFY_WITH_TIMEOUT(!date->valueLabel()->text().isEmpty() && !spinner->isSpinning(), 10000);
}

// Opens scene 0, a lesson held by the engine. Pass waitFilled = false when the test must act while
// the dialog is still loading; child() can be used at once, but the rows may be empty.
void TestMeetingDetail::openLesson(const SnapshotLessonPtr &lesson, bool waitFilled)
{
    // A test may open more than one dialog. The previous host is dropped first, so two dialogs
    // never listen to the engines together.
    delete m_host.data();
    m_host = new QWidget;
    m_host->resize(900, 900);
    m_host->show();
    auto *dialog = new MeetingDetailDialog(m_host);
    // Closing destroys the dialog and clears m_dialog. A test that expects a close must not touch
    // the dialog's widgets afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->initData(lesson);
    if (waitFilled) {
        show(dialog);
        return;
    }
    m_dialog = dialog;
    m_dialog->show();
}

void TestMeetingDetail::openHit(const PublicCourseSearchResult &hit, int scene, bool visitorMayEnter)
{
    delete m_host.data();
    m_host = new QWidget;
    m_host->resize(900, 900);
    m_host->show();
    auto *dialog = new MeetingDetailDialog(m_host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The scene picks the entry point. The visitor's path also takes the permission to enter and
    // the visitor's text, which has to reach the service and the guest startup unchanged.
    if (scene == MeetingDetailWidget::ForVisitor)
        dialog->initDataForVisitor(hit, visitorMayEnter, kVisitorText);
    else
        dialog->initData(hit);
    show(dialog);
}

QList<WebRequestRecord> TestMeetingDetail::posts(const QString &action) const
{
    return m_service.requestsFor(WebRoutes::webApiPath(), action);
}

// Cells with uid 0 are skipped, since that is the add cell, and so are cells already deleted,
// whose QPointer is null. With the list [0, A, B] the result is [A, B]; without a dialog it is
// empty.
QList<quint64> TestMeetingDetail::confereeUids() const
{
    QList<quint64> uids;
    if (auto *list = child<MeetingIconListWidget>("confereeList")) {
        for (const QPointer<MeetingIconListWidgetItem> &cell : list->meetingItems()) {
            if (cell && cell->uid() != 0)
                uids.append(cell->uid());
        }
    }
    return uids;
}

// Puts the users into a friends cluster owned by the signed-in user, which is where the picker
// takes its rows from. Callers add the chair and present conferees as well, to see them locked
// there.
void TestMeetingDetail::addFriends(const QList<quint64> &uids)
{
    auto friends = ClusterInfoPtr::create(ClusterID(555, ContactsSelectViewModel::kFriendClusterType),
                                          QStringLiteral("Friends"), kMe);
    for (quint64 uid : uids)
        friends->addMember(ClusterMemberInfoPtr::create(uid, QStringLiteral("User %1").arg(uid % 1000)));
    ContactsEngine::instance()->addCluster(friends);
}

// ---- Scene 0: the lesson state on the server clock and what follows from it ----

void TestMeetingDetail::lessonState_data()
{
    // Qt Test checks the type of each value against its column, so the offsets are written as
    // qint64(...) and a plain int literal would be rejected.
    QTest::addColumn<qint64>("startsIn");
    // The role as a number, cast to LessonRole in the test: 3 is the chair, 4 the assistant, 1 a
    // conferee and 0 no role.
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<bool>("joinNumber");
    QTest::addColumn<bool>("record");

    // The limits are tried on both sides. 300 s before the start is still "not started" and 299 s
    // is "starting"; offset 0 already belongs to the running meeting, and -3600, start plus
    // duration, already to the ended one.
    QTest::newRow("300 s before: not started") << qint64(300) << 3 << true << false << true;
    QTest::newRow("299 s before: starting") << qint64(299) << 3 << true << false << true;
    QTest::newRow("the start itself: in progress") << qint64(0) << 3 << false << false << true;
    QTest::newRow("1 s after the start") << qint64(-1) << 3 << false << false << true;
    QTest::newRow("start + duration: ended") << -kLength << 3 << false << true << true;
    QTest::newRow("assistant, not started") << qint64(7200) << 4 << true << false << true;
    QTest::newRow("conferee: no bar, no record row") << qint64(7200) << 1 << false << false << false;
    QTest::newRow("no role: no bar, no record row") << qint64(7200) << 0 << false << false << false;
    // Neither chair nor assistant, so the same result is expected as for a conferee: no button bar
    // and no record row.
    QTest::newRow("listener 129") << qint64(7200) << 129 << false << false << false;
}

void TestMeetingDetail::lessonState()
{
    QFETCH(qint64, startsIn);
    QFETCH(int, role);
    QFETCH(bool, bar);
    QFETCH(bool, joinNumber);
    QFETCH(bool, record);
    // One chair and one conferee. The counts expected below follow from these two.
    openLesson(addMeeting(startsIn, static_cast<LessonRole>(role), {kConfereeA}));
    // The people lists may fill after the date row that openLesson() waits for, hence a wait of
    // their own.
    QTRY_COMPARE(child<MeetingIconListWidget>("chairList")->meetingItemCount(), 1);
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
    // because of an ancestor, and the check would then say nothing about the bar.
    QCOMPARE(!child<QWidget>("buttonBar")->isHidden(), bar);
    if (bar) {
        QVERIFY(!child<QPushButton>("deleteButton")->isHidden());
        QVERIFY(!child<QPushButton>("editButton")->isHidden());
        QVERIFY(child<QPushButton>("enterButton")->isHidden());
        // The course pages' green, not a lighter one of the dialogs' own.
        auto *edit = child<QPushButton>("editButton");
        QTRY_VERIFY(edit->isVisible());
        // The pixel is taken 4 px from the left edge at half height, on the button's fill and away
        // from its middle. The comparison is exact, so a gradient or a hover tint at that spot
        // would fail it.
        const QImage drawn = edit->grab().toImage();
        QCOMPARE(drawn.pixelColor(4, drawn.height() / 2), QColor(0x00, 0x92, 0x65));
    }
    QCOMPARE(!child<QWidget>("joinNumberRow")->isHidden(), joinNumber);
    QCOMPARE(!child<QWidget>("recordRow")->isHidden(), record);
    // One chair and one conferee make 2. The text is checked in each row, even where the join
    // number row is hidden: it is filled whatever the state.
    QCOMPARE(child<MeetingTagValueLabel>("joinNumberRow")->valueLabel()->text(),
             QStringLiteral("2") + text("ID_MeetingDetail_Person"));
    // The rows a user reads.
    QCOMPARE(child<MeetingTagValueLabel>("belongRow")->valueLabel()->text(), QStringLiteral("Acme <Org>"));
    // Names may hold angle brackets. As plain text "<Org>" stays readable, while a label left to
    // detect rich text could take it for a tag.
    QCOMPARE(child<MeetingTagValueLabel>("belongRow")->valueLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(child<MeetingTagValueLabel>("nameRow")->valueLabel()->text(), QStringLiteral("Board <meeting>"));
    // The 5 is the service's student number, 4, plus the chair.
    QCOMPARE(child<MeetingTagValueLabel>("meetingSizeRow")->valueLabel()->text(),
             QStringLiteral("0") + text("ID_MeetingDetail_ChannelVideos") + QStringLiteral(", 5")
                 + text("ID_MeetingDetail_AttendMeetings"));
    QVERIFY(child<QCheckBox>("cloudRecordCheck")->isChecked());
    QVERIFY(!child<QCheckBox>("webLiveCheck")->isChecked());
    QVERIFY(child<QCheckBox>("webPlaybackCheck")->isChecked());
    // The dialog follows its content: the detail widget's height plus the fixed frame, in each
    // state and with or without the bar.
    QCOMPARE(m_dialog->height(), m_dialog->detailWidget()->height() + MeetingPopupDialog::kFrameHeight);
    NuvTest::saveScreenshot(m_dialog, QStringLiteral("meetingdetail_%1").arg(QTest::currentDataTag()));
}

// ---- Scenes 1 and 2: the third button, from the first condition that holds ----

void TestMeetingDetail::searchScenes_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("role");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("ended");
    // Translation ids, not texts; the test translates them before comparing.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("title");

    const int search = MeetingDetailWidget::FromSearchResult;
    const int visitor = MeetingDetailWidget::ForVisitor;
    // Open now lets in a user without a role: he joins on the way in.
    QTest::newRow("search, open now, no role") << search << 0 << qint64(-60) << false << "ID_Enter" << true << 110
                                               << "ID_MeetingDetail_MeetingDetail";
    // 1200 s ahead the button already says enter, whereas at 7200 s it offers to join or shows
    // that the user has joined. The window for entering opens before the start.
    QTest::newRow("search, in 20 minutes") << search << 0 << qint64(1200) << false << "ID_Enter" << true << 110
                                           << "ID_MeetingDetail_MeetingDetail";
    // The role is 1 here, yet the button shows the ended text and not the joined one: the end of
    // the meeting is tested before the registration.
    QTest::newRow("search, ended") << search << 1 << qint64(-7200) << true << "ID_MeetingDetail_ended" << false
                                   << 110 << "ID_MeetingDetail_MeetingDetail";
    QTest::newRow("search, registered, later") << search << 1 << qint64(7200) << false << "ID_MeetingDetail_Joined"
                                               << false << 110 << "ID_MeetingDetail_MeetingDetail";
    QTest::newRow("search, chair, later") << search << 3 << qint64(7200) << false << "ID_MeetingDetail_Joined"
                                          << false << 110 << "ID_MeetingDetail_MeetingDetail";
    QTest::newRow("search, not registered, later") << search << 0 << qint64(7200) << false << "ID_Join" << true
                                                   << 110 << "ID_MeetingDetail_MeetingDetail";
    QTest::newRow("visitor, open now") << visitor << 0 << qint64(-60) << false << "ID_Enter" << true << 110
                                       << "ID_MeetingDetail_MeetingDetail";
    QTest::newRow("visitor, ended") << visitor << 0 << qint64(-7200) << true << "ID_MeetingDetail_ended" << false
                                    << 110 << "ID_MeetingDetail_MeetingDetail";
    // The one row with a wider button, 144 instead of 110, and with another dialog title. A
    // visitor who comes too early is offered to log in or sign up.
    QTest::newRow("visitor, later") << visitor << 0 << qint64(7200) << false << "ID_MeetingDetail_LoginAndSignUpNow"
                                    << true << 144 << "ID_MeetingDetail_Meetingnotstarted";
}

void TestMeetingDetail::searchScenes()
{
    QFETCH(int, scene);
    QFETCH(int, role);
    QFETCH(qint64, startsIn);
    QFETCH(bool, ended);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QFETCH(int, width);
    QFETCH(QString, title);
    // The held lesson has no role in any row. The role under test comes with the search hit, so a
    // button that followed the held lesson would show up as a mismatch.
    addMeeting(startsIn, LessonRoleNone, {kConfereeA});
    openHit(searchHit(role, startsIn, ended, ServerProxy::ClassTypeMeeting), scene, true);
    auto *enter = child<QPushButton>("enterButton");
    QVERIFY(!enter->isHidden());
    QCOMPARE(enter->text(), text(button.toLatin1().constData()));
    QCOMPARE(enter->isEnabled(), enabled);
    QCOMPARE(enter->size(), QSize(width, 30));
    QCOMPARE(m_dialog->titleBar()->title(), text(title.toLatin1().constData()));
    // These belong to a lesson opened from the engine. In the search and visitor scenes the third
    // button stands alone in the bar, and the issue row takes the place of the organisation's
    // rows. QVERIFY2 prints which name failed.
    for (const char *hidden : {"belongRow", "joinNumberRow", "allowInviteRow", "recordRow", "addressHintRow",
                               "deleteButton", "editButton"})
        QVERIFY2(child<QWidget>(hidden)->isHidden(), hidden);
    QVERIFY(!child<QWidget>("issueRow")->isHidden());
    // Set as HTML, the text would lose its tags and read "Quarterly review".
    QCOMPARE(child<QTextEdit>("issueEdit")->toPlainText(), QStringLiteral("Quarterly <b>review</b>"));
    // A search result is fitted in both scenes.
    auto *widget = m_dialog->detailWidget();
    // 72 is what the shown button bar adds and 30 the fixed rest; layout() checks the same sum
    // with the bar hidden.
    QCOMPARE(widget->height(), child<QScrollArea>("scrollArea")->height() + 72 + 30);
    QCOMPARE(m_dialog->height(), widget->height() + MeetingPopupDialog::kFrameHeight);
    NuvTest::saveScreenshot(m_dialog, QStringLiteral("meetingdetail_%1").arg(QTest::currentDataTag()));
}

// ---- Entering and joining at the wire ----

void TestMeetingDetail::enterAndJoin_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<qint64>("startsIn");
    // 6 is a meeting and 3 a public class. The type decides the service action and the field that
    // carries the user.
    QTest::addColumn<int>("classType");
    // Empty where the press must not send a join. A user who has a role already goes straight in.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("startups");
    QTest::addColumn<int>("searches");
    QTest::addColumn<bool>("closes");

    QTest::newRow("registered enters") << 1 << qint64(-60) << 6 << QString() << 1 << 0 << true;
    QTest::newRow("meeting: join, then enter") << 0 << qint64(-60) << 6 << "addMeetingClassStudent" << 1 << 1
                                               << true;
    // Joining a meeting early leaves the dialog open, while the same join to a public class closes
    // it, as the next row shows. Neither opens a room.
    QTest::newRow("meeting: join before the start") << 0 << qint64(7200) << 6 << "addMeetingClassStudent" << 0
                                                    << 1 << false;
    QTest::newRow("public class: join before the start") << 0 << qint64(7200) << 3 << "addClassStudent" << 0 << 1
                                                         << true;
    QTest::newRow("public class: join, then enter") << 0 << qint64(-60) << 3 << "addClassStudent" << 1 << 1
                                                    << true;
    // Nothing may happen here: no request, no room and no close.
    QTest::newRow("registered, before the start") << 1 << qint64(7200) << 6 << QString() << 0 << 0 << false;
}

void TestMeetingDetail::enterAndJoin()
{
    QFETCH(int, role);
    QFETCH(qint64, startsIn);
    QFETCH(int, classType);
    QFETCH(QString, action);
    QFETCH(int, startups);
    QFETCH(int, searches);
    QFETCH(bool, closes);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    // Both actions are given a route, whichever the row expects. The reply is delayed, so the
    // dialog has to keep its state until the answer comes.
    for (const char *route : {"addMeetingClassStudent", "addClassStudent"})
        m_service.setRoute(WebRoutes::webApiPath(), QLatin1String(route), WebReply::ok(QJsonArray()).delayed(200));
    addMeeting(startsIn, LessonRoleNone, {});
    openHit(searchHit(role, startsIn, false, classType), MeetingDetailWidget::FromSearchResult);
    // Created before the press, because a user who is registered already may enter, and close the
    // dialog, right away. The spy keeps its count after the dialog is deleted.
    QSignalSpy rejected(m_dialog.data(), &QDialog::rejected);
    // The signal is emitted by hand because the button is disabled in the row "registered, before
    // the start". A mouse click would stop at the button and leave the handler untested.
    emit child<QPushButton>("enterButton")->clicked();
    if (!action.isEmpty()) {
        QTRY_COMPARE(posts(action).size(), 1);
        const WebRequestRecord post = posts(action).first();
        QCOMPARE(post.fields.value("SID"), QString::number(kSchoolId));
        QCOMPARE(post.fields.value("courseId"), QString::number(kCourseId));
        QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
        // A meeting's join sends the users in "members", a public class's in "studentJson". Both
        // hold a JSON array with one object.
        const QString members = post.fields.value(classType == 6 ? "members" : "studentJson");
        const QJsonArray array = QJsonDocument::fromJson(members.toUtf8()).array();
        QCOMPARE(array.size(), 1);
        // The signed-in user's uid goes with the public class's join as well.
        QCOMPARE(array.at(0).toObject(), QJsonObject({{"uid", QString::number(kMe)},
                                                      {"account", "13800000000"},
                                                      {"nickname", "Zoë \"Z\""}}));
    }
    // A wait for 0 is met at once and proves little. The zero cases are therefore checked again at
    // the end, after the delays.
    QTRY_COMPARE(m_searches.size(), searches);
    QTRY_COMPARE(m_bus.startups.size(), startups);
    if (startups > 0) {
        const Startup &startup = m_bus.startups.first();
        QCOMPARE(startup.schoolId, kSchoolId);
        QCOMPARE(startup.lessonId, kLessonId);
        QCOMPARE(startup.courseId, kCourseId);
        QCOMPARE(startup.roomType, 3);
        QCOMPARE(startup.firstFlag, false);
        QCOMPARE(startup.text, QString());
        QVERIFY(startup.podNull);
        QCOMPARE(startup.lastFlag, true);
    }
    if (closes) {
        // The dialog reports the rejection first and is deleted later from the event loop, so its
        // disappearance needs a second wait.
        QTRY_COMPARE(rejected.count(), 1);
        QTRY_VERIFY(!m_dialog);
    } else {
        // Longer than the reply's delay of 200, so a close triggered by a late answer would still
        // be noticed.
        QTest::qWait(300);
        QCOMPARE(rejected.count(), 0);
    }
    if (!searches)
        QCOMPARE(m_searches, QStringList());
    else
        QCOMPARE(m_searches.first(), kSerial);
    // None of these outcomes may bring up a message box. The number of startups is compared again
    // because a second one could have come after the first wait was met.
    QCOMPARE(responder.count(), 0);
    QCOMPARE(m_bus.startups.size(), startups);
}

// Two clicks follow each other without returning to a wait in between, so the first must block the
// second by itself, before any reply arrives.
void TestMeetingDetail::quickClicksSendOneJoin()
{
    // The long delay holds the join open while the disabled state and the spinner text are checked
    // below.
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("addMeetingClassStudent"),
                       WebReply::ok(QJsonArray()).delayed(500));
    // The meeting starts in two hours, so the dialog stays open after the join and can be seen to
    // become usable again.
    addMeeting(7200, LessonRoleNone, {});
    openHit(searchHit(0, 7200, false, 6), MeetingDetailWidget::FromSearchResult);
    auto *enter = child<QPushButton>("enterButton");
    QTest::mouseClick(enter, Qt::LeftButton);
    QTest::mouseClick(enter, Qt::LeftButton);
    QTRY_COMPARE(posts(QStringLiteral("addMeetingClassStudent")).size(), 1);
    QVERIFY(!m_dialog->detailWidget()->isEnabled());
    QCOMPARE(m_dialog->findChild<WaitingSpinnerWidget *>()->text(), text("ID_MeetingDetail_Joining"));
    QTRY_VERIFY(m_dialog->detailWidget()->isEnabled());
    // Counted again after the reply: the earlier wait ended at the first request and would not
    // have seen a second.
    QCOMPARE(posts(QStringLiteral("addMeetingClassStudent")).size(), 1);
}

// ---- A visitor ----

void TestMeetingDetail::visitor_data()
{
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("mayEnter");
    // Only "refuse" and "other" change the route in the test. "echo" and the empty value leave the
    // default in place, which for "echo" admits the visitor.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("admission");
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("closes");

    QTest::newRow("admitted") << qint64(-60) << true << "echo" << true << 1 << QString() << false << true;
    // The refusal is told in a box and the dialog closes afterwards, but no guest startup goes
    // out.
    QTest::newRow("refused") << qint64(-60) << true << "refuse" << true << 0
                             << "ID_MeetingDetail_AddMeetingVisitorFailed" << false << true;
    // The service admitted him to another lesson: not this detail's answer.
    QTest::newRow("reply for another lesson") << qint64(-60) << true << "other" << true << 0 << QString() << false
                                              << false;
    // Without the permission to enter, the press closes the dialog and does not even ask the
    // service.
    QTest::newRow("not allowed") << qint64(-60) << false << QString() << false << 0 << QString() << false << true;
    QTest::newRow("not started: log in") << qint64(7200) << true << QString() << false << 0 << QString() << true
                                         << true;
}

void TestMeetingDetail::visitor()
{
    QFETCH(qint64, startsIn);
    QFETCH(bool, mayEnter);
    QFETCH(QString, reply);
    QFETCH(bool, admission);
    QFETCH(int, guests);
    QFETCH(QString, box);
    QFETCH(bool, login);
    QFETCH(bool, closes);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    // Set before the dialog opens. These routes replace the default one for this row, and init()
    // restores it for the next.
    if (reply == QLatin1String("refuse")) {
        m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("addClassVisitor"),
                           WebReply::error(5, QStringLiteral("no")));
    } else if (reply == QLatin1String("other")) {
        // School and course match and the lesson id, 77, does not. An answer checked by course
        // alone would let the visitor in.
        m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("addClassVisitor"),
                           WebReply::ok(QJsonObject{{"SID", QString::number(kSchoolId)},
                                                    {"courseId", QString::number(kCourseId)},
                                                    {"classId", "77"}}));
    }
    addMeeting(startsIn, LessonRoleNone, {});
    openHit(searchHit(0, startsIn, false, 6), MeetingDetailWidget::ForVisitor, mayEnter);
    QSignalSpy rejected(m_dialog.data(), &QDialog::rejected);
    QSignalSpy loginSpy(m_dialog.data(), &MeetingDetailDialog::clickedLoginAndSignUpNow);
    QStringList logged;
    {
        // The capture covers the press and all that follows from it up to the close or the wait.
        // Its lines are copied before the block ends, because the capture goes away with it.
        NuvTest::LogCapture capture;
        QTest::mouseClick(child<QPushButton>("enterButton"), Qt::LeftButton);
        if (admission) {
            QTRY_COMPARE(posts(QStringLiteral("addClassVisitor")).size(), 1);
            const WebRequestRecord post = posts(QStringLiteral("addClassVisitor")).first();
            QCOMPARE(post.fields.value("SID"), QString::number(kSchoolId));
            QCOMPARE(post.fields.value("courseId"), QString::number(kCourseId));
            QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
            QCOMPARE(post.fields.value("visitor"), kVisitorText);
            // A visitor has no uid of his own: the signed-in user's is not his.
            QVERIFY(!post.fields.contains("uid"));
        }
        // An expected close can be waited for. A dialog that should stay open needs a fixed time
        // in which nothing happens.
        if (closes)
            QTRY_COMPARE(rejected.count(), 1);
        else
            QTest::qWait(500);
        logged = capture.lines();
    }
    QCOMPARE(rejected.count(), closes ? 1 : 0);
    QCOMPARE(m_bus.guests.size(), guests);
    if (guests) {
        QCOMPARE(m_bus.guests.first().schoolId, kSchoolId);
        QCOMPARE(m_bus.guests.first().lessonId, kLessonId);
        QCOMPARE(m_bus.guests.first().courseId, kCourseId);
        QCOMPARE(m_bus.guests.first().text, kVisitorText);
    }
    // The login request leaves the dialog as a signal for its host; the dialog closes without
    // sending anything to the service.
    QCOMPARE(loginSpy.count(), login ? 1 : 0);
    QCOMPARE(responder.count(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(responder.last().m_text, text(box.toLatin1().constData()));
    if (!admission)
        QCOMPARE(posts(QStringLiteral("addClassVisitor")).size(), 0);
    // The name stands in the visitor's text and in the signed-in user's nickname, so a log line
    // that held either one would fail here.
    for (const QString &line : qAsConst(logged))
        QVERIFY2(!line.contains(QStringLiteral("Zoë")), qPrintable(line));
    // A visitor enters through the guest startup, never through the one for members.
    QCOMPARE(m_bus.startups.size(), 0);
}

// ---- Conferees ----

void TestMeetingDetail::confereeRights_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("canInvite");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<QList<quint64>>("conferees");
    // Whether the list begins with the add cell. The chair and the assistant have it without the
    // invite attribute, a conferee only with it, and after the end it is gone for the chair too.
    QTest::addColumn<bool>("addCell");
    // Delete badges on the conferees' cells. Being allowed to invite does not give the right to
    // remove, as the third row shows.
    QTest::addColumn<bool>("badges");
    // The "no one" box replaces the list only when the list would have no cell at all, so a lone
    // add cell keeps the list.
    QTest::addColumn<bool>("noOne");

    const QList<quint64> two{kConfereeA, kConfereeB};
    QTest::newRow("chair without invite") << 3 << false << qint64(7200) << two << true << true << false;
    QTest::newRow("assistant without invite") << 4 << false << qint64(7200) << two << true << true << false;
    QTest::newRow("conferee, invite allowed") << 1 << true << qint64(7200) << two << true << false << false;
    QTest::newRow("conferee, no invite") << 1 << false << qint64(7200) << two << false << false << false;
    QTest::newRow("chair, ended") << 3 << true << -kLength << two << false << false << false;
    QTest::newRow("no one and no right to add") << 1 << false << qint64(7200) << QList<quint64>() << false << false
                                                << true;
    QTest::newRow("no one, chair adds") << 3 << false << qint64(7200) << QList<quint64>() << true << false
                                        << false;
}

void TestMeetingDetail::confereeRights()
{
    QFETCH(int, role);
    QFETCH(bool, canInvite);
    QFETCH(qint64, startsIn);
    QFETCH(QList<quint64>, conferees);
    QFETCH(bool, addCell);
    QFETCH(bool, badges);
    QFETCH(bool, noOne);
    openLesson(addMeeting(startsIn, static_cast<LessonRole>(role), conferees, canInvite));
    auto *list = child<MeetingIconListWidget>("confereeList");
    // The chair list is the sign that the people were filled in. The conferee list cannot serve,
    // since in one row it stays empty.
    QTRY_COMPARE(child<MeetingIconListWidget>("chairList")->meetingItemCount(), 1);
    QCOMPARE(child<QWidget>("noOneBox")->isHidden(), !noOne);
    QCOMPARE(list->isHidden(), noOne);
    // In the engine's order: a role's listeners most recent first.
    QList<quint64> listed = conferees;
    // Conferees given as [A, B] are shown as [B, A].
    std::reverse(listed.begin(), listed.end());
    QCOMPARE(confereeUids(), listed);
    QCOMPARE(list->meetingItemCount(), conferees.size() + (addCell ? 1 : 0));
    const QList<QPointer<MeetingIconListWidgetItem>> cells = list->meetingItems();
    if (addCell) {
        // The add cell comes first and is told from a person by its uid of 0. It never carries a
        // badge.
        QCOMPARE(cells.first()->uid(), quint64(0));
        QCOMPARE(cells.first()->name(), text("ID_Add_lesson"));
        QVERIFY(!cells.first()->renderItem()->isDeleteVisible());
    }
    for (const QPointer<MeetingIconListWidgetItem> &cell : cells) {
        if (cell->uid() != 0)
            QCOMPARE(cell->renderItem()->isDeleteVisible(), badges);
    }
    // The row follows the lesson's attribute and not the user's rights: it is also shown to the
    // chair of an ended meeting, who can no longer add anyone.
    QCOMPARE(!child<QWidget>("allowInviteRow")->isHidden(), canInvite);
    QCOMPARE(child<QCheckBox>("allowInviteCheck")->isChecked(), canInvite);
    // The join count counts the chair and the conferees.
    QCOMPARE(child<MeetingTagValueLabel>("joinNumberRow")->valueLabel()->text(),
             QString::number(1 + conferees.size()) + text("ID_MeetingDetail_Person"));
    NuvTest::saveScreenshot(m_dialog, QStringLiteral("meetingdetail_conferees_%1").arg(QTest::currentDataTag()));
}

void TestMeetingDetail::addConferees_data()
{
    // The student number the service answers with. It sets the capacity: "3" means 4 with the
    // chair, and less the add cell and the present conferee 2 places are left, so the third pick
    // is dropped and the limit told.
    QTest::addColumn<QString>("num");
    QTest::addColumn<QList<quint64>>("picked");
    QTest::addColumn<QList<quint64>>("sent");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<bool>("noted");

    // Capacity 5 (four students and the chair); the add cell and one conferee fill two places.
    QTest::newRow("three picks, three places") << "4" << QList<quint64>{kFriendA, kFriendB, kFriendC}
                                               << QList<quint64>{kFriendA, kFriendB, kFriendC} << false << false;
    // An add the service accepts with a note of its own: the conferees are members all the same.
    QTest::newRow("accepted with a note") << "4" << QList<quint64>{kFriendA, kFriendB}
                                          << QList<quint64>{kFriendA, kFriendB} << false << true;
    QTest::newRow("three picks, two places") << "3" << QList<quint64>{kFriendA, kFriendB, kFriendC}
                                             << QList<quint64>{kFriendA, kFriendB} << true << false;
    // Both picks are members already and locked in the picker. Nothing gets checked, so nothing is
    // sent.
    QTest::newRow("members only") << "4" << QList<quint64>{kChair, kConfereeA} << QList<quint64>() << false
                                  << false;
}

void TestMeetingDetail::addConferees()
{
    QFETCH(QString, num);
    QFETCH(QList<quint64>, picked);
    QFETCH(QList<quint64>, sent);
    QFETCH(bool, limit);
    QFETCH(bool, noted);
    // Replaces the size from init() and has to be set before the dialog opens, because the dialog
    // fetches the size while it loads.
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getCourseStudentNum"),
                       WebReply::ok(QJsonObject{{"num", num}}));
    // Errno 1 is the success code, here with an error text beside it and null data. The text must
    // neither stop the add nor open a box.
    const QJsonObject note{{"error_info", QJsonObject{{"errno", 1}, {"error", "already invited"}}},
                           {"data", QJsonValue()}};
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("addClassStudent"),
                       (noted ? WebReply::json(note) : WebReply::ok()).delayed(200));
    addFriends({kChair, kConfereeA, kFriendA, kFriendB, kFriendC});
    openLesson(addMeeting(7200, LessonRoleTeacher, {kConfereeA}));
    auto *list = child<MeetingIconListWidget>("confereeList");
    // The add cell and kConfereeA.
    QTRY_COMPARE(list->meetingItemCount(), 2);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    QList<quint64> lockedInPicker;
    QString pickerTitle;
    // Called for each modal dialog while it is open. One without a contact list is a message box
    // and gets Ok; in the picker the wanted rows are checked before it is accepted.
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *picker = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
        if (!picker)
            return int(NuvMessageBox::Ok);
        if (auto *frame = qobject_cast<MeetingPopupDialog *>(dialog))
            pickerTitle = frame->titleBar()->title();
        for (int row = 0; row < picker->count(); ++row) {
            QListWidgetItem *item = picker->item(row);
            const quint64 uid = item->data(Qt::UserRole).value<quint64>();
            // A row without any item flags is a locked one: somebody who is in the meeting already
            // and can be neither picked nor unpicked.
            if (item->flags() == Qt::NoItemFlags)
                lockedInPicker.append(uid);
            else if (picked.contains(uid))
                item->setCheckState(Qt::Checked);
        }
        return int(QDialog::Accepted);
    });
    // The add cell is the first; a press on it opens the picker.
    emit list->meetingItems().first()->itemClicked();
    // The press returns after the picker has been answered, so what was noted in it can be
    // compared at once.
    QCOMPARE(pickerTitle, text("ID_CreateTrialClassroom_InvitationFriends"));
    // The order of the rows in the picker is not what matters here, so the uids are sorted and
    // compared as a set.
    std::sort(lockedInPicker.begin(), lockedInPicker.end());
    QCOMPARE(lockedInPicker, (QList<quint64>{kChair, kConfereeA}));
    // An accepted picker without picks must not start the spinner. The one dialog counted is the
    // picker itself.
    if (sent.isEmpty()) {
        QVERIFY(!m_dialog->findChild<WaitingSpinnerWidget *>()->isSpinning());
        QTest::qWait(300);
        QCOMPARE(posts(QStringLiteral("addClassStudent")).size(), 0);
        QCOMPARE(responder.count(), 1);
        return;
    }
    QTRY_COMPARE(posts(QStringLiteral("addClassStudent")).size(), 1);
    const WebRequestRecord post = posts(QStringLiteral("addClassStudent")).first();
    QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
    const QJsonArray students = QJsonDocument::fromJson(post.fields.value("studentJson").toUtf8()).array();
    QList<quint64> sentUids;
    for (const QJsonValue &student : students)
        sentUids.append(student.toObject().value("uid").toString().toULongLong());
    // The order is checked too: when places run short, it is the first picks that are kept.
    QCOMPARE(sentUids, sent);
    QCOMPARE(students.first().toObject().value("account").toString(), QStringLiteral("139101"));
    // The picker and, at the limit, its message.
    QCOMPARE(responder.count(), limit ? 2 : 1);
    if (limit)
        QCOMPARE(responder.last().m_text, text("ID_MeetingDetail_ConfereeLimit").arg(3));
    // The new conferees follow the present ones in the order sent. They are not put in front, as
    // the engine's most-recent-first order would have it.
    QTRY_COMPARE(confereeUids(), QList<quint64>{kConfereeA} + sent);
    QCOMPARE(responder.count(), limit ? 2 : 1);
}

void TestMeetingDetail::addWaitsForTheMeetingSize_data()
{
    // A size of "0" counts as an answer without data, so it is warned of like a refusal and
    // fetched again.
    QTest::addColumn<int>("firstAnswer"); // 0 late, 1 refused, 2 a size of nobody
    QTest::addColumn<int>("warnings");

    QTest::newRow("pressed before the size came") << 0 << 0;
    QTest::newRow("after a failed fetch") << 1 << 1;
    QTest::newRow("after a size of nobody") << 2 << 1;
}

void TestMeetingDetail::addWaitsForTheMeetingSize()
{
    QFETCH(int, firstAnswer);
    QFETCH(int, warnings);
    const QString numAction = QStringLiteral("getCourseStudentNum");
    const WebReply first = firstAnswer == 0   ? WebReply::ok(QJsonObject{{"num", "4"}}).delayed(400)
                           : firstAnswer == 1 ? WebReply::error(5, "busy")
                                              : WebReply::ok(QJsonObject{{"num", "0"}});
    m_service.setRoute(WebRoutes::webApiPath(), numAction, first);
    addFriends({kChair, kConfereeA, kFriendA});
    // Must exist before the dialog opens, since the warning about a failed size comes up while it
    // loads.
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    int pickerOpened = 0;
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *picker = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
        if (!picker)
            return int(NuvMessageBox::Ok);
        ++pickerOpened;
        for (int row = 0; row < picker->count(); ++row) {
            if (picker->item(row)->data(Qt::UserRole).value<quint64>() == kFriendA)
                picker->item(row)->setCheckState(Qt::Checked);
        }
        return int(QDialog::Accepted);
    });
    // In the late case the test must not wait for the filled dialog: by then the size would be
    // there and the press would have nothing to wait for.
    openLesson(addMeeting(7200, LessonRoleTeacher, {kConfereeA}), firstAnswer != 0);
    auto *list = child<MeetingIconListWidget>("confereeList");
    QTRY_COMPARE(list->meetingItemCount(), 2);
    QCOMPARE(responder.count(), warnings);
    if (warnings > 0)
        QCOMPARE(responder.last().m_text, WebProxyError::convertGetCourseStudentNumError(
                                              0, firstAnswer == 1 ? 5 : int(NuvNetworkResult::ErrnoMissingData)));
    // Set before the press, so a second fetch gets a usable size. In the late case the request
    // already under way brings its own 4.
    m_service.setRoute(WebRoutes::webApiPath(), numAction, WebReply::ok(QJsonObject{{"num", "4"}}));
    // The add cell's press waits for the size, or asks for it again.
    emit list->meetingItems().first()->itemClicked();
    // The press must return without the picker; it opens later, when the size has come.
    QCOMPARE(pickerOpened, 0);
    QTRY_COMPARE_WITH_TIMEOUT(pickerOpened, 1, 5000);
    // With the first fetch still running, the press waits for it and sends no second one. After a
    // refused or empty size it has to ask again, which makes two.
    QCOMPARE(posts(numAction).size(), firstAnswer == 0 ? 1 : 2);
    QTRY_COMPARE(posts(QStringLiteral("addClassStudent")).size(), 1);
    const QJsonArray students = QJsonDocument::fromJson(
        posts(QStringLiteral("addClassStudent")).first().fields.value("studentJson").toUtf8()).array();
    QCOMPARE(students.size(), 1);
    QCOMPARE(students.first().toObject().value("uid").toString(), QString::number(kFriendA));
    // No limit was told: the size was known before anybody was taken.
    QCOMPARE(responder.count(), warnings + 1);
    QTRY_COMPARE(confereeUids(), (QList<quint64>{kConfereeA, kFriendA}));
}

void TestMeetingDetail::removalRebuildsInListOrder()
{
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("delClassStudent"), WebReply::ok().delayed(100));
    addFriends({kChair, kConfereeA, kConfereeB, kConfereeC, kFriendA});
    // The engine lists a role's listeners most recent first.
    openLesson(addMeeting(7200, LessonRoleTeacher, {kConfereeC, kConfereeB, kConfereeA}));
    auto *list = child<MeetingIconListWidget>("confereeList");
    QTRY_COMPARE(list->meetingItemCount(), 4);
    const QList<quint64> shown = confereeUids();
    QCOMPARE(shown.size(), 3);
    // The badge of the middle conferee.
    MeetingIconListWidgetItem *middle = list->meetingItems().at(2);
    const quint64 removed = middle->uid();
    MeetingIconListWidgetRenderItem *render = middle->renderItem();
    // The badge sits on the avatar's top-right corner, half the badge over it.
    const int half = QPixmap(QStringLiteral(":/image/btn_del.png")).width() / 2;
    // The avatar is a square of this side, centred in the item and pushed down by half a badge.
    // Say the badge is 16 wide and the item 60 by 48: half is 8, side is 40, and the badge's
    // centre lies at x = (60 - 40) / 2 + 40 = 50, y = 8.
    const int side = render->height() - half;
    const QPoint badge((render->width() - side) / 2 + side, half);
    // Sent to the render item, which draws the badge, in that item's own coordinates.
    QTest::mouseClick(render, Qt::LeftButton, Qt::NoModifier, badge);
    QTRY_COMPARE(posts(QStringLiteral("delClassStudent")).size(), 1);
    const WebRequestRecord post = posts(QStringLiteral("delClassStudent")).first();
    QCOMPARE(post.fields.value("SID"), QString::number(kSchoolId));
    QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
    // The service takes a JSON array of uid strings, even for a single conferee.
    QCOMPARE(QJsonDocument::fromJson(post.fields.value("uids").toUtf8()).array(),
             QJsonArray{QString::number(removed)});
    QList<quint64> expected = shown;
    expected.removeAll(removed);
    // The others keep their places. A list rebuilt in another order would fail here, although it
    // held the right people.
    QTRY_COMPARE(confereeUids(), expected);
    QCOMPARE(list->meetingItems().first()->uid(), quint64(0));
    // The chair and the conferees left are still members for the picker.
    NuvModalTestResponder responder;
    QList<quint64> locked;
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *picker = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
        for (int row = 0; picker && row < picker->count(); ++row) {
            if (picker->item(row)->flags() == Qt::NoItemFlags)
                locked.append(picker->item(row)->data(Qt::UserRole).value<quint64>());
        }
        // The picker is opened just to read its locked rows, and rejecting it sends no add.
        return int(QDialog::Rejected);
    });
    emit list->meetingItems().first()->itemClicked();
    // The removed conferee is a friend too and must be pickable again, so he is not expected among
    // the locked rows.
    QList<quint64> members = expected + QList<quint64>{kChair};
    std::sort(members.begin(), members.end());
    std::sort(locked.begin(), locked.end());
    QCOMPARE(locked, members);
}

void TestMeetingDetail::confereeCellsShownOnceFilled()
{
    const QList<quint64> conferees{kConfereeA, kConfereeB, kConfereeC, kFriendA, kFriendB};
    // Has to come before openLesson(), which creates and shows the cells.
    CellShowWatcher watcher;
    openLesson(addMeeting(7200, LessonRoleTeacher, conferees));
    auto *list = child<MeetingIconListWidget>("confereeList");
    const int cells = conferees.size() + 1;
    QTRY_COMPARE(list->meetingItemCount(), cells);
    QTRY_COMPARE(watcher.counts.size(), cells);
    // Five conferees and the add cell make 6, so the expected list is six times 6. A list that was
    // visible while it filled would have noted smaller numbers, such as 1, 2, 3.
    QCOMPARE(watcher.counts, QVector<int>(cells, cells).toList());
    // Makes sure that the list really is on screen and the counts do not come from a list hidden
    // again.
    QVERIFY(list->isVisible());
}

void TestMeetingDetail::namesFollowTheContacts()
{
    // A conferee the contacts engine learns of only when asked.
    const quint64 late = kConfereeC + 100;
    ContactsEngine::instance()->addUserLater(NuvTest::EngineFixture::user(late, QStringLiteral("Late Comer")));
    openLesson(addMeeting(7200, LessonRoleTeacher, {late}));
    auto *list = child<MeetingIconListWidget>("confereeList");
    QTRY_COMPARE(list->meetingItemCount(), 2);
    // The cell is fetched once and then polled: the name must reach this very cell. Index 0 is the
    // add cell.
    MeetingIconListWidgetItem *cell = list->meetingItems().at(1);
    QCOMPARE(cell->uid(), late);
    QTRY_COMPARE(cell->toolTip(), MeetingIconListWidgetItem::toolTipForName(QStringLiteral("Late Comer")));
}

// ---- Deleting ----

void TestMeetingDetail::deleteMeeting_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("answer");
    // 1 stands for success and selects a plain ok reply; another number becomes the service's
    // error.
    QTest::addColumn<int>("replyErrno");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("closes");

    QTest::newRow("confirmed") << 3 << int(NuvMessageBox::Ok) << 1 << true << true << true;
    QTest::newRow("cancelled") << 3 << int(NuvMessageBox::Cancel) << 1 << true << false << false;
    QTest::newRow("refused") << 4 << int(NuvMessageBox::Ok) << 7 << true << true << false;
    // The confirmation must not even appear. The right is checked before the question is asked.
    QTest::newRow("a conferee may not") << 1 << int(NuvMessageBox::Ok) << 1 << false << false << false;
}

void TestMeetingDetail::deleteMeeting()
{
    QFETCH(int, role);
    QFETCH(int, answer);
    QFETCH(int, replyErrno);
    QFETCH(bool, asked);
    QFETCH(bool, sent);
    QFETCH(bool, closes);
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("delCourseClass"),
                       replyErrno == 1 ? WebReply::ok() : WebReply::error(replyErrno, QStringLiteral("no")));
    openLesson(addMeeting(7200, static_cast<LessonRole>(role), {kConfereeA}));
    QSignalSpy rejected(m_dialog.data(), &QDialog::rejected);
    NuvModalTestResponder responder;
    // The queued answer goes to the confirmation, which comes first. A box that follows, such as
    // the one for a refusal, gets the default.
    responder.queueAnswer(answer);
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    // The click reaches the presenter even where the bar is hidden.
    emit child<QPushButton>("deleteButton")->clicked();
    if (asked) {
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.records().first().m_text, text("ID_MeetingDetail_DeleteConfirm"));
        QList<int> buttons = responder.records().first().m_buttons;
        // The order of the buttons in the record does not matter. After sorting, the expected list
        // relies on Ok having the smaller value.
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(buttons, (QList<int>{NuvMessageBox::Ok, NuvMessageBox::Cancel}));
    }
    if (sent) {
        QTRY_COMPARE(posts(QStringLiteral("delCourseClass")).size(), 1);
        const WebRequestRecord post = posts(QStringLiteral("delCourseClass")).first();
        QCOMPARE(post.fields.value("SID"), QString::number(kSchoolId));
        QCOMPARE(post.fields.value("courseId"), QString::number(kCourseId));
        QCOMPARE(post.fields.value("classId"), QString::number(kLessonId));
    }
    if (closes) {
        QTRY_COMPARE(rejected.count(), 1);
    } else if (sent) {
        // The confirmation and then the error. The dialog stays open after a refusal, so the user
        // can try again.
        QTRY_COMPARE(responder.count(), 2);
        QCOMPARE(responder.last().m_text, WebProxyError::convertDelCourseClassError(0, replyErrno));
    } else {
        QTest::qWait(200);
    }
    // Checked after the waits in each row, so a request sent twice or in spite of a cancel is
    // caught.
    QCOMPARE(posts(QStringLiteral("delCourseClass")).size(), sent ? 1 : 0);
    QCOMPARE(rejected.count(), closes ? 1 : 0);
}

// The role is the chair's, so the right to delete is there and it is the course id of 0 that stops
// the press. No confirmation appears either.
void TestMeetingDetail::deleteWithoutCourseSendsNothing()
{
    // A meeting record that names no course: nothing to delete at the service.
    const SnapshotLessonPtr lesson = m_fixture.lesson(0, kLessonId)
                                         .type(ServerProxy::ClassTypeMeeting)
                                         .startsIn(7200)
                                         .role(LessonRoleTeacher)
                                         .add(CourseEngine::EnSourceHeld);
    QVERIFY(lesson);
    openLesson(lesson);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    emit child<QPushButton>("deleteButton")->clicked();
    QTest::qWait(200);
    QCOMPARE(responder.count(), 0);
    QCOMPARE(posts(QStringLiteral("delCourseClass")).size(), 0);
}

// ---- Editing ----

void TestMeetingDetail::edit_data()
{
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("opens");
    // Edit status 1 leaves the meeting's name to edit, 3 (recording options and conferees) not.
    QTest::addColumn<bool>("nameEditable");

    QTest::newRow("not started: full edit") << qint64(7200) << true << true;
    // 120 s before the start lies within the last 300 s, where the meeting counts as starting.
    // From there on the name is fixed, just as during the meeting.
    QTest::newRow("starting: playback-only edit") << qint64(120) << true << false;
    QTest::newRow("in progress: playback-only edit") << qint64(-60) << true << false;
    // The press still closes the detail, but no form follows.
    QTest::newRow("ended: closes only") << -kLength << false << false;
}

void TestMeetingDetail::edit()
{
    QFETCH(qint64, startsIn);
    QFETCH(bool, opens);
    QFETCH(bool, nameEditable);
    openLesson(addMeeting(startsIn, LessonRoleTeacher, {kConfereeA}));
    QSignalSpy rejected(m_dialog.data(), &QDialog::rejected);
    NuvModalTestResponder responder;
    QString formTitle;
    QPointer<QWidget> formParent;
    bool detailGoneWhenAnswered = false;
    bool nameEnabled = false;
    // The form's title, parent and name field are read here because the form is gone once it has
    // been answered.
    responder.setAnswerFunc([&](QDialog *dialog) {
        if (auto *form = qobject_cast<MeetingCreateDialog *>(dialog)) {
            formTitle = form->titleBar()->title();
            formParent = form->parentWidget();
            // The form opens under its spinner, reading its company's setting: the name's own
            // state is the one its mode gives it.
            if (auto *name = form->findChild<QWidget *>(QStringLiteral("nameLineEdit")))
                nameEnabled = !name->testAttribute(Qt::WA_ForceDisabled);
            // The detail closed before the form was answered: nothing waited inside it.
            detailGoneWhenAnswered = !m_dialog || m_dialog->isHidden();
        }
        return int(QDialog::Rejected);
    });
    // The edit button is in the bar only before the start; the press is handled in every state.
    emit child<QPushButton>("editButton")->clicked();
    // The detail closes in each row, whether or not a form follows.
    QTRY_COMPARE(rejected.count(), 1);
    if (!opens) {
        QTest::qWait(200);
        QCOMPARE(responder.count(), 0);
        return;
    }
    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_className, QStringLiteral("MeetingCreateDialog"));
    QCOMPARE(formTitle, text("ID_MeetingDetail_EditMeeting"));
    QVERIFY(detailGoneWhenAnswered);
    QCOMPARE(nameEnabled, nameEditable);
    // The form belongs to the window under the detail, which outlives it.
    QCOMPARE(formParent.data(), m_host.data());
}

// ---- The engine's signals ----

void TestMeetingDetail::engineSignals()
{
    openLesson(addMeeting(7200, LessonRoleTeacher, {kConfereeA}));
    QSignalSpy rejected(m_dialog.data(), &QDialog::rejected);
    auto *live = child<QCheckBox>("webLiveCheck");
    QVERIFY(!live->isChecked());
    LessonVod vod;
    vod.live = true;
    {
        // The flags change without a word; the notices below tell.
        const QSignalBlocker quiet(courses());
        courses()->setLessonVod(kLessonId, vod, CourseEngine::EnSourceHeld);
    }
    // The notice names another lesson, so the box must keep its old state even though the engine
    // already holds the new flags.
    emit courses()->signalLessonVodChanged(kSchoolId, kCourseId, kLessonId + 1);
    QTest::qWait(100);
    QVERIFY(!live->isChecked());
    // Only the lesson id is compared.
    emit courses()->signalLessonVodChanged(kSchoolId, kCourseId + 2, kLessonId);
    QTRY_VERIFY(live->isChecked());
    // Removal is stricter than the notice before: the course has to match as well, so the dialog
    // must stay open here.
    emit courses()->signalRemoveLesson(kSchoolId, kCourseId + 2, kLessonId);
    QTest::qWait(100);
    QCOMPARE(rejected.count(), 0);
    emit courses()->signalRemoveLesson(kSchoolId, kCourseId, kLessonId);
    // No wait is needed: the dialog rejects itself inside the signal.
    QCOMPARE(rejected.count(), 1);
}

// ---- Layout of the fills ----

void TestMeetingDetail::layout_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<int>("chairs");
    QTest::addColumn<int>("chairListHeight");
    QTest::addColumn<bool>("bar");

    QTest::newRow("chair, one chair") << 3 << qint64(7200) << 1 << 64 << true;
    // Nine chairs do not fit in one line of cells; the second line doubles the height from 64 to
    // 128.
    QTest::newRow("nine chairs") << 3 << qint64(7200) << 9 << 128 << true;
    QTest::newRow("conferee: no bar") << 1 << qint64(7200) << 1 << 64 << false;
    QTest::newRow("ended: join number row") << 3 << -kLength << 1 << 64 << false;
}

void TestMeetingDetail::layout()
{
    QFETCH(int, role);
    QFETCH(qint64, startsIn);
    QFETCH(int, chairs);
    QFETCH(int, chairListHeight);
    QFETCH(bool, bar);
    openLesson(addMeeting(startsIn, static_cast<LessonRole>(role), {kConfereeA}, false, chairs));
    auto *chairList = child<MeetingIconListWidget>("chairList");
    QTRY_COMPARE(chairList->meetingItemCount(), chairs);
    QCOMPARE(chairList->height(), chairListHeight);
    // The row around the list is 2 px taller than the list itself and must grow with it.
    QCOMPARE(child<QWidget>("chairRow")->height(), chairListHeight + 2);
    auto *widget = m_dialog->detailWidget();
    auto *scroll = child<QScrollArea>("scrollArea");
    QCOMPARE(!child<QWidget>("buttonBar")->isHidden(), bar);
    // A hidden bar gives its 72 px back, so the dialog shrinks instead of leaving a gap.
    QCOMPARE(widget->height(), scroll->height() + (bar ? 72 : 0) + 30);
    QCOMPARE(m_dialog->height(), widget->height() + MeetingPopupDialog::kFrameHeight);
    // The column never scrolls: its rows and spacers add up to the area's height.
    int column = 0;
    // Adds up what the layout really uses. A hidden widget adds nothing: it fails the first
    // condition, and its item has no spacer for the second.
    QLayout *rows = scroll->widget()->layout();
    for (int i = 0; i < rows->count(); ++i) {
        QLayoutItem *item = rows->itemAt(i);
        if (item->widget() && !item->widget()->isHidden())
            column += item->widget()->height();
        else if (item->spacerItem())
            column += item->spacerItem()->sizeHint().height();
    }
    QCOMPARE(scroll->height(), column);
    // The spacer under the join number row is 38 once the row shows, 0 while it is hidden.
    const bool joinShown = !child<QWidget>("joinNumberRow")->isHidden();
    // The row's spacer is the layout item right after it, so the two must stay next to each other.
    // A spacer left at 38 under a hidden row would show as empty space.
    const int joinIndex = rows->indexOf(child<QWidget>("joinNumberRow"));
    QCOMPARE(rows->itemAt(joinIndex + 1)->spacerItem()->sizeHint().height(), joinShown ? 38 : 0);
    NuvTest::saveScreenshot(m_dialog, QStringLiteral("meetingdetail_layout_%1").arg(QTest::currentDataTag()));
}

void TestMeetingDetail::timeTexts_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("duration");

    // 5400 s are 1 hour and 30 minutes. The expected texts are translated here already, which
    // works because the catalogue was installed before the tables are built.
    QTest::newRow("09:07, 1 h 30") << 9 << 7 << qint64(5400) << "09:07" << text("ID_MeetingDetail_HourMinute").arg(1).arg(30);
    // Whole hours without "0 min", under an hour the minutes alone.
    QTest::newRow("10:00, 1 h") << 10 << 0 << qint64(3600) << "10:00" << text("ID_MeetingDetail_Hours").arg(1);
    // Seconds are cut off and not rounded up: 59 s give 0 minutes.
    QTest::newRow("23:59, 59 s") << 23 << 59 << qint64(59) << "23:59" << text("ID_MeetingDetail_Minutes").arg(0);
    QTest::newRow("08:30, 45 min") << 8 << 30 << qint64(2700) << "08:30" << text("ID_MeetingDetail_Minutes").arg(45);
}

void TestMeetingDetail::timeTexts()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(qint64, length);
    QFETCH(QString, time);
    QFETCH(QString, duration);
    // Two days after the fixed clock, so the start lies ahead at any hour of that day and in any
    // time zone.
    const QDate day = QDateTime::fromSecsSinceEpoch(kNow).date().addDays(2);
    PublicCourseSearchResult hit = searchHit(0, 0, false, ServerProxy::ClassTypeMeeting);
    // Built from local time, the way the row shows it, so the expected clock time holds in
    // whatever zone the test runs. The start and length from searchHit() are overwritten before
    // the dialog sees them.
    hit.lesson.startTime = QDateTime(day, QTime(hour, minute)).toSecsSinceEpoch();
    hit.lesson.length = length;
    openHit(hit, MeetingDetailWidget::FromSearchResult);
    // No lesson was added to the engine in this test, so date and duration come from the search
    // hit alone.
    QCOMPARE(child<MeetingTagValueLabel>("dateRow")->valueLabel()->text(),
             day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time);
    QCOMPARE(child<MeetingTagValueLabel>("durationRow")->valueLabel()->text(),
             duration);
}

// The class with Q_OBJECT is declared in a source and not in a header, so the moc output has to be
// included after it, at the end.
NUV_TEST_MAIN(TestMeetingDetail)
#include "tst_meetingdetail.moc"
