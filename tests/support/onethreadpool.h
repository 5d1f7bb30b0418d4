#pragma once

#include <QThreadPool>

// The global pool cut to one thread for a test's scope: work that must not wait for a long
// task shows it even where a bigger pool would hide a wait. The pool's own count comes back,
// once every task has ended, when the scope does.
class OneThreadPool
{
public:
    OneThreadPool()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~OneThreadPool()
    {
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    OneThreadPool(const OneThreadPool &) = delete;
    OneThreadPool &operator=(const OneThreadPool &) = delete;

private:
    const int m_threads;
};
