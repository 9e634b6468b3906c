#pragma once

#include <QObject>

#include <array>
#include <deque>
#include <functional>

namespace NuvEngine {

// Delivers the answers of the in-memory engines' "fetches" later, from the event loop of the
// gate's thread, never inside the call that asked. A test (or the host) can hold deliveries back
// and release or cancel them when it chooses, so that an answer arrives before or after a page
// asked. Every engine has one gate, reached by its fetchGate(): the one way to steer its
// deliveries.
//
// Deliveries have kinds: bits an engine names (the course engine has one per kind of fetch, so
// that a test holds back the listeners but not the recording flags); an engine with one kind
// posts everything as DefaultKind. Each call below takes the kinds it acts on, all by default.
class FetchGate : public QObject
{
    Q_OBJECT
public:
    using Kinds = quint32;
    static constexpr Kinds DefaultKind = 0x1;
    static constexpr Kinds AllKinds = 0xFFFFFFFF;

    explicit FetchGate(QObject *parent = nullptr);
    ~FetchGate() override;

    // Queues the job as DefaultKind; it runs from the event loop unless its kind is held. A
    // cancelled job is dropped without running.
    void post(std::function<void()> job);
    // Queues a job of one kind (a single bit). A cancelled job runs with cancelled set, so that
    // the future it completes finishes cancelled.
    void post(Kinds kind, std::function<void(bool cancelled)> job);

    // While held, queued jobs of the kinds wait (also those posted before holding that have not
    // run yet); ending the hold lets them run from the event loop.
    void setHeld(bool held, Kinds kinds = AllKinds);
    // Whether any of the kinds is held.
    bool isHeld(Kinds kinds = AllKinds) const;
    int pendingCount(Kinds kinds = AllKinds) const;

    // Runs the waiting jobs of the kinds now: kind by kind in bit order, within a kind in the
    // order they were posted. Jobs they post are queued, not run here. The hold stays.
    void release(Kinds kinds = AllKinds);
    // Ends the waiting jobs of the kinds without delivering (see post).
    void cancel(Kinds kinds = AllKinds);

private:
    static constexpr int KindCount = 32;

    using Job = std::function<void(bool cancelled)>;
    struct Lane
    {
        std::deque<Job> jobs;
        bool held = false;
    };

    static int laneOf(Kinds kind);
    void scheduleFlush(int lane);
    void flush(int lane);
    // Takes the lane's next job and runs it; the job may post further jobs.
    bool runNext(int lane, bool cancelled);

    std::array<Lane, KindCount> m_lanes;
};

} // namespace NuvEngine
