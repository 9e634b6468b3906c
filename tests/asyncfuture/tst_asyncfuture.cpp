/*
 * Tests how AsyncFuture delivers outcomes: through deferreds, observed futures and signals, and
 * combinations. A typical test makes an unfinished future, subscribes counting callbacks with a
 * context object, settles the future, often from a worker thread, and compares the counts.
 * Callbacks arrive through the event loop, so the tests wait with the QTRY macros and then drain
 * the events, which lets an unwanted second call show up before the last comparison. The lambdas
 * capture locals by reference, so each worker is joined before its test returns.
 */
#include "asyncfuture/asyncfuture.h"
#include "support/nuvtest.h"

#include <QFutureInterface>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Used both to let expected deliveries through and to show that nothing more arrives. The five
// rounds are a fixed bound: a chain of posted events longer than that would not be run to its end
// here.
void drainEvents()
{
    // Watchers hear of a future through posted events, which may post the next ones.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        // Objects waiting from deleteLater may be skipped by the plain call above, so their
        // deletion is requested by event type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Emits on request, from whichever thread asks.
class Emitter : public QObject
{
    Q_OBJECT

signals:
    // One, no and three arguments: the observed futures carry an int, nothing, and a tuple of the
    // three.
    void signalValue(int value);
    void signalPing();
    void signalSeveral(int number, const QString &text, bool flag);
};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot of the same name without the ending.
class TestAsyncFuture : public QObject
{
    Q_OBJECT

private slots:
    void subscribeRunsOnContextThread();
    void finishedFutureIsDeliveredFromEventLoop();
    void callbackMayTakeNoValue();
    void chainFollowsReturnedFuture();
    void deadContextDropsCallback_data();
    void deadContextDropsCallback();
    void cancelledFutureNeverCompletes_data();
    void cancelledFutureNeverCompletes();
    void cancelAndFinishSettleOnce_data();
    void cancelAndFinishSettleOnce();
    void finishedWithoutValueCountsAsCancelled();
    void valueNowOrFollow_data();
    void valueNowOrFollow();

    void deferredFirstOutcomeWins();
    void deferredFollowsAnotherFuture_data();
    void deferredFollowsAnotherFuture();
    void abandonedDeferredIsCancelled();

    void combineWaitsForAll();
    void combineIsCancelledByOneInput();
    void combineOfNothingIsFinished();
    void combinationIsItsFuture();

    void signalFutureTakesFirstEmission();
    void signalFutureFromWorkerThread();
    void signalFutureCancelledWhenObjectDies();

    void racingWorkersAndSubscriptions();
    void contextsDyingWhileWorkersFinish();
};

// The future is completed on a worker thread, yet the callback must run on the thread of its
// context, which is the test's own. The callback's return value becomes the answer: 21 goes in and
// 42 comes out.
void TestAsyncFuture::subscribeRunsOnContextThread()
{
    QObject context;
    auto deferred = AsyncFuture::deferred<int>();
    QThread *callbackThread = nullptr;
    int calls = 0;
    QFuture<int> doubled = AsyncFuture::observe(deferred.future()).subscribe(&context, [&](int value) {
        ++calls;
        callbackThread = QThread::currentThread();
        return value * 2;
    });
    std::thread worker([&] { deferred.complete(21); });
    // After the join the completion has happened, but no event has been processed since, so the
    // callback can only come from the wait below.
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
    QCOMPARE(callbackThread, QThread::currentThread());
    QTRY_VERIFY_WITH_TIMEOUT(doubled.isFinished(), 5000);
    QVERIFY(!doubled.isCanceled());
    QCOMPARE(doubled.result(), 42);
    drainEvents();
    QCOMPARE(calls, 1);
}

// Subscribing to a future that has already finished still defers the callback, so the code after
// subscribe runs first. This is checked for a future with a value and for a void one, and the
// second must be called exactly once.
void TestAsyncFuture::finishedFutureIsDeliveredFromEventLoop()
{
    QObject context;
    int value = 0;
    AsyncFuture::observe(AsyncFuture::completed(7)).subscribe(&context, [&](int v) { value = v; });
    QCOMPARE(value, 0); // never inside subscribe
    QTRY_COMPARE_WITH_TIMEOUT(value, 7, 5000);

    int voidCalls = 0;
    QFuture<void> done = AsyncFuture::completed();
    QVERIFY(done.isFinished());
    AsyncFuture::observe(done).subscribe(&context, [&] { ++voidCalls; });
    QTRY_COMPARE_WITH_TIMEOUT(voidCalls, 1, 5000);
    drainEvents();
    QCOMPARE(voidCalls, 1);
}

// A callback without parameters is accepted for a future that has a value. The answer's type
// follows what the callback returns, not what was observed: an int is observed and a QString is
// answered.
void TestAsyncFuture::callbackMayTakeNoValue()
{
    QObject context;
    int calls = 0;
    QFuture<QString> answer = AsyncFuture::observe(AsyncFuture::completed(5)).subscribe(&context, [&] {
        ++calls;
        return QStringLiteral("done");
    });
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 5000);
    QCOMPARE(calls, 1);
    QCOMPARE(answer.result(), QStringLiteral("done"));
}

