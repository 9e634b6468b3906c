/*
 * Drives the create-class form, its presenter and the learning-management window through real
 * widgets against a test web service, then checks what the model holds and what reached the
 * service. A form is filled once two things are ready, the model's data and the form's own
 * interface, and tests hold back either side with a gate to control the order. openForm() builds
 * the bare form with its presenter, while openLmsWindow() builds the full window from a page
 * address. Filling and saving are asynchronous, so tests wait on a condition before acting.
 * Engines and settings are singletons shared by the tests, so init() and cleanup() must bring them
 * back to a known state.
 */
#include "Model/LMSCreateClassModel/lmscreateclassservicemodel.h"
#include "Presenter/CreateClassViewModel/createclassviewmodel.h"
#include "Presenter/CreateClassViewModel/lmscreateclassviewmodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"
#include "createclass/createclassfixture.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/qfuturepromise.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/lmslessonunitselectwidget.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvwebview.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "NuvWidgets/togglebutton.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "support/datetimepick.h"
#include "support/nuvwebenginetest.h"
#include "support/webservicebases.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QWebEngineView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <memory>

using namespace CreateClassTest;

namespace {

// A second, small class group whose short ids keep the page addresses readable: school 7,
// course 123, students 11 to 13.
constexpr quint64 kSmallSchool = 7;
constexpr quint64 kSmallCourse = 123;
const QList<quint64> kSmallStudents {11, 12, 13};
// Serves both as the route registered in init() and as the key for looking up recorded requests,
// so the two must stay the same path.
const char kClassGroupPath[] = "/client/lmsquarne/class-group/";

QString addPageUrl()
{
    // Carries courseId and no activityId, which makes it the address of a new class. The query is
    // already begun here, and pageUrl() depends on that.
    return QStringLiteral("https://web.example/client/lms/class/edit?courseId=%1").arg(kCourse);
}

// The page's address of the form: the extra query names an edit (activityId, processFlag,
// publishFlag) or the unit of a new class.
QString pageUrl(const QString &query)
{
    // The '&' is right only because addPageUrl() already has a query. Callers pass bare key=value
    // pairs that are already percent-encoded, such as activityId=7&processFlag=0&publishFlag=1.
    return addPageUrl() + QLatin1Char('&') + query;
}

// The form with its interface readiness in the test's hands: ready once its own style sheet is
// applied and the test has let it go.
class HeldForm : public LMSCreateClassLeftPartViewNew
{
public:
    explicit HeldForm(QWidget *parent) : LMSCreateClassLeftPartViewNew(ClassForm, parent) {}

    // The combined future finishes when both parts have, in whichever order. Letting go of the
    // gate early therefore does not make the form ready before its base class is, and a form whose
    // gate stays closed keeps its presenter from filling.
    QFuture<void> getUIInitializedFuture() override
    {
        AsyncFuture::Combinator both = AsyncFuture::combine();
        both << LMSCreateClassLeftPartViewNew::getUIInitializedFuture() << m_gate.future();
        return both.future();
    }
    void release() { m_gate.finish(); }

private:
    NuvUtils::QFuturePromise<void> m_gate;
};

// Counts the fills through the hook every fill ends with.
class CountingPresenter : public CreateClassViewModel
{
public:
    using CreateClassViewModel::CreateClassViewModel;
    // Replaces the base hook without calling it, so whatever the base does at the end of a fill is
    // left out of these tests. A count is kept rather than a flag so that a second fill shows up
    // as 2.
    void afterFillDataToView() override { ++fills; }
    int fills = 0;
};

// A field row's record as its delegate draws it.
QSharedPointer<OpaqueCommonPod> fieldPod(QWidget *form, const char *listName)
{
    auto *list = form->findChild<NuvListView *>(QLatin1String(listName));
    // A null pointer comes back when the list is absent, has no model or has no rows, so a caller
    // that cannot rule these out has to check before reading values.
    if (!list || !list->model() || list->model()->rowCount() == 0)
        return {};
    // The tests read this record by position: value(2) is the text or names shown in the field.
    // For the student field, value(3) lists the chosen students and value(5) tells whether all are
    // chosen.
    return list->model()->index(0, 0).data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
}

void clickField(QWidget *form, const char *listName)
{
    auto *list = form->findChild<NuvListView *>(QLatin1String(listName));
    // QVERIFY leaves just this helper when it fails. The failure is recorded, but the calling test
    // carries on with its next line, which holds for the other void helpers here too.
    QVERIFY(list);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // visualRect() is in viewport coordinates and item views take their mouse events through the
    // viewport, so the click must go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
}

// The user picks a start in the form's date and time picker and confirms it.
void pickStart(QWidget *form, const QDateTime &start)
{
    clickField(form, "listViewDateTime");
    // findChild() searches the whole tree below its argument, so the helpers work with the form
    // alone as well as with the window that contains it. The picker can exist while hidden, hence
    // the separate wait for it to be visible.
    auto *picker = form->findChild<LMSDateTimeSelectWidget *>();
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QVERIFY(NuvTest::pickDateTime(picker, start));
}

// The user opens the unit field and picks a unit of the course.
void pickUnit(QWidget *form, const QString &name)
{
    clickField(form, "listViewUnit");
    auto *selector = form->findChild<LMSLessonUnitSelectWidget *>();
    QVERIFY(selector);
    QTRY_VERIFY(selector->isVisible());
    const QList<QListWidgetItem *> items = selector->unitListWidget()->findItems(name, Qt::MatchExactly);
    // Guards items.first() below, which needs a non-empty list, and insists that the unit name is
    // unique. The exact match matters because a looser one could take "Unit 10" for "Unit 1".
    QCOMPARE(items.size(), 1);
    NuvTest::clickListItem(selector->unitListWidget(), items.first());
}

// The user opens the seat field and picks the row that offers the seat code.
void pickSeat(QWidget *form, const QString &code)
{
    auto *seatRow = form->findChild<QWidget *>(QStringLiteral("seatNumRoot"));
    QVERIFY(seatRow);
    QTest::mousePress(seatRow, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(seatRow, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    auto *list = form->findChild<QAbstractItemView *>(QStringLiteral("listViewSeatNumPopup"));
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const auto pod = index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
        // Position 1 of a seat row's record is the seat code. Rows without a record are skipped
        // rather than dereferenced.
        if (!pod || pod->value(1).toString() != code)
            continue;
        // Scrolling has to come before visualRect() is asked, since the rectangle depends on the
        // scroll position. For a row outside the visible part, the click would otherwise land off
        // the viewport.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
        return;
    }
    // Reached when no row matched, because a match returns from inside the loop. The code goes
    // into the message so that the failing choice can be told from the log.
    QFAIL(qPrintable(QStringLiteral("no seat row %1").arg(code)));
}

// The user replaces the class name by typing.
void typeName(QWidget *form, const QString &name)
{
    auto *edit = form->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(edit);
    // Works by key events instead of setText(), because QLineEdit emits textEdited for typing but
    // not for setText(). Selecting all and pressing Backspace clears the old name first, so a name
    // of blanks replaces it instead of being added to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, name);
}

// A click on the row's check box, where the list's style draws it.
void clickCheckBox(QListWidget *list, QListWidgetItem *item)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    // The style works out the box's position from the features in the option. Without the check
    // indicator feature it has no box to lay out, and the centre below would not be on one.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

QList<quint64> listedUsers(QDialog *dialog, bool checkedOnly)
{
    QList<quint64> uids;
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
    // Users come back in row order, and callers compare the result as an ordered list, so these
    // checks cover the order of the picker too. A dialog without the list gives an empty result.
    for (int row = 0; list && row < list->count(); ++row) {
        if (!checkedOnly || list->item(row)->checkState() == Qt::Checked)
            uids << list->item(row)->data(Qt::UserRole).value<quint64>();
    }
    return uids;
}

// Checks exactly these users, as a user would with the check boxes, and answers with OK or Cancel.
void choose(QDialog *dialog, const QList<quint64> &uids, bool accept)
{
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
    for (int row = 0; list && row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const bool wanted = uids.contains(item->data(Qt::UserRole).value<quint64>());
        // Clicks a row just when its state differs from the wanted one. With kAssistant already
        // checked and {kCandidate, kAssistant} wanted, only the kCandidate row is clicked; with an
        // empty list, every checked row is cleared. Clicks follow row order, so the order of uids
        // has no effect.
        if ((item->checkState() == Qt::Checked) != wanted)
            clickCheckBox(list, item);
    }
    // click() does nothing on a disabled button, so accepting with no user checked closes the
    // dialog only if the picker has enabled OK for an empty choice.
    dialog->findChild<QPushButton *>(accept ? QStringLiteral("okBtn") : QStringLiteral("cancelBtn"))->click();
}

} // namespace

// Qt Test runs a test slot once for each row of its _data slot, with init() and cleanup() around
// every row. The fixture is started once for the whole run, while m_host holds the form of the
// current row and is gone before the next one starts.
class TestCreateClassPresenter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Signal arguments of these types have to travel through QVariant, as in the signal spies.
        // lmsWindowEndToEnd() reads a LessonInfo back that way.
        qRegisterMetaType<EnFromControl>();
        qRegisterMetaType<NuvEngine::LessonInfo>();
        // A failure in initTestCase() makes Qt Test skip all test functions, so nothing runs
        // against a service that did not start.
        QVERIFY(m_fixture.start());
        // The web engine starts with a page of its own, so that the class-group window is never
        // the one that waits for the engine's start.
        QWebEngineView warmUp;
        // The spy is attached before load() so that the signal cannot be missed. Only its arrival
        // counts, not whether the load succeeded, so the warm-up address needs no page of its own.
        QSignalSpy loaded(&warmUp, &QWebEngineView::loadFinished);
        warmUp.load(QUrl(m_fixture.service().baseUrl() + QStringLiteral("/warm-up")));
        warmUp.show();
        QVERIFY(loaded.wait(NuvTest::kPageWaitMs));
    }
    void init()
    {
        m_fixture.reset();
        // The settings object is a singleton that outlives a test. An invalid QVariant replaces
        // any lesson length an earlier test left there.
        NuvSettings::instance()->setSetting(QStringLiteral("lessonLength"), QVariant());
        NuvTest::pointEnginesAt(m_fixture.service(), NuvTest::WebBaseUrl);
        // The title in this page is what the class-group tests wait for as the sign that the page
        // has loaded, so it must match the text they compare.
        m_fixture.service().setRoute(QLatin1String(kClassGroupPath), QString(),
                                     WebReply::raw("<html><head><title>class group</title></head><body>class group</body></html>", 200,
                                                   "text/html; charset=utf-8"));
        // The record of tooltips is static. Calls left from an earlier test would otherwise be
        // counted by the tests that expect exactly one tip or none.
        QCustomToolTip::resetRecord();
    }
    void cleanup()
    {
        // Destroys the window with its form, model and presenter while a gate held by the test is
        // still closed. Opening the gate below can then no longer start a fill in them.
        m_host.reset();
        // Web pages go with their windows before the next test starts.
        QTest::qWait(50);
        // Needed even after a passing test: classGroupPageAddress() leaves the gate held, and a
        // failed check can leave a test before it opens the gate. The settings manager is shared,
        // so the next form would wait for data that is never let through.
        Org::SchoolSettingManager::getInstance()->fetchGate()->setHeld(false);
    }
    void cleanupTestCase() { NuvNetworkUtil::setTimeoutMs(30000); }

    void fillsExactlyOnce_data();
    void fillsExactlyOnce();
    void optionToggles_data();
    void optionToggles();
    void inputInvalidTips_data();
    void inputInvalidTips();
    void teacherPicker_data();
    void teacherPicker();
    void assistantPicker_data();
    void assistantPicker();
    void assistantPickerNotOnAnEndedClass_data();
    void assistantPickerNotOnAnEndedClass();
    void classGroupPageAddress_data();
    void classGroupPageAddress();
    void classGroupAnswer_data();
    void classGroupAnswer();
    void pickerLimits_data();
    void pickerLimits();
    void pickerOutlivedByTheForm();
    void formGoneBeforeTheFill();
    void lmsBottomBarAndSpinner_data();
    void lmsBottomBarAndSpinner();
    void lmsSavesOncePerClick_data();
    void lmsSavesOncePerClick();
    void lmsSpinnerStopsWhenALoadingStepGivesUp();
    void lmsWithoutContainerOrModel_data();
    void lmsWithoutContainerOrModel();
    void lmsOkButtonAfterTheFill_data();
    void lmsOkButtonAfterTheFill();
    void lmsEditWhoseRecordDidNotLoad_data();
    void lmsEditWhoseRecordDidNotLoad();
    void lmsWindowEndToEnd();

