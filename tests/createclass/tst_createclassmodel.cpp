/*
 * Checks the rules CreateClassModel keeps by itself, without a service model, network replies or
 * stored settings. Each test builds a fresh form state through makeModel, calls a setter or two
 * and reads the result back, with the server clock of the engine as the one outside input. Three
 * kinds of state are told apart throughout: the value, whether it was set by the user, and whether
 * the form was modified after its view was filled.
 */
#include "Model/CreateClassModel/createclassmodel.h"

#include "NuvCoreEngine/coreengine.h"
#include "support/nuvtest.h"

#include <QTimeZone>

namespace {

// A form state as a form's service model starts it, with the given options.
CreateClassModel makeModel(int recordClassroom = 0, int recordScene = 0, int webLive = 0, int webPlayback = 0)
{
    // Everything but the four recording and web options begins empty or 0, so a value other than
    // that in a test comes from the setters it calls or from the model's own defaults.
    return CreateClassModel(QString(), 0, QDate(), QDate(), 0, {}, 0, {}, 0, 0, recordClassroom, recordScene, webLive,
                            webPlayback, QString());
}

// The form state once the school's setting allowed live and playback (set as the service model does).
class LiveAllowedModel : public CreateClassModel
{
public:
    LiveAllowedModel(int recordClassroom, int recordScene)
        : CreateClassModel(QString(), 0, QDate(), QDate(), 0, {}, 0, {}, 0, 0, recordClassroom, recordScene, 1, 1,
                           QString())
    {
        // Assigned in the body because a constructor's initialiser list cannot name a member of
        // the base class. It is set after the base constructor has run with live and playback on.
        m_livePlaybackAllowed = true;
    }
};

} // namespace

class TestCreateClassModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row, so a server time set by one test does not reach the next.
    void cleanup() { NuvEngine::CoreEngine::instance()->reset(); }

    void serverTimeRounding_data();
    void serverTimeRounding();
    void startFollowsTheServerClock();
    void assistantText_data();
    void assistantText();
    void emptyUnitListGetsTheDefaultUnit();
    void optionByControl_data();
    void optionByControl();
    void displaySeatsMarkedAsSet();
    void schoolIndexBounds_data();
    void schoolIndexBounds();
    void resolutionFromLessonFlags_data();
    void resolutionFromLessonFlags();
    void recordingOffClearsLiveOptions_data();
    void recordingOffClearsLiveOptions();
    void modifiedAfterTheViewIsFilled();
};

// The rounded time is the next full five minutes plus two more. 10:03 goes to 10:05 and then
// 10:07; 10:05 is already full, yet it moves on to 10:10 and gives 10:12. Seconds are dropped, as
// 10:09:59 shows.
void TestCreateClassModel::serverTimeRounding_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("rounded");

    QTest::newRow("10:00:30") << QTime(10, 0, 30) << QTime(10, 7);
    QTest::newRow("10:03") << QTime(10, 3) << QTime(10, 7);
    QTest::newRow("10:05") << QTime(10, 5) << QTime(10, 12);
    QTest::newRow("10:09:59") << QTime(10, 9, 59) << QTime(10, 12);
}

void TestCreateClassModel::serverTimeRounding()
{
    QFETCH(QTime, now);
    QFETCH(QTime, rounded);

    const QDate day(2026, 3, 2);
    // A fixed day in UTC keeps the result independent of the time zone of the computer that runs
    // the test.
    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime(day, now, Qt::UTC));
    const CreateClassModel model = makeModel();
    // Without rounding the server time comes back to the exact second.
    QCOMPARE(model.getServerTimeSecs(false), QDateTime(day, now, Qt::UTC).toSecsSinceEpoch());
    QCOMPARE(model.getServerTimeSecs(true), QDateTime(day, rounded, Qt::UTC).toSecsSinceEpoch());
}