// A callback that returns a future does not give a nested future: the answer has the inner type,
// QString, and settles only with the returned future. Completing the first deferred therefore runs
// the callback but leaves the answer open.
void TestAsyncFuture::chainFollowsReturnedFuture()
{
    QObject context;
    auto first = AsyncFuture::deferred<int>();
    auto second = AsyncFuture::deferred<QString>();
    QFuture<QString> chained = AsyncFuture::observe(first.future()).subscribe(&context, [&](int) {
        return second.future();
    });
    first.complete(1);
    drainEvents();
    QVERIFY(!chained.isFinished()); // waits for the returned future
    second.complete(QStringLiteral("two"));
    QTRY_VERIFY_WITH_TIMEOUT(chained.isFinished(), 5000);
    QCOMPARE(chained.result(), QStringLiteral("two"));
}

void TestAsyncFuture::deadContextDropsCallback_data()
{
    QTest::addColumn<bool>("finishFirst");
    QTest::newRow("context dies before the future finishes") << false;
    QTest::newRow("context dies while the delivery is queued") << true;
}

// Neither the completed nor the cancel callback may run once the context is gone, as both could
// use objects that died with it. The rows delete the context on either side of the completion.
void TestAsyncFuture::deadContextDropsCallback()
{
    QFETCH(bool, finishFirst);
    auto *context = new QObject;
    auto deferred = AsyncFuture::deferred<int>();
    int completed = 0;
    int canceled = 0;
    QFuture<void> answer = AsyncFuture::observe(deferred.future())
                               .subscribe(context, [&](int) { ++completed; }, [&] { ++canceled; });
    if (finishFirst) {
        // The worker finishes the future and is joined without any event being run here, so the
        // delivery is still queued when the context is deleted.
        std::thread worker([&] { deferred.complete(1); });
        worker.join();
    }
    delete context;
    if (!finishFirst)
        deferred.complete(1);
    drainEvents();
    QCOMPARE(completed, 0);
    QCOMPARE(canceled, 0);
    // The dropped subscription does not leave its answer hanging.
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 5000);
    // The answer ends as cancelled although the observed future completed with a value: a callback
    // that never ran has no outcome to hand on.
    QVERIFY(answer.isCanceled());
}

void TestAsyncFuture::cancelledFutureNeverCompletes_data()
{
    QTest::addColumn<bool>("withCancelCallback");
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("cancel callback, cancelled later") << true << false;
    QTest::newRow("cancel callback, cancelled before subscribing") << true << true;
    QTest::newRow("no cancel callback") << false << false;
}

// In each row the answer must end cancelled and the completed callback must stay unused. The
// cancel callback, where there is one, runs once, whether the cancel came before or after
// subscribing.
void TestAsyncFuture::cancelledFutureNeverCompletes()
{
    QFETCH(bool, withCancelCallback);
    QFETCH(bool, cancelFirst);
    QObject context;
    auto deferred = AsyncFuture::deferred<int>();
    if (cancelFirst)
        deferred.cancel();
    int completed = 0;
    int canceled = 0;
    const auto onCompleted = [&](int) { ++completed; };
    auto observed = AsyncFuture::observe(deferred.future());
    QFuture<void> answer = withCancelCallback ? observed.subscribe(&context, onCompleted, [&] { ++canceled; })
                                              : observed.subscribe(&context, onCompleted);
    if (!cancelFirst)
        deferred.cancel();
    deferred.complete(3); // too late: the future stays cancelled
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 5000);
    drainEvents();
    QVERIFY(answer.isCanceled());
    QCOMPARE(completed, 0);
    // With no cancel callback the expected count is 0, yet the answer above is cancelled all the
    // same.
    QCOMPARE(canceled, withCancelCallback ? 1 : 0);
}

