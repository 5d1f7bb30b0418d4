/*
 * Keeps running sums of absolute sample-to-sample change for the suspension channels and six IMU
 * axes, and delays the work until something reads them. Taking a source only records the series
 * and marks its sum pending. The sum is then made by the first reader in made(), or on the pool by
 * makeLongSums() and accepted in takeOver(). One mutex guards all sums, but the summing itself
 * runs outside it, so a finished result is stored only if the sum still names the same source and
 * length. Letting go drops the values and keeps the source, ready for another round.
 */
#include "statistics/incrementalcharts.h"

#include "channels/accelerometerdata.h"
#include "channels/suspensiondata.h"
#include "core/functions.h"
#include "core/globalconstants.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "statistics/distributionsupport.h"
#include "statistics/histogram.h"


#include <algorithm>
#include <atomic>
#include <cmath>

IncrementalCharts::IncrementalCharts(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, &IncrementalCharts::clearResults);
}

namespace {
const SeriesVector &noSeries()
{
    static const SeriesVector none;
    return none;
}

// The running sum of |s[k + 1] - s[k]| for a reader of any form.
template <class Samples>
SeriesVector runningSumOf(Samples s, qsizetype n)
{
    // n samples give n - 1 values: 3, 5, 4 gives 2, 3.
    if (n < 2)
        return SeriesVector();
    // Every value is written below: the memory is not zeroed first.
    SeriesVector r = SeriesVector::toWrite(n - 1);
    if (r.size() != n - 1)
        return SeriesVector();
    double *out = r.data();
    // In order, one accumulator: a parallel prefix sum would round differently.
    double sum = 0.0;
    for (qsizetype k = 0; k + 1 < n; ++k) {
        sum += std::fabs(s[k + 1] - s[k]);
        out[k] = sum;
    }
    return r;
}
} // namespace

SeriesVector IncrementalCharts::runningSum(const double *s, qsizetype n)
{
    return runningSumOf(s, n);
}

void IncrementalCharts::computeSuspensionIncrements(const RunChoices &choices)
{
    using namespace SuspensionTravel_NS;
    // Capped so that the loop below stays within the fixed array of sums.
    const int count = std::min(Distributions::suspCount(m_runData), Channels);
    const bool suspension = choices.travelType == Suspension;
    // With four suspensions in Quad mode, channels 0 to 2 follow the choice and channel 3 reads
    // its travel percent series.
    const bool percent = choices.travelUnit == Percent;
    // Suspensions that follow the travel choice; the others use their percent series.
    int following = 0;
    const RunMode mode = Distributions::runMode(m_runData);
    if (isBikeMode(mode))
        following = 2;
    else if (mode == RunMode::Quad)
        following = 3;
    else if (mode == RunMode::Car)
        following = 4;

    const SuspensionData &s = *m_runData->suspensionData();
    const auto chosen = [&](size_t i) {
        return suspension ? (percent ? StoredSeries(s.travelPercent[i]) : s.travelMm[i])
                          : (percent ? s.wheelPercent[i] : s.wheelMm[i]);
    };
    {
        QMutexLocker lock(&m_making);
        for (int i = 0; i < count; ++i) {
            const StoredSeries source = i < following ? chosen(size_t(i)) : StoredSeries(s.travelPercent[size_t(i)]);
            take(m_suspensionIncrements[size_t(i)], source, source.size());
        }
    }
    // Emitted after the lock's scope ends: a directly connected slot may call back into methods
    // that take the same non-recursive mutex.
    emit sumsTaken();
}

// The caller holds m_making. A maker already at work is not stopped; it compares source and length
// when it finishes.
void IncrementalCharts::take(Sum &sum, const StoredSeries &source, qsizetype length)
{
    // Keys are never given twice in the process, so a key held elsewhere never names another sum.
    static std::atomic<quint64> keys{0};
    // Must be worked out before the fields are overwritten. The values are dropped even when the
    // source is the same; only the key survives.
    const bool same = sum.key != 0 && sum.length == length && sum.source.isSharedWith(source);
    sum.source = source;
    sum.length = length;
    sum.values = SeriesVector();
    sum.pending = true;
    if (!same)
        sum.key = ++keys;
}

