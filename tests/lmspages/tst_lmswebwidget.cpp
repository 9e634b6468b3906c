/*
 * Tests the course web page widget and the tab around it against a local web service and real page
 * loads. A case loads an address, waits for the view's finish signal, then reads the outcome from
 * the service's request list, from the bridge's signals or by running script in the page. Pushes
 * enter through the state store or the widget and are followed to the page's own list. The tab's
 * cases follow its notice from the display request to the answer and the close button. The
 * engines, the service and the log are shared state that init sets afresh for each row, whereas
 * one page is kept for two of the tables.
 */
#include "LMSWebWidget/lmscoursewidget.h"
#include "LMSWebWidget/lmswebwidget.h"

#include "CefControl/qcefwebpage.h"
#include "NuvCommonEngine/clusterinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvwebview.h"
#include "support/logcapture.h"
#include "support/nuvwebenginetest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"
#include "wechatserveraccounttipwidget2/wechatserveraccounttipwidget2.h"

#include <QBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

// Both ids lie just below 2^64 and above the signed 64-bit range, so code that treated one as
// signed would print a negative number and fail the text comparisons.
const quint64 kUid = 18446744073709551557ULL;
const quint64 kSchoolId = 18446744073709551533ULL;
// Pushes name their course in 32 bits.
const quint64 kCourseId = 7;
// Equals 2^62 + 1, which fits neither 32 bits nor a double exactly. A course id passed through a
// JavaScript number would come back changed.
const quint64 kWideCourseId = (quint64(1) << 62) + 1;

// The count is the total since the spy was made, not the number of further loads, so cases with
// several loads pass a running counter.
bool waitForLoad(QSignalSpy &finished, int count)
{
    return QTest::qWaitFor([&] { return finished.count() >= count; }, NuvTest::kPageWaitMs);
}

// Looks the bridge up under the name by which the page knows it. The result is null when nothing
// is registered there or the object is of another class.
LMSBridge *mainBridge(LMSWebWidget *widget)
{
    return qobject_cast<LMSBridge *>(widget->webView()->bridges().value(QStringLiteral("lmsWidget")));
}

// Acts as the state store announcing an update. The header's course is what the widget compares
// with its own, and replay tells whether a push that meets a loading page may be held for it.
void pushRealTimeUpdate(quint32 courseId, const QJsonObject &body, bool replay)
{
    auto push = QSharedPointer<AppendixDataPod>::create();
    push->header = QSharedPointer<AppendixDataHeader>::create();
    push->header->courseId = courseId;
    push->body = body;
    emit StateStore::instance()->signalRealTimeUpdate(push, true, replay);
}

// What the page's own handler has recorded of the pushes (as JSON text of its list).
QJsonArray pagePushes(LMSWebWidget &widget)
{
    // The list crosses from the page as one JSON string, and the fallback to [] gives an empty
    // array while the page has recorded nothing.
    const QString text = NuvTest::runInPage(widget.webView(), QStringLiteral("JSON.stringify(window.lmsPushes || [])"))
                             .toString();
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// Waits until the page has greeted its bridge, then for one more call of the page into the bridge
// and its answer: whatever the bridge sent the page before has reached the page's handlers then.
bool pageHasCaughtUp(LMSWebWidget &widget, quint64 courseId)
{
    const QString course = QString::number(courseId);
    if (!QTest::qWaitFor(
            [&] {
                return NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsPage.courseId")).toString()
                    == course;
            },
            NuvTest::kPageWaitMs))
        return false;
    // The old echo is cleared first, so that an answer left from an earlier call cannot end this
    // wait. For course 7 the page has to produce "echo 7".
    widget.runJs(QStringLiteral("window.lmsEcho = ''; "
                                "window.lmsBridge.getCourseId(function (c) { window.lmsEcho = 'echo ' + c; });"));
    return QTest::qWaitFor(
        [&] {
            return NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsEcho")).toString()
                == QStringLiteral("echo ") + course;
        },
        NuvTest::kPageWaitMs);
}

// The cases of these enums travel through int columns, which saves declaring each enum as a
// metatype for the test tables.
enum PushCase {
    PushWhileLoading,
    PushBetweenLoads,
    PushBeforeScoreLoad,
    PushNotForReplay,
    PushOfOtherCourse,
};

enum PagePushCase {
    PagePushDuringFirstLoad,
    PagePushDuringLaterLoad,
    PagePushAfterLoad,
};

// CallbackWithNoPage takes the same steps as CallbackBeforeScoreLoad: both set the callback on a
// widget that has loaded nothing yet.
enum CallbackCase {
    CallbackBeforeListLoad,
    CallbackBeforeScoreLoad,
    CallbackWithNoPage,
    CallbackReplaced,
    CallbackAfterLoad,
};

// The first two cases have a teacher in the course and differ in what holds the request back. The
// other three leave no course cluster in which the user is a member.
enum NoNoticeCase {
    TipNotAsked,
    GateClosed,
    NoCluster,
    OtherClusterType,
    NotAMember,
};

} // namespace

class TestLMSWebWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageAddresses_data();
    void pageAddresses();
    void blankPageKeepsTheCourse();
    void pageReachesItsBridges();
    void foreignAddressKeepsThePage();
    void keptDataReachesTheBridge();
    void pushReplay_data();
    void pushReplay();
    void pushReachesThePageOnce_data();
    void pushReachesThePageOnce();
    void loadFinishedCallback_data();
    void loadFinishedCallback();
    void scriptRunsInThePage();

    void noticeLayout();
    void noticeSource_data();
    void noticeSource();
    void noNoticeRequest_data();
    void noNoticeRequest();
    void noticeReply_data();
    void noticeReply();
    void lastNoticeAnswerWins();
    void closingTheNotice();

private:
    void addCourseCluster(quint64 clusterId, int lessonIdentity);
    QList<WebRequestRecord> pageRequests() const;
    QList<WebRequestRecord> noticeRequests() const;
    void waitForSentinelNotice();

    LocalWebService m_service;
    std::unique_ptr<NuvTest::LogCapture> m_log;
    // One page for the rows of a table whose rows each start with loads of their own (a view
    // costs its renderer's start): the address table and the push table.
    LMSWebWidget &sharedPage();
    // Made on first use by sharedPage and released in cleanupTestCase. It carries its page and
    // bridge from row to row, so a row must not count on a fresh one.
    std::unique_ptr<LMSWebWidget> m_sharedPage;
};

void TestLMSWebWidget::initTestCase()
{
    QVERIFY(m_service.start());
    // The service has to be running before the engines are pointed at it, because they take its
    // address from it.
    NuvTest::pointEnginesAt(m_service, NuvTest::WebBaseUrl | NuvTest::WebApiBaseUrl | NuvTest::DynamicCdnBaseUrl);
    NuvNetworkUtil::setTimeoutMs(5000);
}

void TestLMSWebWidget::init()
{
    // Requests are cleared as well as routes, since several cases count them. The default notice
    // answer has display 1 and a text, so a notice shows unless a row sets another reply.
    m_service.clearRoutes();
    m_service.clearRequests();
    WebRoutes::registerLmsPageRoutes(m_service, QJsonObject{{"display", 1}, {"content", "Follow us"}});
    // The engine is reset before the user and the tip setting are put in, so that it cannot wipe
    // them. The setting has to be turned on again because closing a notice turns it off.
    NuvEngine::CoreEngine::instance()->reset();
    NuvEngine::CurrentUserPod user;
    user.uid = kUid;
    NuvEngine::CoreEngine::instance()->setCurrentUser(user);
    NuvEngine::CoreEngine::instance()->setShowWeChatServerAccountTip(true);
    NuvEngine::ContactsEngine::instance()->reset();
    // Started last, so the lines written by this setup stay out of the row's log.
    m_log = std::make_unique<NuvTest::LogCapture>();
}

void TestLMSWebWidget::cleanup()
{
    m_log.reset();
}

void TestLMSWebWidget::cleanupTestCase()
{
    m_sharedPage.reset();
}

LMSWebWidget &TestLMSWebWidget::sharedPage()
{
    if (!m_sharedPage) {
        // The ids 1 and 2 differ from those the cases load, so a load that failed to set its own
        // course or school would show in the comparisons.
        m_sharedPage = std::make_unique<LMSWebWidget>(1, 2);
        m_sharedPage->resize(640, 480);
        m_sharedPage->show();
    }
    return *m_sharedPage;
}

// Adds the current user to a course cluster with the given lesson identity, from which the tab
// derives its notice source. The identity is an int so that rows can pass plain numbers such as
// 193.
void TestLMSWebWidget::addCourseCluster(quint64 clusterId, int lessonIdentity)
{
    auto cluster = QSharedPointer<NuvEngine::ClusterInfo>::create(
        NuvEngine::ClusterID(clusterId, NuvEngine::ClusterTypeCourse), QStringLiteral("Physics"), 1);
    cluster->addMember(NuvEngine::ClusterMemberInfoPtr::create(
        kUid, QStringLiteral("me"), NuvEngine::ClusterMemberInfo::IdentityNone,
        static_cast<NuvEngine::ClusterMemberInfo::LessonIdentity>(lessonIdentity)));
    NuvEngine::ContactsEngine::instance()->addCluster(cluster);
}

