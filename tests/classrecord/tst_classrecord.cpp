/*
 * Checks a class record from its default values through its JSON form to the add and edit requests
 * that carry it. The record tests need no network; the request tests talk to a local web service
 * that stores what arrives and answers from routes set by each test. Requests are asynchronous:
 * send() starts one and returns, and a CallPod is appended to the caller's list once the event
 * loop has delivered the reply. The service, the base address and the timeout are shared, so
 * init() resets routes, records and address before each test and data row. Where a callback must
 * not come, a later request with a live guard serves as sentinel.
 */
#include "lessoneditbase/classcreateutils.h"

#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using CommonPodsNs::_tagCourseRarudOrfo;

namespace {

// Used as the network timeout of the run. The delayed replies below (150 to 500 ms) must stay
// under it, while the "no answer" rows of outcomes() have to sit it out in full.
const int kShortTimeoutMs = 1200;
const quint64 kSchoolId = 18446744073709551557ULL; // the largest 64-bit prime: no double holds it
// As a double this would round to 9007199254740992, so an id that passed through a JSON number on
// its way would show up as wrong in the last digit.
const quint64 kCourseId = 9007199254740993ULL;     // 2^53 + 1
// One below the largest quint64, which filledRecord() uses as teacher uid, so the two ids cannot
// be mixed up unnoticed.
const quint64 kClassId = 18446744073709551614ULL;
const QString kApiPath = QStringLiteral("/api/velunar.api.php");

// What one callback of a request was given.
struct CallPod
{
    // Both codes start at -100 and not at 0, because 0 is the network value the tests expect from
    // a working connection.
    int networkError = -100;
    int errorNo = -100;
    QString errorText;
    // Stays empty for an edit, whose callback has no reply argument.
    QJsonObject reply;
};

// Port 0 lets the system pick a free port. The server is closed when it goes out of scope, so the
// returned number belongs to a port nobody listens on and a connection to it is refused. Ask for
// it right before use, since the system may hand the port out again.
quint16 deadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The record travels as JSON text inside one form field, so it needs a parse of its own. A missing
// or malformed field gives an empty object, and the comparisons that follow then fail on empty
// values.
QJsonObject classJsonOf(const WebRequestRecord &request)
{
    return QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
}

// A record with a value other than the default in every field.
_tagCourseRarudOrfo filledRecord()
{
    _tagCourseRarudOrfo r;
    // Tags, an ampersand and double quotes have to be escaped in JSON or in a form body; the tests
    // expect the name back unchanged.
    r.className = QStringLiteral("Algebra <b>1</b> & \"more\"");
    // Start and end differ by 3600, so a start written under the key of the end would be noticed.
    r.startTime = 1767225600;
    r.endTime = 1767229200;
    r.teacherAccount = QStringLiteral("13800000000");
    r.teacherUid = 18446744073709551615ULL;
    r.includeAssistants = false;
    // The text and the list below are built from the same two uids and must be kept in step: the
    // text comes out as "[9007199254740993,1002]", the list as two variants.
    r.assistantUidsText = CommonPodsNs::assistantUidsToText({9007199254740993ULL, 1002});
    // The explicit quint64 matters for 1002, which a plain QVariant would hold as an int.
    r.assistantUids = {QVariant::fromValue<quint64>(9007199254740993ULL), QVariant::fromValue<quint64>(1002)};
    r.seatCount = 7;
    // seatChanged and settingsChanged start as true and are false here; autoOnstageChanged,
    // displaySeatsChanged, assistantsChanged and omoStationBroadcastChanged start as false and are
    // true here.
    r.seatChanged = false;
    r.resolution = 2;
    r.secondaryResolution = 2;
    r.liveEnabled = true;
    r.recordWindowEnabled = true;
    r.playbackEnabled = true;
    r.recordSceneEnabled = true;
    r.settingsChanged = false;
    r.recordOptionsEditable = true;
    r.autoOnstageChanged = true;
    r.autoOnstage = false;
    r.allowInvite = false;
    r.reservedFlag1 = true;
    // The reserved values get 5, 6 and 8: none is a default (1, 1 and 0), and all differ, so a
    // value written under a neighbour's key fails the JSON test.
    r.reservedValue1 = 5;
    r.displaySeatsChanged = true;
    r.displaySeats = 1;
    r.reservedValue2 = 6;
    r.assistantsChanged = true;
    r.omoStationBroadcast = 3;
    r.omoStationBroadcastChanged = true;
    r.reservedFlag2 = true;
    r.reservedValue3 = 8;
    return r;
}

} // namespace

