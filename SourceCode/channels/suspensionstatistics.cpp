#include "channels/suspensionstatistics.h"

#include "core/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

SignedFigures signedFigures(const SeriesVector &series, const RelativeRange &range)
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

double compressionPeak(const SignedFigures &figures)
{
    return std::isnan(figures.positiveAvg) ? std::numeric_limits<double>::quiet_NaN() : figures.max;
}

double reboundPeak(const SignedFigures &figures)
{
    return std::isnan(figures.negativeAvg) ? std::numeric_limits<double>::quiet_NaN() : figures.min;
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

double selectAt(SeriesVector &values, long long index, bool descending)
{
    auto nth = values.begin() + int(index);
    if (descending)
        std::nth_element(values.begin(), nth, values.end(), std::greater<double>());
    else
        std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

namespace {
// Order-preserving integer key of a double: keys compare as the values do, -0.0 and +0.0
// apart (callers add 0.0 first so that both zeros share a bucket).
inline std::uint64_t orderKey(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t(1) << 63);
}

// Buckets of the top bits of the key: sign, exponent and four bits of mantissa. A bucket holds
// one value interval, buckets grow with the value, and the buckets of positive numbers follow
// those of negative ones. Infinities and NaNs fall in the outermost 16 buckets at each end.
constexpr int BucketBits = 16;
constexpr std::size_t Buckets = std::size_t(1) << BucketBits;
constexpr std::uint32_t FirstPositiveBucket = std::uint32_t(Buckets / 2);
constexpr std::uint32_t NonFiniteBuckets = 16;

inline std::uint32_t bucketOf(double v)
{
    return std::uint32_t(orderKey(v + 0.0) >> (64 - BucketBits));
}

// Counts per bucket of the samples of one series over a range, filled while the figures of
// that series are summed, so the percentiles need one more pass over the range, not a copy.
struct Histogram
{
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(Buckets, 0);

    void add(double v) { ++counts[bucketOf(v)]; }

    bool finite() const
    {
        for (std::uint32_t b = 0; b < NonFiniteBuckets; ++b) {
            if (counts[b] != 0 || counts[Buckets - 1 - b] != 0)
                return false;
        }
        return true;
    }
    long long countFrom(std::uint32_t first, std::uint32_t end) const
    {
        long long total = 0;
        for (std::uint32_t b = first; b < end; ++b)
            total += counts[b];
        return total;
    }
    // The bucket of the sample at ascending rank among the counted ones; *before receives the
    // number of samples in the buckets below it.
    std::uint32_t bucketOfRank(long long rank, long long *before) const
    {
        std::uint32_t bucket = 0;
        long long below = 0;
        while (below + counts[bucket] <= rank)
            below += counts[bucket++];
        *before = below;
        return bucket;
    }
};

// A bucket and the rank inside it of the sample asked for.
struct Target
{
    std::uint32_t bucket = 0;
    long long rank = 0;
    double *result = nullptr;
};

// Selects the targets' samples among data[first..first + n) (zeros left out when asked): the
// samples of each target's bucket are gathered in one pass and the one at its rank is selected.
template <class Samples>
void selectTargets(Samples data, long long first, long long n, bool skipZeros, Target *targets, int count)
{
    std::vector<double> inBucket[2];
    for (long long k = first; k < first + n; ++k) {
        const double v = data[k];
        if (skipZeros && v == 0.0)
            continue;
        const std::uint32_t b = bucketOf(v);
        for (int t = 0; t < count; ++t) {
            if (b == targets[t].bucket)
                inBucket[t].push_back(v);
        }
    }
    for (int t = 0; t < count; ++t) {
        std::vector<double> &values = inBucket[t];
        const auto nth = values.begin() + targets[t].rank;
        std::nth_element(values.begin(), nth, values.end());
        *targets[t].result = *nth;
    }
}

bool sameSamples(const SeriesVector &a, const SeriesVector &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}
bool sameSamples(const StoredSeries &a, const StoredSeries &b)
{
    return a.isSharedWith(b);
}

// The 95th travel percentile of the range of series from its histogram.
double travelPercentile(const StoredSeries &series, const RelativeRange &range, const Histogram &histogram)
{
    const long long count = range.count();
    const long long index = travelPercentileIndex(count);
    if (!histogram.finite()) {
        // The order of infinities and NaNs is the selection's own: select on a copy as always.
        SeriesVector copy = series.mid(int(range.start), int(count));
        return selectAt(copy, index, false);
    }
    double result = 0.0;
    Target target;
    target.bucket = histogram.bucketOfRank(index, &target.rank);
    target.rank = index - target.rank;
    target.result = &result;
    series.read([&](auto x) { selectTargets(x, range.start, count, false, &target, 1); });
    return result;
}

// Sums, peaks, total stroke and histogram of one travel series over the range; the figures
// that read only this series. The sums run in the order of the samples.
// Bottom-outs are counted when the series is a travel in percent and its time is given.
struct TravelFigures
{
    double sum = 0.0, max = 0.0, strokeMm = 0.0, bottomOuts = 0.0, percentile = 0.0;
};

TravelFigures travelFigures(const StoredSeries &series, const RelativeRange &range, bool stroke,
                            const SeriesVector *time, bool percentile)
{
    TravelFigures f;
    Histogram histogram;
    const double *t = time ? time->constData() : nullptr;
    double lastBottomOut = 0.0;
    series.read([&](auto x) {
        for (long long j = range.start; j < range.end; ++j) {
            const double v = x[j];
            f.sum += v;
            f.max = std::max(f.max, v);
            // The first sample of a later range is compared with the one before the range.
            if (stroke && j > 0)
                f.strokeMm += std::abs(v - x[j - 1]);
            if (t && v > BottomOutPercent && t[j] - lastBottomOut >= BottomOutInterval) {
                f.bottomOuts += 1.0;
                lastBottomOut = t[j];
            }
            histogram.add(v);
        }
    });
    if (percentile)
        f.percentile = travelPercentile(series, range, histogram);
    return f;
}

// The velocity figures: stroke counters (when asked) and the 95th percentiles of the
// compression (positive) and rebound (negative) samples, each only for more than one sample.
struct VelocityFigures
{
    double compressionStrokes = 0.0, reboundStrokes = 0.0;
    bool hasCompression = false, hasRebound = false;
    double compression = 0.0, rebound = 0.0;
};

VelocityFigures velocityFigures(const SeriesVector &series, const RelativeRange &range, bool strokes)
{
    VelocityFigures f;
    Histogram histogram;
    const double *x = series.constData();
    for (long long j = range.start; j < range.end; ++j) {
        const double v = x[j];
        if (strokes && j > 0) {
            const double before = x[j - 1];
            if (before > 0.0 && v <= 0.0)
                f.reboundStrokes += 1.0;
            else if (before < 0.0 && v >= 0.0)
                f.compressionStrokes += 1.0;
        }
        // Zeros belong to neither list; NaNs are counted to be noticed.
        if (v != 0.0)
            histogram.add(v);
    }
    const double *data = x + range.start;
    const long long count = range.count();
    if (!histogram.finite()) {
        // Infinite samples: the selection on a list, as always.
        for (const bool rebound : {false, true}) {
            SeriesVector list;
            for (long long k = 0; k < count; ++k) {
                if (rebound ? data[k] < 0.0 : data[k] > 0.0)
                    list.append(data[k]);
            }
            if (list.size() <= 1)
                continue;
            const double value = selectAt(list, velocityPercentileIndex(list.size()), rebound);
            (rebound ? f.rebound : f.compression) = value;
            (rebound ? f.hasRebound : f.hasCompression) = true;
        }
        return f;
    }
    // Negative samples fill the buckets below FirstPositiveBucket, positive ones the rest.
    const long long negatives = histogram.countFrom(0, FirstPositiveBucket);
    const long long positives = histogram.countFrom(FirstPositiveBucket, std::uint32_t(Buckets));
    Target targets[2];
    int found = 0;
    const auto aim = [&](long long rank, double *result) {
        Target &t = targets[found++];
        long long before = 0;
        t.bucket = histogram.bucketOfRank(rank, &before);
        t.rank = rank - before;
        t.result = result;
    };
    f.hasCompression = positives > 1;
    f.hasRebound = negatives > 1;
    if (f.hasCompression)
        aim(negatives + velocityPercentileIndex(positives), &f.compression);
    // Rebound percentiles count from the largest (closest to zero) rebound down.
    if (f.hasRebound)
        aim(negatives - 1 - velocityPercentileIndex(negatives), &f.rebound);
    if (found > 0)
        selectTargets(data, 0, count, true, targets, found);
    return f;
}
} // namespace

void addRangeFigureJobs(const SuspensionSeries &s, double from, double to, RangeFigures *out, Jobs *jobs)
{
    RangeFigures &f = *out;
    f = RangeFigures();
    const RelativeRange range = travelRange(s.time.size(), from, to);
    f.count = range.count();
    const auto covers = [range](const auto &series) { return series.size() >= range.end; };
    const bool suspension = covers(s.percent) && covers(s.mm);
    // A wheel series that is the suspension's own (the fork of a bike) has its figures.
    const bool wheel = covers(s.wheelPercent) && covers(s.wheelMm)
                       && !(suspension && sameSamples(s.wheelPercent, s.percent) && sameSamples(s.wheelMm, s.mm));
    // The velocity figures (stroke counters, percentiles) over the samples of the velocity
    // averages and peaks: a percentile is then never beyond the peak it belongs to, over however
    // short a range.
    const RelativeRange velocityRange =
        s.velocitySamples < 0 ? range : RelativeRange::of(s.velocitySamples, from, to);
    const auto coversVelocity = [velocityRange](const SeriesVector &series) {
        return series.size() >= velocityRange.end;
    };
    const bool velocity = coversVelocity(s.velocity);
    const bool wheelVelocity =
        coversVelocity(s.wheelVelocity) && !(velocity && sameSamples(s.wheelVelocity, s.velocity));
    const bool percentile = f.count > 0;
    const double count = double(f.count);
    // Each job reads its series in place and writes only its own figures.
    const auto travel = [&](const StoredSeries &series, bool stroke, double *avg, double *max, double *strokeMm,
                            double *p95, double *bottomOuts) {
        const SeriesVector *time = bottomOuts ? &s.time : nullptr;
        jobs->emplace_back([&series, range, stroke, time, percentile, count, avg, max, strokeMm, p95, bottomOuts] {
            const TravelFigures t = travelFigures(series, range, stroke, time, percentile);
            *avg = t.sum / count;
            *max = t.max;
            if (stroke)
                *strokeMm = t.strokeMm;
            if (bottomOuts)
                *bottomOuts = t.bottomOuts;
            if (percentile)
                *p95 = t.percentile;
        });
    };
    if (suspension) {
        travel(s.percent, false, &f.suspPercAvg, &f.suspPercMax, nullptr, &f.suspPerc_95thPercentile,
               &f.suspBottomOuts);
        travel(s.mm, true, &f.suspMmAvg, &f.suspMmMax, &f.suspTotalStrokeMm, &f.suspMm_95thPercentile, nullptr);
    }
    if (wheel) {
        travel(s.wheelPercent, false, &f.wheelPercAvg, &f.wheelPercMax, nullptr, &f.wheelPerc_95thPercentile, nullptr);
        travel(s.wheelMm, true, &f.wheelMmAvg, &f.wheelMmMax, &f.wheelTotalStrokeMm, &f.wheelMm_95thPercentile,
               nullptr);
    }
    if (velocity) {
        jobs->emplace_back([&s, velocityRange, out] {
            const VelocityFigures v = velocityFigures(s.velocity, velocityRange, true);
            out->suspCompressionStrokeCounter = v.compressionStrokes;
            out->suspReboundStrokeCounter = v.reboundStrokes;
            out->hasSuspCompressionVelocity = v.hasCompression;
            out->hasSuspReboundVelocity = v.hasRebound;
            if (v.hasCompression)
                out->suspCompressionVelocity_95thPercentile = v.compression;
            if (v.hasRebound)
                out->suspReboundVelocity_95thPercentile = v.rebound;
        });
    }
    if (wheelVelocity) {
        jobs->emplace_back([&s, velocityRange, out] {
            const VelocityFigures v = velocityFigures(s.wheelVelocity, velocityRange, false);
            out->hasWheelCompressionVelocity = v.hasCompression;
            out->hasWheelReboundVelocity = v.hasRebound;
            if (v.hasCompression)
                out->wheelCompressionVelocity_95thPercentile = v.compression;
            if (v.hasRebound)
                out->wheelReboundVelocity_95thPercentile = v.rebound;
        });
    }
}

void finishRangeFigures(const SuspensionSeries &s, RangeFigures *out)
{
    RangeFigures &f = *out;
    // The series are the same samples, so they cover the same ranges.
    if (sameSamples(s.wheelPercent, s.percent) && sameSamples(s.wheelMm, s.mm)) {
        f.wheelPercAvg = f.suspPercAvg;
        f.wheelMmAvg = f.suspMmAvg;
        f.wheelPercMax = f.suspPercMax;
        f.wheelMmMax = f.suspMmMax;
        f.wheelTotalStrokeMm = f.suspTotalStrokeMm;
        f.wheelPerc_95thPercentile = f.suspPerc_95thPercentile;
        f.wheelMm_95thPercentile = f.suspMm_95thPercentile;
    }
    if (sameSamples(s.wheelVelocity, s.velocity)) {
        f.hasWheelCompressionVelocity = f.hasSuspCompressionVelocity;
        f.wheelCompressionVelocity_95thPercentile = f.suspCompressionVelocity_95thPercentile;
        f.hasWheelReboundVelocity = f.hasSuspReboundVelocity;
        f.wheelReboundVelocity_95thPercentile = f.suspReboundVelocity_95thPercentile;
    }
}

RangeFigures rangeFigures(const SuspensionSeries &s, double from, double to, Selections selections)
{
    RangeFigures f;
    Jobs jobs;
    addRangeFigureJobs(s, from, to, &f, &jobs);
    Functions::runJobs(jobs, selections == Selections::Parallel);
    finishRangeFigures(s, &f);
    return f;
}

bool countJumps(const SeriesVector &frontTime, const SeriesVector &frontPercent,
                const SeriesVector &rearPercent, double from, double to, int *jumps)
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
