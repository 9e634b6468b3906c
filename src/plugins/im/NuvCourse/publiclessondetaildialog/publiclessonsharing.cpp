/*
 * Passes a public class on from its detail dialog: as a link or QR code in a modal sharing dialog,
 * as a mail draft in the system's mail client, or as the web-live address. The three sharing flows
 * go through withShareableLesson, which asks for the lesson and lets a flow continue only for a
 * type that may be shared, so a flow may go on after its click has returned. The invitation popup
 * holds no sharing logic, as its buttons call the dialog's slots. The web-live address is kept by
 * requestLiveLink for copyLiveLink.
 */
#include "publiclessonsharing.h"

#include "publiclessondetaildialog.h"
#include "publiclessondetailrows.h"

#include "nuvcourselog/nuvcourselog.h"

#include "lessoneditbase/lessondetailblocks.h"
#include "lessoneditbase/lessondetailrequests.h"

#include "NuvCommon/publiccoursejoinwidget.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvpointhandlewidget.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "asyncfuture/asyncfuture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace NuvEngine;

namespace {

// The tracking page of the share buttons.
const char kShareForwardPage[] = "公开课详情页";
// A public class can be shared; a lesson of a public course only inside a course of that type.
const quint16 kShareableLessonType = 3;
const quint16 kPublicCourseLessonType = 6;
const quint16 kPublicCourseType = 6;
// How long the e-mail invitation waits for the join widget's address.
const int kMailInvitationWaitMs = 10000;
// The client's own paste handling knows a copy of its own by these 15 bytes.
const char kDesktopMarker[] = "VelCodeDesktop";
// The text has 14 letters and the fifteenth byte is the string's closing zero, so this size must
// follow when the text changes.
const int kDesktopMarkerSize = 15;

} // namespace

PublicLessonSharing::PublicLessonSharing(PublicLessonDetailDialog *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
}

void PublicLessonSharing::requestLiveLink()
{
    // The overlay belongs to the school list: this answer leaves it alone.
    LessonDetailRequests::requestWebLive(m_dialog->lessonId(), this, [this](const LessonDetailWebLive &live) {
        if (!live.ok) {
            m_dialog->m_rows->hideLiveLink();
            return;
        }
        // Kept besides being shown, since copyLiveLink copies this string and not the label's
        // text; it is empty until a first good answer.
        m_liveUrl = live.url;
        m_dialog->m_rows->showLiveLink(m_liveUrl);
    });
}

void PublicLessonSharing::copyLiveLink()
{
    LessonDetailBlocks::copyLink(m_dialog, m_liveUrl);
}

void PublicLessonSharing::invite(QWidget *source)
{
    // Built on the first request and reused after that; the guarded pointer reads null again if
    // the popup is destroyed, and it is then built anew.
    if (!m_invitePopup) {
        m_invitePopup = new NuvPointHandleWidget(m_dialog, true);
        m_invitePopup->setHasArrow(false, Qt::white);
        m_invitePopup->setCenterWidget(createInvitePopupContent());
        m_invitePopup->setCenterWidgetSize(200, 100);
    }
    if (!source)
        return;
    // A widget's pos() is relative to its parent, so the parent maps it to the screen; a window
    // without a parent already has screen coordinates. The popup is asked for 18 left of and 122
    // above that corner: a button at (500, 700) gives (482, 578).
    const QPoint at = source->parentWidget() ? source->parentWidget()->mapToGlobal(source->pos()) : source->pos();
    m_invitePopup->popup(QPoint(at.x() - 18, at.y() - 122));
}


void PublicLessonSharing::shareLink()
{
    NuvTrack::instance()->setQRCodeForwardPage(QString::fromUtf8(kShareForwardPage));
    // Hidden before the lesson is asked for, so the popup does not stay over the detail while the
    // answer is under way.
    if (m_invitePopup)
        m_invitePopup->hide();
    withShareableLesson([this](const LessonInfo &lesson) { showShareDialog(lesson, ClusterJoinWidget::LinkTab); });
}

void PublicLessonSharing::shareByMail()
{
    withShareableLesson([this](const LessonInfo &lesson) {
        QPointer<PublicCourseJoinWidget> join =
            new PublicCourseJoinWidget(m_dialog->m_lesson->schoolId, m_dialog->m_lesson->courseId, lesson, m_dialog,
                                       false, false);
        join->hide();
        // Without an address in time the user is told, rather than left waiting.
        auto *bound = new QTimer(join);
        // As a child of the widget the timer dies with it, so no timeout can fire for a widget
        // already gone.
        bound->setSingleShot(true);
        connect(bound, &QTimer::timeout, this, [this, join] {
            if (!join)
                return;
            // The timer is the widget's child and this is its signal: the widget goes later, and
            // an address that still comes sends nothing.
            join->disconnect(this);
            join->deleteLater();
            qCWarning(nuvCourseLog) << "PublicLessonDetailDialog: no invitation address in time";
            ThemeMessageBox<1>::information(m_dialog, qtTrId("ID_Information"),
                                            qtTrId("ID_publiclesson_MailInvitationTimeout"), QMessageBox::Ok);
        });
        connect(join, &PublicCourseJoinWidget::onGetUrlFinished, this, [this, join, bound] {
            if (!join)
                return;
            // Without the stop, the timeout message could still appear after the mail went out,
            // while the widget waits for its deletion.
            bound->stop();
            sendMailInvitation(join);
        });
        // Started last, when both outcomes have their handlers.
        bound->start(kMailInvitationWaitMs);
    });
}