// QtTest runs the private slots in the order declared, with init() before each test or data row. A
// slot ending in _data fills the table for the test of the same name.
class TestClassRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void defaults();
    void seatChoice_data();
    void seatChoice();
    void assistantText_data();
    void assistantText();
    void copyIsIndependent();
    void classJsonWritesEveryField();

    void addAtTheWire();
    void editAtTheWire();
    void outcomes_data();
    void outcomes();
    void guardDeletedBeforeReply();
    void emptyCallbacksAreSilent();
    void twoEditsAnswerInReplyOrder();

private:
    // Sends a request of kind "add" or "edit" and counts its callbacks into calls.
    void send(const QString &kind, QList<CallPod> *calls, QObject *guard, quint64 classId = kClassId);

    // One service for the whole run. The tests compare its recorded requests with absolute counts,
    // which holds because init() empties the record each time.
    LocalWebService m_service;
};

void TestClassRecord::initTestCase()
{
    // A failure here makes QtTest skip the tests, so none of them runs against a service that did
    // not start.
    QVERIFY(m_service.start());
    NuvNetworkUtil::setTimeoutMs(kShortTimeoutMs);
}

void TestClassRecord::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    // Repeated before each test because the refused rows of outcomes() move the web API base to a
    // dead port.
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl);
}

void TestClassRecord::cleanupTestCase()
{
    // The timeout is set through a static call and not held by the fixture, so it is raised from
    // 1200 to 30000 ms at the end of the run.
    NuvNetworkUtil::setTimeoutMs(30000);
}

// Any kind other than "add" is sent as an edit. The callbacks write through the calls pointer, so
// the list must outlive the request; tests such as addAtTheWire() declare the list before the
// guard, which destroys the guard first.
void TestClassRecord::send(const QString &kind, QList<CallPod> *calls, QObject *guard, quint64 classId)
{
    if (kind == QLatin1String("add")) {
        // classId is not used here: an add takes no class id, and its JSON carries "0" instead.
        ClassCreateUtils::requestAddCourseClass(
            kSchoolId, kCourseId, filledRecord(),
            [calls](int net, int errNo, QString text, QJsonObject reply) {
                calls->append({net, errNo, text, reply});
            },
            guard);
    } else {
        ClassCreateUtils::requestEditCourseClass(
            kSchoolId, kCourseId, classId, filledRecord(),
            [calls](int net, int errNo, QString text) { calls->append({net, errNo, text, QJsonObject()}); }, guard);
    }
}

