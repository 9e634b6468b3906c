/*
 * Shows the report progress in a pointer box; popup starts a countdown, and its timeout stops the
 * timer and tells the owner through signal_hide.
 */
#include "lessonreportpopupwidget.h"

#include "lessonreportpopupinterwidget.h"

#include <QTimer>

LessonReportPopupWidget::LessonReportPopupWidget(QWidget *parent)
    : NuvPointHandleWidget(parent, true)
{
    // Qt::Popup contains the window bit, so clearing it leaves a child drawn inside its parent.
    setWindowFlags(windowFlags() & ~(Qt::FramelessWindowHint | Qt::Popup));

    m_hideTimer = new QTimer(this);
    m_hideTimer->setInterval(HideDelayMs);
    // The timer repeats, so slot_hideTimeOut has to stop it before emitting, or signal_hide would
    // come again every 3000 ms.
    m_hideTimer->setSingleShot(false);
    connect(m_hideTimer, &QTimer::timeout, this, &LessonReportPopupWidget::slot_hideTimeOut);

    m_interWidget = new LessonReportPopupInterWidget;
    setCurrentAlignment(Qt::AlignBottom | Qt::AlignRight);
    setCenterWidget(m_interWidget);
    setCenterWidgetSize(BoxWidth, BoxHeight);
}

LessonReportPopupWidget::~LessonReportPopupWidget()
{
    if (m_hideTimer->isActive())
        m_hideTimer->stop();
}

void LessonReportPopupWidget::setProgress(int value)
{
    m_interWidget->setProgress(value);
}

void LessonReportPopupWidget::popup(const QPoint &point)
{
    NuvPointHandleWidget::popup(point);
    m_hideTimer->start();
}

void LessonReportPopupWidget::slot_hideTimeOut()
{
    if (m_hideTimer && m_hideTimer->isActive())
        m_hideTimer->stop();
    emit signal_hide();
}
