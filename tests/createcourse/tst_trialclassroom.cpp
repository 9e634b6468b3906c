/*
 * Drives the trial classroom dialog through its own widgets against a local web service and checks
 * what it shows, sends and signals. Before each test the engines are reset and given a teacher and
 * three friends, and the service gets routes that succeed; a test that needs another reply
 * replaces the route before the dialog asks for it. Opening the dialog requests the setting, which
 * fills the labels and enables the start button, so most tests wait for that button first. Modal
 * windows, both the friend picker and message boxes, are answered by the responder, which also
 * records them for the checks.
 */
#include "TrialClassroomCreateDialog/trialclassroomcreatedialog.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvdialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/catalogue.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"

#include <QJsonArray>
#include <QFontInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// 2^32 + 1: cut to 32 bits it would become 1. The ids in this group are all too large for 32 bits,
// and those above 2^53 are picked so that a trip through a double changes them.
constexpr quint64 kMe = 4294967297ULL;
constexpr quint64 kAnn = 9007199254740993ULL;     // 2^53 + 1
constexpr quint64 kBob = 18446744073709551557ULL; // no double holds it
// 2^64 - 2, above the signed 64-bit range, so a qint64 on the way would make it negative.
constexpr quint64 kCid = 18446744073709551614ULL;
constexpr quint64 kUnknown = 4294967311ULL;       // a friend without a user record
constexpr quint64 kSid = 9007199254740995ULL;
constexpr quint64 kCourseId = 9007199254740997ULL;
const QString kApi = QStringLiteral("/api/velunar.api.php");
const QString kAnnPhone = QStringLiteral("13800000001");
const QString kBobPhone = QStringLiteral("13800000002");

// Builds the data part of a good setting reply. The SID goes as text to keep all its digits.
// maxStudents counts one more than the friends who may be chosen: the default of 3 allows two.
QJsonObject setting(int remaining, int maxStudents = 3)
{
    return QJsonObject{{QStringLiteral("SID"), QString::number(kSid)},
                       {QStringLiteral("MeetingTimeLength"), 2400},
                       {QStringLiteral("MaxSeatNum"), 7},
                       {QStringLiteral("RemainingNum"), remaining},
                       {QStringLiteral("MonthlyUseNum"), 5},
                       {QStringLiteral("MaxStudentNum"), maxStudents}};
}

// Builds the whole reply, error part included, for use with WebReply::json where a test needs an
// error number of its own. WebReply::ok is given the data alone.
QJsonObject replyWith(int errorNo, const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("error_info"), QJsonObject{{QStringLiteral("errno"), errorNo},
                                                                  {QStringLiteral("error"), QStringLiteral("x")}}},
                       {QStringLiteral("data"), data}};
}


} // namespace

class TestTrialClassroom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initialForm();
    void settingShown_data();
    void settingShown();
    void settingFailureCloses_data();
    void settingFailureCloses();
    void friendLimit_data();
    void friendLimit();
    void pickerKeepsTheChoice();
    void creationReplies_data();
    void creationReplies();
    void noSecondSendWhileCreating();

private:
    // Returns when the window is on screen, not when the setting has arrived; callers have to wait
    // for the labels or the start button themselves.
    void open();
    // The widgets are found by object name, so renaming one in the dialog makes the lookup return
    // null and the test crash on it.
    QLabel *label(const char *name) const { return m_dialog->findChild<QLabel *>(QLatin1String(name)); }
    QPushButton *startButton() const { return m_dialog->findChild<QPushButton *>(QStringLiteral("okBtn")); }
    QPushButton *memberButton() const { return m_dialog->findChild<QPushButton *>(QStringLiteral("selectMemberBtn")); }
    // Opens the picker, checks the friends of these rows and answers with OK or Cancel.
    void pickFriends(const QList<int> &rows, bool ok, QList<int> *checkedBefore = nullptr);
    // The creation requests that the service has received since init() cleared its record, which
    // makes the count a measure of how often the dialog really sent.
    QList<WebRequestRecord> creations() const { return m_service.requestsFor(kApi, QStringLiteral("createFreeMeeting")); }

    // Members are destroyed in reverse order, so the dialog goes before the responder and the
    // service it depends on. cleanup() keeps the same order between dialog and responder.
    LocalWebService m_service;
    std::unique_ptr<NuvModalTestResponder> m_responder;
    std::unique_ptr<TrialClassroomCreateDialog> m_dialog;
};

