// The run summary followed by the selection: Summary::recalculateRange over the reference
// workload, a generated one-hour 1000 Hz bike run (V3 MTB) opened through the application's
// own path, over the whole run and over a ten-minute selection. A synchronised summary runs it
// at every selection change, on the GUI thread.
//
// Run: build-bench/bench/bench_summary (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// Counters (means over the iterations, ms):
//   <operation>_ms, <operation>_pct
//                   each range operation the recalculation calls, timed alone over the same
//                   range, and its share of their sum: susp_velocity (prepareVelocityStats,
//                   suspension and wheel), susp_range (prepareRangeStatistics), gps (distance, speed
//                   and moving time), speed (distance, mean and highest speed), acc (prepareMinMaxAndRms),
//                   brakes (prepareUsageInRange)
//   cores           the threads of the global pool (the machine's cores)
// BM_UpdateCalcs is the request of a synchronised summary as the view makes it (updateCalcs at a
// selection change): gui_ms is what the call itself takes on the GUI thread, taken_over_ms the
// time until the figures are taken over there (the time the view waits for them).
// BM_RangeFigures times the travel figures of the fork alone (SuspensionStatistics::rangeFigures,
// the bulk of rangeStatistics) with its eight percentile selections run one after the other
// (sequential_ms, the straightforward version) and spread over the pool (parallel_ms, what the
// application runs); ratio = sequential / parallel. The iteration fails unless both give the
// same bits.

#include "bench/support/benchapp.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "channels/suspensionstatistics.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "core/relativerange.h"
#include "app/startup.h"
#include "core/cppuilogic.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "statistics/summary.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The hour run, written and opened once.
RunData *hourRun()
{
    static RunData *data = []() -> RunData * {
        RunData *run = Jol::instance()->run()->mainData();
        const bool finished = BenchApp::openHourRun();
        // The queued channel reports reach the summary before the figures are taken.
        QCoreApplication::processEvents();
        return finished ? run : nullptr;
    }();
    return data;
}

using BenchApp::msOf;

void BM_RecalculateRange(benchmark::State &state, double from, double to)
{
    RunData *run = hourRun();
    if (!run) {
        state.SkipWithError("the hour run did not open");
        return;
    }
    Summary *summary = run->summary();
    SuspensionData *s = run->suspensionData();
    GpsData *gps = run->gpsData();
    SpeedData *speed = run->speedData();
    AccelerometerData *acc = run->accelerometerData();
    BrakesData *brakes = run->brakesData();
    const RelativeRange brakeRange = RelativeRange::of(brakes->brakeChartTime(0).size(), from, to);

    std::vector<std::pair<const char *, std::function<void()>>> operations{
        {"susp_velocity", [&] {
             Functions::runNow(s->prepareVelocityStats(from, to, 1));
             Functions::runNow(s->prepareVelocityStats(from, to, 2));
         }},
        {"susp_range", [&] { Functions::runNow(s->prepareRangeStatistics(from, to)); }},
        {"gps", [&] { Functions::runNow(gps->prepareRangeFigures(from, to)); }},
        {"speed", [&] { Functions::runNow(speed->prepareRangeFigures(from, to)); }},
        {"acc", [&] { Functions::runNow(acc->prepareMinMaxAndRms(from, to)); }},
        {"brakes", [&] { Functions::runNow(brakes->prepareUsageInRange(int(brakeRange.start), int(brakeRange.end))); }},
    };
    std::vector<double> spent(operations.size(), 0.0);

    for (auto _ : state) {
        const double ms = msOf([&] { summary->recalculateRange(from, to); });
        state.SetIterationTime(ms / 1e3);
        // The shares, outside the timed part.
        for (size_t k = 0; k < operations.size(); ++k)
            spent[k] += msOf(operations[k].second);
    }
    double sum = 0.0;
    for (double ms : spent)
        sum += ms;
    const double n = double(state.iterations());
    for (size_t k = 0; k < operations.size(); ++k) {
        const std::string name = operations[k].first;
        state.counters[name + "_ms"] = spent[k] / n;
        state.counters[name + "_pct"] = sum > 0.0 ? 100.0 * spent[k] / sum : 0.0;
    }
    state.counters["cores"] = QThreadPool::globalInstance()->maxThreadCount();
}

