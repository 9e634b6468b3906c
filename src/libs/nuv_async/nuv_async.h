#pragma once

// Small futures of the client: a producer completes a Promise, consumers continue the Future with
// `then`, either on a context object's thread (dropped once the object has died) or through an
// executor. Nothing here blocks; results only travel through continuations.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace nuv_async {

// A value, an exception, or (status 0) nothing yet.
template <typename T>
class Try
{
public:
    // Thrown when an empty Try is read. Deliberately not a std::exception, so that the callback
    // runner lets it pass instead of storing it as an outcome.
    class UninitializedTry
    {
    };

    static constexpr std::uint32_t StatusNothing = 0;
    static constexpr std::uint32_t StatusException = 1;
    static constexpr std::uint32_t StatusValue = 2;

    Try() noexcept : m_status(StatusNothing) {}
    Try(const T &value) : m_status(StatusNothing)
    {
        new (&m_value) T(value);
        m_status = StatusValue;
    }
    Try(T &&value) : m_status(StatusNothing)
    {
        new (&m_value) T(std::move(value));
        m_status = StatusValue;
    }
    explicit Try(std::exception_ptr exception) : m_status(StatusNothing)
    {
        new (&m_exception) std::exception_ptr(std::move(exception));
        m_status = StatusException;
    }
    Try(const Try &other) : m_status(StatusNothing) { assign(other); }
    Try(Try &&other) noexcept(std::is_nothrow_move_constructible<T>::value) : m_status(StatusNothing)
    {
        assign(std::move(other));
    }
    ~Try() { reset(); }

    Try &operator=(const Try &other)
    {
        if (this != &other) {
            reset();
            assign(other);
        }
        return *this;
    }
    Try &operator=(Try &&other) noexcept(std::is_nothrow_move_constructible<T>::value)
    {
        if (this != &other) {
            reset();
            assign(std::move(other));
        }
        return *this;
    }

    std::uint32_t status() const { return m_status; }
    bool hasValue() const { return m_status == StatusValue; }
    bool hasException() const { return m_status == StatusException; }

    T &value() &
    {
        ensureValue();
        return m_value;
    }
    const T &value() const &
    {
        ensureValue();
        return m_value;
    }
    T &&value() &&
    {
        ensureValue();
        return std::move(m_value);
    }

    std::exception_ptr exception() const
    {
        if (m_status != StatusException)
            throw std::runtime_error("Not exception state");
        return m_exception;
    }

private:
    void ensureValue() const
    {
        if (m_status == StatusValue)
            return;
        if (m_status == StatusException)
            std::rethrow_exception(m_exception);
        throw UninitializedTry();
    }

    template <typename Other>
    void assign(Other &&other)
    {
        // The status is set only once the storage is built, so a throwing copy leaves us empty.
        if (other.m_status == StatusValue) {
            new (&m_value) T(std::forward<Other>(other).m_value);
            m_status = StatusValue;
        } else if (other.m_status == StatusException) {
            new (&m_exception) std::exception_ptr(std::forward<Other>(other).m_exception);
            m_status = StatusException;
        }
    }

    void reset() noexcept
    {
        if (m_status == StatusValue)
            m_value.~T();
        else if (m_status == StatusException)
            m_exception.~exception_ptr();
        m_status = StatusNothing;
    }

    std::uint32_t m_status;
    union {
        T m_value;
        std::exception_ptr m_exception;
    };
};

// The void form: done (the default) or an exception.
template <>
class Try<void>
{
public:
    // Never thrown here (a void Try is never empty); there so that every Try names it.
    class UninitializedTry
    {
    };

    Try() noexcept : m_done(1) {}
    explicit Try(std::exception_ptr exception) : m_done(0), m_exception(std::move(exception)) {}

    bool hasValue() const { return m_done == 1; }
    bool hasException() const { return m_done == 0; }

    void value() const
    {
        if (m_done == 0)
            std::rethrow_exception(m_exception);
    }

    std::exception_ptr exception() const
    {
        if (m_done != 0)
            throw std::runtime_error("Not exception state");
        return m_exception;
    }

private:
    std::uint32_t m_done;
    std::exception_ptr m_exception;
};

// Runs tasks later or elsewhere; the executor form of `then` hands its work to one.
class Executor
{
public:
    virtual ~Executor() = default;
    virtual void add(std::function<void()> &&task) = 0;
};

template <typename T>
class Future;
template <typename T>
class Promise;

