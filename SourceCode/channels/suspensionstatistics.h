#pragma once

#include "core/functions.h"
#include "core/storedseries.h"
#include "core/relativerange.h"

#include <QVector>


// Figures of the suspension series over a part of a run. Free of any object so that the rules
// (ranges, bottom-outs, jumps, strokes, percentiles) can be checked on small vectors; the
// owner copies the results into its result vectors. Every index is bounded by the length of
// the series it reads.
namespace SuspensionStatistics {

// The range of the travel figures: the samples j from int(n * from) while j < n * to,
// compared as real numbers, so the sample int(n * to) belongs to the range when n * to is not
// whole (unlike the usual relative range, which stops before it).
RelativeRange travelRange(long long n, double from, double to);

// Averages and peaks of a signed series (velocity or acceleration): compression is positive,
// rebound negative; zeros count for neither average.
struct SignedFigures
{
    double positiveAvg = 0.0; // 0 / 0 (NaN) without a positive sample
    double max = 0.0;         // largest sample of the range
    double negativeAvg = 0.0; // 0 / 0 (NaN) without a negative sample
    double min = 0.0;         // smallest sample of the range
};
// Over range clipped to the series. An empty range reports its start sample as max and min
// when it lies inside the series, else 0.
SignedFigures signedFigures(const SeriesVector &series, const RelativeRange &range);
// The compression peak (the largest sample) of a range that holds a positive sample, and the
// rebound peak (the smallest) of one that holds a negative sample; without such a sample the
// peak has no value (NaN), never a sample of the other sign.
double compressionPeak(const SignedFigures &figures);
double reboundPeak(const SignedFigures &figures);

// Index of the 95th travel percentile in a sorted range of count samples: the smallest whole
// number not below 0.95 * count, kept on the last sample for short ranges (count < 20).
long long travelPercentileIndex(long long count);
// Index of the 95th velocity percentile among m samples: the largest whole number not above
// 0.95 * m.
long long velocityPercentileIndex(long long m);
// The element a sort (ascending, or descending when asked) would put at index, found by
// selection; values is reordered. index must be inside values.
double selectAt(SeriesVector &values, long long index, bool descending);

// The series of one suspension that the travel figures read. The travel series are held as
// shared copies (whatever form their owners hold them in), read in place.
struct SuspensionSeries
{
    const SeriesVector &time;
    StoredSeries percent;
    StoredSeries mm;
    StoredSeries wheelPercent;
    StoredSeries wheelMm;
    const SeriesVector &velocity;
    const SeriesVector &wheelVelocity;
    // The number of samples of the velocities' time base that the velocity averages and peaks
    // take their range from (RelativeRange::of); below 0 the velocities take the travel's range.
    long long velocitySamples = -1;
};

// A travel is "above 97 %" for a bottom-out, which counts again only after this many seconds.
constexpr double BottomOutPercent = 97.0;
constexpr double BottomOutInterval = 0.2;

struct RangeFigures
{
    long long count = 0; // samples in the range
    double suspPercMax = 0.0, suspMmMax = 0.0, wheelPercMax = 0.0, wheelMmMax = 0.0;
    double suspPercAvg = 0.0, suspMmAvg = 0.0, wheelPercAvg = 0.0, wheelMmAvg = 0.0;
    double suspBottomOuts = 0.0;
    double suspTotalStrokeMm = 0.0, wheelTotalStrokeMm = 0.0;
    double suspCompressionStrokeCounter = 0.0, suspReboundStrokeCounter = 0.0;
    double suspPerc_95thPercentile = 0.0, suspMm_95thPercentile = 0.0;
    double wheelPerc_95thPercentile = 0.0, wheelMm_95thPercentile = 0.0;
    // Velocity percentiles exist only for lists of more than one sample.
    bool hasSuspCompressionVelocity = false, hasSuspReboundVelocity = false;
    bool hasWheelCompressionVelocity = false, hasWheelReboundVelocity = false;
    double suspCompressionVelocity_95thPercentile = 0.0, suspReboundVelocity_95thPercentile = 0.0;
    double wheelCompressionVelocity_95thPercentile = 0.0, wheelReboundVelocity_95thPercentile = 0.0;
};

// How rangeFigures reads its series: one after the other, or as tasks of the global thread
// pool while the caller works too. The figures are the same bits either way: every sum runs
// in sample order inside one task, and a selection returns one of the samples.
enum class Selections { Sequential, Parallel };

using Jobs = Functions::Jobs;

// The figures of one suspension over travelRange(time length, from, to). A series that does
// not cover the range (a suspension or wheel left empty) contributes nothing: its figures
// stay 0 and its velocities join no list. An empty range gives averages of 0 / 0 (NaN).
RangeFigures rangeFigures(const SuspensionSeries &series, double from, double to,
                          Selections selections = Selections::Parallel);
// The same in steps, so that the figures of several suspensions are read in one set of jobs:
// the jobs added write into *figures (series and figures must outlive them); once they have
// run, finishRangeFigures gives a wheel that is its suspension's own series its figures.
void addRangeFigureJobs(const SuspensionSeries &series, double from, double to, RangeFigures *figures, Jobs *jobs);
void finishRangeFigures(const SuspensionSeries &series, RangeFigures *figures);

// Jumps over travelRange of the front suspension's time: both suspensions at JumpPercent or
// less for more than JumpSeconds, counted once, until both are above it again. Returns false,
// and leaves jumps alone, when the range is empty or a series does not cover it.
constexpr double JumpPercent = 5.0;
constexpr double JumpSeconds = 0.35;
bool countJumps(const SeriesVector &frontTime, const SeriesVector &frontPercent,
                const SeriesVector &rearPercent, double from, double to, int *jumps);

} // namespace SuspensionStatistics
