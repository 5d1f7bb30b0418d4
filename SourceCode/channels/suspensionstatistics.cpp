#include "channels/suspensionstatistics.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace SuspensionStatistics {

RelativeRange travelRange(long long n, double from, double to)
{
    RelativeRange range = RelativeRange::of(n, from, to);
    if (n <= 0 || std::isnan(to))
        return range;
    // One more sample when n * to falls between two indices.
    const double position = double(n) * to;
    if (range.end < n && double(range.end) < position)
        ++range.end;
    if (range.end < range.start)
        range.end = range.start;
    return range;
}

SignedFigures signedFigures(const QVector<double> &series, const RelativeRange &range)
{
    SignedFigures figures;
    const long long size = series.size();
    const long long start = range.start;
    const long long end = std::min<long long>(range.end, size);
    if (start < size) {
        figures.max = series[int(start)];
        figures.min = series[int(start)];
    }
    double positiveSum = 0.0, negativeSum = 0.0;
    long long positiveCount = 0, negativeCount = 0;
    for (long long j = start; j < end; ++j) {
        const double v = series[int(j)];
        if (v > 0.0) {
            positiveSum += v;
            ++positiveCount;
        } else if (v < 0.0) {
            negativeSum += v;
            ++negativeCount;
        }
        figures.max = std::max(figures.max, v);
        figures.min = std::min(figures.min, v);
    }
    figures.positiveAvg = positiveSum / double(positiveCount);
    figures.negativeAvg = negativeSum / double(negativeCount);
    return figures;
}

long long travelPercentileIndex(long long count)
{
    if (count <= 0)
        return 0;
    const long long p = static_cast<long long>(std::ceil(0.95 * double(count)));
    return std::min(p, count - 1);
}

long long velocityPercentileIndex(long long m)
{
    if (m <= 0)
        return 0;
    return static_cast<long long>(std::floor(0.95 * double(m)));
}

