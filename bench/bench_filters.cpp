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
const QVector<double> &series()
{
    static const QVector<double> values = [] {
        QRandomGenerator random(2024);
        QVector<double> v(Samples);
        for (int i = 0; i < Samples; ++i) {
            const double t = i / 1000.0;
            v[i] = std::round(2000.0 + 900.0 * std::sin(t * 1.3) + 150.0 * std::sin(t * 37.0)
                              + 40.0 * (random.generateDouble() - 0.5));
        }
        return v;
    }();
    return values;
}

using Filter = QVector<double> (*)(const QVector<double> &, int);

QVector<double> referenceMedian(const QVector<double> &input, int a)
{
    return ReferenceFilters::movingMedian(input, a);
}

void filter(benchmark::State &state, Filter run)
{
    const QVector<double> &input = series();
    for (auto _ : state)
        benchmark::DoNotOptimize(run(input, Window));
    state.SetItemsProcessed(state.iterations() * Samples);
}

} // namespace

BENCHMARK_CAPTURE(filter, movingAverageFast, &Functions::movingAverage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filter, movingAverageReference, &ReferenceFilters::movingAverage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filter, movingMedianFast, &Functions::movingMedian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filter, movingMedianReference, &referenceMedian)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
