#pragma once

#include "channels/fastfouriertransform.h"

#include <QSemaphore>

#include <atomic>

// Holds the first transform computed off the GUI thread, with its input taken but not yet
// read, until a release stops it; the others run as usual. One at a time, for the life of
// the object.
class HeldInFlight
{
public:
    HeldInFlight()
    {
        FastFourierTransform::setInFlightHook([this](const std::function<void()> &untilStopped) {
            if (m_calls.fetch_add(1) == 0) {
                m_entered.release();
                untilStopped();
            }
        });
    }
    ~HeldInFlight() { FastFourierTransform::setInFlightHook({}); }
    HeldInFlight(const HeldInFlight &) = delete;
    HeldInFlight &operator=(const HeldInFlight &) = delete;

    // Waits until the first transform is held; false when none started within a minute.
    bool entered() { return m_entered.tryAcquire(1, 60000); }

private:
    std::atomic<int> m_calls{0};
    QSemaphore m_entered;
};
