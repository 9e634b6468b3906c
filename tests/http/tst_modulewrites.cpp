/*
 * Checks that a write request, once called, reaches the web service even if the object guarding
 * its callback is deleted at once. Each row's tag names a write: sendWrite turns it into the
 * matching module call, and the row's path and action say where the local service must see it
 * arrive. The test blocks the network thread first, then sends, deletes the guard and only then
 * unblocks, and that order puts the guard's death before the request is handled. A second request
 * with a living guard then marks the point by which a stray callback would have run. The local
 * service and the HTTP timeout are shared by all rows, so init clears the routes and recorded
 * requests before each one.
 */
#include "networkthreadhold.h"

#include "createcoursewidget/createcourserequests.h"
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lessondetailrequests.h"
#include "TrialClassroomCreateDialog/trialclassroomrequests.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/coreengineutil.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/responsepod.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QJsonObject>
#include <QPointer>
#include <QtTest>

#include <functional>

using CommonPodsNs::_tagCourseRarudOrfo;

namespace {

// These ids are large on purpose. 9007199254740993 is 2^53 + 1, the first whole number a double
// cannot hold, and the other three lie above the signed 64-bit range, up to the quint64 maximum in
// kUid.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kClassId = 18446744073709551614ULL;
const quint64 kUid = 18446744073709551615ULL;
const QString kApiPath = QStringLiteral("/api/velunar.api.php");

// The class details shared by the class writes. The end time lies 3600 after the start, and fields
// not set here keep the defaults of the type.
_tagCourseRarudOrfo record()
{
    _tagCourseRarudOrfo r;
    r.className = QStringLiteral("Algebra");
    r.startTime = 1767225600;
    r.endTime = 1767229200;
    r.teacherUid = kUid;
    return r;
}

// Wraps a plain QObject guard for the NuvHttpManager calls, which take it inside a parameter pod.
// The other request helpers used below take the QObject itself.
QSharedPointer<CommonPostParamPod> guardedBy(QObject *guard)
{
    return CommonPostParamPod::guardedBy(guard);
}

// Sends the write of that name under the guard; each callback that runs counts in calls.
void sendWrite(const QString &write, QObject *guard, int *calls)
{
    // Shared by the writes whose callback takes the reply alone. It copies the pointer, so it may
    // outlive this function, but the int behind the pointer must still exist whenever a callback
    // runs.
    const auto reply = [calls](QSharedPointer<ResponsePod>) { ++*calls; };
    if (write == QLatin1String("add class")) {
        ClassCreateUtils::requestAddCourseClass(
            kSchoolId, kCourseId, record(), [calls](int, int, QString, QJsonObject) { ++*calls; }, guard);
    } else if (write == QLatin1String("edit class")) {
        ClassCreateUtils::requestEditCourseClass(kSchoolId, kCourseId, kClassId, record(),
                                                 [calls](int, int, QString) { ++*calls; }, guard);
    } else if (write == QLatin1String("delete lesson")) {
        LessonDetailRequests::requestDeleteLesson(kSchoolId, kCourseId, kClassId, guard,
                                                  [calls](int, int, const QString &) { ++*calls; });
    } else if (write == QLatin1String("delete class")) {
        NuvHttpManager::requestDelCourseClass(kSchoolId, kCourseId, kClassId, reply, guardedBy(guard));
    } else if (write == QLatin1String("add course")) {
        AddCourseFields fields;
        fields.schoolId = kSchoolId;
        fields.teacherUid = kUid;
        fields.courseName = QStringLiteral("Physics");
        // The length is given explicitly, and the hex escape ends at P, which is no hex digit, so
        // these are four bytes: 0x89, P, N, G.
        fields.pictureBytes = QByteArray("\x89PNG", 4);
        fields.pictureFileName = QStringLiteral("cover.png");
        CreateCourseRequests::requestAddCourse(fields, guard, [calls](const AddCourseReply &) { ++*calls; });
    } else if (write == QLatin1String("add students")) {
        NuvHttpManager::requestAddClassStudent(
            QVariant(), kSchoolId, kCourseId, kClassId, QStringLiteral("[]"),
            [calls](const QVariant &, QSharedPointer<ResponsePod>) { ++*calls; }, guardedBy(guard));
    } else if (write == QLatin1String("delete students")) {
        NuvHttpManager::requestDelClassStudent(kSchoolId, kCourseId, kClassId, QStringLiteral("[\"1\"]"), reply,
                                               guardedBy(guard));
    } else if (write == QLatin1String("add meeting members")) {
        NuvHttpManager::requestAddMeetingClassStudent(
            kSchoolId, kCourseId, kClassId, QStringLiteral("[]"), QStringLiteral("s1"),
            [calls](const QString &, QSharedPointer<ResponsePod>) { ++*calls; }, guardedBy(guard));
    } else if (write == QLatin1String("add visitor")) {
        NuvHttpManager::requestAddClassVisitor(kSchoolId, kCourseId, kClassId, QStringLiteral("13800000000"), reply,
                                               guardedBy(guard));
    } else if (write == QLatin1String("release evaluations")) {
        NuvHttpManager::requestUpdateStudentComment(kSchoolId, kClassId, QStringLiteral("[]"), reply, guardedBy(guard));
    } else if (write == QLatin1String("rate teacher")) {
        NuvHttpManager::requestUpdateTeacherComment(kSchoolId, kClassId, kUid, 5, QStringLiteral("Clear"), reply,
                                                    guardedBy(guard));
    } else if (write == QLatin1String("create public class")) {
        // The empty first argument means no cover picture. The next branch sends the same
        // operation with four picture bytes, so both forms of the call are tried.
        NuvHttpManager::requestCreatePublicClass(QByteArray(), kSchoolId, kCourseId, QString(), record(), QVariant(),
                                                 false, QString(), reply, guardedBy(guard));
    } else if (write == QLatin1String("create public class with cover")) {
        NuvHttpManager::requestCreatePublicClass(QByteArray("\x89PNG", 4), kSchoolId, kCourseId, QString(), record(),
                                                 QVariant(), false, QString(), reply, guardedBy(guard));
    } else if (write == QLatin1String("edit public class")) {
        NuvHttpManager::requestEditPublicClass(kSchoolId, kCourseId, kClassId, QByteArray(), QString(), record(),
                                               QString(), reply, guardedBy(guard));
    } else if (write == QLatin1String("edit public class options")) {
        NuvHttpManager::requestEditPublicClassPlayback(kSchoolId, kCourseId, kClassId, record(), reply,
                                                       guardedBy(guard));
    } else if (write == QLatin1String("start trial classroom")) {
        TrialClassroomRequests::requestCreation(kSchoolId, {{kUid, QStringLiteral("13800000000"), QStringLiteral("Me")}},
                                                QStringLiteral("Room"), guard,
                                                [calls](const TrialClassroomCreation &) { ++*calls; });
    } else if (write == QLatin1String("create class")) {
        NuvHttpManager::noSetHeaderCommonPost({{QStringLiteral("name"), QStringLiteral("Reading")}}, reply,
                                              WebRoutes::lmsClassCreatePath(), guardedBy(guard));
    } else if (write == QLatin1String("update class")) {
        NuvHttpManager::noSetHeaderCommonPost({{QStringLiteral("name"), QStringLiteral("Reading")}}, reply,
                                              WebRoutes::lmsClassUpdatePath(), guardedBy(guard));
    } else {
        // QFAIL records the failure but returns from this helper only, so the caller goes on to
        // delete the guard and then waits for a request that was never sent. A new row therefore
        // needs a branch here whose text equals its tag.
        QFAIL(qPrintable(QStringLiteral("no write \"%1\"").arg(write)));
    }
}

} // namespace

