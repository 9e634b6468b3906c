/*
 * Wraps one MeetingDetailWidget in a popup dialog: each init call names the scene and hands the
 * meeting to the widget, whose closeMySelf signal rejects the dialog and whose sign-up signal is
 * passed on to the host.
 */
#include "meetingdetaildialog.h"

#include "meetingdetailwidget.h"

MeetingDetailDialog::MeetingDetailDialog(QWidget *parent) : MeetingPopupDialog(parent)
{
    m_widget = new MeetingDetailWidget;
    // Needed before any initData: the widget resizes its dialog through this pointer.
    m_widget->setCurrentDialog(this);
    addContentWidget(m_widget);
    setTitle(qtTrId("ID_MeetingDetail_MeetingDetail"));
    setMinimizeButtonVisible(false);
    connect(m_widget, &MeetingDetailWidget::closeMySelf, this, &MeetingDetailDialog::reject);
    connect(m_widget, &MeetingDetailWidget::clickedLoginAndSignUpNow, this,
            &MeetingDetailDialog::clickedLoginAndSignUpNow);
}

MeetingDetailDialog::~MeetingDetailDialog() = default;

void MeetingDetailDialog::initData(const NuvEngine::SnapshotLessonPtr &lesson)
{
    m_widget->initData(lesson);
    m_widget->setCurrentDialogScene(MeetingDetailWidget::FromLesson);
}

void MeetingDetailDialog::initData(const NuvEngine::PublicCourseSearchResult &result)
{
    // The scene goes first, so whatever reads it during initData already sees a search result.
    m_widget->setCurrentDialogScene(MeetingDetailWidget::FromSearchResult);
    m_widget->initData(result, false, QString());
}

void MeetingDetailDialog::initDataForVisitor(const NuvEngine::PublicCourseSearchResult &result, bool visitorMayEnter,
                                             const QString &visitorText)
{
    m_widget->setCurrentDialogScene(MeetingDetailWidget::ForVisitor);
    m_widget->initData(result, visitorMayEnter, visitorText);
}
