/*
 * Drives the meeting create and edit dialog through its own controls and checks what it posts to a
 * local web service, how it takes the replies and what its controls show. init() rebuilds the
 * engines, the contacts and the service's routes before a test row runs, with the clock at
 * 10:00:30. A create test opens its dialog with openCreate(); an edit test first puts a lesson
 * into the CourseEngine with addMeeting() and then calls openEdit(). Message boxes and the member
 * picker are modal, so m_responder must know its answer before the click that opens them. Routes
 * are read when a request comes in, so a test sets them before the step that posts.
 */
#include "meeting/meetingcreatedialog.h"
#include "meeting/meetingcreatewidget.h"
#include "meeting/meetingiconlistwidget.h"
#include "meeting/meetingiconlistwidgetitem.h"
#include "meeting/meetingiconlistwidgetrenderitem.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/orgchartmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvWidgets/lessonstarttimeselector.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using NuvEngine::CourseEngine;
using NuvEngine::LessonRoleStudent;
using NuvEngine::LessonRoleTeacher;

namespace {

// Ids beyond 2^53, so that a cut or rounded id shows at the wire.
constexpr quint64 kMe = 4294967297ULL;
// Both company ids lie just below 2^64 and differ by two. A conversion to a signed 64-bit number
// turns them negative, and a double makes the same value of both.
constexpr quint64 kCompany = 18446744073709551557ULL;
constexpr quint64 kOtherCompany = 18446744073709551559ULL;
// 2^53 + 1. As a double it becomes 9007199254740992, so an id that passed through a JSON number no
// longer matches.
constexpr quint64 kCourse = 9007199254740993ULL;
constexpr quint64 kLesson = 9007199254740995ULL;
// The user ids start at 2^63 + 5, above the signed 64-bit maximum. They ascend from kU2 to
// kCoChair, which lets a sorted list be compared with them written in this order.
constexpr quint64 kU2 = 9223372036854775813ULL;
constexpr quint64 kU3 = 9223372036854775815ULL;
constexpr quint64 kU4 = 9223372036854775817ULL;
constexpr quint64 kCoChair = 9223372036854775819ULL;
constexpr quint64 kFriendsCluster = 70001;
constexpr int kMeetingType = 6;

// These actions are the second key of a route beside the path, and the filter by which posts()
// finds the recorded requests.
const char kSettingAction[] = "getSchoolSetting";
const char kCreateAction[] = "createPublicClass";
const char kEditAction[] = "editPublicClass";
const char kPlaybackAction[] = "editPublicClassPlayback";
const char kAddAction[] = "addClassStudent";
const char kDelAction[] = "delClassStudent";

// Builds the school setting that the form asks for. A maxSeatNum of 0 means no maximum, and the
// form then offers 1V1 to 1V15. maxMeetingNum leaves the user out, so 9 shows as 10 attendees. The
// two counts sent as text and the one sent as a number keep their different JSON types here.
QJsonObject setting(int maxSeatNum, int maxMeetingNum = 9, int schoolProperty = 1)
{
    // The sixth value of fhd_charge is what a full-HD 1V6 costs, in hundredths: 850 appears as 8.5
    // in hdPriceFromItemData().
    return QJsonObject{{"schoolProperty", QString::number(schoolProperty)},
                       {"maxSeatNum", QString::number(maxSeatNum)},
                       {"maxMeetingNum", maxMeetingNum},
                       {"schoolPrice", QJsonObject{{"1v6", "600"}, {"hd_charge", "150,0,0,0,0,725"},
                                                   {"fhd_charge", "200,0,0,0,0,850"}}}};
}

// Wraps the data in the envelope of a successful call, where errno 1 stands for success. Failures
// are built with WebReply::error() instead.
WebReply answer(const QJsonValue &data)
{
    return WebReply::json(QJsonObject{{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}}, {"data", data}});
}

// The create's answer: the new meeting's ids as decimal texts, and what else is given.
WebReply createdMeeting(quint64 lessonId = kLesson, const QJsonObject &more = QJsonObject())
{
    // The extra fields go in first, so an id given among them by mistake is replaced by the one
    // inserted below.
    QJsonObject data = more;
    data.insert("schoolId", QString::number(kCompany));
    data.insert("courseId", QString::number(kCourse));
    data.insert("lessonId", QString::number(lessonId));
    return answer(data);
}

// The form's values travel as JSON text inside one form field. A missing field or a text that does
// not parse gives an empty object, and then each value read from it is the default of its type.
QJsonObject classJsonOf(const WebRequestRecord &request)
{
    return QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
}

// Returns a copy of the texts, which can still be compared after the box has been refilled.
QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Lists the uids in cell order. The first cell has uid 0 and opens the member picker, so a list of
// two conferees gives three entries. The cells are guarded pointers, and one that has been deleted
// is skipped.
QList<quint64> cellUids(const MeetingIconListWidget *list)
{
    QList<quint64> uids;
    for (const QPointer<MeetingIconListWidgetItem> &cell : list->meetingItems()) {
        if (cell)
            uids << cell->uid();
    }
    return uids;
}

// The seat box is editable (its line edit read-only): an item is chosen by its index.
void selectItem(QComboBox *box, const QString &text)
{
    // findText() compares the whole text by default, so "1V6" does not hit "1V6(HD)". A failed
    // check returns from this helper alone: the failure is recorded and the calling test runs on.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

// Gives null when the uid has no cell. pressCell() uses its cell unchecked, so a test passes on a
// uid that it knows to be listed.
MeetingIconListWidgetItem *cellOf(const MeetingIconListWidget *list, quint64 uid)
{
    for (const QPointer<MeetingIconListWidgetItem> &cell : list->meetingItems()) {
        if (cell && cell->uid() == uid)
            return cell;
    }
    return nullptr;
}

// Sends a press to the part of the cell that reacts to it: the badge removes the conferee, the
// avatar of the first cell opens the picker. The picker runs inside this call, so its result is in
// the list when the call returns.
void pressCell(MeetingIconListWidgetItem *cell, bool onBadge)
{
    // The rectangles belong to the render item, so the event goes to that widget and not to the
    // cell around it.
    MeetingIconListWidgetRenderItem *render = cell->renderItem();
    const QPoint at = onBadge ? render->deleteRect().center() : render->avatarRect().center();
    QTest::mousePress(render, Qt::LeftButton, Qt::NoModifier, at);
}

// Picks users in the member picker and presses OK; records what the picker offered.
struct PickerAnswer
{
    // Filled by the test before the picker opens. A uid that is locked or not offered is left
    // alone.
    QList<quint64> pick;
    // Users shown without a usable check box because they already take part.
    QList<quint64> locked;
    // All rows in the picker's order, the locked ones included.
    QList<quint64> offered;
    // Counts the pickers and not the message boxes, so a test can prove that its press did open
    // one.
    int opened = 0;
};

} // namespace

// The meeting form's presenter at the wire: the school setting, the time and recording rules,
// the participants and the member picker, the create and the edits with their replies.
class TestMeetingCreateData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each row of a test with a _data() function, not
    // just once around the whole test, so rows do not see each other's engines or routes.
    void init();
    void cleanup();

    void schoolSetting_data();
    void schoolSetting();
    void schoolSettingFailureCloses();
    void settingOfAnotherSchoolIsDropped();
    void refusedCompanyChangeKeepsTheForm();
    void hdPriceFromItemData();

    void minuteItemsFollowTheHour();
    void endTimeOnTheNextDay();
    void startRule_data();
    void startRule();
    void selectorFollowsTheEngineClock();

    void recordingRules_data();
    void recordingRules();
    void uncheckingRecordingClearsLiveAndPlayback();
    void playbackEditTable_data();
    void playbackEditTable();
    void vodChangeReloadsTheBoxes();
    void removedLessonClosesTheDialog_data();
    void removedLessonClosesTheDialog();

    void confereeLimit_data();
    void confereeLimit();
    void editPickerProtectsParticipants();
    void keptConfereesCountAgainstTheLimit();
    void editHoldsItsCompanysLimit();
    void renameAfterLimitedRebuild();
    void fullListOfLoadedConferees();
    void pickerOutlivingTheFormIsHarmless();

    void createAtTheWire_data();
    void createAtTheWire();
    void createdLessonIsAnnounced_data();
    void createdLessonIsAnnounced();
    void createWithConfereesClosesAfterTheAdd_data();
    void createWithConfereesClosesAfterTheAdd();
    void failedCreateKeepsTheDialog();
    void secondSaveSendsNothing();
    void logsCarryNoMembers();

    void fullEditAtTheWire_data();
    void fullEditAtTheWire();
    void playbackEditSendsThreeFlags();
    void removedConfereeIsSent();
    void unchangedEditClosesAtOnce();
    void failedEditKeepsTheDialog_data();
    void failedEditKeepsTheDialog();
    void editWaitsWithoutBlocking_data();
    void editWaitsWithoutBlocking();

