// Every view's reaction to a selection change on the reference workload, a generated one-hour
// 1000 Hz bike run: the real main window offscreen at 1600 x 900, the view shown through its
// side bar button, and a change of the time window through the selection manager, as a drag
// does. Target: from the selection to the last visible chart's repaint, at most 50 ms.
//
// Run: build-bench/bench/bench_views (a Release build configured with -DJOL_BUILD_BENCH=ON)
//      add --benchmark_filter='BM_View/view:11/' to measure one view (its number in
//      GlobalEnums::JolViews; the view's name is the case's label, which the filter does not read).
//
// BM_View/<view>/<window>: window 0 moves a tenth of the run between two places, 1 selects the
// whole run each time. Time: the manual time of the change until the last visible chart of the
// window is drawn (queued repaints included). Counters: total_ms (the same, the fastest
// iteration), stats_ms (from the selection manager's call to the models'
// figures taken over), charts_ms (from their end to the end of the rendering), charts and series (visible),
// and literal_ms with ratio_literal (window 0 only): the visible series' window scans and
// drawings the literal way (every row through data() and a QVariant; one polyline vertex or one
// drawPoint call per row; areas drawn as lines), once, over total_ms.

#include "bench/support/benchapp.h"
#include "bench/support/selectionstamps.h"
#include "chartoracle/chartoracle.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/globalconstants.h"

#include <QApplication>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using BenchApp::evaluate;
using BenchApp::settle;

BenchApp::SelectionStamps *s_stamps = nullptr;
QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;

// Every chart shown in the window's item tree (views loaded by a Loader or a stack view are
// children of no window object). The drain walks the tree at every round of every timed
// change: a hidden item's subtree is passed over, as none of its charts can be shown (the
// whole tree, report pages included, is some fourteen thousand items, milliseconds a walk
// that would be charged to the view).
void collectCharts(QQuickItem *item, QList<JolChart *> *charts)
{
    if (!item->isVisible())
        return;
    if (auto *chart = qobject_cast<JolChart *>(item))
        charts->append(chart);
    for (QQuickItem *child : item->childItems())
        collectCharts(child, charts);
}

// The charts of the window a user sees: shown, with a plot, inside the window (the report
// pages hold charts of every view beyond its edges).
QList<JolChart *> visibleCharts()
{
    QList<JolChart *> charts;
    const QRectF window(0, 0, s_window->width(), s_window->height());
    QList<JolChart *> all;
    collectCharts(s_window->contentItem(), &all);
    for (JolChart *chart : all) {
        if (chart->isVisible() && chart->plotWidth() >= 1 && chart->plotHeight() >= 1
            && window.intersects(chart->mapRectToScene(chart->boundingRect())))
            charts.append(chart);
    }
    return charts;
}

// Lets queued work run until no visible chart waits for its repaint (a bounded number of
// rounds: a chart that never gets drawn must not hang the bench).
void drainRepaints()
{
    for (int round = 0; round < 50; ++round) {
        settle();
        const QList<JolChart *> charts = visibleCharts();
        if (std::all_of(charts.begin(), charts.end(), [](JolChart *c) { return c->drawnCurrent(); }))
            return;
    }
}

bool showView(int view)
{
    const QString name = QString::fromLatin1(QMetaEnum::fromType<GlobalEnums::JolViews>().valueToKey(view));
    evaluate(s_page, QStringLiteral("var b = sideBar.viewButton(JolViews.%1); if (b) b.checked = true").arg(name));
    s_window->grabWindow();
    drainRepaints();
    return evaluate(s_page, QStringLiteral("JolSM.currentView === JolSM._viewModelFor(JolViews.%1)").arg(name)).toBool();
}

bool loadWindow()
{
    s_window = BenchApp::showMainWindow(&s_page);
    if (!s_window)
        return false;
    s_window->grabWindow();
    BenchApp::finishIncubation(s_window);
    s_stamps = BenchApp::watchStateMachine(s_page);
    return s_stamps != nullptr;
}