namespace internal {

using Task = std::function<void()>;
using ExecutorFunction = std::function<void(Task &&)>;

constexpr std::uint32_t StatePending = 0;
constexpr std::uint32_t StateTimedOut = 1;
constexpr std::uint32_t StateDone = 2;

// The shared state of one future; the mutex guards every field after it but the atomic flag.
template <typename T>
struct State
{
    std::mutex mutex;
    Try<T> result;
    std::function<void(Try<T> &&)> continuation;
    std::uint32_t status = StatePending;
    ExecutorFunction executor;
    std::atomic<bool> futureRetrieved{false};
    // The source of a `then` result, for its executor: weak, since the source owns this state.
    // Set before the state is shared and never changed, so it needs no lock.
    std::weak_ptr<void> source;
};

template <typename T>
Try<T> copyTry(const Try<T> &source)
{
    try {
        return Try<T>(source);
    } catch (const std::exception &) {
        return Try<T>(std::current_exception());
    }
}

template <typename T>
void completeState(const std::shared_ptr<State<T>> &state, Try<T> &&outcome)
{
    // Declared before the lock so that it runs, and dies, after unlocking.
    std::function<void(Try<T> &&)> continuation;
    Try<T> handedOver;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // A producer's state takes one outcome; later ones (or one after a timeout) are dropped.
        if (!state->executor && state->status != StatePending)
            return;
        state->status = StateDone;
        state->result = std::move(outcome);
        if (state->continuation) {
            if (state->executor) {
                // A result state of `then` may be completed again and calls its continuation again.
                continuation = state->continuation;
            } else {
                continuation = std::move(state->continuation);
                state->continuation = nullptr;
            }
            // A copy, not the stored outcome itself: a later `then` on this future reads it again.
            handedOver = copyTry(state->result);
        }
    }
    if (continuation)
        continuation(std::move(handedOver));
}

// Calls the callback with the value; a stored exception or one from the callback becomes the outcome.
template <typename T, typename Callback>
Try<void> runCallback(Callback &callback, Try<T> &&source)
{
    try {
        if constexpr (std::is_void<T>::value) {
            source.value();
            callback();
        } else {
            callback(std::move(source).value());
        }
        return Try<void>();
    } catch (const std::exception &) {
        return Try<void>(std::current_exception());
    }
}

// The executor of a `then` result: marks the pending source as timed out and passes the task up
// the chain, to be run once by the first state that has no executor (the producer's).
template <typename T>
void timeOutSource(const std::weak_ptr<void> &source, Task &&task)
{
    const std::shared_ptr<State<T>> state = std::static_pointer_cast<State<T>>(source.lock());
    if (!state)
        return;
    ExecutorFunction upstream;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->status != StatePending)
            return;
        state->status = StateTimedOut;
        upstream = state->executor;
    }
    if (upstream)
        upstream(std::move(task));
    else
        task();
}

// Links a `then` result to its source. The executor only points back at the result that owns it
// (and so is called only while that lives), which keeps it small enough to need no heap block.
template <typename T>
void chainToSource(State<void> &answer, const std::shared_ptr<State<T>> &source)
{
    answer.source = source;
    answer.executor = [self = &answer](Task &&task) { timeOutSource<T>(self->source, std::move(task)); };
}

// An event that carries work to the application's thread: run when delivered, only destroyed when
// discarded (the application went away first).
class HopEvent : public QEvent
{
public:
    static QEvent::Type hopType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    HopEvent() : QEvent(hopType()) {}
    virtual void run() = 0;
};

template <typename Work>
class WorkEvent final : public HopEvent
{
public:
    explicit WorkEvent(Work &&work) : m_work(std::move(work)) {}
    void run() override { m_work(); }

private:
    Work m_work;
};

// The receiver of hops to the application's thread: a child of the application, made there by the
// first hop that arrives, so that later hops need one heap block (the event) instead of two.
class HopRelay final : public QObject
{
public:
    static QObject *current() { return slot().load(std::memory_order_acquire); }

    // On the application's thread only.
    static void ensure(QCoreApplication *app)
    {
        if (!slot().load(std::memory_order_relaxed))
            slot().store(new HopRelay(app), std::memory_order_release);
    }

    ~HopRelay() override
    {
        QObject *self = this;
        slot().compare_exchange_strong(self, nullptr);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != HopEvent::hopType())
            return QObject::event(event);
        static_cast<HopEvent *>(event)->run();
        return true;
    }

private:
    explicit HopRelay(QObject *parent) : QObject(parent) {}

    static std::atomic<QObject *> &slot()
    {
        static std::atomic<QObject *> relay{nullptr};
        return relay;
    }
};

