#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureInterface>
#include <QThread>

#include <memory>
#include <mutex>
#include <type_traits>

namespace NuvUtils {

// Completes a QFuture by hand. The future runs from the start; then it is finished (with its
// value, unless it is a QFuture<void>) or cancelled, once: later calls do nothing and answer false.
// Copies are handles on one future (so a const copy completes it too); when the last copy goes
// while the future still runs, the future is cancelled, so nobody waits forever for a producer
// that is gone, except on the application's thread while the application object is being
// destroyed (see Core). Usable from any thread. This is how the engines complete the QFutures they
// answer; callers observe those with AsyncFuture.
template <typename T>
class QFuturePromise
{
public:
    QFuturePromise() : m_core(std::make_shared<Core>()) {}

    QFuture<T> future() const { return m_core->interface.future(); }

    // Answers whether this call finished the future (false when it had ended before).
    template <typename U = T>
    std::enable_if_t<!std::is_void<U>::value, bool> finish(const std::common_type_t<U> &value) const
    {
        return m_core->settle(Core::Finish, &value);
    }

    template <typename U = T>
    std::enable_if_t<std::is_void<U>::value, bool> finish() const
    {
        return m_core->settle(Core::Finish, nullptr);
    }

    // Answers, as finish does, whether this call ended the future.
    bool cancel() const { return m_core->settle(Core::Cancel, nullptr); }

    bool isFinished() const { return m_core->interface.isFinished(); }

private:
    struct Core
    {
        enum Outcome { Finish, Cancel };

        Core()
            : appThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr)
        {
            interface.reportStarted();
        }

        ~Core()
        {
            // While the application object is destroyed, Qt drops the work still queued for its
            // thread with its event lock held; a cancel from there posts to the future's watchers
            // and waits for that lock for ever. Nobody on that thread hears it any more.
            if (appThread && QThread::currentThread() == appThread && QCoreApplication::closingDown())
                return;
            settle(Cancel, nullptr);
        }

        // The value is only read for a valued finish.
        bool settle(Outcome outcome, const T *value)
        {
            // The lock makes "still running?" and the report one step for racing producers.
            std::lock_guard<std::mutex> lock(mutex);
            if (interface.isFinished())
                return false;
            if (outcome == Cancel) {
                interface.reportCanceled();
            } else {
                if constexpr (!std::is_void<T>::value)
                    interface.reportResult(*value);
            }
            interface.reportFinished();
            return true;
        }

        std::mutex mutex;
        QFutureInterface<T> interface;
        QThread *const appThread;
    };

    std::shared_ptr<Core> m_core;
};

} // namespace NuvUtils