private:
    // A host window holding the form, the model (added from the page) and the presenter.
    struct FormHost
    {
        // Owns everything else in the struct, since the form, the model and the presenter are its
        // children. Once the window is reset, the three raw pointers below dangle.
        std::unique_ptr<QWidget> window;
        HeldForm *form = nullptr;
        CreateClassServiceModel *model = nullptr;
        CountingPresenter *presenter = nullptr;
    };
    // The reference points into m_host, so it is valid until the next openForm() call or
    // cleanup(). With releaseUi false the caller must call release() on the form itself, or the
    // fill does not happen.
    FormHost &openForm(quint64 schoolId = kSchool, quint64 courseId = kCourse, bool releaseUi = true);
    // The learning-management window as the course page opens it on a page address.
    struct LmsWindow
    {
        // Owns the model and the view model as its children. Returning the struct by value moves
        // the unique_ptr and leaves the container where it is, so the model pointer stays valid.
        std::unique_ptr<LMSCreateClassViewNew> container;
        LMSCreateClassServiceModel *model = nullptr;
    };
    LmsWindow openLmsWindow(const QString &url, quint64 classId);
    QList<WebRequestRecord> saves() const
    {
        // Puts creates before updates, not in the order they were sent. Callers use the number of
        // entries alone, and counting both routes catches a save that went to the wrong one.
        return m_fixture.requests(WebRoutes::lmsClassCreatePath()) + m_fixture.requests(WebRoutes::lmsClassUpdatePath());
    }
    bool waitForFill(const FormHost &host);
    void addSmallClassGroup(ClusterMemberInfo::Identity identity, ClusterMemberInfo::LessonIdentity lessonIdentity);

    // Declared before m_host and therefore destroyed after it, so a host that is still there at
    // the end goes while the fixture is alive.
    Fixture m_fixture;
    std::unique_ptr<FormHost> m_host;
};

TestCreateClassPresenter::FormHost &TestCreateClassPresenter::openForm(quint64 schoolId, quint64 courseId,
                                                                       bool releaseUi)
{
    // Assigning a new host destroys the one before it, along with any reference a caller still
    // keeps to it.
    m_host = std::make_unique<FormHost>();
    m_host->window = std::make_unique<QWidget>();
    m_host->window->resize(578, 720);
    m_host->form = new HeldForm(m_host->window.get());
    m_host->form->resize(578, 650);
    m_host->model = new CreateClassServiceModel(m_host->window.get());
    m_host->presenter = new CountingPresenter(m_host->form, static_cast<CreateClassModel *>(m_host->model),
                                              m_host->window.get());
    // Sets up a new class: zero in the fourth place and true in the fifth. For an existing class,
    // assistantPickerNotOnAnEndedClass() passes kActivity and false there, and the record is then
    // loaded.
    m_host->presenter->initByEditContext(schoolId, courseId, 0, 0, true, false, EnClassStatusNotStarted, false, 0);
    m_host->window->show();
    if (releaseUi)
        m_host->form->release();
    return *m_host;
}

TestCreateClassPresenter::LmsWindow TestCreateClassPresenter::openLmsWindow(const QString &url, quint64 classId)
{
    LmsWindow window;
    window.container = std::make_unique<LMSCreateClassViewNew>();
    window.container->resize(578, 720);
    // The model and the view model both take the container as parent, so callers have nothing to
    // delete. The model also works with the container's own web view, which is why the container
    // has to be built first.
    window.model = new LMSCreateClassServiceModel(kSchool, kCourse, classId, url, window.container->getWebView(),
                                                  window.container.get());
    auto *viewModel = new LMSCreateClassViewModel(window.container.get(), static_cast<CreateClassModel *>(window.model),
                                                  window.container.get());
    // Starts the loading and returns before the form is filled. Callers wait on the model's
    // isViewFilled() before they touch the form.
    viewModel->initByUrl(kSchool, url);
    window.container->show();
    return window;
}

bool TestCreateClassPresenter::waitForFill(const FormHost &host)
{
    QElapsedTimer timer;
    timer.start();
    // qWait() runs the event loop, without which the fill could not happen at all. The loop ends
    // at the first fill or after 5 seconds.
    while (host.presenter->fills == 0 && timer.elapsed() < 5000)
        QTest::qWait(10);
    // Asks for exactly one fill, so two fills between two polls count as a failure. A second fill
    // that comes after the return goes unseen here, and fillsExactlyOnce() waits and checks again
    // for that reason.
    return host.presenter->fills == 1 && host.model->isViewFilled();
}

void TestCreateClassPresenter::addSmallClassGroup(ClusterMemberInfo::Identity identity,
                                                  ClusterMemberInfo::LessonIdentity lessonIdentity)
{
    // Callers run this before openForm(), so that school 7 and course 123 are known when the
    // form's model asks for them. The signed-in user kMe joins the group with the given
    // identities, which decide the role sent to the class-group page.
    NuvTest::EngineFixture fixture(kSmallSchool);
    fixture.addSchool(QStringLiteral("Small School"), NuvEngine::CourseEngine::EnSourceHeld);
    fixture.course(kSmallCourse).name(QStringLiteral("Reading")).add();
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSmallSchool, defaultSetting()));
    NuvTest::ClusterBuilder group = fixture.cluster(kSmallCourse, kMe);
    group.name(QStringLiteral("Reading group")).member(kMe, QStringLiteral("Me"), identity, lessonIdentity);
    // Students 11, 12 and 13 are the course's only student members, unless kMe is given the
    // student identity. classGroupAnswer() relies on 99 not being among them.
    for (quint64 uid : kSmallStudents)
        group.member(uid, QStringLiteral("Student %1").arg(uid), ClusterMemberInfo::IdentityNone,
                     ClusterMemberInfo::LessonIdentityStudent);
    // The group is registered after the loop, once all its members have been put into the builder.
    group.add();
    for (quint64 uid : kSmallStudents)
        Fixture::addUser(uid);
}