// Queues work for the context's thread. Contexts of the application's thread are reached through
// the application (its relay, or the application object itself until the relay is made), and the
// context is checked on arrival, on its own thread: so a context deleted meanwhile (even while the
// hop is being posted) only means the work is dropped. Contexts of other threads receive the call
// themselves; Qt discards it when they are destroyed first.
template <typename Work>
void deliverToContext(QPointer<QObject> context, QThread *thread, Work work)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool viaApp = app && thread == app->thread();
    QObject *receiver = viaApp ? HopRelay::current() : context.data();
    if (!viaApp && !receiver)
        return;
    auto arrival = [context = std::move(context), work = std::move(work)]() mutable {
        QObject *object = context.data();
        if (!object)
            return;
        QThread *now = object->thread();
        if (now != QThread::currentThread()) {
            // The context moved to another thread after `then`: follow it.
            deliverToContext(std::move(context), now, std::move(work));
            return;
        }
        work();
    };
    if (!viaApp) {
        QMetaObject::invokeMethod(receiver, std::move(arrival), Qt::QueuedConnection);
    } else if (receiver) {
        QCoreApplication::postEvent(receiver, new WorkEvent<decltype(arrival)>(std::move(arrival)));
    } else {
        QMetaObject::invokeMethod(
            app,
            [app, arrival = std::move(arrival)]() mutable {
                HopRelay::ensure(app);
                arrival();
            },
            Qt::QueuedConnection);
    }
}

template <typename T, typename Callback>
void continueInContext(QPointer<QObject> &&context, QThread *thread, Callback &&callback,
                       Try<T> &&outcome, Promise<void> &&promise);

template <typename T, typename Callback>
void continueWithExecutor(Executor *executor, Callback &&callback, Try<T> &&outcome,
                          Promise<void> &&promise);

// Whether nobody can ever read the answer of a `then`: its promise holds the only reference (its
// one future is gone, and no other can be taken) and nothing continues it.
inline bool isUnobserved(const std::shared_ptr<State<void>> &answer)
{
    if (answer.use_count() != 1)
        return false;
    // Pairs with the release of the last other owner, so that a `then` it made is seen here.
    std::atomic_thread_fence(std::memory_order_acquire);
    return !answer->continuation;
}

// Completes the answer of a `then`; one that nobody can read is left alone.
inline void completeAnswer(const std::shared_ptr<State<void>> &answer, Try<void> &&outcome)
{
    if (answer && !isUnobserved(answer))
        completeState(answer, std::move(outcome));
}

} // namespace internal

template <typename T>
class Promise
{
public:
    Promise() : m_state(std::make_shared<internal::State<T>>()) {}

    // Only once per promise; a second call throws "Future already retrieved".
    Future<T> getFuture()
    {
        bool expected = false;
        if (!m_state->futureRetrieved.compare_exchange_strong(expected, true))
            throw std::runtime_error("Future already retrieved");
        return Future<T>(m_state);
    }

    // The first outcome wins; later ones are dropped silently.
    void setTry(Try<T> &&outcome) { internal::completeState(m_state, std::move(outcome)); }

    template <typename U = T>
    std::enable_if_t<!std::is_void<U>::value> setValue(std::common_type_t<U> value)
    {
        setTry(Try<T>(std::move(value)));
    }

    template <typename U = T>
    std::enable_if_t<std::is_void<U>::value> setValue()
    {
        setTry(Try<T>());
    }

    void setException(std::exception_ptr exception) { setTry(Try<T>(std::move(exception))); }

private:
    template <typename U, typename Callback>
    friend void internal::continueInContext(QPointer<QObject> &&, QThread *, Callback &&, Try<U> &&,
                                            Promise<void> &&);
    template <typename U, typename Callback>
    friend void internal::continueWithExecutor(Executor *, Callback &&, Try<U> &&, Promise<void> &&);

    std::shared_ptr<internal::State<T>> m_state;
};

template <typename T>
class Future
{
public:
    explicit Future(std::shared_ptr<internal::State<T>> state) : m_state(std::move(state)) {}

    // Runs the callback with the value on the context's thread: at once when the future is done and
    // the caller is on that thread, else later from that thread's event loop; never once the context
    // has died, and never for an exception. Throws "Wrong state : Timeout" on a timed-out future.
    template <typename F>
    Future<void> then(QPointer<QObject> context, F &&callback) const
    {
        QThread *thread = context ? context->thread() : nullptr;
        return attach([context = std::move(context), thread,
                       callback = std::decay_t<F>(std::forward<F>(callback))](
                          Try<T> &&outcome, Promise<void> &&promise) mutable {
            internal::continueInContext<T>(std::move(context), thread, std::move(callback),
                                           std::move(outcome), std::move(promise));
        });
    }

