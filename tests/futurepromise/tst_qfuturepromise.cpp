/*
 * Checks that a QFuturePromise settles its future once: the first finish() or cancel() answers
 * true, later ones answer false, and letting the last handle go unfinished cancels the future. A
 * table drives settlesOnce() through such steps on one thread, and racingProducersSettleOnce()
 * repeats the contest between threads. The last test runs a helper program as a child process, so
 * a hang while it quits becomes a timeout here.
 */
#include "NuvUtils/qfuturepromise.h"
#include "support/nuvtest.h"

#include <QFutureWatcher>
#include <QProcess>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using NuvUtils::QFuturePromise;

namespace {

// What a watcher of the future reports, as a caller on this thread hears it.
struct Heard
{
    int finished = 0;
    int canceled = 0;
};

void watch(QFutureWatcher<int> &watcher, Heard &heard, const QFuture<int> &future)
{
    // Both connections are made before setFuture(), so that no report can come before its
    // listener.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, [&heard] { ++heard.finished; });
    QObject::connect(&watcher, &QFutureWatcherBase::canceled, [&heard] { ++heard.canceled; });
    watcher.setFuture(future);
}

} // namespace

class TestQFuturePromise : public QObject
{
    Q_OBJECT

private slots:
    void settlesOnce_data();
    void settlesOnce();
    void voidPromiseFinishes();
    void racingProducersSettleOnce();
    void handleLeftInAQuitApplication_data();
    void handleLeftInAQuitApplication();
};

void TestQFuturePromise::settlesOnce_data()
{
    // Steps: "finish N", "cancel", "drop copy" (a second handle goes), "drop" (the last one goes).
    QTest::addColumn<QStringList>("steps");
    // Drop steps answer nothing, so this list can be shorter than the steps: "drop copy", "finish
    // 5" gives just one true.
    QTest::addColumn<QList<bool>>("answers"); // what finish and cancel answered, in order
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<int>("result"); // -1: no result

    QTest::newRow("finished") << QStringList{"finish 5"} << QList<bool>{true} << false << 5;
    QTest::newRow("finished twice keeps the first value")
        << QStringList{"finish 5", "finish 6"} << QList<bool>{true, false} << false << 5;
    // The late value must not be stored either: finish 6 answers false and the result count stays
    // 0.
    QTest::newRow("cancelled, then a late finish")
        << QStringList{"cancel", "finish 6"} << QList<bool>{true, false} << true << -1;
    QTest::newRow("finished, then a late cancel")
        << QStringList{"finish 5", "cancel"} << QList<bool>{true, false} << false << 5;
    QTest::newRow("dropped unfinished") << QStringList{"drop"} << QList<bool>{} << true << -1;
    // One handle is still alive after the copy goes, so the future must stay open for finish 5.
    QTest::newRow("a copy dropped, the promise finishes")
        << QStringList{"drop copy", "finish 5"} << QList<bool>{true} << false << 5;
    QTest::newRow("dropped after finishing")
        << QStringList{"finish 5", "drop"} << QList<bool>{true} << false << 5;
}

