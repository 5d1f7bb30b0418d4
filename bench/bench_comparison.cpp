// Comparison::updateDeltaTime on two generated one-hour 1000 Hz bike rides of the same track
// (another rider), with the comparison run's row shift 0, +1000 samples and minus its length.
// It runs on the GUI thread after every drag of the comparison run: target 50 ms.
//
// Run: build-bench/bench/bench_comparison (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_LiteralDeltaTime is the walk as first described: a shifted working copy of run 2's
// distance (one element moved per sample of shift) and, for every metre, a scan from the cursor
// to the end when the metre is never reached. It takes minutes on the hour runs, so both are
// timed on their first ten minutes; ratio_to_walk is its time over the cursor walk's.
//
// BM_CompSelectionChange is the comparison view's first tab in the real main window offscreen
// at 1600 x 900, rider 1 as the main run and rider 2 compared with it: a change of the window
// through the selection manager, as a drag does, timed from the call to the last repaint of
// both charts (target 50 ms); change_gui_cpu_ms is the GUI thread's CPU time of it (median),
// which a loaded machine leaves nearly as it is. Arg 0: the default series (both travels of run 1), 1: every
// series of both runs (series counts those switched on in both charts). stats_ms runs from the
// selection manager's call to the selection's application, its figures taken over (both runs' statistics, then the map panel's track
// rebuild, map_ms alone: the median of five rebuilds over alternating windows, each handing new
// tracks, thinned to the map's zoom, to the map; models_ms both runs' statistics alone, models_serial_ms the same one
// model after the other through the four single operations); charts_ms from there to the end of the rendering. literal_ms is the
// same series' window scans and line drawings the literal way (every row through data(), one
// vertex per row; no drawing on a chart whose plot has no width, channel_plot_px), ratio_literal
// its time over the change's. scans_ms is both charts' window figures of all their series
// (hidden ones too, for the legend) scanned side by side as on a selection, ratio_scans the
// literal scans of the same columns and windows, one series after the other, over it.

#include "bench/support/benchapp.h"
#include "bench/support/selectionstamps.h"
#include "channels/gpsdata.h"
#include "chartoracle/chartoracle.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodel.h"
#include "runfile/runcontroller.h"
#include "oracles/literaldeltas.h"
#include "analysis/comparison.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct RunSeries
{
    SeriesVector distance;
    SeriesVector time;
};

RunSeries g_runs[2];

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;

BenchApp::SelectionStamps s_stamps;

// The CPU time of the calling (GUI) thread: on a shared machine it leaves out the waits for a
// core that the wall time of a change counts.
double guiThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QString riderName(int r)
{
    return QStringLiteral("hour-rider%1").arg(r + 1);
}

// Rider 2 first, so that rider 1 stays the main run and rider 2's file is read again as the
// comparison run.
bool loadRuns()
{
    for (int r = 1; r >= 0; --r) {
        jolgen::RunSpec spec = jolgen::bikeRide(60, 1000);
        spec.runSeed = std::uint32_t(r + 1);
        if (!BenchApp::openGenerated(riderName(r), spec))
            return false;
        const GpsData *gps = Jol::instance()->run()->mainData()->gpsData();
        g_runs[r] = {gps->getFullDistance(), gps->getFullTime()};
    }
    return true;
}



QVariant evaluate(const QString &expression)
{
    return BenchApp::evaluate(s_page, expression);
}

