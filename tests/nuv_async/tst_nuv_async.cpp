/*
 * Checks a promise/future library by watching on which thread, how often and in what order
 * continuations run. Most tests create a promise, attach a continuation with then, complete the
 * promise here or on another thread, and compare counters that the callback captured by reference.
 * A completion on the context's own thread runs the callback inside the call, while one from
 * elsewhere is queued for the context's event loop. That is why tests join the worker, assert that
 * nothing has run yet, and only then spin the loop. The helpers at the top read a future's
 * internal state directly, so a test can look at an outcome without attaching another continuation
 * to it.
 */
#include "nuv_async/nuv_async.h"
#include "support/nuvtest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using nuv_async::Future;
using nuv_async::Promise;
using nuv_async::SharedPromise;
using nuv_async::Try;

namespace {

// Returns a reference, so looking at the state adds no owner to it. Use the result only while the
// future is alive.
template <typename T>
const std::shared_ptr<nuv_async::internal::State<T>> &stateOf(const Future<T> &future)
{
    return nuv_async::internal::TestAccess::state(future);
}

// Takes the state's mutex because another thread may be completing the future. The answer is a
// snapshot. StateDone covers failure as well as success, so a test that cares about the outcome
// also calls holdsException or exceptionText.
template <typename T>
std::uint32_t statusOf(const Future<T> &future)
{
    std::lock_guard<std::mutex> lock(stateOf(future)->mutex);
    return stateOf(future)->status;
}

// An empty Try also answers false here, so false alone does not prove that the future succeeded.
template <typename T>
bool holdsException(const Future<T> &future)
{
    std::lock_guard<std::mutex> lock(stateOf(future)->mutex);
    return stateOf(future)->result.hasException();
}

// Returns what() of the stored exception. On a result without an exception, the read itself throws
// "Not exception state", which leaves this function because it happens outside the try block. A
// stored exception not derived from std::exception also passes through to the caller.
template <typename T>
std::string exceptionText(const Future<T> &future)
{
    std::exception_ptr exception;
    {
        // The lock covers only the copy of the pointer. Rethrowing and reading the text happen
        // after it is released.
        std::lock_guard<std::mutex> lock(stateOf(future)->mutex);
        exception = stateOf(future)->result.exception();
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

// Turns a thrown std::runtime_error into its text so that it can be compared. A call that throws
// nothing yields "no exception", which shows up readably in a failed comparison. Other exception
// types are not caught, so a std::logic_error would escape.
template <typename Call>
std::string runtimeErrorOf(Call &&call)
{
    try {
        call();
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "no exception";
}

// Delivers whatever the worker threads have queued for this thread so far.
void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Queues its tasks until the test runs them.
class QueueExecutor : public nuv_async::Executor
{
public:
    // Takes the task over by moving it and does not run it, so a test can inspect the state
    // between the completion and the callback.
    void add(std::function<void()> &&task) override { tasks.push_back(std::move(task)); }
    // Kept in arrival order. Running a task leaves its entry in place.
    std::vector<std::function<void()>> tasks;
};

// A value whose copies fail, as a value of a broken type would.
struct CopyFails
{
    CopyFails() = default;
    // Copying throws while moving stays noexcept: the value can be moved into a promise, and the
    // first failure comes when something copies it back out.
    CopyFails(const CopyFails &) { throw std::runtime_error("copy failed"); }
    CopyFails(CopyFails &&) noexcept = default;
};

} // namespace

// Has no data members: each slot builds its own promises, contexts and threads, so slots can run
// alone or in any order. A slot ending in _data supplies the rows for the slot of the same name.
// As the class has Q_OBJECT in a source file, the moc output is included at the end.
class TestNuvAsync : public QObject
{
    Q_OBJECT

private slots:
    void tryStates();

    void thenOnDoneFutureRunsBeforeReturning();
    void thenOnDoneFutureFromOtherThread_data();
    void thenOnDoneFutureFromOtherThread();
    void completionOnWorkerReachesContextThread_data();
    void completionOnWorkerReachesContextThread();
    void contextOnOtherThreadGetsCallbackThere_data();
    void contextOnOtherThreadGetsCallbackThere();
    void contextMovedAfterThenGetsCallbackOnItsNewThread_data();
    void contextMovedAfterThenGetsCallbackOnItsNewThread();
    void voidFuture();
    void chainAcrossThreadsRunsEveryLink_data();
    void chainAcrossThreadsRunsEveryLink();
    void deliveriesKeepTheirPlaceAmongQueuedCalls();

    void failureNeverReachesCallback_data();
    void failureNeverReachesCallback();
    void throwingCallbackFailsTheAnswer();
    void throwingCopyOfDoneResultFailsTheAnswer();

    void secondCompletionIsDropped();
    void secondGetFutureThrows();

    void executorFormRunsWhereAsked();
    void executorChainTimesOutPendingSources();
    void executorChainPassesTaskToProducerExecutor();

    void sharedPromiseCompletesWaitersInOrder();
    void sharedPromiseFromWorker();
    void sharedPromiseSpreadsException();

    void racingThenAndCompletionMeetOnce();
    void racingCompletionsRunCallbackOnce();
    void contextsDeletedWhileDeliveriesAreQueued();
    void workerContextsDeletedWhileAnotherThreadCompletes();
};

// Walks a Try through its three states: status 0 is empty, 1 holds an exception and 2 holds a
// value. Reading the wrong side throws in each of them.
void TestNuvAsync::tryStates()
{
    Try<int> empty;
    QCOMPARE(empty.status(), 0u);
    QVERIFY(!empty.hasException());
    bool uninitialized = false;
    // Caught by hand because UninitializedTry is not a std::exception, so runtimeErrorOf would let
    // it through.
    try {
        empty.value();
    } catch (const Try<int>::UninitializedTry &) {
        uninitialized = true;
    }
    QVERIFY(uninitialized);
    // If the type derived from std::exception, a general catch of std::exception would treat
    // reading an empty Try as an ordinary failed result.
    static_assert(!std::is_base_of<std::exception, Try<int>::UninitializedTry>::value,
                  "an empty read must not look like an outcome");
    static_assert(!std::is_base_of<std::exception, Try<void>::UninitializedTry>::value,
                  "every Try names the empty-read type");
    QCOMPARE(runtimeErrorOf([&] { empty.exception(); }), std::string("Not exception state"));

    Try<int> value(7);
    QCOMPARE(value.status(), 2u);
    QCOMPARE(value.value(), 7);
    QCOMPARE(runtimeErrorOf([&] { value.exception(); }), std::string("Not exception state"));

    Try<int> failed(std::make_exception_ptr(std::runtime_error("boom")));
    QCOMPARE(failed.status(), 1u);
    QVERIFY(failed.hasException());
    QCOMPARE(runtimeErrorOf([&] { failed.value(); }), std::string("boom"));
    Try<int> copied = failed;
    // Compares the exception pointers, not the texts: a copied Try refers to the same exception
    // object.
    QVERIFY(copied.exception() == failed.exception());

    // A default Try<void> counts as success, unlike a default Try<int>, which is empty and throws
    // on value().
    Try<void> done;
    QVERIFY(!done.hasException());
    done.value();
    QCOMPARE(runtimeErrorOf([&] { done.exception(); }), std::string("Not exception state"));
    Try<void> voidFailed(std::make_exception_ptr(std::runtime_error("void boom")));
    QCOMPARE(runtimeErrorOf([&] { voidFailed.value(); }), std::string("void boom"));
}

void TestNuvAsync::thenOnDoneFutureRunsBeforeReturning()
{
    QObject context;
    // The payload is a shared_ptr because it is null once moved from. If the first then moved the
    // result out of the state, the second callback would dereference null instead of reading 42.
    Promise<std::shared_ptr<int>> promise;
    Future<std::shared_ptr<int>> future = promise.getFuture();
    promise.setValue(std::make_shared<int>(42));

    int seen = 0;
    Future<void> answer = future.then(&context, [&](std::shared_ptr<int> value) { seen = *value; });
    QCOMPARE(seen, 42);
    QCOMPARE(statusOf(answer), nuv_async::internal::StateDone);
    QVERIFY(!holdsException(answer));

    // The done future still answers later waiters.
    int again = 0;
    future.then(&context, [&](std::shared_ptr<int> value) { again = *value; });
    QCOMPARE(again, 42);
}

void TestNuvAsync::thenOnDoneFutureFromOtherThread_data()
{
    QTest::addColumn<bool>("deleteContext");
    QTest::newRow("context alive") << false;
    QTest::newRow("context deleted before delivery") << true;
}

// The future is done before then is called, but then is called on a thread that is not the
// context's. The callback must wait for the context's event loop, and must not run if the context
// dies first.
void TestNuvAsync::thenOnDoneFutureFromOtherThread()
{
    QFETCH(bool, deleteContext);
    // Held by a raw pointer because one row deletes it in the middle of the test.
    auto *context = new QObject;
    Promise<int> promise;
    Future<int> future = promise.getFuture();
    promise.setValue(5);

    int calls = 0;
    QThread *callbackThread = nullptr;
    // Filled on the worker and read only after join, which orders the two accesses.
    std::optional<Future<void>> answer;
    std::thread worker([&] {
        answer.emplace(future.then(context, [&](int value) {
            // Adding the value checks the count too: one run gives 5, two would give 10.
            calls += value;
            callbackThread = QThread::currentThread();
        }));
    });
    worker.join();
    QCOMPARE(calls, 0); // not inside then: the context lives on this thread

    if (deleteContext) {
        delete context;
        drainEvents();
        QCOMPARE(calls, 0);
        // Deleting the context drops the delivery without failing the answer, which stays pending.
        // Code waiting on such an answer gets no signal.
        QCOMPARE(statusOf(*answer), nuv_async::internal::StatePending);
        return;
    }
    // Spins the event loop until the comparison holds, for at most 5000 ms. This is what delivers
    // the queued callback.
    QTRY_COMPARE_WITH_TIMEOUT(calls, 5, 5000);
    QCOMPARE(callbackThread, QThread::currentThread());
    QCOMPARE(statusOf(*answer), nuv_async::internal::StateDone);
    delete context;
}

void TestNuvAsync::completionOnWorkerReachesContextThread_data()
{
    QTest::addColumn<bool>("deleteContext");
    QTest::newRow("context alive") << false;
    QTest::newRow("context deleted while the delivery is queued") << true;
}

// Here then is called on the context's thread while the future is pending, and the completion
// comes from a worker. By the time join returns, the delivery is queued but cannot have run,
// because this thread has not processed events.
void TestNuvAsync::completionOnWorkerReachesContextThread()
{
    QFETCH(bool, deleteContext);
    auto *context = new QObject;
    Promise<std::string> promise;
    int calls = 0;
    std::string seen;
    QThread *callbackThread = nullptr;
    Future<void> answer = promise.getFuture().then(context, [&](std::string value) {
        ++calls;
        seen = value;
        callbackThread = QThread::currentThread();
    });

    std::thread worker([&] { promise.setValue("reply"); });
    worker.join();
    QCOMPARE(calls, 0);

    if (deleteContext) {
        delete context;
        drainEvents();
        QCOMPARE(calls, 0);
        QCOMPARE(statusOf(answer), nuv_async::internal::StatePending);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
    QCOMPARE(seen, std::string("reply"));
    QCOMPARE(callbackThread, QThread::currentThread());
    // A second pass over the queue, so that a duplicate delivery would raise calls to 2.
    drainEvents();
    QCOMPARE(calls, 1);
    delete context;
}

void TestNuvAsync::contextOnOtherThreadGetsCallbackThere_data()
{
    QTest::addColumn<bool>("threadEnded");
    QTest::newRow("thread running") << false;
    QTest::newRow("thread ended before the completion") << true;
}

// The context lives on a thread other than the one calling then and setValue, so the callback must
// go to that third place.
void TestNuvAsync::contextOnOtherThreadGetsCallbackThere()
{
    QFETCH(bool, threadEnded);
    QThread thread;
    thread.start();
    auto *context = new QObject;
    // Must be called from the thread the object currently belongs to, which is why it happens
    // right after creation.
    context->moveToThread(&thread);

    Promise<int> promise;
    std::atomic<QThread *> callbackThread{nullptr};
    std::atomic<int> calls{0};
    promise.getFuture().then(context, [&](int) {
        // Stored before calls is raised, so once this thread sees calls equal to 1 the thread
        // pointer is already set. Both are atomic because the callback runs on the other thread.
        callbackThread = QThread::currentThread();
        ++calls;
    });
    if (threadEnded) {
        // Nothing runs the callback any more: it is dropped, and the context stays usable.
        thread.quit();
        // Once the thread has finished it can no longer touch the context, so this thread may
        // delete it below.
        QVERIFY(thread.wait(5000));
        promise.setValue(1);
        drainEvents();
        QCOMPARE(calls.load(), 0);
        delete context;
        return;
    }
    promise.setValue(1); // completed here, run there
    QTRY_COMPARE_WITH_TIMEOUT(calls.load(), 1, 5000);
    QCOMPARE(callbackThread.load(), &thread);

    // finished is emitted on the ending thread, where the context lives. Qt still handles deferred
    // deletes there after the event loop has stopped, so the context dies on its own thread.
    QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
    thread.quit();
    QVERIFY(thread.wait(5000));
    drainEvents(); // the deferred delete of the context
}

namespace {

// ThirdThread can only complete a promise: it is a plain thread without an event loop, so no
// context can be placed there.
enum class Place { GuiThread, FirstWorker, SecondWorker, ThirdThread };

// Two worker threads with event loops, and a way to run something on either and wait for it.
class TwoWorkers
{
public:
    // A started QThread runs its event loop but cannot itself receive work there, since the
    // QThread object belongs to its creator. Each thread therefore gets a runner object moved onto
    // it, through which runOn queues jobs.
    TwoWorkers()
    {
        for (QThread &thread : m_threads) {
            thread.start();
            auto *runner = new QObject;
            runner->moveToThread(&thread);
            m_runners.push_back(runner);
        }
    }
    // The runners have no parent and live on the workers, so each is deleted by its own thread as
    // that thread ends. The wait is needed because destroying a running QThread aborts the
    // program. Contexts on these threads must be gone before this runs.
    ~TwoWorkers()
    {
        for (size_t i = 0; i < 2; ++i) {
            QObject::connect(&m_threads[i], &QThread::finished, m_runners[i], &QObject::deleteLater);
            m_threads[i].quit();
            m_threads[i].wait();
        }
        drainEvents();
    }

    // Returns null for ThirdThread, which has no lasting thread to move an object to.
    QThread *thread(Place place)
    {
        switch (place) {
        case Place::GuiThread:
            return QCoreApplication::instance()->thread();
        case Place::FirstWorker:
            return &m_threads[0];
        case Place::SecondWorker:
            return &m_threads[1];
        case Place::ThirdThread:
            break;
        }
        return nullptr;
    }

    // Runs the job on the place's thread (a fresh one for the third thread) and waits for it.
    template <typename Job>
    void runOn(Place place, Job job)
    {
        // Each branch returns only after the job has finished, so jobs may capture the caller's
        // locals by reference.
        if (place == Place::ThirdThread) {
            std::thread third(job);
            third.join();
        } else if (place == Place::GuiThread) {
            // Runs directly, which is right only when the caller is already on the GUI thread, as
            // the tests are.
            job();
        } else {
            // Blocks until the worker has run the job. Calling this from that same worker would
            // deadlock, because it would wait for its own event loop.
            QMetaObject::invokeMethod(m_runners[place == Place::FirstWorker ? 0 : 1], job,
                                      Qt::BlockingQueuedConnection);
        }
    }

private:
    QThread m_threads[2];
    std::vector<QObject *> m_runners;
};

} // namespace

// Lets Place be stored in a QVariant, which addColumn and QFETCH rely on. It has to stand at
// global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)

void TestNuvAsync::contextMovedAfterThenGetsCallbackOnItsNewThread_data()
{
    // Origin is where then is called and the context first lives, target is where the context
    // moves afterwards, and completer is the thread that sets the value.
    QTest::addColumn<Place>("origin");
    QTest::addColumn<Place>("target");
    QTest::addColumn<Place>("completer");
    QTest::newRow("GUI thread to worker, completed on the GUI thread")
        << Place::GuiThread << Place::SecondWorker << Place::GuiThread;
    QTest::newRow("GUI thread to worker, completed on a third thread")
        << Place::GuiThread << Place::SecondWorker << Place::ThirdThread;
    QTest::newRow("worker to worker, completed on the old worker")
        << Place::FirstWorker << Place::SecondWorker << Place::FirstWorker;
    QTest::newRow("worker to worker, completed on a third thread")
        << Place::FirstWorker << Place::SecondWorker << Place::ThirdThread;
    QTest::newRow("worker to GUI thread, completed on the old worker")
        << Place::FirstWorker << Place::GuiThread << Place::FirstWorker;
}

// Shows that the callback's thread is decided by where the context lives at delivery, not by where
// it lived when then was called. The rows include a completion on the old thread, where
// remembering the old place would wrongly run the callback at once.
void TestNuvAsync::contextMovedAfterThenGetsCallbackOnItsNewThread()
{
    QFETCH(Place, origin);
    QFETCH(Place, target);
    QFETCH(Place, completer);
    TwoWorkers workers;
    auto *context = new QObject;
    context->moveToThread(workers.thread(origin));

    Promise<int> promise;
    std::atomic<QThread *> callbackThread{nullptr};
    std::atomic<int> calls{0};
    QThread *targetThread = workers.thread(target);
    // Attaching and moving happen in one job on the origin thread, because an object may only be
    // pushed to another thread from the one it belongs to.
    workers.runOn(origin, [&] {
        promise.getFuture().then(context, [&](int) {
            callbackThread = QThread::currentThread();
            ++calls;
        });
        context->moveToThread(targetThread);
    });
    workers.runOn(completer, [&] { promise.setValue(1); });

    QTRY_COMPARE_WITH_TIMEOUT(calls.load(), 1, 5000);
    QCOMPARE(callbackThread.load(), targetThread);
    // Gives a duplicate queued for the GUI thread its chance to run before the count is checked
    // again.
    drainEvents();
    QCOMPARE(calls.load(), 1);
    // The context is deleted on the thread it now lives on, and before the workers shut down.
    if (target == Place::GuiThread)
        delete context;
    else
        workers.runOn(target, [context] { delete context; });
}

void TestNuvAsync::voidFuture()
{
    QObject context;
    Promise<void> promise;
    int calls = 0;
    Future<void> answer = promise.getFuture().then(&context, [&] { ++calls; });
    QCOMPARE(statusOf(answer), nuv_async::internal::StatePending);
    promise.setValue();
    // The context, the completion and the test share one thread, so the callback runs inside
    // setValue and no events need processing.
    QCOMPARE(calls, 1);
    QCOMPARE(statusOf(answer), nuv_async::internal::StateDone);

    // Continuations of continuations.
    int chained = 0;
    Promise<int> first;
    // The future between the two calls is a temporary that is gone after this statement. The
    // second link still runs, so the chain does not depend on anyone holding it.
    first.getFuture().then(&context, [](int) {}).then(&context, [&] { ++chained; });
    first.setValue(3);
    QCOMPARE(chained, 1);
}

void TestNuvAsync::chainAcrossThreadsRunsEveryLink_data()
{
    QTest::addColumn<bool>("firstThrows");
    QTest::newRow("every link succeeds") << false;
    QTest::newRow("the first link throws") << true;
}

// When the first link throws, the second is skipped and its future takes over the same exception.
// With value 4 the log is then just "first 4", and the last future reports "first failed".
void TestNuvAsync::chainAcrossThreadsRunsEveryLink()
{
    // The middle future is dropped at once: only the continuation on it keeps it, and that must
    // still be reached when the source completes on a worker.
    QFETCH(bool, firstThrows);
    QObject context;
    Promise<int> promise;
    std::vector<std::string> seen;
    Future<void> last = promise.getFuture()
                            .then(&context,
                                  [&](int value) {
                                      seen.push_back("first " + std::to_string(value));
                                      if (firstThrows)
                                          throw std::runtime_error("first failed");
                                  })
                            .then(&context, [&] { seen.push_back("second"); });
    std::thread worker([&] { promise.setValue(4); });
    worker.join();
    // Waits on the status rather than on the log, because the last future becomes done in both
    // rows while the log differs.
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(last), nuv_async::internal::StateDone, 5000);
    drainEvents();
    if (firstThrows) {
        QCOMPARE(seen, std::vector<std::string>{"first 4"});
        QCOMPARE(exceptionText(last), std::string("first failed"));
        return;
    }
    QCOMPARE(seen, (std::vector<std::string>{"first 4", "second"}));
    QVERIFY(!holdsException(last));
    // The held answer still serves a later then, at once on its thread.
    int late = 0;
    last.then(&context, [&] { ++late; });
    QCOMPARE(late, 1);
}

void TestNuvAsync::deliveriesKeepTheirPlaceAmongQueuedCalls()
{
    // A worker alternates completions and plain queued calls: the context sees them in that order.
    constexpr int count = 500;
    // Completion i records 2i and the plain call after it records 2i + 1, so the right order is
    // simply 0 to 999. For i = 3 that is 6, then 7. A delivery that took an extra trip through the
    // event queue would put 7 before 6.
    QObject context;
    std::vector<Promise<int>> promises(count);
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        promises[size_t(i)].getFuture().then(&context, [&order](int value) { order.push_back(2 * value); });
    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            promises[size_t(i)].setValue(i);
            QMetaObject::invokeMethod(
                &context, [&order, i] { order.push_back(2 * i + 1); }, Qt::QueuedConnection);
        }
    });
    // This thread handles no events until the worker has ended, so all 1000 entries are queued
    // before the first one runs.
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), size_t(2 * count), 5000);
    std::vector<int> expected(2 * count);
    for (int i = 0; i < 2 * count; ++i)
        expected[size_t(i)] = i;
    QCOMPARE(order, expected);
}