double selectAt(QVector<double> &values, long long index, bool descending)
{
    auto nth = values.begin() + int(index);
    if (descending)
        std::nth_element(values.begin(), nth, values.end(), std::greater<double>());
    else
        std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

namespace {
// Sums, peaks and total stroke of one travel in percent and in millimetres.
struct TravelSums
{
    double percSum = 0.0, mmSum = 0.0, percMax = 0.0, mmMax = 0.0, strokeMm = 0.0;

    void add(const QVector<double> &percent, const QVector<double> &mm, int j)
    {
        percSum += percent[j];
        mmSum += mm[j];
        percMax = std::max(percMax, percent[j]);
        mmMax = std::max(mmMax, mm[j]);
        // The first sample of a later range is compared with the one before the range.
        if (j > 0)
            strokeMm += std::abs(mm[j] - mm[j - 1]);
    }
};

// The value a sort of the kept samples of data[0..n) would put at index (ascending, or
// descending when asked), without copying them: a count per bucket of the value range finds
// the bucket that holds the index, and only that bucket's samples are selected. Bucket numbers
// grow with the value (every step rounds the same way), so the bucket order is the value
// order. False, with nothing written, when a kept sample is NaN or infinite (the order is then
// the selection's own) or index is not that of a kept sample.
template <typename Keep>
bool rankedValue(const double *data, long long n, Keep keep, long long index, bool descending, double *result)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    long long kept = 0;
    for (long long k = 0; k < n; ++k) {
        const double v = data[k];
        if (!keep(v))
            continue;
        if (!std::isfinite(v))
            return false;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ++kept;
    }
    if (index < 0 || index >= kept)
        return false;
    const long long rank = descending ? kept - 1 - index : index;
    if (lo == hi) {
        *result = lo;
        return true;
    }
    const double width = hi - lo;
    if (!std::isfinite(width))
        return false;
    constexpr long long Buckets = 1 << 14;
    const double scale = double(Buckets) / width;
    const auto bucketOf = [lo, scale](double v) { return std::min(Buckets - 1, static_cast<long long>((v - lo) * scale)); };
    std::vector<long long> counts(size_t(Buckets), 0);
    for (long long k = 0; k < n; ++k) {
        if (keep(data[k]))
            ++counts[size_t(bucketOf(data[k]))];
    }
    long long bucket = 0;
    long long before = 0;
    while (before + counts[size_t(bucket)] <= rank)
        before += counts[size_t(bucket++)];
    std::vector<double> inBucket;
    inBucket.reserve(size_t(counts[size_t(bucket)]));
    for (long long k = 0; k < n; ++k) {
        const double v = data[k];
        if (keep(v) && bucketOf(v) == bucket)
            inBucket.push_back(v);
    }
    const auto nth = inBucket.begin() + (rank - before);
    std::nth_element(inBucket.begin(), nth, inBucket.end());
    *result = *nth;
    return true;
}

bool sameSamples(const QVector<double> &a, const QVector<double> &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// The 95th travel percentile of the range of one series.
double travelPercentile(const QVector<double> &series, const RelativeRange &range)
{
    const long long count = range.count();
    double result = 0.0;
    if (rankedValue(series.constData() + range.start, count, [](double) { return true; },
                    travelPercentileIndex(count), false, &result))
        return result;
    QVector<double> copy(series.cbegin() + int(range.start), series.cbegin() + int(range.end));
    return selectAt(copy, travelPercentileIndex(copy.size()), false);
}

// Runs the jobs on the calling thread and, when parallel, on the pool threads that are free
// now: a helper is started only on a free thread, so the caller never waits for a task queued
// behind others (the pool may be full of tasks that wait for this thread).
void runJobs(const std::vector<std::function<void()>> &jobs, bool parallel)
{
    std::atomic<size_t> next{0};
    const auto work = [&jobs, &next] {
        for (size_t k = next++; k < jobs.size(); k = next++)
            jobs[k]();
    };
    QSemaphore done;
    int helpers = 0;
    if (parallel) {
        QThreadPool *pool = QThreadPool::globalInstance();
        for (size_t k = 1; k < jobs.size(); ++k) {
            if (!pool->tryStart([&work, &done] {
                    work();
                    done.release();
                }))
                break;
            ++helpers;
        }
    }
    work();
    // The helpers read the caller's jobs: they must have returned.
    done.acquire(helpers);
}

// The 95th percentile of the compression (positive) or rebound (negative) samples of the range:
// false when there is at most one.
bool velocityPercentile(const QVector<double> &series, const RelativeRange &range, bool rebound, double *result)
{
    const double *data = series.constData() + range.start;
    const long long count = range.count();
    const auto compression = [](double v) { return v > 0.0; };
    const auto reboundKept = [](double v) { return v < 0.0; };
    const long long m = rebound ? std::count_if(data, data + count, reboundKept)
                                : std::count_if(data, data + count, compression);
    if (m <= 1)
        return false;
    const long long index = velocityPercentileIndex(m);
    if (rebound ? rankedValue(data, count, reboundKept, index, true, result)
                : rankedValue(data, count, compression, index, false, result))
        return true;
    // Infinite samples: the selection on a list, as always.
    QVector<double> list;
    list.reserve(int(m));
    for (long long k = 0; k < count; ++k) {
        if (rebound ? data[k] < 0.0 : data[k] > 0.0)
            list.append(data[k]);
    }
    *result = selectAt(list, index, rebound);
    return true;
}
} // namespace

RangeFigures rangeFigures(const SuspensionSeries &s, double from, double to, Selections selections)
{
    RangeFigures f;
    const RelativeRange range = travelRange(s.time.size(), from, to);
    f.count = range.count();
    const auto covers = [&range](const QVector<double> &series) { return series.size() >= range.end; };
    const bool suspension = covers(s.percent) && covers(s.mm);
    const bool wheel = covers(s.wheelPercent) && covers(s.wheelMm);
    const bool velocity = covers(s.velocity);
    const bool wheelVelocity = covers(s.wheelVelocity);

    TravelSums suspensionSums, wheelSums;
    double lastBottomOut = 0.0;
    for (long long jj = range.start; jj < range.end; ++jj) {
        const int j = int(jj);
        if (suspension) {
            suspensionSums.add(s.percent, s.mm, j);
            const double t = s.time[j];
            if (s.percent[j] > BottomOutPercent && t - lastBottomOut >= BottomOutInterval) {
                f.suspBottomOuts += 1.0;
                lastBottomOut = t;
            }
        }
        if (wheel)
            wheelSums.add(s.wheelPercent, s.wheelMm, j);
        if (velocity && j > 0) {
            const double v = s.velocity[j];
            const double before = s.velocity[j - 1];
            if (before > 0.0 && v <= 0.0)
                f.suspReboundStrokeCounter += 1.0;
            else if (before < 0.0 && v >= 0.0)
                f.suspCompressionStrokeCounter += 1.0;
        }
    }

    const double count = double(f.count);
    if (suspension) {
        f.suspPercAvg = suspensionSums.percSum / count;
        f.suspMmAvg = suspensionSums.mmSum / count;
        f.suspPercMax = suspensionSums.percMax;
        f.suspMmMax = suspensionSums.mmMax;
        f.suspTotalStrokeMm = suspensionSums.strokeMm;
    }
    if (wheel) {
        f.wheelPercAvg = wheelSums.percSum / count;
        f.wheelMmAvg = wheelSums.mmSum / count;
        f.wheelPercMax = wheelSums.percMax;
        f.wheelMmMax = wheelSums.mmMax;
        f.wheelTotalStrokeMm = wheelSums.strokeMm;
    }

    // The percentiles: each job reads the series in place and writes its own figure. A wheel
    // series that is the suspension's own (the fork of a bike) has the suspension's figures.
    std::vector<std::function<void()>> jobs;
    const auto travel = [&jobs, &range](const QVector<double> &series, double *result) {
        jobs.emplace_back([&series, &range, result] { *result = travelPercentile(series, range); });
    };
    const bool wheelIsSuspension = suspension && wheel && sameSamples(s.wheelPercent, s.percent)
                                   && sameSamples(s.wheelMm, s.mm);
    if (f.count > 0 && suspension) {
        travel(s.percent, &f.suspPerc_95thPercentile);
        travel(s.mm, &f.suspMm_95thPercentile);
    }
    if (f.count > 0 && wheel && !wheelIsSuspension) {
        travel(s.wheelPercent, &f.wheelPerc_95thPercentile);
        travel(s.wheelMm, &f.wheelMm_95thPercentile);
    }
    const auto velocities = [&jobs, &range](const QVector<double> &series, bool isRebound, bool *has, double *result) {
        jobs.emplace_back([&series, &range, isRebound, has, result] {
            *has = velocityPercentile(series, range, isRebound, result);
        });
    };
    const bool wheelVelocityIsSuspension = velocity && wheelVelocity && sameSamples(s.wheelVelocity, s.velocity);
    if (velocity) {
        velocities(s.velocity, false, &f.hasSuspCompressionVelocity, &f.suspCompressionVelocity_95thPercentile);
        velocities(s.velocity, true, &f.hasSuspReboundVelocity, &f.suspReboundVelocity_95thPercentile);
    }
    if (wheelVelocity && !wheelVelocityIsSuspension) {
        velocities(s.wheelVelocity, false, &f.hasWheelCompressionVelocity, &f.wheelCompressionVelocity_95thPercentile);
        velocities(s.wheelVelocity, true, &f.hasWheelReboundVelocity, &f.wheelReboundVelocity_95thPercentile);
    }
    runJobs(jobs, selections == Selections::Parallel);
    if (f.count > 0 && wheelIsSuspension) {
        f.wheelPerc_95thPercentile = f.suspPerc_95thPercentile;
        f.wheelMm_95thPercentile = f.suspMm_95thPercentile;
    }
    if (wheelVelocityIsSuspension) {
        f.hasWheelCompressionVelocity = f.hasSuspCompressionVelocity;
        f.wheelCompressionVelocity_95thPercentile = f.suspCompressionVelocity_95thPercentile;
        f.hasWheelReboundVelocity = f.hasSuspReboundVelocity;
        f.wheelReboundVelocity_95thPercentile = f.suspReboundVelocity_95thPercentile;
    }
    return f;
}

bool countJumps(const QVector<double> &frontTime, const QVector<double> &frontPercent,
                const QVector<double> &rearPercent, double from, double to, int *jumps)
{
    const RelativeRange range = travelRange(frontTime.size(), from, to);
    if (range.isEmpty() || frontPercent.size() < range.end || rearPercent.size() < range.end)
        return false;
    bool airborne = false;
    bool counted = false;
    double airStart = 0.0;
    int found = 0;
    for (long long jj = range.start; jj < range.end; ++jj) {
        const int j = int(jj);
        const bool frontDown = frontPercent[j] <= JumpPercent;
        const bool rearDown = rearPercent[j] <= JumpPercent;
        if (frontDown && rearDown) {
            const double t = frontTime[j];
            if (!airborne) {
                airborne = true;
                airStart = t;
            } else if (t - airStart > JumpSeconds && !counted) {
                ++found;
                counted = true;
            }
        } else if (!frontDown && !rearDown) {
            airborne = false;
            counted = false;
            airStart = 0.0;
        }
    }
    *jumps = found;
    return true;
}

} // namespace SuspensionStatistics
