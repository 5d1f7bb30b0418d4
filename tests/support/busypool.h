#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>

// Holds every thread of the global pool with a task that waits for release(), so that work
// started meanwhile stays queued: a caller that waited for that work would not return until
// the release, which only the caller itself can give.
class BusyPool
{
public:
    // free: threads left free, for work that must run on a pool whose other threads are held.
    explicit BusyPool(int free = 0)
        : m_threads(std::max(0, QThreadPool::globalInstance()->maxThreadCount() - free))
    {
        for (int k = 0; k < m_threads; ++k) {
            QThreadPool::globalInstance()->start([started = m_started, gate = m_gate] {
                started->release();
                gate->acquire();
            });
        }
        m_started->acquire(m_threads);
    }
    ~BusyPool() { release(); }
    BusyPool(const BusyPool &) = delete;
    BusyPool &operator=(const BusyPool &) = delete;

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_gate->release(m_threads);
    }

private:
    const int m_threads;
    bool m_released = false;
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
};
