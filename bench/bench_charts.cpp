// The chart element on the reference workload, a generated one-hour 1000 Hz bike run (V3 MTB,
// 3.6 million samples per channel): one layout pass of a 1600 px chart with a whole-run line
// (target: at most 16 ms, a frame) and with a ten-minute window, the whole-column and window
// statistics of the series element, a whole-run scatter and a whole-run line not ordered by x
// (velocity against travel), and the axes' share of a window change (BM_AxesPass: layout,
// label room and paint of a chart with two y axes and no series, CPU time of the GUI thread).
//
// Run: build-bench/bench/bench_charts (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// Each benchmark also runs, once, the literal form that the tests use as their oracle (every
// sample through the model's data() and a QVariant, one polyline vertex or one drawPoint call
// per sample, a scan through data()); the counter ratio_literal gives its time over the
// benchmark's own.

#include "bench/support/benchapp.h"
#include "channels/brakesdata.h"
#include "channels/suspensiondata.h"
#include "chartoracle/chartoracle.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using ChartOracle::VectorColumnsModel;

enum Column { Time = 0, Travel = 1, Velocity = 2, Acceleration = 3, BrakeTime = 4, Brake1 = 5, Brake2 = 6 };

// The hour run's suspension series, copied once into a run-like table model.
VectorColumnsModel *hourModel()
{
    static VectorColumnsModel *model = [] {
        auto *m = new VectorColumnsModel(7);
        if (!BenchApp::openHourRun())
            return m;
        const SuspensionData *susp = Jol::instance()->run()->mainData()->suspensionData();
        m->setColumn(Time, susp->suspTime[0].toVector());
        m->setColumn(Travel, susp->travelPercent[0].toVector());
        m->setColumn(Velocity, susp->velocity[0].toVector());
        m->setColumn(Acceleration, susp->acceleration[0].toVector());
        const BrakesData *brakes = Jol::instance()->run()->mainData()->brakesData();
        m->setColumn(BrakeTime, brakes->brakeChartTime(0).toVector());
        m->setColumn(Brake1, brakes->brakeChart(0).toVector());
        m->setColumn(Brake2, brakes->brakeChart(1).toVector());
        return m;
    }();
    return model;
}

void selectWindow(bool tenMinutes)
{
    CppUiLogic::instance()->setSelectionFromAxis(tenMinutes ? 0.25 : 0.0);
    CppUiLogic::instance()->setSelectionToAxis(tenMinutes ? 0.25 + 10.0 / 60.0 : 1.0);
}

// A 1600 x 400 chart with one series over the hour model.
struct Chart
{
    JolAxis axis;
    JolChart chart;
    JolChartItem *item;

    Chart(int chartType, int xColumn, int yColumn, double yMin, double yMax)
    {
        VectorColumnsModel *model = hourModel();
        const QVector<double> &xs = *model->columnSeries(xColumn).vector();
        axis.setAxisMin(yMin);
        axis.setAxisMax(yMax);
        item = new JolChartItem(&chart);
        item->setModel(model);
        item->setAxis(&axis);
        item->setChartType(chartType);
        item->setXColumn(xColumn);
        item->setYColumn(yColumn);
        item->setChartColor(QColor(40, 180, 255, chartType == JolChartItem::ScatteredPoints ? 60 : 255));
        chart.setXMin(xColumn == Time ? 0.0 : -3000.0);
        chart.setXMax(xColumn == Time ? xs.last() : 3000.0);
        chart.setSize(QSizeF(1600, 400));
    }
    // The x range of a time chart follows the window, as the views bind it.
    void followWindow()
    {
        const QVector<double> &t = *hourModel()->columnSeries(Time).vector();
        const CppUiLogic *logic = CppUiLogic::instance();
        chart.setXMin(t.last() * logic->selectionFromAxis());
        chart.setXMax(t.last() * logic->selectionToAxis());
    }
    void layOut()
    {
        chart.setDirty(true);
        chart.updateChart();
    }
};

double timedMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// CPU time of every thread of the process so far, in ms: the pool's work counted too.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void reportRatio(benchmark::State &state, double literalMs, double ownMs)
{
    state.counters["literal_ms"] = literalMs;
    state.counters["own_ms"] = ownMs;
    state.counters["ratio_literal"] = ownMs > 0 ? literalMs / ownMs : 0.0;
}

// One layout pass of a line chart, arg 0: the whole run, 1: a ten-minute window, 2: the whole
// run's velocity against travel, a line whose x is not ordered (position versus velocity).
void BM_LayoutLine(benchmark::State &state)
{
    const bool unordered = state.range(0) == 2;
    selectWindow(state.range(0) == 1);
    Chart c(JolChartItem::LineSeries, unordered ? Travel : Time, unordered ? Velocity : Travel,
            unordered ? -5000 : 0, unordered ? 5000 : 100);
    if (unordered) {
        c.chart.setXMin(0.0);
        c.chart.setXMax(100.0);
    } else {
        c.followWindow();
    }
    c.layOut();
    double ownMs = 0;
    for (auto _ : state)
        ownMs = timedMs([&] { c.layOut(); });
    const double literalMs = timedMs([&] {
        ChartOracle::paintSeries(c.chart, [&](QPainter *p) { ChartOracle::literalLineSeries(c.chart, c.item, p); });
    });
    reportRatio(state, literalMs, ownMs);
    state.counters["rows"] = c.item->selectedRangeEnd() - c.item->selectedRangeStart();
    // What the painter is handed: few vertices per pixel column for a line ordered by x, many
    // more for one that is not.
    int vertices = 0;
    for (const QPolygonF &piece : qAsConst(c.item->keptGeometry().polygons))
        vertices += piece.size();
    state.counters["vertices"] = vertices;
    selectWindow(false);
}
BENCHMARK(BM_LayoutLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One layout pass of an area chart (travel drawn as the brake charts draw their areas), arg 0:
// the whole run, 1: a ten-minute window, 2: a sixty-second window.
void BM_LayoutArea(benchmark::State &state)
{
    if (state.range(0) == 2) {
        CppUiLogic::instance()->setSelectionFromAxis(0.25);
        CppUiLogic::instance()->setSelectionToAxis(0.25 + 1.0 / 60.0);
    } else {
        selectWindow(state.range(0) == 1);
    }
    Chart c(JolChartItem::AreaSeries, Time, Travel, 0, 100);
    c.followWindow();
    c.layOut();
    double ownMs = 0;
    for (auto _ : state)
        ownMs = timedMs([&] { c.layOut(); });
    state.counters["own_ms"] = ownMs;
    state.counters["rows"] = c.item->selectedRangeEnd() - c.item->selectedRangeStart();
    selectWindow(false);
}
BENCHMARK(BM_LayoutArea)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One layout pass of a chart with the brakes drawn as the comparison draws them: four areas
// with step edges (each brake twice, as for two runs), mostly released, over the whole run
// (arg 0, nothing kept from the last pass) or a ten-minute window (arg 1); arg 2: the whole
// run of brakes never pulled (one value throughout, as a run without brake sensors reads).
// rows: one area's.
void BM_LayoutBrakeAreas(benchmark::State &state)
{
    selectWindow(state.range(0) == 1);
    VectorColumnsModel *model = hourModel();
    static VectorColumnsModel released(7);
    if (state.range(0) == 2) {
        released.setColumn(Time, model->column(Time));
        released.setColumn(BrakeTime, model->column(BrakeTime));
        released.setColumn(Brake1, QVector<double>(model->column(BrakeTime).size(), 0.0));
        released.setColumn(Brake2, QVector<double>(model->column(BrakeTime).size(), 0.0));
        model = &released;
    }
    const QVector<double> &t = *model->columnSeries(BrakeTime).vector();
    double top = 1.0;
    for (int column : {int(Brake1), int(Brake2)}) {
        for (double v : *model->columnSeries(column).vector())
            top = std::max(top, v);
    }
    JolAxis axis;
    axis.setAxisMin(0.0);
    axis.setAxisMax(top);
    JolChart chart;
    QList<JolChartItem *> items;
    for (int k = 0; k < 4; ++k) {
        auto *item = new JolChartItem(&chart);
        item->setModel(model);
        item->setAxis(&axis);
        item->setChartType(JolChartItem::AreaSeries);
        item->setXColumn(BrakeTime);
        item->setYColumn(k % 2 == 0 ? Brake1 : Brake2);
        item->setChartColor(QColor::fromHsv(90 * k, 200, 220));
        item->setPenStyle(k >= 2 ? Qt::CustomDashLine : Qt::SolidLine);
        items << item;
    }
    const CppUiLogic *logic = CppUiLogic::instance();
    chart.setXMin(t.isEmpty() ? 0.0 : t.last() * logic->selectionFromAxis());
    chart.setXMax(t.isEmpty() ? 1.0 : t.last() * logic->selectionToAxis());
    chart.setSize(QSizeF(1600, 400));
    const auto layOut = [&] {
        // A whole-run drawing is kept by its series: let it go, the pass walks the rows again.
        for (JolChartItem *item : qAsConst(items))
            item->keptGeometry() = KeptGeometry();
        chart.forgetPicture();
        chart.setDirty(true);
        chart.updateChart();
    };
    layOut();
    double ownMs = 0;
    for (auto _ : state)
        ownMs = timedMs(layOut);
    state.counters["own_ms"] = ownMs;
    state.counters["rows"] = items.front()->selectedRangeEnd() - items.front()->selectedRangeStart();
    selectWindow(false);
}
BENCHMARK(BM_LayoutBrakeAreas)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The axes' share of a window change, without series: a 1600 x 400 time chart with a left and
// a right axis laid out for a moved window (x tick labels and rooms), its shared label room
// asked, and painted (ticks, labels, grid), as a selection change does for every chart shown.
// CPU time of the calling thread: label measuring and drawing stay there.
void BM_AxesPass(benchmark::State &state)
{
    JolChart chart;
    chart.setSize(QSizeF(1600, 400));
    chart.setDecimalNumbers(1);
    JolAxis left(&chart);
    left.setAxisMin(-12.5);
    left.setAxisMax(187.5);
    left.setDecimalNumbers(1);
    left.setAxisUnit(QStringLiteral("mm"));
    JolAxis right(&chart);
    right.setAxisPosition(JolAxis::AxisRight);
    right.setAxisMin(0);
    right.setAxisMax(20000);
    right.setAxisUnit(QStringLiteral("km/h"));
    QImage image(1600, 400, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const double from = step++ % 2 == 0 ? 1080.0 : 2160.0;
        chart.setXMin(from);
        chart.setXMax(from + 360.0);
        chart.setDirty(true);
        chart.updateChart();
        benchmark::DoNotOptimize(chart.tickLabelRoom());
        QPainter painter(&image);
        chart.paint(&painter);
    }
}
BENCHMARK(BM_AxesPass)->Unit(benchmark::kMicrosecond);

// Whole-column statistics: arg 0 as the views ask again with unchanged data (the cache),
// arg 1 after the series was rewritten (a full scan).
void BM_WholeColumnAggregates(benchmark::State &state)
{
    Chart c(JolChartItem::LineSeries, Time, Travel, 0, 100);
    VectorColumnsModel *model = hourModel();
    c.item->updateAgregate(true);
    double ownMs = 0;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            state.PauseTiming();
            model->column(Travel)[0] += 0.0; // detaches: the series is a new one
            state.ResumeTiming();
        }
        ownMs = timedMs([&] { c.item->updateAgregate(true); });
    }
    const int rows = model->columnLimit(Travel);
    const double literalMs = timedMs([&] {
        benchmark::DoNotOptimize(ChartOracle::literalScan(model, Travel, 0, rows));
    });
    reportRatio(state, literalMs, ownMs);
}
BENCHMARK(BM_WholeColumnAggregates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Window statistics over a ten-minute window (always a sequential scan).
void BM_WindowAggregates(benchmark::State &state)
{
    selectWindow(true);
    Chart c(JolChartItem::LineSeries, Time, Travel, 0, 100);
    VectorColumnsModel *model = hourModel();
    double ownMs = 0;
    for (auto _ : state)
        ownMs = timedMs([&] { c.item->updateRangeAgregate(); });
    const int rows = model->columnLimit(Travel);
    const double literalMs = timedMs([&] {
        benchmark::DoNotOptimize(
            ChartOracle::literalScan(model, Travel, int(rows * 0.25), int(rows * (0.25 + 10.0 / 60.0))));
    });
    reportRatio(state, literalMs, ownMs);
    selectWindow(false);
}
BENCHMARK(BM_WindowAggregates)->Unit(benchmark::kMillisecond);

// A whole-run scatter of acceleration against velocity in a translucent colour.
void BM_LayoutScatter(benchmark::State &state)
{
    selectWindow(false);
    Chart c(JolChartItem::ScatteredPoints, Velocity, Acceleration, -200000, 200000);
    c.layOut();
    double ownMs = 0;
    // The CPU a layout pass costs on all threads (the points are counted on the pool).
    const double cpuBefore = processCpuMs();
    for (auto _ : state)
        ownMs = timedMs([&] { c.layOut(); });
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / double(state.iterations());
    const double literalMs = timedMs([&] {
        ChartOracle::paintSeries(c.chart,
                                 [&](QPainter *p) { ChartOracle::literalScatteredPoints(c.chart, c.item, p); });
    });
    reportRatio(state, literalMs, ownMs);
}
BENCHMARK(BM_LayoutScatter)->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole-run scatter of acceleration against velocity counted and painted afresh, as a
// selection that moves the highlighted rows makes the layout pass do. Arg 0: no highlight, one
// run of the series' pen; 1: a highlighted tenth of the run (three runs of pens). Counters:
// cpu_ms, the CPU of all threads per recount (the rows are counted on the pool).
void BM_ScatterRecount(benchmark::State &state)
{
    selectWindow(false);
    Chart c(JolChartItem::ScatteredPoints, Velocity, Acceleration, -200000, 200000);
    c.chart.setRangeBehavior(JolChart::HighlightRange);
    if (state.range(0) == 1) {
        const int rows = hourModel()->columnLimit(Velocity);
        c.item->setSelectedRangeStart(int(rows * 0.3));
        c.item->setSelectedRangeEnd(int(rows * 0.4));
    }
    c.layOut();
    const auto recount = [&] {
        benchmark::DoNotOptimize(
            ChartOracle::paintSeries(c.chart, [&](QPainter *p) { c.chart.drawScatteredPoints(c.item, p); }));
    };
    recount();
    double ownMs = 0;
    const double cpuBefore = processCpuMs();
    for (auto _ : state)
        ownMs = timedMs(recount);
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / double(state.iterations());
    state.counters["own_ms"] = ownMs;
}
BENCHMARK(BM_ScatterRecount)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// The comparison's delta chart repainted: a delta time over ~2200 metres (one row a metre) as
// a two-colour area with its 2 px line over it, in a 1012 x 202 plot painted in bands, as the
// comparison view's delta chart is on every selection. Arg 0: a delta of one sign (one long
// polygon, filled in pieces), 1: a delta crossing zero every few metres (many small polygons).
// cpu_ms is the CPU time of every thread of the process per repaint (each band walks what it is
// handed), the time is the repaint's wall time.
void BM_DeltaChartRepaint(benchmark::State &state)
{
    constexpr int Rows = 2200;
    const bool crossing = state.range(0) == 1;
    VectorColumnsModel model(2);
    QVector<double> metres(Rows), delta(Rows);
    std::uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    double v = crossing ? 0.0 : 5.0;
    for (int i = 0; i < Rows; ++i) {
        metres[i] = i;
        v = crossing ? qBound(-3.0, v + next() - 0.5, 3.0) : qBound(0.5, v + 0.3 * (next() - 0.5), 20.0);
        delta[i] = v;
    }
    model.setColumn(0, metres);
    model.setColumn(1, delta);
    JolAxis axis;
    axis.setAxisMin(crossing ? -3.0 : 0.0);
    axis.setAxisMax(crossing ? 3.0 : 20.0);
    JolChart chart;
    chart.setXMin(0.0);
    chart.setXMax(Rows - 1);
    chart.setTicksCount(0);
    auto *area = new JolChartItem(&chart);
    auto *line = new JolChartItem(&chart);
    for (JolChartItem *item : {area, line}) {
        item->setModel(&model);
        item->setAxis(&axis);
        item->setXColumn(0);
        item->setYColumn(1);
    }
    area->setChartType(JolChartItem::AreaSeries);
    area->setOriginValue(0.0);
    area->setHighlightPositivity(true);
    area->setPositiveColor(QColor(40, 170, 90));
    area->setNegativeColor(QColor(220, 60, 60));
    area->setChartColor(QColor(40, 170, 90));
    line->setChartType(JolChartItem::LineSeries);
    line->setChartColor(QColor(240, 140, 30));
    line->setPenWidth(2);
    // The plot is the chart less 10 px right, 10 above and 30 below.
    chart.setSize(QSizeF(1022, 242));
    const auto repaint = [&] {
        chart.setDirty(true);
        chart.updateChart(true);
    };
    repaint();
    double cpuMs = 0;
    for (auto _ : state) {
        const double from = processCpuMs();
        repaint();
        cpuMs += processCpuMs() - from;
    }
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
    state.counters["plot_px"] = chart.plotWidth() * 1000.0 + chart.plotHeight();
}
BENCHMARK(BM_DeltaChartRepaint)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The comparison tabs' scatter of both runs: velocity against travel of the main run and of a
// comparison run of the same length (the hour model again, in the second run's colour).
void BM_LayoutScatterTwoRuns(benchmark::State &state)
{
    selectWindow(false);
    Chart c(JolChartItem::ScatteredPoints, Travel, Velocity, -5000, 5000);
    c.chart.setXMin(0.0);
    c.chart.setXMax(100.0);
    auto *second = new JolChartItem(&c.chart);
    second->setModel(hourModel());
    second->setAxis(&c.axis);
    second->setChartType(JolChartItem::ScatteredPoints);
    second->setXColumn(Travel);
    second->setYColumn(Velocity);
    second->setChartColor(QColor(255, 160, 40, 60));
    c.layOut();
    double ownMs = 0;
    // The CPU a layout pass costs on all threads (the points are counted on the pool).
    const double cpuBefore = processCpuMs();
    for (auto _ : state)
        ownMs = timedMs([&] { c.layOut(); });
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / double(state.iterations());
    const double literalMs = timedMs([&] {
        ChartOracle::paintSeries(c.chart, [&](QPainter *p) {
            ChartOracle::literalScatteredPoints(c.chart, c.item, p);
            ChartOracle::literalScatteredPoints(c.chart, second, p);
        });
    });
    reportRatio(state, literalMs, ownMs);
    state.counters["points"] = 2.0 * (c.item->selectedRangeEnd() - c.item->selectedRangeStart());
}
BENCHMARK(BM_LayoutScatterTwoRuns)->Iterations(3)->Unit(benchmark::kMillisecond);

// What fresh memory costs on this machine now, to judge the figures above on a loaded machine.
BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        // The literal line painter logs its NaN warning per piece; debug and info lines are noise.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
        if (hourModel()->columnLimit(Time) != 0)
            return true;
        std::fprintf(stderr, "bench_charts: the hour run has no suspension samples\n");
        return false;
    });
}