    // Hands the callback to the executor; a null executor runs it on the completing thread (inside
    // `then` when the future is already done).
    template <typename F>
    Future<void> then(Executor *executor, F &&callback) const
    {
        return attach([executor, callback = std::decay_t<F>(std::forward<F>(callback))](
                          Try<T> &&outcome, Promise<void> &&promise) mutable {
            internal::continueWithExecutor<T>(executor, std::move(callback), std::move(outcome),
                                              std::move(promise));
        });
    }

    const std::shared_ptr<internal::State<T>> &state() const { return m_state; }

private:
    template <typename Continue>
    Future<void> attach(Continue &&next) const
    {
        Promise<void> promise;
        Future<void> answer = promise.getFuture();
        // A replaced continuation is destroyed after unlocking.
        std::function<void(Try<T> &&)> previous;
        std::unique_lock<std::mutex> lock(m_state->mutex);
        if (m_state->status == internal::StateTimedOut)
            throw std::runtime_error("Wrong state : Timeout");
        if (m_state->status == internal::StatePending) {
            // Nobody else sees the answer's state yet, so it needs no lock here.
            internal::chainToSource<T>(*answer.state(), m_state);
            previous = std::move(m_state->continuation);
            // completeState calls a continuation it moved out or copied, never the stored one, so
            // every continuation object runs once and may give its parts away.
            m_state->continuation = [next = std::forward<Continue>(next),
                                     promise = std::move(promise)](Try<T> &&outcome) mutable {
                next(std::move(outcome), std::move(promise));
            };
            return answer;
        }
        Try<T> local = internal::copyTry(m_state->result);
        lock.unlock();
        next(std::move(local), std::move(promise));
        return answer;
    }

    std::shared_ptr<internal::State<T>> m_state;
};

// One outcome for any number of futures, completed in the order they were taken.
template <typename T>
class SharedPromise
{
public:
    SharedPromise() = default;
    SharedPromise(const SharedPromise &) = delete;
    SharedPromise &operator=(const SharedPromise &) = delete;

    Future<T> getFuture()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Promise<T> promise;
        Future<T> future = promise.getFuture();
        if (!m_done)
            m_waiters.push_back(std::move(promise));
        else
            promise.setTry(Try<T>(m_result)); // nothing continues it yet, so nothing runs here
        return future;
    }

    // Once; a second call throws "Future already retrieved".
    void setTry(Try<T> &&outcome)
    {
        std::vector<Promise<T>> waiters;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done)
                throw std::runtime_error("Future already retrieved");
            m_done = true;
            m_result = std::move(outcome);
            waiters.swap(m_waiters);
        }
        // Once done the result is only read, so the waiters are completed without the lock.
        for (Promise<T> &waiter : waiters) {
            if (m_result.hasException())
                waiter.setException(m_result.exception());
            else
                waiter.setTry(Try<T>(m_result));
        }
    }

private:
    std::mutex m_mutex;
    Try<T> m_result;
    bool m_done = false;
    std::vector<Promise<T>> m_waiters;
};

namespace internal {

template <typename T, typename Callback>
void continueInContext(QPointer<QObject> &&context, QThread *thread, Callback &&callback,
                       Try<T> &&outcome, Promise<void> &&promise)
{
    if (context.isNull())
        return;
    if (QThread::currentThread() == thread) {
        completeAnswer(promise.m_state, runCallback<T>(callback, std::move(outcome)));
        return;
    }
    // An answer that nobody can read is released here rather than carried along.
    if (isUnobserved(promise.m_state))
        promise.m_state.reset();
    deliverToContext(std::move(context), thread,
                     [callback = std::move(callback), outcome = std::move(outcome),
                      promise = std::move(promise)]() mutable {
                         completeAnswer(promise.m_state, runCallback<T>(callback, std::move(outcome)));
                     });
}

template <typename T, typename Callback>
void continueWithExecutor(Executor *executor, Callback &&callback, Try<T> &&outcome,
                          Promise<void> &&promise)
{
    if (!executor) {
        completeAnswer(promise.m_state, runCallback<T>(callback, std::move(outcome)));
        return;
    }
    executor->add([callback = std::move(callback), outcome = std::move(outcome),
                   promise = std::move(promise)]() mutable {
        completeAnswer(promise.m_state, runCallback<T>(callback, std::move(outcome)));
    });
}

} // namespace internal

} // namespace nuv_async