void TestNuvAsync::failureNeverReachesCallback_data()
{
    QTest::addColumn<bool>("executorForm");
    QTest::addColumn<bool>("completeFirst");
    QTest::newRow("context, pending") << false << false;
    QTest::newRow("context, already done") << false << true;
    QTest::newRow("null executor, pending") << true << false;
    QTest::newRow("null executor, already done") << true << true;
}

// Runs one failure through both forms of then, raised before or after the continuation is
// attached. In all four rows the callback is skipped and the answer becomes done, holding the
// original exception.
void TestNuvAsync::failureNeverReachesCallback()
{
    QFETCH(bool, executorForm);
    QFETCH(bool, completeFirst);
    QObject context;
    Promise<int> promise;
    Future<int> future = promise.getFuture();
    const auto fail = [&] { promise.setException(std::make_exception_ptr(std::runtime_error("transport"))); };
    if (completeFirst)
        fail();

    int calls = 0;
    const auto callback = [&](int) { ++calls; };
    // The cast selects the executor overload. Both branches yield a Future<void>, so the checks
    // below serve both forms.
    Future<void> answer = executorForm ? future.then(static_cast<nuv_async::Executor *>(nullptr), callback)
                                       : future.then(&context, callback);
    if (!completeFirst)
        fail();
    // A callback queued by mistake would run here and be counted.
    drainEvents();
    QCOMPARE(calls, 0);
    QCOMPARE(statusOf(answer), nuv_async::internal::StateDone);
    QVERIFY(holdsException(answer));
    QCOMPARE(exceptionText(answer), std::string("transport"));
}