void TestQFuturePromise::settlesOnce()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, canceled);
    QFETCH(int, result);

    // Held in optionals so that a step can destroy either handle midway with reset().
    std::optional<QFuturePromise<int>> promise;
    promise.emplace();
    std::optional<QFuturePromise<int>> copy = *promise;
    // Fetched before the steps run, since after "drop" there is no promise left to ask.
    const QFuture<int> future = promise->future();
    QVERIFY(future.isStarted());
    QVERIFY(future.isRunning());
    QFutureWatcher<int> watcher;
    Heard heard;
    watch(watcher, heard, future);

    QList<bool> answered;
    for (const QString &step : steps) {
        // mid(7) skips the seven characters of "finish ", so "finish 5" passes 5.
        if (step.startsWith(QLatin1String("finish ")))
            answered.append(promise->finish(step.mid(7).toInt()));
        else if (step == QLatin1String("cancel"))
            answered.append(promise->cancel());
        else if (step == QLatin1String("drop copy"))
            copy.reset();
        else if (step == QLatin1String("drop")) {
            // Both handles have to go; with one left, the future would not be cancelled.
            copy.reset();
            promise.reset();
        }
    }
    QCOMPARE(answered, answers);
    QVERIFY(future.isFinished());
    QCOMPARE(future.isCanceled(), canceled);
    // The count is checked first, and result() is read only where a value is expected, since a
    // cancelled future here holds none.
    QCOMPARE(future.resultCount(), result < 0 ? 0 : 1);
    if (result >= 0)
        QCOMPARE(future.result(), result);

    // The watcher reports through the event loop, so heard.finished can still be 0 although the
    // future is already finished.
    QTRY_COMPARE_WITH_TIMEOUT(heard.finished, 1, 5000);
    // The wait above stops at the first report; this extra turn lets a wrong second one show up.
    QCoreApplication::processEvents();
    QCOMPARE(heard.finished, 1);
    QCOMPARE(heard.canceled, canceled ? 1 : 0);
}

void TestQFuturePromise::voidPromiseFinishes()
{
    QFuturePromise<void> promise;
    const QFuture<void> future = promise.future();
    QVERIFY(!promise.isFinished());
    QVERIFY(promise.finish());
    QVERIFY(!promise.finish());
    QVERIFY(!promise.cancel());
    QVERIFY(promise.isFinished());
    QVERIFY(future.isFinished());
    QVERIFY(!future.isCanceled());
}

void TestQFuturePromise::racingProducersSettleOnce()
{
    // Producers on several threads race to finish or cancel: exactly one of them settles it.
    for (int round = 0; round < 200; ++round) {
        // A fresh promise for each round, because a settled one cannot be raced for again.
        QFuturePromise<int> promise;
        const QFuture<int> future = promise.future();
        std::atomic<int> settled{0};
        std::vector<std::thread> producers;
        for (int i = 0; i < 4; ++i) {
            // Each thread holds its own copy of the handle, while the one outside lives to the end
            // of the round, so no thread's exit can cancel the future by dropping the last handle.
            producers.emplace_back([promise, i, &settled] {
                // Threads 0 to 2 finish with their own number and thread 3 cancels.
                const bool mine = i == 3 ? promise.cancel() : promise.finish(i);
                if (mine)
                    ++settled;
            });
        }
        for (std::thread &producer : producers)
            producer.join();
        QCOMPARE(settled.load(), 1);
        QVERIFY(future.isFinished());
        // Any thread may win, so the expected count follows the outcome: 0 results if the cancel
        // came first, 1 if a finish did.
        QCOMPARE(future.resultCount(), future.isCanceled() ? 0 : 1);
    }
}

// A program whose last handle on a future waits in an event still queued when it quits ends, with
// its future's watcher still there; for either kind of handle.
void TestQFuturePromise::handleLeftInAQuitApplication_data()
{
    // The value is handed to the helper as its argument and picks the kind of handle it leaves
    // behind.
    QTest::addColumn<QString>("kind");
    QTest::newRow("promise") << QStringLiteral("promise");
    QTest::newRow("deferred") << QStringLiteral("deferred");
}

void TestQFuturePromise::handleLeftInAQuitApplication()
{
    QFETCH(QString, kind);
    QProcess probe;
    // FUTURE_EXIT_PROBE has to be defined as a plain string literal, because QStringLiteral works
    // on literals only.
    probe.start(QStringLiteral(FUTURE_EXIT_PROBE), {kind});
    const bool ended = probe.waitForFinished(60000);
    // Ends a hanging child before the check below, which leaves the function when it fails.
    if (!ended) {
        probe.kill();
        probe.waitForFinished();
    }
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    // The helper prints this after its application object is destroyed, so the text shows that
    // teardown ran through.
    QCOMPARE(probe.readAllStandardOutput(), QByteArray("exited\n"));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
NUV_TEST_MAIN(TestQFuturePromise)
#include "tst_qfuturepromise.moc"