private:
    // Returns null when the setting's answer does not show in time, so the caller checks the
    // pointer first.
    std::unique_ptr<MeetingCreateDialog> openCreate(const QJsonObject &schoolSetting = setting(0));
    // A status of 1 opens the full edit and 3 the edit of the playback option. With waitFilled
    // false the dialog is returned right after it is shown, for meetings whose list is not the
    // usual one or whose data is held back.
    std::unique_ptr<MeetingCreateDialog> openEdit(int status, bool waitFilled = true);
    // The times are seconds from the engine's clock, negative for a meeting in the past. A
    // seatCount of 7 is the item 1V6, as the count includes the host.
    void addMeeting(qint64 startsIn, quint8 state = NuvEngine::LessonStateNotStarted, int seatCount = 7,
                    int resolution = 0, const NuvEngine::LessonVod &vod = NuvEngine::LessonVod(),
                    CourseEngine::EnSource detailSource = CourseEngine::EnSourceHeld);
    void answerPicker(PickerAnswer *picker);
    // Reads the service's record of what really arrived, in order of arrival. Posts of an earlier
    // test row must be gone for the exact counts in the tests to hold.
    QList<WebRequestRecord> posts(const char *action) const
    {
        return m_service.requestsFor(WebRoutes::webApiPath(), QLatin1String(action));
    }
    // Waits for at least this many posts, so it cannot prove that there were no more. Tests that
    // need an exact number compare posts().size() afterwards. The 5000 ms are longer than the
    // network timeout set in initTestCase().
    bool waitForPosts(const char *action, int count) const
    {
        return QTest::qWaitFor([&] { return posts(action).size() >= count; }, 5000);
    }
    static MeetingCreateWidget *form(MeetingCreateDialog *dialog) { return dialog->createWidget(); }
    // Finds a control by its object name and type below the form's widget. A wrong name or type
    // gives null, and the callers use the result unchecked, so renaming a control in the form
    // means changing it here too.
    template <typename T>
    static T *control(MeetingCreateDialog *dialog, const char *name)
    {
        return form(dialog)->findChild<T *>(QLatin1String(name));
    }
    // A real click, which a disabled button ignores. Tests that must reach the handler in spite of
    // that emit clicked() themselves.
    static void clickSave(MeetingCreateDialog *dialog)
    {
        QTest::mouseClick(control<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
    }

    // Started once and kept for the whole run, so its port stays the same. The routes are put back
    // in init().
    LocalWebService m_service;
    // Made anew for each row, which also drops an answer function whose captured locals have gone
    // with the previous test.
    std::unique_ptr<NuvModalTestResponder> m_responder;
    // The engine's time in seconds since the epoch. Starts and ends are computed from it, so the
    // wall clock does not decide a result.
    qint64 m_now = 0;
};

void TestMeetingCreateData::initTestCase()
{
    // QSignalSpy and queued connections can carry an argument type only once it is registered.
    NuvEngine::ContactsEngine::registerMetaTypes();
    NuvEngine::CoreEngine::registerMetaTypes();
    // Without a catalogue qtTrId() returns the id itself, and texts with placeholders could not be
    // compared. It is installed here because Qt Test runs the _data() functions after
    // initTestCase().
    QVERIFY(NuvTest::installCatalogue());
    // Shorter than the 5000 ms that the tests wait, so a request without an answer fails inside
    // the wait and not after it.
    NuvNetworkUtil::setTimeoutMs(3000);
    QVERIFY(m_service.start());
}

void TestMeetingCreateData::init()
{
    // Ten in the morning, so that today still offers start times.
    m_now = QDateTime(QDate::currentDate(), QTime(10, 0, 30)).toSecsSinceEpoch();
    NuvTest::EngineFixture::resetEnginesAt(m_now);
    // The clock and the user are set after this reset, so neither depends on what the reset leaves
    // behind.
    NuvEngine::CoreEngine::instance()->reset();
    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime::fromSecsSinceEpoch(m_now));
    AvatarManager::instance()->reset();
    OrgChartManager::instance()->reset();
    NuvEngine::CurrentUserPod me;
    me.uid = kMe;
    me.account = QStringLiteral("13800000001");
    me.displayName = QStringLiteral("Mia");
    NuvEngine::CoreEngine::instance()->setCurrentUser(me);
    // The order matters: the first company is index 0 of the form's company box and the second is
    // index 1, which the tests choose by number.
    OrgChartManager::instance()->setSchoolInfos({QSharedPointer<Org::SchoolInfo>::create(kCompany, "North Company"),
                                                 QSharedPointer<Org::SchoolInfo>::create(kOtherCompany, "South Company")});
    // The default company is the one a new meeting starts with. Edit tests change it afterwards to
    // show that an edit follows the company of its meeting.
    OrgChartManager::instance()->setDefaultSchoolId(kCompany);

    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    // The picker offers the members of this cluster. The user is a member too, so that the picker
    // has somebody to leave out.
    NuvTest::ClusterBuilder friends(NuvEngine::ClusterID(kFriendsCluster, ContactsSelectViewModel::kFriendClusterType), kMe);
    friends.member(kMe, "Mia");
    int n = 0;
    for (quint64 uid : {kU2, kU3, kU4, kCoChair}) {
        // The counter is raised while the name is built, and the account below uses the raised
        // value. So kU2 is "Friend 2" with the account ending in 1, and kCoChair is "Friend 5"
        // with the one ending in 4.
        const QString name = QStringLiteral("Friend %1").arg(++n + 1);
        friends.member(uid, name);
        contacts->addUser(NuvTest::EngineFixture::user(uid, name, QString(), QStringLiteral("1390000000%1").arg(n)));
    }
    // Twelve guests, more than the nine conferees of the default setting, so that a test can pick
    // past the limit.
    for (int i = 0; i < 12; ++i) {
        const quint64 uid = 5000000000ULL + quint64(i);
        friends.member(uid, QStringLiteral("Guest %1").arg(i));
        contacts->addUser(NuvTest::EngineFixture::user(uid, QStringLiteral("Guest %1").arg(i)));
    }
    friends.add();

    NuvTest::resetWebApiRoutes(m_service);
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);
    // A dialog asks for the setting as soon as it gets its data, so there is an answer even for
    // tests that do not care about it.
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(0)));
    // The record of tips is static and startRule() compares exact counts, so tips of an earlier
    // row must not be counted.
    QCustomToolTip::resetRecord();
    m_responder = std::make_unique<NuvModalTestResponder>();
    // A message box without a prepared answer would otherwise wait for a user and block the run.
    m_responder->setDefaultAnswer(NuvMessageBox::Ok);
}

void TestMeetingCreateData::cleanup()
{
    // The gate belongs to a singleton. A test that fails while it holds the gate returns early,
    // and the next test would then wait for lesson details that never come.
    CourseEngine::instance()->fetchGate()->setHeld(false);
    m_responder.reset();
    QCustomToolTip::hideText();
}

// Opens a dialog for a new meeting and returns once the size row is filled. A timeout gives null
// and not a failed check, because QVERIFY returns without a value and cannot stand in a function
// with a result.
std::unique_ptr<MeetingCreateDialog> TestMeetingCreateData::openCreate(const QJsonObject &schoolSetting)
{
    // Set before initData(), which sends the request. A later change would only reach the next
    // one.
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(schoolSetting));
    auto dialog = std::make_unique<MeetingCreateDialog>();
    dialog->initData();
    dialog->show();
    // The setting's answer stops the spinner and fills the seats.
    if (!QTest::qWaitFor([&] { return control<QLabel>(dialog.get(), "roomInfoLabel")->text().contains(','); }, 5000))
        return nullptr;
    return dialog;
}

// Puts a one-hour meeting into the engine. The user and kCoChair both have the teacher's role,
// while kU2 and kU3 are students. The form lists the students as conferees, so an opened edit
// shows three cells with the one for the picker.
void TestMeetingCreateData::addMeeting(qint64 startsIn, quint8 state, int seatCount, int resolution,
                                       const NuvEngine::LessonVod &vod, CourseEngine::EnSource detailSource)
{
    NuvTest::EngineFixture fixture(kCompany);
    fixture.course(kCourse).name(QStringLiteral("Meetings")).classType(kMeetingType).add();
    NuvTest::LessonBuilder lesson = fixture.lesson(kCourse, kLesson);
    lesson.name(QStringLiteral("Board review"))
        .startsIn(startsIn)
        .length(3600)
        .state(state)
        .type(kMeetingType)
        .role(LessonRoleTeacher)
        .teacher(kMe)
        .attribute(NuvEngine::LessonInfo::AttributeMayInvite)
        .vod(vod)
        .listeners({{kMe, LessonRoleTeacher},
                    {kCoChair, LessonRoleTeacher},
                    {kU2, LessonRoleStudent},
                    {kU3, LessonRoleStudent}});
    // The detail is filled in before add() hands the lesson to the engine, so the dialog never
    // sees a half-built one.
    lesson.detail().seatCount = seatCount;
    lesson.detail().resolutionCode = resolution;
    lesson.detail().secondaryResolutionCode = 3;
    lesson.detail().autoOnStage = true;
    // A held detail is there at once. A remote one has to pass the engine's fetch gate first,
    // which editWaitsWithoutBlocking() keeps shut.
    lesson.add(detailSource);
}

