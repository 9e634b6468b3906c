// Costs of continuing a future, side by side with Qt's own ways of handing a value to the GUI
// thread. Every cross-thread figure is the time from the start of the worker until the last
// callback has run on this thread, divided by the number of values.

#include "nuv_async/nuv_async.h"
#include "support/benchapplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Rounds run the measurements in turn and keep each one's best, so that a burst of load on a
// shared machine does not favour one of them.
constexpr int Rounds = 15;

struct Figures
{
    double total = 1e18;    // whole operation, setup on this thread included
    double delivery = 1e18; // worker start to last callback
    double produce = 1e18;  // the worker's part of it
};

// Runs the setup here, then the producer on a worker while this thread waits, then this thread's
// event loop until `count` callbacks have run; answers nanoseconds per value. Keeping the phases
// apart measures the work itself rather than how the two threads happen to wake each other.
Figures measure(int count, int &received, const std::function<void()> &setup,
                const std::function<void()> &produce, const std::function<void()> &cleanup = {})
{
    received = 0;
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    setup();
    const qint64 setupDone = timer.nsecsElapsed();
    std::thread worker(produce);
    worker.join();
    const qint64 produced = timer.nsecsElapsed();
    while (received < count)
        loop.processEvents(QEventLoop::AllEvents);
    const qint64 end = timer.nsecsElapsed();
    if (cleanup)
        cleanup();
    return {double(end) / count, double(end - setupDone) / count, double(produced - setupDone) / count};
}