// ---- 1. One fill, whichever readiness comes first ----

void TestCreateClassPresenter::fillsExactlyOnce_data()
{
    QTest::addColumn<bool>("dataFirst");

    QTest::newRow("data ready before the form") << true;
    QTest::newRow("form ready before the data") << false;
}

void TestCreateClassPresenter::fillsExactlyOnce()
{
    QFETCH(bool, dataFirst);

    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    // The setting is taken out and put back as one that arrives later, and the gate then stops its
    // arrival. All this must come before openForm(), because a setting already at hand would let
    // the model become ready at once.
    settings->removeSchoolSetting(kSchool);
    settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(kSchool, defaultSetting()));
    settings->fetchGate()->setHeld(true);
    FormHost &host = openForm(kSchool, kCourse, false);

    // Before the fill a duration the form reports is not an edit.
    const qint64 durationBefore = host.model->getLessonDuration();
    emit host.form->signalDurationChanged(5400);
    QCOMPARE(host.model->getLessonDuration(), durationBefore);

    // Makes one side ready and waits until it really is. The check for no fill that follows then
    // shows that one readiness alone is not enough, rather than that neither had arrived yet.
    if (dataFirst) {
        settings->fetchGate()->setHeld(false);
        QVERIFY(finishes(host.model->getDataReadyFuture()));
    } else {
        host.form->release();
        QVERIFY(finishes(host.form->getUIInitializedFuture()));
    }
    // Gives a wrongly started fill time to run. Without this pause the count could be 0 simply
    // because queued callbacks had not been handled.
    QTest::qWait(100);
    QCOMPARE(host.presenter->fills, 0);
    QVERIFY(!host.model->isViewFilled());

    if (dataFirst)
        host.form->release();
    else
        settings->fetchGate()->setHeld(false);
    QVERIFY(waitForFill(host));
    // waitForFill() returns at the first fill, so this pause is what would reveal a second one,
    // for example if each readiness started its own.
    QTest::qWait(100);
    QCOMPARE(host.presenter->fills, 1);

    // The form reads back what the model holds.
    auto *name = host.form->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    // Rules out an empty model name, as two empty strings would pass the comparison below without
    // showing that anything was filled. The seat text is guarded in the same way.
    QVERIFY(!host.model->getName().isEmpty());
    QCOMPARE(name->text(), host.model->getName());
    const QSharedPointer<OpaqueCommonPod> unit = fieldPod(host.form, "listViewUnit");
    QVERIFY(unit);
    QCOMPARE(unit->value(2).toString(), host.model->getUnitName());
    QVERIFY(!host.model->getSeatNumText().isEmpty());
    bool seatShown = false;
    // Several labels can share this object name, so it is enough that one of them shows the
    // model's seat text. Empty labels are left out.
    for (QLabel *label : host.form->findChildren<QLabel *>(QStringLiteral("displaySeatLabel")))
        seatShown = seatShown || (!label->text().isEmpty() && label->text() == host.model->getSeatNumText());
    QVERIFY(seatShown);

    // After the fill it is.
    emit host.form->signalDurationChanged(5400);
    QCOMPARE(host.model->getLessonDuration(), qint64(5400));
    NuvTest::saveScreenshot(host.window.get(), QStringLiteral("presenter-filled-form"));
}

// ---- 2. Option toggles and tips ----

void TestCreateClassPresenter::optionToggles_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("sameValue");

    QTest::newRow("auto on-stage to the value it has") << int(EnFromAutoOnstage) << true;
    QTest::newRow("auto on-stage changed") << int(EnFromAutoOnstage) << false;
    QTest::newRow("report viewing to the value it has") << int(EnFromAllowReportViewing) << true;
    QTest::newRow("report viewing changed") << int(EnFromAllowReportViewing) << false;
}

void TestCreateClassPresenter::optionToggles()
{
    QFETCH(int, control);
    QFETCH(bool, sameValue);

    FormHost &host = openForm();
    QVERIFY(waitForFill(host));
    // Reads the option named by the row straight from the model at each call, so the same lambda
    // gives the value before the signal and the result after it. The getters return numbers, and
    // anything but 0 counts as on.
    const auto current = [&host, control] {
        return control == EnFromAutoOnstage ? host.model->getIsAutoOnstage() != 0 : host.model->getIsAllowCheck() != 0;
    };
    // The web playback box is put out of step with the model (its setter reports nothing): only
    // a re-read of the options brings it back.
    auto *playback = host.form->findChild<QCheckBox *>(QStringLiteral("webPlaybackChecbox"));
    QVERIFY(playback);
    const bool modelPlayback = host.model->getOpenState() != 0;
    host.form->setWebPlaybackChecked(!modelPlayback);
    QCOMPARE(playback->isChecked(), !modelPlayback);
    // Confirms that the setter did not write through to the model. If it had, the box and the
    // model would agree again and the last check could not tell a re-read from none.
    QCOMPARE(host.model->getOpenState() != 0, modelPlayback);

    const bool value = sameValue ? current() : !current();
    emit host.form->signalToggleBtnChecked(static_cast<EnFromControl>(control), value);
    QCOMPARE(current(), value);
    // If the model has playback on, the box was forced off. Sending a changed option re-reads the
    // options and turns the box on again, while sending the value the model already has must leave
    // it off.
    QCOMPARE(playback->isChecked(), sameValue ? !modelPlayback : modelPlayback);
}

void TestCreateClassPresenter::inputInvalidTips_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("tip");

    // Expected texts are built from the translation ids and their numbers instead of being written
    // out, so the rows hold whichever translation is loaded.
    QTest::newRow("12 start date") << int(EnFromStartDate)
                                   << qtTrId("ID_lmsCreateCourse_LessonStartDateMustTodayOrLater");
    QTest::newRow("13 start time") << int(EnFromStartTime)
                                   << qtTrId("ID_lmsCreateCourse_LessonStartTimeMust1MinLater")
                                          .arg(2, 0, 10, QLatin1Char(' '));
    QTest::newRow("14 duration") << int(EnFromDuration)
                                 << qtTrId("ID_lmsCreateCourse_LessonDurationMustSomeMinOrLonger")
                                        .arg(15, 0, 10, QLatin1Char(' '));
    // An empty tip stands for no tooltip at all: the test then expects a call count of 0 and skips
    // the text comparison.
    QTest::newRow("15 no tip") << int(EnFromDefault) << QString();
}

void TestCreateClassPresenter::inputInvalidTips()
{
    QFETCH(int, from);
    QFETCH(QString, tip);

    FormHost &host = openForm();
    QVERIFY(waitForFill(host));
    // Done again after the fill, so that a tip raised while the form was loading is not counted as
    // the answer to the signal below.
    QCustomToolTip::resetRecord();
    emit host.model->signalInputInvalid(static_cast<EnFromControl>(from));
    QCOMPARE(QCustomToolTip::callCount(), tip.isEmpty() ? 0 : 1);
    if (!tip.isEmpty())
        QCOMPARE(QCustomToolTip::lastCall().text, tip);
}

// ---- 3. Pickers ----

void TestCreateClassPresenter::teacherPicker_data()
{
    // The first two columns prepare the model and the engine, and the third is the exact list the
    // picker must show. An empty teacherName means that the field must keep the text it had before
    // the picker opened.
    QTest::addColumn<QList<quint64>>("assistants");
    QTest::addColumn<QList<quint64>>("excluded");
    QTest::addColumn<QList<quint64>>("offered");
    QTest::addColumn<QList<quint64>>("chosen");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<quint64>("teacher");
    QTest::addColumn<QString>("teacherName");

    QTest::newRow("an assistant is not offered")
        << QList<quint64> {kAssistant} << QList<quint64> {} << QList<quint64> {kCandidate}
        << QList<quint64> {kCandidate} << true << kCandidate << "Cora";
    QTest::newRow("an excluded member is not offered")
        << QList<quint64> {} << QList<quint64> {kCandidate} << QList<quint64> {kAssistant}
        << QList<quint64> {kAssistant} << true << kAssistant << "Ann";
    // Two users are checked but a class has one teacher, so one of them has to win. The row
    // expects kCandidate although kAssistant stands first in the chosen list.
    QTest::newRow("several chosen: the smallest id teaches")
        << QList<quint64> {} << QList<quint64> {} << QList<quint64> {kCandidate, kAssistant}
        << QList<quint64> {kAssistant, kCandidate} << true << kCandidate << "Cora";
    // OK with nothing checked leaves the teacher as it was, just like the rejected row below. The
    // assistant picker differs, since there an accepted empty choice clears the list.
    QTest::newRow("accepted without a choice") << QList<quint64> {} << QList<quint64> {}
                                               << QList<quint64> {kCandidate, kAssistant} << QList<quint64> {}
                                               << true << kMe << QString();
    QTest::newRow("rejected") << QList<quint64> {} << QList<quint64> {} << QList<quint64> {kCandidate, kAssistant}
                              << QList<quint64> {kAssistant} << false << kMe << QString();
}

