#pragma once

#include <QObject>

// Counts emissions of a signal on the test's own thread. Signals of the run model are
// emitted from pool threads; a QSignalSpy would record them there, racing with the test.
// Use with QTRY_COMPARE(spy.count(), n).
class QueuedSpy : public QObject
{
public:
    template<typename Sender, typename Signal>
    QueuedSpy(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, [this] { ++m_count; }, Qt::QueuedConnection);
    }

    int count() const { return m_count; }

private:
    int m_count = 0;
};
