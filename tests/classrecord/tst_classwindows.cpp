/*
 * Checks the frameless window that holds a class form and the message shown when a school's
 * storage is full. The window tests compose a window, put a form in it, and follow closing through
 * QPointers that turn null once the objects are deleted. The storage test writes a school's brief
 * into the shared StateStore, asks the helper, and lets a modal responder answer the box so that
 * the call cannot block. StateStore outlives each row, so the row clears it at the end.
 */
#include "lessoneditbase/classcreateutils.h"
#include "lessoneditbase/lessondetaildialoghelper.h"

#include "NuvUtils/statestore.h"
#include "NuvWidgets/icustomedtitlebar.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/titlebarview.h"
#include "support/nuvtest.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const quint64 kSchoolId = 18446744073709551557ULL;

} // namespace

class TestClassWindows : public QObject
{
    Q_OBJECT

private slots:
    void composedWindow();
    void closeButtonClosesTheWindowAndItsForm();
    void otherTitleButtonsLeaveItOpen();
    void storageTip_data();
    void storageTip();

private:
    // Parent of the windows and of the message box; it is not shown itself.
    QWidget m_mainWindow;
};

void TestClassWindows::composedWindow()
{
    QPointer<NuvCustomNormalWindow> window =
        ClassCreateUtils::composeCustomNormalWindow(&m_mainWindow, QStringLiteral("Add a lesson <b>now</b>"));
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("createClassTopWindow"));
    QCOMPARE(window->parentWidget(), &m_mainWindow);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(window->minimumSize(), QSize(578, 720));
    QCOMPARE(window->maximumSize(), QSize(578, 720));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));

    auto *titleBar = qobject_cast<TitleBarView *>(window->titleBar());
    QVERIFY(titleBar);
    QCOMPARE(titleBar->titleText(), QStringLiteral("Add a lesson <b>now</b>"));
    auto *title = titleBar->findChild<QLabel *>(QStringLiteral("titleBarTitle"));
    QVERIFY(title);
    // With plain text the tags in the title are shown as typed and not read as markup.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QVERIFY(titleBar->titleButton(ICustomedTitleBar::EnCloseButton));
    QCOMPARE(titleBar->titleButton(ICustomedTitleBar::EnCloseButton)->size(), QSize(30, 24));

    window->setCenterWidget(new QLabel(QStringLiteral("form")));
    window->show();
    // Shown, it is modal, and only the close button is offered.
    QVERIFY(window->isModal());
    QVERIFY(!titleBar->titleButton(ICustomedTitleBar::EnMenuButton)->isVisible());
    QVERIFY(!titleBar->titleButton(ICustomedTitleBar::EnMinimizeButton)->isVisible());
    QVERIFY(!titleBar->titleButton(ICustomedTitleBar::EnMaximizeButton)->isVisible());
    QVERIFY(titleBar->titleButton(ICustomedTitleBar::EnCloseButton)->isVisible());
    QCOMPARE(window->size(), QSize(578, 720));
    NuvTest::saveScreenshot(window, QStringLiteral("create-class-top-window"));
    window->close();
    // WA_DeleteOnClose deletes through the event loop, so the pointer is still set right after
    // close() and has to be waited for.
    QTRY_VERIFY(!window);
}