void TestNuvAsync::throwingCallbackFailsTheAnswer()
{
    QObject context;
    Promise<int> promise;
    // The exception thrown by the callback ends up in the answer. It does not escape from setValue
    // below, which would otherwise fail the test.
    Future<void> answer = promise.getFuture().then(&context, [](int) { throw std::logic_error("bad"); });
    int downstream = 0;
    // Attached before the completion, so it proves that a waiter already in place is skipped as
    // well.
    answer.then(&context, [&] { ++downstream; });
    promise.setValue(1);
    QVERIFY(holdsException(answer));
    QCOMPARE(exceptionText(answer), std::string("bad"));
    QCOMPARE(downstream, 0);
}

void TestNuvAsync::throwingCopyOfDoneResultFailsTheAnswer()
{
    QObject context;
    Promise<CopyFails> promise;
    Future<CopyFails> future = promise.getFuture();
    // The value is a temporary and gets in by moves alone, so storing it does not throw.
    promise.setTry(Try<CopyFails>(CopyFails()));
    int calls = 0;
    // The callback takes a reference and makes no copy itself, so the failure comes from then
    // copying the stored result. It is reported through the answer instead of being thrown out of
    // then, and the callback is not reached.
    Future<void> answer = future.then(&context, [&](const CopyFails &) { ++calls; });
    QCOMPARE(calls, 0);
    QCOMPARE(exceptionText(answer), std::string("copy failed"));
}

