/*
 * Keeps what a service shares with its view: a data-ready promise, two loading functions and a
 * dialog size. getDataReadyFuture hands out the future of the current promise, finishDataReady
 * completes it, and resetDataReady puts a new promise in place of a finished one.
 */
#include "servicebase.h"

ServiceBase::ServiceBase(QObject *parent)
    : ThinServiceBase(parent)
    , m_dataReady(std::make_unique<NuvReadyPromise>())
{
}

ServiceBase::~ServiceBase() = default;

QFuture<void> ServiceBase::getDataReadyFuture()
{
    return m_dataReady->future();
}

bool ServiceBase::isDataReady() const
{
    return m_dataReady->isFinished();
}

void ServiceBase::setShowLoadingFunc(const ShowLoadingFunc &func)
{
    m_showLoading = func;
}

void ServiceBase::setStopLoadingFunc(const StopLoadingFunc &func)
{
    m_stopLoading = func;
}

void ServiceBase::showLoading(const QString &text)
{
    if (m_showLoading) {
        // The copy keeps the function alive while it runs, even if it installs another through
        // setShowLoadingFunc.
        const ShowLoadingFunc func = m_showLoading;
        func(text);
    }
}

void ServiceBase::stopLoading()
{
    if (m_stopLoading) {
        // Copied for the same reason as in showLoading.
        const StopLoadingFunc func = m_stopLoading;
        func();
    }
}

void ServiceBase::setCustomedNormalDialogSize(const QSize &size)
{
    m_dialogSize = size;
}

void ServiceBase::setCustomedNormalDialogSize(int width, int height)
{
    setCustomedNormalDialogSize(QSize(width, height));
}

QSize ServiceBase::customedNormalDialogSize() const
{
    return m_dialogSize;
}

void ServiceBase::closeView()
{
    // Nothing is closed here; that is left to whatever is connected to the signal.
    emit signalViewClosed();
}

bool ServiceBase::finishDataReady()
{
    return m_dataReady->finish();
}

void ServiceBase::resetDataReady()
{
    // An unfinished promise stays: dropping it would cancel the future its waiters hold.
    if (m_dataReady->isFinished())
        m_dataReady = std::make_unique<NuvReadyPromise>();
}
