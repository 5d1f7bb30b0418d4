// Suspension processing over one hour of a bike run at 1000 Hz (3.6 million samples per
// channel): the first layer, the second layer (travel, velocity, acceleration and wheel
// values of fork and shock) and the range statistics over the whole run and over a window.

#include "app/startup.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/suspwheelsectiondata.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cmath>

namespace {

// Measures how long the suspension calculations take on a synthetic fork and shock signal. The
// first call of run() builds the data set in memory, and the benchmarks then share that one
// RunData, so what one of them leaves stored is what the next one starts from. The two layer
// benchmarks recompute the stored series, while the statistics benchmarks work on the result of
// both layers. main sets up an offscreen Qt application before the first benchmark asks for the
// data.
constexpr int Samples = 3600000;

// The static initialiser runs once, although the library may call a benchmark function several
// times to settle its iteration count. Callers fetch the data ahead of their timing loop, so
// building it is not measured.
RunData *run()
{
    static RunData *data = [] {
        auto *d = new RunData(nullptr);
        RunController *c = d->controller();
        // The fixed seed gives the same noise in each process, so timings from separate launches
        // compare like with like.
        QRandomGenerator random(2026);
        SeriesVector time(Samples), fork(Samples), shock(Samples);
        for (int i = 0; i < Samples; ++i) {
            const double t = i / 1000.0;
            time[i] = t;
            // The noise term lies within 20 either side of zero, so fork values stay between 730
            // and 2870 (1800 ± 900 ± 150 ± 20) and shock values between 660 and 2340.
            fork[i] = std::round(1800.0 + 900.0 * std::sin(t * 1.3) + 150.0 * std::sin(t * 37.0)
                                 + 40.0 * (random.generateDouble() - 0.5));
            shock[i] = std::round(1500.0 + 700.0 * std::sin(t * 1.1) + 120.0 * std::sin(t * 29.0)
                                  + 40.0 * (random.generateDouble() - 0.5));
        }
        c->channel(RunController::Time) = time;
        c->channel(RunController::Suspension1) = fork;
        c->channel(RunController::Suspension1 + 1) = shock;
        c->setFwVersion_E(RunInformations_NS::V3_X);
        d->header()->headerData()->setJolMode(QStringLiteral("MTB"));
        const double lengths[2] = {200, 75}, travels[2] = {160, 65}, wheels[2] = {160, 150};
        for (int i = 0; i < 2; ++i) {
            SuspWheelSectionData *section = d->notes()->notesData()->section(i);
            section->setSuspSensorLength(lengths[i]);
            section->setSuspTravel(travels[i]);
            section->setWheelTravel(wheels[i]);
        }
        CppUiLogic::instance()->setSuspCount(2);
        // Channels, mode, section lengths and suspension count are set before this point. The
        // second layer works on what the first one stored, so the two calls keep this order.
        d->suspensionData()->startSuspensionCalculations();
        d->suspensionData()->onStartSuspCalculation(false);
        return d;
    }();
    return data;
}

void firstLayer(benchmark::State &state)
{
    SuspensionData *s = run()->suspensionData();
    for (auto _ : state)
        s->startSuspensionCalculations();
    state.SetItemsProcessed(state.iterations() * Samples);
}

void secondLayer(benchmark::State &state)
{
    SuspensionData *s = run()->suspensionData();
    for (auto _ : state) {
        // Each pass smooths the stored series again: start every pass from the first layer.
        state.PauseTiming();
        s->startSuspensionCalculations();
        state.ResumeTiming();
        s->onStartSuspCalculation(false);
    }
    state.SetItemsProcessed(state.iterations() * Samples);
}

void rangeStatistics(benchmark::State &state, double from, double to)
{
    SuspensionData *s = run()->suspensionData();
    for (auto _ : state) {
        Functions::runNow(s->prepareRangeStatistics(from, to));
        benchmark::DoNotOptimize(s->suspPerc_95thPercentile[0]);
    }
    // The item count follows the window: 0.45 to 0.55 counts 360,000 samples per iteration, the
    // whole run 3,600,000.
    state.SetItemsProcessed(state.iterations() * qint64(Samples * (to - from)));
}

void velocityStatistics(benchmark::State &state)
{
    SuspensionData *s = run()->suspensionData();
    for (auto _ : state) {
        Functions::runNow(s->prepareVelocityStats(0.0, 1.0, 1));
        Functions::runNow(s->prepareAccelerationStats(0.0, 1.0, 1));
        benchmark::DoNotOptimize(s->compressionAvg[0]);
    }
    // One iteration makes a velocity pass and an acceleration pass but counts the samples once, so
    // the rate is for the pair.
    state.SetItemsProcessed(state.iterations() * Samples);
}

} // namespace

// Benchmarks run in registration order. firstLayer ends with the first layer freshly redone, and
// secondLayer then completes both before the statistics read them.
BENCHMARK(firstLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(secondLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(velocityStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rangeStatistics, wholeRun, 0.0, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rangeStatistics, tenPercent, 0.45, 0.55)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program starts.
    tuneMemoryAllocator();
    // Qt picks its platform plugin when the application object is constructed, so this must come
    // first; it lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QString());
    QGuiApplication app(argc, argv);
    // The per-suspension log lines would swamp the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