void TestAsyncFuture::cancelAndFinishSettleOnce_data()
{
    QTest::addColumn<bool>("withResult");
    QTest::newRow("cancelled, then finished") << false;
    QTest::newRow("cancelled, result reported, finished") << true;
}

void TestAsyncFuture::cancelAndFinishSettleOnce()
{
    // A producer that cancels and then still finishes makes watchers report both.
    QFETCH(bool, withResult);
    QObject context;
    // The producer is driven directly because a deferred ignores whatever follows its first
    // outcome and could not cancel and then finish.
    QFutureInterface<int> producer;
    producer.reportStarted();
    int completed = 0;
    int canceled = 0;
    AsyncFuture::observe(producer.future()).subscribe(&context, [&](int) { ++completed; }, [&] { ++canceled; });
    // The cancel comes first and decides the outcome: the finish that follows must neither count
    // as a completion nor run the cancel callback a second time.
    producer.cancel();
    if (withResult)
        producer.reportResult(1);
    producer.reportFinished();
    QTRY_COMPARE_WITH_TIMEOUT(canceled, 1, 5000);
    drainEvents();
    QCOMPARE(canceled, 1);
    QCOMPARE(completed, 0);
}

// The completed callback expects an int, and a future that finished without a result has none to
// give. Such a future is treated as cancelled, and so is the answer, although the producer never
// called cancel.
void TestAsyncFuture::finishedWithoutValueCountsAsCancelled()
{
    QObject context;
    QFutureInterface<int> producer;
    producer.reportStarted();
    producer.reportFinished(); // no value to hand over
    int completed = 0;
    int canceled = 0;
    QFuture<void> answer = AsyncFuture::observe(producer.future())
                               .subscribe(&context, [&](int) { ++completed; }, [&] { ++canceled; });
    QTRY_COMPARE_WITH_TIMEOUT(canceled, 1, 5000);
    QCOMPARE(completed, 0);
    QTRY_VERIFY_WITH_TIMEOUT(answer.isCanceled(), 5000);
}

void TestAsyncFuture::valueNowOrFollow_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("answeredNow");
    QTest::newRow("finished: answered now, not followed") << "finished" << true;
    QTest::newRow("running: followed, nothing now") << "running" << false;
    QTest::newRow("cancelled: followed, nothing now") << "cancelled" << false;
}

// Only a future that finished with a value is answered at once. A cancelled one counts as finished
// in Qt too, but has no value, so it takes the same path as a running one.
void TestAsyncFuture::valueNowOrFollow()
{
    QFETCH(QString, outcome);
    QFETCH(bool, answeredNow);
    auto deferred = AsyncFuture::deferred<QString>();
    if (outcome == QLatin1String("finished"))
        deferred.complete(QStringLiteral("known"));
    else if (outcome == QLatin1String("cancelled"))
        deferred.cancel();

    int follows = 0;
    const std::optional<QString> now =
        AsyncFuture::valueNowOrFollow(deferred.future(), [&] { ++follows; });
    // No events are run before these checks, so the follow function must have been called inside
    // valueNowOrFollow itself.
    QCOMPARE(now.has_value(), answeredNow);
    QCOMPARE(follows, answeredNow ? 0 : 1);
    if (answeredNow)
        QCOMPARE(*now, QStringLiteral("known"));
}

// Once settled, a deferred ignores later calls. After complete(1), complete(2) and cancel() the
// future holds the single result 1 and is not cancelled; in the reverse order, cancel() wins over
// complete().
void TestAsyncFuture::deferredFirstOutcomeWins()
{
    auto completedFirst = AsyncFuture::deferred<int>();
    completedFirst.complete(1);
    completedFirst.complete(2);
    completedFirst.cancel();
    QFuture<int> one = completedFirst.future();
    QVERIFY(one.isFinished());
    QVERIFY(!one.isCanceled());
    QCOMPARE(one.resultCount(), 1);
    QCOMPARE(one.result(), 1);

    auto cancelledFirst = AsyncFuture::deferred<void>();
    cancelledFirst.cancel();
    cancelledFirst.complete();
    // A cancelled deferred is finished as well, so code that waits for isFinished() does not wait
    // forever.
    QVERIFY(cancelledFirst.future().isFinished());
    QVERIFY(cancelledFirst.future().isCanceled());

    // Copies share the one future.
    auto original = AsyncFuture::deferred<int>();
    auto copy = original;
    QVERIFY(!original.future().isFinished());
    copy.complete(5);
    QCOMPARE(original.future().result(), 5);
}

