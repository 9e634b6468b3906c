/*
 * Checks the sample-data host at two levels: in this process, against the loader, the engines and
 * a local web service, and from outside, by running the built demo program and reading its exit
 * code, output and pictures. The in-process cases take one path: load a data set with the clock
 * fixed at kNow, fill the engines from it, install its web answers, post or get over loopback,
 * then read the engines back. The engines are singletons shared by the cases, so a case that reads
 * them fills them first, and a spy is set up before the request whose signal it counts. The
 * program cases share one temporary folder and take their file names from the row's tag.
 */
#include "demo/sampledatafiller.h"
#include "demo/sampledataloader.h"
#include "demo/samplemeeting.h"
#include "demo/demowebstore.h"
#include "demo/samplelmspages.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessonevaluateinfo.h"
#include "NuvUtils/nuvutils.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"
#include "coursemainwidget/coursemainrequests.h"
#include "support/webservicebases.h"
#include "support/nuvtest.h"
#include "NuvContactsEngine/schoolsettingmanager.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSize>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <limits>
#include <memory>
#include <tuple>

#include <sys/types.h>

using namespace NuvEngine;

namespace {

// Bounds a wait inside this process: a reply, a future or a signal of the local service. It is
// also the time given to a program to start, or to go away once it has been killed.
const int kWaitMs = 5000;
// Started under the sanitizers, the program takes a while to come up.
const int kProgramWaitMs = 120000;

// The ids lie above 2^53, so a double cannot hold them exactly, which is why the data files write
// them as strings. This one is also above 9223372036854775807, the largest signed 64-bit number,
// so it has to stay unsigned wherever it is passed on.
const quint64 kSchool = 9300000000000000017ULL;
const quint64 kTeacher = 7205759403792793601ULL;
// The test of the class times counts on from this uid: kStudent + 1 and kStudent + 2 are two
// further members with an attendance entry of their own.
const quint64 kStudent = 7205759403792793602ULL;
const quint64 kPriya = 7205759403792793605ULL;
const quint64 kOkafor = 7205759403792793610ULL;
const quint64 kAlgebra = 8800000000000000101ULL;
const quint64 kPhysics = 8800000000000000104ULL;
const quint64 kLinearEquations = 8800000000000010001ULL;    // 14 days ago, ended, with class times
const quint64 kSystemsOfEquations = 8800000000000010003ULL; // 3 days ago at 09:00, ended
const quint64 kInequalities = 8800000000000010002ULL;       // a week ago, its recordings locked
const quint64 kFactoring = 8800000000000010004ULL;          // began 20 minutes ago, 60 minutes
const quint64 kQuadraticFormula = 8800000000000010005ULL;   // in 4 days, recorded, two assistants
const quint64 kIto = 7205759403792793611ULL;
const quint64 kPendulums = 8800000000000010032ULL;          // began 70 minutes ago, 60 minutes

// Noon of a fixed day: relative times in the data are counted from here.
const QDateTime kNow(QDate(2024, 5, 6), QTime(12, 0));

// A form post of an action of the web API to the service; the reply's body as JSON.
QJsonObject postAction(const LocalWebService &service, const QString &action, const QUrlQuery &form,
                       int waitMs = kWaitMs)
{
    // The request goes to a loopback port, so the proxy is switched off; a proxy set up for the
    // machine would otherwise be asked for an address it cannot reach. The manager is declared
    // before the reply and therefore destroyed after it.
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(service.baseUrl() + "/api/velunar.api.php?action=" + action));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // A fully encoded query is plain ASCII, so toLatin1 loses nothing. The caller owns the reply
    // that post returns, hence the unique_ptr.
    std::unique_ptr<QNetworkReply> reply(nam.post(request, form.toString(QUrl::FullyEncoded).toLatin1()));
    // The spy is set up before isFinished is asked, so a reply that ends between the two is seen
    // by one of them and the wait does not run to its bound for nothing.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(waitMs);
    // A timeout or a body that is not JSON gives an empty object. Its errno then reads as 0, which
    // differs from the 1 that the callers expect of a success, so such a reply fails their
    // comparison without a check here.
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// The processor time this thread has used: a busy machine does not stretch it as it does the
// time on the clock.
double threadCpuMs()
{
    // Starts at zero, so the result stays defined even if the clock call were to leave it alone.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds joined into milliseconds: 1 s and 500000000 ns give 1000 + 500 =
    // 1500.
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

// Loads the data set that comes with the host, at the fixed moment kNow, so that its relative
// times come out the same on whatever day the tests run.
SampleDataLoadResult loadBundled()
{
    return SampleDataLoader::loadFile(SampleDataLoader::bundledPath(), kNow);
}

// The bundled data set signed in as its teacher, with the sample meeting, its answers on a running
// local web service.
struct SampleMeetingService
{
    // Loaded when the struct is made, while the service starts only in start(). Keep the struct
    // alive for the whole test: it owns both the data and the service that the engines and
    // requests of the test work against.
    SampleDataLoadResult loaded = loadBundled();
    LocalWebService service;

    // Brings up the whole setting in one call and answers false when the data did not load or the
    // service could not listen. Nothing has been put into the engines in that case, so a caller
    // has to stop there.
    bool start()
    {
        // The load is checked first, so that the service is not started for data that cannot be
        // used and user("teacher") is not looked up in a failed result.
        if (!loaded.ok() || !service.start())
            return false;
        // user() answers a pointer, dereferenced here without a check: bundledSampleLoads is the
        // test that makes sure the bundled set has this user. The reference is used for both the
        // fill and the meeting, so the two agree on who is signed in.
        const SampleUserPod &teacher = *loaded.data.user("teacher");
        SampleDataFiller::fillEngines(loaded.data, teacher);
        SampleDataFiller::installWebAnswers(loaded.data, service);
        SampleMeeting::addTo(loaded.data, teacher, service);
        return true;
    }
};

// The smallest data set that loads; the bad-file cases break one field of it.
QJsonObject minimalDataSet()
{
    // The small ids are spelled out again in the messages that badFiles expects (course "10",
    // lesson 100, member 7), so a change here has to be made there too. Ids are strings, while
    // state, dayOffset and minutes are numbers. The lesson has no teacherUid, which lets
    // minimalDataSetLoads see the owner stand in for it.
    return QJsonObject{
        {"school", QJsonObject{{"id", "5"}, {"name", "School"}}},
        {"users", QJsonArray{QJsonObject{{"key", "teacher"}, {"uid", "7"}, {"account", "t"},
                                         {"nickname", "T"}}}},
        {"courses", QJsonArray{QJsonObject{
                        {"id", "10"}, {"name", "Course"}, {"ownerUid", "7"},
                        {"members", QJsonArray{QJsonObject{{"uid", "7"}, {"nickname", "Ms T"},
                                                           {"lessonIdentity", 3}}}}}}},
        {"lessons", QJsonArray{QJsonObject{{"id", "100"}, {"courseId", "10"}, {"name", "Lesson"},
                                           {"dayOffset", -1}, {"start", "09:00"},
                                           {"minutes", 45}, {"state", 3}}}},
    };
}

// Sets (or, with an undefined value, removes) the value at a path such as "lessons/0/state";
// an index one past the end appends.
QJsonValue withValue(const QJsonValue &node, QStringList path, const QJsonValue &value)
{
    // Walks down one step per call and rebuilds each level on the way back, so the caller's value
    // stays as it was. For "lessons/0/state" the calls handle the key "lessons", then index 0,
    // then the key "state". The path is taken by value because takeFirst eats it, and it must hold
    // at least one step.
    const QString step = path.takeFirst();
    bool isIndex = false;
    const int index = step.toInt(&isIndex);
    // A step that reads as a whole number is an index into an array; anything else is a key of an
    // object. A key made of digits alone can therefore not be reached.
    if (isIndex) {
        QJsonArray array = node.toArray();
        // Appending works for the last step only: "lessons/1" on a list of one lesson adds a
        // second. A longer path has to name an element that is there, as replace needs a valid
        // index.
        if (path.isEmpty() && index == array.size())
            array.append(value);
        else if (path.isEmpty())
            array.replace(index, value);
        else
            array.replace(index, withValue(array.at(index), path, value));
        return array;
    }
    // A key that is missing gives an undefined value, whose toObject is an empty object, so levels
    // that do not exist yet are made on the way down.
    QJsonObject object = node.toObject();
    // Removal is for members of an object only; the array branch above has no counterpart to it.
    if (path.isEmpty() && value.isUndefined())
        object.remove(step);
    else if (path.isEmpty())
        object.insert(step, value);
    else
        object.insert(step, withValue(object.value(step), path, value));
    return object;
}

// Gives the minimal data set with one value changed, as the bytes of a file. The path is split at
// each "/", so a key that itself has a slash, such as "/api/x", cannot be named in it; the
// webAnswers cases pass the whole object instead.
QByteArray minimalWith(const QString &path, const QJsonValue &value)
{
    const QJsonValue changed = withValue(minimalDataSet(), path.split('/'), value);
    return QJsonDocument(changed.toObject()).toJson();
}

// Counts by the state written in the data, not by what the engine makes of it. fillsEngines counts
// the engine's side and expects the same 7, 2 and 7.
int countState(const QVector<SampleLessonPod> &lessons, int state)
{
    int n = 0;
    for (const SampleLessonPod &l : lessons)
        n += l.state == state ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// the slot of the same name, which then runs once per row. Helpers stand outside that section, or
// they would be run as tests. State left in the engine singletons carries over from one case to
// the next, so a case must not rely on finding them empty.
class TestHostDemo : public QObject
{
    Q_OBJECT

    // How many shades a picture has, on every third pixel of every third row.
    static int shadesOf(const QImage &picture)
    {
        // Distinct colours are gathered in a set, so a picture of one colour gives 1 and a null
        // picture gives 0. Callers ask for more than 8. Taking every third pixel both ways looks
        // at about a ninth of the picture.
        QSet<QRgb> shades;
        for (int y = 0; y < picture.height(); y += 3) {
            for (int x = 0; x < picture.width(); x += 3)
                shades.insert(picture.pixel(x, y));
        }
        return shades.size();
    }

    // The first row of the picture with a pixel of the colour; -1 when there is none.
    static int firstRowWith(const QImage &picture, QRgb colour)
    {
        // Goes row by row from the top and stops at the first exact match, so the answer is the
        // topmost row. A pixel blended with its background by smoothing does not count.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == colour)
                    return y;
            }
        }
        return -1;
    }

    // Counts exact matches, alpha included: qRgb gives a fully opaque colour, so a partly
    // transparent pixel of the same red, green and blue is not counted.
    static int pixelsOf(const QImage &picture, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == colour ? 1 : 0;
        }
        return n;
    }

    // Keeps a copy for a person to look at when NUVCOURSE_SCREENSHOTS names a folder, and does
    // nothing otherwise. The pictures in m_dir go away with the test. The result of the save does
    // not affect the case.
    static void keepPicture(const QImage &picture, const QString &name)
    {
        if (const QByteArray shots = qgetenv("NUVCOURSE_SCREENSHOTS"); !shots.isEmpty())
            picture.save(QDir(QString::fromLocal8Bit(shots)).filePath(name + ".png"));
    }

    // The common environment of the program runs. Cases that need another one start from this copy
    // and change it: a runtime folder removed, a VNC display named, or no display at all.
    static QProcessEnvironment programEnvironment()
    {
        // Starting from the test's own environment keeps PATH, library paths and sanitizer
        // settings for the program that is run.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform draws windows into memory, so pictures can be taken on a machine
        // without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Some cases read what the module logs at info level.
        env.insert("QT_LOGGING_RULES", "nuv.*.info=true");
        return env;
    }

    // Runs a program; answers its exit code and what it wrote to stderr (and to stdout).
    int run(const QString &path, const QStringList &arguments, const QProcessEnvironment &env, QString *errors,
            QString *output = nullptr)
    {
        // The process is a local object and is finished or killed before this function returns, so
        // no run outlives the case that started it.
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(path, arguments);
        // waitForFinished also answers false for a program that could not be started, so a wrong
        // path ends here too, with the same text and -1. For a program that hangs, kill is
        // followed by a second wait, so that the child has gone before the QProcess is destroyed.
        if (!program.waitForFinished(kProgramWaitMs)) {
            program.kill();
            program.waitForFinished(kWaitMs);
            *errors = QStringLiteral("the program did not finish");
            return -1;
        }
        *errors = QString::fromUtf8(program.readAllStandardError());
        // Standard output is handed over only to those who ask for it; the program's log lines,
        // which most cases read, come on standard error.
        if (output)
            *output = QString::fromUtf8(program.readAllStandardOutput());
        // A crash is told as -1. A program's own exit code is from 0 to 255, so the two cannot be
        // taken for each other.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // Runs the host program with the given arguments.
    int runProgram(const QStringList &arguments, QString *errors)
    {
        // NUV_DEMO_PROGRAM is the path of the built program, set by the build. What the program
        // writes to standard output is dropped here; the cases that need it call run directly.
        return run(QStringLiteral(NUV_DEMO_PROGRAM), arguments, programEnvironment(), errors);
    }

    // One folder for the files of all cases, removed with the test object. The names are kept
    // apart by the row's tag and, in several cases, by a prefix such as "player-", "local-" or
    // "refused-". "none.json" and "absent.json" must not be created in it, since two cases rely on
    // their absence.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Checked once, before the other cases: without the folder no picture or data file could
        // be written, and each program case would fail with a message that points elsewhere.
        QVERIFY(m_dir.isValid());
        // Qt needs a custom type to be registered before a spy can record it as an argument or a
        // queued signal can carry it. fillsEngines, for one, takes a StatisticsTimeMap out of a
        // recorded signal.
        CoreEngine::registerMetaTypes();
        ContactsEngine::registerMetaTypes();
        Org::SchoolSettingManager::registerMetaTypes();
    }

