#include "channels/suspensionstatistics.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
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

// The 95th travel percentile of the range of one series.
double travelPercentile(const QVector<double> &series, const RelativeRange &range)
{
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

bool velocityPercentile(QVector<double> &list, bool rebound, double *result)
{
    if (list.size() <= 1)
        return false;
    *result = selectAt(list, velocityPercentileIndex(list.size()), rebound);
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
    QVector<double> compression, rebound, wheelCompression, wheelRebound;
    // Room for the whole range up front: growing an hour-long list copies it again and again.
    // Untouched capacity costs nothing.
    for (QVector<double> *list : {&compression, &rebound, &wheelCompression, &wheelRebound})
        list->reserve(int(range.count()));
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
        if (velocity) {
            const double v = s.velocity[j];
            if (j > 0) {
                const double before = s.velocity[j - 1];
                if (before > 0.0 && v <= 0.0)
                    f.suspReboundStrokeCounter += 1.0;
                else if (before < 0.0 && v >= 0.0)
                    f.suspCompressionStrokeCounter += 1.0;
            }
            if (v > 0.0)
                compression.append(v);
            else if (v < 0.0)
                rebound.append(v);
        }
        if (wheelVelocity) {
            const double w = s.wheelVelocity[j];
            if (w > 0.0)
                wheelCompression.append(w);
            else if (w < 0.0)
                wheelRebound.append(w);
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

    // The percentiles: each selection reads its own copy or list and writes its own figure.
    std::vector<std::function<void()>> jobs;
    const auto travel = [&jobs, &range](const QVector<double> &series, double *result) {
        jobs.emplace_back([&series, &range, result] { *result = travelPercentile(series, range); });
    };
    if (f.count > 0 && suspension) {
        travel(s.percent, &f.suspPerc_95thPercentile);
        travel(s.mm, &f.suspMm_95thPercentile);
    }
    if (f.count > 0 && wheel) {
        travel(s.wheelPercent, &f.wheelPerc_95thPercentile);
        travel(s.wheelMm, &f.wheelMm_95thPercentile);
    }
    const auto velocities = [&jobs](QVector<double> &list, bool isRebound, bool *has, double *result) {
        jobs.emplace_back([&list, isRebound, has, result] { *has = velocityPercentile(list, isRebound, result); });
    };
    velocities(compression, false, &f.hasSuspCompressionVelocity, &f.suspCompressionVelocity_95thPercentile);
    velocities(rebound, true, &f.hasSuspReboundVelocity, &f.suspReboundVelocity_95thPercentile);
    velocities(wheelCompression, false, &f.hasWheelCompressionVelocity, &f.wheelCompressionVelocity_95thPercentile);
    velocities(wheelRebound, true, &f.hasWheelReboundVelocity, &f.wheelReboundVelocity_95thPercentile);
    runJobs(jobs, selections == Selections::Parallel);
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
