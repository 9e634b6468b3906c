/*
 * Opens a lesson's web page through ClassDetailUtils and checks where its address comes from,
 * where it may lead and who may reach the native bridge. An opening looks in the disk cache first;
 * without an entry it asks the service, and a good address on our own host is stored and shown in
 * an LMSWebWindow. An address on another host goes to the system browser, and a failed request
 * leaves just a log line. One local service plays our host, a second one on another port plays a
 * foreign host, and NuvModalTestResponder records windows, boxes and browser calls. Tests take
 * fresh lesson ids because the cache outlives each of them.
 */
#include "lessoneditbase/classdetailutils.h"

#include "CefControl/qcefwebpage.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/handydatabaseserviceutil.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvwebview.h"
#include "support/logcapture.h"
#include "support/nuvwebenginetest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QUrlQuery>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;

// A lesson id per test, so that the cache of one test never answers another.
quint64 g_nextLessonId = 18446744073709551000ULL;
quint64 freshLessonId()
{
    // The counter is raised before use, so the first id is 18446744073709551001. That leaves 615
    // ids before quint64 wraps to 0.
    return ++g_nextLessonId;
}

QString cacheKey(quint64 lessonId)
{
    // Must match the key under which the store writes, in the order school, course, lesson;
    // otherwise the lookups find nothing and the checks for a missing entry would pass for the
    // wrong reason.
    return QStringLiteral("KeJianBanShuUrl/%1/%2/%3").arg(kSchoolId).arg(kCourseId).arg(lessonId);
}

// The cache as it is on disk, read by a fresh QSettings.
QVariant cachedOnDisk(quint64 lessonId)
{
    QSettings settings(NuvSettings::fileNameFor(HandyDataBaseServiceUtil::storeName()), QSettings::IniFormat);
    // A missing key gives an invalid QVariant while a stored empty string gives a valid one, so
    // isValid() tells "never written" from "written empty".
    return settings.value(cacheKey(lessonId));
}

// Keeps the order in which the windows were shown, so last() is the newest. The cast gives null
// for a deleted window and for one of another class, and both are dropped.
QList<LMSWebWindow *> webWindows(const NuvModalTestResponder &responder)
{
    QList<LMSWebWindow *> windows;
    for (const QPointer<QWidget> &window : responder.shownWindows()) {
        if (auto *web = qobject_cast<LMSWebWindow *>(window.data()))
            windows.append(web);
    }
    return windows;
}

// A native object a test page tries to reach.
class ProbeBridge : public QObject
{
    Q_OBJECT
public slots:
    // A page can call a public slot through the web channel; passing the name on as a signal lets
    // a QSignalSpy count and read the greetings.
    void hello(const QString &who) { emit greeted(who); }

signals:
    void greeted(const QString &who);
};

// qwebchannel.js stands in the head so that QWebChannel is defined before a greeting script in the
// body runs.
QByteArray page(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script></head><body>%1</body></html>")
        .arg(body)
        .toUtf8();
}

// Script that greets the probe bridge with a name, when the page can reach it.
QString greeting(const QString &who)
{
    // Each test guards one step: the transport is there when a channel is attached to the page,
    // and probe is there when it was registered. Without either the script does nothing and raises
    // no error. The name is put between single quotes, so it must not contain one.
    return QStringLiteral("<script>if (typeof qt !== 'undefined' && qt.webChannelTransport) {"
                          "new QWebChannel(qt.webChannelTransport, function (c) {"
                          "if (c.objects.probe) c.objects.probe.hello('%1'); }); }</script>")
        .arg(who);
}

} // namespace

class TestKeJianBanShuPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstOpening();
    void pageNamesTheLesson_data();
    void pageNamesTheLesson();
    void laterOpeningUsesTheCache();
    void failedRequestsShowNothing_data();
    void failedRequestsShowNothing();
    void foreignAddressGoesToTheBrowser_data();
    void foreignAddressGoesToTheBrowser();
    void guardDeletedBeforeReply();
    void bridgeOnlyForOurPages_data();
    void bridgeOnlyForOurPages();

