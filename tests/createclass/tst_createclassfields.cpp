/*
 * Checks how a CreateClassServiceModel fills and guards its form fields in each edit context:
 * name, start, students, options, seats, lesson length and enabled controls. A test first prepares
 * the shared fixture's replies, school settings and stored choices, then loads a model through
 * loadedAs, and last runs either one step or all of them through initialized. That order matters,
 * because the model takes these inputs while it loads or while its steps run. Most tests are
 * driven by a _data table whose rows are the rules in numbers, and the fixture is reset before
 * each row so that nothing stored by one reaches the next.
 */
#include "createclassfixture.h"

#include "lessoneditbase/lastclassmodeselecthelper.h"
#include "lessoneditbase/lastlessonlengthselecthelper.h"
#include "support/nuvtest.h"

#include <QSignalSpy>

using namespace CreateClassTest;

namespace {

// The edit contexts the tables name.
enum class Context {
    New,
    Copy,
    Draft,
    NotStarted,
    Ongoing,
    Ended,
};

// Maps a context to the arguments of loaded. New and Copy differ just in the copied activity
// passed last, while Draft and NotStarted share a status and differ in the third argument. The
// result can be null, so the callers check it with QVERIFY before they use it.
std::unique_ptr<CreateClassServiceModel> loadedAs(Context context)
{
    switch (context) {
    case Context::New: return loaded(0, true, false, EnClassStatusNone);
    case Context::Copy: return loaded(0, true, false, EnClassStatusNone, kCopiedActivity);
    case Context::Draft: return loaded(kActivity, false, true, EnClassStatusNotStarted);
    case Context::NotStarted: return loaded(kActivity, false, false, EnClassStatusNotStarted);
    case Context::Ongoing: return loaded(kActivity, false, false, EnClassStatusOngoing);
    case Context::Ended: return loaded(kActivity, false, false, EnClassStatusEnded);
    }
    // Reached when the value matches no case. The switch has no default, so a compiler can warn
    // when a new context is added without a case here.
    return nullptr;
}

// Runs the field steps and waits for them.
bool initialized(CreateClassServiceModel &model)
{
    // The steps run asynchronously, so a test that reads a field right after initializeFields
    // could see it half filled. False here means that the future did not finish as finishes
    // expects.
    return finishes(model.initializeFields());
}

} // namespace

// Lets Context be a column type for addColumn and QFETCH. The macro specialises a Qt template and
// so has to stand at global scope, after the unnamed namespace and before the first use in a
// table.
Q_DECLARE_METATYPE(Context)

class TestCreateClassFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy can record an argument only if its type is known to the meta-type system;
        // startChecks reads EnFromControl values back from a spy.
        qRegisterMetaType<EnFromControl>();
        QVERIFY(m_fixture.start());
    }
    // Qt Test calls this before each test function and again before each row of its table, so
    // settings, cookies or routes must be prepared inside the test and not in the _data function.
    void init() { m_fixture.reset(); }
    void cleanupTestCase() { NuvNetworkUtil::setTimeoutMs(30000); }

    void defaultName_data();
    void defaultName();
    void stepsWaitForTheirInputs();
    void startDateBounds_data();
    void startDateBounds();
    void startOfCopiesAndDrafts_data();
    void startOfCopiesAndDrafts();
    void studentsAndCandidates();
    void rememberedOptions_data();
    void rememberedOptions();
    void teachModeAndUnit();
    void controlStates_data();
    void controlStates();
    void lessonHour_data();
    void lessonHour();
    void seatChoice_data();
    void seatChoice();
    void seatOfALoadedClass_data();
    void seatOfALoadedClass();
    void startChecks();
    void savedSeatOption();
    void studentsJsonKeepsIds();

private:
    // Shared by all tests of the class. Routes and school settings given to it have to be in place
    // before loadedAs builds the model that reads them.
    Fixture m_fixture;
};

// A new class is named after the course and the number of its lessons plus one: 4 lessons give
// "Maths - 5", and none gives "Maths - 1". The other two rows also have 4 lessons, so a name built
// from the count would show up as "Maths - 5" instead of "Algebra".
void TestCreateClassFields::defaultName_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<int>("lessons");
    QTest::addColumn<QString>("name");

    QTest::newRow("new class of a course with 4 lessons") << Context::New << 4 << "Maths - 5";
    QTest::newRow("new class of a course without lessons") << Context::New << 0 << "Maths - 1";
    QTest::newRow("an edit is never renamed") << Context::NotStarted << 4 << "Algebra";
    QTest::newRow("a copy keeps the copied name") << Context::Copy << 4 << "Algebra";
}

