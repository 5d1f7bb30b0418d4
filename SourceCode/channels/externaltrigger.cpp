/*
 * Turns the trigger signal into peak times and lap durations. A pass computes both from local
 * values, then returns a closure that stores and announces them, so the search can run off the GUI
 * thread. The signal is kept twice: a plain member for the GUI thread and a mutex-guarded copy for
 * other threads.
 */
#include "channels/externaltrigger.h"

#include "core/functions.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {
// Events closer than this to the last lap start are not lap ends.
constexpr double MinimumLapSeconds = 10.0;

QVariantList toVariantList(const QVector<double> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (double v : values)
        list.append(v);
    return list;
}
} // namespace

// Dereferences the run at once, so its controller must already exist; the time channel's vector is
// kept by address and must outlive this object.
ExternalTrigger::ExternalTrigger(RunChannels *run, QObject *parent)
    : QObject(parent)
    , runData(run)
    , timeChannel(&run->controller()->channel(RunController::Time).doublesVector())
{
}

void ExternalTrigger::clear()
{
    if (QThread::currentThread() == thread())
        clearHere();
    else
        QMetaObject::invokeMethod(this, [this] { clearHere(); }, Qt::QueuedConnection);
}

SeriesVector ExternalTrigger::signalSnapshot() const
{
    QMutexLocker lock(&m_snapshotMutex);
    return m_signalSnapshot;
}

void ExternalTrigger::clearHere()
{
    {
        QMutexLocker lock(&m_snapshotMutex);
        m_signalSnapshot = SeriesVector();
    }
    Functions::clearSeries(triggerSignal);
    triggerTime.clear();
    laps.clear();
}

void ExternalTrigger::setTriggerTime(const QVariantList &times)
{
    // Assigning an equal list emits nothing, which keeps a two-way binding from looping.
    if (times == triggerTime)
        return;
    triggerTime = times;
    Q_EMIT triggerTimeChanged();
}

void ExternalTrigger::setLaps(const QVariantList &values)
{
    if (values == laps)
        return;
    laps = values;
    Q_EMIT lapsChanged();
}

QVector<double> ExternalTrigger::findEvents(const SeriesVector &trigger, const SeriesVector &time)
{
    QVector<double> events;
    // Only samples that have both a value and a time take part.
    const int n = std::min(trigger.size(), time.size());
    if (n == 0)
        return events;
    const double maximum = *std::max_element(trigger.cbegin(), trigger.cbegin() + n);
    // The threshold follows the run's own maximum: a peak of 100.6 gives 75.6, truncated to 75,
    // and only samples above 75 belong to an excursion. A flat signal never drops below its
    // threshold, so it gives no events.
    const double threshold = std::trunc(maximum - 25.0);
    bool open = false;
    int start = 0;
    for (int k = 1; k < n; ++k) {
        const bool above = trigger.at(k) > threshold;
        if (above && !open) {
            open = true;
            start = k;
        } else if (!above && open) {
            // The first sample of the excursion's largest value.
            const int peak = int(std::max_element(trigger.cbegin() + start, trigger.cbegin() + k) - trigger.cbegin());
            // The event is timed at the peak, not where the threshold was crossed.
            events.append(time.at(peak));
            open = false;
        }
    }
    return events;
}

QVector<double> ExternalTrigger::lapTimes(const QVector<double> &events)
{
    QVector<double> result;
    if (events.size() < 2)
        return result;
    double lapStart = events.first();
    for (int i = 1; i < events.size(); ++i) {
        const double lap = events.at(i) - lapStart;
        // The lap start stays put when an event is skipped: events at 0, 4, 15 and 30 s give laps
        // of 15 and 15 s.
        if (lap < MinimumLapSeconds)
            continue;
        result.append(lap);
        lapStart = events.at(i);
    }
    return result;
}

std::function<void()> ExternalTrigger::calculationPass()
{
    const SeriesVector signal = runData->controller()->channel(RunController::ExternalTrigger).toSeries();
    const QVector<double> events = findEvents(signal, *timeChannel);
    const QVariantList times = toVariantList(events);
    const QVariantList lapList = toVariantList(lapTimes(events));
    return [this, signal, times, lapList] {
        {
            QMutexLocker lock(&m_snapshotMutex);
            m_signalSnapshot = signal;
        }
        triggerSignal = signal;
        triggerTime = times;
        laps = lapList;
        // Announced only after both lists are stored, so a handler of either signal reads matching
        // events and laps.
        Q_EMIT triggerTimeChanged();
        Q_EMIT lapsChanged();
    };
}

void ExternalTrigger::startExternalTriggerCalculations()
{
    calculationPass()();
}