private:
    // Fixes the school, the course, the parent window and the asked size of 544 by 690, so that
    // the tests vary just the lesson and the guard.
    void openPage(quint64 lessonId, QObject *guard);

    LocalWebService m_service;
    // Runs on the same machine but on another port, which is enough to count as foreign. Its empty
    // request list proves that a page was not fetched.
    LocalWebService m_foreign;
    QWidget m_mainWindow;
    // Renewed for each test, so a test searches its own lines and not those of an earlier one.
    std::unique_ptr<NuvTest::LogCapture> m_log;
};

void TestKeJianBanShuPage::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_foreign.start());
    // The web base and the dynamic base both lead to m_service. m_foreign is left out on purpose,
    // since an address on it has to stay foreign.
    NuvTest::pointEnginesAt(m_service, NuvTest::WebBaseUrl | NuvTest::DynamicCdnBaseUrl);
    // firstOpening() expects this language in the body of the request.
    NuvSettings::instance()->setUiLang(QStringLiteral("es"));
    // Longer than the 600 ms by which guardDeletedBeforeReply() holds a reply back, so that reply
    // is not taken for a timeout.
    NuvNetworkUtil::setTimeoutMs(3000);
    m_mainWindow.resize(800, 600);
    m_mainWindow.show();
}

void TestKeJianBanShuPage::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    m_foreign.clearRoutes();
    m_foreign.clearRequests();
    // Has to follow clearRoutes(), which would drop these routes again. A test that needs another
    // answer sets its own route afterwards.
    WebRoutes::registerCoursewareRoutes(m_service);
    m_log = std::make_unique<NuvTest::LogCapture>();
}

void TestKeJianBanShuPage::cleanup()
{
    m_log.reset();
}

void TestKeJianBanShuPage::openPage(quint64 lessonId, QObject *guard)
{
    ClassDetailUtils::showKeJianBanShuWebPage(kSchoolId, kCourseId, lessonId, guard, &m_mainWindow, 544, 690);
}

void TestKeJianBanShuPage::firstOpening()
{
    // Set up before the opening, since it can list just the windows shown while it exists.
    NuvModalTestResponder responder;
    const quint64 lessonId = freshLessonId();
    openPage(lessonId, &m_mainWindow);

    // Nothing is cached for a fresh id, so the window appears after the service has answered and
    // has to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(webWindows(responder).size(), 1, NuvTest::kPageWaitMs);
    LMSWebWindow *window = webWindows(responder).first();

    // One JSON post to the dynamic base with the lesson id as text and the web language.
    const QList<WebRequestRecord> asks = m_service.requestsFor(ClassDetailUtils::shareUrlPath());
    QCOMPARE(asks.size(), 1);
    QCOMPARE(asks.first().method, QStringLiteral("POST"));
    QVERIFY(asks.first().headers.value("content-type").startsWith("application/json"));
    const QJsonObject body = asks.first().json.object();
    QCOMPARE(body.keys(), QStringList({"classId", "lang"}));
    // The id is above what a double can hold exactly, so it is sent as text and compared as text.
    QCOMPARE(body.value("classId").toString(), QString::number(lessonId));
    QCOMPARE(body.value("lang").toString(), QStringLiteral("es"));

    // The address the service gave, made absolute, with fromLms=1 added to its own query.
    QUrl expected(m_service.baseUrl() + WebRoutes::coursewarePagePath());
    // setQuery() replaces the whole query, so the lesson id is written again along with the added
    // parameter.
    expected.setQuery(QStringLiteral("classId=%1&fromLms=1").arg(lessonId));
    const QJsonObject config = window->floatWindowConfig();
    const QJsonObject expectedConfig{
        {"applicationModality", false}, {"url", expected.toString()}, {"titleHeight", 50},
        {"centerPosition", "parent"}, {"windowStretchable", true}, {"titleMargins", "100,250"},
        {"distinctKey", "url"}, {"newUrl", expected.toString()}, {"useNativeCloseButton", false},
        {"banDbclickSwitchNormalMax", false}, {"size", "544*690"}};
    // The whole object is compared, so an added option fails as surely as a changed one. url and
    // newUrl hold the same address, and the asked size appears as "544*690".
    QCOMPARE(config, expectedConfig);

    // The served page reaches the window's "lmsWidget" bridge and tells it its look.
    QSignalSpy configs(window, &LMSWebWindow::signalLoadConfigReceived);
    // This signal comes from script in the page, so one arrival shows both that the page ran and
    // that the bridge was attached.
    QTRY_COMPARE_WITH_TIMEOUT(configs.size(), 1, NuvTest::kPageWaitMs);
    const QJsonObject fromPage = configs.first().first().toJsonObject();
    QCOMPARE(fromPage.value("classId").toString(), QString::number(lessonId));
    QCOMPARE(fromPage.value("courseId").toString(), QString::number(kCourseId));
    QVERIFY(window->webView()->bridgesAttached());

    const QList<WebRequestRecord> pages = m_service.requestsFor(WebRoutes::coursewarePagePath());
    // One fetch: opening the window must not load the page twice.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().query.queryItemValue("fromLms"), QStringLiteral("1"));
    QCOMPARE(pages.first().query.queryItemValue("classId"), QString::number(lessonId));

    // As large as asked where the screen allows, centred on the screen.
    const QRect available = window->screen()->availableGeometry();
    // On a screen with 600 free pixels in height, for instance, the window would be 600 high and
    // not 690.
    QCOMPARE(window->size(), QSize(qMin(544, available.width()), qMin(690, available.height())));
    QCOMPARE(window->geometry().center(), available.center());

    // Kept as the service gave it, on disk.
    QCOMPARE(cachedOnDisk(lessonId).toString(),
             WebRoutes::coursewarePagePath() + QStringLiteral("?classId=%1").arg(lessonId));

    QTest::qWait(200); // the spinner goes once the page said it has loaded
    NuvTest::saveScreenshot(window, QStringLiteral("kejianbanshu-page"));
}