void TestCreateClassFields::defaultName()
{
    QFETCH(Context, context);
    QFETCH(int, lessons);
    QFETCH(QString, name);

    NuvTest::EngineFixture fixture(kSchool);
    // Each lesson gets its own id, 700 to 703 for a count of 4, so that they stand as separate
    // lessons of the course.
    for (int i = 0; i < lessons; ++i)
        fixture.lesson(kCourse, 700 + i).add();
    // Routed for the new class as well, whose expected name still comes from the course and not
    // from this record.
    m_fixture.routeClass(WebReply::ok(classRecord()));
    auto model = loadedAs(context);
    QVERIFY(model);
    QVERIFY(initialized(*model));
    QCOMPARE(model->getName(), name);
    QCOMPARE(model->getCourseName(), QStringLiteral("Maths"));
}

// Holds back two engine fetches and releases them one at a time, to show that a step waits for its
// own input and not for those of the other steps. The loading callbacks count how often the
// indicator is shown and stopped over the whole run.
void TestCreateClassFields::stepsWaitForTheirInputs()
{
    auto model = loadedAs(Context::New);
    QVERIFY(model);
    int shows = 0;
    int stops = 0;
    model->setShowLoadingFunc([&shows](const QString &) { ++shows; });
    model->setStopLoadingFunc([&stops] { ++stops; });
    NuvEngine::FetchGate *gate = NuvEngine::CourseEngine::instance()->fetchGate();
    // The gate has to be closed before initializeFields starts the fetches; closed later, the
    // replies could already be in and the order would no longer be under the test's control.
    gate->setHeld(true, NuvEngine::CourseEngine::EnFetchLessonCount | NuvEngine::CourseEngine::EnFetchUnits);

    const QFuture<void> fields = model->initializeFields();
    // Read without waiting: the indicator is already shown when the call returns, and one call
    // shows it once although several steps run.
    QCOMPARE(shows, 1);
    // The teach mode is in (the last choices were loaded with the data): seats, options and
    // control states follow it, while the name and unit steps still wait.
    QTRY_COMPARE(model->getSeatNumCode(), QStringLiteral("1V6"));
    QVERIFY(model->isSeatNumEnabled());
    gate->setHeld(false, NuvEngine::CourseEngine::EnFetchUnits);
    // Gives the event loop time to deliver the units and to finish the future too early if it were
    // going to. The checks after it then prove that the lesson count alone still keeps the run
    // open.
    QTest::qWait(50);
    QVERIFY(!fields.isFinished());
    QCOMPARE(stops, 0);
    // The unit step is done while the name step still waits. No units were set for the course, so
    // the list holds the one default entry, whose id is 0.
    QCOMPARE(model->getUnitList().size(), 1);
    QCOMPARE(model->getUnitList().first()->id, quint64(0));
    gate->setHeld(false, NuvEngine::CourseEngine::EnFetchLessonCount);
    QVERIFY(finishes(fields));
    // The indicator is stopped once, after the last step, which matches the single show above.
    QCOMPARE(stops, 1);
    QCOMPARE(model->getName(), QStringLiteral("Maths - 1"));
}

// The earliest start date is the earlier of the server's date and this computer's date. A server 3
// days behind moves it to today - 3, while a server 2 days ahead leaves it at today. The latest
// date is counted from that minimum, not from today.
void TestCreateClassFields::startDateBounds_data()
{
    QTest::addColumn<int>("serverDays");
    QTest::addColumn<int>("minDays");

    QTest::newRow("server clock behind") << -3 << -3;
    QTest::newRow("server clock ahead") << 2 << 0;
}

void TestCreateClassFields::startDateBounds()
{
    QFETCH(int, serverDays);
    QFETCH(int, minDays);

    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime::currentDateTime().addDays(serverDays));
    auto model = loadedAs(Context::New);
    QVERIFY(model);
    // Runs the start time step alone, so no other step has to be waited for.
    model->initializeStartTime();
    const QDate today = QDate::currentDate();
    QCOMPARE(model->getMinStartDate(), today.addDays(minDays));
    // Two calendar years after the minimum: with the server 3 days behind, the range also ends 3
    // days earlier.
    QCOMPARE(model->getMaxStartDate(), today.addDays(minDays).addYears(2));
}

