/*
 * Runs CreateClassServiceModel against scripted web replies and in-memory engine data, and checks
 * what it requests, what it takes from a class record and when it reports itself ready. A test
 * first sets routes, school settings or fetch gates, then starts a model through init,
 * initByEditContext or the loaded helper, and waits on the model's data-ready future before
 * reading its getters. Failures lead to a modal box, which a responder answers in place of the
 * user, so reload and cancel can be tested unattended. The fixture is shared by all tests and
 * reset before each one, so whatever a test changes has to be in place before its model starts
 * loading.
 */
#include "createclassfixture.h"

#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/nuvtest.h"

#include <QSignalSpy>

using namespace CreateClassTest;

namespace {

// Which values of a loaded class record a row of the mapping table reads.
enum class Read {
    // Read through getCameraHide, whose value is the reverse of the record's field: cameraHide 1
    // in the reply gives 0 here.
    DisplaySeats,
    AutoOnstage,
    SeatNum,
    Duration,
    StartTimeMissing,
    RecordClassroom,
    RecordScene,
    WebLive,
    WebPlayback,
    // The playback state as the record had it. It stays 1 where WebPlayback is subject to the
    // school's permission, so a setting that forbids playback does not erase what was stored.
    LoadedPlayback,
    OmoStationBroadcast,
    AllowCheck,
};

// Brings getters of different types to qint64, so that one expected column can serve the whole
// mapping table. A new enumerator needs a case here, or it falls through to -1.
qint64 readValue(const CreateClassServiceModel &model, Read what)
{
    switch (what) {
    case Read::DisplaySeats: return model.getCameraHide();
    case Read::AutoOnstage: return model.getIsAutoOnstage();
    case Read::SeatNum: return model.getSeatNum();
    case Read::Duration: return model.getLessonDuration();
    case Read::StartTimeMissing: return model.isStartTimeMissing() ? 1 : 0;
    case Read::RecordClassroom: return model.getRecordType();
    case Read::RecordScene: return model.getRecordState();
    case Read::WebLive: return model.getLiveState();
    case Read::WebPlayback: return model.getOpenState();
    case Read::LoadedPlayback: return model.getLoadedPlaybackState();
    case Read::OmoStationBroadcast: return model.getOmoStationBroadcast();
    case Read::AllowCheck: return model.getIsAllowCheck();
    }
    // Reached only for a value without a case. No row expects -1, so such a row fails instead of
    // passing by chance.
    return -1;
}

} // namespace

// Both types are used as test columns, which needs a meta type. The macro has to stand at global
// scope, so it comes after the unnamed namespace that holds Read.
Q_DECLARE_METATYPE(Read)
Q_DECLARE_METATYPE(WebReply)

class TestCreateClassService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt needs a type registered at run time to carry it through queued signals or signal
        // spies, so this is done before any model exists.
        qRegisterMetaType<EnFromControl>();
        // If the fixture cannot start, this failure makes Qt Test skip all the test functions,
        // which could not get a reply anyway.
        QVERIFY(m_fixture.start());
    }
    // Qt calls this before each test function and before each row of a table, so rows do not see
    // each other's routes or recorded requests.
    void init()
    {
        m_fixture.reset();
        // An edited or copied class finds its record unless a test answers otherwise.
        m_fixture.routeClass(WebReply::ok(classRecord()));
    }
    // The timeout belongs to the network utility and not to a model, so it is set to 30 seconds
    // once the last test has run.
    void cleanupTestCase() { NuvNetworkUtil::setTimeoutMs(30000); }

    void editContextFromPageAddress_data();
    void editContextFromPageAddress();
    void editContextWithActivityIsNeverNew();
    void classRequestsAtTheWire_data();
    void classRequestsAtTheWire();
    void classRecordMapping_data();
    void classRecordMapping();
    void copiedTeacher_data();
    void copiedTeacher();
    void failedRepliesLeaveTheModel_data();
    void failedRepliesLeaveTheModel();
    void studentsOfAnEditedClass();
    void dataReadyWaitsForEveryInput_data();
    void dataReadyWaitsForEveryInput();
    void missingDataOffersReload_data();
    void missingDataOffersReload();
    void reloadsAreBounded();
    void schoolInfos_data();
    void schoolInfos();

private:
    Fixture m_fixture;
};