void TestKeJianBanShuPage::pageNamesTheLesson_data()
{
    QTest::addColumn<bool>("known");       // the service knows the lesson's names
    QTest::addColumn<QStringList>("shown"); // lines of the page's text, in order

    QTest::newRow("known lesson") << true
                                  << QStringList{"Courseware and blackboard", "Ohm's <b>law</b>", "Physics & <i>more</i>",
                                                 "Courseware"};
    QTest::newRow("unknown lesson") << false << QStringList{"Courseware and blackboard", "Courseware"};
}

// A person reads the lesson's and the course's names, as plain text, and never their ids.
void TestKeJianBanShuPage::pageNamesTheLesson()
{
    QFETCH(bool, known);
    QFETCH(QStringList, shown);

    const quint64 lessonId = freshLessonId();
    // Replaces the routes from init() with ones that can look up names. The lambda captures by
    // value because the service calls it later. Empty names stand for a lesson the service does
    // not know, and another id than the one opened gets none either.
    WebRoutes::registerCoursewareRoutes(m_service, [lessonId, known](const QString &classId) {
        if (!known || classId != QString::number(lessonId))
            return WebRoutes::CoursewareNames();
        return WebRoutes::CoursewareNames{QStringLiteral("Ohm's <b>law</b>"), QStringLiteral("Physics & <i>more</i>")};
    });
    NuvModalTestResponder responder;
    openPage(lessonId, &m_mainWindow);
    QTRY_COMPARE_WITH_TIMEOUT(webWindows(responder).size(), 1, NuvTest::kPageWaitMs);
    LMSWebWindow *window = webWindows(responder).first();
    QSignalSpy configs(window, &LMSWebWindow::signalLoadConfigReceived);
    // The text is read after the page has reported its config; earlier it might still be
    // incomplete.
    QTRY_COMPARE_WITH_TIMEOUT(configs.size(), 1, NuvTest::kPageWaitMs);

    QString text;
    bool read = false;
    // toPlainText() returns at once and delivers the text later. The flag is needed because an
    // empty text could also be a real result.
    window->webView()->page()->toPlainText([&text, &read](const QString &plain) {
        text = plain;
        read = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(read, NuvTest::kPageWaitMs);
    // Layout leaves blank lines and surrounding spaces in the plain text; both are removed so that
    // just the wording counts.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    // Compares the leading lines and leaves room for more text below. For an unknown lesson
    // "Courseware" follows the heading directly, so the name lines must be left out and not shown
    // blank.
    QCOMPARE(lines.mid(0, shown.size()), shown);
    // Searches the whole text, including what follows the compared lines; on failure the text is
    // printed.
    QVERIFY2(!text.contains(QString::number(lessonId)) && !text.contains(QString::number(kCourseId)), qPrintable(text));
    if (known)
        NuvTest::saveScreenshot(window, QStringLiteral("kejianbanshu-page-names"));
}

void TestKeJianBanShuPage::laterOpeningUsesTheCache()
{
    NuvModalTestResponder responder;
    const quint64 lessonId = freshLessonId();
    openPage(lessonId, &m_mainWindow);
    QTRY_COMPARE_WITH_TIMEOUT(webWindows(responder).size(), 1, NuvTest::kPageWaitMs);
    // Kept to compare with the window that is opened from the cache.
    const QJsonObject first = webWindows(responder).first()->floatWindowConfig();

    openPage(lessonId, &m_mainWindow);
    // From the cache the window opens inside the call.
    QCOMPARE(webWindows(responder).size(), 2);
    // The cached text is a relative path without fromLms, so equal addresses show that the base
    // and the extra parameter are applied again when the cache is used.
    QCOMPARE(webWindows(responder).last()->floatWindowConfig().value("url"), first.value("url"));
    // Still one request: the second opening did not ask the service.
    QCOMPARE(m_service.requestsFor(ClassDetailUtils::shareUrlPath()).size(), 1);

    // A cached empty address counts as none: the service is asked again.
    HandyDataBaseServiceUtil::setKeJianBanShuUrl(kSchoolId, kCourseId, lessonId, QString());
    openPage(lessonId, &m_mainWindow);
    // This opening goes through the service, so unlike the one before it has to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(webWindows(responder).size(), 3, NuvTest::kPageWaitMs);
    QCOMPARE(m_service.requestsFor(ClassDetailUtils::shareUrlPath()).size(), 2);
}

void TestKeJianBanShuPage::failedRequestsShowNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("errno 7") << 200 << WebReply::error(7, "busy").body;
    // The body holds a usable address, which must be ignored because the status is a failure.
    QTest::newRow("http 500") << 500 << WebReply::ok(QJsonObject{{"url", "/x.html"}}).body;
    // A reply that reports success but has an empty address is treated as a failure and not
    // stored.
    QTest::newRow("no address") << 200 << WebReply::ok(QJsonObject{{"url", ""}}).body;
    QTest::newRow("not json") << 200 << QByteArray("<html>busy</html>");
}

// No window, no message, no cache entry: only the log line with the three ids.
void TestKeJianBanShuPage::failedRequestsShowNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // Takes the place of the good answer registered in init().
    m_service.setRoute(ClassDetailUtils::shareUrlPath(), QString(), WebReply::raw(body, status));
    NuvModalTestResponder responder;
    const quint64 lessonId = freshLessonId();
    openPage(lessonId, &m_mainWindow);

    const QString line = QStringLiteral("oops failed get kejian banshu url %1 %2 %3").arg(kSchoolId).arg(kCourseId).arg(lessonId);
    // The log line is the one sign that the request has ended. Without waiting for it the checks
    // below would pass merely because nothing had happened yet.
    QTRY_VERIFY_WITH_TIMEOUT(m_log->lines().contains(line), NuvTest::kPageWaitMs);
    QCOMPARE(responder.shownWindows().size(), 0);
    QCOMPARE(responder.count(), 0);
    QCOMPARE(responder.externalUrls().size(), 0);
    // Not even an empty entry may be left behind.
    QVERIFY(!cachedOnDisk(lessonId).isValid());
}

