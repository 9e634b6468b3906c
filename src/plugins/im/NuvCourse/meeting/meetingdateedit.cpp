#include "meetingdateedit.h"

#include "customermeetingcalendarwidget.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace {
// The popup sits just under the editor, its shadow border over the editor's edge.
constexpr int kPopupOffsetX = -10;
constexpr int kPopupOffsetY = -2;
}

MeetingDateEdit::MeetingDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    m_popup = new CustomerMeetingCalendarWidget(this);
    m_popup->hide();
    lineEdit()->installEventFilter(this);
    connect(m_popup, &CustomerMeetingCalendarWidget::selectionChanged, this,
            &MeetingDateEdit::onSelectionChanged);
}

MeetingDateEdit::~MeetingDateEdit() = default;

void MeetingDateEdit::showCalendarPopup(bool show)
{
    m_popup->setVisible(show);
    if (!show)
        return;
    m_popup->setMinimumDate(minimumDate());
    {
        // Showing the current date is no choice of the user.
        const QSignalBlocker blocker(m_popup);
        m_popup->setSelectedDate(date());
    }
    m_popup->show();
    m_popup->raise();
}

bool MeetingDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        placeAndShowPopup(static_cast<QMouseEvent *>(event)->globalPos());
    return QDateEdit::eventFilter(watched, event);
}

void MeetingDateEdit::mousePressEvent(QMouseEvent *event)
{
    placeAndShowPopup(event->globalPos());
    event->accept();
}

void MeetingDateEdit::placeAndShowPopup(const QPoint &globalPressPos)
{
    QPoint point = globalPressPos;
    if (QWidget *parent = parentWidget())
        point = parent->mapToGlobal(mapToParent(rect().bottomLeft()));
    m_popup->move(point + QPoint(kPopupOffsetX, kPopupOffsetY));
    showCalendarPopup(true);
}

void MeetingDateEdit::onSelectionChanged()
{
    setDate(m_popup->selectedDate());
    m_popup->hide();
}