// The rows fix how the address is read. processFlag is one less than the class status: 2 gives
// status 3, 1 gives 2, and a missing flag gives 1. publishFlag=0 makes the class a draft.
void TestCreateClassService::editContextFromPageAddress_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("draft");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("sentActivity");

    const QString course = QStringLiteral("courseId=%1").arg(kCourse);
    QTest::newRow("ended draft") << course + "&activityId=7&processFlag=2&publishFlag=0" << false << true << 3 << "7";
    QTest::newRow("published, in progress")
        << course + "&activityId=7&processFlag=1&publishFlag=1" << false << false << 2 << "7";
    QTest::newRow("no process flag: not started") << course + "&activityId=7&publishFlag=1" << false << false << 1
                                                  << "7";
    // Without an activityId the class is new, and the process flag is ignored: processFlag=2 would
    // mean status 3 for an existing class, but the status stays 0 and no class is requested.
    QTest::newRow("no activity: adding") << course + "&processFlag=2&publishFlag=1" << true << false << 0 << "";
    // A copy is a new class for the form, yet it still has to load a record, so the id sent is
    // that of the copied class.
    QTest::newRow("copy asks for the copied class")
        << course + "&copiedFromActivityId=9" << true << false << 0 << "9";
}

void TestCreateClassService::editContextFromPageAddress()
{
    QFETCH(QString, query);
    QFETCH(bool, add);
    QFETCH(bool, draft);
    QFETCH(int, status);
    QFETCH(QString, sentActivity);

    CreateClassServiceModel model;
    // The spy has to exist before init, which may emit the signal while it reads the address.
    QSignalSpy draftButton(&model, &CreateClassServiceModel::signalSaveDraftBtnVisible);
    model.init(kSchool, QStringLiteral("https://web.example/lms/class/edit?%1&token=secret").arg(query));
    QVERIFY(finishes(model.getDataReadyFuture()));

    QCOMPARE(model.isAddClass(), add);
    QCOMPARE(model.isDraft(), draft);
    QCOMPARE(model.getClassStatus(), status);
    QCOMPARE(model.getCourseId(), kCourse);
    // The button's visibility must be announced exactly once, and the button is shown for a new
    // class or a draft but not for a published class.
    QCOMPARE(draftButton.count(), 1);
    QCOMPARE(draftButton.first().first().toBool(), add || draft);
    const auto posts = m_fixture.requests(WebRoutes::lmsClassGetPath());
    QCOMPARE(posts.size(), sentActivity.isEmpty() ? 0 : 1);
    // The record and the student list are requested together or not at all.
    QCOMPARE(m_fixture.requests(WebRoutes::lmsClassStudentsPath()).size(), posts.size());
    if (!posts.isEmpty())
        QCOMPARE(posts.first().fields.value("activityId"), sentActivity);
}

// The context claims a new class (second argument true) but also names an activity. The activity
// id wins: the model is in edit mode and loads the record.
void TestCreateClassService::editContextWithActivityIsNeverNew()
{
    auto model = loaded(kActivity, true, false, EnClassStatusNotStarted);
    QVERIFY(model);
    QVERIFY(model->isEditClass());
    QCOMPARE(m_fixture.requests(WebRoutes::lmsClassGetPath()).size(), 1);
}

void TestCreateClassService::classRequestsAtTheWire_data()
{
    QTest::addColumn<quint64>("activity");
    QTest::addColumn<quint64>("copiedFrom");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("sentActivity");

    QTest::newRow("edit by a member") << kActivity << quint64(0) << true << "7";
    QTest::newRow("copy by a member") << quint64(0) << kCopiedActivity << true << "9";
    QTest::newRow("edit by a user outside the group") << kActivity << quint64(0) << false << "7";
}

void TestCreateClassService::classRequestsAtTheWire()
{
    QFETCH(quint64, activity);
    QFETCH(quint64, copiedFrom);
    QFETCH(bool, member);
    QFETCH(QString, sentActivity);

    // The user has to be switched before the model loads, because the role fields of the requests
    // depend on whether the signed-in user belongs to the group.
    if (!member)
        NuvTest::EngineFixture::signIn(kStudentA + 1000);
    auto model = loaded(activity, activity == 0, false, EnClassStatusNotStarted, copiedFrom);
    QVERIFY(model);

    // Both requests must carry the same identification, so one loop checks the two paths.
    for (const QString &path : {WebRoutes::lmsClassGetPath(), WebRoutes::lmsClassStudentsPath()}) {
        const auto posts = m_fixture.requests(path);
        QCOMPARE(posts.size(), 1);
        const WebRequestRecord &post = posts.first();
        QCOMPARE(post.method, QStringLiteral("POST"));
        QCOMPARE(post.fields.value("activityId"), sentActivity);
        QCOMPARE(post.fields.value("identity"), QStringLiteral("1"));
        QCOMPARE(post.fields.value("SID"), QString::number(kSchool));
        QCOMPARE(post.fields.value("courseId"), QString::number(kCourse));
        // For a user outside the group the role fields are left out altogether; an empty value
        // would fail this check.
        QCOMPARE(post.fields.contains("clusterRole"), member);
        QCOMPARE(post.fields.contains("classRole"), member);
        if (member) {
            QCOMPARE(post.fields.value("clusterRole"), QStringLiteral("255"));
            QCOMPARE(post.fields.value("classRole"), QStringLiteral("3"));
        }
    }
}