void TestKeJianBanShuPage::foreignAddressGoesToTheBrowser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");

    // The port is known by now, because QtTest runs initTestCase() before it asks for the data.
    const QString foreign = m_foreign.baseUrl() + QStringLiteral("/page.html");
    QTest::newRow("other port of our host") << foreign << foreign + QStringLiteral("?fromLms=1");
    // The address already has a query, so fromLms is joined with "&"; the rows without a query get
    // "?".
    QTest::newRow("other host") << "https://courseware.example.net/k?id=1"
                                << "https://courseware.example.net/k?id=1&fromLms=1";
    // Without a scheme of its own the address takes http from our base, but the host is still
    // another one and decides.
    QTest::newRow("scheme-relative") << "//courseware.example.net/k" << "http://courseware.example.net/k?fromLms=1";
}

// An address the service gives on another host gets no window and no bridge, opens in the system
// browser, and is never cached: the next opening asks again.
void TestKeJianBanShuPage::foreignAddressGoesToTheBrowser()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);

    m_service.setRoute(ClassDetailUtils::shareUrlPath(), QString(), WebReply::ok(QJsonObject{{"url", address}}));
    NuvModalTestResponder responder;
    const quint64 lessonId = freshLessonId();
    openPage(lessonId, &m_mainWindow);
    // The responder records the address meant for the system browser, which is how the test can
    // read it.
    QTRY_COMPARE_WITH_TIMEOUT(responder.externalUrls().size(), 1, NuvTest::kPageWaitMs);
    QCOMPARE(responder.externalUrls().first(), QUrl(opened));
    QCOMPARE(responder.shownWindows().size(), 0);
    QVERIFY(!cachedOnDisk(lessonId).isValid());
    // Shows for the first row that the foreign page was not loaded behind the scenes either.
    QCOMPARE(m_foreign.requests().size(), 0);
    // The log names ids, never the address.
    for (const QString &line : m_log->lines())
        QVERIFY2(!line.contains(QStringLiteral("example.net")) && !line.contains(m_foreign.baseUrl()), qPrintable(line));

    openPage(lessonId, &m_mainWindow);
    QTRY_COMPARE_WITH_TIMEOUT(responder.externalUrls().size(), 2, NuvTest::kPageWaitMs);
    QCOMPARE(m_service.requestsFor(ClassDetailUtils::shareUrlPath()).size(), 2);
}

