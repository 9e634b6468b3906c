/*
 * Tests the window in which a course page edits a class. A case sends a JSON request to
 * LMSWebWidget, finds the resulting dialog among the application's top-level widgets, and checks
 * its title, its model's values and when it is shown. Results travel the other way: the tests emit
 * the model's signals in place of the form and look for the data in the page window and its
 * bridge. Windows are found by object name across the whole application, so a row depends on
 * cleanup having deleted the windows of the row before it. The web fixture is started once, while
 * its routes, the modal responder and the log capture are set up anew for each row.
 */
#include "LMSWebWidget/lmswebwidget.h"
#include "Model/LMSCreateClassModel/lmscreateclassservicemodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"
#include "createclass/createclassfixture.h"

#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvwebview.h"
#include "support/logcapture.h"
#include "support/nuvwebenginetest.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace CreateClassTest;

namespace {

// Object name by which classWindows picks out the windows under test. A window built under another
// name would be missed by the checks and left behind by cleanup.
const char kWindowName[] = "LMSCourseClassWindow";
// The page's course, other than the fixture's course that the form address names.
constexpr quint64 kPageCourse = 9007199254740995ULL;

// An empty query drops the question mark too, which gives a bare path. The query is added as it
// stands, so a caller has to encode it first, as in unitName=Secret%20unit.
QString formUrl(const QString &query)
{
    const QString base = QStringLiteral("https://web.example/client/lms/class/edit");
    return query.isEmpty() ? base : base + QLatin1Char('?') + query;
}

// QJsonDocument writes the text, so a quote or backslash in a query is escaped and cannot break
// the request.
QString requestText(const QString &query)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"url", formUrl(query)}}).toJson(QJsonDocument::Compact));
}

// The extra part must bring its own leading ampersand: "&activityId=7" gives
// courseId=<kCourse>&activityId=7.
QString courseQuery(const QString &extra = QString())
{
    return QStringLiteral("courseId=%1").arg(kCourse) + extra;
}

// Every class window that exists, shown or not.
QList<NuvCustomNormalDialog *> classWindows()
{
    // A window that waits for its deferred deletion is still in this list. A test that expects one
    // to go therefore waits with goes before it counts again.
    QList<NuvCustomNormalDialog *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(kWindowName))
            windows.append(qobject_cast<NuvCustomNormalDialog *>(widget));
    }
    return windows;
}

// The search covers the whole tree below the dialog. It gives null for a null dialog and also once
// the model has been deleted.
LMSCreateClassServiceModel *modelOf(QWidget *dialog)
{
    return dialog ? dialog->findChild<LMSCreateClassServiceModel *>() : nullptr;
}

// Reads the dialog's center widget instead of searching its children, and gives null when that
// widget is missing or of another class.
LMSCreateClassViewNew *formOf(NuvCustomNormalDialog *dialog)
{
    return dialog ? qobject_cast<LMSCreateClassViewNew *>(dialog->centerWidget()) : nullptr;
}

// The variant holds a bare QObject pointer, so it does not keep the bridge alive; the bridge has
// to outlive its use by the window.
QSharedPointer<OpaqueCommonPod> contextOf(QObject *bridge)
{
    return QSharedPointer<OpaqueCommonPod>::create(QVariant::fromValue(bridge));
}

// Calls the same function that pageAsksThroughItsBridge installs as the bridge's handler. The
// courseId argument is the course of the calling page, which may differ from the one in the query.
// Without a bridge the context is an empty pointer, not a pod around a null.
void open(const QString &query, const QString &courseOpData, QWidget *pageWindow = nullptr,
          quint64 courseId = kCourse, QObject *bridge = nullptr)
{
    LMSWebWidget::openCourseClassWindowImpl(requestText(query), courseOpData, kSchool, courseId, pageWindow,
                                           bridge ? contextOf(bridge) : QSharedPointer<OpaqueCommonPod>());
}

// Waits until the window is shown, or gone.
bool shows(NuvCustomNormalDialog *dialog)
{
    // The guard ends the wait early when the window is destroyed, and the final test of it turns
    // that into false. A null dialog gives false at once.
    QPointer<NuvCustomNormalDialog> guard(dialog);
    return QTest::qWaitFor([&] { return !guard || guard->isVisible(); }, 10000) && guard;
}