// Each row changes a few fields of the fixture's usual class record, and sometimes of the school
// setting, and names the one getter to check. An empty object means the usual values, so a row
// such as "live on" rests on what classRecord() already holds.
void TestCreateClassService::classRecordMapping_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("draft");
    QTest::addColumn<QJsonObject>("setting");
    QTest::addColumn<Read>("read");
    QTest::addColumn<qint64>("expected");

    const QJsonObject none;
    QTest::newRow("cameraHide 1 hides the seats") << QJsonObject {{"cameraHide", 1}} << false << none
                                                  << Read::DisplaySeats << qint64(0);
    QTest::newRow("cameraHide 0 shows them") << QJsonObject {{"cameraHide", 0}} << false << none << Read::DisplaySeats
                                             << qint64(1);
    // This field is not a plain 0 or 1 on the wire: 2 is on and 1 is off, so reading it as a
    // boolean would turn both on.
    QTest::newRow("isAutoOnstage 2 is on") << QJsonObject {{"isAutoOnstage", 2}} << false << none << Read::AutoOnstage
                                           << qint64(1);
    QTest::newRow("isAutoOnstage 1 is off") << QJsonObject {{"isAutoOnstage", 1}} << false << none
                                            << Read::AutoOnstage << qint64(0);
    // The wire count is one higher than the model's: 7 becomes 7 - 1 = 6. A null seatNum must skip
    // the subtraction, or the next row would give -1 instead of 0.
    QTest::newRow("seatNum 7 is six on stage") << QJsonObject {{"seatNum", 7}} << false << none << Read::SeatNum
                                               << qint64(6);
    QTest::newRow("no seatNum keeps the default") << QJsonObject {{"seatNum", QJsonValue::Null}} << false << none
                                                  << Read::SeatNum << qint64(0);
    // The duration is derived from the two times in seconds: 2000003600 - 2000000000 = 3600. It is
    // valid only when a start exists and lies before the end; the rows below cover the other
    // cases.
    QTest::newRow("span is the duration") << QJsonObject {{"startTime", 2000000000}, {"endTime", 2000003600}}
                                          << false << none << Read::Duration << qint64(3600);
    // Service version 2 remembers lengths; with none stored the default of 1800 applies.
    QTest::newRow("startTime 0 with an end: default duration")
        << QJsonObject {{"startTime", 0}, {"endTime", 2000003600}} << false << none << Read::Duration << qint64(1800);
    // A start of 0 is remembered as missing, so the form can tell "no time chosen yet" from a real
    // time.
    QTest::newRow("startTime 0 is marked missing") << QJsonObject {{"startTime", 0}, {"endTime", 2000003600}} << true
                                                   << none << Read::StartTimeMissing << qint64(1);
    // The difference would be -3600 here, so the default length is used instead of a negative or
    // wrapped value.
    QTest::newRow("end before start: default duration")
        << QJsonObject {{"startTime", 2000003600}, {"endTime", 2000000000}} << false << none << Read::Duration
        << qint64(1800);
    // recordType 2 stands for both the classroom and the scene, so this row and the next read the
    // same record through two getters and expect 1 from each. Types 0 and 1 each rule one of them
    // out.
    QTest::newRow("recordType 2 records the classroom") << QJsonObject {{"recordType", 2}, {"recordState", 1}}
                                                        << false << none << Read::RecordClassroom << qint64(1);
    QTest::newRow("recordType 2 records the scene") << QJsonObject {{"recordType", 2}, {"recordState", 1}} << false
                                                    << none << Read::RecordScene << qint64(1);
    QTest::newRow("recordType 0 is not the scene") << QJsonObject {{"recordType", 0}, {"recordState", 1}} << false
                                                   << none << Read::RecordScene << qint64(0);
    QTest::newRow("recordType 1 is not the classroom") << QJsonObject {{"recordType", 1}, {"recordState", 1}}
                                                       << false << none << Read::RecordClassroom << qint64(0);
    // recordState is the main switch: with 0 the type no longer matters, even when it would select
    // both.
    QTest::newRow("recordState 0 records nothing") << QJsonObject {{"recordType", 2}, {"recordState", 0}} << false
                                                   << none << Read::RecordClassroom << qint64(0);
    // The school's permission outranks the record: a class stored with recording on loads with it
    // off.
    QTest::newRow("a school without recording") << QJsonObject {{"recordType", 2}, {"recordState", 1}} << false
                                                 << QJsonObject {{"allowRecordClass", false}}
                                                 << Read::RecordClassroom << qint64(0);
    QTest::newRow("live on") << QJsonObject {} << false << none << Read::WebLive << qint64(1);
    QTest::newRow("playback on") << QJsonObject {} << false << none << Read::WebPlayback << qint64(1);
    QTest::newRow("live not allowed") << QJsonObject {} << false << QJsonObject {{"allowLiveAndPlayback", false}}
                                      << Read::WebLive << qint64(0);
    // The effective playback value and the loaded one are kept apart. Here the school forbids
    // playback, yet the loaded value is still 1.
    QTest::newRow("loaded playback kept when not allowed")
        << QJsonObject {} << false << QJsonObject {{"allowLiveAndPlayback", false}} << Read::LoadedPlayback
        << qint64(1);
    QTest::newRow("report viewing") << QJsonObject {{"isAllowCheck", 0}} << false << none << Read::AllowCheck
                                    << qint64(0);
    // A published class keeps the value from its record, although the school's default is 0. The
    // next row has the same input except for the draft flag, and there the default of 0 wins.
    QTest::newRow("station broadcast of a published class")
        << QJsonObject {} << false << QJsonObject {{"omoStationBroadcastDefault", 0}} << Read::OmoStationBroadcast
        << qint64(1);
    QTest::newRow("station broadcast of a draft without the default")
        << QJsonObject {} << true << QJsonObject {{"omoStationBroadcastDefault", 0}} << Read::OmoStationBroadcast
        << qint64(0);
    QTest::newRow("station broadcast of a draft of a school with both")
        << QJsonObject {} << true << none << Read::OmoStationBroadcast << qint64(1);
}