// Pins the values a caller gets without setting anything. Not all are zero or false:
// includeAssistants, seatChanged, settingsChanged, autoOnstage and allowInvite start as true, and
// the first two reserved values start at 1. Changing one changes what a partly filled record
// sends.
void TestClassRecord::defaults()
{
    const _tagCourseRarudOrfo r;
    QVERIFY(r.className.isEmpty());
    QCOMPARE(r.startTime, 0);
    QCOMPARE(r.endTime, 0);
    QVERIFY(r.teacherAccount.isEmpty());
    QCOMPARE(r.teacherUid, 0ULL);
    QCOMPARE(r.includeAssistants, true);
    QVERIFY(r.assistantUidsText.isEmpty());
    QVERIFY(r.assistantUids.isEmpty());
    QCOMPARE(r.seatCount, 0);
    QCOMPARE(r.seatChanged, true);
    QCOMPARE(r.resolution, 0);
    QCOMPARE(r.secondaryResolution, 0);
    QCOMPARE(r.liveEnabled, false);
    QCOMPARE(r.recordWindowEnabled, false);
    QCOMPARE(r.playbackEnabled, false);
    QCOMPARE(r.recordSceneEnabled, false);
    QCOMPARE(r.settingsChanged, true);
    QCOMPARE(r.recordOptionsEditable, false);
    QCOMPARE(r.autoOnstageChanged, false);
    QCOMPARE(r.autoOnstage, true);
    QCOMPARE(r.allowInvite, true);
    QCOMPARE(r.reservedFlag1, false);
    QCOMPARE(r.reservedValue1, 1);
    QCOMPARE(r.displaySeatsChanged, false);
    QCOMPARE(r.displaySeats, 0);
    QCOMPARE(r.reservedValue2, 1);
    QCOMPARE(r.assistantsChanged, false);
    QCOMPARE(r.omoStationBroadcast, 0);
    QCOMPARE(r.omoStationBroadcastChanged, false);
    QCOMPARE(r.reservedFlag2, false);
    QCOMPARE(r.reservedValue3, 0);
}

// The expected seat count is one more than the seat number, so 6 gives 7. The suffix in brackets
// picks the resolution, 0 without one, 1 for HD and 2 for FHD; the secondary resolution is 3
// except for Dual, where it is 2.
void TestClassRecord::seatChoice_data()
{
    QTest::addColumn<QString>("seatText");
    QTest::addColumn<int>("seatCount");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("secondaryResolution");

    QTest::newRow("no suffix") << "1V6" << 7 << 0 << 3;
    QTest::newRow("HD") << "1V6(HD)" << 7 << 1 << 3;
    // FHD contains HD, so a loose search for "HD" would match both; this row and the one above
    // keep them apart.
    QTest::newRow("FHD") << "1V6(FHD)" << 7 << 2 << 3;
    QTest::newRow("dual camera") << "1V6(Dual)" << 7 << 2 << 2;
    // The start values are those of a text without suffix, 0 and 3, not what the record held
    // before the call.
    QTest::newRow("unknown suffix keeps the start values") << "1V6(XYZ)" << 7 << 0 << 3;
}

// Seat number 6 of a form, whatever was in the record before.
void TestClassRecord::seatChoice()
{
    QFETCH(QString, seatText);
    QFETCH(int, seatCount);
    QFETCH(int, resolution);
    QFETCH(int, secondaryResolution);

    _tagCourseRarudOrfo record = filledRecord();
    // 9 appears in neither resolution column, so a resolution the call leaves untouched fails the
    // comparison.
    record.resolution = 9;
    record.secondaryResolution = 9;
    ClassCreateUtils::applySeatChoice(record, 6, seatText);
    QCOMPARE(record.seatCount, seatCount);
    QCOMPARE(record.resolution, resolution);
    QCOMPARE(record.secondaryResolution, secondaryResolution);
}

// The text has no blanks after the commas. An empty list gives "[]", which differs from the empty
// text of a default record.
void TestClassRecord::assistantText_data()
{
    QTest::addColumn<QList<quint64>>("uids");
    QTest::addColumn<QString>("text");

    QTest::newRow("two") << QList<quint64>{1001, 1002} << "[1001,1002]";
    QTest::newRow("none") << QList<quint64>{} << "[]";
    // The largest quint64; converted as a signed number it would come out as -1.
    QTest::newRow("64-bit") << QList<quint64>{18446744073709551615ULL} << "[18446744073709551615]";
}

void TestClassRecord::assistantText()
{
    QFETCH(QList<quint64>, uids);
    QFETCH(QString, text);
    QCOMPARE(CommonPodsNs::assistantUidsToText(uids), text);
}