// Opens the edit of the meeting from addMeeting(), which must have been called before. The wait
// ends when three separate things have arrived: the name, the conferees and the company's setting.
// It expects exactly three cells, so a test with other listeners passes false and waits for
// itself.
std::unique_ptr<MeetingCreateDialog> TestMeetingCreateData::openEdit(int status, bool waitFilled)
{
    auto dialog = std::make_unique<MeetingCreateDialog>();
    dialog->setTitle(qtTrId("ID_MeetingDetail_EditMeeting"));
    dialog->initData(CourseEngine::instance()->snapshotLesson(kLesson), status);
    dialog->show();
    if (waitFilled
        && !QTest::qWaitFor(
            [&] {
                // Its company's setting has come too: the spinner is gone.
                return control<QLineEdit>(dialog.get(), "nameLineEdit")->text() == QLatin1String("Board review")
                       && cellUids(control<MeetingIconListWidget>(dialog.get(), "confereeListWidget")).size() == 3
                       && form(dialog.get())->isEnabled();
            },
            5000))
        return nullptr;
    return dialog;
}

// The function keeps the pointer, so the PickerAnswer must live as long as a picker can still
// open. It stays in force for later dialogs of the same test.
void TestMeetingCreateData::answerPicker(PickerAnswer *picker)
{
    // Called for each modal dialog, not just for the picker. One without a contacts list is a
    // message box and gets a plain OK.
    m_responder->setAnswerFunc([picker](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
        if (!list)
            return int(NuvMessageBox::Ok);
        ++picker->opened;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            const quint64 uid = item->data(Qt::UserRole).value<quint64>();
            picker->offered << uid;
            // A participant's row cannot be checked. Testing the flag first keeps a locked user
            // unchecked even if the test asks to pick it.
            if (!(item->flags() & Qt::ItemIsUserCheckable))
                picker->locked << uid;
            else if (picker->pick.contains(uid))
                item->setCheckState(Qt::Checked);
        }
        // The button is really clicked, so the picker's own OK handling collects the checked
        // users. The returned code alone would not do that.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okBtn")), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// ---- School setting ------------------------------------------------------------------------

void TestMeetingCreateData::schoolSetting_data()
{
    // The items column is the plain seats plus their variants. Without a maximum that is 15 + 5 =
    // 20.
    QTest::addColumn<int>("maxSeatNum");
    QTest::addColumn<int>("schoolProperty");
    QTest::addColumn<int>("maxMeetingNum");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("roomInfo");

    // 1V1 has HD, FHD and dual camera; 1V6 HD and FHD.
    QTest::newRow("no maximum: 1V1-1V15") << 0 << 1 << 9 << 15 + 5 << "1V6" << "0";
    // Five seats have no 1V6, so its two variants are missing and three are left: 5 + 3 = 8. The
    // usual choice of 1V6 falls back to 1V1.
    QTest::newRow("5 seats: 1V1 selected") << 5 << 1 << 9 << 5 + 3 << "1V1" << "5";
    QTest::newRow("6 seats: 1V6 selected") << 6 << 1 << 9 << 6 + 5 << "1V6" << "6";
    // This property takes the HD and dual camera variants away and leaves the six plain items.
    QTest::newRow("property 3: plain seats") << 6 << 3 << 9 << 6 << "1V6" << "6";
    QTest::newRow("8 conferees: a limit of 9") << 6 << 1 << 8 << 6 + 5 << "1V6" << "6";
}

void TestMeetingCreateData::schoolSetting()
{
    QFETCH(int, maxSeatNum);
    QFETCH(int, schoolProperty);
    QFETCH(int, maxMeetingNum);
    QFETCH(int, items);
    QFETCH(QString, selected);
    QFETCH(QString, roomInfo);
    const auto dialog = openCreate(setting(maxSeatNum, maxMeetingNum, schoolProperty));
    QVERIFY(dialog);
    const QList<WebRequestRecord> asked = posts(kSettingAction);
    // Exactly one request: filling the company box while the form opens must not ask a second
    // time.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().fields.value("SID"), QString::number(kCompany));
    auto *seats = control<QComboBox>(dialog.get(), "seatComboBox");
    QCOMPARE(seats->count(), items);
    QCOMPARE(seats->currentText(), selected);
    const QStringList all = comboItems(seats);
    // Compared with the property and not just verified, so property 3 proves that the variants are
    // absent.
    QCOMPARE(all.contains(QStringLiteral("1V1(HD)")), schoolProperty != 3);
    QCOMPARE(all.contains(QStringLiteral("1V1(Dual camera)")), schoolProperty != 3);
    // The row names the seats first and then the attendees, with the user counted in: a
    // maxMeetingNum of 8 reads 9.
    QCOMPARE(control<QLabel>(dialog.get(), "roomInfoLabel")->text(),
             roomInfo + qtTrId("ID_MeetingDetail_ChannelVideos") + ", " + QString::number(maxMeetingNum + 1)
                 + qtTrId("ID_MeetingDetail_AttendMeetings"));
    NuvTest::saveScreenshot(dialog.get(), QStringLiteral("meeting-create-%1").arg(QTest::currentDataTag()));
}

// A new meeting cannot be filled in without its company's setting, so a refusal shows one message
// and closes the dialog. It is opened by hand because openCreate() waits for a size row that never
// comes.
void TestMeetingCreateData::schoolSettingFailureCloses()
{
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, WebReply::error(5, "no"));
    MeetingCreateDialog dialog;
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.initData();
    dialog.show();
    QVERIFY(rejected.wait(5000));
    QCOMPARE(m_responder->count(), 1);
    // The 5 is the error code of the route above, so the text proves that the service's own code
    // reached the message.
    QCOMPARE(m_responder->last().m_text, WebProxyError::convertGetSchoolSettingError(0, 5));
}

void TestMeetingCreateData::settingOfAnotherSchoolIsDropped()
{
    // The first company's answer comes late; the user has chosen the other one by then.
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(5)).delayed(400));
    MeetingCreateDialog dialog;
    dialog.initData();
    dialog.show();
    // The first request must have arrived before the route changes, otherwise it would get the new
    // answer and there would be no late one.
    QVERIFY(waitForPosts(kSettingAction, 1));
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(0)));
    // Index 1 is the other company.
    control<QComboBox>(&dialog, "companyComboBox")->setCurrentIndex(1);
    QVERIFY(waitForPosts(kSettingAction, 2));
    QCOMPARE(posts(kSettingAction).at(1).fields.value("SID"), QString::number(kOtherCompany));
    auto *seats = control<QComboBox>(&dialog, "seatComboBox");
    // 15 plain seats and 5 variants belong to the second answer. The first one would give 8 items.
    QTRY_COMPARE_WITH_TIMEOUT(seats->count(), 20, 5000);
    // The late answer of 5 seats arrives and changes nothing.
    QTest::qWait(600);
    QCOMPARE(seats->count(), 20);
}

// When the setting of a newly chosen company is refused, the form goes back to the old company.
// Unlike a failure at the opening, this does not close the dialog, as there is still a valid
// setting to work with.
void TestMeetingCreateData::refusedCompanyChangeKeepsTheForm()
{
    const auto dialog = openCreate(setting(6));
    QVERIFY(dialog);
    auto *company = control<QComboBox>(dialog.get(), "companyComboBox");
    auto *name = control<QLineEdit>(dialog.get(), "nameLineEdit");
    auto *seats = control<QComboBox>(dialog.get(), "seatComboBox");
    name->setText(QStringLiteral("Budget review"));
    // An hour other than the 00 that the form starts with, so that a form filled anew would show.
    control<QComboBox>(dialog.get(), "hourComboBox")->setCurrentText("01");
    // Taken before the change, to compare the whole list and not just its length.
    const QStringList seatItems = comboItems(seats);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, WebReply::error(5, "no"));
    company->setCurrentIndex(1);
    QVERIFY(waitForPosts(kSettingAction, 2));
    QCOMPARE(posts(kSettingAction).at(1).fields.value("SID"), QString::number(kOtherCompany));
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->count(), 1, 5000);
    QCOMPARE(m_responder->last().m_text, WebProxyError::convertGetSchoolSettingError(0, 5));
    // The form stays on the company whose setting it shows, with what was typed.
    QTRY_VERIFY(form(dialog.get())->isEnabled());
    // Checked after the form is enabled again, when the refusal has been dealt with completely.
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(company->currentText(), QStringLiteral("North Company"));
    QCOMPARE(name->text(), QStringLiteral("Budget review"));
    QCOMPARE(control<QComboBox>(dialog.get(), "hourComboBox")->currentText(), QStringLiteral("01"));
    QCOMPARE(comboItems(seats), seatItems);
    // The company box could be right while the presenter still holds the refused company. The SID
    // of a real create shows which one is used.
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction, createdMeeting());
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kCreateAction, 1));
    QCOMPARE(posts(kCreateAction).first().fields.value("SID"), QString::number(kCompany));
    QCOMPARE(classJsonOf(posts(kCreateAction).first()).value("className").toString(), QStringLiteral("Budget review"));
}