void TestCreateClassService::classRecordMapping()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, draft);
    QFETCH(QJsonObject, setting);
    QFETCH(Read, read);
    QFETCH(qint64, expected);

    // The setting and the route are put in place before loaded() starts the model, since both are
    // read during the load.
    m_fixture.setSchoolSetting(setting);
    m_fixture.routeClass(WebReply::ok(classRecord(record)));
    auto model = loaded(kActivity, false, draft, EnClassStatusNotStarted);
    QVERIFY(model);
    // Shows that the record really arrived. Many rows expect 0, which a model that loaded nothing
    // could return as well.
    QCOMPARE(model->getName(), QStringLiteral("Algebra"));
    QCOMPARE(readValue(*model, read), expected);
}

// A copy keeps the recorded teacher only if the user has the top identity and that teacher is a
// candidate; otherwise the user becomes the teacher. teacherControl says whether the teacher may
// be changed, and depends on the identity alone.
void TestCreateClassService::copiedTeacher_data()
{
    QTest::addColumn<bool>("meTop");
    QTest::addColumn<quint64>("recordTeacher");
    QTest::addColumn<quint64>("teacher");
    QTest::addColumn<bool>("teacherControl");

    QTest::newRow("top identity keeps a candidate") << true << kCandidate << kCandidate << true;
    QTest::newRow("top identity, not a candidate") << true << kStudentA << kMe << true;
    QTest::newRow("without top identity") << false << kCandidate << kMe << false;
}

void TestCreateClassService::copiedTeacher()
{
    QFETCH(bool, meTop);
    QFETCH(quint64, recordTeacher);
    QFETCH(quint64, teacher);
    QFETCH(bool, teacherControl);

    m_fixture.addClassGroup(meTop ? ClusterMemberInfo::IdentityTop : ClusterMemberInfo::IdentityTeacherCandidate);
    // The uid goes into the record as text, which keeps all 64 bits; a JSON number would be held
    // as a double.
    m_fixture.routeClass(WebReply::ok(classRecord({{"teacherUid", QString::number(recordTeacher)}})));
    auto model = loaded(0, true, false, EnClassStatusNone, kCopiedActivity);
    QVERIFY(model);
    QCOMPARE(model->getTeacherUid(), teacher);
    QCOMPARE(model->isTeacherEnabled(), teacherControl);
}