void keepBest(Figures &best, const Figures &round)
{
    best.total = std::min(best.total, round.total);
    if (round.delivery < best.delivery) {
        best.delivery = round.delivery;
        best.produce = round.produce;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv, NuvBench::Application::Kind::Core);
    // Its passes are the values per measurement.
    const int count = app.passes(20000);
    QObject context;
    int received = 0;
    long long sink = 0;

    // (a) then on a done future, on the context's thread: the callback runs inside then.
    double sameThread = 1e18;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            nuv_async::Promise<int> promise;
            promise.setValue(i);
            promise.getFuture().then(&context, [&sink](int value) { sink += value; });
        }
        sameThread = std::min(sameThread, double(timer.nsecsElapsed()) / count);
    }

    // (b) then attached here to pending futures, completed on a worker, called back here.
    std::vector<nuv_async::Promise<int>> promises;
    const auto runCrossThread = [&] {
        return measure(
            count, received,
            [&] {
                promises.clear();
                promises.resize(size_t(count)); // each a fresh state
                for (nuv_async::Promise<int> &promise : promises)
                    promise.getFuture().then(&context, [&](int value) {
                        sink += value;
                        ++received;
                    });
            },
            [&] {
                for (int i = 0; i < count; ++i)
                    promises[size_t(i)].setValue(i);
            },
            [&] { promises.clear(); });
    };

    // (b') the same, with every answer of then kept: the answers are completed on delivery too.
    std::vector<nuv_async::Future<void>> answers;
    const auto runCrossThreadKept = [&] {
        return measure(
            count, received,
            [&] {
                promises.clear();
                promises.resize(size_t(count));
                answers.clear();
                answers.reserve(size_t(count));
                for (nuv_async::Promise<int> &promise : promises)
                    answers.push_back(promise.getFuture().then(&context, [&](int value) {
                        sink += value;
                        ++received;
                    }));
            },
            [&] {
                for (int i = 0; i < count; ++i)
                    promises[size_t(i)].setValue(i);
            },
            [&] {
                answers.clear();
                promises.clear();
            });
    };

    // (c) a plain queued call carrying the same value.
    const auto runQueued = [&] {
        return measure(
            count, received, [] {},
            [&] {
                for (int i = 0; i < count; ++i) {
                    QMetaObject::invokeMethod(
                        &context,
                        [&, i] {
                            sink += i;
                            ++received;
                        },
                        Qt::QueuedConnection);
                }
            });
    };

    // (d) a QFutureWatcher per value, set up here, its future finished on a worker.
    std::vector<QFutureInterface<int>> interfaces;
    std::vector<std::unique_ptr<QFutureWatcher<int>>> watchers;
    const auto runWatcher = [&] {
        return measure(
            count, received,
            [&] {
                interfaces.clear();
                interfaces.resize(size_t(count));
                watchers.clear();
                for (QFutureInterface<int> &producer : interfaces) {
                    producer.reportStarted();
                    watchers.emplace_back(new QFutureWatcher<int>);
                    QFutureWatcher<int> *w = watchers.back().get();
                    QObject::connect(w, &QFutureWatcherBase::finished, &context, [&, w] {
                        sink += w->result();
                        ++received;
                    });
                    w->setFuture(producer.future());
                }
            },
            [&] {
                for (int i = 0; i < count; ++i) {
                    interfaces[size_t(i)].reportResult(i);
                    interfaces[size_t(i)].reportFinished();
                }
            },
            [&] {
                watchers.clear();
                interfaces.clear();
            });
    };

    // (e) for comparison: a hop through a temporary object's destroyed signal, queued to the context.
    const auto runDestroyedHop = [&] {
        return measure(
            count, received, [] {},
            [&] {
                for (int i = 0; i < count; ++i) {
                    QObject temporary;
                    QObject::connect(
                        &temporary, &QObject::destroyed, &context,
                        [&, i] {
                            sink += i;
                            ++received;
                        },
                        Qt::QueuedConnection);
                }
            });
    };

    // (f) and (g): the same pair with the context on a worker thread, completed by a third one;
    // timed from the start of the completing thread until the worker has run every callback.
    QThread contextThread;
    contextThread.start();
    QObject workerContext;
    workerContext.moveToThread(&contextThread);
    std::atomic<int> workerReceived{0};
    const auto timeToWorker = [&](const std::function<void()> &produce) {
        workerReceived = 0;
        QElapsedTimer timer;
        timer.start();
        std::thread producer(produce);
        producer.join();
        while (workerReceived.load(std::memory_order_acquire) < count)
            std::this_thread::yield();
        return double(timer.nsecsElapsed()) / count;
    };
    const auto runWorkerContext = [&] {
        promises.clear();
        promises.resize(size_t(count));
        for (nuv_async::Promise<int> &promise : promises)
            promise.getFuture().then(&workerContext, [&](int value) {
                sink += value;
                workerReceived.fetch_add(1, std::memory_order_release);
            });
        const double figure = timeToWorker([&] {
            for (int i = 0; i < count; ++i)
                promises[size_t(i)].setValue(i);
        });
        promises.clear();
        return figure;
    };
    const auto runWorkerQueued = [&] {
        return timeToWorker([&] {
            for (int i = 0; i < count; ++i) {
                QMetaObject::invokeMethod(
                    &workerContext,
                    [&, i] {
                        sink += i;
                        workerReceived.fetch_add(1, std::memory_order_release);
                    },
                    Qt::QueuedConnection);
            }
        });
    };

    Figures crossThread, crossThreadKept, queued, watcher, destroyedHop;
    double workerContextDelivery = 1e18;
    double workerQueued = 1e18;
    for (int round = 0; round < Rounds; ++round) {
        keepBest(crossThread, runCrossThread());
        keepBest(crossThreadKept, runCrossThreadKept());
        keepBest(queued, runQueued());
        keepBest(watcher, runWatcher());
        keepBest(destroyedHop, runDestroyedHop());
        workerContextDelivery = std::min(workerContextDelivery, runWorkerContext());
        workerQueued = std::min(workerQueued, runWorkerQueued());
    }
    contextThread.quit();
    contextThread.wait();

    std::printf("values per measurement: %d, best of %d rounds, ns per value\n", count, Rounds);
    std::printf("(a) then on a done future, context's thread      %9.1f\n", sameThread);
    std::printf("(b) then, worker completes, GUI callback (total) %9.1f\n", crossThread.total);
    std::printf("    of which completion and delivery             %9.1f (worker %.1f)\n", crossThread.delivery,
                crossThread.produce);
    std::printf("(b') the same, answers of then kept (total)      %9.1f\n", crossThreadKept.total);
    std::printf("    of which completion and delivery             %9.1f (worker %.1f)\n", crossThreadKept.delivery,
                crossThreadKept.produce);
    std::printf("(c) QMetaObject::invokeMethod queued call        %9.1f (worker %.1f)\n", queued.total,
                queued.produce);
    std::printf("(d) QFutureWatcher delivery (total)              %9.1f\n", watcher.total);
    std::printf("    of which finish and delivery                 %9.1f\n", watcher.delivery);
    std::printf("(e) temporary object's destroyed signal, queued  %9.1f\n", destroyedHop.total);
    std::printf("(f) then, context on a worker, third completes   %9.1f\n", workerContextDelivery);
    std::printf("(g) queued call to a context on a worker         %9.1f\n", workerQueued);
    std::printf("ratio b/c (total)    %5.2f\n", crossThread.total / queued.total);
    std::printf("ratio b/c (delivery) %5.2f\n", crossThread.delivery / queued.total);
    std::printf("ratio b'/c (delivery) %4.2f\n", crossThreadKept.delivery / queued.total);
    std::printf("ratio d/c (total)    %5.2f\n", watcher.total / queued.total);
    std::printf("ratio e/c            %5.2f\n", destroyedHop.total / queued.total);
    std::printf("ratio f/g            %5.2f\n", workerContextDelivery / workerQueued);
    std::printf("(checksum %lld)\n", sink);
    return 0;
}