void TestClassRecord::copyIsIndependent()
{
    const _tagCourseRarudOrfo original = filledRecord();
    _tagCourseRarudOrfo copy = original;
    // Qt strings and lists share their data between copies until one is written to. Each kind of
    // change is tried on the copy: append, clear and plain assignment.
    copy.className.append(QStringLiteral(" changed"));
    copy.assistantUids.append(QVariant::fromValue<quint64>(7));
    copy.teacherAccount.clear();
    copy.seatCount = 1;

    QCOMPARE(original.className, filledRecord().className);
    QCOMPARE(original.assistantUids.size(), 2);
    QCOMPARE(original.teacherAccount, QStringLiteral("13800000000"));
    QCOMPARE(original.seatCount, 7);

    // Assignment runs through another operator than the copy construction above, so it is checked
    // separately.
    _tagCourseRarudOrfo assigned;
    assigned = original;
    QCOMPARE(assigned.assistantUids, original.assistantUids);
    QCOMPARE(assigned.className, original.className);
}

// Every field under its own name, ids as exact decimal strings, nothing left out.
void TestClassRecord::classJsonWritesEveryField()
{
    // The class id is an argument of makeJson() and not a field of the record, yet it lands in the
    // same object.
    const QJsonObject json = QJsonDocument::fromJson(NuvHttpManager::makeJson(kClassId, filledRecord()).toUtf8()).object();
    const QStringList keys{
        "classId", "className", "startTime", "endTime", "teacherAccount", "teacherUid", "includeAssistants",
        "assistantUidsText", "assistantUids", "seatCount", "seatChanged", "resolution", "secondaryResolution",
        "liveEnabled", "recordWindowEnabled", "playbackEnabled", "recordSceneEnabled", "settingsChanged",
        "recordOptionsEditable", "autoOnstageChanged", "autoOnstage", "allowInvite", "reservedFlag1",
        "reservedValue1", "displaySeatsChanged", "displaySeats", "reservedValue2", "assistantsChanged",
        "omoStationBroadcast", "omoStationBroadcastChanged", "reservedFlag2", "reservedValue3"};
    // QJsonObject::keys() returns sorted keys, so the list is sorted too. Comparing whole lists
    // catches an extra key as well as a missing one.
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    QCOMPARE(json.keys(), sortedKeys);

    // toString() gives an empty string for a JSON number, so this fails as soon as an id is
    // written as a number.
    QCOMPARE(json.value("classId").toString(), QStringLiteral("18446744073709551614"));
    QCOMPARE(json.value("teacherUid").toString(), QStringLiteral("18446744073709551615"));
    // The same uids appear twice: here as an array of strings, below as one string that looks like
    // an array.
    QCOMPARE(json.value("assistantUids").toArray(),
             QJsonArray({QStringLiteral("9007199254740993"), QStringLiteral("1002")}));
    QCOMPARE(json.value("assistantUidsText").toString(), QStringLiteral("[9007199254740993,1002]"));
    QCOMPARE(json.value("className").toString(), filledRecord().className);
    // Going through QVariant accepts a number or a decimal string, so the times are pinned by
    // value and not by JSON type.
    QCOMPARE(json.value("startTime").toVariant().toLongLong(), 1767225600LL);
    QCOMPARE(json.value("endTime").toVariant().toLongLong(), 1767229200LL);
    QCOMPARE(json.value("teacherAccount").toString(), QStringLiteral("13800000000"));

    // QJsonValue compares type as well as value, so a flag written as 1 does not pass for true. On
    // failure the key is printed.
    const QMap<QString, QJsonValue> others{
        {"includeAssistants", false}, {"seatCount", 7}, {"seatChanged", false}, {"resolution", 2},
        {"secondaryResolution", 2}, {"liveEnabled", true}, {"recordWindowEnabled", true},
        {"playbackEnabled", true}, {"recordSceneEnabled", true}, {"settingsChanged", false},
        {"recordOptionsEditable", true}, {"autoOnstageChanged", true}, {"autoOnstage", false},
        {"allowInvite", false}, {"reservedFlag1", true}, {"reservedValue1", 5}, {"displaySeatsChanged", true},
        {"displaySeats", 1}, {"reservedValue2", 6}, {"assistantsChanged", true}, {"omoStationBroadcast", 3},
        {"omoStationBroadcastChanged", true}, {"reservedFlag2", true}, {"reservedValue3", 8}};
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QVERIFY2(json.value(it.key()) == it.value(), qPrintable(it.key()));

    // A default record: the change flags are written too, so the server decides.
    const QJsonObject plain = QJsonDocument::fromJson(NuvHttpManager::makeJson(0, _tagCourseRarudOrfo()).toUtf8()).object();
    QCOMPARE(plain.keys(), sortedKeys);
    QCOMPARE(plain.value("classId").toString(), QStringLiteral("0"));
    // A missing key would read as an empty array too; the key comparison above is what shows that
    // the array is really written.
    QCOMPARE(plain.value("assistantUids").toArray(), QJsonArray());
    // The fallback false makes a missing or non-boolean value fail here.
    QCOMPARE(plain.value("settingsChanged").toBool(false), true);
}