// The module's writes leave once called, whatever becomes of their guard; its death drops only
// their handlers.
class TestModuleWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void writesLeaveThoughTheirGuardGoes_data();
    void writesLeaveThoughTheirGuardGoes();

private:
    LocalWebService m_service;
};

void TestModuleWrites::initTestCase()
{
    // When this check fails, Qt Test skips the test functions, so none of them runs without a
    // service to talk to.
    QVERIFY(m_service.start());
    NuvNetworkUtil::setTimeoutMs(10000);
}

void TestModuleWrites::init()
{
    // Runs before every row, not just once. Without it, the request recorded for "delete lesson"
    // would still be there for "delete class", which has the same path and action, and the count
    // of exactly one would be wrong.
    m_service.clearRoutes();
    m_service.clearRequests();
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
}

void TestModuleWrites::cleanupTestCase()
{
    NuvNetworkUtil::setTimeoutMs(30000);
}

// The tag does double duty: it labels the row and is the name passed to sendWrite.
void TestModuleWrites::writesLeaveThoughTheirGuardGoes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("action");

    QTest::newRow("add class") << kApiPath << "addCourseClass";
    QTest::newRow("edit class") << kApiPath << "editCourseClass";
    QTest::newRow("delete lesson") << kApiPath << "delCourseClass";
    QTest::newRow("delete class") << kApiPath << "delCourseClass";
    QTest::newRow("add course") << kApiPath << "addCourse";
    QTest::newRow("add students") << kApiPath << "addClassStudent";
    QTest::newRow("delete students") << kApiPath << "delClassStudent";
    QTest::newRow("add meeting members") << kApiPath << "addMeetingClassStudent";
    QTest::newRow("add visitor") << kApiPath << "addClassVisitor";
    QTest::newRow("release evaluations") << kApiPath << "updateStudentComment";
    QTest::newRow("rate teacher") << kApiPath << "updateTeacherComment";
    QTest::newRow("create public class") << kApiPath << "createPublicClass";
    QTest::newRow("create public class with cover") << kApiPath << "createPublicClass";
    QTest::newRow("edit public class") << kApiPath << "editPublicClass";
    QTest::newRow("edit public class options") << kApiPath << "editPublicClassPlayback";
    QTest::newRow("start trial classroom") << kApiPath << "createFreeMeeting";
    // The last two rows have no action, because here the path alone names the operation.
    QTest::newRow("create class") << WebRoutes::lmsClassCreatePath() << QString();
    QTest::newRow("update class") << WebRoutes::lmsClassUpdatePath() << QString();
}

