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

void FetchGate::post(std::function<void()> job)
{
    if (!job)
        return;
    m_jobs.push_back(std::move(job));
    scheduleFlush();
}

void FetchGate::setHeld(bool held)
{
    m_held = held;
    if (!held && !m_jobs.empty())
        scheduleFlush();
}

void FetchGate::release()
{
    // Only the jobs waiting now: those they post come later, from the event loop.
    size_t count = m_jobs.size();
    while (count-- > 0 && runNext()) {
    }
}

bool FetchGate::releaseOne()
{
    return runNext();
}

void FetchGate::clear()
{
    m_jobs.clear();
}

void FetchGate::scheduleFlush()
{
    QMetaObject::invokeMethod(this, &FetchGate::flush, Qt::QueuedConnection);
}

void FetchGate::flush()
{
    // Runs the jobs waiting at this turn of the loop; jobs they post get a later turn.
    size_t count = m_jobs.size();
    while (count-- > 0 && !m_held && runNext()) {
    }
}

bool FetchGate::runNext()
{
    if (m_jobs.empty())
        return false;
    std::function<void()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    job();
    return true;
}

} // namespace NuvEngine
