// A selection change on the reference workload, a generated one-hour 1000 Hz bike run (V3
// MTB, fork and shock, two brakes), opened through Jol::openRun.
//
// Run: build-bench/bench/bench_selection (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
//   BM_SelectionChange/whole, /tenMinutes, /nearlyWhole
//       the four operations the selection manager runs on the main run's model at every
//       selection change (updateSuspensionsInfo, updateBrakesUsage, updateIMUAverages,
//       updatePositionDistributionRange), over the whole run, over ten minutes from the
//       middle and over 0.001..0.999 of the run; counters per operation in ms and minor_faults, the page faults per change.
//       Together they must stay within 50 ms.
//       Once per benchmark the literal sequence runs too: the same statistics, every histogram
//       counted by the literal rule of the tests and every spectrum transformed afresh;
//       counters literal_ms and ratio_literal (literal / own).
//   BM_DistributionsWholeRun
//       updatePositionDistributionNow, every whole-run distribution after a hide-zero change.
//   BM_HideZeroFlip/blocking, /task
//       the position view's hide-zero flip (updatePositionDistribution with the flag, then
//       updatePositionDistributionRange): the time the GUI thread spends in the two calls
//       (gui_ms; the manual time), its CPU time until the figures are in (gui_cpu_ms, the
//       take-over included) and the wall time until they are (arrived_ms). /blocking runs the
//       ...Now forms, computed in the call as the flip did before it became a task.

#include "bench/support/benchapp.h"
#include "bench/support/selectionhistograms.h"

#include "channels/fastfouriertransform.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/strokelength.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <ctime>

#include <functional>