// Keeps the page documents and leaves out whatever else a page fetches, so that one load counts as
// one request.
QList<WebRequestRecord> TestLMSWebWidget::pageRequests() const
{
    QList<WebRequestRecord> pages;
    for (const WebRequestRecord &request : m_service.requests()) {
        if (request.method == QLatin1String("GET") && request.path.startsWith(QLatin1String("/client/")))
            pages.append(request);
    }
    return pages;
}

QList<WebRequestRecord> TestLMSWebWidget::noticeRequests() const
{
    return m_service.requestsFor(WebRoutes::checkDisplayPath());
}

// A tab that does ask, made after the one under test: once its request is in, a request of the
// other would have come too.
void TestLMSWebWidget::waitForSentinelNotice()
{
    // The count is taken before the sentinel is made, so requests that came earlier do not end the
    // wait.
    const int before = noticeRequests().size();
    const quint64 sentinelCluster = 4242;
    // A student asks with source 2 where a teacher asks with 3, which lets callers tell the
    // sentinel's request from one by a teacher's tab.
    addCourseCluster(sentinelCluster, NuvEngine::ClusterMemberInfo::LessonIdentityStudent);
    // Turned on again because the calling case may have closed the gate, and the sentinel has to
    // get through.
    NuvEngine::CoreEngine::instance()->setShowWeChatServerAccountTip(true);
    LMSCourseWidget sentinel(kSchoolId, sentinelCluster);
    QTRY_VERIFY_WITH_TIMEOUT(noticeRequests().size() > before, NuvTest::kPageWaitMs);
}

void TestLMSWebWidget::pageAddresses_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<quint64>("courseId");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("extraQuery");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");

    // pageAddresses compares the column with 0 and 1, so List and Score must keep the first two
    // places.
    enum { List, Score, TeachPlan };
    QTest::newRow("list") << int(List) << kCourseId << "teacher" << "" << "/client/lms/desktop/course/list"
                          << "courseId=7&role=teacher";
    // The extra query is appended as given and brings its own ampersand.
    QTest::newRow("list with extra query") << int(List) << kCourseId << "teacher" << "&unit=2"
                                           << "/client/lms/desktop/course/list" << "courseId=7&role=teacher&unit=2";
    QTest::newRow("score of a student") << int(Score) << kCourseId << "student" << ""
                                        << "/client/lms/desktop/score/student" << "courseId=7&role=student";
    // The role is compared with regard to case: "Student" leads to the teacher's score page, while
    // the query keeps the spelling it was given.
    QTest::newRow("score of another case") << int(Score) << kCourseId << "Student" << ""
                                           << "/client/lms/desktop/score/teacher" << "courseId=7&role=Student";
    // An empty role also leads to the teacher's page, and the role item stays in the query without
    // a value.
    QTest::newRow("score without role") << int(Score) << kCourseId << "" << ""
                                        << "/client/lms/desktop/score/teacher" << "courseId=7&role=";
    // This address carries the user's id in place of a role. The wide course id and kUid must both
    // arrive with every digit.
    QTest::newRow("teaching plan") << int(TeachPlan) << kWideCourseId << "" << ""
                                   << "/client/lmsquarne/teach-plan/pc"
                                   << QStringLiteral("courseId=%1&uid=%2").arg(kWideCourseId).arg(kUid);
    // The ampersand has to be sent as %26. Left as it is, it would end the role at "a" and start a
    // second item named "b".
    QTest::newRow("role with separator") << int(List) << kCourseId << "a&b" << ""
                                         << "/client/lms/desktop/course/list" << "courseId=7&role=a%26b";
}

