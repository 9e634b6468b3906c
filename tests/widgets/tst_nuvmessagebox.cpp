/*
 * Runs message boxes, frame dialogs and file dialogs with a NuvModalTestResponder standing in for
 * the user. The usual path is to create the responder on the stack, give it an answer through a
 * callback or a queue, make the blocking call, then compare the returned value with the record the
 * responder kept. The responder works by scope: when it is destroyed the one before it takes over
 * again and windows left open are closed. Tests without a responder click or close the box
 * themselves, or only construct it and read its state.
 */
#include "support/nuvtest.h"

#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvmodaltestresponder.h"

#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Only visible windows count, because Qt lists a top-level widget for as long as it exists. A
// window that is hidden but still waits for its deferred deletion is therefore no leftover.
QList<QWidget *> visibleTopLevels()
{
    QList<QWidget *> result;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            result.append(widget);
    }
    return result;
}

} // namespace

class TestNuvMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name after each test function, once per data row, and does not
    // count it as a test.
    void cleanup();

    void warningAnsweredThroughResponder_data();
    void warningAnsweredThroughResponder();
    void warningOnParentAndInformation();
    void themeFollowsTemplateArgument();
    void directExecIsRouted();
    void openedBoxClickedIsDeletedAfterOneClick_data();
    void openedBoxClickedIsDeletedAfterOneClick();
    void closedWithoutButton();
    void customButtonsAndRightButton();
    void textIsPlain();
    void frameDialogAnsweredAndClassName();
    void fileDialogsGoThroughResponder();
    void nestedResponderIsRestored();
    void responderClosesWhatTheTestLeftOpen();
    void frameTitleShownAsWritten();
};

void TestNuvMessageBox::cleanup()
{
    // A window left open fails at the test that left it, before it can upset a later test that
    // counts windows.
    QCOMPARE(visibleTopLevels().size(), 0);
}

void TestNuvMessageBox::warningAnsweredThroughResponder_data()
{
    // The answer column is what the responder gives for the dialog, and expected is what warning()
    // hands to its caller.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    // Lists the buttons in the order of the record, which is not the order of the flags: Ok |
    // Cancel is expected as Cancel, then Ok.
    QTest::addColumn<QList<int>>("shownButtons");
    QTest::addColumn<int>("expected");

    const QList<int> okOnly = {NuvMessageBox::Ok};
    QTest::newRow("ok pressed") << "ID_Warning" << "The lesson could not be deleted." << int(NuvMessageBox::Ok)
                                << int(NuvMessageBox::Ok) << okOnly << int(NuvMessageBox::Ok);
    QTest::newRow("empty title and text") << "" << "" << int(NuvMessageBox::Ok) << int(NuvMessageBox::Ok) << okOnly
                                          << int(NuvMessageBox::Ok);
    // Answer 0 ends the box without a press. The caller must then see NoButton, even though Ok is
    // the one button on the box.
    QTest::newRow("closed by the window control")
        << "ID_Warning" << "text" << int(NuvMessageBox::Ok) << 0 << okOnly << int(NuvMessageBox::NoButton);
    QTest::newRow("cancel of two") << "ID_Information" << "Leave the form?"
                                   << int(NuvMessageBox::Ok | NuvMessageBox::Cancel) << int(NuvMessageBox::Cancel)
                                   << QList<int>{NuvMessageBox::Cancel, NuvMessageBox::Ok}
                                   << int(NuvMessageBox::Cancel);
    // An answer that is not a button of the box ends it like a closed box would, with that value.
    QTest::newRow("answer not on the box") << "t" << "x" << int(NuvMessageBox::Ok) << int(NuvMessageBox::Save)
                                           << okOnly << int(NuvMessageBox::Save);
}