namespace {

RunData *hourRun()
{
    static RunData *run = BenchApp::openHourRun() ? Jol::instance()->run()->mainData() : nullptr;
    return run;
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Ratios
{
    double from;
    double to;
};

Ratios ratiosOf(int which)
{
    // The whole run; ten minutes of the hour, from its middle; nearly the whole run, which can
    // reuse none of the whole-run figures.
    switch (which) {
    case 0:
        return {0.0, 1.0};
    case 1:
        return {0.5, 0.5 + 10.0 / 60.0};
    default:
        return {0.001, 0.999};
    }
}

// The selection change written out the long way: the model's three statistics operations as
// they are, the histograms by the literal rule, the stroke lengths, and a fresh spectrum object
// for every change.
double literalSequenceMs(RunData *d, Ratios r)
{
    RunDataModel *model = d->model();
    QElapsedTimer clock;
    clock.start();
    model->updateSuspensionsInfo();
    model->updateBrakesUsage();
    model->updateIMUAverages();
    for (const SelectionHistograms::Job &j : SelectionHistograms::jobs(d, r.from, r.to))
        benchmark::DoNotOptimize(
            Literal::histogram(j.series, j.from, j.to, SelectionHistograms::literalOf(j.family), false));
    const int n = d->suspensionData()->velocityTime[0].size();
    Functions::runNow(d->strokeLength()->prepareInRange(int(n * r.from), int(n * r.to), d->choices()));

    FastFourierTransform::Inputs inputs = d->fastFourierTransform()->runInputs(d->choices());
    inputs.from = r.from;
    inputs.to = r.to;
    FastFourierTransform fresh(nullptr);
    fresh.update(inputs);
    return ms(clock.nsecsElapsed());
}

void BM_SelectionChange(benchmark::State &state)
{
    RunData *d = hourRun();
    if (!d) {
        state.SkipWithError("no run");
        return;
    }
    const Ratios r = ratiosOf(int(state.range(0)));
    CppUiLogic *ui = CppUiLogic::instance();
    RunDataModel *model = d->model();
    using Operation = std::pair<const char *, std::function<void()>>;
    const Operation operations[] = {
        {"suspensions_ms", [model] { model->updateSuspensionsInfo(); }},
        {"brakes_ms", [model] { model->updateBrakesUsage(); }},
        {"imu_ms", [model] { model->updateIMUAverages(); }},
        {"distributions_ms", [model] { model->updatePositionDistributionRangeNow(); }},
    };
    // A change from elsewhere first, so that every iteration is a real change.
    const auto change = [&](double from, double to) {
        ui->setSelectionFromAxis(from);
        ui->setSelectionToAxis(to);
    };
    change(0.1, 0.2);
    for (const Operation &op : operations)
        op.second();

    std::vector<double> spent(std::size(operations), 0.0);
    double total = 0.0;
    long faults = 0;
    for (auto _ : state) {
        change(r.from, r.to);
        const long before = minorFaults();
        QElapsedTimer all;
        all.start();
        for (size_t k = 0; k < std::size(operations); ++k) {
            QElapsedTimer one;
            one.start();
            operations[k].second();
            spent[k] += ms(one.nsecsElapsed());
        }
        const qint64 ns = all.nsecsElapsed();
        faults += minorFaults() - before;
        state.SetIterationTime(ns / 1e9);
        total += ms(ns);
        state.PauseTiming();
        change(0.1, 0.2); // the next iteration changes the selection again
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    for (size_t k = 0; k < std::size(operations); ++k)
        state.counters[operations[k].first] = spent[k] / n;
    state.counters["minor_faults"] = double(faults) / n;

    ui->setSelectionFromAxis(r.from);
    ui->setSelectionToAxis(r.to);
    const double literal = literalSequenceMs(d, r);
    state.counters["literal_ms"] = literal;
    state.counters["ratio_literal"] = literal / (total / n);
}

void BM_DistributionsWholeRun(benchmark::State &state)
{
    RunData *d = hourRun();
    if (!d) {
        state.SkipWithError("no run");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        d->model()->updatePositionDistributionNow();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_HideZeroFlip(benchmark::State &state)
{
    RunData *d = hourRun();
    if (!d) {
        state.SkipWithError("no run");
        return;
    }
    const bool task = state.range(0) == 1;
    RunDataModel *model = d->model();
    CppUiLogic::instance()->setSelectionFromAxis(0.0);
    CppUiLogic::instance()->setSelectionToAxis(1.0);
    int flag = 0;
    double gui = 0.0;
    double cpu = 0.0;
    double arrived = 0.0;
    for (auto _ : state) {
        flag = 1 - flag;
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        if (task) {
            model->updatePositionDistribution(flag, 2, 2);
            model->updatePositionDistributionRange();
        } else {
            model->updatePositionDistributionNow(flag, 2, 2);
            model->updatePositionDistributionRangeNow();
        }
        const qint64 inCall = clock.nsecsElapsed();
        // The GUI thread sleeps in the event loop until the take-over steps arrive.
        while (model->distributionsPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        arrived += ms(clock.nsecsElapsed());
        cpu += threadCpuMs() - cpuBefore;
        gui += ms(inCall);
        state.SetIterationTime(inCall / 1e9);
    }
    const double n = double(state.iterations());
    state.counters["gui_ms"] = gui / n;
    state.counters["gui_cpu_ms"] = cpu / n;
    state.counters["arrived_ms"] = arrived / n;
    model->updatePositionDistributionNow(0);
}

} // namespace

BENCHMARK(BM_HideZeroFlip)->Arg(0)->Name("BM_HideZeroFlip/blocking")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_HideZeroFlip)->Arg(1)->Name("BM_HideZeroFlip/task")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_SelectionChange)
    ->Arg(0)
    ->Name("BM_SelectionChange/whole")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(BM_SelectionChange)
    ->Arg(1)
    ->Name("BM_SelectionChange/tenMinutes")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(BM_SelectionChange)
    ->Arg(2)
    ->Name("BM_SelectionChange/nearlyWhole")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(BM_DistributionsWholeRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        // The run is open before the first figure is taken.
        hourRun();
        return true;
    });
}