// Decides when a loaded start is replaced by the current time. A copy gives up a start that is
// past or only 200 s ahead but keeps one 3600 s ahead, a draft gives up a past start, and an edit
// of a published class keeps even a past one.
void TestCreateClassFields::startOfCopiesAndDrafts_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<qint64>("startIn");
    QTest::addColumn<bool>("useCurrentTime");
    QTest::addColumn<bool>("keepsStart");

    QTest::newRow("copy 200 s ahead starts now") << Context::Copy << qint64(200) << true << false;
    QTest::newRow("copy in the past starts now") << Context::Copy << qint64(-7200) << true << false;
    QTest::newRow("copy an hour ahead keeps it") << Context::Copy << qint64(3600) << false << true;
    // Here keepsStart is true together with useCurrentTime. That pair selects the exact comparison
    // with the model's own server time, not a comparison with the stored start.
    QTest::newRow("draft in the past uses now") << Context::Draft << qint64(-7200) << true << true;
    QTest::newRow("draft ahead keeps its start") << Context::Draft << qint64(3600) << false << true;
    QTest::newRow("published edit keeps its start") << Context::NotStarted << qint64(-7200) << false << true;
}

void TestCreateClassFields::startOfCopiesAndDrafts()
{
    QFETCH(Context, context);
    QFETCH(qint64, startIn);
    QFETCH(bool, useCurrentTime);
    QFETCH(bool, keepsStart);

    // Computed when the row runs and not in the table, so that the offset is measured from the
    // moment the model loads the record.
    const qint64 start = QDateTime::currentSecsSinceEpoch() + startIn;
    m_fixture.routeClass(WebReply::ok(classRecord({{"startTime", start}, {"endTime", start + 2700}})));
    auto model = loadedAs(context);
    QVERIFY(model);
    model->initializeStartTime();
    QCOMPARE(model->isUseCurrentTime(), useCurrentTime);
    // With keepsStart the start must match to the second. Otherwise it is compared with this
    // computer's clock, and up to 2 s are allowed because time passes between loading and
    // checking.
    if (keepsStart)
        QCOMPARE(model->getStartDateTime().toSecsSinceEpoch(), useCurrentTime ? model->getServerTimeSecs(false) : start);
    else
        QVERIFY(qAbs(model->getStartDateTime().toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()) <= 2);
}

// Follows the student step from the course members to the name map, the selection and the stored
// picker entry. Members are filtered by cancelled account and by role, and the selection begins
// with every student that is left.
void TestCreateClassFields::studentsAndCandidates()
{
    // A cancelled student, and a member of top identity who teaches: neither is offered.
    NuvUtils::setCancelledAccounts({QStringLiteral("tel-%1").arg(kStudentC)});
    NuvEngine::ContactsEngine::instance()->addMember(
        NuvEngine::ClusterID(kCourse, 0),
        NuvEngine::ClusterMemberInfoPtr::create(77, QStringLiteral("Head"), ClusterMemberInfo::IdentityTop,
                                                ClusterMemberInfo::LessonIdentityTeacher));
    Fixture::addUser(77);
    // The cookie's key joins the school and the course, and its value has to be set before the
    // step runs. It comes back below as the groupId 31 of the picker entry.
    CookieManager::instance()->set(QStringLiteral("groupId-%1-%2").arg(kSchool).arg(kCourse).toStdString(), "31");
    auto model = loadedAs(Context::New);
    QVERIFY(model);
    model->initializeStudents();

    const QMap<quint64, QString> names = model->getStudentNameMap();
    // QMap keeps its keys in ascending order, so the expected list has kStudentB first because its
    // id is the smaller one. The selected students come in the same order.
    QCOMPARE(names.keys(), (QList<quint64> {kStudentB, kStudentA}));
    QCOMPARE(names.value(kStudentA), QStringLiteral("Sam"));
    // This student has no name to show, so the id written as text takes its place and the entry is
    // not left blank.
    QCOMPARE(names.value(kStudentB), QString::number(kStudentB));
    QCOMPARE(model->getStudents(), (QList<quint64> {kStudentB, kStudentA}));
    QVERIFY(model->isAllStudent());
    QVERIFY(model->hasAssistantCandidates());
    const QJsonObject entry = studentPickerEntry();
    // Compared as a JSON number: QJsonValue(1) does not equal QJsonValue(true), so storing a
    // boolean here would fail the check.
    QCOMPARE(entry.value("isAllStudent"), QJsonValue(1));
    QCOMPARE(entry.value("groupId").toInt(), 31);
    QCOMPARE(entry.value("selectedNum").toInt(), 2);
    // The all flag takes every student, whatever list comes with it.
    model->setStudents({kStudentA}, false);
    QCOMPARE(model->getStudents(), (QList<quint64> {kStudentA}));
    model->setStudents({kStudentA}, true);
    QCOMPARE(model->getStudents(), (QList<quint64> {kStudentB, kStudentA}));

    // Without the assistant and the candidate no one is left to assist.
    NuvUtils::setCancelledAccounts({QStringLiteral("tel-%1").arg(kAssistant), QStringLiteral("tel-%1").arg(kCandidate),
                                    QStringLiteral("tel-%1").arg(kMe)});
    // A second model is loaded because the first has already worked out its candidates from the
    // earlier set of accounts.
    auto other = loadedAs(Context::New);
    QVERIFY(other);
    other->initializeStudents();
    QVERIFY(!other->hasAssistantCandidates());
}

