// Run-data exports of the reference workload, a generated one-hour 1000 Hz bike run (V3 MTB),
// opened once through the application's own path.
//
// Run: build-bench/bench/bench_exports (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_SelectionHourRun writes the whole run as a selection run file (3.6 million records);
// BM_RawCsvHourRun the whole-run raw-data CSV and BM_OverlayHourRun the video-overlay CSV of
// the whole run (3.6 million rows each). The counter file_MB gives the size of the file.

#include "bench/support/benchapp.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "export/exportrun.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

QTemporaryDir *workDir()
{
    return &BenchApp::workDir();
}

// The hour run, written and opened once; false when either failed.
bool hourRunOpen()
{
    static const bool open = BenchApp::openHourRun();
    return open;
}

// One writer over the whole hour run.
template<typename Write>
void exportHourRun(benchmark::State &state, const QString &name, Write write)
{
    if (!hourRunOpen()) {
        state.SkipWithError("the hour run did not open");
        return;
    }
    CppUiLogic::instance()->setSelectionFromAxis(0.0);
    CppUiLogic::instance()->setSelectionToAxis(1.0);
    ExportRun *exporter = Jol::instance()->run()->exportRun();
    const QString path = workDir()->filePath(name);
    for (auto _ : state) {
        QString error;
        if (!write(exporter, path, &error)) {
            std::fprintf(stderr, "bench_exports: %s\n", qPrintable(error));
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    state.counters["file_MB"] = QFileInfo(path).size() / (1024.0 * 1024.0);
}

void BM_SelectionHourRun(benchmark::State &state)
{
    exportHourRun(state, QStringLiteral("selection.jol"), [](ExportRun *exporter, const QString &path, QString *error) {
        return exporter->writeRunSelection(path, error);
    });
}
BENCHMARK(BM_SelectionHourRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawCsvHourRun(benchmark::State &state)
{
    exportHourRun(state, QStringLiteral("raw.csv"), [](ExportRun *exporter, const QString &path, QString *error) {
        return exporter->writeDataCsv(path, ExportRun_NS::AsCSV, error);
    });
}
BENCHMARK(BM_RawCsvHourRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OverlayHourRun(benchmark::State &state)
{
    exportHourRun(state, QStringLiteral("overlay.csv"), [](ExportRun *exporter, const QString &path, QString *error) {
        return exporter->writeVideoOverlayCsv(path, error);
    });
}
BENCHMARK(BM_OverlayHourRun)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        // The run is open before the first figure is taken.
        hourRunOpen();
        return true;
    });
}