void TestMeetingCreateData::hdPriceFromItemData()
{
    // A full-HD meeting of another company than the default: its setting arrives after the item
    // has been chosen from the lesson. The price is looked up by the item's untranslated mark.
    addMeeting(7200, NuvEngine::LessonStateNotStarted, 7, 2);
    CourseEngine::instance()->snapshotLesson(kLesson);
    // With another default the form cannot use the default company's setting. It has to ask for
    // the one of the meeting.
    OrgChartManager::instance()->setDefaultSchoolId(kOtherCompany);
    // The delay lets the lesson choose its seat item first, so the price has to be worked out
    // again when the setting arrives.
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(6)).delayed(200));
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    QVERIFY(waitForPosts(kSettingAction, 1));
    auto *price = control<QLabel>(dialog.get(), "seatPriceLabel");
    // The 850 hundredths of the setting become 8.5. The 'g' format with precision -1 writes the
    // shortest text, without trailing zeros.
    QTRY_COMPARE_WITH_TIMEOUT(price->text(), qtTrId("ID_Meeting_PriceOfSeatNumber").arg(8.5, 0, 'g', -1), 5000);
    QCOMPARE(control<QComboBox>(dialog.get(), "seatComboBox")->currentText(), QStringLiteral("1V6(Full HD)"));
}

// ---- Time rules ----------------------------------------------------------------------------

void TestMeetingCreateData::minuteItemsFollowTheHour()
{
    const auto dialog = openCreate();
    QVERIFY(dialog);
    auto *hours = control<QComboBox>(dialog.get(), "hourComboBox");
    auto *minutes = control<QComboBox>(dialog.get(), "minuteComboBox");
    hours->setCurrentText("01");
    // A full hour offers the minutes 00 to 55 in steps of five, which makes twelve items.
    QCOMPARE(minutes->count(), 12);
    for (const char *minute : {"00", "05", "10"}) {
        // The hour goes back to 01 in each round, because 00, 05 and 10 are not offered while the
        // hour is 00.
        hours->setCurrentText("01");
        minutes->setCurrentText(minute);
        hours->setCurrentText("00");
        QCOMPARE(comboItems(minutes).first(), QStringLiteral("15"));
        // Below one hour the items 00, 05 and 10 would make a meeting too short, so 15 to 55
        // remain: 12 - 3 = 9. A chosen minute that is dropped moves to 15, the nearest one
        // allowed.
        QCOMPARE(minutes->count(), 9);
        QCOMPARE(minutes->currentText(), QStringLiteral("15"));
    }
    // 30 exists in both lists, so it must survive the refill in both directions.
    hours->setCurrentText("01");
    minutes->setCurrentText("30");
    hours->setCurrentText("00");
    QCOMPARE(minutes->currentText(), QStringLiteral("30"));
    hours->setCurrentText("01");
    QCOMPARE(minutes->count(), 12);
    QCOMPARE(minutes->currentText(), QStringLiteral("30"));
}

void TestMeetingCreateData::endTimeOnTheNextDay()
{
    const auto dialog = openCreate();
    QVERIFY(dialog);
    control<QDateEdit>(dialog.get(), "dateEdit")->setDate(QDate::currentDate().addDays(1));
    auto *selector = control<LessonStartTimeSelector>(dialog.get(), "startTimeSelector");
    selector->setCurrentText("23:30");
    // The hour comes first: the minute 00 is not offered while the hour is 00. The start at 23:30
    // and one hour give 00:30, a day after the chosen date.
    control<QComboBox>(dialog.get(), "hourComboBox")->setCurrentText("01");
    control<QComboBox>(dialog.get(), "minuteComboBox")->setCurrentText("00");
    QCOMPARE(control<QLabel>(dialog.get(), "endTimeLabel")->text(),
             QStringLiteral("%1 %2 00:30").arg(qtTrId("ID_Finish2"), qtTrId("ID_Meeting_NextDay")));
}

void TestMeetingCreateData::startRule_data()
{
    QTest::addColumn<qint64>("clock");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("tips");
    QTest::addColumn<QString>("lastTip");

    // The form opens at 10:00:30 with the start 10:05; the clock moves on while it is open.
    const qint64 start = QDateTime(QDate::currentDate(), QTime(10, 5)).toSecsSinceEpoch();
    const QString startTip = qtTrId("ID_Meeting_StartTimeMustXMinutesLater").arg(2);
    const QString lengthTip = qtTrId("ID_Meeting_LessonDurationMustXMinutesLater").arg(15);
    // The start must lie more than 60 seconds ahead. With the clock at 10:04:00 the start at 10:05
    // is refused, and one second earlier it passes, although the tip speaks of two minutes.
    QTest::newRow("60 s ahead fails") << start - 60 << 40 << 1 << startTip;
    QTest::newRow("61 s ahead passes") << start - 61 << 40 << 0 << QString();
    // The date's tip comes first when both show.
    QTest::newRow("a date before today fails") << start + 24 * 3600 << 40 << 2 << startTip;
    QTest::newRow("15 minutes pass") << start - 61 << 15 << 0 << QString();
    // The clock is one that passes, so the single tip can come only from the length.
    QTest::newRow("14 minutes fail") << start - 61 << 14 << 1 << lengthTip;
}

void TestMeetingCreateData::startRule()
{
    QFETCH(qint64, clock);
    QFETCH(int, minutes);
    QFETCH(int, tips);
    QFETCH(QString, lastTip);
    const auto dialog = openCreate();
    QVERIFY(dialog);
    auto *minuteBox = control<QComboBox>(dialog.get(), "minuteComboBox");
    // The boxes offer no meeting shorter than 15 minutes: the shorter one gets its minute item.
    if (minuteBox->findText(formatTwoDigits(minutes)) < 0)
        minuteBox->addItem(formatTwoDigits(minutes));
    minuteBox->setCurrentText(formatTwoDigits(minutes));
    // With the hour at 00 the minute box alone is the length of the meeting.
    QCOMPARE(control<QComboBox>(dialog.get(), "hourComboBox")->currentText(), QStringLiteral("00"));
    // The clock moves after the form has opened, so the form still offers 10:05 and the check at
    // the save has to find out that this is too late.
    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime::fromSecsSinceEpoch(clock));
    clickSave(dialog.get());
    // The tips are shown inside the click, so there is nothing to wait for.
    QCOMPARE(QCustomToolTip::callCount(), tips);
    if (tips == 0) {
        QVERIFY(waitForPosts(kCreateAction, 1));
        const QJsonObject json = classJsonOf(posts(kCreateAction).first());
        // The times may be JSON numbers or texts, and toVariant().toLongLong() reads both.
        QCOMPARE(json.value("endTime").toVariant().toLongLong() - json.value("startTime").toVariant().toLongLong(),
                 qint64(minutes) * 60);
        return;
    }
    QCOMPARE(QCustomToolTip::lastCall().text, lastTip);
    // A post that was sent by mistake needs time to arrive. Without the pause the count of 0 would
    // hold too early.
    QTest::qWait(200);
    QCOMPARE(posts(kCreateAction).size(), 0);
}

void TestMeetingCreateData::selectorFollowsTheEngineClock()
{
    const auto dialog = openCreate();
    QVERIFY(dialog);
    // 10:00:30 and a lead of two minutes: the first step is 10:05.
    QCOMPARE(control<LessonStartTimeSelector>(dialog.get(), "startTimeSelector")->itemText(0), QStringLiteral("10:05"));
}

// ---- Recording -----------------------------------------------------------------------------

void TestMeetingCreateData::recordingRules_data()
{
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("editable");

    // The recording options are locked in the last twenty minutes before the start: 1199 seconds
    // are inside that span and 1200 are not.
    QTest::newRow("1199 s before the start") << qint64(1199) << false;
    QTest::newRow("1200 s before the start") << qint64(1200) << true;
    // Once the start has passed the options are open again, even though the lesson's state still
    // says not started.
    QTest::newRow("already started") << qint64(-60) << true;
}

void TestMeetingCreateData::recordingRules()
{
    QFETCH(qint64, startsIn);
    QFETCH(bool, editable);
    NuvEngine::LessonVod vod;
    vod.record = true;
    // Recorded, since the live box is disabled anyway when recording is off and the lock could not
    // be told apart.
    addMeeting(startsIn, NuvEngine::LessonStateNotStarted, 7, 0, vod);
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    QTRY_VERIFY(control<QCheckBox>(dialog.get(), "recordCheckBox")->isChecked());
    QCOMPARE(control<QCheckBox>(dialog.get(), "recordCheckBox")->isEnabled(), editable);
    QCOMPARE(control<QCheckBox>(dialog.get(), "webLiveCheckBox")->isEnabled(), editable);
}