// A new class takes its options from the user's stored settings, limited by the school's settings,
// while an edit takes them from its record. With nothing stored, display seats and auto on-stage
// begin on, report viewing and station broadcast off.
void TestCreateClassFields::rememberedOptions_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QJsonObject>("setting");
    QTest::addColumn<QList<int>>("expected"); // display seats, auto on-stage, report viewing, station broadcast

    QTest::newRow("nothing stored") << Context::New << QVariantMap() << QJsonObject() << QList<int> {1, 1, 0, 0};
    // Auto on-stage depends on display seats: the stored 1 is overruled by the stored 0 and both
    // end up as 0.
    QTest::newRow("display seats off forces auto-stage off")
        << Context::New << QVariantMap {{"displaySeats", 0}, {"studentsAutoStage", 1}} << QJsonObject()
        << QList<int> {0, 0, 0, 0};
    QTest::newRow("station broadcast with both school fields")
        << Context::New << QVariantMap {{"omoStationBroadcast", 1}, {"allowStudentsViewReports", 1}} << QJsonObject()
        << QList<int> {1, 1, 1, 1};
    // The stored 1 counts only while the school allows station broadcast. With the school's field
    // at 0 the last value becomes 0 and the other options are unaffected.
    QTest::newRow("station broadcast without the school switch")
        << Context::New << QVariantMap {{"omoStationBroadcast", 1}}
        << QJsonObject {{"omoStationBroadcastSchool", 0}} << QList<int> {1, 1, 0, 0};
    // Both stored values are 0, yet all four options stay 1, which shows that the settings are not
    // applied to an edit.
    QTest::newRow("an edit keeps the loaded options")
        << Context::NotStarted << QVariantMap {{"displaySeats", 0}, {"studentsAutoStage", 0}} << QJsonObject()
        << QList<int> {1, 1, 1, 1};
}

void TestCreateClassFields::rememberedOptions()
{
    QFETCH(Context, context);
    QFETCH(QVariantMap, stored);
    QFETCH(QJsonObject, setting);
    QFETCH(QList<int>, expected);

    // The column's keys are the setting names themselves. They have to be written before
    // initializeOptions reads them.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        NuvSettings::instance()->setSetting(it.key(), it.value());
    m_fixture.setSchoolSetting(setting);
    m_fixture.routeClass(WebReply::ok(classRecord()));
    auto model = loadedAs(context);
    QVERIFY(model);
    model->initializeOptions();
    QCOMPARE((QList<int> {model->getCameraHide(), model->getIsAutoOnstage(), model->getIsAllowCheck(),
                          model->getOmoStationBroadcast()}),
             expected);
    // Filling in remembered values must not count as a choice by the user, even where the value
    // differs from the default.
    if (context == Context::New)
        QVERIFY(!model->isDisplaySeatsChanged());
}