void TestCreateClassService::failedRepliesLeaveTheModel_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<bool>("copy");

    // Each way a request can fail: refused by errno, by HTTP status, unreadable, accepted but
    // empty, and cut off. The last one carries a good record, so the dropped connection alone must
    // cause the failure.
    const QList<QPair<const char *, WebReply>> replies {
        {"error number", WebReply::error(2, "no such class")},
        {"HTTP 500", WebReply::raw("{}", 500)},
        {"not JSON", WebReply::raw("<html>")},
        {"empty data", WebReply::ok(QJsonObject())},
        {"connection closed", WebReply::ok(classRecord()).withFault(WebReply::CloseBeforeReply)},
    };
    // Each failure is tried on an edit and on a copy, ten rows in all, because the two must react
    // differently. addRow builds the row name from a printf format.
    for (const auto &reply : replies) {
        QTest::addRow("edit, %s", reply.first) << reply.second << false;
        QTest::addRow("copy, %s", reply.first) << reply.second << true;
    }
}

// A failed load must leave no trace in the model. What happens next depends on the mode: a copy
// becomes ready with defaults, while an edit asks the user and stays not ready when the user
// cancels.
void TestCreateClassService::failedRepliesLeaveTheModel()
{
    QFETCH(WebReply, reply);
    QFETCH(bool, copy);

    m_fixture.routeClass(reply);
    m_fixture.routeStudents(reply);
    std::unique_ptr<CreateClassServiceModel> model;
    if (copy) {
        // A copy becomes a new class: it goes on with what it has.
        model = loaded(0, true, false, EnClassStatusNone, kCopiedActivity);
        QVERIFY2(model, "the data-ready future of a copy must finish after a failed reply too");
    } else {
        // An edit would overwrite the class with defaults: it offers to load again instead.
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("required data did not arrive.*tries: 1"));
        // The responder has to exist before the load starts, since it answers the modal box that
        // would otherwise wait for a user.
        NuvModalTestResponder responder;
        responder.setDefaultAnswer(QMessageBox::Cancel);
        // The model is built by hand here because the test needs a spy on it before the load, and
        // because its ready future is expected not to finish.
        model = std::make_unique<CreateClassServiceModel>();
        QSignalSpy closes(model.get(), &ServiceBase::signalViewClosed);
        model->initByEditContext(kSchool, kCourse, 0, kActivity, false, false, EnClassStatusNotStarted, false, 0);
        QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, 5000);
        QCOMPARE(responder.last().m_text, qtTrId("ID_createClass_LoadFailedRetry"));
        QCOMPARE(responder.last().m_buttons, (QList<int> {QMessageBox::Cancel, QMessageBox::Retry}));
        QTRY_COMPARE(closes.count(), 1);
        // Code waiting on the future would go on to fill the form, so cancelling must close the
        // view without finishing it.
        QVERIFY(!model->getDataReadyFuture().isFinished());
        QVERIFY(model->isClassRecordMissing());
    }
    // These checks hold for both modes: no name, the signed-in user as teacher, no duration, no
    // students, and no entry stored for the student picker.
    QCOMPARE(model->getName(), QString());
    QCOMPARE(model->getTeacherUid(), kMe);
    QCOMPARE(model->getLessonDuration(), qint64(0));
    QVERIFY(model->getStudents().isEmpty());
    QVERIFY(!StorageManager::contains(QLatin1String(CreateClassServiceModel::kStudentPickerStorageKey)));
}