void TestLMSWebWidget::pageAddresses()
{
    QFETCH(int, page);
    QFETCH(quint64, courseId);
    QFETCH(QString, role);
    QFETCH(QString, extraQuery);
    QFETCH(QString, path);
    QFETCH(QString, query);

    LMSWebWidget &widget = sharedPage();
    // A new spy for each row counts from zero, so the first finish it sees belongs to this row
    // although the page is shared.
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    if (page == 0)
        widget.loadUrl(courseId, role, kSchoolId, extraQuery);
    else if (page == 1)
        widget.loadScoreUrl(courseId, role, kSchoolId, extraQuery);
    else
        widget.loadTeachPlanUrl(courseId, kSchoolId);
    QVERIFY(waitForLoad(finished, 1));

    QCOMPARE(widget.getCourseId(), courseId);
    QCOMPARE(widget.getSchoolId(), kSchoolId);
    const QList<WebRequestRecord> pages = pageRequests();
    // The request list was emptied in init, so exactly one entry means that this load asked for
    // its page once and that nothing else was loaded.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().path, path);
    // The fully encoded form keeps %26 visible, where a decoded one would hide how the ampersand
    // was sent.
    QCOMPARE(pages.first().query.toString(QUrl::FullyEncoded), query);
    if (role == QLatin1String("a&b")) {
        // Read back the way a server would, the query still has two items, so the separator did
        // not split the role.
        QCOMPARE(pages.first().query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(pages.first().query.queryItemValue(QStringLiteral("role"), QUrl::FullyDecoded), role);
    }
    // The list load writes one line with the path and leaves the query out, as the query names the
    // course and the role.
    if (page == 0) {
        const QStringList lines = m_log->lines().filter(QStringLiteral("list webview load url"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(path) && !lines.first().contains(QLatin1Char('?')), qPrintable(lines.first()));
    }
}

void TestLMSWebWidget::blankPageKeepsTheCourse()
{
    LMSWebWidget widget(1, 2);
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
    QVERIFY(waitForLoad(finished, 1));
    widget.resetToBlankPage();
    // The blank page reports its finish like any other load, which makes the total 2.
    QVERIFY(waitForLoad(finished, 2));
    QCOMPARE(widget.getCourseId(), kCourseId);
    // The two ids part ways here: the course stays 7 from the last load, while the school falls
    // back to 0.
    QCOMPARE(widget.getSchoolId(), quint64(0));
    QCOMPARE(widget.webView()->url(), QUrl(QStringLiteral("about:blank")));
}

void TestLMSWebWidget::pageReachesItsBridges()
{
    LMSWebWidget widget(1, 2);
    widget.resize(640, 480);
    widget.show();
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    widget.loadUrl(kWideCourseId, QStringLiteral("teacher"), kSchoolId, QString());
    QVERIFY(waitForLoad(finished, 1));
    // The finish signal can come before the bridge has answered the page, so the value is polled.
    // Text is compared because 2^62 + 1 would be rounded as a JavaScript number.
    QTRY_COMPARE_WITH_TIMEOUT(NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsPage.courseId")).toString(),
                              QString::number(kWideCourseId), NuvTest::kPageWaitMs);
    QCOMPARE(NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsPage.schoolId")).toString(),
             QString::number(kSchoolId));
    // The page joins the names in its own order, so this checks that all three bridges are there
    // and nothing besides them.
    QCOMPARE(NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsPage.bridges.join(',')")).toString(),
             QStringLiteral("lmsWidget,myHomework,myExam"));
    NuvTest::saveScreenshot(&widget, QStringLiteral("lms-web-widget"));
}

void TestLMSWebWidget::foreignAddressKeepsThePage()
{
    // Collects addresses that are handed to the outside, which the test reads back through
    // externalUrls.
    NuvModalTestResponder responder;
    LMSWebWidget widget(1, 2);
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
    QVERIFY(waitForLoad(finished, 1));
    const QUrl shown = widget.webView()->url();

    // The bridge is known to work before the foreign address is tried, so a failure further down
    // is due to that address.
    QTRY_COMPARE_WITH_TIMEOUT(NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsPage.courseId")).toString(),
                              QString::number(kCourseId), NuvTest::kPageWaitMs);

    widget.loadUrl(QStringLiteral("http://other.invalid/x"));
    // A refused address still ends with a finish signal, so the total is 2 even though the page
    // shown has not changed.
    QVERIFY(waitForLoad(finished, 2));
    QCOMPARE(responder.externalUrls(), QList<QUrl>{QUrl(QStringLiteral("http://other.invalid/x"))});
    QCOMPARE(widget.webView()->url(), shown);
    // The page shown is still ours, and still reaches its bridge.
    QSignalSpy loading(mainBridge(&widget), &LMSBridge::signalLoadingStateChange);
    widget.runJs(QStringLiteral("window.lmsBridge.loadingStateChange(true);"));
    QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 1, NuvTest::kPageWaitMs);
    QCOMPARE(loading.first().first().toBool(), true);
}

void TestLMSWebWidget::keptDataReachesTheBridge()
{
    LMSWebWidget widget(1, 2);
    QSignalSpy kept(mainBridge(&widget), &LMSBridge::signalCbKeyData);
    widget.setCourseOpData(QStringLiteral("{\"op\":1}"), QStringLiteral("{\"errno\":1}"));
    widget.setCbKeyData(QStringLiteral("{\"k\":2}"), QStringLiteral("extra"));
    QCOMPARE(kept.count(), 2);
    // The second signal repeats the operation data and response of the first call next to the new
    // key data, so a receiver gets the full state each time.
    QCOMPARE(kept.last(), (QVariantList{QString(), QStringLiteral("{\"k\":2}"), QStringLiteral("extra"),
                                        QStringLiteral("{\"op\":1}"), QStringLiteral("{\"errno\":1}")}));
}

void TestLMSWebWidget::pushReplay_data()
{
    QTest::addColumn<int>("pushCase");
    QTest::addColumn<int>("delivered");
    QTest::newRow("while loading") << int(PushWhileLoading) << 1;
    // Loading a list starts with nothing held, so a push made just before it is lost.
    QTest::newRow("between loads") << int(PushBetweenLoads) << 0;
    // Loading a score page keeps what is held, so the same push as in the row above is delivered
    // once that page has loaded.
    QTest::newRow("before a score load") << int(PushBeforeScoreLoad) << 1;
    // Without the replay mark a push that meets a loading page is not kept for later.
    QTest::newRow("not for replay") << int(PushNotForReplay) << 0;
    QTest::newRow("of another course") << int(PushOfOtherCourse) << 0;
}

void TestLMSWebWidget::pushReplay()
{
    QFETCH(int, pushCase);
    QFETCH(int, delivered);

    // Each row ends with a load finish that leaves no push held, as a new page holds none.
    LMSWebWidget &widget = sharedPage();
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    QSignalSpy pushes(mainBridge(&widget), &LMSBridge::signalMessagePush);
    const QJsonObject body{{"type", "activity"}, {"id", 5}};
    int loads = 0;

    // PushWhileLoading needs its push during the row's first load; the other cases begin from a
    // page of this course that has finished.
    if (pushCase != PushWhileLoading) {
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        QVERIFY(waitForLoad(finished, ++loads));
    }
    switch (pushCase) {
    case PushWhileLoading:
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        // No events run between loadUrl and this line, so the push is certain to fall within the
        // load.
        pushRealTimeUpdate(kCourseId, body, true);
        break;
    case PushBetweenLoads:
        pushRealTimeUpdate(kCourseId, body, true);
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        break;
    case PushBeforeScoreLoad:
        pushRealTimeUpdate(kCourseId, body, true);
        widget.loadScoreUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        break;
    case PushNotForReplay:
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        pushRealTimeUpdate(kCourseId, body, false);
        break;
    case PushOfOtherCourse:
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        // The push names course 8 while the page shows course 7. It has to be dropped although it
        // is marked for replay.
        pushRealTimeUpdate(kCourseId + 1, body, true);
        break;
    }
    QVERIFY(waitForLoad(finished, ++loads));
    // A push held for the page goes once the page has subscribed: its own handler has it.
    QVERIFY(pageHasCaughtUp(widget, kCourseId));
    QCOMPARE(pagePushes(widget).size(), delivered);
    // Counting at the bridge as well as in the page tells a push that was never passed on from one
    // that was lost on the way to the page.
    QCOMPARE(pushes.count(), delivered);
    if (delivered) {
        QCOMPARE(QJsonDocument::fromJson(pushes.first().at(0).toString().toUtf8()).object(), body);
        QCOMPARE(pushes.first().at(1).toBool(), false);
        QCOMPARE(pushes.first().at(2).toBool(), true);
    }
    // The line gives the page's course 7 and then the push's 8. It has to be missing in the rows
    // where the courses match.
    QCOMPARE(m_log->text().contains(QStringLiteral("msg push mismatch courseId 7 8")), pushCase == PushOfOtherCourse);

    // A held push goes out once, so another finish must add none. A score load is used because a
    // list load would drop a leftover push and so hide it.
    widget.loadScoreUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
    QVERIFY(waitForLoad(finished, ++loads));
    QCOMPARE(pushes.count(), delivered);
}


void TestLMSWebWidget::pushReachesThePageOnce_data()
{
    QTest::addColumn<int>("pushCase");
    QTest::addColumn<bool>("replay");
    QTest::newRow("during the first load") << int(PagePushDuringFirstLoad) << true;
    QTest::newRow("during a later load") << int(PagePushDuringLaterLoad) << true;
    QTest::newRow("after the load") << int(PagePushAfterLoad) << false;
}

void TestLMSWebWidget::pushReachesThePageOnce()
{
    QFETCH(int, pushCase);
    QFETCH(bool, replay);
    // A widget of its own, since the first row needs a view that has not loaded anything before.
    LMSWebWidget widget(1, 2);
    widget.resize(640, 480);
    widget.show();
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    const QJsonObject body{{"type", "activity"}, {"id", 9}};
    int loads = 0;
    if (pushCase == PagePushDuringLaterLoad) {
        // A course switch: the page before was another course's.
        widget.loadUrl(kCourseId + 2, QStringLiteral("teacher"), kSchoolId, QString());
        QVERIFY(waitForLoad(finished, ++loads));
    }
    widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
    if (pushCase == PagePushAfterLoad) {
        QVERIFY(waitForLoad(finished, ++loads));
        // The page is listening.
        QVERIFY(pageHasCaughtUp(widget, kCourseId));
        // Handed straight to the widget, and not until the page is listening, because a push
        // without the replay mark is not held for it.
        widget.onMessagePush(QJsonDocument(body), false, false);
    } else {
        pushRealTimeUpdate(kCourseId, body, true);
        QVERIFY(waitForLoad(finished, ++loads));
    }
    // A second round trip to the page, made after the push, so that a duplicate sent along with it
    // would be in the list by now.
    QVERIFY(pageHasCaughtUp(widget, kCourseId));
    const QJsonArray recorded = pagePushes(widget);
    QCOMPARE(recorded.size(), 1);
    const QJsonObject push = recorded.first().toObject();
    QCOMPARE(QJsonDocument::fromJson(push.value("text").toString().toUtf8()).object(), body);
    QCOMPARE(push.value("notify").toBool(), false);
    QCOMPARE(push.value("replay").toBool(), replay);
}

void TestLMSWebWidget::loadFinishedCallback_data()
{
    QTest::addColumn<int>("callbackCase");
    QTest::addColumn<int>("firstRuns");
    QTest::addColumn<int>("secondRuns");
    // Loading a list drops a callback that is still waiting, so it never runs.
    QTest::newRow("before a list load") << int(CallbackBeforeListLoad) << 0 << 0;
    // A score load keeps the waiting callback and runs it at its finish, the same difference that
    // pushReplay shows for held pushes.
    QTest::newRow("before a score load") << int(CallbackBeforeScoreLoad) << 1 << 0;
    QTest::newRow("with no page") << int(CallbackWithNoPage) << 1 << 0;
    // There is room for one waiting callback: the second takes the place of the first, which then
    // runs zero times.
    QTest::newRow("replaced") << int(CallbackReplaced) << 0 << 1;
    QTest::newRow("after a load") << int(CallbackAfterLoad) << 1 << 0;
}

void TestLMSWebWidget::loadFinishedCallback()
{
    QFETCH(int, callbackCase);
    QFETCH(int, firstRuns);
    QFETCH(int, secondRuns);

    LMSWebWidget widget(1, 2);
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    int first = 0;
    int second = 0;
    int loads = 0;
    switch (callbackCase) {
    case CallbackBeforeListLoad:
        widget.setCallbackWhenPageLoadFinished([&] { ++first; });
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        break;
    case CallbackBeforeScoreLoad:
    case CallbackWithNoPage:
        widget.setCallbackWhenPageLoadFinished([&] { ++first; });
        widget.loadScoreUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        break;
    case CallbackReplaced:
        widget.setCallbackWhenPageLoadFinished([&] { ++first; });
        widget.setCallbackWhenPageLoadFinished([&] { ++second; });
        widget.loadScoreUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        break;
    case CallbackAfterLoad:
        widget.loadUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        QVERIFY(waitForLoad(finished, ++loads));
        widget.setCallbackWhenPageLoadFinished([&] { ++first; });
        // With the page already loaded, the callback runs inside the call that sets it. The score
        // load that follows must leave the count at 1.
        QCOMPARE(first, 1);
        widget.loadScoreUrl(kCourseId, QStringLiteral("teacher"), kSchoolId, QString());
        break;
    }
    // Waits for finish 1, or for finish 2 in the case that began with a load of its own.
    QVERIFY(waitForLoad(finished, ++loads));
    // Once only: a further load runs nothing.
    widget.loadScoreUrl(kCourseId, QStringLiteral("student"), kSchoolId, QString());
    QVERIFY(waitForLoad(finished, ++loads));
    QCOMPARE(first, firstRuns);
    QCOMPARE(second, secondRuns);
}

void TestLMSWebWidget::scriptRunsInThePage()
{
    LMSWebWidget widget(1, 2);
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    widget.loadTeachPlanUrl(kCourseId, kSchoolId);
    QVERIFY(waitForLoad(finished, 1));
    // The sum is left for the page to work out, so the title "plan 42" proves that the script was
    // run there and not merely passed along.
    widget.runJs(QStringLiteral("document.title = 'plan ' + (20 + 22);"));
    QTRY_COMPARE_WITH_TIMEOUT(widget.webView()->title(), QStringLiteral("plan 42"), NuvTest::kPageWaitMs);
}

void TestLMSWebWidget::noticeLayout()
{
    // The last argument keeps the tab from asking for a notice, so the layout is seen in its
    // starting state with the notice hidden.
    LMSCourseWidget tab(kSchoolId, kCourseId, nullptr, false);
    auto *layout = qobject_cast<QVBoxLayout *>(tab.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->indexOf(tab.weChatTip()), 0);
    QCOMPARE(layout->indexOf(tab.getLMSWebWidget()), 1);
    QCOMPARE(tab.getLMSWebWidget()->parentWidget(), &tab);
    QCOMPARE(tab.weChatTip()->height(), 46);
    QVERIFY(tab.weChatTip()->isHidden());
    QVERIFY(!tab.getLMSWebWidget()->isWindow());
}

void TestLMSWebWidget::noticeSource_data()
{
    QTest::addColumn<int>("lessonIdentity");
    QTest::addColumn<int>("source");
    // The identities are plain numbers, so a renumbered enum would be noticed here. 3, 4 and 193
    // give source 3; 1, 2 and even 0, which is no lesson identity, give 2.
    QTest::newRow("teacher") << 3 << 3;
    QTest::newRow("assistant") << 4 << 3;
    QTest::newRow("school staff") << 193 << 3;
    QTest::newRow("student") << 1 << 2;
    QTest::newRow("auditor") << 2 << 2;
    QTest::newRow("no lesson identity") << 0 << 2;
}

void TestLMSWebWidget::noticeSource()
{
    QFETCH(int, lessonIdentity);
    QFETCH(int, source);
    // The cluster has to be known before the tab is made, because the tab looks up the user's
    // identity and sends its request on construction.
    addCourseCluster(kCourseId, lessonIdentity);
    LMSCourseWidget tab(kSchoolId, kCourseId);
    QTRY_COMPARE_WITH_TIMEOUT(noticeRequests().size(), 1, NuvTest::kPageWaitMs);
    const WebRequestRecord request = noticeRequests().first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QVERIFY(request.headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("application/x-www-form-urlencoded")));
    // The id must arrive as the unsigned text 18446744073709551557.
    QCOMPARE(request.fields.value(QStringLiteral("UID")), QString::number(kUid));
    QCOMPARE(request.fields.value(QStringLiteral("source")), QString::number(source));
}