// The first completion wins. Later values and exceptions are ignored without throwing, and a
// continuation attached afterwards still gets 1, so the stored result was not replaced either.
void TestNuvAsync::secondCompletionIsDropped()
{
    QObject context;
    Promise<int> promise;
    Future<int> future = promise.getFuture();
    std::vector<int> seen;
    future.then(&context, [&](int value) { seen.push_back(value); });
    promise.setValue(1);
    promise.setValue(2);
    promise.setException(std::make_exception_ptr(std::runtime_error("late")));
    QCOMPARE(seen, std::vector<int>{1});
    future.then(&context, [&](int value) { seen.push_back(value); });
    QCOMPARE(seen, (std::vector<int>{1, 1}));
}

void TestNuvAsync::secondGetFutureThrows()
{
    Promise<int> promise;
    // The returned future is discarded at once, yet it counts as retrieved: the next call throws.
    promise.getFuture();
    QCOMPARE(runtimeErrorOf([&] { promise.getFuture(); }), std::string("Future already retrieved"));

    // Only one of several racing callers gets the future.
    for (int round = 0; round < 50; ++round) {
        // Four threads ask the same promise, so each round must end with one success and three
        // refusals. It is repeated because a single round may not make the calls overlap.
        Promise<int> raced;
        std::atomic<int> got{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                try {
                    raced.getFuture();
                    ++got;
                } catch (const std::runtime_error &) {
                    ++refused;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(got.load(), 1);
        QCOMPARE(refused.load(), 3);
    }
}

void TestNuvAsync::executorFormRunsWhereAsked()
{
    // A null executor runs on the completing thread.
    Promise<int> promise;
    // Not atomic: the worker writes it inside setValue, and join makes the write visible here.
    std::thread::id callbackThread;
    int seen = 0;
    promise.getFuture().then(static_cast<nuv_async::Executor *>(nullptr), [&](int value) {
        seen = value;
        callbackThread = std::this_thread::get_id();
    });
    std::thread::id workerThread;
    std::thread worker([&] {
        workerThread = std::this_thread::get_id();
        promise.setValue(9);
    });
    worker.join();
    QCOMPARE(seen, 9);
    QVERIFY(callbackThread == workerThread);

    // A null executor on a done future runs inside then.
    Promise<int> done;
    // The value may be set before the future is taken. The future then starts out done.
    done.setValue(4);
    int inside = 0;
    done.getFuture().then(static_cast<nuv_async::Executor *>(nullptr), [&](int value) { inside = value; });
    QCOMPARE(inside, 4);

    // A plain nullptr picks the executor form too.
    Promise<int> literal;
    literal.setValue(6);
    int literalSeen = 0;
    // A null literal converts to both a context pointer and an executor pointer. This pins down
    // that the call compiles and means the executor form.
    literal.getFuture().then(nullptr, [&](int value) { literalSeen = value; });
    QCOMPARE(literalSeen, 6);

    // An executor gets the work as a task, done or pending.
    QueueExecutor executor;
    Promise<int> queued;
    int ran = 0;
    Future<void> answer = queued.getFuture().then(&executor, [&](int value) { ran += value; });
    // Completing only hands over a task: the callback has not run and the answer stays pending
    // until the task is invoked by hand below.
    queued.setValue(3);
    QCOMPARE(ran, 0);
    QCOMPARE(executor.tasks.size(), size_t(1));
    QCOMPARE(statusOf(answer), nuv_async::internal::StatePending);
    executor.tasks.front()();
    QCOMPARE(ran, 3);
    QCOMPARE(statusOf(answer), nuv_async::internal::StateDone);
}

// Covers the function stored in a state's executor field. Calling it on the last future of a chain
// passes the task upstream and marks the pending sources as timed out.
void TestNuvAsync::executorChainTimesOutPendingSources()
{
    QObject context;
    Promise<int> promise;
    Future<int> source = promise.getFuture();
    int calls = 0;
    Future<void> middle = source.then(&context, [&](int) { ++calls; });
    Future<void> last = middle.then(&context, [&] { ++calls; });

    int tasks = 0;
    // The call travels from last through middle to source. Both sources become timed out, and the
    // task runs once at the far end, before the call returns. The state it was called on stays
    // pending.
    stateOf(last)->executor([&] { ++tasks; });
    QCOMPARE(tasks, 1); // run once, at the producer's state
    QCOMPARE(statusOf(source), nuv_async::internal::StateTimedOut);
    QCOMPARE(statusOf(middle), nuv_async::internal::StateTimedOut);
    QCOMPARE(statusOf(last), nuv_async::internal::StatePending);

    // Nothing is pending any more upstream: a second call drops its task.
    stateOf(last)->executor([&] { ++tasks; });
    QCOMPARE(tasks, 1);

    // A completion after the timeout is ignored: the callbacks stay uncalled and the state stays
    // timed out.
    promise.setValue(1);
    QCOMPARE(calls, 0);
    QCOMPARE(statusOf(source), nuv_async::internal::StateTimedOut);
    // Attaching to a timed-out future throws at once instead of waiting for a result, and leaves
    // the status as it was.
    QCOMPARE(runtimeErrorOf([&] { source.then(&context, [](int) {}); }), std::string("Wrong state : Timeout"));
    QCOMPARE(statusOf(source), nuv_async::internal::StateTimedOut);

    // A done source drops the task.
    Promise<int> done;
    Future<void> after = done.getFuture().then(&context, [](int) {});
    done.setValue(1);
    // The source is already done, so the task is dropped and the counter keeps its value of 1 from
    // above.
    stateOf(after)->executor([&] { ++tasks; });
    QCOMPARE(tasks, 1);
}

void TestNuvAsync::executorChainPassesTaskToProducerExecutor()
{
    QObject context;
    Promise<int> promise;
    Future<int> source = promise.getFuture();
    std::vector<std::function<void()>> handed;
    // Stands in for a producer that brings its own executor. It receives the task and decides when
    // to run it, in contrast to the test above, where the task ran during the call.
    stateOf(source)->executor = [&](std::function<void()> &&task) { handed.push_back(std::move(task)); };
    Future<void> answer = source.then(&context, [](int) {});
    int tasks = 0;
    stateOf(answer)->executor([&] { ++tasks; });
    QCOMPARE(tasks, 0);
    // The task was passed on exactly once and not run. Invoking it by hand then raises the
    // counter.
    QCOMPARE(handed.size(), size_t(1));
    handed.front()();
    QCOMPARE(tasks, 1);
}

void TestNuvAsync::sharedPromiseCompletesWaitersInOrder()
{
    QObject context;
    SharedPromise<std::string> shared;
    std::vector<std::pair<int, std::string>> seen;
    // Unlike a Promise, a SharedPromise gives out a future on each call. The index is captured by
    // value so that the log shows which waiter ran.
    for (int i = 0; i < 3; ++i)
        shared.getFuture().then(&context, [&seen, i](std::string value) { seen.emplace_back(i, value); });
    QVERIFY(seen.empty());

    shared.setTry(Try<std::string>(std::string("address")));
    const std::vector<std::pair<int, std::string>> expected{{0, "address"}, {1, "address"}, {2, "address"}};
    QCOMPARE(seen, expected);

    int late = 0;
    Future<std::string> after = shared.getFuture();
    // A future taken after the completion is done from the start.
    QCOMPARE(statusOf(after), nuv_async::internal::StateDone);
    after.then(&context, [&](std::string value) { late = value == "address" ? 1 : -1; });
    QCOMPARE(late, 1);

    // A second setTry throws, whereas a second completion of a Promise is silently dropped. The
    // message is the one used for a repeated getFuture.
    QCOMPARE(runtimeErrorOf([&] { shared.setTry(Try<std::string>(std::string("again"))); }),
             std::string("Future already retrieved"));
    int later = 0;
    // A changed result would give -1 here: the refused value "again" must not have replaced
    // "address".
    shared.getFuture().then(&context, [&](std::string value) { later = value == "address" ? 1 : -1; });
    QCOMPARE(later, 1);
}

void TestNuvAsync::sharedPromiseFromWorker()
{
    QObject context;
    auto shared = QSharedPointer<SharedPromise<int>>::create();
    std::vector<int> order;
    // Each waiter records its index times 100 plus the value, so with value 7 the expected order
    // is 7, 107, 207.
    for (int i = 0; i < 3; ++i)
        shared->getFuture().then(&context, [&order, i](int value) { order.push_back(i * 100 + value); });
    std::thread worker([&] { shared->setTry(Try<int>(7)); });
    worker.join();
    QVERIFY(order.empty());
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), size_t(3), 5000);
    QCOMPARE(order, (std::vector<int>{7, 107, 207}));
}

