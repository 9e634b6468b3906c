#pragma once

#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"

#include <QSemaphore>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <memory>

// Keeps the HTTP layer's network thread busy, as a flood of reply headers does, for as long as a
// test wants: a post whose progress handler (which runs on that thread) blocks it until release()
// or until the hold goes. The post itself goes to url and its outcome is dropped.
class NetworkThreadHold
{
public:
    explicit NetworkThreadHold(const QUrl &url)
        : m_state(std::make_shared<State>())
    {
        const std::shared_ptr<State> state = m_state;
        auto task = NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, {});
        task->setProgressHandler([state](qint64, qint64, bool) {
            if (state->held.exchange(true))
                return;
            // Bounded, should a test end without letting go.
            state->released.tryAcquire(1, 30000);
        });
        task->run();
    }
    ~NetworkThreadHold() { release(); }
    NetworkThreadHold(const NetworkThreadHold &) = delete;
    NetworkThreadHold &operator=(const NetworkThreadHold &) = delete;

    // Whether the network thread is held now, waited for up to ms.
    bool waitHeld(int ms = 10000)
    {
        return QTest::qWaitFor([this] { return m_state->held.load(); }, ms);
    }
    void release()
    {
        if (!m_released.exchange(true))
            m_state->released.release();
    }

private:
    struct State
    {
        std::atomic<bool> held{false};
        QSemaphore released;
    };
    std::shared_ptr<State> m_state;
    std::atomic<bool> m_released{false};
};