void TestLMSWebWidget::noNoticeRequest_data()
{
    QTest::addColumn<int>("noNoticeCase");
    QTest::newRow("tip not asked for") << int(TipNotAsked);
    QTest::newRow("gate closed") << int(GateClosed);
    QTest::newRow("no cluster") << int(NoCluster);
    QTest::newRow("cluster of another type") << int(OtherClusterType);
    QTest::newRow("not a member") << int(NotAMember);
}

void TestLMSWebWidget::noNoticeRequest()
{
    QFETCH(int, noNoticeCase);
    const int teacher = NuvEngine::ClusterMemberInfo::LessonIdentityTeacher;
    // In these two cases the user is a teacher of the course, so everything needed for a request
    // is there except the one condition under test.
    if (noNoticeCase == TipNotAsked || noNoticeCase == GateClosed)
        addCourseCluster(kCourseId, teacher);
    if (noNoticeCase == GateClosed)
        NuvEngine::CoreEngine::instance()->setShowWeChatServerAccountTip(false);
    // The id is the course's but the type is 1, so a lookup by the number alone would wrongly find
    // this cluster.
    if (noNoticeCase == OtherClusterType) {
        NuvEngine::ContactsEngine::instance()->addCluster(QSharedPointer<NuvEngine::ClusterInfo>::create(
            NuvEngine::ClusterID(kCourseId, 1), QStringLiteral("Group"), 1));
    }
    if (noNoticeCase == NotAMember) {
        NuvEngine::ContactsEngine::instance()->addCluster(QSharedPointer<NuvEngine::ClusterInfo>::create(
            NuvEngine::ClusterID(kCourseId, NuvEngine::ClusterTypeCourse), QStringLiteral("Physics"), 1));
    }
    LMSCourseWidget tab(kSchoolId, kCourseId, nullptr, noNoticeCase != TipNotAsked);
    // A tab made without the tip must stay silent later too, when it is turned to a course that
    // would otherwise lead to a request.
    if (noNoticeCase == TipNotAsked)
        tab.chatWith(kCourseId);
    waitForSentinelNotice();
    // Only the sentinel's student asked.
    for (const WebRequestRecord &request : noticeRequests())
        QCOMPARE(request.fields.value(QStringLiteral("source")), QStringLiteral("2"));
    QVERIFY(tab.weChatTip()->isHidden());
}

