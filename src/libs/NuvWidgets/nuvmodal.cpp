/*
 * Runs dialogs either through Qt or through an installed responder, which stands in for the user.
 * exec() and the queued half of open() both end in runResponder(), which takes the result from the
 * dialog itself or applies the returned answer through answer(). The responder and the observers
 * are process-wide function objects, held in function statics and swapped by the setters.
 * Callbacks can close or delete a dialog, so QPointer guards are checked after them.
 */
#include "nuvmodal.h"

#include "nuvcustomnormaldialog.h"
#include "nuvmessagebox.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

namespace {

// A static inside the function is built on first use, so it is ready even for calls made during
// static initialisation. The setters assign through the returned reference.
NuvModal::Responder &currentResponder()
{
    static NuvModal::Responder responder;
    return responder;
}

NuvModal::ShowObserver &currentObserver()
{
    static NuvModal::ShowObserver observer;
    return observer;
}

NuvModal::ShowObserver &currentOpenObserver()
{
    static NuvModal::ShowObserver observer;
    return observer;
}

NuvModal::ExternalUrlObserver &currentExternalUrlObserver()
{
    static NuvModal::ExternalUrlObserver observer;
    return observer;
}

// The kit's own dialogs route exec() here; run Qt's exec for them, not their override again.
bool routesExecHere(const QDialog *dialog)
{
    return qobject_cast<const NuvMessageBox *>(dialog) || qobject_cast<const NuvCustomNormalDialog *>(dialog);
}

// Expects an installed responder and a dialog that is not null.
int runResponder(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    bool finished = false;
    int finishedResult = 0;
    // Records a finish made by the responder itself, which then takes precedence over its returned
    // answer.
    const QMetaObject::Connection connection =
        QObject::connect(dialog, &QDialog::finished, [&finished, &finishedResult](int result) {
            finished = true;
            finishedResult = result;
        });
    // Copy: a responder may install another one while it runs.
    const NuvModal::Responder responder = currentResponder();
    const int answer = responder(dialog);
    // The dialog's death has already removed the connection, so only the recorded result is left
    // to return.
    if (!guard)
        return finished ? finishedResult : answer;
    // The lambda refers to locals of this function and must not outlive it.
    QObject::disconnect(connection);
    if (finished)
        return finishedResult;
    // For a message box with an Ok button, answer 0x400 clicks Ok, and result() is then 0x400. The
    // click may delete the dialog, hence the second check.
    NuvModal::answer(guard, answer);
    return guard ? guard->result() : answer;
}

QString runFileDialog(QFileDialog &dialog)
{
    // A native dialog is outside the responder's reach; Qt's own widget dialog honours
    // selectFile().
    if (NuvModal::hasResponder())
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (NuvModal::exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

namespace NuvModal {

int exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // The qualified call skips the override that leads back here; other dialogs keep their virtual
    // exec().
    if (!currentResponder())
        return routesExecHere(dialog) ? dialog->QDialog::exec() : dialog->exec();

    QPointer<QDialog> guard(dialog);
    // Switched off while the responder runs, so that finishing the dialog does not delete it
    // before its result is read. The deletion is made up for below.
    const bool deleteOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    const int result = runResponder(dialog);
    if (guard) {
        guard->hide();
        if (deleteOnClose)
            delete guard.data();
    }
    return result;
}

std::optional<int> execOwned(QDialog *dialog, const QObject *owner)
{
    if (!dialog)
        return std::nullopt;
    // Both guards are needed: the owner and the dialog can die independently during the nested
    // loop.
    const QPointer<const QObject> ownerGuard(owner);
    QPointer<QDialog> guard(dialog);
    const int answer = exec(dialog);
    if (!guard)
        return std::nullopt;
    guard->deleteLater();
    // A null owner means there is none to watch, so the answer is still returned.
    if (owner && !ownerGuard)
        return std::nullopt;
    return answer;
}

void open(QDialog *dialog)
{
    if (!dialog)
        return;
    // Qualified, because NuvMessageBox::open() calls this function.
    dialog->QDialog::open();
    if (!currentResponder())
        return;
    QPointer<QDialog> guard(dialog);
    if (currentOpenObserver()) {
        // Called through a copy, so an observer may replace itself while it runs.
        const ShowObserver observer = currentOpenObserver();
        observer(dialog);
    }
    // With the dialog as context, the queued call is dropped if the dialog is destroyed first. The
    // lambda checks again, since the dialog may have been closed or the responder removed
    // meanwhile.
    QMetaObject::invokeMethod(
        dialog,
        [guard] {
            if (!guard || !guard->isVisible() || !currentResponder())
                return;
            runResponder(guard);
        },
        Qt::QueuedConnection);
}

void show(QWidget *window)
{
    if (!window)
        return;
    window->show();
    if (currentObserver()) {
        const ShowObserver observer = currentObserver();
        observer(window);
    }
}

ShowObserver setOpenObserver(const ShowObserver &observer)
{
    ShowObserver previous = currentOpenObserver();
    currentOpenObserver() = observer;
    return previous;
}

bool openExternalUrl(const QUrl &url)
{
    if (currentResponder()) {
        if (currentExternalUrlObserver()) {
            const ExternalUrlObserver observer = currentExternalUrlObserver();
            return observer(url);
        }
        // Without an observer the address counts as opened.
        return true;
    }
    return QDesktopServices::openUrl(url);
}

ExternalUrlObserver setExternalUrlObserver(const ExternalUrlObserver &observer)
{
    ExternalUrlObserver previous = currentExternalUrlObserver();
    currentExternalUrlObserver() = observer;
    return previous;
}

// Returning the previous responder lets a caller put it back later, as NuvModalTestResponder does.
Responder setResponder(const Responder &responder)
{
    Responder previous = currentResponder();
    currentResponder() = responder;
    return previous;
}

Responder responder()
{
    return currentResponder();
}

bool hasResponder()
{
    return static_cast<bool>(currentResponder());
}

ShowObserver setShowObserver(const ShowObserver &observer)
{
    ShowObserver previous = currentObserver();
    currentObserver() = observer;
    return previous;
}

// A value without a matching button, such as 0, goes to done() and emits no buttonClicked.
void answer(QDialog *dialog, int answer)
{
    if (!dialog)
        return;
    if (auto *box = qobject_cast<NuvMessageBox *>(dialog)) {
        if (QAbstractButton *button = box->button(static_cast<NuvMessageBox::StandardButton>(answer))) {
            button->click();
            return;
        }
    }
    dialog->done(answer);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile also accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    return runFileDialog(dialog);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    QFileDialog dialog(parent, caption, dir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return runFileDialog(dialog);
}

} // namespace NuvModal