// The boxes the responder answered (it also records the windows only shown).
QList<NuvModalRecordPod> answeredBoxes(const NuvModalTestResponder &responder)
{
    QList<NuvModalRecordPod> boxes;
    for (const NuvModalRecordPod &record : responder.records()) {
        if (record.m_answered)
            boxes.append(record);
    }
    return boxes;
}

// The QPointer clears itself when the widget is destroyed, and qWaitFor handles deferred deletes
// while it waits. A widget that is gone already passes at once.
bool goes(QPointer<QWidget> widget)
{
    return QTest::qWaitFor([&] { return widget.isNull(); }, 10000);
}

// A page window of our own kind, with a bridge of its page.
struct PageWindow
{
    PageWindow()
        : window(0, nullptr, false, false)
        , bridge(QString::number(kSchool), QString::number(kCourse), window.webView(), &window, false, nullptr)
    {
    }
    // The window has to stay declared before the bridge: members are built in this order, and the
    // bridge is given the window's web view and address. They are destroyed in reverse, so the
    // bridge goes first.
    LMSWebWindow window;
    LMSBridge bridge;
};

} // namespace

// Qt Test runs init and cleanup around every data row, not just around each function, so rows of
// one table do not see one another's windows, queued answers or log lines.
class TestLMSClassWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formOfTheRequest_data();
    void formOfTheRequest();
    void requestsShareAWindow_data();
    void requestsShareAWindow();
    void notARequest_data();
    void notARequest();
    void eachPageWindowWiredOnce();
    void newPageWindowWhereAGoneOneWas();
    void closedWindowIsBuiltAnew();
    void shownOnceTheFormIsReady();
    void formThatCannotBeReadyTakesItsWindow();
    void resultsFlowBack();
    void pageWindowOfAnotherKind();
    void closeButtonAsksTheModel();
    void closeClickAfterTheModelIsGone();
    void mainWindowTakesTheWindow_data();
    void mainWindowTakesTheWindow();
    void logsCarryNoPageData();
    void pageAsksThroughItsBridge();

private:
    // Lives as long as the test object and is reset between rows, unlike the two pointers below,
    // which are made anew for each row.
    Fixture m_fixture;
    std::unique_ptr<NuvModalTestResponder> m_responder;
    std::unique_ptr<NuvTest::LogCapture> m_log;
};

void TestLMSClassWindow::initTestCase()
{
    // Qt needs the type registered before it can copy an argument of it into a queued call.
    qRegisterMetaType<EnFromControl>();
    QVERIFY(m_fixture.start());
}

// The reset comes before the routes so that it cannot undo them. A row then starts with one class
// record and a list of one student, which is what the form loads.
void TestLMSClassWindow::init()
{
    m_fixture.reset();
    m_fixture.routeClass(WebReply::ok(classRecord()));
    m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA})));
    m_responder = std::make_unique<NuvModalTestResponder>();
    m_log = std::make_unique<NuvTest::LogCapture>();
}

void TestLMSClassWindow::cleanup()
{
    // Capture and responder go before the windows, so nothing that happens while the windows are
    // torn down is recorded for this row.
    m_log.reset();
    m_responder.reset();
    // classWindows returns a list of its own, so deleting the windows inside the loop does not
    // disturb it.
    for (NuvCustomNormalDialog *dialog : classWindows())
        delete dialog;
    // The setting is shared by the whole program; clearing it keeps the next row from meeting this
    // row's main window.
    NuvUtils::setSettledMainWindow(nullptr);
}