void TestLMSWebWidget::noticeReply_data()
{
    QTest::addColumn<QJsonObject>("first");
    QTest::addColumn<bool>("firstShown");
    QTest::addColumn<QString>("firstText");
    // A display value sent as the text "1" counts like the number. The tags in the content have to
    // appear as typed.
    QTest::newRow("display as text") << QJsonObject{{"display", "1"}, {"content", "<b>x</b>"}} << true << "<b>x</b>";
    // A notice with nothing to say stays hidden even though the service asks for it to be shown.
    QTest::newRow("display without text") << QJsonObject{{"display", 1}, {"content", ""}} << false << "";
    // The text is taken over although the notice stays hidden.
    QTest::newRow("display 0") << QJsonObject{{"display", 0}, {"content", "later"}} << false << "later";
}

void TestLMSWebWidget::noticeReply()
{
    QFETCH(QJsonObject, first);
    QFETCH(bool, firstShown);
    QFETCH(QString, firstText);
    m_service.setRoute(WebRoutes::checkDisplayPath(), QString(), WebReply::ok(first));
    addCourseCluster(kCourseId, NuvEngine::ClusterMemberInfo::LessonIdentityTeacher);
    LMSCourseWidget tab(kSchoolId, kCourseId);
    tab.resize(800, 600);
    // Two of the rows end with a hidden notice, which gives nothing to wait for on the screen, so
    // the log line marks the moment the answer was handled.
    QTRY_VERIFY_WITH_TIMEOUT(m_log->text().contains(QStringLiteral("wechat account notice display")),
                             NuvTest::kPageWaitMs);
    QCOMPARE(!tab.weChatTip()->isHidden(), firstShown);
    QCOMPARE(tab.weChatTip()->contentText(), firstText);
    QCOMPARE(tab.weChatTip()->textLabel()->textFormat(), Qt::PlainText);
    if (firstShown)
        NuvTest::saveScreenshot(&tab, QStringLiteral("lms-course-tab-notice"));

    // A failed answer leaves the notice as it is.
    const QList<WebReply> failures{WebReply::raw("{}", 500), WebReply::error(2, QStringLiteral("no"))};
    for (const WebReply &failure : failures) {
        // A new capture for each failure makes sure that the line found below belongs to this
        // answer and not to the round before. The old one is removed first, so that two never
        // exist side by side.
        m_log.reset();
        m_log = std::make_unique<NuvTest::LogCapture>();
        m_service.setRoute(WebRoutes::checkDisplayPath(), QString(), failure);
        // Turning to a course makes the tab ask again, this time against the failing route.
        tab.chatWith(kCourseId);
        QTRY_VERIFY_WITH_TIMEOUT(m_log->text().contains(QStringLiteral("wechat account notice check failed")),
                                 NuvTest::kPageWaitMs);
        QCOMPARE(!tab.weChatTip()->isHidden(), firstShown);
        QCOMPARE(tab.weChatTip()->contentText(), firstText);
    }
}