// Remembered choices are applied to a new class and left alone for an edit. Both models run with
// the same stored teach mode and unit cookie, so the difference comes from the context.
void TestCreateClassFields::teachModeAndUnit()
{
    // The last choice of this user was a smart classroom; another user's is ignored.
    LastClassModeSelectHelper modes;
    modes.setLastIsNormalClass(false);
    modes.save();
    // The unit is remembered by name under the course's id. The course must offer a unit of that
    // name as well, which the next line provides with id 5.
    CookieManager::instance()->set(QStringLiteral("selectUnitName-%1").arg(kCourse).toStdString(), "Unit 9");
    NuvEngine::CourseEngine::instance()->setCourseUnits(kCourse, {NuvEngine::UnitInfo {5, "Unit 9"}});

    auto model = loadedAs(Context::New);
    QVERIFY(model);
    QVERIFY(initialized(*model));
    QCOMPARE(model->getTeachMode(), 2);
    QCOMPARE(model->getUnitName(), QStringLiteral("Unit 9"));
    QCOMPARE(model->getUnitList().size(), 1);
    // The id shows that the list came from the course; the default unit would have id 0.
    QCOMPARE(model->getUnitList().first()->id, quint64(5));

    // An edit keeps its own teach mode and unit.
    m_fixture.routeClass(WebReply::ok(classRecord()));
    auto edit = loadedAs(Context::NotStarted);
    QVERIFY(edit);
    QVERIFY(initialized(*edit));
    // The smart classroom choice and the "Unit 9" cookie are still stored at this point, so 0 and
    // "Unit 3" prove that neither has overwritten the edit.
    QCOMPARE(edit->getTeachMode(), 0);
    QCOMPARE(edit->getUnitName(), QStringLiteral("Unit 3"));
}

// Fixes which controls and options can be used in each state of a class. The status of the form
// and the start time of the lesson record both count: a class that has not started loses most
// controls once its lesson begins within 20 minutes. An unverified school takes away the four
// recording and web options but leaves the controls as they are.
void TestCreateClassFields::controlStates_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<qint64>("lessonStartsIn"); // 0: no lesson record
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("enabled");       // the controls that stay enabled, in table order
    QTest::addColumn<QString>("options");       // record classroom, record scene, web live, web playback
    QTest::addColumn<bool>("restricted");

    // Controls: N name, D duration, S start, T teacher, A assistants, P students, U unit,
    // V display seats, O auto on-stage, R report viewing, B station broadcast, E seat number,
    // G recording settings, L online card, M smart card, C cover.
    QTest::newRow("ended edit") << Context::Ended << qint64(3600) << true << "UR" << "0001" << false;
    QTest::newRow("ongoing edit") << Context::Ongoing << qint64(3600) << true << "TAPURG" << "0001" << false;
    // Nothing is recorded yet: web live and playback wait for a recording option.
    QTest::newRow("new class") << Context::New << qint64(0) << true << "NDSTAPUVORBEGLMC" << "1100" << false;
    QTest::newRow("draft") << Context::Draft << qint64(0) << true << "NDSTAPUVORBEGLMC" << "1111" << false;
    // 600 s is inside the 20 minutes, so "TAUR" remains: teacher, assistants, unit and report
    // viewing. Unlike in an ongoing class, students and recording settings are locked too.
    QTest::newRow("starts within 20 minutes") << Context::NotStarted << qint64(600) << true << "TAUR" << "0001"
                                              << true;
    // Started already, though the form still says not started: as soon as can be.
    QTest::newRow("started a minute ago") << Context::NotStarted << qint64(-60) << true << "TAUR" << "0001" << true;
    QTest::newRow("starts in three hours") << Context::NotStarted << qint64(3 * 3600) << true
                                           << "NDSTAPUVORBEGLMC" << "1111" << false;
    // With no lesson record there is no start to compare with, so the edit is as open as the one
    // that starts in three hours.
    QTest::newRow("no lesson record") << Context::NotStarted << qint64(0) << true << "NDSTAPUVORBEGLMC" << "1111"
                                      << false;
    QTest::newRow("unverified school") << Context::New << qint64(0) << false << "NDSTAPUVORBEGLMC" << "0000"
                                       << false;
    QTest::newRow("unverified school, ended edit") << Context::Ended << qint64(3600) << false << "UR" << "0000"
                                                   << false;
}