void TestTrialClassroom::initTestCase()
{
    NuvEngine::CoreEngine::registerMetaTypes();
    NuvEngine::ContactsEngine::registerMetaTypes();
    // Both types are arguments of signalStartupClassroom. QSignalSpy stores arguments as QVariant
    // and can do so just for types the meta-type system knows.
    qRegisterMetaType<RoomType>("RoomType");
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    QVERIFY(m_service.start());
    // Longer than the 1500 ms by which some tests delay a reply, so those replies arrive late
    // instead of ending as timeouts.
    NuvNetworkUtil::setTimeoutMs(5000);
    QVERIFY(NuvTest::installCatalogue());
}

// Runs before each test and each data row. The engines are singletons that outlive a test, so they
// are reset and filled anew; otherwise friends or a user from one row would show up in the next.
void TestTrialClassroom::init()
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    core->reset();
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);
    NuvEngine::CurrentUserPod me;
    // The nickname and the display name differ on purpose of the checks in friendLimit(): the room
    // name is expected with "Ms One", the teacher's member entry with "Teacher One".
    me.uid = kMe;
    me.account = QStringLiteral("13800000000");
    me.nickname = QStringLiteral("Teacher One");
    me.displayName = QStringLiteral("Ms One");
    core->setCurrentUser(me);

    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    contacts->reset();
    // In the picker these friends are expected as row 0 Ann, row 1 Bob and row 2 Cy. The tests
    // choose by row number, so a change here shifts what they select.
    auto friends = QSharedPointer<NuvEngine::ClusterInfo>::create(NuvEngine::ClusterID(501, 1),
                                                                  QStringLiteral("Friends"), kMe);
    friends->addMember(NuvEngine::ClusterMemberInfoPtr::create(kAnn, QStringLiteral("Ann")));
    friends->addMember(NuvEngine::ClusterMemberInfoPtr::create(kBob, QStringLiteral("Bob")));
    friends->addMember(NuvEngine::ClusterMemberInfoPtr::create(kUnknown, QStringLiteral("Cy")));
    contacts->addCluster(friends);
    auto ann = QSharedPointer<NuvEngine::UserInfo>::create(kAnn, QStringLiteral("Ann"), kAnnPhone);
    // Ann has a remark name besides her nickname and is expected to be sent as "Ann Lee"; Bob has
    // none and goes by his nickname.
    ann->setRemarkName(QStringLiteral("Ann Lee"));
    contacts->addUser(ann);
    contacts->addUser(QSharedPointer<NuvEngine::UserInfo>::create(kBob, QStringLiteral("Bob"), kBobPhone));

    m_service.clearRoutes();
    m_service.clearRequests();
    m_service.setRoute(kApi, QStringLiteral("getFreeMeetingSetting"), WebReply::ok(setting(2)));
    // The default creation succeeds. The ids go as text and are three different values, so that
    // creationReplies() can tell which one lands in which signal argument.
    m_service.setRoute(kApi, QStringLiteral("createFreeMeeting"),
                       WebReply::ok(QJsonObject{{QStringLiteral("SID"), QString::number(kSid)},
                                                {QStringLiteral("CourseID"), QString::number(kCourseId)},
                                                {QStringLiteral("CID"), QString::number(kCid)}}));
    // A new responder for each test starts with an empty record, which the exact counts of message
    // boxes rely on.
    m_responder = std::make_unique<NuvModalTestResponder>();
}

