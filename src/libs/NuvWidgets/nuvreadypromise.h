#pragma once

#include "NuvUtils/qfuturepromise.h"

#include <QFuture>

// A QFuture<void> that is finished once: "the interface is ready", "the data has arrived".
// Finishing it again does nothing; a promise dropped unfinished cancels its future, so nothing
// waits forever on an object that is gone.
class NuvReadyPromise
{
public:
    NuvReadyPromise();
    ~NuvReadyPromise();

    NuvReadyPromise(const NuvReadyPromise &) = delete;
    NuvReadyPromise &operator=(const NuvReadyPromise &) = delete;

    QFuture<void> future() const;
    // Returns whether this call finished it (false when it was finished before).
    bool finish();
    bool isFinished() const;

private:
    NuvUtils::QFuturePromise<void> m_promise;
};