void TestNuvMessageBox::warningAnsweredThroughResponder()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QFETCH(QList<int>, shownButtons);
    QFETCH(int, expected);

    NuvModalTestResponder responder;
    // Filled in by the callback, as the box can no longer be asked once warning() has returned.
    bool wasVisible = false;
    // Runs while warning() is still blocked and the box exists; the returned number becomes the
    // result of the box.
    responder.setAnswerFunc([&](QDialog *dialog) {
        wasVisible = dialog->isVisible();
        // The row's name becomes part of the picture's name, with dashes for blanks: "ok pressed"
        // gives messagebox-warning-ok-pressed, so each row has its own.
        NuvTest::saveScreenshot(dialog, QStringLiteral("messagebox-warning-%1")
                                            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        return answer;
    });

    const NuvMessageBox::StandardButton result = ThemeMessageBox<1>::warning(
        nullptr, title, text, NuvMessageBox::StandardButtons(buttons), NuvMessageBox::NoButton);

    QCOMPARE(int(result), expected);
    QCOMPARE(responder.count(), 1);
    // The record keeps title, text and buttons itself, so they can be compared after the dialog is
    // deleted. Its m_window is what shows that the deletion took place.
    const NuvModalRecordPod record = responder.last();
    QCOMPARE(record.m_className, QStringLiteral("NuvMessageBox"));
    QCOMPARE(record.m_title, title);
    QCOMPARE(record.m_text, text);
    QCOMPARE(record.m_buttons, shownButtons);
    QCOMPARE(record.m_answer, answer);
    QVERIFY(wasVisible);
    // Delete-on-close: the box is gone when warning returns, and no window stays open.
    QVERIFY(record.m_window.isNull());
    QCOMPARE(visibleTopLevels().size(), 0);
}

void TestNuvMessageBox::warningOnParentAndInformation()
{
    QWidget page;
    page.resize(400, 300);
    page.show();

    NuvModalTestResponder responder;
    QWidget *parentSeen = nullptr;
    responder.setAnswerFunc([&](QDialog *dialog) {
        // The parent has to be read here, while the dialog is alive; afterwards only the saved
        // pointer is compared.
        parentSeen = dialog->parentWidget();
        return int(NuvMessageBox::Ok);
    });
    // The module passes Qt's message box values.
    QCOMPARE(ThemeMessageBox<1>::information(&page, QStringLiteral("ID_Information"), QStringLiteral("Saved."),
                                             QMessageBox::Ok),
             QMessageBox::Ok);
    // Two things are checked: the page really became the parent, and the finished box no longer
    // hangs among its children.
    QCOMPARE(parentSeen, &page);
    QCOMPARE(page.findChildren<NuvMessageBox *>().size(), 0);
    page.hide();
}

void TestNuvMessageBox::themeFollowsTemplateArgument()
{
    NuvModalTestResponder responder;
    QList<int> themes;
    responder.setAnswerFunc([&](QDialog *dialog) {
        // The themes are collected in call order, so the list ends as Normal for template argument
        // 0 followed by Light for 1.
        themes.append(int(qobject_cast<NuvMessageBox *>(dialog)->theme()));
        return int(NuvMessageBox::Ok);
    });
    ThemeMessageBox<0>::warning(nullptr, QStringLiteral("a"), QStringLiteral("b"));
    ThemeMessageBox<1>::warning(nullptr, QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(themes, (QList<int>{NuvMessageBox::EnThemeNormal, NuvMessageBox::EnThemeLight}));
}

void TestNuvMessageBox::directExecIsRouted()
{
    NuvModalTestResponder responder;
    // The answer must be queued before exec(), which does not return until the box has ended.
    responder.queueAnswer(NuvMessageBox::Ok);
    QPointer<NuvMessageBox> box = ThemeMessageBox<1>::createMessageBox(nullptr, QStringLiteral("t"),
                                                                      QStringLiteral("x"), NuvMessageBox::Ok);
    // A spy keeps the signals it recorded after the sender is gone, so it can still be read once
    // the box has deleted itself.
    QSignalSpy clicked(box.data(), &NuvMessageBox::buttonClicked);
    // Application code runs the box with exec(): the responder answers it, as a press of Ok.
    QCOMPARE(box->exec(), int(NuvMessageBox::Ok));
    // The box is already deleted when exec() returns. A caller that needs it afterwards must hold
    // a QPointer, as here.
    QVERIFY(box.isNull());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<NuvMessageBox::StandardButton>(), NuvMessageBox::Ok);
}