void TestLMSWebWidget::lastNoticeAnswerWins()
{
    int served = 0;
    m_service.setRouteHandler(WebRoutes::checkDisplayPath(), QString(), [&served](const WebRequestRecord &) {
        ++served;
        // The first answer is held back by 300 ms, so it arrives after the second one, which is
        // sent at once.
        if (served == 1)
            return WebReply::ok(QJsonObject{{"display", 1}, {"content", "first"}}).delayed(300);
        return WebReply::ok(QJsonObject{{"display", 1}, {"content", "second"}});
    });
    addCourseCluster(kCourseId, NuvEngine::ClusterMemberInfo::LessonIdentityTeacher);
    addCourseCluster(kCourseId + 1, NuvEngine::ClusterMemberInfo::LessonIdentityTeacher);
    // The tab asks for course 8 when it is made and for course 7 in the next line, which puts two
    // requests under way together.
    LMSCourseWidget tab(kSchoolId, kCourseId + 1, nullptr, true);
    tab.chatWith(kCourseId);
    QTRY_COMPARE_WITH_TIMEOUT(m_log->lines().filter(QStringLiteral("wechat account notice display")).size(), 2,
                              NuvTest::kPageWaitMs);
    // The order of arrival decides, not the order of asking: "second" is put up first, and "first"
    // replaces it when it comes in late.
    QCOMPARE(tab.weChatTip()->contentText(), QStringLiteral("first"));
    QVERIFY(!tab.weChatTip()->isHidden());
}