// A click on the title bar's close button hides and closes the window; the form goes with it.
void TestClassWindows::closeButtonClosesTheWindowAndItsForm()
{
    QPointer<NuvCustomNormalWindow> window = ClassCreateUtils::composeCustomNormalWindow(&m_mainWindow, "Edit");
    // Created without a parent; setCenterWidget() ties it to the window, which is why it must be
    // gone at the end.
    QPointer<QWidget> form = new QLabel(QStringLiteral("form"));
    window->setCenterWidget(form);
    window->show();
    // The click below is sent to a real button, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    auto *titleBar = qobject_cast<TitleBarView *>(window->titleBar());
    QSignalSpy clicks(titleBar, &ICustomedTitleBar::signalBtnClicked);
    QTest::mouseClick(titleBar->titleButton(ICustomedTitleBar::EnCloseButton), Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QTRY_VERIFY(!window);
    QVERIFY(!form);
}

void TestClassWindows::otherTitleButtonsLeaveItOpen()
{
    QPointer<NuvCustomNormalWindow> window = ClassCreateUtils::composeCustomNormalWindow(&m_mainWindow, "Edit");
    window->show();
    // These buttons are hidden in this window and cannot be clicked, so their signals are emitted
    // directly.
    emit window->titleBar()->signalBtnClicked(ICustomedTitleBar::EnMinimizeButton, QVariant());
    emit window->titleBar()->signalBtnClicked(ICustomedTitleBar::EnMenuButton, QVariant());
    QCoreApplication::processEvents();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    window->close();
    QTRY_VERIFY(!window);
}

// A true storageLimited is enough by itself. Otherwise storage is full when both counts are known
// and used has reached total; equality already counts.
void TestClassWindows::storageTip_data()
{
    QTest::addColumn<QString>("brief");
    QTest::addColumn<bool>("full");

    QTest::newRow("flagged full") << R"({"storageLimited": true})" << true;
    QTest::newRow("used reached total") << R"({"storageUsed": 100, "storageTotal": 100})" << true;
    // Cut to 32 unsigned bits these would become 2112827392 and 2840207360, and the full storage
    // would look as if it had room.
    QTest::newRow("beyond 32 bits") << R"({"storageUsed": 3000000000000, "storageTotal": 2000000000000})" << true;
    QTest::newRow("counts as text") << R"({"storageUsed": "11", "storageTotal": "10"})" << true;
    QTest::newRow("room left") << R"({"storageLimited": false, "storageUsed": 5, "storageTotal": 10})" << false;
    // A missing used count is not taken as reaching the total, so the class can go on.
    QTest::newRow("total only") << R"({"storageTotal": 10})" << false;
    QTest::newRow("nothing known") << QString() << false;
    QTest::newRow("not json") << "storage full" << false;
}

// Full storage: true and one light OK-only box with the two texts; otherwise false and nothing.
void TestClassWindows::storageTip()
{
    QFETCH(QString, brief);
    QFETCH(bool, full);

    StateStore::instance()->setSchoolInfoBrief(kSchoolId, brief);
    // Must exist before the call: it answers the box with Ok and records it, where a real box
    // would wait for a person.
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    QCOMPARE(LessonDetailDialogHelper::tipMsgBoxWhenStorageLimited(&m_mainWindow, kSchoolId), full);
    if (full) {
        QTRY_COMPARE(responder.count(), 1);
        const NuvModalRecordPod box = responder.last();
        QCOMPARE(box.m_className, QStringLiteral("NuvMessageBox"));
        QCOMPARE(box.m_title, qtTrId("ID_Information_Hint"));
        QCOMPARE(box.m_text, qtTrId("ID_CLASS_STORAGE_FULL_CANNOT_RECORD_CLASS"));
        QCOMPARE(box.m_buttons, QList<int>{NuvMessageBox::Ok});
    } else {
        // Gives a box that was merely queued the chance to appear before zero is checked.
        QCoreApplication::processEvents();
        QCOMPARE(responder.count(), 0);
    }
    // Another school's brief says nothing about this one.
    StateStore::instance()->setSchoolInfoBrief(kSchoolId, QString());
    // The neighbour is full and our own brief is empty, so a lookup that ignored the school id
    // would answer true.
    StateStore::instance()->setSchoolInfoBrief(kSchoolId + 1, R"({"storageLimited": true})");
    QCOMPARE(LessonDetailDialogHelper::tipMsgBoxWhenStorageLimited(&m_mainWindow, kSchoolId), false);
    StateStore::instance()->clear();
}

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp.
NUV_TEST_MAIN(TestClassWindows)

#include "tst_classwindows.moc"