void TestLMSClassWindow::formOfTheRequest_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<quint64>("callerCourse");
    QTest::addColumn<QString>("title");
    // The model reads the course of the address itself once it loads: none there, none in the form.
    QTest::addColumn<quint64>("formCourse");
    QTest::addColumn<quint64>("activity");

    // The calling page has a course, yet the form's course stays 0: it is not filled in from the
    // caller.
    QTest::newRow("no query") << QString() << kCourse << "ID_lmsCreateCourse_CreateCourse" << quint64(0)
                              << quint64(0);
    QTest::newRow("new class") << courseQuery() << kCourse << "ID_lmsCreateCourse_CreateCourse" << kCourse
                               << quint64(0);
    // The activity alone makes this an edit; no processFlag is needed for the edit title.
    QTest::newRow("activity without process flag") << courseQuery("&activityId=7") << kCourse
                                                   << "ID_lmsCreateCourse_EditCourse" << kCourse << quint64(7);
    QTest::newRow("activity of an edit") << courseQuery("&activityId=7&processFlag=1") << kCourse
                                         << "ID_lmsCreateCourse_EditCourse" << kCourse << quint64(7);
    // The text abc reads as activity 0, the same number a new class has, but the title is still
    // that of an edit. The presence of the item decides, not its value.
    QTest::newRow("activity not a number") << courseQuery("&activityId=abc") << kCourse
                                           << "ID_lmsCreateCourse_EditCourse" << kCourse << quint64(0);
    // Two different courses meet here, and the form takes kCourse from the address rather than
    // kPageCourse from the caller.
    QTest::newRow("course of the address") << courseQuery() << kPageCourse << "ID_lmsCreateCourse_CreateCourse"
                                           << kCourse << quint64(0);
    // The query is not empty but names no course, and again the result is 0, not the caller's
    // kPageCourse.
    QTest::newRow("no course in the address") << QStringLiteral("unitName=U") << kPageCourse
                                              << "ID_lmsCreateCourse_CreateCourse" << quint64(0) << quint64(0);
}

void TestLMSClassWindow::formOfTheRequest()
{
    QFETCH(QString, query);
    QFETCH(quint64, callerCourse);
    QFETCH(QString, title);
    QFETCH(quint64, formCourse);
    QFETCH(quint64, activity);

    // The window and its model exist as soon as this call returns, so their values are checked
    // without waiting. Showing comes later, which is why shows stands at the end.
    open(query, QStringLiteral("{\"op\":1}"), nullptr, callerCourse);
    QCOMPARE(classWindows().size(), 1);
    NuvCustomNormalDialog *dialog = classWindows().first();
    // The column holds a translation id. Both sides are compared after translation, so the check
    // does not depend on the language loaded; without a translation qtTrId gives back the id.
    QCOMPARE(dialog->titleText(), qtTrId(qPrintable(title)));
    LMSCreateClassServiceModel *model = modelOf(dialog);
    QVERIFY(model);
    QCOMPARE(model->getSchoolId(), kSchool);
    QCOMPARE(model->getCourseId(), formCourse);
    QCOMPARE(model->getActivityId(), activity);
    QCOMPARE(model->pageUrl(), formUrl(query));
    QCOMPARE(model->courseOpData(), QStringLiteral("{\"op\":1}"));
    QCOMPARE(model->getOnlyUseAsParentView(), dialog);
    QVERIFY(shows(dialog));
}

void TestLMSClassWindow::requestsShareAWindow_data()
{
    QTest::addColumn<QString>("firstQuery");
    QTest::addColumn<quint64>("firstCourse");
    QTest::addColumn<QString>("secondQuery");
    QTest::addColumn<quint64>("secondCourse");
    QTest::addColumn<bool>("shared");

    QTest::newRow("new class twice") << courseQuery() << kCourse << courseQuery() << kCourse << true;
    // The second request adds processFlag=2 and still gets the same window, because activity 7
    // identifies it and the flag plays no part.
    QTest::newRow("an activity twice") << courseQuery("&activityId=7") << kCourse << courseQuery("&activityId=7&processFlag=2")
                                       << kCourse << true;
    QTest::newRow("two activities") << courseQuery("&activityId=7") << kCourse << courseQuery("&activityId=8")
                                    << kCourse << false;
    // Both requests end up with activity 0, but one is a new class and the other an edit, so they
    // must not share a window.
    QTest::newRow("new class and an activity") << courseQuery() << kCourse << courseQuery("&activityId=abc")
                                               << kCourse << false;
    // The callers differ while both addresses name kCourse. The course of the address identifies
    // the window.
    QTest::newRow("one form course from two pages") << courseQuery() << kCourse << courseQuery() << kPageCourse
                                                    << true;
    // The reverse case: one caller, kPageCourse, with two courses in the addresses, gives two
    // windows.
    QTest::newRow("two form courses from one page") << courseQuery() << kPageCourse
                                                    << QStringLiteral("courseId=%1").arg(kPageCourse)
                                                    << kPageCourse << false;
}

