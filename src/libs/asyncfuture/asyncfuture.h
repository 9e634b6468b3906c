#pragma once

// A small kit over QFuture: observe a future and continue it on a context object's thread (or
// take its value now when it has one), futures completed or cancelled by hand (deferred), and
// futures that wait for several others.

#include <QCoreApplication>
#include <QFuture>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QThread>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace AsyncFuture {

template <typename T>
class Deferred;

namespace internal {

template <typename T>
struct IsFuture : std::false_type
{
};
template <typename T>
struct IsFuture<QFuture<T>> : std::true_type
{
};

// The value type of the future a callback's result makes: a returned QFuture<X> is followed.
template <typename R>
struct Unwrap
{
    using type = R;
};
template <typename X>
struct Unwrap<QFuture<X>>
{
    using type = X;
};

// A callback of a valued future may take the value or nothing.
template <typename T, typename F, typename = void>
struct Returned
{
    using type = std::invoke_result_t<F &>;
};
template <typename T, typename F>
struct Returned<T, F, std::enable_if_t<!std::is_void<T>::value && std::is_invocable<F &, T>::value>>
{
    using type = std::invoke_result_t<F &, T>;
};

template <typename T, typename F>
decltype(auto) invokeCompleted(F &callback, const QFuture<T> &future)
{
    if constexpr (!std::is_void<T>::value && std::is_invocable<F &, T>::value)
        return callback(future.result());
    else
        return callback();
}

// Where followed and combined futures are watched: the application's thread.
inline QObject *anchor()
{
    return QCoreApplication::instance();
}

// A finished future with no value to hand over counts as cancelled.
template <typename T>
bool endedWithoutValue(const QFuture<T> &future)
{
    if (future.isCanceled())
        return true;
    if constexpr (std::is_void<T>::value)
        return false;
    else
        return future.resultCount() == 0;
}

// Calls done(future, canceled) once, on the context's thread, when the future has finished or
// been cancelled; never once the context has died. A watcher that reports both cancel and finish
// still settles once.
template <typename T, typename Done>
void watch(const QFuture<T> &future, QObject *context, Done &&done)
{
    if (!context)
        return;
    struct Shared
    {
        QFuture<T> future;
        std::decay_t<Done> done;
        bool settled;
    };
    auto shared = std::make_shared<Shared>(Shared{future, std::forward<Done>(done), false});
    auto settle = [shared](bool canceled) {
        if (shared->settled)
            return;
        shared->settled = true;
        shared->done(shared->future, canceled || endedWithoutValue(shared->future));
    };

    // The watcher lives on the context's thread, so its signals reach the context directly there.
    auto *watcher = new QFutureWatcher<T>();
    if (watcher->thread() != context->thread())
        watcher->moveToThread(context->thread());
    QObject::connect(watcher, &QFutureWatcherBase::canceled, context, [settle] { settle(true); });
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [settle] { settle(false); });
    QObject::connect(watcher, &QFutureWatcherBase::canceled, watcher, &QObject::deleteLater);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    QObject::connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
    watcher->setFuture(future);
}

template <typename T>
struct DeferredCore
{
    std::mutex mutex;
    QFutureInterface<T> futureInterface;

    QThread *const appThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;

    DeferredCore() { futureInterface.reportStarted(); }
    // Waiters of a deferred that nobody can complete any more are released as cancelled; except
    // on the application's thread while the application object is destroyed: Qt drops the work
    // still queued for that thread with its event lock held, and a cancel from there posts to the
    // future's watchers and waits for that lock for ever. Nobody there hears it any more.
    ~DeferredCore()
    {
        if (appThread && QThread::currentThread() == appThread && QCoreApplication::closingDown())
            return;
        cancel();
    }

    bool isOpen() const { return !futureInterface.isFinished() && !futureInterface.isCanceled(); }

    void cancel()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!isOpen())
            return;
        futureInterface.reportCanceled();
        futureInterface.reportFinished();
    }

    template <typename... Value>
    void complete(const Value &...value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!isOpen())
            return;
        if constexpr (sizeof...(Value) > 0)
            futureInterface.reportResult(value...);
        futureInterface.reportFinished();
    }
};

} // namespace internal

// A future that is completed or cancelled by hand; copies share one future. Only the first
// completion or cancellation counts.
template <typename T>
class Deferred
{
public:
    Deferred() : m_core(std::make_shared<internal::DeferredCore<T>>()) {}

    QFuture<T> future() const { return m_core->futureInterface.future(); }

    template <typename U = T>
    std::enable_if_t<!std::is_void<U>::value> complete(const std::common_type_t<U> &value)
    {
        m_core->complete(value);
    }

    template <typename U = T>
    std::enable_if_t<std::is_void<U>::value> complete()
    {
        m_core->complete();
    }

    // Follows another future: completes with its value, or is cancelled with it.
    void complete(const QFuture<T> &other)
    {
        std::shared_ptr<internal::DeferredCore<T>> core = m_core;
        internal::watch(other, internal::anchor(), [core](const QFuture<T> &future, bool canceled) {
            if (canceled)
                core->cancel();
            else if constexpr (std::is_void<T>::value)
                core->complete();
            else
                core->complete(future.result());
        });
    }

    void cancel() { m_core->cancel(); }

private:
    std::shared_ptr<internal::DeferredCore<T>> m_core;
};

template <typename T>
Deferred<T> deferred()
{
    return Deferred<T>();
}

template <typename T>
QFuture<T> completed(const T &value)
{
    Deferred<T> done;
    done.complete(value);
    return done.future();
}

inline QFuture<void> completed()
{
    Deferred<void> done;
    done.complete();
    return done.future();
}