void TestTrialClassroom::cleanup()
{
    m_dialog.reset();
    m_responder.reset();
}

void TestTrialClassroom::open()
{
    m_dialog = std::make_unique<TrialClassroomCreateDialog>(nullptr);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

// The click on the member button opens the picker as a modal dialog, and the answer function runs
// while it is open. When the click returns, the picker is closed and the choice is made, so
// callers can check the result at once.
void TestTrialClassroom::pickFriends(const QList<int> &rows, bool ok, QList<int> *checkedBefore)
{
    m_responder->setAnswerFunc([rows, ok, checkedBefore](QDialog *frame) {
        // Without the list the frame is not the picker, for example a message box; it is rejected
        // instead of being searched for rows.
        auto *list = frame->findChild<QListWidget *>(QStringLiteral("contactsList"));
        if (!list)
            return int(QDialog::Rejected);
        // The old state is recorded before it is overwritten. Each row is then set, not just the
        // wanted ones, so friends checked earlier but missing from rows are unchecked.
        for (int row = 0; row < list->count(); ++row) {
            if (checkedBefore && list->item(row)->checkState() == Qt::Checked)
                checkedBefore->append(row);
            list->item(row)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
        }
        NuvTest::saveScreenshot(frame, QStringLiteral("trialclassroom-picker"));
        // Clicking the picker's real button runs its own accept or cancel path; the result it sets
        // is handed back to the responder.
        frame->findChild<QPushButton *>(ok ? QStringLiteral("okBtn") : QStringLiteral("cancelBtn"))->click();
        return frame->result();
    });
    QTest::mouseClick(memberButton(), Qt::LeftButton);
    // The function holds the caller's checkedBefore pointer and expects a picker, so it is removed
    // before another modal window can reach it.
    m_responder->setAnswerFunc({});
}

void TestTrialClassroom::initialForm()
{
    // The reply is held back for 1500 ms so that the labels can be read in the state before any
    // setting is known: zero minutes, no classrooms left and a disabled start button.
    m_service.setRoute(kApi, QStringLiteral("getFreeMeetingSetting"), WebReply::ok(setting(2)).delayed(1500));
    open();
    QCOMPARE(label("timeLengthLabel")->text(), qtTrId("ID_XMin").arg(0));
    QCOMPARE(label("seatNumberLabel")->text(), QStringLiteral("1 V 5"));
    QCOMPARE(label("seatNumberNoteLabel")->text(), QStringLiteral("1 teacher and up to 5 students on stage"));
    QCOMPARE(label("residueNumberLabel")->text(), qtTrId("ID_CreateTrialClassroom_Number").arg(0));
    QCOMPARE(label("residueNumberNoteLabel")->text(), qtTrId("ID_CreateTrialClassroom_MonthUpLimmit"));
    QVERIFY(!startButton()->isEnabled());
    QCOMPARE(memberButton()->text(), qtTrId("ID_CreateTrialClassroom_Choose"));
    NuvTest::saveScreenshot(m_dialog.get(), QStringLiteral("trialclassroom-loading"));
    // The request travels while the event loop runs, so its arrival is waited for. One request is
    // expected, carrying the current user's uid in full.
    QTRY_COMPARE(m_service.requestsFor(kApi, QStringLiteral("getFreeMeetingSetting")).size(), 1);
    QCOMPARE(m_service.requestsFor(kApi, QStringLiteral("getFreeMeetingSetting")).first().fields.value("uid"),
             QString::number(kMe));
}

void TestTrialClassroom::settingShown_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("seats");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("remainingNote");
    QTest::addColumn<QString>("memberNote");
    QTest::addColumn<bool>("canStart");

    // From setting(2): 2400 s / 60 gives 40 minutes, 7 seats less the teacher give "1 V 6", and 3
    // students less one give 2 friends.
    QTest::newRow("classrooms left") << setting(2) << qtTrId("ID_XMin").arg(40) << "1 V 6"
                                     << qtTrId("ID_CreateTrialClassroom_Number").arg(2)
                                     << qtTrId("ID_CreateTrialClassroom_FreeClassroomsAreLimitedPerMath").arg(5)
                                     << qtTrId("ID_CreateTrialClassroom_ChooseFriendsAsStudents").arg(2) << true;
    // A count of -3 is shown as 0 and handled like a used-up month: the note changes to the
    // monthly limit and the start button stays disabled.
    QTest::newRow("negative count") << setting(-3) << qtTrId("ID_XMin").arg(40) << "1 V 6"
                                    << qtTrId("ID_CreateTrialClassroom_Number").arg(0)
                                    << qtTrId("ID_CreateTrialClassroom_MonthUpLimmit")
                                    << qtTrId("ID_CreateTrialClassroom_ChooseFriendsAsStudents").arg(2) << false;
    // Bad fields must not spoil good ones. 90.5 is not rounded but read as 0, and a missing
    // MonthlyUseNum is 0 too, while the text "4" counts as 4 and allows 3 friends. One classroom
    // is left, so starting stays possible.
    QJsonObject odd = setting(1);
    odd[QStringLiteral("MeetingTimeLength")] = 90.5;
    odd[QStringLiteral("MaxSeatNum")] = QStringLiteral("seven");
    odd.remove(QStringLiteral("MonthlyUseNum"));
    odd[QStringLiteral("MaxStudentNum")] = QStringLiteral("4");
    QTest::newRow("odd values read as 0") << odd << qtTrId("ID_XMin").arg(0) << "1 V -1"
                                          << qtTrId("ID_CreateTrialClassroom_Number").arg(1)
                                          << qtTrId("ID_CreateTrialClassroom_FreeClassroomsAreLimitedPerMath").arg(0)
                                          << qtTrId("ID_CreateTrialClassroom_ChooseFriendsAsStudents").arg(3) << true;
}