    void bundledSampleLoads()
    {
        // Pins down the shape of the bundled set that the later cases take for granted: both
        // users, four courses, sixteen lessons and ten web answers. When the data file is changed
        // on purpose, these numbers and those in fillsEngines change together.
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        const SampleDataPod &data = loaded.data;
        QCOMPARE(data.sourceName, QStringLiteral("sample.json"));
        QCOMPARE(data.school.schoolId, kSchool);
        QCOMPARE(data.signedInKey, QStringLiteral("teacher"));
        QVERIFY(data.user("teacher") && data.user("student"));
        QCOMPARE(data.courses.size(), 4);
        QCOMPARE(data.lessons.size(), 16);
        const QVector<SampleLessonPod> &lessons = data.lessons;
        // The three counts add up to the 16 lessons checked above, so no lesson has another state.
        QCOMPARE(countState(lessons, 1), 7);
        QCOMPARE(countState(lessons, 2), 2);
        QCOMPARE(countState(lessons, 3), 7);
        // Lessons spread over the past and the coming two weeks.
        qint64 earliest = std::numeric_limits<qint64>::max();
        // Zero is the start of 1970, earlier than any lesson counted from kNow, so the first qMax
        // replaces it.
        qint64 latest = 0;
        for (const SampleLessonPod &l : lessons) {
            earliest = qMin(earliest, l.startTime);
            latest = qMax(latest, l.startTime);
        }
        // Noon fourteen days back, less twelve hours, is the start of that day: with kNow at 12:00
        // on 6 May the bound is 00:00 on 22 April. A lesson given for any hour of the day with
        // offset -14 thus still passes. The line after it asks for a lesson more than a week old.
        QVERIFY(earliest >= kNow.addDays(-14).addSecs(-12 * 3600).toSecsSinceEpoch());
        QVERIFY(earliest < kNow.addDays(-7).toSecsSinceEpoch());
        QVERIFY(latest > kNow.addDays(7).toSecsSinceEpoch());
        // The upper bound is noon of the day fourteen days ahead, 20 May, with no allowance for a
        // later hour of that day.
        QVERIFY(latest <= kNow.addDays(14).toSecsSinceEpoch());
        QCOMPARE(data.webAnswers.size(), 10);
    }

    // The same data seen by its two users. The teacher teaches algebra and manages it, yet is only
    // an assistant in physics; the student is a student in both and manages neither. What differs
    // between the rows is what the fill works out for the signed-in user; the rest of fillsEngines
    // expects the same for both.
    void fillsEngines_data()
    {
        QTest::addColumn<QString>("userKey");
        QTest::addColumn<quint64>("uid");
        QTest::addColumn<int>("algebraRole");
        QTest::addColumn<int>("physicsRole");
        QTest::addColumn<bool>("managesAlgebra");
        QTest::addColumn<bool>("learnsOnly");

        QTest::newRow("teacher") << "teacher" << kTeacher << int(LessonRoleTeacher)
                                 << int(LessonRoleAssistant) << true << false;
        QTest::newRow("student") << "student" << kStudent << int(LessonRoleStudent)
                                 << int(LessonRoleStudent) << false << true;
    }

    void fillsEngines()
    {
        QFETCH(QString, userKey);
        QFETCH(quint64, uid);
        QFETCH(int, algebraRole);
        QFETCH(int, physicsRole);
        QFETCH(bool, managesAlgebra);
        QFETCH(bool, learnsOnly);

        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        // Asked of the data alone, before the engines are filled, so it depends on the courses and
        // members in the file and not on who is signed in.
        QCOMPARE(loaded.data.learnsOnly(uid), learnsOnly);
        SampleDataFiller::fillEngines(loaded.data, *loaded.data.user(userKey));
        // Sets the engine's clock to the moment the data was loaded for. The lesson statuses below
        // are judged against it: on the machine's real date the lesson that began twenty minutes
        // before kNow would not be in progress.
        CoreEngine::instance()->setServerDateTime(kNow);

        CoreEngine *core = CoreEngine::instance();
        QCOMPARE(core->getCurrentUid(), uid);
        // The public-class form's school popup has a second school to offer.
        QCOMPARE(core->getSchoolList().size(), 2);
        QCOMPARE(core->getSchoolList().first().schoolId, kSchool);
        QCOMPARE(core->getSchoolList().last().schoolId, quint64(9300000000000000029ULL));

        CourseEngine *courses = CourseEngine::instance();
        // The course list and the lessons are read only once the snapshot counts as complete;
        // until then an empty list could simply mean that it has not arrived.
        QVERIFY(courses->isSnapshotCompleted());
        QCOMPARE(courses->allCourses().size(), 4);
        // Lessons are reached through their courses, so one that was filled under a wrong course
        // or school would be missing from the sum of 16.
        int lessons = 0;
        QMap<int, int> byState;
        for (const SnapshotCoursePtr &course : courses->allCourses()) {
            QCOMPARE(courses->schoolIdOfCourse(course->courseId), kSchool);
            for (const SnapshotLessonPtr &lesson : courses->courseLessons(kSchool, course->courseId)) {
                ++lessons;
                // classStatus and lessonStatus do not say the same. The three states counted here
                // add up to all 16 lessons, while lessonStatus below calls one of these lessons
                // overtime.
                ++byState[courses->classStatus(lesson->lessonId)];
            }
        }
        QCOMPARE(lessons, 16);
        QCOMPARE(byState.value(LessonStateNotStarted), 7);
        QCOMPARE(byState.value(LessonStateInProgress), 2);
        QCOMPARE(byState.value(LessonStateEnded), 7);

        // Times are relative to the day of loading, on the engine's clock.
        const SnapshotLessonPtr systems = courses->snapshotLesson(kSystemsOfEquations);
        QVERIFY(systems);
        // Three days before 6 May at 09:00, thus 3 May 09:00. The data gives a day offset and a
        // time of day, and the engine holds seconds since the epoch.
        QCOMPARE(systems->startTime, QDateTime(kNow.date().addDays(-3), QTime(9, 0)).toSecsSinceEpoch());
        QCOMPARE(courses->lessonStatus(systems), LessonStatusEnded);
        // Began 20 minutes before kNow and lasts 60, so 40 minutes are left. The next line's
        // lesson began 70 minutes before and also lasts 60: it is 10 minutes past its end and
        // still not ended, which makes it overtime.
        QCOMPARE(courses->lessonStatus(courses->snapshotLesson(kFactoring)), LessonStatusInProgress);
        QCOMPARE(courses->lessonStatus(courses->snapshotLesson(kPendulums)), LessonStatusOvertime);
        // The lessons of a day are grouped by the role the signed-in user has in them, so the same
        // lesson is looked for under assistant for the teacher and under student for the student.
        QVERIFY(courses->dateLessons(kNow.date()).value(physicsRole).contains(courses->snapshotLesson(kPendulums)));

        QCOMPARE(int(courses->snapshotLesson(kFactoring)->effectiveRole()), algebraRole);
        QCOMPARE(int(courses->snapshotLesson(kPendulums)->effectiveRole()), physicsRole);
        QCOMPARE(courses->snapshotCourse(kAlgebra)->isManager, managesAlgebra);
        QCOMPARE(courses->snapshotCourse(kPhysics)->isManager, false);
        QCOMPARE(courses->courseInfo(kPhysics)->ownerUid, kOkafor);

        // The lesson record is held: answered at once, with the teacher's uid.
        const QFuture<LessonInfoPtr> info = courses->getLessonInfo(courses->snapshotLesson(kPendulums));
        // isFinished comes first because result() would block on a future that is still open. No
        // event loop runs between the call and this check, so the answer can only come from what
        // the engine holds.
        QVERIFY(info.isFinished());
        QCOMPARE(info.result()->teacherUid, kOkafor);
        // Lengths are in seconds: 60 minutes are 3600.
        QCOMPARE(info.result()->length, qint64(60 * 60));

        // A lesson marked as recorded has its recording flags held; the others hold theirs too,
        // all off (not recorded, rather than unknown).
        const QFuture<LessonVodPtr> recorded = courses->getLessonVod(kSchool, kAlgebra, kSystemsOfEquations);
        // The future may be finished and still carry a null record, so both are checked before the
        // flags are read.
        QVERIFY(recorded.isFinished() && recorded.result());
        QVERIFY(recorded.result()->recordEnabled());
        QVERIFY(courses->isLessonVodHeld(kSystemsOfEquations));
        const QFuture<LessonVodPtr> plain = courses->getLessonVod(kSchool, kAlgebra, kFactoring);
        QVERIFY(plain.isFinished() && plain.result());
        QVERIFY(!plain.result()->recordEnabled() && !plain.result()->liveEnabled());
        // The first lesson to come records both ways and goes live, with a teacher and the two
        // assistants of its own.
        const QFuture<LessonVodPtr> planned = courses->getLessonVod(kSchool, kAlgebra, kQuadraticFormula);
        QVERIFY(planned.isFinished() && planned.result());
        QVERIFY(planned.result()->recordEnabled() && planned.result()->recordCameraEnabled());
        QVERIFY(planned.result()->liveEnabled());
        const QFuture<LessonListenerMap> listeners = courses->getLessonListeners(kSchool, kAlgebra, kQuadraticFormula, true);
        // Unlike the futures above, this one may be answered a little later, so events are
        // processed until it is finished.
        QTRY_VERIFY(listeners.isFinished());
        // The map is held by a pointer, which can be null, and has one entry per person with the
        // role as its key; values(role) gives the people of one role.
        const LessonListenerMap people = listeners.result();
        QVERIFY(people);
        QCOMPARE(people->values(LessonRoleTeacher).size(), 1);
        QCOMPARE(people->values(LessonRoleTeacher).first()->uid, kTeacher);
        // Compared as a set, since the order in which the assistants are listed is not part of
        // what is promised.
        QSet<quint64> assistants;
        for (const LessonListenerPtr &assistant : people->values(LessonRoleAssistant))
            assistants.insert(assistant->uid);
        QCOMPARE(assistants, (QSet<quint64>{kOkafor, kIto}));

        // The first lesson's class times, with the lesson's own entry from its start and length.
        QSignalSpy times(CoreEngine::instance(), &CoreEngine::signalGetClassTimeStatisticsAll);
        CoreEngine::instance()->requestClassTimeStatistics(kLinearEquations, kAlgebra, kSchool);
        // wait() answers true only for a signal that comes while it waits. The request must
        // therefore answer through the event loop; a signal sent from inside the call above would
        // not count.
        QVERIFY(times.wait(5000));
        // The statistics are the third argument of the signal. The map mixes two kinds of keys:
        // the lesson's id for the lesson as a whole, and a uid for each student.
        const auto statistics = times.front().at(2).value<StatisticsTimeMap>();
        const SnapshotLessonPtr linear = courses->snapshotLesson(kLinearEquations);
        // The lesson itself and three students: kStudent, kStudent + 1 and kStudent + 2.
        QCOMPARE(int(statistics.size()), 4);
        QCOMPARE(qint64(statistics.at(kLinearEquations).startTime), linear->startTime);
        QCOMPARE(qint64(statistics.at(kLinearEquations).endTime), linear->startTime + 45 * 60);
        QCOMPARE(qint64(statistics.at(kStudent).startTime), linear->startTime);
        // This student came ten minutes after the lesson began, so the entry holds a time of its
        // own and is not copied from the lesson.
        QCOMPARE(qint64(statistics.at(kStudent + 1).startTime), linear->startTime + 10 * 60);
        // A student who stayed away has an entry as well, marked as not attended.
        QCOMPARE(statistics.at(kStudent + 2).attended, 0u);

        Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
        const auto setting = settings->getShoolSettingInfo(kSchool);
        QVERIFY(setting);
        QCOMPARE(setting->getMaxSeatNumber(), 16);
        // No request has been made for the settings, so the 16 seats just read were put there by
        // the fill.
        QCOMPARE(settings->fetchCount(), 0);
    }

    // Nicknames: known ones answer now, those marked "nicknameLater" arrive by signal.
    void fillsNicknames()
    {
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        SampleDataFiller::fillEngines(loaded.data, *loaded.data.user("teacher"));

        ContactsEngine *contacts = ContactsEngine::instance();
        const ClusterID algebra(kAlgebra, ClusterTypeCourse);
        QCOMPARE(contacts->getClusterList().size(), size_t(4));
        // Seven valid members in the algebra course, under the cluster id that joins the course id
        // with the type of a course.
        QCOMPARE(contacts->getClusterInfo(algebra)->vaildMmembers().size(), 7);
        QVERIFY(contacts->isClusterTeacher(kTeacher, algebra));
        QVERIFY(!contacts->isClusterTeacher(kStudent, algebra));
        QCOMPARE(contacts->getUserInfo(kTeacher)->displayName(), QStringLiteral("Lena Hart"));
        // Her own nickname is known from the start; what comes later is her nickname as a member
        // of the course, asked for below.
        QCOMPARE(contacts->getUserInfo(kPriya)->nickname(), QStringLiteral("Priya S."));

        QSignalSpy arrived(contacts, &ContactsEngine::updateClusterMemberNicknames);
        // Three people are asked for and two names come back at once. A person left out of the
        // returned map is one whose name is still to come, not one without a name.
        const ContactsEngine::NicknameMap now = contacts->getClusterMemberNicknames(
            algebra, {kTeacher, kStudent, kPriya}, {}, false, true);
        QCOMPARE(now.size(), size_t(2));
        QCOMPARE(now.at(kTeacher), QStringLiteral("Lena Hart"));
        QCOMPARE(now.at(kStudent), QStringLiteral("Tom Baker"));
        // Nothing has been signalled yet, although the request has returned: the late name is
        // delivered by the event loop, so a caller has time to connect or to store the first
        // names.
        QCOMPARE(arrived.count(), 0);
        QVERIFY(arrived.wait(kWaitMs));
        // Asked again after the signal, the same call gives the name directly.
        QCOMPARE(contacts->getClusterMemberNicknames(algebra, {kPriya}).at(kPriya),
                 QStringLiteral("Priya S."));
    }

    // One name per person in the host's data: the users, every course's members and the sample
    // meeting's people; a lesson's assistants are those its data gives it.
    void onePersonOneName()
    {
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        const SampleDataPod &data = loaded.data;
        // Gathers for each uid the names found in the different places. A set with one element
        // means that they agree; two elements mean that a person is shown under two names.
        QHash<quint64, QSet<QString>> names;
        for (const SampleUserPod &user : data.users)
            names[user.uid].insert(user.nickname);
        for (const SampleCoursePod &course : data.courses) {
            for (const SampleMemberPod &member : course.members)
                names[member.uid].insert(member.nickname);
        }
        LocalWebService service;
        QVERIFY(service.start());
        SampleDataFiller::fillEngines(data, *data.user("teacher"));
        SampleMeeting::addTo(data, *data.user("teacher"), service);
        // The names of the meeting's people are read back from the contacts engine and not from
        // the data, so the fill and addTo have to come before this loop.
        for (quint64 uid : SampleMeeting::friends())
            names[uid].insert(ContactsEngine::instance()->getUserInfo(uid)->nickname());
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            // On a mismatch the message gives the uid and the names found for it, joined by
            // commas, which is enough to find them in the data file.
            QVERIFY2(it.value().size() == 1, qPrintable(QStringLiteral("%1 is named %2").arg(it.key())
                                                            .arg(QStringList(it.value().values()).join(", "))));
        }