void TestAsyncFuture::deferredFollowsAnotherFuture_data()
{
    QTest::addColumn<bool>("cancelSource");
    QTest::newRow("source finishes") << false;
    QTest::newRow("source is cancelled") << true;
}

// Given a future instead of a value, complete() ties the follower to that future's outcome,
// whether a value or a cancel. The source is settled on another thread, so the follower has to
// learn of it across threads.
void TestAsyncFuture::deferredFollowsAnotherFuture()
{
    QFETCH(bool, cancelSource);
    auto source = AsyncFuture::deferred<int>();
    auto follower = AsyncFuture::deferred<int>();
    follower.complete(source.future());
    // Draining first shows that the follower stays open as long as its source does, and not merely
    // because no event has been run yet.
    drainEvents();
    QVERIFY(!follower.future().isFinished());
    std::thread worker([&] {
        if (cancelSource)
            source.cancel();
        else
            source.complete(8);
    });
    worker.join();
    QTRY_VERIFY_WITH_TIMEOUT(follower.future().isFinished(), 5000);
    QCOMPARE(follower.future().isCanceled(), cancelSource);
    // The result is compared only in the row where there is one; a cancelled follower has no value
    // to read.
    if (!cancelSource)
        QCOMPARE(follower.future().result(), 8);

    auto voidSource = AsyncFuture::deferred<void>();
    auto voidFollower = AsyncFuture::deferred<void>();
    voidFollower.complete(voidSource.future());
    voidSource.complete();
    QTRY_VERIFY_WITH_TIMEOUT(voidFollower.future().isFinished(), 5000);
    QVERIFY(!voidFollower.future().isCanceled());
}

// When the last copy of a deferred goes, nobody is left to settle its future, and anyone waiting
// would wait forever. The future is therefore cancelled as the scope ends, which is checked
// without running any events.
void TestAsyncFuture::abandonedDeferredIsCancelled()
{
    QFuture<int> future;
    {
        auto deferred = AsyncFuture::deferred<int>();
        future = deferred.future();
        QVERIFY(!future.isFinished());
    }
    QVERIFY(future.isFinished());
    QVERIFY(future.isCanceled());
}

// Futures of different types can be combined, as only their completion matters to the resulting
// void future. With two of the three inputs done it must stay open, and the last input then
// settles it from a worker thread.
void TestAsyncFuture::combineWaitsForAll()
{
    QObject context;
    auto first = AsyncFuture::deferred<int>();
    auto second = AsyncFuture::deferred<void>();
    auto third = AsyncFuture::deferred<QString>();
    QFuture<void> all = (AsyncFuture::combine() << first.future() << second.future() << third.future()).future();
    int calls = 0;
    AsyncFuture::observe(all).subscribe(&context, [&] { ++calls; });

    first.complete(1);
    second.complete();
    // The drain gives the two finished inputs the chance to be noticed, so an early finish of the
    // combination would show here.
    drainEvents();
    QVERIFY(!all.isFinished());
    QCOMPARE(calls, 0);
    std::thread worker([&] { third.complete(QStringLiteral("last")); });
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
    QVERIFY(all.isFinished());
    QVERIFY(!all.isCanceled());

    // The list form, with inputs that have finished already.
    QFuture<void> listed = AsyncFuture::combine({AsyncFuture::completed(), QFuture<void>(AsyncFuture::completed(2))})
                               .future();
    QTRY_VERIFY_WITH_TIMEOUT(listed.isFinished(), 5000);
    QVERIFY(!listed.isCanceled());
}

// A single cancelled input settles the combination without waiting for the rest: it is finished
// and cancelled while the first input is still running.
void TestAsyncFuture::combineIsCancelledByOneInput()
{
    auto first = AsyncFuture::deferred<int>();
    auto second = AsyncFuture::deferred<int>();
    QFuture<void> all = (AsyncFuture::combine() << first.future() << second.future()).future();
    second.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(all.isFinished(), 5000);
    QVERIFY(all.isCanceled());
    // An input that completes afterwards must not change the settled outcome.
    first.complete(1);
    drainEvents();
    QVERIFY(all.isCanceled());
}

