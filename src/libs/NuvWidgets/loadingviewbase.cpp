/*
 * Lays one spinner over the view and reuses it for each load: showLoading starts it and brings it
 * to the front, stopLoading stops it and sends it behind the controls.
 */
#include "loadingviewbase.h"

#include "waitingspinnerwidget.h"

LoadingViewBase::LoadingViewBase(QWidget *parent)
    : ViewBase(parent)
{
}

LoadingViewBase::~LoadingViewBase() = default;

WaitingSpinnerWidget *LoadingViewBase::spinner()
{
    // The QPointer becomes null if the spinner is destroyed, and the next call then makes a new
    // one.
    if (!m_spinner)
        m_spinner = new WaitingSpinnerWidget(this, true, true);
    return m_spinner;
}

void LoadingViewBase::showLoading(const QString &text)
{
    WaitingSpinnerWidget *overlay = spinner();
    overlay->setText(text, false);
    overlay->start();
    overlay->raise();
}

void LoadingViewBase::stopLoading()
{
    if (!m_spinner)
        return;
    m_spinner->stop();
    m_spinner->lower();
}

bool LoadingViewBase::isLoading() const
{
    return m_spinner && m_spinner->isSpinning();
}

QString LoadingViewBase::loadingText() const
{
    return m_spinner ? m_spinner->text() : QString();
}