template <typename T>
class Observable
{
public:
    explicit Observable(const QFuture<T> &future) : m_future(future) {}

    QFuture<T> future() const { return m_future; }

    // Runs onCompleted (with the value, or with nothing) on the context's thread once the future has
    // finished, or onCanceled instead when it was cancelled; neither once the context has died.
    // Answers a future of onCompleted's result (a returned QFuture is followed), cancelled when the
    // observed future is cancelled or the context dies first.
    template <typename Completed>
    auto subscribe(QObject *context, Completed onCompleted)
    {
        return subscribe(context, std::move(onCompleted), [] {});
    }

    template <typename Completed, typename Canceled>
    auto subscribe(QObject *context, Completed onCompleted, Canceled onCanceled)
    {
        using Returned = typename internal::Returned<T, Completed>::type;
        using Value = typename internal::Unwrap<Returned>::type;
        Deferred<Value> next;
        const QFuture<Value> answer = next.future();
        internal::watch(m_future, context,
                        [onCompleted = std::move(onCompleted), onCanceled = std::move(onCanceled),
                         next](const QFuture<T> &future, bool canceled) mutable {
                            if (canceled) {
                                onCanceled();
                                next.cancel();
                            } else if constexpr (std::is_void<Returned>::value) {
                                internal::invokeCompleted<T>(onCompleted, future);
                                next.complete();
                            } else {
                                next.complete(internal::invokeCompleted<T>(onCompleted, future));
                            }
                        });
        return answer;
    }

private:
    QFuture<T> m_future;
};

template <typename T>
Observable<T> observe(const QFuture<T> &future)
{
    return Observable<T>(future);
}

// Answers the future's value now when it already holds one; otherwise calls follow(), which
// observes the future for later, and answers nothing. For getters that give what is known at once
// and announce the rest when it arrives.
template <typename T, typename Follow>
std::optional<T> valueNowOrFollow(const QFuture<T> &future, Follow &&follow)
{
    if (future.isResultReadyAt(0))
        return future.resultAt(0);
    std::forward<Follow>(follow)();
    return std::nullopt;
}

namespace internal {

// What the future of a signal carries: nothing, its one argument, or all of them as a tuple.
template <typename... Args>
struct SignalValue
{
    using type = std::tuple<Args...>;
};
template <>
struct SignalValue<>
{
    using type = void;
};
template <typename Arg>
struct SignalValue<Arg>
{
    using type = Arg;
};

template <typename Value>
struct SignalWait
{
    std::mutex mutex; // the signal may fire on another thread before the connection is stored
    QMetaObject::Connection connection;
    Deferred<Value> deferred;
};

} // namespace internal

// A future that finishes with the first emission of the object's signal, whichever thread emits it;
// cancelled when the object dies first.
template <typename Object, typename Owner, typename... Args>
Observable<typename internal::SignalValue<std::decay_t<Args>...>::type> observe(Object *object,
                                                                              void (Owner::*signal)(Args...))
{
    static_assert(std::is_base_of<Owner, Object>::value, "the signal must belong to the object");
    using Value = typename internal::SignalValue<std::decay_t<Args>...>::type;
    auto wait = std::make_shared<internal::SignalWait<Value>>();
    const QFuture<Value> future = wait->deferred.future();
    if (!object) {
        wait->deferred.cancel();
        return Observable<Value>(future);
    }
    std::lock_guard<std::mutex> lock(wait->mutex);
    // The connection owns the wait: when the object dies it goes, and the deferred with it (cancelled).
    wait->connection = QObject::connect(
        object, signal, object,
        [wait](const std::decay_t<Args> &...args) {
            const auto keep = wait; // disconnecting below releases the connection's copy
            if constexpr (std::is_void<Value>::value)
                keep->deferred.complete();
            else if constexpr (sizeof...(Args) == 1)
                keep->deferred.complete(args...);
            else
                keep->deferred.complete(Value(args...));
            std::lock_guard<std::mutex> connectionLock(keep->mutex);
            QObject::disconnect(keep->connection);
        },
        Qt::DirectConnection);
    return Observable<Value>(future);
}

// Finishes when every input has finished; cancelled as soon as one input is cancelled.
class Combinator
{
public:
    Combinator() : m_shared(std::make_shared<Shared>()) {}

    template <typename T>
    Combinator &operator<<(const QFuture<T> &future)
    {
        add(QFuture<void>(future));
        return *this;
    }

    // Closes the set of inputs (with none, the answer is finished at once).
    QFuture<void> future() const
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->sealed = true;
        if (m_shared->pending == 0)
            m_shared->result.complete();
        return m_shared->result.future();
    }

    // So that a combination can be returned, or observed, as the future it makes.
    operator QFuture<void>() const { return future(); }

private:
    struct Shared
    {
        std::mutex mutex;
        Deferred<void> result;
        int pending = 0;
        bool sealed = false;
    };

    void add(const QFuture<void> &future)
    {
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            ++m_shared->pending;
        }
        std::shared_ptr<Shared> shared = m_shared;
        internal::watch(future, internal::anchor(), [shared](const QFuture<void> &, bool canceled) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            --shared->pending;
            if (canceled)
                shared->result.cancel();
            else if (shared->sealed && shared->pending == 0)
                shared->result.complete();
        });
    }

    std::shared_ptr<Shared> m_shared;
};

inline Combinator combine()
{
    return Combinator();
}

inline Combinator combine(const QList<QFuture<void>> &futures)
{
    Combinator combinator;
    for (const QFuture<void> &future : futures)
        combinator << future;
    return combinator;
}

inline Observable<void> observe(const Combinator &combinator)
{
    return Observable<void>(combinator.future());
}

} // namespace AsyncFuture