void TestCreateClassPresenter::teacherPicker()
{
    QFETCH(QList<quint64>, assistants);
    QFETCH(QList<quint64>, excluded);
    QFETCH(QList<quint64>, offered);
    QFETCH(QList<quint64>, chosen);
    QFETCH(bool, accept);
    QFETCH(quint64, teacher);
    QFETCH(QString, teacherName);

    for (quint64 uid : excluded)
        NuvEngine::ContactsEngine::instance()->setExcludedTeacherCandidate(uid, true);
    FormHost &host = openForm();
    QVERIFY(waitForFill(host));
    // Fixes the starting point. The rows that expect kMe afterwards mean that the teacher did not
    // change.
    QCOMPARE(host.model->getTeacherUid(), kMe);
    host.model->setAssistants(assistants);
    const QSharedPointer<OpaqueCommonPod> before = fieldPod(host.form, "listViewTeacher");
    QVERIFY(before);

    NuvModalTestResponder responder;
    QList<quint64> shown;
    // The picker is modal, so the click on the field returns only after this function has answered
    // it. The responder must therefore be in place before that click, and the list has to be read
    // before choose() alters the boxes and closes the dialog.
    responder.setAnswerFunc([&](QDialog *dialog) {
        shown = listedUsers(dialog, false);
        NuvTest::saveScreenshot(dialog, QStringLiteral("presenter-teacher-picker"));
        choose(dialog, chosen, accept);
        return 0;
    });
    clickField(host.form, "listViewTeacher");
    QCOMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_title, qtTrId("ID_lmsCreateCourse_SelctedTeacherTitle"));
    QCOMPARE(shown, offered);
    QCOMPARE(host.model->getTeacherUid(), teacher);
    const QSharedPointer<OpaqueCommonPod> after = fieldPod(host.form, "listViewTeacher");
    QCOMPARE(after->value(2).toString(), teacherName.isEmpty() ? before->value(2).toString() : teacherName);
    // The picker's frame went with its run.
    QTRY_VERIFY(!responder.last().m_window);
}

void TestCreateClassPresenter::assistantPicker_data()
{
    QTest::addColumn<QList<quint64>>("chosen");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<quint64>>("assistants");
    QTest::addColumn<QStringList>("shownNames");

    // Names are expected in the same order as the ids: kCandidate is Cora and kAssistant is Ann.
    QTest::newRow("two chosen, in the picker's order")
        << QList<quint64> {kCandidate, kAssistant} << true << QList<quint64> {kCandidate, kAssistant}
        << QStringList {"Cora", "Ann"};
    // Accepting an empty choice removes the assistant the class had, whereas the rejected row
    // below keeps Ann.
    QTest::newRow("accepted with nothing checked: none") << QList<quint64> {} << true << QList<quint64> {}
                                                         << QStringList {};
    QTest::newRow("rejected: as before") << QList<quint64> {kCandidate} << false << QList<quint64> {kAssistant}
                                         << QStringList {"Ann"};
}

void TestCreateClassPresenter::assistantPicker()
{
    QFETCH(QList<quint64>, chosen);
    QFETCH(bool, accept);
    QFETCH(QList<quint64>, assistants);
    QFETCH(QStringList, shownNames);

    FormHost &host = openForm();
    QVERIFY(waitForFill(host));
    // A precondition of the test: with assistants not allowed, the signal below would have no
    // picker to open and the later checks would fail for an unrelated reason.
    QVERIFY(host.model->isAllowAddAssistant());
    // Setting the assistants changes the model alone. The explicit fill that follows brings the
    // field into step, so namesBefore holds what a rejected picker has to leave in place.
    host.model->setAssistants({kAssistant});
    host.presenter->fillAssistantToView();
    const QStringList namesBefore = fieldPod(host.form, "listViewAssistant")->value(2).toStringList();

    NuvModalTestResponder responder;
    QList<quint64> offered;
    QList<quint64> prechecked;
    QString limitTip;
    responder.setAnswerFunc([&](QDialog *dialog) {
        offered = listedUsers(dialog, false);
        prechecked = listedUsers(dialog, true);
        // isVisibleTo() tells whether the label would show along with its dialog, whatever the
        // state of the dialog itself. An absent or hidden label leaves limitTip empty, and the
        // comparison with the expected text then fails.
        if (auto *tip = dialog->findChild<QLabel *>(QStringLiteral("maxCheckedTip")))
            limitTip = tip->isVisibleTo(dialog) ? tip->text() : QString();
        NuvTest::saveScreenshot(dialog, QStringLiteral("presenter-assistant-picker"));
        choose(dialog, chosen, accept);
        return 0;
    });
    // The form's assistant field starts folded: the signal it sends is the way in.
    emit host.form->signalAssistantButtonClicked();
    QCOMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_title, qtTrId("ID_lessonedit_SelectedAssistant1"));
    // The teacher is never offered; the assistant is checked already; the limit is told.
    QCOMPARE(offered, (QList<quint64> {kCandidate, kAssistant}));
    QCOMPARE(prechecked, QList<quint64> {kAssistant});
    QCOMPARE(limitTip, qtTrId("ID_lmsCreateCourse_MaxTeacherNumCanBeSelect").arg(2));
    QCOMPARE(host.model->getAssistants(), assistants);
    QCOMPARE(fieldPod(host.form, "listViewAssistant")->value(2).toStringList(), accept ? shownNames : namesBefore);
}

// An ended class keeps its assistants, whatever the school allows: neither the picker nor the
// public-class form's own choice opens.
void TestCreateClassPresenter::assistantPickerNotOnAnEndedClass_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<int>("choices");

    QTest::newRow("ended class") << int(EnClassStatusEnded) << false << 0;
    QTest::newRow("ended public class") << int(EnClassStatusEnded) << true << 0;
    // The counter-example for the two rows above. The same signal on a class that has not started
    // does ask once, so their zeros come from the ended status and not from a signal that nobody
    // listens to.
    QTest::newRow("public class not started: its own choice") << int(EnClassStatusNotStarted) << true << 1;
}

void TestCreateClassPresenter::assistantPickerNotOnAnEndedClass()
{
    QFETCH(int, status);
    QFETCH(bool, isPublic);
    QFETCH(int, choices);

    // Counts the public-class form's own assistant choice.
    class ChoosingModel : public CreateClassServiceModel
    {
    public:
        // Returning false reports that no choice was made, so the assistants from the loaded
        // record must still be there at the end, even in the row where this is called.
        bool selectAssistants() override
        {
            ++asked;
            return false;
        }
        int asked = 0;
    };
    // Both routes are set before the presenter is initialised, so the first load already finds the
    // class and its students.
    m_fixture.routeClass(WebReply::ok(classRecord()));
    m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA})));
    // Locals are destroyed in reverse order: the presenter first, then the model, then this window
    // with the form. The presenter and the model have no parent here, so nothing deletes them a
    // second time.
    QWidget window;
    auto *form = new HeldForm(&window);
    form->resize(578, 650);
    ChoosingModel model;
    CountingPresenter presenter(form, static_cast<CreateClassModel *>(&model));
    presenter.initByEditContext(kSchool, kCourse, 0, kActivity, false, false, static_cast<EnClassStatus>(status),
                                isPublic, 0);
    window.show();
    form->release();
    QTRY_VERIFY_WITH_TIMEOUT(presenter.fills == 1 && model.isViewFilled(), 5000);
    // "Algebra" comes from the routed record, which proves that the check of the assistants
    // further down looks at loaded data and not at the defaults of a new class.
    QCOMPARE(model.getName(), QStringLiteral("Algebra"));

    NuvModalTestResponder responder;
    emit form->signalAssistantButtonClicked();
    QCOMPARE(responder.count(), 0);
    QCOMPARE(model.asked, choices);
    QCOMPARE(model.getAssistants(), QList<quint64> {kAssistant});
}

// The member picker as the presenter sets it up: the limit refuses a further check, OK needs a
// choice unless none is allowed.
void TestCreateClassPresenter::pickerLimits_data()
{
    QTest::addColumn<int>("selectMode");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("noneAllowed");
    QTest::addColumn<QList<quint64>>("clicked");
    QTest::addColumn<QList<quint64>>("checked");

    const QList<quint64> all {kCandidate, kAssistant, kStudentA};
    // All three rows are clicked from top to bottom with a limit of 2, so the third click, on
    // kStudentA, is refused and the first two stay checked.
    QTest::newRow("custom: two at most") << 1 << 2 << true << all << QList<quint64> {kCandidate, kAssistant};
    // Select mode 0 disregards the maximum of 2 that is set all the same, so all three stay
    // checked.
    QTest::newRow("default mode: no limit") << 0 << 2 << false << all << all;
    // This row and the next differ in noneAllowed alone. With nothing checked, OK must be disabled
    // here and enabled there.
    QTest::newRow("nothing checked, none not allowed") << 1 << 2 << false << QList<quint64> {} << QList<quint64> {};
    QTest::newRow("nothing checked, none allowed") << 1 << 2 << true << QList<quint64> {} << QList<quint64> {};
}

