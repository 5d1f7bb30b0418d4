// The report pages that the main window keeps beneath the inspection page, on the reference
// workload (a generated one-hour 1000 Hz bike run): the real main window offscreen at
// 1600 x 900.
//
// Run: build-bench/bench/bench_reportpages (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_StartRendering: an export's startRendering with every page on, which runs on the GUI
// thread before the report's worker starts. Counters: first_ms (the first call after the run
// opened, the one the first report of a run pays: every series scanned afresh) and the time of
// each page's own refresh (stack_ms ... incCharts_ms) in the timed loop.
//
// BM_SelectionChange/view/pages: a change of the time window (a tenth of the run, as a drag
// does) through the selection manager, view 0 the stacked charts and 1 the suspension view,
// pages 1 with the report pages loaded and 0 with them unloaded (then loaded again): the pages
// must cost nothing on a selection change. Counters as bench_stackview's: stats_ms (the
// selection manager's call to the models' figures taken over), charts_ms (from their end to the end of the view's rendering; target
// 50 ms), total_ms (the whole call).

#include "bench/support/benchapp.h"
#include "bench/support/selectionstamps.h"
#include "export/exportreport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using BenchApp::evaluate;
using BenchApp::msOf;
using BenchApp::settle;

BenchApp::SelectionStamps *s_stamps = nullptr;

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;
QQuickItem *s_report = nullptr;
QQuickItem *s_loader = nullptr;
ExportReport *s_export = nullptr;
double s_firstMs = 0;
int s_shownView = 0;

// The report's pages with a refresh of their own, by their index in the report's order.
const struct
{
    int index;
    const char *counter;
} kRefreshedPages[] = {{3, "stack_ms"},  {4, "posDist_ms"}, {5, "veloDist_ms"}, {6, "strokeLength_ms"},
                       {7, "accGyro_ms"}, {8, "brakeSpeed_ms"}, {9, "posVsVelo_ms"}, {10, "incCharts_ms"}};

// Turns the event loop until ready() holds, at most five minutes.
bool waitUntil(const std::function<bool()> &ready)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > 300000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The pages are made in the background: ready once their charts are sized. The offscreen
// window is laid out (polished) when it renders: grabs until then.
bool waitForPages()
{
    return waitUntil([] {
        s_report = s_window->findChild<QQuickItem *>(QStringLiteral("exportReportComponents"));
        if (!s_report)
            return false;
        s_window->grabWindow();
        return evaluate(s_report, QStringLiteral("reportItems.length === 11 && reportItems[10] !== null"
                                                 " && reportItems[10].charts[0].width > 0"
                                                 " && reportItems[4].charts[0].width > 0"))
            .toBool();
    });
}

bool loadWindow()
{
    s_window = BenchApp::showMainWindow(&s_page);
    if (!s_window)
        return false;
    if (!waitForPages())
        return false;
    s_loader = s_report->parentItem();
    settle();
    s_stamps = BenchApp::watchStateMachine(s_page);
    return s_stamps != nullptr;
}

// Shows view 0 (stacked charts) or 1 (suspension) and lets its first rendering end.
bool showView(int view)
{
    if (view == s_shownView)
        return true;
    const QString name = view == 0 ? QStringLiteral("StackView") : QStringLiteral("SuspensionView");
    const QString objectName = view == 0 ? QStringLiteral("stackView") : QStringLiteral("suspensionView");
    evaluate(s_page, QStringLiteral("JolSM.switchView(JolViews.%1)").arg(name));
    auto *shown = s_window->findChild<QQuickItem *>(objectName);
    const bool ready = shown && waitUntil([shown] {
                           return shown->isVisible() && !evaluate(s_page, QStringLiteral("viewStack.busy")).toBool();
                       });
    s_window->grabWindow();
    settle();
    s_shownView = view;
    return ready;
}

// Loads or unloads the report pages (their loader in the main window); true when they are as
// asked.
bool setReportPages(bool loaded)
{
    if (!s_loader || (s_report != nullptr) == loaded)
        return s_loader != nullptr;
    s_loader->setProperty("active", loaded);
    if (loaded)
        return waitForPages();
    s_report = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    s_window->grabWindow();
    settle();
    return true;
}

void setAllPages(bool on)
{
    for (int page = 0; page < 10; ++page)
        s_export->setPageVisible(page, on);
}

void BM_StartRendering(benchmark::State &state)
{
    setAllPages(true);
    for (auto _ : state)
        Q_EMIT s_export->startRendering();
    for (const auto &page : kRefreshedPages)
        state.counters[page.counter] = msOf([&] {
            evaluate(s_report, QStringLiteral("reportItems[%1].render()").arg(page.index));
        });
    state.counters["first_ms"] = s_firstMs;
}

void BM_SelectionChange(benchmark::State &state)
{
    const int view = int(state.range(0));
    const bool pages = state.range(1) != 0;
    if (!setReportPages(pages) || !showView(view)) {
        state.SkipWithError("the view or the report pages are not there");
        return;
    }
    double statsMs = 0, chartsMs = 0, totalMs = 0;
    int step = 0;
    for (auto _ : state) {
        // Two windows of the same length in turn, so every change moves the window.
        const double from = step++ % 2 == 0 ? 0.3 : 0.6;
        const QString change = BenchApp::selectionWindow(from, from + 0.1);
        totalMs = s_stamps->time([&] { evaluate(s_page, change); });
        statsMs = s_stamps->statsMs();
        chartsMs = s_stamps->chartsMs();
    }
    state.counters["stats_ms"] = statsMs;
    state.counters["charts_ms"] = chartsMs;
    state.counters["total_ms"] = totalMs;
    evaluate(s_page, BenchApp::selectionWindow(0.0, 1.0));
}

BENCHMARK(BM_StartRendering)->Unit(benchmark::kMillisecond);
// With, without and again with the pages, so that the order does not make the difference.
BENCHMARK(BM_SelectionChange)
    ->ArgNames({"view", "pages"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->MinTime(4)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::runWindowed(
        argc, argv,
        [] {
            bool ok = BenchApp::openHourRun() && loadWindow();
            if (ok) {
                // The object the pages listen to.
                s_export = qobject_cast<ExportReport *>(
                    evaluate(s_report, QStringLiteral("jolExportReport")).value<QObject *>());
                ok = s_export != nullptr;
            }
            if (ok) {
                // The run's first render, as opening it from the runs browser ends.
                evaluate(s_page, BenchApp::selectionWindow(0.0, 1.0));
                s_window->grabWindow();
                settle();
                setAllPages(true);
                s_firstMs = msOf([] { Q_EMIT s_export->startRendering(); });
                ok = evaluate(s_report, QStringLiteral("reportItems[4].charts[0].axis.axisMax > 0")).toBool();
            }
            if (!ok)
                std::fputs("bench_reportpages: the hour run, the main window or its report pages did not load\n",
                           stderr);
            return ok;
        },
        [] {
            delete s_window;
            delete s_stamps;
        });
}