void TestMeetingCreateData::uncheckingRecordingClearsLiveAndPlayback()
{
    const auto dialog = openCreate();
    QVERIFY(dialog);
    auto *record = control<QCheckBox>(dialog.get(), "recordCheckBox");
    auto *live = control<QCheckBox>(dialog.get(), "webLiveCheckBox");
    auto *playback = control<QCheckBox>(dialog.get(), "playbackCheckBox");
    // A click and not setChecked(), which does not emit clicked(). The point lies near the left
    // edge because a check box reacts only on its box and label, and the middle of a wide one may
    // be empty.
    QTest::mouseClick(record, Qt::LeftButton, Qt::NoModifier, QPoint(5, record->height() / 2));
    QVERIFY(record->isChecked());
    QVERIFY(live->isEnabled() && playback->isEnabled());
    live->setChecked(true);
    playback->setChecked(true);
    QTest::mouseClick(record, Qt::LeftButton, Qt::NoModifier, QPoint(5, record->height() / 2));
    // The dependent options must be cleared as well as disabled, or a save would still send them.
    QVERIFY(!live->isChecked() && !playback->isChecked());
    QVERIFY(!live->isEnabled() && !playback->isEnabled());
}

void TestMeetingCreateData::playbackEditTable_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("playbackEnabled");

    // With status 3 playback is the one option left, and there is something to play back only if
    // the meeting was recorded.
    QTest::newRow("recorded: playback may change") << true << true;
    QTest::newRow("not recorded: nothing may change") << false << false;
}

void TestMeetingCreateData::playbackEditTable()
{
    QFETCH(bool, recorded);
    QFETCH(bool, playbackEnabled);
    NuvEngine::LessonVod vod;
    vod.record = recorded;
    // Started two hours ago with a length of one, so the times agree with the ended state.
    addMeeting(-7200, NuvEngine::LessonStateEnded, 7, 0, vod);
    const auto dialog = openEdit(3);
    QVERIFY(dialog);
    QTRY_COMPARE(control<QCheckBox>(dialog.get(), "recordCheckBox")->isChecked(), recorded);
    // Looked up as plain widgets, since they are of different types. The name is the failure
    // message, which tells the control that is still enabled.
    for (const char *name : {"nameLineEdit", "contentTextEdit", "dateEdit", "companyComboBox", "startTimeSelector",
                             "hourComboBox", "minuteComboBox", "autoOnStageCheckBox", "inviteCheckBox",
                             "recordCheckBox", "webLiveCheckBox"})
        QVERIFY2(!control<QWidget>(dialog.get(), name)->isEnabled(), name);
    QCOMPARE(control<QCheckBox>(dialog.get(), "playbackCheckBox")->isEnabled(), playbackEnabled);
    // Enabled without a change, unlike in the full edit, where Save waits for one.
    QVERIFY(control<QPushButton>(dialog.get(), "saveButton")->isEnabled());
    NuvTest::saveScreenshot(dialog.get(), QStringLiteral("meeting-playback-edit-%1").arg(QTest::currentDataTag()));
}

void TestMeetingCreateData::vodChangeReloadsTheBoxes()
{
    addMeeting(7200);
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    QVERIFY(!control<QCheckBox>(dialog.get(), "recordCheckBox")->isChecked());
    NuvEngine::LessonVod vod;
    vod.record = true;
    vod.playback = true;
    // Changed in the engine while the dialog is open, as an update from elsewhere would be. The
    // boxes have to follow although the user has not touched them.
    CourseEngine::instance()->setLessonVod(kLesson, vod, CourseEngine::EnSourceHeld);
    QTRY_VERIFY(control<QCheckBox>(dialog.get(), "recordCheckBox")->isChecked());
    QVERIFY(control<QCheckBox>(dialog.get(), "playbackCheckBox")->isChecked());
    QVERIFY(!control<QCheckBox>(dialog.get(), "webLiveCheckBox")->isChecked());
}

void TestMeetingCreateData::removedLessonClosesTheDialog_data()
{
    QTest::addColumn<quint64>("lessonId");
    QTest::addColumn<bool>("closes");
    QTest::newRow("this meeting") << kLesson << true;
    // The company and the course in the signal stay the same, so the lesson id alone decides.
    QTest::newRow("another lesson") << kLesson + 2 << false;
}

void TestMeetingCreateData::removedLessonClosesTheDialog()
{
    QFETCH(quint64, lessonId);
    QFETCH(bool, closes);
    addMeeting(7200);
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    // The signal is emitted directly and the count is read right after it, so the dialog has to
    // close within the signal.
    emit CourseEngine::instance()->signalRemoveLesson(kCompany, kCourse, lessonId);
    QCOMPARE(rejected.count(), closes ? 1 : 0);
}

// ---- Participants --------------------------------------------------------------------------

void TestMeetingCreateData::confereeLimit_data()
{
    QTest::addColumn<int>("maxMeetingNum");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("listed");

    // The limit of 10 in the name includes the user, so nine of the twelve picked are listed.
    QTest::newRow("limit 10, 12 picked") << 9 << 12 << 9;
    QTest::newRow("no conferee allowed") << 0 << 1 << 0;
}

void TestMeetingCreateData::confereeLimit()
{
    QFETCH(int, maxMeetingNum);
    QFETCH(int, picked);
    QFETCH(int, listed);
    const auto dialog = openCreate(setting(0, maxMeetingNum));
    QVERIFY(dialog);
    PickerAnswer picker;
    for (int i = 0; i < picked; ++i)
        picker.pick << 5000000000ULL + quint64(i);
    answerPicker(&picker);
    auto *conferees = control<MeetingIconListWidget>(dialog.get(), "confereeListWidget");
    pressCell(conferees->meetingItems().first(), false);
    QCOMPARE(picker.opened, 1);
    // One more than the conferees, for the cell that opens the picker.
    QCOMPARE(cellUids(conferees).size(), 1 + listed);
    // The last box is the message about the limit, which names the conferees without the user. It
    // comes after the picker has closed.
    QCOMPARE(m_responder->last().m_text, qtTrId("ID_MeetingDetail_ConfereeLimit").arg(maxMeetingNum));
    // What is listed is what is kept: the save adds exactly these.
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction, createdMeeting());
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QVERIFY(rejected.wait(5000));
    const QList<WebRequestRecord> adds = posts(kAddAction);
    // With nobody listed no add is sent at all, not even one with an empty list.
    QCOMPARE(adds.size(), listed > 0 ? 1 : 0);
    if (listed > 0)
        QCOMPARE(QJsonDocument::fromJson(adds.first().fields.value("studentJson").toUtf8()).array().size(), listed);
}

void TestMeetingCreateData::editPickerProtectsParticipants()
{
    addMeeting(7200);
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    PickerAnswer picker;
    picker.pick << kU4;
    answerPicker(&picker);
    auto *conferees = control<MeetingIconListWidget>(dialog.get(), "confereeListWidget");
    pressCell(conferees->meetingItems().first(), false);
    QCOMPARE(picker.opened, 1);
    // Sorted because the order of the picker's rows is not what is tested.
    std::sort(picker.locked.begin(), picker.locked.end());
    // kCoChair has no cell in the list and is locked all the same, as it already takes part in the
    // meeting.
    QCOMPARE(picker.locked, (QList<quint64>{kU2, kU3, kCoChair}));
    QVERIFY(!picker.offered.contains(kMe));
    // New picks are placed right after the first cell, before the loaded conferees.
    QCOMPARE(cellUids(conferees), (QList<quint64>{0, kU4, kU2, kU3}));
    // Deleting U2 takes it out of the list.
    pressCell(cellOf(conferees, kU2), true);
    QCOMPARE(cellUids(conferees), (QList<quint64>{0, kU4, kU3}));
    NuvTest::saveScreenshot(dialog.get(), QStringLiteral("meeting-edit-picked"));
}

void TestMeetingCreateData::keptConfereesCountAgainstTheLimit()
{
    // Two conferees kept and a limit of three: only one pick fits.
    addMeeting(7200);
    // The limit must come from the meeting's own company, which here is not the default one.
    OrgChartManager::instance()->setDefaultSchoolId(kOtherCompany);
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(6, 3)));
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    // Three conferees and the user make four. Until this shows, a picker could be opened with no
    // limit known.
    QTRY_VERIFY(control<QLabel>(dialog.get(), "roomInfoLabel")->text().contains(", 4"));
    PickerAnswer picker;
    picker.pick << kU4 << 5000000000ULL << 5000000001ULL;
    answerPicker(&picker);
    auto *conferees = control<MeetingIconListWidget>(dialog.get(), "confereeListWidget");
    pressCell(conferees->meetingItems().first(), false);
    // Of the limit of three, two places are taken by kU2 and kU3. The first pick gets the last
    // place, and the other two are dropped with a message.
    QCOMPARE(cellUids(conferees), (QList<quint64>{0, kU4, kU2, kU3}));
    QCOMPARE(m_responder->last().m_text, qtTrId("ID_MeetingDetail_ConfereeLimit").arg(3));
    control<QLineEdit>(dialog.get(), "nameLineEdit")->setText("Board review 2");
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kAddAction, 1));
    const QJsonArray added =
        QJsonDocument::fromJson(posts(kAddAction).first().fields.value("studentJson").toUtf8()).array();
    // Just the new conferee is sent. The two loaded ones are in the meeting already.
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().toObject().value("uid").toString(), QString::number(kU4));
}