void TestCreateClassPresenter::pickerLimits()
{
    QFETCH(int, selectMode);
    QFETCH(int, maximum);
    QFETCH(bool, noneAllowed);
    QFETCH(QList<quint64>, clicked);
    QFETCH(QList<quint64>, checked);

    std::unique_ptr<ContactsSelectViewModel> picker(ContactsSelectViewModel::createContactsSelectTool(
        4, NuvEngine::ClusterID(kCourse, 0), nullptr, false));
    picker->setSingleCourseId(kCourse);
    picker->setSingleUsers({kCandidate, kAssistant, kStudentA});
    picker->setCustomSelectMode(selectMode);
    picker->setMaxChecked(maximum);
    if (noneAllowed)
        picker->enabledOkBtnSelectNone();
    QWidget *widget = picker->getContactsSelectWidget();
    widget->resize(598, 514);
    widget->show();
    // Check-box positions are taken from the list as it is laid out on screen, so the window has
    // to be exposed before any of them is clicked.
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    auto *list = widget->findChild<QListWidget *>(QStringLiteral("contactsList"));
    QVERIFY(list);
    // Cora in the first row shows that the picker keeps the order given to setSingleUsers(). The
    // limit row depends on this order, since it decides which click is the one refused.
    QCOMPARE(list->item(0)->text(), QStringLiteral("Cora"));
    for (int row = 0; row < list->count(); ++row) {
        if (!clicked.contains(list->item(row)->data(Qt::UserRole).value<quint64>()))
            continue;
        clickCheckBox(list, list->item(row));
    }
    const std::vector<quint64> selected = picker->getSelectedUsers();
    QCOMPARE(QList<quint64>(selected.cbegin(), selected.cend()), checked);
    auto *ok = widget->findChild<QPushButton *>(QStringLiteral("okBtn"));
    // One expression covers all rows: OK is enabled if an empty choice is allowed or something is
    // checked. For the third row that is false || false, so it is disabled.
    QCOMPARE(ok->isEnabled(), noneAllowed || !checked.isEmpty());
}

// The form goes while its picker is open: nothing after the picker touches what has gone.
void TestCreateClassPresenter::pickerOutlivedByTheForm()
{
    FormHost &host = openForm();
    QVERIFY(waitForFill(host));
    // Turns null when the presenter is destroyed with the window, so it can be asked about after
    // host.presenter has become a dangling pointer.
    QPointer<CreateClassViewModel> presenter(host.presenter);
    NuvModalTestResponder responder;
    // The choice is accepted first, so the presenter would have a new teacher to apply. The window
    // is then destroyed with the form and the presenter in it while the presenter's own call is
    // still waiting for the picker to return.
    responder.setAnswerFunc([&](QDialog *dialog) {
        choose(dialog, {kCandidate}, true);
        m_host->window.reset();
        return QDialog::Accepted;
    });
    // After this line host.form, host.model and host.presenter no longer point to living objects.
    // The checks below use just the guarded pointer and the responder.
    emit host.form->signalTeacherButtonClicked();
    QVERIFY(!presenter);
    QCOMPARE(responder.count(), 1);
}

// The form goes while the model loads: the fill that was waiting for it never runs.
void TestCreateClassPresenter::formGoneBeforeTheFill()
{
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    settings->removeSchoolSetting(kSchool);
    settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(kSchool, defaultSetting()));
    settings->fetchGate()->setHeld(true);
    // Created with new because the test deletes it by hand halfway through. The model and the
    // presenter live on the stack, so they outlast the form.
    auto *window = new QWidget;
    auto *form = new HeldForm(window);
    CreateClassServiceModel model;
    CountingPresenter presenter(form, static_cast<CreateClassModel *>(&model));
    presenter.initByEditContext(kSchool, kCourse, 0, 0, true, false, EnClassStatusNotStarted, false, 0);
    // The form becomes ready before it is deleted, so the data is all the fill still waits for.
    // Opening the settings gate later would start the fill if the vanished form were not noticed.
    form->release();
    QVERIFY(finishes(form->getUIInitializedFuture()));
    delete window;
    // The presenter must report no view once the form has been destroyed, instead of keeping a
    // stale pointer.
    QVERIFY(!presenter.view());
    settings->fetchGate()->setHeld(false);
    QVERIFY(finishes(model.getDataReadyFuture()));
    QTest::qWait(200);
    QCOMPARE(presenter.fills, 0);
    QVERIFY(!model.isViewFilled());
}

// ---- 4. The class-group page ----

void TestCreateClassPresenter::classGroupPageAddress_data()
{
    QTest::addColumn<int>("identity");
    QTest::addColumn<int>("lessonIdentity");
    QTest::addColumn<QString>("role");

    // The user is also a lesson teacher here, as in the next row. Only the group identity differs,
    // so the top identity must take precedence and give "manager".
    QTest::newRow("top identity: manager") << int(ClusterMemberInfo::IdentityTop)
                                           << int(ClusterMemberInfo::LessonIdentityTeacher) << "manager";
    QTest::newRow("a teacher") << int(ClusterMemberInfo::IdentityNone)
                               << int(ClusterMemberInfo::LessonIdentityTeacher) << "teacher";
    QTest::newRow("a student") << int(ClusterMemberInfo::IdentityNone)
                               << int(ClusterMemberInfo::LessonIdentityStudent) << "student";
}

void TestCreateClassPresenter::classGroupPageAddress()
{
    QFETCH(int, identity);
    QFETCH(int, lessonIdentity);
    QFETCH(QString, role);

    addSmallClassGroup(static_cast<ClusterMemberInfo::Identity>(identity),
                       static_cast<ClusterMemberInfo::LessonIdentity>(lessonIdentity));
    // The web API lives elsewhere: the page is one of the web base.
    Org::SchoolSettingManager::getInstance()->fetchGate()->setHeld(true);
    NuvBaseUrls::setWebApiBase(QStringLiteral("http://127.0.0.2:9"));
    FormHost &host = openForm(kSmallSchool, kSmallCourse);
    NuvModalTestResponder responder;
    // Sent without waiting for the fill first, unlike in classGroupAnswer(): opening the page must
    // not depend on the form being filled.
    emit host.form->signalStudentButtonClicked();

    // Read directly after the signal, so the window has to exist by the time the signal returns.
    // Loading its page takes longer, and the request is therefore waited for separately.
    QPointer<LMSWebWindow> window = host.presenter->classGroupWindow();
    QVERIFY(window);
    QCOMPARE(responder.shownWindows().value(0).data(), static_cast<QWidget *>(window.data()));
    // A window of the form's container.
    QCOMPARE(window->parentWidget(), host.window.get());
    QCOMPARE(window->floatWindowConfig().value("size").toString(), QStringLiteral("688*532"));
    QCOMPARE(window->size(), QSize(688, 532));
    QVERIFY(window->webView()->acceptDrops());
    QCOMPARE(window->bizSchoolId(), QStringLiteral("7"));
    QCOMPARE(window->bizCourseId(), QStringLiteral("123"));
    auto *bridge = qobject_cast<LMSBridge *>(window->webView()->bridges().value("lmsWidget"));
    QVERIFY(bridge);
    QCOMPARE(bridge->getSchoolId(), QStringLiteral("7"));
    QCOMPARE(bridge->getCourseId(), QStringLiteral("123"));

    // At the wire: the page of our own web base, with the user's real role.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.requests(QLatin1String(kClassGroupPath)).size(), 1, NuvTest::kPageWaitMs);
    const WebRequestRecord page = m_fixture.requests(QLatin1String(kClassGroupPath)).first();
    QCOMPARE(page.query.queryItemValue("courseId"), QStringLiteral("123"));
    QCOMPARE(page.query.queryItemValue("role"), role);
    QCOMPARE(page.query.queryItemValue("sid"), QStringLiteral("7"));
    // Brackets may be percent-encoded on the wire, so the value is fully decoded before it is
    // compared with the JSON array of the one course, [123].
    QCOMPARE(page.query.queryItemValue("courseFilderIdList", QUrl::FullyDecoded), QStringLiteral("[123]"));
    QCOMPARE(page.query.queryItemValue("activityType"), QStringLiteral("1"));
    QCOMPARE(page.query.queryItemValue("lms"), QStringLiteral("7"));
    QCOMPARE(QUrl(CreateClassViewModel::classGroupPageUrl(kSmallSchool, kSmallCourse, role)).host(),
             QUrl(m_fixture.service().baseUrl()).host());
    QTRY_VERIFY(window->webView()->bridgesAttached());
    QTRY_COMPARE_WITH_TIMEOUT(window->webView()->title(), QStringLiteral("class group"), NuvTest::kPageWaitMs);

    // Without a web base the page is not opened anywhere.
    NuvBaseUrls::setWebBase(QString());
    // The message has to be announced before the signal that causes it. The window that is already
    // open must stay the current one, and no second window may be shown.
    NuvTest::ignoreMessage(QtWarningMsg, "class group page not opened: no web base");
    emit host.form->signalStudentButtonClicked();
    QCOMPARE(host.presenter->classGroupWindow(), window.data());
    QCOMPARE(responder.shownWindows().size(), 1);
}

