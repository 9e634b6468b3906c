#pragma once

// Small futures of the client: a producer completes a Promise, consumers continue the Future with
// `then`, either on a context object's thread (dropped once the object has died) or through an
// executor. Nothing here blocks; results only travel through continuations. These are the HTTP
// layer's futures; the engines answer QFuture (see NuvUtils/qfuturepromise.h).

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
#include <unordered_map>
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

struct TestAccess;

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

// An event that carries work to a relay's thread: run when delivered, only destroyed when
// discarded (the relay went away first).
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

// Runs the hops that arrive for it. A relay lives on its thread and outlives every context there,
// so that a completing thread never posts to an object that its owner may be deleting.
class Relay : public QObject
{
public:
    using QObject::QObject;

    bool event(QEvent *event) override
    {
        if (event->type() != HopEvent::hopType())
            return QObject::event(event);
        static_cast<HopEvent *>(event)->run();
        return true;
    }
};

// The relay of the application's thread: a child of the application, made there by the first hop
// that arrives, so that later hops need one heap block (the event) instead of two.
class HopRelay final : public Relay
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

private:
    explicit HopRelay(QObject *parent) : Relay(parent) {}

    static std::atomic<QObject *> &slot()
    {
        static std::atomic<QObject *> relay{nullptr};
        return relay;
    }
};

// A thread's relay as the posting threads see it: it stays valid after the relay has gone.
// Posting and retiring take its lock, so a hop either lands before the relay dies (and is
// discarded with it) or finds it gone.
struct RelayLink
{
    std::mutex mutex;
    QObject *relay = nullptr;
    QMetaObject::Connection finished;
    QMetaObject::Connection destroyed;
};

// Whether a hop may make the relay of its thread. Only a caller that knows the thread lives (it
// holds a live context there) may: a completing thread may hold the pointer of a thread that has
// ended and been deleted since, which is why `then` makes the relay beforehand.
enum class RelayUse { Existing, MakeIfMissing };

// One relay per thread other than the application's, made on demand (from any thread) and retired
// when the thread finishes or its QThread object goes. Work for a thread that has ended is dropped.
class ThreadRelays
{
public:
    static void ensure(QThread *thread) { linkFor(thread, RelayUse::MakeIfMissing); }

    static void post(QThread *thread, HopEvent *event, RelayUse use)
    {
        if (const std::shared_ptr<RelayLink> link = linkFor(thread, use)) {
            std::lock_guard<std::mutex> lock(link->mutex);
            if (link->relay) {
                QCoreApplication::postEvent(link->relay, event);
                return;
            }
        }
        // Outside the lock: the work may own objects whose destructors do anything.
        delete event;
    }

private:
    using Links = std::unordered_map<QThread *, std::shared_ptr<RelayLink>>;

    static std::shared_ptr<RelayLink> linkFor(QThread *thread, RelayUse use)
    {
        if (!thread)
            return nullptr;
        std::lock_guard<std::mutex> lock(registryMutex());
        const auto found = links().find(thread);
        if (found != links().end())
            return found->second;
        if (use == RelayUse::Existing || thread->isFinished())
            return nullptr;
        auto link = std::make_shared<RelayLink>();
        auto *relay = new Relay;
        relay->moveToThread(thread);
        link->relay = relay;
        // Weak: the connections live in the QThread, which must not keep the link alive.
        const std::weak_ptr<RelayLink> weak = link;
        const auto retireLink = [thread, weak] { retire(thread, weak.lock()); };
        // Direct: finished is emitted on the ending thread itself, where the relay may be deleted.
        link->finished = QObject::connect(thread, &QThread::finished, retireLink);
        link->destroyed = QObject::connect(thread, &QObject::destroyed, retireLink);
        links().emplace(thread, link);
        return link;
    }