// The student reply feeds two places, the model's own list and a JSON entry in the storage for the
// student picker, and both must agree on uids and order.
void TestCreateClassService::studentsOfAnEditedClass()
{
    m_fixture.routeClass(WebReply::ok(classRecord()));
    m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA, kStudentC})));
    auto model = loaded(kActivity, false, false, EnClassStatusNotStarted);
    QVERIFY(model);

    QCOMPARE(model->getStudents(), (QList<quint64> {kStudentA, kStudentC}));
    QVERIFY(!model->isAllStudent());
    // The raw text is checked before the parsed entry, because parsing could hide a number that
    // was written inexactly.
    const QString text =
        StorageManager::storageGet(QLatin1String(CreateClassServiceModel::kStudentPickerStorageKey));
    // The school id exactly, as an integer: a double or a 32-bit cut would change its digits.
    QVERIFY2(text.contains(QStringLiteral("\"sid\":%1").arg(kSchool)), qPrintable(text));
    const QJsonObject entry = studentPickerEntry();
    QCOMPARE(entry.value("courseName").toString(), QStringLiteral("Algebra"));
    QCOMPARE(entry.value("courseId").toString(), QString::number(kCourse));
    // Compared as a QJsonValue: a missing key gives an undefined value and fails, whereas toBool()
    // would turn it into false and pass.
    QCOMPARE(entry.value("isAllStudent"), QJsonValue(false));
    QCOMPARE(entry.value("selectedNum").toInt(), 2);
    QCOMPARE(entry.value("identity").toInt(), 4);
    QCOMPARE(entry.value("groupId").toInt(), 0);
    // Uids are stored as strings, which keeps them exact in JSON, and in the order of the reply.
    QCOMPARE(entry.value("studentUid").toArray(),
             (QJsonArray {QString::number(kStudentA), QString::number(kStudentC)}));
}

// Each row lists the order in which the held inputs are let go. Readiness is checked before each
// release, so the last name in a row must be the one that completes the load. edit is also true
// for the copy row, since a copy loads a record too.
void TestCreateClassService::dataReadyWaitsForEveryInput_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QStringList>("releases");

    QTest::newRow("new: school, setting, course") << false << QStringList {"school", "setting", "course"};
    QTest::newRow("new: course, setting, school") << false << QStringList {"course", "setting", "school"};
    QTest::newRow("new: setting, course, school") << false << QStringList {"setting", "course", "school"};
    QTest::newRow("edit: school, course, setting") << true << QStringList {"school", "course", "setting"};
    QTest::newRow("edit: course, school, setting, then the replies")
        << true << QStringList {"course", "school", "setting", "replies"};
    QTest::newRow("copy: the replies first") << true << QStringList {"replies", "setting", "school", "course"};
}

void TestCreateClassService::dataReadyWaitsForEveryInput()
{
    QFETCH(bool, edit);
    QFETCH(QStringList, releases);

    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    NuvTest::EngineFixture fixture(kSchool);
    // The engine is emptied and the school and course are added back as remote data, so the model
    // has to fetch them and can be kept waiting. Data already at hand would make it ready too
    // early for the test.
    courses->clear();
    fixture.addSchool(QStringLiteral("North School"), NuvEngine::CourseEngine::EnSourceRemote);
    fixture.course(kCourse).name(QStringLiteral("Maths")).add(NuvEngine::CourseEngine::EnSourceRemote);
    settings->removeSchoolSetting(kSchool);
    settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(kSchool, defaultSetting()));
    // The gates have to be closed before the model starts, or the fetches could finish before the
    // first check.
    courses->fetchGate()->setHeld(true, NuvEngine::CourseEngine::EnFetchSchoolInfo
                                            | NuvEngine::CourseEngine::EnFetchCourseInfo);
    settings->fetchGate()->setHeld(true);
    // The class and students replies wait until the test lets them go.
    const bool repliesHeld = releases.contains("replies");
    // The delay outlasts the loop: four waits of 60 ms make about 240 ms, so in the row that ends
    // with "replies" the reply is still on its way at the last check. More releases or longer
    // waits would need a longer delay.
    const auto heldReply = [repliesHeld](const WebRequestRecord &) {
        return repliesHeld ? WebReply::ok(classRecord()).delayed(400) : WebReply::ok(classRecord());
    };
    m_fixture.service().setRouteHandler(WebRoutes::lmsClassGetPath(), QString(), heldReply);

    // A row that begins with "replies" is the copy case; the table has no column of its own for
    // it.
    const bool copy = releases.first() == "replies";
    CreateClassServiceModel model;
    // Three kinds of class come from two flags. New: no activity, add. Edit: kActivity, not add.
    // Copy: activity 0, add, and kCopiedActivity as the source.
    model.initByEditContext(kSchool, kCourse, 0, edit && !copy ? kActivity : 0, !edit || copy, false,
                            EnClassStatusNotStarted, false, copy ? kCopiedActivity : 0);
    const QFuture<void> ready = model.getDataReadyFuture();

    for (int i = 0; i < releases.size(); ++i) {
        QTest::qWait(60);
        // The wait above lets the event loop deliver what has been released so far; the future
        // must still be open, because this input is missing.
        QVERIFY2(!ready.isFinished(), qPrintable("finished before " + releases.at(i)));
        const QString &input = releases.at(i);
        if (input == "school")
            courses->fetchGate()->setHeld(false, NuvEngine::CourseEngine::EnFetchSchoolInfo);
        else if (input == "course")
            courses->fetchGate()->setHeld(false, NuvEngine::CourseEngine::EnFetchCourseInfo);
        else if (input == "setting")
            settings->fetchGate()->setHeld(false);
        // "replies": their delay runs out while the loop below waits.
    }
    QVERIFY(finishes(ready));
    // Each input leaves its own mark in the ready model: the school's name, the course name, the
    // seat limit from the setting, and the class name where a record was loaded.
    QCOMPARE(model.getSchoolInfo() ? model.getSchoolInfo()->name : QString(), QStringLiteral("North School"));
    QCOMPARE(model.getCourseName(), QStringLiteral("Maths"));
    QCOMPARE(model.getMaxSeatNumber(), 8);
    QCOMPARE(model.getName(), edit ? QStringLiteral("Algebra") : QString());
    // A new class must not ask for a record; an edit or a copy asks exactly once, however the
    // other inputs arrive.
    QCOMPARE(m_fixture.requests(WebRoutes::lmsClassGetPath()).size(), edit ? 1 : 0);
}

