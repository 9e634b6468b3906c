/*
 * Drives the add and edit lesson form through real widgets and checks what a user would see and
 * when. For each test init rebuilds the engine data, the dialog responder and a main window;
 * cleanup takes them down, the form's window first. Tests that need the form in its window go
 * through openForm, which leaves that window in m_window, while the others build a view themselves
 * and own it. Where the form's reaction is the subject, the test emits the model's signal itself.
 * Functions ending in _data supply the rows QtTest feeds to the function of the same name.
 */
#include "lessonformsetup.h"

#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "lessoneditbase/lessonformwindows.h"
#include "lmscreatekejieview/lmscreatekejietoppartview.h"
#include "lmscreatekejieview/lmscreatekejietoppartviewnew.h"
#include "lmscreatekejieview/lmscreatekejieview.h"
#include "lmscreatekejieview/lmscreatekejieviewnew.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/nuvcustomlineeditwithtipandunderline.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "lessoneditbase/classcreateutils.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

// These ids show up wrong number handling. The school id is 59 below 2^64, so a signed 64-bit
// reading makes it -59; the course id is 2^53 + 1, which a double rounds to 9007199254740992.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = (quint64(1) << 62) + 1;
const quint64 kMe = 9007199254740995ULL;
const char kReadyLine[] = "whole public class view ready";

// Searches the whole subtree by object name, so one helper serves both looks as long as their
// buttons share these names. The result is null when no button has the name.
QPushButton *barButton(QWidget *form, const char *name)
{
    return form->findChild<QPushButton *>(QLatin1String(name));
}

// Counts lines that contain the text, not lines equal to it, so a prefix in the log line does not
// hide a match.
int readyLines(const NuvTest::LogCapture &log)
{
    return log.lines().filter(QLatin1String(kReadyLine)).size();
}

} // namespace

// The add and edit lesson form as a user sees it: its two looks, the bottom bar the model drives,
// the cancel button, the loading overlay and the container's readiness.
class TestLessonFormView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nameTakesFiftyCharacters_data();
    void nameTakesFiftyCharacters();
    void noMoreSettingsInTheNewLook_data();
    void noMoreSettingsInTheNewLook();
    void readyOnceAfterTheForm_data();
    void readyOnceAfterTheForm();
    void barFollowsTheModel_data();
    void barFollowsTheModel();
    void firstDraftVisibleShowsCancelAndPublish();
    void cancelClosesTheForm_data();
    void cancelClosesTheForm();
    void loadingOverlayFollowsTheModel();
    void oldLookTexts();

private:
    // The form of the factories, in its window as the pages open it; add or edit of kLessonId.
    LMSCreateKeJieViewNew *openForm(bool add);

    NuvTest::EngineFixture m_fixture{kSchoolId};
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<NuvModalTestResponder> m_responder;
    // The window can be destroyed when the form closes. This pointer then turns null, which
    // cancelClosesTheForm waits for and which makes the delete in cleanup do nothing.
    QPointer<NuvCustomNormalWindow> m_window;
};

void TestLessonFormView::initTestCase()
{
    // Without a catalogue qtTrId returns the bare id, and the comparisons with English texts would
    // fail. A failure here makes QtTest skip the test functions.
    QVERIFY(NuvTest::installCatalogue());
}

void TestLessonFormView::init()
{
    // The reset comes first, since the school, course and lesson added below would otherwise be
    // mixed with what the previous test left.
    LessonFormSetup::resetEngines();
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    m_fixture.course(kCourseId).name(QStringLiteral("Maths")).add();
    m_fixture.lesson(kCourseId, kLessonId)
        .name(QStringLiteral("Fractions"))
        .startsIn(3 * 3600)
        .role(LessonRoleTeacher)
        .teacher(kMe)
        .add();
    LessonFormSetup::teachCourse(m_fixture, kSchoolId, kCourseId, kMe);
    m_responder = std::make_unique<NuvModalTestResponder>();
    m_mainWindow = LessonFormSetup::showMainWindow();
}