// The failure must reach both a continuation attached earlier and a future requested only after
// the promise has failed.
void TestNuvAsync::sharedPromiseSpreadsException()
{
    QObject context;
    SharedPromise<int> shared;
    Future<int> before = shared.getFuture();
    int calls = 0;
    Future<void> answer = before.then(&context, [&](int) { ++calls; });
    shared.setTry(Try<int>(std::make_exception_ptr(std::runtime_error("no address"))));
    QCOMPARE(calls, 0);
    QCOMPARE(exceptionText(answer), std::string("no address"));
    QCOMPARE(exceptionText(shared.getFuture()), std::string("no address"));
}

void TestNuvAsync::racingThenAndCompletionMeetOnce()
{
    // A worker completes promises while this thread attaches continuations to them.
    constexpr int count = 2000;
    QObject context;
    std::vector<Promise<int>> promises(count);
    std::vector<Future<int>> futures;
    futures.reserve(count);
    // The futures are all taken before the worker starts, so the race is purely between then and
    // setValue.
    for (Promise<int> &promise : promises)
        futures.push_back(promise.getFuture());

    // Holds the worker back until this thread is about to attach, so that the two loops overlap
    // instead of one finishing first.
    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < count; ++i)
            promises[size_t(i)].setValue(i);
    });

    // Plain integers are enough because each callback runs on this thread, either inside then or
    // later from the event loop. wrongThread checks that very assumption.
    std::vector<int> hits(count, 0);
    int wrongThread = 0;
    go = true;
    for (int i = 0; i < count; ++i) {
        futures[size_t(i)].then(&context, [&, i](int value) {
            // Counts only the value belonging to this promise, so a result delivered to the wrong
            // continuation leaves a gap.
            if (value == i)
                ++hits[size_t(i)];
            if (QThread::currentThread() != context.thread())
                ++wrongThread;
        });
    }
    worker.join();
    // Counts the entries equal to exactly 1. A lost callback leaves 0 and a repeated one gives 2,
    // and either keeps the total below 2000.
    QTRY_COMPARE_WITH_TIMEOUT(std::count(hits.begin(), hits.end(), 1), std::ptrdiff_t(count), 10000);
    drainEvents();
    QCOMPARE(std::count(hits.begin(), hits.end(), 1), std::ptrdiff_t(count));
    QCOMPARE(wrongThread, 0);
}