void TestTrialClassroom::settingShown()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, time);
    QFETCH(QString, seats);
    QFETCH(QString, remaining);
    QFETCH(QString, remainingNote);
    QFETCH(QString, memberNote);
    QFETCH(bool, canStart);

    m_service.setRoute(kApi, QStringLiteral("getFreeMeetingSetting"), WebReply::ok(data));
    open();
    // Every row's values change with the reply.
    QTRY_COMPARE(label("selectMemberNoteLabel")->text(), memberNote);
    // From here on nothing waits: the member note has changed, and the other labels are expected
    // to be filled by the same reply.
    QCOMPARE(label("timeLengthLabel")->text(), time);
    QCOMPARE(label("seatNumberLabel")->text(), seats);
    QCOMPARE(label("residueNumberLabel")->text(), remaining);
    QCOMPARE(label("residueNumberNoteLabel")->text(), remainingNote);
    QCOMPARE(startButton()->isEnabled(), canStart);
    // The course pages' look: their green for the action, 14-pixel texts, 12-pixel notes.
    const QImage button = startButton()->grab().toImage();
    // The sample is taken 4 pixels from the left edge at half height, to hit the button's
    // background and not its text. The disabled button has the paler green.
    QCOMPARE(button.pixelColor(4, button.height() / 2), canStart ? QColor(0x00, 0x92, 0x65) : QColor(0x99, 0xd3, 0xc1));
    QCOMPARE(QFontInfo(label("timeLengthLabel")->font()).pixelSize(), 14);
    QCOMPARE(QFontInfo(label("residueNumberNoteLabel")->font()).pixelSize(), 12);
    if (QTest::currentDataTag() == QLatin1String("classrooms left"))
        NuvTest::saveScreenshot(m_dialog.get(), QStringLiteral("trialclassroom-ready"));
}