void TestClassRecord::addAtTheWire()
{
    // The object given to ok() arrives under "data", next to an "error_info" whose errno is 1; the
    // last two checks read both parts.
    m_service.setRoute(kApiPath, "addCourseClass", WebReply::ok(QJsonObject{{"classId", "77"}}));
    QList<CallPod> calls;
    QObject guard;
    send("add", &calls, &guard);
    QTRY_COMPARE(calls.size(), 1);

    const QList<WebRequestRecord> requests = m_service.requests();
    QCOMPARE(requests.size(), 1);
    // The reference points into the local list above, which has to stay alive as long as it is
    // used.
    const WebRequestRecord &request = requests.first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.path, kApiPath);
    QCOMPARE(request.action, QStringLiteral("addCourseClass"));
    // Upper case sorts before lower case, so SID comes first. An edit sends the same fields
    // without isNew and statistics.
    QCOMPARE(request.fields.keys(), QStringList({"SID", "classJson", "clientCourseId", "isNew", "statistics"}));
    QCOMPARE(request.fields.value("SID"), QStringLiteral("18446744073709551557"));
    QCOMPARE(request.fields.value("clientCourseId"), QStringLiteral("9007199254740993"));
    QCOMPARE(request.fields.value("isNew"), QStringLiteral("1"));
    // The expected text is produced by a second call, so getTrackJson() has to give the same text
    // both times.
    QCOMPARE(request.fields.value("statistics"), NuvHttpManager::getTrackJson());
    const QJsonObject classJson = classJsonOf(request);
    QCOMPARE(classJson.value("classId").toString(), QStringLiteral("0"));
    QCOMPARE(classJson.value("teacherUid").toString(), QStringLiteral("18446744073709551615"));
    QCOMPARE(classJson.value("className").toString(), filledRecord().className);

    QCOMPARE(calls.first().networkError, 0);
    // 1 is the service's number for success, so a caller must not test for 0 here.
    QCOMPARE(calls.first().errorNo, 1);
    QCOMPARE(calls.first().errorText, QString());
    // The whole reply, not only its data.
    QCOMPARE(calls.first().reply.value("data").toObject().value("classId").toString(), QStringLiteral("77"));
    QCOMPARE(calls.first().reply.value("error_info").toObject().value("errno").toInt(), 1);
}

// The edit path is given without its leading "/" and still reaches the same host and path.
void TestClassRecord::editAtTheWire()
{
    QList<CallPod> calls;
    QObject guard;
    send("edit", &calls, &guard);
    // The outgoing request is what matters, but waiting for the callback keeps the event loop
    // running until the service has recorded it.
    QTRY_COMPARE(calls.size(), 1);

    const QList<WebRequestRecord> requests = m_service.requests();
    QCOMPARE(requests.size(), 1);
    const WebRequestRecord &request = requests.first();
    QCOMPARE(request.path, kApiPath);
    QCOMPARE(request.action, QStringLiteral("editCourseClass"));
    QCOMPARE(request.fields.keys(), QStringList({"SID", "classJson", "clientCourseId"}));
    QCOMPARE(request.fields.value("SID"), QStringLiteral("18446744073709551557"));
    QCOMPARE(request.fields.value("clientCourseId"), QStringLiteral("9007199254740993"));
    QCOMPARE(classJsonOf(request).value("classId").toString(), QStringLiteral("18446744073709551614"));
    // No route for the action: the service's 404 is a failure, handed on as the layer read it.
    QCOMPARE(calls.first().networkError, int(QNetworkReply::ContentNotFoundError));
}