void IncrementalCharts::computeImuIncrements()
{
    {
        QMutexLocker lock(&m_making);
        const AccelerometerData &a = *m_runData->accelerometerData();
        const qsizetype n = a.internalAccTime().size();
        // Without two time stamps there is nothing to sum, so each axis goes back to key 0 and not
        // pending.
        if (n < 2) {
            for (Sum &sum : m_imu)
                sum = Sum();
        } else {
            const SeriesVector *sources[6] = {&a.internalAccX(),  &a.internalAccY(),  &a.internalAccZ(),
                                              &a.internalGyroX(), &a.internalGyroY(), &a.internalGyroZ()};
            for (size_t axis = 0; axis < 6; ++axis) {
                const StoredSeries source = *sources[axis];
                // An axis may be shorter than the time base: 1000 times and 990 samples give a
                // length of 990.
                take(m_imu[axis], source, std::min<qsizetype>(n, source.size()));
            }
        }
    }
    emit sumsTaken();
}

// The returned reference points into the sum itself, so a later take, release or clear empties the
// series behind it.
const SeriesVector &IncrementalCharts::made(Sum &sum) const
{
    QMutexLocker lock(&m_making);
    // A reader of a sum being made waits for it; readers of different sums make them side by side.
    // A sum taken again while it was made is made again, so no reader gets the old one.
    for (;;) {
        while (sum.maker != 0)
            m_made.wait(&m_making);
        if (!sum.pending)
            break;
        // Each attempt gets its own number, starting at 1 because 0 means no maker.
        const quint64 me = ++m_makers;
        sum.maker = me;
        const StoredSeries source = sum.source;
        const qsizetype length = sum.length;
        // Source and length were copied under the lock, so the long loop can run without blocking
        // readers of other sums, sizes or keys.
        lock.unlock();
        SeriesVector values = source.read([&](auto x) { return runningSumOf(x, length); });
        lock.relock();
        ++m_sumsMade;
        // Kept while it is made from what the sum holds: the series may have been taken again meanwhile.
        if (sum.pending && sum.length == length && sum.source.isSharedWith(source)) {
            sum.values = std::move(values);
            sum.pending = false;
        }
        // clearResults() may have reset the maker and another reader claimed the sum since; that
        // newer claim must stay.
        if (sum.maker == me)
            sum.maker = 0;
        // All sums share this wait condition, so every waiter is woken and checks its own sum
        // again.
        m_made.wakeAll();
    }
    return sum.values;
}

const SeriesVector &IncrementalCharts::suspensionIncrements(int channel) const
{
    if (channel < 0 || channel >= Channels)
        return noSeries();
    return made(m_suspensionIncrements[size_t(channel)]);
}

const SeriesVector &IncrementalCharts::imuIncrements(int axis) const
{
    // The axis is not checked here; the public accessors pass 0 to 5.
    return made(m_imu[size_t(axis)]);
}

qsizetype IncrementalCharts::sizeOf(const Sum &sum) const
{
    QMutexLocker lock(&m_making);
    // A sum to be made (again) holds one value per sample after the first.
    if (sum.pending)
        return sum.length >= 2 ? sum.length - 1 : 0;
    return sum.values.size();
}

qsizetype IncrementalCharts::suspensionIncrementsSize(int channel) const
{
    return channel < 0 || channel >= Channels ? 0 : sizeOf(m_suspensionIncrements[size_t(channel)]);
}

qsizetype IncrementalCharts::imuIncrementsSize(int axis) const
{
    return axis < 0 || axis >= 6 ? 0 : sizeOf(m_imu[size_t(axis)]);
}

quint64 IncrementalCharts::suspensionIncrementsKey(int channel) const
{
    QMutexLocker lock(&m_making);
    return channel < 0 || channel >= Channels ? 0 : m_suspensionIncrements[size_t(channel)].key;
}

quint64 IncrementalCharts::imuIncrementsKey(int axis) const
{
    QMutexLocker lock(&m_making);
    return axis < 0 || axis >= 6 ? 0 : m_imu[size_t(axis)].key;
}

quint64 IncrementalCharts::sumsMade() const
{
    QMutexLocker lock(&m_making);
    return m_sumsMade;
}

const SeriesVector &IncrementalCharts::heldSuspensionIncrements(int channel) const
{
    QMutexLocker lock(&m_making);
    return channel < 0 || channel >= Channels ? noSeries() : m_suspensionIncrements[size_t(channel)].values;
}