void TestMeetingCreateData::editHoldsItsCompanysLimit()
{
    // A meeting of twelve in the preselected company, which takes twenty.
    addMeeting(7200);
    QList<NuvEngine::LessonListener> listeners{{kMe, LessonRoleTeacher}};
    for (int i = 0; i < 12; ++i)
        listeners.append({5000000000ULL + quint64(i), LessonRoleStudent});
    // Replaces the two conferees of addMeeting() by twelve guests, before the dialog takes its
    // snapshot.
    CourseEngine::instance()->setLessonListeners(kLesson, listeners, CourseEngine::EnSourceHeld);
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(6, 20)));
    // Not waited for here, as openEdit() would look for three cells and this meeting has thirteen.
    const auto dialog = openEdit(1, false);
    QVERIFY(dialog);
    auto *conferees = control<MeetingIconListWidget>(dialog.get(), "confereeListWidget");
    QTRY_COMPARE_WITH_TIMEOUT(cellUids(conferees).size(), 13, 5000);
    QVERIFY(waitForPosts(kSettingAction, 1));
    QCOMPARE(posts(kSettingAction).first().fields.value("SID"), QString::number(kCompany));
    // The size row shows the company's seats and attendees.
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(dialog.get(), "roomInfoLabel")->text(),
                              "6" + qtTrId("ID_MeetingDetail_ChannelVideos") + ", 21"
                                  + qtTrId("ID_MeetingDetail_AttendMeetings"),
                              5000);
    QTRY_VERIFY(form(dialog.get())->isEnabled());
    // One removal leaves eleven, and two picks fit beside them.
    pressCell(cellOf(conferees, 5000000000ULL), true);
    // The first cell and eleven conferees.
    QCOMPARE(cellUids(conferees).size(), 12);
    PickerAnswer picker;
    picker.pick << kU2 << kU4;
    answerPicker(&picker);
    pressCell(conferees->meetingItems().first(), false);
    QCOMPARE(picker.opened, 1);
    // 1 + 11 + 2 = 14. A limit that stayed at the default of nine would have refused both picks.
    QCOMPARE(cellUids(conferees).size(), 14);
    QCOMPARE(cellUids(conferees).mid(1, 2), (QList<quint64>{kU2, kU4}));
    // The picker is the one dialog counted, so there was no message about the limit.
    QCOMPARE(m_responder->count(), 1);
}

void TestMeetingCreateData::renameAfterLimitedRebuild()
{
    addMeeting(7200);
    OrgChartManager::instance()->setDefaultSchoolId(kOtherCompany);
    m_service.setRoute(WebRoutes::webApiPath(), kSettingAction, answer(setting(6, 1)));
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    // One conferee and the user: the limit of one is known, though two conferees have been loaded.
    QTRY_VERIFY(control<QLabel>(dialog.get(), "roomInfoLabel")->text().contains(", 2"));
    // A delete rebuilds the list, which stops at the limit: U3's cell is gone, its entry stays.
    auto *conferees = control<MeetingIconListWidget>(dialog.get(), "confereeListWidget");
    PickerAnswer picker;
    // Nothing is picked. OK alone makes the form build its list again, now under the limit.
    answerPicker(&picker);
    pressCell(conferees->meetingItems().first(), false);
    // The first cell and kU2.
    QCOMPARE(cellUids(conferees).size(), 2);
    // The cells of the emptied list are gone once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NuvEngine::ContactsEngine::instance()->addUser(NuvTest::EngineFixture::user(kU3, "Renamed"));
    // The signal names both users, one with a cell and one without. The update must pass over the
    // missing cell and must not create it again.
    emit NuvEngine::ContactsEngine::instance()->updateUserInfo({kU2, kU3});
    QCOMPARE(cellUids(conferees).size(), 2);
}

void TestMeetingCreateData::fullListOfLoadedConferees()
{
    // A meeting of 249 conferees: each is listed with its cell, the list stops growing at its
    // highest and the dialog still fits its rows.
    addMeeting(7200);
    QList<NuvEngine::LessonListener> listeners{{kMe, LessonRoleTeacher}};
    for (int i = 0; i < 249; ++i) {
        const quint64 uid = 6000000000ULL + quint64(i);
        NuvEngine::ContactsEngine::instance()->addUser(NuvTest::EngineFixture::user(uid, QStringLiteral("Member %1").arg(i)));
        listeners.append({uid, LessonRoleStudent});
    }
    CourseEngine::instance()->setLessonListeners(kLesson, listeners, CourseEngine::EnSourceHeld);
    MeetingCreateDialog dialog;
    dialog.setTitle(qtTrId("ID_MeetingDetail_EditMeeting"));
    dialog.initData(CourseEngine::instance()->snapshotLesson(kLesson), 1);
    dialog.show();
    auto *conferees = control<MeetingIconListWidget>(&dialog, "confereeListWidget");
    // 249 conferees and the cell for the picker.
    QTRY_COMPARE_WITH_TIMEOUT(conferees->meetingItemCount(), 250, 5000);
    QCOMPARE(conferees->height(), MeetingIconListWidget::kMaxHeight);
    NuvTest::saveScreenshot(&dialog, QStringLiteral("meeting-edit-250-conferees"));
}

void TestMeetingCreateData::pickerOutlivingTheFormIsHarmless()
{
    auto dialog = openCreate();
    QVERIFY(dialog);
    // Kept because the responder resets the unique pointer. It is used below only while the dialog
    // still exists.
    MeetingCreateDialog *raw = dialog.get();
    // The dialog is captured by reference, so that the answer can destroy it in the middle of the
    // form's own call.
    m_responder->setAnswerFunc([&dialog](QDialog *picker) {
        if (!picker->findChild<QListWidget *>(QStringLiteral("contactsList")))
            return int(NuvMessageBox::Ok);
        // The meeting goes away while its picker is open (a removal, a kick-out).
        dialog.reset();
        // Accepted, the harder case: the form's code goes on after the picker with a result to
        // apply and has to notice that it no longer exists.
        return int(QDialog::Accepted);
    });
    auto *conferees = raw->createWidget()->findChild<MeetingIconListWidget *>(QStringLiteral("confereeListWidget"));
    // The list's own signal: the cell that sent it goes with the form.
    emit conferees->meetingItemPressed(conferees->meetingItems().first());
    // Reaching this line shows that the return from the picker touched nothing of the deleted
    // form.
    QVERIFY(!dialog);
}

// ---- Create --------------------------------------------------------------------------------

void TestMeetingCreateData::createAtTheWire_data()
{
    QTest::addColumn<int>("maxSeatNum");
    QTest::addColumn<bool>("invite");
    QTest::addColumn<bool>("onStage");
    QTest::addColumn<int>("seats");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("name");

    const QString longName =
        QStringLiteral("Quarterly planning of the north and south offices, with the guests from abroad");
    // The seats sent are the company's maximum, or 15 when it has none. They do not come from the
    // item that the test selects.
    QTest::newRow("no maximum sends 15") << 0 << true << true << 15 << "  Weekly   sync " << "Weekly sync";
    QTest::newRow("8 seats, no invitations") << 8 << false << false << 8 << "  Weekly   sync " << "Weekly sync";
    // "Quarterly planning of the north and south offices," is 50 characters.
    QTest::newRow("a long name pasted keeps 50") << 0 << true << true << 15 << longName << longName.left(50);
}

void TestMeetingCreateData::createAtTheWire()
{
    QFETCH(int, maxSeatNum);
    QFETCH(bool, invite);
    QFETCH(bool, onStage);
    QFETCH(int, seats);
    QFETCH(QString, pasted);
    QFETCH(QString, name);
    const auto dialog = openCreate(setting(maxSeatNum));
    QVERIFY(dialog);
    // The name comes from the clipboard, over the default one.
    auto *nameEdit = control<QLineEdit>(dialog.get(), "nameLineEdit");
    QApplication::clipboard()->setText(pasted);
    nameEdit->setFocus();
    // Select all and paste as a user would do it, so the length limit of the line edit takes part.
    // setText() with the expected name would not test the shortening.
    QTest::keyClick(nameEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(nameEdit, Qt::Key_V, Qt::ControlModifier);
    // The spaces are still there. They are removed when the name is sent, not while it is typed.
    QCOMPARE(nameEdit->text(), pasted.left(50));
    // An HD item is chosen on purpose: the create is still expected to send the resolution 0 and
    // the company's seats.
    selectItem(control<QComboBox>(dialog.get(), "seatComboBox"), "1V1(HD)");
    control<QComboBox>(dialog.get(), "hourComboBox")->setCurrentText("01");
    control<QComboBox>(dialog.get(), "minuteComboBox")->setCurrentText("30");
    control<QCheckBox>(dialog.get(), "inviteCheckBox")->setChecked(invite);
    control<QCheckBox>(dialog.get(), "autoOnStageCheckBox")->setChecked(onStage);
    // Recording comes first, as playback depends on it.
    control<QCheckBox>(dialog.get(), "recordCheckBox")->setChecked(true);
    control<QCheckBox>(dialog.get(), "playbackCheckBox")->setChecked(true);
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kCreateAction, 1));
    const WebRequestRecord post = posts(kCreateAction).first();
    QCOMPARE(post.fields.value("SID"), QString::number(kCompany));
    // There is no course yet, and 0 tells the service to make one.
    QCOMPARE(post.fields.value("clientCourseId"), QStringLiteral("0"));
    QVERIFY(post.files.isEmpty());
    const QJsonObject json = classJsonOf(post);
    const qint64 start = QDateTime(QDate::currentDate(), QTime(10, 5)).toSecsSinceEpoch();
    QCOMPARE(json.value("className").toString(), name);
    QCOMPARE(json.value("startTime").toVariant().toLongLong(), start);
    // 01:30 is 5400 seconds.
    QCOMPARE(json.value("endTime").toVariant().toLongLong(), start + 5400);
    QCOMPARE(json.value("teacherAccount").toString(), QStringLiteral("13800000001"));
    QCOMPARE(json.value("seatCount").toInt(), seats);
    QCOMPARE(json.value("resolution").toInt(), 0);
    QCOMPARE(json.value("secondaryResolution").toInt(), 3);
    QCOMPARE(json.value("recordWindowEnabled").toBool(), true);
    QCOMPARE(json.value("playbackEnabled").toBool(), true);
    QCOMPARE(json.value("liveEnabled").toBool(), false);
    QCOMPARE(json.value("autoOnstage").toBool(), onStage);
    // True in both rows, so the service applies the option when it is off as well.
    QCOMPARE(json.value("autoOnstageChanged").toBool(), true);
    QCOMPARE(json.value("allowInvite").toBool(), invite);
}