// While the current time is in use, the start is derived from the server clock at each read and a
// stored start is ignored. The two getters differ: the one in seconds adds 120, the other returns
// the server time as it is.
void TestCreateClassModel::startFollowsTheServerClock()
{
    const QDateTime server(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    NuvEngine::CoreEngine::instance()->setServerDateTime(server);
    CreateClassModel model = makeModel();
    QVERIFY(model.isUseCurrentTime());
    QCOMPARE(model.getStartTimeSecs(), server.toSecsSinceEpoch() + 120);
    QCOMPARE(model.getStartDateTime().toSecsSinceEpoch(), server.toSecsSinceEpoch());

    // A stored start does not end the use of the current time; only a start with the flag off does.
    const QDateTime chosen = server.addDays(1);
    model.setStartDateTime(chosen);
    QVERIFY(model.isUseCurrentTime());
    QCOMPARE(model.getStartTimeSecs(), server.toSecsSinceEpoch() + 120);
    // The false flag is what makes the chosen start count. From here on the 120 s are no longer
    // added and both getters agree.
    model.setStartTime(static_cast<quint64>(chosen.toSecsSinceEpoch()), false);
    QCOMPARE(model.getStartTimeSecs(), chosen.toSecsSinceEpoch());
    QCOMPARE(model.getStartDateTime(), chosen);
}

void TestCreateClassModel::assistantText_data()
{
    QTest::addColumn<QList<quint64>>("assistants");
    QTest::addColumn<QString>("text");

    QTest::newRow("two") << QList<quint64> {11, 22} << "[11,22]";
    QTest::newRow("none") << QList<quint64> {} << "[]";
    // The largest unsigned 64-bit number. Passing it through a signed integer or a double would
    // change the digits.
    QTest::newRow("64-bit") << QList<quint64> {18446744073709551615ULL} << "[18446744073709551615]";
}

void TestCreateClassModel::assistantText()
{
    QFETCH(QList<quint64>, assistants);
    QFETCH(QString, text);

    CreateClassModel model = makeModel();
    model.setAssistants(assistants);
    QCOMPARE(model.getAssistantUidsText(), text);
    // Setting marks the list as changed even in the row with no assistants, while loading the same
    // list below does not. Mixing up the two calls would make an untouched form look edited.
    QVERIFY(model.isAssistantsChanged());
    CreateClassModel loaded = makeModel();
    loaded.loadAssistants(assistants);
    QCOMPARE(loaded.getAssistantUidsText(), text);
    QVERIFY(!loaded.isAssistantsChanged());
}

void TestCreateClassModel::emptyUnitListGetsTheDefaultUnit()
{
    CreateClassModel model = makeModel();
    // An empty list is never kept: the default unit with id 0 takes its place, so the first entry
    // can be read without a check for size.
    model.setUnitList({});
    QCOMPARE(model.getUnitList().size(), 1);
    QCOMPARE(model.getUnitList().first()->id, quint64(0));
    QCOMPARE(model.getUnitList().first()->name, qtTrId("ID_Launcher_DefaultUnit"));

    auto unit = NuvEngine::UnitInfoPtr::create();
    // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold; an id
    // converted on the way would come back one lower.
    unit->id = 9007199254740993ULL;
    unit->name = QStringLiteral("Unit 1");
    model.setUnitList({unit});
    // The new list replaces the default unit and is not added to it, so the size stays 1.
    QCOMPARE(model.getUnitList().size(), 1);
    QCOMPARE(model.getUnitList().first()->id, 9007199254740993ULL);
}

// Each control switches exactly one of the eight options. Report viewing, the seventh value, is 1
// in every row because a fresh model has it on.
void TestCreateClassModel::optionByControl_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QList<int>>("options"); // record type, record state, live, open, seats, stage, check, omo

    QTest::newRow("record classroom") << int(EnFromRecordClassroom) << true << QList<int> {1, 0, 0, 0, 0, 0, 1, 0};
    QTest::newRow("record scene") << int(EnFromRecordScene) << true << QList<int> {0, 1, 0, 0, 0, 0, 1, 0};
    QTest::newRow("display seats") << int(EnFromDisplaySeats) << true << QList<int> {0, 0, 0, 0, 1, 0, 1, 0};
    QTest::newRow("auto on-stage") << int(EnFromAutoOnstage) << true << QList<int> {0, 0, 0, 0, 0, 1, 1, 0};
    // Switching on what is already on returns false and leaves the options as they were.
    QTest::newRow("report viewing is on already") << int(EnFromAllowReportViewing) << false
                                                  << QList<int> {0, 0, 0, 0, 0, 0, 1, 0};
    QTest::newRow("station broadcast") << int(EnFromOmoStationBroadcast) << true << QList<int> {0, 0, 0, 0, 0, 0, 1, 1};
    QTest::newRow("control 5 changes nothing") << 5 << false << QList<int> {0, 0, 0, 0, 0, 0, 1, 0};
    QTest::newRow("the start date is no option") << int(EnFromStartDate) << false
                                                 << QList<int> {0, 0, 0, 0, 0, 0, 1, 0};
}

