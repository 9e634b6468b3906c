#include "servicebase.h"

ServiceBase::ServiceBase(QObject *parent)
    : ThinServiceBase(parent)
{
}

ServiceBase::~ServiceBase() = default;

QFuture<void> ServiceBase::getDataReadyFuture()
{
    return m_dataReady.future();
}

bool ServiceBase::isDataReady() const
{
    return m_dataReady.isFinished();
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
        const ShowLoadingFunc func = m_showLoading;
        func(text);
    }
}

void ServiceBase::stopLoading()
{
    if (m_stopLoading) {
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
    emit signalViewClosed();
}

bool ServiceBase::finishDataReady()
{
    return m_dataReady.finish();
}