// With no inputs there is nothing to wait for, so the future is finished, and not cancelled,
// before any event is run.
void TestAsyncFuture::combineOfNothingIsFinished()
{
    QFuture<void> none = AsyncFuture::combine().future();
    QVERIFY(none.isFinished());
    QVERIFY(!none.isCanceled());
}

void TestAsyncFuture::combinationIsItsFuture()
{
    // Returned as a QFuture<void>, or observed directly.
    QObject context;
    auto first = AsyncFuture::deferred<int>();
    auto second = AsyncFuture::deferred<void>();
    // The declared return type makes the combination convert to its future, and that future must
    // still settle after the combination object itself is gone.
    const auto makeCombined = [&]() -> QFuture<void> { return AsyncFuture::combine() << first.future(); };
    QFuture<void> returned = makeCombined();
    int calls = 0;
    AsyncFuture::observe(AsyncFuture::combine() << first.future() << second.future())
        .subscribe(&context, [&] { ++calls; });
    // Both combinations share this input. It completes the returned one, while the observed one
    // still lacks its second input, so calls must remain 0 even after the drain.
    first.complete(1);
    QTRY_VERIFY_WITH_TIMEOUT(returned.isFinished(), 5000);
    drainEvents();
    QCOMPARE(calls, 0);
    second.complete();
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
}

// A signal's future is settled during the emit itself: the checks after the emissions run no
// events. The values 3 and 4 are emitted, and only 3 is kept, as the single result.
void TestAsyncFuture::signalFutureTakesFirstEmission()
{
    Emitter emitter;
    QFuture<int> value = AsyncFuture::observe(&emitter, &Emitter::signalValue).future();
    QFuture<void> ping = AsyncFuture::observe(&emitter, &Emitter::signalPing).future();
    QFuture<std::tuple<int, QString, bool>> several =
        AsyncFuture::observe(&emitter, &Emitter::signalSeveral).future();
    QVERIFY(!value.isFinished());
    QVERIFY(!ping.isFinished());

    emit emitter.signalValue(3);
    emit emitter.signalValue(4); // only the first emission counts
    emit emitter.signalPing();
    emit emitter.signalSeveral(5, QStringLiteral("five"), true);
    QVERIFY(value.isFinished());
    QVERIFY(!value.isCanceled());
    QCOMPARE(value.resultCount(), 1);
    QCOMPARE(value.result(), 3);
    QVERIFY(ping.isFinished());
    QVERIFY(!ping.isCanceled());
    QVERIFY(several.result() == std::make_tuple(5, QStringLiteral("five"), true));

    // Observed like any future, with a context.
    QObject context;
    int seen = 0;
    // A fresh observation is needed here, because the earlier future was settled by 3 and cannot
    // take the 9.
    AsyncFuture::observe(AsyncFuture::observe(&emitter, &Emitter::signalValue).future())
        .subscribe(&context, [&](int v) { seen = v; });
    emit emitter.signalValue(9);
    QTRY_COMPARE_WITH_TIMEOUT(seen, 9, 5000);
}

// The signal is emitted on a worker thread while the emitter and the context belong to the test's
// thread. The value has to be taken on the emitting thread and the callback delivered on the
// context's.
void TestAsyncFuture::signalFutureFromWorkerThread()
{
    Emitter emitter;
    QObject context;
    QThread *callbackThread = nullptr;
    int seen = 0;
    AsyncFuture::observe(&emitter, &Emitter::signalValue).subscribe(&context, [&](int v) {
        seen = v;
        callbackThread = QThread::currentThread();
    });
    std::thread worker([&] { emit emitter.signalValue(12); });
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(seen, 12, 5000);
    QCOMPARE(callbackThread, QThread::currentThread());
}

// An object that dies before emitting can no longer settle the future with a value, so its
// destruction cancels it. The future itself is cancelled by the time delete returns; the cancel
// callback follows from the event loop.
void TestAsyncFuture::signalFutureCancelledWhenObjectDies()
{
    auto *emitter = new Emitter;
    QObject context;
    int completed = 0;
    int canceled = 0;
    AsyncFuture::Observable<int> observed = AsyncFuture::observe(emitter, &Emitter::signalValue);
    observed.subscribe(&context, [&](int) { ++completed; }, [&] { ++canceled; });
    delete emitter;
    QVERIFY(observed.future().isFinished());
    QVERIFY(observed.future().isCanceled());
    QTRY_COMPARE_WITH_TIMEOUT(canceled, 1, 5000);
    QCOMPARE(completed, 0);

    // Observing a null object gives a future that is cancelled from the start. The cast supplies
    // the class that a bare nullptr would lack.
    QFuture<void> none = AsyncFuture::observe(static_cast<Emitter *>(nullptr), &Emitter::signalPing).future();
    QVERIFY(none.isCanceled());
}