void TestCreateClassPresenter::classGroupAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<quint64>>("students");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<QString>("stored");

    // The cookie expects the id of the last group, here 6 out of 5 and 6. The stored text is the
    // array under "data" without its outer object, and the students of both groups are joined into
    // 11, 12 and 13.
    QTest::newRow("two groups")
        << R"({"data":[{"groupId":5,"studentUid":["11","12"]},{"groupId":6,"studentUid":["13"]}]})"
        << QList<quint64> {11, 12, 13} << false << "6"
        << R"([{"groupId":5,"studentUid":["11","12"]},{"groupId":6,"studentUid":["13"]}])";
    // Group 8 names no students but sets isAllStudent, so the result is all three of the course
    // and not just the 11 listed by group 5.
    QTest::newRow("all students")
        << R"({"data":[{"groupId":5,"studentUid":["11"]},{"groupId":8,"isAllStudent":1}]})"
        << kSmallStudents << true << "8" << R"([{"groupId":5,"studentUid":["11"]},{"groupId":8,"isAllStudent":1}])";
    // An answer that cannot be parsed ends up like an empty one: no students, an empty cookie and
    // an empty array in storage.
    QTest::newRow("not JSON") << "{data: oops" << QList<quint64> {} << false << QString() << "[]";
    QTest::newRow("empty data") << R"({"data":[]})" << QList<quint64> {} << false << QString() << "[]";
    // Ids are accepted both as strings ("11") and as numbers (12). 99 is not a student of the
    // course and is left out of the model's list, yet the stored text keeps the answer as it came,
    // 99 included.
    QTest::newRow("a uid outside the course")
        << R"({"data":[{"groupId":5,"studentUid":["11","99",12]}]})" << QList<quint64> {11, 12} << false << "5"
        << R"([{"groupId":5,"studentUid":["11","99",12]}])";
}

void TestCreateClassPresenter::classGroupAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QList<quint64>, students);
    QFETCH(bool, all);
    QFETCH(QString, cookie);
    QFETCH(QString, stored);

    addSmallClassGroup(ClusterMemberInfo::IdentityTop, ClusterMemberInfo::LessonIdentityTeacher);
    FormHost &host = openForm(kSmallSchool, kSmallCourse);
    QVERIFY(waitForFill(host));
    // Before the page answers, the form's own choice.
    host.model->setStudents({}, false);
    NuvModalTestResponder responder;
    emit host.form->signalStudentButtonClicked();
    QPointer<LMSWebWindow> window = host.presenter->classGroupWindow();
    QVERIFY(window);
    // This is the object the page itself reaches under the name "lmsWidget". Calling it directly
    // stands in for the page's script, which the plain test page does not have.
    auto *bridge = qobject_cast<LMSBridge *>(window->webView()->bridges().value("lmsWidget"));
    QVERIFY(bridge);
    // The page has loaded (and can reach its bridge) before it answers.
    QTRY_VERIFY_WITH_TIMEOUT(window->webView()->bridgesAttached(), NuvTest::kPageWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(window->webView()->title(), QStringLiteral("class group"), NuvTest::kPageWaitMs);

    // The page answers through its bridge.
    bridge->setCbKeyData(answer);
    // Compared without waiting, so the answer must have been taken over by the time the bridge
    // call returns.
    QCOMPARE(host.model->getStudents(), students);
    QCOMPARE(host.model->isAllStudent(), all);
    // The cookie's name joins the school and course ids, 7 and 123, so the groups chosen for
    // different courses do not overwrite each other.
    QCOMPARE(QString::fromStdString(CookieManager::instance()->get("groupId-7-123")), cookie);
    QCOMPARE(StorageManager::storageGet(QStringLiteral("course-student-check-callback-data")), stored);
    const QSharedPointer<OpaqueCommonPod> field = fieldPod(host.form, "listViewStudent");
    QVERIFY(field);
    QCOMPARE(field->value(2).toString(), QStringLiteral("Reading"));
    QCOMPARE(field->value(3).toStringList().size(), students.size());
    QCOMPARE(field->value(5).toBool(), all);

    // The page closes its window through the bridge.
    bridge->closeWindow();
    // The window must be destroyed and not just hidden, since the guarded pointer turns null only
    // then. That may take another turn of the event loop.
    QTRY_VERIFY(!window);
}

// ---- 5. The learning-management view model ----

void TestCreateClassPresenter::lmsBottomBarAndSpinner_data()
{
    QTest::addColumn<bool>("enabled");

    QTest::newRow("buttons off") << false;
    QTest::newRow("buttons on") << true;
}

void TestCreateClassPresenter::lmsBottomBarAndSpinner()
{
    QFETCH(bool, enabled);

    LMSCreateClassViewNew container;
    auto *model = new LMSCreateClassServiceModel(kSchool, kCourse, 0, addPageUrl(), container.getWebView(), &container);
    auto *viewModel = new LMSCreateClassViewModel(&container, static_cast<CreateClassModel *>(model), &container);
    // No initByUrl() follows in this test, so building the view model must by itself connect the
    // spinner and the bottom bar to the model.
    QCOMPARE(viewModel->serviceModel(), model);
    auto *spinner = container.findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    model->showLoading(QString());
    QVERIFY(spinner->isSpinning());
    model->stopLoading();
    QVERIFY(!spinner->isSpinning());

    auto *publish = container.findChild<QPushButton *>(QStringLiteral("btnPublish"));
    auto *draft = container.findChild<QPushButton *>(QStringLiteral("btnSaveDraft"));
    QVERIFY(publish && draft);
    // The opposite state is sent first. Whatever state the buttons start in, the second signal
    // then has to change them, and a signal without effect cannot pass.
    emit model->signalOkBtnStatusChanged(!enabled);
    emit model->signalOkBtnStatusChanged(enabled);
    QCOMPARE(NuvUtils::isCustomedDisabled(publish), !enabled);
    QCOMPARE(NuvUtils::isCustomedDisabled(draft), !enabled);
    // Custom-disabled, not disabled: the buttons keep their clicks and hovers.
    QVERIFY(publish->isEnabled() && draft->isEnabled());

    emit model->signalOkBtnTextChanged(QStringLiteral("Save"));
    QCOMPARE(publish->text(), QStringLiteral("Save"));
    emit model->signalSaveDraftBtnVisible(false);
    // The container is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() asks about the button's own state inside the container.
    QVERIFY(!draft->isVisibleTo(&container));
}

void TestCreateClassPresenter::lmsSavesOncePerClick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("publishFlag");

    QTest::newRow("publish") << "btnPublish" << int(EnPublishTagPublish);
    QTest::newRow("save draft") << "btnSaveDraft" << int(EnPublishTagDraft);
}

void TestCreateClassPresenter::lmsSavesOncePerClick()
{
    QFETCH(QString, button);
    QFETCH(int, publishFlag);

    // The reply is held back for 400 ms so that the second click falls while the first save is
    // still under way.
    m_fixture.service().setRoute(WebRoutes::lmsClassCreatePath(), QString(),
                                 WebReply::ok(QJsonObject {{"classId", QString::number(kClass)}}).delayed(400));
    auto *container = new LMSCreateClassViewNew;
    // The container may be gone by the end of the test. The guard is then null, and deleting a
    // null pointer does nothing.
    QPointer<LMSCreateClassViewNew> guard(container);
    auto *model = new LMSCreateClassServiceModel(kSchool, kCourse, 0, addPageUrl(), container->getWebView(), container);
    auto *viewModel = new LMSCreateClassViewModel(container, static_cast<CreateClassModel *>(model), container);
    viewModel->initByUrl(kSchool, addPageUrl());
    container->show();
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), 5000);
    model->setName(QStringLiteral("Geometry"));
    // The clicks must wait for this: while the button is not offered a press sends nothing, and
    // the test would find no save at all.
    QTRY_VERIFY(model->isOkBtnEnabled());

    auto *pushButton = container->findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    // The dialog closes itself once the class is saved.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.requests(WebRoutes::lmsClassCreatePath()).size(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!model->isSubmitting(), 5000);
    // Leaves time for a second request to arrive, because the wait above already ends at the first
    // one.
    QTest::qWait(100);
    const QList<WebRequestRecord> saves = m_fixture.requests(WebRoutes::lmsClassCreatePath());
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().fields.value("publishFlag"), QString::number(publishFlag));
    delete guard.data();
}

void TestCreateClassPresenter::lmsWithoutContainerOrModel_data()
{
    QTest::addColumn<int>("viewKind");
    QTest::addColumn<bool>("withModel");

    // 0 none, 1 a view of another class, 2 the container.
    QTest::newRow("no view, no model") << 0 << false;
    QTest::newRow("a foreign view, no model") << 1 << false;
    QTest::newRow("a foreign view with a model") << 1 << true;
    QTest::newRow("the container, no model") << 2 << false;
}

