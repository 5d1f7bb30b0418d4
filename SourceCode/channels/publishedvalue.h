#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <memory>

// The last value a calculation published, for readers on any thread: a reader takes a shared
// pointer to an immutable value, which stays whole however long it is held.
template<typename Value>
class PublishedValue
{
public:
    std::shared_ptr<const Value> get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_value;
    }
    // Makes value the published one; returns how many values were published so far.
    quint64 set(std::shared_ptr<const Value> value)
    {
        QMutexLocker lock(&m_mutex);
        m_value = std::move(value);
        return ++m_count;
    }

    // Publishes an empty value: what was published before is no longer held here.
    quint64 release() { return set(std::make_shared<const Value>()); }

private:
    mutable QMutex m_mutex;
    std::shared_ptr<const Value> m_value = std::make_shared<const Value>();
    quint64 m_count = 0;
};