void TestAsyncFuture::racingWorkersAndSubscriptions()
{
    // Pool jobs finish while this thread subscribes to them: each callback runs once, here.
    constexpr int count = 300;
    QObject context;
    std::vector<int> hits(count, 0);
    int wrongThread = 0;
    for (int i = 0; i < count; ++i) {
        QFuture<int> job = QtConcurrent::run([i] { return i; });
        AsyncFuture::observe(job).subscribe(&context, [&, i](int value) {
            // The job's value has to match the index captured with its callback, so a result
            // delivered to the wrong subscription leaves a slot without its hit.
            if (value == i)
                ++hits[size_t(i)];
            if (QThread::currentThread() != context.thread())
                ++wrongThread;
        });
    }
    // Counting the slots that hold exactly 1 catches both errors: a missed callback leaves 0 and a
    // repeated one leaves 2, and either brings the count below 300.
    QTRY_COMPARE_WITH_TIMEOUT(std::count(hits.begin(), hits.end(), 1), std::ptrdiff_t(count), 20000);
    // Once the pool is idle no job can post anything more, so the drain that follows would bring
    // out any late second call.
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    QCOMPARE(std::count(hits.begin(), hits.end(), 1), std::ptrdiff_t(count));
    QCOMPARE(wrongThread, 0);
}

// Contexts are deleted on this thread while a worker completes the futures they subscribed to. A
// callback must never see its context dead or run twice, and the contexts left alive must each get
// their call.
void TestAsyncFuture::contextsDyingWhileWorkersFinish()
{
    constexpr int count = 300;
    std::vector<QObject *> contexts;
    std::vector<AsyncFuture::Deferred<int>> deferreds(count);
    std::vector<int> hits(count, 0);
    int deadSeen = 0;
    for (int i = 0; i < count; ++i) {
        auto *context = new QObject;
        contexts.push_back(context);
        // The guard is captured by value and turns null when the context is destroyed, so the
        // callback can tell without touching the context itself.
        QPointer<QObject> guard(context);
        AsyncFuture::observe(deferreds[size_t(i)].future()).subscribe(context, [&, guard, i](int) {
            if (guard.isNull())
                ++deadSeen;
            ++hits[size_t(i)];
        });
    }
    // The worker spins until the flag is set just before the deletions start, so that completions
    // and deletions overlap as much as possible.
    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go.load())
            std::this_thread::yield();
        for (AsyncFuture::Deferred<int> &deferred : deferreds)
            deferred.complete(1);
    });
    go = true;
    // Every second context is deleted, 150 of the 300. Events are processed at multiples of 32,
    // ten times in all, so some deliveries run between the deletions and others stay queued across
    // them.
    for (int i = 0; i < count; i += 2) {
        delete contexts[size_t(i)];
        // Cleared so that the final loop over all contexts deletes null here, which does nothing,
        // and not the same object twice.
        contexts[size_t(i)] = nullptr;
        if (i % 32 == 0)
            QCoreApplication::processEvents();
    }
    worker.join();
    // Only the odd indexes are required to have a hit. An even one may have 0 or 1, depending on
    // whether its callback ran before its context was deleted.
    const auto survivorsDone = [&] {
        for (int i = 1; i < count; i += 2) {
            if (hits[size_t(i)] != 1)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(survivorsDone(), 10000);
    drainEvents();
    // The largest count is 1 when no callback, for a surviving or a deleted context, has run
    // twice.
    QCOMPARE(*std::max_element(hits.begin(), hits.end()), 1);
    QCOMPARE(deadSeen, 0);
    for (QObject *context : contexts)
        delete context;
    // Whatever the deletions left posted is handled while the locals that the callbacks refer to
    // still exist.
    drainEvents();
}

// The moc output is included after this line because the classes with Q_OBJECT are defined in this
// source file and not in a header.
NUV_TEST_MAIN(TestAsyncFuture)
#include "tst_asyncfuture.moc"