void TestTrialClassroom::settingFailureCloses_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // The reply carries a complete setting, but error number 4 has to win: the dialog closes and
    // shows none of it.
    QTest::newRow("refused") << replyWith(4, setting(2)) << 200
                             << WebProxyError::convertGetFreeMeetingSettingError(0, 4);
    // Here the HTTP status 503 fails the transfer itself. The expected text is therefore built
    // from the network error, with 0 as the server's error number.
    QTest::newRow("server failure") << QJsonObject() << 503
                                    << WebProxyError::convertGetFreeMeetingSettingError(
                                           QNetworkReply::ServiceUnavailableError, 0);
}

void TestTrialClassroom::settingFailureCloses()
{
    QFETCH(QJsonObject, reply);
    QFETCH(int, status);
    QFETCH(QString, text);

    m_service.setRoute(kApi, QStringLiteral("getFreeMeetingSetting"), WebReply::json(reply, status));
    // The dialog is created but not shown, so the setting request has to come from its
    // construction. The spies are attached before the event loop runs again and so cannot miss the
    // rejection.
    m_dialog = std::make_unique<TrialClassroomCreateDialog>(nullptr);
    QSignalSpy rejected(m_dialog.get(), &TrialClassroomCreateDialog::signalReject);
    QSignalSpy accepted(m_dialog.get(), &TrialClassroomCreateDialog::signalAccept);
    QTRY_COMPARE(rejected.size(), 1);
    // The count is checked without a wait: by the time the dialog signals its rejection, the one
    // message box must have been shown and answered.
    QCOMPARE(m_responder->count(), 1);
    QCOMPARE(m_responder->last().m_title, qtTrId("ID_Information"));
    QCOMPARE(m_responder->last().m_text, text);
    QCOMPARE(m_responder->last().m_buttons, QList<int>{NuvMessageBox::Ok});
    QCOMPARE(accepted.size(), 0);
}

void TestTrialClassroom::friendLimit_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("sent");

    // MaxStudentNum 3: two friends may come.
    QTest::newRow("none") << QList<int>{} << true;
    QTest::newRow("as many as allowed") << QList<int>{0, 1} << true;
    QTest::newRow("one too many") << QList<int>{0, 1, 2} << false;
}

void TestTrialClassroom::friendLimit()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, sent);

    open();
    QTRY_VERIFY(startButton()->isEnabled());
    // The picker itself accepts three friends, as the button text below confirms; the limit is
    // applied when the start button is clicked.
    pickFriends(rows, true);
    QCOMPARE(memberButton()->text(), qtTrId("ID_CreateTrialClassroom_Choosed").arg(rows.size()));
    // The picker is a recorded modal window too. Clearing the record here leaves just the windows
    // that the start button opens.
    m_responder->clear();
    NuvTest::LogCapture log;
    QTest::mouseClick(startButton(), Qt::LeftButton);
    if (!sent) {
        QCOMPARE(m_responder->count(), 1);
        QCOMPARE(m_responder->last().m_text, qtTrId("ID_CreateTrialClassroom_SelectMaximum").arg(2));
        // Gives a request that should not exist 100 ms to reach the service; checking at once
        // would pass even if one were on its way.
        QTest::qWait(100);
        QVERIFY(creations().isEmpty());
        return;
    }
    QTRY_COMPARE(creations().size(), 1);
    const WebRequestRecord request = creations().first();
    QCOMPARE(request.fields.value(QStringLiteral("SID")), QString::number(kSid));
    QCOMPARE(request.fields.value(QStringLiteral("roomName")),
             qtTrId("ID_CreateTrialClassroom_FreeClassroom").arg(QStringLiteral("Ms One")));
    const QJsonArray members = QJsonDocument::fromJson(request.fields.value(QStringLiteral("members")).toUtf8()).array();
    // The teacher is expected as the first member, ahead of the friends. The order counts, since
    // JSON arrays are compared element by element.
    QJsonArray expected{QJsonObject{{"uid", QString::number(kMe)}, {"account", "13800000000"},
                                    {"nickname", "Teacher One"}}};
    // The rows that get this far choose either nobody or Ann and Bob; with nobody the list holds
    // the teacher alone.
    if (rows.size() == 2) {
        expected.append(QJsonObject{{"uid", QString::number(kAnn)}, {"account", kAnnPhone}, {"nickname", "Ann Lee"}});
        expected.append(QJsonObject{{"uid", QString::number(kBob)}, {"account", kBobPhone}, {"nickname", "Bob"}});
    }
    QCOMPARE(members, expected);
    // The accounts are phone numbers: they belong in the request but must not appear in the log
    // written while it is sent.
    QVERIFY(!log.text().contains(kAnnPhone));
    QVERIFY(!log.text().contains(kBobPhone));
}