void TestLMSClassWindow::requestsShareAWindow()
{
    QFETCH(QString, firstQuery);
    QFETCH(quint64, firstCourse);
    QFETCH(QString, secondQuery);
    QFETCH(quint64, secondCourse);
    QFETCH(bool, shared);

    open(firstQuery, QStringLiteral("first"), nullptr, firstCourse);
    QCOMPARE(classWindows().size(), 1);
    NuvCustomNormalDialog *first = classWindows().first();
    QVERIFY(shows(first));
    // Counted after the first window is visible, so that its own first showing is not mistaken for
    // the effect of the second request.
    const int shownBefore = m_responder->shownWindows().size();

    open(secondQuery, QStringLiteral("second"), nullptr, secondCourse);
    QCOMPARE(classWindows().size(), shared ? 1 : 2);
    if (shared) {
        // Raised and shown again, with the page's new data.
        QCOMPARE(m_responder->shownWindows().size(), shownBefore + 1);
        QCOMPARE(m_responder->shownWindows().last().data(), first);
        QCOMPARE(modelOf(first)->courseOpData(), QStringLiteral("second"));
    } else {
        // A request that got its own window must leave the data of the first one alone.
        QCOMPARE(modelOf(first)->courseOpData(), QStringLiteral("first"));
    }
}

void TestLMSClassWindow::notARequest_data()
{
    QTest::addColumn<QString>("params");
    QTest::newRow("not JSON") << QStringLiteral("url=x");
    // The address is there, but inside an array. The outermost value has to be an object.
    QTest::newRow("an array") << QStringLiteral("[{\"url\":\"x\"}]");
    QTest::newRow("an empty object") << QStringLiteral("{}");
    QTest::newRow("empty") << QString();
}

void TestLMSClassWindow::notARequest()
{
    QFETCH(QString, params);
    // Called directly, because the open helper wraps its query in well-formed JSON and could not
    // send these texts.
    LMSWebWidget::openCourseClassWindowImplMVP(params, QString(), kSchool, kCourse, nullptr, {});
    // Gives queued calls a chance to run, so a window or box that comes late is still caught by
    // the checks below.
    QTest::qWait(50);
    QVERIFY(classWindows().isEmpty());
    QVERIFY(answeredBoxes(*m_responder).isEmpty());
    QVERIFY(m_responder->shownWindows().isEmpty());
}

void TestLMSClassWindow::eachPageWindowWiredOnce()
{
    PageWindow a;
    PageWindow b;
    QSignalSpy keptA(&a.window, &LMSWebWindow::signalCbKeyData);
    QSignalSpy keptB(&b.window, &LMSWebWindow::signalCbKeyData);
    const QString activity = courseQuery("&activityId=7");
    // Three requests for activity 7, from a, b and a again, meet in one window with two page
    // windows attached. The third brings new data but must not connect a for a second time.
    open(activity, QStringLiteral("a"), &a.window, kCourse, &a.bridge);
    open(activity, QStringLiteral("b"), &b.window, kCourse, &b.bridge);
    open(activity, QStringLiteral("a again"), &a.window, kCourse, &a.bridge);
    QCOMPARE(classWindows().size(), 1);
    LMSCreateClassServiceModel *model = modelOf(classWindows().first());
    QCOMPARE(model->courseOpData(), QStringLiteral("a again"));

    // One emission has to reach each page window once. A count of 2 for a would mean it was wired
    // twice, and 0 for b would mean that joining an existing window wired nothing.
    emit model->sigSetCourseOpData(QStringLiteral("{\"saved\":1}"), QStringLiteral("{\"errno\":1}"));
    QCOMPARE(keptA.count(), 1);
    QCOMPARE(keptB.count(), 1);
    QCOMPARE(a.window.courseOpData(), QStringLiteral("{\"saved\":1}"));
    QCOMPARE(b.window.courseOpResponse(), QStringLiteral("{\"errno\":1}"));
}