void TestMeetingCreateData::createdLessonIsAnnounced_data()
{
    QTest::addColumn<bool>("invite");
    QTest::newRow("invitations allowed") << true;
    QTest::newRow("no invitations") << false;
}

void TestMeetingCreateData::createdLessonIsAnnounced()
{
    QFETCH(bool, invite);
    // The name, the length and the start come from the answer and differ from what the form holds,
    // so the announced lesson shows which side each value was taken from.
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction,
                       createdMeeting(1234, {{"className", "Weekly sync"},
                                             {"lessonLength", "2400"},
                                             {"startTime", QString::number(m_now + 600)}}));
    const auto dialog = openCreate();
    QVERIFY(dialog);
    control<QCheckBox>(dialog.get(), "inviteCheckBox")->setChecked(invite);
    // The spies are set up before the click, or a quick answer could be missed.
    QSignalSpy announced(CourseEngine::instance(), &CourseEngine::signalCreatePublicLessonOk);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QVERIFY(announced.wait(5000));
    const QList<QVariant> args = announced.first();
    QCOMPARE(args.at(0).value<quint64>(), kCompany);
    QCOMPARE(args.at(1).value<quint64>(), kCourse);
    const auto lesson = args.at(2).value<NuvEngine::LessonInfo>();
    QCOMPARE(lesson.lessonId, quint64(1234));
    QCOMPARE(lesson.name, QStringLiteral("Weekly sync"));
    QCOMPARE(lesson.teacherUid, kMe);
    QCOMPARE(lesson.length, qint64(2400));
    // The answer says nothing about invitations, so this attribute can come only from the form's
    // check box.
    QCOMPARE(lesson.attribute, invite ? NuvEngine::LessonInfo::AttributeMayInvite : quint64(0));
    QCOMPARE(args.at(3).toBool(), true);
    QCOMPARE(args.at(4).toBool(), true);
    // Nobody to add: the dialog closes with the create's answer.
    QTRY_COMPARE(rejected.count(), 1);
    QCOMPARE(posts(kAddAction).size(), 0);
}

void TestMeetingCreateData::createWithConfereesClosesAfterTheAdd_data()
{
    QTest::addColumn<bool>("addFails");
    QTest::newRow("added") << false;
    QTest::newRow("add refused") << true;
}

void TestMeetingCreateData::createWithConfereesClosesAfterTheAdd()
{
    QFETCH(bool, addFails);
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction,
                       createdMeeting());
    const WebReply added = addFails ? WebReply::error(7, "full") : WebReply::ok();
    // The delay leaves a moment between the add's arrival and its answer, in which the dialog must
    // still be open.
    m_service.setRoute(WebRoutes::webApiPath(), kAddAction, added.delayed(300));
    const auto dialog = openCreate();
    QVERIFY(dialog);
    PickerAnswer picker;
    picker.pick << kU2 << kU3;
    answerPicker(&picker);
    pressCell(control<MeetingIconListWidget>(dialog.get(), "confereeListWidget")->meetingItems().first(), false);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    // The picker has been counted by now. After this a count of one can mean only the message
    // about the failed add.
    m_responder->clear();
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kAddAction, 1));
    QCOMPARE(rejected.count(), 0);
    const WebRequestRecord add = posts(kAddAction).first();
    QCOMPARE(add.fields.value("SID"), QString::number(kCompany));
    // The ids come from the create's answer, so the add cannot be sent before that has arrived.
    QCOMPARE(add.fields.value("courseId"), QString::number(kCourse));
    QCOMPARE(add.fields.value("classId"), QString::number(kLesson));
    const QJsonArray members = QJsonDocument::fromJson(add.fields.value("studentJson").toUtf8()).array();
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.at(0).toObject().value("uid").toString(), QString::number(kU2));
    QCOMPARE(members.at(0).toObject().value("nickname").toString(), QStringLiteral("Friend 2"));
    QCOMPARE(members.at(0).toObject().value("account").toString(), QStringLiteral("13900000001"));
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, 5000);
    // A refused add shows its message and the dialog still closes: the meeting exists by then, and
    // a second save would create another one.
    QCOMPARE(m_responder->count(), addFails ? 1 : 0);
}

void TestMeetingCreateData::failedCreateKeepsTheDialog()
{
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction, WebReply::error(9, "refused"));
    const auto dialog = openCreate();
    QVERIFY(dialog);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->count(), 1, 5000);
    QCOMPARE(m_responder->last().m_text, WebProxyError::convertCreateMeetingError(0, 9));
    QCOMPARE(rejected.count(), 0);
    // Save is usable again after the refusal, and the second click really sends a new post.
    QVERIFY(control<QPushButton>(dialog.get(), "saveButton")->isEnabled());
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kCreateAction, 2));
}

void TestMeetingCreateData::secondSaveSendsNothing()
{
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction, WebReply::error(9, "refused").delayed(500));
    const auto dialog = openCreate();
    QVERIFY(dialog);
    auto *save = control<QPushButton>(dialog.get(), "saveButton");
    clickSave(dialog.get());
    // The signal is emitted by hand because the first save may have disabled the button. The
    // presenter itself has to refuse the second save while the first one waits for its delayed
    // answer.
    emit save->clicked();
    QVERIFY(waitForPosts(kCreateAction, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->count(), 1, 5000);
    // Counted after the answer has been shown, so a second post would have arrived by now.
    QCOMPARE(posts(kCreateAction).size(), 1);
}

void TestMeetingCreateData::logsCarryNoMembers()
{
    // The info lines have to be switched on, since they are where a member's data could appear.
    QLoggingCategory::setFilterRules(QStringLiteral("nuv.*.info=true"));
    NuvTest::LogCapture log;
    m_service.setRoute(WebRoutes::webApiPath(), kCreateAction,
                       createdMeeting());
    // The add is refused so that the lines of the failure are captured as well.
    m_service.setRoute(WebRoutes::webApiPath(), kAddAction, WebReply::error(7, "full"));
    const auto dialog = openCreate();
    QVERIFY(dialog);
    PickerAnswer picker;
    picker.pick << kU2;
    answerPicker(&picker);
    pressCell(control<MeetingIconListWidget>(dialog.get(), "confereeListWidget")->meetingItems().first(), false);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QVERIFY(rejected.wait(5000));
    QLoggingCategory::setFilterRules(QString());
    // An empty log would pass the two checks below without proving anything.
    QVERIFY(!log.text().isEmpty());
    QVERIFY2(!log.text().contains(QStringLiteral("13900000001")), qPrintable(log.text()));
    QVERIFY(!log.text().contains(QString::number(kU2)));
}

// ---- Edits ---------------------------------------------------------------------------------

void TestMeetingCreateData::fullEditAtTheWire_data()
{
    QTest::addColumn<QString>("seat");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("seatCount");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("seatChanged");

    QTest::newRow("1V6 to 1V6(HD)") << "1V6(HD)" << "Board review" << 7 << 1 << true;
    // With the seats unchanged both numbers are sent as 0 and seatChanged is false, which tells
    // the service to leave them alone.
    QTest::newRow("name only") << "1V6" << "Board review, new name" << 0 << 0 << false;
}

