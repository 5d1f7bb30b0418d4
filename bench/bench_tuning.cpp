// The tuning advice over the reference workload, a generated one-hour 1000 Hz bike run (V3
// MTB) opened through the application's own path: AutoTuning::tune over the whole run and over
// a ten-minute selection, as the tuning view asks for it at every update of a synchronised
// advice.
//
// Run: build-bench/bench/bench_tuning (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// Figures (means over the iterations, ms):
//   time (manual)   the call of tune() on the GUI thread: what the interface waits for
//   graded_ms       from the call until the grades are published and the pool is idle

#include "bench/support/benchapp.h"
#include "core/cppuilogic.h"
#include "statistics/autotuning.h"

namespace {

using BenchApp::msOf;

void BM_Tune(benchmark::State &state, double from, double to)
{
    // The hour run, opened by main before the benchmarks.
    RunData *run = Jol::instance()->run()->mainData();
    CppUiLogic *ui = CppUiLogic::instance();
    ui->setSelectionFromAxis(from);
    ui->setSelectionToAxis(to);
    AutoTuning tuner(run, nullptr);
    tuner.setSyncSelec(true);
    double graded = 0.0;
    for (auto _ : state) {
        double gui = 0.0;
        graded += msOf([&] {
            gui = msOf([&] { tuner.tune(); });
            QThreadPool::globalInstance()->waitForDone();
            BenchApp::settle();
        });
        state.SetIterationTime(gui / 1e3);
    }
    state.counters["graded_ms"] = graded / double(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(BM_Tune, whole_run, 0.0, 1.0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Tune, ten_minutes, 0.5, 0.5 + 1.0 / 6.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] { return BenchApp::openHourRun(); });
}
