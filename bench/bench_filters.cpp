// Moving average and moving median over one hour at 1000 Hz (3.6 million samples) with the
// widest window the sensor families use (101 samples): the production filters against the
// plain per-window algorithm they must match bit for bit.

#include "../tests/channels/referencefilters.h"
#include "core/functions.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QVector>

#include <cmath>

namespace {

constexpr int Samples = 3600000;
constexpr int Window = 100; // widened to 101 samples

// A suspension-like signal: slow strokes, a vibration and sensor noise, in sensor counts.
const SeriesVector &series()
{
    static const SeriesVector values = [] {
        QRandomGenerator random(2024);
        SeriesVector v(Samples);
        for (int i = 0; i < Samples; ++i) {
            const double t = i / 1000.0;
            v[i] = std::round(2000.0 + 900.0 * std::sin(t * 1.3) + 150.0 * std::sin(t * 37.0)
                              + 40.0 * (random.generateDouble() - 0.5));
        }
        return v;
    }();
    return values;
}

using Filter = SeriesVector (*)(const SeriesVector &, int);

// The references work on QVectors: the input is copied into one and the result back.
SeriesVector referenceAverage(const SeriesVector &input, int a)
{
    return SeriesVector(ReferenceFilters::movingAverage(input.toVector(), a));
}

SeriesVector referenceMedian(const SeriesVector &input, int a)
{
    return SeriesVector(ReferenceFilters::movingMedian(input.toVector(), a));
}

void filter(benchmark::State &state, Filter run)
{
    const SeriesVector &input = series();
    for (auto _ : state)
        benchmark::DoNotOptimize(run(input, Window));
    state.SetItemsProcessed(state.iterations() * Samples);
}

} // namespace

BENCHMARK_CAPTURE(filter, movingAverageFast, &Functions::movingAverage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filter, movingAverageReference, &referenceAverage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filter, movingMedianFast, &Functions::movingMedian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filter, movingMedianReference, &referenceMedian)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