void TestLessonFormView::cleanup()
{
    // Deleting the window also deletes the form inside it, before the main window and the
    // responder go. The wait that follows keeps a window still registered as current from leaking
    // into the next test.
    delete m_window.data();
    QTRY_VERIFY(!currentAddLessonWindow());
    // The settled main window is cleared while m_mainWindow still exists, so the pointer does not
    // outlast the widget.
    NuvUtils::setSettledMainWindow(nullptr);
    m_responder.reset();
    m_mainWindow.reset();
}

// The add path lets showAddLessonWindow build the window and then picks it up as the current one;
// the edit path builds window and view here, with the lesson read back from the engine. Both
// return the view found inside the window, or null when there is no window or no such view, so
// callers check the result first.
LMSCreateKeJieViewNew *TestLessonFormView::openForm(bool add)
{
    if (add) {
        showAddLessonWindow(kSchoolId, kCourseId, QString());
        m_window = currentAddLessonWindow();
    } else {
        m_window = ClassCreateUtils::composeCustomNormalWindow(m_mainWindow.get(), QStringLiteral("Edit lesson"));
        m_window->setFixedSize(578, 720);
        const int notStarted = 0;
        showLessonFormWindow(m_window,
                             createLmsEditLessonView(CourseEngine::instance()->snapshotLesson(kLessonId), notStarted,
                                                     m_window));
    }
    return m_window ? m_window->findChild<LMSCreateKeJieViewNew *>() : nullptr;
}

void TestLessonFormView::nameTakesFiftyCharacters_data()
{
    QTest::addColumn<bool>("newLook");
    QTest::newRow("new look") << true;
    QTest::newRow("old look") << false;
}

void TestLessonFormView::nameTakesFiftyCharacters()
{
    QFETCH(bool, newLook);
    std::unique_ptr<QWidget> form;
    if (newLook)
        form = std::make_unique<LMSCreateKeJieViewNew>();
    else
        form = std::make_unique<LMSCreateKeJieView>();
    form->resize(578, 720);
    form->show();
    auto *name = form->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    name->setFocus();
    // Sixty key presses against a limit of 50: the last ten must be dropped, not replace earlier
    // text or clear the field.
    QTest::keyClicks(name, QString(60, QLatin1Char('x')));
    QCOMPARE(name->text(), QString(50, QLatin1Char('x')));
    QCOMPARE(name->placeholderText(), QStringLiteral("Lesson name, up to 50 characters"));
}

void TestLessonFormView::noMoreSettingsInTheNewLook_data()
{
    QTest::addColumn<bool>("add");
    QTest::newRow("add") << true;
    QTest::newRow("edit") << false;
}

void TestLessonFormView::noMoreSettingsInTheNewLook()
{
    QFETCH(bool, add);
    LMSCreateKeJieViewNew *form = openForm(add);
    QVERIFY(form);
    auto *model = form->findChild<LMSCreateKeJieModel *>();
    QTRY_VERIFY(m_window->isVisible());
    // Filled as the presenter fills it: nothing brings the section back.
    QTRY_VERIFY(model->isViewFilled());
    auto *moreSettings = form->findChild<QWidget *>(QStringLiteral("moreSettingRootWidget"));
    QVERIFY(moreSettings);
    // isVisibleTo asks whether the section would show if the window did, so it tells a section
    // hidden on purpose from one that is merely inside a hidden window.
    QVERIFY(!moreSettings->isVisibleTo(m_window));
    // The other sections are shown.
    QVERIFY(form->findChild<QWidget *>(QStringLiteral("lineEditCourseName"))->isVisible());
    QTest::qWait(100);
    NuvTest::saveScreenshot(m_window, add ? QStringLiteral("lessonform-add") : QStringLiteral("lessonform-edit"));
}

void TestLessonFormView::readyOnceAfterTheForm_data()
{
    QTest::addColumn<bool>("newLook");
    QTest::newRow("new look") << true;
    QTest::newRow("old look") << false;
}

