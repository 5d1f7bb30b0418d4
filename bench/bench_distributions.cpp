// The distribution, stroke-length and incremental objects on the reference workload, a
// generated one-hour 1000 Hz bike run (V3 MTB, fork and shock, two brakes), opened through
// Jol::openRun.
//
// Run: build-bench/bench/bench_distributions (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
//   BM_Selection/whole, /tenMinutes
//       every selection computation, in the order the run model runs them at a selection
//       change (position, velocity, stroke lengths, brakes, IMU accelerations, external
//       accelerometers, gyro rates, pressures), over the whole run and over ten minutes from
//       the middle; counters per object in ms. The whole-run selection must stay within 50 ms.
//   BM_Kernel/whole, /tenMinutes
//       the histogram counting of those selection computations alone (every histogram series
//       and range of the set), fast kernel against the literal rule of the tests; counters
//       fast_ms, literal_ms and ratio (literal / fast). The results are compared bit for bit.
//   BM_WholeRun
//       every whole-run computation, in the order of the model's update of the
//       distributions, with the IMU running sums and the pressures.

#include "bench/support/benchapp.h"
#include "bench/support/selectionhistograms.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/pressuredata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/histogram.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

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

namespace {

// The one-hour run, opened once; null when it cannot be.
RunData *hourRun()
{
    static RunData *run = BenchApp::openHourRun() ? Jol::instance()->run()->mainData() : nullptr;
    return run;
}

double ms(qint64 ns) { return ns / 1e6; }

using Step = std::pair<const char *, std::function<void()>>;

// Runs the steps in order at every iteration; the iteration time is their sum and each step's
// mean time is a counter named after it.
void timeSteps(benchmark::State &state, const Step *steps, size_t count)
{
    std::vector<double> spent(count, 0.0);
    for (auto _ : state) {
        QElapsedTimer all;
        all.start();
        for (size_t k = 0; k < count; ++k) {
            QElapsedTimer one;
            one.start();
            steps[k].second();
            spent[k] += ms(one.nsecsElapsed());
        }
        state.SetIterationTime(all.nsecsElapsed() / 1e9);
    }
    const double n = double(state.iterations());
    for (size_t k = 0; k < count; ++k)
        state.counters[steps[k].first] = spent[k] / n;
}

struct Ratios
{
    double from;
    double to;
};

Ratios ratiosOf(int which)
{
    // Ten minutes of the hour, from its middle.
    return which == 0 ? Ratios{0.0, 1.0} : Ratios{0.5, 0.5 + 10.0 / 60.0};
}

int indexOf(qsizetype n, double ratio)
{
    return int(double(n) * ratio);
}

void BM_Selection(benchmark::State &state)
{
    RunData *d = hourRun();
    if (!d) {
        state.SkipWithError("no run");
        return;
    }
    const Ratios r = ratiosOf(int(state.range(0)));
    CppUiLogic::instance()->setSelectionFromAxis(r.from);
    CppUiLogic::instance()->setSelectionToAxis(r.to);
    const SuspensionData &s = *d->suspensionData();
    const qsizetype suspSamples = s.suspTime[0].size();
    const qsizetype velocitySamples = s.velocityTime[0].size();
    const qsizetype brakeSamples = d->brakesData()->brakeChartTime(0).size();
    const qsizetype imuSamples = d->accelerometerData()->internalAccTime().size();
    const qsizetype pressureSamples = d->pressureData()->getPressureTime(0).size();

    const Step steps[] = {
        {"position_ms",
         [&] { Functions::runNow(d->positionDistribution()->prepareSelection(indexOf(suspSamples, r.from), indexOf(suspSamples, r.to), d->choices())); }},
        {"velocity_ms", [&] { Functions::runNow(d->velocityDistribution()->prepareInRange(r.from, r.to, d->choices())); }},
        {"stroke_ms",
         [&] { Functions::runNow(d->strokeLength()->prepareInRange(indexOf(velocitySamples, r.from), indexOf(velocitySamples, r.to), d->choices())); }},
        {"brakes_ms",
         [&] { Functions::runNow(d->brakesDistribution()->prepareInRange(indexOf(brakeSamples, r.from), indexOf(brakeSamples, r.to))); }},
        {"imu_ms",
         [&] {
             Functions::runNow(d->accelerationDistribution()->prepareImuInRange(indexOf(imuSamples, r.from), indexOf(imuSamples, r.to), d->choices()));
         }},
        {"external_ms",
         [&] {
             Functions::runNow(d->accelerationDistribution()->prepareExt100gInRange(d->choices()));
             Functions::runNow(d->accelerationDistribution()->prepareExt200gInRange(d->choices()));
         }},
        {"gyro_ms",
         [&] { Functions::runNow(d->gyroDistribution()->prepareInRange(indexOf(imuSamples, r.from), indexOf(imuSamples, r.to), d->choices())); }},
        {"pressure_ms",
         [&] {
             Functions::runNow(d->pressureDistribution()->prepareHistogram(indexOf(pressureSamples, r.from),
                                                         indexOf(pressureSamples, r.to)));
         }},
    };
    timeSteps(state, steps, std::size(steps));
    state.counters["samples"] = double(indexOf(suspSamples, r.to) - indexOf(suspSamples, r.from));
}

void BM_Kernel(benchmark::State &state)
{
    RunData *d = hourRun();
    if (!d) {
        state.SkipWithError("no run");
        return;
    }
    const Ratios r = ratiosOf(int(state.range(0)));
    const std::vector<SelectionHistograms::Job> jobs = SelectionHistograms::jobs(d, r.from, r.to);
    double fast = 0;
    double literal = 0;
    for (auto _ : state) {
        std::vector<std::pair<QVector<double>, QVector<double>>> fastResults(jobs.size());
        QElapsedTimer clock;
        clock.start();
        for (size_t k = 0; k < jobs.size(); ++k) {
            const SelectionHistograms::Job &j = jobs[k];
            Histogram::compute(j.series.constData(), j.from, j.to, j.family, false, &fastResults[k].first,
                               &fastResults[k].second);
        }
        const qint64 fastNs = clock.nsecsElapsed();
        state.SetIterationTime(fastNs / 1e9);
        fast += ms(fastNs);

        state.PauseTiming();
        clock.restart();
        for (size_t k = 0; k < jobs.size(); ++k) {
            const SelectionHistograms::Job &j = jobs[k];
            const Literal::Result r = Literal::histogram(j.series, j.from, j.to, SelectionHistograms::literalOf(j.family), false);
            if (r.values.size() != fastResults[k].first.size()
                || std::memcmp(r.values.constData(), fastResults[k].first.constData(),
                               sizeof(double) * size_t(r.values.size()))
                       != 0) {
                state.SkipWithError("the fast kernel and the literal rule differ");
                return;
            }
        }
        literal += ms(clock.nsecsElapsed());
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["fast_ms"] = fast / n;
    state.counters["literal_ms"] = literal / n;
    state.counters["ratio"] = literal / fast;
    state.counters["histograms"] = double(jobs.size());
}

void BM_WholeRun(benchmark::State &state)
{
    RunData *d = hourRun();
    if (!d) {
        state.SkipWithError("no run");
        return;
    }
    const Step steps[] = {
        {"position_ms", [&] { Functions::runNow(d->positionDistribution()->prepareRun(d->choices())); }},
        {"velocity_ms", [&] { Functions::runNow(d->velocityDistribution()->prepareRun(d->choices())); }},
        {"speed_ms",
         [&] {
             Functions::runNow(d->speedDistribution()->prepareGpsSpeedDistribution());
             Functions::runNow(d->speedDistribution()->prepareSensorSpeedDistribution());
         }},
        {"brakes_ms", [&] { Functions::runNow(d->brakesDistribution()->prepareRun()); }},
        {"imu_ms", [&] { Functions::runNow(d->accelerationDistribution()->prepareImu(d->choices())); }},
        {"gyro_ms", [&] { Functions::runNow(d->gyroDistribution()->prepareRun(d->choices())); }},
        {"external_ms",
         [&] {
             Functions::runNow(d->accelerationDistribution()->prepareExt100g(d->choices()));
             Functions::runNow(d->accelerationDistribution()->prepareExt200g(d->choices()));
         }},
        {"susp_increments_ms", [&] { d->incrementalCharts()->computeSuspensionIncrements(d->choices()); }},
        {"imu_increments_ms", [&] { d->incrementalCharts()->computeImuIncrements(); }},
        {"stroke_ms", [&] { Functions::runNow(d->strokeLength()->prepareRun(d->choices())); }},
        {"pressure_ms", [&] { Functions::runNow(d->pressureDistribution()->prepareRun()); }},
    };
    timeSteps(state, steps, std::size(steps));
}

} // namespace

BENCHMARK(BM_Selection)->Arg(0)->Name("BM_Selection/whole")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_Selection)->Arg(1)->Name("BM_Selection/tenMinutes")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_Kernel)->Arg(0)->Name("BM_Kernel/whole")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Kernel)->Arg(1)->Name("BM_Kernel/tenMinutes")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        // The run is open before the first figure is taken.
        hourRun();
        return true;
    });
}