void TestTrialClassroom::pickerKeepsTheChoice()
{
    // A limit of 5 students leaves room for 4 friends, so the friend limit cannot interfere with
    // the choices below.
    m_service.setRoute(kApi, QStringLiteral("getFreeMeetingSetting"), WebReply::ok(setting(2, 5)));
    open();
    QTRY_VERIFY(startButton()->isEnabled());
    pickFriends({0, 2}, true);
    QList<int> checked;
    // Row 1 is checked and then cancelled. "checked" receives the rows found on opening, which
    // have to be the earlier choice, 0 and 2.
    pickFriends({1}, false, &checked);
    QCOMPARE(checked, (QList<int>{0, 2}));
    QCOMPARE(memberButton()->text(), qtTrId("ID_CreateTrialClassroom_Choosed").arg(2));
    // pickFriends() appends to the list, so it is emptied before the next use. The third opening
    // shows whether the cancelled change was really dropped.
    checked.clear();
    pickFriends({0, 2}, true, &checked);
    QCOMPARE(checked, (QList<int>{0, 2}));

    // A friend without a user record is left out of the list sent, and logged by id.
    NuvTest::LogCapture log;
    QTest::mouseClick(startButton(), Qt::LeftButton);
    QTRY_COMPARE(creations().size(), 1);
    const QJsonArray members
        = QJsonDocument::fromJson(creations().first().fields.value(QStringLiteral("members")).toUtf8()).array();
    // The teacher and Ann: Cy was chosen and is counted on the button, but drops out here because
    // there is no record to take an account from.
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.at(1).toObject().value("uid").toString(), QString::number(kAnn));
    QVERIFY(log.text().contains(QStringLiteral("can not find user info: %1").arg(kUnknown)));
    QVERIFY(!log.text().contains(kAnnPhone));
}

void TestTrialClassroom::creationReplies_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("text");

    // The empty reply is a marker: creationReplies() then keeps the successful route from init().
    // The empty text likewise selects the checks for success.
    QTest::newRow("created") << QJsonObject() << QString();
    // Whole minutes of "leftTime", counted in the words.
    QTest::newRow("too soon, 119 s") << replyWith(370, QJsonObject{{"leftTime", 119}})
                                     << QStringLiteral("You can start another free classroom in 1 minute.");
    // 600 / 60 gives 10 and the plural form. The row above rounds down, 119 s to 1 minute in the
    // singular, and the row below reads a missing "leftTime" as 0.
    QTest::newRow("too soon, 600 s") << replyWith(370, QJsonObject{{"leftTime", 600}})
                                     << QStringLiteral("You can start another free classroom in 10 minutes.");
    QTest::newRow("too soon, no time") << replyWith(370, QJsonObject())
                                       << QStringLiteral("You can start another free classroom in 0 minutes.");
    QTest::newRow("refused") << replyWith(9, QJsonObject()) << WebProxyError::convertCreateFreeMeetingError(0, 9);
}