    static void retire(QThread *thread, const std::shared_ptr<RelayLink> &link)
    {
        if (!link)
            return;
        {
            std::lock_guard<std::mutex> lock(registryMutex());
            const auto found = links().find(thread);
            if (found != links().end() && found->second == link)
                links().erase(found);
        }
        QObject *relay = nullptr;
        {
            std::lock_guard<std::mutex> lock(link->mutex);
            relay = link->relay;
            link->relay = nullptr;
        }
        QObject::disconnect(link->finished);
        QObject::disconnect(link->destroyed);
        // Discards the hops still queued for it: their thread will not run them any more.
        delete relay;
    }

    // Never destroyed: a QThread may go (and retire its relay) after static destruction began.
    static std::mutex &registryMutex()
    {
        static auto *mutex = new std::mutex;
        return *mutex;
    }

    static Links &links()
    {
        static auto *links = new Links;
        return *links;
    }
};

// Makes the relay of a context's thread while the context, and so its thread, is known to live.
inline void prepareDelivery(QThread *thread)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (thread && !(app && thread == app->thread()))
        ThreadRelays::ensure(thread);
}

// Queues work for the context's thread, through a relay that lives there: the application's
// (reached through the application object until it is made) or the thread's own. The context is
// only looked at on arrival, on the thread it lived on: so a context deleted meanwhile (even while
// the hop is being posted) only means the work is dropped, and one that moved is followed.
template <typename Work>
void deliverToContext(QPointer<QObject> context, QThread *thread, Work work, RelayUse use)
{
    if (!thread)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    const bool viaApp = app && thread == app->thread();
    auto arrival = [context = std::move(context), work = std::move(work)]() mutable {
        QObject *object = context.data();
        if (!object)
            return;
        // Safe while the context still lives here, as it does unless it was moved away.
        QThread *now = object->thread();
        if (now != QThread::currentThread()) {
            deliverToContext(std::move(context), now, std::move(work), RelayUse::MakeIfMissing);
            return;
        }
        work();
    };
    using Event = WorkEvent<decltype(arrival)>;
    if (!viaApp) {
        ThreadRelays::post(thread, new Event(std::move(arrival)), use);
        return;
    }
    if (QObject *relay = HopRelay::current()) {
        QCoreApplication::postEvent(relay, new Event(std::move(arrival)));
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [app, arrival = std::move(arrival)]() mutable {
            HopRelay::ensure(app);
            arrival();
        },
        Qt::QueuedConnection);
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
        internal::prepareDelivery(thread);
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

private:
    template <typename U>
    friend class Future;
    friend struct internal::TestAccess;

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
            internal::chainToSource<T>(*answer.m_state, m_state);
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

// For tests only: the shared state behind a future.
struct TestAccess
{
    template <typename T>
    static const std::shared_ptr<State<T>> &state(const Future<T> &future)
    {
        return future.m_state;
    }
};

template <typename T, typename Callback>
void continueInContext(QPointer<QObject> &&context, QThread *thread, Callback &&callback,
                       Try<T> &&outcome, Promise<void> &&promise)
{
    if (context.isNull())
        return;
    // The relay of the thread of `then` was made then; a thread the context moved to gets its own.
    RelayUse use = RelayUse::Existing;
    if (QThread::currentThread() == thread) {
        // The context lived here when `then` was called; it runs here now only if it still does.
        QObject *object = context.data();
        if (!object)
            return;
        QThread *now = object->thread();
        if (now == thread) {
            completeAnswer(promise.m_state, runCallback<T>(callback, std::move(outcome)));
            return;
        }
        thread = now;
        use = RelayUse::MakeIfMissing;
    }
    // An answer that nobody can read is released here rather than carried along.
    if (isUnobserved(promise.m_state))
        promise.m_state.reset();
    auto work = [callback = std::move(callback), outcome = std::move(outcome),
                 promise = std::move(promise)]() mutable {
        completeAnswer(promise.m_state, runCallback<T>(callback, std::move(outcome)));
    };
    deliverToContext(std::move(context), thread, std::move(work), use);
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