void TestLMSWebWidget::closingTheNotice()
{
    addCourseCluster(kCourseId, NuvEngine::ClusterMemberInfo::LessonIdentityTeacher);
    LMSCourseWidget tab(kSchoolId, kCourseId);
    tab.resize(800, 600);
    tab.show();
    // Visible, unlike not hidden, also requires the tab itself to be shown, which the mouse click
    // below needs as well.
    QTRY_VERIFY_WITH_TIMEOUT(tab.weChatTip()->isVisible(), NuvTest::kPageWaitMs);
    QTest::mouseClick(tab.weChatTip()->closeButton(), Qt::LeftButton);
    QVERIFY(tab.weChatTip()->isHidden());
    // Closing one notice turns off a setting of the engine, not just of this tab, so other tabs
    // stop asking too.
    QVERIFY(!NuvEngine::CoreEngine::instance()->isShowWeChatServerAccountTip());

    m_service.clearRequests();
    tab.chatWith(kCourseId);
    waitForSentinelNotice();
    // The one request left is the sentinel's. This tab belongs to a teacher and would have asked
    // with source 3.
    QCOMPARE(noticeRequests().size(), 1);
    QCOMPARE(noticeRequests().first().fields.value(QStringLiteral("source")), QStringLiteral("2"));
}

NUV_WEBENGINE_TEST_MAIN(TestLMSWebWidget)
#include "tst_lmswebwidget.moc"
