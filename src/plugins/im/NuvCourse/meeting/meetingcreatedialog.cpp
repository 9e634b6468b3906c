#include "meetingcreatedialog.h"

#include "meetingcreatewidget.h"

MeetingCreateDialog::MeetingCreateDialog(QWidget *parent)
    : MeetingPopupDialog(parent)
{
    setMinimizeButtonVisible(false);
    setTitle(qtTrId("ID_meetingmainwidget_CreateMeeting"));
    m_createWidget = new MeetingCreateWidget;
    addContentWidget(m_createWidget);
    m_createWidget->setCurrentDialog(this);
    connect(m_createWidget, &MeetingCreateWidget::clickedCannelButton, this, &QDialog::reject);
}

MeetingCreateDialog::~MeetingCreateDialog() = default;

void MeetingCreateDialog::initData()
{
    m_createWidget->initData();
}

void MeetingCreateDialog::initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int status)
{
    m_createWidget->initData(lesson, status);
}