void TestCreateClassModel::optionByControl()
{
    QFETCH(int, control);
    QFETCH(bool, changed);
    QFETCH(QList<int>, options);

    CreateClassModel model = makeModel();
    // Has to come first: changes made before the view is filled do not count as modifications.
    model.setViewFilled(true);
    QVERIFY(!model.isModified());
    // The result tells whether the value changed. It is false for controls that stand for no
    // option, and these do not raise an error.
    QCOMPARE(model.setOptionByControl(static_cast<EnFromControl>(control), true), changed);
    // Every call notifies, changed or not.
    QVERIFY(model.isModified());
    QCOMPARE((QList<int> {model.getRecordType(), model.getRecordState(), model.getLiveState(), model.getOpenState(),
                          model.getCameraHide(), model.getIsAutoOnstage(), model.getIsAllowCheck(),
                          model.getOmoStationBroadcast()}),
             options);
}

// Setting an option to the value it already has returns false, yet marks it as set. A deliberate 0
// can so be told from an untouched 0.
void TestCreateClassModel::displaySeatsMarkedAsSet()
{
    CreateClassModel model = makeModel();
    QVERIFY(!model.isDisplaySeatsChanged());
    QVERIFY(!model.setCameraHide(0));
    QVERIFY(model.isDisplaySeatsChanged());
    QVERIFY(!model.setIsAutoOnstage(0));
    QVERIFY(model.isAutoOnstageChanged());
}

void TestCreateClassModel::schoolIndexBounds_data()
{
    QTest::addColumn<quint64>("select");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("index");
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<QString>("name");

    // 0 skips the selection altogether and shows the state before any choice: index -1, id 0 and
    // an empty name.
    QTest::newRow("none chosen") << quint64(0) << false << -1 << quint64(0) << "";
    QTest::newRow("the 64-bit school") << 18446744073709551557ULL << true << 1 << 18446744073709551557ULL << "South";
    // North and East share the id 5, and the search stops at the first match, index 0. East cannot
    // be reached by its id.
    QTest::newRow("the first of two with one id") << quint64(5) << true << 0 << quint64(5) << "North";
    QTest::newRow("unknown id") << quint64(6) << false << -1 << quint64(0) << "";
}

void TestCreateClassModel::schoolIndexBounds()
{
    QFETCH(quint64, select);
    QFETCH(bool, found);
    QFETCH(int, index);
    QFETCH(quint64, schoolId);
    QFETCH(QString, name);

    CreateClassModel model = makeModel();
    model.setSchoolList({{QStringLiteral("North"), 5}, {QStringLiteral("South"), 18446744073709551557ULL},
                         {QStringLiteral("East"), 5}});
    if (select != 0)
        QCOMPARE(model.selectSchoolById(select), found);
    QCOMPARE(model.getCurrentSchoolIndex(), index);
    QCOMPARE(model.getCurrentSchoolId(), schoolId);
    QCOMPARE(model.getCurrentSchoolName(), name);
    QCOMPARE(model.getSchoolId(), schoolId);
    // The text list keeps all three entries, the repeated id included, in the order of the schools
    // and with all digits of the 64-bit id.
    QCOMPARE(model.getSchoolIdTextList(),
             (QStringList {QStringLiteral("5"), QStringLiteral("18446744073709551557"), QStringLiteral("5")}));
}