// The guard dies right after the call, while the network thread is held up, so that the layer
// gets to the request only after its guard has gone: the request arrives all the same, the
// handler never runs.
void TestModuleWrites::writesLeaveThoughTheirGuardGoes()
{
    QFETCH(QString, path);
    QFETCH(QString, action);
    m_service.setRoute(path, action, WebReply::ok());
    m_service.setRoute(QStringLiteral("/api/getHold"), QString(), WebReply::ok());
    m_service.setRoute(QStringLiteral("/api/getAfter"), QString(), WebReply::ok());

    int calls = 0;
    {
        NetworkThreadHold hold(QUrl(CoreEngineUtil::formatUrl(QStringLiteral("api/getHold"))));
        // The write may be sent only once the network thread is known to be blocked. Otherwise
        // that thread could pick the request up while the guard is still alive, and the row would
        // pass without testing anything. If the wait fails, the early return still releases the
        // thread through the destructor of hold.
        QVERIFY(hold.waitHeld());
        auto *guard = new QObject;
        sendWrite(QString::fromLatin1(QTest::currentDataTag()), guard, &calls);
        // Must stay inside this block: the thread is released when hold goes out of scope at the
        // closing brace, so the guard is already dead by then.
        delete guard;
    }
    QTRY_COMPARE(m_service.requestsFor(path, action).size(), 1);

    // Its reply has come and gone by the time a later request is answered.
    QObject live;
    // The follow-up request has a guard that stays alive, so its handler does run and sets this
    // flag. It also shows that a callback can get through in this setup, which gives the zero
    // count below its meaning.
    bool after = false;
    NuvHttpManager::noSetHeaderCommonPost({}, [&](QSharedPointer<ResponsePod>) { after = true; }, "api/getAfter",
                                          guardedBy(&live));
    QTRY_VERIFY(after);
    QCOMPARE(calls, 0);
    // Counted again after the later reply, so a second sending of the same write would show up
    // here.
    QCOMPARE(m_service.requestsFor(path, action).size(), 1);
}

QTEST_MAIN(TestModuleWrites)
#include "tst_modulewrites.moc"