void TestCreateClassFields::controlStates()
{
    QFETCH(Context, context);
    QFETCH(qint64, lessonStartsIn);
    QFETCH(bool, verified);
    QFETCH(QString, enabled);
    QFETCH(QString, options);
    QFETCH(bool, restricted);

    // The record has to be in the engine before the model loads. The fixture object is a temporary
    // that is gone after this statement, while the lesson it added is still used by the model.
    if (lessonStartsIn != 0)
        NuvTest::EngineFixture(kSchool).lesson(kCourse, kClass).startsIn(lessonStartsIn).add();
    if (!verified)
        m_fixture.setSchoolSetting({{"schoolAuthStatus", 1}});
    m_fixture.routeClass(WebReply::ok(classRecord()));
    auto model = loadedAs(context);
    QVERIFY(model);
    // Checked ahead of the field steps: the answer is there as soon as the model is loaded. The
    // matching restriction is checked after the steps, at the end.
    QCOMPARE(model->isStartingSoon(), restricted);
    QVERIFY(initialized(*model));

    // The letters and the array below are read with one index, so they must have the same length
    // and order. A letter without a control would read past the end of the array, and a new
    // control needs its letter at the same position in the table rows too.
    const QString letters = QStringLiteral("NDSTAPUVORBEGLMC");
    const CreateClassModel::EnControl controls[] = {
        CreateClassModel::EnControlClassName, CreateClassModel::EnControlDuration,
        CreateClassModel::EnControlStartTime, CreateClassModel::EnControlTeacher,
        CreateClassModel::EnControlAssistant, CreateClassModel::EnControlStudent, CreateClassModel::EnControlUnit,
        CreateClassModel::EnControlDisplaySeats, CreateClassModel::EnControlAutoOnstage,
        CreateClassModel::EnControlAllowCheck, CreateClassModel::EnControlOmoStationBroadcast,
        CreateClassModel::EnControlSeatNum, CreateClassModel::EnControlRecordingSetting,
        CreateClassModel::EnControlOnlineClassroomCard, CreateClassModel::EnControlSmartClassroomCard,
        CreateClassModel::EnControlCover};
    QString actual;
    for (int i = 0; i < letters.size(); ++i) {
        if (model->isControlEnabled(controls[i]))
            actual += letters.at(i);
    }
    QCOMPARE(actual, enabled);
    // The casts turn each flag into the digit 0 or 1, which gives a four-character text in the
    // order of the options column.
    const QString actualOptions = QStringLiteral("%1%2%3%4")
                                      .arg(int(model->isRecordClassroomEnabled()))
                                      .arg(int(model->isRecordSceneEnabled()))
                                      .arg(int(model->isWebLiveEnabled()))
                                      .arg(int(model->isWebPlaybackEnabled()));
    QCOMPARE(actualOptions, options);
    QCOMPARE(model->isEditRestrictedBeforeStart(), restricted);
}

// All lengths are in seconds. A request of -1 or 0 asks the model to choose a length, and other
// values are taken as given and then checked against the range. The range begins at 900 and ends
// at the school's limit, or at 60000000 when that limit is 0.
void TestCreateClassFields::lessonHour_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("lastLength");   // -1: none stored
    QTest::addColumn<qint64>("requested");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("max");

    // A last length of 2700 is stored but version 1 does not use it, so the default of 2400 is
    // chosen.
    QTest::newRow("-1: the default of version 1") << Context::New << 1 << 0 << 2700 << qint64(-1) << qint64(2400)
                                                  << 60000000;
    QTest::newRow("-1: the last length of version 2") << Context::New << 2 << 0 << 2700 << qint64(-1)
                                                      << qint64(2700) << 60000000;
    // The stored 5000 is above the limit of 1200 and is dropped. The default of 2400 is above it
    // too, so the length ends at 1200.
    QTest::newRow("-1: an unusable last length and a default above the limit")
        << Context::New << 2 << 1200 << 5000 << qint64(-1) << qint64(1200) << 1200;
    QTest::newRow("0: the same case gives the minimum") << Context::New << 2 << 1200 << 5000 << qint64(0)
                                                        << qint64(900) << 1200;
    QTest::newRow("0: the last length") << Context::New << 2 << 0 << 2700 << qint64(0) << qint64(2700) << 60000000;
    QTest::newRow("out of range, view not filled: the maximum")
        << Context::New << 1 << 3000 << -1 << qint64(4000) << qint64(3000) << 3000;
    // 37 minutes are 2220 s, which is within the range. A copy still moves to 2400, whereas the
    // new class two rows on keeps 2220.
    QTest::newRow("a copy with 37 minutes gets 40") << Context::Copy << 1 << 0 << -1 << qint64(37 * 60)
                                                    << qint64(2400) << 60000000;
    QTest::newRow("a new class with 37 minutes keeps them") << Context::New << 1 << 0 << -1 << qint64(37 * 60)
                                                            << qint64(37 * 60) << 60000000;
    // 100 s is below the minimum of 900. A copy then falls back to 2400 and not to the nearest
    // bound.
    QTest::newRow("a copy out of range gets 40 minutes") << Context::Copy << 1 << 0 << -1 << qint64(100)
                                                         << qint64(2400) << 60000000;
    // The range does not apply to an ended class: 100 s stays although the minimum is still
    // reported as 900.
    QTest::newRow("an ended class keeps its length") << Context::Ended << 1 << 3000 << -1 << qint64(100)
                                                     << qint64(100) << 3000;
}

