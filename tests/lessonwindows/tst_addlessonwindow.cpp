/*
 * Drives the process's single add-lesson window from opening to closing. showAddLessonWindow
 * creates it hidden, it appears once its form's interface is ready, and it is deleted when its
 * form goes. These steps run from the event loop, so the tests wait with the QTRY macros. init
 * builds a course with four lessons that the user teaches, and cleanup removes what is left and
 * waits until currentAddLessonWindow answers null, because otherwise the next test could not open
 * a window of its own.
 */
#include "lessonformsetup.h"

#include "Model/LMSCreateKeJieModel/lmscreatekejiemodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "lessoneditbase/lessonformwindows.h"
#include "lmscreatekejieview/lmscreatekejietoppartviewnew.h"
#include "lmscreatekejieview/lmscreatekejieviewnew.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/titlebarview.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

// Ids at the edge of what other number types hold: read as a signed 64-bit number this one is
// negative, and the course id is 2^53 + 1, which a double rounds to 2^53. An id that passed
// through a double would no longer match.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kMe = 9007199254740995ULL;

// Finds the windows by the form inside them and does not ask currentAddLessonWindow, so a second
// window that the guard knew nothing about would be counted too.
QList<NuvCustomNormalWindow *> lessonFormWindows()
{
    QList<NuvCustomNormalWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<NuvCustomNormalWindow *>(widget);
        if (window && window->findChild<LMSCreateKeJieViewNew *>())
            found.append(window);
    }
    return found;
}

} // namespace

// The one add-lesson window of the process (showAddLessonWindow) and the form it holds.
class TestAddLessonWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneWindowAtATime();
    void shownCentredOnceTheFormIsReady();
    void closedFrom_data();
    void closedFrom();
    void picture();

private:
    NuvCustomNormalWindow *openWindow();

    // The fixture only carries the school id and lasts for the whole run. The two pointers below
    // are filled by init and emptied by cleanup.
    NuvTest::EngineFixture m_fixture{kSchoolId};
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<NuvModalTestResponder> m_responder;
};

void TestAddLessonWindow::initTestCase()
{
    // The texts compared below, such as the title "Add lesson", come from the catalogue.
    QVERIFY(NuvTest::installCatalogue());
}

void TestAddLessonWindow::init()
{
    // The engines are shared by the whole process, so courses and settings of the previous test
    // have to go first.
    LessonFormSetup::resetEngines();
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    m_fixture.course(kCourseId).name(QStringLiteral("Maths")).add();
    // Four lessons, so that the form proposes "Maths - 5" as the name of the next one.
    for (quint64 lesson = 1; lesson <= 4; ++lesson)
        m_fixture.lesson(kCourseId, lesson).role(LessonRoleTeacher).add();
    // Adds the user as teacher of the course and a school setting that allows adding lessons.
    LessonFormSetup::teachCourse(m_fixture, kSchoolId, kCourseId, kMe);
    m_responder = std::make_unique<NuvModalTestResponder>();
    m_mainWindow = LessonFormSetup::showMainWindow();
}

void TestAddLessonWindow::cleanup()
{
    // The form windows are children of the main window, so they are deleted before it. The loop
    // walks a list of its own, which deleting a window does not change.
    for (NuvCustomNormalWindow *window : lessonFormWindows())
        delete window;
    QTRY_VERIFY(!currentAddLessonWindow());
    // Cleared while the main window still exists, so that no pointer to a deleted window stays
    // behind.
    NuvUtils::setSettledMainWindow(nullptr);
    m_responder.reset();
    m_mainWindow.reset();
}

NuvCustomNormalWindow *TestAddLessonWindow::openWindow()
{
    // The name passed here must not turn up in the form: shownCentredOnceTheFormIsReady expects
    // "Maths - 5".
    showAddLessonWindow(kSchoolId, kCourseId, QStringLiteral("not used"));
    // The window is usually still hidden at this point, so callers wait for it to become visible.
    return currentAddLessonWindow();
}

void TestAddLessonWindow::oneWindowAtATime()
{
    // A QPointer turns null when the window is deleted, which is how the test can tell deletion
    // from hiding.
    const QPointer<NuvCustomNormalWindow> first = openWindow();
    QVERIFY(first);
    QTRY_VERIFY(first->isVisible());
    // A second request leaves the open window alone.
    showAddLessonWindow(kSchoolId, kCourseId, QString());
    QCOMPARE(currentAddLessonWindow(), first.data());
    // Counted separately from the guard, which would go on naming the first window even if a
    // second had been made.
    QCOMPARE(lessonFormWindows().size(), 1);

    // Closed by its title bar's close button: the window and its form go, and the next request
    // opens a new window.
    const QPointer<LMSCreateKeJieViewNew> form = first->findChild<LMSCreateKeJieViewNew *>();
    auto *titleBar = qobject_cast<TitleBarView *>(first->titleBar());
    QVERIFY(titleBar);
    QTest::mouseClick(titleBar->titleButton(ICustomedTitleBar::EnCloseButton), Qt::LeftButton);
    // Closing hides the window at once, but the deletion comes later from the event loop, so the
    // next check has to wait.
    QVERIFY(first->isHidden());
    QTRY_VERIFY(first.isNull());
    QVERIFY(form.isNull());
    QVERIFY(!currentAddLessonWindow());
    const QPointer<NuvCustomNormalWindow> second = openWindow();
    QVERIFY(second);
    QTRY_VERIFY(second->isVisible());
    QCOMPARE(lessonFormWindows().size(), 1);
}