void TestLessonFormView::readyOnceAfterTheForm()
{
    QFETCH(bool, newLook);
    // The capture starts before the form is built, so a line logged during construction is counted
    // too.
    NuvTest::LogCapture log;
    std::unique_ptr<ViewBase> form;
    ViewBase *body = nullptr;
    if (newLook) {
        auto *view = new LMSCreateKeJieViewNew;
        body = view->getTopPartView();
        form.reset(view);
    } else {
        auto *view = new LMSCreateKeJieView;
        body = view->getTopPartView();
        form.reset(view);
    }
    QVERIFY(body);
    form->resize(578, 720);
    form->show();
    const QFuture<void> ready = form->getUIInitializedFuture();
    // Still unfinished straight after show, because no event has been processed yet. The waits
    // below run the event loop, and the body is awaited before its container.
    QVERIFY(!ready.isFinished());
    QCOMPARE(readyLines(log), 0);
    QTRY_VERIFY(body->getUIInitializedFuture().isFinished());
    // The container follows its form from the event loop.
    QTRY_VERIFY(ready.isFinished());
    QVERIFY(!ready.isCanceled());
    QCOMPARE(readyLines(log), 1);
    // A second ready line could only come later from the event loop, so the loop gets 50 ms more
    // before the count is compared again.
    QTest::qWait(50);
    QCOMPARE(readyLines(log), 1);
}

void TestLessonFormView::barFollowsTheModel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("publishFollows");
    QTest::addColumn<bool>("cancelFollows");
    QTest::newRow("15 publish") << int(EnFromDefault) << true << false;
    QTest::newRow("16 cancel") << int(EnFromSaveDraft) << false << true;
    QTest::newRow("14 duration") << int(EnFromDuration) << false << false;
    QTest::newRow("0 none") << int(EnFromControlNone) << false << false;
}

void TestLessonFormView::barFollowsTheModel()
{
    QFETCH(int, from);
    QFETCH(bool, publishFollows);
    QFETCH(bool, cancelFollows);
    std::unique_ptr<LMSCreateKeJieViewNew> built(createLmsAddLessonView(kSchoolId, kCourseId, QString(), nullptr));
    auto *model = built->findChild<LMSCreateKeJieModel *>();
    QVERIFY(model);
    QPushButton *publish = barButton(built.get(), "btnPublish");
    QPushButton *cancel = barButton(built.get(), "btnSaveDraft");
    // The state before the first signal is what a button that does not follow must keep. In the
    // row "14 duration" both buttons are compared with it after each of the three signals.
    const bool publishBefore = NuvUtils::isCustomedDisabled(publish);
    const bool cancelBefore = NuvUtils::isCustomedDisabled(cancel);
    // True, false, true covers both directions of change. In the row "15 publish" the disabled
    // state of the publish button must read false, true, false while the cancel button stays as it
    // was.
    for (bool enable : {true, false, true}) {
        emit model->signalBtnEnableStatusChanged(enable, EnFromControl(from));
        QCOMPARE(NuvUtils::isCustomedDisabled(publish), publishFollows ? !enable : publishBefore);
        QCOMPARE(NuvUtils::isCustomedDisabled(cancel), cancelFollows ? !enable : cancelBefore);
    }
}

void TestLessonFormView::firstDraftVisibleShowsCancelAndPublish()
{
    std::unique_ptr<LMSCreateKeJieViewNew> form(createLmsAddLessonView(kSchoolId, kCourseId, QString(), nullptr));
    auto *model = form->findChild<LMSCreateKeJieModel *>();
    form->resize(578, 720);
    // The form has to be shown, because isVisible is false for a child of a hidden window whatever
    // the signal did.
    form->show();
    QPushButton *publish = barButton(form.get(), "btnPublish");
    QPushButton *cancel = barButton(form.get(), "btnSaveDraft");
    emit model->signalSaveDraftBtnVisible(false);
    QVERIFY(cancel->isHidden());
    QVERIFY(publish->text() != qtTrId("ID_lmsCreateCourse_PublishNow"));
    emit model->signalSaveDraftBtnVisible(true);
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // Compared with the catalogue entry and with the literal: the first ties the button to the
    // right id, the second proves that the id has a translation.
    QCOMPARE(publish->text(), qtTrId("ID_lmsCreateCourse_PublishNow"));
    QCOMPARE(publish->text(), QStringLiteral("Publish"));
}