const SeriesVector &IncrementalCharts::heldImuIncrements(int axis) const
{
    QMutexLocker lock(&m_making);
    return axis < 0 || axis >= 6 ? noSeries() : m_imu[size_t(axis)].values;
}

// A reader still summing finds its sum no longer pending and discards the result; a pool result
// fails the key check in takeOver().
void IncrementalCharts::clearResults()
{
    QMutexLocker lock(&m_making);
    for (Sum &sum : m_suspensionIncrements)
        sum = Sum();
    for (Sum &sum : m_imu)
        sum = Sum();
}

void IncrementalCharts::setShownBy(QObject *viewer, bool shown)
{
    if (!viewer)
        return;
    if (shown) {
        // A repeated show must not connect to destroyed a second time.
        if (m_viewers.contains(viewer))
            return;
        m_viewers.insert(viewer);
        connect(viewer, &QObject::destroyed, this, [this, viewer] { setShownBy(viewer, false); });
        return;
    }
    // Hiding a viewer that was not registered has no effect on the sums.
    if (!m_viewers.remove(viewer))
        return;
    disconnect(viewer, &QObject::destroyed, this, nullptr);
    if (m_viewers.isEmpty())
        letGoOfSums();
}

void IncrementalCharts::letGoOfSums(bool keepLong)
{
    QMutexLocker lock(&m_making);
    const bool keep = keepLong && !m_viewers.isEmpty();
    const auto letGo = [this, keep](Sum &sum) {
        if (sum.pending || sum.maker != 0 || sum.source.isEmpty())
            return;
        // A sum of length samples has length - 1 values, so with the default limit 500001 samples
        // is the shortest long sum.
        if (keep && sum.length - 1 >= m_backgroundLength)
            return;
        sum.values = SeriesVector();
        sum.pending = true;
    };
    for (Sum &sum : m_suspensionIncrements)
        letGo(sum);
    for (Sum &sum : m_imu)
        letGo(sum);
}

bool IncrementalCharts::makeLongSums()
{
    QMutexLocker lock(&m_making);
    bool left = false;
    const auto start = [&](Sum &sum) {
        if (!sum.pending || sum.length - 1 < m_backgroundLength)
            return;
        // Set also for a sum already on the pool, since it is not readable yet.
        left = true;
        // The same key means the running job will give the values wanted; a sum taken from another
        // series has a new key and starts its own job.
        if (sum.madeOnPool == sum.key)
            return;
        sum.madeOnPool = sum.key;
        ++m_onPool;
        // Computed from a shared copy of the series; the sum is found again by its slot and
        // its key on this thread (the object outlives the take-over, see runInBackground).
        Functions::runInBackground(this, [this, slot = &sum, source = sum.source, length = sum.length,
                                          key = sum.key]() -> Functions::TakeOver {
            SeriesVector values = source.read([&](auto x) { return runningSumOf(x, length); });
            return [this, slot, source, length, key, values] { takeOver(*slot, source, length, key, values); };
        });
    };
    for (Sum &sum : m_suspensionIncrements)
        start(sum);
    for (Sum &sum : m_imu)
        start(sum);
    return !left;
}

bool IncrementalCharts::hasLongSums() const
{
    QMutexLocker lock(&m_making);
    const auto isLong = [this](const Sum &sum) { return sum.length - 1 >= m_backgroundLength; };
    return std::any_of(m_suspensionIncrements.cbegin(), m_suspensionIncrements.cend(), isLong)
           || std::any_of(m_imu.cbegin(), m_imu.cend(), isLong);
}

void IncrementalCharts::takeOver(Sum &sum, const StoredSeries &source, qsizetype length, quint64 key,
                                 const SeriesVector &values)
{
    {
        QMutexLocker lock(&m_making);
        // A job for a newer key may be running for this slot, and its mark must remain.
        if (sum.madeOnPool == key)
            sum.madeOnPool = 0;
        // Only the sum asked for, still to be made, while a viewer shows it.
        if (sum.key == key && sum.pending && sum.maker == 0 && sum.length == length
            && sum.source.isSharedWith(source) && !m_viewers.isEmpty() && values.size() == length - 1) {
            sum.values = values;
            sum.pending = false;
            ++m_sumsMade;
        }
        // Dropped results count down too, otherwise longSumsMade would not follow.
        --m_onPool;
        if (m_onPool > 0)
            return;
    }
    emit longSumsMade();
}