void TestNuvMessageBox::openedBoxClickedIsDeletedAfterOneClick_data()
{
    QTest::addColumn<bool>("throughResponder");
    QTest::newRow("answered by the responder") << true;
    QTest::newRow("pressed with the mouse") << false;
}

void TestNuvMessageBox::openedBoxClickedIsDeletedAfterOneClick()
{
    QFETCH(bool, throughResponder);

    QWidget page;
    page.show();
    // With a null pointer no responder takes part, and the opened box stays up until the real
    // mouse click.
    QScopedPointer<NuvModalTestResponder> responder(throughResponder ? new NuvModalTestResponder : nullptr);
    if (responder)
        responder->queueAnswer(NuvMessageBox::Save);

    // The three lists run in parallel, one entry per button. Here Ok is labelled ID_Cancel and
    // Save is labelled ID_OK, with Save flagged for the right-hand place, so the label says
    // nothing about the value that is reported.
    auto pod = QSharedPointer<CustomMessageBoxPod>::create(
        QString(), QString(), QVector<int>{NuvMessageBox::Ok, NuvMessageBox::Save},
        QVector<QString>{QStringLiteral("ID_Cancel"), QStringLiteral("ID_OK")}, QVector<bool>{false, true});
    QPointer<NuvMessageBox> box = ThemeMessageBox<1>::createMessageBox(
        &page, QStringLiteral("ID_Information"), QStringLiteral("Changes will be lost."), NuvMessageBox::Ok,
        NuvMessageBox::Ok, pod);
    // open() does not wait for the user, so the caller has no point at which to delete the box.
    // The attribute makes closing do it.
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!box->isVisible());

    // The list is declared before context, so context is destroyed first. That cuts the connection
    // before the list captured by reference goes away.
    QList<NuvMessageBox::StandardButton> handled;
    QObject context;
    connect(box.data(), &NuvMessageBox::buttonClicked, &context, [&](NuvMessageBox::StandardButton which) {
        handled.append(which);
    });
    box->open();
    // This holds with a responder too: it answers from the event loop, not inside open().
    QVERIFY(box->isVisible());
    NuvTest::saveScreenshot(box, QStringLiteral("messagebox-open-custom-buttons"));
    if (!throughResponder)
        QTest::mouseClick(box->button(NuvMessageBox::Save), Qt::LeftButton);

    // Deletion happens in the event loop, so the test keeps it running until the QPointer turns
    // null.
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 5000);
    // Comparing the whole list catches a missing signal as well as a second one for the same
    // click.
    QCOMPARE(handled, QList<NuvMessageBox::StandardButton>{NuvMessageBox::Save});
    if (responder) {
        QCOMPARE(responder->count(), 1);
        QCOMPARE(responder->last().m_buttonTexts, (QStringList{"ID_Cancel", "ID_OK"}));
    }
    page.hide();
}

void TestNuvMessageBox::closedWithoutButton()
{
    QPointer<NuvMessageBox> box =
        ThemeMessageBox<1>::createMessageBox(nullptr, QStringLiteral("t"), QStringLiteral("x"), NuvMessageBox::Ok);
    QSignalSpy clicked(box.data(), &NuvMessageBox::buttonClicked);
    QSignalSpy finished(box.data(), &QDialog::finished);
    box->open();
    QVERIFY(box->close());
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 5000);
    // A close without a press emits finished with NoButton but no buttonClicked. Code that listens
    // to buttonClicked alone is not told of it.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(NuvMessageBox::NoButton));
}

