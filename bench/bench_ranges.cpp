// The range figures a selection asks for, over the generated one-hour 1000 Hz bike run opened
// through the application (BenchApp::openHourRun): each over the whole run (/whole) and over
// the middle half (/half), on the calling (GUI) thread as the selection runs them. Beside
// them the literal versions (Oracle_*: the code paths as first written, kept in
// tests/channels/rangeoracles.h), and the zero changes a user makes on a brake and a
// suspension. Every figure is the median of repetitions; read the times beside
// BM_FirstTouch256MiB of the same process on a loaded machine.
//
// Run: build-bench/bench/bench_ranges (a Release build configured with -DJOL_BUILD_BENCH=ON)

#include "support/benchapp.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "tests/channels/rangeoracles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalBlocker>
#include <QVector>

namespace {

RunData *mainRun()
{
    return Jol::instance()->run()->mainData();
}

// Whole run or the middle half, by the benchmark's argument.
std::pair<double, double> rangeOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? std::make_pair(0.0, 1.0) : std::make_pair(0.25, 0.75);
}

// The series of suspension i that its range figures read.
SuspensionStatistics::SuspensionSeries seriesOf(const SuspensionData &s, size_t i)
{
    return {s.suspTime[i], s.travelPercent[i], s.travelMm[i], s.wheelPercent[i],
            s.wheelMm[i],  s.velocity[i],      s.wheelVelocity[i]};
}

void BM_SuspensionRangeStatistics(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    SuspensionData *s = mainRun()->suspensionData();
    for (auto _ : state)
        Functions::runNow(s->prepareRangeStatistics(from, to));
    benchmark::DoNotOptimize(s->suspPerc_95thPercentile);
}

void Oracle_SuspensionRangeStatistics(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    const SuspensionData *s = mainRun()->suspensionData();
    for (auto _ : state) {
        for (size_t i = 0; i < 2; ++i) {
            benchmark::DoNotOptimize(RangeOracles::rangeFigures(seriesOf(*s, i), from, to));
        }
    }
}

void BM_SuspensionVelocityAcceleration(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    SuspensionData *s = mainRun()->suspensionData();
    for (auto _ : state) {
        Functions::runNow(s->prepareVelocityStats(from, to, 1));
        Functions::runNow(s->prepareVelocityStats(from, to, 2));
        Functions::runNow(s->prepareAccelerationStats(from, to, 0));
    }
}

void BM_InertialRange(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    AccelerometerData *a = mainRun()->accelerometerData();
    for (auto _ : state) {
        Functions::runNow(a->prepareImuAverages(from, to));
        Functions::runNow(a->prepareMinMaxAndRms(from, to));
        Functions::runNow(a->prepareExt100gAverages(from, to));
        Functions::runNow(a->prepareExt200gAverages(from, to));
    }
}

void BM_BrakeRange(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    BrakesData *b = mainRun()->brakesData();
    const int n = mainRun()->controller()->channel(RunController::Time).size();
    const RelativeRange range = RelativeRange::of(n, from, to);
    for (auto _ : state) {
        Functions::runNow(b->prepareStatsInRange(int(range.start), int(range.end)));
        Functions::runNow(b->prepareUsageInRange(int(range.start), int(range.end)));
    }
}

void BM_SpeedRange(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    SpeedData *s = mainRun()->speedData();
    for (auto _ : state) {
        Functions::runNow(s->prepareRangeFigures(from, to));
    }
}

void BM_GpsRange(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    GpsData *g = mainRun()->gpsData();
    for (auto _ : state) {
        Functions::runNow(g->prepareRangeFigures(from, to));
    }
}

void Oracle_GpsDistance(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    const std::shared_ptr<const GpsValues> g = mainRun()->gpsData()->snapshot();
    SeriesVector out;
    for (auto _ : state)
        benchmark::DoNotOptimize(RangeOracles::gpsDistance(g->fullTime, g->fullSpeed, from, to, &out));
}