// The required data can be late or refused. Retry must lead to a ready model, while cancel must
// close the view and leave the model not ready.
void TestCreateClassService::missingDataOffersReload_data()
{
    QTest::addColumn<bool>("fetchFails");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("closed");

    QTest::newRow("time runs out, retry") << false << int(QMessageBox::Retry) << true << false;
    QTest::newRow("time runs out, cancel") << false << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("the setting fails, retry") << true << int(QMessageBox::Retry) << true << false;
}

void TestCreateClassService::missingDataOffersReload()
{
    QFETCH(bool, fetchFails);
    QFETCH(int, answer);
    QFETCH(bool, ready);
    QFETCH(bool, closed);

    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    settings->removeSchoolSetting(kSchool);
    if (fetchFails) {
        // The fetch answers at once with an error, unlike the other branch, where a setting exists
        // but the closed gate keeps it from arriving.
        settings->setSchoolSettingFetchError(kSchool, 0, 2, QStringLiteral("busy"));
    } else {
        settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(kSchool, defaultSetting()));
        settings->fetchGate()->setHeld(true);
    }
    // Keeps the two causes apart. With a failing fetch the limit is 60 seconds, far beyond the 5
    // seconds the test waits, so the box can only come from the failure. With a held fetch 300 ms
    // lets the time run out quickly.
    CreateClassServiceModel::setLoadTimeoutMs(fetchFails ? 60000 : 300);

    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("required data did not arrive.*tries: 1"));
    NuvModalTestResponder responder;
    // Runs while the box is being answered, so the setting is available before the model acts on
    // Retry and loads again. The captured locals outlive the responder.
    responder.setAnswerFunc([&](QDialog *) {
        // The next load finds the setting.
        settings->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(kSchool, defaultSetting()));
        settings->fetchGate()->setHeld(false);
        return answer;
    });
    CreateClassServiceModel model;
    int stops = 0;
    model.setStopLoadingFunc([&stops] { ++stops; });
    QSignalSpy failures(&model, &CreateClassServiceModel::signalRequiredDataFailed);
    QSignalSpy closes(&model, &ServiceBase::signalViewClosed);
    // The future is taken straight after the start, before any reload. A retry must finish this
    // same future, or code that began waiting during the first load would never go on.
    const QFuture<void> loading =
        [&] { model.initByEditContext(kSchool, kCourse, 0, 0, true, false, EnClassStatusNone, false, 0);
              return model.getDataReadyFuture(); }();

    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, 5000);
    QCOMPARE(failures.count(), 1);
    // The loading display has to be stopped once when the box appears, so that it does not keep
    // running behind the question.
    QCOMPARE(stops, 1);
    const NuvModalRecordPod box = responder.last();
    QCOMPARE(box.m_text, qtTrId("ID_createClass_LoadFailedRetry"));
    QCOMPARE(box.m_buttons, (QList<int> {QMessageBox::Cancel, QMessageBox::Retry}));
    // The ready rows get up to 5 seconds for the reload. The cancel row waits 300 ms and expects
    // the future to be still open.
    QCOMPARE(finishes(loading, ready ? 5000 : 300), ready);
    QTRY_COMPARE(closes.count(), closed ? 1 : 0);
}