// A page window that went, and a new one made in its place (the same address): the new one is
// not taken for the wired one, and the form's results reach it.
void TestLMSClassWindow::newPageWindowWhereAGoneOneWas()
{
    // Building both windows in one aligned buffer makes their addresses equal for certain, where
    // the heap would leave that to chance. Objects placed this way are ended by calling the
    // destructor, since delete would try to free memory of the stack.
    alignas(LMSWebWindow) unsigned char place[sizeof(LMSWebWindow)];
    const QString activity = courseQuery("&activityId=7");
    auto *gone = new (place) LMSWebWindow(0, nullptr, false, false);
    open(activity, QStringLiteral("{}"), gone);
    gone->~LMSWebWindow();

    auto *next = new (place) LMSWebWindow(0, nullptr, false, false);
    QCOMPARE(static_cast<void *>(next), static_cast<void *>(gone));
    open(activity, QStringLiteral("{}"), next);
    QCOMPARE(classWindows().size(), 1);
    emit modelOf(classWindows().first())->sigSetCourseOpData(QStringLiteral("{\"saved\":1}"), QString());
    QCOMPARE(next->courseOpData(), QStringLiteral("{\"saved\":1}"));
    next->~LMSWebWindow();
}

void TestLMSClassWindow::closedWindowIsBuiltAnew()
{
    const QString activity = courseQuery("&activityId=7");
    open(activity, QStringLiteral("first"));
    QPointer<NuvCustomNormalDialog> first = classWindows().first();
    QVERIFY(shows(first));
    // The dialog has WA_DeleteOnClose, so closing leads to a deferred deletion. The test waits for
    // it before asking again; otherwise the old window could still be counted.
    first->close();
    QVERIFY(goes(first.data()));

    open(activity, QStringLiteral("second"));
    QCOMPARE(classWindows().size(), 1);
    NuvCustomNormalDialog *second = classWindows().first();
    QCOMPARE(modelOf(second)->courseOpData(), QStringLiteral("second"));
    QVERIFY(shows(second));
}

void TestLMSClassWindow::shownOnceTheFormIsReady()
{
    // What the form's readiness was at each showing of a class window.
    QList<bool> readyWhenShown;
    // Readiness is read at the moment of showing, because a check after the wait would find the
    // form ready even if the window had come too early. Calling the previous observer keeps its
    // own record of showings complete.
    const NuvModal::ShowObserver previous = NuvModal::setShowObserver([&](QWidget *window) {
        if (auto *dialog = qobject_cast<NuvCustomNormalDialog *>(window))
            readyWhenShown << (formOf(dialog) && formOf(dialog)->getUIInitializedFuture().isFinished());
        if (previous)
            previous(window);
    });
    open(courseQuery(), QStringLiteral("{}"));
    NuvCustomNormalDialog *dialog = classWindows().first();
    LMSCreateClassViewNew *form = formOf(dialog);
    QVERIFY(form);
    // No events have run since the request, so the form cannot have finished yet and the window
    // has to be hidden.
    QVERIFY(!form->getUIInitializedFuture().isFinished());
    QVERIFY(!dialog->isVisible());
    // A second request before the form is ready leaves it hidden too.
    open(courseQuery(), QStringLiteral("{}"));
    // A repeated request normally shows the shared window at once, as requestsShareAWindow checks.
    // Here that has to wait for the form.
    QVERIFY(!dialog->isVisible());

    QVERIFY(shows(dialog));
    // The lambda refers to locals of this function, so the earlier observer has to be back in
    // place before they go.
    NuvModal::setShowObserver(previous);
    // A single true entry says two things: the two early requests led to one showing, and the form
    // was ready by then.
    QCOMPARE(readyWhenShown, QList<bool>{true});
    QCOMPARE(dialog->size(), QSize(578, 720));
    QVERIFY(dialog->getTitle5()->font().bold());
    QCOMPARE(dialog->titleBarLayout5()->contentsMargins(), QMargins(24, 16, 16, 16));
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog->sendCloseStatus());
    // With no parent, the window is not deleted along with a page window. mainWindowTakesTheWindow
    // covers how it ends with the main window.
    QVERIFY(!dialog->parentWidget());
    NuvTest::saveScreenshot(dialog, QStringLiteral("lms-course-class-window"));
}