void TestTrialClassroom::creationReplies()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QString, text);

    if (!reply.isEmpty())
        m_service.setRoute(kApi, QStringLiteral("createFreeMeeting"), WebReply::json(reply));
    open();
    QTRY_VERIFY(startButton()->isEnabled());
    QSignalSpy accepted(m_dialog.get(), &TrialClassroomCreateDialog::signalAccept);
    QSignalSpy started(ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom);
    // The start comes before the accept.
    bool startedFirst = false;
    // The dialog lives in the same thread, so this runs at the very moment of the accept signal.
    // If the start signal had not been emitted by then, started would still be empty and the flag
    // stay false.
    connect(m_dialog.get(), &TrialClassroomCreateDialog::signalAccept, this,
            [&] { startedFirst = started.size() == 1; });
    QTest::mouseClick(startButton(), Qt::LeftButton);

    if (text.isEmpty()) {
        QTRY_COMPARE(accepted.size(), 1);
        QVERIFY(startedFirst);
        const QVariantList args = started.first();
        // The classroom id comes second and the course id third, unlike the order of the fields in
        // the reply. All are quint64, so the compiler would not notice a swap.
        QCOMPARE(args.at(0).value<quint64>(), kSid);
        QCOMPARE(args.at(1).value<quint64>(), kCid);
        QCOMPARE(args.at(2).value<quint64>(), kCourseId);
        QCOMPARE(args.at(3).value<RoomType>(), RoomTypeClass);
        QCOMPARE(args.at(4).toBool(), false);
        QCOMPARE(args.at(5).toString(), QString());
        QVERIFY(args.at(6).value<QSharedPointer<OpaqueCommonPod>>().isNull());
        QCOMPARE(args.at(7).toBool(), true);
        QCOMPARE(m_responder->count(), 0);
        return;
    }
    // A refusal is shown in one box and ends there: neither the accept nor the start signal may
    // follow.
    QTRY_COMPARE(m_responder->count(), 1);
    QCOMPARE(m_responder->last().m_text, text);
    QCOMPARE(m_responder->last().m_title, qtTrId("ID_Information"));
    QCOMPARE(accepted.size(), 0);
    QCOMPARE(started.size(), 0);
    // The dialog stays, ready for another try.
    QVERIFY(startButton()->isEnabled());
}

void TestTrialClassroom::noSecondSendWhileCreating()
{
    // The refusal takes 1500 ms, which leaves time for the loading state to end and a second click
    // to be made while the first request is still open.
    m_service.setRoute(kApi, QStringLiteral("createFreeMeeting"),
                       WebReply::json(replyWith(9, QJsonObject())).delayed(1500));
    open();
    QTRY_VERIFY(startButton()->isEnabled());
    // The loading state ends on its own after its time limit; a short limit stands in for it.
    QList<QTimer *> timers;
    // The timer has no name to search for, so it is recognised by its interval among the dialog's
    // direct children. Exactly one may match, or the wrong timer could be shortened.
    for (QTimer *timer : m_dialog->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->interval() == TrialClassroomCreateDialog::kLoadingTimeoutMs)
            timers << timer;
    }
    QCOMPARE(timers.size(), 1);
    timers.first()->setInterval(200);

    QTest::mouseClick(startButton(), Qt::LeftButton);
    QTRY_COMPARE(creations().size(), 1);
    // The dialog is disabled while loading. Being enabled again with the reply still out means
    // that the time limit ended the loading, so a click can reach the button.
    QTRY_VERIFY(m_dialog->isEnabled());
    // 300 ms is more than the shortened limit of 200 ms, and together with the 100 ms below it
    // stays well within the 1500 ms of the reply.
    QTest::qWait(300);
    QTest::mouseClick(startButton(), Qt::LeftButton);
    QTest::qWait(100);
    // Still one request: the block on a second send has to last until the reply, not just until
    // the loading state ends.
    QCOMPARE(creations().size(), 1);
    // The box for error number 9 marks the arrival of the reply, so the next click is made after
    // the creation has ended.
    QTRY_COMPARE(m_responder->count(), 1);
    // The reply ends the creation: a new try is sent.
    QTest::mouseClick(startButton(), Qt::LeftButton);
    QTRY_COMPARE(creations().size(), 2);
}

NUV_TEST_MAIN(TestTrialClassroom)
#include "tst_trialclassroom.moc"
