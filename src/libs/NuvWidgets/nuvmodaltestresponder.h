#pragma once

#include "nuvmodal.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QDialog;

// What a test responder saw of one window.
struct NuvModalRecordPod
{
    QString m_className;   // meta-object class name of the window
    QString m_objectName;
    QString m_title;       // message box title, dialog frame title or window title
    QString m_text;        // message boxes: the message
    QList<int> m_buttons;  // message boxes: the buttons shown, left to right (StandardButton values)
    QStringList m_buttonTexts;
    int m_answer = 0;      // what the responder answered (for shown windows: 0)
    bool m_answered = false;  // false for windows only shown (NuvModal::show)
    QPointer<QWidget> m_window;  // the window itself, null once it is deleted
};

// For tests: while it lives, every window run through NuvModal is recorded and answered at once.
//
//   NuvModalTestResponder responder;
//   responder.queueAnswer(NuvMessageBox::Ok);           // the next window gets Ok
//   page.doSomethingThatWarns();
//   QCOMPARE(responder.count(), 1);
//   QCOMPARE(responder.last().m_text, QString("..."));
//
// Answers come from, in this order: the answer function (when set), the queue of answers, the
// default answer (0 = closed without a button / rejected). File dialogs select the file set with
// setFileAnswer and are accepted (rejected when it is empty). The destructor puts back the
// responder that was installed before and closes every window it saw that is still open.
class NuvModalTestResponder
{
public:
    using AnswerFunc = std::function<int(QDialog *dialog)>;

    NuvModalTestResponder();
    ~NuvModalTestResponder();

    NuvModalTestResponder(const NuvModalTestResponder &) = delete;
    NuvModalTestResponder &operator=(const NuvModalTestResponder &) = delete;

    void setDefaultAnswer(int answer);
    void queueAnswer(int answer);
    // Decides per window; it may work with the window (fill a picker, click a button) first.
    void setAnswerFunc(const AnswerFunc &func);
    void setFileAnswer(const QString &path);

    QList<NuvModalRecordPod> records() const;
    int count() const;
    NuvModalRecordPod last() const;
    // Windows only shown (not answered), in order.
    QList<QPointer<QWidget>> shownWindows() const;
    // Addresses handed to the system browser (NuvModal::openExternalUrl), in order.
    QList<QUrl> externalUrls() const;
    // With true the desktop is taken to have refused every address (openExternalUrl gives false);
    // each is still recorded.
    void setExternalUrlsRefused(bool refused) { m_externalUrlsRefused = refused; }
    void clear();

private:
    int respond(QDialog *dialog);
    static NuvModalRecordPod describe(QWidget *window);

    NuvModal::Responder m_previousResponder;
    NuvModal::ShowObserver m_previousObserver;
    NuvModal::ShowObserver m_previousOpenObserver;
    NuvModal::ExternalUrlObserver m_previousExternalUrlObserver;
    QList<QUrl> m_externalUrls;
    bool m_externalUrlsRefused = false;
    int m_defaultAnswer = 0;
    QQueue<int> m_answers;
    AnswerFunc m_answerFunc;
    QString m_fileAnswer;
    QList<NuvModalRecordPod> m_records;
    QList<QPointer<QWidget>> m_shown;
    // Every window seen, also after clear(): closed by the destructor when still open.
    QList<QPointer<QWidget>> m_seen;
};