// A form gone before it was ready never will be: its window goes too, and the next request
// builds a new one that shows.
void TestLMSClassWindow::formThatCannotBeReadyTakesItsWindow()
{
    open(courseQuery(), QStringLiteral("{}"));
    QPointer<NuvCustomNormalDialog> dialog = classWindows().first();
    // Deleted before any events run, so the form is certain not to have become ready first.
    delete formOf(dialog);
    QVERIFY(goes(dialog.data()));

    open(courseQuery(), QStringLiteral("{}"));
    QCOMPARE(classWindows().size(), 1);
    QVERIFY(shows(classWindows().first()));
}

void TestLMSClassWindow::resultsFlowBack()
{
    PageWindow page;
    QSignalSpy bridgeKept(&page.bridge, &LMSBridge::signalCbKeyData);
    open(courseQuery(), QStringLiteral("{}"), &page.window, kCourse, &page.bridge);
    LMSCreateClassServiceModel *model = modelOf(classWindows().first());

    // The signal goes from the model to the page window, which stores both texts, and on to the
    // bridge. No page is loaded, so the bridge's signal is the end of the path here.
    emit model->sigSetCourseOpData(QStringLiteral("{\"classId\":\"5\"}"), QStringLiteral("{\"errno\":1}"));
    QCOMPARE(page.window.courseOpData(), QStringLiteral("{\"classId\":\"5\"}"));
    QCOMPARE(page.window.courseOpResponse(), QStringLiteral("{\"errno\":1}"));
    emit model->sigSetCbKeyData(QStringLiteral("{\"k\":1}"), QStringLiteral("key"));
    QCOMPARE(page.window.cbKeyData(), QStringLiteral("{\"k\":1}"));
    QCOMPARE(bridgeKept.count(), 2);
    // The second signal carries the new key data together with the course data and response of the
    // first one, because the page window keeps what it was given earlier.
    QCOMPARE(bridgeKept.last(), (QVariantList{QString(), QStringLiteral("{\"k\":1}"), QStringLiteral("key"),
                                              QStringLiteral("{\"classId\":\"5\"}"), QStringLiteral("{\"errno\":1}")}));
}

void TestLMSClassWindow::pageWindowOfAnotherKind()
{
    // A plain QWidget cannot store the results. Nothing reaches the bridge then, although the
    // request named one, and the class window still opens and shows.
    QWidget page;
    LMSBridge bridge(QString::number(kSchool), QString::number(kCourse), nullptr, &page, false, nullptr);
    QSignalSpy bridgeKept(&bridge, &LMSBridge::signalCbKeyData);
    open(courseQuery(), QStringLiteral("{}"), &page, kCourse, &bridge);
    NuvCustomNormalDialog *dialog = classWindows().first();
    LMSCreateClassServiceModel *model = modelOf(dialog);
    emit model->sigSetCourseOpData(QStringLiteral("{}"), QStringLiteral("{}"));
    emit model->sigSetCbKeyData(QStringLiteral("{}"), QString());
    QCOMPARE(bridgeKept.count(), 0);
    QVERIFY(shows(dialog));
}

