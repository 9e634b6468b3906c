#include "nuvreadypromise.h"

NuvReadyPromise::NuvReadyPromise()
{
    m_interface.reportStarted();
}

NuvReadyPromise::~NuvReadyPromise()
{
    if (!m_interface.isFinished()) {
        m_interface.reportCanceled();
        m_interface.reportFinished();
    }
}

QFuture<void> NuvReadyPromise::future() const
{
    return m_interface.future();
}

bool NuvReadyPromise::finish()
{
    if (m_interface.isFinished())
        return false;
    m_interface.reportFinished();
    return true;
}

bool NuvReadyPromise::isFinished() const
{
    return m_interface.isFinished();
}
