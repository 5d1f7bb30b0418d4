// Comparison::updateDeltaTime on two generated one-hour 1000 Hz bike rides of the same track
// (another rider), with the comparison run's row shift 0, +1000 samples and minus its length.
// It runs on the GUI thread after every drag of the comparison run: target 50 ms.
//
// Run: build-bench/bench/bench_comparison (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_LiteralDeltaTime is the walk as first described: a shifted working copy of run 2's
// distance (one element moved per sample of shift) and, for every metre, a scan from the cursor
// to the end when the metre is never reached. It takes minutes on the hour runs, so both are
// timed on their first ten minutes; ratio_to_walk is its time over the cursor walk's.

#include "bench/support/benchapp.h"
#include "channels/gpsdata.h"
#include "oracles/literaldeltas.h"
#include "tools/comparison.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

struct RunSeries
{
    QVector<double> distance;
    QVector<double> time;
};

RunSeries g_runs[2];

bool loadRuns()
{
    for (int r = 0; r < 2; ++r) {
        jolgen::RunSpec spec = jolgen::bikeRide(60, 1000);
        spec.runSeed = std::uint32_t(r + 1);
        if (!BenchApp::openGenerated(QStringLiteral("hour-rider%1").arg(r + 1), spec))
            return false;
        const GpsData *gps = Jol::instance()->run()->mainData()->gpsData();
        g_runs[r] = {gps->getFullDistance(), gps->getFullTime()};
    }
    return true;
}

int shiftFor(int which)
{
    switch (which) {
    case 1:
        return 1000;
    case 2:
        return -g_runs[1].distance.size();
    default:
        return 0;
    }
}

RunSeries firstMinutes(const RunSeries &run, int minutes)
{
    const int n = std::min(int(run.distance.size()), minutes * 60 * 1000);
    return {run.distance.mid(0, n), run.time.mid(0, n)};
}

void BM_UpdateDeltaTime(benchmark::State &state)
{
    Comparison comparison(nullptr, nullptr, nullptr);
    const int shift = shiftFor(int(state.range(0)));
    for (auto _ : state) {
        comparison.updateFromSeries(g_runs[0].distance, g_runs[0].time, g_runs[1].distance, g_runs[1].time,
                                    shift);
        benchmark::DoNotOptimize(comparison.deltaTime().constData());
    }
    state.counters["metres"] = comparison.commonDistanceAxis().size();
    state.counters["distance_m"] = comparison.distance();
}

void BM_LiteralDeltaTime(benchmark::State &state)
{
    const RunSeries a = firstMinutes(g_runs[0], 10);
    const RunSeries b = firstMinutes(g_runs[1], 10);
    const int shift = state.range(0) == 2 ? -b.distance.size() : shiftFor(int(state.range(0)));
    QVector<double> d1 = a.distance, d2 = b.distance;
    const double d = Comparison::getMinDistance(d1, d2);
    QElapsedTimer walkClock;
    walkClock.start();
    const QVector<double> walked = Comparison::deltaTimes(a.distance, a.time, b.distance, b.time, d, shift);
    const double walkNs = double(walkClock.nsecsElapsed());
    double literalNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QVector<double> literal = Oracles::literalDeltas(a.distance, a.time, b.distance, b.time, d, shift);
        literalNs = double(clock.nsecsElapsed());
        if (literal != walked)
            state.SkipWithError("the literal walk gives other deltas than the cursor walk");
    }
    state.counters["walk_ms"] = walkNs / 1e6;
    state.counters["ratio_to_walk"] = walkNs > 0 ? literalNs / walkNs : 0.0;
}

} // namespace

BENCHMARK(BM_UpdateDeltaTime)->ArgName("shift")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralDeltaTime)->ArgName("shift")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        if (loadRuns())
            return true;
        std::fputs("bench_comparison: the generated runs did not load\n", stderr);
        return false;
    });
}
