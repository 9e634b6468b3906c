#pragma once

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QObject;
class QUrl;
class QWidget;

// Every message box, modal dialog, picker and file dialog of the application runs through here.
//
// In the product the responder is empty and a window runs as Qt runs it: exec() blocks in a nested
// event loop until the user answers, open() shows the window and returns.
//
// A test installs a responder (usually through NuvModalTestResponder): exec() then shows the window,
// hands it to the responder and finishes it at once with the answer, so nothing waits for a person.
//   - The answer is the dialog's result: a NuvMessageBox::StandardButton value for message boxes
//     (the box's button is clicked, so buttonClicked is emitted as for a real press), and
//     QDialog::Accepted / QDialog::Rejected (or any int) for other dialogs.
//   - A responder may finish the window itself (click a button, call accept()); the result is then
//     the window's own and the returned answer is ignored.
//   - A window with Qt::WA_DeleteOnClose is deleted before exec() returns, as QDialog::exec does.
// With a responder installed, open() shows the window and answers it from the event loop, after the
// caller has returned: wait for the effect with QSignalSpy::wait or QTRY_COMPARE.
//
// The kit's dialogs (NuvMessageBox, NuvCustomNormalDialog, NuvDialog) route their own exec() and
// open() here, so `box->exec()` in application code is answered by a test's responder too.
namespace NuvModal {

using Responder = std::function<int(QDialog *dialog)>;
using ShowObserver = std::function<void(QWidget *window)>;

// Runs the dialog modally through the responder and returns its result.
int exec(QDialog *dialog);
// Runs a dialog made on the heap modally, for an owner that may die during the nested loop (a
// page closed by the host, a push that rebuilds it). The answer, or nothing when the owner or the
// dialog went meanwhile: then the caller returns at once and touches neither. The dialog is
// deleted with deleteLater, so the caller may still read from it before it returns to the event
// loop. Never put such a dialog on the stack under a parent: the parent's death would free it twice.
// Not for a dialog with Qt::WA_DeleteOnClose (it is gone when exec returns).
std::optional<int> execOwned(QDialog *dialog, const QObject *owner);
// Shows the dialog window-modally without blocking; a test responder answers it later.
void open(QDialog *dialog);
// Shows a non-modal window; a test observer is told about it (nothing answers it).
void show(QWidget *window);

// Opens the address in the system browser (QDesktopServices). While a test responder is installed
// the address is only handed to the external-URL observer: no browser starts, and the observer's
// answer stands for the desktop's. False when the desktop could not open it.
bool openExternalUrl(const QUrl &url);
using ExternalUrlObserver = std::function<bool(const QUrl &url)>;
ExternalUrlObserver setExternalUrlObserver(const ExternalUrlObserver &observer);

// Installs a responder (an empty one restores the product's behaviour); returns the previous one.
Responder setResponder(const Responder &responder);
Responder responder();
bool hasResponder();
ShowObserver setShowObserver(const ShowObserver &observer);
// Told about every dialog opened with open() while a responder is installed, before it is answered.
ShowObserver setOpenObserver(const ShowObserver &observer);

// Finishes a dialog that is being answered: clicks the message box button of that value when the
// box has one, otherwise QDialog::done(answer).
void answer(QDialog *dialog, int answer);

// File dialogs, through the same responder (a test responder selects a file with
// QFileDialog::selectFile and answers QDialog::Accepted). Empty when cancelled.
QString getOpenFileName(QWidget *parent, const QString &caption = QString(), const QString &dir = QString(),
                        const QString &filter = QString());
QString getSaveFileName(QWidget *parent, const QString &caption = QString(), const QString &dir = QString(),
                        const QString &filter = QString());
QString getExistingDirectory(QWidget *parent, const QString &caption = QString(), const QString &dir = QString());

} // namespace NuvModal