void TestNuvAsync::racingCompletionsRunCallbackOnce()
{
    constexpr int rounds = 300;
    QObject context;
    int calls = 0;
    for (int round = 0; round < rounds; ++round) {
        // The promise is destroyed at the end of its round while its delivery is still queued, so
        // the delivery must carry all it needs.
        Promise<int> promise;
        // The value is ignored because any of the three threads may win.
        promise.getFuture().then(&context, [&](int) { ++calls; });
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&promise, i] { promise.setValue(i); });
        for (std::thread &thread : threads)
            thread.join();
    }
    // The loop above handles no events, so the callbacks of all 300 rounds run from here on.
    QTRY_COMPARE_WITH_TIMEOUT(calls, rounds, 10000);
    drainEvents();
    QCOMPARE(calls, rounds);
}

void TestNuvAsync::contextsDeletedWhileDeliveriesAreQueued()
{
    // Contexts die on this thread while a worker completes their futures: the callbacks of the
    // survivors run once each, the others never, and no callback sees a dead context.
    constexpr int count = 1000;
    std::vector<QObject *> contexts;
    std::vector<Promise<int>> promises(count);
    std::vector<int> hits(count, 0);
    int deadSeen = 0;
    for (int i = 0; i < count; ++i) {
        auto *context = new QObject;
        contexts.push_back(context);
        // Becomes null when the context is destroyed, which lets the callback notice if it runs
        // after that.
        QPointer<QObject> guard(context);
        promises[size_t(i)].getFuture().then(context, [&, guard, i](int) {
            if (guard.isNull())
                ++deadSeen;
            ++hits[size_t(i)];
        });
    }

    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go.load())
            std::this_thread::yield();
        for (Promise<int> &promise : promises)
            promise.setValue(1);
    });
    go = true;
    // Deletes the even-numbered contexts and leaves 500 odd-numbered survivors.
    for (int i = 0; i < count; i += 2) {
        delete contexts[size_t(i)];
        // Makes the clean-up loop at the end skip it, since deleting null does nothing.
        contexts[size_t(i)] = nullptr;
        if (i % 64 == 0)
            QCoreApplication::processEvents(); // some deliveries arrive before their context dies
    }
    worker.join();
    // Looks at the odd entries only. An even one may be 0 or 1, depending on whether its delivery
    // was handled before the delete.
    const auto survivorsDone = [&] {
        for (int i = 1; i < count; i += 2) {
            if (hits[size_t(i)] != 1)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(survivorsDone(), 10000);
    drainEvents();
    QVERIFY(survivorsDone());
    // Covers the deleted contexts too: even those may have been called at most once.
    QCOMPARE(*std::max_element(hits.begin(), hits.end()), 1);
    QCOMPARE(deadSeen, 0);
    for (QObject *context : contexts)
        delete context;
}

void TestNuvAsync::workerContextsDeletedWhileAnotherThreadCompletes()
{
    // Contexts live and die on a worker while a third thread completes their futures, each round
    // timed so that the completion and the delete meet: the completing thread must never touch a
    // context (it may be half destroyed); the survivors' callbacks run on the worker, once each.
    // Each round is a hand-over between the threads, which a busy machine makes slow: the rounds
    // stop at maxRounds or, past minRounds, when the time for them is up.
    constexpr int maxRounds = 20000;
    constexpr int minRounds = 2000;
    constexpr qint64 roundsMs = 10000;
    // Created at full size up front, because two threads index into it and growing it would move
    // the elements.
    std::vector<Promise<int>> promises(maxRounds);
    // Lowered by the worker if it stops early, so that both threads and the final checks agree on
    // the number of rounds.
    std::atomic<int> rounds{maxRounds};
    std::atomic<int> published{0}; // rounds whose continuation is attached
    std::atomic<int> completed{0};
    std::atomic<int> hits{0};
    std::atomic<int> wrongThread{0};
    std::atomic<int> survivorsCalled{-1};

    // QThread::create runs this function without an event loop, so queued deliveries arrive only
    // where processEvents is called below.
    QThread *worker = QThread::create([&] {
        std::vector<QObject *> survivors;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < maxRounds; ++i) {
            // Round i starts once all earlier rounds are completed, which keeps the two threads on
            // the same promise.
            while (completed.load(std::memory_order_acquire) < i)
                std::this_thread::yield();
            // Stopping only at an even i keeps the expected count exact: stopping at 2500 means
            // rounds 0 to 2499 ran, of which 1250 have a surviving context, and that is 2500 / 2.
            if (i >= minRounds && i % 2 == 0 && timer.elapsed() > roundsMs) {
                rounds.store(i);
                break;
            }
            auto *context = new QObject;
            QThread *here = QThread::currentThread();
            // The thread pointer is captured by value because it is local to this round, while the
            // callback may run many rounds later.
            promises[size_t(i)].getFuture().then(context, [&hits, &wrongThread, here](int) {
                ++hits;
                if (QThread::currentThread() != here)
                    ++wrongThread;
            });
            // Release pairs with the acquire load in the third thread: when it sees i + 1, the
            // continuation of round i is attached.
            published.store(i + 1, std::memory_order_release);
            // A varying head start, so that the completion lands before, during and after the delete.
            for (volatile int spin = 0; spin < (i % 16) * 200; ++spin) {
            }
            // An even context dies before this thread handles events again, so its callback can
            // never run. Only the odd rounds may add to hits.
            if (i % 2 == 0)
                delete context;
            else
                survivors.push_back(context);
            if (i % 64 == 0)
                QCoreApplication::processEvents();
        }
        // Published after the rounds' count: the third thread reads it to stop.
        published.store(maxRounds + 1, std::memory_order_release);
        // Allows up to 60 seconds for the remaining deliveries, so a lost callback fails the
        // checks instead of hanging the test.
        timer.restart();
        while (hits.load() < rounds.load() / 2 && timer.elapsed() < 60000)
            QCoreApplication::processEvents();
        // One more pass, so that a callback beyond the expected number is counted too.
        QCoreApplication::processEvents();
        survivorsCalled = hits.load();
        // The survivors are deleted here because they belong to this thread.
        qDeleteAll(survivors);
    });
    worker->start();
    std::thread third([&] {
        for (int i = 0; i < maxRounds; ++i) {
            // Also wakes at the end of the test, since maxRounds + 1 is greater than any i.
            while (published.load(std::memory_order_acquire) <= i)
                std::this_thread::yield();
            // On an early stop at 2500 this thread is waiting with i = 2500. It is released, reads
            // the lowered count and leaves without completing a promise that has no continuation.
            if (i >= rounds.load())
                break;
            promises[size_t(i)].setValue(i);
            // Lets the worker begin the next round. The delete in round i may still be under way
            // at this point.
            completed.store(i + 1, std::memory_order_release);
        }
    });
    third.join();
    // The limit exceeds the 60 seconds that the worker may spend waiting for deliveries.
    QVERIFY(worker->wait(90000));
    delete worker;
    QVERIFY(rounds.load() >= minRounds);
    // Taken before the survivors were deleted. Together with the next check it shows that no
    // callback ran after that point.
    QCOMPARE(survivorsCalled.load(), rounds.load() / 2);
    QCOMPARE(hits.load(), rounds.load() / 2);
    QCOMPARE(wrongThread.load(), 0);
}

NUV_TEST_MAIN(TestNuvAsync)
#include "tst_nuv_async.moc"