void TestLessonFormView::cancelClosesTheForm_data()
{
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("saved");
    QTest::newRow("add, cancel: the window") << true << false;
    QTest::newRow("edit, cancel: the view") << false << false;
    // The model closes the form after a save.
    QTest::newRow("add, saved: the window") << true << true;
    QTest::newRow("edit, saved: the view") << false << true;
}

void TestLessonFormView::cancelClosesTheForm()
{
    QFETCH(bool, add);
    QFETCH(bool, saved);
    const QPointer<LMSCreateKeJieViewNew> form = openForm(add);
    QVERIFY(form);
    QTRY_VERIFY(m_window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *model = form->findChild<LMSCreateKeJieModel *>();
    QTRY_VERIFY(model->isViewFilled());
    // The widget the model closes differs: the window for an add, the view itself for an edit. The
    // cast gives both branches of the conditional a common pointer type.
    QCOMPARE(model->getOnlyUseAsParentView(), add ? static_cast<QWidget *>(m_window) : form.data());
    if (saved) {
        model->closeView();
    } else {
        // As the lesson model's loading does, for an edit too.
        emit model->signalSaveDraftBtnVisible(true);
        emit model->signalBtnEnableStatusChanged(true, EnFromSaveDraft);
        QPushButton *cancel = barButton(form, "btnSaveDraft");
        QVERIFY(cancel->isVisible());
        QVERIFY(cancel->width() >= 88);
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // Whichever of the two was closed, view and window must both be destroyed, and that may take
    // the event loop, hence the waits.
    QTRY_VERIFY(form.isNull());
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!currentAddLessonWindow());
}

void TestLessonFormView::loadingOverlayFollowsTheModel()
{
    std::unique_ptr<LMSCreateKeJieViewNew> form(createLmsAddLessonView(kSchoolId, kCourseId, QString(), nullptr));
    auto *model = form->findChild<LMSCreateKeJieModel *>();
    QVERIFY(!form->isLoading());
    // The form need not be shown here, since isLoading and loadingText are asked of the view
    // itself.
    model->showLoading(QStringLiteral("Saving"));
    QVERIFY(form->isLoading());
    QCOMPARE(form->loadingText(), QStringLiteral("Saving"));
    model->stopLoading();
    QVERIFY(!form->isLoading());
}

void TestLessonFormView::oldLookTexts()
{
    LMSCreateKeJieView form;
    QVERIFY(form.getTopPartView());
    auto *name = form.findChild<NuvCustomLineEditWithTipAndUnderLine *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    QCOMPARE(name->maxLength(), 50);
    QCOMPARE(name->placeholderText(), QStringLiteral("Lesson name, up to 50 characters"));
    QCOMPARE(name->labelText(), QStringLiteral("Lesson name"));
    auto *duration = form.findChild<QListView *>(QStringLiteral("listViewCourseSpan"));
    // The cast gives null when the list has a delegate of another class, so the check below also
    // proves which delegate is installed.
    auto *delegate = qobject_cast<LMSComposeLineEditDelegate *>(duration->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->topTipText(), QStringLiteral("Duration"));
    QCOMPARE(barButton(&form, "btnPublish")->text(), QStringLiteral("Create"));
    QPushButton *cancel = barButton(&form, "btnSaveDraft");
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(cancel->width() >= 88);
    form.resize(578, 720);
    form.show();
    QTRY_VERIFY(form.getUIInitializedFuture().isFinished());
    NuvTest::saveScreenshot(&form, QStringLiteral("lessonform-oldlook"));
}

// The moc output is included after this line because the class with Q_OBJECT is defined in this
// source file and not in a header.
NUV_TEST_MAIN(TestLessonFormView)
#include "tst_lessonformview.moc"