void BM_View(benchmark::State &state)
{
    const int view = int(state.range(0));
    const bool whole = state.range(1) == 1;
    state.SetLabel(QMetaEnum::fromType<GlobalEnums::JolViews>().valueToKey(view));
    if (!showView(view)) {
        state.SkipWithError("the view did not show");
        return;
    }
    double best = std::numeric_limits<double>::infinity();
    double statsMs = 0, chartsMs = 0;
    int step = 0;
    for (auto _ : state) {
        const double from = whole ? 0.0 : (step++ % 2 == 0 ? 0.3 : 0.6);
        const QString change = BenchApp::selectionWindow(from, whole ? 1.0 : from + 0.1);
        const double ms = s_stamps->time([&] {
            evaluate(s_page, change);
            drainRepaints();
        });
        statsMs = s_stamps->statsMs();
        chartsMs = s_stamps->chartsMs();
        state.SetIterationTime(ms / 1000.0);
        best = std::min(best, ms);
    }
    double literalMs = 0;
    int series = 0;
    const QList<JolChart *> charts = visibleCharts();
    for (JolChart *chart : charts) {
        for (JolChartItem *item : chart->findChildren<JolChartItem *>()) {
            if (!item->isVisible() || !item->model())
                continue;
            ++series;
            // Once per view, over the moved window: the literal way takes seconds a series.
            if (whole)
                continue;
            literalMs += BenchApp::msOf([&] {
                benchmark::DoNotOptimize(ChartOracle::literalScan(item->model(), item->yColumn(),
                                                                  item->selectedRangeStart(), item->selectedRangeEnd()));
                ChartOracle::paintSeries(*chart, [&](QPainter *p) {
                    if (item->chartType() == JolChartItem::ScatteredPoints)
                        ChartOracle::literalScatteredPoints(*chart, item, p);
                    else
                        ChartOracle::literalLineSeries(*chart, item, p);
                });
            });
        }
    }
    state.counters["total_ms"] = best;
    state.counters["stats_ms"] = statsMs;
    state.counters["charts_ms"] = chartsMs;
    state.counters["charts"] = charts.size();
    state.counters["series"] = series;
    state.counters["literal_ms"] = literalMs;
    state.counters["ratio_literal"] = best > 0 ? literalMs / best : 0.0;
    evaluate(s_page, BenchApp::selectionWindow(0.0, 1.0));
    drainRepaints();
}

// Every view with charts that follow the selection (the notes have none).
void viewArgs(benchmark::internal::Benchmark *b)
{
    using namespace GlobalEnums;
    for (int view : {StackView, SuspensionView, PositionDistView, VelocityDistView, DynamicBalanceView,
                     StrokeLengthView, ImuDistView, AccelerometerDistView, BrakesSpeedDistView, PosVsVeloView,
                     IncremChartsView, ImuChartsView, SummaryView, ComparisonView, AutoTuningView, PressureDistView,
                     FrequencyAnalysisView}) {
        for (int window : {0, 1})
            b->Args({view, window});
    }
    b->ArgNames({"view", "whole"});
}
BENCHMARK(BM_View)->Apply(viewArgs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The map's share of a selection change, in the stacked view: the track recoloured for the
// moved window (the characteristics' update, the map's items and the painted track, as the
// panel does at every applied selection) and the window's render that follows, without the
// views' models and charts. As everywhere here, the software scene graph, where the track is
// painted over the map. Args: whole as for BM_View; characteristic 0 (none: the plain track)
// or 1 (GPS speed: about a thousand coloured pieces). Counters: map_ms (the fastest) and
// render_ms (a render of the window with nothing changed, for scale).
void BM_MapShare(benchmark::State &state)
{
    const bool whole = state.range(0) == 1;
    const int characteristic = int(state.range(1));
    if (!showView(GlobalEnums::StackView)) {
        state.SkipWithError("the view did not show");
        return;
    }
    evaluate(s_page, QStringLiteral("jolMapChars.characteristic = %1; jolMapChars.updateData()").arg(characteristic));
    s_window->grabWindow();
    double best = std::numeric_limits<double>::infinity();
    int step = 0;
    for (auto _ : state) {
        const double from = whole ? 0.0 : (step++ % 2 == 0 ? 0.3 : 0.6);
        const QString change = QStringLiteral("CppUiLogic.selectionFromAxis = %1; CppUiLogic.selectionToAxis = %2;"
                                              " jolMapChars.updateData()")
                                   .arg(from, 0, 'g', 17)
                                   .arg(whole ? 1.0 : from + 0.1, 0, 'g', 17);
        const double ms = BenchApp::msOf([&] {
            evaluate(s_page, change);
            settle();
            s_window->grabWindow();
        });
        state.SetIterationTime(ms / 1000.0);
        best = std::min(best, ms);
    }
    double render = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i)
        render = std::min(render, BenchApp::msOf([&] { s_window->grabWindow(); }));
    state.counters["map_ms"] = best;
    state.counters["render_ms"] = render;
    evaluate(s_page, QStringLiteral("jolMapChars.characteristic = 0"));
    evaluate(s_page, BenchApp::selectionWindow(0.0, 1.0));
    drainRepaints();
}
BENCHMARK(BM_MapShare)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"whole", "characteristic"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// What this machine charges for fresh memory, to judge the figures above on a loaded machine.
BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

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
                drainRepaints();
            }
            if (!ok)
                std::fputs("bench_views: the hour run or the main window did not load\n", stderr);
            return ok;
        },
        [] { delete s_window; });
}
