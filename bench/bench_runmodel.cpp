// Reading a whole column of the run table model over the reference workload (one hour at
// 1000 Hz, 3.6 million rows), as a chart series reads it: through index() and data(), through
// the direct column reader, and, for scale, straight from the vector.
#include "bench/support/benchapp.h"
#include "channels/suspensiondata.h"
#include "core/datafields.h"
#include "charts/rundatamodel.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "run/run.h"
#include "run/rundata.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>

#include <cmath>

namespace {
// 3,600,000 rows, which fits an int, so the rows are counted with plain int loops.
constexpr int HourSamples = 3600 * 1000;

RunDataModel *hourModel()
{
    // The lambda runs on the first call only. It fills just the time and the first travel column
    // of the application's main run, and later calls hand back the same model, so all benchmarks
    // read the same data.
    static RunDataModel *model = [] {
        RunData *data = Jol::instance()->run()->mainData();
        SuspensionData *s = data->suspensionData();
        s->suspTime[0].resize(HourSamples);
        s->travelPercent[0].resize(HourSamples);
        for (int i = 0; i < HourSamples; ++i) {
            s->suspTime[0][i] = i * 0.001;
            // The travel swings between 10 and 90, one cycle taking about 2027 samples (2 pi /
            // 0.0031), or roughly two seconds at 1000 Hz.
            s->travelPercent[0][i] = 50.0 + 40.0 * std::sin(i * 0.0031);
        }
        return data->model();
    }();
    return model;
}

// Arguments: the column, the row shift.
void BM_ModelData(benchmark::State &state)
{
    RunDataModel *model = hourModel();
    const int column = int(state.range(0));
    // The shift stays set on the shared model after this benchmark ends, so each benchmark that
    // reads through the model sets its own before the timed loop.
    model->setShiftValue(int(state.range(1)));
    for (auto _ : state) {
        double sum = 0.0;
        for (int row = 0; row < HourSamples; ++row)
            sum += model->data(model->index(row, column)).toDouble();
        // Keeps the sum observable; otherwise the optimizer could drop the whole loop.
        benchmark::DoNotOptimize(sum);
    }
    // Reports rows per second, which makes the three ways of reading comparable.
    state.SetItemsProcessed(state.iterations() * HourSamples);
}
BENCHMARK(BM_ModelData)
    ->Args({DataFields::SuspensionTime, 0})
    ->Args({DataFields::Suspension1, 0})
    ->Args({DataFields::Suspension1, 3})
    ->Unit(benchmark::kMillisecond);

void BM_ColumnReader(benchmark::State &state)
{
    RunDataModel *model = hourModel();
    const int column = int(state.range(0));
    model->setShiftValue(int(state.range(1)));
    for (auto _ : state) {
        // Made inside the timed loop on purpose of a fair figure: its cost is counted once per
        // pass, against 3.6 million reads.
        const RunDataModel::ColumnReader read = model->reader(column);
        double sum = 0.0;
        for (int row = 0; row < HourSamples; ++row)
            sum += read(row);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * HourSamples);
}
BENCHMARK(BM_ColumnReader)
    ->Args({DataFields::SuspensionTime, 0})
    ->Args({DataFields::Suspension1, 0})
    ->Args({DataFields::Suspension1, 3})
    ->Unit(benchmark::kMillisecond);

void BM_VectorSum(benchmark::State &state)
{
    // The series is looked up once, outside the timing, and the shift plays no part here, so the
    // loop measures bare indexing and adding.
    const SeriesVector &series = *hourModel()->columnSeries(DataFields::Suspension1).series();
    for (auto _ : state) {
        double sum = 0.0;
        for (int row = 0; row < HourSamples; ++row)
            sum += series[row];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * HourSamples);
}
BENCHMARK(BM_VectorSum)->Unit(benchmark::kMillisecond);

void BM_BestFitWholeRun(benchmark::State &state)
{
    RunDataModel *model = hourModel();
    // Clears a shift that an earlier benchmark may have left at 3.
    model->setShiftValue(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(model->getBestFitForColumns(DataFields::SuspensionTime, DataFields::Suspension1, 0, HourSamples));
}
BENCHMARK(BM_BestFitWholeRun)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        // The fill has no failure to report, hence the constant true.
        hourModel();
        return true;
    });
}