// Status, body, fault and refused describe what the service does; the last three columns are what
// the callback must receive. The loop builds the same six outcomes for an add and for an edit.
void TestClassRecord::outcomes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("networkError");
    QTest::addColumn<int>("errorNo");
    QTest::addColumn<QString>("errorText");

    // Just the bytes are kept, so that a good body can be paired with a bad status. In the http
    // 500 row it shows that a failed status wins: the errno stays unread although the body says 1.
    const QByteArray ok = WebReply::ok(QJsonObject{{"classId", "18446744073709551614"}}).body;
    // Held as plain ints because QTest checks the type of a streamed value against its column, and
    // the columns are int.
    const int notRead = NuvNetworkResult::ErrnoNotRead;
    const int none = WebReply::NoFault;
    for (const QString &kind : {QStringLiteral("add"), QStringLiteral("edit")}) {
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + ": errno 1") << kind << 200 << ok << none << false << 0 << 1 << QString();
        // An error of the service is not a network error: the network value stays 0, and errno and
        // text are handed on as sent.
        QTest::newRow(k + ": errno 7 busy") << kind << 200 << WebReply::error(7, "busy").body << none << false << 0
                                            << 7 << "busy";
        QTest::newRow(k + ": http 500") << kind << 500 << ok << none << false
                                        << int(QNetworkReply::InternalServerError) << notRead << QString();
        // The text is the layer's own account of the broken reply.
        const QByteArray notJson("<html>busy</html>");
        QTest::newRow(k + ": not json") << kind << 200 << notJson << none << false << 0
                                        << int(NuvNetworkResult::ErrnoNotJson)
                                        << NuvNetworkResult(0, QString(), 200, notJson).webErrorMsg();
        QTest::newRow(k + ": refused port") << kind << 200 << ok << none << true
                                            << int(QNetworkReply::ConnectionRefusedError) << notRead << QString();
        // The service takes the request and stays silent, so the row ends after kShortTimeoutMs
        // with a timeout error.
        QTest::newRow(k + ": no answer") << kind << 200 << ok << int(WebReply::NeverAnswer) << false
                                         << int(QNetworkReply::TimeoutError) << notRead << QString();
    }
}

// Exactly one callback per outcome, with the layer's values; the add callback gets the reply too.
void TestClassRecord::outcomes()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, fault);
    QFETCH(bool, refused);
    QFETCH(int, networkError);
    QFETCH(int, errorNo);
    QFETCH(QString, errorText);

    WebReply reply = WebReply::raw(body, status).withFault(static_cast<WebReply::Fault>(fault));
    // With an empty action the route answers add and edit alike, so one line serves both kinds.
    m_service.setRoute(kApiPath, QString(), reply);
    // The route above stays unused in this case, as the request goes to a port without a listener.
    if (refused)
        NuvBaseUrls::setWebApiBase(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));

    QList<CallPod> calls;
    QObject guard;
    send(kind, &calls, &guard);
    QVERIFY(calls.isEmpty()); // never inside the call
    // Four times 1200 gives 4800 ms, enough for the network timeout to fire well before the test
    // gives up.
    QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, kShortTimeoutMs * 4);
    // Nothing more turns up later.
    QTest::qWait(100);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().networkError, networkError);
    QCOMPARE(calls.first().errorNo, errorNo);
    QCOMPARE(calls.first().errorText, errorText);
    // Holds for errno 1 and errno 7, so an add callback gets the whole reply even when the service
    // reports an error.
    if (kind == QLatin1String("add") && networkError == 0 && errorNo > 0)
        QCOMPARE(calls.first().reply, QJsonDocument::fromJson(body).object());
    if (kind == QLatin1String("add") && networkError != 0)
        QVERIFY(calls.first().reply.isEmpty());
}