void TestLMSClassWindow::closeButtonAsksTheModel()
{
    open(courseQuery("&activityId=7&processFlag=0&publishFlag=1"), QStringLiteral("{}"));
    QPointer<NuvCustomNormalDialog> dialog = classWindows().first();
    QVERIFY(shows(dialog));
    LMSCreateClassServiceModel *model = modelOf(dialog);
    // Typing waits until the loaded record is in the form, so that the added " 2" is a change to
    // that record and gives the model something to ask about.
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), 10000);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    QTest::keyClicks(name, QStringLiteral(" 2"));

    // The answer is queued before the click, since the responder needs it when the box opens.
    // Cancel must keep the window, and Ok below must let it go.
    m_responder->queueAnswer(NuvMessageBox::Cancel);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(answeredBoxes(*m_responder).size(), 1);
    QCOMPARE(answeredBoxes(*m_responder).first().m_text, qtTrId("ID_LMS_QUIT_WILL_DROP_MODIFIED"));
    // Leaves time for a wrongly queued close to take effect before the window is checked.
    QTest::qWait(50);
    QVERIFY(dialog && dialog->isVisible());

    m_responder->queueAnswer(NuvMessageBox::Ok);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    // The list still holds the cancelled box, so the second question makes it 2.
    QTRY_COMPARE(answeredBoxes(*m_responder).size(), 2);
    QVERIFY(goes(dialog.data()));
}

void TestLMSClassWindow::closeClickAfterTheModelIsGone()
{
    open(courseQuery(), QStringLiteral("{}"));
    QPointer<NuvCustomNormalDialog> dialog = classWindows().first();
    QVERIFY(shows(dialog));
    // The close button leaves the decision to the model. With the model deleted there is nobody to
    // ask, so the click must do nothing: no box, no close and no use of the dead pointer.
    delete modelOf(dialog);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(answeredBoxes(*m_responder).isEmpty());
}

void TestLMSClassWindow::mainWindowTakesTheWindow_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
}

void TestLMSClassWindow::mainWindowTakesTheWindow()
{
    QFETCH(bool, destroyed);
    auto *mainWindow = new QWidget;
    // Set before show, so the window counts as shown to Qt without appearing on the screen.
    mainWindow->setAttribute(Qt::WA_DontShowOnScreen);
    mainWindow->show();
    // Registered ahead of the request, so that the main window is known by the time the class
    // window is built.
    NuvUtils::setSettledMainWindow(mainWindow);
    open(courseQuery(), QStringLiteral("{}"));
    QPointer<NuvCustomNormalDialog> dialog = classWindows().first();
    QPointer<QWidget> form = formOf(dialog);
    QVERIFY(shows(dialog));

    if (destroyed) {
        delete mainWindow;
    } else {
        mainWindow->close();
        // Queued: the window is still there when the main window's close returns.
        QVERIFY(dialog);
    }
    QVERIFY(goes(dialog.data()));
    // The form is followed by a pointer of its own, to show that it goes along with the dialog and
    // is not left behind without a parent.
    QVERIFY(goes(form));
    // A plain widget survives its own close, so the closed row still has to free it. In the other
    // row it is gone already.
    if (!destroyed)
        delete mainWindow;
}