void TestCreateClassFields::lessonHour()
{
    QFETCH(Context, context);
    QFETCH(int, version);
    QFETCH(int, limit);
    QFETCH(int, lastLength);
    QFETCH(qint64, requested);
    QFETCH(qint64, duration);
    QFETCH(int, max);

    // -1 leaves the setting unwritten, which is a different case from a stored length that cannot
    // be used.
    if (lastLength >= 0) {
        LastLessonLengthSelectHelper lengths;
        lengths.setLastTimeLength(lastLength);
        lengths.save();
    }
    m_fixture.setSchoolSetting({{"schoolServiceVersion", version}, {"classTimeTopLimit", limit}});
    m_fixture.routeClass(WebReply::ok(classRecord()));
    auto model = loadedAs(context);
    QVERIFY(model);
    model->updateLessonHour(requested);
    QCOMPARE(model->getLessonDuration(), duration);
    QCOMPARE(model->getMinLessonDuration(), 900);
    QCOMPARE(model->getMaxLessonDuration(), max);
}

// The option is chosen in steps: the remembered one if the school offers it, then the default of
// the service version, then the last plain option, then the first of the list.
void TestCreateClassFields::seatChoice_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QJsonArray>("seats");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("seatNum");

    // The first argument is the number on stage and the third selects the variant: seat(6, 0, 0)
    // is "1V6", seat(1, 0, 1) is "1V1(HD)" and seat(6, 0, 2) is "1V6(FHD)".
    const QJsonArray all {seat(0, 0, 0), seat(1, 0, 1), seat(6, 0, 0), seat(6, 0, 2), seat(8, 0, 0)};
    QTest::newRow("the remembered option") << "1V6(FHD)" << all << 2 << "1V6(FHD)" << 6;
    // "1V3" is not among the offered seats, so the remembered choice is passed over.
    QTest::newRow("the default of version 2") << "1V3" << all << 2 << "1V6" << 6;
    QTest::newRow("the default of version 5") << "" << all << 5 << "1V8" << 8;
    // Neither default is offered. seat(1, 0, 1) comes last but is an HD option, so the last plain
    // one is seat(4, 0, 0), which gives "1V4".
    QTest::newRow("the last plain option") << "" << QJsonArray {seat(0, 0, 0), seat(4, 0, 0), seat(1, 0, 1)} << 2
                                           << "1V4" << 4;
    QTest::newRow("the first option") << "" << QJsonArray {seat(1, 0, 1), seat(6, 0, 2)} << 2 << "1V1(HD)" << 1;
}

void TestCreateClassFields::seatChoice()
{
    QFETCH(QString, last);
    QFETCH(QJsonArray, seats);
    QFETCH(int, version);
    QFETCH(QString, code);
    QFETCH(int, seatNum);

    if (!last.isEmpty())
        NuvSettings::instance()->setSetting(QStringLiteral("lessonType"), last);
    m_fixture.setSchoolSetting({{"seatDetails", seats}, {"schoolServiceVersion", version}});
    auto model = loadedAs(Context::New);
    QVERIFY(model);
    // Switching the teach mode of a new class chooses the option afresh.
    QVERIFY(model->updateTechModeFromUI(1));
    QCOMPARE(model->getSeatNumCode(), code);
    QCOMPARE(model->getSeatNum(), seatNum);
    // The wording is left open; the test asks only that a chosen option has a text and a tip.
    QVERIFY(!model->getSeatNumText().isEmpty());
    QVERIFY(!model->getSeatNumRightTip().isEmpty());
}

// Turns the flags and seat count of a record back into an option. The record's seatNum is one
// higher than the number on stage: 2 gives 1, 7 gives 6 and 13 gives 12.
void TestCreateClassFields::seatOfALoadedClass_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<int>("isDc");
    QTest::addColumn<int>("isHd");
    QTest::addColumn<int>("seatNum");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("stage");

    QTest::newRow("dual camera, one on stage") << Context::NotStarted << 3 << 2 << 2 << "1V1(Dual)" << 1;
    // The same flags as in the row above give the dual option with one on stage but the full HD
    // option with six, so the flags alone do not decide the code.
    QTest::newRow("dual camera, six on stage") << Context::NotStarted << 3 << 2 << 7 << "1V6(FHD)" << 6;
    QTest::newRow("one camera, standard") << Context::NotStarted << 0 << 0 << 7 << "1V6" << 6;
    QTest::newRow("HD") << Context::NotStarted << 0 << 1 << 2 << "1V1(HD)" << 1;
    // An option the school no longer offers: an ended class keeps it, another gets a usable one.
    QTest::newRow("ended class keeps 1V12") << Context::Ended << 0 << 0 << 13 << "1V12" << 12;
    QTest::newRow("not started class drops 1V12") << Context::NotStarted << 0 << 0 << 13 << "1V6" << 6;
}