// The guard dies after the request has left and before its reply: no callback, though the reply
// comes (a later request on a live guard, answered after it, shows that it came).
void TestClassRecord::guardDeletedBeforeReply()
{
    // 150 ms leaves time to delete the guard before the add is answered; 500 ms makes the
    // sentinel's reply the later one.
    m_service.setRoute(kApiPath, "addCourseClass", WebReply::ok().delayed(150));
    m_service.setRoute(kApiPath, "editCourseClass", WebReply::ok().delayed(500));

    QList<CallPod> addCalls;
    auto *guard = new QObject;
    send("add", &addCalls, guard);
    // Without this wait the guard could die before the request reached the service, which would be
    // another case than the one meant.
    QTRY_COMPARE(m_service.requests().size(), 1);
    delete guard;

    QList<CallPod> sentinel;
    QObject liveGuard;
    send("edit", &sentinel, &liveGuard);
    QTRY_COMPARE_WITH_TIMEOUT(sentinel.size(), 1, 5000);
    QCOMPARE(addCalls.size(), 0);
    // Two recorded requests show that deleting the guard did not keep the add from being sent.
    QCOMPARE(m_service.requests().size(), 2);
}

void TestClassRecord::emptyCallbacksAreSilent()
{
    m_service.setRoute(kApiPath, QString(), WebReply::ok());
    QObject guard;
    // {} is a callback with nothing in it. The request must still go out, and its reply must be
    // handled without a call.
    ClassCreateUtils::requestAddCourseClass(kSchoolId, kCourseId, filledRecord(), {}, &guard);
    ClassCreateUtils::requestEditCourseClass(kSchoolId, kCourseId, kClassId, filledRecord(), {}, &guard);
    QList<CallPod> sentinel;
    m_service.setRoute(kApiPath, "editCourseClass", WebReply::ok().delayed(200));
    send("edit", &sentinel, &guard);
    QTRY_COMPARE(sentinel.size(), 1);
    // Three requests: the two silent ones and the sentinel, whose callback shows that replies were
    // being processed.
    QCOMPARE(m_service.requests().size(), 3);
}

// The first edit's reply is held back: the second edit's callback comes first, each with its own
// result.
void TestClassRecord::twoEditsAnswerInReplyOrder()
{
    // Both edits have the same path and action, so a fixed route could not tell them apart. The
    // handler reads the class id from classJson: 1 gets errno 7 after 400 ms, any other id gets
    // errno 8 at once.
    m_service.setRouteHandler(kApiPath, "editCourseClass", [](const WebRequestRecord &request) {
        if (classJsonOf(request).value("classId").toString() == QLatin1String("1"))
            return WebReply::error(7, QStringLiteral("first")).delayed(400);
        return WebReply::error(8, QStringLiteral("second"));
    });
    QList<CallPod> calls;
    QObject guard;
    send("edit", &calls, &guard, 1);
    // The second edit is sent once the first has arrived, which fixes the order of arrival and
    // leaves the replies as the one thing out of order.
    QTRY_COMPARE(m_service.requests().size(), 1);
    send("edit", &calls, &guard, 2);
    QTRY_COMPARE(calls.size(), 2);
    // Both callbacks append to the same list, so the position is the order in which they ran.
    QCOMPARE(calls.at(0).errorNo, 8);
    QCOMPARE(calls.at(0).errorText, QStringLiteral("second"));
    QCOMPARE(calls.at(1).errorNo, 7);
    QCOMPARE(calls.at(1).errorText, QStringLiteral("first"));
}

// The test class has Q_OBJECT and is defined in a .cpp, so its moc file must be included at the
// end of that file.
NUV_TEST_MAIN(TestClassRecord)

#include "tst_classrecord.moc"