// The guard dies while the request is under way: nothing opens and nothing is kept, though the
// reply comes (a later opening with a live guard, answered after it, shows that it came).
void TestKeJianBanShuPage::guardDeletedBeforeReply()
{
    const quint64 lostLesson = freshLessonId();
    const quint64 sentinelLesson = freshLessonId();
    // Both lessons get a good address, so a missing window can be put down to the dead guard
    // alone. The lost lesson is answered after 150 ms, the other one after 600 ms.
    m_service.setRouteHandler(ClassDetailUtils::shareUrlPath(), QString(), [lostLesson](const WebRequestRecord &request) {
        const QString classId = request.json.object().value("classId").toString();
        const WebReply reply = WebReply::ok(QJsonObject{{"url", "/client/kejianbanshu/index.html?classId=" + classId}});
        return reply.delayed(classId == QString::number(lostLesson) ? 150 : 600);
    });
    NuvModalTestResponder responder;
    auto *guard = new QObject;
    openPage(lostLesson, guard);
    // The guard may be deleted once the request has arrived; earlier, the request might not have
    // left at all.
    QTRY_COMPARE(m_service.requests().size(), 1);
    delete guard;
    openPage(sentinelLesson, &m_mainWindow);

    QTRY_COMPARE_WITH_TIMEOUT(webWindows(responder).size(), 1, NuvTest::kPageWaitMs);
    // The single window could also belong to the lost lesson, so its address is checked for the
    // sentinel's id.
    QCOMPARE(webWindows(responder).first()->floatWindowConfig().value("url").toString().contains(
                 QStringLiteral("classId=%1").arg(sentinelLesson)),
             true);
    QVERIFY(!cachedOnDisk(lostLesson).isValid());
    // The counterpart to the line above: the same kind of reply is cached when the guard lives.
    QVERIFY(cachedOnDisk(sentinelLesson).isValid());
}

