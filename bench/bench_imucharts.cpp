// The IMU charts' position tab on the reference workload, a generated one-hour 1000 Hz bike run:
// the real main window offscreen at 1600 x 900 with the view shown and the initial flags
// (internal Y against the travel of suspensions 1 and 2). With synchronisation off every row
// is a point: 2 x 3.6 million points per repaint.
//
// Run: build-bench/bench/bench_imucharts (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_PositionRepaint, arg 0: synchronisation off (every row), 1: on, over a window of a tenth
// of the run; painted 0: the picture of the unchanged drawing is kept (a selection's repaint),
// 1: every point painted again. One iteration marks the chart dirty and lays it out again (its
// drawn series into the plot image). Counters: points (drawn per repaint), series (drawn).
// BM_PositionSelection: the view's reaction to a selection, the 72 series' window figures and
// the repaint, on the whole run; BM_PositionSelectionLiteral the same reaction the literal
// way: each series' window scanned alone, in turn, and every point painted again.
// BM_PositionWindowChange, arg 0: synchronisation off, 1: on: a window of a tenth of the run
// moved between two places through the selection manager, as a drag does (the models'
// statistics, the view's figures and the repaint). BM_FirstTouch256MiB: the machine's price of
// fresh memory, for comparing figures taken under different loads.

#include "bench/support/benchapp.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace {

using BenchApp::evaluate;
using BenchApp::settle;

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;


JolChart *positionChart()
{
    return evaluate(s_page, QStringLiteral("imuChartsPage.positionView.chartComponent.chart")).value<JolChart *>();
}

bool loadWindow()
{
    s_window = BenchApp::showMainWindow(&s_page);
    if (!s_window)
        return false;
    s_window->grabWindow();
    settle();
    // Shown as the side bar's button shows it; the state machine renders it.
    evaluate(s_page, QStringLiteral("sideBar.viewButton(JolViews.ImuChartsView).checked = true"));
    s_window->grabWindow();
    settle();
    JolChart *chart = positionChart();
    return chart && chart->isVisible() && chart->plotWidth() > 100;
}

void setSync(bool on, double from, double to)
{
    evaluate(s_page, QStringLiteral("UiLogic.pImuSyncSelec = %1; SelecMgr.selectionFromAxis = %2;"
                                    " SelecMgr.selectionToAxis = %3; SelecMgr.selectionFrom = 0;"
                                    " SelecMgr.selectionTo = 1; SelecMgr.updateModelsRanges()")
                         .arg(on ? "true" : "false")
                         .arg(from, 0, 'g', 17)
                         .arg(to, 0, 'g', 17));
    settle();
}

void BM_PositionRepaint(benchmark::State &state)
{
    const bool sync = state.range(0) == 1;
    setSync(sync, sync ? 0.45 : 0.0, sync ? 0.55 : 1.0);
    JolChart *chart = positionChart();
    // One pass first: it hands the chart's synchronisation to its series.
    chart->setDirty(true);
    chart->updateChart();
    qint64 points = 0;
    int series = 0;
    for (JolChartItem *item : chart->findChildren<JolChartItem *>()) {
        // The run's series; the origin line reads a two-row table.
        if (item->isVisible() && item->columnSource() != nullptr) {
            ++series;
            const QPair<int, int> rows = chart->visibleIndexRange(item);
            points += rows.second - rows.first;
        }
    }
    const bool painted = state.range(1) == 1;
    for (auto _ : state) {
        if (painted)
            chart->forgetPicture();
        chart->setDirty(true);
        chart->updateChart();
    }
    state.counters["points"] = double(points);
    state.counters["series"] = series;
    setSync(false, 0.0, 1.0);
}
BENCHMARK(BM_PositionRepaint)->ArgNames({"sync", "painted"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_PositionSelection(benchmark::State &state)
{
    for (auto _ : state) {
        evaluate(s_page, QStringLiteral("JolSM.imuChartsView.applySelection(\"\"); JolSM.imuChartsView.updateCharts(\"\")"));
    }
}
BENCHMARK(BM_PositionSelection)->Unit(benchmark::kMillisecond);

void BM_PositionSelectionLiteral(benchmark::State &state)
{
    JolChart *chart = positionChart();
    const QList<JolChartItem *> items = chart->findChildren<JolChartItem *>();
    for (auto _ : state) {
        for (JolChartItem *item : items)
            item->updateRangeAgregate();
        chart->forgetPicture();
        chart->setDirty(true);
        chart->updateChart();
    }
}
BENCHMARK(BM_PositionSelectionLiteral)->Unit(benchmark::kMillisecond);

void BM_PositionWindowChange(benchmark::State &state)
{
    const bool sync = state.range(0) == 1;
    setSync(sync, 0.0, 1.0);
    int step = 0;
    for (auto _ : state) {
        const double from = step++ % 2 == 0 ? 0.3 : 0.6;
        evaluate(s_page, BenchApp::selectionWindow(from, from + 0.1));
    }
    setSync(false, 0.0, 1.0);
}
BENCHMARK(BM_PositionWindowChange)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What this machine charges for fresh memory, to judge the figures above on a loaded machine.
BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::runWindowed(
        argc, argv,
        [] {
            const bool ok = BenchApp::openHourRun() && loadWindow();
            if (!ok)
                std::fputs("bench_imucharts: the hour run or the main window did not load\n", stderr);
            return ok;
        },
        [] { delete s_window; });
}