void TestCreateClassFields::seatOfALoadedClass()
{
    QFETCH(Context, context);
    QFETCH(int, isDc);
    QFETCH(int, isHd);
    QFETCH(int, seatNum);
    QFETCH(QString, code);
    QFETCH(int, stage);

    m_fixture.routeClass(WebReply::ok(classRecord({{"isDc", isDc}, {"isHd", isHd}, {"seatNum", seatNum}})));
    auto model = loadedAs(context);
    QVERIFY(model);
    // The seat is settled by the field steps, where an option that is no longer offered is
    // replaced; reading it straight after loading could give another result.
    QVERIFY(initialized(*model));
    QCOMPARE(model->getSeatNumCode(), code);
    QCOMPARE(model->getSeatNum(), stage);
}

// checkInputValid reports each bad control through one signal, and isInputValid then gives the
// overall result. A fresh model uses the current time and passes without a signal.
void TestCreateClassFields::startChecks()
{
    auto model = loadedAs(Context::New);
    QVERIFY(model);
    QSignalSpy invalid(model.get(), &CreateClassServiceModel::signalInputInvalid);
    model->checkInputValid();
    QCOMPARE(invalid.count(), 0);
    QVERIFY(model->isInputValid());

    // The false ends the use of the current time; otherwise the past start would not be the one
    // checked.
    model->setStartTimeFromView(QDateTime::currentDateTime().addDays(-2), false);
    model->checkInputValid();
    // A start two days ago is wrong in date and in time. Both are reported, the date first.
    QCOMPARE(invalid.count(), 2);
    QCOMPARE(invalid.at(0).first().value<EnFromControl>(), EnFromStartDate);
    QCOMPARE(invalid.at(1).first().value<EnFromControl>(), EnFromStartTime);
    QVERIFY(!model->isInputValid());

    // Earlier today: the date is fine, the time is not.
    invalid.clear();
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-120);
    // In the first two minutes after midnight, 120 s earlier is yesterday and the date would be
    // reported as well, so the check is left out then.
    if (earlier.date() == QDate::currentDate()) {
        model->setStartTimeFromView(earlier, false);
        model->checkInputValid();
        QCOMPARE(invalid.count(), 1);
        QCOMPARE(invalid.first().first().value<EnFromControl>(), EnFromStartTime);
    }
}

// The seat option is remembered only once the model has a teach mode. The first save finishes
// normally but leaves the setting absent, and the same call stores it after the mode is set to 1.
// The key is the one seatChoice fills for its remembered option.
void TestCreateClassFields::savedSeatOption()
{
    auto model = loadedAs(Context::New);
    QVERIFY(model);
    QVERIFY(finishes(model->saveSeatNumberConfigAsync(QStringLiteral("1V6(HD)"))));
    QVERIFY(!storedSetting(QStringLiteral("lessonType")).isValid());
    model->setTeachMode(1);
    QVERIFY(finishes(model->saveSeatNumberConfigAsync(QStringLiteral("1V6(HD)"))));
    QCOMPARE(storedSetting(QStringLiteral("lessonType")).toString(), QStringLiteral("1V6(HD)"));
}

// The students are written in the order of the reply, not sorted by id as in the name map. The ids
// are compared as plain digits, so an id that lost precision or was put in quotes would fail.
void TestCreateClassFields::studentsJsonKeepsIds()
{
    m_fixture.routeClass(WebReply::ok(classRecord()));
    m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA, kStudentB})));
    auto model = loadedAs(Context::NotStarted);
    QVERIFY(model);
    QCOMPARE(model->buildStudentsJson(),
             QStringLiteral("[{\"courseId\":%1,\"groupId\":0,\"isAllStudent\":0,\"studentUid\":[%2,%3]}]")
                 .arg(kCourse)
                 .arg(kStudentA)
                 .arg(kStudentB));
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
NUV_TEST_MAIN(TestCreateClassFields)
#include "tst_createclassfields.moc"
