#include "nuvreadypromise.h"

NuvReadyPromise::NuvReadyPromise() = default;

// The promise is this object's only copy: it cancels the future if it is still running.
NuvReadyPromise::~NuvReadyPromise() = default;

QFuture<void> NuvReadyPromise::future() const
{
    return m_promise.future();
}

bool NuvReadyPromise::finish()
{
    return m_promise.finish();
}

bool NuvReadyPromise::isFinished() const
{
    return m_promise.isFinished();
}