// The setting keeps failing and the user keeps asking to retry, so only the model's own limit can
// end the loop.
void TestCreateClassService::reloadsAreBounded()
{
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    settings->removeSchoolSetting(kSchool);
    settings->setSchoolSettingFetchError(kSchool, 0, 2, QStringLiteral("busy"));

    // One warning is expected for each load, numbered from 1 to MaxLoadTries, so a skipped or
    // repeated try shows up in the log as well.
    for (int tries = 1; tries <= CreateClassServiceModel::MaxLoadTries; ++tries)
        NuvTest::ignoreMessage(QtWarningMsg,
                               QRegularExpression(QStringLiteral("required data did not arrive.*tries: %1").arg(tries)));
    NuvModalTestResponder responder;
    // Retry is returned even for the last box, which offers only Ok, so the model must not start
    // another load on that answer.
    responder.setAnswerFunc([](QDialog *) { return int(QMessageBox::Retry); });
    CreateClassServiceModel model;
    QSignalSpy closes(&model, &ServiceBase::signalViewClosed);
    model.initByEditContext(kSchool, kCourse, 0, 0, true, false, EnClassStatusNone, false, 0);

    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), CreateClassServiceModel::MaxLoadTries, 5000);
    // Gives a surplus reload time to appear; the count is then compared again, since the wait
    // above ends as soon as the number is reached.
    QTest::qWait(100);
    QCOMPARE(responder.count(), CreateClassServiceModel::MaxLoadTries);
    const NuvModalRecordPod last = responder.last();
    // The last box has a different text and no Retry button, and the view closes after it.
    QCOMPARE(last.m_text, qtTrId("ID_createClass_LoadFailed"));
    QCOMPARE(last.m_buttons, (QList<int> {QMessageBox::Ok}));
    QTRY_COMPARE(closes.count(), 1);
}

// An accepted reply without a version is only worth a warning and does not stop the loading, while
// a refused or failed request stops it. Both give an empty version, so the text alone does not
// tell them apart.
void TestCreateClassService::schoolInfos_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("stopsLoading");
    QTest::addColumn<QString>("warning");

    QTest::newRow("version 5") << WebReply::ok(QJsonObject {{"serviceVersion", 5}}) << "5" << false << "";
    // The version may come as a number or as text, and the future carries text in both cases.
    QTest::newRow("version as text") << WebReply::ok(QJsonObject {{"serviceVersion", "12"}}) << "12" << false << "";
    QTest::newRow("no version") << WebReply::ok(QJsonObject {{"other", 1}}) << "" << false
                                << "school infos without a service version";
    QTest::newRow("error number") << WebReply::error(4, "denied") << "" << true << "school infos request failed";
    QTest::newRow("HTTP 502") << WebReply::raw("bad gateway", 502) << "" << true << "school infos request failed";
}

void TestCreateClassService::schoolInfos()
{
    QFETCH(WebReply, reply);
    QFETCH(QString, version);
    QFETCH(bool, stopsLoading);
    QFETCH(QString, warning);

    // Rows with an empty warning expect none, so nothing is announced for them.
    if (!warning.isEmpty())
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    m_fixture.service().setRoute(WebRoutes::schoolInfosPath(), QString(), reply);
    CreateClassServiceModel model;
    int stops = 0;
    model.setStopLoadingFunc([&stops] { ++stops; });
    const QFuture<QString> answer = model.requestSchoolInfos(kSchool);
    // Checked before result() is called, because QFuture::result() blocks until a result is there
    // and would hang the test if the model never answered.
    QVERIFY2(finishes(answer), "waiters of the school infos must go on in every case");
    QCOMPARE(answer.result(), version);
    QCOMPARE(stops, stopsLoading ? 1 : 0);
    const auto posts = m_fixture.requests(WebRoutes::schoolInfosPath());
    // One call makes one request, failed or not: the model does not try again by itself.
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().fields.value("SID"), QString::number(kSchool));
}

// As the class with Q_OBJECT lives in a .cpp file, its moc output is included at the end, where
// the class is already defined.
NUV_TEST_MAIN(TestCreateClassService)
#include "tst_createclassservice.moc"