        // A lesson of the course whose id ends in 103, with an assistant named by the data itself.
        const quint64 moonPhases = 8800000000000010021ULL;
        QList<quint64> assistants;
        QFuture<LessonListenerMap> fetched =
            CourseEngine::instance()->getLessonListeners(kSchool, 8800000000000000103ULL, moonPhases, true);
        QTRY_VERIFY_WITH_TIMEOUT(fetched.isFinished(), kWaitMs);
        // A null result leaves the list empty, and the comparison at the end then fails, so it
        // needs no check of its own.
        if (const LessonListenerMap listeners = fetched.result()) {
            for (const LessonListenerPtr &listener : listeners->values()) {
                if (listener && listener->role == LessonRoleAssistant)
                    assistants.append(listener->uid);
            }
        }
        // Compared as a list, so an assistant named twice would fail as well as a wrong one.
        QCOMPARE(assistants, QList<quint64>{kOkafor});
    }

    // A lesson's details promise only what it has: its recording flags are known (never
    // "unknown"), a lesson recorded and ended has its recording, and a lesson that has begun has an
    // evaluation page, served with its name (the running one says it is still on).
    void lessonsKeepTheirPromises()
    {
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        const SampleDataPod &data = loaded.data;
        LocalWebService service;
        QVERIFY(service.start());
        SampleDataFiller::installWebAnswers(data, service);
        // The base addresses can be set only after start, when the service has its port, and they
        // have to be set before an evaluation address is asked for, as the engine reaches the
        // service through them.
        SampleDataFiller::pointBaseAddressesAt(service.baseUrl());
        SampleDataFiller::fillEngines(data, *data.user("teacher"));
        CourseEngine *courses = CourseEngine::instance();
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        for (const SampleLessonPod &lesson : data.lessons) {
            // Asked of each lesson, whatever its state: a lesson whose flags are not held would be
            // shown as neither recorded nor unrecorded.
            QVERIFY2(courses->isLessonVodHeld(lesson.lessonId), qPrintable(lesson.name));
            // Only a lesson that is both marked as recorded and ended owes a recording. One still
            // to come may be marked too, as a plan, and then nothing is listed for it yet.
            if (lesson.recorded && lesson.state == LessonStateEnded) {
                const bool has = std::any_of(data.recordings.cbegin(), data.recordings.cend(),
                                             [&lesson](const SampleRecordingPod &r) { return r.lessonId == lesson.lessonId; });
                QVERIFY2(has, qPrintable(lesson.name + " promises a recording"));
            }
            // A lesson not yet begun has nothing to evaluate, so it ends here; what follows is
            // about running and ended ones.
            if (lesson.state == LessonStateNotStarted)
                continue;
            QFuture<LessonEvaluateInfoPtr> info = courses->lessonEvaluateInfo(courses->snapshotLesson(lesson.lessonId));
            QTRY_VERIFY_WITH_TIMEOUT(info.isFinished(), kWaitMs);
            // Checked before the address is used, with the engine's own error text in the message,
            // so that a refused request is not mistaken for a page that cannot be fetched.
            QVERIFY2(info.result()->evaluateValid, qPrintable(lesson.name + ": " + info.result()->errorString));
            std::unique_ptr<QNetworkReply> page(nam.get(QNetworkRequest(QUrl(info.result()->evaluateUrl))));
            QSignalSpy finished(page.get(), &QNetworkReply::finished);
            QVERIFY(page->isFinished() || finished.wait(kWaitMs));
            QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            const QString html = QString::fromUtf8(page->readAll());
            // The page writes the name as HTML, so it is looked for in its escaped form; a name
            // with an ampersand would not be found otherwise.
            QVERIFY2(html.contains(lesson.name.toHtmlEscaped()), qPrintable(html));
            // Holds in both directions: the running lesson's page has to say "still on", and an
            // ended one's must not.
            QCOMPARE(html.contains("still on"), lesson.state == LessonStateInProgress);
        }
    }

    // The learning-management pages show the course from the data set, in the module's look:
    // its classes, its students' attendance and ratings (a student only their own), its plan.
    void lmsPagesShowTheCourse()
    {
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        LocalWebService service;
        QVERIFY(service.start());
        // The routes are given finished page bodies, made from the data for one course and one
        // student. The student's uid decides whose results appear on the page meant for the
        // student.
        WebRoutes::registerLmsPageRoutes(service, QJsonObject{{"display", 0}}, 0,
                                         SampleLmsPages::bodiesOf(loaded.data, kAlgebra, kStudent));
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        // Fetches a page as text. A request that fails or takes too long gives whatever has
        // arrived, often nothing, and the checks for words in the page then fail and print it.
        const auto page = [&](const QString &path) {
            std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(service.baseUrl() + path))));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            if (!reply->isFinished())
                finished.wait(kWaitMs);
            return QString::fromUtf8(reply->readAll());
        };
        const QString list = page(WebRoutes::lmsCourseListPath());
        for (const char *name : {"Linear equations", "Systems of equations", "Review and quiz"})
            QVERIFY2(list.contains(QLatin1String(name)), qPrintable(list));
        // The green is the same one the pictures of the program are searched for, written there as
        // qRgb(0x00, 0x92, 0x65).
        QVERIFY2(list.contains("#009265") && list.contains("#ids{display:none}") && list.contains("DejaVu Sans"),
                 qPrintable(list));
        // The last part of the path chooses the view. The teacher's lists the students of the
        // course, and the cells are matched together with their markup, so a number has to stand
        // next to the right name.
        const QString scores = page(WebRoutes::lmsScorePathPrefix() + "teacher");
        QVERIFY2(scores.contains("<td>Tom Baker</td><td>3 of 3</td>") && scores.contains("<td>Jonas W.</td><td>2 of 3</td>"),
                 qPrintable(scores));
        // The other half of the rule: a student's view has the student's own row, and the name of
        // another student must not be anywhere in the page.
        const QString own = page(WebRoutes::lmsScorePathPrefix() + "student");
        QVERIFY2(own.contains("Tom Baker") && !own.contains("Amira K."), qPrintable(own));
        const QString plan = page(WebRoutes::lmsTeachPlanPath());
        QVERIFY2(plan.contains("Linear equations, inequalities and quadratics") && plan.contains("The quadratic formula"),
                 qPrintable(plan));

        // Names from a data set are text, never markup.
        const SampleDataLoadResult marked = SampleDataLoader::loadBytes(minimalWith("lessons/0/name", "A <b>bold</b> one"),
                                                                        "marked.json", kNow);
        QVERIFY2(marked.ok(), qPrintable(marked.error));
        const WebRoutes::LmsPageBodies bodies = SampleLmsPages::bodiesOf(marked.data, 10, 0);
        // Both halves are needed: the escaped text has to be there, and no bare tag may have come
        // through at another place on the page.
        QVERIFY2(bodies.classes.contains("A &lt;b&gt;bold&lt;/b&gt; one") && !bodies.classes.contains("<b>"),
                 qPrintable(bodies.classes));
    }

    // Ids above 2^53 survive exactly from the file into the engines.
    void keepsIdsExactly()
    {
        // 18446744073709551615 is 2^64 - 1, the largest id that fits. Read as a signed number or
        // as a double it would come out as something else.
        QByteArray json = minimalWith("lessons/0/id", "18446744073709551615");
        QJsonObject doc = QJsonDocument::fromJson(json).object();
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. The course's
        // id and the lesson's courseId are changed together, because the loader refuses a lesson
        // whose course it does not know.
        doc = withValue(doc, {"courses", "0", "id"}, "9007199254740993").toObject();
        doc = withValue(doc, {"lessons", "0", "courseId"}, "9007199254740993").toObject();
        const SampleDataLoadResult loaded =
            SampleDataLoader::loadBytes(QJsonDocument(doc).toJson(), "ids.json", kNow);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.data.lessons.first().lessonId, 18446744073709551615ULL);
        QCOMPARE(loaded.data.courses.first().courseId, 9007199254740993ULL);

        // The minimal set has one user, who is signed in here.
        SampleDataFiller::fillEngines(loaded.data, loaded.data.users.first());
        const SnapshotLessonPtr lesson = CourseEngine::instance()->snapshotLesson(18446744073709551615ULL);
        QVERIFY(lesson);
        QCOMPARE(lesson->courseId, 9007199254740993ULL);
        // 9007199254740992 is what the course's id would turn into on a trip through a double.
        // Finding no course under it shows that the id was not rounded.
        QVERIFY(!CourseEngine::instance()->snapshotCourse(9007199254740992ULL));
    }

    // Each row breaks one thing and gives the start of the message expected for it. A message
    // begins with the name of the source, then gives the path of the field in the form
    // lessons[0].name, then what is wrong, so that the place can be found in the file.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");

        // The marker by which withValue takes a member out instead of setting it.
        const QJsonValue removed(QJsonValue::Undefined);
        // The text breaks off after the colon. Text that is not JSON and JSON that has no object
        // at the top, as in the next row, are told apart.
        QTest::newRow("not JSON") << QByteArray("{\"school\": ") << "bad.json: not valid JSON";
        QTest::newRow("not an object") << QByteArray("[1, 2]")
                                       << "bad.json: expected a JSON object at the top";
        QTest::newRow("missing school") << minimalWith("school", removed) << "bad.json: school: missing";
        QTest::newRow("missing lesson name") << minimalWith("lessons/0/name", removed)
                                             << "bad.json: lessons[0].name: missing";
        QTest::newRow("missing member nickname")
            << minimalWith("courses/0/members/0/nickname", removed)
            << "bad.json: courses[0].members[0].nickname: missing";
        QTest::newRow("no lessons") << minimalWith("lessons", QJsonArray())
                                    << "bad.json: lessons: must not be empty";
        QTest::newRow("name not a string") << minimalWith("courses/0/name", 12)
                                           << "bad.json: courses[0].name: expected a string";
        // Text is refused even where it could be read as a number. The message gives the range of
        // 1 to 1440, a full day in minutes.
        QTest::newRow("minutes not a number") << minimalWith("lessons/0/minutes", "45")
                                              << "bad.json: lessons[0].minutes: expected a whole number from 1 to 1440";
        QTest::newRow("minutes not whole") << minimalWith("lessons/0/minutes", 44.5)
                                           << "bad.json: lessons[0].minutes: expected a whole number";
        QTest::newRow("recorded not true or false") << minimalWith("lessons/0/recorded", 1)
                                                    << "bad.json: lessons[0].recorded: expected true or false";
        QTest::newRow("lesson not an object") << minimalWith("lessons/0", "x")
                                              << "bad.json: lessons[0]: expected an object";
        // One above the highest state; the next two rows are one below the lowest, and a state
        // that would be right if it were not text. All three get the same message, which lists the
        // allowed values.
        QTest::newRow("state 4") << minimalWith("lessons/0/state", 4)
                                 << "bad.json: lessons[0].state: expected 1, 2 or 3";
        QTest::newRow("state 0") << minimalWith("lessons/0/state", 0)
                                 << "bad.json: lessons[0].state: expected 1, 2 or 3";
        QTest::newRow("state as text") << minimalWith("lessons/0/state", "2")
                                       << "bad.json: lessons[0].state: expected 1, 2 or 3";
        QTest::newRow("unknown course of a lesson")
            << minimalWith("lessons/0/courseId", "11")
            << "bad.json: lessons[0].courseId: no course with id \"11\"";
        // The literal itself shows why ids have to be strings: as a double, 9007199254740993.0 is
        // already 9007199254740992. The loader refuses the number by its type and does not try to
        // use it.
        QTest::newRow("id as a JSON number")
            << minimalWith("lessons/0/id", 9007199254740993.0)
            << "bad.json: lessons[0].id: expected the id as a string of decimal digits";
        // 18446744073709551616 is 2^64, one more than the largest id that keepsIdsExactly loads,
        // so the two cases hold the limit from both sides.
        QTest::newRow("id beyond 64 bits")
            << minimalWith("courses/0/id", "18446744073709551616")
            << "bad.json: courses[0].id: expected a string of decimal digits that fits 64 bits";
        QTest::newRow("id with a sign") << minimalWith("school/id", "-5")
                                        << "bad.json: school.id: expected a string of decimal digits";
        QTest::newRow("id 0") << minimalWith("users/0/uid", "0") << "bad.json: users[0].uid: must not be 0";
        QTest::newRow("bad start") << minimalWith("lessons/0/start", "9am")
                                   << "bad.json: lessons[0].start: expected a time of day as HH:MM";
        // A start is given either as dayOffset with a time of day or as startsInMinutes. Here the
        // time of day is left without its day; in the next row but one both kinds are given at
        // once and refused.
        QTest::newRow("no start") << minimalWith("lessons/0/dayOffset", removed)
                                  << "bad.json: lessons[0].dayOffset: missing";
        QTest::newRow("two kinds of start") << minimalWith("lessons/0/startsInMinutes", 5)
                                            << "bad.json: lessons[0].startsInMinutes: give either";
        // The course has uid 7 as its only member, so 8 is a well-formed uid that does not belong
        // to it.
        QTest::newRow("teacher not a member") << minimalWith("lessons/0/teacherUid", "8")
                                              << "bad.json: lessons[0].teacherUid: \"8\" is not a member of course \"10\"";
        // Index 1 is one past the end of the list, so a copy of the first lesson is appended, with
        // the same id 100. The error is put on the second of the two.
        QTest::newRow("lesson id twice")
            << minimalWith("lessons/1", minimalDataSet().value("lessons").toArray().at(0))
            << "bad.json: lessons[1].id: 100 is given twice";
        // The minimal set has no signedIn of its own; the value names a user by key, and its only
        // key is "teacher".
        QTest::newRow("unknown signed-in user") << minimalWith("signedIn", "student")
                                                << "bad.json: signedIn: no user with key \"student\"";
        // The path in the message is written with the key in quotes and brackets, as it is not a
        // plain name. An answer has to be an object, and in the next row the key has to start with
        // a slash.
        QTest::newRow("web answer not an object")
            << minimalWith("webAnswers", QJsonObject{{"/api/x", 1}})
            << "bad.json: webAnswers[\"/api/x\"]: expected an object";
        QTest::newRow("web answer without a path")
            << minimalWith("webAnswers", QJsonObject{{"api/x", QJsonObject()}})
            << "bad.json: webAnswers[\"api/x\"]: expected a path starting with \"/\"";
        // A file entry that is right in itself; the rows below spoil a copy of it, or leave it as
        // it is and spoil what surrounds it.
        const QJsonObject file{{"fileId", "70"}, {"media", "clip6.mov"}, {"seconds", 6}};
        // Wraps one file into a list with one recording of the given lesson. The only lesson that
        // exists is "100", so "11" makes a recording that belongs to none.
        const auto recordingOf = [](const QJsonValue &lessonId, const QJsonObject &file) {
            return QJsonArray{QJsonObject{{"lessonId", lessonId}, {"files", QJsonArray{file}}}};
        };
        QTest::newRow("recording of no lesson") << minimalWith("recordings", recordingOf("11", file))
                                                << "bad.json: recordings[0].lessonId: no lesson with id \"11\"";
        QTest::newRow("recording without files")
            << minimalWith("recordings", QJsonArray{QJsonObject{{"lessonId", "100"}, {"files", QJsonArray()}}})
            << "bad.json: recordings[0].files: must not be empty";
        // The path climbs out of the media folder. It is refused when the data is loaded, before
        // there is a route that could serve it.
        QJsonObject outside = file;
        outside.insert("media", "../secret.mov");
        QTest::newRow("media outside the folder") << minimalWith("recordings", recordingOf("100", outside))
                                                  << "bad.json: recordings[0].files[0].media: expected a path inside";
        // No time at all is refused just as a missing value would be: a file needs a whole number
        // of seconds, and 0 is below what is allowed.
        QJsonObject longless = file;
        longless.insert("seconds", 0);
        QTest::newRow("file of no length") << minimalWith("recordings", recordingOf("100", longless))
                                           << "bad.json: recordings[0].files[0].seconds: expected a whole number";
    }

    void badFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);

        const SampleDataLoadResult loaded = SampleDataLoader::loadBytes(json, "bad.json", kNow);
        QVERIFY(!loaded.ok());
        // Compared by its start, so a row may leave out the end of a long message, such as the
        // range after "expected a whole number".
        QVERIFY2(loaded.error.startsWith(message), qPrintable(loaded.error));
        // A failed load hands out no lessons, so a caller that overlooked the error would not work
        // with half a data set.
        QVERIFY(loaded.data.lessons.isEmpty());
    }

    void minimalDataSetLoads()
    {
        // The counterpart of badFiles: since the unchanged set loads, a row there fails because of
        // the one thing it changed.
        const SampleDataLoadResult loaded =
            SampleDataLoader::loadBytes(QJsonDocument(minimalDataSet()).toJson(), "ok.json", kNow);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.data.lessons.first().teacherUid, quint64(7)); // the owner, by default
    }

    void missingFile()
    {
        // The file is not created on purpose. Unlike the messages about content, which begin with
        // the short source name, this one begins with the full path, so it says where the file was
        // looked for.
        const QString path = m_dir.filePath("none.json");
        const SampleDataLoadResult loaded = SampleDataLoader::loadFile(path, kNow);
        QVERIFY(loaded.error.startsWith(path + ": cannot read the file"));
    }

    // The data set's answers are what the local web service answers; the other listed
    // actions still answer success.
    void answersFromData()
    {
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        LocalWebService service;
        QVERIFY(service.start());
        SampleDataFiller::installWebAnswers(loaded.data, service);

        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        // Posts with a fixed SID of 1, which is read back at the end from the request the service
        // has noted. A reply that fails gives an empty object, whose errno reads as 0.
        auto post = [&](const QString &action) {
            QNetworkRequest request(QUrl(service.baseUrl() + "/api/velunar.api.php?action=" + action));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            std::unique_ptr<QNetworkReply> reply(nam.post(request, QByteArray("SID=1")));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            if (!reply->isFinished())
                finished.wait(kWaitMs);
            return QJsonDocument::fromJson(reply->readAll()).object();
        };
        // No recording is a record that shows no class video, so that the user reads "no playback
        // yet"; a refusal would be said as a failure to load.
        const QJsonObject record = post("getLessonRecordInfo");
        // An errno of 1 is this API's word for success.
        QCOMPARE(record.value("error_info").toObject().value("errno").toInt(), 1);
        // Compared with a JSON false and not by toBool(), which would also answer false for a
        // missing value. The flag has to be there.
        QCOMPARE(record.value("data").toObject().value("showClassVideo"), QJsonValue(false));
        QCOMPARE(post("addCourse").value("error_info").toObject().value("errno").toInt(), 1);

        // The courseware page names the lesson and its course from the data set; the blackboard of
        // an ended class is not promised for later.
        const auto coursewarePage = [&](quint64 lessonId) {
            std::unique_ptr<QNetworkReply> page(nam.get(QNetworkRequest(
                QUrl(service.baseUrl() + WebRoutes::coursewarePagePath() + "?classId=" + QString::number(lessonId)))));
            QSignalSpy pageFinished(page.get(), &QNetworkReply::finished);
            if (!page->isFinished())
                pageFinished.wait(kWaitMs);
            return page->readAll();
        };
        const QByteArray html = coursewarePage(kSystemsOfEquations);
        // The names are matched as one piece of compact JSON, so the course and the lesson have to
        // stand in the same record of the page.
        QVERIFY2(html.contains(R"({"course":"Algebra I","lesson":"Systems of equations"})"), html.constData());
        QVERIFY2(html.contains("No blackboard writing was saved in this class."), html.constData());
        QVERIFY2(!html.contains("once the class has ended"), html.constData());
        const QByteArray toCome = coursewarePage(kQuadraticFormula);
        // The lesson is four days ahead, so its page may say what will appear later; the ended one
        // above must not.
        QVERIFY2(toCome.contains("appears here once the class has ended"), toCome.constData());

        // The service notes the requests it gets, sorted here by path and action. One was sent for
        // this action, and the post of addCourse is not counted with it.
        QCOMPARE(service.requestsFor("/api/velunar.api.php", "getLessonRecordInfo").size(), 1);
        QCOMPARE(service.requestsFor("/api/velunar.api.php", "getLessonRecordInfo").first().fields.value("SID"),
                 QStringLiteral("1"));
    }

    // The sample lesson's recordings are clips of the media folder that a player can seek in;
    // the module's own request and reader find them, the locked lesson's rule and refused token
    // too, and a lesson without recordings still has none.
    void sampleRecordingsPlayFromTheMediaRoute()
    {
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        LocalWebService service;
        QVERIFY(service.start());
        SampleDataFiller::installWebAnswers(loaded.data, service);
        // The route needs two folders, one with the clips and one with the keys for the protected
        // recording. It is registered before anything is asked for.
        WebRoutes::registerMediaRoute(service, QStringLiteral(NUV_DEMO_MEDIA_DIR), QStringLiteral(NUV_DEMO_KEY_DIR));
        NuvTest::pointEnginesAt(service, NuvTest::AllBaseUrls);
        // Stands for the window that would ask for a playback, and owns the replies that get()
        // leaves open below, so it has to live until the end of the test.
        QObject context;
        // Asks for a lesson's playback through the module's own request and waits for the
        // callback. The callback writes to the local variables by reference, so the function must
        // not return while an answer could still come.
        const auto ask = [&](quint64 lessonId) {
            CoursePlaybackReply reply;
            bool answered = false;
            CourseMainRequests::requestPlayback(kSchool, kAlgebra, lessonId, kTeacher, &context,
                                                [&](const CoursePlaybackReply &r) {
                                                    reply = r;
                                                    answered = true;
                                                });
            // The QTRY macro leaves its function with a plain return when it fails, which a
            // function with a result does not allow. The inner lambda returns nothing, so the
            // macro fits there; the failure is noted and ask goes on with an empty reply.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, kWaitMs); }();
            return reply;
        };

        const CoursePlaybackReply sample = ask(kSystemsOfEquations);
        QCOMPARE(sample.errorString, QString());
        QVERIFY(sample.avoidRecord);
        QCOMPARE(sample.videos.size(), 4);
        // Puts each video into a short word so that the kinds, lengths, order and protection can
        // be compared in one go: a cidExt makes it a camera video, and a pm3u8 makes it a
        // protected one.
        QStringList shape;
        for (const auto &video : sample.videos)
            shape << QStringLiteral("%1%2%3").arg(video.cidExt.isEmpty() ? "classroom " : "camera ").arg(video.duration)
                         .arg(video.pm3u8.isEmpty() ? QString() : QStringLiteral(" protected"));
        QCOMPARE(shape, (QStringList{"classroom 6", "classroom 10", "classroom 10 protected", "camera 10"}));
        const SampleLessonPod *lesson = loaded.data.lesson(kSystemsOfEquations);
        // The segments follow each other without a gap. The first starts with the lesson and lasts
        // 6 s, the second starts at +6 and lasts 10 s, and the third therefore starts at 6 + 10 =
        // +16.
        QCOMPARE(sample.videos.at(0).startTime.toSecsSinceEpoch(), lesson->startTime);
        QCOMPARE(sample.videos.at(1).startTime.toSecsSinceEpoch(), lesson->startTime + 6);
        QCOMPARE(sample.videos.at(2).startTime.toSecsSinceEpoch(), lesson->startTime + 16);
        QCOMPARE(sample.videos.at(0).fileId, QStringLiteral("8800000000000070031"));
        // A relative address, which is joined to the service's base address below. The same
        // relative form is sent when a token is asked for.
        QVERIFY(sample.videos.at(2).pm3u8.isRelative());
        QCOMPARE(sample.videos.at(3).cidExt, QStringLiteral("camera.3"));
        // May be played, with no rule to show. The locked lesson further down has the two values
        // the other way round.
        QCOMPARE(sample.recordInfo->canPlay, 1);
        QCOMPARE(sample.recordInfo->canShow, 0);

        // The clip answers a seek's range; the playlist is there, behind its token.
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        // Gets an address, with a byte range when one is given. The reply is handed to context,
        // which deletes it at the end of the test, so callers use the pointer without owning it.
        const auto get = [&](const QUrl &url, const QByteArray &range) {
            QNetworkRequest request(url);
            if (!range.isEmpty())
                request.setRawHeader("Range", range);
            auto *reply = nam.get(request);
            reply->setParent(&context);
            QSignalSpy finished(reply, &QNetworkReply::finished);
            if (!reply->isFinished())
                finished.wait(kWaitMs);
            return reply;
        };
        QCOMPARE(sample.videos.at(1).url.host(), QStringLiteral("127.0.0.1"));
        // A range names its first and last byte, both included: 1000 to 1999 are 1000 bytes.
        // Status 206 says that a part was sent; a server that ignored the range would answer 200
        // with the whole clip, and a player could not seek.
        QNetworkReply *part = get(sample.videos.at(1).url, "bytes=1000-1999");
        QCOMPARE(part->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        QCOMPARE(part->readAll().size(), 1000);
        // The playlist is there, but only for its token.
        const QUrl playlistUrl(service.baseUrl() + QLatin1Char('/') + sample.videos.at(2).pm3u8.toString());
        QNetworkReply *bare = get(playlistUrl, {});
        // Without a token the answer is 403, and its body must not hold the playlist's first line
        // either.
        QCOMPARE(bare->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
        QVERIFY(!bare->readAll().contains("#EXTM3U"));

        QByteArray publicKey;
        QByteArray privateKey;
        // The request for a token carries a public key. A fresh pair is made for this run, so no
        // key has to be kept with the tests.
        QVERIFY(NuvUtils::generalRSAPair(publicKey, privateKey));
        const auto token = [&](const QUrl &pm3u8) {
            QNetworkRequest request(QUrl(service.baseUrl() + WebRoutes::m3u8TokenPath()));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            QUrlQuery form;
            // The key is percent-encoded before it goes into the query, since QUrlQuery leaves a
            // plus sign as it is and a form reader takes a plus for a space.
            form.addQueryItem("publicKey", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(publicKey))));
            form.addQueryItem("fileUrl", pm3u8.toString());
            std::unique_ptr<QNetworkReply> reply(nam.post(request, form.query(QUrl::FullyEncoded).toUtf8()));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            if (!reply->isFinished())
                finished.wait(kWaitMs);
            return QJsonDocument::fromJson(reply->readAll()).object();
        };
        const QJsonObject granted = token(sample.videos.at(2).pm3u8);
        QCOMPARE(granted.value("error_info").toObject().value("errno").toInt(), 1);
        const QJsonObject grant = granted.value("data").toObject();
        QVERIFY(!grant.value("token").toString().isEmpty());
        // The token and its auth value travel as two headers of the request for the playlist. With
        // them the same address that answered 403 above gives the playlist.
        QNetworkRequest withToken(playlistUrl);
        withToken.setRawHeader("X-M3u8-Token", grant.value("token").toString().toUtf8());
        withToken.setRawHeader("X-M3u8-Auth", grant.value("auth").toString().toUtf8());
        std::unique_ptr<QNetworkReply> playlist(nam.get(withToken));
        QSignalSpy playlistDone(playlist.get(), &QNetworkReply::finished);
        QVERIFY(playlist->isFinished() || playlistDone.wait(kWaitMs));
        // An HLS playlist has to begin with this line, so a page with an error text would not
        // pass.
        QVERIFY(playlist->readAll().startsWith("#EXTM3U\n"));

        // The locked lesson shows its rule, forbids playing and refuses its token.
        const CoursePlaybackReply locked = ask(kInequalities);
        QCOMPARE(locked.videos.size(), 2);
        QCOMPARE(locked.recordInfo->canShow, 1);
        QCOMPARE(locked.recordInfo->canPlay, 0);
        // Three plays allowed and three made: the count is used up, and that is why canPlay is 0
        // while canShow lets the page show the rule.
        QCOMPARE(locked.recordInfo->limitCount, 3);
        QCOMPARE(locked.recordInfo->playCount, 3);
        QVERIFY(!locked.videos.at(1).pm3u8.isEmpty());
        // The protected video is listed with its address, but the token is refused. The lock thus
        // holds at the service too, and not only in what the page offers.
        QVERIFY(token(locked.videos.at(1).pm3u8).value("error_info").toObject().value("errno").toInt() != 1);

        // The id of kLinearEquations, written out. A lesson without recordings gives an empty list
        // and no error.
        const CoursePlaybackReply none = ask(8800000000000010001ULL);
        QCOMPARE(none.errorString, QString());
        QVERIFY(none.videos.isEmpty());
    }

    // A delete the service answers as done is followed by the lesson's removal from the course
    // engine, as the real service pushes it; a refused one, or one naming another course, is not.
    void deletedLessonLeavesTheEngine_data()
    {
        QTest::addColumn<QJsonObject>("answer"); // the data set's answer; {} for the default
        QTest::addColumn<quint64>("courseId");
        QTest::addColumn<bool>("removed");

        // A refusal in the form the API uses: an errno other than 1 with a text. Put into the data
        // set, it takes the place of the default answer.
        const QJsonObject refused{{"error_info", QJsonObject{{"errno", 40301}, {"error", "Not allowed."}}}};
        QTest::newRow("answered as done") << QJsonObject() << kAlgebra << true;
        QTest::newRow("refused") << refused << kAlgebra << false;
        // The request names the physics course for a lesson of algebra. It is answered as done,
        // yet the engine has to keep the lesson.
        QTest::newRow("another course named") << QJsonObject() << kPhysics << false;
    }

    void deletedLessonLeavesTheEngine()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(quint64, courseId);
        QFETCH(bool, removed);

        // Not const, since a row may add its own answer to the data.
        SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        // Added before installWebAnswers is called, which is when the answers are handed to the
        // service. The key is the path with the action in its query, as in the data file.
        if (!answer.isEmpty())
            loaded.data.webAnswers.append({"/api/velunar.api.php?action=delCourseClass", answer});
        SampleDataFiller::fillEngines(loaded.data, *loaded.data.user("teacher"));
        LocalWebService service;
        QVERIFY(service.start());
        SampleDataFiller::installWebAnswers(loaded.data, service);
        CourseEngine *courses = CourseEngine::instance();
        // Listening before the request is sent, so that the removal is counted even when it comes
        // before the reply has been read.
        QSignalSpy removals(courses, &CourseEngine::signalRemoveLesson);

        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(service.baseUrl() + "/api/velunar.api.php?action=delCourseClass"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        const QByteArray form = QStringLiteral("SID=%1&courseId=%2&classId=%3")
                                    .arg(kSchool).arg(courseId).arg(kSystemsOfEquations).toLatin1();
        std::unique_ptr<QNetworkReply> reply(nam.post(request, form));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(kWaitMs));
        const int errNo = QJsonDocument::fromJson(reply->readAll()).object()
                              .value("error_info").toObject().value("errno").toInt();
        // The reply alone does not tell whether the lesson goes: the row with the other course is
        // answered as done as well.
        QCOMPARE(errNo == 1, answer.isEmpty());

        // A short fixed time for the engine to be told. Two of the rows expect that nothing
        // happens, and there is no signal to wait for in that case.
        QTest::qWait(50);
        // The lesson is gone from the engine exactly in the row where it should be, and the signal
        // came once there and not at all in the others, so a lesson is not reported as removed
        // while it is still held.
        QCOMPARE(!courses->snapshotLesson(kSystemsOfEquations), removed);
        QCOMPARE(removals.count(), removed ? 1 : 0);
        if (removed)
            QCOMPARE(removals.first(), (QVariantList{kSchool, kAlgebra, kSystemsOfEquations}));
    }

    // A lesson saved from a form: answered as done (an added one with its new id), then the
    // engine has it as saved.
    void savedLessonReachesTheEngine_data()
    {
        // The rows differ in the action, in whether there is a lesson to change, and in the seats.
        // A seat count of 0 in the record means that the seats are left alone, not that there are
        // none.
        QTest::addColumn<QString>("action");
        QTest::addColumn<quint64>("classId"); // 0: added
        QTest::addColumn<int>("seatCount");   // 0: the seats stay as they were
        QTest::newRow("added") << "addCourseClass" << quint64(0) << 7;
        QTest::newRow("edited") << "editCourseClass" << kQuadraticFormula << 7;
        QTest::newRow("edited, seats kept") << "editCourseClass" << kQuadraticFormula << 0;
        QTest::newRow("public class edited, seats kept") << "editPublicClass" << kQuadraticFormula << 0;
    }

    void savedLessonReachesTheEngine()
    {
        QFETCH(QString, action);
        QFETCH(quint64, classId);
        QFETCH(int, seatCount);
        const SampleDataLoadResult loaded = loadBundled();
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        SampleDataFiller::fillEngines(loaded.data, *loaded.data.user("teacher"));
        LocalWebService service;
        QVERIFY(service.start());
        SampleDataFiller::installWebAnswers(loaded.data, service);
        CourseEngine *courses = CourseEngine::instance();
        // Taken before the request: an added lesson makes the list longer by one, and an edited
        // one must leave its length as it is.
        const int lessonsBefore = courses->courseLessons(kSchool, kAlgebra).size();
        // Read now, because the edit replaces the record. For an added lesson there is nothing to
        // keep and the value is not used, as that row gives 7 seats.
        const int seatsBefore = classId != 0 && courses->heldLessonInfo(classId) ? courses->heldLessonInfo(classId)->seatCount : 0;

        // The day after kNow at the same hour. The end is 2700 s later, which is a lesson of 45
        // minutes.
        const qint64 start = kNow.toSecsSinceEpoch() + 86400;
        // The record as a form sends it: ids as text, because a JSON number could not hold them,
        // and times as numbers of seconds. A classId of "0" goes with the added lesson, which has
        // no id yet.
        const QJsonObject classJson{{"classId", QString::number(classId)},
                                    {"className", "Completing the square"},
                                    {"startTime", start},
                                    {"endTime", start + 2700},
                                    {"teacherUid", QString::number(kTeacher)},
                                    {"includeAssistants", true},
                                    {"assistantUids", QJsonArray{QString::number(kOkafor)}},
                                    {"seatCount", seatCount},
                                    {"displaySeats", 0},
                                    {"recordWindowEnabled", true},
                                    {"liveEnabled", false},
                                    {"playbackEnabled", true}};
        QUrlQuery form;
        form.addQueryItem("SID", QString::number(kSchool));
        form.addQueryItem("clientCourseId", QString::number(kAlgebra));
        form.addQueryItem("classJson", QString::fromUtf8(QJsonDocument(classJson).toJson(QJsonDocument::Compact)));
        const QJsonObject body = postAction(service, action, form);
        QCOMPARE(body.value("error_info").toObject().value("errno").toInt(), 1);
        quint64 lessonId = classId;
        // Adding answers a list with one entry per lesson, each with an errno of its own beside
        // the one of the whole reply. The new id comes as text in clientClassId and is used from
        // here on to find the lesson.
        if (classId == 0) {
            const QJsonArray data = body.value("data").toArray();
            QCOMPARE(data.size(), 1);
            QCOMPARE(data.first().toObject().value("errno").toInt(), 1);
            lessonId = data.first().toObject().value("clientClassId").toString().toULongLong();
            QVERIFY(lessonId != 0);
        }

        // The reply may be there before the engine has the lesson, so the name is polled. In an
        // edit the lesson is held from the start, and it is the new name that shows that the
        // change has arrived.
        QTRY_VERIFY(courses->heldLessonInfo(lessonId)
                    && courses->heldLessonInfo(lessonId)->name == QStringLiteral("Completing the square"));
        QCOMPARE(courses->courseLessons(kSchool, kAlgebra).size(), lessonsBefore + (classId == 0 ? 1 : 0));
        const LessonInfoPtr info = courses->heldLessonInfo(lessonId);
        QCOMPARE(info->startTime, start);
        QCOMPARE(info->length, qint64(2700));
        // With 0 in the record the seats are those read before the edit; with 7 they are 7.
        QCOMPARE(info->seatCount, seatCount == 0 ? seatsBefore : seatCount);
        // The record's 0 hides the seats: the engine reads the lesson as closed.
        QCOMPARE(courses->displaySeats(*info), 1);
        const QFuture<LessonVodPtr> vod = courses->getLessonVod(kSchool, kAlgebra, lessonId);
        QVERIFY(vod.isFinished() && vod.result());
        // Mirrors the record's switches: window recording and playback on, live off. For the
        // edited lesson live was on before, so it has been switched off and not merely left.
        QVERIFY(vod.result()->recordEnabled() && vod.result()->playbackEnabled());
        QVERIFY(!vod.result()->liveEnabled());
        const LessonListenerMap people = courses->cachedLessonListeners(lessonId);
        QVERIFY(people);
        // For the edited lesson this shows that the record's list replaces the old one: it had
        // kOkafor and kIto as its assistants, and only kOkafor was sent.
        QCOMPARE(people->values(LessonRoleAssistant).size(), 1);
        QCOMPARE(people->values(LessonRoleAssistant).first()->uid, kOkafor);
    }

    // The sample meeting: the organisation's setting is answered, and members added or taken out
    // reach the engine, so that the meeting read again shows them.
    void sampleMeetingKeepsItsMembers()
    {
        SampleMeetingService meeting;
        QVERIFY2(meeting.start(), qPrintable(meeting.loaded.error));
        LocalWebService &service = meeting.service;
        CourseEngine *courses = CourseEngine::instance();
        QVERIFY(courses->snapshotLesson(SampleMeeting::kLessonId));

        QUrlQuery setting;
        setting.addQueryItem("SID", QString::number(kSchool));
        // The default of the web API has no such setting to show; here the meeting's own answer is
        // read. Its seat number comes as text and is 8, while the setting that the fill puts into
        // the engine has 16.
        const QJsonObject data = postAction(service, "getSchoolSetting", setting).value("data").toObject();
        QCOMPARE(data.value("maxSeatNum").toString(), QStringLiteral("8"));
        QVERIFY(data.value("schoolPrice").toObject().contains("hd_charge"));

        // The first conferee goes and the last of the friends comes, so the outcome differs from
        // the start in both directions.
        const quint64 removed = SampleMeeting::conferees().first();
        const quint64 added = SampleMeeting::friends().last();
        // The three ids that both requests share. Each request takes a copy and adds its own field
        // to it.
        QUrlQuery ids;
        ids.addQueryItem("SID", QString::number(kSchool));
        ids.addQueryItem("courseId", QString::number(SampleMeeting::kCourseId));
        ids.addQueryItem("classId", QString::number(SampleMeeting::kLessonId));
        QUrlQuery add = ids;
        // Members to add are sent as a list of records with a nickname, those to take out as a
        // plain list of uids. Both lists hold the uids as text.
        add.addQueryItem("studentJson", QStringLiteral("[{\"uid\":\"%1\",\"nickname\":\"x\"}]").arg(added));
        QCOMPARE(postAction(service, "addClassStudent", add).value("error_info").toObject().value("errno").toInt(), 1);
        QUrlQuery del = ids;
        del.addQueryItem("uids", QStringLiteral("[\"%1\"]").arg(removed));
        QCOMPARE(postAction(service, "delClassStudent", del).value("error_info").toObject().value("errno").toInt(), 1);

        // Reads the conferees from what the engine holds, without a new request. They have the
        // role of students there. The list is sorted because their order is not part of what is
        // checked.
        const auto conferees = [courses] {
            QList<quint64> uids;
            if (const LessonListenerMap held = courses->cachedLessonListeners(SampleMeeting::kLessonId)) {
                for (const LessonListenerPtr &listener : held->values(LessonRoleStudent))
                    uids.append(listener->uid);
            }
            std::sort(uids.begin(), uids.end());
            return uids;
        };
        // The meeting starts with two conferees. One is taken out, so the other and the new one
        // have to be left, and no one else.
        QList<quint64> expected{SampleMeeting::conferees().last(), added};
        std::sort(expected.begin(), expected.end());
        // Polled, since the two changes reach the engine after their replies.
        QTRY_COMPARE(conferees(), expected);
        // The chair has the role of a teacher and must not be touched by changes to the conferees.
        QCOMPARE(courses->cachedLessonListeners(SampleMeeting::kLessonId)->values(LessonRoleTeacher).size(), 1);
    }

    // An edit of the sample meeting changes what its record names and nothing else: a playback
    // edit leaves the chair, the conferees, the name and the options; a record naming no
    // assistants of its own leaves the members.
    void sampleMeetingEditChangesWhatItNames_data()
    {
        // Beside the action and its record, a row gives what the meeting has to hold afterwards:
        // its name, whether conferees go on stage by themselves, and whether it is live.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("classJson");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("autoOnStage");
        QTest::addColumn<bool>("live");

        // Two days after kNow. The one row that sends times uses it, with an end one hour later.
        const qint64 start = kNow.toSecsSinceEpoch() + 2 * 86400;
        // The recording options alone, as the meeting form sends its playback-only edit.
        QTest::newRow("playback options only")
            << "editPublicClassPlayback"
            << QJsonObject{{"liveEnabled", false}, {"recordWindowEnabled", true}, {"playbackEnabled", true}}
            << "Weekly planning" << true << false;
        // The whole default record, with the flags saying what changed: assistants not among them.
        QTest::newRow("a default record") << "editPublicClassPlayback"
                                          << QJsonObject{{"classId", QString::number(SampleMeeting::kLessonId)},
                                                         {"className", ""},
                                                         {"teacherUid", "0"},
                                                         {"includeAssistants", true},
                                                         {"assistantUids", QJsonArray()},
                                                         {"assistantsChanged", false},
                                                         {"autoOnstage", false},
                                                         {"autoOnstageChanged", false},
                                                         {"allowInvite", true},
                                                         {"liveEnabled", true},
                                                         {"recordWindowEnabled", true},
                                                         {"playbackEnabled", true}}
                                          << "Weekly planning" << true << true;
        // A full edit as the form sends it: renamed, seats kept, on stage switched off, no assistants.
        QTest::newRow("full edit") << "editPublicClass"
                                   << QJsonObject{{"classId", QString::number(SampleMeeting::kLessonId)},
                                                  {"className", "Weekly planning, moved"},
                                                  {"startTime", start},
                                                  {"endTime", start + 3600},
                                                  {"teacherUid", "0"},
                                                  {"includeAssistants", false},
                                                  {"assistantUids", QJsonArray()},
                                                  {"seatCount", 0},
                                                  {"seatChanged", false},
                                                  {"resolution", 0},
                                                  {"secondaryResolution", 3},
                                                  {"displaySeats", 0},
                                                  {"displaySeatsChanged", false},
                                                  {"autoOnstage", false},
                                                  {"autoOnstageChanged", true},
                                                  {"liveEnabled", false},
                                                  {"recordWindowEnabled", true},
                                                  {"playbackEnabled", false}}
                                   << "Weekly planning, moved" << false << false;
    }

    void sampleMeetingEditChangesWhatItNames()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, classJson);
        QFETCH(QString, name);
        QFETCH(bool, autoOnStage);
        QFETCH(bool, live);
        SampleMeetingService meeting;
        QVERIFY2(meeting.start(), qPrintable(meeting.loaded.error));
        LocalWebService &service = meeting.service;
        CourseEngine *courses = CourseEngine::instance();
        const quint64 lessonId = SampleMeeting::kLessonId;
        // The state before the edit, with which the fields that the record does not mean to change
        // are compared at the end.
        const LessonInfoPtr before = courses->heldLessonInfo(lessonId);
        QVERIFY(before);
        // The people with their roles, as sorted pairs, so that someone who stays in the meeting
        // under another role would be noticed as well.
        const auto members = [courses, lessonId] {
            QList<QPair<int, quint64>> people;
            if (const LessonListenerMap held = courses->cachedLessonListeners(lessonId)) {
                for (auto it = held->cbegin(); it != held->cend(); ++it)
                    people.append({it.key(), it.value()->uid});
            }
            std::sort(people.begin(), people.end());
            return people;
        };
        const QList<QPair<int, quint64>> membersBefore = members();
        // The chair and two conferees. It also makes sure that the later comparison is not between
        // two empty lists.
        QCOMPARE(membersBefore.size(), 3);
        // The change of the recording flags is the sign that the edit has reached the engine. The
        // rows all send those flags, so the signal is awaited in each of them, and nothing is read
        // before it has come.
        QSignalSpy vodChanged(courses, &CourseEngine::signalLessonVodChanged);

        QUrlQuery form;
        form.addQueryItem("SID", QString::number(kSchool));
        form.addQueryItem("clientCourseId", QString::number(SampleMeeting::kCourseId));
        // The id of the lesson is sent beside the record, as one of the records does not hold it.
        form.addQueryItem("clientClassId", QString::number(lessonId));
        form.addQueryItem("classJson", QString::fromUtf8(QJsonDocument(classJson).toJson(QJsonDocument::Compact)));
        QCOMPARE(postAction(service, action, form).value("error_info").toObject().value("errno").toInt(), 1);

        QTRY_VERIFY(vodChanged.count() > 0);
        const QFuture<LessonVodPtr> vod = courses->getLessonVod(kSchool, SampleMeeting::kCourseId, lessonId);
        QVERIFY(vod.isFinished() && vod.result());
        QVERIFY(vod.result()->recordEnabled());
        // Taken from the row's own record, which has this value in each of the rows.
        QCOMPARE(vod.result()->playbackEnabled(), classJson.value("playbackEnabled").toBool());
        QCOMPARE(vod.result()->liveEnabled(), live);
        QCOMPARE(members(), membersBefore);
        const LessonInfoPtr after = courses->heldLessonInfo(lessonId);
        QCOMPARE(after->name, name);
        QCOMPARE(after->autoOnStage, autoOnStage);
        // The full edit sends 0 seats with seatChanged false, and the default record sends no
        // seats at all; the number has to stay in both cases. In the same way a teacherUid of "0"
        // leaves the chair in place, as the last line checks.
        QCOMPARE(after->seatCount, before->seatCount);
        QCOMPARE(after->seatDisplay, before->seatDisplay);
        QCOMPARE(after->attribute, before->attribute);
        QCOMPARE(after->teacherUid, before->teacherUid);
    }

    // Members added to the sample meeting reach the engine in work linear in their number: ten
    // times the members cost about ten times the processor time of the service's thread (where
    // the route and the engine run), far from the hundred times of work that grows with the
    // square of the list.
    void sampleMeetingAddsManyMembersInLinearTime()
    {
        SampleMeetingService meeting;
        QVERIFY2(meeting.start(), qPrintable(meeting.loaded.error));
        LocalWebService &service = meeting.service;
        CourseEngine *courses = CourseEngine::instance();
        QVERIFY(courses->snapshotLesson(SampleMeeting::kLessonId));
        QUrlQuery ids;
        ids.addQueryItem("SID", QString::number(kSchool));
        ids.addQueryItem("courseId", QString::number(SampleMeeting::kCourseId));
        ids.addQueryItem("classId", QString::number(SampleMeeting::kLessonId));
        // The number of people the engine holds for the meeting, or 0 while it holds no list.
        const auto members = [courses] {
            const LessonListenerMap held = courses->cachedLessonListeners(SampleMeeting::kLessonId);
            return held ? held->size() : 0;
        };

        // Adds count people with uids in a row, beginning at firstUid, in one request. It gives
        // back the errno, by how many the meeting grew, and the processor time spent. The list is
        // built before the clock is started, so making the JSON is not measured.
        const auto addMembers = [&](quint64 firstUid, int count) {
            QJsonArray list;
            for (int i = 0; i < count; ++i)
                list.append(QJsonObject{{"uid", QString::number(firstUid + quint64(i))}, {"nickname", "m"}});
            QUrlQuery add = ids;
            add.addQueryItem("studentJson", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
            const int before = members();
            // The request is over for the engine when it says that the members have changed. That
            // may come before or after the reply, so the signal is waited for only if it has not
            // been seen yet. Waiting idly adds nothing to the time measured.
            QSignalSpy changed(courses, &CourseEngine::signalCourseUserChanged);
            const double start = threadCpuMs();
            const int errNo = postAction(service, "addClassStudent", add, kProgramWaitMs)
                                  .value("error_info")
                                  .toObject()
                                  .value("errno")
                                  .toInt();
            // A bound for a hang only.
            if (changed.isEmpty())
                changed.wait(kProgramWaitMs);
            const double spent = threadCpuMs() - start;
            // The growth is counted from the engine's list and not taken from the reply, so people
            // who were answered as added but did not arrive are noticed.
            return std::make_tuple(errNo, members() - before, spent);
        };
        // Far above the uids of the sample's own people, so no one is added who is already there.
        // The second call begins 10000 higher, right after the first one's last uid, so the two
        // lots do not overlap either.
        const quint64 firstUid = 7205759403800000000ULL;
        const auto [smallErrNo, smallAdded, smallMs] = addMembers(firstUid, 10000);
        QCOMPARE(smallErrNo, 1);
        QCOMPARE(smallAdded, 10000);
        const auto [largeErrNo, largeAdded, largeMs] = addMembers(firstUid + 10000, 100000);
        QCOMPARE(largeErrNo, 1);
        QCOMPARE(largeAdded, 100000);
        // Work in step with the number would give a ratio of about 10, and work that grows with
        // its square about 100. The limit of 30 leaves room for noise and for the longer list that
        // the second call starts from, and is still well below the second figure.
        QVERIFY2(largeMs < 30 * smallMs, qPrintable(QStringLiteral("10k: %1 ms, 100k: %2 ms").arg(smallMs).arg(largeMs)));
    }

    void programScreenshot_data()
    {
        // Two users on two tabs. The tab is named again as the program should report it; in the
        // first two rows it is not asked for, so they also hold the calendar as the default.
        QTest::addColumn<QStringList>("extraArguments");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("createBar"); // a student may create nothing: no create buttons
        QTest::newRow("teacher") << QStringList() << "calendar" << true;
        QTest::newRow("student") << QStringList{"--user", "student"} << "calendar" << false;
        QTest::newRow("teacher, all courses") << QStringList{"--tab", "all"} << "all" << true;
        QTest::newRow("student, all courses") << QStringList{"--user", "student", "--tab", "all"} << "all" << false;
    }

    void programScreenshot()
    {
        QFETCH(QStringList, extraArguments);
        QFETCH(QString, tab);
        QFETCH(bool, createBar);
        // Makes the tag fit for a file name: "teacher, all courses" becomes "teacher,-all-courses"
        // and then, without the comma, "teacher-all-courses".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',');
        const QString file = m_dir.filePath(name + ".png");
        QString errors;
        const int code = runProgram(QStringList{"--screenshot", file} + extraArguments, &errors);
        // The program's standard error is shown when a check fails, as it is the only account of
        // what happened in the other process.
        QVERIFY2(code == 0, qPrintable(errors));
        QVERIFY2(errors.contains("local web service listening on http://127.0.0.1:"), qPrintable(errors));
        // Words, not text ids, on screen.
        QVERIFY2(errors.contains("English catalogue of the text ids installed"), qPrintable(errors));
        // The course main page, not the host's data viewer, on the asked tab.
        QVERIFY2(errors.contains(QStringLiteral("showing the course main page on the %1 tab").arg(tab)),
                 qPrintable(errors));
        // The window has the product's name as its title.
        QVERIFY2(errors.contains("saved a picture of the window QWidget \"NuvCourse\""), qPrintable(errors));
        const QImage picture(file);
        QVERIFY(!picture.isNull());
        // The window has to be of a usable size before positions in it mean anything; the checks
        // below look at fixed rows from its top and bottom.
        QVERIFY(picture.width() >= 600 && picture.height() >= 400);
        // Not a blank picture: text and rows give it many shades.
        QVERIFY2(shadesOf(picture) > 8, qPrintable(QString::number(shadesOf(picture))));
        // The create buttons are outlined in the page's green at the top of the window; without
        // them the first green is the tab's underline, right below the page's title bar.
        const int firstGreen = firstRowWith(picture, qRgb(0x00, 0x92, 0x65));
        // The two ranges do not touch: the create buttons have their green in rows 0 to 15, the
        // tab's underline in rows 30 to 59. A bar shown to a student, or one missing for a
        // teacher, therefore falls outside the range. No green at all gives -1 and fails in both.
        if (createBar)
            QVERIFY2(firstGreen >= 0 && firstGreen < 16, qPrintable(QString::number(firstGreen)));
        else
            QVERIFY2(firstGreen >= 30 && firstGreen < 60, qPrintable(QString::number(firstGreen)));
        // A teacher's course detail ends in its "Add lesson" button, filled with the page's green
        // by the host's theme (a platform button without it).
        if (createBar && tab == QLatin1String("all")) {
            // The lowest 50 rows of the window, where the button lies. Looking there alone keeps
            // green from elsewhere on the page out of the count.
            const QImage bottom = picture.copy(0, picture.height() - 50, picture.width(), 50);
            // More than 2000 pixels of the exact green means a filled area; an outline or a label
            // of that colour would stay far below.
            QVERIFY2(pixelsOf(bottom, qRgb(0x00, 0x92, 0x65)) > 2000,
                     qPrintable(QString::number(pixelsOf(bottom, qRgb(0x00, 0x92, 0x65)))));
        }
        keepPicture(picture, "host-main-" + name);
    }

    // The host's create buttons over the main page reach the page's create entries: the windows
    // open after the page has loaded the schools and folders from the local web service. The
    // picture is of the window the option names, not of the page or the data viewer.
    void programOpensCreateEntries_data()
    {
        // The window column is matched as a part of the program's log line and begins with the
        // class of the window, then its title in quotes. Two rows go on to the object's name in
        // brackets, which is needed where the class and title alone would not say enough.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("window"); // as the program names the window it took
        QTest::addColumn<QSize>("size");     // the window's fixed size; invalid: any of 400 x 300 up

        QTest::newRow("create course") << QStringList{"--open", "create-course"}
                                       << "NuvCustomNormalDialog \"Create course\"" << QSize();
        QTest::newRow("create public class") << QStringList{"--open", "create-public-class"}
                                             << "NuvCustomNormalWindow \"Create public class\"" << QSize(578, 720);
        // The edit form of the sample's public class not started yet, as the public lesson detail opens it.
        QTest::newRow("edit public class") << QStringList{"--open", "edit-public-class"}
                                           << "NuvCustomNormalWindow \"Edit public class\"" << QSize(578, 720);
        QTest::newRow("free classroom") << QStringList{"--open", "free-classroom"}
                                        << "NuvDialog \"Free classroom\"" << QSize();
        // The detail page's add-lesson button of the first course, which the teacher may add to.
        QTest::newRow("add lesson") << QStringList{"--open", "add-lesson", "--tab", "all"}
                                    << "NuvCustomNormalWindow \"Add lesson\"" << QSize(578, 720);
        // The button is on the all-courses tab, which the program opens for it.
        QTest::newRow("add lesson from the calendar tab") << QStringList{"--open", "add-lesson"}
                                                          << "NuvCustomNormalWindow \"Add lesson\"" << QSize(578, 720);
        // The edit form of the first lesson not started yet, as the lesson detail dialog opens it.
        QTest::newRow("edit lesson") << QStringList{"--open", "edit-lesson"}
                                     << "NuvCustomNormalWindow \"Edit lesson\"" << QSize(578, 720);
        // A public class the student is no member of, found by search.
        QTest::newRow("public lesson search") << QStringList{"--user", "student", "--open", "public-lesson-search"}
                                              << "NuvDialog \"Public class details\"" << QSize();
        QTest::newRow("create class form") << QStringList{"--open", "create-class-form"}
                                           << "NuvCustomNormalDialog \"New class\"" << QSize();
        // The after-class summary of the teacher's first ended lesson with students, as the main
        // page's evaluation and whiteboard buttons open it.
        QTest::newRow("summary") << QStringList{"--open", "summary"}
                                 << "SummaryAfterClassDlg \"After-class evaluation\"" << QSize(688, 512);
        QTest::newRow("whiteboard summary") << QStringList{"--open", "whiteboard-summary"}
                                            << "SummaryAfterClassDlg \"Save and share\"" << QSize(688, 512);
        // The meeting detail as the chair, a conferee, a searching user and a visitor see it.
        QTest::newRow("meeting detail") << QStringList{"--open", "meeting-detail"}
                                        << "MeetingDetailDialog \"Meeting details\"" << QSize();
        QTest::newRow("meeting detail conferee") << QStringList{"--open", "meeting-detail-conferee"}
                                                 << "MeetingDetailDialog \"Meeting details\"" << QSize();
        QTest::newRow("meeting search") << QStringList{"--open", "meeting-search"}
                                        << "MeetingDetailDialog \"Meeting details\"" << QSize();
        QTest::newRow("meeting detail visitor") << QStringList{"--open", "meeting-detail-visitor"}
                                                << "MeetingDetailDialog \"Meeting details\"" << QSize();
        // The meeting form, creating a meeting and editing the sample meeting.
        QTest::newRow("meeting create") << QStringList{"--open", "meeting-create"}
                                        << "MeetingCreateDialog \"Create meeting\"" << QSize();
        QTest::newRow("meeting edit") << QStringList{"--open", "meeting-edit"}
                                      << "MeetingCreateDialog \"Edit meeting\"" << QSize();
        // An option of its own and not an entry of --open. The main page is still shown first, as
        // the check below asks for it in each row.
        QTest::newRow("mode cards") << QStringList{"--mode-cards"}
                                    << "QWidget \"Classroom-mode cards\" (demoModeCardsWindow)" << QSize();
        // The hint no page opens, over the main page as a full-screen view starts.
        QTest::newRow("fullscreen hint") << QStringList{"--open", "fullscreen-hint"}
                                         << "QWidget \"NuvCourse\" ()" << QSize();
        // The student's rating of the teacher of the lesson attended last, opened rated.
        QTest::newRow("student evaluation") << QStringList{"--user", "student", "--open", "evaluation"}
                                            << "SummaryAfterClassStudent \"After-class evaluation\"" << QSize(448, 340);
    }

    void programOpensCreateEntries()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, window);
        QFETCH(QSize, size);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString file = m_dir.filePath(name + QStringLiteral(".png"));
        QString errors;
        const int code = runProgram(arguments + QStringList{"--screenshot", file}, &errors);
        // A program that cannot open the entry ends with a code other than 0, so this comes before
        // the checks of what it has drawn.
        QVERIFY2(code == 0, qPrintable(errors));
        QVERIFY2(errors.contains("showing the course main page"), qPrintable(errors));
        QVERIFY2(errors.contains("saved a picture of the window " + window), qPrintable(errors));
        const QImage picture(file);
        QVERIFY(!picture.isNull());
        // QSize() is invalid by definition, with -1 both ways, so a row without a fixed size goes
        // to the looser check of 400 x 300.
        if (size.isValid())
            QCOMPARE(picture.size(), size);
        else
            QVERIFY(picture.width() >= 400 && picture.height() >= 300);
        // The window drawn, not an empty frame: its title, fields and buttons give it many shades.
        QVERIFY2(shadesOf(picture) > 8, qPrintable(QString::number(shadesOf(picture))));
        // The hint's black box, 100 px of padding around its line, is on the page.
        if (arguments.contains(QStringLiteral("fullscreen-hint"))) {
            // The box is counted by exactly black pixels. 50000 of them is an area such as 250 x
            // 200, much more than dark text on a page would give.
            const int black = pixelsOf(picture, qRgb(0, 0, 0));
            QVERIFY2(black > 50000, qPrintable(QString::number(black)));
        }
        keepPicture(picture, "host-open-" + name);
    }

    // A machine too busy to give the program any time while the entry opens: the program is
    // stopped for seconds right after its page has shown, so that every time bound it kept would
    // have passed before the window could open. The window is awaited all the same.
    void programWaitsForTheWindowItOpens_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("window");
        QTest::newRow("add lesson from the calendar tab") << QStringList{"--open", "add-lesson"}
                                                          << "NuvCustomNormalWindow \"Add lesson\"";
        QTest::newRow("edit lesson") << QStringList{"--open", "edit-lesson"}
                                     << "NuvCustomNormalWindow \"Edit lesson\"";
    }

    void programWaitsForTheWindowItOpens()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, window);
        // The tag is put in first and the spaces are replaced afterwards, in the whole name.
        const QString file = m_dir.filePath(QStringLiteral("stalled-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        // Started by hand and not through run, which waits for the end: here the program has to be
        // caught in the middle.
        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.start(QStringLiteral(NUV_DEMO_PROGRAM), arguments + QStringList{"--screenshot", file});
        QVERIFY(program.waitForStarted(kWaitMs));
        QByteArray errors;
        // Reading takes the text out of the process, so it is added up in errors for the checks at
        // the end. The wait also ends when the program does, so that an early exit is reported at
        // once and not after the full two minutes.
        QVERIFY(QTest::qWaitFor(
            [&] {
                errors += program.readAllStandardError();
                return errors.contains("showing the course main page") || program.state() == QProcess::NotRunning;
            },
            kProgramWaitMs));
        QVERIFY2(program.state() == QProcess::Running, errors.constData());
        // SIGSTOP cannot be caught or ignored: the program stands still while the clock goes on,
        // and its timers are overdue when SIGCONT lets it run again.
        QCOMPARE(::kill(pid_t(program.processId()), SIGSTOP), 0);
        QTest::qWait(3000); // the stall itself, not a wait for anything
        QCOMPARE(::kill(pid_t(program.processId()), SIGCONT), 0);
        if (!program.waitForFinished(kProgramWaitMs))
            program.kill();
        // What was written after the page had shown, the line about the picture among it.
        errors += program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, errors.constData());
        QVERIFY2(errors.contains("saved a picture of the window " + window.toUtf8()), errors.constData());
        QVERIFY(!QImage(file).isNull());
    }

    // The player form alone plays the clip the build makes, or the file given; a file that is no
    // video shows the error page with the player's code. No data set, no web service.
    void programShowsPlayerForm_data()
    {
        QTest::addColumn<bool>("noise");
        QTest::newRow("built-in clip") << false;
        QTest::newRow("not a video") << true;
    }

    void programShowsPlayerForm()
    {
        QFETCH(bool, noise);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        QStringList arguments{"--open", "player-form"};
        // Two thousand letters under the name of a video file: the file exists and can be opened,
        // and only the player can find out that it is no video.
        if (noise) {
            QFile media(m_dir.filePath("noise.mov"));
            QVERIFY(media.open(QIODevice::WriteOnly));
            media.write(QByteArray(2000, 'x'));
            media.close();
            arguments << "--media" << media.fileName();
        }
        const QString file = m_dir.filePath("player-" + name + ".png");
        QString errors;
        const int code = runProgram(arguments + QStringList{"--screenshot", file}, &errors);
        QVERIFY2(code == 0, qPrintable(errors));
        // The form needs no service, so the line with which the program reports its start must be
        // missing.
        QVERIFY2(!errors.contains("local web service listening"), qPrintable(errors));
        QVERIFY2(errors.contains("saved a picture of the window VideoPlaybackForm"), qPrintable(errors));
        // The error text has to be there for the file that is no video and must not be there for
        // the clip. The pattern wants a number that does not begin with 0, so "Error 0" would not
        // do.
        QCOMPARE(errors.contains(QRegularExpression("The video cannot be played\\. Error [1-9]\\d*: ")), noise);
        const QImage picture(file);
        QCOMPARE(picture.size(), QSize(798, 444));
        // The clip's test pattern fills the video area with strong colours; the error page is grey.
        int coloured = 0;
        // Every second pixel both ways in the upper 380 of 444 rows, which leaves out the strip
        // below the video area. That makes 190 x 399 = 75810 samples.
        for (int y = 0; y < 380; y += 2) {
            for (int x = 0; x < picture.width(); x += 2)
                coloured += QColor(picture.pixel(x, y)).hsvSaturation() > 150 ? 1 : 0;
        }
        // Saturation goes from 0 to 255, and above 150 counts as strongly coloured. The clip has
        // to give more than 10000 such samples, the error page fewer than 50; the gap between them
        // keeps small changes of look from turning the result.
        QVERIFY2(noise ? coloured < 50 : coloured > 10000, qPrintable(QString::number(coloured)));
        keepPicture(picture, "host-player-form-" + name);
    }

    // The program plays the sample recordings of both lessons through every segment, each to its
    // end where it may play, without a crash (the real player, GStreamer, in the real window).
    void programPlaysEverySegment_data()
    {
        // The expected steps are a regular expression, one line per step, so a row can leave open
        // what may vary: the protected segment may be shown as 9 or 10 seconds, and the text of a
        // refusal is free up to the end of its line.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("segments"); // a pattern of the lines, one a segment's step
        // The protected segment is an HLS recording of a little under 10 s, decrypted by the player.
        QTest::newRow("playback") << "playback"
                                  << "classroom 1/3: playing, 00:06\nclassroom 1/3: ended\n"
                                     "classroom 2/3: playing, 00:10\nclassroom 2/3: ended\n"
                                     "classroom 3/3: playing, 00:(09|10)\nclassroom 3/3: ended\n"
                                     "camera 1/1: playing, 00:10\ncamera 1/1: ended";
        // The locked lesson's first segment is loaded but not played. The protected one cannot
        // even be loaded, as its token is refused, and shows the error page.
        QTest::newRow("locked") << "playback-locked"
                                << "classroom 1/2: loaded, locked by its watch-count rule, 00:06\n"
                                   "classroom 2/2: error page: The service refused this recording: [^\n]+";
    }

    void programPlaysEverySegment()
    {
        QFETCH(QString, entry);
        QFETCH(QString, segments);
        QString errors;
        QString output;
        // The steps are written to standard output, apart from the log, so both are taken.
        const int code = run(QStringLiteral(NUV_DEMO_PROGRAM), {"--open", entry, "--play-all", "0"},
                             programEnvironment(), &errors, &output);
        QVERIFY2(code == 0, qPrintable(QStringLiteral("exit %1\n%2\n%3").arg(code).arg(output, errors)));
        QStringList seen;
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            // Keeps the program's step lines without their prefix, which is 10 characters long
            // with its space. Lines that report memory, with "rss" in them, change from run to run
            // and are left out.
            if (line.startsWith(QLatin1String("play-all: ")) && !line.contains(QLatin1String("rss")))
                seen << line.mid(10);
        }
        // Anchored at both ends, so an extra step, a missing one or another order fails. The line
        // about the finished round is looked for separately.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(segments));
        QVERIFY2(pattern.match(seen.join(QLatin1Char('\n'))).hasMatch(), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("play-all: round 1 done")), qPrintable(output));
    }

    // A lesson recorded on this computer, in the folder the option names, is marked on its
    // playback button with the red dot; an empty folder marks nothing.
    void programMarksLocalRecordings_data()
    {
        // The two rows differ in one file alone, so the red dot can be traced to that file.
        QTest::addColumn<bool>("recording");
        QTest::newRow("recording in the folder") << true;
        QTest::newRow("empty folder") << false;
    }

    void programMarksLocalRecordings()
    {
        QFETCH(bool, recording);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        QTemporaryDir recordings;
        QVERIFY(recordings.isValid());
        // The folder of a lesson lies below one named after the user: uid, then lesson id.
        const QString lessonFolder = QStringLiteral("%1/%2").arg(kTeacher).arg(kSystemsOfEquations);
        // Made in both rows: it is the recording in the folder that counts, and the folder alone
        // must not set the mark.
        QVERIFY(QDir(recordings.path()).mkpath(lessonFolder));
        if (recording) {
            QFile file(QDir(recordings.path()).filePath(lessonFolder + "/lesson.mp4"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A few letters are enough, since the mark asks for the file and does not play it.
            file.write("recording");
        }
        const QString file = m_dir.filePath("local-" + name + ".png");
        QString errors;
        const int code = runProgram(QStringList{"--tab", "all", "--local-record-dir", recordings.path(),
                                                "--screenshot", file},
                                    &errors);
        QVERIFY2(code == 0, qPrintable(errors));
        // The program names the folder it reads, below the one given.
        QVERIFY2(errors.contains(QStringLiteral("recordings made on this computer are read from %1/%2")
                                     .arg(recordings.path()).arg(kTeacher)),
                 qPrintable(errors));
        const QImage picture(file);
        QVERIFY(!picture.isNull());
        // The exact colour of the dot. Without a recording there must be no such pixel in the
        // whole picture, so the colour must not be used elsewhere on this page.
        const int redDot = pixelsOf(picture, qRgb(0xff, 0x4a, 0x27));
        QVERIFY2(recording ? redDot > 0 : redDot == 0, qPrintable(QString::number(redDot)));
        keepPicture(picture, "host-local-recording-" + name);
    }

    // The scripts give Qt a private runtime folder when the session has none, so that a run
    // does not start with Qt's warning about it.
    void scriptsGiveAPrivateRuntimeFolder()
    {
        // Takes away the session's runtime folder and sets the place for temporary files to the
        // test's own folder, so that what the script makes can be recognised and goes away with
        // the test.
        QProcessEnvironment env = programEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", m_dir.path());
        const QString file = m_dir.filePath("runtime.png");
        const QString script = QStringLiteral(NUV_SOURCE_DIR "/scripts/runtimedir.sh");
        QString errors;
        QString output;
        // In the arguments of bash -c, "runtimedir" becomes $0, and the script, the program and
        // the picture become $1 to $3. The script is read with ".", so the variable it sets is
        // there for the program and for stat after it. The steps are joined by &&, so a failure of
        // one gives the exit code.
        const int code = run(QStringLiteral("bash"),
                             {"-c", ". \"$1\" && \"$2\" --screenshot \"$3\" && stat -c '%a %n' \"$XDG_RUNTIME_DIR\"",
                              "runtimedir", script, QStringLiteral(NUV_DEMO_PROGRAM), file},
                             env, &errors, &output);
        QVERIFY2(code == 0, qPrintable(errors));
        // Qt's warning names the variable, so its name must not appear at all.
        QVERIFY2(!errors.contains("XDG_RUNTIME_DIR"), qPrintable(errors));
        // 700 is a folder that its owner alone may enter, and the path after it shows that it was
        // made below TMPDIR.
        QVERIFY2(output.startsWith("700 " + m_dir.path() + "/"), qPrintable(output));
        QVERIFY(QFile::exists(file));
    }

    // A new class over the bundled school has seats to offer, the default "1V6" among them:
    // without seat options in the school setting the "Seats on stage" row stays empty.
    void programOffersSeats()
    {
        QString errors;
        const int code = runProgram(QStringList{"--open", "lms-create-class", "--screenshot",
                                                m_dir.filePath(QStringLiteral("lms-create-class.png"))},
                                    &errors);
        QVERIFY2(code == 0, qPrintable(errors));
        // This text is logged when there is no seat option to put on the stage row, so it must be
        // missing.
        QVERIFY2(!errors.contains("oops no stage itm"), qPrintable(errors));
        // The dot does not match a line break, so "1V6" has to be in the same line as the list of
        // usable codes.
        QVERIFY2(errors.contains(QRegularExpression(QStringLiteral("usable seat codes \\(.*\"1V6\""))),
                 qPrintable(errors));
    }

    // The activity list's "New class" button, pressed by the host, opens the class window over
    // the course page.
    void programOpensLmsClassWindow()
    {
        const QString file = m_dir.filePath(QStringLiteral("lms-class-window.png"));
        QString errors;
        const int code = runProgram(QStringList{"--lms-course", "class-window", "--screenshot", file}, &errors);
        QVERIFY2(code == 0, qPrintable(errors));
        QVERIFY2(errors.contains("saved a picture of the class window \"New class\" over the course page"),
                 qPrintable(errors));
        const QImage picture(file);
        // The picture holds the course page with the class window on it, so its size is that of
        // the page.
        QCOMPARE(picture.size(), QSize(1000, 800));
        QVERIFY2(shadesOf(picture) > 8, qPrintable(QString::number(shadesOf(picture))));
        keepPicture(picture, "host-lms-class-window");
    }

    void programRefuses_data()
    {
        // The exit codes tell two kinds of refusal apart: 1 for a data file that cannot be read or
        // used, 2 for options that are wrong or ask for something this user or display cannot
        // have.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("dataFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("picture"); // asked with --screenshot

        // With a data file the message begins at the colon, as the test puts the path of the file
        // it writes in front of it.
        QTest::newRow("bad state") << QStringList() << minimalWith("lessons/0/state", 7) << 1
                                   << ": lessons[0].state: expected 1, 2 or 3" << true;
        QTest::newRow("not JSON") << QStringList() << QByteArray("nope") << 1 << ": not valid JSON" << true;
        // No content is given, so no file is written, and the row passes a path of its own that
        // does not exist.
        QTest::newRow("missing file") << QStringList{"--data", m_dir.filePath("absent.json")}
                                      << QByteArray() << 1 << "absent.json: cannot read the file" << true;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray() << 2
                                        << "Unknown option 'bogus'" << true;
        QTest::newRow("option without its value") << QStringList{"--data"} << QByteArray() << 2
                                                  << "Missing value after '--data'" << true;
        QTest::newRow("stray argument") << QStringList{"extra"} << QByteArray() << 2
                                        << "unexpected argument: extra" << true;
        QTest::newRow("unknown tab") << QStringList{"--tab", "week"} << QByteArray() << 2
                                     << "--tab: no tab \"week\" (calendar or all)" << true;
        QTest::newRow("unknown user") << QStringList{"--user", "nobody"} << QByteArray() << 2
                                      << "has no user \"nobody\" (it has: teacher, student)" << true;
        // Refused once the page has started its work: the program still ends.
        QTest::newRow("unknown entry") << QStringList{"--open", "bogus"} << QByteArray() << 2
                                       << "--open: no entry \"bogus\"" << true;
        // Without a display nothing would be seen and the program would never end.
        QTest::newRow("no display, no picture") << QStringList() << QByteArray() << 2
                                                << "no display (the offscreen platform shows no window): add "
                                                   "--screenshot FILE" << false;
        // A student may create nothing: the create buttons are not there to press.
        QTest::newRow("create entry as a student") << QStringList{"--open", "create-course", "--user", "student"}
                                                   << QByteArray() << 2
                                                   << "--open create-course: student only learns in the courses "
                                                      "of sample.json and may create nothing, so the create "
                                                      "buttons are not shown (try --user teacher)" << true;
        QTest::newRow("add lesson as a student") << QStringList{"--open", "add-lesson", "--user", "student"}
                                                 << QByteArray() << 2
                                                 << "--open add-lesson: the course page shows student no "
                                                    "add-lesson button, as only the course's teachers and "
                                                    "managers add lessons (try --user teacher)" << true;
        QTest::newRow("edit lesson as a student") << QStringList{"--open", "edit-lesson", "--user", "student"}
                                                  << QByteArray() << 2
                                                  << "--open edit-lesson: student only learns in the courses of "
                                                     "sample.json and teaches no lesson to edit (try --user "
                                                     "teacher)" << true;
        // The teacher teaches the public course: a search finds her no class to register for.
        QTest::newRow("public lesson search as its teacher") << QStringList{"--open", "public-lesson-search"}
                                                             << QByteArray() << 2
                                                             << "--open public-lesson-search: teacher is a member "
                                                                "of every public course of sample.json, so a search "
                                                                "finds no class to register for (try --user "
                                                                "student)" << true;
        QTest::newRow("student's rating as the teacher") << QStringList{"--open", "evaluation"} << QByteArray() << 2
                                                         << "--open evaluation: teacher attends no started lesson "
                                                            "as a student (try --user student)" << true;
    }

    void programRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, dataFile);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(bool, picture);

        QString expected = message;
        // The content goes into a file named after the row, which is passed with --data. The
        // expected text then has the full path in front, which is how the program names the file
        // in its message.
        if (!dataFile.isEmpty()) {
            const QString path = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()).replace(' ', '-'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(dataFile);
            file.close();
            arguments << "--data" << path;
            expected = path + message;
        }
        const QString pictureFile = m_dir.filePath(QStringLiteral("refused-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        // Put in front of the row's arguments, not behind them: the row that ends in "--data"
        // needs it to stay last, or "--screenshot" would be taken for its value.
        if (picture)
            arguments = QStringList{"--screenshot", pictureFile} + arguments;
        QString errors;
        // A crash gives -1 and a hang does too, so neither can pass for a refusal.
        QCOMPARE(runProgram(arguments, &errors), exitCode);
        QVERIFY2(errors.contains(expected), qPrintable(errors));
        // A refusal says why and where to read the options, not the whole help.
        if (exitCode == 2) {
            QVERIFY2(errors.endsWith("\nTry 'nuvcourse-demo --help' for the options.\n"), qPrintable(errors));
            QVERIFY2(!errors.contains("Usage:"), qPrintable(errors));
        }
        // A refusal must leave no picture behind that could be taken for a result. In the row
        // without --screenshot this holds by itself.
        QVERIFY(!QFile::exists(pictureFile));
    }

    // One running program keeps its web cookies on disk: a second store of the same folder is
    // refused while the first holds it, and takes it over once the first is gone.
    void webStoreHasOneProgram()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Held by a pointer so that it can be given up in the middle of the test, while the second
        // store lives on.
        auto first = std::make_unique<DemoWebStore>(folder.path());
        QVERIFY(first->claim());
        DemoWebStore second(folder.path());
        QVERIFY(!second.claim());
        // Both stores are in this process, so the holder named is the test itself.
        QCOMPARE(second.holder(), QStringLiteral("process %1").arg(QCoreApplication::applicationPid()));
        first.reset();
        // The same object that was refused tries again and succeeds, so a refusal is not
        // remembered. Once it holds the folder itself, there is no other holder to name.
        QVERIFY(second.claim());
        QVERIFY(second.holder().isEmpty());
    }

    // Two programs at once: the second says once that it keeps its cookies in memory, and neither
    // meets a locked cookie database.
    void secondProgramKeepsCookiesInMemory()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QProcessEnvironment env = programEnvironment();
        // Both programs get the same data folder, a fresh one, so that they compete for one cookie
        // store and do not touch that of the person running the tests.
        env.insert("XDG_DATA_HOME", data.path());
        // Listening without a port number lets the system choose a free one. It is read and the
        // socket closed again, so that the VNC platform can take it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        // The first runs on a display of its own (Qt's VNC platform) until it is ended.
        QProcessEnvironment shown = env;
        shown.insert("QT_QPA_PLATFORM", QStringLiteral("vnc:size=800x600:port=%1").arg(port));
        QProcess first;
        first.setProcessEnvironment(shown);
        first.start(QStringLiteral(NUV_DEMO_PROGRAM), QStringList());
        QString firstErrors;
        // The second program is started only after the first has come up. Output is added up as it
        // is read, and an early end of the first also ends the wait, which the next check then
        // reports.
        QVERIFY(QTest::qWaitFor(
            [&] {
                firstErrors += QString::fromUtf8(first.readAllStandardError());
                return firstErrors.contains("local web service listening") || first.state() == QProcess::NotRunning;
            },
            kProgramWaitMs));
        QCOMPARE(first.state(), QProcess::Running);
        QString errors;
        // The second takes a picture and ends by itself; it runs offscreen, with the same data
        // folder.
        const int code = run(QStringLiteral(NUV_DEMO_PROGRAM),
                             {"--courseware-page", "--screenshot", m_dir.filePath(QStringLiteral("second.png"))}, env,
                             &errors);
        // The first runs until it is stopped. It is ended before the checks, because a failing
        // check leaves the function at once.
        first.kill();
        first.waitForFinished(kWaitMs);
        firstErrors += QString::fromUtf8(first.readAllStandardError());
        QCOMPARE(code, 0);
        // Once and no more: the program says it a single time, not for each page it opens. The
        // first program, which has the store on disk, must not say it.
        QCOMPARE(errors.count("this one keeps its cookies in memory"), 1);
        QVERIFY2(!firstErrors.contains("in memory"), qPrintable(firstErrors));
        QVERIFY2(!errors.contains("database is locked"), qPrintable(errors));
    }

    // With no display named at all, Qt's default platform would abort the program: it sees that
    // first, prints its help as usual and refuses to start a window nobody sees.
    void programWithoutAnyDisplay_data()
    {
        // In these rows an exit code of 0 goes with help on standard output, and 2 with a refusal
        // that says on standard error what could be done instead.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");

        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage:" << QString();
        QTest::newRow("no picture") << QStringList() << 2 << QString()
                                    << "nuvcourse-demo: no display (neither DISPLAY nor WAYLAND_DISPLAY names one): "
                                       "add --screenshot FILE";
        QTest::newRow("VNC named") << QStringList() << 2 << QString() << "QT_QPA_PLATFORM=vnc:size=1400x900:port=5901";
    }

    void programWithoutAnyDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, message);

        // Takes out the offscreen platform that the other cases use, as well as both variables
        // that name a display, since any one of the three would give the program a platform to
        // start on.
        QProcessEnvironment env = programEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QString errors;
        QString printed;
        QCOMPARE(run(QStringLiteral(NUV_DEMO_PROGRAM), arguments, env, &errors, &printed), exitCode);
        QVERIFY2(printed.contains(output), qPrintable(printed));
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // Qt names this platform plugin in its own messages when it cannot connect to an X
        // display, so the word shows that Qt got as far as trying it.
        QVERIFY2(!errors.contains("xcb"), qPrintable(errors));
    }

    // The README's table of entries is the program's own: every entry and page that --help names
    // has its row, and every row names an option, entry or page that --help names.
    void readmeTableMatchesHelp()
    {
        QString errors;
        QString printed;
        QCOMPARE(run(QStringLiteral(NUV_DEMO_PROGRAM), {"--help"}, programEnvironment(), &errors, &printed), 0);
        // The help text is wrapped to a width; simplified turns line breaks and indents into
        // single spaces, so a list that runs over several lines can be read as one.
        const QString help = printed.simplified();
        // Takes the names of a list in the help text: from behind its heading to the next full
        // stop, without remarks in brackets, split at the commas. "Entries: a (x, y), b." gives a
        // and b. The full stop is looked for first, so a remark must not have one in it. Without
        // the heading the set is empty.
        const auto listAfter = [&help](const QString &head) {
            const int at = help.indexOf(head);
            if (at < 0)
                return QSet<QString>();
            const int from = at + head.size();
            QString list = help.mid(from, help.indexOf(QLatin1Char('.'), from) - from);
            list.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)")));
            QSet<QString> names;
            for (const QString &name : list.split(QLatin1Char(',')))
                names.insert(name.trimmed());
            return names;
        };
        const QSet<QString> helpEntries = listAfter(QStringLiteral("Entries: "));
        const QSet<QString> helpPages = listAfter(QStringLiteral("Pages: "));
        // Makes sure that the lists were really read: two empty sets would be equal to each other
        // at the end.
        QVERIFY2(helpEntries.contains("create-course") && helpEntries.contains("evaluation"), qPrintable(help));
        QVERIFY2(helpPages.contains("list") && helpPages.contains("class-window"), qPrintable(help));

        QFile readme(QStringLiteral(NUV_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        // Matches a table row whose first cell is an option in backquotes. "--open create-course"
        // gives the option and the entry; for "--screenshot FILE" the second part is empty, as it
        // takes small letters and hyphens only, and the rest of the cell is passed over.
        const QRegularExpression row(QStringLiteral("^\\| `(--[a-z-]+)(?: ([a-z-]+))?[^`]*` \\|"));
        QSet<QString> readmeEntries;
        QSet<QString> readmePages;
        while (!readme.atEnd()) {
            const QString line = QString::fromUtf8(readme.readLine());
            const QRegularExpressionMatch match = row.match(line);
            if (!match.hasMatch())
                continue;
            const QString option = match.captured(1);
            // The option must be followed by a space or a comma in the help, so that a short name
            // is not found inside a longer one that begins with it.
            QVERIFY2(help.contains(option + QLatin1Char(' ')) || help.contains(option + QLatin1Char(',')),
                     qPrintable(QStringLiteral("README names %1, which --help does not").arg(option)));
            // Only these two options take names from a list; the rows of the others are done with
            // the check above.
            if (option == QLatin1String("--open"))
                readmeEntries.insert(match.captured(2));
            else if (option == QLatin1String("--lms-course"))
                readmePages.insert(match.captured(2));
        }
        // Equal sets work both ways: an entry without a row fails, and so does a row for an entry
        // that is no longer there.
        QCOMPARE(readmeEntries, helpEntries);
        QCOMPARE(readmePages, helpPages);
    }
};

// Supplies the main function that runs the class. The moc file is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
NUV_TEST_MAIN(TestHostDemo)
#include "tst_hostdemo.moc"