void TestCreateClassPresenter::lmsWithoutContainerOrModel()
{
    QFETCH(int, viewKind);
    QFETCH(bool, withModel);

    std::unique_ptr<ViewBase> view;
    if (viewKind == 1)
        view = std::make_unique<ViewBase>();
    else if (viewKind == 2)
        view = std::make_unique<LMSCreateClassViewNew>();
    // Built for every row but handed over in just one of them. In the others it shows that the
    // view model makes a model of its own instead of finding this one.
    LMSCreateClassServiceModel model(kSchool, kCourse, 0, addPageUrl(), nullptr);
    // The warning is expected for a view of the wrong class alone. Having no view at all is
    // accepted without a message.
    if (viewKind == 1)
        NuvTest::ignoreMessage(QtWarningMsg,
                               "lms create class view model: the view is not a create-class container");
    auto viewModel = std::make_unique<LMSCreateClassViewModel>(
        view.get(), withModel ? static_cast<CreateClassModel *>(&model) : nullptr, nullptr);
    // Guarded pointers are taken while the view model is alive, so that after its end the test can
    // see what went with it.
    QPointer<LMSCreateClassServiceModel> used = viewModel->serviceModel();
    QVERIFY(used);
    QPointer<CreateClassViewModel> presenter = viewModel->presenter();
    QVERIFY(presenter);
    QCOMPARE(presenter->model(), static_cast<CreateClassServiceModel *>(used.data()));
    // The presenter receives a form only when the view is the real container. With a foreign view
    // it has to work without one, as it does with none.
    QCOMPARE(presenter->view() != nullptr, viewKind == 2);
    if (!withModel) {
        // A fresh model of our own, a child of the view model.
        QCOMPARE(used->parent(), viewModel.get());
        QCOMPARE(used->getSchoolId(), quint64(0));
        QCOMPARE(used->pageUrl(), QString());
    }
    if (viewKind == 1) {
        // Nothing wired: the model's loading reaches no view, its signals no bar.
        used->showLoading(QString());
        emit used->signalOkBtnStatusChanged(false);
        emit used->signalInputInvalid(EnFromDuration);
        QCOMPARE(QCustomToolTip::callCount(), 0);
    }
    // Initialising must get through in every row, even with no form to fill and no spinner to
    // turn.
    viewModel->initByUrl(kSchool, addPageUrl());
    QTest::qWait(50);
    viewModel.reset();
    // What the view model made goes with it.
    QVERIFY(!presenter);
    // A model passed in lives on this function's stack and must outlast the view model, while one
    // the view model made must be destroyed with it.
    QCOMPARE(used.isNull(), !withModel);
}

// A loading step that gives up (its engine cancels) still stops the container's spinner.
void TestCreateClassPresenter::lmsSpinnerStopsWhenALoadingStepGivesUp()
{
    NuvEngine::FetchGate *gate = NuvEngine::CourseEngine::instance()->fetchGate();
    // Holds back one kind of fetch, so the loading stops halfway and the spinner keeps turning
    // until the test ends that step.
    gate->setHeld(true, NuvEngine::CourseEngine::EnFetchLessonCount);
    LMSCreateClassViewNew container;
    auto *model = new LMSCreateClassServiceModel(kSchool, kCourse, 0, addPageUrl(), container.getWebView(), &container);
    auto *viewModel = new LMSCreateClassViewModel(&container, static_cast<CreateClassModel *>(model), &container);
    viewModel->initByUrl(kSchool, addPageUrl());
    auto *spinner = container.findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    // The spinner has to be seen turning before the cancel. Otherwise the check after it would
    // pass on a spinner that had never started.
    QTRY_VERIFY_WITH_TIMEOUT(spinner->isSpinning(), 5000);
    gate->cancel(NuvEngine::CourseEngine::EnFetchLessonCount);
    QTRY_VERIFY(!spinner->isSpinning());
    // The engine is a singleton, so the gate must be opened again or the tests after this one
    // would wait on it.
    gate->setHeld(false, NuvEngine::CourseEngine::EnFetchLessonCount);
    // A stopped spinner does not mean that the form was filled: with a step given up, the fill
    // must not have taken place.
    QVERIFY(!model->isViewFilled());
}

// The OK button after the real fill and the user's input, and what one press sends.
void TestCreateClassPresenter::lmsOkButtonAfterTheFill_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("enabled");

    // processFlag runs 0, 1, 2 for not started, in progress and ended. publishFlag 0 marks a draft
    // and 1 a published class.
    const QString notStarted = QStringLiteral("activityId=7&processFlag=0&publishFlag=1");
    const QString draft = QStringLiteral("activityId=7&processFlag=0&publishFlag=0");
    const QString ongoing = QStringLiteral("activityId=7&processFlag=1&publishFlag=1");
    const QString ended = QStringLiteral("activityId=7&processFlag=2&publishFlag=1");
    // The unit name is encoded twice: a first decoding turns %25 into %, giving Unit%201, and a
    // second gives "Unit 1".
    QTest::newRow("add: default name and the page's unit") << "unitName=Unit%25201" << "" << true;
    QTest::newRow("add: a name of blanks") << "unitName=Unit%25201" << "blank name" << false;
    // A draft can be published as it stands, so its button is on without any change. The published
    // classes below need a change before there is something to save.
    QTest::newRow("not-started draft, untouched") << draft << "" << true;
    QTest::newRow("not-started draft, a name of blanks") << draft << "blank name" << false;
    QTest::newRow("not-started class, untouched") << notStarted << "" << false;
    QTest::newRow("not-started class, renamed") << notStarted << "name" << true;
    QTest::newRow("in progress, untouched") << ongoing << "" << false;
    QTest::newRow("in progress, playback switched off") << ongoing << "playback" << true;
    QTest::newRow("ended, untouched") << ended << "" << false;
    QTest::newRow("ended, playback switched off") << ended << "playback" << true;
}

void TestCreateClassPresenter::lmsOkButtonAfterTheFill()
{
    QFETCH(QString, query);
    QFETCH(QString, change);
    QFETCH(bool, enabled);

    m_fixture.routeClass(WebReply::ok(classRecord()));
    m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA})));
    const bool edit = query.startsWith(QLatin1String("activityId"));
    // Only the route for the expected kind of save is set up, while saves() counts requests on
    // both paths.
    m_fixture.service().setRoute(edit ? WebRoutes::lmsClassUpdatePath() : WebRoutes::lmsClassCreatePath(), QString(),
                                 WebReply::ok(QJsonObject {{"classId", QString::number(kClass)}}));
    LmsWindow window = openLmsWindow(pageUrl(query), edit ? kClass : 0);
    QTRY_VERIFY_WITH_TIMEOUT(window.model->isViewFilled(), 5000);
    LMSCreateClassViewNew *container = window.container.get();
    // Shows that the record was loaded, so the state of the button is judged against the class and
    // not against the defaults of a new one.
    if (edit)
        QCOMPARE(window.model->getName(), QStringLiteral("Algebra"));

    if (change == "name") {
        typeName(container, QStringLiteral("Geometry"));
    } else if (change == "blank name") {
        typeName(container, QStringLiteral("   "));
    } else if (change == "playback") {
        // The loaded class has playback on.
        auto *playback = container->findChild<QCheckBox *>(QStringLiteral("webPlaybackChecbox"));
        QVERIFY(playback && playback->isVisible() && playback->isEnabled() && playback->isChecked());
        // A QCheckBox reacts to clicks on its box and label, not on all of its width, so the click
        // is placed 8 pixels from the left edge at half height.
        QTest::mouseClick(playback, Qt::LeftButton, Qt::NoModifier, QPoint(8, playback->height() / 2));
        QTRY_COMPARE(window.model->getOpenState(), 0);
    }
    auto *publish = container->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QVERIFY(publish);
    QTRY_COMPARE(!NuvUtils::isCustomedDisabled(publish), enabled);
    NuvTest::saveScreenshot(container, QStringLiteral("presenter-lms-ok-button-%1").arg(QTest::currentDataTag()));

    // One press sends one save when the button is offered, and nothing otherwise.
    QTest::mouseClick(publish, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(saves().size(), enabled ? 1 : 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.model->isSubmitting(), 5000);
    // When no save is expected, the retrying comparison above passes at once with 0. This pause
    // and the recount below catch a request that comes late.
    QTest::qWait(100);
    QCOMPARE(saves().size(), enabled ? 1 : 0);
}

// An edit whose class did not load says so and offers to load again; its form never saves the
// defaults it holds over the class.
void TestCreateClassPresenter::lmsEditWhoseRecordDidNotLoad_data()
{
    QTest::addColumn<int>("processFlag");
    QTest::addColumn<int>("answer");

    QTest::newRow("not started: cancel") << 0 << int(QMessageBox::Cancel);
    QTest::newRow("in progress: cancel") << 1 << int(QMessageBox::Cancel);
    QTest::newRow("not started: retry loads the class") << 0 << int(QMessageBox::Retry);
}