void TestKeJianBanShuPage::bridgeOnlyForOurPages_data()
{
    QTest::addColumn<QString>("ourPage");      // served on our host; empty: the view loads the foreign page
    QTest::addColumn<bool>("ourPageGreets");   // our own page reaches the bridge
    QTest::addColumn<bool>("toBrowser");       // the foreign page went to the system browser

    QTest::newRow("foreign page loaded directly") << QString() << false << true;
    // A foreign frame is blocked without being sent to the browser, and our own page around it
    // keeps its bridge.
    QTest::newRow("foreign frame in our page")
        << QStringLiteral("<iframe src=\"FOREIGN\"></iframe>") + greeting("ours") << true << false;
    // The 50 ms give the greeting time to start before the page tries to leave. FOREIGN is a
    // placeholder that the test replaces with the real address.
    QTest::newRow("our page navigates away")
        << greeting("ours") + QStringLiteral("<script>setTimeout(function () { location.href = 'FOREIGN'; }, 50);</script>")
        << true << true;
    QTest::newRow("our page opens a window")
        << greeting("ours") + QStringLiteral("<script>setTimeout(function () { window.open('FOREIGN'); }, 50);</script>")
        << true << true;
}

// The foreign page would greet the bridge if it could; it is never even fetched into the view.
void TestKeJianBanShuPage::bridgeOnlyForOurPages()
{
    QFETCH(QString, ourPage);
    QFETCH(bool, ourPageGreets);
    QFETCH(bool, toBrowser);

    const QString foreignUrl = m_foreign.baseUrl() + QStringLiteral("/foreign.html");
    // This page is served properly and does greet, so silence from it means that the view kept it
    // out.
    m_foreign.setRoute("/foreign.html", QString(), WebReply::raw(page(greeting("foreign")), 200, "text/html"));
    m_service.setRoute("/ours.html", QString(),
                       WebReply::raw(page(QString(ourPage).replace("FOREIGN", foreignUrl)), 200, "text/html"));

    NuvModalTestResponder responder;
    NuvWebView view;
    view.resize(400, 300);
    view.show();
    ProbeBridge probe;
    // Added before anything is loaded, so that a page finds the bridge when it connects.
    QVERIFY(view.addBridge(&probe, QStringLiteral("probe")));
    QSignalSpy greetings(&probe, &ProbeBridge::greeted);
    QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);

    if (ourPage.isEmpty()) {
        // No wait for loadFinished here; this load is meant to be stopped, and the browser call
        // below is the sign to wait for.
        view.load(QUrl(foreignUrl));
    } else {
        view.load(QUrl(m_service.baseUrl() + QStringLiteral("/ours.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), NuvTest::kPageWaitMs);
    }
    if (ourPageGreets) {
        // Our own page greets once. This also shows that the bridge works, without which the
        // absence of a foreign greeting would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(greetings.size(), 1, NuvTest::kPageWaitMs);
        QCOMPARE(greetings.first().first().toString(), QStringLiteral("ours"));
    }
    if (toBrowser) {
        QTRY_COMPARE_WITH_TIMEOUT(responder.externalUrls().size(), 1, NuvTest::kPageWaitMs);
        QCOMPARE(responder.externalUrls().first(), QUrl(foreignUrl));
    }
    // Time for a foreign page to greet, had it been let in.
    QTest::qWait(300);
    QCOMPARE(m_foreign.requests().size(), 0);
    for (const QList<QVariant> &greeting : qAsConst(greetings))
        QVERIFY(greeting.first().toString() != QLatin1String("foreign"));
    // The view must still be on our page, even after the page tried to navigate away.
    if (!ourPage.isEmpty())
        QCOMPARE(view.url(), QUrl(m_service.baseUrl() + QStringLiteral("/ours.html")));
    // Checked after the wait above, so a late browser call would have been seen.
    if (!toBrowser)
        QCOMPARE(responder.externalUrls().size(), 0);
}

// ProbeBridge and the test class both have Q_OBJECT and are defined in a .cpp, so the moc include
// below is needed; the page reaches the probe's slot through that meta-object.
NUV_WEBENGINE_TEST_MAIN(TestKeJianBanShuPage)

#include "tst_kejianbanshupage.moc"
