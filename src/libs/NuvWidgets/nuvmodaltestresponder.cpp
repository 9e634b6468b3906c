/*
 * Answers dialogs in tests and keeps a record of what was shown. The constructor installs four
 * NuvModal hooks that capture this object, and the destructor puts the previous ones back. Dialogs
 * arrive in respond(), which records them and picks an answer; windows shown without blocking are
 * only recorded. m_seen collects both kinds for the final clean-up. Nested responders must be
 * destroyed in reverse order of creation, since each restores the hooks it found.
 */
#include "nuvmodaltestresponder.h"

#include "nuvcustomnormaldialog.h"
#include "nuvmessagebox.h"

#include <QDialog>
#include <QFileDialog>

NuvModalTestResponder::NuvModalTestResponder()
{
    m_previousResponder = NuvModal::setResponder([this](QDialog *dialog) { return respond(dialog); });
    m_previousObserver = NuvModal::setShowObserver([this](QWidget *window) {
        m_shown.append(window);
        m_seen.append(window);
        m_records.append(describe(window));
    });
    // An opened dialog gets its record later, in respond(); noting it here lets the destructor
    // close it even if it was never answered.
    m_previousOpenObserver = NuvModal::setOpenObserver([this](QWidget *window) { m_seen.append(window); });
    m_previousExternalUrlObserver =
        NuvModal::setExternalUrlObserver([this](const QUrl &url) {
            m_externalUrls.append(url);
            return !m_externalUrlsRefused;
        });
}

NuvModalTestResponder::~NuvModalTestResponder()
{
    // The hooks go back first, so windows that appear while others close no longer reach this
    // object.
    NuvModal::setResponder(m_previousResponder);
    NuvModal::setShowObserver(m_previousObserver);
    NuvModal::setOpenObserver(m_previousOpenObserver);
    NuvModal::setExternalUrlObserver(m_previousExternalUrlObserver);
    // A test leaves no window behind: what it showed or opened and did not close is closed now
    // (a dialog is rejected, a delete-on-close window goes).
    const QList<QPointer<QWidget>> windows = m_seen;
    for (const QPointer<QWidget> &window : windows) {
        if (window && window->isVisible())
            window->close();
    }
}

void NuvModalTestResponder::setDefaultAnswer(int answer)
{
    m_defaultAnswer = answer;
}

// Answers are used first in, first out, one for each dialog, and only while no answer function is
// set.
void NuvModalTestResponder::queueAnswer(int answer)
{
    m_answers.enqueue(answer);
}

void NuvModalTestResponder::setAnswerFunc(const AnswerFunc &func)
{
    m_answerFunc = func;
}

// An empty path makes file dialogs answer Rejected.
void NuvModalTestResponder::setFileAnswer(const QString &path)
{
    m_fileAnswer = path;
}

QList<NuvModalRecordPod> NuvModalTestResponder::records() const
{
    return m_records;
}

int NuvModalTestResponder::count() const
{
    return m_records.size();
}

NuvModalRecordPod NuvModalTestResponder::last() const
{
    return m_records.isEmpty() ? NuvModalRecordPod() : m_records.last();
}

QList<QPointer<QWidget>> NuvModalTestResponder::shownWindows() const
{
    return m_shown;
}

QList<QUrl> NuvModalTestResponder::externalUrls() const
{
    return m_externalUrls;
}

// m_seen stays, so the destructor still closes earlier windows. The default answer, file answer
// and answer function stay too.
void NuvModalTestResponder::clear()
{
    m_externalUrls.clear();
    m_records.clear();
    m_shown.clear();
    m_answers.clear();
}

int NuvModalTestResponder::respond(QDialog *dialog)
{
    // Recorded before answering: the window may be deleted by the answer.
    NuvModalRecordPod record = describe(dialog);
    record.m_answered = true;
    const int index = m_records.size();
    m_records.append(record);
    m_seen.append(dialog);

    // The answer function goes before the queue, and the queue before the file or default answer.
    // A file dialog also uses up a queued answer: with a path set and 0 queued, the file is
    // selected but the dialog is rejected.
    int answer = m_defaultAnswer;
    if (auto *fileDialog = qobject_cast<QFileDialog *>(dialog)) {
        if (m_fileAnswer.isEmpty()) {
            answer = QDialog::Rejected;
        } else {
            fileDialog->selectFile(m_fileAnswer);
            answer = QDialog::Accepted;
        }
    }
    if (m_answerFunc) {
        // A copy, so the function may install another one while it runs.
        const AnswerFunc func = m_answerFunc;
        answer = func(dialog);
    } else if (!m_answers.isEmpty()) {
        answer = m_answers.dequeue();
    }
    // The function may open further dialogs, which append records, or call clear(); hence the
    // saved index and the range check.
    if (index < m_records.size())
        m_records[index].m_answer = answer;
    return answer;
}

NuvModalRecordPod NuvModalTestResponder::describe(QWidget *window)
{
    NuvModalRecordPod record;
    if (!window)
        return record;
    record.m_window = window;
    // ThemeMessageBox has no Q_OBJECT of its own, so it is reported as NuvMessageBox.
    record.m_className = QString::fromLatin1(window->metaObject()->className());
    record.m_objectName = window->objectName();
    record.m_title = window->windowTitle();
    if (auto *box = qobject_cast<NuvMessageBox *>(window)) {
        record.m_title = box->title();
        record.m_text = box->text();
        // Values and texts are appended together, so equal indexes belong to the same button, from
        // left to right.
        for (NuvMessageBox::StandardButton which : box->buttons()) {
            record.m_buttons.append(static_cast<int>(which));
            record.m_buttonTexts.append(box->buttonText(which));
        }
    } else if (auto *frame = qobject_cast<NuvCustomNormalDialog *>(window)) {
        record.m_title = frame->titleText();
    }
    return record;
}