// The comparison run read as the view's load button reads it, the window with the comparison
// view shown, and the comparison computed as after a load.
bool loadComparisonView()
{
    RunController *controller = Jol::instance()->run()->comparData()->controller();
    const QString path = QDir(BenchApp::workDir().path()).filePath(riderName(1) + QStringLiteral(".jol"));
    const bool done = BenchApp::loadAndWait(controller, [&] { controller->invokeRead(QUrl::fromLocalFile(path)); });
    QQmlComponent component(App::qmlEngine.data(), QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
    s_window = qobject_cast<QQuickWindow *>(component.create());
    s_page = s_window ? s_window->findChild<QQuickItem *>(QStringLiteral("inspectionPage")) : nullptr;
    if (!done || !s_page)
        return false;
    evaluate(QStringLiteral("UiSettings.screenWidth = 1600; UiSettings.screenHeight = 900;"
                            " showView(JolViews.ComparisonView); JolSM.switchView(JolViews.ComparisonView)"));
    // The window asks to be full screen: shown as it is, it would take the offscreen screen's
    // 800 x 600.
    s_window->setVisibility(QWindow::Windowed);
    s_window->resize(1600, 900);
    s_window->grabWindow();
    // The report pages' asynchronous loader would otherwise build and paint them inside the
    // first changes' times.
    BenchApp::finishIncubation(s_window);
    evaluate(QStringLiteral("comparisonPage.content.loadButton.compare(true)"));
    s_window->grabWindow();
    if (auto *sm = evaluate(QStringLiteral("JolSM")).value<QObject *>()) {
        s_stamps.watch(sm);
    }
    return evaluate(QStringLiteral("Jol.run.comparison.distance")).toDouble() > 0;
}

// The charts of the first tab.
QList<JolChart *> firstTabCharts()
{
    QList<JolChart *> charts;
    for (const char *name : {"channelChart", "deltaChart"})
        charts.append(evaluate(QStringLiteral("comparisonPage.content.firstTab.%1.chart").arg(QLatin1String(name)))
                          .value<JolChart *>());
    return charts;
}

void setEverySeries(bool on)
{
    evaluate(QStringLiteral("var c = comparisonPage.content.firstTab.channelChart.channels;"
                            " for (var i = 0; i < c.length; ++i) for (var r = 0; r < 2; ++r)"
                            " UiLogic[c[i].flags[r]] = %1 || (r === 0 && i < 2)")
                 .arg(on ? QStringLiteral("true") : QStringLiteral("false")));
}

void BM_CompSelectionChange(benchmark::State &state)
{
    setEverySeries(state.range(0) == 1);
    // Most series follow their flags one event-loop pass late.
    BenchApp::settle();
    s_window->grabWindow();
    double changeMs = 0, statsMs = 0, chartsMs = 0;
    std::vector<double> guiCpu;
    int step = 0;
    for (auto _ : state) {
        const double from = step++ % 2 == 0 ? 0.3 : 0.6;
        const QString change = BenchApp::selectionWindow(from, from + 0.1);
        const double cpuFrom = guiThreadCpuMs();
        changeMs = s_stamps.time([&] { evaluate(change); });
        guiCpu.push_back(guiThreadCpuMs() - cpuFrom);
        statsMs = s_stamps.statsMs();
        chartsMs = s_stamps.chartsMs();
        // The window's frame of this change is drawn now, untimed: waiting for the next
        // change's figures, the event loop would draw it inside that change's time.
        state.PauseTiming();
        s_window->grabWindow();
        state.ResumeTiming();
    }
    // The map panel's share of the change: both runs' tracks rebuilt and handed to the map,
    // as it does on every applied selection of this view.
    // Alternating windows, so that each call hands new tracks over; the median of five.
    std::vector<double> maps;
    for (int i = 0; i < 5; ++i) {
        evaluate(BenchApp::shownWindow(i % 2 == 0 ? 0.2 : 0.5, i % 2 == 0 ? 0.3 : 0.6));
        maps.push_back(BenchApp::msOf([] { evaluate(QStringLiteral("jolMapChars.updateDataForCompView()")); }));
    }
    // The two runs' selection statistics alone: at once as the selection manager runs them,
    // and one model after the other through the four single operations; alternated, the
    // median of five of each.
    std::vector<double> models, serial;
    for (int i = 0; i < 5; ++i) {
        models.push_back(BenchApp::msOf([] { evaluate(QStringLiteral("jolModel.updateRangeStatistics(jolModel2)")); }));
        // The distributions in the call (QML's form is a task now), as the other three are.
        serial.push_back(BenchApp::msOf([] {
            for (const char *name : {"jolModel", "jolModel2"}) {
                auto *m = qobject_cast<RunDataModel *>(evaluate(QLatin1String(name)).value<QObject *>());
                m->updateSuspensionsInfo();
                m->updateBrakesUsage();
                m->updateIMUAverages();
                m->updatePositionDistributionRangeNow();
            }
        }));
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double mapMs = median(maps);
    // How many positions the map was handed, of the two tracks' positions.
    const double handed = evaluate(QStringLiteral(
        "var n = 0; [jolMapChars.polylines, jolMapChars.polylinesComp].forEach(function (list) {"
        " for (var i = 0; i < list.length; ++i) n += list[i].path.size() }); n")).toDouble();
    const double positions = double(Jol::instance()->run()->mainData()->gpsData()->getLatitude().size()
                                    + Jol::instance()->run()->comparData()->gpsData()->getLatitude().size());
    // Both charts' window figures of every series (hidden ones too: the legend shows them),
    // scanned side by side as the view does on a selection, over alternating windows; beside
    // them the literal scans of the same columns and windows, one series after the other.
    std::vector<double> scans, literalScans;
    const QList<JolChart *> scanned = firstTabCharts();
    for (int i = 0; i < 5; ++i) {
        const double from = i % 2 == 0 ? 0.2 : 0.5;
        evaluate(BenchApp::shownWindow(from, from + 0.1));
        scans.push_back(BenchApp::msOf([&] {
            for (JolChart *chart : scanned)
                chart->updateRangeAgregates();
        }));
        literalScans.push_back(BenchApp::msOf([&] {
            for (JolChart *chart : scanned) {
                for (JolChartItem *item : chart->findChildren<JolChartItem *>()) {
                    const int rows = item->modelColumnLimit();
                    benchmark::DoNotOptimize(ChartOracle::literalScan(item->model(), item->yColumn(), int(rows * from),
                                                                      int(rows * (from + 0.1))));
                }
            }
        }));
    }
    const double scansMs = median(scans);
    const double literalScansMs = median(literalScans);
    const double modelsMs = median(models);
    const double modelsSerialMs = median(serial);
    double literalMs = 0;
    int series = 0;
    const QList<JolChart *> charts = firstTabCharts();
    for (JolChart *chart : charts) {
        const bool plotted = chart->plotWidth() >= 1 && chart->plotHeight() >= 1;
        for (JolChartItem *item : chart->findChildren<JolChartItem *>()) {
            if (!item->isVisible())
                continue;
            ++series;
            literalMs += BenchApp::msOf([&] {
                benchmark::DoNotOptimize(ChartOracle::literalScan(item->model(), item->yColumn(),
                                                                  item->selectedRangeStart(), item->selectedRangeEnd()));
                if (plotted)
                    ChartOracle::paintSeries(*chart, [&](QPainter *p) { ChartOracle::literalLineSeries(*chart, item, p); });
            });
        }
    }
    state.counters["change_ms"] = changeMs;
    state.counters["change_gui_cpu_ms"] = median(guiCpu);
    state.counters["stats_ms"] = statsMs;
    state.counters["charts_ms"] = chartsMs;
    state.counters["map_ms"] = mapMs;
    state.counters["map_positions"] = handed;
    state.counters["track_positions"] = positions;
    state.counters["models_ms"] = modelsMs;
    state.counters["models_serial_ms"] = modelsSerialMs;
    state.counters["ratio_models"] = modelsMs > 0 ? modelsSerialMs / modelsMs : 0.0;
    state.counters["series"] = series;
    // Every axis of the channel chart shown can leave its plot no width at this window size.
    state.counters["channel_plot_px"] = charts.value(0) ? charts.value(0)->plotWidth() : 0.0;
    state.counters["scans_ms"] = scansMs;
    state.counters["ratio_scans"] = scansMs > 0 ? literalScansMs / scansMs : 0.0;
    state.counters["literal_ms"] = literalMs;
    state.counters["ratio_literal"] = changeMs > 0 ? literalMs / changeMs : 0.0;
    setEverySeries(false);
    BenchApp::settle();
}

int shiftFor(int which)
{
    switch (which) {
    case 1:
        return 1000;
    case 2:
        return -g_runs[1].distance.size();
    default:
        return 0;
    }
}

RunSeries firstMinutes(const RunSeries &run, int minutes)
{
    const int n = std::min(int(run.distance.size()), minutes * 60 * 1000);
    return {run.distance.mid(0, n), run.time.mid(0, n)};
}

void BM_UpdateDeltaTime(benchmark::State &state)
{
    Comparison comparison(nullptr, nullptr, nullptr);
    const int shift = shiftFor(int(state.range(0)));
    for (auto _ : state) {
        comparison.updateFromSeries(g_runs[0].distance, g_runs[0].time, g_runs[1].distance, g_runs[1].time,
                                    shift);
        benchmark::DoNotOptimize(comparison.deltaTime().constData());
    }
    state.counters["metres"] = comparison.commonDistanceAxis().size();
    state.counters["distance_m"] = comparison.distance();
}

void BM_LiteralDeltaTime(benchmark::State &state)
{
    const RunSeries a = firstMinutes(g_runs[0], 10);
    const RunSeries b = firstMinutes(g_runs[1], 10);
    const int shift = state.range(0) == 2 ? -b.distance.size() : shiftFor(int(state.range(0)));
    const double d = Comparison::getMinDistance(a.distance, b.distance);
    // The literal walk reads QVectors.
    const QVector<double> distance1 = a.distance.toVector(), time1 = a.time.toVector();
    const QVector<double> distance2 = b.distance.toVector(), time2 = b.time.toVector();
    QElapsedTimer walkClock;
    walkClock.start();
    const QVector<double> walked = Comparison::deltaTimes(a.distance, a.time, b.distance, b.time, d, shift);
    const double walkNs = double(walkClock.nsecsElapsed());
    double literalNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QVector<double> literal = Oracles::literalDeltas(distance1, time1, distance2, time2, d, shift);
        literalNs = double(clock.nsecsElapsed());
        if (literal != walked)
            state.SkipWithError("the literal walk gives other deltas than the cursor walk");
    }
    state.counters["walk_ms"] = walkNs / 1e6;
    state.counters["ratio_to_walk"] = walkNs > 0 ? literalNs / walkNs : 0.0;
}

BENCHMARK(BM_UpdateDeltaTime)->ArgName("shift")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralDeltaTime)->ArgName("shift")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_CompSelectionChange)->ArgName("all_series")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::runWindowed(
        argc, argv,
        [] {
            const bool ok = loadRuns() && loadComparisonView();
            if (!ok)
                std::fputs("bench_comparison: the generated runs or the comparison view did not load\n", stderr);
            return ok;
        },
        [] { delete s_window; });
}