// The pair of flags in a lesson is turned into a resolution and a camera code. Four pairs are
// known; (3,2) is the one among them that gives camera code 2 instead of 3.
void TestCreateClassModel::resolutionFromLessonFlags_data()
{
    QTest::addColumn<int>("isDc");
    QTest::addColumn<int>("isHd");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("camera");

    QTest::newRow("(0,0) standard") << 0 << 0 << 0 << 3;
    QTest::newRow("(0,1) HD") << 0 << 1 << 1 << 3;
    QTest::newRow("(0,2) full HD") << 0 << 2 << 2 << 3;
    QTest::newRow("(3,2) dual camera") << 3 << 2 << 2 << 2;
    // Unknown pairs keep the resolution 1 that the test sets beforehand, which can be told from
    // both 0 and 2.
    QTest::newRow("(3,1) unknown: unchanged") << 3 << 1 << 1 << 3;
    QTest::newRow("(1,0) unknown: unchanged") << 1 << 0 << 1 << 3;
}

void TestCreateClassModel::resolutionFromLessonFlags()
{
    QFETCH(int, isDc);
    QFETCH(int, isHd);
    QFETCH(int, resolution);
    QFETCH(int, camera);

    CreateClassModel model = makeModel();
    model.setResolutionFromLessonFlags(0, 1); // the state an unknown pair leaves as it is
    model.setResolutionFromLessonFlags(isDc, isHd);
    QCOMPARE(model.getResolution(), resolution);
    QCOMPARE(model.getCameraCode(), camera);
}

// Live and playback need something recorded. They are cleared when the last of the two recording
// options goes off, and one that is still on is enough to keep both.
void TestCreateClassModel::recordingOffClearsLiveOptions_data()
{
    QTest::addColumn<int>("classroomAfter");
    QTest::addColumn<int>("sceneAfter");
    QTest::addColumn<int>("live");
    QTest::addColumn<bool>("liveEnabled");

    QTest::newRow("both off") << 0 << 0 << 0 << false;
    QTest::newRow("scene still on") << 0 << 1 << 1 << true;
}

void TestCreateClassModel::recordingOffClearsLiveOptions()
{
    QFETCH(int, classroomAfter);
    QFETCH(int, sceneAfter);
    QFETCH(int, live);
    QFETCH(bool, liveEnabled);

    // Begins with all four options on. In the first row the classroom goes off while the scene is
    // still on, so it is the second setter that clears live and playback.
    LiveAllowedModel model(1, 1);
    model.setRecordType(classroomAfter);
    model.setRecordState(sceneAfter);
    QCOMPARE(model.getLiveState(), live);
    QCOMPARE(model.getOpenState(), live);
    QCOMPARE(model.isWebLiveEnabled(), liveEnabled);
    QCOMPARE(model.isWebPlaybackEnabled(), liveEnabled);
}

void TestCreateClassModel::modifiedAfterTheViewIsFilled()
{
    CreateClassModel model = makeModel();
    model.setLessonDurationFromView(2700);
    // Before the view is filled, a length that comes from the view is dropped, so the duration
    // stays 0. The same call below takes effect.
    QCOMPARE(model.getLessonDuration(), qint64(0));

    // Filling the view clears the flag; the user's edits after it set it.
    model.setViewFilled(true);
    QVERIFY(!model.isModified());
    model.setLessonDurationFromView(2700);
    QCOMPARE(model.getLessonDuration(), qint64(2700));
    QVERIFY(model.isModified());
}

NUV_TEST_MAIN(TestCreateClassModel)
#include "tst_createclassmodel.moc"
