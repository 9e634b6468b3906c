#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class NuvPointHandleWidget;
class PublicCourseJoinWidget;
class PublicLessonDetailDialog;
class QWidget;

namespace NuvEngine {
struct LessonInfo;
}

// How a public class is passed on from its detail: the invitation popup, the in-app link and the
// WeChat QR code in the sharing dialog, the e-mail invitation, and the web-live address with its
// copy button. A child of the dialog, which it works for.
class PublicLessonSharing : public QObject
{
    Q_OBJECT
public:
    explicit PublicLessonSharing(PublicLessonDetailDialog *dialog);

    // The invitation popup, under the button that asked for it.
    void invite(QWidget *source);
    void shareLink();
    void shareByMail();
    void shareQrCode();

    // Asks for the lesson's web-live address and shows it in the rows, or hides their row.
    void requestLiveLink();
    void copyLiveLink();

    // The text with the client's marker, for its own paste handling; no flow copies this way yet.
    void copyToClipboard(const QString &text);

private:
    QWidget *createInvitePopupContent();
    // The lesson detail is asked for and the course looked up now; `then` runs only for a lesson
    // that may be shared.
    void withShareableLesson(const std::function<void(const NuvEngine::LessonInfo &)> &then);
    static bool isShareableLesson(const NuvEngine::LessonInfo &lesson, qint32 courseType);
    void showShareDialog(const NuvEngine::LessonInfo &lesson, int tab);
    void sendMailInvitation(PublicCourseJoinWidget *join);

    PublicLessonDetailDialog *m_dialog;
    QString m_liveUrl;
    QPointer<NuvPointHandleWidget> m_invitePopup;
};