void TestCreateClassPresenter::lmsEditWhoseRecordDidNotLoad()
{
    QFETCH(int, processFlag);
    QFETCH(int, answer);

    // Just the class record fails here. The students still load, so the message must come from the
    // one required answer that did not arrive.
    m_fixture.routeClass(WebReply::error(2, "busy"));
    m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA})));
    m_fixture.service().setRoute(WebRoutes::lmsClassUpdatePath(), QString(), WebReply::ok(QJsonObject()));
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("required data did not arrive.*tries: 1"));
    NuvModalTestResponder responder;
    // The route is changed while the message is open, before the answer is returned. A retry
    // therefore gets the record, and after a cancel the new route must go unused.
    responder.setAnswerFunc([&](QDialog *) {
        // The next load finds the class.
        m_fixture.routeClass(WebReply::ok(classRecord()));
        return answer;
    });
    LmsWindow window =
        openLmsWindow(pageUrl(QStringLiteral("activityId=7&processFlag=%1&publishFlag=1").arg(processFlag)), kClass);
    LMSCreateClassViewNew *container = window.container.get();
    QSignalSpy closed(window.model, &ServiceBase::signalViewClosed);

    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, 5000);
    QCOMPARE(responder.last().m_text, qtTrId("ID_createClass_LoadFailedRetry"));
    QCOMPARE(responder.last().m_buttons, (QList<int> {QMessageBox::Cancel, QMessageBox::Retry}));
    auto *name = container->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    if (answer == QMessageBox::Retry) {
        // Asked again, the class fills the form.
        QTRY_VERIFY_WITH_TIMEOUT(window.model->isViewFilled(), 5000);
        QCOMPARE(name->text(), QStringLiteral("Algebra"));
        // Two requests: the first was answered with the error, the second was sent by the retry.
        // The form is not closed, and the user is not asked again.
        QCOMPARE(m_fixture.requests(WebRoutes::lmsClassGetPath()).size(), 2);
        QCOMPARE(closed.count(), 0);
        QCOMPARE(responder.count(), 1);
        QVERIFY(saves().isEmpty());
        return;
    }
    // Cancel merely sends the closing signal. No dialog surrounds the container in this test, so
    // the form stays on screen and the steps below can still use it.
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!window.model->isViewFilled());
    QVERIFY(name->text().isEmpty());

    // Whatever the user does in what is left of the form, nothing reaches the class.
    typeName(container, QStringLiteral("Fractions"));
    // Tomorrow at 10:30 lies in the future whatever the time of the run, so the start itself is no
    // reason for a refused save.
    pickStart(container, QDateTime(QDate::currentDate().addDays(1), QTime(10, 30)));
    auto *publish = container->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QVERIFY(publish);
    QTest::mouseClick(publish, Qt::LeftButton);
    QTest::qWait(200);
    QVERIFY(saves().isEmpty());
    // Still the single request that failed: neither the cancel nor the later input loaded the
    // class again.
    QCOMPARE(m_fixture.requests(WebRoutes::lmsClassGetPath()).size(), 1);
}

// ---- The whole window: opened by the page, filled by a user, saved at the wire ----

void TestCreateClassPresenter::lmsWindowEndToEnd()
{
    m_fixture.service().setRoute(WebRoutes::lmsClassCreatePath(), QString(),
                                 WebReply::ok(QJsonObject {{"classId", QString::number(kClass)}}).delayed(200));
    QSignalSpy engine(NuvEngine::CourseEngine::instance(), &NuvEngine::CourseEngine::signalCreateClassAndKejieOk);
    // The units are set before the window is built, so that the unit field has "Unit 10" to offer
    // when pickUnit() looks for it.
    NuvEngine::CourseEngine::instance()->setCourseUnits(kCourse, {{5, QStringLiteral("Unit 9")},
                                                                  {6, QStringLiteral("Unit 10")}});

    // As the course page builds it.
    auto *dialog = new NuvCustomNormalDialog;
    // The dialog is deleted by hand near the end. Should it have gone by itself before that, the
    // guard is null and the delete does nothing.
    QPointer<NuvCustomNormalDialog> dialogGuard(dialog);
    auto *container = new LMSCreateClassViewNew;
    auto *model = new LMSCreateClassServiceModel(kSchool, kCourse, 0, addPageUrl(), container->getWebView(), container);
    auto *viewModel = new LMSCreateClassViewModel(container, static_cast<CreateClassModel *>(model), container);
    viewModel->initByUrl(kSchool, addPageUrl());
    model->setCourseOpData(QStringLiteral("{\"op\":\"add\"}"));
    QSignalSpy closed(model, &ServiceBase::signalViewClosed);
    // The model announces that it is done but does not close the dialog. This connection does so,
    // and the check that the dialog is hidden depends on it.
    connect(model, &ServiceBase::signalViewClosed, dialog, &QDialog::accept);
    dialog->setCenterWidget(container);
    dialog->setCurrentFixSize(578, 720);
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), 5000);
    auto *spinner = container->findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner && !spinner->isSpinning());

    // The user types the class name, picks a unit, a seat count and a start ...
    typeName(container, QStringLiteral("Fractions"));
    QTRY_COMPARE(model->getName(), QStringLiteral("Fractions"));
    pickUnit(container, QStringLiteral("Unit 10"));
    // The save is later expected to carry seatNum 2, isHd 2 and isDc 3 for this one choice, so a
    // single row of the popup sets three fields.
    pickSeat(container, QStringLiteral("1V1(Dual camera)"));
    const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 30));
    pickStart(container, start);

    // ... records the classroom and turns web live on ...
    NuvTest::saveScreenshot(dialog, QStringLiteral("presenter-lms-window-named"));
    auto *record = container->findChild<ToggleButton *>(QStringLiteral("recGroupRecClassToggleBtn"));
    QVERIFY(record && record->isVisible());
    // The toggle may be on already, and a click would then turn recording off. The web live box
    // below is handled the same way.
    if (!record->isToggledOn())
        QTest::mouseClick(record, Qt::LeftButton, Qt::NoModifier, record->rect().center());
    QTRY_VERIFY(model->getRecordType() != 0);
    auto *webLive = container->findChild<QCheckBox *>(QStringLiteral("webLiveChecbox"));
    QVERIFY(webLive && webLive->isVisible());
    // A disabled box ignores clicks, so the test waits until it can be used. Recording has reached
    // the model by then, through the wait further up.
    QTRY_VERIFY(webLive->isEnabled());
    if (!webLive->isChecked())
        QTest::mouseClick(webLive, Qt::LeftButton, Qt::NoModifier, QPoint(8, webLive->height() / 2));
    QTRY_VERIFY(model->getLiveState() != 0);
    NuvTest::saveScreenshot(dialog, QStringLiteral("presenter-lms-window-filled"));

    // ... and publishes.
    auto *publish = container->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QVERIFY(publish && !NuvUtils::isCustomedDisabled(publish));
    QTest::mouseClick(publish, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.requests(WebRoutes::lmsClassCreatePath()).size(), 1, 5000);
    // A copy, not a reference, so its fields can still be compared at the end, after the dialog
    // and everything in it have been deleted.
    const WebRequestRecord save = m_fixture.requests(WebRoutes::lmsClassCreatePath()).first();
    QCOMPARE(save.fields.value("name"), QStringLiteral("Fractions"));
    QCOMPARE(save.fields.value("courseId"), QString::number(kCourse));
    // No teacher was picked in the form, so the signed-in user must be sent as the teacher.
    QCOMPARE(save.fields.value("teacherUid"), QString::number(kMe));
    QCOMPARE(save.fields.value("liveState"), QStringLiteral("1"));
    QCOMPARE(save.fields.value("publishFlag"), QStringLiteral("2"));

    // The course engine hears of the new class, the dialog closes.
    QTRY_COMPARE_WITH_TIMEOUT(engine.count(), 1, 5000);
    // The signal carries the school, the course and the new lesson, in that order. The lesson's id
    // has to be the classId from the service's reply, while its name is the one typed by the user.
    QCOMPARE(engine.first().at(0).toULongLong(), kSchool);
    QCOMPARE(engine.first().at(1).toULongLong(), kCourse);
    const auto lesson = qvariant_cast<NuvEngine::LessonInfo>(engine.first().at(2));
    QCOMPARE(lesson.lessonId, kClass);
    QCOMPARE(lesson.name, QStringLiteral("Fractions"));
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!dialog->isVisible());
    delete dialogGuard.data();
    // The unit, the seat count and the start picked in the form.
    QCOMPARE(save.fields.value("unitName"), QStringLiteral("Unit 10"));
    QCOMPARE(save.fields.value("seatNum"), QStringLiteral("2"));
    QCOMPARE(save.fields.value("isHd"), QStringLiteral("2"));
    QCOMPARE(save.fields.value("isDc"), QStringLiteral("3"));
    // The start is sent as seconds since the epoch, so the local time picked in the form must give
    // the same moment as the QDateTime built in the test.
    QCOMPARE(save.fields.value("startTime"), QString::number(start.toSecsSinceEpoch()));
}

// Supplies the program's main(). The moc include after it is needed because the Q_OBJECT class is
// declared in this source file and not in a header.
NUV_WEBENGINE_TEST_MAIN(TestCreateClassPresenter)
#include "tst_createclasspresenter.moc"