void TestNuvMessageBox::customButtonsAndRightButton()
{
    {
        // These boxes are constructed and inspected but never shown, so they can live on the
        // stack.
        ThemeMessageBox<1> box(nullptr, QStringLiteral("t"), QStringLiteral("x"),
                               NuvMessageBox::Ok | NuvMessageBox::Cancel);
        QCOMPARE(box.buttons(), (QList<NuvMessageBox::StandardButton>{NuvMessageBox::Cancel, NuvMessageBox::Ok}));
        QVERIFY(box.isRightButton(NuvMessageBox::Ok));
        QVERIFY(!box.isRightButton(NuvMessageBox::Cancel));
        // Asking for a button the box does not have gives null.
        QVERIFY(!box.button(NuvMessageBox::Save));
    }
    {
        // The flagged extra button is the right-hand one even when listed first.
        auto pod = QSharedPointer<CustomMessageBoxPod>::create(
            QString(), QString(), QVector<int>{NuvMessageBox::Save, NuvMessageBox::Ok},
            QVector<QString>{QStringLiteral("Keep"), QString()}, QVector<bool>{true, false});
        // Ok comes both as a standard button and in the pod, yet appears once. Save moves from
        // first to last because its flag is true.
        ThemeMessageBox<1> box(nullptr, QStringLiteral("t"), QStringLiteral("x"), NuvMessageBox::Ok,
                               NuvMessageBox::NoButton, pod);
        QCOMPARE(box.buttons(), (QList<NuvMessageBox::StandardButton>{NuvMessageBox::Ok, NuvMessageBox::Save}));
        QVERIFY(box.isRightButton(NuvMessageBox::Save));
        QVERIFY(!box.isRightButton(NuvMessageBox::Ok));
        QCOMPARE(box.buttonText(NuvMessageBox::Save), QStringLiteral("Keep"));
        // The pod's text for Ok is empty, and the button must still end up with a label.
        QVERIFY(!box.buttonText(NuvMessageBox::Ok).isEmpty());
        // Callers may retitle a button.
        box.button(NuvMessageBox::Ok)->setText(QStringLiteral("Back"));
        QCOMPARE(box.buttonText(NuvMessageBox::Ok), QStringLiteral("Back"));
    }
}

void TestNuvMessageBox::textIsPlain()
{
    const QString markup = QStringLiteral("<b>name</b> <a href=\"http://example.invalid\">x</a>");
    ThemeMessageBox<1> box(nullptr, markup, markup);
    const QList<QLabel *> labels = box.findChildren<QLabel *>();
    // At least two labels are needed, one for the title and one for the text, or the loop would
    // prove nothing.
    QVERIFY(labels.size() >= 2);
    int shown = 0;
    for (QLabel *label : labels) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        if (label->text() == markup)
            ++shown;
    }
    // Title and text use the same string, so exactly two labels must hold it. The format is
    // checked separately because QLabel::text() returns the markup unchanged even when it is drawn
    // as rich text.
    QCOMPARE(shown, 2);
}

void TestNuvMessageBox::frameDialogAnsweredAndClassName()
{
    NuvModalTestResponder responder;
    responder.queueAnswer(QDialog::Accepted);
    NuvCustomNormalDialog dialog(5, nullptr, Qt::WindowFlags(), nullptr, false);
    // Pages look the frame up by this literal class name, so renaming the class breaks them
    // without a build error.
    QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), QStringLiteral("NuvCustomNormalDialog"));
    dialog.setTitleText(QStringLiteral("ID_SetCoverProfilePhoto"));
    dialog.setCenterWidget(new QLabel(QStringLiteral("picker")), true);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(responder.last().m_className, QStringLiteral("NuvCustomNormalDialog"));
    QCOMPARE(responder.last().m_title, QStringLiteral("ID_SetCoverProfilePhoto"));
    // The dialog is on the stack and outlives exec(); the answer only hides it.
    QVERIFY(!dialog.isVisible());
}