void TestAddLessonWindow::shownCentredOnceTheFormIsReady()
{
    // The event loop does not run between this call and the checks for "not ready" and "hidden",
    // so they see the state right after creation.
    NuvCustomNormalWindow *window = openWindow();
    QVERIFY(window);
    auto *form = window->findChild<LMSCreateKeJieViewNew *>();
    QVERIFY(form);
    // Held until the form's interface is ready.
    QVERIFY(!form->getUIInitializedFuture().isFinished());
    QVERIFY(window->isHidden());
    QTRY_VERIFY(form->getUIInitializedFuture().isFinished());
    QTRY_VERIFY(window->isVisible());

    QCOMPARE(window->objectName(), QStringLiteral("createClassTopWindow"));
    // Being a child of the main window is what makes the deletion order in cleanup matter.
    QCOMPARE(window->parentWidget(), m_mainWindow.get());
    QCOMPARE(window->size(), QSize(578, 720));
    QCOMPARE(window->geometry().center(), m_mainWindow->frameGeometry().center());
    QVERIFY(window->testAttribute(Qt::WA_ShowModal));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->titleBar()->titleText(), QStringLiteral("Add lesson"));
    QCOMPARE(window->centerWidget(), static_cast<QWidget *>(form));
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
    // The window leaves the form less than its height: it ends at the line above the bar.
    QWidget *line = form->findChild<QWidget *>(QStringLiteral("bottomSplitter"));
    // bottom() is y + height - 1, so one more is the first row below the top part, and the line
    // must lie exactly there.
    QTRY_COMPARE(form->getTopPartView()->geometry().bottom() + 1, line->y());

    // The form adds a lesson to the course: class id 0, adding, no status.
    auto *model = form->findChild<LMSCreateKeJieModel *>();
    QVERIFY(model);
    QCOMPARE(model->getSchoolId(), kSchoolId);
    QCOMPARE(model->getCourseId(), kCourseId);
    QCOMPARE(model->getClassId(), quint64(0));
    QVERIFY(model->isAddClass());
    QVERIFY(!model->isDraft());
    QVERIFY(!model->isPublicClass());
    QCOMPARE(model->getCopiedFromActivityId(), quint64(0));
    QCOMPARE(model->getClassStatus(), 0);
    QCOMPARE(model->getOnlyUseAsParentView(), static_cast<QWidget *>(window));
    // The form names the new lesson itself: the course's name and the number after its 4 lessons.
    QTRY_COMPARE(model->getName(), QStringLiteral("Maths - 5"));
}

// Each row ends the window in a different way. The outcome must be the same: the window is deleted
// and the guard is clear.
void TestAddLessonWindow::closedFrom_data()
{
    QTest::addColumn<QString>("how");
    // The form's interface will never be ready: its window closes instead of waiting hidden.
    QTest::newRow("interface never ready") << "form part gone";
    QTest::newRow("form gone before it was shown") << "form gone";
    QTest::newRow("form gone while shown") << "form gone while shown";
    QTest::newRow("cancel pressed") << "cancel";
    // The model closes the form after a save.
    QTest::newRow("form saved") << "saved";
}

void TestAddLessonWindow::closedFrom()
{
    QFETCH(QString, how);
    const QPointer<NuvCustomNormalWindow> window = openWindow();
    auto *form = window->findChild<LMSCreateKeJieViewNew *>();
    auto *model = form->findChild<LMSCreateKeJieModel *>();
    if (how == QLatin1String("form part gone")) {
        // Copied before the deletion, because the form itself may be gone by the time the
        // cancellation is seen. The copy shares the state of the original.
        const QFuture<void> ready = form->getUIInitializedFuture();
        delete form->getTopPartView();
        // The container follows its form from the event loop.
        QTRY_VERIFY(ready.isCanceled());
    } else if (how == QLatin1String("cancel")) {
        QTRY_VERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Pressed on the filled form, as a user does.
        QTRY_VERIFY(model->isViewFilled());
        // Sent by hand, so the button is enabled whatever the form's content allows. The button
        // named btnSaveDraft is the one that serves as cancel in this form.
        emit model->signalBtnEnableStatusChanged(true, EnFromSaveDraft);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnSaveDraft")), Qt::LeftButton);
    } else if (how == QLatin1String("saved")) {
        QTRY_VERIFY(window->isVisible());
        // Takes only the closing step that follows a save; nothing is saved here.
        model->closeView();
    } else {
        // Both remaining rows delete the form. "form gone" does so at once, while the window is
        // still hidden, and the other row waits until it is shown.
        if (how == QLatin1String("form gone while shown"))
            QTRY_VERIFY(window->isVisible());
        delete form;
    }
    // Hiding is not enough: the window must really be deleted.
    QTRY_VERIFY(window.isNull());
    QVERIFY(!currentAddLessonWindow());
    // The guard is clear: the next request opens a window again.
    NuvCustomNormalWindow *next = openWindow();
    QVERIFY(next);
    QTRY_VERIFY(next->isVisible());
}

void TestAddLessonWindow::picture()
{
    NuvCustomNormalWindow *window = openWindow();
    QTRY_VERIFY(window->isVisible());
    auto *model = window->findChild<LMSCreateKeJieModel *>();
    // The name arrives after the window is shown, and the picture should contain it.
    QTRY_COMPARE(model->getName(), QStringLiteral("Maths - 5"));
    // Gives the last repaint time to happen before the picture is taken.
    QTest::qWait(100);
    NuvTest::saveScreenshot(window, QStringLiteral("addlessonwindow"));
}

NUV_TEST_MAIN(TestAddLessonWindow)
#include "tst_addlessonwindow.moc"
