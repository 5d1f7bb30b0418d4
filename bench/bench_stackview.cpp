// The stacked-charts view on the reference workload, a generated one-hour 1000 Hz bike run (two
// suspensions, wheel speed with GPS, IMU, two brakes): the real main window offscreen at
// 1600 x 900 with the stacked view shown, and a change of the time window through the selection
// manager, as a drag does. Target: from the end of the models' selection statistics to the last
// visible chart's repaint, at most 50 ms.
//
// Run: build-bench/bench/bench_stackview (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// Arg 0: a window of a tenth of the run, 1: sixty seconds, 2: the whole run. Counters:
// stats_ms (from the selection manager's call to the models' figures taken over), charts_ms
// (from the end of those statistics to the end of the rendering: the window applied, every
// visible chart's series statistics and picture), total_ms (the whole call), and literal_ms
// with ratio_literal: the
// same series' window scans and line drawings the literal way (every row through data() and a
// QVariant, one polyline vertex per row; the brake areas as lines), once, over the time of the
// charts part.

#include "bench/support/benchapp.h"
#include "bench/support/selectionstamps.h"
#include "chartoracle/chartoracle.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "app/jol.h"
#include "run/run.h"
#include "run/rundata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace {

using BenchApp::evaluate;
using BenchApp::settle;

BenchApp::SelectionStamps *s_stamps = nullptr;

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;

bool loadWindow()
{
    QQuickItem *inspection = nullptr;
    s_window = BenchApp::showMainWindow(&inspection);
    s_page = s_window ? s_window->findChild<QQuickItem *>(QStringLiteral("stackView")) : nullptr;
    if (!s_page)
        return false;
    // The offscreen window is laid out (polished) when it renders; a grab renders it once.
    s_window->grabWindow();
    settle();
    s_stamps = BenchApp::watchStateMachine(s_page);
    return s_stamps != nullptr;
}

// The visible charts of the page, in row order.
QList<JolChart *> visibleCharts()
{
    QList<JolChart *> charts;
    for (int row = 0; row < 32; ++row) {
        auto *c = evaluate(s_page, QStringLiteral("chartAt(%1) ? chartAt(%1).chart : null").arg(row)).value<JolChart *>();
        if (c && c->isVisible())
            charts.append(c);
    }
    return charts;
}

void BM_WindowChange(benchmark::State &state)
{
    const double duration = 3600.0;
    const double width = state.range(0) == 0 ? 0.1 : state.range(0) == 1 ? 60.0 / duration : 1.0;
    double statsMs = 0, chartsMs = 0, totalMs = 0;
    int step = 0;
    for (auto _ : state) {
        // Two windows of the same length in turn, so every change moves the window.
        const double from = width < 1.0 ? (step++ % 2 == 0 ? 0.3 : 0.6) : 0.0;
        const QString change = BenchApp::selectionWindow(from, from + width);
        totalMs = s_stamps->time([&] { evaluate(s_page, change); });
        statsMs = s_stamps->statsMs();
        chartsMs = s_stamps->chartsMs();
    }
    double literalMs = 0;
    int series = 0;
    for (JolChart *chart : visibleCharts()) {
        for (JolChartItem *item : chart->findChildren<JolChartItem *>()) {
            if (!item->isVisible() || chart->plotWidth() < 1 || chart->plotHeight() < 1)
                continue;
            ++series;
            literalMs += BenchApp::msOf([&] {
                benchmark::DoNotOptimize(ChartOracle::literalScan(item->model(), item->yColumn(),
                                                                  item->selectedRangeStart(), item->selectedRangeEnd()));
                ChartOracle::paintSeries(*chart, [&](QPainter *p) { ChartOracle::literalLineSeries(*chart, item, p); });
            });
        }
    }
    // Each visible chart's layout pass on its own (series statistics and picture), by row.
    int row = 0;
    for (JolChart *chart : visibleCharts()) {
        ++row;
        state.counters[QStringLiteral("row%1_ms").arg(row).toStdString()] = BenchApp::msOf([&] {
            chart->setDirty(true);
            chart->updateChart(true, true);
        });
    }
    state.counters["charts"] = visibleCharts().size();
    state.counters["stats_ms"] = statsMs;
    state.counters["charts_ms"] = chartsMs;
    state.counters["total_ms"] = totalMs;
    state.counters["literal_ms"] = literalMs;
    state.counters["ratio_literal"] = chartsMs > 0 ? literalMs / chartsMs : 0.0;
    state.counters["series"] = series;
    evaluate(s_page, BenchApp::selectionWindow(0.0, 1.0));
}
BENCHMARK(BM_WindowChange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::runWindowed(
        argc, argv,
        [] {
            bool ok = BenchApp::openHourRun() && loadWindow();
            if (ok) {
                // The run's first render, as opening it from the runs browser ends.
                evaluate(s_page, BenchApp::selectionWindow(0.0, 1.0));
                s_window->grabWindow();
                settle();
                ok = !visibleCharts().isEmpty() && visibleCharts().first()->plotWidth() > 100;
            }
            if (!ok)
                std::fputs("bench_stackview: the hour run or the main window did not load\n", stderr);
            return ok;
        },
        [] {
            delete s_window;
            delete s_stamps;
        });
}
