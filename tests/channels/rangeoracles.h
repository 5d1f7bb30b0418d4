/*
 * Works out the statistics of a time range the slow, plain way, to serve as reference values.
 * rangeFigures turns two ratios into an index range, walks it once to gather sums, maxima, stroke
 * lengths, counts and signed velocities, and then takes the percentiles: travel from a copy of the
 * range, velocities from the lists the walk filled. gpsDistance and analogRest stand alone and
 * share no state with it.
 */
#pragma once

// The range figures as they were first written, kept word for word: the benchmarks print the
// faster paths beside them, and the tests check that both give the same bits.

#include "core/functions.h"
#include "channels/suspensionstatistics.h"
#include "core/relativerange.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>

namespace RangeOracles {

// The travel percentile: a copy of the range, then a selection on it.
inline double travelPercentile(const StoredSeries &series, const RelativeRange &range)
{
    // The series is const and must stay in time order, so the selection gets a copy of its own.
    // rangeFigures calls this only for a range that has samples and lies within the series.
    SeriesVector copy = series.mid(int(range.start), int(range.end - range.start));
    return SuspensionStatistics::selectAt(copy, SuspensionStatistics::travelPercentileIndex(copy.size()), false);
}

// Needs at least two velocities; with fewer it returns false and leaves *result as it was. The
// list goes to the selection without a copy, so callers must not count on its order afterwards.
inline bool velocityPercentile(SeriesVector &list, bool rebound, double *result)
{
    if (list.size() <= 1)
        return false;
    *result = SuspensionStatistics::selectAt(list, SuspensionStatistics::velocityPercentileIndex(list.size()), rebound);
    return true;
}

// SuspensionStatistics::rangeFigures, sequential: every percentile from its own copy or list.
inline SuspensionStatistics::RangeFigures rangeFigures(const SuspensionStatistics::SuspensionSeries &s, double from,
                                                       double to)
{
    using namespace SuspensionStatistics;
    RangeFigures f;
    const RelativeRange range = travelRange(s.time.size(), from, to);
    f.count = range.count();
    // A series shorter than the end of the range is left out as a whole, which keeps the indexing
    // in the loop within bounds. With a range ending at 500, a series of 300 samples adds nothing
    // and its figures keep their defaults.
    const auto covers = [&range](const auto &series) { return series.size() >= range.end; };
    const bool suspension = covers(s.percent) && covers(s.mm);
    const bool wheel = covers(s.wheelPercent) && covers(s.wheelMm);
    const bool velocity = covers(s.velocity);
    const bool wheelVelocity = covers(s.wheelVelocity);

    double sPerc = 0, sMm = 0, sPercMax = 0, sMmMax = 0, sStroke = 0;
    double wPerc = 0, wMm = 0, wPercMax = 0, wMmMax = 0, wStroke = 0;
    // The interval runs from the last counted bottom-out, not from the last sample over the limit,
    // so travel that stays over it counts again after each interval.
    double lastBottomOut = 0.0;
    SeriesVector compression, rebound, wheelCompression, wheelRebound;
    for (long long jj = range.start; jj < range.end; ++jj) {
        const int j = int(jj);
        if (suspension) {
            sPerc += s.percent[j];
            sMm += s.mm[j];
            sPercMax = std::max(sPercMax, s.percent[j]);
            sMmMax = std::max(sMmMax, s.mm[j]);
            // The step into the range's first sample counts too, measured from the sample before
            // the range; only sample 0 has no predecessor.
            if (j > 0)
                sStroke += std::abs(s.mm[j] - s.mm[j - 1]);
            const double t = s.time[j];
            if (s.percent[j] > BottomOutPercent && t - lastBottomOut >= BottomOutInterval) {
                f.suspBottomOuts += 1.0;
                lastBottomOut = t;
            }
        }
        if (wheel) {
            wPerc += s.wheelPercent[j];
            wMm += s.wheelMm[j];
            wPercMax = std::max(wPercMax, s.wheelPercent[j]);
            wMmMax = std::max(wMmMax, s.wheelMm[j]);
            if (j > 0)
                wStroke += std::abs(s.wheelMm[j] - s.wheelMm[j - 1]);
        }
        if (velocity) {
            const double v = s.velocity[j];
            if (j > 0) {
                const double before = s.velocity[j - 1];
                // Leaving a sign counts, leaving zero does not, so a crossing that rests on zero
                // counts once: 5, 0, -3 gives one rebound stroke at the 0 and nothing at the -3.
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
    // An empty range divides 0.0 by 0.0: the averages become NaN, while maxima and strokes stay 0.
    const double count = double(f.count);
    if (suspension) {
        f.suspPercAvg = sPerc / count;
        f.suspMmAvg = sMm / count;
        f.suspPercMax = sPercMax;
        f.suspMmMax = sMmMax;
        f.suspTotalStrokeMm = sStroke;
    }
    if (wheel) {
        f.wheelPercAvg = wPerc / count;
        f.wheelMmAvg = wMm / count;
        f.wheelPercMax = wPercMax;
        f.wheelMmMax = wMmMax;
        f.wheelTotalStrokeMm = wStroke;
    }
    if (f.count > 0 && suspension) {
        f.suspPerc_95thPercentile = travelPercentile(s.percent, range);
        f.suspMm_95thPercentile = travelPercentile(s.mm, range);
    }
    if (f.count > 0 && wheel) {
        f.wheelPerc_95thPercentile = travelPercentile(s.wheelPercent, range);
        f.wheelMm_95thPercentile = travelPercentile(s.wheelMm, range);
    }
    f.hasSuspCompressionVelocity = velocityPercentile(compression, false, &f.suspCompressionVelocity_95thPercentile);
    f.hasSuspReboundVelocity = velocityPercentile(rebound, true, &f.suspReboundVelocity_95thPercentile);
    f.hasWheelCompressionVelocity =
        velocityPercentile(wheelCompression, false, &f.wheelCompressionVelocity_95thPercentile);
    f.hasWheelReboundVelocity = velocityPercentile(wheelRebound, true, &f.wheelReboundVelocity_95thPercentile);
    return f;
}

// The GPS distance of a range, rebuilding its cumulative series on every call.
inline double gpsDistance(const SeriesVector &fullTime, const SeriesVector &fullSpeed, double from, double to,
                          SeriesVector *out)
{
    Functions::clearSeries(*out);
    const int n = fullTime.size();
    const long long first = std::max(RelativeRange::of(n, from, to).start, 1LL);
    // This only sizes the reservation; the loop condition decides where the sum ends.
    const long long steps = std::min<long long>(n, RelativeRange::of(n, from, to).end + 1) - first;
    out->reserve(int(std::max(steps, 0LL)) + 1);
    out->append(0.0);
    double total = 0.0;
    // The bound n * to is not rounded: with n = 10 and to = 0.55 the last step is k = 5.
    for (long long k = first; k < n && double(k) < n * to; ++k) {
        total += (fullTime.at(int(k)) - fullTime.at(int(k - 1))) * fullSpeed.at(int(k)) / 3.6;
        out->append(total);
    }
    return total;
}

// The analog brake's rest level: the mean of the d values just below the 200 highest, from a
// sort of the whole series.
inline double analogRest(const SeriesVector &x)
{
    const int n = x.size();
    if (n == 0)
        return 0.0;
    const auto clampIndex = [n](long long index) { return int(std::min<long long>(std::max<long long>(index, 0), n - 1)); };
    SeriesVector sorted = x;
    std::sort(sorted.begin(), sorted.end());
    const int d = n <= 100 ? 1 : n <= 5000 ? 100 : n <= 50000 ? 4900 : 20000;
    // With 1000 samples d is 100 and the window is 700 to 799. With 250 the start clamps from -50
    // to 0, leaving the 50 values up to index 49. With 50 both ends clamp to 0 and the lowest
    // value is the result.
    const int first = clampIndex(static_cast<long long>(n) - d - 200);
    const int last = clampIndex(static_cast<long long>(n) - 201);
    return Functions::meanOf(sorted.cbegin() + first, sorted.cbegin() + std::max(first, last) + 1);
}

} // namespace RangeOracles