void BM_UpdateCalcs(benchmark::State &state, double from, double to)
{
    RunData *run = hourRun();
    if (!run) {
        state.SkipWithError("the hour run did not open");
        return;
    }
    Summary *summary = run->summary();
    summary->setSyncSelec(true);
    CppUiLogic::instance()->setSelectionFromAxis(from);
    CppUiLogic::instance()->setSelectionToAxis(to);
    double gui = 0.0;
    double takenOver = 0.0;
    for (auto _ : state) {
        QEventLoop loop;
        // The accelerometer update of the take-over emits it last but one of the step.
        const QMetaObject::Connection c =
            QObject::connect(summary, &Summary::summaryDataChanged, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QElapsedTimer timer;
        timer.start();
        summary->updateCalcs();
        const double call = double(timer.nsecsElapsed()) / 1e6;
        loop.exec();
        const double all = double(timer.nsecsElapsed()) / 1e6;
        QObject::disconnect(c);
        gui += call;
        takenOver += all;
        state.SetIterationTime(all / 1e3);
    }
    summary->setSyncSelec(false);
    const double n = double(state.iterations());
    state.counters["gui_ms"] = gui / n;
    state.counters["taken_over_ms"] = takenOver / n;
    state.counters["cores"] = QThreadPool::globalInstance()->maxThreadCount();
}

bool sameBits(const SuspensionStatistics::RangeFigures &a, const SuspensionStatistics::RangeFigures &b)
{
    const double x[] = {a.suspPercMax, a.suspMmMax, a.wheelPercMax, a.wheelMmMax, a.suspPercAvg, a.suspMmAvg,
                        a.wheelPercAvg, a.wheelMmAvg, a.suspPerc_95thPercentile, a.suspMm_95thPercentile,
                        a.wheelPerc_95thPercentile, a.wheelMm_95thPercentile, a.suspCompressionVelocity_95thPercentile,
                        a.suspReboundVelocity_95thPercentile, a.wheelCompressionVelocity_95thPercentile,
                        a.wheelReboundVelocity_95thPercentile};
    const double y[] = {b.suspPercMax, b.suspMmMax, b.wheelPercMax, b.wheelMmMax, b.suspPercAvg, b.suspMmAvg,
                        b.wheelPercAvg, b.wheelMmAvg, b.suspPerc_95thPercentile, b.suspMm_95thPercentile,
                        b.wheelPerc_95thPercentile, b.wheelMm_95thPercentile, b.suspCompressionVelocity_95thPercentile,
                        b.suspReboundVelocity_95thPercentile, b.wheelCompressionVelocity_95thPercentile,
                        b.wheelReboundVelocity_95thPercentile};
    return std::memcmp(x, y, sizeof x) == 0 && a.hasSuspCompressionVelocity == b.hasSuspCompressionVelocity
        && a.hasSuspReboundVelocity == b.hasSuspReboundVelocity
        && a.hasWheelCompressionVelocity == b.hasWheelCompressionVelocity
        && a.hasWheelReboundVelocity == b.hasWheelReboundVelocity;
}

void BM_RangeFigures(benchmark::State &state, double from, double to)
{
    RunData *run = hourRun();
    if (!run) {
        state.SkipWithError("the hour run did not open");
        return;
    }
    const SuspensionData *s = run->suspensionData();
    const SuspensionStatistics::SuspensionSeries fork{s->suspTime[0], s->travelPercent[0], s->travelMm[0],
                                                      s->wheelPercent[0], s->wheelMm[0], s->velocity[0],
                                                      s->wheelVelocity[0]};
    double sequential = 0.0, parallel = 0.0;
    for (auto _ : state) {
        SuspensionStatistics::RangeFigures a, b;
        sequential += msOf([&] {
            a = SuspensionStatistics::rangeFigures(fork, from, to, SuspensionStatistics::Selections::Sequential);
        });
        const double ms = msOf([&] {
            b = SuspensionStatistics::rangeFigures(fork, from, to, SuspensionStatistics::Selections::Parallel);
        });
        parallel += ms;
        state.SetIterationTime(ms / 1e3);
        if (!sameBits(a, b)) {
            state.SkipWithError("the parallel selections gave other figures");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["sequential_ms"] = sequential / n;
    state.counters["parallel_ms"] = parallel / n;
    state.counters["ratio"] = parallel > 0.0 ? sequential / parallel : 0.0;
    state.counters["cores"] = QThreadPool::globalInstance()->maxThreadCount();
}

} // namespace

BENCHMARK_CAPTURE(BM_RangeFigures, whole_run, 0.0, 1.0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RangeFigures, ten_minutes, 0.5, 0.5 + 1.0 / 6.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RecalculateRange, whole_run, 0.0, 1.0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
// Ten minutes of the hour, in its middle.
BENCHMARK_CAPTURE(BM_RecalculateRange, ten_minutes, 0.5, 0.5 + 1.0 / 6.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

BENCHMARK_CAPTURE(BM_UpdateCalcs, whole_run, 0.0, 1.0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_UpdateCalcs, ten_minutes, 0.5, 0.5 + 1.0 / 6.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        hourRun();
        return true;
    });
}