void PublicLessonSharing::shareQrCode()
{
    NuvTrack::instance()->setQRCodeForwardPage(QString::fromUtf8(kShareForwardPage));
    withShareableLesson([this](const LessonInfo &lesson) { showShareDialog(lesson, ClusterJoinWidget::QrCodeTab); });
}

void PublicLessonSharing::withShareableLesson(const std::function<void(const LessonInfo &)> &then)
{
    if (!m_dialog->m_lesson)
        return;
    CourseEngine *engine = CourseEngine::instance();
    const CourseInfoPtr course = engine->courseInfo(m_dialog->m_lesson->courseId);
    const qint32 courseType = course ? course->courseType : 0;
    // The answer may come after this function has returned, so the callback and the course type
    // are captured by copy. An empty answer or a refused type ends the flow silently.
    AsyncFuture::observe(engine->getLessonInfo(m_dialog->m_lesson))
        .subscribe(this, [then, courseType](const LessonInfoPtr &lesson) {
            if (lesson && isShareableLesson(*lesson, courseType))
                then(*lesson);
        });
}

bool PublicLessonSharing::isShareableLesson(const LessonInfo &lesson, qint32 courseType)
{
    const quint16 type = lesson.lessonType;
    // Type 3 passes whatever the course; a lesson of type 6 passes in a course of type 6 and fails
    // in one of type 0, the value given for an unknown course.
    return type == kShareableLessonType || (type == kPublicCourseLessonType && quint16(courseType) == kPublicCourseType);
}

void PublicLessonSharing::showShareDialog(const LessonInfo &lesson, int tab)
{
    auto *join = new PublicCourseJoinWidget(m_dialog->m_lesson->schoolId, m_dialog->m_lesson->courseId, lesson,
                                            m_dialog, false, false);
    // Link and QR code sharing open the same widget and differ in the tab shown first.
    join->setTabWidgetIndex(tab);
    join->setFixedSize(688, 568);
    auto *dialog = new NuvCustomNormalDialog(NuvCustomNormalDialog::PageDialogType, m_dialog);
    dialog->setTitleText(qtTrId("ID_PublicLesson_Sharing_Mode"));
    dialog->setCenterWidget(join, true);
    // As wide as the join widget; the extra 56 in height (624 - 568) is left for the frame around
    // it.
    dialog->setCurrentFixSize(688, 624);
    // Nothing of the detail is touched after the modal run: it may be gone by then. The frame
    // goes with deleteLater once the run ends, with its join widget.
    NuvModal::execOwned(dialog, this);
}

void PublicLessonSharing::sendMailInvitation(PublicCourseJoinWidget *join)
{
    // Both texts are read before the widget is given up. Its deletion is deferred because this
    // runs inside the widget's own signal, where deleting it at once would destroy the sender.
    const QString title = join->getEmailTitle();
    const QString body = join->getEmailContent();
    join->deleteLater();
    // Title and content are encoded separately, so that characters with a meaning in an address
    // stay text: the title "A & B" becomes A%20%26%20B, and its & cannot start a new field. The
    // encoded form is pure ASCII, which fromLatin1 takes over unchanged.
    const QString address = QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(title)) +
                            QStringLiteral("&Body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    // The invitation is the user's text and carries a share link: its size only.
    qCInfo(nuvCourseLog) << "PublicLessonDetailDialog: mail invitation, title" << title.size() << "body" << body.size()
                         << "address" << address.size();
    if (!NuvModal::openExternalUrl(QUrl(address, QUrl::TolerantMode)))
        ThemeMessageBox<1>::information(m_dialog, qtTrId("ID_Information"),
                                        qtTrId("ID_CheckSystemHasDefaultMailClient"),
                                        QMessageBox::Ok);
}

void PublicLessonSharing::copyToClipboard(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("VelCode_Desktop_Format"), QByteArray(kDesktopMarker, kDesktopMarkerSize));
    mime->setText(text);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_publiclesson_VelLinkHasBeenCopied"), m_dialog, 0);
}


QWidget *PublicLessonSharing::createInvitePopupContent()
{
    // Has no parent yet; invite hands it to the popup. Three buttons of 30, no spacing and margins
    // of 2 need 94 in height, which fits the 100 set there, so a further entry needs a larger
    // popup.
    auto *widget = new QWidget;
    GlobalStyle::getInstance()->applyCurrentStyle(widget, QStringLiteral("QWidget_NormalWhiteBg2"));
    auto *layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 2, 2, 2);
    struct Invite
    {
        const char *text;
        void (PublicLessonDetailDialog::*slot)();
    };
    const Invite invites[] = {{"ID_VelLink", &PublicLessonDetailDialog::onClickedVelLinkButton},
                              {"ID_lesson_ScanShared", &PublicLessonDetailDialog::onClickedScanSharedButton},
                              {"ID_lesson_MailInvitation", &PublicLessonDetailDialog::onClickedEmailButton}};
    for (const Invite &invite : invites) {
        auto *button = new QPushButton(widget);
        GlobalStyle::getInstance()->applyCurrentStyle(button, QStringLiteral("QPushButton_InvitePopup"));
        GlobalStyle::getInstance()->applyCurrentFontSize(button, 14, QFont::Normal);
        button->setFixedHeight(30);
        const QString text = qtTrId(invite.text);
        // The scan entry's text is cut to the button, the other two are set whole. The entry is
        // recognised by its slot, so a new slot in the table must be changed here too.
        button->setText(invite.slot == &PublicLessonDetailDialog::onClickedScanSharedButton
                            ? NuvUtils::elidedTextToPixelLength(button, text, button->width() - 50).first
                            : text);
        connect(button, &QPushButton::clicked, m_dialog, invite.slot);
        layout->addWidget(button);
    }
    return widget;
}