void TestNuvMessageBox::fileDialogsGoThroughResponder()
{
    // An empty file is created so that the path answered below really exists. QTemporaryDir
    // removes it together with the directory.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cover.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    NuvModalTestResponder responder;
    // Without a file answer the call ends like a cancelled dialog and returns an empty path.
    QCOMPARE(NuvModal::getOpenFileName(nullptr, QStringLiteral("Choose"), dir.path()), QString());
    responder.setFileAnswer(path);
    QCOMPARE(NuvModal::getOpenFileName(nullptr, QStringLiteral("Choose"), dir.path()), path);
    // The call without an answer is counted as well.
    QCOMPARE(responder.count(), 2);
    QCOMPARE(responder.last().m_className, QStringLiteral("QFileDialog"));
    QCOMPARE(responder.last().m_title, QStringLiteral("Choose"));
}

void TestNuvMessageBox::nestedResponderIsRestored()
{
    // The responder is program-wide state, so the test first makes sure none is left from before.
    QVERIFY(!NuvModal::hasResponder());
    {
        NuvModalTestResponder outer;
        {
            NuvModalTestResponder inner;
            inner.queueAnswer(NuvMessageBox::Ok);
            ThemeMessageBox<1>::warning(nullptr, QStringLiteral("inner"), QString());
            QCOMPARE(inner.count(), 1);
        }
        // The inner responder is gone by now. A count of 1 below shows that outer got this box and
        // not the inner one.
        outer.queueAnswer(NuvMessageBox::Ok);
        ThemeMessageBox<1>::warning(nullptr, QStringLiteral("outer"), QString());
        QCOMPARE(outer.count(), 1);
        QCOMPARE(outer.last().m_title, QStringLiteral("outer"));
    }
    QVERIFY(!NuvModal::hasResponder());
}

void TestNuvMessageBox::responderClosesWhatTheTestLeftOpen()
{
    // Declared outside the block, because they are read after the responder's destructor has run
    // at its closing brace.
    QPointer<NuvMessageBox> opened;
    QPointer<QWidget> shown;
    int rejected = 0;
    {
        NuvModalTestResponder responder;
        // Opened, but the test ends before the event loop answers it.
        opened = ThemeMessageBox<1>::createMessageBox(nullptr, QStringLiteral("t"), QStringLiteral("x"));
        // Adds 1 for a finish with result 0 and nothing for another result, so the final value 1
        // means the box was rejected once.
        connect(opened.data(), &QDialog::finished, [&rejected](int result) { rejected += result == 0; });
        opened->open();
        // A plain window the page shows and the test never closes.
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose, true);
        NuvModal::show(window);
        shown = window;
        QVERIFY(opened->isVisible());
        QVERIFY(shown->isVisible());
    }
    // The windows may be deleted at once or a little later, so a null pointer and a hidden window
    // are both accepted here. The last check waits for the deletion itself.
    QVERIFY(opened.isNull() || !opened->isVisible());
    QVERIFY(shown.isNull() || !shown->isVisible());
    QCOMPARE(rejected, 1);
    QTRY_VERIFY_WITH_TIMEOUT(opened.isNull() && shown.isNull(), 5000);
}

void TestNuvMessageBox::frameTitleShownAsWritten()
{
    NuvCustomNormalDialog dialog;
    const QString title = QStringLiteral("R&D <b>group</b>");
    dialog.setTitleText(title);
    QCOMPARE(dialog.titleText(), title);
    // Both getters return the raw title. The button's text may hold "R&&D" instead, since Qt draws
    // a doubled ampersand as one and would take a single one as a shortcut mark.
    QCOMPARE(dialog.windowTitle(), title);
    // No "&" is taken as a shortcut mark: the button shows the title as it is.
    QVERIFY(QKeySequence::mnemonic(dialog.getTitle5()->text()).isEmpty());
    QCOMPARE(dialog.getTitle5()->text().replace(QStringLiteral("&&"), QStringLiteral("&")), title);
}

// The Q_OBJECT class is defined in a .cpp, so its moc file has to be included below the
// definition.
NUV_TEST_MAIN(TestNuvMessageBox)
#include "tst_nuvmessagebox.moc"
