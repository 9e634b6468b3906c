/*
 * Wraps the two-page progress content in a pointer box and times how long it has been up. Showing
 * it through popup starts the timer, and the timeout stops the timer and emits signal_hide,
 * leaving the hiding to the owner. Progress values go straight on to the content, while a page
 * switch also changes the box size.
 */
#include "lessoncardpopuparrowwidget.h"

#include "lessoncardpopuparrowinterwidget.h"

#include <QTimer>

LessonCardPopupArrowWidget::LessonCardPopupArrowWidget(QWidget *parent)
    : NuvPointHandleWidget(parent, true)
{
    // Qt::Popup contains the Qt::Window bit, so removing it also makes this an ordinary child of
    // its parent.
    setWindowFlags(windowFlags() & ~(Qt::FramelessWindowHint | Qt::Popup));

    m_hideTimer = new QTimer(this);
    m_hideTimer->setInterval(HideDelayMs);
    m_hideTimer->setSingleShot(false);
    connect(m_hideTimer, &QTimer::timeout, this, &LessonCardPopupArrowWidget::slot_hideTimeOut);

    m_interWidget = new LessonCardPopupArrowInterWidget;
    setCurrentAlignment(Qt::AlignBottom);
    setCenterWidget(m_interWidget);
    setCenterWidgetSize(BoxWidth, TranscodingBoxHeight);
}

LessonCardPopupArrowWidget::~LessonCardPopupArrowWidget()
{
    if (m_hideTimer->isActive())
        m_hideTimer->stop();
}

void LessonCardPopupArrowWidget::setProgress(int value)
{
    m_interWidget->setProgress(value);
}

void LessonCardPopupArrowWidget::setProgressVisible(bool visible)
{
    setCenterWidgetSize(BoxWidth, visible ? TranscodingBoxHeight : ProgressBoxHeight);
    m_interWidget->setProgressVisible(visible);
}

void LessonCardPopupArrowWidget::popup(const QPoint &point)
{
    NuvPointHandleWidget::popup(point);
    // start on a running timer begins the delay anew: popups at 0 and 2000 ms give one signal at
    // 5000 ms.
    m_hideTimer->start();
}

void LessonCardPopupArrowWidget::slot_hideTimeOut()
{
    // The timer repeats, so without this stop the signal would come again every 3000 ms.
    if (m_hideTimer && m_hideTimer->isActive())
        m_hideTimer->stop();
    emit signal_hide();
}