void TestLMSClassWindow::logsCarryNoPageData()
{
    // Puts a recognizable value in each place that page data travels: the activity id, unit name
    // and token in the query, and the remark in the operation data.
    const QString query = courseQuery("&activityId=8642097531&processFlag=1&unitName=Secret%20unit&token=t0k3n");
    const QString opData = QStringLiteral("{\"note\":\"private remark\"}");
    PageWindow page;
    open(query, opData, &page.window, kPageCourse, &page.bridge);
    open(query, opData, &page.window, kPageCourse, &page.bridge);
    QVERIFY(shows(classWindows().first()));
    // The class window's lines (the form's own lines name its course and activity).
    const QStringList lines = m_log->lines().filter(QStringLiteral("class window "));
    // Six lines come from the two identical requests. The exact count also shows that the filter
    // matched something, without which the loop below would pass on an empty list.
    QCOMPARE(lines.size(), 6);
    for (const QString &line : lines) {
        // The question mark stands for the query as a whole: a line that contained one would have
        // logged more of the address than its path.
        for (const QString &secret : {QStringLiteral("8642097531"), QStringLiteral("Secret"), QString::number(kCourse),
                                      QStringLiteral("?")})
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
    for (const QString &line : m_log->lines()) {
        QVERIFY2(!line.contains(QStringLiteral("t0k3n")) && !line.contains(QStringLiteral("private remark")),
                 qPrintable(line));
    }
    // What the log does say: the address's path and its item names, and the two flags.
    QVERIFY(m_log->text().contains(QStringLiteral("class window page /client/lms/class/edit")));
    // The item names follow the order of the query and come without their values. For
    // processFlag=1 the line is expected to say isIng true and isReplay false.
    QVERIFY(m_log->text().contains(
        QStringLiteral("class window items courseId,activityId,processFlag,unitName,token activity true  isIng true  isReplay false")));
}

void TestLMSClassWindow::pageAsksThroughItsBridge()
{
    WebRoutes::registerLmsPageRoutes(m_fixture.service(), QJsonObject{{"display", 0}}, kActivity);
    NuvTest::pointEnginesAt(m_fixture.service(),
                            NuvTest::WebBaseUrl | NuvTest::WebApiBaseUrl | NuvTest::DynamicCdnBaseUrl);
    // The handler is a static setting of the bridge class. The old one is kept and put back once
    // the window has opened, so that other cases are not affected.
    const LMSBridge::CourseClassWindowHandler previous =
        LMSBridge::setCourseClassWindowHandler(&LMSWebWidget::openCourseClassWindowImpl);

    LMSWebWidget widget(kSchool, kCourse);
    widget.resize(800, 600);
    widget.show();
    // The spy has to exist before loadUrl is called, or an early finish would be missed.
    QSignalSpy finished(widget.webView(), &NuvWebView::signalPageLoadFinished);
    widget.loadUrl(kCourse, QStringLiteral("teacher"), kSchool, QString());
    QVERIFY(finished.wait(NuvTest::kPageWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!widget.webView()->title().isEmpty(), NuvTest::kPageWaitMs);
    // The page's own button, once its bridge has told it the course.
    widget.runJs(QStringLiteral("(function wait() { if (window.lmsPage.courseId) "
                                "document.getElementById('editClass').click(); else setTimeout(wait, 20); })();"));
    QTRY_COMPARE_WITH_TIMEOUT(classWindows().size(), 1, NuvTest::kPageWaitMs);
    NuvCustomNormalDialog *dialog = classWindows().first();
    QVERIFY(shows(dialog));
    LMSBridge::setCourseClassWindowHandler(previous);

    LMSCreateClassServiceModel *model = modelOf(dialog);
    QCOMPARE(model->getSchoolId(), kSchool);
    QCOMPARE(model->getCourseId(), kCourse);
    QCOMPARE(model->getActivityId(), kActivity);
    // Path and host are compared separately, because the rest of the address is put together by
    // the page and the local service.
    QCOMPARE(QUrl(model->pageUrl()).path(), QStringLiteral("/client/lms/class/edit"));
    QCOMPARE(QUrl(model->pageUrl()).host(), QUrl(m_fixture.service().baseUrl()).host());
    QCOMPARE(model->courseOpData(), QStringLiteral("{\"from\":\"activity list\"}"));
    QCOMPARE(dialog->titleText(), qtTrId("ID_lmsCreateCourse_EditCourse"));

    // The form's result reaches the page once, through its window and bridge.
    emit model->sigSetCourseOpData(QStringLiteral("{\"saved\":1}"), QStringLiteral("{\"errno\":1}"));
    QCOMPARE(widget.courseOpData(), QStringLiteral("{\"saved\":1}"));
    // The result reaches the page asynchronously, so this waits for at least one entry. The exact
    // count is taken after the pause further down.
    QTRY_VERIFY_WITH_TIMEOUT(
        NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsKept.length")).toInt() >= 1,
        NuvTest::kPageWaitMs);
    QVERIFY(NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsKept[0].courseOpData"))
                .toString()
                .contains(QStringLiteral("saved")));
    // Once: a second delivery would have come by now.
    QTest::qWait(200);
    QCOMPARE(NuvTest::runInPage(widget.webView(), QStringLiteral("window.lmsKept.length")).toInt(), 1);
}

NUV_WEBENGINE_TEST_MAIN(TestLMSClassWindow)
#include "tst_lmsclasswindow.moc"
