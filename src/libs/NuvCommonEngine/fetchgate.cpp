/*
 * Queues jobs in 32 lanes, one per kind bit, and runs them on a later turn of the event loop. Each
 * post appends to its lane and schedules a flush, which leaves a held lane alone, whereas
 * release() runs jobs despite a hold. Flushing, releasing and cancelling all take their jobs
 * through runNext().
 */
#include "fetchgate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace NuvEngine {

FetchGate::FetchGate(QObject *parent) : QObject(parent)
{
    // An engine made first on a worker thread must still answer on the GUI thread's loop.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

FetchGate::~FetchGate() = default;

int FetchGate::laneOf(Kinds kind)
{
    // The lowest set bit picks the lane: 0x4 gives lane 2, 0x6 gives lane 1. Zero is handled apart
    // because its trailing-zero count is 32, one past the last lane.
    return kind == 0 ? 0 : qCountTrailingZeroBits(kind);
}

void FetchGate::post(std::function<void()> job)
{
    if (!job)
        return;
    post(DefaultKind, [job = std::move(job)](bool cancelled) {
        if (!cancelled)
            job();
    });
}

void FetchGate::post(Kinds kind, std::function<void(bool cancelled)> job)
{
    if (!job)
        return;
    const int lane = laneOf(kind);
    m_lanes[lane].jobs.push_back(std::move(job));
    scheduleFlush(lane);
}

void FetchGate::setHeld(bool held, Kinds kinds)
{
    for (int lane = 0; lane < KindCount; ++lane) {
        if (!(kinds & (Kinds(1) << lane)))
            continue;
        m_lanes[lane].held = held;
        if (!held && !m_lanes[lane].jobs.empty())
            scheduleFlush(lane);
    }
}

bool FetchGate::isHeld(Kinds kinds) const
{
    for (int lane = 0; lane < KindCount; ++lane) {
        if ((kinds & (Kinds(1) << lane)) && m_lanes[lane].held)
            return true;
    }
    return false;
}

int FetchGate::pendingCount(Kinds kinds) const
{
    int count = 0;
    for (int lane = 0; lane < KindCount; ++lane) {
        if (kinds & (Kinds(1) << lane))
            count += static_cast<int>(m_lanes[lane].jobs.size());
    }
    return count;
}

void FetchGate::release(Kinds kinds)
{
    for (int lane = 0; lane < KindCount; ++lane) {
        if (!(kinds & (Kinds(1) << lane)))
            continue;
        // Only the jobs waiting now: those they post come later, from the event loop.
        size_t count = m_lanes[lane].jobs.size();
        while (count-- > 0 && runNext(lane, false)) {
        }
    }
}

void FetchGate::cancel(Kinds kinds)
{
    for (int lane = 0; lane < KindCount; ++lane) {
        if (!(kinds & (Kinds(1) << lane)))
            continue;
        size_t count = m_lanes[lane].jobs.size();
        while (count-- > 0 && runNext(lane, true)) {
        }
    }
}

void FetchGate::scheduleFlush(int lane)
{
    // Every post schedules its own flush. After three posts in a row the first flush runs all
    // three jobs and the other two find the lane empty.
    QMetaObject::invokeMethod(this, [this, lane] { flush(lane); }, Qt::QueuedConnection);
}

void FetchGate::flush(int lane)
{
    // Runs the jobs waiting at this turn of the loop; jobs they post get a later turn.
    size_t count = m_lanes[lane].jobs.size();
    // The hold is tested before each job, so a job that sets it stops the ones behind it.
    while (count-- > 0 && !m_lanes[lane].held && runNext(lane, false)) {
    }
}

bool FetchGate::runNext(int lane, bool cancelled)
{
    std::deque<Job> &jobs = m_lanes[lane].jobs;
    if (jobs.empty())
        return false;
    const Job job = std::move(jobs.front());
    // Taken off the queue before it runs, so a job that calls release() or cancel() cannot start
    // itself again.
    jobs.pop_front();
    job(cancelled);
    return true;
}

} // namespace NuvEngine