// Moves the fork's zero and handles events until its recalculation is taken over (the fork's
// travel is a new series then), announced or not.
void zeroAndWait(SuspensionData *s, int index)
{
    const SeriesVector before = s->travelPercent[0];
    s->setManualZero(0, index);
    while (s->travelPercent[0].isSharedWith(before))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A manual zero on the fork, moved between two places so that every iteration recalculates.
void BM_SuspensionManualZero(benchmark::State &state)
{
    SuspensionData *s = mainRun()->suspensionData();
    const int n = s->suspTime[0].size();
    int k = 0;
    for (auto _ : state)
        zeroAndWait(s, (k++ % 2) ? n / 3 : n / 2);
    zeroAndWait(s, -1);
}

// The same without its receivers (distributions, spectra, summary): the recalculation of the
// suspension series alone.
void BM_SuspensionManualZeroPass(benchmark::State &state)
{
    SuspensionData *s = mainRun()->suspensionData();
    const QSignalBlocker quiet(s);
    BM_SuspensionManualZero(state);
}

// The figures of both suspensions read one series after the other on this thread: the work
// that BM_SuspensionRangeStatistics spreads over the free pool threads.
void BM_SuspensionRangeFiguresSequential(benchmark::State &state)
{
    const auto [from, to] = rangeOf(state);
    const SuspensionData *s = mainRun()->suspensionData();
    for (auto _ : state) {
        for (size_t i = 0; i < 2; ++i) {
            benchmark::DoNotOptimize(SuspensionStatistics::rangeFigures(seriesOf(*s, i), from, to,
                                                                        SuspensionStatistics::Selections::Sequential));
        }
    }
}

// A front-brake zero moved between two places. The hour run's brakes are digital; the
// analog run below takes the analog path, whose rest level needs the whole run.
void BM_BrakeZero(benchmark::State &state)
{
    BrakesData *b = mainRun()->brakesData();
    int k = 0;
    for (auto _ : state)
        b->setFBrakeFromRelativeX((k++ % 2) ? 0.3 : 0.6);
    b->setFBrakeFromRelativeX(-1.0);
}

void BM_BrakeZeroAnalog(benchmark::State &state)
{
    static const bool opened = [] {
        jolgen::RunSpec spec = jolgen::bikeRide(60, 1000);
        spec.samplingMode = QStringLiteral("ANALOG");
        return BenchApp::openGenerated(QStringLiteral("hour-analog"), spec);
    }();
    if (!opened) {
        state.SkipWithError("the analog run did not open");
        return;
    }
    BM_BrakeZero(state);
}

void Oracle_AnalogRest(benchmark::State &state)
{
    const SeriesVector input = mainRun()->controller()->channel(RunController::Brake1).toSeries();
    const SeriesVector filtered = Functions::movingMedian(input, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(RangeOracles::analogRest(filtered));
}

} // namespace

#define RANGE_FIGURE(fn)                                                                                        \
    BENCHMARK(fn)->ArgName("half")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1) \
        ->Repetitions(7)->ReportAggregatesOnly(true)

BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
RANGE_FIGURE(BM_SuspensionRangeStatistics);
RANGE_FIGURE(BM_SuspensionRangeFiguresSequential);
RANGE_FIGURE(Oracle_SuspensionRangeStatistics);
RANGE_FIGURE(BM_SuspensionVelocityAcceleration);
RANGE_FIGURE(BM_InertialRange);
RANGE_FIGURE(BM_BrakeRange);
RANGE_FIGURE(BM_SpeedRange);
RANGE_FIGURE(BM_GpsRange);
RANGE_FIGURE(Oracle_GpsDistance);
BENCHMARK(BM_SuspensionManualZero)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SuspensionManualZeroPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BrakeZero)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(6)->ReportAggregatesOnly(true);
BENCHMARK(BM_BrakeZeroAnalog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(6)->ReportAggregatesOnly(true);
BENCHMARK(Oracle_AnalogRest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB/after")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] { return BenchApp::openHourRun(); });
}