void TestMeetingCreateData::fullEditAtTheWire()
{
    QFETCH(QString, seat);
    QFETCH(QString, name);
    QFETCH(int, seatCount);
    QFETCH(int, resolution);
    QFETCH(bool, seatChanged);
    NuvEngine::LessonVod vod;
    // The form has no control for this option, so it can be lost only on the way from the loaded
    // lesson to the post.
    vod.recordCamera = true;
    addMeeting(7200, NuvEngine::LessonStateNotStarted, 7, 0, vod);
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    auto *save = control<QPushButton>(dialog.get(), "saveButton");
    // A full edit offers Save only after a change.
    QVERIFY(!save->isEnabled());
    // In the row that changes the name alone this selects the item already shown, so it must not
    // count as a change.
    selectItem(control<QComboBox>(dialog.get(), "seatComboBox"), seat);
    control<QLineEdit>(dialog.get(), "nameLineEdit")->setText(name);
    QVERIFY(save->isEnabled());
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kEditAction, 1));
    const WebRequestRecord post = posts(kEditAction).first();
    QCOMPARE(post.fields.value("SID"), QString::number(kCompany));
    QCOMPARE(post.fields.value("clientCourseId"), QString::number(kCourse));
    QCOMPARE(post.fields.value("clientClassId"), QString::number(kLesson));
    const QJsonObject json = classJsonOf(post);
    QCOMPARE(json.value("className").toString(), name);
    QCOMPARE(json.value("seatCount").toInt(), seatCount);
    QCOMPARE(json.value("seatChanged").toBool(), seatChanged);
    QCOMPARE(json.value("resolution").toInt(), resolution);
    QCOMPARE(json.value("autoOnstageChanged").toBool(), true);
    QCOMPARE(json.value("allowInvite").toBool(), true);
    // The form names no assistants: the service keeps the meeting's chair and conferees, and the
    // camera recording it does not show stays as loaded.
    QCOMPARE(json.value("includeAssistants").toBool(), false);
    QCOMPARE(json.value("recordSceneEnabled").toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, 5000);
    // The full edit carries everything in one post, and unchanged conferees cause neither an add
    // nor a removal.
    QCOMPARE(posts(kPlaybackAction).size(), 0);
    QCOMPARE(posts(kAddAction).size(), 0);
    QCOMPARE(posts(kDelAction).size(), 0);
}

void TestMeetingCreateData::playbackEditSendsThreeFlags()
{
    // An ended meeting, recorded, without playback and without invitations.
    NuvEngine::LessonVod vod;
    vod.record = true;
    addMeeting(-7200, NuvEngine::LessonStateEnded, 7, 0, vod);
    // addMeeting() always allows invitations. The copy is changed and put back before the dialog
    // opens, so that a wrongly sent allowInvite would show.
    NuvEngine::LessonInfo detail = *CourseEngine::instance()->heldLessonInfo(kLesson);
    detail.attribute = 0;
    CourseEngine::instance()->setLessonInfo(kLesson, detail, CourseEngine::EnSourceHeld);
    const auto dialog = openEdit(3);
    QVERIFY(dialog);
    auto *playback = control<QCheckBox>(dialog.get(), "playbackCheckBox");
    QTRY_VERIFY(playback->isEnabled());
    QVERIFY(!control<QCheckBox>(dialog.get(), "inviteCheckBox")->isChecked());
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    QTest::mouseClick(playback, Qt::LeftButton, Qt::NoModifier, QPoint(5, playback->height() / 2));
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kPlaybackAction, 1));
    // Nothing closes before the answer.
    QCOMPARE(rejected.count(), 0);
    const WebRequestRecord post = posts(kPlaybackAction).first();
    QCOMPARE(post.fields.value("clientClassId"), QString::number(kLesson));
    // The three recording options and nothing else: no invitations, on stage, teacher or
    // assistants that the service would apply.
    QCOMPARE(classJsonOf(post),
             (QJsonObject{{"recordWindowEnabled", true}, {"playbackEnabled", true}, {"liveEnabled", false}}));
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, 5000);
    QCOMPARE(posts(kEditAction).size(), 0);
}

void TestMeetingCreateData::removedConfereeIsSent()
{
    addMeeting(7200);
    // Delayed, so the answer to the edit can come first and the dialog has to wait for both.
    m_service.setRoute(WebRoutes::webApiPath(), kDelAction, WebReply::ok().delayed(200));
    const auto dialog = openEdit(1);
    QVERIFY(dialog);
    auto *conferees = control<MeetingIconListWidget>(dialog.get(), "confereeListWidget");
    pressCell(cellOf(conferees, kU2), true);
    QCOMPARE(cellUids(conferees), (QList<quint64>{0, kU3}));
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kDelAction, 1));
    const WebRequestRecord post = posts(kDelAction).first();
    QCOMPARE(post.fields.value("classId"), QString::number(kLesson));
    // The uids are texts inside a JSON array, which keeps a value above 2^63 exact.
    QCOMPARE(post.fields.value("uids"), QStringLiteral("[\"%1\"]").arg(kU2));
    // The edit of the form and the removal both answer before the dialog closes.
    QVERIFY(waitForPosts(kEditAction, 1));
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, 5000);
}

void TestMeetingCreateData::unchangedEditClosesAtOnce()
{
    addMeeting(7200);
    // Status 3 is used because its Save is enabled without a change, so the click gets through.
    const auto dialog = openEdit(3);
    QVERIFY(dialog);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    // No answer is awaited, so the dialog has closed by the end of the click.
    QCOMPARE(rejected.count(), 1);
    QTest::qWait(200);
    // Apart from the setting that the form asked for when it opened, nothing was sent.
    QCOMPARE(m_service.requestsFor(WebRoutes::webApiPath()).size() - posts(kSettingAction).size(), 0);
}

void TestMeetingCreateData::failedEditKeepsTheDialog_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("full edit") << 1;
    QTest::newRow("playback edit") << 3;
}

void TestMeetingCreateData::failedEditKeepsTheDialog()
{
    QFETCH(int, status);
    NuvEngine::LessonVod vod;
    vod.record = true;
    addMeeting(status == 3 ? -7200 : 7200, status == 3 ? NuvEngine::LessonStateEnded : NuvEngine::LessonStateNotStarted,
               7, 0, vod);
    // The two kinds of edit use different actions, so the refusal has to be set for the one this
    // row posts.
    const char *action = status == 3 ? kPlaybackAction : kEditAction;
    m_service.setRoute(WebRoutes::webApiPath(), action, WebReply::error(11, "locked"));
    const auto dialog = openEdit(status);
    QVERIFY(dialog);
    // Recording is on in both rows, and that makes playback the one option that either kind of
    // edit can change.
    QTRY_VERIFY(control<QCheckBox>(dialog.get(), "playbackCheckBox")->isEnabled());
    control<QCheckBox>(dialog.get(), "playbackCheckBox")->setChecked(true);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    clickSave(dialog.get());
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->count(), 1, 5000);
    QCOMPARE(m_responder->last().m_text, WebProxyError::convertEditMeetingError(0, 11));
    // The spinner stopped: the form takes input again.
    QTRY_VERIFY(form(dialog.get())->isEnabled());
    // Leaves time for a late close, which must not come after a failure.
    QTest::qWait(100);
    QCOMPARE(rejected.count(), 0);
    // The change is still in the form, so the same edit can be sent again.
    clickSave(dialog.get());
    QVERIFY(waitForPosts(action, 2));
}

void TestMeetingCreateData::editWaitsWithoutBlocking_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("full edit") << 1;
    QTest::newRow("playback edit") << 3;
}

void TestMeetingCreateData::editWaitsWithoutBlocking()
{
    QFETCH(int, status);
    // The engine holds the detail answer back: the form fills part by part and Save waits.
    const bool ended = status == 3;
    addMeeting(ended ? -7200 : 7200, ended ? NuvEngine::LessonStateEnded : NuvEngine::LessonStateNotStarted, 7, 0,
               NuvEngine::LessonVod(), CourseEngine::EnSourceRemote);
    // Shut before the dialog opens, so that the request for the detail is caught.
    CourseEngine::instance()->fetchGate()->setHeld(true);
    const auto dialog = openEdit(status, false);
    QVERIFY(dialog);
    // Shows that the detail has not arrived. Otherwise the checks below would test a filled form.
    QVERIFY(control<QLineEdit>(dialog.get(), "nameLineEdit")->text() != QLatin1String("Board review"));
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    // Emitted by hand to get past a disabled button: a save before the detail is there must
    // neither send half-filled values nor close the dialog.
    emit control<QPushButton>(dialog.get(), "saveButton")->clicked();
    QTest::qWait(200);
    QCOMPARE(posts(kEditAction).size() + posts(kPlaybackAction).size(), 0);
    QCOMPARE(rejected.count(), 0);
    // The form has to fill itself now, without a new call from outside.
    CourseEngine::instance()->fetchGate()->setHeld(false);
    QTRY_COMPARE(control<QLineEdit>(dialog.get(), "nameLineEdit")->text(), QStringLiteral("Board review"));
    // The rest changes the seats, which the edit of an ended meeting does not allow.
    if (ended)
        return;
    selectItem(control<QComboBox>(dialog.get(), "seatComboBox"), "1V6(HD)");
    clickSave(dialog.get());
    QVERIFY(waitForPosts(kEditAction, 1));
    // 1V6 and the host are 7 seats, which shows that the save works on the data that arrived late.
    QCOMPARE(classJsonOf(posts(kEditAction).first()).value("seatCount").toInt(), 7);
}

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
NUV_TEST_MAIN(TestMeetingCreateData)
#include "tst_meetingcreatedata.moc"
