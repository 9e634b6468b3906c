#pragma once

#include <QObject>

#include <deque>
#include <functional>

namespace NuvEngine {

// Delivers the answers of the in-memory engines' "fetches" later, from the event loop of the
// gate's thread, never inside the call that asked. A test (or the host) can hold deliveries back
// and release them when it chooses, so that an answer arrives before or after a page asked.
class FetchGate : public QObject
{
    Q_OBJECT
public:
    explicit FetchGate(QObject *parent = nullptr);
    ~FetchGate() override;

    // Queues the job; it runs from the event loop unless the gate is held.
    void post(std::function<void()> job);

    // While held, queued jobs wait (also those posted before holding that have not run yet).
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    int pendingCount() const { return static_cast<int>(m_jobs.size()); }

    // Runs every waiting job now, in order. Jobs they post are queued, not run here.
    void release();
    // Runs the oldest waiting job now; false when there is none.
    bool releaseOne();
    // Drops every waiting job without running it.
    void clear();

private:
    void scheduleFlush();
    void flush();
    // Takes the next job and runs it; the job may post further jobs.
    bool runNext();

    std::deque<std::function<void()>> m_jobs;
    bool m_held = false;
};

} // namespace NuvEngine
